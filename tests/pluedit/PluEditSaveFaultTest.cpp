// The PLU edit window's save on a ".pld" or ".mdb" database whose file fails at any one call, or at one
// and every call after it: the PLU's row and its zone values are kept together or not at all, in memory and in the file as
// the next open finds it; the scales and the event log hear only of a save that was kept, and a save
// that was not is shown (61246) with the edits left for a later save.
#include "PluEditFixture.h"
#include "db/plu/PluPriceZoneTb.h"
#include "support/RecordingDocument.h"
#include "support/ReopenedCopy.h"
#include "support/StoreFaults.h"

namespace varnel::test {
namespace {

// The PLU's description, its own unit price and its zone values, as a database holds them.
struct SavedPlu {
    std::string description;
    std::int32_t unitPrice = 0;
    PriceZoneEntries zones;
    bool operator==(const SavedPlu&) const = default;
};

void PrintTo(const SavedPlu& plu, std::ostream* os)
{
    *os << "\"" << plu.description << "\" " << plu.unitPrice;
    for (const PriceZoneEntry& entry : plu.zones) *os << " zone " << entry.zone << ": " << entry.value;
}

SavedPlu SavedOf(CPluDatabase& database, std::uint32_t number)
{
    SavedPlu saved;
    const auto* row = dynamic_cast<const CPluDefRec*>(database.GetPluTable()->FindRecord(number));
    if (row != nullptr) {
        saved.description = row->GetDesc();
        saved.unitPrice = row->Get(PluCol::UnitPrice);
    }
    auto* zones = dynamic_cast<CPluPriceZoneTb*>(database.GetTable(CPluPriceZoneTb::kTableNo));
    EXPECT_TRUE(zones != nullptr && zones->LoadAllEntries(number, saved.zones));
    return saved;
}

// PLU 7 "AB" at 1.00, 7.00 in zone North, edited in that zone to 9.00 and to "AC", and saved
// with the file's `failingCall`-th call failing (none for 0), and with `persistent` every one after it.
struct ZoneEdit : PluEditFixture {
    explicit ZoneEdit(const char* extension) : m_extension(extension), m_faults(m_fs, extension) {}
    ZoneEdit(const ZoneEdit&) = delete;
    ZoneEdit& operator=(const ZoneEdit&) = delete;
    // An ".mdb" file is closed while the failing file system it was opened through still lives.
    ~ZoneEdit() { (void)m_db.Close(); }

    struct Outcome {
        bool saved = false;
        bool fired = false;
        SavedPlu before;
        SavedPlu held;  // in memory, or in the file when the database was closed
        bool closed = false;
    };

    Outcome Run(std::uint64_t failingCall, bool persistent)
    {
        Outcome outcome;
        Open(m_extension);
        m_frame.m_priceZones.SetZone(2, "North");
        m_frame.m_priceZoneFields = {1005};
        m_frame.m_setup.m_priceZoneMode = 2;
        m_settings.headOffice = true;
        m_document.lastZone = 2;
        CPluDefRec& plu = AddPlu(7);
        plu.Set(PluCol::UnitPrice, 100);
        plu.SetDesc("\x1b" "C0AB", CharRule{});
        EXPECT_TRUE(Plus().UpdatePlu(plu, plu.CalcDataSize()));
        EXPECT_TRUE(Zones().WritePlu(7, {{2, 1005, 700}}, &plu));
        RecordingDocument sends{m_frame};
        EXPECT_TRUE(Form().ShowPlu(7));
        EXPECT_TRUE(Form().CommitEdit(Control(1005), "9.00").accepted);
        EXPECT_EQ(Form().Editor().SetText("\x1b"
                                          "C0AC"),
                  1);
        outcome.before = SavedOf(m_db, 7);
        m_frame.m_events.clear();
        m_prompt.m_ids.clear();

        m_faults.FailAt(failingCall, persistent);
        outcome.saved = Form().OnSave();
        outcome.fired = m_faults.Fired();
        m_faults.FailAt(0);
        outcome.held = SavedOf(m_db, 7);

        CPluDatabase reopened;
        reopened.CreateAllTables();
        EXPECT_TRUE(reopened.Open(CopyAsLeft(m_db.GetPath()))) << reopened.GetLastErrorText();
        const SavedPlu inFile = SavedOf(reopened, 7);
        // Memory that could not be made what the file holds is dropped: the database is closed, and
        // the user told so.
        outcome.closed = !m_db.IsOpen();
        if (outcome.closed) {
            outcome.held = inFile;
            EXPECT_FALSE(outcome.saved);
            EXPECT_NE(m_prompt.m_texts.back().find("could not be read again and was closed"), std::string::npos);
        }
        EXPECT_EQ(inFile, outcome.held) << "the file as the next open finds it";
        EXPECT_EQ(sends.m_sends.empty(), !outcome.saved);
        EXPECT_EQ(m_frame.m_events.empty(), !outcome.saved);
        EXPECT_EQ(m_prompt.m_ids, outcome.saved ? std::vector<MessageId>{} : std::vector<MessageId>{61246});
        EXPECT_EQ(m_document.pluChanged, !outcome.saved) << "the edits stay for a later save";
        return outcome;
    }
    CPluPriceZoneTb& Zones() const { return *dynamic_cast<CPluPriceZoneTb*>(m_db.GetTable(CPluPriceZoneTb::kTableNo)); }

    const char* m_extension;
    StoreFaults m_faults;
};

class PluEditSaveFaultTest : public ::testing::TestWithParam<std::tuple<const char*, bool>> {};

TEST_P(PluEditSaveFaultTest, TheRowAndItsZoneValuesAreKeptTogetherOrNotAtAll)
{
    const auto [extension, persistent] = GetParam();
    const ZoneEdit::Outcome clean = ZoneEdit(extension).Run(0, false);
    ASSERT_TRUE(clean.saved);
    const SavedPlu& after = clean.held;
    ASSERT_EQ(after.zones, (PriceZoneEntries{{2, 1005, 900}}));
    ASSERT_EQ(after.description, "\x1b"
                                 "C0AC");
    int failures = 0;
    for (std::uint64_t call = 1;; ++call) {
        SCOPED_TRACE("call " + std::to_string(call));
        const ZoneEdit::Outcome run = ZoneEdit(extension).Run(call, persistent);
        // A commit whose last sync fails may have kept the change: the database that cannot read its
        // file to tell is closed, and the file holds the change whole or not at all.
        if (run.closed)
            EXPECT_TRUE(run.held == run.before || run.held == after) << ::testing::PrintToString(run.held);
        else
            EXPECT_EQ(run.held, run.saved ? after : run.before);
        if (!run.fired) break;
        failures += run.saved ? 0 : 1;
    }
    EXPECT_GT(failures, 0);
}

INSTANTIATE_TEST_SUITE_P(Store, PluEditSaveFaultTest,
                         ::testing::Combine(::testing::Values(".pld", ".mdb"), ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param) + 1) +
                                    (std::get<1>(info.param) ? "_FailingFromThenOn" : "_FailingOnce");
                         });

}  // namespace
}  // namespace varnel::test
