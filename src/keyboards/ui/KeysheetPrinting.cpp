// The keysheet on paper.
#include "keyboards/ui/KeysheetPrinting.h"

#include "platform/UserPrompt.h"
#include "platform/ui/PagePrinting.h"

#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

namespace varnel {
namespace {

// What the sheet's PDF holds, as a PDF reader names it.
QString KeysheetTitle(const KbdViewForm& form)
{
    // A template belongs to no keyboard, so its title carries no number; any other sheet is titled
    // with its keyboard's number.
    if (form.IsTemplate()) return QStringLiteral("Keysheet");
    return QStringLiteral("Keysheet of keyboard %1").arg(form.GetKeyboardNumber());
}

}  // namespace

QTransform SheetOnPage(QSizeF pageMm, QSizeF sheet, bool textUpwards)
{
    QTransform turn;
    // A page whose height is less than its width gets the identity transform, so the sheet sits
    // unturned at the page's top-left. A square page takes the turn.
    if (pageMm.height() < pageMm.width()) return turn;
    // Qt turns clockwise on the page for a positive angle.
    if (textUpwards) {
        // The rotation acts first and the translation after, so a sheet point (x, y) lands at (y,
        // width − x). The sheet's top-left corner (0, 0) goes to the page's (0, width), its left
        // edge runs along the bottom and its text reads upwards.
        turn.translate(0, sheet.width());
        turn.rotate(-90);
    } else {
        // Here (x, y) lands at (height − y, x), so the sheet's top-left corner (0, 0) goes to
        // (height, 0), the page's top-right, and its text reads downwards.
        turn.translate(sheet.height(), 0);
        turn.rotate(90);
    }
    return turn;
}

void DrawKeysheetPage(const KbdViewForm& form, const KeysheetLook& look, QPagedPaintDevice& device)
{
    // The device's dots per inch over twips per inch gives pixels per twip, and origin (0, 0) puts
    // the sheet's top-left corner at the device's own origin.
    const SheetMapping mapping{device.logicalDpiX() / kTwipsPerInch, QPointF(0, 0)};
    const KeysheetGeometry& geometry = form.GetGeometry();
    // The sheet's y runs upwards, so its bottom edge is at −height twips.
    const QRectF sheet = mapping.ToDevice({0, 0, geometry.SheetWidth(), -geometry.SheetHeight()});
    QPainter painter(&device);
    painter.setTransform(SheetOnPage(QSizeF(device.widthMM(), device.heightMM()), sheet.size(), look.printTextUpwards));
    // With no highlight every key shows its printed face. Passing the whole sheet as the dirty
    // area keeps every uncovered key in the drawing.
    KeysheetPainter(form, look, mapping, std::nullopt).Paint(painter, sheet);
}

void PrintKeysheet(const KbdViewForm& form, const KeysheetLook& look, QWidget* parent)
{
    const auto draw = [&form, &look](QPagedPaintDevice& device) { DrawKeysheetPage(form, look, device); };
    if (!HasPrinter()) {
        const std::optional<std::string> path = AskPdfFileName();
        // The whole page is the printable area, as the sheet needs most of an A4 page.
        const auto wholePage = [](QPagedPaintDevice& device) { device.setPageMargins(QMarginsF(0, 0, 0, 0)); };
        // A cancelled file name writes nothing and shows nothing; only a failed write shows the
        // message.
        if (path && !WritePdfFile(*path, KeysheetTitle(form), wholePage, draw)) ShowMessage(kMsgFileOpenError);
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    UsePrintSetup(printer);
    // The sheet is drawn only when the print dialog ends with OK.
    if (RunPrintDialog(printer, 1, parent)) draw(printer);
}

void PreviewKeysheet(const KbdViewForm& form, const KeysheetLook& look, QWidget* parent)
{
    QPrinter printer(QPrinter::HighResolution);
    UsePrintSetup(printer);
    ShowPrintPreview(printer, [&form, &look](QPagedPaintDevice& device) { DrawKeysheetPage(form, look, device); },
                     parent);
}

}  // namespace varnel
