// Keyboards, preset keyboards, images and operators received from a block scale through the
// real link manager are kept by the site setup file as the receive ends, not only at exit. The save
// runs with each of its file calls failing, once and from then on (FaultWalk.h): the lists as a fresh
// load of the file finds them are as before the receive or as the scale sent them, memory holds the
// same, and the receive's answer and the messages shown say which.
#include "BlockScaleLink.h"
#include "BlockScaleSimulator.h"
#include "FrameSiteFixture.h"
#include "LinkWaits.h"
#include "RecordingWindow.h"
#include "SimulatedSite.h"
#include "comms/dialogs/LinkMessages.h"
#include "comms/idenq/IdEnqLink.h"
#include "db/plu/PluDatabase.h"
#include "platform/Archive.h"
#include "settings/OperatorRecord.h"
#include "settings/SettingsMessages.h"
#include "support/FakeClock.h"
#include "support/FaultWalk.h"
#include "support/TestImages.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace varnel::test {
namespace {

constexpr std::uint16_t kListScale = 41;
constexpr std::uint16_t kReceivedNumber = 7;  // the image and the operator the scale sends

Bytes BytesOf(const std::string& text) { return {text.begin(), text.end()}; }

// One kind of list record a scale of a family sends: the data kind asked for, the block code of its
// records and the records, made for the scale as the frame encodes them.
struct ListReceive {
    const char* name;
    std::uint16_t family;
    std::uint16_t dataKind;
    std::uint16_t blockCode;
    std::function<std::vector<Bytes>(const CLinkScaleSettings& scale)> records;
};

void PrintTo(const ListReceive& receive, std::ostream* os) { *os << receive.name; }

const ListReceive kReceives[] = {
    // The first key of the lower sheet of a layout keyboard, PLU 1234.
    {"LayoutKeyboard", 12, 6, 2024, [](const CLinkScaleSettings&) { return std::vector<Bytes>{{45, 7, 0x00, 0x12, 0x34}}; }},
    {"PresetKeyboard", 11, 36, 2018, [](const CLinkScaleSettings&) { return std::vector<Bytes>{BytesOf("1,4,1,3,21,78,")}; }},
    {"Image", 11, 40, 2036,
     [](const CLinkScaleSettings&) {
         Bytes record = BytesOf(std::to_string(kReceivedNumber) + ",");
         const Bytes bitmap = MakeBmp({.width = 66, .height = 49});
         record.insert(record.end(), bitmap.begin(), bitmap.end());
         record.push_back(',');
         return std::vector<Bytes>{record};
     }},
    {"Operator", 11, 13, 2027,
     [](const CLinkScaleSettings& scale) {
         COperator anna;
         anna.m_id = kReceivedNumber;
         anna.m_name = "Anna";
         std::array<std::uint8_t, 256> buffer{};
         ScaleRecordOut out{buffer};
         EXPECT_TRUE(EncodeOperatorRecord(scale, CurrentTextRules(), anna, out));
         // The scale sends the record without its 8-byte header.
         return std::vector<Bytes>{Bytes(buffer.begin() + 8, buffer.begin() + out.length)};
     }},
};

// What one receive left.
struct ListsRun {
    Bytes held;    // the lists in memory, as the site setup file stores them
    Bytes inFile;  // the same, as a fresh load of the file finds them
    MessageId answer = 0;
    std::vector<MessageId> told;
    bool fired = false;
};

class ReceivedListsFaultTest : public FrameSiteTest, public ::testing::WithParamInterface<ListReceive> {
protected:
    void SetUp() override
    {
        frame.GeneralSetup().m_onlineComms = 1;
        frame.GeneralSetup().m_usePing = 0;
        frame.KeyTypes().Change([](CKeyTypeDef& types) { types.m_tables[CKeyTypeDef::Type6][1] = 7; });
        frame.VmKeySetup().Change(
            [](CVmKeySetup& setup) { setup.m_keyTypes[1] = std::make_unique<CVmKeyType>("PLU", 21, 1); });
        // What the receives leave alone.
        auto bob = std::make_unique<COperator>();
        bob->m_id = 3;
        bob->m_name = "Bob";
        frame.Operators().SetOperator(std::move(bob));
        frame.Images().SetImage(MakeImage(2, "Logo", {.width = 66, .height = 49}));
        auto keyboard = std::make_unique<CKeyboard>();
        keyboard->m_sysType = 6;
        frame.Keyboards().SetKeyboard(5, std::move(keyboard));

        m_sim.Start();
        frame.Links().Add(MakeBlockScaleLink(m_line.Port(), kListScale, GetParam().family, m_linkClock, m_pinger));
        CLinkScaleSettings scale;
        scale.m_scaleNo = kListScale;
        scale.m_scaleType = GetParam().family;
        m_sim.SetRecords(GetParam().blockCode, GetParam().blockCode, GetParam().records(scale));

        const std::string shop = File("Shop.pld");
        {
            CPluDatabase created;
            created.CreateAllTables();
            ASSERT_TRUE(created.Create(shop));
        }
        ASSERT_TRUE(document->OpenDatabase(shop));
        ASSERT_TRUE(WaitUntilIdle(frame.Links()));
        ASSERT_TRUE(frame.SaveSiteSetup(frame.GetSiteSetupPath()));
        m_before = ListsOf(frame);
        m_beforeFile = ReadWholeFile(frame.GetSiteSetupPath());
    }
    void TearDown() override { (void)frame.Links().StopLinks(false); }

