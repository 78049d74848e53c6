// The sale list (CSaleListDlg, template 288) on screen over SaleListForm: the list dialog with
// "Start Sale Now" (1061), "End Sale Now" (1062), "Refresh List" (1063), "Import Sales" (1064) and
// "Export Sales" (1065) below its Add, Edit and Delete.
#pragma once

#include "pluedit/ui/SelectionListDlg.h"
#include "tools/SaleListForm.h"

namespace varnel {

class CSaleListDlg final : public CSelectionListDlg {
    Q_OBJECT
public:
    CSaleListDlg(SaleListForm& form, CodePage codePage, QWidget* parent = nullptr);
};

}  // namespace varnel
