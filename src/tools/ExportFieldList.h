// The columns of a text export (and import) line: the generic list of a table's fields and the fixed
// column layouts of the "SE Asia" format, declared once as data for both directions.
//
// Fixed layout of PLUs (Z = 3 with the price zone column, else 0; M = 2 when extra message numbers
// go above 100, else 0; gaps are filled with "0"):
//   Plu_No 0/6, PriceZone 6/3 (Z = 3 only), SalesMode Z+6/2, UnitPrice Z+8/6, FixedPrice Z+14/8,
//   Weight Z+22/6, PackQuant Z+28/4, CostPrice Z+32/6, MarkFlag Z+38/2, MarkPrice Z+40/6,
//   Tare Z+46/4, DateFlag Z+50/2, ShelfLife Z+52/4, TimeFlag Z+60/2, ExpTimeFlag Z+62/2,
//   PackTime Z+64/4, PosSelect Z+68/2, Posflag Z+70/2, PosCode Z+72/10, RegCode Z+82/4, Dept Z+86/1,
//   Group Z+87/2, ItemCode Z+89/5, Message1 Z+94/2, Message7 Z+96/2+M, Coupon Z+M+98/2,
//   TaxNo Z+M+102/2, OpenPrice Z+M+104/2, Desc Z+M+116 to the end (offset/width; the texts PosCode,
//   RegCode, Dept, Group and ItemCode are cut to their widths)
// Price changes: Plu_No 0/6, PriceZone 6/3 (Z = 3 only), UnitPrice Z+6/8.
// Messages (the import's; no export reaches it): Message_No 0/4, Name 4/40, LabelWidth 44/4, Desc 48.
#pragma once

#include "db/site/LabProp.h"
#include "db/store/DBFieldDef.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace varnel {

class CObjDBTable;

// The entry types beyond the catalogue's: a description written line by line.
constexpr std::uint16_t kDescBlockType = 12;
// The marker of the price zone pseudo-column.
constexpr std::uint16_t kPriceZoneMarker = 999;
// The fixed layouts widen Message7 when the setup's extra message numbers go above this.
constexpr std::uint32_t kWideMessageNumbers = 100;

// One column of a line; its place in the list is its sequence number.
struct CFieldListEntry {
    std::string m_name;
    std::uint16_t m_type = 0;     // DaoType, or kDescBlockType
    std::uint16_t m_width = 0;    // the catalogue size, or the fixed column's width (0: to the end)
    std::uint16_t m_offset = 0;   // the fixed column's start
    std::uint16_t m_marker = 0;   // kPriceZoneMarker for the price zone column
    std::uint16_t m_fieldNo = 0;  // the catalogue's field number
    // The table's catalogue entry the value comes from; null for the price zone column and for a
    // fixed column the table lacks.
    const DBFieldDef* m_source = nullptr;

    bool IsPriceZone() const { return m_marker == kPriceZoneMarker; }
    bool IsText() const { return m_type == DaoText || m_type == DaoLongBinary; }
};
using FieldList = std::vector<CFieldListEntry>;

// What decides a table's columns.
struct FieldListRequest {
    std::uint16_t dataType = 2;
    bool fixedFormat = false;
    bool priceZone = false;
    bool lineByLine = false;
    bool wideMessage7 = false;                      // the setup's largest extra message number is above 100
    std::span<const std::uint16_t> selectedFields;  // by PLU field number - 1000; empty: all
    std::span<const std::uint16_t> fieldSequence;   // PLU field numbers
};

// The fixed layout of a data type (2, 14; 4, 8, 29 and 30 for messages), its columns resolved
// against `table`; empty for a type that has none.
FieldList FixedLayoutOf(const FieldListRequest& request, const CObjDBTable& table);
// The columns of a line of the table: the fixed layout in the fixed format where the type has one,
// else the generic list. `pluFieldDefs` tells which PLU fields the site defines.
FieldList BuildFieldList(const FieldListRequest& request, const CObjDBTable& table, const CLabPropMap& pluFieldDefs);

}  // namespace varnel
