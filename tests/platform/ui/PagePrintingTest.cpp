// File > Print Setup and what it leaves for the prints after it: the page setup dialog on the printer
// the next print takes (a PDF page where no printer is set up), the page chosen there announced and
// taken by the PDF files, and a cancelled dialog that changes nothing.
#include "platform/ui/PagePrinting.h"

#include "support/TempDir.h"
#include "support/ui/GuiTest.h"
#include "support/ui/ScriptedPageSetup.h"

#include <QFile>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QRegularExpression>
#include <QSignalSpy>

namespace varnel {
namespace {

using test::ScriptedPageSetup;

class PagePrintingTest : public test::GuiTest {};

// The page of a one-page PDF in points.
QSizeF PdfPageSize(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QRegularExpressionMatch box =
        QRegularExpression(R"(/MediaBox \[0 0 ([\d.]+) ([\d.]+)\])").match(QString::fromLatin1(file.readAll()));
    return box.hasMatch() ? QSizeF(box.captured(1).toDouble(), box.captured(2).toDouble()) : QSizeF();
}

TEST_F(PagePrintingTest, APageChosenInPrintSetupIsAnnouncedAndTakenByTheNextPrintsAndSetups)
{
    ScriptedPageSetup setup;
    const QSignalSpy announced(&PageSetupNotifier(), &PageSetupChanges::pageChosen);
    const std::optional<QPageLayout> printersOwn = PrintPageLayout();

    EXPECT_FALSE(RunPageSetup(nullptr));  // cancelled
    EXPECT_EQ(setup.m_shown, 1);
    if (!HasPrinter()) {
        EXPECT_EQ(setup.m_openedFormat, QPrinter::PdfFormat);
    }
    EXPECT_EQ(announced.count(), 0);
    EXPECT_EQ(PrintPageLayout().has_value(), printersOwn.has_value());

    const QPageLayout a5Landscape = ScriptedPageSetup::Page(QPageSize::A5, QPageLayout::Landscape);
    setup.m_choice = a5Landscape;
    EXPECT_TRUE(RunPageSetup(nullptr));
    EXPECT_EQ(announced.count(), 1);
    ASSERT_TRUE(PrintPageLayout().has_value());
    EXPECT_TRUE(PrintPageLayout()->isEquivalentTo(a5Landscape));

    // The dialog opens on the page chosen before; a printer takes it.
    setup.m_choice.reset();
    EXPECT_FALSE(RunPageSetup(nullptr));
    EXPECT_TRUE(setup.m_openedPage.isEquivalentTo(a5Landscape));
    QPrinter printer;
    UsePrintSetup(printer);
    EXPECT_TRUE(printer.pageLayout().isEquivalentTo(a5Landscape));
}

// Without a printer, the PDF that stands for paper is on the page chosen: its size and orientation.
TEST_F(PagePrintingTest, APdfFileIsWrittenOnTheChosenPage)
{
    const test::TempDir dir;
    const auto write = [&dir](const char* name) {
        const std::string path = dir.File(name);
        EXPECT_TRUE(WritePdfFile(
            path, [](QPagedPaintDevice&) {}, [](QPagedPaintDevice& device) { QPainter(&device).drawLine(0, 0, 9, 9); }));
        return PdfPageSize(path);
    };
    ScriptedPageSetup setup(ScriptedPageSetup::Page(QPageSize::A5, QPageLayout::Landscape));
    const QSizeF before = write("before.pdf");
    EXPECT_LT(before.width(), before.height());  // the writer's own page stands
    ASSERT_TRUE(RunPageSetup(nullptr));
    const QSizeF a5 = QPageSize(QPageSize::A5).size(QPageSize::Point);
    const QSizeF chosen = write("chosen.pdf");
    EXPECT_NEAR(chosen.width(), a5.height(), 1);
    EXPECT_NEAR(chosen.height(), a5.width(), 1);
}

}  // namespace
}  // namespace varnel
