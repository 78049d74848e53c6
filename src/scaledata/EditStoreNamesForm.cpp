/*
 * Lists every store number up to the table's highest as a numbered row with its name or "Spare",
 * and runs the store editor for Add (the first free number) or Edit (the selected row). Edit
 * converts the name and address to full-width characters where the market needs them, stores the
 * row and refills the list. Delete asks first, removes the store and moves the selection up one
 * row.
 */
#include "scaledata/EditStoreNamesForm.h"

#include "platform/TextFormat.h"
#include "platform/UserPrompt.h"
#include "pluedit/EditUntilStored.h"
#include "scaledata/FullWidthCheck.h"
#include "scaledata/ScaleDataMessages.h"
#include "scaledata/UserEdits.h"
#include "settings/SettingsMessages.h"

#include <algorithm>

namespace varnel {
namespace {

// The text in full-width characters where the market needs them; `converted` is set when it changed.
std::string MarketText(const std::string& text, const TextRules& rules, bool& converted)
{
    const std::optional<std::string> fullWidth = FullWidthConversion(text, rules);
    if (!fullWidth) return text;
    converted = true;
    return *fullWidth;
}

}  // namespace

EditStoreNamesForm::EditStoreNamesForm(CStoreNameTb& table, StoreEditor editor)
    : m_table(table), m_editor(std::move(editor))
{
    Fill();
}

void EditStoreNamesForm::Fill()
{
    const std::uint32_t highest = m_table.GetMaxKey();
    // The number column widens with the highest number: with 150 stores, store 7 reads "0007 ";
    // from 10000 it takes six digits.
    const char* format = highest >= 10000 ? "%06.6ld " : highest >= 100 ? "%04.4ld " : "%02.2ld ";
    m_rows.clear();
    for (std::uint32_t number = 1; number <= highest; ++number) {
        const CStoreNameRec* row = m_table.FindStore(number);
        m_rows.push_back(FormatText(format, static_cast<long>(number)) +
                         std::string(row ? row->GetName().text : GetMessageText(kMsgSpare)));
    }
    // Keeps the selection on a row after the list shrinks: 5 rows and selection 7 give 4; an empty
    // list gives 0.
    m_selection = std::clamp(m_selection, 0, std::max(0, static_cast<int>(m_rows.size()) - 1));
}

void EditStoreNamesForm::SetSelection(int index)
{
    if (index >= 0 && index < static_cast<int>(m_rows.size())) m_selection = index;
}

bool EditStoreNamesForm::UsesExtendedEditor() const
{
    const std::uint16_t market = m_table.GetRoles().Setup().m_market;
    return market == MarketThailand || market == MarketHongKong || market == MarketTaiwan;
}

void EditStoreNamesForm::OnAdd()
{
    // Finds the lowest number with no store; when every number up to the highest has one, the loop
    // ends one past it and nothing opens.
    std::uint32_t number = 1;
    while (number <= m_table.GetMaxKey() && m_table.FindStore(number)) ++number;
    if (number <= m_table.GetMaxKey()) Edit(number);
}

void EditStoreNamesForm::OnEdit()
{
    if (!m_rows.empty()) Edit(NumberOfRow(m_selection));
}

void EditStoreNamesForm::Edit(std::uint32_t number)
{
    EditStoreNameForm form(m_table, number, UsesExtendedEditor());
    // False when no editor is set, which counts the same as Cancel.
    const auto edit = [&] { return m_editor && m_editor(form); };
    // On Cancel or a failed store the list and selection stay as they were.
    if (!EditUntilStored(m_table, edit, [&] { return Store(form); })) return;
    Fill();
    // Row n-1 shows store n, so the stored number, which may differ from the one the editor opened
    // on, is selected.
    SetSelection(static_cast<int>(form.GetNumber()) - 1);
}

bool EditStoreNamesForm::Store(const EditStoreNameForm& form)
{
    // One flag for both texts, so a single 31488 message is shown whether the name, the address or
    // both changed.
    bool converted = false;
    const TextRules rules = m_table.GetRoles().Text();
    const std::string name = MarketText(form.GetNameText(), rules, converted);
    const std::string address = MarketText(form.GetAddressText(), rules, converted);
    if (converted) ShowMessage(kMsgFullWidthConverted);
    // Only the font and style are taken from these, since their text is the unconverted one.
    const StoreText nameStyle = form.GetName();
    const StoreText addressStyle = form.GetAddress();
    bool created = false;
    return StoreUserEdit<CStoreNameRec>(
        m_table, form.GetNumber(), CStoreNameRec::kSize,
        [&](CStoreNameRec& row) -> std::uint16_t {
            row.SetName(name, nameStyle.font, nameStyle.style);
            row.SetAddress(address, addressStyle.font, addressStyle.style);
            return CStoreNameRec::kSize;
        },
        created);
}

void EditStoreNamesForm::OnDelete()
{
    const std::uint32_t number = NumberOfRow(m_selection);
    if (m_rows.empty() || !m_table.FindStore(number)) return;
    // Any answer but OK leaves the store in place.
    if (ShowMessage(kMsgDeleteStore, MessageButtons::OkCancel, MessageIcon::Question) != MessageAnswer::Ok) return;
    if (!DeleteUserEdit(m_table, number)) return;
    Fill();
    // With the first row selected this asks for -1, which SetSelection ignores, so row 0 stays
    // selected.
    SetSelection(m_selection - 1);
}

}  // namespace varnel
