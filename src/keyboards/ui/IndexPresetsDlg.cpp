// Edit Index Presets.
#include "keyboards/ui/IndexPresetsDlg.h"

namespace varnel {

// The form serves both as the grid's form and as the source of its site. The copy callback holds
// the form by reference, so the form must outlive the dialog.
CIndexPresetsDlg::CIndexPresetsDlg(IndexPresetsForm& form, CodePage codePage, QWidget* parent)
    : CKeyGridDlg(form, form.GetSite(), codePage, QStringLiteral("Edit Index Presets"),
                  [&form] { return form.CopyKeyboard(); }, parent)
{
    setObjectName(QStringLiteral("indexPresetsDialog"));
}

}  // namespace varnel
