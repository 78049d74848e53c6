// The keysheet on paper: one page at its true size (one twip a twentieth of a point), printed as it
// stands on a page wider than high, else turned a quarter so that it fits: its text then runs down
// the page, or up it with the general setup's "Bypass bug in print driver (Keysheet print)?".
#pragma once

#include "keyboards/ui/KeysheetPainter.h"

#include <QSizeF>
#include <QTransform>

class QPagedPaintDevice;
class QWidget;

namespace varnel {

// Where the sheet (`sheet`, in device pixels) goes on a page (`pageMm`, its printable size): none
// on a page wider than high, else the quarter turn, anticlockwise when `textUpwards`.
QTransform SheetOnPage(QSizeF pageMm, QSizeF sheet, bool textUpwards);

// The keysheet as printed, every key's printed face, on the device's page.
void DrawKeysheetPage(const KbdViewForm& form, const KeysheetLook& look, QPagedPaintDevice& device);

// "&Print...": the print dialog and the sheet on the default printer; with no printer set up, the
// sheet as a PDF file the user names in "Print to PDF" (61216 when it cannot be written).
void PrintKeysheet(const KbdViewForm& form, const KeysheetLook& look, QWidget* parent);

// "Print Pre&view": the page as the default printer (or a PDF page) would print it.
void PreviewKeysheet(const KbdViewForm& form, const KeysheetLook& look, QWidget* parent);

}  // namespace varnel
