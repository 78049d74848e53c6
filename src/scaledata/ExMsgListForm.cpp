// The message list.
#include "scaledata/ExMsgListForm.h"

#include "db/plu/PluDatabase.h"
#include "db/plu/PluDefRec.h"
#include "db/plu/PluDefTb.h"
#include "platform/TextFormat.h"
#include "platform/UserPrompt.h"
#include "pluedit/EditUntilStored.h"
#include "pluedit/PluEditMessages.h"
#include "pluedit/PluListOrder.h"
#include "scaledata/FreeMsgNameTb.h"
#include "scaledata/MessageRules.h"
#include "scaledata/ScaleDataMessages.h"

#include <algorithm>

namespace varnel {
namespace {

constexpr MessageId kMsgTitleCoupons = 16395;
constexpr MessageId kMsgTitleFree = 17613;
constexpr MessageId kMsgTitleIngredients = 17612;
constexpr MessageId kMsgTitleComments = 17611;
constexpr MessageId kMsgTitleLot = 17642;
// The label width a new coupon gets in every market but Hong Kong.
constexpr std::uint16_t kCouponLabelWidth = 20;

// Both ranges are inclusive, covering the three extra sets and the five free sets.
bool IsExtraKind(std::uint32_t kind) { return kind >= MsgExtra && kind <= MsgExtra3; }
bool IsFreeKind(std::uint32_t kind) { return kind >= MsgFree1 && kind <= MsgFree5; }

// The number column is as wide as the table's highest number.
std::string NumberText(std::uint32_t number, std::uint32_t highest)
{
    // With a highest number of 150, message 7 reads "0007"; 20000 gives six digits and from
    // 1000000 eight.
    const char* format = highest < 100 ? "%02.2ld " : highest < 10000 ? "%04.4ld" : highest < 1000000 ? "%06.6ld" : "%08.8ld";
    return FormatText(format, static_cast<long>(number));
}

}  // namespace

ExMsgListForm::ExMsgListForm(CPluDatabase& database, CExMsgTb& table, std::array<bool, 3> extraSetsInUse,
                             EditDialog editDialog)
    : EditedListForm(table, std::move(editDialog)), m_database(database), m_messages(&table)
{
    // Two columns, number and name, with widths 20 and 79.
    AddColumn(kMsgColumnNumber, 20);
    AddColumn(kMsgColumnName, 79);
    BuildTabs(extraSetsInUse);
}

void ExMsgListForm::BuildTabs(std::array<bool, 3> extraSetsInUse)
{
    const std::uint32_t kind = m_messages->GetKind();
    // An extra-message table gets one tab per set in use, labelled and tabled by its offset from
    // the first set.
    if (IsExtraKind(kind)) {
        for (std::uint32_t set = 0; set < extraSetsInUse.size(); ++set) {
            if (!extraSetsInUse[set]) continue;
            m_tabLabels.emplace_back(GetMessageText(kMsgExtraTab + set));
            m_tabTables.push_back(MsgKindToTableId(MsgExtra + set));
        }
        // One tab alone is no choice, so with fewer than two sets in use the control stays hidden.
        if (m_tabLabels.size() < 2) {
            m_tabLabels.clear();
            m_tabTables.clear();
        }
    } else if (IsFreeKind(kind)) {
        // Free messages always get a tab for each set from MsgFree1 to MsgFree5; set numbers start
        // at 1, so table MsgFree1 + set - 1.
        const auto* names = dynamic_cast<const CFreeMsgNameTb*>(m_database.GetTable(CFreeMsgNameTb::kTableNo));
        for (std::uint32_t set = 1; set <= MsgFree5 - MsgFree1 + 1; ++set) {
            const CFreeMsgNameRec* row = names ? names->FindName(set) : nullptr;
            const std::string_view name = row ? CFreeMsgNameTb::GetFreeMsgName(*row) : std::string_view{};
            // The set's own name, or the numbered default when the name table, its row or the name
            // is missing or empty.
            m_tabLabels.push_back(name.empty() ? FormatMessage(kMsgFreeTab, static_cast<int>(set)) : std::string(name));
            m_tabTables.push_back(MsgKindToTableId(MsgFree1 + set - 1));
        }
    }
}

void ExMsgListForm::InitList(int& selIndex)
{
    // Tabs only while the list is edited, not while a message is picked.
    if (GetMode() != kCloseOnly) {
        m_tabLabels.clear();
        m_tabTables.clear();
    }
    // May switch the list to the first tab's table, so the title below reads the kind of the table
    // actually shown.
    ShowTabOfTable();
    // Each opening starts sorted by number, leaving any name order unused.
    m_sortMode = kByNumber;
    selIndex = FirstSelection();
    switch (m_messages->GetKind()) {
    case MsgCoupon: Surface().SetTitle(GetMessageText(kMsgTitleCoupons)); break;
    case MsgIngredients: Surface().SetTitle(GetMessageText(kMsgTitleIngredients)); break;
    case MsgComment:
        // Australian sites title comments as lot messages.
        Surface().SetTitle(GetMessageText(m_messages->GetRoles().Setup().m_market == MarketAustralia ? kMsgTitleLot
                                                                                                      : kMsgTitleComments));
        break;
    default:
        // Extra messages keep the dialog's own title.
        if (IsFreeKind(m_messages->GetKind())) Surface().SetTitle(GetMessageText(kMsgTitleFree));
        break;
    }
    ShowButtonsByRights();
}

void ExMsgListForm::ShowTabOfTable()
{
    if (m_tabTables.empty()) return;
    const auto shown = std::ranges::find(m_tabTables, m_messages->GetTableNo());
    if (shown != m_tabTables.end()) {
        m_currentTab = static_cast<int>(shown - m_tabTables.begin());
        return;
    }
    // A set that no scale carries opens on the first set in use.
    if (auto* first = dynamic_cast<CExMsgTb*>(m_database.GetTable(m_tabTables.front()))) {
        m_currentTab = 0;
        m_messages = first;
        SetTable(*first);
    }
}

bool ExMsgListForm::PositionOfRow(int index, std::size_t& position) const
{
    if (m_sortMode == kByNumber) return ScaleDataListForm::PositionOfRow(index, position);
    // Sorted by name, list row i shows the table position m_nameOrder[i]; a row outside the order
    // has none.
    if (index < 0 || static_cast<std::size_t>(index) >= m_nameOrder.size()) return false;
    position = m_nameOrder[static_cast<std::size_t>(index)];
    return true;
}

int ExMsgListForm::RowOfNumber(std::uint32_t number) const
{
    const int row = ScaleDataListForm::RowOfNumber(number);
    if (m_sortMode == kByNumber || row < 0) return row;
    // Maps a number-order row to its row by name: with an order of {2, 0, 1}, the message at
    // position 0 is shown on row 1.
    const auto found = std::ranges::find(m_nameOrder, static_cast<std::size_t>(row));
    return found == m_nameOrder.end() ? -1 : static_cast<int>(found - m_nameOrder.begin());
}

bool ExMsgListForm::GetRowText(int index, std::vector<std::string>& texts)
{
    const CExMsgRec* row = m_messages->FindMessage(NumberOfRow(index));
    if (!row) return false;
    // Padded to the table's highest number, not to the highest number in use.
    texts.push_back(NumberText(row->GetKey(), m_messages->GetMaxKey()));
    texts.emplace_back(row->GetName());
    return true;
}

void ExMsgListForm::BuildNameOrder()
{
    const CharRule chars = m_messages->GetRoles().Text().chars;
    std::vector<std::pair<std::string, std::size_t>> keyed;
    std::uint32_t number = 0;
    // Every table position gets a key, empty when its record is not a message, so such rows sort
    // first.
    for (std::size_t position = 0; position < m_messages->GetRecordCount(); ++position) {
        const auto* row = dynamic_cast<const CExMsgRec*>(m_messages->GetRecordAt(position, number));
        keyed.emplace_back(row ? UpperCaseText(row->GetName(), chars) : std::string(), position);
    }
    // Upper-cased names sort case-blind, and the stable sort keeps table order among equal names:
    // "b", "A", "a" at positions 0, 1, 2 give the order 1, 2, 0.
    std::ranges::stable_sort(keyed, {}, &std::pair<std::string, std::size_t>::first);
    m_nameOrder.clear();
    for (const auto& entry : keyed) m_nameOrder.push_back(entry.second);
}

void ExMsgListForm::OnTabChange(int tab)
{
    // A tab out of range, the tab already shown, or a table that is not a message table changes
    // nothing.
    if (tab < 0 || static_cast<std::size_t>(tab) >= m_tabTables.size() || tab == m_currentTab) return;
    auto* table = dynamic_cast<CExMsgTb*>(m_database.GetTable(m_tabTables[static_cast<std::size_t>(tab)]));
    if (!table) return;
    // The row index is read before the switch, so the same row index is selected in the new table.
    const int selected = GetSelectedIndex();
    m_currentTab = tab;
    m_messages = table;
    SetTable(*table);
    // Name order holds positions of the old table, so it is built again for the new one.
    if (m_sortMode == kByName) BuildNameOrder();
    FillList(selected);
    ShowButtonsByRights();
}

void ExMsgListForm::OnSortChange(int mode)
{
    const int selected = GetSelectedIndex();
    // Any mode but by-name falls back to number order.
    m_sortMode = mode == kByName ? kByName : kByNumber;
    if (m_sortMode == kByName) BuildNameOrder();
    FillList(selected);
}

bool ExMsgListForm::IsHostControlled(const CPluDatabase& database, std::uint32_t kind, std::uint32_t number)
{
    // Only coupons and extra messages can be named by a PLU; every other kind is never
    // host-controlled.
    if (kind != MsgCoupon && !IsExtraKind(kind)) return false;
    const CPluDefTb* plus = database.GetPluTable();
    if (!plus) return false;
    // The lock is held for the whole scan and released on every return.
    const BuildLock lock = plus->LockRecordBuild();
    std::uint32_t key = 0;
    for (std::size_t position = 0; position < plus->GetRecordCount(); ++position) {
        const auto* plu = dynamic_cast<const CPluDefRec*>(plus->GetRecordAt(position, key));
        // PLUs without the control flag pair never count, whatever message they name.
        if (!plu || !plu->IsCtrlFlagPairSet(plus->GetRoles().Setup())) continue;
        // A coupon is matched on the PLU's coupon column, any extra set on its Message7 column;
        // the first match ends the scan.
        const std::int32_t named = plu->Get(kind == MsgCoupon ? PluCol::Coupon : PluCol::Message7);
        if (static_cast<std::uint32_t>(named) == number) return true;
    }
    return false;
}

bool ExMsgListForm::IsHostControlled(std::uint32_t number) const
{
    return IsHostControlled(m_database, m_messages->GetKind(), number);
}

std::uint16_t ExMsgListForm::NewLabelWidth() const
{
    const CGeneralSetup& setup = m_messages->GetRoles().Setup();
    // New coupons outside Hong Kong take the fixed width; every other message takes the setup's
    // width for label 1.
    if (m_messages->GetKind() == MsgCoupon && setup.m_market != MarketHongKong) return kCouponLabelWidth;
    return setup.GetLabelWidth(1);
}

bool ExMsgListForm::Edit(EditExMsgForm& dialog, int& index, bool& inserted)
{
    const auto fill = [&dialog](CExMsgRec& row) { return FillMessageRow(dialog, row); };
    // OK on a message that a host-controlled PLU names, under its old number or its new one, ends the
    // edit with nothing stored.
    const auto edit = [&] {
        if (!RunEditDialog(dialog)) return false;
        // Both the number the dialog opened on and the one typed are checked, so a message can be
        // neither moved off nor onto a host-controlled number; false stores nothing.
        if (!IsHostControlled(dialog.GetOpeningNumber()) && !IsHostControlled(dialog.GetNumber())) return true;
        ShowMessage(kMsgHostControlled);
        return false;
    };
    bool created = false;
    // Rows are stored at the message's maximum size.
    const auto store = [&] { return StoreRow<CExMsgRec>(dialog.GetNumber(), CExMsgRec::kMaxSize, fill, created); };
    // The list is updated only after the store succeeded.
    return EditUntilStored(*m_messages, edit, store) && ShowStored(dialog.GetNumber(), created, index, inserted);
}

bool ExMsgListForm::ShowStored(std::uint32_t number, bool created, int& index, bool& inserted)
{
    if (m_sortMode == kByNumber) {
        index = RowOfNumber(number);
        // Sorted by number, the stored row is inserted when new and rewritten otherwise.
        inserted = created;
        return true;
    }
    // A new or renamed message takes its place by name: the list is filled again.
    BuildNameOrder();
    FillList(RowOfNumber(number));
    return false;
}

bool ExMsgListForm::AddItem(int& index, bool& inserted)
{
    const std::optional<std::uint32_t> number = ProposeNumber(1);
    // With no number to propose, no dialog opens.
    if (!number) return false;
    EditExMsgForm dialog(*m_messages, *number, Measure());
    // A new message gets the default name with its number and empty text at the new label width.
    dialog.SetName(FormatMessage(MessageTextEditForm::kMsgDefaultName, static_cast<long>(*number)));
    dialog.SetText({}, NewLabelWidth());
    return Edit(dialog, index, inserted);
}

bool ExMsgListForm::EditItem(int& index, bool& inserted)
{
    const std::uint32_t number = NumberOfRow(index);
    const CExMsgRec* row = m_messages->FindMessage(number);
    if (!row) return false;
    // The user is only warned here; the dialog still opens, and its OK is refused later.
    if (IsHostControlled(number)) ShowMessage(kMsgHostControlled);
    EditExMsgForm dialog(*m_messages, number, Measure());
    dialog.SetName(row->GetName());
    dialog.SetText(row->GetText(), row->GetLabelWidth());
    return Edit(dialog, index, inserted);
}

bool ExMsgListForm::DeleteItem(int index)
{
    // A host-controlled message is never deleted.
    if (IsHostControlled(NumberOfRow(index))) {
        ShowMessage(kMsgHostControlled);
        return false;
    }
    if (!ScaleDataListForm::DeleteItem(index)) return false;
    // Deletion shifts table positions, so the name order is rebuilt.
    if (m_sortMode == kByName) BuildNameOrder();
    return true;
}

}  // namespace varnel
