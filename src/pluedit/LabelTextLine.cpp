// The runs of a line: finding, splitting and merging them, and the editing operations over columns.
#include "pluedit/LabelTextLine.h"

#include "pluedit/ThaiPrintWidths.h"

#include <algorithm>
#include <numeric>

namespace varnel {
namespace {

// The whole characters of `text` without control bytes.
std::string PrintableChars(std::string_view text, const CharRule& chars)
{
    std::string printable;
    printable.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = GetCharLength(text.substr(i), chars);
        if (length == 0) {
            ++i;  // a 0, or a lead byte with nothing after it
            continue;
        }
        // Double-byte characters are kept whatever their bytes; a single byte stays only from
        // kFirstPrintable up, so "A\tB" becomes "AB".
        if (length == 2 || static_cast<std::uint8_t>(text[i]) >= kFirstPrintable) printable.append(text.substr(i, length));
        i += length;
    }
    return printable;
}

// When every run is empty one run is kept so the line still carries a format; otherwise all empty
// runs go, e.g. {"", "ab", ""} becomes {"ab"} and {"", ""} becomes {""}. An empty list stays
// empty.
void DropEmptyRunsBesideText(std::vector<CLabelTextRun>& runs)
{
    if (std::all_of(runs.begin(), runs.end(), [](const CLabelTextRun& r) { return r.m_text.empty(); })) {
        if (runs.size() > 1) runs.erase(runs.begin() + 1, runs.end());
        return;
    }
    std::erase_if(runs, [](const CLabelTextRun& r) { return r.m_text.empty(); });
}

}  // namespace

std::size_t CLabelTextLine::GetTextLength() const
{
    // Counts bytes, not characters: a double-byte character adds 2.
    return std::accumulate(m_runs.begin(), m_runs.end(), std::size_t{0},
                           [](std::size_t sum, const CLabelTextRun& r) { return sum + r.m_text.size(); });
}

bool CLabelTextLine::IsEmpty() const
{
    // Also true for a line with no runs at all.
    return std::all_of(m_runs.begin(), m_runs.end(), [](const CLabelTextRun& r) { return r.m_text.empty(); });
}

std::string CLabelTextLine::Text() const
{
    std::string text;
    text.reserve(GetTextLength());
    for (const CLabelTextRun& run : m_runs) text += run.m_text;
    return text;
}

std::optional<CLabelTextLine::RunPlace> CLabelTextLine::RunAtColumn(std::size_t column) const
{
    std::size_t start = 0;
    for (std::size_t i = 0; i < m_runs.size(); ++i) {
        const std::size_t end = start + m_runs[i].m_text.size();
        // Using >= puts a boundary column in the earlier run: for runs "ab","cd", column 2 gives
        // run 0 offset 2, column 3 gives run 1 offset 1, and column 5 gives nothing.
        if (end >= column) return RunPlace{i, column - start};
        start = end;
    }
    return std::nullopt;
}

std::array<bool, kLabelEffects> CLabelTextLine::FormatAt(std::size_t column) const
{
    const std::optional<RunPlace> place = RunAtColumn(column);
    // A column past the text yields the value-initialized array, every effect off.
    return place ? m_runs[place->run].m_format.effects : std::array<bool, kLabelEffects>{};
}

// Returns the index of the first run that starts at the column, splitting a run the column falls
// inside; for "abc","de", column 1 leaves "a","bc","de" and returns 1, column 3 returns 1 with no
// split, and column 5 returns the run count.
std::size_t CLabelTextLine::SplitRunAt(std::size_t column)
{
    std::size_t start = 0;
    for (std::size_t i = 0; i < m_runs.size(); ++i) {
        const std::size_t end = start + m_runs[i].m_text.size();
        if (column <= start) return i;
        if (column < end) {
            CLabelTextRun right(m_runs[i].m_format, m_runs[i].m_text.substr(column - start));
            m_runs[i].m_text.resize(column - start);
            m_runs.insert(m_runs.begin() + static_cast<std::ptrdiff_t>(i) + 1, std::move(right));
            return i + 1;
        }
        start = end;
    }
    return m_runs.size();
}

