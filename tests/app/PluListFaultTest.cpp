// The PLU list's commands that change the store, through the fault loop (StoreFaultLoop.h) on a ".pld"
// and an ".mdb" database: the PLUs with their zone, nutrition and ingredient rows.
#include "app/PluListViewForm.h"

#include "PluListFixture.h"
#include "RecordingPluListHost.h"
#include "db/plu/PluPriceZoneTb.h"
#include "scaledata/ExMsgRec.h"
#include "scaledata/NutritionTb.h"
#include "support/RecordingDocument.h"
#include "support/RecordingPrompt.h"
#include "support/ReopenedCopy.h"
#include "support/ScaleDataRegistration.h"
#include "support/StoreFaultLoop.h"
#include "support/StoreFaults.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <map>

namespace varnel::test {
namespace {

// The PLU field of the active flag, which may differ by price zone.
constexpr std::uint16_t kActiveField = 1053;

// The tables the commands change; the database has no others, as opening an ".mdb" file takes time
// for each table.
const std::vector<std::uint16_t> kTables = {CPluDefTb::kTableNo, CPluPriceZoneTb::kTableNo, CNutritionTb::kTableNo,
                                            PluListViewForm::kIngredientsTable};

// The fixture's nutrition bytes are not all columns of an ".mdb" row.
constexpr std::uint16_t kKeysOnly[] = {CNutritionTb::kTableNo};

StoredRows ListRowsOf(CPluDatabase& database) { return RowsOf(database, kTables, kKeysOnly); }

// PLUs 10, 20 and 30, PLU 30 inactive; PLU 20 with zone values (a price, and inactive in zone 2), a
// nutrition row and ingredients, current and copied; a scale in zone 2.
// The database is made once (`made` empty) and each run opens a copy of it, which is far quicker.
class ListWorld : protected ScaleDataRegistration, public PluListDatabase {
public:
    ListWorld(StoreKind kind, const std::string& made) : m_faults(m_fs, kind)
    {
        const char* const extension = ExtensionOf(kind);
        m_db.SetShared(IsShared(kind));
        m_frame.m_priceZones.SetZone(2, "North");
        m_frame.m_priceZoneFields = {1005, kActiveField};
        // A scale in zone 2, to which a PLU goes as its zone has it.
        m_frame.m_linkScales.emplace_back().m_priceZone = 2;
        m_frame.m_setup.m_hostSupportedShown = 1;
        m_frame.m_setup.m_posUpdateFileOutput = 1;
        m_frame.m_posUpdateFile = m_dir.File("posupdate.txt");
        m_tables = kTables;
        if (made.empty())
            Make(extension);
        else
            OpenCopyOf(made, extension);
        m_panel = MakePanel();
        m_form = std::make_unique<PluListViewForm>(m_db, *m_panel, m_frame, m_host, PluListViewSettings{});
        m_panel->SelectPlu(20);
        EXPECT_TRUE(m_form->CopySelectedPlu());
        m_panel->SelectPlu(20);
    }
    ListWorld(const ListWorld&) = delete;
    ListWorld& operator=(const ListWorld&) = delete;
    // An ".mdb" file is closed while the failing file system it was opened through still lives.
    ~ListWorld()
    {
        m_form.reset();
        m_panel.reset();
        (void)m_db.Close();
    }

    void Make(const char* extension)
    {
        OpenDatabase(extension);
        Add({{10, "Sirloin", "", 1, 1, 500}, {20, "Brie", "", 2, 1, 700}, {30, "Lamb", "", 1, 2, 900}});
        auto& lamb = dynamic_cast<CPluDefRec&>(*Plus().FindRecord(30));
        lamb.SetCtrlFlag(kPluInactiveFlag, true);
        EXPECT_TRUE(Plus().UpdatePlu(lamb, lamb.CalcDataSize()));
        auto& zones = *dynamic_cast<CPluPriceZoneTb*>(m_db.GetTable(CPluPriceZoneTb::kTableNo));
        EXPECT_TRUE(zones.WritePlu(20, {{2, 1005, 650}, {2, kActiveField, kPluInactiveFlag}}, nullptr));
        auto& nutrition = *m_db.GetTable(CNutritionTb::kTableNo);
        std::unique_ptr<CDBRecord> row = nutrition.CreateRecord(CNutritionRowBase::kSize);
        std::memset(row->GetData() + 8, 0x11, 16);
        EXPECT_TRUE(nutrition.AddRecord(20, CNutritionRowBase::kSize, std::move(row)));
        CObjDBTable& ingredients = *m_db.GetTable(PluListViewForm::kIngredientsTable);
        EXPECT_TRUE(ingredients.AddRecord(20, CExMsgRec::kMaxSize, ingredients.CreateRecord(CExMsgRec::kMaxSize)));
    }

