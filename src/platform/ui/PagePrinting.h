// Pages on paper and in PDF through Qt Print Support, for every window that prints: whether a printer
// is set up, the page the prints take (the one Print Setup chose, else the default printer's or the
// locale's paper), the print and page setup dialogs (tests replace the page setup dialog), a PDF file
// written whole in place of an older one, and the preview window.
#pragma once

#include "platform/Result.h"

#include <QObject>
#include <QPageLayout>
#include <QString>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

class QPagedPaintDevice;
class QPrinter;
class QWidget;

namespace varnel {

// Pages are laid out in twips, 1440 to the inch.
constexpr double kTwipsPerInch = 1440.0;

bool HasPrinter();

// The page File > Print Setup chose, kept for the run (none until the user chooses one): sets it (none:
// back to the default page) and returns the one it replaces.
std::optional<QPageLayout> SetChosenPageLayout(std::optional<QPageLayout> layout);
// The page prints take until Print Setup chooses one: the default printer's own; without a printer,
// the paper of the user's locale (Letter where it measures in US units, else A4), upright and whole.
QPageLayout DefaultPageLayout();
// The page the next print takes and Print Setup opens on: the chosen one, else the default.
QPageLayout PrintPageLayout();

// Announces each page the user chooses in Print Setup, so that what is paged for the printer's page
// (an open report) is paged again.
class PageSetupChanges final : public QObject {
    Q_OBJECT
signals:
    void pageChosen();
};
PageSetupChanges& PageSetupNotifier();

// The page setup dialog on `printer`: true when the user chose a page (then `printer` has it).
using PageSetupDialog = std::function<bool(QPrinter& printer, QWidget* parent)>;
// Installs the dialog (none: the real one: Qt's on a native printer, PaperSetupDialog on a PDF page)
// and returns the one it replaces.
PageSetupDialog SetPageSetupDialog(PageSetupDialog dialog);
// File > Print Setup: the page setup dialog on the default printer, or a PDF page where no printer is
// set up, opened on the page the next print takes; the page chosen there becomes the chosen page, and
// a cancel changes nothing.
bool RunPageSetup(QWidget* parent);

// The print dialog on `printer`, its page range 1 to `pageCount`: true when the user chose to print.
// It opens only on a printer that is set up, which the tests' machines have none of.
bool RunPrintDialog(QPrinter& printer, std::size_t pageCount, QWidget* parent);

// Draws pages on a printer, a PDF writer or a preview's printer.
using PagesPainter = std::function<void(QPagedPaintDevice& device)>;

// Where no printer is set up: the PDF file that stands for paper, asked in "Print to PDF"; none when
// the user cancelled.
std::optional<std::string> AskPdfFileName();

// A PDF file of the pages at the twips' own resolution on the page prints take, titled `title` (what
// it holds, as a PDF reader shows it), written whole in place of `path` (an older file stays as it
// was when that fails). `setUpPage` adjusts the page before anything is drawn.
Result<void> WritePdfFile(const std::string& path, const QString& title, const PagesPainter& setUpPage,
                          const PagesPainter& draw);

// A printer on the default printer, or (where none is set up) one that stands for a PDF page, with the
// page prints take.
void UsePrintSetup(QPrinter& printer);

// The preview window (object name "printPreview") of the pages as `printer` would print them.
void ShowPrintPreview(QPrinter& printer, const PagesPainter& draw, QWidget* parent);

}  // namespace varnel
