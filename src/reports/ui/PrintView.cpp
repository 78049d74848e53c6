/*
 * Shows a report one page at a time inside a scroll area and runs the report window's commands.
 * CPrintView owns the PrintViewForm and the look. A private PageWidget, sized by SizePage to the
 * page's pixel size, paints the form's current page through a QtReportCanvas whenever UpdatePage
 * asks. Print, preview and close are handled here, and every other command goes to the form's Run.
 * After each command, UpdateBar copies each command's enabled state and the report's range into
 * the dialog bar.
 */
#include "reports/ui/PrintView.h"

#include "platform/ui/PagePrinting.h"
#include "platform/ui/TextWidths.h"
#include "reports/ui/ReportPrinting.h"

#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>

#include <cstdint>
#include <limits>
#include <utility>

namespace varnel {
namespace {

using namespace ReportCommand;

// Object names of the range bar's two number fields, and the resource number that asks for the bar
// with the range controls.
constexpr int kFromEdit = 1113;
constexpr int kToEdit = 1114;
constexpr int kRangeBar = 154;

// The page at the screen's nominal resolution: one twip is 1/1440 of a logical inch.
QSize PagePixels(const ReportPageSize& page, const QWidget& widget)
{
    // The height is negated because the page's twips run with y up, so its height comes in
    // negative; a 12240 by -15840 twip page at 96 dpi gives 816 by 1056 pixels.
    return {page.width * widget.logicalDpiX() / 1440, -page.height * widget.logicalDpiY() / 1440};
}

// The page the view shows, painted afresh on every paint.
class PageWidget final : public QWidget {
public:
    // The view is an ancestor of this widget, so the referenced view outlives it.
    explicit PageWidget(const CPrintView& view, QWidget* parent) : QWidget(parent), m_view(view)
    {
        setObjectName("reportPage");
        // The white fill sits behind the page, so areas the report leaves undrawn look like paper.
        setAutoFillBackground(true);
        QPalette white = palette();
        white.setColor(QPalette::Window, Qt::white);
        setPalette(white);
    }

protected:
    void paintEvent(QPaintEvent* /*event*/) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::TextAntialiasing);
        // A new canvas is made on each paint at the widget's own logical DPI, the same resolution
        // PagePixels sized it at, so the drawing fills the widget exactly.
        QtReportCanvas canvas(painter, m_view.Look(), logicalDpiX(), logicalDpiY());
        const PrintViewForm& form = m_view.Form();
        form.Draw(canvas, form.CurrentPage(), DrawTarget::Screen);
    }

private:
    const CPrintView& m_view;
};

QString Number(std::uint32_t value) { return QString::number(value); }

}  // namespace

CPrintView::CPrintView(std::unique_ptr<CReportBase> report, ReportPageSize page, const IClock& clock, ReportLook look,
                       QWidget* parent)
    : QScrollArea(parent), m_form(std::move(report), page, clock), m_look(std::move(look))
{
    setObjectName("printView");
    m_page = new PageWidget(*this, this);
    setWidget(m_page);
    SizePage();
    // A page chosen in Print Setup is the page the report prints on from then on.
    connect(&PageSetupNotifier(), &PageSetupChanges::pageChosen, this, [this] {
        // SetPageSize must come before SizePage, which reads the form's page size; the bar is then
        // refreshed from the form's command states.
        m_form.SetPageSize(PrinterPageSize());
        SizePage();
        UpdatePage();
        UpdateBar();
    });
}

void CPrintView::SizePage()
{
    // The widget is fixed to the page's pixels, so the scroll area scrolls instead of resizing it.
    // For a 1056-pixel-high page the steps below come to 52 and 211, and max keeps each step at
    // least 1 on tiny pages.
    m_page->setFixedSize(PagePixels(m_form.PageSize(), *this));
    // Page steps of a fifth of the page, line steps of a twentieth.
    verticalScrollBar()->setSingleStep(std::max(1, m_page->height() / 20));
    verticalScrollBar()->setPageStep(std::max(1, m_page->height() / 5));
    horizontalScrollBar()->setSingleStep(std::max(1, m_page->width() / 20));
    horizontalScrollBar()->setPageStep(std::max(1, m_page->width() / 5));
}

CPrintView::~CPrintView() = default;

