/*
 * Reads and writes numbered PLU and extra price fields in byte rows, finds field definitions in
 * the site's maps, works out the decimals a value is shown with, and formats fixed-point values as
 * text. Field numbers are bound to columns through two static tables indexed by number minus the
 * range start, so a lookup is one bounds check and one array read. Decimal work runs from
 * GetPluFieldDecimals into GetPriceDecimals, which call the flag tests near the end.
 * WriteFixedPoint builds the text and FormatFixedPoint wraps it in a string.
 */
#include "db/plu/PluFieldAccess.h"

#include "db/plu/PluDefRec.h"
#include "db/plu/RuxPriceLayout.h"
#include "platform/TextFormat.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <map>
#include <utility>

namespace varnel {
namespace {

// Each *End is one past the last number of its range. The nutrition and production ranges have
// only an end because GetFieldDecimals tests them after the lower ranges.
constexpr std::uint16_t kFirstPluField = 1000;
constexpr std::uint16_t kPluFieldsEnd = 1102;
constexpr std::uint16_t kFirstRuxField = 1200;
constexpr std::uint16_t kRuxFieldsEnd = 1238;
constexpr std::uint16_t kNutritionFieldsEnd = 1535;
constexpr std::uint16_t kProductionFieldsEnd = 1620;
constexpr std::uint16_t kMarkdownPrice = 1004;
constexpr std::uint16_t kUnitPrice = 1005;
constexpr std::uint8_t kWeighed = 0;  // Sales Mode
constexpr std::uint16_t kPackTime = 1021;
constexpr std::uint16_t kExpiryTime = 1023;

// The columns of a range of field numbers, by number.
template <std::uint16_t First, std::uint16_t End>
class FieldColumns {
public:
    // Keeps pointers into `columns`, so that table must outlive this object; the function-local
    // statics below pass static tables. Numbers outside [First, End) are skipped, and when two
    // columns share a number the later one wins.
    template <std::size_t N>
    explicit FieldColumns(const ColumnDef (&columns)[N])
    {
        for (const ColumnDef& column : columns)
            if (column.fieldNo >= First && column.fieldNo < End) m_columns[column.fieldNo - First] = &column;
    }
    const ColumnDef* Find(std::uint16_t fieldNo) const
    {
        return fieldNo >= First && fieldNo < End ? m_columns[fieldNo - First] : nullptr;
    }

private:
    // One slot per number in [First, End), starting null, so a number without a column gives
    // nullptr; in the PLU table, 1004 lands in slot 4 of 102.
    std::array<const ColumnDef*, End - First> m_columns{};
};

// Built on first call; C++ makes that initialisation of a function-local static happen once, even
// across threads.
const FieldColumns<kFirstPluField, kPluFieldsEnd>& PluFieldColumns()
{
    static const FieldColumns<kFirstPluField, kPluFieldsEnd> columns(kPluColumns);
    return columns;
}

const FieldColumns<kFirstRuxField, kRuxFieldsEnd>& RuxFieldColumns()
{
    static const FieldColumns<kFirstRuxField, kRuxFieldsEnd> columns(kRuxPriceColumns);
    return columns;
}

// A null column gives FieldNone; any DAO type other than byte, short and long counts as text.
std::uint16_t KindOf(const ColumnDef* column)
{
    if (!column) return FieldNone;
    switch (column->daoType) {
    case DaoByte: return FieldByte;
    case DaoShort: return FieldWord;
    case DaoLong: return FieldLong;
    default: return FieldText;
    }
}

// The RuxScaleMix value that makes GetPluFieldDefs take only the second PLU map; a mix of 0 takes
// only the first, and any other value takes both.
constexpr std::uint32_t kOnlyFamily9MultiStore = 2;

// The PLU fields whose values an extra price record holds, and where.
constexpr std::pair<std::uint16_t, std::uint16_t> kPluToRuxField[] = {
    {1002, 1211}, {1003, 1212}, {1004, 1201}, {1005, 1200}, {1006, 1200}, {1007, 1202}, {1008, 1228},
    {1009, 1200}, {1010, 1205}, {1011, 1218}, {1017, 1206}, {1019, 1234}, {1024, 1214}, {1025, 1217},
    {1026, 1218}, {1028, 1213}, {1036, 1203}, {1037, 1204}, {1038, 1210}, {1039, 1221}, {1040, 1222},
    {1042, 1224}, {1043, 1215}, {1046, 1208}, {1047, 1209}, {1049, 1236}, {1077, 1227}, {1082, 1207},
    {1083, 1223}, {1084, 1225}, {1085, 1226}, {1086, 1220}, {1087, 1216}, {1094, 1233}, {1100, 1237},
    {1101, 1235},
};

// Numbers that GetRuxPriceFieldType reports as FieldNone even though they have columns, so
// Get/SetRuxPriceFieldValue still reach them.
bool IsRuxByteWithoutKind(std::uint16_t fieldNo) { return fieldNo >= 1229 && fieldNo <= 1232; }

}  // namespace

// A linear scan that returns the first matching definition in map order and skips null entries.
const CLabProp* FindFieldDef(std::uint16_t fieldNo, const CLabPropMap& map)
{
    for (const auto& [key, definition] : map)
        if (definition && definition->m_fieldNo == fieldNo) return definition.get();
    return nullptr;
}

const CLabProp* FindPluFieldDefAny(std::uint16_t fieldNo, const FieldDefSet& fields)
{
    const CLabProp* definition = FindFieldDef(fieldNo, fields.Map(FieldDefMap::Plu));
    return definition ? definition : FindFieldDef(fieldNo, fields.Map(FieldDefMap::Plu2));
}

std::vector<const CLabProp*> GetPluFieldDefs(const FieldDefSet& fields)
{
    std::map<std::uint16_t, const CLabProp*> byNumber;
    // Writes into `byNumber` by field number, so a map taken later replaces an earlier definition
    // of the same number.
    const auto take = [&](FieldDefMap which) {
        for (const auto& [key, definition] : fields.Map(which))
            if (definition) byNumber[definition->m_fieldNo] = definition.get();
    };
    const std::uint32_t mix = fields.RuxScaleMix();
    // The first map must be taken before the second, so the second map's definitions win; std::map
    // then yields them in ascending field-number order.
    if (mix != kOnlyFamily9MultiStore) take(FieldDefMap::Plu);
    if (mix != 0) take(FieldDefMap::Plu2);
    std::vector<const CLabProp*> definitions;
    definitions.reserve(byNumber.size());
    for (const auto& [number, definition] : byNumber) definitions.push_back(definition);
    return definitions;
}

std::uint16_t GetFieldDecimals(std::uint16_t fieldNo, const FieldDefSet& fields)
{
    std::optional<FieldDefMap> map;
    // Everything below 1102 goes to a PLU map, including 1000 and 1001. Numbers 1102 to 1199 and
    // 1238 to 1534 fall through to the nutrition map, 1535 to 1619 to production, and from 1620 no
    // map is chosen, which gives 0.
    if (fieldNo < kPluFieldsEnd)
        map = fields.RuxScaleMix() == kOnlyFamily9MultiStore ? FieldDefMap::Plu2 : FieldDefMap::Plu;
    else if (fieldNo >= kFirstRuxField && fieldNo < kRuxFieldsEnd) map = FieldDefMap::RuxPrice;
    else if (fieldNo < kNutritionFieldsEnd) map = FieldDefMap::Nutrition;
    else if (fieldNo < kProductionFieldsEnd) map = FieldDefMap::Production;
    const CLabProp* definition = map ? FindFieldDef(fieldNo, fields.Map(*map)) : nullptr;
    return definition ? definition->m_decimals : 0;
}

std::uint16_t GetPluFieldDecimals(const CLabProp& definition, const CPluDefRec& row, const PriceDecimalRules& rules)
{
    return GetPluFieldDecimals(
        definition, PluDecimalDeps{row.Get(PluCol::SalesMode), row.Get(PluCol::MarkFlag), row.Get(PluCol::ExpTimeFlag)},
        rules);
}

std::uint16_t GetPluFieldDecimals(const CLabProp& definition, const PluDecimalDeps& deps,
                                  const PriceDecimalRules& rules)
{
    // Only the matching dependency is consulted; an absent value keeps the definition's decimals.
    // Example: Markdown Price with 2 decimals, flag 4 and extraDecimal on gives 3.
    if (definition.m_fieldNo == kMarkdownPrice && deps.markdownFlag)
        return GetPriceDecimals(definition.m_decimals, true, 0, *deps.markdownFlag, rules);
    if (definition.m_fieldNo == kUnitPrice && deps.salesMode)
        return GetPriceDecimals(definition.m_decimals, false, *deps.salesMode, 0, rules);
    // With the flag absent, Expiry Time keeps its definition's decimals; with any flag other than
    // 2 it has none.
    if (definition.m_fieldNo == kExpiryTime && deps.expiryTimeFlag && !IsExpTimeFlagMode2(*deps.expiryTimeFlag))
        return 0;
    return definition.m_decimals;
}

std::uint16_t GetPriceDecimals(std::uint16_t fieldDecimals, bool markdown, std::uint8_t salesMode,
                               std::uint8_t markdownFlag, const PriceDecimalRules& rules)
{
    // A percentage markdown ignores the field's decimals. Example: family 2, flag 2 and
    // percentDecimal on give 1; with family 5, flag 2 is not a percentage.
    if (markdown && IsPercentMarkdown(markdownFlag, rules.family)) return rules.percentDecimal ? 1 : 0;
    // For a unit price, only Sales Mode 0 earns the extra digit: 2 decimals with extraDecimal on
    // give 3 for mode 0 and stay 2 for mode 1.
    const bool extra = markdown ? IsExtraDecimalMarkdown(markdownFlag) : salesMode == kWeighed;
    return static_cast<std::uint16_t>(fieldDecimals + (rules.extraDecimal && extra ? 1 : 0));
}

PriceDecimalRules PriceDecimalRulesOf(const CGeneralSetup& setup)
{
    return {setup.m_defaultScaleFamily, setup.m_markdownPercentDecimal != 0, setup.m_unitFixedPriceDecimal != 0};
}

std::uint16_t GetPluFieldType(const CLabProp& definition)
{
    return KindOf(PluFieldColumns().Find(definition.m_fieldNo));
}

bool SetPluFieldValue(CPluDefRec& row, const CLabProp& definition, std::int32_t value)
{
    return SetPluFieldValue(row, definition.m_fieldNo, value);
}

std::int32_t GetPluFieldValue(const CPluDefRec& row, const CLabProp& definition)
{
    return GetPluFieldValue(row, definition.m_fieldNo);
}

bool SetPluFieldValue(CPluDefRec& row, std::uint16_t fieldNo, std::int32_t value)
{
    const ColumnDef* column = PluFieldColumns().Find(fieldNo);
    // Short-circuits: without a column the row is not touched and the result is false; otherwise
    // WriteNumber's result is returned.
    return column && WriteNumber(row.Bytes(), *column, value);
}

std::int32_t GetPluFieldValue(const CPluDefRec& row, std::uint16_t fieldNo)
{
    std::int32_t value = 0;
    // ReadNumber's result is discarded; `value` starts at 0, so a number without a column gives 0.
    if (const ColumnDef* column = PluFieldColumns().Find(fieldNo)) (void)ReadNumber(row.Bytes(), *column, value);
    return value;
}

std::uint16_t GetRuxPriceFieldType(const CLabProp& definition)
{
    // Tested before the column lookup, since 1229 to 1232 do have columns.
    if (IsRuxByteWithoutKind(definition.m_fieldNo)) return FieldNone;
    return KindOf(RuxFieldColumns().Find(definition.m_fieldNo));
}

bool SetRuxPriceFieldValue(std::span<std::uint8_t> record, const CLabProp& definition, std::int32_t value)
{
    const ColumnDef* column = RuxFieldColumns().Find(definition.m_fieldNo);
    return column && WriteNumber(record, *column, value);
}

std::int32_t GetRuxPriceFieldValue(std::span<const std::uint8_t> record, const CLabProp& definition)
{
    std::int32_t value = 0;
    if (const ColumnDef* column = RuxFieldColumns().Find(definition.m_fieldNo))
        (void)ReadNumber(record, *column, value);
    return value;
}

bool IsRuxPriceField(const CLabProp& definition)
{
    return definition.m_fieldNo >= kFirstRuxField && definition.m_fieldNo < kRuxFieldsEnd;
}

bool IsTimeField(const CLabProp& definition)
{
    return definition.m_fieldNo == kPackTime || definition.m_fieldNo == kExpiryTime;
}

const CLabProp* MapPluFieldToRuxPrice(const CLabProp& definition, const FieldDefSet& fields)
{
    // An extra price field already is its own target.
    if (IsRuxPriceField(definition)) return &definition;
    // Linear search on the PLU number; several PLU fields share one target, e.g. 1005, 1006 and
    // 1009 all go to 1200. A null result also comes when the extra price map lacks the target's
    // definition.
    const auto* found =
        std::ranges::find(kPluToRuxField, definition.m_fieldNo, &std::pair<std::uint16_t, std::uint16_t>::first);
    return found == std::end(kPluToRuxField) ? nullptr : FindFieldDef(found->second, fields.Map(FieldDefMap::RuxPrice));
}

bool IsPercentMarkdown(std::uint8_t markdownFlag, std::uint16_t family)
{
    if (family == 2 || family == 3) return markdownFlag == 2;
    if (family < 8) return markdownFlag == 3;
    return markdownFlag == 3 || markdownFlag == 6;
}

bool IsExtraDecimalMarkdown(std::uint8_t markdownFlag) { return markdownFlag == 4 || markdownFlag == 5; }

bool IsExpTimeFlagMode2(std::uint8_t expiryTimeFlag) { return expiryTimeFlag == 2; }

std::size_t WriteFixedPoint(std::span<char, kFixedPointRoom> out, std::uint16_t decimals, char point,
                            std::int64_t value)
{
    // Definitions allow 0 to 4 decimals; 18 is as far as the digits below reach.
    constexpr std::uint16_t kMostDecimals = 18;
    // Negated in unsigned arithmetic so that the most negative int64 does not overflow: 0 - 2^63
    // wraps to 2^63.
    const std::uint64_t magnitude = value < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(value)
                                              : static_cast<std::uint64_t>(value);
    // 24 characters hold the 20 decimal digits of the largest uint64.
    char digits[24];
    const std::size_t count = static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, magnitude).ptr - digits);
    const std::size_t places = std::min(decimals, kMostDecimals);
    char* const text = out.data();
    char* at = text;
    if (value < 0) *at++ = '-';
    // The whole part (0 when every digit is a fraction digit), the point, the fraction's leading zeros.
    const std::size_t whole = count > places ? count - places : 0;
    // Example: 12345 with 2 decimals has count 5 and whole 3, giving "123", then the point, then
    // "45"; 5 with 3 gives "0.005".
    if (whole == 0 && places != 0) *at++ = '0';
    at = std::copy_n(digits, whole, at);
    if (places != 0) {
        *at++ = point != 0 ? point : '.';
        // Pads the fraction when there are fewer digits than places. At most 18 places and 20
        // digits, plus sign, leading 0 and point, fit well inside kFixedPointRoom.
        if (count < places) at = std::fill_n(at, places - count, '0');
        at = std::copy_n(digits + whole, count - whole, at);
    }
    // No terminator is written; the caller uses the returned length.
    return static_cast<std::size_t>(at - text);
}

std::string FormatFixedPoint(std::uint16_t decimals, char point, std::int64_t value)
{
    std::array<char, kFixedPointRoom> text;  // written before it is read
    return std::string(text.data(), WriteFixedPoint(text, decimals, point, value));
}

}  // namespace varnel
