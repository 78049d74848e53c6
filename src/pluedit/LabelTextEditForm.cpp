// The label text model: reading and writing whole texts, the typing line, the print length, and the
// editing operations that span lines (flowing text on, Enter, formats over a selection).
#include "pluedit/LabelTextEditForm.h"

#include "db/text/EscapeCodes.h"
#include "pluedit/LabelTextConversion.h"

#include <algorithm>

namespace varnel {
namespace {

void DropEmptyRuns(std::vector<CLabelTextRun>& runs)
{
    // Removes every run whose text is empty, keeping the order of the rest.
    std::erase_if(runs, [](const CLabelTextRun& r) { return r.m_text.empty(); });
}

}  // namespace

LabelTextEditForm::LabelTextEditForm(LabelTextSettings settings, const ILabelTextMeasure* measure)
    : m_settings(std::move(settings))
{
    // m_context points into this object's own m_settings, and into m_cellMeasure when no measure
    // is given, so those pointers are valid only while this object lives.
    m_context.settings = &m_settings;
    m_context.measure = measure != nullptr ? measure : &m_cellMeasure;
    SetTextKind(0);
    // Replaces the line-default flag that SetTextKind worked out for table 0 with one taken from
    // the family alone.
    m_lineDefaults = !m_settings.IsFamily9Default();
    // Clear leaves exactly one line, the typing line.
    Clear();
}

std::size_t LabelTextEditForm::FirstDefaultFont() const
{
    // Font 0 is used when line defaults are off.
    return m_lineDefaults ? m_settings.lineFonts.GetLineFont(m_textTable, 0) : 0;
}

std::size_t LabelTextEditForm::DefaultLineFont(std::size_t number, std::size_t otherwise) const
{
    const CDefLineFont& lineFonts = m_settings.lineFonts;
    // The fallback is used when defaults are off, or when this table's text kind has no per-line
    // fonts set.
    if (!m_lineDefaults || lineFonts.m_perLine[CDefLineFont::TextKindOfTable(m_textTable)] == 0) return otherwise;
    // Line numbers past kLines are clamped to it.
    return lineFonts.GetLineFont(m_textTable, static_cast<std::uint16_t>(std::min<std::size_t>(number, CDefLineFont::kLines)));
}

void LabelTextEditForm::SetTextKind(std::uint16_t table, int mode)
{
    SettleLayout();
    m_textTable = table;
    m_lineDefaults =
        table != kTableWithoutLineFonts && !(m_settings.IsFamily9Default() && mode != 0);
    // The allowed list is rebuilt on each call, pairing each allowed font with its index in the
    // full font list.
    m_allowedFonts.clear();
    for (std::size_t i = 0; i < m_settings.fonts.GetSize(); ++i)
        if (IsFontAllowed(m_settings.fonts.GetAt(i), mode)) m_allowedFonts.push_back({m_settings.fonts.GetAt(i), i});
}

CLabelTextLine LabelTextEditForm::NextLine(const CLabelTextLine& previous) const
{
    const std::size_t number = previous.m_number + 1;
    // Lines from kLines onward simply keep the previous line's font.
    const std::size_t font = number < CDefLineFont::kLines ? DefaultLineFont(number, previous.m_lineFont) : previous.m_lineFont;
    CLabelTextLine line(font, number);
    // The new line starts where the previous one ended.
    line.m_top = previous.m_bottom;
    return line;
}

std::size_t LabelTextEditForm::TypingLineFont(std::size_t lines) const
{
    // The fallback is the first default font for an empty text, else the font of the last line.
    const std::size_t otherwise = lines == 0 ? FirstDefaultFont() : m_lines[lines - 1].m_lineFont;
    return DefaultLineFont(lines, otherwise);
}

void LabelTextEditForm::AppendTypingLine() { m_lines.emplace_back(TypingLineFont(m_lines.size()), m_lines.size()); }

// The index may be at most m_lines.size(): an index equal to it appends a line, and anything
// larger is out of range.
CLabelTextLine& LabelTextEditForm::LineToRefill(std::size_t index)
{
    if (index == m_lines.size()) m_lines.emplace_back();
    CLabelTextLine& line = m_lines[index];
    // A line without runs (the typing line) takes the buffers of a line a shorter text left over.
    if (line.m_runs.empty() && !m_spareLines.empty()) {
        line = std::move(m_spareLines.back());
        m_spareLines.pop_back();
    }
    return line;
}

void LabelTextEditForm::Renumber()
{
    for (std::size_t i = 0; i < m_lines.size(); ++i) m_lines[i].m_number = i;
}

void LabelTextEditForm::Clear()
{
    m_lines.clear();
    AppendTypingLine();
    ResetEditorState();
}

// The lines already there are refilled rather than made anew, and the lines past a shorter text are
// kept for a longer one: moving from PLU to PLU then allocates nothing once the lines have held texts
// as long.
int LabelTextEditForm::SetText(std::string_view text)
{
    std::size_t count = 0;
    // Only the bytes before the first NUL are read.
    text = text.substr(0, text.find('\0'));
    std::string converted;
    // converted owns the bytes that text then views, so it must outlive the loop.
    if (m_settings.ConvertsToFullWidth() && !text.empty()) text = converted = ToMarketText(text, m_settings);
    int result = 1;
    // Two bytes are needed to test for ESC 'C'; a single trailing byte ends the loop with result
    // 1.
    for (std::size_t offset = 0; offset + 1 < text.size();) {
        const std::string_view rest = text.substr(offset);
        if (rest[0] != kEsc || rest[1] != 'C') {
            // Text that does not open with ESC 'C' gives 0 but keeps the lines read so far.
            result = 0;
            break;
        }
        if (rest.size() < 3) break;  // an opener cut by the end of the text is dropped
        CLabelTextLine& line = LineToRefill(count);
        line.m_number = count;
        const std::size_t consumed = line.Read(rest, m_settings);
        // A line that consumed less than its opener gives 0 and is not counted.
        if (consumed < 3) {
            result = 0;
            break;
        }
        ++count;
        offset += consumed;
    }
    // Surplus lines holding runs become spares; lines without runs are dropped.
    for (std::size_t spare = m_lines.size(); spare > count; --spare)
        if (!m_lines[spare - 1].m_runs.empty()) m_spareLines.push_back(std::move(m_lines[spare - 1]));
    m_lines.resize(count);
    // A fresh typing line always follows the text.
    m_lines.emplace_back(TypingLineFont(count), count);
    ResetEditorState();
    return result;
}

int LabelTextEditForm::SetTextAndWidth(std::string_view text, std::uint16_t millimetres)
{
    // The text read next replaces whatever layout was still to come.
    m_context.labelWidthMm = std::clamp(millimetres, kMinLabelWidth, kMaxLabelWidth);
    // The label is placed for the new width before the text is read.
    PlaceLabel();
    return SetText(text);
}

std::size_t LabelTextEditForm::GetTextChecked(std::span<char> buffer, bool& truncated)
{
    SettleLayout();
    truncated = false;
    // What the label leaves out is not written; a line left empty by it at the end is dropped as well.
    for (CLabelTextLine& line : m_lines) line.DropPastLabelWidth(m_context);
    while (!m_lines.empty() && m_lines.back().IsEmpty()) m_lines.pop_back();
    std::size_t written = 0;
    std::size_t linesWritten = 0;
    for (CLabelTextLine& line : m_lines) {
        // Writing stops once only the room for the terminating zero is left, and each Write is
        // told to leave that byte free.
        if (written + 1 >= buffer.size()) break;
        written += line.Write(buffer.subspan(written), buffer.size() - written - 1, m_context, truncated);
        ++linesWritten;
    }
    if (linesWritten < m_lines.size()) truncated = true;  // lines left out are text lost too
    // An empty buffer gets no terminator, and 0 is returned.
    if (!buffer.empty()) buffer[written] = '\0';
    // The trailing empty lines, the typing line among them, were popped above, so a new typing
    // line is added back.
    AppendTypingLine();
    AfterEdit();
    return written;
}

std::uint32_t LabelTextEditForm::GetPrintLength() const
{
    std::uint32_t length = 0;
    std::uint32_t upToText = 0;
    for (const CLabelTextLine& line : m_lines) {
        // Every line adds its print height and spacing, but only the total up to the last
        // non-empty line is returned. A text line of 30+5 followed by an empty line gives 35, not
        // 70.
        length += m_settings.PrintHeight(line.m_lineFont) + m_settings.LineSpacing(line.m_lineFont);
        if (!line.IsEmpty()) upToText = length;
    }
    return upToText;
}

int LabelTextEditForm::LayOutLines() const
{
    int top = 0;
    for (const CLabelTextLine& line : m_lines) {
        // Each line is laid out from the bottom of the one before.
        line.Layout(m_context, top);
        top = line.m_bottom;
    }
    return top;
}

std::size_t LabelTextEditForm::Flow(std::size_t line, LabelTextPosition* follow)
{
    SettleLayout();
    std::size_t touched = 0;
    for (std::size_t i = line; i < m_lines.size(); ++i) {
        ++touched;
        const std::size_t breakColumn = m_lines[i].FindBreak(m_context);
        // A break at column 0 means the line fits, so every line after it is left as it is.
        if (breakColumn == 0) break;
        const std::size_t moved = m_lines[i].GetTextLength() - breakColumn;
        std::vector<CLabelTextRun> overflow;
        m_lines[i].SplitAt(breakColumn, overflow);
        // The fonts are refitted because the runs split off may have held the tallest font.
        m_lines[i].FitTallestFont(m_settings);
        DropEmptyRuns(overflow);
        // Overflow from the last line makes a new line after it.
        if (i + 1 == m_lines.size()) m_lines.push_back(NextLine(m_lines[i]));
        m_lines[i + 1].PrependFlowed(std::move(overflow));
        // With a break at column 10, a caret at column 14 of this line moves to column 4 of the
        // next. A caret already on the next line moves right by the number of characters moved.
        if (follow != nullptr && follow->line == i + 1) {
            follow->column += moved;
        } else if (follow != nullptr && follow->line == i && follow->column > breakColumn) {
            *follow = {i + 1, follow->column - breakColumn};
        }
    }
    // Renumbering and layout run once for the whole pass, after every split.
    Renumber();
    LayOutLines();
    return touched;
}

LabelTextPosition LabelTextEditForm::InsertText(LabelTextPosition caret, std::string_view text, std::size_t repeat,
                                                bool overwrite)
{
    SettleLayout();
    // A caret past the last line is clamped to the last line.
    caret.line = std::min(caret.line, m_lines.size() - 1);
    caret.column = m_lines[caret.line].InsertText(caret.column, text, repeat, overwrite, m_context);
    Flow(caret.line);
    // The caret follows the text it stands after onto the lines it flowed to.
    while (caret.line + 1 < m_lines.size() && caret.column > m_lines[caret.line].GetTextLength()) {
        caret.column -= m_lines[caret.line].GetTextLength();
        ++caret.line;
    }
    return caret;
}

std::size_t LabelTextEditForm::DeleteRange(std::size_t line, std::size_t from, std::size_t to)
{
    SettleLayout();
    CLabelTextLine& changed = m_lines.at(line);
    // Only this line is refitted and laid out; callers flow the text afterwards.
    const std::size_t removed = changed.DeleteRange(from, to, m_settings.chars);
    changed.FitTallestFont(m_settings);
    LayOutLines();
    return removed;
}

void LabelTextEditForm::SetEffect(const LabelTextSelection& selection, LabelEffect effect, bool on)
{
    SettleLayout();
    const LabelTextPosition& start = selection.start;
    const LabelTextPosition& end = selection.end;
    for (std::size_t i = start.line; i <= end.line && i < m_lines.size(); ++i) {
        const std::size_t from = i == start.line ? start.column : 0;
        // Lines between the first and last are changed over their whole length.
        const std::size_t to = i == end.line ? end.column : m_lines[i].GetTextLength();
        m_lines[i].SetEffect(from, to, effect, on);
    }
    Flow(start.line);
}

void LabelTextEditForm::ApplyFormat(const LabelTextSelection& selection, const LabelTextFormat& format)
{
    SettleLayout();
    // A font the settings cannot name leaves the selection unchanged.
    if (!m_settings.CanName(format.font)) return;
    const LabelTextPosition& start = selection.start;
    const LabelTextPosition& end = selection.end;
    for (std::size_t i = start.line; i <= end.line && i < m_lines.size(); ++i) {
        if (i != start.line && i != end.line) {
            // Lines between the first and last become a single run in the new format.
            m_lines[i].ReplaceByOneRun(format);
            continue;
        }
        const std::size_t from = i == start.line ? start.column : 0;
        const std::size_t to = i == end.line ? end.column : m_lines[i].GetTextLength();
        m_lines[i].ApplyFormat(from, to, format);
    }
    // Fonts are refitted on every touched line before flowing, since flowing breaks lines by their
    // sizes.
    for (std::size_t i = start.line; i <= end.line && i < m_lines.size(); ++i) m_lines[i].FitTallestFont(m_settings);
    Flow(start.line);
}

bool LabelTextEditForm::SetLineFont(std::size_t line, std::size_t font)
{
    SettleLayout();
    // A refusal by the line itself also returns false, and nothing is flowed.
    if (!m_settings.CanName(font) || !m_lines.at(line).SetLineFont(font, m_settings)) return false;
    Flow(line);
    return true;
}

LabelTextPosition LabelTextEditForm::SplitAtEnter(LabelTextPosition caret, const LabelTextSelection* selection,
                                                  bool overwrite)
{
    SettleLayout();
    caret.line = std::min(caret.line, m_lines.size() - 1);
    // Enter in overwrite mode only moves the caret to the start of the next line, adding one at
    // the end; no text changes.
    if (overwrite) {
        if (caret.line + 1 == m_lines.size()) m_lines.push_back(NextLine(m_lines.back()));
        LayOutLines();
        return {caret.line + 1, 0};
    }
    CLabelTextLine& line = m_lines[caret.line];
    if (selection != nullptr && selection->start.line <= caret.line && caret.line <= selection->end.line) {
        const std::size_t from = selection->start.line == caret.line ? selection->start.column : 0;
        const std::size_t to = selection->end.line == caret.line ? selection->end.column : line.GetTextLength();
        const std::size_t removed = line.DeleteRange(from, to, m_settings.chars);
        // From 2 to 6 with the caret at 6 removes 4 characters, so the caret lands on max(2, 2) =
        // 2.
        if (caret.column > from) caret.column = std::max(from, caret.column - std::min(caret.column, removed));
    }
    CLabelTextLine next = NextLine(line);
    // The text after the caret becomes the runs of the new line inserted below.
    line.SplitAt(caret.column, next.m_runs);
    line.FitTallestFont(m_settings);
    next.FitTallestFont(m_settings);
    m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(caret.line) + 1, std::move(next));
    Renumber();
    LayOutLines();
    return {caret.line + 1, 0};
}

std::array<bool, kLabelEffects> LabelTextEditForm::FormatAt(LabelTextPosition position) const
{
    // A line past the end gives all effects off.
    return position.line < m_lines.size() ? m_lines[position.line].FormatAt(position.column)
                                          : std::array<bool, kLabelEffects>{};
}

}  // namespace varnel
