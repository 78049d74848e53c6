// File > Print Setup and what it leaves for the prints after it: the page setup dialog on the printer
// the next print takes (a PDF page where no printer is set up), opened on the page the prints take,
// the page chosen there announced and taken by the PDF files, and a cancelled dialog that changes
// nothing; the PDF files' title.
#include "platform/ui/PagePrinting.h"

#include "platform/ui/PaperSetupDialog.h"
#include "support/TempDir.h"
#include "support/ui/GuiTest.h"
#include "support/ui/PdfText.h"
#include "support/ui/ScriptedPageSetup.h"

#include <QComboBox>
#include <QFile>
#include <QLocale>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <utility>

namespace varnel {
namespace {

using test::ScriptedPageSetup;

class PagePrintingTest : public test::GuiTest {};

// Qt's warnings while it lives, besides the offscreen platform's own.
class QtWarnings final {
public:
    QtWarnings() : m_previous(qInstallMessageHandler(Record)) {}
    ~QtWarnings() { qInstallMessageHandler(m_previous); }
    QtWarnings(const QtWarnings&) = delete;
    QtWarnings& operator=(const QtWarnings&) = delete;

    static QStringList& Texts()
    {
        static QStringList texts;
        return texts;
    }

private:
    static void Record(QtMsgType, const QMessageLogContext&, const QString& message)
    {
        if (!message.contains("propagateSizeHints")) Texts().push_back(message);
    }
    QtMessageHandler m_previous;
};

// The page of a one-page PDF in points.
QSizeF PdfPageSize(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QRegularExpressionMatch box =
        QRegularExpression(R"(/MediaBox \[0 0 ([\d.]+) ([\d.]+)\])").match(QString::fromLatin1(file.readAll()));
    return box.hasMatch() ? QSizeF(box.captured(1).toDouble(), box.captured(2).toDouble()) : QSizeF();
}

// A one-page PDF with a line on it, titled `title`, at `path`; its page in points.
QSizeF WriteLinePdf(const std::string& path, const QString& title = {})
{
    EXPECT_TRUE(WritePdfFile(
        path, title, [](QPagedPaintDevice&) {},
        [](QPagedPaintDevice& device) { QPainter(&device).drawLine(0, 0, 9, 9); }));
    return PdfPageSize(path);
}

// The page in points, as a PDF's media box gives it.
QSizeF Points(const QPageLayout& page) { return page.fullRect(QPageLayout::Point).size(); }

void ExpectSamePage(const QSizeF& pdf, const QSizeF& page)
{
    EXPECT_NEAR(pdf.width(), page.width(), 1);
    EXPECT_NEAR(pdf.height(), page.height(), 1);
}

TEST_F(PagePrintingTest, APageChosenInPrintSetupIsAnnouncedAndTakenByTheNextPrintsAndSetups)
{
    ScriptedPageSetup setup;
    const QSignalSpy announced(&PageSetupNotifier(), &PageSetupChanges::pageChosen);
    ASSERT_TRUE(PrintPageLayout().isEquivalentTo(DefaultPageLayout()));

    EXPECT_FALSE(RunPageSetup(nullptr));  // cancelled
    EXPECT_EQ(setup.m_shown, 1);
    if (!HasPrinter()) {
        EXPECT_EQ(setup.m_openedFormat, QPrinter::PdfFormat);
    }
    // It showed the page the prints take, and left it.
    EXPECT_TRUE(setup.m_openedPage.pageSize().isEquivalentTo(DefaultPageLayout().pageSize()));
    EXPECT_EQ(setup.m_openedPage.orientation(), DefaultPageLayout().orientation());
    EXPECT_EQ(announced.count(), 0);
    EXPECT_TRUE(PrintPageLayout().isEquivalentTo(DefaultPageLayout()));

    const QPageLayout a5Landscape = ScriptedPageSetup::Page(QPageSize::A5, QPageLayout::Landscape);
    setup.m_choice = a5Landscape;
    EXPECT_TRUE(RunPageSetup(nullptr));
    EXPECT_EQ(announced.count(), 1);
    EXPECT_TRUE(PrintPageLayout().isEquivalentTo(a5Landscape));

    // The dialog opens on the page chosen before; a printer takes it.
    setup.m_choice.reset();
    EXPECT_FALSE(RunPageSetup(nullptr));
    EXPECT_TRUE(setup.m_openedPage.isEquivalentTo(a5Landscape));
    QPrinter printer;
    UsePrintSetup(printer);
    EXPECT_TRUE(printer.pageLayout().isEquivalentTo(a5Landscape));
}

// Without a printer, the PDF that stands for paper is on the page Print Setup shows: the locale's
// paper until the user chooses one, then the page chosen, its size and orientation; its title is what
// it holds.
TEST_F(PagePrintingTest, APdfFileIsWrittenOnThePagePrintSetupShowsAndTitled)
{
    const test::TempDir dir;
    ScriptedPageSetup setup(ScriptedPageSetup::Page(QPageSize::A5, QPageLayout::Landscape));
    if (!HasPrinter()) {
        const bool usUnits = QLocale().measurementSystem() == QLocale::ImperialUSSystem;
        EXPECT_TRUE(
            DefaultPageLayout().pageSize().isEquivalentTo(QPageSize(usUnits ? QPageSize::Letter : QPageSize::A4)));
        EXPECT_EQ(DefaultPageLayout().orientation(), QPageLayout::Portrait);
    }
    ExpectSamePage(WriteLinePdf(dir.File("before.pdf"), "PLU LIST"), Points(DefaultPageLayout()));
    QFile before(QString::fromStdString(dir.File("before.pdf")));
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    EXPECT_EQ(test::PdfTitle(before.readAll()), "PLU LIST");
    ASSERT_TRUE(RunPageSetup(nullptr));
    ExpectSamePage(WriteLinePdf(dir.File("chosen.pdf")), Points(setup.m_choice.value()));
    const QSizeF chosen = PdfPageSize(dir.File("chosen.pdf"));
    EXPECT_GT(chosen.width(), chosen.height());
}

// Where no printer is set up, Print Setup is the paper dialog for the PDF page: Qt's page setup dialog
// works on a native printer only and says so on the standard error. It opens on the page the PDFs
// take, a cancel changes nothing, and the paper and orientation chosen are the PDFs' page.
TEST_F(PagePrintingTest, WithoutAPrinterPrintSetupChoosesThePdfPaperInItsOwnDialog)
{
    if (HasPrinter()) GTEST_SKIP() << "a printer is set up here";
    const test::TempDir dir;
    const test::NoChosenPage none;
    const QtWarnings warnings;
    QtWarnings::Texts().clear();
    const QPageSize before = PrintPageLayout().pageSize();

    QString openedOn;
    bool portrait = false;
    test::WhenModalShows([&](QWidget& dialog) {
        EXPECT_NE(qobject_cast<PaperSetupDialog*>(&dialog), nullptr) << dialog.metaObject()->className();
        openedOn = test::Child<QComboBox>(dialog, "paperSize")->currentText();
        portrait = test::Child<QRadioButton>(dialog, "portrait")->isChecked();
        QTest::mouseClick(test::Child<QPushButton>(dialog, "cancel"), Qt::LeftButton);
    });
    EXPECT_FALSE(RunPageSetup(nullptr));
    EXPECT_TRUE(openedOn.startsWith(before.name())) << openedOn.toStdString();
    EXPECT_TRUE(portrait);
    EXPECT_TRUE(PrintPageLayout().pageSize().isEquivalentTo(before));
    ExpectSamePage(WriteLinePdf(dir.File("cancelled.pdf")), Points(PrintPageLayout()));

    test::WhenModalShows([](QWidget& dialog) {
        auto* size = test::Child<QComboBox>(dialog, "paperSize");
        size->setCurrentIndex(size->findText("Legal", Qt::MatchStartsWith));
        test::Child<QRadioButton>(dialog, "landscape")->click();
        QTest::mouseClick(test::Child<QPushButton>(dialog, "ok"), Qt::LeftButton);
    });
    EXPECT_TRUE(RunPageSetup(nullptr));
    const QSizeF legal = QPageSize(QPageSize::Legal).size(QPageSize::Point);
    ExpectSamePage(WriteLinePdf(dir.File("legal.pdf")), legal.transposed());
    EXPECT_TRUE(QtWarnings::Texts().isEmpty()) << QtWarnings::Texts().join('\n').toStdString();
}

// Each paper in the list names its size once, in the units it is defined in, though Qt's own names
// carry dimensions for a few sizes ("Executive (7.5 x 10 in)"), some in other units ("Folio (8.27 x 13
// in)", a millimetre size); so does the size the dialog opens on when it is none of the usual ones.
TEST_F(PagePrintingTest, EachPaperInTheSizeListShowsItsDimensionsOnce)
{
    const QRegularExpression dimensionGroup(R"(\([^()]* x [^()]*\))");
    const QRegularExpression entry(R"(^\S.* \(\d+(\.\d+)? x \d+(\.\d+)? (in|mm)\)$)");
    const std::pair<QPageSize, QString> openedOn[] = {
        {QPageSize(QPageSize::Letter), "Executive (7.5 x 10 in)"},
        {QPageSize(QPageSize::Folio), "Folio (210 x 330 mm)"},
        {QPageSize(QPageSize::ExecutiveStandard), "Executive (7.25 x 10.5 in)"},
        {QPageSize(QSizeF(100, 150), QPageSize::Millimeter), "Custom (100 x 150 mm)"},
    };
    for (const auto& [size, shown] : openedOn) {
        SCOPED_TRACE(size.name().toStdString());
        const PaperSetupDialog dialog(QPageLayout(size, QPageLayout::Portrait, QMarginsF()));
        const auto* sizes = test::Child<QComboBox>(dialog, "paperSize");
        ASSERT_GE(sizes->count(), 8);
        for (int row = 0; row < sizes->count(); ++row) {
            const QString text = sizes->itemText(row);
            int groups = 0;
            for (auto match = dimensionGroup.globalMatch(text); match.hasNext(); match.next()) ++groups;
            EXPECT_EQ(groups, 1) << text.toStdString();
            EXPECT_TRUE(entry.match(text).hasMatch()) << text.toStdString();
        }
        EXPECT_NE(sizes->findText(shown), -1) << shown.toStdString();
    }
}

}  // namespace
}  // namespace varnel
