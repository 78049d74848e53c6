// The document made with the production database, as the program makes it, its production file
// reached through a file system whose calls can fail on demand, and totals of every kind to fill it.
#pragma once

#include "DocumentFixture.h"
#include "ProdFixture.h"
#include "comms/idenq/LinkScale.h"
#include "support/FaultInjectingFileSystem.h"

#include <memory>

namespace varnel::test {

class ProdDocument : public DocumentTest {
protected:
    ProdDocument()
    {
        doc = std::make_unique<CVrn3Doc>(host, RealFileSystem(), clock,
                                         std::make_unique<CProdDatabase>(ProdSite{frame, frame, clock}, prodFiles));
        WriteWholeFile(dir.File("Shop.pld"), PldImage(327, {}));
    }
    CProdDatabase& Prod() { return static_cast<CProdDatabase&>(doc->GetProdDatabase()); }
    // One record of each kind of totals but the meat cut tests' into the open production database,
    // from scale 4 of link 1, of family 9, which it returns.
    CLinkScale& ReceiveTotals()
    {
        CLinkScale& scale = host.AddScale(1, 4);
        scale.m_scaleType = 9;
        for (const std::uint16_t kind : {14, 15, 16, 39})
            EXPECT_TRUE(doc->StoreReceivedRecord(kind, scale, Bytes("123,2,500,599"))) << kind;
        EXPECT_TRUE(doc->StoreReceivedRecord(17, scale, Bytes("9,1,1,1")));
        EXPECT_TRUE(doc->StoreReceivedRecord(18, scale, Bytes("7,1,1,1")));
        EXPECT_TRUE(doc->StoreReceivedRecord(19, scale, Bytes("7,1,1,1,1,1,1,1")));
        return scale;
    }
    // The same with the meat cut tests' two kinds: a row in each of the nine tables.
    void ReceiveEveryKindOfTotals()
    {
        CLinkScale& scale = ReceiveTotals();
        EXPECT_TRUE(doc->StoreReceivedRecord(41, scale, Bytes("4,1,2,123,500,1000")));
        EXPECT_TRUE(doc->StoreReceivedRecord(42, scale, Bytes("1,123,0,0,0,0,1,100,0,0,0,1,500,50,0,20240309,0800,4")));
    }

    // The production file's calls, which pass through until a test arms a fault.
    FaultInjectingFileSystem prodFiles;
};

}  // namespace varnel::test
