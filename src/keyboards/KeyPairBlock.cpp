/*
 * Packs two keys, upper then lower, into the fixed 208-byte block and unpacks them the same way.
 * WriteLevel and ReadLevel share one set of offset constants, so the two directions mirror each
 * other. Multi-byte fields go through the little-endian helpers.
 */
#include "keyboards/KeyPairBlock.h"

#include "platform/ByteOrder.h"

#include <algorithm>
#include <string>

namespace varnel {
namespace {

constexpr std::size_t kKeyNo = 0;
constexpr std::size_t kType = 1;
constexpr std::size_t kData = 4;
constexpr std::size_t kUseDefault = 8;
constexpr std::size_t kSplitKey = 9;
constexpr std::size_t kDrawSplit = 10;
constexpr std::size_t kIsStrikeOut = 12;
constexpr std::size_t kIsUnderline = 13;
constexpr std::size_t kIsItalic = 14;
constexpr std::size_t kCharSet = 15;
constexpr std::size_t kJustification = 16;
constexpr std::size_t kFontSize = 18;
constexpr std::size_t kFontWeight = 20;
constexpr std::size_t kFaceName = 22;
constexpr std::size_t kLinkKey = 54;
constexpr std::size_t kKeyText = 56;
constexpr std::size_t kKeyTextBytes = 40;
constexpr std::size_t kBkgColor = 96;
constexpr std::size_t kCharColor = 100;

void WriteText(std::uint8_t* field, const std::string& text, std::size_t fieldBytes)
{
    // Copies at most fieldBytes - 1 bytes and writes no terminator; the NUL padding comes from the
    // block that WriteKeyPairBlock zeroes. A 45-character key text keeps only its first 39.
    std::copy_n(text.begin(), std::min(text.size(), fieldBytes - 1), field);
}

// The text up to its NUL, never past the field's last byte, which stands for the terminator.
std::string ReadText(const std::uint8_t* field, std::size_t fieldBytes)
{
    // The search stops before the field's last byte, so a field with no NUL yields 39 key-text
    // characters whatever that byte holds.
    const std::uint8_t* end = std::find(field, field + fieldBytes - 1, std::uint8_t{0});
    return {field, end};
}

void WriteLevel(std::uint8_t* p, const CKbdKey& key)
{
    // Bytes 2 and 3 are never written and keep the block's zeros.
    p[kKeyNo] = key.m_keyNo;
    p[kType] = key.m_type;
    StoreLe32(p + kData, key.m_data);
    p[kUseDefault] = key.m_useDefault;
    p[kSplitKey] = key.m_splitKey;
    StoreLe16(p + kDrawSplit, key.m_drawSplit);
    p[kIsStrikeOut] = key.m_isStrikeOut;
    p[kIsUnderline] = key.m_isUnderline;
    p[kIsItalic] = key.m_isItalic;
    p[kCharSet] = key.m_charSet;
    StoreLe16(p + kJustification, key.m_justification);
    StoreLe16(p + kFontSize, key.m_fontSize);
    StoreLe16(p + kFontWeight, key.m_fontWeight);
    WriteText(p + kFaceName, key.m_faceName, CKbdKey::kFaceNameBytes);
    StoreLe16(p + kLinkKey, key.m_linkKey);
    WriteText(p + kKeyText, key.m_keyText, kKeyTextBytes);
    StoreLe32(p + kBkgColor, key.m_bkgColor);
    StoreLe32(p + kCharColor, key.m_charColor);
}

CKbdKey ReadLevel(const std::uint8_t* p)
{
    CKbdKey key;
    key.m_keyNo = p[kKeyNo];
    key.m_type = p[kType];
    key.m_data = LoadLe32(p + kData);
    key.m_useDefault = p[kUseDefault];
    key.m_splitKey = p[kSplitKey];
    key.m_drawSplit = LoadLe16(p + kDrawSplit);
    key.m_isStrikeOut = p[kIsStrikeOut];
    key.m_isUnderline = p[kIsUnderline];
    key.m_isItalic = p[kIsItalic];
    key.m_charSet = p[kCharSet];
    key.m_justification = LoadLe16(p + kJustification);
    key.m_fontSize = LoadLe16(p + kFontSize);
    key.m_fontWeight = LoadLe16(p + kFontWeight);
    key.m_faceName = ReadText(p + kFaceName, CKbdKey::kFaceNameBytes);
    key.m_linkKey = LoadLe16(p + kLinkKey);
    key.m_keyText = ReadText(p + kKeyText, kKeyTextBytes);
    key.m_bkgColor = LoadLe32(p + kBkgColor);
    key.m_charColor = LoadLe32(p + kCharColor);
    return key;
}

}  // namespace

KeyPairBlock WriteKeyPairBlock(const CKbdKey& upper, const CKbdKey& lower)
{
    // Zeroing the whole block gives the gap at offsets 2 and 3 and the NUL padding of both texts.
    KeyPairBlock block{};
    WriteLevel(block.data(), upper);
    WriteLevel(block.data() + kKeyLevelBlockSize, lower);
    return block;
}

std::optional<std::array<CKbdKey, 2>> ReadKeyPairBlock(std::span<const std::uint8_t> block)
{
    // Any other size is refused before reading, so ReadLevel's fixed offsets stay inside the span.
    if (block.size() != kKeyPairBlockSize) return std::nullopt;
    return std::array<CKbdKey, 2>{ReadLevel(block.data()), ReadLevel(block.data() + kKeyLevelBlockSize)};
}

}  // namespace varnel
