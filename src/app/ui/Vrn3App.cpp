// The program's start-up and run.
#include "app/ui/Vrn3App.h"

#include "app/MainFrame.h"
#include "app/MainFrameModel.h"
#include "app/MainFrameStart.h"
#include "app/MenuStateSource.h"
#include "app/StartLogin.h"
#include "app/Vrn3Doc.h"
#include "app/CommsCommands.h"
#include "app/ui/AutomationServer.h"
#include "app/ui/BatchModeCommands.h"
#include "app/ui/ClockCommand.h"
#include "app/ui/CommandTable.h"
#include "app/ui/CommsCommandWindows.h"
#include "app/ui/FieldSetCommandWindows.h"
#include "app/ui/FirstFrameReport.h"
#include "app/ui/FrameCommandWindows.h"
#include "app/ui/HelpCommands.h"
#include "app/ui/DocumentListCommands.h"
#include "app/ui/ImportCommandWindows.h"
#include "app/ui/KeyboardCommandWindows.h"
#include "app/ui/KeyboardWindows.h"
#include "comms/ui/QtCommsDialogs.h"
#include "app/ui/LoginDlg.h"
#include "app/ui/MainFrameWindow.h"
#include "app/ui/ConvertDataCommand.h"
#include "app/ui/DataSaveCommandWindows.h"
#include "app/ui/ProductionCommandWindows.h"
#include "app/ui/ReportCommands.h"
#include "app/ui/ReportWindow.h"
#include "app/ui/SaleWizardCommandWindow.h"
#include "app/ui/TransferCommandWindows.h"
#include "app/ui/PluEditorWindow.h"
#include "app/ui/PluListWindow.h"
#include "app/ui/ProgramIdentity.h"
#include "app/ui/RecordPickers.h"
#include "app/ui/ScaleDataListCommands.h"
#include "app/ScheduleCommands.h"
#include "app/ui/SchedulerCommand.h"
#include "app/ui/SchedulerWindow.h"
#include "app/ui/StoreCommands.h"
#include "app/ui/SettingsListCommands.h"
#include "app/ui/SetupCommandWindows.h"
#include "app/ui/SplashDlg.h"
#include "app/ui/Vrn3View.h"
#include "db/text/DoubleByteText.h"
#include "platform/Profile.h"
#include "platform/ProgramRunner.h"
#include "platform/SiteDirectory.h"
#include "reports/ProdDatabase.h"
#include "reports/ProductionServices.h"
#include "reports/ui/AdjustProdDataDlg.h"
#include "reports/ui/MeatCutTestDlg.h"
#include "platform/StandardErrorPrompt.h"
#include "platform/TaskScheduler.h"
#include "platform/WorkingDirectoryScope.h"
#include "platform/ui/QtTextViewer.h"
#include "platform/ui/QtUserPrompt.h"
#include "platform/ui/TerminationSignal.h"
#include "pluedit/SelectionListForm.h"
#include "pluedit/ui/Plued1PluVw.h"
#include "scaledata/ui/StoreWindows.h"
#include "settings/LoginForm.h"
#include "tools/DbImport.h"
#include "tools/FontIngredientConversion.h"
#include "tools/SaleWizard.h"
#include "tools/SchedOpSite.h"
#include "tools/ScheduleList.h"
#include "tools/TextDefinitionLists.h"
#include "tools/TextImpFOwl.h"
#include "tools/ToolAutomationServices.h"
#include "tools/ui/BatchFileDlgs.h"
#include "tools/ui/DbImportDlgs.h"
#include "tools/ui/SaleWizardWindows.h"
#include "tools/ui/TextExportDlgs.h"

#include <QApplication>
#include <QCursor>
#include <QPointer>
#include <QStatusBar>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>

