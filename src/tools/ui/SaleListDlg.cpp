// The sale list on screen.
#include "tools/ui/SaleListDlg.h"

#include <QPushButton>

namespace varnel {

CSaleListDlg::CSaleListDlg(SaleListForm& form, CodePage codePage, QWidget* parent)
    : CSelectionListDlg(form, codePage, parent)
{
    setObjectName("saleListDialog");
    // Wide enough for two whole date-times beside whole names and sale types.
    setMinimumWidth(fontMetrics().averageCharWidth() * 140);
    const auto add = [this, &form](SaleListButton id, const char* text, void (SaleListForm::*handler)()) {
        connect(AddButton(static_cast<int>(id), text), &QPushButton::clicked, this,
                [&form, handler] { (form.*handler)(); });
    };
    add(SaleListButton::StartNow, "Start Sale Now", &SaleListForm::OnStartNow);
    add(SaleListButton::EndNow, "End Sale Now", &SaleListForm::OnEndNow);
    add(SaleListButton::Refresh, "Refresh List", &SaleListForm::OnRefresh);
    add(SaleListButton::Import, "Import Sales", &SaleListForm::OnImport);
    add(SaleListButton::Export, "Export Sales", &SaleListForm::OnExport);
}

}  // namespace varnel
