// "Edit Text Export Settings": the site's text export definitions by name, each added or edited in
// "Text File Export Settings" (named) and written to the event log ("Text export settings" and the
// name).
//
//   Add      a new definition with the defaults, shown again after an OK without a name (61318);
//            Cancel drops it
//   Edit     the selected definition; its new settings replace it
//   Delete   61317 (Yes/No)
// The setup permission rule of the list dialogs holds (SettingsListForm.h).
#pragma once

#include "settings/SettingsListForm.h"
#include "tools/TextExportSettingsForm.h"

#include <functional>

namespace varnel {

class CAppEventLog;
class CTextExportList;

class ITextExportSettingsUi {
public:
    // Shows the dialog over the form; true when it closed with an accepted OK.
    virtual bool RunExportSettings(TextExportSettingsForm& form) = 0;

protected:
    ~ITextExportSettingsUi() = default;
};

class EditTextExportsForm final : public SettingsListForm {
public:
    static constexpr MessageId kMsgNoName = 61318;
    static constexpr MessageId kMsgDelete = 61317;
    static constexpr MessageId kMsgSubject = 20516;

    // `makeSite` gives the settings dialog what it offers, each time it opens.
    EditTextExportsForm(CTextExportList& exports, const CAppEventLog& log, const ISiteRules& rights,
                        std::function<TextExportSettingsForm::Site()> makeSite);
    void SetUi(ITextExportSettingsUi& ui) { m_ui = &ui; }

    void Add() override;

private:
    void EditRow(std::size_t row) override;
    void DeleteRow(std::size_t row) override;

    CTextExportList& m_exports;
    const CAppEventLog& m_log;
    std::function<TextExportSettingsForm::Site()> m_makeSite;
    ITextExportSettingsUi* m_ui = nullptr;
};

}  // namespace varnel
