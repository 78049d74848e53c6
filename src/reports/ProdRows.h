// The rows of the production tables, declared once as column tables. The stored files were never
// given byte places for them, so each row lays its catalogue out in catalogue order with every
// column at its natural alignment (dates are 8-byte day counts, ColumnDef size 8) and the row's size
// rounded up to 8; "Record_No", the key, lives in the record header.
//
//   PLU-type row (48 bytes)       hourly row (40)          meat test buy row (40)
//   0   Date                      0   Date                 0   Date
//   8   LinkId (16 bits)          8   LinkId               8   LinkId
//   12  PluNo                     12  Quantity             12  PluNo
//   16  Quantity                  16  Weight               16  TestNo
//   20  Weight                    20  Price                20  OperatorNo
//   24  Price                     24  StrPrice (14)        24  VendorNo
//   28  StrPrice (14)                                      28  Weight
//                                                          32  Price
//   operator row (64)             meat test sell row (64)
//   0   StartDate                 0   Date                 36  MkdPrice
//   8   EndDate                   8   LinkId               40  Quantity
//   16  LinkId                    12  PluNo                44  Weight
//   18  Operator (16 bits)        16  ScaleRecNo           48  Price
//   20  Quantity                  20  TestNo               52  DiscPrice
//   24  Weight                    24  TrayNo               56  DataType (byte)
//   28  Price                     28  UnitPrice            57  AddMode
//   32  DiscountValue             32  FixedPrice           58  WrapMode
//   36  DiscountQuant                                      59  WeightFlag
//   40  UpOverwriteValue                                   60  MkdFlag
//   44  UpOverwriteQuant
//   48  StrPrice (14)
#pragma once

#include "db/store/ColumnLayout.h"
#include "db/store/DBRecord.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <stdexcept>
#include <string_view>

namespace varnel {

// A date column: the framework's day count (OleDate.h) as a little-endian double.
struct DateColumn {
    std::uint16_t offset;
};
constexpr DateColumn AsDate(const ColumnDef& c)
{
    if (c.daoType != DaoDate || c.size != sizeof(double)) throw std::logic_error("not a date column");
    return {c.offset};
}

inline double ReadColumn(std::span<const std::uint8_t> data, DateColumn c)
{
    double value = 0;
    std::memcpy(&value, data.subspan(c.offset, sizeof value).data(), sizeof value);
    return value;
}
inline void WriteColumn(std::span<std::uint8_t> data, DateColumn c, double value)
{
    std::memcpy(data.subspan(c.offset, sizeof value).data(), &value, sizeof value);
}

// A production row: fixed size, typed columns and dates. A year of a store's totals is millions of
// rows, so each row class keeps its bytes inside the row object (CProdRowOf), not in an allocation
// of their own.
class CProdRow : public CDBRecord {
public:
    std::uint16_t GetDataSize() const override { return static_cast<std::uint16_t>(GetDataRoom()); }

