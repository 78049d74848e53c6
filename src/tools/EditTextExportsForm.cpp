/*
 * Runs the text export list window. The constructor fills the rows with the definition names and
 * selects the first row, or none when the list is empty. Add, EditRow and DeleteRow then keep the
 * definition list, the rows and the event log in step, so row n always shows definition n.
 */
#include "tools/EditTextExportsForm.h"

#include "platform/UserPrompt.h"
#include "settings/AppEventLog.h"
#include "tools/TextDefinitionLists.h"

namespace varnel {

EditTextExportsForm::EditTextExportsForm(CTextExportList& exports, const CAppEventLog& log, const ISiteRules& rights,
                                         std::function<TextExportSettingsForm::Site()> makeSite)
    : SettingsListForm(Rule::SetupPermissions, rights), m_exports(exports), m_log(log), m_makeSite(std::move(makeSite))
{
    std::vector<std::string> rows;
    for (std::size_t i = 0; i < m_exports.GetCount(); ++i) rows.push_back(m_exports.GetAt(i).m_name);
    const std::optional<std::size_t> first = rows.empty() ? std::nullopt : std::optional<std::size_t>(0);
    SetRows(std::move(rows), first);
}

void EditTextExportsForm::Add()
{
    // Nothing happens until a dialog UI has been set, or while adding is not allowed.
    if (!IsAddEnabled() || m_ui == nullptr) return;
    TextExportSettingsForm settings(CTextExport(), true, m_makeSite());
    // The dialog reopens on the same settings until it closes with a name. Cancelling at any point
    // discards the new definition, and nothing is added or logged.
    for (;;) {
        if (!m_ui->RunExportSettings(settings)) return;
        if (!settings.GetResult().m_name.empty()) break;
        ShowMessage(kMsgNoName);
    }
    // The definition is appended to the list and the row is appended after it, so both keep the
    // same index.
    m_exports.Add(std::make_unique<CTextExport>(settings.GetResult()));
    AppendRow(settings.GetResult().m_name);
    m_log.LogSetupModified(kMsgSubject, settings.GetResult().m_name);
}

void EditTextExportsForm::EditRow(std::size_t row)
{
    if (m_ui == nullptr) return;
    // The definition is edited in place through this reference, and it changes only when the
    // dialog returns OK.
    CTextExport& definition = m_exports.GetAt(row);
    TextExportSettingsForm settings(definition, true, m_makeSite());
    if (!m_ui->RunExportSettings(settings)) return;
    definition.CopyFrom(settings.GetResult());
    SetRow(row, definition.m_name);
    m_log.LogSetupModified(kMsgSubject, definition.m_name);
}

void EditTextExportsForm::DeleteRow(std::size_t row)
{
    if (ShowMessage(kMsgDelete, MessageButtons::YesNo, MessageIcon::Question) != MessageAnswer::Yes) return;
    // The name is logged before RemoveAt, because it is read from the definition that RemoveAt
    // destroys.
    m_log.LogSetupDeleted(kMsgSubject, m_exports.GetAt(row).m_name);
    m_exports.RemoveAt(row);
    RemoveRow(row);
}

}  // namespace varnel
