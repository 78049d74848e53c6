// The application's windows: the main window in both modes with each of its tool bars, the child
// windows, the help window, a log in the program's own text window, the login dialogs, the About box
// and the splash window.
#include "ScreenShots.h"

#include "app/FrameDocument.h"
#include "app/ToolBars.h"
#include "app/ui/AboutDlg.h"
#include "app/ui/ChildFrameWindows.h"
#include "app/ui/EnterPasswordDlg.h"
#include "app/ui/HelpCommands.h"
#include "app/ui/CommandTable.h"
#include "app/ui/LoginDlg.h"
#include "app/ui/MainFrameWindow.h"
#include "app/ui/MenuBars.h"
#include "app/ui/NewPasswordDlg.h"
#include "app/ui/ScaleDataDirDlg.h"
#include "app/ui/SelectLinkScaleIdDlg.h"
#include "app/ui/SplashDlg.h"
#include "app/FrameModel.h"
#include "app/EnterPasswordForm.h"
#include "app/ScaleDataDirForm.h"
#include "app/SelectLinkScaleIdForm.h"
#include "comms/idenq/IdEnqSocketLink.h"
#include "comms/idenq/LinkScale.h"
#include "comms/manager/IdEnqLinkList.h"
#include "keyboards/KeyboardList.h"
#include "platform/ui/QtTextViewer.h"
#include "settings/LoginForm.h"
#include "support/TempDir.h"
#include "support/ViewerPrograms.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>

#include <memory>
#include <string>