namespace varnel {
namespace {

class LoginDialog final : public ILoginDialog {
public:
    explicit LoginDialog(const CMainFrame& frame) : m_frame(frame) {}
    bool Run(LoginForm& form) override
    {
        CLoginDlg dialog(form, StoreCodePage(m_frame.GetGeneralSetup()));
        return dialog.exec() == QDialog::Accepted;
    }

private:
    const CMainFrame& m_frame;
};

// What the document asks of the windows: the wait cursor, the splash window, the status line, the
// Communication Center, the message lists, the PLU edit window, the report window and the PLU list
// window.
class DocumentUi final : public IDocumentUi {
public:
    void BeginWaitCursor() override { QApplication::setOverrideCursor(Qt::WaitCursor); }
    void EndWaitCursor() override { QApplication::restoreOverrideCursor(); }
    void HideSplash() override { m_splash.reset(); }
    void ShowStatusText(std::string_view text) override
    {
        if (statusBar) statusBar->showMessage(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    }
    void OpenCommsCenter() override
    {
        if (openCommsCenter) openCommsCenter();
    }
    std::optional<std::uint32_t> SelectMessageNo(std::uint32_t kind, std::uint32_t current) override
    {
        return selectMessageNo ? selectMessageNo(kind, current) : std::nullopt;
    }
    std::optional<std::uint32_t> SelectStoreNo(std::uint32_t current) override
    {
        return selectStoreNo ? selectStoreNo(current) : std::nullopt;
    }
    void UpdateAllViews() override
    {
        if (m_pluEditor) m_pluEditor->OnUpdate();
        UpdateViewsButPluEditor();
    }
    void UpdateViewsButPluEditor() override
    {
        if (m_listView) m_listView->OnUpdate();
    }
    bool OpenPluEditorWindow() override
    {
        m_pluEditor = openPluEditor ? openPluEditor() : nullptr;
        return m_pluEditor != nullptr;
    }
    void ClosePluEditorWindows() override
    {
        if (m_pluEditor) ClosePluEditorWindow(*m_pluEditor);
    }
    bool OpenReportWindow() override { return openReportWindow && openReportWindow(); }
    void OpenListWindow() override
    {
        if (openListWindow) m_listView = openListWindow();
    }
    void DiscardListWindow() override
    {
        if (m_listView) DiscardPluListWindow(*m_listView);
    }
    const QPointer<CVrn3View>& ListView() const { return m_listView; }
    void ShowSplash()
    {
        m_splash = std::make_unique<CSplashDlg>();
        m_splash->show();
        QApplication::processEvents();
    }

    QPointer<QStatusBar> statusBar;
    std::function<void()> openCommsCenter;
    std::function<std::optional<std::uint32_t>(std::uint32_t, std::uint32_t)> selectMessageNo;
    std::function<std::optional<std::uint32_t>(std::uint32_t)> selectStoreNo;
    std::function<CPlued1PluVw*()> openPluEditor;
    std::function<bool()> openReportWindow;
    std::function<CVrn3View*()> openListWindow;

private:
    std::unique_ptr<CSplashDlg> m_splash;
    QPointer<CPlued1PluVw> m_pluEditor;
    QPointer<CVrn3View> m_listView;
};

std::filesystem::path CurrentDirectory()
{
    std::error_code ignored;
    return std::filesystem::current_path(ignored);
}

// The directory that holds the setup files, ending in "/": the current one, which Run has made the site.
std::string WorkingDirectory()
{
    std::string directory = CurrentDirectory().string();
    if (directory.empty() || directory.back() != '/') directory += '/';
    return directory;
}

bool IsSet(const char* variable) { return variable != nullptr && *variable != '\0'; }

}  // namespace

// Built in the order the run needs them and destroyed the other way round: the window before the
// document (which stops the links), the document before the frame.
struct CVrn3App::Parts {
    explicit Parts(const std::string& workingDirectory) : frame(workingDirectory), model(frame) {}
    ~Parts()
    {
        automation.reset();
        frame.GetRun().window = nullptr;
        if (commsDialogs) SetCommsDialogs(previousCommsDialogs);
        commsDialogs.reset();
        window.reset();
        document.reset();
        reportMaker.reset();
        SetMainFrame(previousFrame);
    }

