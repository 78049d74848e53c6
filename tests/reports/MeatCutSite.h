// A shop whose production database holds two meat cut tests of family-9 scale 3 (test 7 bought and
// sold on 5 March 2024, test 8 bought then and sold on the 6th), open in a document, for the meat cut
// test windows' tests and screens.
#pragma once

#include "DocumentFixture.h"
#include "app/Vrn3Doc.h"
#include "db/plu/PluDatabase.h"
#include "reports/MeatTestTb.h"
#include "reports/ProdDatabase.h"
#include "support/FakeClock.h"
#include "support/TempDir.h"
#include "support/TestMainFrame.h"

#include <memory>
#include <string>
#include <string_view>

namespace varnel::test {

// Builds a shop database file, opens it and its production database in a document, and stores two
// buy and three sale records for family-9 scale 3 before dating the buy rows from their sales. The
// constructor returns early on any failure, leaving document null or partly opened, so users must
// check it; the destructor closes the document only when one was made.
class MeatCutSite {
public:
    MeatCutSite()
    {
        frame.m_setup.m_onlineComms = 0;
        const std::string path = dir.File("Shop.pld");
        {
            // The scope destroys the creating database before the document opens the same file.
            CPluDatabase made;
            made.CreateAllTables();
            // Returning here leaves document null, which the destructor checks.
            if (!made.Create(path)) return;
        }
        document = std::make_unique<CVrn3Doc>(host, RealFileSystem(), clock,
                                              std::make_unique<CProdDatabase>(ProdSite{frame, frame, clock}));
        if (!document->OpenDatabase(path) || !document->OpenProdDatabase(ProdFileMissing::CreateEmpty)) return;
        CLinkScale scale;
        scale.m_scaleNo = 3;
        scale.m_scaleType = 9;
        // Kind 41 records are buys; their first field is the test number, 7 and 8.
        for (const char* buy : {"7,6,45,123,2450,8200", "8,2,12,900,1999,2500"}) Store(41, scale, buy);
        // Kind 42 records are sales; the last field of each is its test number, so test 7 has two
        // sales on the 5th and test 8 one on the 6th.
        for (const char* sale : {"501,1201,1,0,0,1,1,1490,0,0,0,1,2000,2980,0,20240305,1200,7",
                                 "502,1202,1,0,0,1,1,1290,0,0,0,1,1000,1290,0,20240305,1215,7",
                                 "503,1203,1,0,0,1,1,1040,0,0,0,1,2500,2600,0,20240306,0930,8"})
            Store(42, scale, sale);
        // Dating the buy rows from their tests' sales gives test 8 the 6th; the result is ignored,
        // so a failed dating goes unnoticed here.
        auto& database = dynamic_cast<CProdDatabase&>(document->GetProdDatabase());
        (void)database.GetTestBuyTable()->DateFromSellTests(*database.GetTestSellTable());
    }
    MeatCutSite(const MeatCutSite&) = delete;
    MeatCutSite& operator=(const MeatCutSite&) = delete;
    ~MeatCutSite()
    {
        if (document) document->OnCloseDocument();
    }

    TestMainFrame frame;
    // The clock stays fixed unless a test advances it.
    FakeClock clock{DateTimeParts{2024, 3, 9, 10, 0, 0}};
    TestDocumentHost host{frame, clock};
    TempDir dir;
    std::unique_ptr<CVrn3Doc> document;

private:
    // The record text is stored as raw bytes; the result is ignored, so a rejected record only
    // leaves the site without it.
    void Store(std::uint16_t kind, CLinkScale& scale, std::string_view record)
    {
        (void)document->StoreReceivedRecord(
            kind, scale, {reinterpret_cast<const std::uint8_t*>(record.data()), record.size()});
    }
};

}  // namespace varnel::test
