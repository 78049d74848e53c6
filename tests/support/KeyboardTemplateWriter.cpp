/*
 * Serializes a keyboard into template bytes: the version and system type, then the default key,
 * then one record for each template cell. Each record pairs a key's upper face with the lower face
 * one sheet further on, in the field order the reader expects.
 */
#include "support/KeyboardTemplateWriter.h"

#include "keyboards/KeyboardTemplate.h"
#include "platform/Archive.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

namespace varnel::test {
namespace {

void WriteFaceName(CArchive& ar, const std::string& name)
{
    std::array<std::uint8_t, CKbdKey::kFaceNameBytes> bytes{};
    // Names are cut to kMaxFaceName bytes and the rest of the fixed field stays zero, so every
    // face name takes kFaceNameBytes bytes.
    std::copy_n(name.begin(), std::min(name.size(), CKbdKey::kMaxFaceName), bytes.begin());
    ar.Write(bytes);
}

void WritePair(CArchive& ar, const CKbdKey& upper, const CKbdKey& lower)
{
    // Upper and lower fields interleave; the lower key's m_useDefault, m_splitKey, m_drawSplit and
    // m_linkKey are never written.
    ar << upper.m_useDefault << std::string_view(upper.m_keyText) << std::string_view(lower.m_keyText)
       << upper.m_splitKey << upper.m_bkgColor << upper.m_drawSplit << upper.m_justification << lower.m_justification
       << upper.m_fontSize << upper.m_fontWeight;
    WriteFaceName(ar, upper.m_faceName);
    ar << upper.m_charColor << upper.m_isStrikeOut << upper.m_isUnderline << upper.m_isItalic << upper.m_linkKey
       << upper.m_charSet << lower.m_bkgColor << lower.m_fontSize << lower.m_fontWeight;
    WriteFaceName(ar, lower.m_faceName);
    ar << lower.m_charColor << lower.m_isStrikeOut << lower.m_isUnderline << lower.m_isItalic << lower.m_charSet;
}

}  // namespace

std::vector<std::uint8_t> WriteTemplate(const CKeyboard& keyboard)
{
    CArchive ar = CArchive::Storing();
    ar << kTemplateVersion << keyboard.m_sysType;
    // The default key is paired with a blank CKbdKey, so its lower fields go out as a
    // default-constructed key's.
    WritePair(ar, keyboard.m_defaultKey, CKbdKey{});
    for (std::size_t index = 0; index < TemplateRecordCount(keyboard.m_sysType); ++index) {
        const std::size_t cell = TemplateCellOfRecord(keyboard.m_sysType, index);
        WritePair(ar, keyboard.m_keys[cell], keyboard.m_keys[cell + kCellsPerSheet]);
    }
    return ar.TakeBytes();
}

}  // namespace varnel::test
