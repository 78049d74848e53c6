/*
 * The chosen layout and the installed page setup dialog live in function-local statics, built on
 * first use and kept for the run. RunPageSetup prepares a printer with UsePrintSetup and hands it
 * to the installed dialog. On acceptance it stores the printer's layout through
 * SetChosenPageLayout and emits pageChosen. The print setup and PDF writing read the page through
 * PrintPageLayout, so a chosen layout overrides the default printer's or the locale's paper.
 */
#include "platform/ui/PagePrinting.h"

#include "platform/AtomicReplace.h"
#include "platform/FileSystem.h"
#include "platform/UserPrompt.h"
#include "platform/ui/PaperSetupDialog.h"

#include <QBuffer>
#include <QLocale>
#include <QPageSetupDialog>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>
#include <utility>

namespace varnel {
namespace {

// A PDF page is drawn at the twips' own resolution.
constexpr int kPdfDotsPerInch = 1440;

bool ShowPageSetupDialog(QPrinter& printer, QWidget* parent)
{
    // Qt's dialog works on a native printer only; a PDF page gets the paper dialog of ours.
    if (printer.outputFormat() != QPrinter::NativeFormat) {
        // The dialog opens on the printer's layout and, on OK, the choice is written back, so the
        // caller reads it from printer.
        PaperSetupDialog dialog(printer.pageLayout(), parent);
        if (dialog.exec() != QDialog::Accepted) return false;
        printer.setPageLayout(dialog.ChosenPage());
        return true;
    }
    QPageSetupDialog dialog(&printer, parent);
    dialog.setObjectName("pageSetupDialog");
    return dialog.exec() == QDialog::Accepted;
}

PageSetupDialog& CurrentPageSetupDialog()
{
    // Starts as the real dialog; SetPageSetupDialog swaps it out.
    static PageSetupDialog dialog = ShowPageSetupDialog;
    return dialog;
}

// The next start prints on the printer's own page again.
std::optional<QPageLayout>& ChosenLayout()
{
    static std::optional<QPageLayout> layout;
    return layout;
}

}  // namespace

bool HasPrinter() { return !QPrinterInfo::availablePrinterNames().isEmpty(); }

std::optional<QPageLayout> SetChosenPageLayout(std::optional<QPageLayout> layout)
{
    // exchange hands back the previous layout, so a caller can put it back later.
    return std::exchange(ChosenLayout(), std::move(layout));
}

QPageLayout DefaultPageLayout()
{
    // This QPrinter is built only to read the default printer's page layout.
    if (HasPrinter()) return QPrinter(QPrinterInfo::defaultPrinter()).pageLayout();
    const bool usUnits = QLocale().measurementSystem() == QLocale::ImperialUSSystem;
    // Zero margins mean the whole sheet.
    return QPageLayout(QPageSize(usUnits ? QPageSize::Letter : QPageSize::A4), QPageLayout::Portrait, QMarginsF());
}

QPageLayout PrintPageLayout()
{
    const std::optional<QPageLayout>& chosen = ChosenLayout();
    return chosen ? *chosen : DefaultPageLayout();
}

PageSetupChanges& PageSetupNotifier()
{
    static PageSetupChanges notifier;
    return notifier;
}

PageSetupDialog SetPageSetupDialog(PageSetupDialog dialog)
{
    // An empty function reinstalls ShowPageSetupDialog, so RunPageSetup never calls an empty
    // std::function.
    return std::exchange(CurrentPageSetupDialog(),
                         dialog ? std::move(dialog) : PageSetupDialog(ShowPageSetupDialog));
}

bool RunPageSetup(QWidget* parent)
{
    QPrinter printer(QPrinter::HighResolution);
    // Without a printer the page chosen is the PDF files' page.
    if (!HasPrinter()) printer.setOutputFormat(QPrinter::PdfFormat);
    UsePrintSetup(printer);
    // A cancel returns here, before the chosen page or the notifier is touched.
    if (!CurrentPageSetupDialog()(printer, parent)) return false;
    (void)SetChosenPageLayout(printer.pageLayout());
    emit PageSetupNotifier().pageChosen();
    return true;
}

bool RunPrintDialog(QPrinter& printer, std::size_t pageCount, QWidget* parent)
{
    QPrintDialog dialog(&printer, parent);
    // A pageCount of 0 still gives the range 1 to 1.
    dialog.setMinMax(1, static_cast<int>(std::max<std::size_t>(pageCount, 1)));
    return dialog.exec() == QDialog::Accepted;
}

std::optional<std::string> AskPdfFileName()
{
    FileRequest request;
    request.kind = FileRequest::Kind::Save;
    request.title = "Print to PDF";
    request.defaultExtension = "pdf";
    request.filter = "PDF Files (*.pdf) |*.pdf||";
    return AskFileName(request);
}

Result<void> WritePdfFile(const std::string& path, const QString& title, const PagesPainter& setUpPage,
                          const PagesPainter& draw)
{
    // Pages are drawn into memory first, so the file is touched only by ReplaceFile once the PDF
    // is complete.
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&pdf);
        writer.setResolution(kPdfDotsPerInch);
        writer.setTitle(title);
        writer.setPageLayout(PrintPageLayout());
        // setUpPage runs after the layout is set, so it can still change the page.
        setUpPage(writer);
        draw(writer);
    }
    const QByteArray& bytes = pdf.data();
    return ReplaceFile(RealFileSystem(), path, [&bytes](IFile& file) {
        return WriteBytes(file, bytes.constData(), static_cast<std::size_t>(bytes.size()));
    });
}

void UsePrintSetup(QPrinter& printer)
{
    // Without a printer only the layout is set, and the printer keeps the output format it already
    // had.
    if (HasPrinter()) printer.setPrinterName(QPrinterInfo::defaultPrinter().printerName());
    printer.setPageLayout(PrintPageLayout());
}

void ShowPrintPreview(QPrinter& printer, const PagesPainter& draw, QWidget* parent)
{
    QPrintPreviewDialog preview(&printer, parent);
    preview.setObjectName("printPreview");
    // draw is captured by reference; exec blocks until the preview closes, so draw stays alive for
    // every repaint.
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&draw](QPrinter* target) { draw(*target); });
    preview.exec();
}

}  // namespace varnel
