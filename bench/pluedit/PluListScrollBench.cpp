// The PLU list window of the program scrolled down a page at a time through the 65,535-PLU list
// benchmark database, as a user meets it: the window in its child frame in the main window, shown
// offscreen over a fresh site's settings, each page-down a key press and release in the window (on
// the PLU number edit, which has the focus), timed to the end of the frame it paints. The reference is
// a bare widget of the list's size shown on its own, painting the same texts in the same rows with the
// same text flags, its texts made before it is timed, from its update to the end of its paint. The two
// take turns page by page, in the thread's processor time; "scroll/reference" is the ratio of their
// medians over the pages (goal: at most 1.2).
#include "AgainstReference.h"
#include "app/MainFrame.h"
#include "app/MainFrameModel.h"
#include "app/Vrn3Doc.h"
#include "app/ui/CommandTable.h"
#include "app/ui/MainFrameWindow.h"
#include "app/ui/PluListWindow.h"
#include "app/ui/Vrn3View.h"
#include "pluedit/ListBenchDatabase.h"
#include "pluedit/PluListPanelForm.h"
#include "support/TempDir.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QPainter>
#include <QTest>
#include <QWidget>

#include <vector>

namespace {

using namespace varnel;

constexpr int kPages = 1000;
constexpr int kTextFlags = Qt::AlignVCenter | Qt::TextShowMnemonic | Qt::TextSingleLine;

// A widget that draws texts it is given in the places it is given, on a white list.
class BareList final : public QWidget {
public:
    struct Text {
        QRect place;
        int flags;
        QString text;
    };

    std::vector<Text> texts;

protected:
    void paintEvent(QPaintEvent* /*event*/) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        painter.setPen(Qt::black);
        for (const Text& text : texts) painter.drawText(text.place, text.flags, text.text);
    }
};

// The texts of the rows in view, where the panel draws them.
std::vector<BareList::Text> TextsInView(const PluListPanelForm& form)
{
    std::vector<BareList::Text> texts;
    const PluListArea& area = form.GetArea();
    const PluListColumns& columns = form.GetColumns();
    const int rowHeight = form.GetRowGeometry().rowHeight;
    const int priceX = form.GetRowGeometry().priceX;
    const int line = form.GetSettings().twoLines ? (rowHeight - 1) / 2 : rowHeight - 1;
    const auto add = [&texts](int left, int right, int top, const std::string& text, int alignment) {
        if (!text.empty() && right > left)
            texts.push_back({QRect(left, top, right - left, 0), kTextFlags | alignment, QString::fromLatin1(text)});
    };
    for (const PluListRow& row : form.GetRowsInView()) {
        const int left = area.left + 2;
        const int right = area.right - 4;
        const int nameEnd = priceX > 0 ? priceX : right;
        const int top = row.top + 1;
        const std::size_t first = texts.size();
        add(left + 1, nameEnd, top, row.pluNumber, Qt::AlignLeft);
        if (columns.posX >= 0) add(left + columns.posX, nameEnd, top, row.posCode, Qt::AlignLeft);
        if (columns.deptGroupX >= 0) add(left + columns.deptGroupX, nameEnd, top, row.deptGroup, Qt::AlignLeft);
        add(left + columns.nameX, nameEnd, top, row.name, Qt::AlignLeft);
        add(left + columns.nameX, nameEnd, row.top + rowHeight / 2, row.line2, Qt::AlignLeft);
        if (priceX > 0) add(priceX, right - 1, top, row.unitPrice, Qt::AlignRight);
        for (std::size_t t = first; t < texts.size(); ++t) texts[t].place.setHeight(line);
    }
    return texts;
}

// Counts the paints a widget gets.
class PaintCount final : public QObject {
public:
    explicit PaintCount(QWidget& widget) { widget.installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) ++paints;
        return QObject::eventFilter(watched, event);
    }
};

// Runs the events up to the end of the widget's next paint; false when it did not paint.
bool RunToPaint(const PaintCount& count)
{
    const int before = count.paints;
    for (int turn = 0; turn < 100 && count.paints == before; ++turn) QCoreApplication::processEvents();
    return count.paints != before;
}

// The program's main window with the PLU list window open on the database, as a fresh site has it.
class ListWindow {
public:
    explicit ListWindow(const std::string& path) : m_previous(SetMainFrame(&m_frame))
    {
        if (!m_document.OpenDatabase(path)) return;
        m_view = OpenPluListWindow(m_frame, m_model, m_window, m_document);
        m_window.resize(1024, 768);
        m_window.show();
    }
    ListWindow(const ListWindow&) = delete;
    ListWindow& operator=(const ListWindow&) = delete;
    ~ListWindow() { SetMainFrame(m_previous); }

    CVrn3View* View() const { return m_view; }

private:
    test::TempDir m_site;
    CMainFrame m_frame{m_site.Path()};
    IMainFrame* m_previous;
    MainFrameModel m_model{m_frame};
    CVrn3Doc m_document{m_model};
    CommandTable m_commands;
    MainFrameWindow m_window{m_model, m_commands};
    CVrn3View* m_view = nullptr;
};

void PageDown(benchmark::State& state)
{
    const std::string path = bench::BenchPath("plu-list-scroll", "pld");
    bench::RemoveAtExit(path);
    {
        CPluDatabase made;
        if (!bench::MakeListDatabase(made, path) || !made.Close()) return state.SkipWithError("the database could not be made");
    }
    const ListWindow program(path);
    CVrn3View* view = program.View();
    QWidget* panel = view ? view->findChild<QWidget*>("pluListPanel") : nullptr;
    QWidget* focus = view ? view->focusWidget() : nullptr;
    if (panel == nullptr || focus == nullptr) return state.SkipWithError("the list window did not open");
    const PaintCount panelPaints(*panel);
    BareList bare;
    bare.resize(panel->size());
    bare.show();
    const PaintCount barePaints(bare);
    // The first frames, which showing may already have painted.
    QCoreApplication::processEvents();
    if (!panel->isVisible() || !bare.isVisible()) return state.SkipWithError("a window did not show");
    PluListPanelForm& form = view->Panel();
    std::vector<double> references;
    std::vector<double> measured;
    for (auto _ : state) {
        for (int page = 0; page < kPages; ++page) {
            const double start = bench::ThreadSeconds();
            QTest::keyClick(focus, Qt::Key_PageDown);
            if (!RunToPaint(panelPaints)) return state.SkipWithError("a page was not painted");
            measured.push_back(bench::ThreadSeconds() - start);
            bare.texts = TextsInView(form);
            const double bareStart = bench::ThreadSeconds();
            bare.update();
            if (!RunToPaint(barePaints)) return state.SkipWithError("a page was not painted");
            references.push_back(bench::ThreadSeconds() - bareStart);
        }
    }
    bench::ReportAgainstReference(state, "scroll", bench::Median(references), bench::Median(measured),
                                  "a page was not drawn");
}

}  // namespace

BENCHMARK(PageDown)->Iterations(1)->Unit(benchmark::kMillisecond);
