/*
 * Backs the PLU range profile editor. The form owns its own copy of the range list, merged on
 * construction, and a selected row index that is kept inside the list after each add, edit and
 * delete. Rows show each range with its numbers padded to the width of the largest PLU number.
 */
#include "settings/PluRangeProfileForm.h"

#include "db/text/DbcsString.h"
#include "platform/TextFormat.h"
#include "platform/UserPrompt.h"

#include <algorithm>

namespace varnel {
namespace {

constexpr MessageId kRangesCombined = 61291;  // "The PLU range overlaps an existing range.\nThe ranges have been combined."
constexpr std::size_t kRowComment = 30;

// Counts decimal digits; 0 counts as one digit, 99999 as five.
std::size_t DigitsOf(std::uint32_t number)
{
    std::size_t digits = 1;
    while (number >= 10) {
        number /= 10;
        ++digits;
    }
    return digits;
}

}  // namespace

std::string PluRangeRowText(const CPluRange& range, std::uint32_t maxPluNo, const CharRule& chars)
{
    // Narrow numbers get more blanks, so the comments start in one column for widths 4 to 6.
    static constexpr const char* kRowFormats[] = {"%04.4lu   %04.4lu  %s", "%05.5lu  %05.5lu %s",
                                                  "%06.6lu %06.6lu %s", "%07.7lu %07.7lu %s", "%08.8lu %08.8lu %s"};
    // A maxPluNo of 999999 has six digits and picks the third format. A value of 99 is raised to
    // width 4, and anything over eight digits is held at 8.
    const std::size_t width = std::clamp<std::size_t>(DigitsOf(maxPluNo), 4, 8);
    // The comment is cut to kRowComment by DbcsLeft under the given character rule.
    const std::string comment(DbcsLeft(range.m_comment, kRowComment, chars));
    return FormatText(kRowFormats[width - 4], static_cast<unsigned long>(range.m_from),
                      static_cast<unsigned long>(range.m_to), comment.c_str());
}

// Entry fields take as many digits as the largest key has, but no more than eight, matching the
// widest row format.
std::size_t PluNumberEntryDigits(std::uint32_t maxKey) { return std::min<std::size_t>(DigitsOf(maxKey), 8); }

PluRangeProfileForm::PluRangeProfileForm(CPluRangeList ranges, std::uint32_t maxPluNo, const CharRule& chars)
    : m_ranges(std::move(ranges)), m_maxPluNo(maxPluNo), m_chars(chars)
{
    // Overlapping ranges that are passed in show as one row from the start.
    m_ranges.Merge();
}

std::vector<std::string> PluRangeProfileForm::GetRows() const
{
    std::vector<std::string> rows;
    for (std::size_t i = 0; i < m_ranges.GetCount(); ++i) rows.push_back(RowText(m_ranges.GetAt(i)));
    return rows;
}

void PluRangeProfileForm::Select(std::optional<std::size_t> row)
{
    // A row past the end counts as no selection, so the edits below index only an existing row.
    m_selection = row && *row < m_ranges.GetCount() ? row : std::nullopt;
}

void PluRangeProfileForm::Add(std::uint32_t from, std::uint32_t to, std::string comment)
{
    const CPluRangeList::Added added = m_ranges.AddRange(from, to, std::move(comment));
    if (added.combined) ShowMessage(kRangesCombined, MessageButtons::Ok, MessageIcon::Information);
    // AddRange either adds or widens a range, so the list is not empty here and GetCount() - 1
    // cannot wrap.
    m_ranges.Merge();
    // The merge may have folded the ranges after the counted position into it.
    m_selection = std::min(added.position, m_ranges.GetCount() - 1);
}

void PluRangeProfileForm::EditSelected(std::uint32_t from, std::uint32_t to, std::string comment)
{
    if (!m_selection) return;
    // The old range is removed first, so the edited one is placed by its new From and cannot be
    // combined with its own old values.
    m_ranges.RemoveAt(*m_selection);
    Add(from, to, std::move(comment));
}

void PluRangeProfileForm::DeleteSelected()
{
    if (!m_selection) return;
    // After deleting the last row, the selection moves to the new last row; an emptied list has no
    // selection.
    m_ranges.RemoveAt(*m_selection);
    if (m_ranges.GetCount() == 0)
        m_selection.reset();
    else
        m_selection = std::min(*m_selection, m_ranges.GetCount() - 1);
}

}  // namespace varnel