QWidget* CPrintView::MakeDialogBar(int resource)
{
    // The bar has no parent here, and whoever places it owns it; its buttons, labels and edits are
    // its children.
    auto* bar = new QWidget;
    bar->setObjectName(QStringLiteral("dialogBar%1").arg(resource));
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(4, 2, 4, 2);
    // Each button's object name is its command number, and a click runs that command. The button
    // is recorded in m_barButtons so UpdateBar can enable it; a later bar's button replaces an
    // earlier one for the same command.
    const auto button = [this, bar, layout](std::uint32_t command, const char* text) {
        auto* made = new QPushButton(QString::fromLatin1(text), bar);
        made->setObjectName(QByteArray::number(command));
        made->setAutoDefault(false);
        made->setFocusPolicy(Qt::TabFocus);
        connect(made, &QPushButton::clicked, this, [this, command] { OnCommand(command); });
        layout->addWidget(made);
        m_barButtons[command] = made;
    };
    // The validator accepts 0 to 99999999, and the field is sized for ten digits (uint32's
    // digits10 of 9, plus one). Enter in either field applies both.
    const auto rangeEdit = [this, bar, layout](int id, const char* label) {
        layout->addWidget(new QLabel(QString::fromLatin1(label), bar));
        auto* edit = new QLineEdit(bar);
        edit->setObjectName(QByteArray::number(id));
        edit->setValidator(new QIntValidator(0, 99999999, edit));
        FitToDigits(*edit, std::numeric_limits<std::uint32_t>::digits10 + 1);  // any record number
        connect(edit, &QLineEdit::returnPressed, this, &CPrintView::OnRangeTyped);
        layout->addWidget(edit);
        return edit;
    };
    // Bar 154 adds the range fields with their Select buttons before the page buttons, and the
    // description modes after Close; any other resource number gets only the shared buttons.
    if (resource == kRangeBar) {
        m_from = rangeEdit(kFromEdit, "From:");
        button(kFrom, "Select...");
        m_to = rangeEdit(kToEdit, "To:");
        button(kTo, "Select...");
    }
    button(kPrevPage, "<<Pre&v Page");
    button(kNextPage, "&Next Page>>");
    button(kPrint, "&Print...");
    button(kClose, "&Close");
    if (resource == kRangeBar) {
        button(kFullDescription, "Full Desc");
        button(kFirstLineOnly, "1st Line Only");
    }
    button(kExport, "&Export...");
    layout->addStretch(1);
    // When the bar is destroyed, the stored button and edit pointers are dropped, so UpdateBar and
    // OnRangeTyped reach no deleted widget.
    connect(bar, &QObject::destroyed, this, [this] {
        m_barButtons.clear();
        m_from = m_to = nullptr;
    });
    // States are shown at once, so a new bar starts in step with the form.
    UpdateBar();
    return bar;
}

void CPrintView::OnCommand(std::uint32_t command)
{
    switch (command) {
    // Print, preview and close are handled here; every other command goes to the form, and only a
    // true return from Run repaints the page.
    case kPrint: PrintReport(m_form, m_look, this); break;
    case kPreview: PreviewReport(m_form, m_look, this); break;
    case kClose: emit closeRequested(); break;
    default:
        if (m_form.Run(command)) UpdatePage();
        break;
    }
    // The bar is refreshed after every command, Close included, so each button shows the form's
    // current state.
    UpdateBar();
}

void CPrintView::OnRangeTyped()
{
    // Without a range bar, or after it is gone, there are no fields to read.
    if (m_from == nullptr || m_to == nullptr) return;
    // toUInt yields 0 for an empty or non-numeric field, so a cleared field sets that end to 0.
    m_form.SetRange(m_from->text().toUInt(), m_to->text().toUInt());
    UpdatePage();
    UpdateBar();
}

void CPrintView::UpdatePage()
{
    m_page->update();
}

void CPrintView::UpdateBar()
{
    // Each button's state is read from the form, not from the button, so the bar follows whatever
    // the last command did.
    for (const auto& [command, button] : m_barButtons) button->setEnabled(m_form.StateOf(command).enabled);
    if (m_from != nullptr && m_to != nullptr) {
        std::uint32_t from = 0;
        std::uint32_t to = 0;
        // The fields are rewritten from the report's own range, so after typing they show the
        // range the report kept rather than the raw text.
        m_form.Report().GetRange(from, to);
        m_from->setText(Number(from));
        m_to->setText(Number(to));
        // A report without a range (the scale totals, for one) takes no typed range either.
        m_from->setEnabled(m_form.StateOf(kFrom).enabled);
        m_to->setEnabled(m_form.StateOf(kTo).enabled);
    }
}

}  // namespace varnel
