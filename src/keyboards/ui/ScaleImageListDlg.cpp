/*
 * The selection list dialog over a scale image list form, differing only in its object name.
 */
#include "keyboards/ui/ScaleImageListDlg.h"

namespace varnel {

CScaleImageListDlg::CScaleImageListDlg(ScaleImageListForm& form, CodePage codePage, QWidget* parent)
    : CSelectionListDlg(form, codePage, parent)
{
    setObjectName("scaleImageListDialog");
}

}  // namespace varnel
