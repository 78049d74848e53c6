// "Change Prices" per price zone.
#include "pluedit/ChangeZonePriceForm.h"

#include "db/plu/PluDefTb.h"
#include "db/plu/PluFieldAccess.h"
#include "db/plu/PluFieldNumbers.h"
#include "db/plu/PluPriceZoneTb.h"
#include "db/plu/PriceChangeLog.h"
#include "db/store/StoreFailure.h"
#include "platform/TextFormat.h"
#include "pluedit/PluEditMessages.h"
#include "settings/AppEventLog.h"
#include "settings/PriceZone.h"

#include <algorithm>

namespace varnel {
namespace {

// Page step passed to ScrollPosition for page scrolling.
constexpr int kPage = 5;

// Linear search for the first entry matching both field and zone. Null when none matches.
const PriceZoneEntry* FindEntry(const PriceZoneEntries& entries, std::uint16_t fieldNo, std::uint16_t zone)
{
    const auto found =
        std::ranges::find_if(entries, [&](const PriceZoneEntry& e) { return e.fieldNo == fieldNo && e.zone == zone; });
    return found != entries.end() ? &*found : nullptr;
}

}  // namespace

// Zones are kept sorted by id. When the site's zone lies beyond the first six rows, the view
// scrolls so that it shows, capped at the last scroll position. For example, with 10 zones and the
// site zone at index 8, GetScrollLast is 4, so m_first = min(8, 4) = 4 and the zone appears in row
// 4.
ChangeZonePriceForm::ChangeZonePriceForm(ChangePricesSite site, const CPriceZoneList& zones,
                                         std::uint16_t sitePriceZone)
    : ChangePricesForm(std::move(site)), m_sitePriceZone(sitePriceZone),
      m_flagDefinition(FindPluFieldDefAny(plufield::kMarkdownFlag, Site().plus.GetRoles().Fields())),
      m_field(AmountFieldOf(EditedField()))
{
    for (const CPriceZone* zone : zones.SortById()) m_zones.push_back({zone->m_id, zone->m_name});
    const auto own = std::ranges::find(m_zones, sitePriceZone, &Zone::id);
    const auto index = static_cast<int>(own - m_zones.begin());
    if (sitePriceZone != 0 && own != m_zones.end() && index >= static_cast<int>(kVisibleRows))
        m_first = std::min(index, GetScrollLast());
}

std::uint16_t ChangeZonePriceForm::EditedField() const
{
    return IsMarkdown() ? plufield::kMarkdownPrice : plufield::kUnitPrice;
}

// Scrolling is enabled only with more than kVisibleRows zones, so the unsigned subtraction cannot
// wrap.
int ChangeZonePriceForm::GetScrollLast() const
{
    return IsScrollEnabled() ? static_cast<int>(m_zones.size() - kVisibleRows) : 0;
}

void ChangeZonePriceForm::OnScroll(ScrollAction action, int thumb)
{
    if (!IsScrollEnabled()) return;
    m_first = ScrollPosition(m_first, action, GetScrollLast(), kPage, thumb);
    Fill();
}

// The Default amount is used when there is no site zone, and also when the site zone's row is
// scrolled out of view.
int ChangeZonePriceForm::FirstAmount() const
{
    if (m_sitePriceZone == 0) return kDefaultAmount;
    for (std::size_t row = 0; row < kVisibleRows; ++row)
        if (ZoneOfRow(static_cast<int>(row)) == m_sitePriceZone) return kAmounts[row];
    return kDefaultAmount;
}

// Row -1 stands for zone 0, the Default. Other rows are offset by m_first. A negative row other
// than -1, or an index past the last zone, gives none.
std::optional<std::uint16_t> ChangeZonePriceForm::ZoneOfRow(int row) const
{
    if (row == kDefaultRow) return std::uint16_t{0};
    const std::size_t index = static_cast<std::size_t>(m_first) + static_cast<std::size_t>(row);
    if (row < 0 || index >= m_zones.size()) return std::nullopt;
    return m_zones[index].id;
}

// Precedence for a zone: pending entry, then stored entry, then the PLU's own field. Zone 0 always
// reads the PLU's own field, which in m_plu carries the Default edits. So a zone with no value of
// its own follows a new Default.
std::int32_t ChangeZonePriceForm::ValueIn(const CPluDefRec& plu, std::uint16_t fieldNo, std::uint16_t zone,
                                          const PriceZoneEntries* pending) const
{
    if (zone != 0) {
        if (const PriceZoneEntry* entry = pending ? FindEntry(*pending, fieldNo, zone) : nullptr) return entry->value;
        if (const PriceZoneEntry* entry = FindEntry(m_stored, fieldNo, zone)) return entry->value;
    }
    return GetPluFieldValue(plu, fieldNo);
}

// Sales Mode comes only from stored values, since it is not edited here. The flag includes pending
// new flags, so changing a zone's flag changes that zone's decimals.
std::uint16_t ChangeZonePriceForm::DecimalsIn(std::uint16_t zone) const
{
    const auto salesMode = static_cast<std::uint8_t>(ValueIn(*m_plu, plufield::kSalesMode, zone, nullptr));
    const auto flag = static_cast<std::uint8_t>(ValueIn(*m_plu, plufield::kMarkdownFlag, zone, &m_newFlags));
    return PriceDecimals(m_field.decimals, salesMode, flag);
}

// All per-PLU state is reset first. m_plu is the edited copy, and m_original is kept for the log's
// before values. The load results are ignored, so a zone whose entries fail to load shows the
// Default.
void ChangeZonePriceForm::Show(const CPluDefRec* row)
{
    m_plu.reset();
    m_original.reset();
    m_stored.clear();
    m_newValues.clear();
    m_newFlags.clear();
    m_changed = false;
    if (row) {
        m_plu = *row;
        m_original = *row;
        if (CPluPriceZoneTb* zones = Site().plus.GetPriceZoneTable()) {
            // Sales Mode and the flag are loaded with the edited field because DecimalsIn and the
            // flag rows need their zone values.
            std::vector<std::uint16_t> fields{EditedField(), plufield::kSalesMode};
            if (IsMarkdown()) fields.push_back(plufield::kMarkdownFlag);
            for (const std::uint16_t field : fields) {
                PriceZoneEntries loaded;
                (void)zones->LoadFieldEntries(row->GetKey(), field, loaded);
                m_stored.insert(m_stored.end(), loaded.begin(), loaded.end());
            }
        }
    }
    Fill();
}

void ChangeZonePriceForm::Fill()
{
    // A zone row's flag is editable only when the flag field is itself a price zone field. The
    // Default row's flag is editable in every markdown dialog.
    const bool flagsByZone =
        IsMarkdown() && IsPriceZoneField(Site().plus.GetRoles().Fields(), plufield::kMarkdownFlag);
    const auto fill = [&](Row& shown, std::optional<std::uint16_t> zone) {
        // Rows past the last zone stay blank and disabled.
        shown = Row{};
        if (!zone) return;
        // A nonzero zone comes from ZoneOfRow and so is always in m_zones, so the found iterator
        // can be dereferenced.
        shown.label = *zone == 0 ? std::string(GetMessageText(kMsgDefaultZone))
                                 : std::ranges::find(m_zones, *zone, &Zone::id)->name;
        if (!m_plu) return;
        shown.amount = FormatFixedPoint(DecimalsIn(*zone), '.', ValueIn(*m_plu, EditedField(), *zone, &m_newValues));
        if (IsMarkdown() && m_flagDefinition)
            shown.flag = PropValueChoices(
                *m_flagDefinition,
                static_cast<std::uint16_t>(ValueIn(*m_plu, plufield::kMarkdownFlag, *zone, &m_newFlags)),
                Site().plus.GetRoles().Text().chars);
        // With a site zone set, only that zone's row can be edited; the Default row cannot be
        // edited then either.
        shown.enabled = m_sitePriceZone == 0 || *zone == m_sitePriceZone;
        shown.flagEnabled = shown.enabled && IsMarkdown() && (*zone == 0 || flagsByZone);
    };
    fill(m_default, std::uint16_t{0});
    for (std::size_t row = 0; row < kVisibleRows; ++row) fill(m_rows[row], ZoneOfRow(static_cast<int>(row)));
}

bool ChangeZonePriceForm::OnAmountKillFocus(int row, std::string_view text)
{
    const std::optional<std::uint16_t> zone = ZoneOfRow(row);
    // Rows past the zones, or no PLU shown, accept the text without reading it.
    if (!zone || !m_plu) return true;
    // kAmounts.at throws for a row outside 0 to 5.
    const int control = row == kDefaultRow ? kDefaultAmount : kAmounts.at(static_cast<std::size_t>(row));
    const std::uint16_t decimals = DecimalsIn(*zone);
    // `shown` includes pending edits, so retyping a pending value is not a change and is not
    // range-checked again.
    const std::int32_t shown = ValueIn(*m_plu, EditedField(), *zone, &m_newValues);
    const TypedAmount typed = m_field.Read(text, decimals, shown);
    if (typed.refusal != 0) {
        // Fill shows the previous value again before the refusal, so a refused text is never kept.
        Fill();
        return RefuseAmount(control, m_field, typed.refusal);
    }
    const std::int32_t value = typed.value;
    const auto flag = static_cast<std::uint8_t>(ValueIn(*m_plu, plufield::kMarkdownFlag, *zone, &m_newFlags));
    if (IsMarkdown() && !CheckPercentage(flag, value, decimals, control)) {
        Fill();
        return false;
    }
    // A Default edit goes into m_plu and shows in every zone without a value of its own. A zone
    // edit becomes a pending entry. A value equal to `shown` records nothing.
    if (value != shown) {
        m_changed = true;
        if (*zone == 0)
            (void)SetPluFieldValue(*m_plu, EditedField(), value);
        else
            SetZoneEntry(EditedField(), *zone, value, m_newValues);
    }
    Fill();
    return true;
}

void ChangeZonePriceForm::OnFlagChange(int row, std::optional<std::size_t> selection)
{
    const std::optional<std::uint16_t> zone = ZoneOfRow(row);
    // Without a flag definition, or with no resolvable selection, the flag stays as it is.
    const CPropValue* chosen = m_flagDefinition ? GetSelectedPropValue(*m_flagDefinition, selection) : nullptr;
    if (!zone || !m_plu || !chosen) return;
    if (chosen->m_number != ValueIn(*m_plu, plufield::kMarkdownFlag, *zone, &m_newFlags)) {
        m_changed = true;
        if (*zone == 0)
            (void)SetPluFieldValue(*m_plu, plufield::kMarkdownFlag, chosen->m_number);
        else
            SetZoneEntry(plufield::kMarkdownFlag, *zone, chosen->m_number, m_newFlags);
    }
    Fill();
}

// Only m_changed decides whether to store. All pending zone values and flags are passed in one
// call. When the PLU is open in the editor, the edits are left unstored and Show drops them when
// another PLU is shown.
bool ChangeZonePriceForm::Apply()
{
    if (!m_changed) return true;
    const CPluDefRec* row = CurrentRow();
    if (!row || !m_plu) return Refuse(FirstAmount(), kMsgDatabaseError);
    const std::uint32_t plu = GetCurrentPlu();
    if (IsBeingEdited(plu)) return true;
    const CPluDefRec original = *m_original;
    bool stored = false;
    (void)(IsMarkdown()
               ? Site().plus.ChangeMarkdownWithZones(plu, m_plu->Get(PluCol::MarkPrice), m_plu->Get(PluCol::MarkFlag),
                                                     Site().send, true, m_newFlags, m_newValues, &stored)
               : Site().plus.ChangePriceWithZones(plu, m_plu->Get(PluCol::UnitPrice), Site().send, true, m_newValues,
                                                  &stored));
    // The edits are kept on failure, so the user can try again or leave.
    if (!stored) return RefuseStoreFailure(FirstAmount());
    LogChange(original);
    // m_changed is cleared only after logging, so a later Apply (OK after Next) does not store
    // again.
    m_changed = false;
    ChangeDone(*CurrentRow());
    return true;
}

// First one line with the PLU's old and new Default, plus the new flag for markdowns, then a
// continuation line for each zone whose value differs. `before` uses only the values stored when
// the PLU was shown. So a changed Default also logs every zone that has no value of its own.
void ChangeZonePriceForm::LogChange(const CPluDefRec& original) const
{
    const IEventLog& events = Site().plus.GetRoles().log;
    const long plu = static_cast<long>(GetCurrentPlu());
    const std::string desc = PriceChangeLogName(original, Site().plus.GetRoles().Text().chars);
    const std::uint16_t field = EditedField();
    events.WriteEvent(EventPriceChange,
                      IsMarkdown() ? FormatMessage(kMsgMarkdownChange, plu, static_cast<int>(m_plu->Get(PluCol::MarkFlag)),
                                                   long{original.Get(PluCol::MarkPrice)},
                                                   long{m_plu->Get(PluCol::MarkPrice)}, desc.c_str())
                                   : FormatMessage(kMsgPriceChange, plu, long{original.Get(PluCol::UnitPrice)},
                                                   long{m_plu->Get(PluCol::UnitPrice)}, desc.c_str()));
    for (const Zone& zone : m_zones) {
        const std::int32_t before = ValueIn(original, field, zone.id, nullptr);
        const std::int32_t after = ValueIn(*m_plu, field, zone.id, &m_newValues);
        if (before != after)
            events.WriteEvent(EventContinuation, FormatMessage(kMsgZoneChange, static_cast<short>(zone.id),
                                                               long{before}, long{after}));
    }
}

}  // namespace varnel
