// Sales over the real document's database: an import, a start and an end through the automation
// services, the prices stored in the PLU table, and the PLU edit window's sale indicator.
#include "DocumentFixture.h"
#include "app/AppMessages.h"
#include "app/DocumentAutomation.h"
#include "app/MainFrame.h"
#include "db/plu/PluDefTb.h"
#include "support/FaultInjectingFileSystem.h"
#include "support/FaultWalk.h"
#include "support/HaltedSave.h"
#include "support/ScaleDataRegistration.h"
#include "tools/SaleWizFile.h"
#include "tools/SaleWizard.h"
#include "tools/ToolAutomationServices.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace varnel {
namespace {

using test::DocumentTest;
using test::WriteWholeFile;

class SaleDocument : public DocumentTest {
protected:
    void SetUp() override
    {
        test::RegisterScaleDataTablesForTests();
        frame.AddFieldDef(FieldDefMap::Plu, 1005);
        ASSERT_TRUE(doc->OpenDatabase(dir.File("Shop.pld")));
        for (const auto& [plu, price] : {std::pair{7U, "250"}, std::pair{9U, "125"}}) {
            CPluDefTb& plus = *doc->GetPluTable();
            CPluDefRec row;
            plus.InitNewPlu(plu, row);
            bool changed = false;
            ASSERT_TRUE(row.ParseField(*plus.FindField("UnitPrice"), price, changed));
            ASSERT_TRUE(doc->SavePluRecord(row, plu, true));
        }
        services.SetSales(&sales);
        sales.Connect(*doc);
    }

    std::int32_t Price(std::uint32_t plu)
    {
        const auto* row = dynamic_cast<const CPluDefRec*>(doc->GetPluTable()->FindRecord(plu));
        return row == nullptr ? -1 : row->Get(PluCol::UnitPrice);
    }
    // "SaleWiz.def" with the one sale "Spring" of the PLU; its bytes.
    std::string WriteSpring(std::uint32_t plu, std::uint32_t newPrice, std::uint32_t oldPrice)
    {
        CSaleWizList file;
        auto sale = std::make_unique<CSaleWizSale>();
        sale->m_name = "Spring";
        sale->m_prices.push_back(std::make_unique<CSalePrice>(plu, 0, newPrice, oldPrice));
        file.GetSales().push_back(std::move(sale));
        const auto bytes = file.SaveToBytes();
        WriteWholeFile(dir.File("SaleWiz.def"), std::string(bytes.begin(), bytes.end()));
        return {bytes.begin(), bytes.end()};
    }
    int Promotion(std::uint32_t plu)
    {
        std::uint32_t sale = 99;
        return doc->GetPluPromotionState(plu, sale);
    }

