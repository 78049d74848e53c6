// The descriptions that the text import builds from a host line: one escape-coded line from each
// description column (with its font and style columns where the definition has them), or the lines
// of a fixed-column description field cut into 57-character blocks. Both lay text out with the
// description layout (db/text/WrapDescText.h) at the label width of the import's destination and keep
// the whole text below 2050 bytes.
#pragma once

#include "db/text/DefLineFont.h"
#include "db/text/WrapDescText.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace varnel {

// The definitions' file types whose rows carry a label width: PLUs, extra messages and coupons.
enum class ImportFileType : std::uint16_t { Plu = 2, ExtraMessage = 4, Coupon = 8 };

// The label width a description is laid out at: the destination row's for PLUs, extra messages and
// coupons, 60 for any other file type.
std::uint16_t GetImportLabelWidth(std::uint16_t fileType, std::uint16_t rowLabelWidth);

// What the builders read of the site and the definition.
struct ImportDescSite {
    DescLayoutRules layout;
    const CDefLineFont& lineFonts;
    std::uint16_t textTable = 0;  // the table number whose default line fonts apply (CDefLineFont)
};

// One description line of an import line: its font and style fields (empty where the definition has
// none) and its text.
struct ImportDescLine {
    std::string_view font;
    std::string_view style;
    std::string_view text;
};

struct LineDescOptions {
    bool hasFonts = false;   // the lines' fonts come from their font fields
    bool hasStyles = false;  // and their styles from their style fields
    bool keepLines = false;  // an empty line keeps the line the row has there
    bool mizu = false;       // the MIZU format: Hong Kong and Taiwan text turns full-width first
    std::uint16_t labelWidth = 60;
};

// The description of the lines: each laid out in its font (the font field's, which the scale family
// must have, else its default line font) with its style ('1' to '4', else none). Nothing when a font
// field names a font that the family lacks: the row is refused.
std::optional<std::string> BuildLineDescription(std::span<const ImportDescLine> lines, const LineDescOptions& options,
                                                std::string_view presentDesc, const ImportDescSite& site);

struct FixedBlockDesc {
    std::string desc;
    std::optional<char> pluFlag;  // the first block's last character, where it is not blank
};

// The description of a fixed-column field: one line from each whole block of 57 characters (none from
// a field of 56 or fewer): characters 0 to 49 the text (trailing blanks dropped), 51 to 55 the style
// flags ('1' on, a blank unchanged, else off) of which the first two, bold and italic, are printed.
// With `updates` a line starts from the font and styles of the row's line there, otherwise from the
// family's default line font and no style.
FixedBlockDesc BuildFixedBlockDescription(std::string_view field, bool updates, std::uint16_t labelWidth,
                                          std::string_view presentDesc, const ImportDescSite& site);

}  // namespace varnel
