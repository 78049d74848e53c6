// The preset lists on screen: "Index Presets" (CIndexPresetListDlg, command 32903) and the preset scale
// list (CPresetScaleListDlg, command 32902), each the list dialog over its form with the columns
// "Name" and "Keys Defined".
#pragma once

#include "keyboards/edit/PresetListForm.h"
#include "pluedit/ui/SelectionListDlg.h"

namespace varnel {

class CIndexPresetListDlg final : public CSelectionListDlg {
    Q_OBJECT
public:
    CIndexPresetListDlg(IndexPresetListForm& form, CodePage codePage, QWidget* parent = nullptr);
};

class CPresetScaleListDlg final : public CSelectionListDlg {
    Q_OBJECT
public:
    CPresetScaleListDlg(PresetScaleListForm& form, CodePage codePage, QWidget* parent = nullptr);
};

}  // namespace varnel
