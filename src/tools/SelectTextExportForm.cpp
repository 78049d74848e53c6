/*
 * Builds the text export picker's Customize path, which asks for a file to save to and then opens
 * the export settings on a new definition that holds that file.
 */
#include "tools/SelectTextExportForm.h"

#include "platform/UserPrompt.h"
#include "tools/TextDefinitionLists.h"

namespace varnel {

SelectTextExportForm::SelectTextExportForm(const CTextExportList& exports,
                                           std::function<TextExportSettingsForm::Site()> makeSite)
    : DefinitionPicker<CTextExport>(exports), m_makeSite(std::move(makeSite))
{
}

bool SelectTextExportForm::Customize(ITextExportSettingsUi& ui)
{
    FileRequest request;
    request.kind = FileRequest::Kind::Save;
    request.title = "Select Export File";
    request.defaultExtension = "txt";
    request.fileName = "*.txt";
    request.filter = CTextExport::kFileFilter;
    // A cancelled Save As dialog ends Customize with false before any settings open, and m_chosen
    // keeps what it held.
    const std::optional<std::string> file = AskFileName(request);
    if (!file) return false;
    CTextExport made;
    made.m_filePath = *file;
    // The file just chosen is fixed in the definition, so running it does not ask for a file
    // again.
    made.m_selectAtRunTime = 0;
    TextExportSettingsForm settings(made, false, m_makeSite());
    if (!ui.RunSettings(settings)) return false;
    // Only accepted settings replace m_chosen.
    m_chosen.CopyFrom(settings.GetResult());
    return true;
}

}  // namespace varnel
