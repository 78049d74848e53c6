// "Edit Text Import Settings": the site's text import definitions (EditDefinitionsForm.h), edited in
// "Text File Import Settings"; deletion asks 61316 and the log names "Text import settings".
#pragma once

#include "tools/EditDefinitionsForm.h"
#include "tools/TextImportSettingsForm.h"

namespace varnel {

using ITextImportSettingsUi = ISettingsDialogUi<TextImportSettingsForm>;

class EditTextImportsForm final : public EditDefinitionsForm<CTextImport, TextImportSettingsForm> {
public:
    static constexpr MessageId kMsgDelete = 61316;
    static constexpr MessageId kMsgSubject = 20515;

    EditTextImportsForm(CDefinitionList<CTextImport>& imports, SettingsListChanges& changes, const ISiteRules& rights,
                        std::function<TextImportSettingsForm::Site()> makeSite)
        : EditDefinitionsForm(imports, changes, rights, std::move(makeSite), {kMsgDelete, kMsgSubject})
    {
    }
};

}  // namespace varnel
