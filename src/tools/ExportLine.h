// One row of a table as a line of a text export, without its CR LF.
//
// Delimited (comma or tab): the columns joined by the delimiter; texts between double quotes (quotes
// inside are written as they are); the price zone column "%hd"; a description block ten pairs of the
// line's font digit and its quoted text (at most 250 bytes), pairs past the last line an empty font
// and "".
// Fixed ("SE Asia"): each column at its offset, the gap before it filled with "0", its value
// right-aligned in its width with leading "0"; a text value is first cut to the width, and any other
// value wider than its column empties the whole line. The description block is the description's
// lines, at least three: the text padded with blanks to 50 bytes, then seven flag characters: "01"
// with effect 1 on (else "10"), effect 3, bits 0, 1 and 2 of the font number, and "1" for a label
// narrower than 41. A line past the description's end is 50 blanks in font 1 without effects.
#pragma once

#include "db/site/TextRules.h"
#include "tools/ExportFieldList.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace varnel {

class CDBComTb;
class CDBRecord;

struct ExportLineSite {
    char delimiter = ',';
    std::uint16_t priceZone = 0;
    CharRule chars;
    // The table's description reader; none: descriptions are empty.
    const CDBComTb* descReader = nullptr;
    // The row's label width, which the fixed description's last flag tells; none: a wide label.
    const DBFieldDef* labelWidth = nullptr;
    // A value that stands in for a column's own (the POS code for a PLU number, the unit price for a
    // fixed price), asked only for the columns listed; none keeps the column's.
    std::function<std::optional<std::string>(const CFieldListEntry&, const CDBRecord&)> valueOverride;
    std::vector<const CFieldListEntry*> overriddenColumns;
};

// The header line: the column names joined by the delimiter, a description block as its ten
// "Font<n>" and "Desc<n>" pairs.
std::string FormatHeaderLine(const FieldList& fields, char delimiter);
std::string FormatDelimitedLine(const FieldList& fields, const CDBRecord& row, const ExportLineSite& site);
// Empty when a value does not fit its column.
std::string FormatFixedLine(const FieldList& fields, const CDBRecord& row, const ExportLineSite& site);

}  // namespace varnel
