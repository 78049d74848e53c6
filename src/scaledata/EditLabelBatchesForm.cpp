/*
 * Lists label batches from the table and runs add, edit, delete and print against it. Fill reloads
 * the names in table order after each store or delete. SelectedNumber maps a list row back to a
 * key by position, so the list and the table must stay in the same order. Add and Edit build an
 * EditLabelBatchForm and pass it to RunBatchDialog, which loops through EditUntilStored and Store,
 * then reselects the stored batch and prints it for "Send To Scale". The dialog callbacks and the
 * printer are injected and may be empty.
 */
#include "scaledata/EditLabelBatchesForm.h"

#include "db/plu/PluDatabase.h"
#include "db/store/StoreFailure.h"
#include "db/store/StoreTransaction.h"
#include "platform/EntryCommands.h"
#include "platform/TextFormat.h"
#include "platform/UserPrompt.h"
#include "pluedit/EditUntilStored.h"
#include "scaledata/UserEdits.h"

#include <algorithm>

namespace varnel {
namespace {

const CPluDefTb* PluTableOf(const CLabelBatchTb& table)
{
    const auto* database = dynamic_cast<const CPluDatabase*>(table.GetDatabase());
    return database ? database->GetPluTable() : nullptr;
}

}  // namespace

EditLabelBatchesForm::EditLabelBatchesForm(CLabelBatchTb& table, BatchDialog batchDialog, BatchPrinter print,
                                           LabelBatchPluForm::PluPicker picker,
                                           EditLabelBatchForm::LineDialog lineDialog)
    : m_table(table), m_batchDialog(std::move(batchDialog)), m_print(std::move(print)),
      m_picker(std::move(picker)), m_lineDialog(std::move(lineDialog))
{
    Fill();
}

void EditLabelBatchesForm::Fill()
{
    m_names.clear();
    KeyCursor cursor = 0;
    // The cursor starts at the first record; a record that is not a batch fails the cast and ends
    // the list there.
    while (const auto* batch = dynamic_cast<const CLabelBatchRec*>(m_table.PeekNextRecord(cursor)))
        m_names.emplace_back(batch->GetName());
    // Keeps the selection on a row after the list shrinks: three names with row 2 selected, then
    // one deleted, gives 1. An empty list gives 0, which AreBatchCommandsEnabled still rejects
    // because it checks the size.
    m_selection = std::clamp(m_selection, 0, std::max(0, static_cast<int>(m_names.size()) - 1));
}

void EditLabelBatchesForm::SetSelection(int index)
{
    m_selection = index >= 0 && index < static_cast<int>(m_names.size()) ? index : -1;
}

bool EditLabelBatchesForm::AreBatchCommandsEnabled() const
{
    return IsEntryCommandEnabled(m_selection >= 0 && m_selection < static_cast<int>(m_names.size()));
}

std::uint32_t EditLabelBatchesForm::SelectedNumber() const
{
    std::uint32_t key = 0;
    // Rows map to keys by position; 0 stands for no batch, both with nothing selected and when
    // GetRecordAt fails.
    return !AreBatchCommandsEnabled() || !m_table.GetRecordAt(static_cast<std::size_t>(m_selection), key) ? 0 : key;
}

void EditLabelBatchesForm::OnAdd()
{
    // The last record holds the highest key, so keys 1, 2 and 7 give 8; an empty table gives 1.
    const std::uint32_t number = m_table.GetRecordCount() == 0 ? 1 : [this] {
        std::uint32_t last = 0;
        (void)m_table.GetRecordAt(m_table.GetRecordCount() - 1, last);
        return last + 1;
    }();
    EditLabelBatchForm dialog(PluTableOf(m_table), m_table.GetRoles(), number,
                              FormatMessage(kMsgNewName, static_cast<int>(number)), {}, m_picker, m_lineDialog);
    RunBatchDialog(dialog, true);
}

void EditLabelBatchesForm::OnEdit()
{
    const std::uint32_t number = SelectedNumber();
    const CLabelBatchRec* batch = m_table.FindBatch(number);
    if (!batch) return;
    EditLabelBatchForm dialog(PluTableOf(m_table), m_table.GetRoles(), number, batch->GetName(), batch->GetLines(),
                              m_picker, m_lineDialog);
    RunBatchDialog(dialog, false);
}

void EditLabelBatchesForm::RunBatchDialog(EditLabelBatchForm& dialog, bool isNew)
{
    const std::uint32_t opening = dialog.GetNumber();
    // Ends on a number the batch may take: Cancel at the question of another batch's number shows the
    // dialog again.
    const auto edit = [&] {
        while (m_batchDialog && m_batchDialog(dialog) != BatchEditEnd::Cancel) {
            const std::uint32_t number = dialog.GetNumber();
            // Only a new batch, or a changed number, can collide; an existing batch keeping its
            // own number is not asked about.
            const bool takesAnother = (isNew || number != opening) && m_table.FindBatch(number);
            if (!takesAnother ||
                ShowMessage(kMsgOverwrite, MessageButtons::OkCancel, MessageIcon::Question) == MessageAnswer::Ok)
                return true;
        }
        return false;
    };
    // A cancelled or refused edit returns here and leaves the list untouched.
    if (!EditUntilStored(m_table, edit, [&] { return Store(dialog); })) return;
    const std::uint32_t number = dialog.GetNumber();
    Fill();
    KeyCursor cursor = 0;
    int row = 0;
    // Walks the records in the same key order Fill used to find the stored batch's row; when it is
    // not found, row equals the count and SetSelection makes it -1.
    while (const CDBRecord* found = m_table.PeekNextRecord(cursor)) {
        if (found->GetKey() == number) break;
        ++row;
    }
    SetSelection(row);
    // The print follows the refresh, and only for "Send To Scale".
    if (dialog.GetEnd() == BatchEditEnd::Send) Print(number);
}

bool EditLabelBatchesForm::Store(const EditLabelBatchForm& dialog)
{
    bool created = false;
    return StoreRowChange<CLabelBatchRec>(
        m_table, dialog.GetNumber(), CLabelBatchRec::kSize,
        [&dialog](CLabelBatchRec& batch) {
            batch.SetName(dialog.GetName());
            batch.SetLines(dialog.GetLines());
            return batch.CalcDataSize();
        },
        created);
}

void EditLabelBatchesForm::OnDelete()
{
    const std::uint32_t number = SelectedNumber();
    if (number == 0) return;
    // One operation: on either kind of file the store then tells a delete it kept from one it did not.
    CObjDatabase* database = m_table.GetDatabase();
    // A table without a database is reported like a refused delete, and the list stays as it was.
    if (database == nullptr || !StoreAsOneOperation(*database, [&] { return m_table.DeleteKey(number); })) {
        ShowStoreFailure(m_table);
        return;
    }
    Fill();
}

void EditLabelBatchesForm::OnPrint()
{
    if (const std::uint32_t number = SelectedNumber()) Print(number);
}

void EditLabelBatchesForm::Print(std::uint32_t number)
{
    // One job asking for this table's records from `number` to `number`, that is, this batch
    // alone.
    if (m_print) m_print({CSendDataLog(SendRecords, m_table.GetTableNo(), number, number)});
}

}  // namespace varnel
