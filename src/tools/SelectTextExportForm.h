// "Select Text Export": a definition of the site's list chosen by name ("&Select"), or one made for
// this run ("&Customize...": a file chosen in a Save As dialog, then "Text File Export Settings"
// without name and file; the dialog ends with it on OK). With no definitions on the list, the
// dialog opens with "&Customize...".
#pragma once

#include "tools/EditTextExportsForm.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace varnel {

class CTextExportList;

class SelectTextExportForm {
public:
    SelectTextExportForm(const CTextExportList& exports, std::function<TextExportSettingsForm::Site()> makeSite);

    const std::vector<std::string>& GetRows() const { return m_rows; }
    std::optional<std::size_t> m_selection;
    bool IsSelectEnabled() const { return m_selection && *m_selection < m_rows.size(); }
    bool CustomizesAtOnce() const { return m_rows.empty(); }

    // "&Select": true (the dialog ends) with a definition chosen.
    bool Select();
    // "&Customize...": true (the dialog ends) when a file was chosen and the settings accepted.
    bool Customize(ITextExportSettingsUi& ui);
    // The definition to run, after Select or Customize answered true.
    const CTextExport& GetChosen() const { return m_chosen; }

private:
    const CTextExportList& m_exports;
    std::function<TextExportSettingsForm::Site()> m_makeSite;
    std::vector<std::string> m_rows;
    CTextExport m_chosen;
};

}  // namespace varnel
