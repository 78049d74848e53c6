// The list editors' shared rules.
#include "scaledata/ScaleDataListForm.h"

#include "platform/UserPrompt.h"
#include "scaledata/ScaleDataMessages.h"

namespace varnel {
namespace {

// The position of the first row whose key is not below `key` (the row count when there is none).
std::size_t LowerBound(const CObjDBTable& table, std::uint32_t key)
{
    // Binary search that relies on positions ascending by key. Example: with keys 2, 5 and 9, key
    // 6 gives 2 and key 10 gives 3.
    std::size_t low = 0;
    std::size_t high = table.GetRecordCount();
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        std::uint32_t found = 0;
        (void)table.GetRecordAt(middle, found);
        if (found < key) low = middle + 1;
        else high = middle;
    }
    return low;
}

}  // namespace

ScaleDataListForm::ScaleDataListForm(CDBComTb& table) : m_table(&table) { SetMode(kCloseOnly); }

std::uint32_t ScaleDataListForm::FirstFreeNumber(const CObjDBTable& table, std::uint32_t lowest)
{
    // Rows below the lowest number (kept from when it was lower) are passed over, so the number
    // proposed is never one a row already holds.
    std::size_t position = LowerBound(table, lowest);
    // Example: with keys 3, 4, 5 and 8 and a lowest of 3, the walk starts at position 0 and stops
    // at the gap, giving 6.
    std::uint32_t number = lowest;
    std::uint32_t key = 0;
    // Stops at the end of the table or at the first gap, so the number can lie one past the
    // highest key.
    while (table.GetRecordAt(position, key) && key == number) {
        ++position;
        ++number;
    }
    return number;
}

void ScaleDataListForm::ShowButtonsByRights()
{
    AllowButton(ListButton::Delete, m_table->CheckUserRights(CDBComTb::kRightDelete, false));
    AllowButton(ListButton::Add, m_table->CheckUserRights(CDBComTb::kRightUpdate, false));
    // Edit depends only on m_editingAllowed, and hiding all three overrides whatever the rights
    // allowed.
    for (const ListButton button : {ListButton::Add, ListButton::Edit, ListButton::Delete})
        Surface().ShowButton(button, m_editingAllowed);
}

std::optional<std::uint32_t> ScaleDataListForm::ProposeNumber(std::uint32_t lowest) const
{
    const std::uint32_t number = FirstFreeNumber(*m_table, lowest);
    // When every number up to the highest is taken, the search returns one past it, and that case
    // is caught here.
    if (number > m_table->GetMaxKey()) {
        ShowMessage(kMsgListFull);
        return std::nullopt;
    }
    return number;
}

int ScaleDataListForm::PositionOf(std::uint32_t key) const
{
    return static_cast<int>(LowerBound(*m_table, key));
}

std::uint32_t ScaleDataListForm::KeyAt(std::size_t position) const
{
    std::uint32_t key = 0;
    return m_table->GetRecordAt(position, key) ? key : 0;
}

bool ScaleDataListForm::PositionOfRow(int index, std::size_t& position) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_table->GetRecordCount()) return false;
    position = static_cast<std::size_t>(index);
    return true;
}

std::uint32_t ScaleDataListForm::NumberOfRow(int index) const
{
    std::size_t position = 0;
    return PositionOfRow(index, position) ? KeyAt(position) : 0;
}

int ScaleDataListForm::RowOfNumber(std::uint32_t number) const
{
    // A number the table holds gets its key-order position; any other number gets -1 instead of
    // the position it would take.
    return m_table->FindRecord(number) ? PositionOf(number) : -1;
}

// Outside pick mode the first row is selected whatever number was chosen.
int ScaleDataListForm::FirstSelection() const { return GetMode() == kPick ? RowOfNumber(m_chosenNumber) : 0; }

bool ScaleDataListForm::DeleteItem(int index)
{
    const std::uint32_t number = NumberOfRow(index);
    // Short-circuits, so a row that shows no number asks no question and deletes nothing.
    return number != 0 && ConfirmDelete(DeleteQuestion()) && DeleteNumber(number);
}

bool ScaleDataListForm::OnSelect(int index)
{
    // A row that shows no number leaves the previous choice in place; selection is never refused.
    if (const std::uint32_t number = NumberOfRow(index)) m_chosenNumber = number;
    return true;
}

bool ScaleDataListForm::ConfirmDelete(MessageId question)
{
    return ShowMessage(question, MessageButtons::OkCancel, MessageIcon::Question) == MessageAnswer::Ok;
}

}  // namespace varnel
