// Layout keyboards queued through the document reach simulated scales through the real link manager:
// an ID-ENQ scale of family 0 on loopback TCP and block scales of families 10 and 12; the clear record
// goes first, then every key of the keyboard's sheets.
#include "app/KeyboardSends.h"

#include "BlockScaleSimulator.h"
#include "LinkWaits.h"
#include "SimulatedSite.h"
#include "app/MainFrame.h"
#include "app/MainFrameModel.h"
#include "app/Vrn3Doc.h"
#include "comms/sorrel/SorrelSocketLink.h"
#include "keyboards/KeyMeanings.h"
#include "keyboards/KeyboardList.h"
#include "keyboards/KeyboardTb.h"
#include "support/InstalledFrameRoles.h"
#include "support/ScaleDataRegistration.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace varnel::test {
namespace {

std::string Text(const Bytes& bytes) { return {bytes.begin(), bytes.end()}; }

class KeyboardSends : public ::testing::Test {
protected:
    KeyboardSends() { m_previous = SetMainFrame(&m_frame); }
    ~KeyboardSends() override
    {
        (void)m_frame.Links().StopLinks(false);
        SetMainFrame(m_previous);
    }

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
        m_frame.Links().StartLinks(&m_document, LinkRoles::Of(m_frame), false);
        ASSERT_TRUE(WaitUntilIdle(m_frame.Links()));
    }

    CKeyboard& AddKeyboard(std::uint16_t number, std::uint16_t sysType)
    {
        auto keyboard = std::make_unique<CKeyboard>();
        keyboard->m_sysType = sysType;
        CKeyboard& added = *keyboard;
        m_frame.Keyboards().SetKeyboard(number, std::move(keyboard));
        return added;
    }

    void AddBlockScale(std::uint16_t port, std::uint16_t scaleNo, std::uint16_t family)
    {
        auto link = std::make_unique<CSorrelSocketLink>(SystemClock(), RealFileSystem(), m_pinger);
        link->m_linkId = scaleNo;
        link->m_enabled = true;
        link->m_address = {127, 0, 0, 1};
        link->m_port = port;
        auto scale = std::make_unique<CLinkScale>();
        scale->m_scaleNo = scaleNo;
        scale->m_scaleType = family;
        link->m_scales.push_back(std::move(scale));
        m_frame.Links().Add(std::move(link));
    }

    TempDir m_dir;
    ScriptedPinger m_pinger;
    CMainFrame m_frame{m_dir.Path()};
    IMainFrame* m_previous = nullptr;
    MainFrameModel m_host{m_frame};
    CVrn3Doc m_document{m_host};
};

TEST_F(KeyboardSends, AnIdEnqScaleGetsTheClearRecordThenEveryKey)
{
    SimulatedScale scale{Transport::Tcp, nullptr};
    m_frame.Links().Add(scale.MakeLink(1, 3, SystemClock(), m_pinger));
    m_frame.KeyTypes().m_tables[CKeyTypeDef::OtherTypes][kMeaningPlu] = 1;
    CKeyboard& keyboard = AddKeyboard(3, 0);
    keyboard.m_keys[0].m_type = kMeaningPlu;
    keyboard.m_keys[0].m_data = 123;
    OpenSite();

    EXPECT_FALSE(QueueKeyboardSend(m_document, m_frame.Links(), 0, 4, 9, false));  // no scale 4 to 9
    EXPECT_FALSE(QueueKeyboardSend(m_document, m_frame.Links(), 0, 0, 9, false));
    ASSERT_TRUE(QueueKeyboardSend(m_document, m_frame.Links(), 0, 1, 5, false));
    ASSERT_TRUE(WaitUntilSent(m_frame.Links()));
    const std::vector<Bytes> packets = scale.Sim().Packets(1);
    ASSERT_EQ(packets.size(), 1u + 176u);
    EXPECT_EQ(Text(packets[0]), "15");
    EXPECT_EQ(Text(packets[1]), "640011000123");
    EXPECT_EQ(Text(packets[176]), "641880000000");

    ASSERT_TRUE(QueueKeyboardDelete(m_document, m_frame.Links(), 0, 3, 3, false));
    ASSERT_TRUE(WaitUntilSent(m_frame.Links()));
    ASSERT_EQ(scale.Sim().Packets(1).size(), 178u);
    EXPECT_EQ(Text(scale.Sim().Packets(1).back()), "15");
}

