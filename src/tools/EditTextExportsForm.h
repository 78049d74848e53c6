// "Edit Text Export Settings": the site's text export definitions (EditDefinitionsForm.h), edited in
// "Text File Export Settings"; deletion asks 61317 and the log names "Text export settings".
#pragma once

#include "tools/EditDefinitionsForm.h"
#include "tools/TextExportSettingsForm.h"

namespace varnel {

using ITextExportSettingsUi = ISettingsDialogUi<TextExportSettingsForm>;

class EditTextExportsForm final : public EditDefinitionsForm<CTextExport, TextExportSettingsForm> {
public:
    static constexpr MessageId kMsgDelete = 61317;
    static constexpr MessageId kMsgSubject = 20516;

    EditTextExportsForm(CDefinitionList<CTextExport>& exports, SettingsListChanges& changes, const ISiteRules& rights,
                        std::function<TextExportSettingsForm::Site()> makeSite)
        : EditDefinitionsForm(exports, changes, rights, std::move(makeSite), {kMsgDelete, kMsgSubject})
    {
    }
};

}  // namespace varnel
