#include "reports/ui/ReportPrinting.h"

#include "platform/AtomicReplace.h"
#include "platform/UserPrompt.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>
#include <utility>

namespace varnel {
namespace {

constexpr MessageId kFileError = 61216;
// A PDF page is drawn at the twips' own resolution.
constexpr int kPdfDotsPerInch = 1440;

bool HasPrinter()
{
    return !QPrinterInfo::availablePrinterNames().isEmpty();
}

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

// The printer's page of the report: its whole sheet, at the page size the report was paged for.
void MatchPage(QPagedPaintDevice& device, const ReportPageSize& page)
{
    device.setPageSize(QPageSize(QSizeF(page.width / 1440.0, -page.height / 1440.0), QPageSize::Inch));
    device.setPageMargins(QMarginsF(0, 0, 0, 0));
}

}  // namespace

ReportPageSize PrinterPageSize()
{
    if (!HasPrinter()) return kDefaultReportPage;
    const QPrinter printer(QPrinterInfo::defaultPrinter());
    const QSizeF size = printer.pageLayout().fullRect(QPageLayout::Millimeter).size();
    return ReportPageFromMillimetres(size.width(), size.height());
}

void DrawReportPages(const PrintViewForm& form, const ReportLook& look, QPagedPaintDevice& device,
                     std::size_t first, std::size_t last)
{
    if (form.PagesToPrint() == 0 || first > last) return;
    last = std::min(last, form.PagesToPrint() - 1);
    QPainter painter(&device);
    QtReportCanvas canvas(painter, look, device.logicalDpiX(), device.logicalDpiY());
    for (std::size_t page = first; page <= last; ++page) {
        if (page != first) device.newPage();
        form.Draw(canvas, page, DrawTarget::Printer);
    }
}

bool WriteReportPdf(const PrintViewForm& form, const ReportLook& look, const std::string& path)
{
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&pdf);
        writer.setResolution(kPdfDotsPerInch);
        MatchPage(writer, form.PageSize());
        DrawReportPages(form, look, writer, 0, form.PagesToPrint() - 1);
    }
    const QByteArray& bytes = pdf.data();
    const Result<void> written = ReplaceFile(RealFileSystem(), path, [&bytes](IFile& file) {
        return WriteBytes(file, bytes.constData(), static_cast<std::size_t>(bytes.size()));
    });
    if (written) return true;
    ShowMessage(kFileError);
    return false;
}

PrintDialog SetPrintDialog(PrintDialog dialog)
{
    return std::exchange(CurrentPrintDialog(), dialog ? std::move(dialog) : PrintDialog(ShowPrintDialog));
}

void PrintReport(const PrintViewForm& form, const ReportLook& look, QWidget* parent)
{
    if (form.PagesToPrint() == 0) return;
    if (!HasPrinter()) {
        const std::optional<std::string> path = AskSaveFileName("pdf", "", "PDF Files (*.pdf) |*.pdf||");
        if (path) (void)WriteReportPdf(form, look, *path);
        return;
    }
    QPrinter printer(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
    MatchPage(printer, form.PageSize());
    if (!CurrentPrintDialog()(printer, form.PagesToPrint(), parent)) return;
    std::size_t first = 0;
    std::size_t last = form.PagesToPrint() - 1;
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = static_cast<std::size_t>(printer.fromPage() - 1);
        last = static_cast<std::size_t>(std::max(printer.toPage(), printer.fromPage()) - 1);
    }
    DrawReportPages(form, look, printer, first, last);
}

void PreviewReport(const PrintViewForm& form, const ReportLook& look, QWidget* parent)
{
    QPrinter printer(QPrinter::HighResolution);
    if (HasPrinter()) printer.setPrinterName(QPrinterInfo::defaultPrinter().printerName());
    MatchPage(printer, form.PageSize());
    QPrintPreviewDialog preview(&printer, parent);
    preview.setObjectName("printPreview");
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview, [&form, &look](QPrinter* target) {
        DrawReportPages(form, look, *target, 0, form.PagesToPrint() - 1);
    });
    preview.exec();
}

}  // namespace varnel
