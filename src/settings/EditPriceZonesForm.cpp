// The price zone list's rules.
#include "settings/EditPriceZonesForm.h"

#include "db/text/DbcsString.h"
#include "platform/NumberEntry.h"
#include "platform/TextFormat.h"
#include "platform/UserPrompt.h"
#include "settings/SettingsListChanges.h"
#include "settings/PriceZone.h"
#include "settings/SettingsMessages.h"
#include "settings/UserSetupList.h"

namespace varnel {
namespace {

// The highest zone number an entry accepts; the range 1 to kMaxZone applies to both Add and Edit.
constexpr std::uint16_t kMaxZone = 9999;

std::string Detail(std::uint16_t id, const std::string& name)
{
    // The event line's detail text; for example, zone 7 named "North" gives " ID=7 : North".
    return FormatText(" ID=%d : %s", int{id}, name.c_str());
}

}  // namespace

// m_id holds the number as the text the entry shows, and m_number holds it as well, so GetId gives
// the zone's number before any Accept.
EditPriceZoneForm::EditPriceZoneForm(std::uint16_t id, std::string name, const CharRule& chars)
    : m_id(std::to_string(id)), m_name(std::move(name)), m_number(id), m_chars(chars)
{
}

bool EditPriceZoneForm::Accept()
{
    const auto id = ReadNumberInRange(m_id, 1, kMaxZone);
    // A number outside 1 to kMaxZone returns false before anything is written, so m_number and the
    // name keep their earlier values.
    if (!id) return false;
    m_number = static_cast<std::uint16_t>(*id);
    // The name is cut to kNameLimit under the site's character rule, which can split neither a
    // double-byte character nor the name's first 12 characters.
    m_name = std::string(DbcsLeft(m_name, kNameLimit, m_chars));
    return true;
}

EditPriceZonesForm::EditPriceZonesForm(CPriceZoneList& zones, SettingsListChanges& changes, const ISiteRules& rights,
                                       const CharRule& chars)
    : SettingsListForm(Rule::SetupPermissions, rights), m_zones(zones), m_changes(changes), m_chars(chars)
{
    Fill(0);
}

void EditPriceZonesForm::Fill(std::uint16_t selectedId)
{
    FieldChoices rows = m_zones.FillListBox(selectedId);
    SetRows(std::move(rows.items), rows.selected);
}

// This assumes the list's rows are in SortById order; at() throws for a row past the end.
std::uint16_t EditPriceZonesForm::IdAt(std::size_t row) const { return m_zones.SortById().at(row)->m_id; }

bool EditPriceZonesForm::RunEntry(EditPriceZoneForm& entry)
{
    // Without a UI this returns false at once; an empty name shows 31503, and the entry opens
    // again with what was typed.
    while (m_ui != nullptr && m_ui->RunPriceZoneEntry(entry)) {
        if (!entry.m_name.empty()) return true;
        ShowMessage(kMsgNoName);
    }
    return false;
}

void EditPriceZonesForm::Store(std::uint16_t id, const std::string& name)
{
    m_zones.SetZone(id, name);
    // Both adds and edits are logged as modifications.
    m_changes.Modified(kMsgPriceZoneLabel, Detail(id, name));
}

void EditPriceZonesForm::Add()
{
    if (!IsAddEnabled()) return;
    EditPriceZoneForm entry(m_chars);
    for (;;) {
        if (!RunEntry(entry)) return;
        // An entry repeats until its number is free; cancelling ends the add with nothing stored.
        if (!m_zones.IsDefined(entry.GetId())) break;
        ShowMessage(kMsgAddIdInUse);
    }
    Store(entry.GetId(), entry.m_name);
    Fill(entry.GetId());
}

void EditPriceZonesForm::EditRow(std::size_t row)
{
    const std::uint16_t oldId = IdAt(row);
    EditPriceZoneForm entry(oldId, m_zones.Find(oldId)->m_name, m_chars);
    for (;;) {
        if (!RunEntry(entry)) return;
        // Permission is checked after each accepted entry; refusing it ends the edit with nothing
        // stored.
        if (!CheckUserPermission(Rights(), kSetupTable, AccessUpdate, true)) return;
        if (entry.GetId() == oldId || !m_zones.IsDefined(entry.GetId())) break;
        ShowMessage(kMsgEditIdInUse);
    }
    // With an unchanged number, only the row's text is rewritten in place; for example, zone 7
    // "North" becomes "0007  North".
    if (entry.GetId() == oldId) {
        Store(oldId, entry.m_name);
        SetRow(row, FormatText("%04.4d  %s", int{oldId}, entry.m_name.c_str()));
        return;
    }
    // A new number removes the old zone before storing the new one, and the refill moves the row
    // to its sorted place.
    m_zones.RemoveZone(oldId);
    Store(entry.GetId(), entry.m_name);
    Fill(entry.GetId());
}

void EditPriceZonesForm::DeleteRow(std::size_t row)
{
    if (ShowMessage(kMsgDeleteZone, MessageButtons::YesNo, MessageIcon::Question) != MessageAnswer::Yes) return;
    const std::uint16_t id = IdAt(row);
    // The deletion is logged before RemoveZone, since Find would not find the zone afterwards.
    m_changes.Deleted(kMsgPriceZoneLabel, Detail(id, m_zones.Find(id)->m_name));
    m_zones.RemoveZone(id);
    RemoveRow(row);
}

}  // namespace varnel
