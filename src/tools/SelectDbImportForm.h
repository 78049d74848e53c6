// "Select Database Import" (titled 16430): a definition of the site's list chosen by name ("&Select"),
// or one made for this run ("&Customize...": "Database Import Settings" without a name; the dialog
// ends with it on OK). With no definitions on the list, the dialog opens with "&Customize...".
#pragma once

#include "tools/DefinitionPicker.h"
#include "tools/EditDbImportsForm.h"

#include <functional>

namespace varnel {

class SelectDbImportForm : public DefinitionPicker<CDbImport> {
public:
    static constexpr MessageId kTitle = 16430;

    SelectDbImportForm(const CDefinitionList<CDbImport>& imports, std::function<DbImportSettingsForm::Site()> makeSite)
        : DefinitionPicker<CDbImport>(imports), m_makeSite(std::move(makeSite))
    {
    }

    bool CustomizesAtOnce() const { return GetRows().empty(); }
    // "&Customize...": true (the dialog ends) when the new definition's settings were accepted; it is
    // then the one chosen.
    bool Customize(IDbImportSettingsUi& ui)
    {
        DbImportSettingsForm settings(CDbImport(), false, m_makeSite());
        if (!ui.RunSettings(settings)) return false;
        m_chosen.CopyFrom(settings.GetResult());
        return true;
    }

private:
    std::function<DbImportSettingsForm::Site()> m_makeSite;
};

}  // namespace varnel
