/*
 * Builds the text import picker: Customize makes a definition for this run from a chosen file and
 * the import settings, and TakeInto copies the chosen definition out with any run-time file
 * settled first.
 */
#include "tools/SelectTextImportForm.h"

namespace varnel {

SelectTextImportForm::SelectTextImportForm(const CDefinitionList<CTextImport>& imports,
                                           std::function<TextImportSettingsForm::Site()> makeSite)
    : DefinitionPicker<CTextImport>(imports), m_makeSite(std::move(makeSite))
{
}

bool SelectTextImportForm::Customize(ITextImportSettingsUi& ui)
{
    const std::optional<std::string> file = AskImportFile({});
    if (!file) return false;
    CTextImport made;
    made.m_fileName = *file;
    // The chosen file is fixed, so running this definition asks for no file.
    made.m_selectAtRunTime = 0;
    TextImportSettingsForm settings(made, false, m_makeSite());
    if (!ui.RunSettings(settings)) return false;
    m_chosen.CopyFrom(settings.GetResult());
    return true;
}

bool SelectTextImportForm::TakeInto(CTextImport& operation) const
{
    // Works on a copy, so a cancelled file dialog leaves both m_chosen and `operation` untouched.
    CTextImport taken;
    taken.CopyFrom(m_chosen);
    if (taken.m_selectAtRunTime != 0) {
        // The definition's stored file name is handed to the file dialog.
        const std::optional<std::string> file = AskImportFile(taken.m_fileName);
        if (!file) return false;
        taken.m_fileName = *file;
        // Cleared so the kept operation does not ask for its file again at a later run.
        taken.m_selectAtRunTime = 0;
    }
    operation.CopyFrom(taken);
    return true;
}

}  // namespace varnel
