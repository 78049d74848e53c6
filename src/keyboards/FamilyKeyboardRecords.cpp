/*
 * Builds the comma-separated bodies of the index, memo, Tarn and delete records, each through
 * BuildScaleRecord with a long header, and decodes received bodies with CsvBodyReader. Each text
 * goes as one quoted field, quoted by CsvAppendQuoted under the site's character rule and preceded
 * by its mark. Tarn names are cut to CTarnKey::kMaxName before they are joined. Decoders stop
 * where the body ends. IndexKeyTextOf takes the mark off a received key text.
 */
#include "keyboards/FamilyKeyboardRecords.h"

#include "db/records/ScaleRecordOut.h"
#include "db/text/CsvFields.h"
#include "keyboards/CsvBodyReader.h"

#include <string>

namespace varnel {
namespace {

constexpr std::string_view kIndexMark = "\\x0d\\x06";
constexpr std::string_view kNameMark = "\\x0d\\x0d";
// The length of either mark as written in the source, used to skip a whole mark in received text.
constexpr std::size_t kMarkLength = 8;
// The most bytes a received key or page text is read to.
constexpr std::size_t kFamilyKeyTextMax = 19;

// The quoted text is built in a fresh string from position 0, then added as a single field named
// "text".
void QuotedField(RecordFields& f, std::string_view text, const CharRule& chars)
{
    std::string field;
    std::size_t position = 0;
    CsvAppendQuoted(field, position, text, chars);
    f.Text(field, "text");
}

// A name shorter than kMaxName passes whole; substr only caps the length.
std::string_view Cut(std::string_view name) { return name.substr(0, CTarnKey::kMaxName); }

bool IsControlOrDelete(char c) { return static_cast<unsigned char>(c) < 32 || c == 127; }

}  // namespace

bool EncodeIndexKeyboardRecord(const CIndexKeyboard& keyboard, const CharRule& chars, ScaleRecordOut& out)
{
    return BuildScaleRecord(out, HeaderKind::Long, kIndexKeyboardFile, [&](RecordFields& f) {
        // Each key writes five start,end pairs, its trim count and its quoted text: 12 fields per
        // key.
        for (const CIndexKey& key : keyboard.m_keys) {
            for (const CIndexKey::PluRange& range : key.m_ranges) {
                f.CsvNumber(range.start);
                f.CsvNumber(range.end);
            }
            f.CsvNumber(key.m_trimChars);
            QuotedField(f, std::string(kIndexMark) + key.m_text, chars);
        }
    });
}

bool EncodeMemoKeyboardRecord(const CMemoKeyboard& keyboard, ScaleRecordOut& out)
{
    return BuildScaleRecord(out, HeaderKind::Long, kMemoKeyboardFile, [&](RecordFields& f) {
        // As many numbers go as the keyboard holds, which the decoder sets from the market.
        for (const std::uint32_t value : keyboard.m_keys) f.CsvNumber(value);
    });
}

bool EncodeTarnPageRecord(const CTarnKey& page, std::uint32_t pageNo, const CharRule& chars, ScaleRecordOut& out)
{
    return BuildScaleRecord(out, HeaderKind::Long, kIndexKeyboardFile, [&](RecordFields& f) {
        f.CsvNumber(pageNo);
        for (const std::uint32_t value : page.m_keys) f.CsvNumber(value);
        std::string names = std::string(kNameMark) + std::string(Cut(page.m_firstName));
        // The second name and its mark go only when the name is not empty, inside the same quoted
        // field as the first.
        if (!page.m_secondName.empty()) names += std::string(kNameMark) + std::string(Cut(page.m_secondName));
        QuotedField(f, names, chars);
    });
}

bool EncodeKeyboardDeleteRecord(std::uint16_t file, std::uint32_t value, ScaleRecordOut& out)
{
    return BuildScaleRecord(out, HeaderKind::Long, file, [&](RecordFields& f) { f.CsvNumber(value); });
}

std::string IndexKeyTextOf(std::string_view received)
{
    constexpr std::size_t kFifth = 4;
    constexpr std::size_t kShortMark = 5;
    // Text shorter than a mark, or not opening with a backslash, comes back unchanged; an empty
    // text also lands here.
    if (received.size() < kMarkLength || received[0] != '\\') return std::string(received);
    // A full mark arrived: the first 8 bytes go, so a 12-byte text keeps its last 4.
    if (received[kFifth] == '\\') return std::string(received.substr(kMarkLength));
    // A control or delete byte at the fifth position takes off only the first 5 bytes.
    if (IsControlOrDelete(received[kFifth])) return std::string(received.substr(kShortMark));
    return {};
}

void DecodeIndexKeyboardRecord(std::span<const std::uint8_t> body, const CharRule& chars, CIndexKeyboard& keyboard)
{
    CsvBodyReader reader(body);
    for (CIndexKey& key : keyboard.m_keys) {
        // A body that ends early leaves the remaining keys as they were.
        if (reader.AtEnd()) return;
        for (CIndexKey::PluRange& range : key.m_ranges) {
            reader.Number(range.start);
            reader.Number(range.end);
        }
        reader.Number(key.m_trimChars);
        // The text is read only if the body still has a field after the trim count; otherwise the
        // key keeps its old text.
        if (!reader.AtEnd()) key.m_text = IndexKeyTextOf(reader.Text(kFamilyKeyTextMax, chars));
    }
}

void DecodeMemoKeyboardRecord(std::span<const std::uint8_t> body, std::uint16_t market, CMemoKeyboard& keyboard)
{
    // Unlike the index decoder, every key is first reset to 0, so keys beyond the body's end come
    // back as 0 and not as their old values.
    keyboard.m_keys.assign(CMemoKeyboard::KeysOnMarket(market), 0);
    CsvBodyReader reader(body);
    for (std::uint32_t& value : keyboard.m_keys) {
        if (reader.AtEnd()) return;
        reader.Number(value);
    }
}

void DecodeTarnPageRecord(std::span<const std::uint8_t> body, const CharRule& chars, CTarnKeyboard& keyboard)
{
    CsvBodyReader reader(body);
    std::uint32_t pageNo = 0;
    // The page number must read and lie in 1 to kPages, or the whole record is ignored.
    if (!reader.Number(pageNo) || pageNo < 1 || pageNo > CTarnKeyboard::kPages) return;
    CTarnKey& page = keyboard.m_pages[pageNo - 1];
    for (std::uint32_t& value : page.m_keys) {
        if (reader.AtEnd()) return;
        reader.Number(value);
    }
    if (reader.AtEnd()) return;
    const std::string text = reader.Text(kFamilyKeyTextMax, chars);
    std::string* names[] = {&page.m_firstName, &page.m_secondName};
    // Both names are cleared first, so a record carrying only one name empties the second.
    for (std::string* name : names) name->clear();
    std::size_t current = 0;
    for (std::size_t i = 0; i < text.size();) {
        // A mark is found by a backslash with '0' two bytes on and is skipped as 8 bytes. A mark
        // at the very start does not advance the name; each later one moves to the next. Mark
        // "ABC" mark "DEF" gives first name "ABC" and second name "DEF".
        if (text[i] == '\\' && i + 2 < text.size() && text[i + 2] == '0') {
            if (i != 0) ++current;
            i += kMarkLength;
            continue;
        }
        // Text after a third mark is dropped.
        if (current >= std::size(names)) break;
        // Each name is capped at kMaxName characters; the excess is skipped.
        if (names[current]->size() < CTarnKey::kMaxName) *names[current] += text[i];
        ++i;
    }
}

}  // namespace varnel
