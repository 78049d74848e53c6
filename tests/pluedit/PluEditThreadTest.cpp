// The PLU edit window saves PLUs, their price masters with them, while a link's worker builds the
// PLUs' comma-separated records, which carry those price masters, on its own thread and with its own
// scratch, as a link sending the PLUs does. The save holds the PLU table's build lock throughout, so
// no record is built from a row in the middle of a change; the test command runs this under
// ThreadSanitizer too, which reports any change the builder is not kept from.
#include "PluEditFixture.h"

#include "db/plu/BuildScratch.h"
#include "db/plu/RuxPriceLayout.h"
#include "support/ScaleDataRegistration.h"

#include <array>
#include <atomic>
#include <thread>

namespace varnel::test {
namespace {

constexpr std::uint32_t kPlus = 5;

// The scale-data tables registered before the database is made, so that it reads its price masters.
class PluEditThreadTest : protected ScaleDataRegistration, public PluEditFixture, public ::testing::Test {
protected:
    void SetUp() override
    {
        m_settings.layoutKind = 1;  // the window keeps the price masters
        // The records carry every price master field.
        for (const ColumnDef& column : kRuxPriceColumns)
            if (column.fieldNo != 0) m_frame.AddFieldDef(FieldDefMap::RuxPrice, column.fieldNo);
        Open(".pld");
    }
};

TEST_F(PluEditThreadTest, PlusAreSavedWithTheirPriceMastersWhileALinkBuildsTheirRecords)
{
    for (std::uint32_t plu = 1; plu <= kPlus; ++plu) AddPlu(plu);
    std::atomic<bool> editsDone = false;
    std::atomic<int> built = 0;
    std::thread link([&] {
        CLinkScaleSettings scale;
        scale.m_scaleType = 9;
        BuildScratch scratch;
        std::array<std::uint8_t, 16384> buffer{};
        const SiteSettingsPtr settings = m_frame.GetSiteSettings();
        // At least one whole walk, however soon the edits end.
        for (bool walked = false; !walked || !editsDone; walked = true) {
            ScaleRecordOut out{buffer};
            out.scratch = &scratch;
            out.settings = settings.get();
            KeyCursor cursor = 1;
            KeyCursor key = 0;
            while (Plus().EncodeNextInRange(scale, cursor, kPlus, out, key)) ++built;
        }
    });
    const auto edit = [&] {
        for (int n = 0; n < 40; ++n) {
            ASSERT_TRUE(Form().ShowPlu(n % kPlus + 1));
            // The unit price goes into the first price master too.
            ASSERT_TRUE(Form().CommitEdit(Control(1005), std::to_string(n + 1) + ".25").accepted);
            ASSERT_TRUE(Form().OnSave());
        }
    };
    edit();
    editsDone = true;
    link.join();
    EXPECT_GT(built, 0);
    const auto* last = dynamic_cast<const CPluDefRec*>(Plus().FindRecord(kPlus));
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->Get(PluCol::UnitPrice), 4025);
}

}  // namespace
}  // namespace varnel::test
