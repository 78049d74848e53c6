// The production text files: the summed and per-scale PLU-type files, the hourly and operator files,
// their switches, the 30-minute combining, and the failures that leave no file behind.
#include "DocumentFixture.h"
#include "ProdFixture.h"
#include "app/AppMessages.h"
#include "reports/ProdExport.h"
#include "support/FaultInjectingFileSystem.h"

#include <filesystem>
#include <map>

namespace varnel::test {
namespace {

// Fixture over the shared database's PLU production table, with scale names and bar codes looked
// up in two maps that a test may change before it exports.
class ProdExport : public ProdTest {
protected:
    ProdExport()
    {
        table = db.GetPluProdTable(CProdDatabase::kPluProduction);
        // An unnamed scale gets an empty string, and the export then writes "Link ID = n" in its
        // place, as scale 7 shows below.
        site.scaleName = [this](std::uint16_t scaleNo) {
            const auto found = names.find(scaleNo);
            return found == names.end() ? std::string() : found->second;
        };
        // A PLU with no entry gets no bar code; with bar codes switched on, its rows are left out
        // of the file.
        site.barCode = [this](std::uint32_t pluNo) -> std::optional<std::string> {
            const auto found = barCodes.find(pluNo);
            if (found == barCodes.end()) return std::nullopt;
            return found->second;
        };
    }

    // One upload of records, each from the scale (family 9) it names.
    void Upload(std::uint16_t tableNo, const std::vector<std::pair<std::uint16_t, std::string>>& records)
    {
        // Each record is PLU, quantity, weight and value, and the upload dates it at the clock's
        // 03/09/2024 08:15:00.
        ASSERT_TRUE(db.PrepareUpload(tableNo));
        for (const auto& [scaleNo, record] : records)
            ASSERT_TRUE(db.ParseScaleRecord(tableNo, Scale(scaleNo, 9), Bytes(record))) << record;
        ASSERT_TRUE(db.FinishUpload(tableNo));
    }
    // Every call writes the same prod.txt, so each export replaces the last one. The text is read
    // back even when the export returns an error.
    std::string Export(const ProdExportOptions& options)
    {
        const std::string path = dir.File("prod.txt");
        EXPECT_EQ(ExportPluTypeTable(*table, path, options, site), 0u);
        return ReadWholeFile(path);
    }

