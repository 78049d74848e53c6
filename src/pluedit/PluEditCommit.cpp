// The PLU edit window's checks of each entry as its control is left.
#include "pluedit/PluEditForm.h"

#include "db/plu/PluFieldAccess.h"
#include "db/plu/PluFieldNumbers.h"
#include "db/site/FieldValueRange.h"
#include "db/text/PriceText.h"
#include "platform/UserPrompt.h"
#include "pluedit/PluEditMessages.h"
#include "settings/DeptCode.h"

#include <algorithm>
#include <charconv>

namespace varnel {
namespace {

using namespace plufield;

constexpr MessageId kMsgBadTime = 61261;
constexpr MessageId kMsgOddTare = 61271;
constexpr MessageId kMsgLimits = 31529;
constexpr MessageId kMsgToFixedPrice = 61277;
constexpr MessageId kMsgToWeight = 61334;
constexpr MessageId kMsgDeptGroup = 61405;
// The sales-mode values AskSalesMode compares; a tare asks for selling by weight only outside
// kByWeight and kThirdMode.
constexpr std::uint8_t kByWeight = 0;
constexpr std::uint8_t kFixedPrice = 1;
constexpr std::uint8_t kThirdMode = 2;
constexpr std::int32_t kWeightStep = 5;  // 0.005 in a weight of three decimals

// Pairs a text field with its row column and the most characters stored there.
struct TextField {
    std::uint16_t fieldNo;
    TextColumn column;
    std::size_t width;
};
constexpr std::array<TextField, 3> kTextFields{{{kRegCode, PluCol::RegCode, kRegCodeWidth},
                                                {kPosCode, PluCol::PosCode, kPosCodeWidth},
                                                {kPackType, PluCol::PackType, kPackTypeWidth}}};

// Linear search over the three text fields; null for any other text field, whose text CommitEdit
// then accepts without storing.
const TextField* FindTextField(std::uint16_t fieldNo)
{
    const auto found = std::ranges::find(kTextFields, fieldNo, &TextField::fieldNo);
    return found == kTextFields.end() ? nullptr : &*found;
}

// The weight fields that the US market rounds down to 0.005 steps when they have three decimals.
bool IsWeightField(std::uint16_t fieldNo)
{
    return fieldNo == kTare || fieldNo == kSecondTare || fieldNo == kUpperLimit || fieldNo == kLowerLimit;
}

// A time "h:mm" (or hhmm typed without the colon).
bool ParseTime(std::string_view text, std::int32_t& value)
{
    // Two decimals and a colon, so the minutes are the last two digits and the hours the rest, as
    // CheckFieldValue reads them.
    return ParsePrice(text, 2, ':', value);
}

}  // namespace

bool PluEditForm::CheckFieldValue(const CLabProp& definition, std::int32_t& value) const
{
    // Fields with a list of values pass unchecked.
    if (!definition.m_values.empty()) return true;
    const std::uint16_t fieldNo = definition.m_fieldNo;
    // With minutes as the last two digits, 2360 fails on 60 minutes and 2400 on 24 hours.
    if (IsTimeField(definition) && (value % 100 > 59 || value / 100 > 23)) return false;
    const std::uint16_t market = Setup().m_market;
    if (fieldNo == kTare && market != MarketUsa && market != MarketHongKong) {
        // Outside the US and Hong Kong an odd tare is rounded down to even, 7 becoming 6, with a
        // notice; the value is still accepted.
        if ((value & 1) != 0) {
            value &= ~1;
            ShowMessage(kMsgOddTare);
        }
    } else if (market == MarketUsa && IsWeightField(fieldNo) && GetFieldDecimals(definition) == 3 &&
               value % kWeightStep != 0) {
        // A US weight of 1.234, stored as 1234, becomes 1230.
        value -= value % kWeightStep;
        ShowMessage(kMsgWeightSteps);
    }
    // An upper limit not above the lower, or the reverse, is only warned about and can still be
    // stored.
    if ((fieldNo == kUpperLimit && value <= m_row.Get(PluCol::LowerLimit)) ||
        (fieldNo == kLowerLimit && value >= m_row.Get(PluCol::UpperLimit)))
        ShowMessage(kMsgLimits);
    if (FieldValueRange::Of(definition).Holds(value)) return true;
    // Clamped so the control can show a value within range while the entry is refused.
    value = std::clamp(value, definition.m_min, definition.m_max);
    return false;
}

void PluEditForm::ShowRangeMessage(const CLabProp& definition) const
{
    if (IsTimeField(definition)) {
        ShowMessage(kMsgBadTime);
        return;
    }
    // A percent markdown shows its percent limits, 99.9 with decimals and 99 without, instead of
    // the definition's range.
    if (definition.m_fieldNo == kMarkdownPrice && ShowsPercentMarkdown()) {
        const std::string text =
            std::string(GetMessageText(kMsgValueOutOfRange)) +
            (GetFieldDecimals(definition) != 0 ? " (Min = 0.0, Max = 99.9)" : " (Min = 0, Max = 99)");
        ShowFormattedMessage(kMsgValueOutOfRange, text);
        return;
    }
    FieldValueRange::Of(definition).ShowRefusal();
}

PluEditForm::FieldCommit PluEditForm::RefuseEntry(const CLabProp& definition, MessageId message)
{
    // A message id of 0 means the range message for the field.
    if (message != 0)
        ShowMessage(message);
    else
        ShowRangeMessage(definition);
    RequestFocus(definition.m_fieldNo);
    // The entry is refused, focus is asked back, and the field is shown again.
    return {false, {definition.m_fieldNo}};
}

PluEditForm::FieldCommit PluEditForm::CommitEdit(const PluFieldControl& control, std::string_view text)
{
    const CLabProp& definition = *control.definition;
    const std::uint16_t fieldNo = definition.m_fieldNo;
    // Text fields are always accepted; only the three known ones store their text, cut to the
    // field's width.
    if (GetPluFieldType(definition) == FieldText) {
        if (const TextField* field = FindTextField(fieldNo)) {
            // With a width of 4, "12345" is stored as "1234".
            const std::string_view kept = text.substr(0, std::min(text.size(), field->width));
            if (kept != m_row.Get(field->column)) {
                m_row.Set(field->column, kept);
                m_site.document.pluChanged = true;
            }
        }
        return {true, {fieldNo}};
    }
    const std::int32_t stored = GetFieldValue(definition);
    const std::uint16_t decimals = GetFieldDecimals(definition);
    std::int32_t value = 0;
    const bool parsed = IsTimeField(definition) ? ParseTime(text, value)
                                                : ParsePrice(text, decimals, GetSeparator(control), value);
    if (!parsed) return RefuseEntry(definition, kMsgNotNumeric);
    // An unchanged number is accepted without checks or messages.
    if (value == stored) return {true, {fieldNo}};
    bool valid = CheckFieldValue(definition, value);
    // A percent markdown may not exceed 99, or 999 with decimals, that is 99.9.
    if (valid && fieldNo == kMarkdownPrice && ShowsPercentMarkdown()) valid = value <= (decimals != 0 ? 999 : 99);
    if (!valid) return RefuseEntry(definition, 0);
    SetFieldValue(definition, value);
    m_site.document.pluChanged = true;
    FieldCommit commit{true, {fieldNo}};
    // May switch the sales mode and add fields to show again.
    AskSalesMode(definition, value, commit);
    return commit;
}

// A fixed weight suggests selling by fixed price, a tare selling by weight.
void PluEditForm::AskSalesMode(const CLabProp& definition, std::int32_t value, FieldCommit& commit)
{
    // A zero value or a form without a sales-mode control asks nothing.
    if (value == 0 || m_salesMode == nullptr) return;
    const std::int32_t mode = GetShownValue(*m_salesMode);
    std::optional<std::pair<MessageId, std::uint8_t>> question;
    // The field numbers differ, so at most one question is set; each pairs its message with the
    // mode a Yes stores.
    if (definition.m_fieldNo == kFixedWeight && mode != kFixedPrice) question.emplace(kMsgToFixedPrice, kFixedPrice);
    if (definition.m_fieldNo == kTare && mode != kByWeight && mode != kThirdMode) question.emplace(kMsgToWeight, kByWeight);
    if (!question || ShowMessage(question->first, MessageButtons::YesNo, MessageIcon::Question) != MessageAnswer::Yes)
        return;
    SetFieldValue(*m_salesMode->definition, question->second);
    commit.shownAgain.push_back(kSalesMode);
    // The sales mode and unit price are shown again after a Yes.
    commit.shownAgain.push_back(kUnitPrice);  // its decimals follow the sales mode
}

PluEditForm::FieldCommit PluEditForm::CommitCombo(const PluFieldControl& control, std::optional<std::size_t> selection)
{
    const CLabProp& definition = *control.definition;
    const CPropValue* chosen = GetSelectedPropValue(definition, selection);
    // No selection or the same number is accepted with nothing to show again.
    if (chosen == nullptr || chosen->m_number == GetFieldValue(definition)) return {true, {}};
    SetFieldValue(definition, chosen->m_number);
    m_site.document.pluChanged = true;
    // The fields whose decimals follow this one show again; the first takes the focus.
    switch (definition.m_fieldNo) {
    case kMarkdownFlag: RequestFocus(kMarkdownPrice); return {true, {kMarkdownPrice}};
    case kExpiryTimeFlag: RequestFocus(kExpiryTime); return {true, {kExpiryTime}};
    case kSalesMode: return {true, {kUnitPrice}};
    default: return {true, {}};
    }
}

bool PluEditForm::CommitPluNumber(std::string_view text)
{
    std::uint32_t number = 0;
    // The whole text must be digits; trailing characters or empty text count as not numeric.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    const std::uint32_t maxPlu = Setup().m_maxPluNo;
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        ShowMessage(kMsgNotNumeric);
    else if (number < 1 || number > maxPlu)
        FieldValueRange{1, static_cast<std::int32_t>(maxPlu)}.ShowRefusal();
    else if (!m_site.rules.IsPluNumberAllowed(number))
        ShowMessage(kMsgProhibitedPlu);
    else {
        // Only the number is changed here; the PLU is marked changed when it differs.
        if (number != m_current) {
            m_current = number;
            m_site.document.pluChanged = true;
        }
        return true;
    }
    // Every refusal sends the focus back to the PLU number.
    RequestFocus(kPluNumber);
    return false;
}

void PluEditForm::CommitActiveState(bool activeSelected)
{
    // Only the radio buttons are committed here.
    if (GetActiveMode() != ActiveMode::Radios) return;
    const bool inactive = !activeSelected;
    // Nothing changes when the chosen state already matches IsActive.
    if (inactive == !IsActive()) return;
    m_row.SetCtrlFlag(1, inactive);
    m_site.document.pluChanged = true;
}

bool PluEditForm::CheckDeptGroup()
{
    const PluFieldControl* department = FindControl(kDepartment);
    // Without a department combo, every department and group pair passes.
    if (department == nullptr || department->kind != PluControlKind::DeptCombo) return true;
    if (m_site.deptCodes.HasGroup(m_row.Get(PluCol::Dept), m_row.Get(PluCol::Group))) return true;
    ShowMessage(kMsgDeptGroup);
    // Focus goes to the group when it has a control, otherwise to the department.
    RequestFocus(FindControl(kGroup) != nullptr ? kGroup : kDepartment);
    return false;
}

// The request is returned and cleared, so each one is taken only once.
std::optional<int> PluEditForm::TakeFocusRequest() { return std::exchange(m_focusRequest, std::nullopt); }

}  // namespace varnel
