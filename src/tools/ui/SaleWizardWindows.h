// The sale wizard command's windows: the sale list over the sales of the site's "SaleWiz.def", the sale
// wizard for each sale added or edited, "Set Sale Price" for its prices and "Timer Schedule" for a
// custom schedule's calendars, all modal over the main window.
#pragma once

#include "app/SaleWizardCommand.h"
#include "pluedit/SelectPluForm.h"

#include <functional>

class QWidget;

namespace varnel {

class CMainFrame;
class SaleWizard;

class QtSaleWizard final : public ISaleWizard {
public:
    // "Select PLU" over the document's database as it is when the list runs.
    using PickerOfDocument = std::function<PluPicker(CVrn3Doc& document)>;

    QtSaleWizard(CMainFrame& frame, SaleWizard& sales, PickerOfDocument picker, QWidget* parent);

    MessageId LoadFile(const std::string& path) override;
    void RunSaleList(CVrn3Doc& document) override;
    void ReloadFrameSales(const std::string& path) override;

private:
    CMainFrame& m_frame;
    SaleWizard& m_sales;
    PickerOfDocument m_picker;
    QWidget* m_parent;
};

}  // namespace varnel
