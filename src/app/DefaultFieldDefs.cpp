/*
 * Turns constexpr tables of field defaults into heap-owned CLabProp definitions inside a
 * CLabPropMap keyed by a 16-bit key. Most adders skip a row whose field number already has a
 * definition and place each new one under the lowest unused key counting from 1, so calling them
 * again adds nothing. The extra-price adder instead keys by the map's size plus one, with no
 * field-number check. FillRuxFieldDefs copies PLU definitions only into an empty map, and
 * MoveOldFieldDefs moves and renumbers definitions from one map to another.
 */
#include "app/DefaultFieldDefs.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

namespace varnel {
namespace {

// One row of a default table: the upper limit, the width and decimal places, and the field number
// that HasField matches on.
struct FieldDefault {
    std::string_view name;
    std::int32_t max;
    std::uint16_t width;
    std::uint16_t decimals;
    std::uint16_t fieldNo;
};

// Rows are added in order, so into an empty map PosCode gets key 1 and the last row, Wrapping, key
// 27.
constexpr FieldDefault kExtraPriceFields[] = {
    {"PosCode", 255, 10, 0, 1218},     {"UnitPrice", 99999, 6, 2, 1200},  {"MarkPrice", 99999, 6, 2, 1201},
    {"Weight", 99999, 5, 3, 1202},     {"UpperLimit", 99999, 5, 3, 1203}, {"LowerLimit", 99999, 5, 3, 1204},
    {"Coupon", 999999, 6, 0, 1234},    {"Tare", 999, 4, 3, 1205},         {"Message1", 999, 3, 0, 1206},
    {"Logo1", 999, 3, 0, 1208},        {"Logo2", 999, 3, 0, 1209},        {"Logo3", 999, 3, 0, 1235},
    {"TrayNo", 9999, 4, 0, 1210},      {"PackQuant", 9999, 4, 0, 1228},   {"Safe Handling", 999, 3, 0, 1237},
    {"Prop. Tare", 500, 3, 0, 1236},   {"SalesMode", 255, 1, 0, 1211},    {"MarkFlag", 255, 1, 0, 1212},
    {"Unit", 255, 1, 0, 1213},         {"PosSelect", 255, 1, 0, 1214},    {"PosFlag", 99, 2, 0, 1217},
    {"WrappingMode", 255, 1, 0, 1221}, {"WrappingSpeed", 255, 1, 0, 1222}, {"ServeHeight", 255, 1, 0, 1223},
    {"LabellingPos", 255, 1, 0, 1224}, {"LabellingMode", 255, 1, 0, 1225}, {"Wrapping", 255, 1, 0, 1226},
};

constexpr FieldDefault kStandardPluFields[] = {
    {"Logo 1", 50, 2, 0, 1046},        {"Logo 2", 50, 2, 0, 1047},        {"Ex msg #2", 999999, 6, 0, 1044},
    {"Ex msg #3", 999999, 6, 0, 1045}, {"POS Type", 255, 3, 0, 1043},
};

// The PLU fields a new installation starts with: those the default family's record reads through a
// definition (department and group size the department-group-item code, the POS code's width pads a
// new PLU's code) and those a store fills in the PLU edit window. Each maximum fits the field of the
// family-0 record, so that no value the window takes gets its PLU refused by a scale.
constexpr FieldDefault kFreshSitePluFields[] = {
    {"Unit Price", 999999, 6, 2, 1005},
    {"Markdown Price", 999999, 6, 2, 1004},
    {"Markdown flag", 9, 1, 0, 1003},
    {"Sales Mode", 99, 2, 0, 1002},
    {"Fixed Weight", 99999, 5, 3, 1007},
    {"Pack Quantity", 999, 3, 0, 1008},
    {"Cost", 999999, 6, 2, 1009},
    {"Tare", 9999, 4, 3, 1010},
    {"Date Flag", 9, 1, 0, 1012},
    {"Shelf Life", 999, 3, 0, 1013},
    {"Department", 99, 2, 0, 1014},
    {"Group", 99, 2, 0, 1015},
    {"Item", 9999, 4, 0, 1016},
    {"POP Message", 99, 2, 0, 1017},
    {"POS Code Select", 99, 2, 0, 1024},
    {"POS Flag Code", 99, 2, 0, 1025},
    {"POS Code", 0, 10, 0, 1026},
    {"Tax", 99, 2, 0, 1029},
    {"Label Format (XT/ZNQ)", 99, 2, 0, 1035},
};

constexpr FieldDefault kStandard1600Fields[] = {
    {"Disc/Tax Val.", 99999999, 8, 2, 1606},
    {"Disc. Quant.", 999999, 6, 0, 1607},
    {"Override Val.", 99999999, 8, 2, 1608},
    {"Override Quant.", 999999, 6, 0, 1609},
};

// A fresh site's production fields, printed in the production reports: short titles and widths, so
// that quantity, weight and value all fit beside a report's description column.
constexpr FieldDefault kFreshSiteProdFields[] = {
    {"Sales Period", 0, 10, 0, 1600}, {"Quantity", 999999, 6, 0, 1601}, {"Weight", 9999999, 7, 3, 1602},
    {"Value", 99999999, 8, 2, 1603},  {"Hour", 23, 2, 0, 1604},          {"Operator", 9999, 4, 0, 1605},
    {"Batch No", 99999999, 8, 0, 1610},
};

// The minimum and default are always 0, and the flags are stored as 1 or 0. The key is written
// into the definition as well as used by the caller as its map key, and the two must agree.
std::unique_ptr<CLabProp> MakeDefinition(const FieldDefault& field, std::uint16_t key, bool displayed,
                                         bool printed = false)
{
    auto definition = std::make_unique<CLabProp>();
    definition->m_name = field.name;
    definition->m_key = key;
    definition->m_fieldNo = field.fieldNo;
    definition->m_min = 0;
    definition->m_max = field.max;
    definition->m_default = 0;
    definition->m_width = field.width;
    definition->m_decimals = field.decimals;
    definition->m_display = displayed ? 1 : 0;
    definition->m_print = printed ? 1 : 0;
    return definition;
}

// Counts up from 1 to the first unused key: keys 1, 2 and 4 give 3. Each call scans again, so it
// sees keys added moments before.
std::uint16_t LowestFreeKey(const CLabPropMap& map)
{
    std::uint16_t key = 1;
    while (map.contains(key)) ++key;
    return key;
}

bool HasField(const CLabPropMap& map, std::uint16_t fieldNo)
{
    return std::ranges::any_of(map, [fieldNo](const auto& entry) {
        // Null entries are not counted as fields, though their keys still count as taken in
        // LowestFreeKey.
        return entry.second != nullptr && entry.second->m_fieldNo == fieldNo;
    });
}

void AddMissing(CLabPropMap& map, std::span<const FieldDefault> fields, bool displayed, bool printed = false)
{
    for (const FieldDefault& field : fields) {
        // The check runs against the map as it grows, so a definition added earlier in this loop
        // also counts.
        if (HasField(map, field.fieldNo)) continue;
        const std::uint16_t key = LowestFreeKey(map);
        map[key] = MakeDefinition(field, key, displayed, printed);
    }
}

}  // namespace

// The whole definition is copied and only its key replaced; there is no field-number check, so the
// same field can be added twice.
std::uint16_t AddFieldDef(CLabPropMap& map, const CLabProp& definition)
{
    const std::uint16_t key = LowestFreeKey(map);
    auto copy = std::make_unique<CLabProp>(definition);
    copy->m_key = key;
    map[key] = std::move(copy);
    return key;
}

void AddExtraPriceFieldDefs(CLabPropMap& extraPriceDefs)
{
    for (const FieldDefault& field : kExtraPriceFields) {
        // The size plus one is free only while the keys run from 1 without gaps. With keys 1 and 3
        // the size is 2, so the first row gets key 3 and replaces the definition held there. Each
        // call adds all 27 rows again.
        const auto key = static_cast<std::uint16_t>(extraPriceDefs.size() + 1);
        extraPriceDefs[key] = MakeDefinition(field, key, true);
    }
}

void AddStandardFieldDefs(CLabPropMap& pluDefs, CLabPropMap& defs1600)
{
    // These defaults are added hidden and not printed.
    AddMissing(pluDefs, kStandardPluFields, false);
    AddMissing(defs1600, kStandard1600Fields, false);
}

void AddFreshSitePluFieldDefs(CLabPropMap& pluDefs)
{
    AddMissing(pluDefs, kFreshSitePluFields, true);
}

void AddFreshSiteProdFieldDefs(CLabPropMap& defs1600)
{
    // Production fields are both displayed and printed, as the reports show them.
    AddMissing(defs1600, kFreshSiteProdFields, true, true);
}

void FillRuxFieldDefs(CLabPropMap& ruxDefs, const CLabPropMap& pluDefs)
{
    // A map that already holds any definition, even only some of the PLU fields, is left as it is.
    if (!ruxDefs.empty()) return;
    for (const auto& [key, definition] : pluDefs) {
        if (definition == nullptr) continue;
        // Each copy keeps its source's key, so the map key and m_key stay equal as they were in
        // the PLU map.
        auto copy = std::make_unique<CLabProp>(*definition);
        copy->m_display = 0;
        ruxDefs[key] = std::move(copy);
    }
}

void MoveOldFieldDefs(CLabPropMap& pluDefs, CLabPropMap& defs1600)
{
    constexpr std::uint16_t kFirstMoved = 1044;
    constexpr std::uint16_t kLastMoved = 1049;
    // The field number moves by a fixed offset: 1044 becomes 1600, 1047 becomes 1603 and 1049
    // becomes 1605.
    constexpr std::uint16_t kNewFirst = 1600;
    for (auto entry = pluDefs.begin(); entry != pluDefs.end();) {
        CLabProp* definition = entry->second.get();
        if (definition == nullptr || definition->m_fieldNo < kFirstMoved || definition->m_fieldNo > kLastMoved) {
            ++entry;
            continue;
        }
        // The PLU key is dropped; the definition takes the lowest free key of the 1600 map.
        const std::uint16_t key = LowestFreeKey(defs1600);
        definition->m_fieldNo = static_cast<std::uint16_t>(definition->m_fieldNo - kFirstMoved + kNewFirst);
        definition->m_key = key;
        defs1600[key] = std::move(entry->second);
        // The slot emptied by the move is erased, and erase returns the next entry, which is why
        // the loop advances by hand.
        entry = pluDefs.erase(entry);
    }
}

}  // namespace varnel
