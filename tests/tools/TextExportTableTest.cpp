// Table exports of the real document's database, byte for byte against lines built from the
// layouts: delimited with headers, price zones, descriptions line by line and the user's field order;
// fixed columns; the failures and skipped rows.
#include "tools/TextExport.h"

#include "DocumentFixture.h"
#include "app/MainFrame.h"
#include "db/plu/PluDefTb.h"
#include "support/ScaleDataRegistration.h"
#include "tools/TextDefinitionLists.h"
#include "tools/ToolAutomationServices.h"

#include <gtest/gtest.h>

namespace varnel {
namespace {

using test::DocumentTest;
using test::ReadWholeFile;
using test::WriteWholeFile;

const std::string kDesc = "\x1B"
                          "C2"
                          "\x1B"
                          "D1"
                          "Fresh Apples"
                          "\x1B"
                          "C1"
                          "Red";

// Over a ".pld" file and an ".mdb" (SQLite) database alike.
class TextExportTable : public DocumentTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override
    {
        test::RegisterScaleDataTablesForTests();
        for (const std::uint16_t fieldNo : {1005, 1006, 1002, 1026}) frame.AddFieldDef(FieldDefMap::Plu, fieldNo);
        frame.m_setup.m_maxPluNo = 9999999;
        ASSERT_TRUE(doc->OpenDatabase(dir.File(std::string("Shop.") + GetParam())));
    }

    void AddPlu(std::uint32_t plu, const std::map<std::string, std::string>& values, const std::string& desc = kDesc)
    {
        CPluDefTb& plus = *doc->GetPluTable();
        CPluDefRec row;
        plus.InitNewPlu(plu, row);
        for (const auto& [name, value] : values) {
            bool changed = false;
            ASSERT_TRUE(row.ParseField(*plus.FindField(name), value, changed)) << name;
        }
        row.SetDesc(desc, plus.GetRoles().Text().chars);
        ASSERT_TRUE(doc->SavePluRecord(row, plu, true));
    }

    // Runs the definition into "out.txt"; its result and the file.
    std::pair<MessageId, std::string> Export(CTextExport definition)
    {
        definition.m_selectAtRunTime = 0;
        definition.m_filePath = dir.File("out.txt");
        const MessageId result = definition.ExportTable(*doc, false);
        return {result, ReadWholeFile(definition.m_filePath)};
    }

