// Writing and reading the label text clipboard block.
#include "pluedit/LabelTextClipboard.h"

#include "platform/ByteOrder.h"

#include <array>
#include <cstdint>

namespace varnel {
namespace {

// A run's first byte is an effect flag of 0 or 1, so the reader tells a mark from a run by this
// byte alone.
constexpr std::uint8_t kLineMark = 0xFF;
constexpr std::size_t kFlagBytes = 5;
constexpr std::size_t kMarkBytes = 4;
constexpr std::size_t kAlignment = 4;

// Rounds up to the next multiple of 4: 13 gives 16, while 16 and 0 stay as they are.
std::size_t Aligned(std::size_t offset) { return (offset + kAlignment - 1) / kAlignment * kAlignment; }

// Offsets count from the block's start, so padding the size aligns the offset of whatever is
// written next.
void PadToAlignment(std::string& block) { block.resize(Aligned(block.size()), '\0'); }

// Example: text "AB" written at offset 2 puts its flags at 2..6, the text at 7..8 and the zero at
// 9. The size 10 is then padded to 12.
void WriteRun(std::string& block, const LabelTextFormat& format, std::string_view text)
{
    for (const bool on : format.effects) block.push_back(on ? '\1' : '\0');
    block.append(text);
    block.push_back('\0');
    PadToAlignment(block);
}

// Pieces of at most the block's run size, cut between whole characters.
std::vector<std::string_view> RunPieces(std::string_view text, const CharRule& chars)
{
    // The inner loop grows the piece one whole character at a time, through NextChar, until the
    // next one would pass the run limit or NextChar makes no progress.
    std::vector<std::string_view> pieces;
    while (!text.empty()) {
        std::size_t length = 0;
        while (length < text.size()) {
            const std::size_t next = NextChar(text, length, chars);
            if (next == length || next > CLabelTextLine::kMaxRunBytes) break;
            length = next;
        }
        // When not even one whole character fits, a byte cut at the limit keeps the outer loop
        // moving. 300 single-byte characters give pieces of 256 and 44.
        if (length == 0) length = std::min(text.size(), CLabelTextLine::kMaxRunBytes);
        pieces.push_back(text.substr(0, length));
        text.remove_prefix(length);
    }
    return pieces;
}

// Whole printable characters only: a control byte would break the stored form, a cut character
// the text after it.
bool IsPastableText(std::string_view text, const CharRule& chars)
{
    for (std::size_t i = 0; i < text.size();) {
        // A length of 0 means a broken or cut character. Multi-byte characters skip the
        // control-byte test.
        const std::size_t length = GetCharLength(text.substr(i), chars);
        if (length == 0) return false;
        if (length == 1 && static_cast<std::uint8_t>(text[i]) < kFirstPrintable) return false;
        i += length;
    }
    return true;
}

class BlockReader {
public:
    BlockReader(std::string_view block, const LabelTextSettings& settings) : m_block(block), m_settings(settings) {}

    std::optional<std::vector<CLabelTextLine>> Read()
    {
        // A block shorter than two bytes holds no count.
        if (m_block.size() < 2) return std::nullopt;
        const std::size_t count = LoadLe16(Bytes(0));
        // Every line takes at least its mark.
        if (count > (m_block.size() - 2) / kMarkBytes) return std::nullopt;
        std::vector<CLabelTextLine> lines;
        // The reserve is bounded by the check above, so a large count in a short block cannot
        // reserve more lines than the block could hold.
        lines.reserve(count);
        m_offset = 2;
        for (std::size_t i = 0; i < count; ++i) {
            std::optional<CLabelTextLine> line = ReadLine(i);
            if (!line) return std::nullopt;
            lines.push_back(std::move(*line));
        }
        return lines;
    }

private:
    const std::uint8_t* Bytes(std::size_t offset) const
    {
        return reinterpret_cast<const std::uint8_t*>(m_block.data()) + offset;
    }

