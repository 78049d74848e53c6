// The operator totals and override reports through the real document: one row per operator, or per
// upload for one chosen operator, the operator named in print and numbered in the export, the
// override columns only in the override report, the heading of one operator, totals beyond 32 bits,
// the run record and the export.
#include "app/AppMessages.h"
#include "reports/OperatorTotalsReport.h"

#include "reports/PluProdReport.h"

#include "ProdReportFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace varnel::test {
namespace {

class OperatorTotalsReportTest : public ProdReportTest {
protected:
    // The titles given here are the headings the exports below check. Only operator 8 gets a name,
    // so operator 7 is shown by its number.
    OperatorTotalsReportTest()
    {
        AddColumn(1605, "Operator", 10, 0);
        AddColumn(1606, "Discount/Tax Value", 8, 2);
        AddColumn(1607, "No. Trans./Disc. Quantity", 6, 0);
        AddColumn(1608, "U/P Override Value", 8, 2);
        AddColumn(1609, "U/P Override Quantity", 6, 0);
        lists.AddOperator(8, "Ann");
    }
    // Valid only after a run has opened a form.
    COperatorTotalsReport& Report() { return static_cast<COperatorTotalsReport&>(ui.form->Report()); }
    // The operator dialog's list has Ann at index 1; selecting her restricts the run to that one
    // operator.
    void AskOperatorAnn()
    {
        setup.fillOperator = [](OperatorReportForm& form) {
            ASSERT_EQ(form.Operators().at(1), "Ann");
            form.SelectOperator(1);
        };
    }
};

TEST_F(OperatorTotalsReportTest, EachOperatorIsARowNamedInPrintAndNumberedInTheExport)
{
    // Operator 7 has 2 at 500 and, on the next day, 1 at 100, so its row reads 3 and 6.00.
    // Operator 8 reads 1 and 2.50, and the drawn total is 8.50.
    Receive(18, 4, {"7,2,0,500", "8,1,0,250"});
    Receive(18, 5, {"7,1,0,100"}, 4);
    ASSERT_NE(Run(5), nullptr);
    EXPECT_EQ(setup.dialogs, std::vector<std::uint16_t>{200});
    // The override columns print in the override report only.
    EXPECT_EQ(Exported(), "Operator,Production Quantity,Production Value,Discount/Tax Value,"
                          "No. Trans./Disc. Quantity\r\n"
                          "07,3,6.00,0.00,0\r\n"
                          "08,1,2.50,0.00,0\r\n");
    for (const char* text : {"OPERATOR PRODUCTION TOTALS", "Operator 07", "Ann",
                             "Date Range: 02/10/2024 - 03/09/2024", "Scale:  All Scales", "8.50"})
        EXPECT_EQ(CountDrawn(0, text), 1u) << text;
    EXPECT_EQ(Events(), std::vector<std::string>{"3 Report <OPERATOR PRODUCTION TOTALS> executed: "
                                                 "Operator:All Operators, 02/10/2024 - 03/09/2024, "
                                                 "scales: <All Scales> - Result OK"});
}

TEST_F(OperatorTotalsReportTest, OneOperatorsOverridesHaveNoOperatorColumnAndAreHeadedByTheName)
{
    AddColumn(1600, "Sales Period", 10, 0);
    settings.market = 13;
    // Only operator 8's rows count for Ann. Quantities 1 and 2 with values 250 and 500 give 3 and
    // 7.50, and the last columns, 2 and 4, give the total of 6 checked below.
    Receive(19, 4, {"8,1,0,250,10,1,20,2", "7,5,0,500,0,0,0,0"});
    Receive(19, 5, {"8,2,0,500,30,3,40,4"});
    AskOperatorAnn();
    ASSERT_NE(Run(17), nullptr);
    EXPECT_EQ(Exported(), "Sales Period,Production Quantity,Production Value,Disc. Value,"
                          "No. Trans./Disc. Quantity,U/P Override Value,U/P Override Quantity\r\n"
                          "03/04/2024,1,2.50,0.10,1,0.20,2\r\n"
                          "03/05/2024,2,5.00,0.30,3,0.40,4\r\n");
    for (const char* text : {"OPERATOR OVERRIDE REPORT", "Operator = Ann", "Scale:  All Scales", "7.50"})
        EXPECT_EQ(CountDrawn(0, text), 1u) << text;
    // This heading shows no date range, though the run record below still carries one.
    for (const std::string& text : DrawnTexts(0)) EXPECT_EQ(text.find("Date Range"), std::string::npos) << text;
    EXPECT_EQ(Report().Totals().upOverwriteQuant, 6);
    EXPECT_EQ(Events(), std::vector<std::string>{"3 Report <OPERATOR OVERRIDE REPORT> executed: "
                                                 "Operator:Ann, 02/10/2024 - 03/09/2024, "
                                                 "scales: <All Scales> - Result OK"});
}

TEST_F(OperatorTotalsReportTest, TotalsSumBeyondThirtyTwoBits)
{
    // Each price fits in 32 bits, but their sum, 4000000000, does not fit in a signed 32-bit
    // integer. With two decimals it draws as 40000000.00.
    Receive(18, 4, {"7,1,0,2000000000"});
    Receive(18, 5, {"8,1,0,2000000000"});
    ASSERT_NE(Run(5), nullptr);
    EXPECT_EQ(Report().Totals().price, 4000000000);
    EXPECT_EQ(CountDrawn(0, "40000000.00"), 1u);
}

TEST_F(OperatorTotalsReportTest, NoDataLogsItsRunAndAnUnopenableFileShowsItsMessage)
{
    Receive(19, 4, {"7,2,0,500,0,0,0,0"});  // an override of another operator only
    // Both types end with no data, each showing kMsgNoProductionData and logging its run with that
    // result.
    for (const int type : {5, 17}) {
        if (type == 17) AskOperatorAnn();
        EXPECT_EQ(Run(type), nullptr) << type;
        EXPECT_EQ(Shown().back(), kMsgNoProductionData);
        EXPECT_TRUE(Events().back().ends_with("Result No data"));
    }
    // A directory in place of the production file cannot be opened. The run then shows
    // kMsgProdFileError instead of a no-data message.
    std::filesystem::remove_all(dir.File("ShopProd.pld"));
    std::filesystem::create_directory(dir.File("ShopProd.pld"));
    EXPECT_EQ(Run(5), nullptr);
    EXPECT_EQ(Shown().back(), kMsgProdFileError);
}

}  // namespace
}  // namespace varnel::test
