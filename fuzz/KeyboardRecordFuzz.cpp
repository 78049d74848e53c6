// Any bytes as keys a scale or a file sends: a Lumen key record, a "PSET" key record, a keyboard
// template and an old database's preset page. A template is read as far as it goes and never beyond. A record the
// readers take lands in a cell of the keyboard and nowhere else, and a Lumen key read goes back to a
// scale of family 0 in a body that reads back to the same cell and data; a record they refuse leaves
// the keyboard as it was.
#include "FuzzRequire.h"

#include "keyboards/KeyGrid.h"
#include "keyboards/KeyboardList.h"
#include "keyboards/KeyboardRecords.h"
#include "keyboards/KeyboardTableRows.h"
#include "keyboards/KeyboardTemplate.h"
#include "support/KeyboardTemplateWriter.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

namespace {

using varnel::fuzz::Require;

bool SameKeys(const varnel::CKeyboard& a, const varnel::CKeyboard& b)
{
    for (std::size_t i = 0; i < varnel::kKeyCells; ++i)
        if (a.m_keys[i].m_type != b.m_keys[i].m_type || a.m_keys[i].m_data != b.m_keys[i].m_data) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2) return 0;
    varnel::CKeyTypeDef types;
    for (std::size_t t = 0; t < varnel::CKeyTypeDef::kMeanings; ++t) {
        types.m_tables[varnel::CKeyTypeDef::Type6][t] = static_cast<std::uint8_t>(t);
        types.m_tables[varnel::CKeyTypeDef::OtherTypes][t] = static_cast<std::uint8_t>(t);
    }
    const std::uint16_t address = static_cast<std::uint16_t>(data[0] | (data[1] & 0x01) << 8);
    const std::span record(data + 2, size - 2);

    varnel::CKeyboardList list;
    const varnel::CKeyboard layout;
    if (list.ImportKeyRecord(4, types, layout, record)) {
        const std::optional<varnel::ReceivedKey> key = varnel::DecodeLumenKeyRecord(types, record);
        Require(key && key->cell < varnel::kKeyCells);
        const varnel::CKeyboard& keyboard = *list.Find(4);
        std::array<std::uint8_t, 64> buffer{};
        varnel::ScaleRecordOut out{buffer};
        if (varnel::EncodeLumenKeyRecord(0, keyboard, types, key->cell, out)) {
            const std::optional<varnel::ReceivedKey> again =
                varnel::DecodeLumenKeyRecord(types, std::span(buffer).first(out.length));
            Require(again && again->cell == key->cell && again->data == key->data);
        } else {
            Require(!out.refusedField.empty());
        }
    } else {
        Require(list.Find(4) == nullptr);
    }

    list.StartPsetKeyboard(9, layout);
    const varnel::CKeyboard before = *list.Find(9);
    if (!list.ImportPsetKey(9, types, record, address)) Require(SameKeys(before, *list.Find(9)));
    std::array<std::uint8_t, 1056> pset{};
    Require(list.ExportPsetRecords(9, types, pset) <= pset.size());

    varnel::CKeyboard templated;
    if (varnel::ImportTemplate(templated, record)) {
        varnel::CKeyboard again;
        Require(varnel::ImportTemplate(again, varnel::test::WriteTemplate(templated)));
    }

    // The same bytes as a preset page of an old database: it converts within its row, and each key
    // makes a whole text record for a scale of families 0 to 5 or is refused with its field named.
    varnel::CKbdPresetPageRec page;
    const std::size_t stored = std::min(record.size(), varnel::CKbdPresetPageRec::kOldSize);
    std::copy_n(record.begin(), stored, page.GetData());
    page.SetHeader(6, static_cast<std::uint16_t>(stored), static_cast<std::uint16_t>(stored), 1);
    page.ConvertOldLayout();
    Require(page.GetLength() == varnel::CKbdPresetPageRec::kSize);
    for (std::size_t i = 0; i < varnel::CKbdPresetPageRec::kKeys; ++i) {
        const varnel::PageKey key{static_cast<std::uint8_t>(i + 1), page.GetMeaning(i), page.GetKeyData(i)};
        for (std::uint16_t family = 0; family <= 5; ++family) {
            std::array<std::uint8_t, 64> buffer{};
            varnel::ScaleRecordOut out{buffer};
            const varnel::KeyboardRecordSite site{family, static_cast<std::uint16_t>(address % 3), false};
            if (varnel::EncodePageKeyRecord(site, page.GetSysType(), types, 1, key, out))
                Require(out.length >= 10 && out.length <= 14);
        }
    }
    return 0;
}