    template <class Column>
    auto Get(Column c) const
    {
        return ReadColumn(std::span<const std::uint8_t>(CDBRecord::GetData(), GetDataRoom()), c);
    }
    template <class Column, class Value>
    void Set(Column c, const Value& value)
    {
        WriteColumn(std::span<std::uint8_t>(GetData(), GetDataRoom()), c, value);
    }
};

namespace plu_prod_columns {
inline constexpr ColumnDef kColumns[] = {
    {"Record_No", DaoLong, 4, DBFieldDef::kKeyOffset, 0},
    {"Date", DaoDate, 8, 0, 0},
    {"LinkId", DaoShort, 2, 8, 0},
    {"PluNo", DaoLong, 4, 12, 0},
    {"Quantity", DaoLong, 4, 16, 0},
    {"Weight", DaoLong, 4, 20, 0},
    {"Price", DaoLong, 4, 24, 0},
    {"StrPrice", DaoText, 14, 28, 0},
};
constexpr DateColumn kDate = AsDate(FindColumn(kColumns, "Date"));
constexpr ShortColumn kLinkId = AsShort(FindColumn(kColumns, "LinkId"));
constexpr LongColumn kPluNo = AsLong(FindColumn(kColumns, "PluNo"));
constexpr LongColumn kQuantity = AsLong(FindColumn(kColumns, "Quantity"));
constexpr LongColumn kWeight = AsLong(FindColumn(kColumns, "Weight"));
constexpr LongColumn kPrice = AsLong(FindColumn(kColumns, "Price"));
constexpr TextColumn kStrPrice = AsText(FindColumn(kColumns, "StrPrice"));
}  // namespace plu_prod_columns

namespace hourly_prod_columns {
inline constexpr ColumnDef kColumns[] = {
    {"Record_No", DaoLong, 4, DBFieldDef::kKeyOffset, 0},
    {"Date", DaoDate, 8, 0, 0},
    {"LinkId", DaoShort, 2, 8, 0},
    {"Quantity", DaoLong, 4, 12, 0},
    {"Weight", DaoLong, 4, 16, 0},
    {"Price", DaoLong, 4, 20, 0},
    {"StrPrice", DaoText, 14, 24, 0},
};
constexpr DateColumn kDate = AsDate(FindColumn(kColumns, "Date"));
constexpr ShortColumn kLinkId = AsShort(FindColumn(kColumns, "LinkId"));
constexpr LongColumn kQuantity = AsLong(FindColumn(kColumns, "Quantity"));
constexpr LongColumn kWeight = AsLong(FindColumn(kColumns, "Weight"));
constexpr LongColumn kPrice = AsLong(FindColumn(kColumns, "Price"));
constexpr TextColumn kStrPrice = AsText(FindColumn(kColumns, "StrPrice"));
}  // namespace hourly_prod_columns

namespace op_prod_columns {
inline constexpr ColumnDef kColumns[] = {
    {"Record_No", DaoLong, 4, DBFieldDef::kKeyOffset, 0},
    {"StartDate", DaoDate, 8, 0, 0},
    {"EndDate", DaoDate, 8, 8, 0},
    {"LinkId", DaoShort, 2, 16, 0},
    {"Operator", DaoShort, 2, 18, 0},
    {"Quantity", DaoLong, 4, 20, 0},
    {"Weight", DaoLong, 4, 24, 0},
    {"Price", DaoLong, 4, 28, 0},
    {"DiscountValue", DaoLong, 4, 32, 0},
    {"DiscountQuant", DaoLong, 4, 36, 0},
    {"UpOverwriteValue", DaoLong, 4, 40, 0},
    {"UpOverwriteQuant", DaoLong, 4, 44, 0},
    {"StrPrice", DaoText, 14, 48, 0},
};
constexpr DateColumn kStartDate = AsDate(FindColumn(kColumns, "StartDate"));
constexpr DateColumn kEndDate = AsDate(FindColumn(kColumns, "EndDate"));
constexpr ShortColumn kLinkId = AsShort(FindColumn(kColumns, "LinkId"));
constexpr ShortColumn kOperator = AsShort(FindColumn(kColumns, "Operator"));
constexpr LongColumn kQuantity = AsLong(FindColumn(kColumns, "Quantity"));
constexpr LongColumn kWeight = AsLong(FindColumn(kColumns, "Weight"));
constexpr LongColumn kPrice = AsLong(FindColumn(kColumns, "Price"));
constexpr LongColumn kDiscountValue = AsLong(FindColumn(kColumns, "DiscountValue"));
constexpr LongColumn kDiscountQuant = AsLong(FindColumn(kColumns, "DiscountQuant"));
constexpr LongColumn kUpOverwriteValue = AsLong(FindColumn(kColumns, "UpOverwriteValue"));
constexpr LongColumn kUpOverwriteQuant = AsLong(FindColumn(kColumns, "UpOverwriteQuant"));
constexpr TextColumn kStrPrice = AsText(FindColumn(kColumns, "StrPrice"));
}  // namespace op_prod_columns

namespace test_buy_columns {
inline constexpr ColumnDef kColumns[] = {
    {"Record_No", DaoLong, 4, DBFieldDef::kKeyOffset, 0},
    {"Date", DaoDate, 8, 0, 0},
    {"LinkId", DaoShort, 2, 8, 0},
    {"PluNo", DaoLong, 4, 12, 0},
    {"TestNo", DaoLong, 4, 16, 0},
    {"OperatorNo", DaoLong, 4, 20, 0},
    {"VendorNo", DaoLong, 4, 24, 0},
    {"Weight", DaoLong, 4, 28, 0},
    {"Price", DaoLong, 4, 32, 0},
};
constexpr DateColumn kDate = AsDate(FindColumn(kColumns, "Date"));
constexpr ShortColumn kLinkId = AsShort(FindColumn(kColumns, "LinkId"));
constexpr LongColumn kPluNo = AsLong(FindColumn(kColumns, "PluNo"));
constexpr LongColumn kTestNo = AsLong(FindColumn(kColumns, "TestNo"));
constexpr LongColumn kOperatorNo = AsLong(FindColumn(kColumns, "OperatorNo"));
constexpr LongColumn kVendorNo = AsLong(FindColumn(kColumns, "VendorNo"));
constexpr LongColumn kWeight = AsLong(FindColumn(kColumns, "Weight"));
constexpr LongColumn kPrice = AsLong(FindColumn(kColumns, "Price"));
}  // namespace test_buy_columns

namespace test_sell_columns {
inline constexpr ColumnDef kColumns[] = {
    {"Record_No", DaoLong, 4, DBFieldDef::kKeyOffset, 0},
    {"Date", DaoDate, 8, 0, 0},
    {"LinkId", DaoShort, 2, 8, 0},
    {"PluNo", DaoLong, 4, 12, 0},
    {"ScaleRecNo", DaoLong, 4, 16, 0},
    {"TestNo", DaoLong, 4, 20, 0},
    {"TrayNo", DaoLong, 4, 24, 0},
    {"UnitPrice", DaoLong, 4, 28, 0},
    {"FixedPrice", DaoLong, 4, 32, 0},
    {"MkdPrice", DaoLong, 4, 36, 0},
    {"Quantity", DaoLong, 4, 40, 0},
    {"Weight", DaoLong, 4, 44, 0},
    {"Price", DaoLong, 4, 48, 0},
    {"DiscPrice", DaoLong, 4, 52, 0},
    {"DataType", DaoByte, 1, 56, 0},
    {"AddMode", DaoByte, 1, 57, 0},
    {"WrapMode", DaoByte, 1, 58, 0},
    {"WeightFlag", DaoByte, 1, 59, 0},
    {"MkdFlag", DaoByte, 1, 60, 0},
};
constexpr DateColumn kDate = AsDate(FindColumn(kColumns, "Date"));
constexpr ShortColumn kLinkId = AsShort(FindColumn(kColumns, "LinkId"));
constexpr LongColumn kPluNo = AsLong(FindColumn(kColumns, "PluNo"));
constexpr LongColumn kScaleRecNo = AsLong(FindColumn(kColumns, "ScaleRecNo"));
constexpr LongColumn kTestNo = AsLong(FindColumn(kColumns, "TestNo"));
constexpr LongColumn kTrayNo = AsLong(FindColumn(kColumns, "TrayNo"));
constexpr LongColumn kUnitPrice = AsLong(FindColumn(kColumns, "UnitPrice"));
constexpr LongColumn kFixedPrice = AsLong(FindColumn(kColumns, "FixedPrice"));
constexpr LongColumn kMkdPrice = AsLong(FindColumn(kColumns, "MkdPrice"));
constexpr LongColumn kQuantity = AsLong(FindColumn(kColumns, "Quantity"));
constexpr LongColumn kWeight = AsLong(FindColumn(kColumns, "Weight"));
constexpr LongColumn kPrice = AsLong(FindColumn(kColumns, "Price"));
constexpr LongColumn kDiscPrice = AsLong(FindColumn(kColumns, "DiscPrice"));
constexpr ByteColumn kDataType = AsByte(FindColumn(kColumns, "DataType"));
constexpr ByteColumn kAddMode = AsByte(FindColumn(kColumns, "AddMode"));
constexpr ByteColumn kWrapMode = AsByte(FindColumn(kColumns, "WrapMode"));
constexpr ByteColumn kWeightFlag = AsByte(FindColumn(kColumns, "WeightFlag"));
constexpr ByteColumn kMkdFlag = AsByte(FindColumn(kColumns, "MkdFlag"));
}  // namespace test_sell_columns

// The bytes a row of the column table takes: up to its last column, rounded up to 8.
template <std::size_t N>
constexpr std::size_t RowSizeOf(const ColumnDef (&columns)[N])
{
    std::size_t end = 0;
    for (const ColumnDef& c : columns)
        if (c.offset != DBFieldDef::kKeyOffset) end = std::max<std::size_t>(end, std::size_t{c.offset} + c.size);
    return (end + 7) & ~std::size_t{7};
}

// The row class of a column table.
template <const auto& Columns>
class CProdRowOf final : public CProdRow {
public:
    static constexpr std::size_t kSize = RowSizeOf(Columns);

    std::uint8_t* GetData() override { return m_data.data(); }
    std::size_t GetDataRoom() const override { return kSize; }

    // The same as CProdRow's, on the row's own bytes without a virtual call: the queries read every
    // column of millions of rows.
    template <class Column>
    auto Get(Column c) const
    {
        return ReadColumn(std::span<const std::uint8_t>(m_data), c);
    }
    template <class Column, class Value>
    void Set(Column c, const Value& value)
    {
        WriteColumn(std::span<std::uint8_t>(m_data), c, value);
    }

private:
    std::array<std::uint8_t, kSize> m_data{};
};
using CPluProdRec = CProdRowOf<plu_prod_columns::kColumns>;
using CHourlyProdRec = CProdRowOf<hourly_prod_columns::kColumns>;
using COpProdRec = CProdRowOf<op_prod_columns::kColumns>;
using CTestBuyRec = CProdRowOf<test_buy_columns::kColumns>;
using CTestSellRec = CProdRowOf<test_sell_columns::kColumns>;
static_assert(CPluProdRec::kSize == 48 && CHourlyProdRec::kSize == 40 && COpProdRec::kSize == 64 &&
              CTestBuyRec::kSize == 40 && CTestSellRec::kSize == 64);

}  // namespace varnel
