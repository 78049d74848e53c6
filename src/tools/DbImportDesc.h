// The escape-coded description a database import makes of a source row's ten lines, for PLUs and
// messages alike, and the NULL values that keep such a row out.
#pragma once

#include "db/site/TextRules.h"
#include "tools/DbImportRows.h"
#include "tools/SourceRowReader.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace varnel {

class CScaleFontList;

// The lines in order, up to the first whose font the scales of the fonts' family lack: each opens
// with ESC 'C' and its font, then ESC 'D' and '1' bold, '2' reverse, '3' italic, '4' underline for
// each style that is on, its text in whole characters while the description is shorter than `limit`,
// and the same style escapes again. The description never exceeds `limit` bytes.
std::string BuildDescText(std::span<const std::uint8_t> row, const dbimport::LineColumns& lines,
                          const CScaleFontList& fonts, const CharRule& chars, std::size_t limit);

// The first value a row with these columns and lines stores that the source left NULL: a number of
// its columns, or the font of a line that has text or that a line with text follows (a NULL font is 0,
// which no scale font is, so the description would end there without that text). A NULL text is
// empty and a NULL style off, as stored. Null when there is none.
const DBFieldDef* FirstStoredNull(std::span<const ColumnDef> columns, std::span<const std::uint8_t> row,
                                  const dbimport::LineColumns& lines, const NullFields& nulls);

}  // namespace varnel
