// Reports in bulk: paginating a million rows against a hundred thousand (the work must grow in line
// with the rows: "ratio" is their times' quotient, at most 12 for ten times the rows), and every page
// of a 20,000-page report to PDF against drawing the same strings at the same places with QPainter on
// a PDF writer directly ("pdf/reference", at most 1.5).
#include "AgainstReference.h"
#include "BenchDocumentHost.h"
#include "platform/Clock.h"
#include "reports/PrintViewForm.h"
#include "reports/ui/ReportPrinting.h"
#include "support/RowsTestReport.h"
#include "support/TestMainFrame.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using namespace varnel;

// Rows of 260 twips: 48 on the first page, 51 on each after it.
constexpr std::uint32_t ItemsForPages(std::uint32_t pages) { return 48 + 51 * (pages - 1); }
constexpr std::uint32_t kPdfPages = 20000;

// The members are built in declaration order, so the frame exists before the host that takes it,
// and the host before the document.
struct Site {
    test::TestMainFrame frame;
    bench::BenchHost host{frame};
    CVrn3Doc document{host};
};

// A function-local static, built on first use and then shared by both benchmarks and every form
// they make.
Site& BenchSite()
{
    static Site site;
    return site;
}

// Builds a report of `items` rows on the shared document and hands it to the form, which owns it
// from then on; the result of Init is ignored.
std::unique_ptr<PrintViewForm> MakeForm(std::uint32_t items)
{
    auto report = std::make_unique<test::RowsTestReport>(ReportContext{BenchSite().document, ReportSettings{}, {}}, items);
    (void)report->Init(0);
    return std::make_unique<PrintViewForm>(std::move(report), kDefaultReportPage, SystemClock());
}

// Set by the 100,000-row run, which is registered first. The million-row run reports "ratio" only
// once this is above 0.
double g_hundredThousandSeconds = 0;

void Paginate(benchmark::State& state)
{
    const auto rows = static_cast<std::uint32_t>(state.range(0));
    const std::unique_ptr<PrintViewForm> form = MakeForm(rows);
    // Holds only the last iteration's time, since each of the three iterations overwrites it.
    double seconds = 0;
    for (auto _ : state) {
        // Only Paginate is timed; building the form and its rows is left out.
        const auto start = bench::Clock::now();
        form->Paginate();
        seconds = bench::SecondsSince(start);
        benchmark::DoNotOptimize(form->PageCount());
    }
    // For example, 0.2 s for 100,000 rows and 2.1 s for 1,000,000 gives a ratio of 10.5, under the
    // limit of 12.
    if (rows == 100000) g_hundredThousandSeconds = seconds;
    else if (g_hundredThousandSeconds > 0) state.counters["ratio"] = seconds / g_hundredThousandSeconds;
}
BENCHMARK(Paginate)->Arg(100000)->Arg(1000000)->Iterations(3)->Unit(benchmark::kMillisecond);

// The strings a page draws where it draws them, in the writer's dots, for the reference to draw again.
class StringCapture final : public IReportCanvas {
public:
    // `font` indexes m_fonts, `rect` is in writer dots and `flags` are Qt alignment flags.
    struct Text {
        int font;
        QRectF rect;
        int flags;
        QString text;
    };

