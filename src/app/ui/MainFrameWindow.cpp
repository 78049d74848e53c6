// The main window.
#include "app/ui/MainFrameWindow.h"

#include "app/FrameDocument.h"
#include "app/FrameModel.h"
#include "app/ui/AboutDlg.h"
#include "app/ui/ChildFrameWindows.h"
#include "app/MenuPruning.h"
#include "app/MenuStateSource.h"
#include "app/ui/CommandTable.h"
#include "app/ui/MenuBars.h"
#include "app/ui/ProgramIdentity.h"
#include "app/ui/ScreenFacts.h"
#include "platform/Messages.h"
#include "platform/ui/PagePrinting.h"
#include "platform/ui/QueuedMessageWindow.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMenuBar>
#include <QScopedValueRollback>
#include <QStatusBar>
#include <QToolBar>

namespace varnel {

MainFrameWindow::MainFrameWindow(IFrameModel& frame, CommandTable& commands)
    : m_frame(frame), m_commands(commands), m_mdiArea(new QMdiArea(this))
{
    setObjectName("mainFrame");
    setWindowIcon(ProgramIcon(frame.GetRunMode() == RunMode::Scheduler));
    m_mdiArea->setObjectName("mdiArea");
    setCentralWidget(m_mdiArea);
    // Posted messages come back to this lambda through the queue. A received Data Save is acted on
    // only while a child window is active; any other message is ignored.
    m_postTarget = std::make_unique<QueuedMessageWindow>(this, [this](std::uint32_t message, std::uintptr_t,
                                                                      std::intptr_t) {
        if (message == kCommsStateChangedMessage) OnCommsStateChanged();
        else if (message == kDataSaveReceivedMessage && m_mdiArea->activeSubWindow() != nullptr)
            m_frame.OnDataSaveReceived();
    });
    RegisterFrameCommands();
    RegisterRecentFiles();
    if (frame.GetRunMode() == RunMode::Normal) {
        // Tool bar contents come from the frame for the current screen width, and only Normal run
        // mode gets one; elsewhere `m_toolBar` stays null and the Tool Bar command is disabled.
        m_toolBar = MakeToolBar(commands, frame.GetMainToolBar(CurrentScreenMetrics().screenWidth), this);
        m_toolBar->setObjectName("mainToolBar");
        m_toolBar->setMovable(true);
        addToolBar(Qt::TopToolBarArea, m_toolBar);
    }
    BuildStatusBar();
    connect(m_mdiArea, &QMdiArea::subWindowActivated, this, &MainFrameWindow::UpdateFrameTitle);
    // Builds the first menu bar as well, since `UpdateFrameTitle` ends by calling `UpdateMenuBar`.
    UpdateFrameTitle();
    // Runs after `BuildStatusBar`, because before it the pane is null and this call does nothing.
    OnCommsStateChanged();
}

MainFrameWindow::~MainFrameWindow()
{
    // The MDI area still announces its children's going after this window's own part is gone.
    disconnect(m_mdiArea, nullptr, this, nullptr);
    // The state source lambda captures this window; clearing it stops the command table, which
    // lives on, from calling into a destroyed window.
    m_commands.SetStateSource({});
}

void MainFrameWindow::RegisterFrameCommands()
{
    using namespace Commands;
    m_commands.Register(kPrintSetup, "P&rint Setup...", [this] { (void)RunPageSetup(this); });
    m_commands.Register(kExit, "E&xit", [this] { close(); });
    m_commands.Register(kAbout, "&About Varnel...", [this] { CAboutDlg(this).exec(); });
    // Enabled only when a tool bar exists and ticked while it shows; clicking flips its
    // visibility.
    m_commands.Register(
        kToolBar, "&Tool Bar", [this] { m_toolBar->setVisible(m_toolBar->isHidden()); },
        [this] { return CommandState{m_toolBar != nullptr, m_toolBar != nullptr && !m_toolBar->isHidden()}; });
    m_commands.Register(
        kStatusBar, "&Status Bar", [this] { statusBar()->setVisible(statusBar()->isHidden()); },
        [this] { return CommandState{true, !statusBar()->isHidden()}; });
    // Enabled with at least one child; `nullopt` leaves the item without a tick state.
    const auto anyChild = [this] { return CommandState{!m_mdiArea->subWindowList().isEmpty(), std::nullopt}; };
    // The windows have no split panes: a pane is a child window, and the keys go round them all.
    const auto otherChild = [this] { return CommandState{m_mdiArea->subWindowList().size() > 1, std::nullopt}; };
    m_commands.Register(kNextPane, "Next Pane", [this] { m_mdiArea->activateNextSubWindow(); }, otherChild);
    m_commands.Register(kPreviousPane, "Previous Pane", [this] { m_mdiArea->activatePreviousSubWindow(); },
                        otherChild);
    m_commands.Register(kCascade, "&Cascade", [this] { m_mdiArea->cascadeSubWindows(); }, anyChild);
    m_commands.Register(kTileHorizontally, "&Tile", [this] { m_mdiArea->tileSubWindows(); }, anyChild);
    // Minimised children are laid out left to right along the viewport's bottom edge. Example: two
    // minimised children 160 pixels wide go to x 0 and x 160, each at y equal to the viewport
    // height minus its own height.
    m_commands.Register(
        kArrangeIcons, "&Arrange Icons",
        [this] {
            // Minimised children line up along the bottom, as the Windows design arranged its icons.
            int left = 0;
            for (QMdiSubWindow* child : m_mdiArea->subWindowList()) {
                if (!child->isMinimized()) continue;
                child->move(left, m_mdiArea->viewport()->height() - child->height());
                left += child->width();
            }
        },
        anyChild);
}

void MainFrameWindow::RegisterRecentFiles()
{
    for (std::uint32_t i = 0; i < kRecentFileCount; ++i) {
        // Each slot is registered once with empty text, and `FillMenu` labels it. The index is
        // checked again when clicked, because the shown list may have got shorter since the menu
        // was built.
        m_commands.Register(kFirstRecentFileCommand + i, QString(), [this, i] {
            if (m_openRecent && i < m_shownRecentFiles.size()) m_openRecent(m_shownRecentFiles[i]);
        });
    }
}

void MainFrameWindow::SetMenuStateSource(MenuStateSource source)
{
    m_menuState = std::move(source);
    // The table asks through this lambda, adding its active window and whether a keyboard child is
    // open; the rebuild makes the new source show at once.
    m_commands.SetStateSource([this] { return m_menuState(m_commands.GetActiveWindow(), IsKeyboardWindowOpen()); });
    UpdateMenuBar();
}

void MainFrameWindow::SetRecentFiles(std::function<std::vector<std::string>()> files,
                                     std::function<void(const std::string&)> open)
{
    m_recentFiles = std::move(files);
    m_openRecent = std::move(open);
    UpdateMenuBar();
}

MenuWindow MainFrameWindow::ActiveMenuWindow() const
{
    const auto* active = qobject_cast<const ChildFrameWindow*>(m_mdiArea->activeSubWindow());
    // The frame is asked here only for `documentOpen`; together with the active child's kind (none
    // for a non-child or no window), it picks the menu window.
    const MenuState frameState = m_menuState ? m_menuState(MenuWindow::NoDocument, false) : MenuState{};
    return MenuWindowFor(active != nullptr ? std::optional(active->Kind()) : std::nullopt, frameState.documentOpen);
}

bool MainFrameWindow::IsKeyboardWindowOpen() const
{
    for (QMdiSubWindow* child : m_mdiArea->subWindowList()) {
        const auto* frame = qobject_cast<const ChildFrameWindow*>(child);
        if (frame != nullptr && frame->Kind() == ChildFrameKind::Keyboard) return true;
    }
    return false;
}

MenuState MainFrameWindow::CurrentMenuState() const
{
    MenuState state = m_commands.CurrentState();
    state.schedulerMode = m_frame.GetRunMode() == RunMode::Scheduler;
    return state;
}

void MainFrameWindow::UpdateMenuBar()
{
    const MenuWindow window = ActiveMenuWindow();
    m_commands.SetActiveWindow(window);
    // `m_shownAccelerators` starts empty, so the first call always applies keys; after that they
    // are reapplied only when the active menu window changes.
    if (window != m_shownAccelerators) {
        ApplyAccelerators(m_commands, *this, window);
        m_shownAccelerators = window;
    }
    std::vector<std::string> recentFiles = m_recentFiles ? m_recentFiles() : std::vector<std::string>{};
    MenuState state = CurrentMenuState();
    state.recentFileCount = recentFiles.size();
    MenuNode bar = MenuBarFor(state);
    // Nothing is rebuilt when both the bar and the recent list match what is shown, so open menus
    // and their actions survive repeated calls.
    if (bar == m_shownBar && recentFiles == m_shownRecentFiles) return;
    m_shownRecentFiles = std::move(recentFiles);
    // The old menus may be the ones whose command led here: they go once it has returned.
    for (QMenu* old : menuBar()->findChildren<QMenu*>(Qt::FindDirectChildrenOnly)) {
        // Clearing the name lets a search by object name find the new menu rather than the old
        // one, which lives on until `deleteLater` runs.
        old->setObjectName(QString());
        old->deleteLater();
    }
    menuBar()->clear();
    for (const MenuNode& popup : bar.children) {
        auto* menu = new QMenu(QString::fromStdString(popup.label), menuBar());
        menu->setObjectName(MenuObjectName(popup.label));
        FillMenu(*menu, popup, m_commands, m_shownRecentFiles, m_mdiArea);
        // The label is captured by value so the menu can find its own popup in a freshly computed
        // bar each time it opens.
        connect(menu, &QMenu::aboutToShow, this, [this, menu, label = popup.label] { FillTopLevelMenu(menu, label); });
        menuBar()->addMenu(menu);
    }
    m_shownBar = std::move(bar);
}

// Refills only the popup whose label matches; if the new bar no longer has that label, the menu
// keeps its old items. `UpdateActions` then refreshes enabled and ticked states.
void MainFrameWindow::FillTopLevelMenu(QMenu* menu, const std::string& label)
{
    // The setup or the user may have changed since the bar was built.
    if (m_recentFiles) m_shownRecentFiles = m_recentFiles();
    MenuState state = CurrentMenuState();
    state.recentFileCount = m_shownRecentFiles.size();
    const MenuNode bar = MenuBarFor(state);
    for (const MenuNode& popup : bar.children) {
        if (popup.label == label) FillMenu(*menu, popup, m_commands, m_shownRecentFiles, m_mdiArea);
    }
    m_commands.UpdateActions();
}

void MainFrameWindow::BuildStatusBar()
{
    statusBar()->setObjectName("statusBar");
    m_commsPane = new QLabel(this);
    m_commsPane->setObjectName("commsPane");
    // Wide enough for the longest text it shows.
    m_commsPane->setMinimumWidth(m_commsPane->fontMetrics().horizontalAdvance(
        QString::fromUtf8(GetMessageText(114).data(), static_cast<qsizetype>(GetMessageText(114).size()))));
    statusBar()->addPermanentWidget(m_commsPane);
    statusBar()->showMessage(tr("Ready"));
}

void MainFrameWindow::OnCommsStateChanged()
{
    if (m_commsPane != nullptr) m_commsPane->setText(QString::fromStdString(m_frame.GetCommsStatusText()));
}

void MainFrameWindow::UpdateFrameTitle()
{
    const QMdiSubWindow* active = m_mdiArea->activeSubWindow();
    // The document is passed only while the active child is not maximised; with no child or a
    // maximised one the frame title gets null.
    const IFrameDocument* document = active != nullptr && !active->isMaximized() ? m_frame.GetFrameDocument() : nullptr;
    setWindowTitle(QString::fromStdString(m_frame.GetFrameTitle(document)));
    UpdateMenuBar();
    for (QMdiSubWindow* child : m_mdiArea->subWindowList()) {
        if (auto* frame = qobject_cast<ChildFrameWindow*>(child)) frame->UpdateTitle();
    }
}

void MainFrameWindow::AddChildFrame(ChildFrameWindow* child)
{
    m_mdiArea->addSubWindow(child);
    // Placement needs the viewport size, so it comes after the child is added to the area.
    child->PlaceFirst(CurrentScreenMetrics(), m_mdiArea->viewport()->size());
    child->show();
    // Showing the child may change the active window, so the title, menus and child titles are
    // brought up to date.
    UpdateFrameTitle();
}

void MainFrameWindow::ShowPlaced()
{
    const RestoredPlacement placement = m_frame.GetRestoredPlacement();
    const PlacementRect& rect = placement.normal;
    setGeometry(rect.left, rect.top, rect.Width(), rect.Height());
    if (m_toolBar != nullptr) m_toolBar->setVisible(placement.toolBarVisible);
    statusBar()->setVisible(placement.statusBarVisible);
    switch (placement.show) {
    case ShowCommand::Normal: show(); break;
    case ShowCommand::Maximized: showMaximized(); break;
    case ShowCommand::MinimizedNoActivate:
        setAttribute(Qt::WA_ShowWithoutActivating);
        // Minimised with the Maximised flag kept, so that restoring goes back to maximised.
        setWindowState(placement.restoreToMaximized ? Qt::WindowMinimized | Qt::WindowMaximized : Qt::WindowMinimized);
        show();
        break;
    }
}

ClosingPlacement MainFrameWindow::CurrentPlacement() const
{
    ClosingPlacement placement;
    const Qt::WindowStates state = windowState();
    // While maximised, minimised or full screen, the saved rectangle is the normal geometry when
    // Qt knows it, else the current geometry.
    const QRect normal = (state & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)) != 0 &&
                                 normalGeometry().isValid()
                             ? normalGeometry()
                             : geometry();
    // `QRect::right` and `bottom` are inclusive, so one is added. Example: left 0 and width 800
    // give `right()` 799, stored as 800.
    placement.normal = {normal.left(), normal.top(), normal.right() + 1, normal.bottom() + 1};
    if (state & Qt::WindowMinimized) {
        placement.state = WindowState::Minimized;
        placement.restoreToMaximized = (state & Qt::WindowMaximized) != 0;
    } else if (state & Qt::WindowMaximized) {
        placement.state = WindowState::Maximized;
    }
    if (m_toolBar != nullptr) placement.toolBarVisible = !m_toolBar->isHidden();
    placement.statusBarVisible = !statusBar()->isHidden();
    std::tie(placement.searchWidth, placement.searchHeight) = m_frame.GetSearchWindowSize();
    return placement;
}

