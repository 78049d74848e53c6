// The rows a database import reads from its source's tables, one layout for each kind. The key column
// (Plu_No, Message_No) is the record's key; the rest lie in the row's data (little-endian integers,
// zero-terminated texts within their widths). Line columns are named with the line number 0 to 9.
//
// "Plus" rows (814 bytes):
//   OFFSET  SIZE  CONTENT
//     0       4   Plu_No1
//     4       2   PriceZone
//     8     256   the PLU row's fixed fields, each 4 bytes further on than in the PLU row (PluLayout.h)
//   264     500   DescLine0..9, 50 bytes each
//   764      10   DescFont0..9, then IsBold (774), IsReverse (784), IsItalic (794), IsUnderline (804)
//
// "ExtraMsg" and "Coupon" rows (584 bytes):
//     0       2   LabelWidth
//     2      30   Name
//    34     500   DescLine0..9, then the fonts and styles at 534, 544, 554, 564 and 574
//
// "PriceChange" rows (12 bytes): PriceChangeType (0, 2 bytes), PriceZone (2, 2), Price (4, 4),
// MarkFlag (8, 1).
#pragma once

#include "db/plu/PluLayout.h"
#include "db/store/ColumnLayout.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace varnel::dbimport {

inline constexpr std::size_t kLines = 10;
inline constexpr std::uint16_t kLineWidth = 50;

// The places of the description lines and their font and style bytes.
struct LineColumns {
    std::uint16_t text;  // the first line's text; each further line 50 bytes on
    std::uint16_t font;  // the first line's font; each style's bytes follow in the order below
};
enum class LineStyle { Bold, Reverse, Italic, Underline };
inline constexpr std::array<const char*, 4> kStyleColumns = {"IsBold%d", "IsReverse%d", "IsItalic%d", "IsUnderline%d"};

constexpr std::uint16_t StyleOffset(const LineColumns& lines, LineStyle style, std::size_t line)
{
    return static_cast<std::uint16_t>(lines.font + kLines * (1 + static_cast<std::size_t>(style)) + line);
}

