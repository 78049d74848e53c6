/*
 * Keeps one list line per advertising message and edits messages in the simple or the extended
 * editor, chosen by the default scale family and market. Each edit loops: the editor callback
 * opens, a full-width conversion may rewrite the text and reopen it, and EditUntilStored repeats
 * until Store accepts the record or the user cancels. Store cuts the text to the record limit,
 * writes it with the editor's settings callback and refreshes that message's line. The zero-based
 * selection maps to message number selection + 1.
 */
#include "scaledata/EditScrollMsgsForm.h"

#include "db/text/DbcsString.h"
#include "platform/UserPrompt.h"
#include "pluedit/EditUntilStored.h"
#include "scaledata/FullWidthCheck.h"
#include "scaledata/ScaleDataMessages.h"
#include "scaledata/UserEdits.h"
#include "settings/SettingsMessages.h"

namespace varnel {
namespace {

using namespace scroll_columns;

ScrollSettings SettingsOf(const CScrollMsgRec* row)
{
    // A message with no row opens the extended editor on value-initialised settings.
    if (!row) return {};
    return {row->Get(kDispMode),        row->Get(kDispDate),          row->Get(kDispTime),
            row->Get(kConseqMsg) != 0,  row->Get(kIntervalMode) != 0, row->Get(kSize),
            row->Get(kSpeed),           row->Get(kFlash),             row->Get(kFlashSpeed)};
}

}  // namespace

EditScrollMsgsForm::EditScrollMsgsForm(CScrollMsgTb& table, SimpleEditor simple, ExtendedEditor extended)
    : m_table(table), m_simple(std::move(simple)), m_extended(std::move(extended)),
      m_entries(CScrollMsgTb::kMessages)
{
    for (std::uint32_t number = 1; number <= CScrollMsgTb::kMessages; ++number) FillEntry(number);
}

void EditScrollMsgsForm::SetSelection(int index)
{
    // An index out of range is ignored, and the selection stays where it was.
    if (index >= 0 && index < static_cast<int>(m_entries.size())) m_selection = index;
}

bool EditScrollMsgsForm::IsDeleteEnabled() const { return m_table.CheckUserRights(CDBComTb::kRightDelete, false); }

bool EditScrollMsgsForm::UsesExtendedEditor() const
{
    const CGeneralSetup& setup = m_table.GetRoles().Setup();
    const std::uint16_t family = setup.m_defaultScaleFamily;
    // Families 8 to 12 always take the extended editor; 0, 4 and 5 take it only in the USA market.
    if (family >= 8 && family <= 12) return true;
    return setup.m_market == MarketUsa && (family == 0 || family == 4 || family == 5);
}

void EditScrollMsgsForm::FillEntry(std::uint32_t number)
{
    std::string& entry = m_entries[number - 1];
    const CScrollMsgRec* row = m_table.FindMessage(number);
    if (!row) {
        entry = GetMessageText(kMsgSpare);
        return;
    }
    const std::string_view text = row->GetText();
    // DbcsLeft cuts at whole characters under the site's rule; "..." is added only when bytes were
    // dropped.
    entry = DbcsLeft(text, kEntryText, m_table.GetRoles().Text().chars);
    if (entry.size() < text.size()) entry += "...";
}

template <class Form, class Editor>
bool EditScrollMsgsForm::RunUntilFullWidth(Form& form, const Editor& editor)
{
    while (true) {
        // A missing editor or a Cancel returns false, which EditUntilStored takes as the end of
        // the edit.
        if (!editor || !editor(form)) return false;
        const std::optional<std::string> converted = FullWidthConversion(form.GetText(), m_table.GetRoles().Text());
        // No conversion means the text is accepted; otherwise the user is told and the editor
        // reopens on the converted text.
        if (!converted) return true;
        ShowMessage(kMsgFullWidthConverted);
        form.SetText(*converted);
    }
}

template <class Form, class Editor>
void EditScrollMsgsForm::EditUntilStored(std::uint32_t number, Form& form, const Editor& editor,
                                         const std::function<void(CScrollMsgRec&)>& settings)
{
    // The qualified name calls the shared helper, not this member template of the same name.
    varnel::EditUntilStored(m_table, [&] { return RunUntilFullWidth(form, editor); },
                            [&] { return Store(number, form.GetText(), settings); });
}

void EditScrollMsgsForm::OnEdit()
{
    const auto number = static_cast<std::uint32_t>(m_selection + 1);
    const CScrollMsgRec* row = m_table.FindMessage(number);
    // A message with no row starts with an empty text and, in the simple editor, not scrolling.
    const std::string text(row ? row->GetText() : std::string_view{});
    if (UsesExtendedEditor()) {
        EditScrollMsgExForm form(text, SettingsOf(row), m_table.GetRoles());
        EditUntilStored(number, form, m_extended, [&form](CScrollMsgRec& message) {
            const ScrollSettings s = form.GetSettings();
            // The extended editor's settings are copied into the record's columns, with flags
            // stored as 0 or 1.
            message.Set(kConseqMsg, s.consecutive ? 1 : 0);
            message.Set(kDispMode, s.mode);
            message.Set(kDispDate, s.day);
            message.Set(kDispTime, s.time);
            message.Set(kIntervalMode, s.inverted ? 1 : 0);
            message.Set(kSize, s.size);
            message.Set(kSpeed, s.speed);
            message.Set(kFlash, s.flash);
            message.Set(kFlashSpeed, s.flashes);
        });
        return;
    }
    EditScrollMsgForm form(m_table.GetRoles().Setup().m_defaultScaleFamily, text, row && row->Get(kIsScroll) != 0);
    EditUntilStored(number, form, m_simple, [&form](CScrollMsgRec& message) {
        message.Set(kIsScroll, form.GetIsScroll() ? 1 : 0);
        // The simple editor zeroes display mode, date, time and consecutive columns, so settings
        // stored by the extended editor are lost.
        for (const ShortColumn cleared : {kDispMode, kDispDate, kDispTime, kConseqMsg}) message.Set(cleared, 0);
    });
}

bool EditScrollMsgsForm::Store(std::uint32_t number, const std::string& text,
                               const std::function<void(CScrollMsgRec&)>& settings)
{
    bool created = false;
    // Cut to the record's text limit at whole characters, so a multi-byte character is never
    // split.
    const std::string stored(DbcsLeft(text, CScrollMsgRec::kTextMax, m_table.GetRoles().Text().chars));
    const bool done = StoreUserEdit<CScrollMsgRec>(
        m_table, number, CScrollMsgRec::kSize,
        [&](CScrollMsgRec& message) -> std::uint16_t {
            message.SetText(stored);
            settings(message);
            return CScrollMsgRec::kSize;
        },
        created);
    // Only a stored message refreshes its line; a refused one leaves the list as it was while the
    // edit is retried.
    if (done) FillEntry(number);
    return done;
}

void EditScrollMsgsForm::OnDelete()
{
    const auto number = static_cast<std::uint32_t>(m_selection + 1);
    // Nothing is asked without the delete right or when the message has no row.
    if (!IsDeleteEnabled() || !m_table.FindMessage(number)) return;
    if (ShowMessage(kMsgDelete, MessageButtons::OkCancel, MessageIcon::Question) != MessageAnswer::Ok) return;
    // After a kept delete the line reads the spare text again.
    if (DeleteUserEdit(m_table, number)) FillEntry(number);
}

}  // namespace varnel
