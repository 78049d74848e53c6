// The font list of a general setup and the choice of its font set.
#include "db/text/ScaleFontList.h"

#include "db/text/DefLineFont.h"
#include "db/text/ScaleFontSets.h"

#include <algorithm>

namespace varnel {
namespace {
constexpr std::uint16_t kCharSizePastEnd = 9;
constexpr std::uint16_t kLinePitchPastEnd = 14;

// Family 7 is left out, so its fonts keep their own line limits.
bool TakesSetupLineLimit(std::uint16_t family) { return family == 6 || (family >= 8 && family <= 12); }
}  // namespace

// The checks run in priority order. Korean font mode beats every market, and Thailand beats family
// 9. Family 9 is tested before the China test, so China with family 9 gets set 6 while China with
// family 8 gets set 3. Only set 0 carries the series number.
ScaleFontSetChoice ChooseScaleFontSet(const CGeneralSetup& setup)
{
    const std::uint16_t family = setup.m_defaultScaleFamily;
    const std::uint16_t market = setup.m_market;
    const bool family6Or8 = family == 6 || family == 8;
    if (setup.IsKoreanFontMode()) return {7, 0};
    if (market == MarketThailand) return {4, 0};
    if (family == 9) return {market == MarketTaiwan ? 5 : 6, 0};
    if (market == MarketHongKong || market == MarketTaiwan) return {3, 0};
    if (market == MarketChina) return {family6Or8 ? 3 : 2, 0};
    if (family >= 10 && family <= 12) return {6, 0};
    if (family6Or8) return {1, 0};
    return {0, setup.m_seriesNumber};
}

CScaleFontList ScaleFontListOf(const CGeneralSetup& setup)
{
    const ScaleFontSetChoice choice = ChooseScaleFontSet(setup);
    CScaleFontList list;
    list.Build(setup, choice.fontSet, choice.series);
    return list;
}

void CScaleFontList::Build(const CGeneralSetup& setup, int fontSet, int series)
{
    // The vector is replaced as a whole, so fonts from an earlier setup never remain.
    m_fonts = MakeScaleFontSet(setup, fontSet, series);
}

const CScaleFont* CScaleFontList::Find(std::size_t position) const
{
    // Every position reader goes through this lookup, so an out-of-range position yields nullptr
    // and a default. GetAt, by contrast, throws through std::vector::at.
    return position < m_fonts.size() ? &m_fonts[position] : nullptr;
}

std::size_t CScaleFontList::FindIndex(std::uint8_t code) const
{
    const auto found =
        std::find_if(m_fonts.begin(), m_fonts.end(), [code](const CScaleFont& f) { return f.m_code == code; });
    // A code that is not found gives the same 0 as a match at position 0. IsScaleFontAvailable
    // tells the two apart.
    return found != m_fonts.end() ? static_cast<std::size_t>(found - m_fonts.begin()) : 0;
}

bool CScaleFontList::IsScaleFontAvailable(std::uint8_t code) const
{
    return std::any_of(m_fonts.begin(), m_fonts.end(), [code](const CScaleFont& f) { return f.m_code == code; });
}

bool CScaleFontList::IsUpperCaseOnly(std::size_t position) const
{
    const CScaleFont* font = Find(position);
    // A missing font counts as upper-case only, so past the end an editor's letters are not
    // treated as free to be lower case.
    return font == nullptr || font->m_flags[CScaleFont::kUpperCaseOnlyFlag] != 0;
}

bool CScaleFontList::GetLayoutFlag(std::size_t position) const
{
    const CScaleFont* font = Find(position);
    return font == nullptr || font->m_flags[CScaleFont::kLayoutFlag] != 0;
}

std::uint16_t CScaleFontList::GetCharSize(std::size_t position, bool height) const
{
    const CScaleFont* font = Find(position);
    if (font == nullptr) return kCharSizePastEnd;
    return height ? font->m_charHeight : font->m_charWidth;
}

std::uint16_t CScaleFontList::GetLinePitch(std::size_t position) const
{
    const CScaleFont* font = Find(position);
    return font != nullptr ? font->m_linePitch : kLinePitchPastEnd;
}

std::uint16_t CScaleFontList::GetLineLimit(std::size_t position, std::uint16_t defaultFamily,
                                           std::uint16_t setupLineLimit) const
{
    const CScaleFont* font = Find(position);
    // The setup limit wins for those families even when the font exists.
    if (font == nullptr || TakesSetupLineLimit(defaultFamily)) return setupLineLimit;
    return font->m_lineLimit;
}

std::uint8_t CScaleFontList::GetCode(std::size_t position) const
{
    // The emptiness check must come first, because front() on an empty vector is undefined.
    if (m_fonts.empty()) return '0';
    const CScaleFont* font = Find(position);
    // A position past the end falls back to the first font's code, not to '0'.
    return font != nullptr ? font->m_code : m_fonts.front().m_code;
}

std::uint8_t CScaleFontList::GetDefaultLineCode(const CDefLineFont& lineFonts, std::uint16_t textKind,
                                                 std::uint16_t line) const
{
    // The line font from CDefLineFont is used as a list position, so a value past the list's end
    // gives the first font's code.
    return GetCode(lineFonts.GetLineFont(textKind, line));
}

}  // namespace varnel
