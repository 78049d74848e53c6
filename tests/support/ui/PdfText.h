// The text of a PDF that Qt wrote, as a copy from a viewer or a text extraction reads it: each
// glyph shown is mapped through its font's ToUnicode map, so a ligature glyph reads as the one
// character it stands for (U+FB01 for "fi"), as it does for the user; and its title.
#pragma once

#include <QByteArray>
#include <QString>

namespace varnel::test {

// The glyphs of every text object in the order drawn, one line a text object, blanks as spaces. Reads the Flate
// streams, the fonts' ToUnicode maps and the glyph codes shown with "Tj", which is how Qt writes text.
QString PdfText(const QByteArray& pdf);

// The document's Title, as a PDF reader shows it; empty when it has none. Reads the document
// information's literal string, in UTF-16 after its byte order mark or else in Latin-1.
QString PdfTitle(const QByteArray& pdf);

}  // namespace varnel::test
