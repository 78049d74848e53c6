// The PLU edit window's save through the fault loop (StoreFaultLoop.h) on each kind of store: the PLU's
// row, its zone values and its price masters are kept together or not at all, in memory and in the file
// as the next open finds it; the scales and the logs hear only of a save that was kept, and a save that
// was not is shown (61246). The edits: a zone value and the text, a new PLU, a renumbered PLU and the
// price masters.
#include "PluEditFixture.h"
#include "db/plu/PluPriceZoneTb.h"
#include "db/plu/RuxPriceLayout.h"
#include "db/store/ColumnLayout.h"
#include "support/RecordingDocument.h"
#include "support/ReopenedCopy.h"
#include "support/ScaleDataRegistration.h"
#include "support/StoreFaultLoop.h"
#include "support/StoreFaults.h"

#include <functional>

namespace varnel::test {
namespace {

// The PLUs, their zone values and the five price master tables.
const std::vector<std::uint16_t> kEditedTables = {CPluDefTb::kTableNo, CPluPriceZoneTb::kTableNo, 87, 88, 89, 90, 91};

// PLU 7 "AB" at 1.00 with 7.00 in zone North, shown in the editor in that zone, on a database made once
// (`made` empty) and opened as a copy for each run, which is far quicker. With `priceMasters` the window
// keeps them, and every save writes them.
class EditWorld : private ScaleDataRegistration, public PluEditFixture {
public:
    EditWorld(StoreKind kind, const std::string& made, bool priceMasters) : m_faults(m_fs, kind)
    {
        m_frame.m_priceZones.SetZone(2, "North");
        m_frame.m_priceZoneFields = {1005};
        m_frame.m_setup.m_priceZoneMode = 2;
        m_settings.headOffice = true;
        m_settings.layoutKind = priceMasters ? 2 : 0;
        m_document.lastZone = 2;
        m_db.SetShared(IsShared(kind));
        Open((std::string(".") + ExtensionOf(kind)).c_str(), kEditedTables, made);
        // Layout kind 2 builds its page from the second map, where the Unit Price has its "..." 1125,
        // the price masters.
        CLabProp& price = m_frame.AddFieldDef(FieldDefMap::Plu2, 1005);
        price.m_decimals = 2;
        price.m_width = 6;
        price.m_max = 999999;
        if (made.empty()) {
            CPluDefRec& plu = AddPlu(7);
            plu.Set(PluCol::UnitPrice, 100);
            plu.SetDesc("\x1b"
                        "C0AB",
                        CharRule{});
            EXPECT_TRUE(Plus().UpdatePlu(plu, plu.CalcDataSize()));
            EXPECT_TRUE(Zones().WritePlu(7, {{2, 1005, 700}}, &plu));
        }
        EXPECT_TRUE(Form().ShowPlu(7));
    }
    EditWorld(const EditWorld&) = delete;
    EditWorld& operator=(const EditWorld&) = delete;
    // An ".mdb" file is closed while the failing file system it was opened through still lives.
    ~EditWorld()
    {
        m_form.reset();
        (void)m_db.Close();
    }

    // What the edits and the loop reach of the fixture.
    using PluEditFixture::Control;
    using PluEditFixture::Form;
    using PluEditFixture::m_db;
    using PluEditFixture::m_document;
    using PluEditFixture::m_form;
    using PluEditFixture::m_frame;
    using PluEditFixture::m_prompt;
    using PluEditFixture::m_services;

    CPluPriceZoneTb& Zones() const { return *dynamic_cast<CPluPriceZoneTb*>(m_db.GetTable(CPluPriceZoneTb::kTableNo)); }

    StoreFaults m_faults;
    RecordingDocument m_sends{m_frame};
};

struct Edit {
    const char* name;
    // The user's edits before the save.
    std::function<void(EditWorld&)> make;
    bool priceMasters = false;
};

void PrintTo(const Edit& edit, std::ostream* os) { *os << edit.name; }

const Edit kEdits[] = {
    {"ZoneValueAndText",
     [](EditWorld& w) {
         EXPECT_TRUE(w.Form().CommitEdit(w.Control(1005), "9.00").accepted);
         EXPECT_EQ(w.Form().Editor().SetText("\x1b"
                                             "C0AC"),
                   1);
     }},
    {"NewPlu",
     [](EditWorld& w) {
         w.m_services.m_selectedPlu = 12;
         EXPECT_TRUE(w.Form().OnNewPlu());
         EXPECT_TRUE(w.Form().CommitEdit(w.Control(1005), "3.00").accepted);
     }},
    {"RenumberedPlu",
     [](EditWorld& w) {
         EXPECT_TRUE(w.Form().CommitPluNumber("123"));
         w.m_prompt.QueueAnswer(MessageAnswer::Yes);  // the POS code and item follow the number
     }},
    {"PriceMasters",
     [](EditWorld& w) {
         w.m_services.m_editExtraPrices = [](ExtraPriceRecords& records) {
             const std::span<std::uint8_t> second{records[1].data(), records[1].size()};
             return WriteNumber(second, FindColumn(kRuxPriceColumns, "UnitPrice"), 450);
         };
         EXPECT_TRUE(w.Form().OnPicker(1125));
     },
     true},
};

FaultRun RunEdit(StoreKind kind, const std::string& made, const Edit& edit, std::uint64_t failingCall, bool persistent)
{
    FaultRun outcome;
    EditWorld world(kind, made, edit.priceMasters);
    edit.make(world);
    world.m_frame.m_events.clear();
    world.m_prompt.m_ids.clear();
    world.m_faults.FailAt(failingCall, persistent);
    outcome.done = world.Form().OnSave();
    outcome.fired = world.m_faults.Fired();
    world.m_faults.FailAt(0);
    ReadRunBack(world.m_db, kEditedTables, world.m_prompt, outcome);
    outcome.sent = !world.m_sends.m_sends.empty();
    outcome.logged = !world.m_frame.m_events.empty() || !world.m_frame.m_pluUpdateLog.empty();
    // A save not kept leaves the edits for a later one.
    EXPECT_EQ(world.m_document.pluChanged, !outcome.done);
    return outcome;
}

class PluEditSaveFaultTest : public ::testing::TestWithParam<std::tuple<StoreKind, Edit>> {};

TEST_P(PluEditSaveFaultTest, TheSaveIsKeptWholeOrNotAtAllAndToldAsItWasKept)
{
    const StoreKind kind = std::get<StoreKind>(GetParam());
    const Edit& edit = std::get<Edit>(GetParam());
    TempDir madeIn;
    const std::string made = madeIn.File(std::string("made.") + ExtensionOf(kind));
    StoredRows before;
    {
        EditWorld world(kind, {}, false);
        before = RowsOf(world.m_db, kEditedTables);
        world.m_form.reset();
        ASSERT_TRUE(world.m_db.Close());
        std::filesystem::copy_file(world.m_db.GetPath(), made);
    }
    ExpectEveryFaultToldAsKept(
        before, [&](std::uint64_t call, bool persistent) { return RunEdit(kind, made, edit, call, persistent); });
}

INSTANTIATE_TEST_SUITE_P(Store, PluEditSaveFaultTest,
                         ::testing::Combine(::testing::ValuesIn(kEveryStoreKind), ::testing::ValuesIn(kEdits)),
                         StoreAndCommandName<Edit>);

}  // namespace
}  // namespace varnel::test
