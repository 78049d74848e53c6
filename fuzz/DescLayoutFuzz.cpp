// Any text laid out as a description under any market, font, style, label width, label dots and output
// limit, continued, and cut into fixed blocks: never a write past the limit, always a 0 byte behind the
// text, the length that is returned.
#include "FuzzRequire.h"

#include "db/text/ScaleFontList.h"
#include "db/text/WrapDescText.h"
#include "tools/ImportDescText.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using varnel::fuzz::Require;

constexpr std::size_t kGuard = 16;
constexpr char kGuardByte = '\x5A';
constexpr std::uint16_t kMarkets[] = {varnel::MarketUsa, varnel::MarketThailand, varnel::MarketHongKong,
                                      varnel::MarketChina, varnel::MarketTaiwan};

varnel::CScaleFont Font(char code, std::uint16_t width)
{
    varnel::CScaleFont font;
    font.m_code = static_cast<std::uint8_t>(code);
    font.m_charWidth = width;
    return font;
}

// The buffer's text is terminated where the limit allows, its length is the one returned, and the
// bytes behind the limit are untouched.
void CheckOutput(const std::vector<char>& buffer, std::size_t limit, std::size_t length)
{
    for (std::size_t i = limit; i < buffer.size(); ++i) Require(buffer[i] == kGuardByte);
    if (limit == 0) return Require(length == 0);
    Require(length < limit && buffer[length] == '\0');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 6) return 0;
    varnel::CGeneralSetup setup;
    setup.m_market = kMarkets[data[0] % std::size(kMarkets)];
    const varnel::TextRules text = varnel::TextRules::Of(setup, (data[0] & 0x80) != 0);
    const varnel::CScaleFontList fonts(std::vector<varnel::CScaleFont>{Font('1', data[1] % 32), Font('2', 24)});
    const varnel::DescLayoutRules rules{text, fonts, static_cast<std::uint16_t>(data[2] * 4)};
    const char font = static_cast<char>('0' + data[3] % 10);
    const char style = static_cast<char>(data[3] & 0x80 ? '1' + data[3] % 4 : 0);
    const auto labelWidth = static_cast<std::uint16_t>(data[4] % 80);
    const std::size_t limit = data[5];
    const std::string input(reinterpret_cast<const char*>(data) + 6, size - 6);

    std::vector<char> buffer(limit + kGuard, kGuardByte);
    const std::span<char> out(buffer.data(), limit);
    const std::size_t length = varnel::WrapDescTextStyled(font, style, labelWidth, limit, out, input, rules);
    CheckOutput(buffer, limit, length);
    const std::size_t appended = varnel::AppendDescText(font, labelWidth, limit, out, input, rules);
    CheckOutput(buffer, limit, appended);
    Require(appended >= length);

    const varnel::CDefLineFont lineFonts;
    const varnel::ImportDescSite site{rules, lineFonts, 2};
    const varnel::FixedBlockDesc fixed =
        varnel::BuildFixedBlockDescription(input, (data[0] & 0x40) != 0, labelWidth, input, site);
    Require(fixed.desc.size() < 2050 && fixed.desc.find('\0') == std::string::npos);
    const std::string_view view = input;
    const varnel::ImportDescLine line{view.substr(0, 1), view.substr(std::min<std::size_t>(1, view.size()), 1), view};
    const varnel::LineDescOptions options{true, true, true, (data[0] & 0x20) != 0, labelWidth};
    if (const auto desc = varnel::BuildLineDescription({&line, 1}, options, input, site)) Require(desc->size() < 2050);
    return 0;
}
