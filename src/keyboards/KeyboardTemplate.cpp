/*
 * Reads keyboard templates: a version and system type, the default key, then one pair record per
 * cell, each filling an upper key and the lower key one sheet further on. ReadPair decodes one
 * record field by field, cutting texts and face names to the key limits. ImportTemplate writes
 * each cell's keys only after the whole record has been read. ImportTemplateFile loads the whole
 * file into memory and hands it to ImportTemplate.
 */
#include "keyboards/KeyboardTemplate.h"

#include "platform/Archive.h"

#include <algorithm>
#include <array>
#include <vector>

namespace varnel {
namespace {

// Type 2 templates store six rows of 15 records, but the sheet is 11 cells wide.
constexpr std::size_t kType2Rows = 6;
constexpr std::size_t kType2RecordsPerRow = 15;
constexpr std::size_t kType2Width = 11;

// A fixed-size field, cut at the first NUL and at the face name limit.
std::string ReadFaceName(CArchive& ar)
{
    std::array<std::uint8_t, CKbdKey::kFaceNameBytes> bytes{};
    ar.Read(bytes);
    std::string name(bytes.begin(), bytes.end());
    name.resize(std::min(name.find('\0'), CKbdKey::kMaxFaceName));
    return name;
}

std::string ReadText(CArchive& ar)
{
    std::string text;
    ar >> text;
    if (text.size() > CKbdKey::kMaxKeyText) text.resize(CKbdKey::kMaxKeyText);
    return text;
}

// One pair record into the upper and lower key of a cell.
void ReadPair(CArchive& ar, std::uint16_t version, CKbdKey& upper, CKbdKey& lower)
{
    ar >> upper.m_useDefault;
    upper.m_keyText = ReadText(ar);
    lower.m_keyText = ReadText(ar);
    lower.m_useDefault = 0;
    ar >> upper.m_splitKey >> upper.m_bkgColor >> upper.m_drawSplit >> upper.m_justification >>
        lower.m_justification >> upper.m_fontSize >> upper.m_fontWeight;
    upper.m_faceName = ReadFaceName(ar);
    ar >> upper.m_charColor >> upper.m_isStrikeOut >> upper.m_isUnderline >> upper.m_isItalic >> upper.m_linkKey;
    upper.m_charSet = 0;
    if (version > 100) ar >> upper.m_charSet;
    ar >> lower.m_bkgColor >> lower.m_fontSize >> lower.m_fontWeight;
    lower.m_faceName = ReadFaceName(ar);
    ar >> lower.m_charColor >> lower.m_isStrikeOut >> lower.m_isUnderline >> lower.m_isItalic;
    if (version > 100) ar >> lower.m_charSet;
}

}  // namespace

std::size_t TemplateRecordCount(std::uint16_t sysType)
{
    return sysType == 2 ? kType2Rows * kType2RecordsPerRow : kCellsPerSheet;
}

std::size_t TemplateCellOfRecord(std::uint16_t sysType, std::size_t index)
{
    if (sysType != 2) return index;
    // For example, index 20 is row 1, column 5, and goes to cell 16. Index 15 lands on cell 11,
    // the cell that index 11 filled, so the later record wins.
    return std::min(index / kType2RecordsPerRow * kType2Width + index % kType2RecordsPerRow, kCellsPerSheet - 1);
}

bool ImportTemplate(CKeyboard& keyboard, std::span<const std::uint8_t> bytes)
{
    CArchive ar = CArchive::Loading(bytes);
    std::uint16_t version = 0;
    std::uint16_t sysType = 0;
    ar >> version;
    if (!ar.Ok() || version != kTemplateVersion) return false;
    ar >> sysType;
    if (!ar.Ok()) return false;
    keyboard.m_sysType = sysType;
    CKbdKey droppedLower;
    // Only the default key's upper half is kept; its lower half is read and discarded.
    ReadPair(ar, version, keyboard.m_defaultKey, droppedLower);
    for (std::size_t index = 0; index < TemplateRecordCount(sysType); ++index) {
        const std::size_t cell = TemplateCellOfRecord(sysType, index);
        // Copies of the stored keys are taken, so fields the template does not carry, such as
        // meaning and data, keep their values.
        CKbdKey upper = keyboard.m_keys[cell];
        CKbdKey lower = keyboard.m_keys[cell + kCellsPerSheet];
        ReadPair(ar, version, upper, lower);
        // Cells already written stay written.
        if (!ar.Ok()) return false;  // a record cut short changes no key
        keyboard.m_keys[cell] = upper;
        keyboard.m_keys[cell + kCellsPerSheet] = lower;
    }
    return true;
}

bool ImportTemplateFile(CKeyboard& keyboard, IFileSystem& fs, const std::string& path)
{
    Result<std::unique_ptr<IFile>> file = fs.Open(path, FileAccess::Read);
    if (!file) return false;
    const Result<std::uint64_t> length = (*file)->Length();
    if (!length) return false;
    // The file is read whole, and a short read fails the import.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(*length));
    if (!ReadExact(**file, bytes.data(), bytes.size())) return false;
    return ImportTemplate(keyboard, bytes);
}

}  // namespace varnel