    static Bytes ListsOf(CMainFrame& lists)
    {
        CArchive ar = CArchive::Storing();
        lists.Keyboards().Serialize(ar);
        lists.PresetKeyboards().vm.Serialize(ar);
        lists.Images().Serialize(ar);
        lists.Operators().Serialize(ar);
        return ar.TakeBytes();
    }
    Bytes ListsInFile() const
    {
        CMainFrame fresh{dir.Path() + "/"};
        EXPECT_TRUE(fresh.LoadSiteSetup(frame.GetSiteSetupPath(), false));
        return ListsOf(fresh);
    }

    // The receive from a site as before it, with the frame's `call`-th file call failing (none for 0)
    // once the links have the records and hand them over.
    ListsRun Receive(std::uint64_t call, bool persistent)
    {
        frame.Keyboards().RemoveKeyboard(kListScale);
        frame.PresetKeyboards().vm.RemoveKeyboard(kListScale);
        frame.Images().Remove(kReceivedNumber);
        (void)frame.Operators().RemoveOperator(kReceivedNumber);
        EXPECT_EQ(ListsOf(frame), m_before);
        WriteWholeFile(frame.GetSiteSetupPath(), m_beforeFile);
        prompt.m_ids.clear();

        RecordingWindow window;
        frame.Links().ReceiveData(nullptr, GetParam().dataKind, &window);
        EXPECT_TRUE(window.WaitFor(CIdEnqLink::ResultReceiveDone));
        EXPECT_TRUE(WaitUntilIdle(frame.Links()));
        ListsRun run;
        fs.FailAt(call, persistent);
        run.answer = frame.Links().GetLinks().front()->FinishReceive();
        run.fired = fs.Fired();
        fs.FailAt(0);
        run.held = ListsOf(frame);
        run.inFile = ListsInFile();
        run.told = prompt.m_ids;
        return run;
    }

    // The link's pauses between uses of the line pass on the line's clock, not the wall's.
    FakeClock m_linkClock{DateTimeParts{2026, 3, 9, 10, 0, 0}};
    TcpScaleLine m_line{&m_linkClock};
    BlockScaleSimulator m_sim{m_line, sorrel::Form::Long};
    ScriptedPinger m_pinger;
    Bytes m_before;
    std::string m_beforeFile;
};

TEST_P(ReceivedListsFaultTest, TheSiteSetupKeepsWhatCameOrTheListsAreAsBeforeAndTheReceiveSaysSo)
{
    const ListsRun clean = Receive(0, false);
    ASSERT_EQ(clean.answer, 0u);
    ASSERT_TRUE(clean.told.empty());
    ASSERT_NE(clean.held, m_before) << "the scale's records changed nothing";
    ASSERT_EQ(clean.inFile, clean.held) << "the site setup file keeps what came as the receive ends";
    WalkEveryFailingCall([&](std::uint64_t call, bool persistent) {
        const ListsRun run = Receive(call, persistent);
        EXPECT_EQ(run.held, run.inFile) << "memory holds what the file holds";
        if (run.inFile == clean.held) {
            EXPECT_EQ(run.answer, 0u);
            // A save that replaced the file in place but could not sync it says so, and keeps it.
            EXPECT_TRUE(run.told.empty() || run.told == std::vector<MessageId>{kMsgSetupSavedNotSynced});
        } else {
            EXPECT_EQ(run.inFile, m_before);
            EXPECT_EQ(run.answer, kMsgReceivedNotStored);
            EXPECT_EQ(run.told, std::vector<MessageId>{kMsgSetupSaveError});
        }
        return run.fired;
    });
}

INSTANTIATE_TEST_SUITE_P(Lists, ReceivedListsFaultTest, ::testing::ValuesIn(kReceives),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace varnel::test
