// A report on paper and in PDF: the page size the printer gives the report, every page drawn on a
// printer or PDF writer, the print run behind the print dialog, the preview window, and the PDF that
// stands in for paper where no printer is set up.
#pragma once

#include "reports/PrintViewForm.h"
#include "reports/ui/QtReportCanvas.h"

#include <string>

class QPagedPaintDevice;
class QWidget;

namespace varnel {

// The page the next print takes (Print Setup's, else the default printer's or the locale's paper) in
// twips.
ReportPageSize PrinterPageSize();

// Draws pages `first` to `last` (from 0) of the report on the device, a new sheet for each; nothing
// for an empty report.
void DrawReportPages(const PrintViewForm& form, const ReportLook& look, QPagedPaintDevice& device,
                     std::size_t first, std::size_t last);

// Writes every page as a PDF file, titled with the report's name, that replaces `path` whole; false
// after message 61216 when it cannot be written (an older file stays as it was).
bool WriteReportPdf(const PrintViewForm& form, const ReportLook& look, const std::string& path);

// "&Print...": the print dialog and the pages it chose on the default printer, the job named after
// the report; with no printer set up, the report as a PDF file the user names in "Print to PDF". An
// empty report prints nothing.
void PrintReport(const PrintViewForm& form, const ReportLook& look, QWidget* parent);

// "Print Pre&view": the pages as the default printer (or a PDF page) would print them.
void PreviewReport(const PrintViewForm& form, const ReportLook& look, QWidget* parent);

}  // namespace varnel
