// The sale wizard command's windows.
#include "tools/ui/SaleWizardWindows.h"

#include "app/MainFrame.h"
#include "app/Vrn3Doc.h"
#include "comms/manager/IdEnqLinkList.h"
#include "db/site/TextRules.h"
#include "tools/SalePrices.h"
#include "tools/SaleWizard.h"
#include "tools/ui/CalendarExpressionDlg.h"
#include "tools/ui/SaleListDlg.h"
#include "tools/ui/SaleWiz.h"
#include "tools/ui/SetSalePriceDlg.h"

#include <QApplication>

namespace varnel {

QtSaleWizard::QtSaleWizard(CMainFrame& frame, SaleWizard& sales, PickerOfDocument picker, QWidget* parent)
    : m_frame(frame), m_sales(sales), m_picker(std::move(picker)), m_parent(parent)
{
}

MessageId QtSaleWizard::LoadFile(const std::string& path) { return m_sales.LoadFile(path); }

void QtSaleWizard::ReloadFrameSales(const std::string& path) { m_sales.LoadFrameSales(path); }

void QtSaleWizard::RunSaleList(CVrn3Doc& document)
{
    // The code page is read once and shared by the list, the wizard, its price dialog and the
    // calendar asker.
    const CodePage codePage = StoreCodePage(m_frame.GetGeneralSetup());
    SalePricesOfDocument prices(document);
    const SaleWizSite files = m_sales.Site();
    ITaskScheduler* timers = m_sales.GetTimers();
    // This is the list's callback for a new or edited sale. It returns false, leaving `sale`
    // untouched, when the document has no PLU table or the wizard is cancelled.
    const auto runWizard = [&](CSaleWizSale& sale, bool isNew) {
        CPluDefTb* plus = document.GetPluTable();
        if (plus == nullptr) return false;
        // Nested dialogs open over whichever window is active when the wizard starts, not over
        // m_parent.
        QWidget* over = QApplication::activeWindow();
        const auto isCalendar = [timers](const std::string& calendar) {
            // With no task scheduler, every calendar counts as invalid.
            return timers != nullptr && timers->IsCalendarValid(calendar);
        };
        const SaleWizardSite site{*plus,
                                  m_frame.PriceZones(),
                                  files.clock,
                                  timers,
                                  [&](CSaleWizSale& made) {
                                      return m_sales.CreateTasks(document, made,
                                                                 CalendarExpressionAsker(isCalendar, codePage, over));
                                  },
                                  m_picker ? m_picker(document) : PluPicker()};
        SaleWizForm form(site, sale, isNew);
        CSaleWiz wizard(form, [codePage, over](SetSalePriceForm& price) {
            CSetSalePriceDlg dialog(price, codePage, over);
            (void)dialog.exec();
        }, codePage, over);
        if (wizard.exec() != QDialog::Accepted) return false;
        // The wizard's result is copied back into the list's sale only after an accepted wizard.
        sale = form.Sale();
        return true;
    };
    SaleListForm form(m_sales.Sales(),
                      SaleListSite{files,
                                   timers,
                                   [&](const std::string& name, bool start) {
                                       return m_sales.RunSale(document, name, start);
                                   },
                                   [this] { return m_frame.Links().IsDataWaiting(nullptr); },
                                   [&](const std::string& path) { return m_sales.ImportSales(document, path, true); },
                                   runWizard,
                                   prices.GetLocalPriceZone(),
                                   prices.GetPriceDecimals(),
                                   [&document] { document.UpdateAllViews(); }});
    // The dialog's result is ignored. Its effects come through the callbacks above, such as
    // RunSale, ImportSales and UpdateAllViews.
    CSaleListDlg dialog(form, codePage, m_parent);
    (void)dialog.exec();
}

}  // namespace varnel
