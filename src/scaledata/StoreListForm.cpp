/*
 * Supplies the rows of the store list and opens the store settings dialog to add or edit a store.
 * Each row shows the number padded to four digits, followed by the name and the address, each
 * flattened to one line of plain text. Adding asks ProposeNumber for a number, starting from the
 * table's lowest key, and begins from a default-constructed row; editing begins from the stored
 * row. Both paths go through Edit, which copies the dialog's settings, name and address into the
 * row that EditAndStore stores.
 */
#include "scaledata/StoreListForm.h"

#include "db/text/DbcsString.h"
#include "db/text/DescText.h"
#include "platform/TextFormat.h"
#include "scaledata/ScaleDataMessages.h"

namespace varnel {
namespace {

using namespace store_setup_columns;

// The lines of a label text without their codes, one blank between them, cut to the row's width.
std::string PlainText(std::string_view text, const CharRule& chars)
{
    // The lines are joined with single blanks, so the join can outgrow one line: two 40-byte lines
    // give 81 bytes, which DbcsLeft cuts back to kRowTextMax (63) under the table's character
    // rule.
    std::string plain;
    for (std::size_t line = 0; line < CountDescLines(text); ++line) {
        if (line != 0) plain += ' ';
        plain += ExtractDescLine(text, line, StoreListForm::kRowTextMax, chars);
    }
    return std::string(DbcsLeft(plain, StoreListForm::kRowTextMax, chars));
}

}  // namespace

StoreListForm::StoreListForm(CStoreSetupTb& table, EditDialog editDialog)
    : EditedListForm(table, std::move(editDialog)), m_stores(table)
{
    AddColumn(kMsgColumnNumber, 10);
    AddColumn(kMsgColumnName, 40);
    AddColumn(kColumnAddress, 40);
}

bool StoreListForm::GetRowText(int index, std::vector<std::string>& texts)
{
    const CStoreSetupRec* store = m_stores.FindStore(NumberOfRow(index));
    if (!store) return false;
    const CharRule chars = m_stores.GetRoles().Text().chars;
    // "%04.4d" pads the key to four digits, so store 12 shows as "0012".
    texts.push_back(FormatText("%04.4d", static_cast<int>(store->GetKey())));
    texts.push_back(PlainText(store->Get(kName), chars));
    texts.push_back(PlainText(store->Get(kAddress), chars));
    return true;
}

bool StoreListForm::Edit(StoreSettingsForm& dialog, int& index, bool& inserted)
{
    return EditAndStore<CStoreSetupRec>(
        dialog,
        [&dialog](CStoreSetupRec& row) -> std::uint16_t {
            // GetValues holds the settings without the texts, so the name and address are set
            // separately after CopyDataFrom; the returned kSize is the row length to store.
            row.CopyDataFrom(dialog.GetValues());
            row.Set(kName, dialog.GetNameText());
            row.Set(kAddress, dialog.GetAddressText());
            return CStoreSetupRec::kSize;
        },
        index, inserted);
}

bool StoreListForm::AddItem(int& index, bool& inserted)
{
    const std::optional<std::uint32_t> number = ProposeNumber(m_stores.GetMinKey());
    if (!number) return false;
    // A default-constructed CStoreSetupRec carries the constructor's defaults, such as price id 1
    // and print flag 1, so a new store opens with those settings rather than zeros.
    StoreSettingsForm dialog(*number, CStoreSetupRec{}, m_stores.GetRoles(), Measure());
    return Edit(dialog, index, inserted);
}

bool StoreListForm::EditItem(int& index, bool& inserted)
{
    const CStoreSetupRec* store = m_stores.FindStore(NumberOfRow(index));
    if (!store) return false;
    StoreSettingsForm dialog(store->GetKey(), *store, m_stores.GetRoles(), Measure());
    return Edit(dialog, index, inserted);
}

}  // namespace varnel