    std::optional<QtUserPrompt> prompt;
    std::optional<StandardErrorPrompt> unattendedPrompt;
    CMainFrame frame;
    MainFrameModel model;
    IMainFrame* previousFrame = nullptr;
    std::optional<SystemdTimerTasks> timers;
    std::optional<SaleWizard> sales;  // the frame's sales, which the document looks into
    DocumentUi documentUi;
    std::unique_ptr<CVrn3Doc> document;
    std::unique_ptr<IReportMaker> reportMaker;
    std::unique_ptr<IProductionServices> production;
    std::optional<SchedOpSite> schedOpSite;
    std::optional<SchedOpSiteScope> schedOpScope;
    CommandTable commands;
    std::unique_ptr<MainFrameWindow> window;
    std::optional<QtTextViewer> textViewer;
    std::optional<QtCommsDialogs> commsDialogs;
    ICommsDialogs* previousCommsDialogs = nullptr;
    std::optional<QtTextExportWindows> textExportWindows;
    std::optional<QtDbImportWindows> dbImportWindows;
    std::optional<QtBatchFileWindows> batchFileWindows;
    std::optional<QtSaleWizard> saleWizard;
    std::optional<KeyboardWindows> keyboardWindows;
    std::optional<ToolImportExport> imports;
    std::optional<ToolAutomationServices> automationServices;
    std::unique_ptr<AutomationServer> automation;
};

CVrn3App::CVrn3App(std::vector<std::string> words, CProfile& profile)
    : m_options(WithFilesFrom(ReadStartOptions(words, std::getenv("VARNEL_PASSWORD")), CurrentDirectory())),
      m_smoke(IsSet(std::getenv("VARNEL_SMOKE"))),
      m_firstFrame(IsSet(std::getenv("VARNEL_FIRST_FRAME"))),
      m_profile(profile)
{
}

CVrn3App::~CVrn3App() = default;

bool CVrn3App::InitInstance()
{
    m_parts = std::make_unique<Parts>(WorkingDirectory());
    Parts& parts = *m_parts;
    // Automation answers every question without showing it, keeping the messages on the standard
    // error; the other modes ask on screen.
    if (m_options.mode == RunMode::Automation)
        parts.unattendedPrompt.emplace("vrn3");
    else
        parts.prompt.emplace(QString(kProgramTitle));
    FrameRun& run = parts.frame.GetRun();
    run.options = m_options;
    run.profile = &m_profile;
    parts.previousFrame = SetMainFrame(&parts.frame);
    RegisterTextDefinitionLists(parts.frame);
    RegisterFreshOwlImport();
    parts.timers.emplace(RealFileSystem(), SystemdTimerTasks::DefaultUnitDirectory());
    parts.sales.emplace(parts.frame);
    parts.sales->Connect(parts.frame);
    parts.sales->SetTimers(&*parts.timers,
                           (std::filesystem::path(GetProgramPath()).parent_path() / "vrnctl").string());
    RegisterDbImportList(parts.frame);
    RegisterScheduleList(parts.frame);
    LoginDialog login(parts.frame);
    if (!CreateMainFrame(parts.frame, login)) return false;

    parts.document = std::make_unique<CVrn3Doc>(
        parts.model, RealFileSystem(), SystemClock(),
        std::make_unique<CProdDatabase>(ProdSite{parts.frame, parts.frame, SystemClock()}));
    // The database given is read while the main window is built, which does not look into the document.
    if (m_options.mode == RunMode::Normal && !m_options.documentFile.empty())
        parts.document->PrepareOpen(m_options.documentFile);
    parts.window = std::make_unique<MainFrameWindow>(parts.model, parts.commands);
    // A user at the program reads a file that no viewer outside shows in a window of the program's own;
    // automation and scheduled runs open no such window.
    if (m_options.mode == RunMode::Normal)
        parts.textViewer.emplace(parts.window.get(),
                                 [&frame = parts.frame] { return StoreCodePage(frame.GetGeneralSetup()); });
    parts.document->WaitForPreparedOpen();
    run.window = &parts.window->PostTarget();
    parts.documentUi.statusBar = parts.window->statusBar();
    parts.document->SetUi(&parts.documentUi);
    parts.sales->Connect(*parts.document);
    parts.window->SetMenuStateSource([&parts](MenuWindow window, bool keyboardWindowOpen) {
        return MenuStateOf(parts.frame, parts.document.get(), window, keyboardWindowOpen);
    });
    RegisterSetupCommands(parts.frame, *parts.window, *parts.document);
    RegisterSettingsListCommands(parts.frame, *parts.window, *parts.document);
    RegisterCommsCommands(parts.frame, parts.model, *parts.window, *parts.document);
    // The communication windows show while there is a window to show them over; automation runs
    // every transfer unseen.
    if (m_options.mode != RunMode::Automation) {
        CMainFrame& frame = parts.frame;
        parts.commsDialogs.emplace(parts.window.get(), [&frame] { return StoreCodePage(frame.GetGeneralSetup()); });
        parts.previousCommsDialogs = SetCommsDialogs(&*parts.commsDialogs);
        QWidget* window = parts.window.get();
        CVrn3Doc& document = *parts.document;
        parts.documentUi.openCommsCenter = [&frame, &document, window] {
            (void)OpenCommCenter(frame, document, nullptr, MakeCommCenterPicker(frame, document, window));
        };
        parts.documentUi.selectMessageNo = [&frame, &document, window](std::uint32_t kind, std::uint32_t current) {
            return PickMessageNo(frame, document, window, kind, current);
        };
    }
    parts.documentUi.selectStoreNo = [&parts](std::uint32_t current) {
        const StoreWindowSite site{parts.document->GetDatabase(), StoreCodePage(parts.frame.GetGeneralSetup()),
                                   parts.window.get()};
        return RunStoreList(site, SelectionListForm::kPick, current);
    };
    RegisterPluEditorCommands(*parts.window);
    parts.documentUi.openPluEditor = [&parts] {
        return OpenPluEditorWindow(parts.frame, parts.model, *parts.window, *parts.document);
    };
    // The PLU list window shows the open database in the normal mode only.
    if (m_options.mode == RunMode::Normal) {
        parts.documentUi.openListWindow = [&parts] {
            return OpenPluListWindow(parts.frame, parts.model, *parts.window, *parts.document);
        };
    }
    RegisterPluListCommands(parts.commands, parts.documentUi.ListView());
    RegisterScaleDataListCommands(parts.frame, *parts.window, *parts.document);
    RegisterStoreCommands(parts.frame, *parts.window, *parts.document);
    RegisterClockCommand(*parts.window, *parts.document);
    RegisterSchedulerCommand(parts.frame, *parts.window);
    RegisterBatchModeCommands(*parts.window, *parts.document);
    parts.batchFileWindows.emplace(parts.window.get());
    RegisterLoadBatchFileCommand(parts.frame, *parts.window, *parts.document, &*parts.batchFileWindows);
    RegisterFieldSetCommands(parts.frame, *parts.window);
    RegisterFrameCommands(parts.frame, parts.model, *parts.window, *parts.document);
    RegisterHelpCommands(*parts.window);
    ProductionServicesSite production{parts.frame.Links(), [&frame = parts.frame] { return frame.GetSetupFlags(); },
                                      SystemClock(), parts.frame, {}};
    // Automation shows no window: the adjust dialog is offered where there is one.
    if (m_options.mode != RunMode::Automation) {
        production.adjustDialog = [&parts](AdjustProdDataForm& form) {
            CAdjustProdDataDlg dialog(form, FramePluPicker(parts.frame, *parts.document, parts.window.get()),
                                      StoreCodePage(parts.frame.GetGeneralSetup()), parts.window.get());
            (void)dialog.exec();
        };
        production.meatCutTestDialog = [&parts](MeatCutTestForm& form) {
            CMeatCutTestDlg dialog(form, parts.window.get());
            (void)dialog.exec();
            return dialog.PrintChosen();
        };
    }
    parts.production = std::make_unique<CProductionServices>(std::move(production));
    RegisterProductionCommands(parts.frame, *parts.window, *parts.document, parts.production.get());
    parts.schedOpSite.emplace(SchedOpSite{parts.frame, parts.model, parts.production.get(),
                                          [&parts](const BatchFileChoice& current) -> std::optional<BatchFileChoice> {
                                              const auto chosen = parts.batchFileWindows->ChooseBatchFile(
                                                  {current.path, false, current.send}, true);
                                              if (!chosen) return std::nullopt;
                                              return BatchFileChoice{chosen->path, chosen->send};
                                          },
                                          [&parts] {
                                              parts.commands.Action(Commands::kSaveSchedule)->trigger();
                                              return !parts.frame.GetRun().scheduleModified;
                                          },
                                          [&parts] {
                                              QMetaObject::invokeMethod(parts.window.get(), &QWidget::close,
                                                                        Qt::QueuedConnection);
                                          },
                                          &parts.documentUi,
                                          [&parts](DbImportSettingsForm& form) {
                                              return parts.dbImportWindows && parts.dbImportWindows->RunSettings(form);
                                          }});
    parts.schedOpScope.emplace(*parts.schedOpSite);
    RegisterDocumentListCommands(parts.frame, *parts.window, *parts.document);
    RegisterTransferCommands(parts.frame, *parts.window, *parts.document);
    RegisterReportCommands(*parts.window, *parts.document);
    parts.reportMaker =
        MakeProgramReportMaker(parts.frame, FramePluPicker(parts.frame, *parts.document, parts.window.get()),
                               parts.window.get());
    parts.document->SetReportMaker(parts.reportMaker.get());
    if (m_options.mode != RunMode::Automation) {
        RegisterReportWindowCommands(*parts.window);
        parts.documentUi.openReportWindow = [&parts] {
            return OpenReportWindow(parts.frame, parts.model, *parts.window, *parts.document);
        };
    }
    RegisterDataSaveCommands(parts.frame, *parts.window, *parts.document);
    // Automation shows no window: the sale list is offered where there is one.
    if (m_options.mode != RunMode::Automation)
        parts.saleWizard.emplace(
            parts.frame, *parts.sales,
            [&parts](CVrn3Doc& document) { return FramePluPicker(parts.frame, document, parts.window.get()); },
            parts.window.get());
    RegisterSaleWizardCommand(parts.frame, *parts.window, *parts.document,
                              parts.saleWizard ? &*parts.saleWizard : nullptr);
    RegisterConvertDataCommand(*parts.window, *parts.document, [](CVrn3Doc& document) {
        (void)ConvertFontsAndIngredients(document);
        document.UpdateAllViews();
    });
    parts.keyboardWindows.emplace(parts.frame, parts.model, *parts.window, *parts.document);
    RegisterKeyboardCommands(parts.frame, *parts.window, *parts.document, &*parts.keyboardWindows);
    parts.textExportWindows.emplace([&frame = parts.frame] { return StoreCodePage(frame.GetGeneralSetup()); },
                                    parts.window.get());
    parts.dbImportWindows.emplace([&frame = parts.frame] { return StoreCodePage(frame.GetGeneralSetup()); },
                                  parts.window.get());
    parts.imports.emplace(parts.frame, *parts.textExportWindows, &*parts.dbImportWindows);
    RegisterImportCommands(parts.frame, *parts.window, *parts.document, &*parts.imports);
    if (m_options.mode == RunMode::Automation) {
        (void)parts.document->OnNewDocument();
        parts.automationServices.emplace(parts.frame);
        parts.automationServices->SetSales(&*parts.sales);
        parts.automation = AutomationServer::Start(parts.frame, parts.model, *parts.document, *parts.automationServices,
                                                    *parts.unattendedPrompt, [] { QCoreApplication::quit(); });
        return parts.automation != nullptr;
    }

    if (m_options.mode == RunMode::Normal) parts.documentUi.ShowSplash();
    // A database that does not open has told the user why, as at any open; the frame then opens with
    // none, as on a fresh site, and the user opens or makes one from the File menu.
    if (m_options.documentFile.empty())
        (void)parts.document->OnNewDocument();
    else
        (void)parts.document->OnOpenDocument(m_options.documentFile);
    parts.documentUi.HideSplash();
    if (m_options.mode == RunMode::Scheduler)
        (void)OpenSchedulerWindow(parts.frame, parts.model, *parts.window, *parts.document, *parts.imports);
    parts.window->ShowPlaced();
    return true;
}

int CVrn3App::Run()
{
    // Ended from outside (the session, `kill`): what the exit keeps of the settings is kept at once,
    // whatever is answered after, as the session kills a program that does not end in time; a message
    // or dialog that is up is closed as cancelled, and the main window closes as if the user chose
    // Exit, asking on screen what Exit asks, so that unsaved work is offered for saving; a Cancel there
    // keeps the program running as it was. During the start-up, where nothing can be unsaved yet, the
    // rest of the start's questions get their cautious answers unseen and the program ends once its
    // window is there.
    bool endRequested = false;
    const auto requestEnd = [this, &endRequested] {
        endRequested = true;
        // The automation server has no window to close: its run simply ends.
        if (m_options.mode == RunMode::Automation) QCoreApplication::quit();
        const bool started = m_parts != nullptr && m_parts->window != nullptr && m_parts->window->isVisible();
        if (!started && m_parts != nullptr && m_parts->prompt) m_parts->prompt->Silence();
        if (started) m_parts->window->EndFromOutside();
        if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
    };
    const TerminationSignal termination(requestEnd);
    // Every mode works in the site, wherever the program was started from (a desktop launcher, a
    // shell, the session bus, a sale's timer).
    const Result<WorkingDirectoryScope> inSite = WorkingDirectoryScope::Enter(SiteDirectory());
    if (!inSite) {
        std::fprintf(stderr, "vrn3: no site: %s\n", inSite.GetError().message.c_str());
        return 1;
    }
    std::optional<FirstFrameReport> firstFrame;
    if (m_firstFrame) firstFrame.emplace([&requestEnd] { requestEnd(); });
    if (!InitInstance()) {
        m_parts.reset();
        return 1;
    }
    if (endRequested) m_parts->window->close();
    // A smoke start ends once its first windows are up, as on an end request from outside.
    bool smokeFailed = false;
    if (m_smoke && !endRequested) {
        QTimer::singleShot(0, m_parts->window.get(), [this, &smokeFailed, &requestEnd] {
            smokeFailed = !StartWindowsShown();
            requestEnd();
        });
    }
    const int code = endRequested ? 0 : QApplication::exec();
    m_parts.reset();
    return smokeFailed ? 1 : code;
}

bool CVrn3App::StartWindowsShown() const
{
    const bool mainShown = m_parts->window != nullptr && m_parts->window->isVisible();
    const CVrn3View* list = m_parts->documentUi.ListView();
    const bool listShown = list != nullptr && list->isVisible();
    if (mainShown && listShown) {
        std::fprintf(stderr, "vrn3: smoke start: the main window and the PLU list window show; ending\n");
        return true;
    }
    std::fprintf(stderr, "vrn3: smoke start failed: %s did not show\n",
                 mainShown ? "the PLU list window" : "the main window");
    return false;
}

}  // namespace varnel
