// The four Change Prices dialogs' OK through the fault loop (StoreFaultLoop.h) on a ".pld" and an
// ".mdb" database: PLU 5's row, its zone values and its price master rows.
#include "ChangePricesData.h"
#include "EveryPriceDialog.h"

#include "support/RecordingDocument.h"
#include "support/RecordingPrompt.h"
#include "support/ReopenedCopy.h"
#include "support/StoreFaultLoop.h"
#include "support/StoreFaults.h"

namespace varnel::test {
namespace {

// The PLU table, the zone values and the five price master tables.
const std::vector<std::uint16_t> kTables = {CPluDefTb::kTableNo, CPluPriceZoneTb::kTableNo, 87, 88, 89, 90, 91};

// PLU 5 at 1.00 with zones 1 and 2, a price master row in table 1, and the dialogs open on it.
class PriceWorld : public ChangePricesData {
public:
    explicit PriceWorld(StoreKind kind) : ChangePricesData(kTables), m_faults(m_fs, kind)
    {
        DefineZones(2);
        m_db.SetShared(IsShared(kind));
        EXPECT_TRUE(OpenNew(ExtensionOf(kind)));
        AddPlu(5, 100);
        AddRuxPrice(1, 5, 100, true);
        const auto site = [this](MessageId mode) {
            return ChangePricesSite{Plus(), mode, 5, true, [](std::uint32_t) { return false; }, [] {},
                                    [](std::uint32_t) { return std::optional<std::uint32_t>{}; }};
        };
        m_dialogs = std::make_unique<EveryDialog>(site, m_frame, m_flag);
    }
    PriceWorld(const PriceWorld&) = delete;
    PriceWorld& operator=(const PriceWorld&) = delete;
    // An ".mdb" file is closed while the failing file system it was opened through still lives.
    ~PriceWorld()
    {
        m_dialogs.reset();
        (void)m_db.Close();
    }

    StoreFaults m_faults;
    RecordingDocument m_document{m_frame};
    RecordingPrompt m_prompt;
    std::unique_ptr<EveryDialog> m_dialogs;
};

FaultRun RunDialog(StoreKind kind, std::size_t dialog, std::uint64_t failingCall, bool persistent)
{
    FaultRun outcome;
    PriceWorld world(kind);
    const EveryDialog::Case c = world.m_dialogs->Cases()[dialog];
    c.type();
    world.m_frame.m_events.clear();
    world.m_document.m_sends.clear();
    world.m_prompt.m_ids.clear();
    world.m_faults.FailAt(failingCall, persistent);
    outcome.done = c.form.OnOK();
    outcome.fired = world.m_faults.Fired();
    world.m_faults.FailAt(0);
    ReadRunBack(world.m_db, kTables, world.m_prompt, outcome);
    outcome.sent = !world.m_document.m_sends.empty();
    outcome.logged = !world.m_frame.m_events.empty() || !world.m_frame.m_pluUpdateLog.empty();
    return outcome;
}

// EveryDialog's cases, in order.
const char* const kDialogNames[] = {"Price", "Markdown", "Zones", "MultiPrice"};

class ChangePricesFaultTest : public ::testing::TestWithParam<std::tuple<StoreKind, std::size_t>> {};

TEST_P(ChangePricesFaultTest, EachDialogsChangeIsKeptWholeOrNotAtAllAndToldAsItWasKept)
{
    const StoreKind kind = std::get<StoreKind>(GetParam());
    const std::size_t dialog = std::get<std::size_t>(GetParam());
    StoredRows before;
    {
        PriceWorld world(kind);
        before = RowsOf(world.m_db, kTables);
    }
    ExpectEveryFaultToldAsKept(
        before, [&](std::uint64_t call, bool persistent) { return RunDialog(kind, dialog, call, persistent); });
}

INSTANTIATE_TEST_SUITE_P(Store, ChangePricesFaultTest,
                         ::testing::Combine(::testing::ValuesIn(kEveryStoreKind), ::testing::Range<std::size_t>(0, 4)),
                         [](const auto& info) {
                             return ::testing::PrintToString(std::get<0>(info.param)) + "_" +
                                    kDialogNames[std::get<1>(info.param)];
                         });

}  // namespace
}  // namespace varnel::test
