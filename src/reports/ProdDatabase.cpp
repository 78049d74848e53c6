/*
 * Builds and serves the production database's tables by number. The table class is chosen from the
 * number, and callers reach a table through a checked cast. Upload steps (prepare, parse record,
 * finish) are passed to the table of the given number. Close finishes every open table's upload
 * before the file is closed.
 */
#include "reports/ProdDatabase.h"

#include <algorithm>
#include <array>

namespace varnel {
namespace {

// Index 0 is unused and the array has kHighestTableNo + 1 entries, so each index equals its table
// number.
constexpr std::array<const char*, CProdDatabase::kHighestTableNo + 1> kTableNames = {
    "",           "PluProduction", "HourlyProduction", "OpProduction", "RewrapProd", "NextDayProd",
    "OpOverride", "BatchProd",     "TestBuy",          "TestSell",
};

}  // namespace

CProdDatabase::CProdDatabase(const ProdSite& site, IFileSystem& fs) : CObjDatabase(kHighestTableNo, fs), m_site(site)
{
    SetFileVersion(kVersion);
}

std::string CProdDatabase::GetTableName(std::uint16_t tableNo)
{
    // A number past the array gives an empty name, and so does table 0.
    return tableNo < kTableNames.size() ? kTableNames[tableNo] : "";
}

std::unique_ptr<CObjDBTable> CProdDatabase::CreateTable(std::uint16_t tableNo)
{
    const std::string name = GetTableName(tableNo);
    switch (tableNo) {
    case kPluProduction:
    case kRewrapProd:
    case kNextDayProd:
    // These four numbers share one class and differ only by number and name.
    case kBatchProd: return std::make_unique<CPluProdTb>(tableNo, this, name, m_site);
    case kHourlyProduction: return std::make_unique<CHourlyProdTb>(tableNo, this, name, m_site);
    case kOpProduction:
    case kOpOverride: {
        auto table = std::make_unique<COpProdTb>(tableNo, this, name, m_site);
        // The operator tables start with 0 keep days; the second argument is true only for
        // OpOverride.
        table->SetKeepDays(0, tableNo == kOpOverride);
        return table;
    }
    case kTestBuy: return std::make_unique<CTestBuyTb>(tableNo, this, name, m_site);
    case kTestSell: return std::make_unique<CTestSellTb>(tableNo, this, name, m_site);
    default: return nullptr;
    }
}

bool CProdDatabase::Open(const std::string& path, ProdFileMissing missing)
{
    return OpenProdFile(*this, FileSystem(), path, missing);
}

void CProdDatabase::Close()
{
    if (IsOpen()) {
        // GetTable is used rather than GetProdTable, so tables not yet created are not created
        // just to be finished; each finish result is ignored.
        for (std::uint16_t tableNo = 1; tableNo <= kHighestTableNo; ++tableNo)
            if (GetTable(tableNo) != nullptr) (void)FinishUpload(tableNo);
    }
    (void)CObjDatabase::Close();
}

void CProdDatabase::ConvertOldRecords() { ConvertOldRecordLayouts(*this, kHighestTableNo); }

CObjDBTable* CProdDatabase::GetProdTable(std::uint16_t tableNo)
{
    // Numbers 0 and above 9 are rejected before any table is created.
    if (tableNo < 1 || tableNo > kHighestTableNo) return nullptr;
    return GetOrCreateTable(tableNo);
}

template <class Table>
Table* CProdDatabase::TableAs(std::uint16_t tableNo)
{
    // The cast gives null when the table is of another class or none was returned.
    return dynamic_cast<Table*>(GetProdTable(tableNo));
}

CPluProdTb* CProdDatabase::GetPluProdTable(std::uint16_t tableNo) { return TableAs<CPluProdTb>(tableNo); }
CHourlyProdTb* CProdDatabase::GetHourlyTable() { return TableAs<CHourlyProdTb>(kHourlyProduction); }
COpProdTb* CProdDatabase::GetOpTable(std::uint16_t tableNo) { return TableAs<COpProdTb>(tableNo); }
CTestBuyTb* CProdDatabase::GetTestBuyTable() { return TableAs<CTestBuyTb>(kTestBuy); }
CTestSellTb* CProdDatabase::GetTestSellTable() { return TableAs<CTestSellTb>(kTestSell); }

void CProdDatabase::SetRetention(std::uint16_t tableNo, std::uint32_t days, std::uint8_t selector)
{
    // Days above 16 bits are cut to the maximum: 70000 becomes 65535.
    const auto keep = static_cast<std::uint16_t>(std::min<std::uint32_t>(days, UINT16_MAX));
    // Operator tables are tried first because only they take the selector (any nonzero value is
    // true), then PLU-type tables, then any other production table.
    if (COpProdTb* operators = GetOpTable(tableNo)) operators->SetKeepDays(keep, selector != 0);
    else if (CPluProdTb* plus = GetPluProdTable(tableNo)) plus->SetKeepDays(keep);
    else if (auto* table = dynamic_cast<CProdTableBase*>(GetProdTable(tableNo))) table->SetKeepDays(keep);
}

Result<void> CProdDatabase::EmptyAllTables()
{
    return EmptyTablesAsOneChange(*this, kHighestTableNo, [this](std::uint16_t tableNo) {
        auto* table = dynamic_cast<CProdTableBase*>(GetProdTable(tableNo));
        // A number with no production table counts as a failure for that table.
        return table != nullptr && table->DeleteAllRows();
    });
}

bool CProdDatabase::PrepareUpload(std::uint16_t tableNo)
{
    if (CPluProdTb* plus = GetPluProdTable(tableNo)) return plus->PrepareUpload();
    // GetHourlyTable always looks up table 2, so tableNo must also be checked to keep another
    // table's prepare from reaching the hourly table.
    if (CHourlyProdTb* hours = GetHourlyTable(); hours && tableNo == kHourlyProduction) return hours->PrepareUpload();
    if (COpProdTb* operators = GetOpTable(tableNo)) return operators->PrepareUpload();
    if (tableNo == kTestBuy) return GetTestBuyTable()->PrepareUpload();
    if (tableNo == kTestSell) return GetTestSellTable()->PrepareUpload();
    return false;
}

bool CProdDatabase::ParseScaleRecord(std::uint16_t tableNo, const CLinkScaleSettings& scale,
                                     std::span<const std::uint8_t> record)
{
    // PLU-type tables are tried first, so numbers 1, 4, 5 and 7 never reach the checks below.
    if (CPluProdTb* plus = GetPluProdTable(tableNo)) return plus->ParseScaleRecord(scale, record);
    if (tableNo == kHourlyProduction) return GetHourlyTable()->ParseScaleRecord(scale, record);
    if (COpProdTb* operators = GetOpTable(tableNo)) return operators->ParseScaleRecord(scale, record);
    if (tableNo == kTestBuy) return GetTestBuyTable()->ParseScaleRecord(scale, record);
    if (tableNo == kTestSell) return GetTestSellTable()->ParseScaleRecord(scale, record);
    return false;
}

bool CProdDatabase::FinishUpload(std::uint16_t tableNo)
{
    // The operator and meat test tables store each record as it comes: nothing is left to finish.
    if (CPluProdTb* plus = GetPluProdTable(tableNo)) return plus->FinishUpload();
    if (tableNo == kHourlyProduction) return GetHourlyTable()->FinishUpload();
    // For the other tables, any number from 1 to 9 succeeds and any other number fails.
    return tableNo >= 1 && tableNo <= kHighestTableNo;
}

}  // namespace varnel
