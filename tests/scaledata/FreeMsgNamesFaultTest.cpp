// "Edit Free Message Names" OK on a ".pld" and on an ".mdb" database whose file fails at one call, or at
// one call and every call after it: the names are kept together or not at all, in memory and in the
// file as the next open finds it, also when SQLite reports the commit failed once the names were in the
// file; the scales and the event log hear only of what was kept, and a refusal is shown (61246).
#include "StoreFaultFixture.h"

#include "scaledata/EditFreeMsgNamesForm.h"
#include "scaledata/FreeMsgNameTb.h"

namespace varnel::test {
namespace {

CFreeMsgNameTb& NamesOf(CPluDatabase& database)
{
    return dynamic_cast<CFreeMsgNameTb&>(*database.GetTable(CFreeMsgNameTb::kTableNo));
}

class FreeMsgNamesFaultTest : public StoreFaultFixture, public ::testing::WithParamInterface<StoreKind> {
protected:
    FreeMsgNamesFaultTest() { m_tables = {CFreeMsgNameTb::kTableNo}; }
};

TEST_P(FreeMsgNamesFaultTest, EveryFailedFileCallKeepsTheNamesWholeOrNoneAndTellsOnlyWhatWasKept)
{
    // Sets 1 and 2 are named; OK renames 1 and makes the rows of 3 to 5.
    const auto fill = [](CPluDatabase& database) {
        for (const std::uint32_t set : {1u, 2u}) {
            auto row = std::make_unique<CFreeMsgNameRec>();
            row->SetArea("\x1B" "C0Set " + std::to_string(set));
            ASSERT_TRUE(NamesOf(database).AddRecord(set, CFreeMsgNameRec::kSize, std::move(row)));
        }
    };
    const auto rename = [](CPluDatabase& database) {
        CEditFreeMsgNamesForm form(NamesOf(database));
        form.SetName(1, "Renamed");
        (void)form.OnOK();
    };
    ExpectWholeOrNone(GetParam(), fill, rename);
}

INSTANTIATE_TEST_SUITE_P(Stores, FreeMsgNamesFaultTest, ::testing::ValuesIn(kEveryStoreKind),
                         ::testing::PrintToStringParamName());

}  // namespace
}  // namespace varnel::test
