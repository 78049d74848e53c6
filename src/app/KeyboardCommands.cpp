// The keyboard commands.
#include "app/KeyboardCommands.h"

#include "app/AppMessages.h"
#include "app/MainFrame.h"
#include "app/SetupFlags.h"
#include "comms/idenq/LinkScale.h"
#include "comms/manager/IdEnqLinkList.h"
#include "comms/manager/SiteScales.h"
#include "keyboards/KeyboardList.h"
#include "platform/TextFormat.h"
#include "platform/UserPrompt.h"

#include <algorithm>
#include <utility>

namespace varnel {
namespace {

// The families whose scales keep their keyboards themselves (one keyboard number per scale).
bool IsHbkuFamily(std::uint16_t family) { return family == 1 || family == 3; }
// The families whose keys are edited in the preset lists rather than a keyboard window.
bool HasPresetKeysOnly(std::uint16_t family) { return family == 9 || family == 11; }

// The list offered holds only the scales that own a keyboard in the frame's keyboard list, so the
// user picks among those owners.
std::optional<CScaleChoice> PickHbkuScale(CMainFrame& frame, const KeyboardCommandUi& ui)
{
    return ui.pickKeyboardScale(BuildKeyboardScaleList(frame.Keyboards(), frame.Links(), frame.GetGeneralSetup()));
}

// The one scale of the department (or of the site), whatever its family; else the user picks among
// the scales whose keys are not edited in the preset lists.
std::optional<CScaleChoice> PickKeyboardScale(const CMainFrame& frame, const KeyboardCommandUi& ui)
{
    const CGeneralSetup& setup = frame.GetGeneralSetup();
    const CIdEnqLinkList& links = frame.Links();
    std::vector<CScaleChoice> choices =
        BuildScaleChoiceList(links, GetMasterScaleScales(frame.Departments(), nullptr), setup, false);
    // With a single scale, its choice is returned whenever the department's list holds it, without
    // the family filter below. If its id is missing, the general pick runs instead.
    if (frame.HasSingleScale()) {
        const std::uint16_t only = frame.GetSingleScaleId();
        const auto single = std::ranges::find(choices, only, &CScaleChoice::scaleId);
        if (single != choices.end()) return *single;
    }
    // A choice suits when its link and scale are both found and the scale's family, read with the
    // default family passed in, is neither 9 nor 11.
    const auto suits = [&](const CScaleChoice& choice) {
        const CIdEnqLink* link = links.FindLink(choice.linkId);
        const CLinkScale* scale = link ? link->FindScale(choice.scaleId) : nullptr;
        return scale != nullptr && !HasPresetKeysOnly(scale->GetScaleType(setup.m_defaultScaleFamily));
    };
    return SelectScaleForData(std::move(choices), suits, ui.pickScale);
}

void OpenKeyboardWindow(IKeyboardWindows& keyboards, const KeyboardWindowTarget& target)
{
    // A false return from the keyboard subsystem is only reported as kMsgNoWindowWithoutDatabase;
    // the caller learns nothing.
    if (!keyboards.OpenKeyboardWindow(target)) ShowMessage(kMsgNoWindowWithoutDatabase);
}

}  // namespace

// Worked: link 2, scale 5 gives 2*100 + 5 - 100 = 105. BuildKeyboardScaleList reverses it: 105/100
// + 1 = 2 and 105%100 = 5, which holds only for scale ids below 100.
std::uint32_t HbkuKeyboardNumber(std::uint16_t linkId, std::uint16_t scaleId)
{
    return static_cast<std::uint32_t>(linkId) * 100 + scaleId - 100;
}

std::vector<CScaleChoice> BuildKeyboardScaleList(const CKeyboardList& keyboards, const CIdEnqLinkList& links,
                                                 const CGeneralSetup& setup)
{
    const std::vector<CScaleChoice> scales = BuildScaleChoiceList(links, std::nullopt, setup, false);
    std::vector<CScaleChoice> owners;
    // Keyboards are visited in the list's own order. A number whose link is not on the site is
    // skipped.
    for (const auto& [number, keyboard] : *keyboards.GetKeyboards()) {
        const auto linkId = static_cast<std::uint16_t>(number / 100 + 1);
        const auto scaleId = static_cast<std::uint16_t>(number % 100);
        const CIdEnqLink* link = links.FindLink(linkId);
        if (link == nullptr) continue;
        const auto known = std::ranges::find_if(scales, [&](const CScaleChoice& choice) {
            return choice.linkId == linkId && choice.scaleId == scaleId;
        });
        // A number whose link exists but whose scale is not among the choices gets a new choice
        // labelled "link name - scale", with its last field false.
        owners.push_back(known != scales.end() ? *known
                                               : CScaleChoice{linkId, scaleId,
                                                              FormatText("%s - %u", link->m_name.c_str(),
                                                                         static_cast<unsigned>(scaleId)),
                                                              false});
    }
    return owners;
}

void EditKeyboardPresets(CMainFrame& frame, IKeyboardWindows& keyboards, const KeyboardCommandUi& ui)
{
    // With keyboard presets off, the preset scale list opens without the off-line question.
    if (!frame.GetSetupFlag(SetupFlagKeyboardPresets)) {
        keyboards.EditPresetScales();
        return;
    }
    // The off-line question comes before any window is opened or raised; declining it ends the
    // command.
    if (!frame.ConfirmOfflineEdit()) return;
    // An open keyboard window is raised rather than a second one being made.
    if (keyboards.IsKeyboardWindowOpen()) {
        keyboards.BringKeyboardWindowToTop();
        return;
    }
    if (IsHbkuFamily(frame.GetGeneralSetup().m_defaultScaleFamily)) {
        const std::optional<CScaleChoice> chosen = PickHbkuScale(frame, ui);
        // An HBKU target carries only the keyboard number; its link and scale stay 0.
        if (chosen) OpenKeyboardWindow(keyboards, {std::nullopt, HbkuKeyboardNumber(chosen->linkId, chosen->scaleId)});
        return;
    }
    const std::optional<CScaleChoice> chosen = PickKeyboardScale(frame, ui);
    // Other families name the link and scale, with keyboard number 0.
    if (chosen) OpenKeyboardWindow(keyboards, {std::nullopt, 0, chosen->linkId, chosen->scaleId});
}

void EditKeyboard(CMainFrame& frame, IKeyboardWindows& keyboards, const KeyboardCommandUi& ui)
{
    // The choice is offered only when presets and family 9 are both in use; otherwise the command
    // goes straight to EditKeyboardPresets.
    if (frame.GetSetupFlag(SetupFlagKeyboardPresets) && frame.GetSetupFlag(kFlagFamily9)) {
        const std::optional<bool> keyboardWindow = ui.chooseKeyboardOrPresets();
        if (!keyboardWindow) return;
        // False from the user's choice means the preset list; true falls through to the keyboard
        // window path.
        if (!*keyboardWindow) {
            keyboards.EditPresetScales();
            return;
        }
    }
    EditKeyboardPresets(frame, keyboards, ui);
}

void OpenDefaultKeyboard(IKeyboardWindows& keyboards, std::uint16_t family)
{
    // {family} fills only defaultFamily; the number, link and scale stay 0.
    OpenKeyboardWindow(keyboards, {family});
}

}  // namespace varnel
