// Any bytes as a key another program put on the clipboard: refused unless the block is 208 bytes,
// else read within its fields and pasted onto a key of a sheet of each system type, which keeps its
// own number and is joined only where the sheet allows; never a crash or an over-read.
#include "FuzzRequire.h"
#include "keyboards/KeyPairBlock.h"
#include "keyboards/KeyTypeDef.h"
#include "keyboards/KeyboardList.h"
#include "keyboards/edit/KbdViewForm.h"
#include "platform/SharedValue.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace varnel;
    if (size < 1) return 0;
    // Copied so that a read past the block's end is one past an allocation of its own size.
    const std::vector<std::uint8_t> block(data + 1, data + size);
    const auto keys = ReadKeyPairBlock(block);
    fuzz::Require(keys.has_value() == (block.size() == kKeyPairBlockSize));
    if (keys) {
        for (const CKbdKey& key : *keys)
            fuzz::Require(key.m_keyText.size() <= CKbdKey::kMaxKeyText && key.m_faceName.size() <= CKbdKey::kMaxFaceName);
        // What was read writes as a block that reads back to the same keys.
        const KeyPairBlock written = WriteKeyPairBlock((*keys)[0], (*keys)[1]);
        const auto again = ReadKeyPairBlock(written);
        fuzz::Require(again && WriteKeyPairBlock((*again)[0], (*again)[1]) == written);
    }

    static constexpr std::array<std::uint16_t, 5> kSysTypes{0, 2, 6, 8, 12};
    const std::uint16_t sysType = kSysTypes[data[0] % kSysTypes.size()];
    CKeyboardList keyboards;
    auto keyboard = std::make_unique<CKeyboard>();
    keyboard->m_sysType = sysType;
    keyboards.SetKeyboard(1, std::move(keyboard));
    const SharedValue<CKeyTypeDef> keyTypes;
    std::map<std::uint16_t, CKeyboard> layouts;
    KbdViewSite site{keyboards, keyTypes, [&layouts](std::uint16_t type) -> CKeyboard& { return layouts[type]; },
                     [](std::uint16_t) { return std::optional<std::uint16_t>(); }, 0, 0,
                     [](std::uint16_t proposed) { return std::optional(proposed); },
                     [](std::uint16_t) { return true; }, [] { return true; }, [](std::uint16_t) { return true; }};
    KbdViewForm form(std::move(site), {std::nullopt, 1});
    fuzz::Require(form.Load());
    const KeysheetGeometry& sheet = form.GetGeometry();
    const std::size_t places = sheet.Rows() * sheet.Columns() + (sheet.HasExtraKey() ? 1 : 0);
    form.SetFocus(data[0] / kSysTypes.size() % places);
    const std::size_t focus = form.GetFocus();
    const std::uint8_t keyNo = form.KeyAt(focus, 0).m_keyNo;
    fuzz::Require(form.PasteKey(block) == keys.has_value());
    fuzz::Require(form.IsModified() == keys.has_value());
    fuzz::Require(form.KeyAt(focus, 0).m_keyNo == keyNo && form.KeyAt(focus, 1).m_keyNo == keyNo + 120);
    const std::uint16_t link = form.KeyAt(focus, 0).m_linkKey;
    if (link != 0) {
        fuzz::Require(form.CanJoin(focus, link));
        const std::size_t covered = focus + (link == 1 ? 1 : sheet.Columns());
        fuzz::Require(form.FindJoinOwner(covered) == focus && form.KeyAt(covered, 0).m_type == form.KeyAt(focus, 0).m_type);
    }
    return 0;
}
