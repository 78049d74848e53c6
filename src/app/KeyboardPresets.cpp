#include "app/KeyboardPresets.h"

#include "app/MainFrame.h"
#include "comms/manager/IdEnqLinkList.h"
#include "comms/manager/SiteScales.h"
#include "keyboards/KeyboardList.h"
#include "settings/AppEventLog.h"
#include "platform/TextFormat.h"

#include <algorithm>

namespace varnel {

std::uint16_t ChooseKeyboardScale(CMainFrame& frame, bool onlyWithKeyboard, const KeyboardScalePick& pick)
{
    std::vector<CScaleChoice> choices = BuildScaleChoiceList(
        frame.Links(), GetMasterScaleScales(frame.Departments(), nullptr), frame.GetGeneralSetup(), false);
    if (onlyWithKeyboard)
        std::erase_if(choices, [&](const CScaleChoice& c) { return frame.Keyboards().Find(c.scaleId) == nullptr; });
    if (choices.empty()) return 0;
    if (choices.size() == 1) return choices.front().scaleId;
    const std::optional<std::size_t> chosen = pick ? pick(choices) : std::nullopt;
    return chosen && *chosen < choices.size() ? choices[*chosen].scaleId : std::uint16_t{0};
}

std::size_t KeyboardPresets::ImportPsetRecords(std::span<std::uint8_t, kPresetSectionMax> buffer)
{
    const std::uint16_t number = ChooseKeyboardScale(m_frame, true, m_pick);
    if (number == 0) return 0;
    return m_frame.Keyboards().ExportPsetRecords(number, m_frame.KeyTypes(), buffer);
}

bool KeyboardPresets::ImportPsetKey(std::span<const std::uint8_t> record, std::uint16_t address)
{
    constexpr std::uint16_t kOtherTypes = 0;
    CKeyboardList& keyboards = m_frame.Keyboards();
    if (address == 0) {
        m_importing = ChooseKeyboardScale(m_frame, false, m_pick);
        if (m_importing != 0) keyboards.StartPsetKeyboard(m_importing, m_frame.GetLayoutKeyboard(kOtherTypes));
    }
    if (m_importing == 0) return true;
    if (!keyboards.ImportPsetKey(m_importing, m_frame.KeyTypes(), record, address))
        m_frame.WriteEvent(EventGeneral, FormatText("Keyboard %u: the preset key at %u cannot be read and was left out.",
                                                    unsigned{m_importing}, unsigned{address}));
    return true;
}

}  // namespace varnel
