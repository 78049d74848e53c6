#include "platform/ui/PagePrinting.h"

#include "platform/AtomicReplace.h"
#include "platform/FileSystem.h"

#include <QBuffer>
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

}  // namespace

bool HasPrinter() { return !QPrinterInfo::availablePrinterNames().isEmpty(); }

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
        setUpPage(writer);
        draw(writer);
    }
    const QByteArray& bytes = pdf.data();
    return ReplaceFile(RealFileSystem(), path, [&bytes](IFile& file) {
        return WriteBytes(file, bytes.constData(), static_cast<std::size_t>(bytes.size()));
    });
}

void UseDefaultPrinter(QPrinter& printer)
{
    if (HasPrinter()) printer.setPrinterName(QPrinterInfo::defaultPrinter().printerName());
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