    static std::string Lines(std::initializer_list<std::string> lines)
    {
        std::string text;
        for (const std::string& line : lines) text += line + "\r\n";
        return text;
    }
};

INSTANTIATE_TEST_SUITE_P(Databases, TextExportTable, ::testing::Values("pld", "mdb"));

TEST_P(TextExportTable, DelimitedPlusFollowTheSelectionTheZoneAndTheDescriptionFormat)
{
    AddPlu(7, {{"UnitPrice", "250"}, {"FixedPrice", "300"}, {"SalesMode", "0"}, {"PosCode", "20007"}});
    AddPlu(9, {{"UnitPrice", "125"}, {"FixedPrice", "0"}, {"SalesMode", "1"}, {"PosCode", "A\"9"}});

    // Every defined field in catalogue order, Plu_No first and the stored description last; a PLU
    // sold at a fixed price (sales mode 1) shows its unit price as its fixed price.
    CTextExport plain;
    EXPECT_EQ(Export(plain), std::pair(MessageId{0}, Lines({
                                                         "Plu_No,PosCode,UnitPrice,FixedPrice,SalesMode,Desc",
                                                         "7,\"20007\",250,300,0,\"" + kDesc + "\"",
                                                         "9,\"A\"9\",125,125,1,\"" + kDesc + "\"",
                                                     })));

    // Tab-delimited, line by line, zone 4, no header; the sequence puts SalesMode first, and
    // fields not selected drop out.
    CTextExport ordered;
    ordered.m_format = CTextExport::TabDelimited;
    ordered.m_descFormat = 1;
    ordered.m_includePriceZone = 1;
    ordered.m_priceZone = 4;
    ordered.m_selectedFields.assign(102, 0);
    for (const std::uint16_t fieldNo : {1002, 1005, 1026}) ordered.m_selectedFields[fieldNo - 1000] = 1;
    ordered.m_fieldSequence = {1002};
    std::string pairs = "2\t\"Fresh Apples\"\t1\t\"Red\"";
    for (int n = 3; n <= 10; ++n) pairs += "\t\t\"\"";
    std::string header = "Plu_No\tPriceZone\tSalesMode\tPosCode\tUnitPrice";
    for (int n = 1; n <= 10; ++n) header += "\tFont" + std::to_string(n) + "\tDesc" + std::to_string(n);
    EXPECT_EQ(Export(ordered), std::pair(MessageId{0}, Lines({
                                                           header,
                                                           "7\t4\t0\t\"20007\"\t250\t" + pairs,
                                                           "9\t4\t1\t\"A\"9\"\t125\t" + pairs,
                                                       })));
}

TEST_P(TextExportTable, PriceChangesWriteThePosCodeForThePluNumberWhenAsked)
{
    AddPlu(7, {{"UnitPrice", "250"}, {"PosCode", "20007"}});
    CTextExport prices;
    prices.m_dataType = 14;
    prices.m_includePriceZone = 1;
    prices.m_usePosCode = 1;
    EXPECT_EQ(Export(prices), std::pair(MessageId{0}, Lines({"Plu_No,PriceZone,UnitPrice", "20007,0,250"})));
}

TEST_P(TextExportTable, CampaignPlusHaveNoRecordNumberAndMayNameThePluByItsPosCode)
{
    AddPlu(7, {{"PosCode", "20007"}});
    CObjDBTable& campaignPlus = *doc->GetDatabase().GetTable(11);
    const auto addRow = [&campaignPlus](std::uint32_t key, const std::string& plu) {
        CDBRecord* row = campaignPlus.GetOrAddRecord(key, 20);
        ASSERT_NE(row, nullptr);
        bool changed = false;
        ASSERT_TRUE(row->ParseField(*campaignPlus.FindField("CampaignNo"), "3", changed));
        ASSERT_TRUE(row->ParseField(*campaignPlus.FindField("PluNo"), plu, changed));
        ASSERT_TRUE(row->ParseField(*campaignPlus.FindField("Price"), "99", changed));
        ASSERT_TRUE(campaignPlus.UpdateRecord(row, 20));
    };
    addRow(1, "7");
    addRow(2, "8");

    CTextExport campaign;
    campaign.m_dataType = 11;
    EXPECT_EQ(
        Export(campaign),
        std::pair(MessageId{0}, Lines({"CampaignNo,PluNo,Price,SalesMode,OldPrice", "3,7,99,0,0", "3,8,99,0,0"})));
    // A PLU that is not on file has no POS code to show.
    campaign.m_usePosCode = 1;
    EXPECT_EQ(Export(campaign).second,
              Lines({"CampaignNo,PluNo,Price,SalesMode,OldPrice", "3,20007,99,0,0", "3,,99,0,0"}));
}

// The fixed layout of a PLU with the price zone column (Z = 3) and narrow extra message numbers.
std::string FixedPluLine(const std::string& pluNo, const std::string& posCode, char narrowLabel)
{
    std::string line = pluNo + "000"                         // Plu_No, PriceZone 0
                       + "00"                                // SalesMode
                       + "000250"                            // UnitPrice
                       + "00000300"                          // FixedPrice
                       + "000000"                            // Weight
                       + "0000"                              // PackQuant
                       + "000000"                            // CostPrice
                       + "00" + "000000"                     // MarkFlag, MarkPrice
                       + "0000" + "00"                       // Tare, DateFlag
                       + "0000" + "0000"                     // ShelfLife, the gap to TimeFlag
                       + "00" + "00" + "0000" + "00" + "00"  // TimeFlag, ExpTimeFlag, PackTime, PosSelect, Posflag
                       + posCode                             // PosCode
                       + "0000" + "0" + "00" + "00000"       // RegCode, Dept, Group, ItemCode
                       + "00" + "00"                         // Message1, Message7
                       + "00" + "00" + "00" + "00"           // Coupon, the gap, TaxNo, OpenPrice
                       + std::string(10, '0');               // the gap to Desc
    const auto descLine = [narrowLabel](const std::string& text, const std::string& flags) {
        return text + std::string(50 - text.size(), ' ') + flags + narrowLabel;
    };
    // Effect 1 on in font 2; font 1; then a blank third line.
    return line + descLine("Fresh Apples", "010010") + descLine("Red", "100100") + descLine("", "100100");
}

TEST_P(TextExportTable, FixedColumnsCutTextsAndSkipRowsWithNumbersTooWide)
{
    AddPlu(7, {{"UnitPrice", "250"}, {"FixedPrice", "300"}, {"PosCode", "123456789012"}, {"LabelWidth", "40"}});
    AddPlu(1234567, {{"UnitPrice", "250"}, {"FixedPrice", "300"}});
    AddPlu(8, {{"UnitPrice", "250"}, {"FixedPrice", "300"}, {"PosCode", "42"}, {"LabelWidth", "41"}});
    CTextExport fixed;
    fixed.m_format = CTextExport::SeAsia;
    fixed.m_includePriceZone = 1;
    EXPECT_EQ(Export(fixed), std::pair(MessageId{61333}, Lines({
                                                             FixedPluLine("000007", "1234567890", '1'),
                                                             FixedPluLine("000008", "0000000042", '0'),
                                                         })));
}

TEST_P(TextExportTable, FailuresWriteNothingAndKeepTheOldFile)
{
    AddPlu(7, {{"UnitPrice", "250"}});
    WriteWholeFile(dir.File("out.txt"), "old");

    CTextExport messages;
    messages.m_dataType = 4;
    messages.m_format = CTextExport::SeAsia;
    EXPECT_EQ(Export(messages).first, 61339u);

    CTextExport missing;
    missing.m_dataType = 250;  // a table the database does not hold
    EXPECT_EQ(Export(missing).first, 61246u);

    // Unattended, a file chosen at run time is never asked for: the run fails; the user's Cancel
    // is no failure.
    CTextExport atRunTime;
    EXPECT_EQ(atRunTime.ExportTable(*doc, false), 61216u);
    EXPECT_TRUE(prompt.m_fileRequests.empty());
    EXPECT_EQ(atRunTime.ExportTable(*doc, true), 0u);
    ASSERT_EQ(prompt.m_fileRequests.size(), 1u);
    EXPECT_EQ(prompt.m_fileRequests[0].filter,
              "Text Files (*.txt) |*.txt|Comma-delimited (*.csv) |*.csv|All Files (*.*)|*.*||");

    CTextExport nowhere;
    nowhere.m_selectAtRunTime = 0;
    nowhere.m_filePath = dir.File("no/such/dir/out.txt");
    EXPECT_EQ(nowhere.ExportTable(*doc, false), 61216u);
    EXPECT_EQ(ReadWholeFile(dir.File("out.txt")), "old");
    EXPECT_TRUE(frame.m_events.empty() || frame.m_events.back().second.find("out.txt") != std::string::npos);
}

TEST_P(TextExportTable, AutomationRunsACopyOfADefinitionOrItsOwnSettingsOnTheFileItNames)
{
    AddPlu(7, {{"UnitPrice", "250"}, {"PosCode", "20007"}});
    CMainFrame lists(dir.Path(), RealFileSystem(), clock);
    RegisterTextDefinitionLists(lists);
    auto nightly = std::make_unique<CTextExport>();
    nightly->m_name = "Nightly";
    nightly->m_dataType = 14;
    TextExportsOf(lists).Add(std::move(nightly));
    ToolAutomationServices services(lists);

    EXPECT_TRUE(services.HasExportDefinition("Nightly"));
    EXPECT_FALSE(services.HasExportDefinition("nightly"));
    EXPECT_EQ(services.RunExportDefinition(*doc, "Nightly", dir.File("a.txt"), false), 0u);
    EXPECT_EQ(ReadWholeFile(dir.File("a.txt")), Lines({"Plu_No,UnitPrice", "7,250"}));
    EXPECT_EQ(TextExportsOf(lists).GetAt(0).m_selectAtRunTime, 1) << "the definition itself is left as it was";

    TextExportRun run;
    run.file = dir.File("b.txt");
    run.fileType = 14;
    run.format = CTextExport::TabDelimited;
    run.furtherFlag = true;  // the POS code for the PLU number
    EXPECT_EQ(services.RunExport(*doc, run, false), 0u);
    EXPECT_EQ(ReadWholeFile(dir.File("b.txt")), "20007\t250\r\n");

    run.fileType = 62;
    EXPECT_EQ(services.RunExport(*doc, run, false), 61295u) << "a production type without an exporter";
}

}  // namespace
}  // namespace varnel
