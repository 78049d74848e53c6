#include "reports/PluListBlock.h"

#include "db/plu/DBComTb.h"
#include "db/plu/PluDefRec.h"
#include "db/text/DescText.h"
#include "reports/ReportFormat.h"
#include "scaledata/NutritionTb.h"

#include <algorithm>

namespace varnel {
namespace {

constexpr std::uint16_t kRegCodeField = 1011;
constexpr std::uint16_t kPosCodeField = 1026;
constexpr std::uint16_t kPackTypeField = 1086;
constexpr std::size_t kRegCodeChars = 4;
constexpr std::size_t kPosCodeChars = 13;
constexpr std::size_t kPackTypeChars = 3;

struct MessageRef {
    const CDBComTb* table;
    std::uint32_t number;
};

MessageRef ExtraMessageOf(const PluListSources& sources, const CPluDefRec& row)
{
    return {sources.extraMessages, static_cast<std::uint32_t>(row.Get(PluCol::Message7))};
}

MessageRef CouponOf(const PluListSources& sources, const CPluDefRec& row, std::uint32_t pluNo)
{
    const std::uint32_t number = sources.couponByPluNumber ? pluNo : static_cast<std::uint32_t>(row.Get(PluCol::Coupon));
    return {sources.coupons, number};
}

const CDBRecord* Find(const MessageRef& ref)
{
    return ref.table != nullptr && ref.number != 0 ? ref.table->FindRecord(ref.number) : nullptr;
}

std::size_t LineCount(const MessageRef& ref)
{
    const CDBRecord* record = Find(ref);
    return record != nullptr ? ref.table->CountDescLines(*record) : 0;
}

std::vector<std::string> LinesOf(const MessageRef& ref, const CharRule& chars)
{
    std::vector<std::string> lines;
    const CDBRecord* record = Find(ref);
    if (record == nullptr) return lines;
    const std::size_t count = ref.table->CountDescLines(*record);
    std::size_t position = 0;
    while (lines.size() < count) {
        DescLine line;
        position = ref.table->GetDescLine(*record, position, kPluListLineChars, line, chars);
        lines.push_back(std::move(line.text));
        if (position == 0) break;
    }
    return lines;
}

std::size_t NutritionValueCount(const PluListSources& sources, std::uint32_t pluNo)
{
    if (sources.nutritionFields == nullptr || FindStandardNutrition(sources.nutrition, pluNo) == nullptr) return 0;
    return sources.nutritionFields->size();
}

// The rightmost `width` characters of a text longer than that.
std::string Rightmost(std::string_view text, std::size_t width)
{
    return std::string(text.size() > width ? text.substr(text.size() - width) : text);
}

std::string CodeText(const CLabProp& field, const CPluDefRec& row)
{
    switch (field.m_fieldNo) {
    case kRegCodeField: return std::string(row.Get(PluCol::RegCode).substr(0, kRegCodeChars));
    case kPackTypeField: return std::string(row.Get(PluCol::PackType).substr(0, kPackTypeChars));
    case kPosCodeField: {
        const std::string_view code = row.Get(PluCol::PosCode).substr(0, kPosCodeChars);
        return field.m_width < kPosCodeChars ? Rightmost(code, field.m_width) : std::string(code);
    }
    default: return {};
    }
}

}  // namespace

const CNutritionRec* FindStandardNutrition(const CNutritionTb* table, std::uint32_t pluNo)
{
    return table != nullptr ? dynamic_cast<const CNutritionRec*>(table->FindNutrition(pluNo)) : nullptr;
}

std::size_t PluListRowCount(const PluListSources& sources, const CPluDefRec& row, std::uint32_t pluNo,
                            const PluListOptions& options)
{
    std::size_t rows = 1;
    if (options.fullText) {
        rows = CountDescLines(row.GetDesc());
        if (options.extraMsg) rows += LineCount(ExtraMessageOf(sources, row));
        if (options.coupon) rows += LineCount(CouponOf(sources, row, pluNo));
        if (options.nutrition) rows += (NutritionValueCount(sources, pluNo) + 1) / 2;
        rows = std::max<std::size_t>(rows, 1);
    }
    if (options.zoneRows > 0) rows = std::max(rows, options.zoneRows + 1);
    return rows;
}

PluListBlock ReadPluListBlock(const PluListSources& sources, const CPluDefRec& row, std::uint32_t pluNo,
                              const PluListOptions& options)
{
    PluListBlock block;
    const std::string_view desc = row.GetDesc();
    const std::size_t lines = std::max<std::size_t>(CountDescLines(desc), 1);
    for (std::size_t n = 0; n < lines; ++n) block.description.push_back(ExtractDescLine(desc, n, kPluListLineChars, sources.chars));
    if (options.extraMsg) block.message = LinesOf(ExtraMessageOf(sources, row), sources.chars);
    if (options.coupon) block.coupon = LinesOf(CouponOf(sources, row, pluNo), sources.chars);
    if (options.nutrition && sources.nutritionFields != nullptr)
        if (const CNutritionRec* nutrition = FindStandardNutrition(sources.nutrition, pluNo)) {
            const StandardNutrition values = nutrition->GetValues();
            for (const CLabProp& field : *sources.nutritionFields)
                block.nutrition.emplace_back(field.m_name,
                                             FormatFixedPoint(field.m_decimals, '.', values.GetField(field.m_fieldNo)));
        }
    return block;
}

std::uint16_t PrintWidthOf(const CLabProp& field)
{
    if (field.m_values.empty()) return field.m_width;
    std::size_t widest = 0;
    for (const auto& [number, value] : field.m_values)
        if (value) widest = std::max(widest, value->m_text.size());
    return static_cast<std::uint16_t>(widest);
}

std::string PluFieldText(const CLabProp& field, const CPluDefRec& row, const PriceDecimalRules& rules,
                         FieldTextUse use)
{
    if (GetPluFieldType(field) == FieldText) return CodeText(field, row);
    const std::int32_t value = GetPluFieldValue(row, field);
    if (!field.m_values.empty()) {
        const auto found = field.m_values.find(static_cast<std::uint16_t>(value));
        if (found != field.m_values.end() && found->second) return found->second->m_text;
        return std::to_string(value);
    }
    const std::uint16_t decimals = GetPluFieldDecimals(field, row, rules);
    const char point = IsTimeField(field) ? ':' : '.';
    if (use == FieldTextUse::Export) return FormatFixedPoint(decimals, point, value);
    return FormatRightAligned(decimals, point, value, field.m_width);
}

}  // namespace varnel