namespace plus {
inline constexpr std::uint16_t kBlock = 8;  // where the PLU row's fixed fields begin
inline constexpr std::uint16_t kShift = kBlock - kPluFixedOffset;
inline constexpr LineColumns kLineColumns{264, 764};
inline constexpr std::size_t kRowSize = 814;

inline constexpr ColumnDef kColumns[] = {
    {"Plu_No", DaoLong, 4, DBFieldDef::kKeyOffset, 0},
    {"Plu_No1", DaoLong, 4, 0, 0},
    {"PriceZone", DaoShort, 2, 4, 0},
    {"SalesMode", DaoByte, 1, 210, 1002},
    {"MarkFlag", DaoByte, 1, 211, 1003},
    {"DateFlag", DaoByte, 1, 214, 1012},
    {"TimeFlag", DaoByte, 1, 218, 1020},
    {"PosSelect", DaoByte, 1, 212, 1024},
    {"OpenPrice", DaoByte, 1, 213, 1027},
    {"ExpTimeFlag", DaoByte, 1, 219, 1022},
    {"ForcedTare", DaoByte, 1, 220, 1032},
    {"WrappingMode", DaoByte, 1, 234, 1039},
    {"WrappingSpeed", DaoByte, 1, 235, 1040},
    {"Volume", DaoByte, 1, 236, 1041},
    {"LabellingPos", DaoByte, 1, 237, 1042},
    {"Rotate", DaoByte, 1, 238, 1034},
    {"LabelFormat", DaoByte, 1, 231, 1035},
    {"BarCodeNum", DaoByte, 1, 232, 1043},
    {"PackQuant", DaoShort, 2, 148, 1008},
    {"Tare", DaoShort, 2, 158, 1010},
    {"ShelfLife", DaoShort, 2, 150, 1013},
    {"ExpTime", DaoShort, 2, 156, 1023},
    {"PackTime", DaoShort, 2, 154, 1021},
    {"Posflag", DaoShort, 2, 146, 1025},
    {"Message1", DaoShort, 2, 160, 1017},
    {"Message7", DaoLong, 4, 108, 1018},
    {"Coupon", DaoLong, 4, 112, 1019},
    {"Nutrition", DaoShort, 2, 168, 1030},
    {"TaxNo", DaoShort, 2, 164, 1029},
    {"Random", DaoShort, 2, 162, 1031},
    {"LabelWidth", DaoShort, 2, 144, 0},
    {"TrayNo", DaoShort, 2, 190, 1038},
    {"UnitPrice", DaoLong, 4, 68, 1005},
    {"FixedPrice", DaoLong, 4, 72, 1006},
    {"Weight", DaoLong, 4, 84, 1007},
    {"CostPrice", DaoLong, 4, 76, 1009},
    {"MarkPrice", DaoLong, 4, 80, 1004},
    {"CtrlFlag", DaoLong, 4, 92, 0},
    {"UpperLimit", DaoLong, 4, 96, 1036},
    {"LowerLimit", DaoLong, 4, 100, 1037},
    {"Name", DaoText, 30, 8, 0},
    {"ItemCode", DaoLong, 4, 88, 1016},
    {"PosCode", DaoText, 12, 38, 1026},
    {"RegCode", DaoText, 5, 253, 1011},
    {"Dept", DaoShort, 2, 194, 1014},
    {"Group", DaoShort, 2, 196, 1015},
};

inline constexpr LongColumn PluNo1 = AsLong(FindColumn(kColumns, "Plu_No1"));
inline constexpr ShortColumn PriceZone = AsShort(FindColumn(kColumns, "PriceZone"));

// Every fixed field lies where the PLU row has its column of that name, moved by the block's shift.
consteval bool MatchesPluLayout()
{
    for (const ColumnDef& column : kColumns) {
        if (column.offset == DBFieldDef::kKeyOffset || column.offset < kBlock) continue;
        const ColumnDef& plu = FindColumn(kPluColumns, column.name);
        if (plu.offset + kShift != column.offset || plu.daoType != column.daoType || column.size > plu.size) return false;
    }
    return true;
}
static_assert(MatchesPluLayout());
}  // namespace plus

namespace messages {
inline constexpr LineColumns kLineColumns{34, 534};
inline constexpr std::size_t kRowSize = 584;

inline constexpr ColumnDef kColumns[] = {
    {"Message_No", DaoLong, 4, DBFieldDef::kKeyOffset, 0},
    {"Name", DaoText, 30, 2, 0},
    {"LabelWidth", DaoShort, 2, 0, 0},
};

inline constexpr ShortColumn LabelWidth = AsShort(FindColumn(kColumns, "LabelWidth"));
inline constexpr TextColumn Name = AsText(FindColumn(kColumns, "Name"));
}  // namespace messages

namespace price_changes {
inline constexpr std::size_t kRowSize = 12;

inline constexpr ColumnDef kColumns[] = {
    {"Plu_No", DaoLong, 4, DBFieldDef::kKeyOffset, 0},
    {"PriceChangeType", DaoShort, 2, 0, 0},
    {"PriceZone", DaoShort, 2, 2, 0},
    {"Price", DaoLong, 4, 4, 1005},
    {"MarkFlag", DaoByte, 1, 8, 1003},
};

inline constexpr ShortColumn Type = AsShort(FindColumn(kColumns, "PriceChangeType"));
inline constexpr ShortColumn PriceZone = AsShort(FindColumn(kColumns, "PriceZone"));
inline constexpr LongColumn Price = AsLong(FindColumn(kColumns, "Price"));
inline constexpr ByteColumn MarkFlag = AsByte(FindColumn(kColumns, "MarkFlag"));
}  // namespace price_changes

}  // namespace varnel::dbimport
