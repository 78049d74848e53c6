// The price master dialog's rules.
#include "settings/EditRuxPriceForm.h"

#include "db/plu/PluFieldAccess.h"
#include "db/site/FieldValueRange.h"
#include "db/text/PriceText.h"
#include "platform/TextFormat.h"
#include "platform/UserPrompt.h"

#include <algorithm>
#include <cstring>

namespace varnel {
namespace {

// A field's display order is its index in this array. Fields 1223, 1225, 1226, 1233 and 1238 are
// absent, so DisplayOrder gives them kUnordered.
constexpr std::uint16_t kDisplayOrder[] = {1211, 1200, 1202, 1205, 1201, 1212, 1228, 1220, 1213, 1206, 1227, 1207,
                                           1219, 1218, 1203, 1204, 1216, 1217, 1215, 1214, 1229, 1230, 1231, 1232,
                                           1208, 1209, 1210, 1221, 1222, 1224, 1235, 1236, 1237, 1234};
// This is greater than any index above (0 to 33), so unordered price fields sort after the listed
// ones, and kNotAPriceField after both.
constexpr std::uint32_t kUnordered = 9999;
constexpr std::uint32_t kNotAPriceField = 999999;

constexpr std::uint16_t kUnitPrice = 1200;
constexpr std::uint16_t kMarkdownPrice = 1201;
constexpr std::uint16_t kPopMessage = 1206;
constexpr std::uint16_t kExtraMessage = 1207;
constexpr std::uint16_t kTray = 1210;
constexpr std::uint16_t kSalesMode = 1211;
constexpr std::uint16_t kMarkdownFlag = 1212;
// Only RangeSuffix compares the flag with this value; GetDecimals asks IsPercentMarkdown with the
// default family instead.
constexpr std::uint8_t kPercentMarkdownFlag = 3;

// The texts the dialog keeps in the record itself: offset and most characters, a terminator after.
struct TextField {
    std::uint16_t fieldNo;
    std::size_t offset;
    std::size_t length;
};
// Each text is followed by one terminator byte: 1218 uses bytes 2 to 11 with its terminator at 12,
// 1219 uses bytes 14 to 17 and 18, and 1220 uses bytes 20 to 22 and 23. Bytes 0 and 1 are left to
// the in-use test.
constexpr TextField kTextFields[] = {{1218, 2, 10}, {1219, 14, 4}, {1220, 20, 3}};

const TextField* FindTextField(std::uint16_t fieldNo)
{
    const auto found = std::ranges::find(kTextFields, fieldNo, &TextField::fieldNo);
    return found == std::end(kTextFields) ? nullptr : found;
}

std::string ReadText(const EditRuxPriceForm::Record& record, const TextField& field)
{
    const auto* begin = reinterpret_cast<const char*>(record.data() + field.offset);
    // strnlen stops at the terminator or at the length, so a full field without a terminator still
    // gives at most length characters.
    return std::string(begin, strnlen(begin, field.length));
}

// The upper bound is at least m_min because std::clamp requires lo <= hi; a definition whose max
// is below its min clamps to m_min.
std::int32_t Clamp(const CLabProp& field, std::int32_t value) { return std::clamp(value, field.m_min, std::max(field.m_min, field.m_max)); }

}  // namespace

EditRuxPriceForm::EditRuxPriceForm(const Records& records, const RuxPriceDialogSite& site) : m_site(site), m_records(records)
{
    for (const auto& [key, definition] : site.definitions) {
        // Null definitions and those with m_display 0 are not shown.
        if (!definition || definition->m_display == 0) continue;
        const std::uint32_t order = DisplayOrder(definition->m_fieldNo);
        // Each field is inserted before the first one with a greater order, so fields with equal
        // orders keep the map's order; for example, 1211 (order 0) comes before 1200 (order 1).
        const auto at = std::ranges::find_if(m_fields, [order](const CLabProp& field) {
            return DisplayOrder(field.m_fieldNo) > order;
        });
        m_fields.insert(at, *definition);
    }
}

std::uint32_t EditRuxPriceForm::DisplayOrder(std::uint16_t fieldNo)
{
    if (fieldNo < 1200 || fieldNo > 1238) return kNotAPriceField;
    const auto found = std::ranges::find(kDisplayOrder, fieldNo);
    return found == std::end(kDisplayOrder) ? kUnordered : static_cast<std::uint32_t>(found - std::begin(kDisplayOrder));
}

EditRuxPriceForm::Layout EditRuxPriceForm::ComputeLayout(int frameHeight) const
{
    Layout layout;
    // The number of rows is half the fields, rounded up. With 7 fields there are 4 rows; fields 0
    // to 3 fill column 0 and fields 4 to 6 fill column 1.
    layout.rows = (m_fields.size() + 1) / 2;
    // At least 10 rows are assumed. With 220 units and up to 10 rows the pitch is 22 and the
    // controls are 20 high; with 12 rows the pitch is 18 and the controls are 18 high.
    const std::size_t divisor = layout.rows >= 10 ? layout.rows : 10;
    layout.pitch = frameHeight / static_cast<int>(divisor);
    layout.controlHeight = layout.pitch < 22 ? layout.pitch : 20;
    // With no fields the loop never runs, so the division by a rows value of 0 is never reached.
    for (std::size_t i = 0; i < m_fields.size(); ++i) layout.places.push_back({i / layout.rows, i % layout.rows});
    return layout;
}

std::string EditRuxPriceForm::GetLabel(const CLabProp& field)
{
    // An unnamed definition takes the message whose id is its field number.
    return field.m_name.empty() ? std::string(GetMessageText(field.m_fieldNo)) : field.m_name;
}

std::optional<int> EditRuxPriceForm::PickerButton(std::uint16_t fieldNo)
{
    switch (fieldNo) {
    case kPopMessage: return 130;
    case kExtraMessage: return 126;
    case kTray: return 129;
    default: return std::nullopt;
    }
}

std::size_t EditRuxPriceForm::GetTextLimit(const CLabProp& field)
{
    if (const TextField* text = FindTextField(field.m_fieldNo)) return text->length;
    // For example, width 6 with 2 decimals allows 7 characters, including the separator.
    return field.m_width + (field.m_decimals > 0 ? 1 : 0);
}

bool EditRuxPriceForm::IsTextField(std::uint16_t fieldNo) { return FindTextField(fieldNo) != nullptr; }

char EditRuxPriceForm::GetSeparator(std::uint16_t fieldNo) { return fieldNo == 1220 ? '/' : '.'; }

void EditRuxPriceForm::SetTab(std::size_t tab)
{
    // An out-of-range tab is ignored, so Current() always indexes a valid record.
    if (tab < kMasters) m_tab = tab;
}

// Tabs are shown from 1: tab 0 is titled with 1.
std::string EditRuxPriceForm::GetTabTitle(std::size_t tab) { return FormatMessage(kMsgTabTitle, int(tab + 1)); }

std::int32_t EditRuxPriceForm::ValueOf(std::uint16_t fieldNo) const
{
    // This searches every definition, including undisplayed ones, so hidden flags still set the
    // decimals; an undefined field reads as 0.
    for (const auto& [key, definition] : m_site.definitions)
        if (definition && definition->m_fieldNo == fieldNo) return GetRuxPriceFieldValue(Current(), *definition);
    return 0;
}

std::uint16_t EditRuxPriceForm::GetDecimals(const CLabProp& field) const
{
    if (field.m_fieldNo == kMarkdownPrice) {
        const auto flag = static_cast<std::uint8_t>(ValueOf(kMarkdownFlag));
        // The percent markdown check comes first, so the unit/fixed extra decimal never applies to
        // a percentage.
        if (IsPercentMarkdown(flag, m_site.defaultFamily)) return m_site.percentMarkdownDecimal ? 1 : 0;
        if (m_site.unitFixedPriceDecimal && IsExtraDecimalMarkdown(flag)) return field.m_decimals + 1;
    }
    if (field.m_fieldNo == kUnitPrice && m_site.unitFixedPriceDecimal && ValueOf(kSalesMode) == 0)
        return field.m_decimals + 1;
    return field.m_decimals;
}

std::string EditRuxPriceForm::GetText(const CLabProp& field) const
{
    if (const TextField* text = FindTextField(field.m_fieldNo)) return ReadText(Current(), *text);
    // Clamping affects only the text shown; the record keeps its stored value.
    return FormatFixedPoint(GetDecimals(field), GetSeparator(field.m_fieldNo),
                            Clamp(field, GetRuxPriceFieldValue(Current(), field)));
}

FieldChoices EditRuxPriceForm::GetChoices(const CLabProp& field) const
{
    return PropValueChoices(field, static_cast<std::uint16_t>(GetRuxPriceFieldValue(Current(), field)), m_site.chars);
}

std::vector<std::uint16_t> EditRuxPriceForm::FieldsShownAfterChange(std::uint16_t fieldNo)
{
    if (fieldNo == kSalesMode) return {fieldNo, kUnitPrice};
    if (fieldNo == kMarkdownFlag) return {fieldNo, kMarkdownPrice};
    return {fieldNo};
}

std::string EditRuxPriceForm::RangeSuffix(const CLabProp& field) const
{
    if (field.m_fieldNo == kMarkdownPrice && ValueOf(kMarkdownFlag) == kPercentMarkdownFlag)
        return GetDecimals(field) == 1 ? " (Min = 0, Max = 99.9)" : " (Min = 0, Max = 99)";
    return FormatText(" (Min = %ld, Max = %ld)", long{field.m_min}, long{field.m_max});
}

bool EditRuxPriceForm::UpdateFromEdit(const CLabProp& field, std::string_view text)
{
    if (const TextField* textField = FindTextField(field.m_fieldNo)) {
        const std::string typed(text.substr(0, std::min(text.size(), textField->length)));
        if (typed == ReadText(Current(), *textField)) return true;
        // All length+1 bytes, terminator included, are cleared first, so a shorter text leaves no
        // old characters; for example, "FIG" over "APPLES" leaves byte offset+3 at 0.
        std::fill_n(Current().begin() + static_cast<std::ptrdiff_t>(textField->offset), textField->length + 1, 0);
        std::ranges::copy(typed, Current().begin() + static_cast<std::ptrdiff_t>(textField->offset));
        m_modified = true;
        return true;
    }
    std::int32_t value = 0;
    // The typed text is parsed with the decimals that the current flags give, then checked against
    // the definition's min and max.
    if (!ParsePrice(text, GetDecimals(field), GetSeparator(field.m_fieldNo), value) || value < field.m_min ||
        value > field.m_max) {
        ShowMessageText(std::string(GetMessageText(kMsgValueOutOfRange)) + RangeSuffix(field));
        return false;
    }
    // An equal value leaves both the record and the modified flag untouched.
    if (value != GetRuxPriceFieldValue(Current(), field)) {
        m_modified = true;
        (void)SetRuxPriceFieldValue(Current(), field, value);
    }
    return true;
}

bool EditRuxPriceForm::UpdateFromCombo(const CLabProp& field, std::optional<std::size_t> selection)
{
    const CPropValue* value = GetSelectedPropValue(field, selection);
    if (value == nullptr) return false;
    if (value->m_number != GetRuxPriceFieldValue(Current(), field)) {
        m_modified = true;
        (void)SetRuxPriceFieldValue(Current(), field, value->m_number);
    }
    return true;
}

bool EditRuxPriceForm::IsInUse(std::size_t master) const
{
    // A master is in use while either of its first two bytes is nonzero.
    return m_records.at(master)[0] != 0 || m_records.at(master)[1] != 0;
}

bool EditRuxPriceForm::IsUsePriceEnabled() const
{
    std::size_t inUse = 0;
    for (std::size_t master = 0; master < kMasters; ++master)
        inUse += IsInUse(master) ? 1 : 0;
    // This is disabled only when the current master is in use and fewer than two masters are, so
    // the last master in use cannot be switched off; switching a master on is always allowed.
    return !(GetUsePrice() && inUse < 2);
}

void EditRuxPriceForm::SetUsePrice(bool on)
{
    if (!IsUsePriceEnabled()) return;
    // Clearing byte 1 makes the in-use state follow byte 0 alone.
    Current()[0] = on ? 1 : 0;
    Current()[1] = 0;
    m_modified = true;
}

std::vector<std::size_t> EditRuxPriceForm::GetCopySources() const
{
    std::vector<std::size_t> sources;
    for (std::size_t master = 0; master < kMasters; ++master)
        if (master != m_tab && IsInUse(master)) sources.push_back(master);
    return sources;
}

bool EditRuxPriceForm::IsCopyEnabled() const { return GetUsePrice() && !GetCopySources().empty(); }

bool EditRuxPriceForm::CopyFrom(std::size_t source)
{
    // The source cannot be the current master; the confirmation names it counted from 1.
    if (source >= kMasters || source == m_tab) return false;
    if (ShowMessageText(FormatMessage(kMsgCopyOver, int(source + 1)), MessageButtons::OkCancel,
                        MessageIcon::Question) != MessageAnswer::Ok)
        return false;
    // The whole record is copied, including its in-use bytes.
    Current() = m_records[source];
    m_modified = true;
    return true;
}

bool EditRuxPriceForm::Pick(std::uint16_t fieldNo, IRuxPricePickers& pickers)
{
    const auto field = std::ranges::find(m_fields, fieldNo, &CLabProp::m_fieldNo);
    // Only displayed fields of a master in use can be picked; a field with no picker leaves picked
    // empty and returns false.
    if (field == m_fields.end() || !AreFieldsEnabled()) return false;
    const auto current = static_cast<std::uint32_t>(GetRuxPriceFieldValue(Current(), *field));
    std::optional<std::uint32_t> picked;
    if (fieldNo == kPopMessage) picked = pickers.PickPopMessage(current);
    else if (fieldNo == kExtraMessage) picked = pickers.PickExtraMessage(current);
    else if (fieldNo == kTray) picked = pickers.PickTray(current);
    if (!picked) return false;
    (void)SetRuxPriceFieldValue(Current(), *field, static_cast<std::int32_t>(*picked));
    m_modified = true;
    return true;
}

}  // namespace varnel
