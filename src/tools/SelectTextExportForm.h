// "Select Text Export": a definition of the site's list chosen by name ("&Select"), or one made for
// this run ("&Customize...": a file chosen in a Save As dialog, then "Text File Export Settings"
// without name and file; the dialog ends with it on OK). With no definitions on the list, the
// dialog opens with "&Customize...".
#pragma once

#include "tools/DefinitionPicker.h"
#include "tools/EditTextExportsForm.h"

#include <functional>

namespace varnel {

class CTextExportList;

class SelectTextExportForm : public DefinitionPicker<CTextExport> {
public:
    SelectTextExportForm(const CTextExportList& exports, std::function<TextExportSettingsForm::Site()> makeSite);

    bool CustomizesAtOnce() const { return GetRows().empty(); }
    // "&Customize...": true (the dialog ends) when a file was chosen and the settings accepted; the
    // definition made is then the one chosen.
    bool Customize(ITextExportSettingsUi& ui);

private:
    std::function<TextExportSettingsForm::Site()> m_makeSite;
};


}  // namespace varnel