namespace varnel::screens {
namespace {

// Gives fixed answers for a non-batch document titled "Shop.pld". Its save and close calls do
// nothing, so closing a window never asks anything.
class ShopDocument final : public IFrameDocument {
public:
    std::string GetTitle() const override { return "Shop.pld"; }
    bool IsBatchMode() const override { return false; }
    std::string GetBatchFilePath() const override { return {}; }
    int GetReportKind() const override { return 1; }
    bool SaveModified() override { return true; }
    void CloseEditorWindows() override {}
};

// Supplies the run mode and main tool bar for each shot. It shows comms status text only in Normal
// mode. The frame title names the document only when an active one is passed. GetMainToolBar
// ignores its argument.
class ShopFrame final : public IFrameModel {
public:
    explicit ShopFrame(RunMode mode, int toolBar = 239) : m_mode(mode), m_toolBar(toolBar) {}
    RunMode GetRunMode() const override { return m_mode; }
    int GetMainToolBar(int) const override { return m_toolBar; }
    std::string GetCommsStatusText() const override
    {
        return m_mode == RunMode::Normal ? "Scale Comms: Idle (Data waiting on 2 scale(s))" : "";
    }
    std::string GetFrameTitle(const IFrameDocument* active) const override
    {
        return active != nullptr ? "Varnel - ann - Shop.pld" : "Varnel - ann";
    }
    RestoredPlacement GetRestoredPlacement() const override { return {{0, 0, 1000, 700}}; }
    void SaveOnClose(const ClosingPlacement&) override {}
    IFrameDocument* GetFrameDocument() const override { return &m_document; }
    const CUserSetupList* GetUsers() const override { return nullptr; }
    std::string GetDataSourceName() const override { return "Shop"; }
    std::string GetSchedulePath() const override { return "/home/ann/Schedules/day.sch"; }
    int GetMarket() const override { return 0; }
    std::pair<int, int> GetSearchWindowSize() const override { return {0, 0}; }
    void SetSearchWindowSize(int, int) override {}
    bool SaveModifiedAtExit() override { return true; }
    void CloseDocumentAtExit() override {}
    void OnDataSaveReceived() override {}

private:
    RunMode m_mode;
    int m_toolBar;
    // Mutable because the const GetFrameDocument hands out a non-const pointer to it.
    mutable ShopDocument m_document;
};

// Reports nothing to save, so a child window that asks before closing goes straight through.
class NothingUnsaved final : public IUnsavedWork {
public:
    bool HasUnsavedChanges() const override { return false; }
    bool SaveChanges() override { return true; }
    void DiscardChanges() override {}
};

// A stand-in for a view another part of the system draws.
QWidget* View(const QString& what)
{
    auto* view = new QLabel(what);
    view->setAlignment(Qt::AlignCenter);
    // The minimum size keeps the placeholder visible even inside a tight layout.
    view->setMinimumSize(200, 120);
    view->setStyleSheet("background: white; color: gray");
    return view;
}

// Builds a row of inert buttons. The trailing stretch keeps them packed to the left at any width.
QWidget* DialogBar(const QStringList& buttons)
{
    auto* bar = new QWidget;
    auto* layout = new QHBoxLayout(bar);
    for (const QString& button : buttons) layout->addWidget(new QPushButton(button));
    layout->addStretch();
    return bar;
}

void MainWindows(ScreenShots& shots)
{
    // A new frame and window are built for each tool bar id, and each window is destroyed before
    // the next one is shot.
    for (int bar : {238, 248, 251, 239, 247}) {
        ShopFrame frame(RunMode::Normal, bar);
        CommandTable commands;
        MainFrameWindow window(frame, commands);
        window.setWindowState(Qt::WindowMaximized);
        shots.Take(QStringLiteral("main-window-toolbar-%1").arg(bar), window);
    }
    // The scheduler shot uses the default tool bar id and holds one schedule child window with
    // nothing unsaved.
    ShopFrame scheduler(RunMode::Scheduler);
    CommandTable commands;
    MainFrameWindow window(scheduler, commands);
    window.setWindowState(Qt::WindowMaximized);
    NothingUnsaved schedule;
    window.AddChildFrame(new CSchedChildWnd(scheduler, View("Schedule"), schedule));
    shots.Take("main-window-scheduler", window);
}

void ChildWindows(ScreenShots& shots)
{
    ShopFrame frame(RunMode::Normal);
    NothingUnsaved keyboard;
    // Each shot gets its own command table and maximized main window. The table is passed to the
    // child factory so that the child and the window share it.
    const auto take = [&](const QString& name, auto makeChild) {
        CommandTable commands;
        MainFrameWindow window(frame, commands);
        window.setWindowState(Qt::WindowMaximized);
        window.AddChildFrame(makeChild(commands));
        shots.Take(name, window);
    };
    // One PLU list shot for each child tool bar id, which is passed to CChildFrame.
    for (int bar : {243, 244, 245, 246, 250}) {
        take(QStringLiteral("child-plu-list-toolbar-%1").arg(bar), [&](CommandTable& commands) {
            auto* child = new CChildFrame(frame, View("PLU list"), commands, bar);
            return child;
        });
    }
    take("child-keyboard", [&](CommandTable&) {
        return new CKbdChildWnd(frame, View("Keyboard"),
                                DialogBar({"Save", "Close", "Print", "Edit Key", "Delete Key"}), keyboard);
    });
    take("child-plu-editor", [&](CommandTable&) { return new CPluChildWnd(frame, View("PLU edit form"), {}); });
    take("child-report", [&](CommandTable&) {
        return new CPrntChildWnd(frame, View("Report pages"),
                                 DialogBar({"Select...", "Select...", "<<", ">>", "Print", "Close", "Full Desc",
                                            "1st Line Only", "Export"}),
                                 1);
    });

    // The Window menu with two child windows open, the PLU editor in front.
    CommandTable commands;
    MainFrameWindow window(frame, commands);
    window.AddChildFrame(new CChildFrame(frame, View("PLU list"), commands, 0));
    window.AddChildFrame(new CPluChildWnd(frame, View("PLU edit form"), {}));
    // Searches the PLU list menu bar for the popup labelled "&Window"; only that popup is shot.
    for (const MenuNode& popup : MenuBarOf(MenuWindow::PluList).children) {
        if (popup.label != "&Window") continue;
        QMenu menu;
        FillMenu(menu, popup, commands, {}, window.GetMdiArea());
        shots.Take("menu-window-child-windows", menu);
    }
}

// The guide in the help window, as Help > Index shows it.
void HelpWindow(ScreenShots& shots)
{
    ShopFrame frame(RunMode::Normal);
    CommandTable commands;
    MainFrameWindow window(frame, commands);
    RegisterHelpCommands(window);
    // Triggering the registered Help Index command is what opens the help window.
    commands.Action(Commands::kHelpIndex)->trigger();
    // The shot is skipped if no widget named "helpWindow" exists.
    if (auto* help = window.findChild<QWidget*>("helpWindow")) shots.Take("window-help", *help);
}

// The event log as the program shows it where no viewer outside it is there.
void TextFileWindow(ScreenShots& shots)
{
    const test::TempDir dir;
    const std::string log = dir.File("LOGVIEW.TXT");
    std::string lines;
    // Sixty lines are written, one for each minute from 10:00 to 10:59, enough to fill and scroll
    // the window.
    for (int minute = 0; minute < 60; ++minute) {
        // Minutes below ten get a leading zero, so minute 5 becomes "05".
        const std::string time = (minute < 10 ? "0" : "") + std::to_string(minute);
        // The lines for minutes 2, 5, 8 and so on carry a byte outside ASCII, which the viewer
        // reads with the Western code page.
        const std::string item = minute % 3 == 2 ? "Caf\xE9 au lait 250ml" : "Beef mince premium";
        lines += "03/14/2026 10:" + time + ":00|P PLU " + std::to_string(1001 + minute) + " " + item +
                 ": price changed from 1.99 to 2.49 (Deli, scale 2)\r\n";
    }
    test::WriteWholeFile(log, lines);
    // Both variables are unset for this scope, so the program's own text window is used.
    const test::ScopedEnvironment noViewer({{"VARNEL_VIEWER", std::nullopt}, {"XDG_CURRENT_DESKTOP", std::nullopt}});
    QWidget owner;
    const QtTextViewer viewer(&owner, [] { return CodePage::Western; });
    // The shot is taken only if opening succeeds and the window is found under the owner.
    if (OpenInTextViewer(log))
        if (auto* window = owner.findChild<QPlainTextEdit*>("textFileWindow")) shots.Take("window-text-file", *window);
}

void Dialogs(ScreenShots& shots)
{
    CUserSetupList users;
    // Three users share one password; the same LoginForm backs both the login and new-password
    // dialogs.
    for (const char* name : {"Ann", "Bob", "Supervisor"}) {
        auto user = std::make_unique<CUserSetup>();
        user->m_name = name;
        user->m_password = "x";
        users.Add(std::move(user));
    }
    const CGeneralSetup setup;
    LoginForm form(users, setup);
    CLoginDlg login(form, CodePage::Western);
    shots.Take("dialog-login", login);
    CNewPasswordDlg newPassword(form, CodePage::Western);
    shots.Take("dialog-new-password", newPassword);
    CAboutDlg about;
    shots.Take("dialog-about", about);
    CSplashDlg splash;
    shots.Take("splash", splash);
    EnterPasswordForm setupPassword("owl");
    CEnterPasswordDlg enterPassword(setupPassword, CodePage::Western);
    shots.Take("dialog-enter-password", enterPassword);
    CIdEnqLinkList links;
    // Two links are set up, each with one scale of type 1, for the link and scale chooser to list.
    for (const char* name : {"Deli HBKU", "Meat HBKU"}) {
        auto link = std::make_unique<CIdEnqSocketLink>();
        link->m_name = name;
        auto scale = std::make_unique<CLinkScale>();
        scale->m_scaleType = 1;
        link->m_scales.push_back(std::move(scale));
        links.Add(std::move(link));
    }
    CKeyboardList keyboards;
    SelectLinkScaleIdForm linkScale(links, keyboards, 0);
    CSelectLinkScaleIdDlg selectLinkScale(linkScale);
    shots.Take("dialog-select-hbku-and-scale-id", selectLinkScale);
    ScaleDataDirForm scaleData("/home/ann/ScalesData");
    CScaleDataDirDlg scaleDataDir(scaleData);
    shots.Take("dialog-scale-data-directory", scaleDataDir);
}

}  // namespace

void AddAppScreens(ScreenShots& shots)
{
    // Takes the groups in this order, each building the objects it needs and destroying them when
    // it ends.
    MainWindows(shots);
    ChildWindows(shots);
    HelpWindow(shots);
    TextFileWindow(shots);
    Dialogs(shots);
}

}  // namespace varnel::screens
