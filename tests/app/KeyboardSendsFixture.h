// The site of the keyboard send tests: the real main frame, document and link manager over a new
// ".pld", with ID-ENQ and block scales simulated on loopback TCP, and the records the block scales
// took, read back.
#pragma once

#include "BlockScaleLink.h"
#include "BlockScaleSimulator.h"
#include "InMemoryLine.h"
#include "LinkWaits.h"
#include "MemoryLink.h"
#include "RecordingWindow.h"
#include "ScaleSimulator.h"
#include "SimulatedSite.h"
#include "app/KeyboardSends.h"
#include "app/MainFrame.h"
#include "app/MainFrameModel.h"
#include "app/Vrn3Doc.h"
#include "comms/sorrel/SorrelSocketLink.h"
#include "keyboards/KeyMeanings.h"
#include "keyboards/KeyboardList.h"
#include "support/ScaleDataRegistration.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace varnel::test {

class KeyboardSends : public ::testing::Test {
protected:
    KeyboardSends() { m_previous = SetMainFrame(&m_frame); }
    ~KeyboardSends() override
    {
        (void)m_frame.Links().StopLinks(false);
        SetMainFrame(m_previous);
    }

    static std::string Text(const Bytes& bytes) { return {bytes.begin(), bytes.end()}; }

    void OpenSite()
    {
        RegisterScaleDataTablesForTests();
        const std::string path = m_dir.File("shop.pld");
        {
            CPluDatabase created;
            created.CreateAllTables();
            ASSERT_TRUE(created.Create(path));
        }
        m_frame.GeneralSetup().m_onlineComms = 1;
        m_frame.GeneralSetup().m_usePing = 0;
        ASSERT_TRUE(m_document.OpenDatabase(path));
        EXPECT_TRUE(m_frame.Links().StartLinks(&m_document, LinkRoles::Of(m_frame), false));
        ASSERT_TRUE(WaitUntilIdle(m_frame.Links()));
    }

    static CKeyboard KeyboardOfType(std::uint16_t sysType)
    {
        CKeyboard keyboard;
        keyboard.m_sysType = sysType;
        return keyboard;
    }
    void AddKeyboard(std::uint16_t number, const CKeyboard& keyboard)
    {
        m_frame.Keyboards().SetKeyboard(number, std::make_unique<CKeyboard>(keyboard));
    }

    // A block scale of `family` on its own simulator, numbered `scaleNo`; on real time without a
    // test clock.
    BlockScaleSimulator& AddSimulatedBlockScale(std::uint16_t scaleNo, std::uint16_t family,
                                                FakeClock* clock = nullptr)
    {
        m_lines.push_back(std::make_unique<TcpScaleLine>(clock));
        m_sims.push_back(std::make_unique<BlockScaleSimulator>(*m_lines.back(), sorrel::Form::Long));
        m_sims.back()->Start();
        AddBlockScale(m_lines.back()->Port(), scaleNo, family,
                      clock != nullptr ? static_cast<IClock&>(*clock) : SystemClock());
        return *m_sims.back();
    }

    bool QueuePresets(PresetKeyboard list, PresetKeyboardJob job, std::uint16_t from, std::uint16_t to)
    {
        return QueuePresetKeyboardJob(m_document, m_frame.Links(), m_frame.PresetKeyboards(), list, job, from, to,
                                      false);
    }

    // The blocks of `code` a simulator took.
    static std::vector<BlockMessage> MessagesOf(const BlockScaleSimulator& sim, std::uint16_t code)
    {
        std::vector<BlockMessage> found;
        for (const BlockMessage& message : sim.Messages())
            if (message.code == code) found.push_back(message);
        return found;
    }
    // The records of those blocks, each with its 8-byte header.
    static std::vector<std::string> RecordsOf(const BlockScaleSimulator& sim, std::uint16_t code)
    {
        std::vector<std::string> records;
        for (const BlockMessage& message : MessagesOf(sim, code)) {
            const std::string block = Text(message.payload);
            for (std::size_t at = 0; at + 8 <= block.size();) {
                const std::size_t length = static_cast<std::uint8_t>(block[at + 6]) * 256u +
                                           static_cast<std::uint8_t>(block[at + 7]);
                records.push_back(block.substr(at, 8 + length));
                at += 8 + length;
            }
        }
        return records;
    }
    static std::string BodyOf(const BlockMessage& message) { return Text(message.payload).substr(8); }

    void ReceiveKind(std::uint16_t kind)
    {
        test::RecordingWindow window;
        m_frame.Links().ReceiveData(nullptr, kind, &window);
        ASSERT_TRUE(window.WaitFor(CIdEnqLink::ResultReceiveDone));
        ASSERT_TRUE(WaitUntilIdle(m_frame.Links()));
        for (const auto& link : m_frame.Links().GetLinks()) EXPECT_EQ(link->FinishReceive(), 0u);
    }

    void AddBlockScale(std::uint16_t port, std::uint16_t scaleNo, std::uint16_t family, IClock& clock = SystemClock())
    {
        m_frame.Links().Add(MakeBlockScaleLink(port, scaleNo, family, clock, m_pinger));
    }

    TempDir m_dir;
    ScriptedPinger m_pinger;
    std::vector<std::unique_ptr<TcpScaleLine>> m_lines;
    std::vector<std::unique_ptr<BlockScaleSimulator>> m_sims;
    CMainFrame m_frame{m_dir.Path()};
    IMainFrame* m_previous = nullptr;
    MainFrameModel m_host{m_frame};
    CVrn3Doc m_document{m_host};
};

// The ID-ENQ scale of IdEnqKeyboardSends and its layout keyboard.
inline constexpr std::uint16_t kIdEnqScale = 3;

// The site with an ID-ENQ scale of family 0 on the in-memory line, whose layout keyboard goes to it.
class IdEnqKeyboardSends : public KeyboardSends {
protected:
    // The link stops before the line and the test clock it runs on go.
    ~IdEnqKeyboardSends() override
    {
        (void)m_frame.Links().StopLinks(false);
        m_idEnq.Stop();
    }

    // The scale, with a layout keyboard every key of which is a key of PLU `plu`.
    void AddIdEnqScale(std::uint32_t plu)
    {
        auto link = std::make_unique<MemoryLink>(m_idEnqLine);
        link->m_linkId = 1;
        link->m_enabled = true;
        auto scale = std::make_unique<CLinkScale>();
        scale->m_scaleNo = kIdEnqScale;
        scale->m_machineNo = 1;
        scale->m_name = "Counter";
        link->m_scales.push_back(std::move(scale));
        m_frame.Links().Add(std::move(link));
        m_idEnq.Start();
        CKeyboard keyboard = KeyboardOfType(0);
        for (CKbdKey& key : keyboard.m_keys) {
            key.m_type = kMeaningPlu;
            key.m_data = plu;
        }
        AddKeyboard(kIdEnqScale, keyboard);
    }

    FakeClock m_idEnqClock;
    InMemoryLine m_idEnqLine{m_idEnqClock};
    ScaleSimulator m_idEnq{m_idEnqLine, {1}};
};

}  // namespace varnel::test