    // Maps twips (1440 to the inch) to dots with y negated. At the 1440 dpi used below, the scale
    // is exactly 1 and -1.
    StringCapture(const QFont& face, double dotsPerInch) : m_face(face), m_toDevice(QTransform::fromScale(dotsPerInch / 1440, -dotsPerInch / 1440)) {}
    void SetFont(const ReportFont& font) override
    {
        QFont device = m_face;
        // -m22 is dots per twip and is positive. A height of 200 twips at 1440 dpi gives 200
        // pixels.
        device.setPixelSize(static_cast<int>(font.height * -m_toDevice.m22()));
        // kOwnWeight leaves the face's weight as it is.
        if (font.weight != ReportFont::kOwnWeight) device.setWeight(static_cast<QFont::Weight>(font.weight));
        // Every call appends a font, even an equal one, so each text refers to the font most
        // recently set.
        m_fonts.push_back(device);
    }
    void SetPen(int /*width*/) override {}
    void DrawLine(int, int, int, int) override {}
    // NewPage and SetFont must have been called first, since this appends to the last page and
    // records the last font's index.
    void DrawText(const ReportRect& rect, std::string_view text, TextAlign align) override
    {
        const int across = align == TextAlign::Left ? Qt::AlignLeft : align == TextAlign::Centre ? Qt::AlignHCenter : Qt::AlignRight;
        m_pages.back().push_back({static_cast<int>(m_fonts.size()) - 1,
                                  m_toDevice.mapRect(QRectF(QPointF(rect.left, rect.top), QPointF(rect.right, rect.bottom))),
                                  across | Qt::AlignTop | Qt::TextSingleLine,
                                  QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()))});
    }
    int TextWidth(std::string_view text) override
    {
        // Measures in dots with the last font, then divides by dots per twip to return twips to
        // the report.
        return static_cast<int>(QFontMetricsF(m_fonts.back()).horizontalAdvance(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()))) / m_toDevice.m11());
    }
    void DrawPicture(const ReportRect& /*rect*/, const RgbImage& /*picture*/) override {}
    // Called before each page's Draw so that its texts land in a list of their own.
    void NewPage() { m_pages.emplace_back(); }

    // Public so that the reference loop can replay the captured fonts and texts.
    std::vector<QFont> m_fonts;
    std::vector<std::vector<Text>> m_pages;

private:
    QFont m_face;
    QTransform m_toDevice;
};

void PdfOfEveryPage(benchmark::State& state)
{
    const std::unique_ptr<PrintViewForm> form = MakeForm(ItemsForPages(kPdfPages));
    const ReportLook look{QFont(), CodePage::Western};
    // 1440 dpi matches the writer resolution set in newWriter, so the captured rectangles are
    // already in the writer's dots.
    StringCapture capture(look.face, 1440);
    // Capturing happens once, outside the timed loop.
    for (std::size_t page = 0; page < form->PageCount(); ++page) {
        capture.NewPage();
        form->Draw(capture, page, DrawTarget::Printer);
    }
    // Both sides get the same writer: 1440 dpi, an 8 × 10.5 inch page and no margins.
    const auto newWriter = [](QBuffer& buffer) {
        buffer.open(QIODevice::WriteOnly);
        auto writer = std::make_unique<QPdfWriter>(&buffer);
        writer->setResolution(1440);
        writer->setPageSize(QPageSize(QSizeF(8, 10.5), QPageSize::Inch));
        writer->setPageMargins(QMarginsF(0, 0, 0, 0));
        return writer;
    };
    double reference = 0;
    double measured = 0;
    for (auto _ : state) {
        {
            const auto start = bench::Clock::now();
            QBuffer buffer;
            {
                const std::unique_ptr<QPdfWriter> writer = newWriter(buffer);
                QPainter painter(writer.get());
                for (std::size_t page = 0; page < capture.m_pages.size(); ++page) {
                    // The writer starts with one page, so a new page is added only before the
                    // second page and after.
                    if (page > 0) writer->newPage();
                    int font = -1;
                    for (const StringCapture::Text& text : capture.m_pages[page]) {
                        // The font is changed only when the index changes. Starting from -1 forces
                        // it for the first text.
                        if (text.font != font) painter.setFont(capture.m_fonts[static_cast<std::size_t>(font = text.font)]);
                        painter.drawText(text.rect, text.flags, text.text);
                    }
                }
            }
            // The inner scope destroys the painter and writer first, so the time includes
            // finishing the PDF. An empty buffer yields 0, which counts as a failure.
            reference = buffer.size() > 0 ? bench::SecondsSince(start) : 0;
        }
        {
            const auto start = bench::Clock::now();
            QBuffer buffer;
            {
                const std::unique_ptr<QPdfWriter> writer = newWriter(buffer);
                // Draws pages 0 through PagesToPrint() - 1 with the report's own drawing.
                DrawReportPages(*form, look, *writer, 0, form->PagesToPrint() - 1);
            }
            measured = buffer.size() > 0 ? bench::SecondsSince(start) : 0;
        }
    }
    if (form->PageCount() != kPdfPages) state.SkipWithError("the report did not make its pages");
    bench::ReportAgainstReference(state, "pdf", reference, measured, "a PDF was not written");
}
BENCHMARK(PdfOfEveryPage)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
