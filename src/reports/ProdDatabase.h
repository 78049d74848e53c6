// CProdDatabase: the production database beside the PLU database, with its own file (".pld" image
// or ".mdb" database, chosen by the extension as for the PLU database), version 354 and nine tables:
//
//   1 "PluProduction"     CPluProdTb      5 "NextDayProd"  CPluProdTb                  8 "TestBuy"   CTestBuyTb
//   2 "HourlyProduction"  CHourlyProdTb   6 "OpOverride"   COpProdTb (overrides)       9 "TestSell"  CTestSellTb
//   3 "OpProduction"      COpProdTb       7 "BatchProd"    CPluProdTb
//   4 "RewrapProd"        CPluProdTb
//
// The document opens it around each use and hands it the received totals records by table.
#pragma once

#include "app/ProdDatabase.h"
#include "reports/HourlyProdTb.h"
#include "reports/MeatTestTb.h"
#include "reports/OpProdTb.h"
#include "reports/PluProdTb.h"
#include "reports/ProdSite.h"

#include <cstdint>
#include <memory>
#include <string>

namespace varnel {

class CProdDatabase final : public CObjDatabase, public IProdDatabase {
public:
    // The table-number limit is 10: tables 1 to 9.
    static constexpr std::uint16_t kHighestTableNo = 9;
    static constexpr std::uint16_t kPluProduction = 1;
    static constexpr std::uint16_t kHourlyProduction = 2;
    static constexpr std::uint16_t kOpProduction = 3;
    static constexpr std::uint16_t kRewrapProd = 4;
    static constexpr std::uint16_t kNextDayProd = 5;
    static constexpr std::uint16_t kOpOverride = 6;
    static constexpr std::uint16_t kBatchProd = 7;
    static constexpr std::uint16_t kTestBuy = 8;
    static constexpr std::uint16_t kTestSell = 9;

    explicit CProdDatabase(const ProdSite& site, IFileSystem& fs = RealFileSystem());

    // A new table of number 1 to 9 with its name; none for another number. (The container declares
    // the new table's catalogue as it takes it.)
    std::unique_ptr<CObjDBTable> CreateTable(std::uint16_t tableNo) override;

    bool Open(const std::string& path, ProdFileMissing missing) override;
    // Finishes an upload still under way, so that no totals received are lost, then closes.
    void Close() override;
    bool IsOpen() const override { return CObjDatabase::IsOpen(); }
    std::uint16_t GetFileVersion() const override { return CObjDatabase::GetFileVersion(); }
    void ConvertOldRecords() override;
    bool SaveInCurrentFormat() override { return SaveAs(GetPath()); }
    bool Compact() override { return CObjDatabase::Compact(); }
    void SetWarningHandler(WarningHandler handler) override { CObjDatabase::SetWarningHandler(std::move(handler)); }
    CObjDBTable* GetProdTable(std::uint16_t tableNo) override;
    // Retention days (cut to 16 bits) and, for the operator tables, whether it is the overrides one.
    void SetRetention(std::uint16_t tableNo, std::uint32_t days, std::uint8_t selector) override;
    Result<void> EmptyAllTables() override;
    bool PrepareUpload(std::uint16_t tableNo) override;
    bool ParseScaleRecord(std::uint16_t tableNo, const CLinkScaleSettings& scale,
                          std::span<const std::uint8_t> record) override;
    bool FinishUpload(std::uint16_t tableNo) override;

    // The tables by class; null for a number of another class.
    CPluProdTb* GetPluProdTable(std::uint16_t tableNo);
    CHourlyProdTb* GetHourlyTable();
    COpProdTb* GetOpTable(std::uint16_t tableNo);
    CTestBuyTb* GetTestBuyTable();
    CTestSellTb* GetTestSellTable();

    // The table names, by number (empty for another number).
    static std::string GetTableName(std::uint16_t tableNo);

private:
    template <class Table>
    Table* TableAs(std::uint16_t tableNo);

    ProdSite m_site;
};

}  // namespace varnel
