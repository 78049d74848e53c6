// "Select Text Import": a definition of the site's list chosen by name ("&Select"), or one made for
// this run ("&Customize...": an existing file chosen in an Open dialog, then "Text File Import
// Settings" without name and file; the dialog ends with it on OK). With no definitions on the list,
// the dialog opens with "&Customize...".
#pragma once

#include "tools/DefinitionPicker.h"
#include "tools/EditTextImportsForm.h"

#include <functional>

namespace varnel {

class SelectTextImportForm : public DefinitionPicker<CTextImport> {
public:
    SelectTextImportForm(const CDefinitionList<CTextImport>& imports,
                         std::function<TextImportSettingsForm::Site()> makeSite);

    bool CustomizesAtOnce() const { return GetRows().empty(); }
    // "&Customize...": true (the dialog ends) when a file was chosen and the settings accepted; the
    // definition made is then the one chosen.
    bool Customize(ITextImportSettingsUi& ui);
    // For an operation kept beyond this run (a schedule item's): the chosen definition copied into
    // `operation` with its file fixed now when it would be asked for at run time. False, `operation`
    // unchanged, when that file dialog is cancelled.
    bool TakeInto(CTextImport& operation) const;

private:
    std::function<TextImportSettingsForm::Site()> m_makeSite;
};

}  // namespace varnel