void CLabelTextLine::MergeEqualRuns()
{
    DropEmptyRunsBesideText(m_runs);
    // After a merge i stays put, so a chain of equal runs folds into one: "a","b","c" in one
    // format become "abc".
    for (std::size_t i = 1; i < m_runs.size();) {
        if (m_runs[i].FormatDiffers(m_runs[i - 1])) {
            ++i;
            continue;
        }
        m_runs[i - 1].m_text += m_runs[i].m_text;
        m_runs.erase(m_runs.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

std::size_t CLabelTextLine::InsertText(std::size_t column, std::string_view text, std::size_t repeat, bool overwrite,
                                       const LabelTextContext& context)
{
    const LabelTextSettings& settings = *context.settings;
    // The text is filtered once, then repeated: "ab" with repeat 3 inserts "ababab"; if filtering
    // leaves nothing the line is untouched and the column is returned as given.
    const std::string piece = PrintableChars(text, settings.chars);
    std::string inserted;
    inserted.reserve(piece.size() * repeat);
    for (std::size_t i = 0; i < repeat; ++i) inserted += piece;
    if (inserted.empty()) return column;

    if (overwrite) {
        std::size_t characters = 0;
        // Overwrite replaces as many existing characters as are inserted, not bytes: one
        // double-byte character typed over "abc" at column 0 removes only "a".
        for (std::size_t i = 0; i < inserted.size(); i = NextChar(inserted, i, settings.chars)) ++characters;
        const std::string lineText = Text();
        std::size_t end = column;
        // Stops at the end of the line, so overwriting past the end simply appends.
        for (std::size_t i = 0; i < characters && end < lineText.size(); ++i) end = NextChar(lineText, end, settings.chars);
        // A Thai character is overwritten together with its marks.
        while (settings.IsThai() && end < lineText.size() && IsThaiCombiningMark(static_cast<std::uint8_t>(lineText[end])))
            ++end;
        // DeleteRange changes and merges the runs, so the insertion point is looked up only after
        // it.
        DeleteRange(column, end, settings.chars);
    }
    if (const std::optional<RunPlace> place = RunAtColumn(column)) {
        // At a run boundary the text joins the earlier run and takes its format, so typing right
        // after bold text stays bold.
        m_runs[place->run].m_text.insert(place->offset, inserted);
    } else {
        CLabelTextRun run(m_lineFont);
        run.m_text = inserted;
        m_runs.push_back(std::move(run));
    }
    // Column 2 with "xy" repeated 3 times returns 8.
    return column + inserted.size();
}

std::size_t CLabelTextLine::DeleteRange(std::size_t from, std::size_t to, const CharRule& chars)
{
    if (from > to) std::swap(from, to);
    const std::string text = Text();
    // A range reaching past the text is cut to its length; an empty range removes nothing and
    // returns 0.
    to = std::min(to, text.size());
    if (from >= to) return 0;
    // Widen both ends to whole characters.
    std::size_t start = 0;
    // Steps whole characters to the last boundary at or before from, so a from inside a
    // double-byte character moves back to its lead: in "a", a two-byte character, "b", from 2
    // becomes 1. A NextChar that does not advance stops the walk.
    for (std::size_t position = 0; position < from;) {
        const std::size_t next = NextChar(text, position, chars);
        if (next == position || next > from) break;
        start = position = next;
    }
    std::size_t end = start;
    // Likewise pushes the end forward to the first character boundary at or past to.
    while (end < to) {
        const std::size_t next = NextChar(text, end, chars);
        if (next == end) break;
        end = next;
    }
    end = std::max(end, to);
    from = start;

    std::size_t runStart = 0;
    // Each run loses its overlap with [from, end); clamping gives runs outside the range a
    // zero-length erase.
    for (CLabelTextRun& run : m_runs) {
        const std::size_t runEnd = runStart + run.m_text.size();
        const std::size_t cutFrom = std::clamp(from, runStart, runEnd);
        const std::size_t cutTo = std::clamp(end, runStart, runEnd);
        run.m_text.erase(cutFrom - runStart, cutTo - cutFrom);
        runStart = runEnd;
    }
    // Emptied runs go first; if all text was removed the line is left with no runs, which
    // InsertText later handles by creating one.
    std::erase_if(m_runs, [](const CLabelTextRun& r) { return r.m_text.empty(); });
    MergeEqualRuns();
    // Counts the widened range, so it can exceed the distance between the columns passed in.
    return end - from;
}

void CLabelTextLine::SetEffect(std::size_t from, std::size_t to, LabelEffect effect, bool on)
{
    if (from > to) std::swap(from, to);
    // Splitting at both ends makes runs [first, last) cover exactly the range: Bold on 1..3 of one
    // run "abcd" gives "a", bold "bc", "d"; MergeEqualRuns then rejoins any piece whose format did
    // not change.
    const std::size_t first = SplitRunAt(from);
    const std::size_t last = SplitRunAt(to);
    for (std::size_t i = first; i < last; ++i) m_runs[i].m_format.effects[effect] = on;
    MergeEqualRuns();
}

void CLabelTextLine::ApplyFormat(std::size_t from, std::size_t to, const LabelTextFormat& format)
{
    if (from > to) std::swap(from, to);
    const std::size_t first = SplitRunAt(from);
    const std::size_t last = SplitRunAt(to);
    // Replaces the whole format, font and colours included, not a single flag.
    for (std::size_t i = first; i < last; ++i) m_runs[i].m_format = format;
    MergeEqualRuns();
}

void CLabelTextLine::ReplaceByOneRun(const LabelTextFormat& format)
{
    // A line of any number of runs becomes one run in the given format; an empty line gets one
    // empty run.
    CLabelTextRun run(format, Text());
    m_runs.clear();
    m_runs.push_back(std::move(run));
}

bool CLabelTextLine::SetLineFont(std::size_t font, const LabelTextSettings& settings)
{
    // Under the Korean option every character's byte length must match the font's kind: fonts from
    // kFirstKoreanFont take only double-byte characters, lower fonts only single-byte ones; font
    // 14 on a line holding "A" is refused and nothing changes. An empty line always passes.
    if (settings.IsKoreanFontMode()) {
        const bool doubleByteFont = font >= kFirstKoreanFont;
        const std::string text = Text();
        for (std::size_t i = 0; i < text.size();) {
            const std::size_t next = NextChar(text, i, settings.chars);
            if (next == i) break;
            if ((next - i == 2) != doubleByteFont) return false;
            i = next;
        }
    }
    m_lineFont = font;
    // Every run takes the line font, so runs in other fonts lose them and runs that become equal
    // merge below.
    for (CLabelTextRun& run : m_runs) {
        run.m_format.font = font;
        // The Baltic scales print their first font upright only.
        if (settings.market == MarketBaltic && font == 0) run.m_format.effects[Italic] = false;
    }
    MergeEqualRuns();
    return true;
}

void CLabelTextLine::SplitAt(std::size_t column, std::vector<CLabelTextRun>& tail)
{
    // A column past the text moves nothing. At a boundary the earlier run is cut at its end, so
    // tail starts with an empty run in that run's format: for "ab","cd" at column 2, tail gets ""
    // and "cd".
    const std::optional<RunPlace> place = RunAtColumn(column);
    if (!place) return;
    CLabelTextRun& run = m_runs[place->run];
    tail.emplace_back(run.m_format, run.m_text.substr(place->offset));
    run.m_text.resize(place->offset);
    const auto after = m_runs.begin() + static_cast<std::ptrdiff_t>(place->run) + 1;
    tail.insert(tail.end(), std::make_move_iterator(after), std::make_move_iterator(m_runs.end()));
    m_runs.erase(after, m_runs.end());
}

void CLabelTextLine::FitRunsAt(std::size_t column, std::vector<CLabelTextRun> incoming,
                               std::vector<CLabelTextRun>& overflow, const LabelTextContext& context)
{
    std::vector<CLabelTextRun> tail;
    // Incoming runs go between the text before the column and the text after it.
    SplitAt(column, tail);
    m_runs.insert(m_runs.end(), std::make_move_iterator(incoming.begin()), std::make_move_iterator(incoming.end()));
    m_runs.insert(m_runs.end(), std::make_move_iterator(tail.begin()), std::make_move_iterator(tail.end()));
    MergeEqualRuns();
    // A taller incoming font changes the line font and so the width test; FindBreak is therefore
    // asked only after the refit.
    FitTallestFont(*context.settings);
    const std::size_t breakColumn = FindBreak(context);
    if (breakColumn == 0) return;
    SplitAt(breakColumn, overflow);
    // The empty leading run SplitAt can leave is dropped, and overflow holding only empty text is
    // cleared so no empty line is pushed on.
    DropEmptyRunsBesideText(overflow);
    if (overflow.size() == 1 && overflow.front().m_text.empty()) overflow.clear();
}

void CLabelTextLine::PrependFlowed(std::vector<CLabelTextRun> runs)
{
    // Flowed text takes this line's font whatever font it had on the line above.
    for (CLabelTextRun& run : runs) run.m_format.font = m_lineFont;
    m_runs.insert(m_runs.begin(), std::make_move_iterator(runs.begin()), std::make_move_iterator(runs.end()));
    MergeEqualRuns();
}

void CLabelTextLine::AppendRuns(std::vector<CLabelTextRun> runs)
{
    m_runs.insert(m_runs.end(), std::make_move_iterator(runs.begin()), std::make_move_iterator(runs.end()));
    MergeEqualRuns();
}

void CLabelTextLine::FitTallestFont(const LabelTextSettings& settings)
{
    // The line font becomes that of the run with the greatest print height, the first such run on
    // a tie; a line with no runs keeps its font.
    const auto tallest = std::max_element(m_runs.begin(), m_runs.end(), [&settings](const CLabelTextRun& a, const CLabelTextRun& b) {
        return settings.PrintHeight(a.m_format.font) < settings.PrintHeight(b.m_format.font);
    });
    if (tallest != m_runs.end()) m_lineFont = tallest->m_format.font;
}

}  // namespace varnel
