// Any bytes as a family keyboard record a scale or a Data Save file sends: a memo, index, Tarn or VM
// record of a family-9 or family-11 scale in or outside the USA (the first byte chooses). The readers
// stop where the bytes end; what they keep stays within the keyboard's shape: a memo keyboard the
// market's number of keys, index texts and Tarn names within what the scale sends back, VM keys on the
// keyboard's 100 pages in ascending number with none blank. A VM page read goes back to the scale as a
// record that reads back under the same rules.
#include "FuzzRequire.h"

#include "db/site/GeneralSetup.h"
#include "keyboards/FamilyKeyboardLists.h"
#include "keyboards/VmKeyboardRecords.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

namespace {

using varnel::fuzz::Require;

void CheckVmKeyboard(const varnel::CVmKeyboard& keyboard)
{
    const auto& keys = keyboard.GetKeys();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        Require(keys[i].m_keyNo < varnel::CVmKeyboard::kPages * varnel::CVmKeyboard::kSlots);
        Require(!varnel::IsVmKeyBlank(keys[i]));
        Require(i == 0 || keys[i - 1].m_keyNo < keys[i].m_keyNo);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1) return 0;
    const std::uint8_t choice = data[0];
    const std::span<const std::uint8_t> record(data + 1, size - 1);

    varnel::CLinkScaleSettings scale;
    scale.m_scaleNo = 3;
    scale.m_scaleType = (choice & 1) != 0 ? 11 : 9;
    varnel::TextRules rules;
    rules.market = (choice & 2) != 0 ? varnel::MarketUsa : varnel::MarketTaiwan;
    const varnel::FamilyKeyboardSite site{scale, rules};
    varnel::CVmKeySetup setup;
    setup.m_keyTypes[1] = std::make_unique<varnel::CVmKeyType>("PLU", 21, 1);
    varnel::FamilyKeyboards lists;

    const bool memoKind = (choice & 4) != 0;
    switch (varnel::PresetKeyboardOf(memoKind, site)) {
    case varnel::PresetKeyboard::Memo: {
        Require(lists.memo.ImportRecord(site, record));
        Require(lists.memo.Find(3)->m_keys.size() == varnel::CMemoKeyboard::KeysOnMarket(rules.market));
        break;
    }
    case varnel::PresetKeyboard::Index: {
        Require(lists.index.ImportRecord(site, record));
        for (const varnel::CIndexKey& key : lists.index.Find(3)->m_keys) Require(key.m_text.size() <= 19);
        break;
    }
    case varnel::PresetKeyboard::Tarn: {
        Require(lists.tarn.ImportRecord(site, record));
        for (const varnel::CTarnKey& page : lists.tarn.Find(3)->m_pages)
            Require(page.m_firstName.size() <= 8 && page.m_secondName.size() <= 8);
        break;
    }
    case varnel::PresetKeyboard::Vm: {
        Require(lists.vm.ImportRecord(site, setup, record));
        const varnel::CVmKeyboard& keyboard = *lists.vm.Find(3);
        CheckVmKeyboard(keyboard);
        if (keyboard.GetKeys().empty()) break;
        // The page of the first key, sent and read back into a keyboard of its own.
        const std::uint32_t page = keyboard.GetKeys().front().m_keyNo / varnel::CVmKeyboard::kSlots;
        std::array<std::uint8_t, 16384> buffer{};
        varnel::ScaleRecordOut out{buffer};
        const varnel::VmRecordSite vmSite{scale, rules, setup};
        if (!varnel::EncodeVmPageRecord(vmSite, keyboard, page + 1, out)) break;
        varnel::CVmKeyboard back;
        Require(varnel::DecodeVmPageRecord(vmSite, std::span(buffer).subspan(8, out.length - 8), back));
        CheckVmKeyboard(back);
        break;
    }
    }
    return 0;
}
