#include "platform/ui/PagePrinting.h"

#include "platform/AtomicReplace.h"
#include "platform/FileSystem.h"

#include <QBuffer>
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

bool ShowPrintDialog(QPrinter& printer, std::size_t pageCount, QWidget* parent)
{
    QPrintDialog dialog(&printer, parent);
    dialog.setMinMax(1, static_cast<int>(std::max<std::size_t>(pageCount, 1)));
    return dialog.exec() == QDialog::Accepted;
}

PrintDialog& CurrentPrintDialog()
{
    static PrintDialog dialog = ShowPrintDialog;
    return dialog;
}

bool ShowPageSetupDialog(QPrinter& printer, QWidget* parent)
{
    QPageSetupDialog dialog(&printer, parent);
    dialog.setObjectName("pageSetupDialog");
    return dialog.exec() == QDialog::Accepted;
}

PageSetupDialog& CurrentPageSetupDialog()
{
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
    return std::exchange(ChosenLayout(), std::move(layout));
}

std::optional<QPageLayout> PrintPageLayout()
{
    if (ChosenLayout()) return ChosenLayout();
    if (!HasPrinter()) return std::nullopt;
    return QPrinter(QPrinterInfo::defaultPrinter()).pageLayout();
}

PageSetupChanges& PageSetupNotifier()
{
    static PageSetupChanges notifier;
    return notifier;
}

PageSetupDialog SetPageSetupDialog(PageSetupDialog dialog)
{
    return std::exchange(CurrentPageSetupDialog(),
                         dialog ? std::move(dialog) : PageSetupDialog(ShowPageSetupDialog));
}

bool RunPageSetup(QWidget* parent)
{
    QPrinter printer(QPrinter::HighResolution);
    // Without a printer the page chosen is the PDF files' page.
    if (!HasPrinter()) printer.setOutputFormat(QPrinter::PdfFormat);
    UsePrintSetup(printer);
    if (!CurrentPageSetupDialog()(printer, parent)) return false;
    (void)SetChosenPageLayout(printer.pageLayout());
    emit PageSetupNotifier().pageChosen();
    return true;
}

PrintDialog SetPrintDialog(PrintDialog dialog)
{
    return std::exchange(CurrentPrintDialog(), dialog ? std::move(dialog) : PrintDialog(ShowPrintDialog));
}

bool RunPrintDialog(QPrinter& printer, std::size_t pageCount, QWidget* parent)
{
    return CurrentPrintDialog()(printer, pageCount, parent);
}

Result<void> WritePdfFile(const std::string& path, const PagesPainter& setUpPage, const PagesPainter& draw)
{
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&pdf);
        writer.setResolution(kPdfDotsPerInch);
        if (const std::optional<QPageLayout>& chosen = ChosenLayout()) writer.setPageLayout(*chosen);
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
    if (HasPrinter()) printer.setPrinterName(QPrinterInfo::defaultPrinter().printerName());
    if (const std::optional<QPageLayout>& chosen = ChosenLayout()) printer.setPageLayout(*chosen);
}

void ShowPrintPreview(QPrinter& printer, const PagesPainter& draw, QWidget* parent)
{
    QPrintPreviewDialog preview(&printer, parent);
    preview.setObjectName("printPreview");
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&draw](QPrinter* target) { draw(*target); });
    preview.exec();
}

}  // namespace varnel
