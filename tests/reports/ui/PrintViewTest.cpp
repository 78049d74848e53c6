// The print view offscreen: the page at its printed size on the screen, the dialog bar's commands,
// every page to PDF with text that reads as drawn, printing without a printer, the page Print Setup
// chooses, and the preview.
#include "reports/ui/PrintView.h"

#include "DocumentFixture.h"
#include "reports/ui/ReportPrinting.h"
#include "support/RowsTestReport.h"
#include "support/ui/CutTexts.h"
#include "support/ui/GuiTest.h"
#include "support/ui/PdfText.h"
#include "support/ui/ScriptedPageSetup.h"

#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPixmap>
#include <QPrintPreviewDialog>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include <algorithm>
#include <filesystem>
#include <limits>

#include <gmock/gmock.h>

namespace varnel {
namespace {

using test::RowsTestReport;
using namespace ReportCommand;

class PrintViewTest : public test::GuiTest {
protected:
    PrintViewTest() { frame.m_setup.m_onlineComms = 0; }

    std::unique_ptr<CPrintView> MakeView(std::uint32_t items, std::uint32_t type = 0, std::string rowLabel = "PLU ")
    {
        auto report = std::make_unique<RowsTestReport>(ReportContext{document, ReportSettings{}, {}}, items);
        report->m_rowLabel = std::move(rowLabel);
        EXPECT_TRUE(report->Init(type));
        return std::make_unique<CPrintView>(std::move(report), kDefaultReportPage, clock, look);
    }

    // The pixels of `image` in the page's rectangle (twips, y up) that are not white.
    static int InkIn(const QImage& image, const ReportRect& rect)
    {
        const double scale = image.width() / 11520.0;
        int ink = 0;
        for (int y = static_cast<int>(-rect.top * scale); y < static_cast<int>(-rect.bottom * scale); ++y)
            for (int x = static_cast<int>(rect.left * scale); x < static_cast<int>(rect.right * scale); ++x)
                if (qGray(image.pixel(x, y)) < 128) ++ink;
        return ink;
    }

