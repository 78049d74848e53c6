/*
 * Builds one PLU's block in the PLU list report and the text of its cells. PluListRowCount works
 * out how many rows a PLU takes from its description, extra message, coupon, nutrition values,
 * price master rows and zone rows. ReadPluListBlock fills the block's description, message, coupon
 * and nutrition lines through the same lookups. PluFieldText and PriceMasterFieldText format
 * single cells: codes are cut to fixed lengths, and numbers go through value lists or fixed point.
 */
#include "reports/PluListBlock.h"

#include "db/plu/DBComTb.h"
#include "db/plu/PluDefRec.h"
#include "db/plu/PluFieldNumbers.h"
#include "db/text/DescText.h"
#include "reports/ReportFormat.h"
#include "scaledata/NutritionTb.h"
#include "scaledata/RuxPriceTb.h"

#include <algorithm>
#include <typeinfo>

namespace varnel {
namespace {

constexpr std::uint16_t kPricePosCodeField = 1218;
constexpr std::uint16_t kPriceRegCodeField = 1219;
constexpr std::uint16_t kPricePackTypeField = 1220;
constexpr std::size_t kRegCodeChars = 4;
constexpr std::size_t kPosCodeChars = 13;
constexpr std::size_t kPackTypeChars = 3;

// The price master's code columns are found by name in kRuxPriceColumns at compile time.
constexpr TextColumn kPricePosCode = AsText(FindColumn(kRuxPriceColumns, "PosCode"));
constexpr TextColumn kPriceRegCode = AsText(FindColumn(kRuxPriceColumns, "RegCode"));
constexpr TextColumn kPricePackType = AsText(FindColumn(kRuxPriceColumns, "PackType"));

// A message table and record number. A null table or a number of 0 means no lines.
struct MessageRef {
    const CDBComTb* table = nullptr;  // none: no lines
    std::uint32_t number = 0;
};

MessageRef ExtraMessageOf(const PluListSources& sources, const CPluDefRec& row)
{
    // The extra message's number comes from the row's Message7 column.
    return {sources.extraMessages, static_cast<std::uint32_t>(row.Get(PluCol::Message7))};
}

MessageRef CouponOf(const PluListSources& sources, const CPluDefRec& row, std::uint32_t pluNo)
{
    // Depending on couponByPluNumber, the coupon is found either by the PLU number itself or by
    // the row's Coupon column.
    const std::uint32_t number = sources.couponByPluNumber ? pluNo : static_cast<std::uint32_t>(row.Get(PluCol::Coupon));
    return {sources.coupons, number};
}

const CDBRecord* Find(const MessageRef& ref)
{
    // Skips the lookup entirely when there is no table or the number is 0.
    return ref.table != nullptr && ref.number != 0 ? ref.table->FindRecord(ref.number) : nullptr;
}

std::size_t LineCount(const MessageRef& ref)
{
    const CDBRecord* record = Find(ref);
    return record != nullptr ? ref.table->CountDescLines(*record) : 0;
}

// Clears first, so a missing record leaves no lines. Each line is cut to kPluListLineChars, and a
// returned position of 0 marks the last line, ending the loop even before the counted number of
// lines.
void ReadLines(const MessageRef& ref, const CharRule& chars, std::vector<std::string>& lines)
{
    lines.clear();
    const CDBRecord* record = Find(ref);
    if (record == nullptr) return;
    const std::size_t count = ref.table->CountDescLines(*record);
    std::size_t position = 0;
    while (lines.size() < count) {
        DescLine line;
        position = ref.table->GetDescLine(*record, position, kPluListLineChars, line, chars);
        lines.push_back(std::move(line.text));
        if (position == 0) break;
    }
}

std::size_t NutritionValueCount(const PluListSources& sources, std::uint32_t pluNo)
{
    // Nutrition lines come only when a field list is given and the PLU has a standard nutrition
    // row; otherwise the count is 0.
    if (sources.nutritionFields == nullptr || FindStandardNutrition(sources.nutrition, pluNo) == nullptr) return 0;
    return sources.nutritionFields->size();
}

// The rightmost `width` characters of a text longer than that.
std::string Rightmost(std::string_view text, std::size_t width)
{
    // For example, "ABCDEFG" with width 3 gives "EFG"; a text no longer than the width is returned
    // whole.
    return std::string(text.size() > width ? text.substr(text.size() - width) : text);
}

// A code as the list prints it: the register code 4 characters, the pack type 3, the POS code 13 or,
// in a narrower print width, its rightmost characters in that width.
enum class CodeKind { RegCode, PosCode, PackType };
std::string CodeText(CodeKind kind, std::string_view code, std::uint16_t printWidth)
{
    switch (kind) {
    case CodeKind::RegCode: return std::string(code.substr(0, kRegCodeChars));
    case CodeKind::PackType: return std::string(code.substr(0, kPackTypeChars));
    case CodeKind::PosCode:
        code = code.substr(0, kPosCodeChars);
        // A POS code is cut to 13 characters first. With a print width of 8, its rightmost 8 are
        // kept.
        return printWidth < kPosCodeChars ? Rightmost(code, printWidth) : std::string(code);
    }
    return {};
}

std::string PluCodeText(const CLabProp& field, const CPluDefRec& row)
{
    switch (field.m_fieldNo) {
    case plufield::kRegCode: return CodeText(CodeKind::RegCode, row.Get(PluCol::RegCode), field.m_width);
    case plufield::kPosCode: return CodeText(CodeKind::PosCode, row.Get(PluCol::PosCode), field.m_width);
    case plufield::kPackType: return CodeText(CodeKind::PackType, row.Get(PluCol::PackType), field.m_width);
    default: return {};
    }
}

std::string PriceMasterCodeText(const CLabProp& priceField, const CRuxPriceRec& record, std::uint16_t printWidth)
{
    const std::span<const std::uint8_t> bytes = record.Bytes();
    switch (priceField.m_fieldNo) {
    case kPriceRegCodeField: return CodeText(CodeKind::RegCode, ReadColumn(bytes, kPriceRegCode), printWidth);
    case kPricePosCodeField: return CodeText(CodeKind::PosCode, ReadColumn(bytes, kPricePosCode), printWidth);
    case kPricePackTypeField: return CodeText(CodeKind::PackType, ReadColumn(bytes, kPricePackType), printWidth);
    default: return {};
    }
}

// A number or value-list value as a cell shows it: a value-list field by its value's text (the number
// when the list has none for it), else fixed-point, fitted right-aligned to the print width on the
// page and plain in the export.
std::string ValueText(const CLabProp& field, std::int32_t value, std::uint16_t decimals, char point,
                      std::uint16_t printWidth, FieldTextUse use)
{
    if (!field.m_values.empty()) {
        // A value-list field looks up the value as a 16-bit key.
        const auto found = field.m_values.find(static_cast<std::uint16_t>(value));
        if (found != field.m_values.end() && found->second) return found->second->m_text;
        return std::to_string(value);
    }
    if (use == FieldTextUse::Export) return FormatFixedPoint(decimals, point, value);
    return FormatRightAligned(decimals, point, value, printWidth);
}

}  // namespace

const CNutritionRec* FindStandardNutrition(const CNutritionTb* table, std::uint32_t pluNo)
{
    // The standard row's class is final: its exact type tells, with no cast through the row classes
    // for each PLU.
    const CDBRecord* row = table != nullptr ? table->FindRecord(pluNo) : nullptr;
    // A row of any derived class fails the exact type test and counts as no standard row.
    return row != nullptr && typeid(*row) == typeid(CNutritionRec) ? static_cast<const CNutritionRec*>(row) : nullptr;
}

std::size_t PluListRowCount(const PluListSources& sources, const CPluDefRec& row, std::uint32_t pluNo,
                            const PluListOptions& options)
{
    // Without full text a PLU takes one row, unless zone rows need more.
    std::size_t rows = 1;
    if (options.fullText) {
        rows = CountDescLines(row.GetDesc());
        if (options.extraMsg) rows += LineCount(ExtraMessageOf(sources, row));
        if (options.coupon) rows += LineCount(CouponOf(sources, row, pluNo));
        // Nutrition values print two to a row, so 5 values take 3 rows.
        if (options.nutrition) rows += (NutritionValueCount(sources, pluNo) + 1) / 2;
        // Price master rows can raise the count, and it never drops below 1.
        rows = std::max({rows, std::size_t{1}, options.priceMasterRows});
    }
    // Zone rows need one row more than their number; for example, 3 zones make at least 4 rows.
    if (options.zoneRows > 0) rows = std::max(rows, options.zoneRows + 1);
    return rows;
}

void ReadPluListBlock(const PluListSources& sources, const CPluDefRec& row, std::uint32_t pluNo,
                      const PluListOptions& options, PluListBlock& block)
{
    const std::string_view desc = row.GetDesc();
    // An empty description still gets one line.
    ExtractDescLines(desc, std::max<std::size_t>(CountDescLines(desc), 1), kPluListLineChars, sources.chars,
                     block.description);
    // A disabled option passes an empty reference, which clears that part's lines.
    ReadLines(options.extraMsg ? ExtraMessageOf(sources, row) : MessageRef{}, sources.chars, block.message);
    ReadLines(options.coupon ? CouponOf(sources, row, pluNo) : MessageRef{}, sources.chars, block.coupon);
    // Cleared whether or not nutrition is shown, so an earlier PLU's values never carry over.
    block.nutrition.clear();
    if (options.nutrition && sources.nutritionFields != nullptr)
        if (const CNutritionRec* nutrition = FindStandardNutrition(sources.nutrition, pluNo))
            for (const CLabProp& field : *sources.nutritionFields)
                block.nutrition.emplace_back(field.m_name, FormatFixedPoint(field.m_decimals, '.',
                                                                            nutrition->GetFieldValue(field.m_fieldNo)));
}

std::uint16_t PrintWidthOf(const CLabProp& field)
{
    // Without a value list the print width is the field's own width. With one, it is the longest
    // text in the list, ignoring empty entries.
    if (field.m_values.empty()) return field.m_width;
    std::size_t widest = 0;
    for (const auto& [number, value] : field.m_values)
        if (value) widest = std::max(widest, value->m_text.size());
    return static_cast<std::uint16_t>(widest);
}

std::string PluFieldText(const CLabProp& field, const CPluDefRec& row, const PriceDecimalRules& rules,
                         FieldTextUse use)
{
    if (GetPluFieldType(field) == FieldText) return PluCodeText(field, row);
    // Time fields print with ':' between the whole part and the decimals.
    const char point = IsTimeField(field) ? ':' : '.';
    return ValueText(field, GetPluFieldValue(row, field), GetPluFieldDecimals(field, row, rules), point, field.m_width,
                     use);
}

const CRuxPriceRec* FindPriceMaster(const PluListSources& sources, std::size_t table, std::uint32_t pluNo)
{
    // A table index past the list, a missing record and a record not in use all give null.
    const CRuxPriceTb* prices = table < sources.priceMasters.size() ? sources.priceMasters[table] : nullptr;
    const CRuxPriceRec* record = prices != nullptr ? prices->FindPrice(pluNo) : nullptr;
    return record != nullptr && record->IsInUse() ? record : nullptr;
}

std::string PriceMasterFieldText(const CLabProp& priceField, const CRuxPriceRec& record, std::uint16_t printWidth)
{
    // The price master's text fields are its three codes.
    if (GetRuxPriceFieldType(priceField) == FieldText) return PriceMasterCodeText(priceField, record, printWidth);
    return ValueText(priceField, GetRuxPriceFieldValue(record.Bytes(), priceField), priceField.m_decimals, '.',
                     printWidth, FieldTextUse::Page);
}

}  // namespace varnel
