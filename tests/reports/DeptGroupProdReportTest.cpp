// The department production report through the real document: the setup, the rows per department
// or per department and group, their names (from the codes, the PLUs or the captions), the pages,
// the totals beyond 32 bits, the run record and the export.
#include "app/AppMessages.h"
#include "reports/DeptGroupProdReport.h"

#include "reports/PluProdReport.h"

#include "ProdReportFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace varnel::test {
namespace {

// Two department codes: 1 "Meat" with groups 1 "Beef" and 2 "Lamb", and 2 "Deli" with group 1
// "Cheese". PLU 77 goes in department 7, group 3, which has no code.
class DeptGroupProdReportTest : public ProdReportTest {
protected:
    DeptGroupProdReportTest()
    {
        lists.deptCodes.RemoveAll();
        lists.deptCodes.Add(MakeDeptCode(1, "Meat", {{1, "Beef"}, {2, "Lamb"}}));
        lists.deptCodes.Add(MakeDeptCode(2, "Deli", {{1, "Cheese"}}));
        AddPlu(77, 7, 3, "\x1B" "C1Olives");
        AddPlu(124, 1, 1, "\x1B" "C1Steak");
    }
    CDeptGroupProdReport& Report() { return static_cast<CDeptGroupProdReport&>(ui.form->Report()); }
    // Sets the setup dialog's answer: content 0 gives a row per department and group, and 1 a row
    // per department.
    void AskContent(int content)
    {
        setup.fillDeptGroup = [content](DeptGroupReportForm& form) { form.SetContent(content); };
    }
    // In each record the first field is the PLU, the second the quantity and the last the price in
    // hundredths. PLUs 40 and 77 fall in departments 6 and 7, which have no code.
    void ReceiveWeek() { Receive(14, 9, {"123,12,500,599", "5,1,250,300", "7,3,100,150", "40,9,9,9", "77,2,0,1000"}); }
};

// Departments 6 and 7 fall back to the "Department-N" and "Group-NN" captions. The value total is
// 5.99+3.00+1.50+0.09+10.00 = 20.58, and "Meat" is drawn once for its two rows.
TEST_F(DeptGroupProdReportTest, GroupsAreNamedFromTheCodesOrTheirCaptionsAndPrintTheirDepartmentOnce)
{
    ReceiveWeek();
    AskContent(0);
    ASSERT_NE(Run(14), nullptr);
    EXPECT_EQ(setup.dialogs, std::vector<std::uint16_t>{255});
    EXPECT_EQ(Report().RowCount(), 5u);
    EXPECT_EQ(Events(), std::vector<std::string>{"3 Report <DEPARTMENT PRODUCTION REPORT> executed: Dept No.:0/65535, "
                                                 "02/10/2024 - 03/09/2024, scales: <All Scales> - Result OK"});
    EXPECT_EQ(Exported(), "Department,Group,Production Quantity,Production Value\r\n"
                          "Meat,Beef,12,5.99\r\n"
                          "Meat,Lamb,1,3.00\r\n"
                          "Deli,Cheese,3,1.50\r\n"
                          "Department-6,Group-01,9,0.09\r\n"
                          "Department-7,Group-03,2,10.00\r\n");
    ASSERT_EQ(ui.form->PageCount(), 1u);
    EXPECT_EQ(CountDrawn(0, "Meat"), 1u);
    for (const char* text : {"DEPARTMENT PRODUCTION REPORT", "Scale:  All Scales", "Beef", "Lamb", "Group-03",
                             "Department-7", "TOTALS", "20.58", "Department", "Group"})
        EXPECT_GE(CountDrawn(0, text), 1u) << text;
}

TEST_F(DeptGroupProdReportTest, DepartmentOnlyRowsHaveOneTextFieldAndNoGroupColumn)
{
    ReceiveWeek();
    AskContent(1);
    ASSERT_NE(Run(14), nullptr);
    // Meat's row sums its two groups: 12+1 = 13 and 5.99+3.00 = 8.99.
    EXPECT_EQ(Exported(), "Department,Production Quantity,Production Value\r\n"
                          "Meat,13,8.99\r\n"
                          "Deli,3,1.50\r\n"
                          "Department-6,9,0.09\r\n"
                          "Department-7,2,10.00\r\n");
    EXPECT_EQ(CountDrawn(0, "Group"), 0u);
    EXPECT_EQ(CountDrawn(0, "Meat"), 1u);
}

TEST_F(DeptGroupProdReportTest, EachPageNamesTheDepartmentOfItsFirstRow)
{
    // Meat's groups 1 to 40, over several pages.
    std::vector<std::string> records;
    for (std::uint32_t group = 1; group <= 40; ++group) {
        AddPlu(1000 + group, 1, static_cast<std::uint16_t>(group), "\x1B" "C1Item");
        records.push_back(std::to_string(1000 + group) + ",1,1,1");
    }
    Receive(14, 9, records);
    // This page height makes the 40 rows need more than two pages, as the next assertion checks.
    ui.page.height = -6000;
    AskContent(0);
    ASSERT_NE(Run(14), nullptr);
    ASSERT_GT(ui.form->PageCount(), 2u);
    // Every page draws the department of its first row, and only the last page draws TOTALS.
    for (std::size_t page = 0; page < ui.form->PageCount(); ++page) EXPECT_EQ(CountDrawn(page, "Meat"), 1u) << page;
    EXPECT_EQ(CountDrawn(ui.form->PageCount() - 1, "TOTALS"), 1u);
    EXPECT_EQ(CountDrawn(0, "TOTALS"), 0u);
}

TEST_F(DeptGroupProdReportTest, WithoutDepartmentCodesThePlusNameTheirDepartments)
{
    // Without department codes, the names come from the PLU lists. The four departments still give
    // four rows under the header.
    lists.deptCodes.RemoveAll();
    ReceiveWeek();
    AskContent(1);
    ASSERT_NE(Run(14), nullptr);
    const std::string text = Exported();
    // The names the PLU lists give departments of the PLUs, not the fallback captions.
    EXPECT_EQ(text.find("Department-1,"), std::string::npos) << text;
    EXPECT_EQ(std::ranges::count(text, '\n'), 5);
}

TEST_F(DeptGroupProdReportTest, TotalsSumBeyondThirtyTwoBits)
{
    // Two rows of 2,000,000,000 fall in one department. Their sum, 4,000,000,000, exceeds the
    // largest signed 32-bit value, 2,147,483,647, and the price prints as 40000000.00.
    Receive(14, 9, {"123,2000000000,0,2000000000"});
    Receive(14, 9, {"5,2000000000,0,2000000000"}, 4);
    AskContent(1);
    ASSERT_NE(Run(14), nullptr);
    EXPECT_EQ(Report().Totals().quantity, 4000000000);
    EXPECT_EQ(Report().Totals().price, 4000000000);
    EXPECT_EQ(CountDrawn(0, "40000000.00"), 2u);  // the row and the totals
}

TEST_F(DeptGroupProdReportTest, NoDataLogsItsRunAndAnUnopenableFileShowsItsMessage)
{
    // The only record's PLU is not on file, so no row forms: the run is logged as No data and no
    // report opens.
    Receive(14, 9, {"999,1,1,1"});  // a PLU not on file belongs to no department
    EXPECT_EQ(Run(14), nullptr);
    EXPECT_EQ(Shown().back(), kMsgNoProductionData);
    ASSERT_EQ(Events().size(), 1u);
    EXPECT_TRUE(Events()[0].ends_with("Result No data"));

    // A directory in place of the production file makes it unopenable.
    std::filesystem::remove_all(dir.File("ShopProd.pld"));
    std::filesystem::create_directory(dir.File("ShopProd.pld"));
    EXPECT_EQ(Run(14), nullptr);
    EXPECT_EQ(Shown().back(), kMsgProdFileError);
}

}  // namespace
}  // namespace varnel::test
