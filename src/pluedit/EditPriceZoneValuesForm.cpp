/*
 * Backs the popup that edits one PLU field once per price zone. The constructor builds the row
 * list once: zone 0 for the PLU's own value, then every zone in the order SortById gives. It also
 * loads the stored zone entries once. A shown row index is offset by m_first to reach that list,
 * so scrolling changes which zone every row method reads. Row text, choices and commits all read
 * through PluEditForm::GetZoneValue with those stored entries, and a commit writes back through
 * SetZoneValue. Place sizes the popup from the shown row count and from whether a drop button and
 * scroll bar are needed.
 */
#include "pluedit/EditPriceZoneValuesForm.h"

#include "db/plu/PluFieldAccess.h"
#include "db/text/PriceText.h"
#include "platform/Messages.h"
#include "platform/TextFormat.h"
#include "pluedit/NumEditFilter.h"
#include "pluedit/PluEditForm.h"
#include "pluedit/PluEditMessages.h"
#include "settings/PriceZone.h"

#include <algorithm>

namespace varnel {
namespace {

// Paging moves the first shown row by seven against eight visible rows, so one row of the old page
// stays in view.
constexpr std::size_t kPageStep = 7;
// Subtracted from the control's left edge as is, without going through FormUnits.
constexpr int kPlacedLeftOfControl = 20;  // pixels

}  // namespace

EditPriceZoneValuesForm::EditPriceZoneValuesForm(PluEditForm& plu, const CLabProp& definition)
    : m_plu(plu), m_definition(definition), m_stored(plu.LoadFieldZoneValues(definition.m_fieldNo))
{
    // Row 0 is always zone 0, the PLU's own value, whatever the zone list holds.
    m_zones.push_back(0);
    for (const CPriceZone* zone : plu.GetZoneList().SortById()) m_zones.push_back(zone->m_id);
}

std::string EditPriceZoneValuesForm::GetRowLabel(std::size_t shown) const
{
    const std::uint16_t zone = GetZone(shown);
    std::string name(GetMessageText(kMsgDefaultZone));
    if (zone != 0) {
        const auto sorted = m_plu.GetZoneList().SortById();
        // A zone id that is no longer in the list leaves the name empty rather than failing.
        const auto found = std::ranges::find(sorted, zone, [](const CPriceZone* entry) { return entry->m_id; });
        name = found != sorted.end() ? (*found)->m_name : std::string();
    }
    // The precision pads the zone number to two digits: zone 7 with name "North" gives "07
    // North".
    return FormatText("%02.2d  %s", static_cast<int>(zone), name.c_str());
}

// A field with listed values is edited through a combo; one without is edited as text.
bool EditPriceZoneValuesForm::IsCombo() const { return !m_definition.m_values.empty(); }

std::int32_t EditPriceZoneValuesForm::RowValue(std::size_t shown) const
{
    return m_plu.GetZoneValue(m_definition, GetZone(shown), m_stored);
}

FieldChoices EditPriceZoneValuesForm::GetRowChoices(std::size_t shown) const
{
    // The row value is narrowed to 16 bits to pick the current choice.
    return PropValueChoices(m_definition, static_cast<std::uint16_t>(RowValue(shown)),
                            m_plu.Editor().GetSettings().chars);
}

std::string EditPriceZoneValuesForm::GetRowText(std::size_t shown) const
{
    std::int32_t value = RowValue(shown);
    // The clamp is applied only to a valid range, because std::clamp with max below min is
    // undefined; such a definition shows the raw value.
    if (m_definition.m_max >= m_definition.m_min) value = std::clamp(value, m_definition.m_min, m_definition.m_max);
    return FormatFixedPoint(m_plu.GetFieldDecimals(m_definition), '.', value);
}

char EditPriceZoneValuesForm::GetSeparator() const { return NumEditSeparator(m_definition); }

std::size_t EditPriceZoneValuesForm::GetTextLimit() const { return PluFieldTextLimit(m_definition); }

bool EditPriceZoneValuesForm::CommitRowEdit(std::size_t shown, std::string_view text)
{
    const std::int32_t old = RowValue(shown);
    std::int32_t value = 0;
    // Text that does not parse, or gives the value already shown, returns true with no check and
    // no store, so leaving an untouched row never raises a range message.
    if (!ParsePrice(text, m_plu.GetFieldDecimals(m_definition), GetSeparator(), value) || value == old) return true;
    // Cleared again on both paths before the result is returned.
    m_busy = true;
    const bool valid = m_plu.CheckFieldValue(m_definition, value);
    if (valid)
        m_plu.SetZoneValue(m_definition, GetZone(shown), value);
    else
        m_plu.ShowRangeMessage(m_definition);
    m_busy = false;
    return valid;
}

void EditPriceZoneValuesForm::CommitRowCombo(std::size_t shown, std::optional<std::size_t> selection)
{
    const CPropValue* chosen = GetSelectedPropValue(m_definition, selection);
    // No selection, or the value already stored, writes nothing.
    if (chosen != nullptr && chosen->m_number != RowValue(shown))
        m_plu.SetZoneValue(m_definition, GetZone(shown), chosen->m_number);
}

bool EditPriceZoneValuesForm::OnScroll(Scroll action, std::size_t thumb)
{
    // Without a scroll bar every row already shows, so no action moves anything.
    if (!HasScrollBar()) return false;
    // Example: 12 zones plus the default give 13 rows and last = 5. From 3, PageDown gives 5
    // because 10 is not below 5, and PageUp gives 0 because 3 is not above 7.
    const std::size_t last = GetLastPosition();
    std::size_t position = m_first;
    switch (action) {
    case Scroll::LineUp: position = position > 0 ? position - 1 : 0; break;
    case Scroll::LineDown: position = std::min(position + 1, last); break;
    case Scroll::PageUp: position = position > kPageStep ? position - kPageStep : 0; break;
    case Scroll::PageDown: position = position + kPageStep < last ? position + kPageStep : last; break;
    case Scroll::Thumb: position = std::min(thumb, last); break;
    case Scroll::Top: position = 0; break;
    case Scroll::Bottom: position = last; break;
    }
    // False when clamping left the position unchanged, so the caller repaints nothing.
    if (position == m_first) return false;
    m_first = position;
    return true;
}

FormRect EditPriceZoneValuesForm::Place(const FormRect& control, const FormRect& workArea, const FormUnits& units) const
{
    // The constant 10 is the gap between the label and input widths, in dialog units.
    int width = units.X(kMargin + kLabelWidth + 10 + kInputWidth + kMargin);
    if (IsCombo()) width += units.X(kRowPitch);  // the drop button
    if (HasScrollBar()) width += units.X(kScrollBarWidth);
    // Eight rows give 8 * 15 + 10 = 130 dialog units.
    const int height = units.Y(static_cast<int>(GetShownRowCount()) * kRowPitch + 10);
    int left = control.left - kPlacedLeftOfControl;
    int top = control.top;
    // The right edge is pulled inside the work area first, then the left edge is pushed to at
    // least the work area's left and 0. In a work area 0..800 with width 300 and control.left 700,
    // left is 680 and becomes 500. A popup wider than the area keeps its left edge.
    left = std::max({std::min(left, workArea.right - width), workArea.left, 0});
    top = std::max({std::min(top, workArea.bottom - height), workArea.top, 0});
    return {left, top, left + width, top + height};
}

}  // namespace varnel
