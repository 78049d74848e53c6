// The PLU edit window's save on a ".pld" database whose file fails at any one call and every call after
// it: the PLU's row and its zone values are kept together or not at all, in memory and in the file as
// the next open finds it; the scales and the event log hear only of a save that was kept, and a save
// that was not is shown (61246) with the edits left for a later save.
#include "PluEditFixture.h"
#include "db/plu/PluPriceZoneTb.h"
#include "support/RecordingDocument.h"
#include "support/ReopenedCopy.h"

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
// with the file's `failingCall`-th call failing and every one after it (none for 0).
struct ZoneEdit : PluEditFixture {
    struct Outcome {
        bool saved = false;
        bool fired = false;
        SavedPlu before;
        SavedPlu held;
    };

    Outcome Run(std::uint64_t failingCall)
    {
        Outcome outcome;
        Open(".pld");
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

        m_fs.FailAt(failingCall, true);
        outcome.saved = Form().OnSave();
        outcome.fired = m_fs.Fired();
        m_fs.FailAt(0);
        outcome.held = SavedOf(m_db, 7);

        CPluDatabase reopened;
        reopened.CreateAllTables();
        EXPECT_TRUE(reopened.Open(CopyAsLeft(m_db.GetPath()))) << reopened.GetLastErrorText();
        EXPECT_EQ(SavedOf(reopened, 7), outcome.held) << "the file as the next open finds it";
        EXPECT_EQ(sends.m_sends.empty(), !outcome.saved);
        EXPECT_EQ(m_frame.m_events.empty(), !outcome.saved);
        EXPECT_EQ(m_prompt.m_ids, outcome.saved ? std::vector<MessageId>{} : std::vector<MessageId>{61246});
        EXPECT_EQ(m_document.pluChanged, !outcome.saved) << "the edits stay for a later save";
        return outcome;
    }
    CPluPriceZoneTb& Zones() const { return *dynamic_cast<CPluPriceZoneTb*>(m_db.GetTable(CPluPriceZoneTb::kTableNo)); }
};

TEST(PluEditSaveFaultTest, TheRowAndItsZoneValuesAreKeptTogetherOrNotAtAll)
{
    const ZoneEdit::Outcome clean = ZoneEdit().Run(0);
    ASSERT_TRUE(clean.saved);
    const SavedPlu& after = clean.held;
    ASSERT_EQ(after.zones, (PriceZoneEntries{{2, 1005, 900}}));
    ASSERT_EQ(after.description, "\x1b"
                                 "C0AC");
    int failures = 0;
    for (std::uint64_t call = 1;; ++call) {
        SCOPED_TRACE("call " + std::to_string(call));
        const ZoneEdit::Outcome run = ZoneEdit().Run(call);
        EXPECT_EQ(run.held, run.saved ? after : run.before);
        if (!run.fired) break;
        failures += run.saved ? 0 : 1;
    }
    EXPECT_GT(failures, 0);
}

}  // namespace
}  // namespace varnel::test
