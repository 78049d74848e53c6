// The desktop clipboard for label text.
#include "pluedit/ui/QtLabelTextClipboard.h"

#include "platform/ui/CodePageText.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace varnel {

// Put stores both formats in one QMimeData, so a paste here gets the editor's block and other
// applications get the text; it fails only when the application has no clipboard.
bool QtLabelTextClipboard::Put(std::string_view block, std::string_view plainText)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr) return false;
    // By Qt's rule the clipboard takes ownership of the data passed to setMimeData, so it is not
    // deleted here.
    auto* data = new QMimeData;
    data->setData(kDescFieldMimeType, QByteArray(block.data(), static_cast<qsizetype>(block.size())));
    // The plain text is converted from the window's code page before it is stored.
    data->setText(ToDisplayText(plainText, m_codePage));
    clipboard->setMimeData(data);
    return true;
}

LabelTextClipboardContent QtLabelTextClipboard::Get() const
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* data = clipboard != nullptr ? clipboard->mimeData() : nullptr;
    if (data == nullptr) return {};
    // The first of the two formats in the order the clipboard lists them.
    for (const QString& format : data->formats()) {
        if (format == kDescFieldMimeType) {
            const QByteArray block = data->data(format);
            return {LabelTextClipboardContent::Kind::DescField, std::string(block.constData(), static_cast<std::size_t>(block.size()))};
        }
        // startsWith also matches forms such as "text/plain;charset=utf-8".
        if (format.startsWith("text/plain"))
            return {LabelTextClipboardContent::Kind::PlainText, FromDisplayText(data->text(), m_codePage)};
    }
    return {};
}

// Offers only checks that either format is there, without reading the data.
bool QtLabelTextClipboard::Offers() const
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* data = clipboard != nullptr ? clipboard->mimeData() : nullptr;
    return data != nullptr && (data->hasFormat(kDescFieldMimeType) || data->hasText());
}

}  // namespace varnel
