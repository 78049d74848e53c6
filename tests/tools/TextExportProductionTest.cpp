// Text export definitions of production data types: each type reaches its production table with the
// definition's switches, the types without an exporter and the failures answer their numbers, and
// the wait cursor shows while the file is written.
#include "tools/SchedOpSite.h"
#include "tools/TextExport.h"

#include "AutomationSite.h"
#include "FrameSiteFixture.h"
#include "MemoryLink.h"
#include "db/plu/PluDefRec.h"
#include "db/plu/PluDefTb.h"
#include "reports/PluProdTb.h"
#include "reports/ProdDatabase.h"

#include <filesystem>

namespace varnel::test {
namespace {

// Counts the wait cursors asked for and whether one is showing.
class CursorUi final : public IDocumentUi {
public:
    // `shown` counts every wait cursor asked for; `showing` falls back to 0 only when each Begin
    // has its End.
    void BeginWaitCursor() override { ++showing, ++shown; }
    void EndWaitCursor() override { --showing; }
    int showing = 0;
    int shown = 0;
};

class TextExportProduction : public FrameSiteTest {
protected:
    TextExportProduction()
    {
        // The document reads production data through a CProdDatabase built on the frame.
        document = std::make_unique<CVrn3Doc>(model, RealFileSystem(), clock,
                                              std::make_unique<CProdDatabase>(ProdSite{frame, frame, clock}));
        AddPluFieldDefs(frame);
        for (auto& [key, definition] : frame.FieldDefs(FieldDefMap::Plu))
            if (definition->m_fieldNo == 1026) definition->m_name = "EAN";
        auto link = std::make_unique<MemoryLink>();
        link->m_linkId = 1;
        auto deli = std::make_unique<CLinkScale>();
        deli->m_scaleNo = 3;
        deli->m_name = "Deli";
        link->m_scales.push_back(std::move(deli));
        // Only scale 3 is on the link, named "Deli"; scale 7 has no entry, so named output shows
        // it as "Link ID = 7".
        frame.Links().Add(std::move(link));
        MakePluDatabase(File("shop.pld"), {25}, clock);
    }

    // A PLU-type row of PLU `pluNo` in each table: the table tells itself by the PLU.
    void AddRows()
    {
        ASSERT_TRUE(document->OpenProdDatabase(ProdFileMissing::CreateEmpty));
        auto& database = static_cast<CProdDatabase&>(document->GetProdDatabase());
        const double date = PartsToOleDate({2026, 3, 9, 7, 30, 0}).value();
        // Each table gets its own PLU, so a written line shows which table was read: data type 18
        // gives 25, and 51, 50 and 39 give their own numbers.
        for (const auto& [tableNo, pluNo] : {std::pair{CProdDatabase::kPluProduction, 25}, std::pair{CProdDatabase::kNextDayProd, 51},
                                             std::pair{CProdDatabase::kRewrapProd, 50}, std::pair{CProdDatabase::kBatchProd, 39}}) {
            using namespace plu_prod_columns;
            CPluProdTb& table = *database.GetPluProdTable(tableNo);
            // Two rows per table, one for scale 3 and one for scale 7. Summed over the scales they
            // give 4, 200 and 500; line by line they give 2, 100 and 250.
            for (const std::uint16_t scaleNo : {3, 7}) {
                auto row = std::make_unique<CPluProdRec>();
                row->Set(kDate, date);
                row->Set(kLinkId, scaleNo);
                row->Set(kPluNo, pluNo);
                row->Set(kQuantity, 2);
                row->Set(kWeight, 100);
                row->Set(kPrice, 250);
                ASSERT_TRUE(table.AddRecord(table.NextRecordNumber(), CPluProdRec::kSize, std::move(row)));
            }
        }
        // The database is closed so that the export opens it for itself.
        ASSERT_TRUE(document->CloseProdDatabase());
    }

    MessageId Export(CTextExport& definition, bool interactive = false)
    {
        // A fixed file, so no dialog is asked for.
        definition.m_selectAtRunTime = 0;
        definition.m_filePath = File("prod.txt");
        return definition.Run(*document, interactive);
    }

