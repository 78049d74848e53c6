// "Adjust Production Data" without its window: the rows of a PLU's day with their totals, the
// adjustment row replaced or made in date order (the later rows renumbered in one change), the event
// text, and input that does not read.
#include "ProdFixture.h"
#include "reports/AdjustProdDataForm.h"
#include "support/FailingSqliteVfs.h"
#include "support/FaultInjectingFileSystem.h"

#include <filesystem>

namespace varnel::test {
namespace {

// Holds four rows of PLU 123, keyed 1 to 4 in date order: one on the 8th, a scale 3 row and a
// scale 4 row at 08:00 on the 9th, and one on the 10th. Each row gives quantity, weight and price,
// for example 1, 10 and 100 for the first.
class AdjustProdData : public ProdTest {
protected:
    AdjustProdData()
    {
        AddPluRow(Table(), Date(2024, 3, 8, 17, 0), 3, 123, 1, 10, 100);
        AddPluRow(Table(), Date(2024, 3, 9, 8, 0), 3, 123, 2, 20, 200);
        AddPluRow(Table(), Date(2024, 3, 9, 8, 0), 4, 123, 3, 30, 300);
        AddPluRow(Table(), Date(2024, 3, 10, 9, 0), 3, 123, 4, 40, 400);
    }
    CPluProdTb& Table() { return *db.GetPluProdTable(CProdDatabase::kPluProduction); }