void MainFrameWindow::EndFromOutside()
{
    // Saves only before the window has closed and when no outside end is already saving. The
    // rollback clears the flag again when the save returns.
    if (!m_closed && !m_savingForEnd) {
        const QScopedValueRollback saving(m_savingForEnd, true);
        m_frame.SaveOnClose(CurrentPlacement());
    }
    // Queued so the close runs after the caller has returned; that close goes through `closeEvent`
    // and its questions like a user's Exit.
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

void MainFrameWindow::closeEvent(QCloseEvent* event)
{
    // Every other child window gets its say first (an unsaved keyboard or PLU); the PLU list windows
    // then go with the program without asking about their database.
    bool refused = false;
    for (QMdiSubWindow* child : m_mdiArea->subWindowList())
        if (qobject_cast<CChildFrame*>(child) == nullptr) refused = !child->close() || refused;
    // Once `m_closed` is set, a later close skips the save questions.
    if (refused || (!m_closed && !m_frame.SaveModifiedAtExit())) {
        event->ignore();
        return;
    }
    for (QMdiSubWindow* child : m_mdiArea->subWindowList()) {
        if (auto* list = qobject_cast<CChildFrame*>(child)) {
            // Marked first so that closing the list window does not ask about its database.
            list->CloseWithProgram();
            list->close();
        }
    }
    // The document closes only now: until the PLU list windows are gone, their commands read its tables.
    if (!m_closed) {
        m_closed = true;
        m_frame.CloseDocumentAtExit();
        m_frame.SaveOnClose(CurrentPlacement());
    }
    // Reached only when every child agreed, so the base class accepts the close.
    QMainWindow::closeEvent(event);
}

}  // namespace varnel