    std::optional<CLabelTextLine> ReadLine(std::size_t number)
    {
        std::vector<CLabelTextRun> runs;
        while (true) {
            if (m_offset >= m_block.size()) return std::nullopt;  // a line without its mark
            if (*Bytes(m_offset) == kLineMark) break;
            std::optional<CLabelTextRun> run = ReadRun();
            if (!run) return std::nullopt;
            // Runs with empty text are read past but not kept.
            if (!run->m_text.empty()) runs.push_back(std::move(*run));
        }
        // A found 0xFF still needs its filler byte and two font bytes.
        if (m_block.size() - m_offset < kMarkBytes) return std::nullopt;
        const std::size_t font = LoadLe16(Bytes(m_offset + 2));
        // The font at offset 2 of the mark must be one the settings can name; otherwise the whole
        // block is refused.
        if (!m_settings.CanName(font)) return std::nullopt;
        m_offset += kMarkBytes;
        CLabelTextLine line(font, number);
        // Runs take the line's font, since the block holds none of their own.
        for (CLabelTextRun& run : runs) run.m_format.font = font;
        // A line with no text keeps one empty run in its font.
        if (runs.empty()) runs.emplace_back(font);
        line.m_runs = std::move(runs);
        return line;
    }

    std::optional<CLabelTextRun> ReadRun()
    {
        // Five flags plus at least the terminating zero must remain.
        if (m_block.size() - m_offset < kFlagBytes + 1) return std::nullopt;
        LabelTextFormat format;
        for (std::size_t effect = 0; effect < kLabelEffects; ++effect) {
            const std::uint8_t flag = *Bytes(m_offset + effect);
            // Only 0 and 1 are accepted as flags; any other byte refuses the block.
            if (flag > 1) return std::nullopt;
            format.effects[effect] = flag == 1;
        }
        const std::string_view rest = m_block.substr(m_offset + kFlagBytes);
        const std::size_t end = rest.find('\0');
        // The text ends at the first zero, which must lie inside the block and within the run
        // limit.
        if (end == std::string_view::npos || end > CLabelTextLine::kMaxRunBytes) return std::nullopt;
        const std::string_view text = rest.substr(0, end);
        if (!IsPastableText(text, m_settings.chars)) return std::nullopt;
        // The filler after the text may be cut by the end of the block only where a mark could not follow.
        m_offset = Aligned(m_offset + kFlagBytes + end + 1);
        return CLabelTextRun(format, std::string(text));
    }

    std::string_view m_block;
    const LabelTextSettings& m_settings;
    std::size_t m_offset = 0;
};

}  // namespace

std::string WriteDescFieldBlock(const std::vector<CLabelTextLine>& lines, const CharRule& chars)
{
    std::string block(2, '\0');
    // The line count is cast to 16 bits before being stored little-endian.
    StoreLe16(reinterpret_cast<std::uint8_t*>(block.data()), static_cast<std::uint16_t>(lines.size()));
    for (const CLabelTextLine& line : lines) {
        for (const CLabelTextRun& run : line.m_runs)
            for (const std::string_view piece : RunPieces(run.m_text, chars)) WriteRun(block, run.m_format, piece);
        // The mark is 0xFF, one zero filler byte, then the line font as two little-endian bytes at
        // offset 2.
        std::array<std::uint8_t, kMarkBytes> mark{kLineMark, 0, 0, 0};
        StoreLe16(mark.data() + 2, static_cast<std::uint16_t>(line.m_lineFont));
        block.append(reinterpret_cast<const char*>(mark.data()), mark.size());
    }
    return block;
}

std::string PlainTextOf(const std::vector<CLabelTextLine>& lines)
{
    std::string text;
    // Lines "A" and "B" give "A\r\nB\r\n".
    for (const CLabelTextLine& line : lines) text += line.Text() + "\r\n";
    return text;
}

std::optional<std::vector<CLabelTextLine>> ReadDescFieldBlock(std::string_view block, const LabelTextSettings& settings)
{
    // A fresh reader for each call; Read sets the offset to 2, just past the count.
    return BlockReader(block, settings).Read();
}

}  // namespace varnel
