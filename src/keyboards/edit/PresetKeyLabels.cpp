// The labels of the family-9 preset key grids.
#include "keyboards/edit/PresetKeyLabels.h"

#include "db/plu/PluDefTb.h"
#include "keyboards/TarnKeyboard.h"
#include "platform/TextFormat.h"

#include <algorithm>

namespace varnel {
namespace {

constexpr std::uint16_t kMarketTaiwan = 10;
constexpr std::size_t kIndexLine = 8;
constexpr std::size_t kMemoName = 40;
constexpr std::size_t kTarnPiece = 8;  // a line break goes before a run's 8th character, then every 8th
constexpr std::size_t kTarnLabel = 47;

}  // namespace

std::string IndexKeyLabel(std::string_view text, std::uint16_t market)
{
    if (market == kMarketTaiwan) return std::string(text);
    // The blank is sought only within the first 8 characters. A blank at position 0 does not
    // count, so the first line is never empty. Example: "Red Apples Fresh" has its last blank in
    // "Red Appl" at 3, giving "Red" over "Apples F".
    const std::size_t blank = text.substr(0, kIndexLine).rfind(' ');
    const bool atBlank = blank != std::string_view::npos && blank >= 1;
    // Without a usable blank the text is cut hard: "Cucumbers" gives "Cucumber" over "s".
    const std::size_t firstEnd = atBlank ? blank : std::min(kIndexLine, text.size());
    const std::string_view second = text.substr(atBlank ? blank + 1 : firstEnd).substr(0, kIndexLine);
    std::string label(text.substr(0, firstEnd));
    // A text that fits the first line gets no line break.
    if (!second.empty()) (label += '\n') += second;
    return label;
}

std::string MemoKeyLabel(std::size_t keyNumber, std::string_view pluName)
{
    return FormatText("#%zu\n", keyNumber) + std::string(pluName.substr(0, kMemoName));
}

std::string TarnPageLabel(const CTarnKey& page) { return page.m_firstName + '\n' + page.m_secondName; }

std::string TarnKeyLabel(std::uint32_t pluNumber, const std::optional<std::string>& pluName)
{
    if (pluNumber == 0) return {};
    const std::string whole = pluName ? FormatText("PLU %u\n%s", static_cast<unsigned>(pluNumber), pluName->c_str())
                                      : FormatText("PLU %u", static_cast<unsigned>(pluNumber));
    std::string label;
    std::size_t run = 0;
    // run counts the characters since the last blank or line break. When it reaches 8, a break
    // goes before that character and the count restarts at 0 without it, so the first piece has 7
    // characters and later ones 8: "ABCDEFGHIJ" becomes "ABCDEFG\nHIJ".
    for (const char ch : whole) {
        if (ch == ' ' || ch == '\n') {
            run = 0;
        } else if (++run == kTarnPiece) {
            label += '\n';
            run = 0;
        }
        label += ch;
    }
    // The cut comes after the breaks are inserted, so the inserted line breaks count toward the
    // 47.
    return label.substr(0, kTarnLabel);
}

std::optional<std::string> FindPluName(const CPluDefTb* plus, std::uint32_t pluNumber)
{
    // A record that is not a CPluDefRec counts as not found.
    const auto* plu = plus != nullptr ? dynamic_cast<const CPluDefRec*>(plus->FindRecord(pluNumber)) : nullptr;
    if (plu == nullptr) return std::nullopt;
    return std::string(plu->Get(PluCol::Name));
}

}  // namespace varnel
