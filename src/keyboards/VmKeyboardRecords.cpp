/*
 * Builds and reads the long-header records of file 1018, one record per keyboard page.
 * EncodeVmPageRecord collects a page's keys by slot, works out which empty slots a larger key
 * covers, and writes seven fields per slot through WriteSlot. DecodeVmPageRecord reads the same
 * fields back into keys. Key types travel as scale codes, translated both ways through the site's
 * key setup, and key texts go through the quoted scale-text coder with the site's rules.
 */
#include "keyboards/VmKeyboardRecords.h"

#include "db/records/ScaleRecordOut.h"
#include "db/text/QuotedScaleText.h"
#include "keyboards/CsvBodyReader.h"
#include "keyboards/VmKeyText.h"

#include <algorithm>
#include <array>

namespace varnel {
namespace {

constexpr std::uint32_t kAlwaysSentPages = 3;
constexpr std::size_t kVmKeyTextMax = 126;
// A quoted text of 199 scale bytes, each at most a 4-character code, its quotes, comma and 0 byte.
constexpr std::size_t kQuotedTextRoom = kMaxVmKeyText * 4 + 8;

struct SlotFields {
    std::uint16_t background = CVmKey::kDefaultBackground;
    std::uint16_t textColour = 0;
    std::uint16_t size = CVmKey::kSingleSize;
    std::uint16_t scaleCode = 0;
    std::uint32_t data = 0;
    std::uint16_t imageId = 0;
};

// Writes the seven slot fields in record order; with no site or an empty text it writes the empty
// quoted field, so empty slots never reach the text coder.
void WriteSlot(RecordFields& f, const SlotFields& slot, const VmRecordSite* site, std::string_view text)
{
    f.CsvNumber(slot.background);
    f.CsvNumber(slot.textColour);
    f.CsvNumber(slot.size);
    f.CsvNumber(slot.scaleCode);
    f.CsvNumber(slot.data);
    if (text.empty() || site == nullptr) {
        f.Text("\"\",");
    } else {
        // Coded whole first: a text the record has no room for refuses the page rather than going cut.
        std::array<char, kQuotedTextRoom> field{};
        const std::size_t written = EncodeQuotedScaleText(site->rules, site->scale, field, text, kMaxVmKeyText);
        if (written > f.Rest().size()) f.Refuse("key text");
        f.Text(std::string_view(field.data(), written), "key text");
    }
    f.CsvNumber(slot.imageId);
}

// The keys of one page by slot; null for an empty slot.
std::array<const CVmKey*, CVmKeyboard::kSlots> PageKeys(const CVmKeyboard& keyboard, std::uint32_t page)
{
    std::array<const CVmKey*, CVmKeyboard::kSlots> keys{};
    // E.g. page index 2 takes key numbers 80 to 119.
    const std::size_t first = std::size_t{page} * CVmKeyboard::kSlots;
    for (const CVmKey& key : keyboard.GetKeys())
        if (key.m_keyNo >= first && key.m_keyNo < first + CVmKeyboard::kSlots) keys[key.m_keyNo - first] = &key;
    return keys;
}

}  // namespace

bool IsVmPageSent(const CVmKeyboard& keyboard, std::uint32_t page)
{
    if (page >= 1 && page <= kAlwaysSentPages) return true;
    if (page == 0 || page > CVmKeyboard::kPages || keyboard.GetKeys().empty()) return false;
    // back() is the highest key number because keys stay sorted: a last key 130 gives 130 / 40 =
    // 3, so pages up to 4 are sent.
    return page - 1 <= keyboard.GetKeys().back().m_keyNo / CVmKeyboard::kSlots;
}

bool EncodeVmPageRecord(const VmRecordSite& site, const CVmKeyboard& keyboard, std::uint32_t page, ScaleRecordOut& out)
{
    // Pages are 1-based here and 0-based in the record, so page 1 is written as index 0.
    const std::uint32_t index = page - 1;
    const auto keys = PageKeys(keyboard, index);
    VmPageSizes sizes{};
    // The sizes of the whole page are gathered first because a slot's cover depends on the slots
    // above it and before it.
    for (std::size_t slot = 0; slot < keys.size(); ++slot) sizes[slot] = keys[slot] ? keys[slot]->m_size : 0;
    const CVmKey& standard = keyboard.m_defaultKey;
    return BuildScaleRecord(out, HeaderKind::Long, kVmKeyboardFile, [&](RecordFields& f) {
        f.CsvNumber(index);
        for (std::size_t slot = 0; slot < keys.size(); ++slot) {
            const CVmKey* key = keys[slot];
            if (key == nullptr) {
                const std::uint16_t size = IsSlotCovered(sizes, slot) ? CVmKey::kCoveredSize : CVmKey::kSingleSize;
                WriteSlot(f, {standard.m_background, standard.m_textColour, size, 0, 0, 0}, nullptr, {});
                continue;
            }
            // A key that uses the default takes the default key's colours and sends no text.
            const CVmKey& colours = key->m_useDefault != 0 ? standard : *key;
            const SlotFields fields{colours.m_background, colours.m_textColour,          key->m_size,
                                    site.setup.ScaleCodeOfType(key->m_type), key->m_data, key->m_imageId};
            WriteSlot(f, fields, &site, key->m_useDefault != 0 ? std::string_view{} : std::string_view(key->m_text));
        }
    });
}

bool EncodeVmClearPageRecord(std::uint32_t page, ScaleRecordOut& out)
{
    return BuildScaleRecord(out, HeaderKind::Long, kVmKeyboardFile, [&](RecordFields& f) {
        f.CsvNumber(page - 1);
        for (std::size_t slot = 0; slot < CVmKeyboard::kSlots; ++slot) WriteSlot(f, {}, nullptr, {});
    });
}

bool DecodeVmPageRecord(const VmRecordSite& site, std::span<const std::uint8_t> body, CVmKeyboard& keyboard)
{
    CsvBodyReader reader(body);
    std::uint32_t page = 0;
    if (!reader.Number(page) || page >= CVmKeyboard::kPages) return false;
    // Only the record of page 0 empties the keyboard; the other pages add to what is already
    // there.
    if (page == 0) keyboard.RemoveAll();
    // A record with fewer than 40 slots leaves the keys of its missing slots as they were.
    for (std::size_t slot = 0; slot < CVmKeyboard::kSlots && !reader.AtEnd(); ++slot) {
        CVmKey key;
        std::uint16_t scaleCode = 0;
        reader.Number(key.m_background);
        reader.Number(key.m_textColour);
        reader.Number(key.m_size);
        reader.Number(scaleCode);
        reader.Number(key.m_data);
        // The buffer is zero-filled and one byte longer than the text limit, so m_text takes the
        // decoded text up to the first zero byte.
        std::array<char, kVmKeyTextMax + 1> text{};
        const std::string_view rest = reader.Rest();
        std::size_t position = 0;
        DecodeQuotedScaleText(site.rules, site.scale, text, rest, position);
        // position is how far the coder read, so the reader moves past the quoted field and on to
        // the image id.
        reader.Position() += position;
        key.m_text = text.data();
        reader.Number(key.m_imageId);
        key.m_type = site.setup.TypeOfScaleCode(scaleCode);
        // E.g. page 2, slot 5 becomes key 85.
        key.m_keyNo = static_cast<std::uint16_t>(page * CVmKeyboard::kSlots + slot);
        // The slot the scale sent says what the key of its number now is.
        if (IsVmKeyBlank(key))
            keyboard.RemoveKey(key.m_keyNo);
        else
            keyboard.SetKey(key);
    }
    return true;
}

}  // namespace varnel
