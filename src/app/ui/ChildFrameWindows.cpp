// The child windows.
#include "app/ui/ChildFrameWindows.h"

#include "app/FrameDocument.h"
#include "app/FrameModel.h"
#include "app/ToolBars.h"
#include "app/ui/CommandTable.h"
#include "app/ui/ProgramIdentity.h"
#include "app/ui/ScreenFacts.h"
#include "pluedit/ui/DialogUnits.h"

#include <QCloseEvent>
#include <QResizeEvent>
#include <QScrollArea>
#include <QMdiArea>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace varnel {
namespace {

QString Text(const std::string& text)
{
    return QString::fromStdString(text);
}

// Holds a bar above the view.
QWidget* Stack(QWidget* view)
{
    auto* holder = new QWidget;
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(view, 1);
    return holder;
}

}  // namespace

QToolBar* MakeToolBar(CommandTable& commands, int resource, QWidget* parent)
{
    auto* bar = new QToolBar(parent);
    bar->setObjectName(QStringLiteral("toolBar%1").arg(resource));
    bar->setIconSize(QSize(24, 24));
    for (const ToolButton& button : ToolBarButtons(resource)) {
        if (button.command == 0) {
            bar->addSeparator();
            continue;
        }
        QAction* action = commands.Action(button.command);
        const QString caption = QString::fromUtf8(button.caption.data(), static_cast<qsizetype>(button.caption.size()));
        if (action->text().isEmpty()) action->setText(caption);
        if (action->icon().isNull())
            action->setIcon(CommandIcon(button.command, caption,
                                        QString::fromUtf8(button.icon.data(), static_cast<qsizetype>(button.icon.size()))));
        bar->addAction(action);
    }
    return bar;
}

ChildFrameWindow::ChildFrameWindow(ChildFrameKind kind, IFrameModel& frame, QWidget* view)
    : m_kind(kind), m_frame(frame), m_view(view)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWidget(Stack(view));
}

void ChildFrameWindow::SetBar(QWidget* bar)
{
    static_cast<QVBoxLayout*>(widget()->layout())->insertWidget(0, bar);
    m_bar = bar;
}

int ChildFrameWindow::WidthForBar() const
{
    if (m_bar == nullptr) return 0;
    return m_bar->sizeHint().width() + 2 * style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, this);
}

QSize ChildFrameWindow::SizeForWholeView() const
{
    const auto* scroller = qobject_cast<const QScrollArea*>(m_view);
    if (scroller == nullptr || scroller->widget() == nullptr) return {};
    // Room for a scroll bar, for where the area leaves the page too little height.
    const int frame = 2 * scroller->frameWidth();
    QSize size = scroller->widget()->size() +
                 QSize(frame + style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroller), frame);
    if (m_bar != nullptr) size.rheight() += m_bar->sizeHint().height();
    return size.grownBy(contentsMargins());
}

void ChildFrameWindow::PlaceFirst(const ScreenMetrics& screen, QSize area)
{
    const std::optional<std::pair<int, int>> saved =
        m_kind == ChildFrameKind::PluList ? std::optional(m_frame.GetSearchWindowSize()) : std::nullopt;
    ChildPlacement placement = ChildFramePlacement(m_kind, screen, DialogUnitsOf(*m_view), saved);
    // A bar squeezed into a narrower window cuts every button's text; the screen still bounds it.
    PlacementRect& rect = placement.rect;
    rect.right = std::max(rect.right, rect.left + std::min(WidthForBar(), screen.screenWidth));
    // A report shows a whole page where the main window has room for it, rather than a third of one.
    if (m_kind == ChildFrameKind::Report) {
        const QSize whole = SizeForWholeView().boundedTo(area);
        rect.right = std::max(rect.right, rect.left + whole.width());
        rect.bottom = std::max(rect.bottom, rect.top + whole.height());
    }
    setGeometry(rect.left, rect.top, rect.Width(), rect.Height());
    // A window placed maximised has had no normal size shown yet: it returns to this one.
    m_normalSize = QSize(rect.Width(), rect.Height());
    if (placement.show == ShowCommand::Maximized) setWindowState(windowState() | Qt::WindowMaximized);
}

void ChildFrameWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::WindowStateChange) m_shownNormal = !IsMaximizedOrMinimized();
    QMdiSubWindow::changeEvent(event);
}

