// The report window.
#include "app/ui/ReportWindow.h"

#include "app/AppMessages.h"
#include "app/DefaultFieldDefs.h"
#include "app/MainFrame.h"
#include "app/Vrn3Doc.h"
#include "app/ui/ChildFrameWindows.h"
#include "app/ui/MainFrameWindow.h"
#include "app/ui/MenuBars.h"
#include "comms/manager/IdEnqLinkList.h"
#include "db/site/TextRules.h"
#include "platform/Clock.h"
#include "platform/UserPrompt.h"
#include "reports/ReportFormat.h"
#include "reports/ReportMaker.h"
#include "reports/ui/PrintView.h"
#include "reports/ui/QtReportSetup.h"
#include "reports/ui/ReportPrinting.h"
#include "settings/ui/DisplayFont.h"

#include <QMdiArea>

namespace varnel {
namespace {

// Gives null when no subwindow is active or the active one is not a report window (`qobject_cast`
// of null is null). Otherwise it gives the first `CPrintView` inside that window.
CPrintView* ActiveReportView(const MainFrameWindow& window)
{
    auto* frame = qobject_cast<CPrntChildWnd*>(window.GetMdiArea()->activeSubWindow());
    return frame != nullptr ? frame->findChild<CPrintView*>() : nullptr;
}

// A snapshot of the settings, taken again each time a report is made through the maker's settings
// callback.
ReportSettings SettingsOf(const CMainFrame& frame)
{
    const CGeneralSetup& setup = frame.GetGeneralSetup();
    ReportSettings settings;
    settings.fontSize = setup.m_reportFontSize;
    settings.maxPluNo = setup.m_maxPluNo;
    settings.firstWeekday = WeekdayOfStartDay(setup.m_startDayOfWeek);
    settings.market = setup.m_market;
    // Long prices apply only in the South Africa market, and only with the production price
    // divided by 100.
    settings.longPrice = setup.m_market == MarketSouthAfrica && setup.m_productionPriceDiv100 != 0;
    settings.deptListFromPlus = setup.m_noDeptGroupSearchFamily10 != 0;
    settings.defaultFamily = setup.m_defaultScaleFamily;
    settings.singleStore = setup.m_singleStoreOperation != 0;
    settings.ownPriceApart = setup.m_noAutoRuxPriceRecord != 0;
    settings.priceZone = frame.GetCurrentPriceZone();
    // Price zones are copied by value, in id order.
    for (const CPriceZone* zone : frame.PriceZones().SortById()) settings.priceZones.push_back(*zone);
    const std::span<const std::uint16_t> zoneFields = frame.GetPriceZoneFields();
    settings.priceZoneFields.assign(zoneFields.begin(), zoneFields.end());
    settings.customNutrition = frame.CanEditCustomNutrition();
    settings.ausNzNutrition = frame.IsAusNzNutrition();
    settings.activeInactive = setup.m_pluActiveInactive != 0;
    settings.ruxScaleMix = frame.GetRuxScaleMix();
    return settings;
}

}  // namespace

std::unique_ptr<IReportMaker> MakeProgramReportMaker(CMainFrame& frame, PluPicker pickPlu, QWidget* parent)
{
    const CGeneralSetup& setup = frame.GetGeneralSetup();
    const CIdEnqLinkList& links = frame.Links();
    // The site is held by `unique_ptr` so its address stays fixed. The scale-name lambda holds the
    // frame's link list by reference.
    auto site = std::make_unique<ReportSetupSite>(ReportSetupSite{
        frame.Departments(), [&links](std::uint16_t scaleNo) { return links.GetScaleName(scaleNo); },
        frame.DeptCodes(), DeptCodeDisplay::Of(setup, FieldDefSet(frame)), frame.Operators(), pickPlu,
        StoreCodePage(setup)});
    // The dialogs keep a reference to `*site`. Moving the `unique_ptr` into the maker below moves
    // only ownership, not the object, so that reference still holds.
    auto dialogs = std::make_unique<QtReportSetup>(*site, parent);
    // The field-definition callback adds the definition to the production field definitions, then
    // returns the result of saving the general setup file.
    return std::make_unique<ReportMaker>(
        BuiltReports([&frame] { return frame.Images().GetImages(); }), [&frame] { return SettingsOf(frame); },
        std::move(pickPlu), std::move(site),
        std::move(dialogs),
        [&frame](const CLabProp& definition) {
            (void)AddFieldDef(frame.FieldDefs(FieldDefMap::Production), definition);
            // The save says itself when it fails.
            return frame.SaveGeneralSetup(frame.GetGeneralSetupPath());
        },
        &frame.ListReports());
}

bool OpenReportWindow(const CMainFrame& frame, IFrameModel& model, MainFrameWindow& window, CVrn3Doc& document)
{
    // The kind picks both the dialog bar and the child window's type.
    const int kind = document.GetReportKind();
    std::unique_ptr<IReport> pending = document.DetachReport();
    auto* report = dynamic_cast<CReportBase*>(pending.get());
    // Also covers the case with no pending report. `pending` then still owns whatever it held and
    // frees it on return.
    if (report == nullptr) {
        ShowMessage(kMsgNoWindowWithoutDatabase);
        return false;
    }
    (void)pending.release();
    // The report face is the display font's; only its size is the report's own.
    const CGeneralSetup& setup = frame.GetGeneralSetup();
    // `pending` has released the report, so the view's `unique_ptr` becomes its only owner;
    // `report` and `pending` were the same object.
    auto* view = new CPrintView(std::unique_ptr<CReportBase>(report), PrinterPageSize(), SystemClock(),
                                ReportLook{ToQFont(setup.m_displayFont), StoreCodePage(setup)});
    auto* child = new CPrntChildWnd(model, view, view->MakeDialogBar(ReportDialogBar(kind)), kind);
    // Queued, so the child closes only after the view's signal handler has returned, not while the
    // view is still inside it.
    QObject::connect(view, &CPrintView::closeRequested, child, &QWidget::close, Qt::QueuedConnection);
    window.AddChildFrame(child);
    return true;
}

void RegisterReportWindowCommands(MainFrameWindow& window)
{
    // The view is looked up when each command fires, so the commands follow whichever report
    // window is active.
    RegisterViewCommands<CPrintView>(window.Commands(), MenuWindow::Report,
                                     [&window] { return ActiveReportView(window); });
}

}  // namespace varnel
