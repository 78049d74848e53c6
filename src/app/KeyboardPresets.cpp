#include "app/KeyboardPresets.h"

#include "app/MainFrame.h"
#include "comms/manager/IdEnqLinkList.h"
#include "comms/manager/SiteScales.h"
#include "keyboards/KeyboardList.h"
#include "keyboards/KeyboardTb.h"
#include "platform/TextFormat.h"
#include "settings/AppEventLog.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

namespace varnel {
namespace {

constexpr std::uint16_t kOtherTypes = 0;  // the system type of a keyboard read from "PSET" data

// The scale choice over the scales that `hasKeyboard` accepts, or over all of them without it.
std::uint16_t ChooseScale(CMainFrame& frame, const std::function<bool(std::uint16_t)>& hasKeyboard,
                          const KeyboardScalePick& pick)
{
    std::vector<CScaleChoice> choices = BuildScaleChoiceList(
        frame.Links(), GetMasterScaleScales(frame.Departments(), nullptr), frame.GetGeneralSetup(), false);
    if (hasKeyboard) std::erase_if(choices, [&hasKeyboard](const CScaleChoice& c) { return !hasKeyboard(c.scaleId); });
    if (choices.empty()) return 0;
    if (choices.size() == 1) return choices.front().scaleId;
    const std::optional<std::size_t> chosen = pick ? pick(choices) : std::nullopt;
    return chosen && *chosen < choices.size() ? choices[*chosen].scaleId : std::uint16_t{0};
}

}  // namespace

std::uint16_t ChooseKeyboardScale(CMainFrame& frame, bool onlyWithKeyboard, const KeyboardScalePick& pick)
{
    std::function<bool(std::uint16_t)> hasKeyboard;
    if (onlyWithKeyboard) hasKeyboard = [&frame](std::uint16_t id) { return frame.Keyboards().Find(id) != nullptr; };
    return ChooseScale(frame, hasKeyboard, pick);
}

std::uint16_t ChooseKeyboardScaleTb(CMainFrame& frame, const CKeyboardTb* keyboards, bool onlyWithKeyboard,
                                    const KeyboardScalePick& pick)
{
    if (onlyWithKeyboard && keyboards == nullptr) return 0;
    std::function<bool(std::uint16_t)> hasKeyboard;
    if (onlyWithKeyboard) hasKeyboard = [keyboards](std::uint16_t id) { return keyboards->FindRecord(id) != nullptr; };
    return ChooseScale(frame, hasKeyboard, pick);
}

KeyboardPresets::Load::Load(KeyboardPresets& presets) : m_presets(presets) { m_presets.m_load = this; }

KeyboardPresets::Load::~Load()
{
    m_presets.m_load = nullptr;
    if (m_kept) return;
    CKeyboardList& keyboards = m_presets.m_frame.Keyboards();
    for (auto& [number, keyboard] : m_replaced) {
        if (keyboard)
            keyboards.SetKeyboard(number, std::move(keyboard));
        else
            keyboards.RemoveKeyboard(number);
    }
}

std::uint16_t KeyboardPresets::ChooseKeyboard(bool importing) const
{
    const std::uint16_t family = m_frame.GetGeneralSetup().m_defaultScaleFamily;
    if (family != 1 && family != 3) return ChooseKeyboardScale(m_frame, !importing, m_pick);
    const std::optional<std::uint32_t> number =
        m_unitPick ? m_unitPick(importing && ReplacesHeldKeyboards()) : std::nullopt;
    return number && *number <= 0xFFFF ? static_cast<std::uint16_t>(*number) : std::uint16_t{0};
}

bool KeyboardPresets::ReplacesHeldKeyboards() const { return m_frame.GetGeneralSetup().m_overwriteExisting != 0; }

void KeyboardPresets::StartKeyboard(std::uint16_t number)
{
    CKeyboardList& keyboards = m_frame.Keyboards();
    if (m_load && !m_load->m_replaced.contains(number)) {
        const CKeyboardList::Ptr held = keyboards.Find(number);
        m_load->m_replaced.emplace(number, held ? std::make_unique<CKeyboard>(*held) : nullptr);
    }
    keyboards.StartPsetKeyboard(number, m_frame.GetLayoutKeyboard(kOtherTypes));
}

std::size_t KeyboardPresets::ImportPsetRecords(std::span<std::uint8_t, kPresetSectionMax> buffer)
{
    const std::uint16_t number = ChooseKeyboard(false);
    if (number == 0) return 0;
    // A unit's keyboard the list does not hold yet goes out empty, and stays in the list as such.
    CKeyboardList& keyboards = m_frame.Keyboards();
    if (!keyboards.Find(number)) keyboards.StartPsetKeyboard(number, m_frame.GetLayoutKeyboard(kOtherTypes));
    return keyboards.ExportPsetRecords(number, m_frame.KeyTypes(), buffer);
}

bool KeyboardPresets::ImportPsetKey(std::span<const std::uint8_t> record, std::uint16_t address)
{
    CKeyboardList& keyboards = m_frame.Keyboards();
    if (address == 0) {
        m_importing = ChooseKeyboard(true);
        if (m_importing != 0 && keyboards.Find(m_importing) && !ReplacesHeldKeyboards()) m_importing = 0;
        if (m_importing != 0) StartKeyboard(m_importing);
    }
    if (m_importing == 0) return true;
    if (!keyboards.ImportPsetKey(m_importing, m_frame.KeyTypes(), record, address))
        m_frame.WriteEvent(EventGeneral, FormatText("Keyboard %u: the preset key at %u cannot be read and was left out.",
                                                    unsigned{m_importing}, unsigned{address}));
    return true;
}

}  // namespace varnel