    CMainFrame lists{dir.Path() + "/", RealFileSystem(), clock};
    // The sale wizard's files, whose calls pass through until a test arms a fault.
    test::FaultInjectingFileSystem saleFiles;
    SaleWizard sales{lists, saleFiles, clock};
    ToolAutomationServices services{lists};
};

TEST_F(SaleDocument, ImportedSaleStartsAndEndsInTheDatabase)
{
    WriteWholeFile(dir.File("sales.txt"),
                   "SALES_NO, SALES_NAME, PLU_NO, OLD_PRICE, NEW_PRICE, START_DATE, END_DATE\r\n"
                   "1,\"Spring\",7,,199,06/01/2024 08:00:00,06/08/2024 20:00:00\r\n"
                   "1,\"Spring\",9,,99\r\n"
                   "1,\"Spring\",8,,99\r\n");
    // PLU 8 is not in the database: its line is left out, which the import answers.
    ASSERT_EQ(services.ImportSales(*doc, dir.File("sales.txt"), "", false), 20576U);
    EXPECT_EQ(services.GetImportFailureText(), "Imported sale wizard data from file [" + dir.File("sales.txt") +
                                                   "]: 1 sales, 2 PLUs, 1 PLUs had invalid data and were not imported.");
    EXPECT_EQ(Promotion(7), 1);
    EXPECT_EQ(Promotion(8), 0);

    ASSERT_EQ(services.StartSale(*doc, "Spring"), 0U);
    EXPECT_EQ(Price(7), 199);
    EXPECT_EQ(Price(9), 99);
    EXPECT_EQ(Promotion(9), 3);

    ASSERT_EQ(services.EndSale(*doc, "Spring"), 0U);
    EXPECT_EQ(Price(7), 250);
    EXPECT_EQ(Price(9), 125);
    EXPECT_EQ(Promotion(7), 0);
    EXPECT_EQ(sales.Sales().GetSales().at(0)->m_state, static_cast<std::uint16_t>(SaleState::Finished));

    EXPECT_EQ(services.StartSale(*doc, "Summer"), 31484U);
    EXPECT_EQ(ToolAutomationServices(lists).StartSale(*doc, "Spring"), kMsgInvalidParameter);
}

// A start while another program holds the sale file (its lock, which a second holder in this process
// is refused as another process is) waits the 12 s and tells the automation that the file is in use,
// not that it was not saved; nothing changed. Once the file is free the start goes through.
TEST_F(SaleDocument, AStartWhileAnotherProgramHoldsTheSaleFileSaysTheFileIsInUse)
{
    const std::string bytes = WriteSpring(7, 199, 250);
    auto held = LockSaleWizFile(RealFileSystem(), clock, dir.File("SaleWiz.def"), false);
    ASSERT_TRUE(held);

    DocumentAutomation automation(lists, host, *doc, services);
    clock.MoveWhileWaitedOn(std::chrono::seconds(1));
    const auto before = clock.MonotonicNow();
    EXPECT_FALSE(automation.StartSale("Spring"));
    EXPECT_EQ(clock.MonotonicNow() - before, std::chrono::seconds(12));
    const std::string inUse = "Cannot open sale wizard file.\nThe file is probably in use by another user or a currently "
                              "executing Sale Wizard operation.\nPlease wait a short time then try again.";
    EXPECT_EQ(automation.GetErrorCode(), 31480);
    EXPECT_EQ(automation.GetErrorMessage(), inUse);
    EXPECT_EQ(Price(7), 250);
    EXPECT_EQ(test::ReadWholeFile(dir.File("SaleWiz.def")), bytes);

    held->reset();
    EXPECT_TRUE(automation.StartSale("Spring"));
    EXPECT_EQ(Price(7), 199);
}

// A price the database refuses (PLU 9 is above "Max. PLU No.") leaves that PLU as it was; the others
// change, and the script hears that the sale ran with an error.
TEST_F(SaleDocument, ASaleWhosePriceTheDatabaseRefusesIsAFailure)
{
    CSaleWizList file;
    auto sale = std::make_unique<CSaleWizSale>();
    sale->m_name = "Spring";
    sale->m_prices.push_back(std::make_unique<CSalePrice>(7, 0, 199, 250));
    sale->m_prices.push_back(std::make_unique<CSalePrice>(9, 0, 99, 125));
    file.GetSales().push_back(std::move(sale));
    const auto bytes = file.SaveToBytes();
    WriteWholeFile(dir.File("SaleWiz.def"), std::string(bytes.begin(), bytes.end()));
    frame.m_setup.m_maxPluNo = 8;
    const std::string refused = "The database did not store some of the sale's prices (a PLU number switched off in "
                                "the PLU profile, or a write that failed): those PLUs keep their prices. The sale's "
                                "other prices were stored and sent to the scales.";

    DocumentAutomation automation(lists, host, *doc, services);
    EXPECT_FALSE(automation.StartSale("Spring"));
    EXPECT_EQ(automation.GetErrorCode(), 90935);
    EXPECT_EQ(automation.GetErrorMessage(), refused);
    EXPECT_EQ(Price(7), 199);
    EXPECT_EQ(Price(9), 125);
    EXPECT_FALSE(automation.EndSale("Spring"));
    EXPECT_EQ(automation.GetErrorCode(), 90935);
    EXPECT_EQ(Price(7), 250);
    ASSERT_EQ(sales.Sales().GetSales().size(), 1u);
    EXPECT_EQ(sales.Sales().GetSales().at(0)->m_state, static_cast<std::uint16_t>(SaleState::FinishedWithError));
}

// A line of a PLU the database lacks is left out of the sale; the script hears how many lines were,
// and the sale is imported with the others.
TEST_F(SaleDocument, AnImportThatLeftLinesOutSaysSo)
{
    WriteWholeFile(dir.File("sales.txt"), "1,\"Spring\",7,,199,06/01/2024 08:00:00,06/08/2024 20:00:00\r\n"
                                          "1,\"Spring\",8,,99\r\n");
    DocumentAutomation automation(lists, host, *doc, services);
    EXPECT_FALSE(automation.ImportSales(dir.File("sales.txt"), ""));
    EXPECT_EQ(automation.GetErrorCode(), 20576);
    EXPECT_EQ(automation.GetErrorMessage(), "Imported sale wizard data from file [" + dir.File("sales.txt") +
                                                "]: 1 sales, 1 PLUs, 1 PLUs had invalid data and were not imported.");
    ASSERT_NE(sales.Sales().FindSale("Spring"), nullptr);
    EXPECT_EQ(sales.Sales().FindSale("Spring")->m_prices.size(), 1u);
    WriteWholeFile(dir.File("sales.txt"), "1,\"Spring\",7,,199,06/01/2024 08:00:00,06/08/2024 20:00:00\r\n");
    EXPECT_TRUE(automation.ImportSales(dir.File("sales.txt"), ""));
}

// ImportSales with each call of the sale wizard's files failing in turn (the lock, the sale file, its
// log, the text file read), once and from then on: the sale file holds the sales as before or as
// imported, the sales in memory agree with it, and the script's answer and the event log say which.
TEST_F(SaleDocument, AnImportThatAFileCallFailsIsAnsweredAsTheSaleFileKeptIt)
{
    const std::string text = dir.File("sales.txt");
    WriteWholeFile(text, "1,\"Spring\",7,,199,06/01/2024 08:00:00,06/08/2024 20:00:00\r\n1,\"Spring\",9,,99\r\n");
    const std::string before = WriteSpring(9, 50, 125);
    const std::string saleFile = dir.File("SaleWiz.def");
    CAppEventLog& log = lists.EventLog();
    log.LoggingOn = log.LogGeneral = 1;
    log.LogFile = dir.File("events.log");
    const std::string importedLine = "Imported sale wizard data from file [" + text + "]";
    clock.MoveWhileWaitedOn(std::chrono::seconds(1));  // the lock's retries
    DocumentAutomation automation(lists, host, *doc, services);
    struct ImportRun {
        bool done = false;
        bool fired = false;
        std::string inFile;
        std::string held;
        bool loggedAsImported = false;
    };
    const auto run = [&](std::uint64_t failing, bool persistent) {
        WriteWholeFile(saleFile, before);
        std::filesystem::remove(log.LogFile);
        EXPECT_EQ(sales.LoadFile(saleFile), 0u);
        ImportRun outcome;
        saleFiles.FailAt(failing, persistent);
        outcome.done = automation.ImportSales(text, "");
        outcome.fired = saleFiles.Fired();
        saleFiles.FailAt(0);
        outcome.inFile = test::ReadWholeFile(saleFile);
        const std::vector<std::uint8_t> held = sales.Sales().SaveToBytes();
        outcome.held.assign(held.begin(), held.end());
        outcome.loggedAsImported = test::ReadWholeFile(log.LogFile).find(importedLine) != std::string::npos;
        if (outcome.done) EXPECT_EQ(automation.GetErrorCode(), 0);
        else EXPECT_NE(automation.GetErrorCode(), 0);
        return outcome;
    };
    const ImportRun clean = run(0, false);
    ASSERT_TRUE(clean.done) << automation.GetErrorMessage();
    ASSERT_NE(clean.inFile, before);
    ASSERT_EQ(clean.held, clean.inFile);
    ASSERT_TRUE(clean.loggedAsImported);
    test::WalkEveryFailingCall([&](std::uint64_t failing, bool persistent) {
        const ImportRun outcome = run(failing, persistent);
        EXPECT_EQ(outcome.inFile, outcome.done ? clean.inFile : before) << automation.GetErrorMessage();
        EXPECT_EQ(outcome.held, outcome.inFile) << "the sales in memory";
        EXPECT_EQ(outcome.loggedAsImported, outcome.done);
        if (!outcome.fired) EXPECT_TRUE(outcome.done);
        return outcome.fired;
    });
}

// The site setup load reads the frame's sales through the loader the sale wizard hands in.
TEST_F(SaleDocument, FrameLoaderReadsTheSalesFile)
{
    sales.Connect(lists);
    WriteSpring(9, 99, 125);
    EXPECT_EQ(Promotion(9), 0);
    clock.MoveWhileWaitedOn(std::chrono::seconds(1));
    (void)lists.LoadSiteSetup(dir.File("SITESETUP.DEF"), false);  // missing: only the sales load
    EXPECT_EQ(Promotion(9), 1);
}

// The automation is told which line of a sales file is too long, not "(Line %d)".
TEST_F(SaleDocument, ALineTooLongIsToldWithItsNumber)
{
    WriteWholeFile(dir.File("sales.txt"), "SALES_NO, SALES_NAME, PLU_NO, OLD_PRICE, NEW_PRICE, START_DATE, END_DATE\r\n" +
                                              std::string(5000, '1') + "\r\n");
    EXPECT_EQ(services.ImportSales(*doc, dir.File("sales.txt"), "", false), 31489U);
    EXPECT_EQ(services.GetImportFailureText(), "Text file line is too long (Line 2)");
    WriteWholeFile(dir.File("sales.txt"), "1,\"Spring\",7,,199,06/01/2024 08:00:00,06/08/2024 20:00:00\r\n");
    EXPECT_EQ(services.ImportSales(*doc, dir.File("sales.txt"), "", false), 0U);
    EXPECT_EQ(services.GetImportFailureText(), "");
}

// Saves of the sale file killed midway leave their temporary files; the load with the site setup
// removes them, and the event log says how many once the site setup has given it its settings.
TEST_F(SaleDocument, LoadingTheSalesRemovesWhatKilledSavesOfTheSaleFileLeft)
{
    sales.Connect(lists);
    lists.EventLog().LoggingOn = 1;
    lists.EventLog().LogGeneral = 1;
    lists.EventLog().LogFile = dir.File("events.log");
    ASSERT_TRUE(lists.SaveSiteSetup(dir.File("SITESETUP.DEF")));
    const std::string path = lists.GetWorkingDirectory() + "SaleWiz.def";
    for (int kill = 0; kill < 2; ++kill) {
        test::HaltedSave save([&](IFileSystem& saving) {
            CSaleWizList list;
            return list.Update(SaleWizSite{saving, clock, dir.Path()},
                               [](CSaleWizList&) { return CSaleWizList::Change{0, true}; }) == 0;
        });
        ASSERT_TRUE(save.Halted());
        save.Kill();
    }
    ASSERT_EQ(test::TempFilesBeside(path), 2u);

    ASSERT_TRUE(lists.LoadSiteSetup(dir.File("SITESETUP.DEF")));
    EXPECT_EQ(test::TempFilesBeside(path), 0u);
    const std::string log = test::ReadWholeFile(dir.File("events.log"));
    EXPECT_NE(log.find("Removed 2 temporary file(s) that interrupted saves of " + path + " left behind"),
              std::string::npos)
        << log;
}

}  // namespace
}  // namespace varnel
