/*
 * Sends a report to a printer, a print preview or a PDF file. Each path first sets the device's
 * page to the report's paged size with no margins. DrawReportPages then draws the chosen pages
 * through one QtReportCanvas at the device's resolution. When there is no printer, PrintReport
 * asks for a PDF file name instead; otherwise it turns the print dialog's 1-based range into
 * 0-based pages.
 */
#include "reports/ui/ReportPrinting.h"

#include "platform/Messages.h"
#include "platform/UserPrompt.h"
#include "platform/ui/CodePageText.h"
#include "platform/ui/PagePrinting.h"

#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <optional>

namespace varnel {
namespace {

// The printer's page of the report: its whole sheet, at the page size and orientation the report was
// paged for.
void MatchPage(QPagedPaintDevice& device, const ReportPageSize& page)
{
    // Heights come negative in y-up twips, hence the minus. A page wider than tall is given
    // transposed with Landscape orientation, so 15840 by -12240 twips becomes an 8.5 by 11 inch
    // sheet turned sideways.
    const QSizeF inches(page.width / 1440.0, -page.height / 1440.0);
    const bool landscape = inches.width() > inches.height();
    // Zero margins let the report's own coordinates cover the whole sheet.
    device.setPageLayout(QPageLayout(QPageSize(landscape ? inches.transposed() : inches, QPageSize::Inch),
                                     landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                     QMarginsF(0, 0, 0, 0)));
}

// The report's name, as its first page heads it.
QString ReportName(const PrintViewForm& form, const ReportLook& look)
{
    return ToDisplayText(GetMessageText(form.Report().GetTitleId()), look.codePage);
}

// A printer on the page prints take, at the report's page, its job named after the report.
void SetUpPrinter(QPrinter& printer, const PrintViewForm& form, const ReportLook& look)
{
    // MatchPage runs after UsePrintSetup, so the report's page layout is the one left on the
    // printer.
    UsePrintSetup(printer);
    MatchPage(printer, form.PageSize());
    printer.setDocName(ReportName(form, look));
}

}  // namespace

ReportPageSize PrinterPageSize()
{
    // The full page rectangle, margins included, is what the report is paged to.
    const QSizeF size = PrintPageLayout().fullRect(QPageLayout::Millimeter).size();
    return ReportPageFromMillimetres(size.width(), size.height());
}

void DrawReportPages(const PrintViewForm& form, const ReportLook& look, QPagedPaintDevice& device,
                     std::size_t first, std::size_t last)
{
    // Nothing is drawn for an empty report; this also covers callers that pass PagesToPrint() - 1,
    // which then wraps to the largest size_t.
    if (form.PagesToPrint() == 0 || first > last) return;
    // A last page past the end is cut back, so asking for pages 0 to 9 of a 3-page report draws 0
    // to 2.
    last = std::min(last, form.PagesToPrint() - 1);
    QPainter painter(&device);
    QtReportCanvas canvas(painter, look, device.logicalDpiX(), device.logicalDpiY());
    for (std::size_t page = first; page <= last; ++page) {
        // The first page uses the sheet the painter opened on, and each later page starts a new
        // sheet.
        if (page != first) device.newPage();
        form.Draw(canvas, page, DrawTarget::Printer);
    }
}

bool WriteReportPdf(const PrintViewForm& form, const ReportLook& look, const std::string& path)
{
    // The first callback lays out the PDF's page, and the second draws every page.
    const Result<void> written = WritePdfFile(
        path, ReportName(form, look), [&form](QPagedPaintDevice& device) { MatchPage(device, form.PageSize()); },
        [&](QPagedPaintDevice& device) { DrawReportPages(form, look, device, 0, form.PagesToPrint() - 1); });
    if (written) return true;
    // On failure the user sees the file-open error message and the caller gets false.
    ShowMessage(kMsgFileOpenError);
    return false;
}

void PrintReport(const PrintViewForm& form, const ReportLook& look, QWidget* parent)
{
    if (form.PagesToPrint() == 0) return;
    if (!HasPrinter()) {
        // Without a printer, the report goes to a PDF only if the user names a file; declining
        // prints nothing.
        if (const std::optional<std::string> path = AskPdfFileName()) (void)WriteReportPdf(form, look, *path);
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    SetUpPrinter(printer, form, look);
    if (!RunPrintDialog(printer, form.PagesToPrint(), parent)) return;
    std::size_t first = 0;
    std::size_t last = form.PagesToPrint() - 1;
    // fromPage is 0 when the dialog set no range. Pages 2 to 4 become 1 to 3 here, and a To below
    // From is raised to From, so at least one page prints.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = static_cast<std::size_t>(printer.fromPage() - 1);
        last = static_cast<std::size_t>(std::max(printer.toPage(), printer.fromPage()) - 1);
    }
    DrawReportPages(form, look, printer, first, last);
}

void PreviewReport(const PrintViewForm& form, const ReportLook& look, QWidget* parent)
{
    // No empty check is needed here, because DrawReportPages draws nothing for an empty report.
    QPrinter printer(QPrinter::HighResolution);
    SetUpPrinter(printer, form, look);
    ShowPrintPreview(printer, [&form, &look](QPagedPaintDevice& target) {
        DrawReportPages(form, look, target, 0, form.PagesToPrint() - 1);
    }, parent);
}

}  // namespace varnel
