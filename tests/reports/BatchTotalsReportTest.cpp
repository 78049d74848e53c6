// The batch production report through the real document: one row per batch number, the "Batch No"
// definition added to settings that lack it (and saved), its column following its print flag, the
// totals, no run record, and the export.
#include "app/AppMessages.h"
#include "reports/BatchTotalsReport.h"

#include "db/plu/PluFieldAccess.h"
#include "reports/PluProdReport.h"
#include "settings/SettingsMessages.h"

#include "ProdReportFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace varnel::test {
namespace {

class BatchTotalsReportTest : public ProdReportTest {
protected:
    CBatchTotalsReport& Report() { return static_cast<CBatchTotalsReport&>(ui.form->Report()); }
    const CLabProp* BatchNoField() const { return FindFieldDef(1610, frame.GetFieldDefMap(FieldDefMap::Production)); }
    void ReceiveBatches()
    {
        Receive(39, 4, {"12,3,0,150", "7,1,0,250"});
        Receive(39, 5, {"12,2,0,100"}, 4);
    }
};

TEST_F(BatchTotalsReportTest, SettingsWithoutBatchNumbersGetTheirDefinitionOnce)
{
    ReceiveBatches();
    ASSERT_EQ(BatchNoField(), nullptr);
    ASSERT_NE(Run(30), nullptr);
    EXPECT_EQ(setup.dialogs, std::vector<std::uint16_t>{199});
    const CLabProp* added = BatchNoField();
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->m_name, "Batch No");
    EXPECT_EQ(added->m_key, 4);  // the first key free: the site has 1 to 3
    EXPECT_EQ(std::tuple(added->m_width, added->m_decimals, added->m_print, added->m_display, added->m_max),
              std::tuple(4, 0, 1, 0, 9999));
    EXPECT_EQ(settingsSaves, 1);
    EXPECT_EQ(Exported(), "Batch No,Production Quantity,Production Value\r\n"
                          "7,1,2.50\r\n"
                          "12,5,2.50\r\n");
    EXPECT_EQ(Report().Totals().quantity, 6);
    EXPECT_TRUE(Events().empty());
    for (const char* text : {"BATCH PRODUCTION REPORT", "Date Range: 02/10/2024 - 03/09/2024", "Scale:  All Scales",
                             "12", "TOTALS", "5.00"})
        EXPECT_EQ(CountDrawn(0, text), 1u) << text;

    // The user may rename it or stop printing it; the report keeps to that.
    frame.m_fieldDefs[static_cast<std::size_t>(FieldDefMap::Production)][4]->m_print = 0;
    ASSERT_NE(Run(30), nullptr);
    EXPECT_EQ(settingsSaves, 1);
    EXPECT_EQ(Exported(), "Production Quantity,Production Value\r\n"
                          "1,2.50\r\n"
                          "5,2.50\r\n");
}

TEST_F(BatchTotalsReportTest, AFailedSaveOfTheSettingsIsSaidAndTheReportStillOpens)
{
    ReceiveBatches();
    failSettingsSave = true;
    ASSERT_NE(Run(30), nullptr);
    EXPECT_EQ(Shown(), std::vector<MessageId>{kMsgSetupSaveError});
    EXPECT_EQ(CountDrawn(0, "Batch No"), 1u);
}

TEST_F(BatchTotalsReportTest, NoDataOpensNoReportAndAnUnopenableFileShowsItsMessage)
{
    Receive(14, 4, {"123,1,0,100"});  // PLU production is no batch production
    EXPECT_EQ(Run(30), nullptr);
    EXPECT_EQ(Shown().back(), kMsgNoProductionData);
    EXPECT_TRUE(Events().empty());

    std::filesystem::remove_all(dir.File("ShopProd.pld"));
    std::filesystem::create_directory(dir.File("ShopProd.pld"));
    EXPECT_EQ(Run(30), nullptr);
    EXPECT_EQ(Shown().back(), kMsgProdFileError);
}

}  // namespace
}  // namespace varnel::test
