/*
 * Builds a data type's column list. A fixed-format request uses a hard-coded layout, and each
 * entry is linked to the table's catalogue field of the same name. Otherwise, or when the type has
 * no fixed layout, the list comes from the table's catalogue. For PLUs that list is filtered by
 * the field selection and ordered by the field sequence. In both paths a price zone entry, which
 * has no catalogue field, goes right after Plu_No.
 */
#include "tools/ExportFieldList.h"

#include "db/store/ObjDBTable.h"
#include "tools/DataTypeNumbers.h"

#include <algorithm>
#include <array>
#include <set>
#include <string_view>

namespace varnel {
namespace {


// A column of a fixed layout: where it stands once the price zone (Z) and the wide message (M)
// shifts are known.
struct FixedLayoutColumn {
    std::string_view name;
    std::uint16_t type;
    std::uint16_t offset;
    std::uint16_t width;
    bool afterZone;                  // + Z
    bool afterWideMessage;           // + M
    bool widensWithMessage = false;  // width + M
};

// Equals the width of the price zone entry, which takes room right after Plu_No.
constexpr std::uint16_t kZoneShift = 3;
constexpr std::uint16_t kWideMessageShift = 2;

// For example, with both shifts, UnitPrice moves from 8 to 11, Message7 widens from 2 to 4, and
// Coupon moves from 98 to 103.
constexpr FixedLayoutColumn kPluLayout[] = {
    {"Plu_No", DaoLong, 0, 6, false, false},    {"SalesMode", DaoByte, 6, 2, true, false},
    {"UnitPrice", DaoLong, 8, 6, true, false},  {"FixedPrice", DaoLong, 14, 8, true, false},
    {"Weight", DaoLong, 22, 6, true, false},    {"PackQuant", DaoShort, 28, 4, true, false},
    {"CostPrice", DaoLong, 32, 6, true, false}, {"MarkFlag", DaoByte, 38, 2, true, false},
    {"MarkPrice", DaoLong, 40, 6, true, false}, {"Tare", DaoShort, 46, 4, true, false},
    {"DateFlag", DaoByte, 50, 2, true, false},  {"ShelfLife", DaoShort, 52, 4, true, false},
    {"TimeFlag", DaoByte, 60, 2, true, false},  {"ExpTimeFlag", DaoByte, 62, 2, true, false},
    {"PackTime", DaoShort, 64, 4, true, false}, {"PosSelect", DaoByte, 68, 2, true, false},
    {"Posflag", DaoShort, 70, 2, true, false},  {"PosCode", DaoText, 72, 10, true, false},
    {"RegCode", DaoText, 82, 4, true, false},   {"Dept", DaoText, 86, 1, true, false},
    {"Group", DaoText, 87, 2, true, false},     {"ItemCode", DaoText, 89, 5, true, false},
    {"Message1", DaoShort, 94, 2, true, false}, {"Message7", DaoShort, 96, 2, true, false, true},
    {"Coupon", DaoShort, 98, 2, true, true},    {"TaxNo", DaoShort, 102, 2, true, true},
    {"OpenPrice", DaoByte, 104, 2, true, true}, {"Desc", kDescBlockType, 116, 0, true, true},
};
// With a price zone, UnitPrice moves from offset 6 to 9.
constexpr FixedLayoutColumn kPriceChangeLayout[] = {
    {"Plu_No", DaoLong, 0, 6, false, false},
    {"UnitPrice", DaoLong, 6, 8, true, false},
};
// No column here has a shift flag, so the price zone and wide message settings never change this
// layout.
constexpr FixedLayoutColumn kMessageLayout[] = {
    {"Message_No", DaoLong, 0, 4, false, false},
    {"Name", DaoText, 4, 40, false, false},
    {"LabelWidth", DaoShort, 44, 4, false, false},
    {"Desc", kDescBlockType, 48, 0, false, false},
};

// Searches the catalogue by name, in order. A name the table lacks yields null, and the fixed
// layout keeps that entry without a source or field number.
const DBFieldDef* FindCatalogueField(const CObjDBTable& table, std::string_view name)
{
    const auto& fields = table.GetFields();
    const auto found = std::ranges::find(fields, name, &DBFieldDef::m_name);
    return found == fields.end() ? nullptr : &*found;
}

// This entry has no catalogue source or field number; within this file, only the marker set here
// tags it.
CFieldListEntry PriceZoneListEntry(std::uint16_t offset)
{
    CFieldListEntry entry;
    entry.m_name = "PriceZone";
    entry.m_type = DaoShort;
    entry.m_width = 3;
    entry.m_offset = offset;
    entry.m_marker = kPriceZoneMarker;
    return entry;
}

CFieldListEntry EntryOf(const DBFieldDef& field)
{
    CFieldListEntry entry;
    entry.m_name = field.m_name;
    entry.m_type = field.m_daoType;
    entry.m_width = field.m_size;
    entry.m_fieldNo = field.m_fieldNo;
    entry.m_source = &field;
    return entry;
}

// Any other type gets an empty span, which makes BuildFieldList fall back to the catalogue list.
std::span<const FixedLayoutColumn> FixedColumnsOf(std::uint16_t dataType)
{
    switch (dataType) {
    case datatype::kPlu: return kPluLayout;
    case datatype::kPriceChanges: return kPriceChangeLayout;
    case 4:
    case 8:
    case 29:
    case 30: return kMessageLayout;
    default: return {};
    }
}

bool HasPriceZoneColumn(const FieldListRequest& request)
{
    // Message types never get a price zone column, even when one is requested.
    return request.priceZone && (request.dataType == datatype::kPlu || request.dataType == datatype::kPriceChanges);
}

bool IsSelected(const FieldListRequest& request, const DBFieldDef& field, const std::set<std::uint16_t>& defined)
{
    // Plu_No and Desc are always kept, even without a field definition. Plu_No1 is always dropped.
    if (field.m_name == "Plu_No" || field.m_name == "Desc") return true;
    if (field.m_name == "Plu_No1" || !defined.contains(field.m_fieldNo)) return false;
    if (request.selectedFields.empty()) return true;
    // With a non-empty selection, field 1003 is kept only if slot 3 is nonzero.
    const std::size_t index = field.m_fieldNo - 1000u;
    return field.m_fieldNo >= 1000 && index < request.selectedFields.size() && request.selectedFields[index] != 0;
}

// Plu_No, PriceZone, the sequence's fields in its order, the others but Desc as they stood, Desc.
FieldList InSequence(FieldList list, std::span<const std::uint16_t> sequence)
{
    FieldList ordered;
    // Each pass moves the matching entries that remain, keeping their order, so earlier passes
    // win. A field number repeated in the sequence or missing from the list adds nothing.
    const auto take = [&list, &ordered](auto matches) {
        for (auto it = list.begin(); it != list.end();) {
            if (matches(*it)) {
                ordered.push_back(std::move(*it));
                it = list.erase(it);
            } else {
                ++it;
            }
        }
    };
    take([](const CFieldListEntry& e) { return e.m_name == "Plu_No"; });
    take([](const CFieldListEntry& e) { return e.IsPriceZone(); });
    for (const std::uint16_t fieldNo : sequence)
        take([fieldNo](const CFieldListEntry& e) { return e.m_fieldNo == fieldNo && e.m_name != "Desc"; });
    take([](const CFieldListEntry& e) { return e.m_name != "Desc"; });
    take([](const CFieldListEntry&) { return true; });
    return ordered;
}

FieldList GenericFieldList(const FieldListRequest& request, const CObjDBTable& table, const CLabPropMap& pluFieldDefs)
{
    FieldList list;
    if (request.dataType == datatype::kPriceChanges) {
        // A price change list holds at most Plu_No, an optional PriceZone and UnitPrice. The zone
        // is added even if the catalogue lacks Plu_No.
        for (const std::string_view name : {"Plu_No", "UnitPrice"}) {
            if (const DBFieldDef* field = FindCatalogueField(table, name)) list.push_back(EntryOf(*field));
            if (name == "Plu_No" && request.priceZone) list.push_back(PriceZoneListEntry(0));
        }
        return list;
    }
    std::set<std::uint16_t> defined;
    for (const auto& [key, definition] : pluFieldDefs)
        if (definition) defined.insert(definition->m_fieldNo);
    const bool plus = request.dataType == datatype::kPlu;
    for (const DBFieldDef& field : table.GetFields()) {
        if (request.dataType == datatype::kCampaignPlu && field.m_name == "Record_No") continue;
        // Only PLUs are filtered by field selection and definitions; other types keep every
        // catalogue field.
        if (plus && !IsSelected(request, field, defined)) continue;
        list.push_back(EntryOf(field));
        // Line-by-line output makes Desc a description block instead of its catalogue type.
        if (field.m_name == "Desc" && request.lineByLine) list.back().m_type = kDescBlockType;
        if (plus && field.m_name == "Plu_No" && request.priceZone) list.push_back(PriceZoneListEntry(0));
    }
    if (plus && !request.fieldSequence.empty()) list = InSequence(std::move(list), request.fieldSequence);
    return list;
}

}  // namespace

FieldList FixedLayoutOf(const FieldListRequest& request, const CObjDBTable& table)
{
    // The shift applies only when HasPriceZoneColumn confirms the type can have a zone.
    const std::uint16_t zone = HasPriceZoneColumn(request) ? kZoneShift : 0;
    const std::uint16_t wide = request.wideMessage7 ? kWideMessageShift : 0;
    FieldList list;
    for (const FixedLayoutColumn& column : FixedColumnsOf(request.dataType)) {
        CFieldListEntry entry;
        entry.m_name = column.name;
        entry.m_type = column.type;
        entry.m_offset = column.offset + (column.afterZone ? zone : 0) + (column.afterWideMessage ? wide : 0);
        entry.m_width = column.width + (column.widensWithMessage ? wide : 0);
        entry.m_source = FindCatalogueField(table, column.name);
        if (entry.m_source) entry.m_fieldNo = entry.m_source->m_fieldNo;
        list.push_back(std::move(entry));
        // This runs once, after the first column. With a zone, PriceZone starts at Plu_No's width
        // (6), and SalesMode follows at 9.
        if (list.size() == 1 && zone != 0) list.push_back(PriceZoneListEntry(list.front().m_width));
    }
    return list;
}

FieldList BuildFieldList(const FieldListRequest& request, const CObjDBTable& table, const CLabPropMap& pluFieldDefs)
{
    FieldList list;
    if (request.fixedFormat) list = FixedLayoutOf(request, table);
    // Non-fixed requests, and fixed ones for types without a layout, both get the catalogue list.
    if (list.empty()) list = GenericFieldList(request, table, pluFieldDefs);
    return list;
}

}  // namespace varnel
