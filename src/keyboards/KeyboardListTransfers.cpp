// The keyboard list's keys on the Lumen link and in "PSET" data.
#include "keyboards/KeyboardList.h"

#include "db/text/Bcd.h"
#include "keyboards/KeyGrid.h"
#include "keyboards/KeyboardRecords.h"
#include "platform/ByteOrder.h"

#include <algorithm>
#include <string>

namespace varnel {
namespace {

// A PSET entry is a 2-byte little-endian length word, one byte holding two BCD code digits and
// three bytes holding six BCD data digits.
constexpr std::size_t kPsetEntry = 6;
constexpr std::size_t kPsetRecord = 4;  // an entry without its length word
// System type 0: the PSET data takes its codes and page numbering from this type, whatever the
// keyboard's own type.
constexpr std::uint16_t kOtherTypes = 0;

}  // namespace

// `cell` is the resume point: each call sends the next key from it and leaves it one past that
// key. It returns false once the keyboard has no more keys, or the family takes none.
bool CKeyboardList::GetNextLumenKeyRecord(std::uint16_t family, const CLinkScaleSettings& scale,
                                          const CKeyTypeDef& types, IEventLog& log, std::size_t& cell,
                                          ScaleRecordOut& out) const
{
    // The scale's own keyboard, or the list's only one where its type serves the family.
    const Snapshot keyboards = ForWalk(out);
    const CKeyboard* keyboard = FindIn(*keyboards, scale.m_scaleNo);
    // With several keyboards this second lookup finds nothing new; it only helps where the list
    // holds a single keyboard whose type suits the family.
    if (!keyboard) keyboard = KeyboardOfScale(*keyboards, scale.m_scaleNo, family);
    if (!keyboard) return false;
    for (;;) {
        cell = keyboard->NextKeyCell(cell);
        if (cell >= kKeyCells) return false;
        const std::size_t at = cell++;
        if (EncodeLumenKeyRecord(family, *keyboard, types, at, out)) return true;
        if (out.refusedField.empty()) return false;
        // The refusal is logged and cleared, and the loop goes on with the next cell.
        LogRefusedRecord(log, scale.m_name, static_cast<std::uint32_t>(at), out.refusedField);
        out.refusedField = {};
    }
}

bool CKeyboardList::ImportKeyRecord(std::uint16_t scaleId, const CKeyTypeDef& types, const CKeyboard& layout6,
                                    std::span<const std::uint8_t> record)
{
    const std::optional<ReceivedKey> received = DecodeLumenKeyRecord(types, record);
    if (!received) return false;
    // A scale without a keyboard gets a fresh one laid out as type 6 from `layout6`, handed to
    // ChangeKeyboard along with the edit.
    std::optional<CKeyboard> fresh;
    if (!Find(scaleId)) {
        fresh.emplace();
        fresh->LoadDefaultLayout(6, layout6);
    }
    return ChangeKeyboard(scaleId, std::move(fresh), [&](CKeyboard& keyboard) {
        CKbdKey& key = keyboard.m_keys[received->cell];
        // A code that names no meaning leaves the key's type as it was; the key's data is replaced
        // in every case.
        if (received->type) key.m_type = *received->type;
        key.m_data = received->data;
        return true;
    });
}

// Writes one entry per key cell of the keyboard's type and returns the bytes written, or 0 when no
// keyboard has that number. Entries stop when `out` cannot hold another whole one: 100 bytes take
// 16 entries (96 bytes), and the remaining keys are left out.
std::size_t CKeyboardList::ExportPsetRecords(std::uint16_t number, const CKeyTypeDef& types,
                                             std::span<std::uint8_t> out) const
{
    const Ptr keyboard = Find(number);
    if (!keyboard) return 0;
    std::size_t written = 0;
    for (std::size_t cell = 0; cell < kKeyCells && written + kPsetEntry <= out.size(); ++cell) {
        if (!IsKeyCell(keyboard->m_sysType, cell)) continue;
        const CKbdKey& key = keyboard->m_keys[cell];
        const std::span<std::uint8_t> entry = out.subspan(written, kPsetEntry);
        // The length word is 6, the entry's whole size including the word itself.
        StoreLe16(entry.data(), kPsetEntry);
        // A code or data too wide for its digits goes as an empty key: cut, it would be another key's
        // value, and left out, every later key would land one place early.
        if (!PackBcd(entry.subspan(2, 1), types.GetKeyTypeCode(kOtherTypes, key.m_type), 2) ||
            !PackBcd(entry.subspan(3, 3), key.m_data, 6))
            std::ranges::fill(entry.subspan(2), std::uint8_t{0});
        written += kPsetEntry;
    }
    return written;
}

// Replaces keyboard `number` with a fresh type-0 layout. ImportPsetKey refuses keys for any number
// that has no keyboard, so this or an existing keyboard must come first.
void CKeyboardList::StartPsetKeyboard(std::uint16_t number, const CKeyboard& layout)
{
    auto keyboard = std::make_shared<CKeyboard>();
    keyboard->LoadDefaultLayout(kOtherTypes, layout);
    SetKeyboard(number, std::move(keyboard));
}

bool CKeyboardList::ImportPsetKey(std::uint16_t number, const CKeyTypeDef& types,
                                  std::span<const std::uint8_t> record, std::uint16_t address)
{
    // `record` is an entry without its length word: the code byte, then three data bytes.
    if (!Find(number) || record.size() < kPsetRecord) return false;
    const std::string code = UnpackBcdDigits(record.first(1), 2);
    const std::string data = UnpackBcdDigits(record.subspan(1, 3), 6);
    const auto isDigit = [](char digit) { return digit >= '0' && digit <= '9'; };
    // A single nibble above 9, in either the code or the data, rejects the whole record.
    if (!std::ranges::all_of(code, isDigit) || !std::ranges::all_of(data, isDigit)) return false;
    // `address` counts from 0 and page positions count from 1, so address 0 is position 1.
    const std::size_t cell = PageKeyCell(std::size_t{address} + 1, kOtherTypes);
    // Returning true lets an import go on past a position that has no cell.
    if (cell >= kKeyCells) return true;  // no cell of a keyboard
    return ChangeKeyboard(number, std::nullopt, [&](CKeyboard& keyboard) {
        CKbdKey& key = keyboard.m_keys[cell];
        if (const std::optional<std::uint8_t> type =
                types.FindKeyTypeByCode(kOtherTypes, static_cast<std::uint8_t>(std::stoul(code))))
            key.m_type = *type;
        key.m_data = static_cast<std::uint32_t>(std::stoul(data));
        return true;
    });
}

}  // namespace varnel
