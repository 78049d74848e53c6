// The image list ("VM Images", CScaleImageListDlg) on screen: the list dialog over ScaleImageListForm.
#pragma once

#include "keyboards/edit/ScaleImageListForm.h"
#include "pluedit/ui/SelectionListDlg.h"

namespace varnel {

class CScaleImageListDlg final : public CSelectionListDlg {
    Q_OBJECT
public:
    CScaleImageListDlg(ScaleImageListForm& form, CodePage codePage, QWidget* parent = nullptr);
};

}  // namespace varnel
