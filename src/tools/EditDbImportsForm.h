// "Edit Database Import Settings": the site's database import definitions (EditDefinitionsForm.h), each
// name padded to 30 characters, edited in "Database Import Settings"; deletion asks 61390 and the log
// names "Database import settings" with the detail " <name>".
#pragma once

#include "tools/DbImportSettingsForm.h"
#include "tools/EditDefinitionsForm.h"

namespace varnel {

using IDbImportSettingsUi = ISettingsDialogUi<DbImportSettingsForm>;

class EditDbImportSettingsForm final : public EditDefinitionsForm<CDbImport, DbImportSettingsForm> {
public:
    static constexpr MessageId kMsgDelete = 61390;
    static constexpr MessageId kMsgSubject = 20539;
    static constexpr std::size_t kNameWidth = 30;

    EditDbImportSettingsForm(CDefinitionList<CDbImport>& imports, SettingsListChanges& changes, const ISiteRules& rights,
                             std::function<DbImportSettingsForm::Site()> makeSite)
        : EditDefinitionsForm(imports, changes, rights, std::move(makeSite), {kMsgDelete, kMsgSubject, kNameWidth, " "})
    {
    }
};

}  // namespace varnel
