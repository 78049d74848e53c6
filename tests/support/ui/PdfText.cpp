/*
 * Extracts the shown text and the title from a PDF's bytes by pattern matching rather than a full
 * parser. ReadObjects splits the file into numbered objects and inflates Flate streams. PdfText
 * then finds each font resource's ToUnicode map through ReadToUnicode and replays the Tf, Tj and
 * ET operators of every stream holding "BT". Objects are visited in object-number order, so text
 * comes out in that order, not page order. PdfTitle scans the raw bytes for the first literal
 * Title string.
 */
#include "support/ui/PdfText.h"

#include <QHash>
#include <QRegularExpression>
#include <QtEndian>

#include <map>

namespace varnel::test {
namespace {

struct PdfObject {
    QByteArray dictionary;
    QByteArray stream;  // inflated when it was Flate-compressed
};

QByteArray Inflate(const QByteArray& deflated)
{
    // qUncompress wants the size ahead of the zlib data; it grows the buffer when the guess is short.
    QByteArray sized(4, '\0');
    // The hint is eight times the compressed size plus 1024, so 100 deflated bytes give a
    // 1824-byte starting buffer.
    qToBigEndian(static_cast<quint32>(deflated.size() * 8 + 1024), sized.data());
    return qUncompress(sized + deflated);
}

std::map<int, PdfObject> ReadObjects(const QByteArray& pdf)
{
    std::map<int, PdfObject> objects;
    // Only generation-0 objects are found. Matching runs on a Latin-1 copy, one QChar per byte, so
    // capturedEnd is also a byte offset into pdf.
    static const QRegularExpression start(R"((\d+) 0 obj\b)");
    const QString latin = QString::fromLatin1(pdf);
    for (QRegularExpressionMatchIterator it = start.globalMatch(latin); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const qsizetype begin = match.capturedEnd();
        const qsizetype end = pdf.indexOf("endobj", begin);
        // An object with no "endobj" after it ends the scan, so it and any later objects are
        // dropped.
        if (end < 0) break;
        const QByteArray body = pdf.mid(begin, end - begin);
        PdfObject object;
        const qsizetype streamAt = body.indexOf("stream");
        // A body lacking either keyword is kept whole as the dictionary with an empty stream.
        if (streamAt < 0 || body.indexOf("endstream") < 0) {
            object.dictionary = body;
        } else {
            object.dictionary = body.left(streamAt);
            // 6 is the length of "stream"; the single end-of-line after the keyword, CRLF or LF,
            // is not part of the data.
            qsizetype data = streamAt + 6;
            if (body.mid(data, 2) == "\r\n") data += 2;
            else if (body[data] == '\n') data += 1;
            // The data runs to the last "endstream", and trailing CR and LF bytes are then chopped
            // off before any inflation.
            QByteArray bytes = body.mid(data, body.lastIndexOf("endstream") - data);
            while (bytes.endsWith('\n') || bytes.endsWith('\r')) bytes.chop(1);
            object.stream = object.dictionary.contains("/FlateDecode") ? Inflate(bytes) : bytes;
        }
        // A repeated object number keeps the later body.
        objects[match.captured(1).toInt()] = object;
    }
    return objects;
}

QString Utf16FromHex(const QString& hex)
{
    QString text;
    // Each four hex digits make one UTF-16 unit, so "00660069" gives "fi"; one to three leftover
    // digits are ignored.
    for (qsizetype i = 0; i + 4 <= hex.size(); i += 4) text += QChar(static_cast<char16_t>(hex.mid(i, 4).toUInt(nullptr, 16)));
    return text;
}

// A ToUnicode map: glyph code to the characters it reads as.
QHash<uint, QString> ReadToUnicode(const QByteArray& cmap)
{
    QHash<uint, QString> map;
    const QString text = QString::fromLatin1(cmap);
    static const QRegularExpression single(R"(<([0-9A-Fa-f]+)>\s*<([0-9A-Fa-f]+)>)");
    static const QRegularExpression chars(R"(beginbfchar(.*?)endbfchar)", QRegularExpression::DotMatchesEverythingOption);
    for (auto block = chars.globalMatch(text); block.hasNext();)
        for (auto pair = single.globalMatch(block.next().captured(1)); pair.hasNext();) {
            const QRegularExpressionMatch m = pair.next();
            // A code listed again overwrites the earlier entry, including one from another bfchar
            // block.
            map[m.captured(1).toUInt(nullptr, 16)] = Utf16FromHex(m.captured(2));
        }
    static const QRegularExpression ranges(R"(beginbfrange(.*?)endbfrange)", QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression range(R"(<([0-9A-Fa-f]+)>\s*<([0-9A-Fa-f]+)>\s*(<[0-9A-Fa-f]+>|\[[^\]]*\]))");
    static const QRegularExpression hex(R"(<([0-9A-Fa-f]+)>)");
    for (auto block = ranges.globalMatch(text); block.hasNext();)
        for (auto entry = range.globalMatch(block.next().captured(1)); entry.hasNext();) {
            const QRegularExpressionMatch m = entry.next();
            const uint low = m.captured(1).toUInt(nullptr, 16);
            const uint high = m.captured(2).toUInt(nullptr, 16);
            const QString target = m.captured(3);
            if (target.startsWith('[')) {
                uint code = low;
                // The array form gives one destination per code from low upward, stopping at high
                // or when the array runs out.
                for (auto item = hex.globalMatch(target); item.hasNext() && code <= high; ++code)
                    map[code] = Utf16FromHex(item.next().captured(1));
            } else {
                const QString first = Utf16FromHex(target.mid(1, target.size() - 2));
                for (uint code = low; code <= high && !first.isEmpty(); ++code) {
                    QString mapped = first;
                    // Only the last UTF-16 unit is offset. For example, <000A> <000C> <0041> maps
                    // 10, 11 and 12 to "A", "B" and "C". An empty destination skips the range.
                    mapped.back() = QChar(static_cast<char16_t>(first.back().unicode() + (code - low)));
                    map[code] = mapped;
                }
            }
        }
    return map;
}

}  // namespace

QString PdfText(const QByteArray& pdf)
{
    const std::map<int, PdfObject> objects = ReadObjects(pdf);
    // Qt names each font resource after the font's object; the names are read from the resources.
    QHash<QString, QHash<uint, QString>> fonts;
    // Captures a resource name such as "F7" and the number of the font object it refers to.
    static const QRegularExpression fontRef(R"(/(F\d+)\s+(\d+) 0 R)");
    static const QRegularExpression toUnicode(R"(/ToUnicode\s+(\d+) 0 R)");
    for (const auto& [number, object] : objects)
        for (auto ref = fontRef.globalMatch(QString::fromLatin1(object.dictionary)); ref.hasNext();) {
            const QRegularExpressionMatch m = ref.next();
            const auto font = objects.find(m.captured(2).toInt());
            if (font == objects.end()) continue;
            // A font without a ToUnicode entry gets no map, so text shown in it is dropped.
            const QRegularExpressionMatch cmap = toUnicode.match(QString::fromLatin1(font->second.dictionary));
            const auto stream = cmap.hasMatch() ? objects.find(cmap.captured(1).toInt()) : objects.end();
            if (stream != objects.end()) fonts[m.captured(1)] = ReadToUnicode(stream->second.stream);
        }
    QString text;
    // Alternatives: a font selection (group 1), a hex string shown with Tj (group 2), or the end
    // of a text object.
    static const QRegularExpression operation(R"(/(F\d+)\s+[\d.]+\s+Tf|<([0-9A-Fa-f]*)>\s*Tj|\bET\b)");
    for (const auto& [number, object] : objects) {
        if (!object.stream.contains("BT")) continue;
        const QHash<uint, QString>* font = nullptr;
        for (auto op = operation.globalMatch(QString::fromLatin1(object.stream)); op.hasNext();) {
            const QRegularExpressionMatch m = op.next();
            if (!m.captured(1).isEmpty()) {
                const auto found = fonts.constFind(m.captured(1));
                // An unmapped font name resets to null, so its glyphs are skipped rather than read
                // with the previous font's map.
                font = found == fonts.constEnd() ? nullptr : &found.value();
            } else if (m.captured(0) == "ET") {
                text += '\n';
            } else if (font != nullptr) {
                const QString codes = m.captured(2);
                // Codes are two bytes each; a code missing from the map adds an empty string.
                for (qsizetype i = 0; i + 4 <= codes.size(); i += 4) {
                    const QString glyph = font->value(codes.mid(i, 4).toUInt(nullptr, 16));
                    // Qt's maps give the blank's glyph a tab, which extraction tools read as a space.
                    text += glyph == "\t" ? QString(' ') : glyph;
                }
            }
        }
    }
    return text;
}

QString PdfTitle(const QByteArray& pdf)
{
    const qsizetype start = pdf.indexOf("/Title (");
    if (start < 0) return {};
    QByteArray bytes;
    // start + 8 skips "/Title (". The scan stops at the first unescaped ')' or the end of the
    // file.
    for (qsizetype at = start + 8; at < pdf.size() && pdf[at] != ')'; ++at) {
        if (pdf[at] == '\\' && at + 1 < pdf.size()) ++at;  // \(, \) and \\ stand for themselves
        bytes += pdf[at];
    }
    // Bytes after the FE FF mark are read as big-endian UTF-16 pairs, and an odd trailing byte is
    // ignored.
    if (!bytes.startsWith("\xFE\xFF")) return QString::fromLatin1(bytes);
    QString title;
    for (qsizetype at = 2; at + 1 < bytes.size(); at += 2)
        title += QChar(static_cast<char16_t>((static_cast<unsigned char>(bytes[at]) << 8) |
                                             static_cast<unsigned char>(bytes[at + 1])));
    return title;
}

}  // namespace varnel::test