void ChildFrameWindow::resizeEvent(QResizeEvent* event)
{
    // The MDI area, as it grows or shrinks, takes a maximised window's state away for the moment it
    // resizes it, without a state change: only a window shown normal since its last state change
    // has its normal size changed.
    if (m_shownNormal && !IsMaximizedOrMinimized()) m_normalSize = event->size();
    QMdiSubWindow::resizeEvent(event);
}

bool ChildFrameWindow::IsMaximizedOrMinimized() const
{
    return (windowState() & (Qt::WindowMaximized | Qt::WindowMinimized)) != 0;
}

void ChildFrameWindow::closeEvent(QCloseEvent* event)
{
    if (!MayClose()) {
        event->ignore();
        return;
    }
    OnClosing();
    QMdiSubWindow::closeEvent(event);
}

CChildFrame::CChildFrame(IFrameModel& frame, QWidget* view, CommandTable& commands, int toolBar)
    : ChildFrameWindow(ChildFrameKind::PluList, frame, view)
{
    setObjectName("pluListFrame");
    if (toolBar != 0) SetBar(MakeToolBar(commands, toolBar, this));
    UpdateTitle();
}

CChildFrame::~CChildFrame() { KeepNormalSize(); }

// Closing keeps the size before the frame saves the profile (the window itself goes later).
void CChildFrame::OnClosing() { KeepNormalSize(); }

// Kept for the next run as the profile's "SearchRect".
void CChildFrame::KeepNormalSize()
{
    if (NormalSize().isValid()) Frame().SetSearchWindowSize(NormalSize().width(), NormalSize().height());
}

void CChildFrame::UpdateTitle()
{
    setWindowTitle(Text(PluListTitle(Frame().GetDataSourceName())));
}

bool CChildFrame::MayClose()
{
    if (IsProgramClosing()) return true;
    IFrameDocument* document = Frame().GetFrameDocument();
    return document == nullptr || MayClosePluList(*document, Frame().GetUsers());
}

CKbdChildWnd::CKbdChildWnd(IFrameModel& frame, QWidget* view, QWidget* dialogBar, IUnsavedWork& keyboard)
    : ChildFrameWindow(ChildFrameKind::Keyboard, frame, view), m_keyboard(keyboard)
{
    setObjectName("keyboardFrame");
    if (dialogBar != nullptr) SetBar(dialogBar);
    UpdateTitle();
}

void CKbdChildWnd::UpdateTitle()
{
    setWindowTitle(Frame().GetFrameDocument() != nullptr ? Text(KeyboardTitle()) : QString());
}

bool CKbdChildWnd::MayClose()
{
    return MayCloseWithUnsavedWork(61414, m_keyboard);
}

CSchedChildWnd::CSchedChildWnd(IFrameModel& frame, QWidget* view, IUnsavedWork& schedule)
    : ChildFrameWindow(ChildFrameKind::Scheduler, frame, view), m_schedule(schedule)
{
    setObjectName("schedulerFrame");
    UpdateTitle();
}

void CSchedChildWnd::UpdateTitle()
{
    setWindowTitle(Text(SchedulerTitle(Frame().GetSchedulePath())));
}

bool CSchedChildWnd::MayClose()
{
    if (!MayCloseWithUnsavedWork(61364, m_schedule)) return false;
    // The scheduler window is the program: closing it ends the program.
    if (QWidget* main = mdiArea() != nullptr ? mdiArea()->window() : nullptr) {
        QMetaObject::invokeMethod(main, &QWidget::close, Qt::QueuedConnection);
    }
    return true;
}

CPluChildWnd::CPluChildWnd(IFrameModel& frame, QWidget* view, std::function<bool()> viewAgrees)
    : ChildFrameWindow(ChildFrameKind::PluEditor, frame, view), m_viewAgrees(std::move(viewAgrees))
{
    setObjectName("pluEditorFrame");
    UpdateTitle();
}

void CPluChildWnd::UpdateTitle()
{
    setWindowTitle(Text(PluEditorTitle(Frame().GetDataSourceName())));
}

bool CPluChildWnd::MayClose()
{
    return !m_viewAgrees || m_viewAgrees();
}

CPrntChildWnd::CPrntChildWnd(IFrameModel& frame, QWidget* view, QWidget* dialogBar, int reportKind)
    : ChildFrameWindow(ChildFrameKind::Report, frame, view), m_reportKind(reportKind)
{
    setObjectName("reportFrame");
    if (dialogBar != nullptr) SetBar(dialogBar);
    UpdateTitle();
}

void CPrntChildWnd::UpdateTitle()
{
    setWindowTitle(Text(ReportTitle(m_reportKind, Frame().GetMarket())));
}

}  // namespace varnel