    CursorUi cursor;
    SchedOpSite opSite{frame, model, nullptr, {}, {}, {}, &cursor};
    // The scope installs the site, with the cursor UI, for the whole test.
    SchedOpSiteScope scope{opSite};
};

TEST_F(TextExportProduction, EachDataTypeWritesItsTableWithTheDefinitionsSwitches)
{
    ASSERT_TRUE(document->OpenDatabase(File("shop.pld")));
    AddRows();
    struct Case {
        std::uint16_t dataType;
        std::string firstLines;
    };
    const Case cases[] = {
        {18, "Date,PLU No.,Production Quantity,Production Weight,Production Value\r\n03/09/2026 07:30:00,25,4,200,500\r\n"},
        {51, "Date,PLU No.,Production Quantity,Production Weight,Production Value\r\n03/09/2026 07:30:00,51,4,200,500\r\n"},
        {50, "Date,PLU No.,Production Quantity,Production Weight,Production Value\r\n03/09/2026 07:30:00,50,4,200,500\r\n"},
        {39, "Date,PLU No.,Production Quantity,Production Weight,Production Value\r\n03/09/2026 07:30:00,39,4,200,500\r\n"},
        {19, "Date,Link ID,Operator,Production Quantity,"},
        {20, "Date,Link ID,Production Quantity,Production Weight,Production Value\r\n"},
    };
    for (const Case& c : cases) {
        CTextExport definition;
        definition.m_dataType = c.dataType;
        definition.m_eachScale = 0;
        // m_eachScale 0 sums the scales into one line per PLU.
        ASSERT_EQ(Export(definition), 0u) << c.dataType;
        EXPECT_EQ(ReadWholeFile(File("prod.txt")).substr(0, c.firstLines.size()), c.firstLines) << c.dataType;
    }
    CTextExport plus;  // a table export shows it too
    plus.m_dataType = 2;
    ASSERT_EQ(Export(plus), 0u);
    // The six production cases plus the table export make seven wait cursors, and none is left
    // showing.
    EXPECT_EQ(cursor.shown, 7);
    EXPECT_EQ(cursor.showing, 0);

    // Tab-delimited (format 1), a line per scale, named scales; POS codes under their field's name.
    CTextExport perScale;
    perScale.m_dataType = 18;
    perScale.m_format = CTextExport::TabDelimited;
    perScale.m_scaleNames = 1;
    // m_eachScale is not cleared here, so each scale gets its own line.
    ASSERT_EQ(Export(perScale), 0u);
    EXPECT_EQ(ReadWholeFile(File("prod.txt")),
              "Date\tLink ID\tPLU No.\tProduction Quantity\tProduction Weight\tProduction Value\r\n"
              "03/09/2026 07:30:00\tDeli\t25\t2\t100\t250\r\n"
              "03/09/2026 07:30:00\tLink ID = 7\t25\t2\t100\t250\r\n");
    CPluDefRec plu = *dynamic_cast<const CPluDefRec*>(document->GetPluTable()->FindRecord(25));
    plu.Set(PluCol::PosCode, std::string("2000025"));
    ASSERT_TRUE(document->SavePluRecord(plu, 25, false));
    // The POS code takes the place of the PLU number, under the header of field 1026; with
    // m_scaleNames 0 the scales show as numbers.
    perScale.m_usePosCode = 1;
    perScale.m_scaleNames = 0;
    ASSERT_EQ(Export(perScale), 0u);
    EXPECT_EQ(ReadWholeFile(File("prod.txt")),
              "Date\tLink ID\tEAN\tProduction Quantity\tProduction Weight\tProduction Value\r\n"
              "03/09/2026 07:30:00\t3\t2000025\t2\t100\t250\r\n"
              "03/09/2026 07:30:00\t7\t2000025\t2\t100\t250\r\n");
}

TEST_F(TextExportProduction, TypesWithoutAnExporterAndFailuresAnswerTheirNumbersAndWriteNothing)
{
    for (const std::uint16_t dataType : {62, 63}) {
        CTextExport definition;
        definition.m_dataType = dataType;
        // Types 62 and 63 have no exporter and answer 61295.
        EXPECT_EQ(Export(definition), 61295u);
    }
    CTextExport plus;
    plus.m_dataType = 18;
    EXPECT_EQ(Export(plus), 61295u);  // no database open: no production database either
    EXPECT_FALSE(std::filesystem::exists(File("prod.txt")));

    ASSERT_TRUE(document->OpenDatabase(File("shop.pld")));
    // Even with the PLU database open there is no production file yet. The export answers 61295
    // and creates no "shopProd.pld".
    EXPECT_EQ(Export(plus), 61295u);  // no load from the scales yet: no production file, and none made
    EXPECT_FALSE(std::filesystem::exists(File("shopProd.pld")));
    EXPECT_FALSE(std::filesystem::exists(File("prod.txt")));

    ASSERT_TRUE(document->OpenProdDatabase(ProdFileMissing::CreateEmpty));  // as a load makes it
    ASSERT_TRUE(document->CloseProdDatabase());
    CTextExport atRunTime;
    atRunTime.m_dataType = 20;
    // The file is chosen at run time by default, and a run that is not interactive cannot ask for
    // it, so it fails with 61216.
    EXPECT_EQ(atRunTime.Run(*document, false), 61216u);  // nobody to choose the file
    prompt.QueueSaveName(std::nullopt);
    // A cancelled save dialog counts as no failure, and nothing is written.
    EXPECT_EQ(atRunTime.Run(*document, true), 0u);  // the user cancelled
    EXPECT_FALSE(std::filesystem::exists(File("prod.txt")));
    atRunTime.m_filePath = File("missing/prod.txt");
    atRunTime.m_selectAtRunTime = 0;
    EXPECT_EQ(atRunTime.Run(*document, false), 61216u);
    // The failures above still end every wait cursor they began.
    EXPECT_EQ(cursor.showing, 0);
}

}  // namespace
}  // namespace varnel::test
