// The PLU list window scrolled down a page at a time through the 65,535-PLU list benchmark database,
// in two-line rows with POS code, department and group and price: each page-down of the panel's
// scroll bar and the page drawn, against a bare widget drawing the same texts in the same rows with
// the same text flags, its texts made before it is timed. The two take turns page by page, each
// drawn into an image of the panel's size, in the thread's processor time; "scroll/reference" is the
// ratio of their medians over the pages (goal: at most 1.2).
#include "AgainstReference.h"
#include "pluedit/ListBenchDatabase.h"
#include "pluedit/PluListPanelForm.h"
#include "pluedit/ui/PluListPanel.h"
#include "settings/DeptCode.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>

#include <cstdlib>
#include <vector>

namespace {

using namespace varnel;

constexpr int kPages = 400;
constexpr int kTextFlags = Qt::AlignVCenter | Qt::TextShowMnemonic | Qt::TextSingleLine;

QApplication& Application()
{
    static int argc = 1;
    static char name[] = "plu_list_scroll_bench";
    static char* argv[] = {name, nullptr};
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static QApplication application(argc, argv);
    return application;
}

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
    const int line = (rowHeight - 1) / 2;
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

// The host window's headers, which the panel places over its columns.
void AddHeaders(QWidget& host)
{
    for (const auto& [id, text] : {std::pair{"1437", "PLU No."}, std::pair{"1475", "POS Code"},
                                   std::pair{"1009", "Dept. & Group"}, std::pair{"1438", "Description"},
                                   std::pair{"1010", "Price"}}) {
        auto* header = new QLabel(QString::fromLatin1(text), &host);
        header->setObjectName(QString::fromLatin1(id));
    }
}

// One page drawn into the image in the thread's processor time, the drawing's own cost only.
double TimeDrawing(QWidget& widget, QImage& image)
{
    const double start = bench::ThreadSeconds();
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    return bench::ThreadSeconds() - start;
}

void PageDown(benchmark::State& state)
{
    (void)Application();
    CPluDatabase& db = bench::ListDatabase();
    CDeptCodeList departments;
    PluListSettings settings;
    settings.showPosCode = true;
    settings.showDeptGroup = true;
    settings.twoLines = true;
    PluListPanelForm form(db.GetPluTable(), departments, settings);
    QWidget host;
    AddHeaders(host);
    CPluListPanel panel(form, CodePage::Western, &host);
    panel.resize(600, 400);
    if (!panel.Create()) state.SkipWithError("the panel could not be made");
    BareList bare;
    bare.resize(panel.size());
    QImage image(panel.size(), QImage::Format_ARGB32_Premultiplied);
    std::vector<double> references;
    std::vector<double> measured;
    for (auto _ : state) {
        for (int page = 0; page < kPages; ++page) {
            const double start = bench::ThreadSeconds();
            form.OnVScroll(PluListPanelForm::ScrollCode::PageDown, 0);
            const double scrolled = bench::ThreadSeconds() - start;
            measured.push_back(scrolled + TimeDrawing(panel, image));
            bare.texts = TextsInView(form);
            references.push_back(TimeDrawing(bare, image));
        }
        form.OnVScroll(PluListPanelForm::ScrollCode::Top, 0);
    }
    bench::ReportAgainstReference(state, "scroll", bench::Median(references), bench::Median(measured),
                                  "a page was not drawn");
}

}  // namespace

BENCHMARK(PageDown)->Iterations(3)->Unit(benchmark::kMillisecond);
