// The columns of a delimited text import file: learnt from its header line, or, for a file without
// one, taken from the table's export field list. A header names an operation column ("Cmd", first
// only), a price zone column ("PriceZone"), the table's fields (case-insensitive, a trailing "_FLD"
// ignored) and, last, the description lines: "Font1" (each line then opens with its font),
// "FontType1" (then its style) or "Desc1", after which font, style and text columns repeat to the end
// of the line. The first column after the operation column holds the record's key.
#pragma once

#include "db/site/TextRules.h"
#include "tools/ExportFieldList.h"
#include "tools/FieldCutters.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace varnel {

class CObjDBTable;
struct DBFieldDef;

struct ImportColumn {
    enum class Kind { Operation, PriceZone, Field, Description };
    Kind kind = Kind::Field;
    const DBFieldDef* field = nullptr;  // the table's field; null for a column the table lacks
    FixedColumn fixed;                  // where the column stands in a fixed-column line
};

struct ImportColumns {
    std::vector<ImportColumn> columns;  // up to the first description column, which ends them
    bool descFonts = false;             // each description line has a font column
    bool descStyles = false;            // and a style column

    bool HasOperation() const { return !columns.empty() && columns.front().kind == ImportColumn::Kind::Operation; }
    // The columns of the description lines follow the others.
    bool HasDescription() const;
};

// The columns the header line names; none when a name is neither a column nor a field of `table`:
// the line is then no header but data.
std::optional<ImportColumns> ReadHeaderColumns(std::string_view line, char separator, CObjDBTable& table,
                                               const CharRule& chars);
// The columns of a file without a header: the export's list of the table (a description written
// line by line gives font and text columns), or its fixed layout with each column's place.
ImportColumns ColumnsOfFieldList(const FieldList& list);

// Whether a data line may be imported: with an operation column it holds a separator followed, after
// blanks, by a digit; a deletion without one begins with a digit; any other line holds a separator.
bool IsImportableLine(std::string_view line, char separator, bool hasOperation, bool deletions);

// The number at the start of `text` as "%ld" reads it: blanks, a sign and digits; what follows the
// digits is ignored. None without digits.
std::optional<long long> ReadLeadingNumber(std::string_view text);

// The text of a number for a field of `decimals` places: leading characters that are not digits
// (a currency sign, blanks) drop out, except a minus right before the digits; the fraction's digits
// follow the whole ones, padded with zeros to the decimals. Fraction digits beyond the decimals are
// dropped when they are zeros; none when one is not ("1.234" for 2 places would be ten times the
// value), and none when anything but blanks follows the number.
std::optional<std::string> DecimalFieldText(std::string_view text, std::uint16_t decimals);

}  // namespace varnel
