// Pages on paper and in PDF through Qt Print Support, for every window that prints: whether a printer
// is set up, the print dialog (which tests replace), a PDF file written whole in place of an older
// one, and the preview window.
#pragma once

#include "platform/Result.h"

#include <cstddef>
#include <functional>
#include <string>

class QPagedPaintDevice;
class QPrinter;
class QWidget;

namespace varnel {

bool HasPrinter();

// The print dialog on `printer`, its page range 1 to `pageCount`: true when the user chose to print.
using PrintDialog = std::function<bool(QPrinter& printer, std::size_t pageCount, QWidget* parent)>;
// Installs the dialog (none: the real one) and returns the one it replaces.
PrintDialog SetPrintDialog(PrintDialog dialog);
bool RunPrintDialog(QPrinter& printer, std::size_t pageCount, QWidget* parent);

// Draws pages on a printer, a PDF writer or a preview's printer.
using PagesPainter = std::function<void(QPagedPaintDevice& device)>;

// A PDF file of the pages at the twips' own resolution, written whole in place of `path` (an older
// file stays as it was when that fails). `setUpPage` sizes the page before anything is drawn.
Result<void> WritePdfFile(const std::string& path, const PagesPainter& setUpPage, const PagesPainter& draw);

// A printer on the default printer, or (where none is set up) one that stands for a PDF page.
void UseDefaultPrinter(QPrinter& printer);

// The preview window (object name "printPreview") of the pages as `printer` would print them.
void ShowPrintPreview(QPrinter& printer, const PagesPainter& draw, QWidget* parent);

}  // namespace varnel
