// The tables of a database import's source (DbImportRows.h): each binds its columns by name, type
// and place into rows of its kind's size. They live only in the source container: nothing is ever
// written to them.
//
// A row replaces what the database holds (a PLU's fixed fields, a message's width, name and text, a
// price), so a column the source lacks would store 0 over a value the source never gave: every column
// of a kind's fixed list is needed, and so is the description's first line (its text and font). A
// further line's text and font go together; a line the source lacks as a whole ends the description
// there, and the styles only add to a line.
//
//   2  "Plus"         CPluImportTb       PLU rows
//   4  "ExtraMsg"     CExMsgImportTb     extra message rows
//   8  "Coupon"       CExMsgImportTb     coupon rows (its coupon flag set)
//  14  "PriceChange"  CPriceCngImportTb  price changes of existing PLUs
#pragma once

#include "db/store/ColumnLayout.h"
#include "db/store/ObjDBTable.h"
#include "tools/DbImportRows.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace varnel {

class CDbImportTb : public CObjDBTable {
public:
    // A row of the kind's size, zeroed.
    std::unique_ptr<CDBRecord> CreateRecord(std::size_t size) override;
    void BindColumns() override;

    // Once the source's columns are bound: the needed ones it lacks, in catalogue order.
    std::vector<std::string> MissingNeededColumns() const;

protected:
    CDbImportTb(std::uint16_t tableNo, CObjDatabase* database, std::string name, std::span<const ColumnDef> columns,
                std::optional<dbimport::LineColumns> lines, std::size_t rowSize);

private:
    bool IsBound(std::string_view name) const;

    std::span<const ColumnDef> m_columns;
    std::optional<dbimport::LineColumns> m_lines;
    std::size_t m_rowSize;
};

class CPluImportTb final : public CDbImportTb {
public:
    static constexpr std::uint16_t kTableNo = 2;
    explicit CPluImportTb(CObjDatabase* database);
};

class CExMsgImportTb final : public CDbImportTb {
public:
    static constexpr std::uint16_t kExtraMessages = 4;
    static constexpr std::uint16_t kCoupons = 8;
    CExMsgImportTb(CObjDatabase* database, bool coupons);
};

class CPriceCngImportTb final : public CDbImportTb {
public:
    static constexpr std::uint16_t kTableNo = 14;
    explicit CPriceCngImportTb(CObjDatabase* database);
};

}  // namespace varnel