    std::string PosUpdates() const
    {
        return std::filesystem::exists(m_frame.m_posUpdateFile) ? ReadWholeFile(m_frame.m_posUpdateFile) : "";
    }

    StoreFaults m_faults;
    RecordingDocument m_document{m_frame};
    RecordingPrompt m_prompt;
    RecordingPluListHost m_host;
    std::unique_ptr<PluListPanelForm> m_panel;
    std::unique_ptr<PluListViewForm> m_form;
};

struct Command {
    const char* name;
    std::function<bool(ListWorld&)> run;
};

const Command kCommands[] = {
    {"DeletePlu",
     [](ListWorld& w) {
         w.m_prompt.QueueAnswer(MessageAnswer::Yes);
         return w.m_form->DeleteSelectedPlu();
     }},
    {"DeleteRange",
     [](ListWorld& w) {
         w.m_host.range = PluDeleteRange{false, 10, 20};
         return w.m_form->DeletePluRange();
     }},
    {"DeleteAll",
     [](ListWorld& w) {
         w.m_host.range = PluDeleteRange{true, 0, 0};
         return w.m_form->DeletePluRange();
     }},
    {"Cut", [](ListWorld& w) { return w.m_form->CutSelectedPlu(); }},
    {"PasteOverAPlu",
     [](ListWorld& w) {
         w.m_host.paste = PasteChoice{PasteTarget::TypedPlu, 30};
         return w.m_form->PastePlu();
     }},
    {"PasteAsANewPlu",
     [](ListWorld& w) {
         w.m_host.paste = PasteChoice{PasteTarget::TypedPlu, 77};
         return w.m_form->PastePlu();
     }},
    {"MakeInactive", [](ListWorld& w) { return w.m_form->SwitchSelectedActive(); }},
    {"MakeActive",
     [](ListWorld& w) {
         w.m_panel->SelectPlu(30);
         return w.m_form->SwitchSelectedActive();
     }},
    // A head office switches its own zone's value: PLU 20 is inactive in zone 2 alone.
    {"MakeActiveInTheLocalZone",
     [](ListWorld& w) {
         w.m_form = std::make_unique<PluListViewForm>(w.m_db, *w.m_panel, w.m_frame, w.m_host,
                                                      PluListViewSettings{.headOffice = true, .localZone = 2});
         return w.m_form->SwitchSelectedActive();
     }},
    {"DeleteNutrition",
     [](ListWorld& w) {
         w.m_prompt.QueueAnswer(MessageAnswer::Yes);
         return w.m_form->DeleteSelectedNutrition();
     }},
    {"DeleteIngredients", [](ListWorld& w) { return w.m_form->DeleteSelectedIngredients(); }},
};

void PrintTo(const Command& command, std::ostream* os) { *os << command.name; }

FaultRun RunCommand(StoreKind kind, const std::string& made, const Command& command, std::uint64_t failingCall,
                    bool persistent)
{
    FaultRun outcome;
    ListWorld world(kind, made);
    world.m_prompt.m_ids.clear();
    world.m_document.m_sends.clear();
    world.m_frame.m_events.clear();
    world.m_faults.FailAt(failingCall, persistent);
    outcome.done = command.run(world);
    outcome.fired = world.m_faults.Fired();
    world.m_faults.FailAt(0);
    ReadRunBack(world.m_db, kTables, world.m_prompt, outcome, kKeysOnly);
    outcome.sent = !world.m_document.m_sends.empty();
    outcome.logged = !world.m_frame.m_events.empty();
    outcome.posUpdates = world.PosUpdates();
    return outcome;
}

class PluListFaultTest : public ::testing::TestWithParam<std::tuple<StoreKind, Command>> {};

TEST_P(PluListFaultTest, EachCommandIsKeptWholeOrNotAtAllAndToldAsItWasKept)
{
    const StoreKind kind = std::get<StoreKind>(GetParam());
    const Command& command = std::get<Command>(GetParam());
    // The database every run starts from, made once and closed.
    TempDir madeIn;
    const std::string made = madeIn.File(std::string("made.") + ExtensionOf(kind));
    StoredRows before;
    {
        ListWorld world(kind, {});
        before = ListRowsOf(world.m_db);
        ASSERT_TRUE(world.m_db.Close());
        std::filesystem::copy_file(world.Path(), made);
    }
    ExpectEveryFaultToldAsKept(
        before, [&](std::uint64_t call, bool persistent) { return RunCommand(kind, made, command, call, persistent); });
}

INSTANTIATE_TEST_SUITE_P(Store, PluListFaultTest,
                         ::testing::Combine(::testing::ValuesIn(kEveryStoreKind), ::testing::ValuesIn(kCommands)),
                         StoreAndCommandName<Command>);

}  // namespace
}  // namespace varnel::test
