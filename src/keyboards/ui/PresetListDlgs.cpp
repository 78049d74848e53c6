// The preset lists on screen.
#include "keyboards/ui/PresetListDlgs.h"

namespace varnel {

// Only the object name is set here; the list's columns and behaviour come from the selection list
// dialog over the form.
CIndexPresetListDlg::CIndexPresetListDlg(IndexPresetListForm& form, CodePage codePage, QWidget* parent)
    : CSelectionListDlg(form, codePage, parent)
{
    setObjectName(QStringLiteral("indexPresetListDialog"));
}

// Like the index list, only the object name differs from the shared selection list dialog.
CPresetScaleListDlg::CPresetScaleListDlg(PresetScaleListForm& form, CodePage codePage, QWidget* parent)
    : CSelectionListDlg(form, codePage, parent)
{
    setObjectName(QStringLiteral("presetScaleListDialog"));
}

}  // namespace varnel
