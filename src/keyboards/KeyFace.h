// The printed face of a layout key, worked out in twips so that the keysheet, its print and the key
// template preview draw the same thing: the rounded background (two halves when the text is split),
// the split line, each level's font and colours, and the text broken into lines and placed by the
// key's justification. Coordinates grow rightwards and downwards from the top-left corner of whatever
// the key is drawn on; the drawing itself is the windows' (keyboards/ui/KeyFacePainter.h).
#pragma once

#include "keyboards/KbdKey.h"
#include "platform/CodePage.h"
#include "platform/IntRect.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace varnel {

using TwipRect = IntRect;

// The keysheet's line: 1 mm. Keys are inset by half of it and rounded by three.
inline constexpr int kKeyLineWidth = 1440 * 10 / 254;
inline constexpr int kKeyCorner = 3 * kKeyLineWidth;
// A key whose font has no size is drawn at 10 points.
inline constexpr std::uint16_t kDefaultKeyFontSize = 10;

// A key's font: its character height in twips (the point size × 20) and the rest of its font fields.
struct KeyFont {
    int height = kDefaultKeyFontSize * 20;
    std::uint16_t weight = 0;  // 0 the face's normal weight, else 100 to 900 (400 normal, 700 bold)
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    std::uint8_t charSet = 0;
    std::string face;  // empty: the device's default face

    bool operator==(const KeyFont&) const = default;
};
KeyFont KeyFontOf(const CKbdKey& key);

// How wide a text is, and how high a line, in a key font; in twips.
class IKeyTextMeasure {
public:
    virtual ~IKeyTextMeasure() = default;
    virtual int TextWidth(const KeyFont& font, std::string_view text) = 0;
    // The height of a line ("A") in the font.
    virtual int LineHeight(const KeyFont& font) = 0;
};

// The text broken into lines no wider than `width`: a control character (a byte below 32; CR LF
// counts once) ends a line; a line breaks after the last space or comma that still fits, else before
// the first character that does not (a line holds at least one character). Spaces where a line
// breaks are not part of either line. A double-byte character is never split.
std::vector<std::string> WrapKeyText(std::string_view text, int width, const KeyFont& font, IKeyTextMeasure& measure,
                                     CodePage codePage = CodePage::Western);

enum class KeyJustification : std::uint16_t { Left = 0, Centre = 1, Right = 2 };

struct KeyTextLine {
    std::string text;
    int left = 0;  // where the text starts
    int top = 0;   // the top of its line
};

// The lines of the text in `area`: justified across it (a value above 2 is taken as left), centred
// down it while they are shorter than it, and only as many as end inside it.
std::vector<KeyTextLine> LayOutKeyText(std::string_view text, const TwipRect& area, std::uint16_t justification,
                                       const KeyFont& font, IKeyTextMeasure& measure,
                                       CodePage codePage = CodePage::Western);

// One rounded box of a key face with its text.
struct KeyFacePart {
    TwipRect box;
    std::uint32_t background = 0xFFFFFF;  // 0x00BBGGRR, as the key stores it
    std::uint32_t textColor = 0;
    KeyFont font;
    std::vector<KeyTextLine> lines;
};

struct KeyFace {
    std::vector<KeyFacePart> parts;  // the whole key, or its upper and its lower half
    int corner = kKeyCorner;         // the width of the ellipse that rounds the corners
    std::optional<TwipRect> splitLine;  // from (left, top) to (right, top)
};

// The face of a key in `key`: the upper level's settings give the background, font and text; with
// SplitKey set the upper level's text fills the upper half and the lower level's (its own colours
// and font) the lower half, and DrawSplit draws the line between them. The caller hands each level's
// settings as they apply (the default key's where the key uses the default).
KeyFace LayOutKeyFace(const CKbdKey& upper, const CKbdKey& lower, const TwipRect& key, IKeyTextMeasure& measure,
                      CodePage codePage = CodePage::Western);

}  // namespace varnel