    CPluProdTb* table = nullptr;
    std::map<std::uint16_t, std::string> names{{3, "Deli"}};
    std::map<std::uint32_t, std::string> barCodes{{25, "2000025"}, {123, "2000123"}};
    // Real file system, callbacks set by the constructor, and "Bar Code" as the bar code column's
    // title until a test renames it.
    ProdExportSite site{RealFileSystem(), {}, {}, "Bar Code"};
};

// The options are the separator code, header, per-scale lines, bar codes and scale names. For
// example, PLU 25 from scale 3 (1, 100, 250) and from scale 7 (2, 50, 500) sums to 3, 150, 750.
TEST_F(ProdExport, ThePluOfTwoScalesIsOneSummedLineAndTwoPerScaleLines)
{
    Upload(CProdDatabase::kPluProduction, {{3, "25,1,100,250"}, {7, "25,2,50,500"}, {7, "123,1,0,99"}});
    // A stored row at midnight of the next day is printed as "0:00:00", with an hour that is not
    // zero-padded.
    AddPluRow(*table, Date(2024, 3, 10), 3, 25, 4, 0, 40);  // midnight

    // Comma, header, summed: one line for each PLU and time.
    EXPECT_EQ(Export({0, true, false, false, false}),
              "Date,PLU No.,Production Quantity,Production Weight,Production Value\r\n"
              "03/09/2024 08:15:00,25,3,150,750\r\n"
              "03/09/2024 08:15:00,123,1,0,99\r\n"
              "03/10/2024 0:00:00,25,4,0,40\r\n");
    // Tab, no header, per scale: the scale number comes before the PLU.
    EXPECT_EQ(Export({1, false, true, false, false}),
              "03/09/2024 08:15:00\t3\t25\t1\t100\t250\r\n"
              "03/09/2024 08:15:00\t7\t25\t2\t50\t500\r\n"
              "03/09/2024 08:15:00\t7\t123\t1\t0\t99\r\n"
              "03/10/2024 0:00:00\t3\t25\t4\t0\t40\r\n");
    // Any code but 1 is a comma.
    EXPECT_EQ(Export({2, false, false, false, false}).find('\t'), std::string::npos);
    // With names on, the column is titled "Link ID" and scale 3 prints as "Deli".
    EXPECT_EQ(Export({2, true, true, false, true}),
              "Date,Link ID,PLU No.,Production Quantity,Production Weight,Production Value\r\n"
              "03/09/2024 08:15:00,Deli,25,1,100,250\r\n"
              "03/09/2024 08:15:00,Link ID = 7,25,2,50,500\r\n"
              "03/09/2024 08:15:00,Link ID = 7,123,1,0,99\r\n"
              "03/10/2024 0:00:00,Deli,25,4,0,40\r\n");
}

// PLU 26 has no bar code, so only PLU 25's line remains, under the renamed title.
TEST_F(ProdExport, WithBarCodesThePluOffFileIsLeftOutAndTheColumnTakesField1026sName)
{
    Upload(CProdDatabase::kPluProduction, {{3, "25,1,100,250"}, {3, "26,1,1,1"}});
    site.barCodeTitle = "EAN";
    EXPECT_EQ(Export({0, true, false, true, false}),
              "Date,EAN,Production Quantity,Production Weight,Production Value\r\n"
              "03/09/2024 08:15:00,2000025,1,100,250\r\n");
    EXPECT_EQ(Export({0, true, true, true, true}),
              "Date,Link ID,EAN,Production Quantity,Production Weight,Production Value\r\n"
              "03/09/2024 08:15:00,Deli,2000025,1,100,250\r\n");
}

TEST_F(ProdExport, RowsLessThanThirtyWholeMinutesFromAnEntryJoinIt)
{
    // In record order: 10:00 starts an entry, 10:29:59 joins it, 10:30:00 starts its own, 09:45 (a
    // user adjustment of another scale) joins the first; PLU 9 never joins PLU 8.
    AddPluRow(*table, Date(2024, 3, 8, 10, 0), 1, 8, 1);
    AddPluRow(*table, Date(2024, 3, 8, 10, 29, 59), 2, 8, 2);
    AddPluRow(*table, Date(2024, 3, 8, 10, 30, 0), 1, 8, 4);
    AddPluRow(*table, Date(2024, 3, 8, 10, 10), 1, 9, 8);
    // The 09:45 row lies 15 minutes before the 10:00 entry, so it joins it even though it comes
    // last and is from another scale.
    AddPluRow(*table, Date(2024, 3, 8, 9, 45), 32767, 8, 16);
    // 19 is 1 + 2 + 16. The 10:30:00 row is a whole 30 minutes on, so it stands alone with its 4.
    EXPECT_EQ(Export({0, false, false, false, false}),
              "03/08/2024 10:00:00,8,19,0,0\r\n"
              "03/08/2024 10:30:00,8,4,0,0\r\n"
              "03/08/2024 10:10:00,9,8,0,0\r\n");
}

// Hourly and operator tables export every stored row as its own line, with no combining.
TEST_F(ProdExport, HourlyAndOperatorFilesWriteARowALine)
{
    ASSERT_TRUE(db.PrepareUpload(CProdDatabase::kHourlyProduction));
    // Uploaded at 08:15, the hourly row is printed at 08:00:00.
    ASSERT_TRUE(db.ParseScaleRecord(CProdDatabase::kHourlyProduction, Scale(3, 9), Bytes("8,2,500,599")));
    ASSERT_TRUE(db.FinishUpload(CProdDatabase::kHourlyProduction));
    const std::string hourly = dir.File("hourly.txt");
    // Comma with header and names, so scale 3 appears as "Deli".
    EXPECT_EQ(ExportHourlyTable(*db.GetHourlyTable(), hourly, {0, true, false, false, true}, site), 0u);
    EXPECT_EQ(ReadWholeFile(hourly),
              "Date,Link ID,Production Quantity,Production Weight,Production Value\r\n"
              "03/09/2024 08:00:00,Deli,2,500,599\r\n");

    COpProdTb& operators = *db.GetOpTable(CProdDatabase::kOpProduction);
    ASSERT_TRUE(operators.PrepareUpload());
    ASSERT_TRUE(operators.ParseScaleRecord(Scale(7, 10), Bytes("4,2,500,599,11,22,33,44")));
    const std::string ops = dir.File("ops.txt");
    // Tab with a header but no names, so scale 7 appears as its number.
    EXPECT_EQ(ExportOperatorTable(operators, ops, {1, true, false, false, false}, site), 0u);
    EXPECT_EQ(ReadWholeFile(ops),
              "Date\tLink ID\tOperator\tProduction Quantity\tProduction Weight\tProduction Value\t"
              "Discount/Tax Value\tNo. Trans./Disc. Quantity\tU/P Override Value\tU/P Override Quantity\r\n"
              "03/09/2024 08:15:00\t7\t4\t2\t500\t599\t0\t0\t0\t0\r\n");
}

// An unwritable path gives kMsgFileOpenError. A failure during the write leaves either the old
// file or the whole new one.
TEST_F(ProdExport, AFileThatCannotBeWrittenIs61216AndNeverHalfWritten)
{
    Upload(CProdDatabase::kPluProduction, {{3, "25,1,100,250"}});
    // The directory does not exist, so the file cannot be opened.
    EXPECT_EQ(ExportPluTypeTable(*table, dir.File("no/such/dir/prod.txt"), {}, site), kMsgFileOpenError);
    // A failure at any file operation leaves the old file or the whole new one, never a part.
    const std::string path = dir.File("prod.txt");
    const std::string whole = "03/09/2024 08:15:00,25,1,100,250\r\n";
    // Each pass fails the n-th file call and every later one. The walk ends at the first n the
    // export never reaches, and that run must succeed.
    for (std::uint64_t n = 1;; ++n) {
        // The old contents are restored each pass, so a half-written new file would show.
        WriteWholeFile(path, "old");
        FaultInjectingFileSystem faulty;
        faulty.FailAt(n, true);
        // Same callbacks and title, but the file calls go through the faulty file system.
        const ProdExportSite failing{faulty, site.scaleName, site.barCode, site.barCodeTitle};
        const MessageId result = ExportPluTypeTable(*table, path, {}, failing);
        if (!faulty.Fired()) {
            EXPECT_EQ(result, 0u);
            EXPECT_EQ(ReadWholeFile(path), whole);
            break;
        }
        EXPECT_EQ(result, kMsgFileOpenError) << n;
        const std::string written = ReadWholeFile(path);
        EXPECT_TRUE(written == "old" || written == whole) << n;
    }
}

// Through the document: the database opened and closed around the file, a missing production file
// an error that makes none, and the file's failure passed on rather than reported as a success.
class ProdExportDocument : public DocumentTest {
protected:
    // The document owns a production database whose file calls go straight to the real file
    // system.
    ProdExportDocument()
    {
        doc = std::make_unique<CVrn3Doc>(host, RealFileSystem(), clock,
                                         std::make_unique<CProdDatabase>(ProdSite{frame, frame, clock}));
        WriteWholeFile(dir.File("Shop.pld"), PldImage(327, {}));
    }
    // No scale has a name and no PLU has a bar code.
    ProdExportSite site{RealFileSystem(), [](std::uint16_t) { return std::string(); },
                        [](std::uint32_t) { return std::optional<std::string>(); }, "Bar Code"};
};

TEST_F(ProdExportDocument, TheDocumentsExportOpensAndClosesTheDatabaseAndPassesFailuresOn)
{
    // No shop database is open yet, so the export fails with the production-file error and writes
    // nothing.
    EXPECT_EQ(ExportProduction(*doc, ProdExportTable::Plu, dir.File("p.txt"), {}, site), kMsgProdFileError);
    EXPECT_FALSE(std::filesystem::exists(dir.File("p.txt")));
    ASSERT_TRUE(doc->OpenDatabase(dir.File("Shop.pld")));
    constexpr ProdExportTable kTables[] = {ProdExportTable::Plu,   ProdExportTable::NextDay,  ProdExportTable::Rewrap,
                                           ProdExportTable::Batch, ProdExportTable::Operator, ProdExportTable::Hourly};
    // Before any load from the scales there is no production file: none is read, and none is made.
    for (const ProdExportTable table : kTables) {
        EXPECT_EQ(ExportProduction(*doc, table, dir.File("p.txt"), {}, site), kMsgProdFileError);
        EXPECT_FALSE(std::filesystem::exists(dir.File("p.txt")));
        EXPECT_FALSE(std::filesystem::exists(dir.File("ShopProd.pld")));
    }
    // An empty version-354 production file beside Shop.pld, named after it.
    WriteWholeFile(dir.File("ShopProd.pld"), PldImage(354, {}));
    for (const ProdExportTable table : kTables) {
        // Even an empty table writes its header. The database is closed again after a success and
        // after a failure.
        EXPECT_EQ(ExportProduction(*doc, table, dir.File("p.txt"), {0, true, false, false, false}, site), 0u);
        EXPECT_FALSE(doc->GetProdDatabase().IsOpen());
        EXPECT_EQ(ReadWholeFile(dir.File("p.txt")).substr(0, 5), "Date,");
        // The missing directory's open failure is passed on rather than returned as 0.
        EXPECT_EQ(ExportProduction(*doc, table, dir.File("none/p.txt"), {}, site), kMsgFileOpenError);
        EXPECT_FALSE(doc->GetProdDatabase().IsOpen());
    }
}

}  // namespace
}  // namespace varnel::test