TEST_F(KeyboardSends, TheDatabasesKeyboardTableSendsItsKeyboardsThroughTheLinks)
{
    SimulatedScale scale{Transport::Tcp, nullptr};
    m_frame.Links().Add(scale.MakeLink(1, 3, SystemClock(), m_pinger));
    m_frame.KeyTypes().m_tables[CKeyTypeDef::OtherTypes][kMeaningPlu] = 1;
    RegisterKeyboardTables(FrameRoles(), m_frame.KeyTypes());
    OpenSite();
    auto* keyboards = dynamic_cast<CKeyboardTb*>(m_document.GetPluDatabase()->GetTable(CKeyboardTb::kTableNo));
    ASSERT_NE(keyboards, nullptr);
    CKbdPresetPageRec page;
    page.SetHeader(CKbdPresetPageTb::kTableNo, CKbdPresetPageRec::kSize, CKbdPresetPageRec::kSize, 3);
    page.SetKey(0, kMeaningPlu, 123);
    page.SetKey(88, kMeaningPlu, 7);
    page.SetKey(89, kMeaningPlu, 1234567);  // too wide: refused, the rest goes out
    ASSERT_TRUE(keyboards->WriteKeyboardPage(page));
    page.SetKey(1, kMeaningPlu, 9);
    page.SetHeader(CKbdPresetPageTb::kTableNo, CKbdPresetPageRec::kSize, CKbdPresetPageRec::kSize, 4);
    ASSERT_TRUE(keyboards->WriteKeyboardPage(page));  // scale 3 never gets keyboard 4

    ASSERT_TRUE(keyboards->QueueKeyboardRange(1, 999, false));
    ASSERT_TRUE(WaitUntilSent(m_frame.Links()));
    const std::vector<Bytes> packets = scale.Sim().Packets(1);
    std::vector<std::string> texts;
    for (const Bytes& packet : packets) texts.push_back(Text(packet));
    EXPECT_EQ(texts, (std::vector<std::string>{"15", "640011000123", "641011000007"}));
}

TEST_F(KeyboardSends, BlockScalesOfFamilies10And12TakeTheCommaRecords)
{
    const struct {
        std::uint16_t family, sysType;
        const char* lowerFirst;
    } cases[] = {{10, 8, "94,1,5,"}, {12, 12, "86,0,1,5,"}};
    std::vector<std::unique_ptr<TcpScaleLine>> lines;
    std::vector<std::unique_ptr<BlockScaleSimulator>> sims;
    std::uint16_t scaleNo = 21;
    for (const auto& c : cases) {
        lines.push_back(std::make_unique<TcpScaleLine>(nullptr));
        sims.push_back(std::make_unique<BlockScaleSimulator>(*lines.back(), sorrel::Form::Long));
        sims.back()->Start();
        AddBlockScale(lines.back()->Port(), scaleNo, c.family);
        CKeyboard& keyboard = AddKeyboard(scaleNo++, c.sysType);
        keyboard.m_keys[120].m_type = kMeaningPlu;
        keyboard.m_keys[120].m_data = 5;
    }
    m_frame.KeyTypes().m_tables[CKeyTypeDef::Type8][kMeaningPlu] = 1;
    m_frame.KeyTypes().m_tables[CKeyTypeDef::Type12][kMeaningPlu] = 1;
    OpenSite();

    ASSERT_TRUE(QueueKeyboardSend(m_document, m_frame.Links(), 0, 21, 22, false));
    ASSERT_TRUE(WaitUntilSent(m_frame.Links()));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].family);
        const std::vector<BlockMessage> messages = sims[i]->Messages();
        const auto clear = std::ranges::find_if(messages, [](const BlockMessage& m) { return m.code == 24; });
        ASSERT_NE(clear, messages.end());
        EXPECT_EQ(clear->payload, (Bytes{0x00, 0x24, 0, 0, 0, 0, 0, 2, '0', ','}));
        EXPECT_TRUE(std::ranges::any_of(messages, [&](const BlockMessage& m) {
            return m.code == 1024 && Text(m.payload).find(cases[i].lowerFirst) != std::string::npos;
        }));
    }
}

}  // namespace
}  // namespace varnel::test
