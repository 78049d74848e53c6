/*
 * Moves one quoted scale-text field between a string and a record that is being built or read,
 * using the scale-text encoder and decoder on the record's remaining bytes.
 */
#include "scaledata/QuotedFields.h"

#include "db/text/QuotedScaleText.h"

#include <algorithm>
#include <vector>

namespace varnel {

void WriteQuotedField(const TextRules& rules, const CLinkScaleSettings& scale, std::string_view text, RecordFields& f,
                      std::size_t maxScaleBytes)
{
    const std::span<std::uint8_t> rest = f.Rest();
    const std::span<char> out(reinterpret_cast<char*>(rest.data()), rest.size());
    const std::size_t written = EncodeQuotedScaleText(rules, scale, out, text, maxScaleBytes);
    // Without room for even an empty field the record would go without it.
    if (written == 0) return f.MarkFull();
    f.Advance(written);
}

std::string ReadQuotedField(const TextRules& rules, const CLinkScaleSettings& scale, std::size_t limit,
                            CsvFieldReader& r)
{
    const std::span<char> buffer = r.Buffer();
    // Clamped so that a reader already past the end decodes from an empty view.
    const std::size_t start = std::min(r.Position(), buffer.size());
    const std::string_view rest(buffer.data() + start, buffer.size() - start);
    // One extra zeroed byte keeps the text terminated; the string returned stops at its first 0
    // byte, so it holds at most limit characters.
    std::vector<char> text(limit + 1);
    std::size_t position = 0;
    DecodeQuotedScaleText(rules, scale, text, rest, position);
    // The reader moves on by exactly what the decoder consumed.
    r.Position() = start + position;
    return text.data();
}

}  // namespace varnel