    static QByteArray Read(const std::string& path)
    {
        QFile file(QString::fromStdString(path));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static qsizetype PdfPages(const QByteArray& pdf)
    {
        return QString::fromLatin1(pdf).count(QRegularExpression("/Type\\s*/Page[^s]"));
    }

    test::TestMainFrame frame;
    test::RecordingPrompt prompt;
    test::TempDir dir;
    test::FakeClock clock{DateTimeParts{2024, 3, 9, 10, 0, 0}};
    test::TestDocumentHost host{frame, clock};
    CVrn3Doc document{host, RealFileSystem(), clock};
    ReportLook look{QFont(), CodePage::Western};
};

TEST_F(PrintViewTest, TheScreenShowsThePageAtItsPrintedSizeWithTitlePageTextAndRowsInTheirPlaces)
{
    const std::unique_ptr<CPrintView> view = MakeView(1);
    const QWidget* page = view->widget();
    EXPECT_EQ(page->size(), QSize(11520 * page->logicalDpiX() / 1440, 15120 * page->logicalDpiY() / 1440));
    const QImage image = view->widget()->grab().toImage();
    EXPECT_GT(InkIn(image, {3000, -600, 8500, -1400}), 0);     // the title, centred in the header
    EXPECT_GT(InkIn(image, {9860, -560, 10980, -800}), 0);     // "Page: 1/1"
    EXPECT_GT(InkIn(image, {540, -560, 3000, -800}), 0);       // "Printed: 03/09/2024"
    EXPECT_GT(InkIn(image, {520, -1980, 2000, -2220}), 0);     // "PLU 1"
    EXPECT_EQ(InkIn(image, {520, -2300, 11000, -14600}), 0);   // nothing below the one row
}

TEST_F(PrintViewTest, TheDialogBarPagesNarrowsAndClosesTheWindow)
{
    const std::unique_ptr<CPrintView> view = MakeView(100);
    std::unique_ptr<QWidget> bar(view->MakeDialogBar(154));
    bar->show();
    auto* next = test::Child<QPushButton>(*bar, "32821");
    auto* previous = test::Child<QPushButton>(*bar, "32823");
    auto* from = test::Child<QLineEdit>(*bar, "1113");
    auto* to = test::Child<QLineEdit>(*bar, "1114");
    ASSERT_TRUE(next && previous && from && to);
    EXPECT_EQ(from->text(), "1");
    EXPECT_EQ(to->text(), "100");
    EXPECT_FALSE(previous->isEnabled());
    QTest::mouseClick(next, Qt::LeftButton);
    QTest::mouseClick(next, Qt::LeftButton);
    EXPECT_EQ(view->Form().CurrentPage(), 2U);
    EXPECT_FALSE(next->isEnabled());
    EXPECT_TRUE(previous->isEnabled());
    // A range typed in the bar narrows the report: one page is left and shows.
    to->selectAll();
    QTest::keyClicks(to, "48");
    QTest::keyClick(to, Qt::Key_Return);
    EXPECT_EQ(view->Form().PageCount(), 1U);
    EXPECT_EQ(view->Form().CurrentPage(), 0U);
    EXPECT_FALSE(next->isEnabled());
    EXPECT_FALSE(previous->isEnabled());
    QTest::mouseClick(test::Child<QPushButton>(*bar, "32852"), Qt::LeftButton);  // "Full Desc": three rows an item
    EXPECT_EQ(view->Form().PageCount(), 3U);
    QSignalSpy closing(view.get(), &CPrintView::closeRequested);
    QTest::mouseClick(test::Child<QPushButton>(*bar, "1112"), Qt::LeftButton);
    EXPECT_EQ(closing.count(), 1);
}

// The range bar of a report that has no range (type 14, production by department) keeps its edits
// but takes nothing typed into them.
TEST_F(PrintViewTest, TheRangeEditsOfAReportWithoutARangeAreDisabled)
{
    const std::unique_ptr<CPrintView> view = MakeView(10, 14);
    std::unique_ptr<QWidget> bar(view->MakeDialogBar(154));
    for (const char* name : {"1113", "1114"}) {
        auto* edit = test::Child<QLineEdit>(*bar, name);
        ASSERT_NE(edit, nullptr) << name;
        EXPECT_FALSE(edit->isEnabled()) << name;
    }
    EXPECT_FALSE(test::Child<QPushButton>(*bar, "32819")->isEnabled());
}

TEST_F(PrintViewTest, TheRangeEditsShowTheWidestNumberWhole)
{
    auto report = std::make_unique<RowsTestReport>(ReportContext{document, ReportSettings{}, {}}, 10);
    ASSERT_TRUE(report->Init(0));
    report->SetRange(0, std::numeric_limits<std::uint32_t>::max());
    CPrintView view(std::move(report), kDefaultReportPage, clock, look);
    std::unique_ptr<QWidget> bar(view.MakeDialogBar(154));
    bar->show();
    test::ProcessEvents();
    EXPECT_EQ(test::Child<QLineEdit>(*bar, "1114")->text(), "4294967295");
    EXPECT_THAT(test::CutTexts(*bar), ::testing::IsEmpty());
}

TEST_F(PrintViewTest, TheSmallBarHasNoRangeOrDescriptionChoices)
{
    const std::unique_ptr<CPrintView> view = MakeView(10, 2);
    std::unique_ptr<QWidget> bar(view->MakeDialogBar(218));
    for (const char* name : {"32823", "32821", "57607", "1112", "57608"})
        EXPECT_NE(bar->findChild<QPushButton*>(name), nullptr) << name;
    for (const char* name : {"32819", "32820", "32851", "32852"}) EXPECT_EQ(bar->findChild<QPushButton*>(name), nullptr) << name;
    EXPECT_EQ(bar->findChild<QLineEdit*>("1113"), nullptr);
}

TEST_F(PrintViewTest, EveryPageGoesToThePdfAtThePagesSize)
{
    const std::unique_ptr<CPrintView> view = MakeView(100);
    const std::string path = dir.File("report.pdf");
    ASSERT_TRUE(WriteReportPdf(view->Form(), look, path));
    const QByteArray pdf = Read(path);
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    EXPECT_EQ(PdfPages(pdf), 3);
    EXPECT_TRUE(pdf.contains("/MediaBox [0 0 576.000000 756.000000]"));  // 8 x 10.5 inches in points
    EXPECT_TRUE(prompt.m_ids.empty());
}

TEST_F(PrintViewTest, ThePdfsTextReadsAsThePlainLettersDrawn)
{
    // The faces that draw "fi", "ffi" and "fl" as one glyph would have the PDF read U+FB01 and its kin.
    const std::unique_ptr<CPrintView> view = MakeView(2, 0, "Fish fillet file office ");
    const std::string path = dir.File("report.pdf");
    ASSERT_TRUE(WriteReportPdf(view->Form(), look, path));
    const QString text = test::PdfText(Read(path));
    EXPECT_TRUE(text.contains("Fish fillet file office 1")) << text.toStdString();
    const auto ligature = [](QChar c) { return c.unicode() >= 0xFB00 && c.unicode() <= 0xFB06; };
    EXPECT_TRUE(std::ranges::none_of(text, ligature)) << text.toStdString();
    // A text extraction tool, where there is one, reads the same.
    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    if (pdftotext.isEmpty()) return;
    QProcess extract;
    extract.start(pdftotext, {QString::fromStdString(path), "-"});
    ASSERT_TRUE(extract.waitForFinished());
    EXPECT_TRUE(QString::fromUtf8(extract.readAllStandardOutput()).contains("Fish fillet file office 2"));
}

TEST_F(PrintViewTest, APdfThatCannotBeWrittenIsReportedAndLeavesNoFile)
{
    const std::unique_ptr<CPrintView> view = MakeView(10);
    const std::string path = dir.File("missing/report.pdf");
    EXPECT_FALSE(WriteReportPdf(view->Form(), look, path));
    EXPECT_EQ(prompt.m_ids, std::vector<MessageId>{61216});
    EXPECT_FALSE(std::filesystem::exists(path));
}

// Without a printer, "Print..." asks for the PDF in "Print to PDF" and writes it titled with the
// report's name, as a PDF reader lists it.
TEST_F(PrintViewTest, WithoutAPrinterPrintingWritesThePdfTheUserNamesAndAnEmptyReportPrintsNothing)
{
    if (!QPrinterInfo::availablePrinterNames().isEmpty()) GTEST_SKIP() << "a printer is set up here";
    const std::string path = dir.File("printed.pdf");
    prompt.QueueSaveName(path);
    const std::unique_ptr<CPrintView> view = MakeView(49);
    view->OnCommand(kPrint);
    const QByteArray pdf = Read(path);
    EXPECT_EQ(PdfPages(pdf), 2);
    EXPECT_EQ(test::PdfTitle(pdf), "Production Report");
    ASSERT_EQ(prompt.m_fileRequests.size(), 1u);
    EXPECT_EQ(prompt.m_fileRequests[0].title, "Print to PDF");
    EXPECT_EQ(prompt.m_fileRequests[0].kind, FileRequest::Kind::Save);
    const std::unique_ptr<CPrintView> empty = MakeView(0);
    empty->OnCommand(kPrint);
    EXPECT_EQ(prompt.m_fileRequests.size(), 1u);
}

// The report window pages the report on the page prints take, which is the page Print Setup shows;
// after a cancelled Print Setup the PDF is still on it.
TEST_F(PrintViewTest, TheReportAndItsPdfAreOnThePagePrintSetupShows)
{
    test::ScriptedPageSetup setup;
    auto report = std::make_unique<RowsTestReport>(ReportContext{document, ReportSettings{}, {}}, 80);
    ASSERT_TRUE(report->Init(0));
    CPrintView view(std::move(report), PrinterPageSize(), clock, look);
    ASSERT_FALSE(RunPageSetup(&view));
    const QSizeF shown = setup.m_openedPage.fullRect(QPageLayout::Point).size();
    const std::string path = dir.File("report.pdf");
    ASSERT_TRUE(WriteReportPdf(view.Form(), look, path));
    const QRegularExpressionMatch box =
        QRegularExpression(R"(/MediaBox \[0 0 ([\d.]+) ([\d.]+)\])").match(QString::fromLatin1(Read(path)));
    ASSERT_TRUE(box.hasMatch());
    EXPECT_NEAR(box.captured(1).toDouble(), shown.width(), 1);
    EXPECT_NEAR(box.captured(2).toDouble(), shown.height(), 1);
}

// A page chosen in Print Setup while the report shows: the report is paged again for it, shows at its
// size and goes to the PDF on it; a cancelled Print Setup leaves the report as it was.
TEST_F(PrintViewTest, AnOpenReportIsPagedAgainForThePageChosenInPrintSetup)
{
    test::ScriptedPageSetup setup;
    const std::unique_ptr<CPrintView> view = MakeView(130);
    const std::size_t portraitPages = view->Form().PageCount();
    const QSize portrait = view->widget()->size();
    ASSERT_FALSE(RunPageSetup(view.get()));
    EXPECT_EQ(view->Form().PageSize(), kDefaultReportPage);

    setup.m_choice = test::ScriptedPageSetup::Page(QPageSize::Letter, QPageLayout::Landscape);
    ASSERT_TRUE(RunPageSetup(view.get()));
    EXPECT_EQ(view->Form().PageSize(), ReportPageFromMillimetres(279.4, 215.9));
    EXPECT_GT(view->Form().PageCount(), portraitPages);  // fewer rows to a page
    const QSize landscape = view->widget()->size();
    EXPECT_GT(landscape.width(), portrait.width());
    EXPECT_GT(landscape.width(), landscape.height());

    const std::string path = dir.File("landscape.pdf");
    ASSERT_TRUE(WriteReportPdf(view->Form(), look, path));
    const QByteArray pdf = Read(path);
    EXPECT_EQ(PdfPages(pdf), static_cast<qsizetype>(view->Form().PageCount()));
    EXPECT_TRUE(pdf.contains("/MediaBox [0 0 792")) << "11 x 8.5 inches";
}

TEST_F(PrintViewTest, ThePreviewShowsThePages)
{
    const std::unique_ptr<CPrintView> view = MakeView(60);
    bool shown = false;
    test::WhenModalShows([&shown](QWidget& modal) {
        shown = qobject_cast<QPrintPreviewDialog*>(&modal) != nullptr;
        modal.close();
    });
    view->OnCommand(kPreview);
    EXPECT_TRUE(shown);
}

}  // namespace
}  // namespace varnel
