// The PLU list's commands: rights, new, edit, prices and the active switch.
#include "app/PluListViewForm.h"


#include "db/plu/PluDatabase.h"
#include "db/plu/PluDefRec.h"
#include "db/plu/PluDefTb.h"
#include "db/plu/PluFieldAccess.h"
#include "db/plu/PluPriceZoneTb.h"
#include "db/site/FieldValueRange.h"
#include "db/site/SiteRules.h"
#include "db/store/StoreFailure.h"
#include "db/store/StoreTransaction.h"
#include "platform/EntryCommands.h"
#include "platform/UserPrompt.h"
#include "pluedit/PluEditMessages.h"
#include "pluedit/PluListPanelForm.h"
#include "scaledata/NutritionTb.h"

namespace varnel {
namespace {

// Access-right bits, each passed alone to HasTableAccess for the PLU table or the price-change
// table.
constexpr std::uint8_t kView = 1;
constexpr std::uint8_t kUpdate = 2;
constexpr std::uint8_t kDelete = 4;
// The PLU field whose per-zone value carries the inactive flag when the active switch works
// through the store's own price zone.
constexpr std::uint16_t kActiveField = 1053;

}  // namespace

// Only references are kept, so the database, panel, site rules and host must outlive the form. The
// settings are a copy that SetSettings replaces.
PluListViewForm::PluListViewForm(CPluDatabase& database, PluListPanelForm& panel, const ISiteRules& site,
                                 IPluListViewHost& host, PluListViewSettings settings)
    : m_database(database), m_panel(panel), m_site(site), m_host(host), m_settings(settings)
{
}

CPluDefTb* PluListViewForm::Plus() const { return m_database.GetPluTable(); }

// The dynamic_cast also gives null when the table of that number is not of the expected class, so
// callers test each result.
CPluPriceZoneTb* PluListViewForm::Zones() const
{
    return dynamic_cast<CPluPriceZoneTb*>(m_database.GetTable(CPluPriceZoneTb::kTableNo));
}

CNutritionTb* PluListViewForm::Nutrition() const
{
    return dynamic_cast<CNutritionTb*>(m_database.GetTable(CNutritionTb::kTableNo));
}

CDBComTb* PluListViewForm::Ingredients() const
{
    return dynamic_cast<CDBComTb*>(m_database.GetTable(kIngredientsTable));
}

CDBComTb* PluListViewForm::AusNzIngredients() const { return m_settings.ausNzNutrition ? Ingredients() : nullptr; }

bool PluListViewForm::HasPluRight(std::uint8_t mask) const
{
    return m_site.HasTableAccess(CPluDefTb::kTableNo, mask);
}

std::optional<std::uint32_t> PluListViewForm::Selected() const
{
    return m_panel.GetSelectedPluNumber();
}

bool PluListViewForm::IsEnabled(std::uint32_t command) const
{
    // Without a PLU table nothing is enabled. New needs both update and view rights. Range delete
    // needs only the delete right and no current PLU. Price changes check the update right on
    // table 14, not on the PLU table. Paste, like copy and cut, needs a current PLU. The
    // nutrition-delete and ingredient commands look at no right here.
    if (Plus() == nullptr) return false;
    using namespace PluCommand;
    // The commands on the selected PLU are on only while one is selected.
    const bool pluSelected = Selected().has_value();
    switch (command) {
    case kNewPlu:
    case kNewPluButton: return HasPluRight(kUpdate) && HasPluRight(kView);
    case kEditPlu:
    case kEditButton: return IsEntryCommandEnabled(pluSelected, HasPluRight(kView));
    case kDeleteRange: return HasPluRight(kDelete);
    case kDeleteButton:
    case kDeletePlu: return IsEntryCommandEnabled(pluSelected, HasPluRight(kDelete));
    case kPriceChanges:
    case kMarkdownChanges: return m_site.HasTableAccess(kPriceChangeTable, kUpdate);
    case kCopy:
    case kCut:
    case kPaste:
    case kMarkActive: return IsEntryCommandEnabled(pluSelected, HasPluRight(kUpdate));
    case kNutrition: return IsEntryCommandEnabled(pluSelected, m_site.HasTableAccess(CNutritionTb::kTableNo, kView));
    case kDeleteNutrition:
    case kIngredients:
    case kDeleteIngredients: return IsEntryCommandEnabled(pluSelected);
    default: return false;
    }
}

MessageId PluListViewForm::GetActiveCommandText() const
{
    // A zero text from the panel falls back to Make Inactive.
    const MessageId text = m_panel.GetActiveCommand().text;
    return text != 0 ? text : PluListPanelForm::kMsgMakeInactive;
}

bool PluListViewForm::RunCommand(std::uint32_t command)
{
    // Each command method checks IsEnabled again. Their own results are dropped, so an enabled
    // command of the list reports true even when the user cancelled it or the store refused it.
    if (!IsEnabled(command)) return false;
    using namespace PluCommand;
    switch (command) {
    case kNewPlu:
    case kNewPluButton: NewPlu(); return true;
    case kEditPlu:
    case kEditButton: EditSelectedPlu(); return true;
    case kDeleteRange: (void)DeletePluRange(); return true;
    case kDeleteButton:
    case kDeletePlu: (void)DeleteSelectedPlu(); return true;
    case kPriceChanges:
    case kMarkdownChanges: ChangePrices(command); return true;
    case kCopy: (void)CopySelectedPlu(); return true;
    case kCut: (void)CutSelectedPlu(); return true;
    case kPaste: (void)PastePlu(); return true;
    case kNutrition: (void)EditSelectedNutrition(); return true;
    case kDeleteNutrition: (void)DeleteSelectedNutrition(); return true;
    case kIngredients: (void)EditSelectedIngredients(); return true;
    case kDeleteIngredients: (void)DeleteSelectedIngredients(); return true;
    case kMarkActive: (void)SwitchSelectedActive(); return true;
    default: return false;
    }
}

CPluDefRec* PluListViewForm::RowToChange(std::uint32_t pluNumber) const
{
    // An unstored PLU is refused without a message. The edit-window check comes before the
    // host-controlled one, so the user sees at most one message.
    auto* row = dynamic_cast<CPluDefRec*>(Plus()->FindRecord(pluNumber));
    if (row == nullptr) return nullptr;
    if (m_host.GetPluInEditor() == pluNumber) {
        ShowMessage(kMsgPluBeingEdited);
        return nullptr;
    }
    if (row->IsCtrlFlagPairSet(m_site.GetGeneralSetup())) {
        ShowMessage(kMsgHostControlled);
        return nullptr;
    }
    return row;
}

std::optional<std::uint32_t> PluListViewForm::FirstFreePlu() const
{
    // The search runs from the current PLU's number up to the table's highest key: with PLU 120
    // current it starts at 120, with none at 1.
    const std::uint32_t from = Selected().value_or(1);
    std::uint32_t number = from;
    if (!Plus()->FindFreePluNo(number, from, Plus()->GetMaxKey())) {
        ShowMessage(kMsgNoFreePlu);
        return std::nullopt;
    }
    return number;
}

bool PluListViewForm::CheckNewPluNumber(long pluNumber) const
{
    // The argument is a long so that the picker's -1 for unreadable text fails the first check.
    // For example, -1 or the maximum plus one gives 61237, and a number the site prohibits gives
    // 61286. Whether the PLU already exists is not checked.
    if (pluNumber < 1 || pluNumber > static_cast<long>(Plus()->GetMaxKey())) {
        ShowMessage(kMsgValueOutOfRange);
        return false;
    }
    if (!m_site.IsPluNumberAllowed(static_cast<std::uint32_t>(pluNumber))) {
        ShowMessage(kMsgProhibitedPlu);
        return false;
    }
    return true;
}

void PluListViewForm::NewPlu()
{
    if (!IsEnabled(PluCommand::kNewPlu)) return;
    // An empty edit names no number, so the picker proposes one.
    if (!m_panel.GetPluNoText().empty()) {
        const long typed = m_panel.GetTypedPluNumber();
        // A typed number is used only when it is positive, allowed and not yet stored. Any other
        // typed number falls through to the picker with no message.
        if (typed > 0 && m_site.IsPluNumberAllowed(static_cast<std::uint32_t>(typed)) &&
            Plus()->FindRecord(static_cast<std::uint32_t>(typed)) == nullptr) {
            m_host.EditPlu(static_cast<std::uint32_t>(typed));
            return;
        }
    }
    const std::optional<std::uint32_t> proposed = FirstFreePlu();
    if (!proposed) return;
    const std::optional<long> chosen = m_host.PickNewPluNumber(*proposed);
    // A cancelled picker does nothing. The number the user typed in the picker is checked again,
    // since any number may be typed there.
    if (chosen && CheckNewPluNumber(*chosen)) m_host.EditPlu(static_cast<std::uint32_t>(*chosen));
}

void PluListViewForm::EditSelectedPlu()
{
    if (!IsEnabled(PluCommand::kEditPlu)) return;
    m_panel.AddSearchHistory();
    if (const std::optional<std::uint32_t> plu = Selected()) m_host.EditPlu(*plu);
}

// Worked case: markdown, no head office, fields 1003 and 1004 defined, scale mix 4 gives 310. With
// mix 0 both commands give 145.
int PluListViewForm::ChoosePriceDialog(std::uint32_t command) const
{
    const bool markdown = command == PluCommand::kMarkdownChanges;
    const std::uint16_t priceField = markdown ? 1004 : 1005;
    // The markdown command looks at field 1004 and the price-change command at 1005. In head
    // office, a zoned field gives 274 or 275 before any field definition is checked.
    if (m_settings.headOffice && IsPriceZoneField(FieldDefSet(m_site), priceField)) return markdown ? 274 : 275;
    const CLabPropMap& fields = m_site.GetFieldDefMap(FieldDefMap::Plu);
    if (markdown && FindFieldDef(1003, fields) == nullptr) {
        ShowMessage(kMsgNoMarkdownFlag);
        return 0;
    }
    // A missing price field ends with 0 and no message, unlike a missing markdown flag.
    if (FindFieldDef(priceField, fields) == nullptr) return 0;
    if (m_settings.scaleMix == 2 || m_settings.scaleMix == 4) return markdown ? 310 : 309;
    return 145;
}

void PluListViewForm::ChangePrices(std::uint32_t command)
{
    if (!IsEnabled(command)) return;
    const std::optional<std::uint32_t> plu = Selected();
    const int dialog = ChoosePriceDialog(command);
    if (dialog == 0) return;
    // With no current PLU the dialog gets 0 as the PLU number. The views are updated whatever the
    // dialog did.
    m_host.RunPriceDialog(dialog, command, plu.value_or(0));
    m_host.UpdateAllViews();
}

bool PluListViewForm::SwitchSelectedActive()
{
    const std::optional<std::uint32_t> plu = Selected();
    if (!IsEnabled(PluCommand::kMarkActive) || !plu) return false;
    CPluDefRec* row = RowToChange(*plu);
    if (row == nullptr) return false;
    bool nowActive = false;
    CPluPriceZoneTb* zones = Zones();
    // One operation, so that a commit whose last step failed but which the file kept is told as kept,
    // and a refused one leaves memory as the file holds it.
    const bool written = StoreAsOneOperation(m_database, [&] {
        // Head-office path: the local zone's value is flipped and written to the zone table, and
        // the row's own control flags stay as they are.
        if (m_settings.headOffice && m_settings.localZone != 0 && zones != nullptr && zones->IsZoneField(kActiveField)) {
            PriceZoneEntries entries;
            if (!zones->LoadZoneEntries(*plu, m_settings.localZone, entries)) return false;
            // XOR flips only the inactive bit: a value with the bit set comes out without it, so
            // nowActive is true.
            const auto flags =
                static_cast<std::uint32_t>(GetZoneValue(*row, entries, kActiveField, m_settings.localZone)) ^
                kPluInactiveFlag;
            nowActive = (flags & kPluInactiveFlag) == 0;
            return zones->SetZoneValue(*plu, kActiveField, m_settings.localZone, static_cast<std::int32_t>(flags), row);
        }
        // Local path: nowActive is whether the PLU was inactive, since clearing the flag makes it
        // active. A refused update puts the flag back so memory matches the file.
        nowActive = row->TestCtrlFlag(kPluInactiveFlag);
        row->SetCtrlFlag(kPluInactiveFlag, !nowActive);
        if (Plus()->UpdatePlu(*row, row->CalcDataSize())) return true;
        row->SetCtrlFlag(kPluInactiveFlag, nowActive);
        return false;
    });
    if (!written) {
        ShowStoreFailure(m_database);
        return false;
    }
    // Only a kept write reaches here, and the log text follows the new state.
    Plus()->LogRecordUpdated(*plu, nowActive ? kMsgSetActive : kMsgSetInactive, {}, false);
    // The scales take the PLU again, or delete it while it is inactive.
    Plus()->QueuePluSend(*row);
    Refresh();
    return true;
}

void PluListViewForm::Refresh()
{
    m_panel.Refresh();
    m_host.UpdateAllViews();
}

}  // namespace varnel