    // Takes the table as a parameter so the fault tests can pass one opened through a failing file
    // layer. The price field has 2 decimals, so the text "5.00" is stored as 500. PLU 123 is
    // chosen before the form is returned, and the form starts on the day of site.Now().
    AdjustProdDataForm MakeForm(CPluProdTb& table)
    {
        CLabProp price;
        price.m_decimals = 2;
        price.m_width = 7;
        // The scale caption callback names link 32767, which adjustment rows carry, "User
        // Adjustment", and any other number "Scale N".
        AdjustProdDataSite adjust{table, ProdAdjust::Plu, nullptr, {std::nullopt, std::nullopt, price},
                                [](std::uint16_t scaleNo) {
                                    return scaleNo == 32767 ? std::string("User Adjustment")
                                                            : "Scale " + std::to_string(scaleNo);
                                },
                                  frame, site.Now()};
        AdjustProdDataForm form(adjust);
        form.ChoosePlu(123);
        return form;
    }
    // Gives the keys of table 1 in row order, to show that renumbering leaves no gaps.
    std::vector<std::uint32_t> Keys()
    {
        std::vector<std::uint32_t> keys;
        for (const TotalsRowView& row : RowsOf(*db.GetPluProdTable(1))) keys.push_back(row.key);
        return keys;
    }
};

// On the clock's day of 9 March only the two 08:00 rows show, totalling 2+3=5, 20+30=50 and
// 200+300=500. A chosen day ends at 23:59:59, and the 8th holds only the 17:00 row.
TEST_F(AdjustProdData, TheDaysRowsOfThePluShowWithTheirTotals)
{
    AdjustProdDataForm form = MakeForm(Table());
    ASSERT_EQ(form.GetRows().size(), 2u);
    EXPECT_EQ(form.GetRows()[0].scale, "Scale 3");
    EXPECT_EQ(form.GetRows()[1].values, (std::array<std::int64_t, 3>{3, 30, 300}));
    EXPECT_EQ(form.GetTotals(), (std::array<std::int64_t, 3>{5, 50, 500}));
    EXPECT_EQ(form.GetEditText(AdjustProdDataForm::Price), "0.00");
    EXPECT_EQ(form.FormatListValue(AdjustProdDataForm::Price, 500), "    5.00");
    form.ChooseDay(2024, 3, 8);
    EXPECT_EQ(form.GetDay(), (DateTimeParts{2024, 3, 8, 23, 59, 59}));
    EXPECT_EQ(form.GetTotals(), (std::array<std::int64_t, 3>{1, 10, 100}));
}

TEST_F(AdjustProdData, ANewAdjustmentGoesBeforeTheLaterRowsWhichMoveUpByOne)
{
    AdjustProdDataForm form = MakeForm(Table());
    AdjustProdDataForm::Field invalid{};
    // Drains the earlier events, so the later TakeEvents holds only this Apply's line.
    TakeEvents();
    // Opened on 9 March 08:15: the row is dated then, before the 10th's row (number 4).
    ASSERT_EQ(form.Apply({"2", "0", "5.00"}, invalid), AdjustProdDataForm::Applied::Written);
    const std::vector<TotalsRowView> rows = RowsOf(Table());
    ASSERT_EQ(rows.size(), 5u);
    // The adjustment, dated 08:15, sorts after keys 2 and 3 (08:00) and takes key 4. The 10th's
    // row moves from key 4 to 5 and keeps its quantity of 4.
    EXPECT_EQ(rows[3], (TotalsRowView{4, Date(2024, 3, 9, 8, 15), 32767, 123, 2, 0, 500, ""}));
    EXPECT_EQ(rows[4].key, 5u);
    EXPECT_EQ(rows[4].quantity, 4);
    EXPECT_EQ(TakeEvents(), std::vector<std::string>{
                                "User adjustment PLU Prod.: PLU = 123, Date = 03/09/2024: Quantity=2, Weight=0, Price = 500"});
    // The totals line counts the adjustment with the scales' rows; the edits show it.
    EXPECT_EQ(form.GetTotals(), (std::array<std::int64_t, 3>{7, 50, 1000}));
    // After the write the quantity edit shows the stored 2, and the totals above are 5+2=7,
    // 50+0=50 and 500+500=1000.
    EXPECT_EQ(form.GetEditText(AdjustProdDataForm::Quantity), "2");
    // Reopening reads the file afresh, so equal rows show that both the insertion and the
    // renumbering reached the file.
    Reopen();
    EXPECT_EQ(RowsOf(Table()), rows);

    // An adjustment of an earlier day goes before every later row.
    AdjustProdDataForm earlier = MakeForm(Table());
    // On the 8th the adjustment is dated 23:59:59, after key 1 at 17:00. It becomes key 2, and the
    // four later rows shift to keys 3 to 6.
    earlier.ChooseDay(2024, 3, 8);
    ASSERT_EQ(earlier.Apply({"1", "0", "0"}, invalid), AdjustProdDataForm::Applied::Written);
    EXPECT_EQ(RowsOf(Table())[1], (TotalsRowView{2, Date(2024, 3, 8, 23, 59, 59), 32767, 123, 1, 0, 0, ""}));
    EXPECT_EQ(Keys(), (std::vector<std::uint32_t>{1, 2, 3, 4, 5, 6}));
}

TEST_F(AdjustProdData, ZerosWriteNothingWithoutAnAdjustmentAndClearOne)
{
    AdjustProdDataForm form = MakeForm(Table());
    AdjustProdDataForm::Field invalid{};
    TakeEvents();
    // All zeros with no adjustment row for the day answer Nothing, which adds no row and logs no
    // event.
    EXPECT_EQ(form.Apply({"0", "0", "0"}, invalid), AdjustProdDataForm::Applied::Nothing);
    EXPECT_EQ(RowsOf(Table()).size(), 4u);
    EXPECT_TRUE(TakeEvents().empty());

    ASSERT_EQ(form.Apply({"5", "1", "2"}, invalid), AdjustProdDataForm::Applied::Written);
    ASSERT_EQ(form.Apply({"0", "0", "0"}, invalid), AdjustProdDataForm::Applied::Written);  // replaces, not adds
    const std::vector<TotalsRowView> rows = RowsOf(Table());
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[3].linkId, 32767);
    EXPECT_EQ(rows[3].quantity, 0);
    EXPECT_EQ(rows[3].price, 0);
    // Each of the two written Applies logs one event, the zeroing one included.
    EXPECT_EQ(TakeEvents().size(), 2u);
}

TEST_F(AdjustProdData, InputThatDoesNotReadNamesItsEditAndWritesNothing)
{
    AdjustProdDataForm form = MakeForm(Table());
    struct Case {
        std::array<std::string, 3> texts;
        AdjustProdDataForm::Field field;
    };
    // Each case breaks one edit while the others read: letters after a number, an empty weight, a
    // comma in the price, and an eleven-digit price.
    const Case cases[] = {{{"1x", "0", "0"}, AdjustProdDataForm::Quantity},
                          {{"1", "", "0"}, AdjustProdDataForm::Weight},
                          {{"1", "0", "5,00"}, AdjustProdDataForm::Price},
                          {{"1", "0", "99999999999"}, AdjustProdDataForm::Price}};
    TakeEvents();
    for (const Case& c : cases) {
        // A fresh value for each case, so a field left over from the previous case cannot pass the
        // check.
        AdjustProdDataForm::Field invalid{};
        EXPECT_EQ(form.Apply(c.texts, invalid), AdjustProdDataForm::Applied::Invalid) << c.texts[0];
        EXPECT_EQ(invalid, c.field) << c.texts[0];
    }
    EXPECT_EQ(RowsOf(Table()).size(), 4u);
    EXPECT_TRUE(TakeEvents().empty());
}

// The insertion and its renumbering are one change: stopped at any file operation, the file holds the
// table as it was or with the adjustment in its place.
TEST_F(AdjustProdData, AnInsertionStoppedAnywhereLeavesTheTableBeforeOrAfter)
{
    // Closes the fixture's connection so the file can be copied as the starting point that every
    // attempt restores.
    db.Close();
    const std::string fixture = dir.File("fixture.pld");
    std::filesystem::copy_file(m_path, fixture);
    const auto stored = [this](const std::string& path) {
        CProdDatabase reader(site);
        EXPECT_TRUE(reader.Open(path, ProdFileMissing::FailOpen));
        return RowsOf(*reader.GetPluProdTable(1));
    };
    const std::vector<TotalsRowView> before = stored(fixture);
    std::vector<TotalsRowView> after;
    // n picks which file operation fails. The loop raises n until an insertion runs through
    // without the fault firing, and stops there.
    for (std::uint64_t n = 1;; ++n) {
        std::filesystem::copy_file(fixture, m_path, std::filesystem::copy_options::overwrite_existing);
        FaultInjectingFileSystem faulty;
        {
            CProdDatabase faultyDb(site, faulty);
            ASSERT_TRUE(faultyDb.Open(m_path, ProdFileMissing::FailOpen));
            // Armed only after the open, so the fault falls inside the Apply or the close that
            // follows it.
            faulty.FailAt(n, true);
            AdjustProdDataForm form = MakeForm(*faultyDb.GetPluProdTable(1));
            AdjustProdDataForm::Field invalid{};
            (void)form.Apply({"2", "0", "5.00"}, invalid);
            faultyDb.Close();
        }
        // Read back through a new reader after the faulty database's scope has ended. This reader
        // fails rather than creating a missing file.
        const std::vector<TotalsRowView> rows = stored(m_path);
        if (!faulty.Fired()) {
            EXPECT_EQ(rows.size(), 5u);
            break;
        }
        // A stopped insertion leaves the four old rows or all five, with the adjustment (link
        // 32767) at index 3, and never a partly renumbered table.
        EXPECT_TRUE(rows == before || rows.size() == 5u) << n;
        if (rows != before) {
            EXPECT_EQ(rows[3].linkId, 32767) << n;
        }
    }
}

// Replacing the adjustment in an ".mdb" file with each of SQLite's file calls failing in turn: the
// form says written exactly when the file holds the new values, also when SQLite reports the write
// failed once it was in the file, and memory and the event log say what the file holds.
TEST_F(AdjustProdData, AReplacedAdjustmentIsWrittenExactlyWhenTheFileHoldsIt)
{
    db.Close();
    // The fixture here is an ".mdb" holding a scale row and an adjustment of quantity 2, which is
    // then replaced with 7.
    Open("ShopProd.mdb");
    AddPluRow(Table(), Date(2024, 3, 9, 8, 0), 3, 123, 2, 20, 200);
    AdjustProdDataForm::Field invalid{};
    ASSERT_EQ(MakeForm(Table()).Apply({"2", "0", "5.00"}, invalid), AdjustProdDataForm::Applied::Written);
    db.Close();
    const std::string fixture = dir.File("fixture.mdb");
    std::filesystem::copy_file(m_path, fixture);
    const auto adjustment = [](const CPluProdTb& table) { return RowsOf(table).back().quantity; };
    for (std::uint64_t call = 1;; ++call) {
        SCOPED_TRACE("call " + std::to_string(call));
        // Bounds the loop, because a write that fails at every call number would otherwise never
        // end it.
        ASSERT_LT(call, 100u) << "the write never got through";
        std::filesystem::copy_file(fixture, m_path, std::filesystem::copy_options::overwrite_existing);
        TakeEvents();
        bool fired = false;
        {
            FailingSqliteVfs faults;
            // Declared after faults, so faulty is destroyed first and its connection closes while
            // the failing layer still exists.
            CProdDatabase faulty(site);
            ASSERT_TRUE(faulty.Open(m_path, ProdFileMissing::FailOpen));
            AdjustProdDataForm form = MakeForm(*faulty.GetPluProdTable(1));
            // Armed after the open and the form's load, so the count runs over the Apply's calls
            // only.
            faults.FailAt(call);
            const bool written = form.Apply({"7", "0", "5.00"}, invalid) == AdjustProdDataForm::Applied::Written;
            fired = faults.Fired();
            // Disarmed before the checks, so reading memory, closing and reopening cannot fail.
            faults.FailAt(0);
            ASSERT_TRUE(faulty.IsOpen());
            EXPECT_EQ(adjustment(*faulty.GetPluProdTable(1)), written ? 7 : 2) << "memory";
            EXPECT_EQ(TakeEvents().size(), written ? 1u : 0u) << "the event log";
            faulty.Close();
            Reopen();
            EXPECT_EQ(adjustment(Table()), written ? 7 : 2) << "the file as the next open finds it";
            db.Close();
        }
        if (!fired) break;
    }
}

}  // namespace
}  // namespace varnel::test
