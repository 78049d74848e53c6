/*
 * Chooses the keyboard that a file's preset sections are read into or written from, and writes
 * imported preset keys into the frame's keyboard list. Scale choices come from the current
 * department's scales, optionally narrowed to those that own a keyboard. Default families 1 and 3
 * use the unit pick instead. A KeyboardPresets::Load registers itself in m_load while it lives, so
 * StartKeyboard copies aside each keyboard it is about to replace. Keep saves the site setup and
 * queues those keyboards, and destroying a load that was never kept puts the copies back.
 */
#include "app/KeyboardPresets.h"

#include "app/KeyboardSends.h"
#include "app/MainFrame.h"
#include "comms/manager/IdEnqLinkList.h"
#include "comms/manager/SiteScales.h"
#include "keyboards/KeyboardList.h"
#include "keyboards/KeyboardTb.h"
#include "platform/TextFormat.h"
#include "platform/UserPrompt.h"
#include "settings/AppEventLog.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

namespace varnel {
namespace {

constexpr std::uint16_t kOtherTypes = 0;  // the system type of a keyboard read from "PSET" data
constexpr MessageId kMsgPresetsNotKept = 91191;

// The scale choice over the scales that `hasKeyboard` accepts, or over all of them without it.
Result<std::uint16_t> ChooseScale(CMainFrame& frame, const std::function<bool(std::uint16_t)>& hasKeyboard,
                                  const KeyboardScalePick& pick)
{
    std::vector<CScaleChoice> choices = BuildScaleChoiceList(
        frame.Links(), GetMasterScaleScales(frame.Departments(), nullptr), frame.GetGeneralSetup(), false);
    // Without a filter every choice stays; with one, the scales it rejects are dropped before the
    // choices are counted.
    if (hasKeyboard) std::erase_if(choices, [&hasKeyboard](const CScaleChoice& c) { return !hasKeyboard(c.scaleId); });
    if (choices.empty()) return MakeError(Errc::NotFound, "no scale to choose");
    // A single choice is taken without calling pick.
    if (choices.size() == 1) return choices.front().scaleId;
    const std::optional<std::size_t> chosen = pick ? pick(choices) : std::nullopt;
    // An index past the end of the list is treated like a cancel.
    if (!chosen || *chosen >= choices.size()) return MakeError(Errc::Cancelled, "no scale chosen");
    return choices[*chosen].scaleId;
}

Result<std::uint16_t> ChooseFrameScale(CMainFrame& frame, bool onlyWithKeyboard, const KeyboardScalePick& pick)
{
    std::function<bool(std::uint16_t)> hasKeyboard;
    // A scale owns a keyboard when the keyboard list holds one under the scale id itself.
    if (onlyWithKeyboard) hasKeyboard = [&frame](std::uint16_t id) { return frame.Keyboards().Find(id) != nullptr; };
    return ChooseScale(frame, hasKeyboard, pick);
}

// Every error becomes 0, so callers of the public choices see cancel and "no scale" alike.
std::uint16_t IdOrNone(const Result<std::uint16_t>& chosen) { return chosen ? *chosen : std::uint16_t{0}; }

}  // namespace

std::uint16_t ChooseKeyboardScale(CMainFrame& frame, bool onlyWithKeyboard, const KeyboardScalePick& pick)
{
    return IdOrNone(ChooseFrameScale(frame, onlyWithKeyboard, pick));
}

std::uint16_t ChooseKeyboardScaleTb(CMainFrame& frame, const CKeyboardTb* keyboards, bool onlyWithKeyboard,
                                    const KeyboardScalePick& pick)
{
    // With the filter asked for but no table given, no scale can own a keyboard, so the answer is
    // 0.
    if (onlyWithKeyboard && keyboards == nullptr) return 0;
    std::function<bool(std::uint16_t)> hasKeyboard;
    if (onlyWithKeyboard) hasKeyboard = [keyboards](std::uint16_t id) { return keyboards->FindRecord(id) != nullptr; };
    return IdOrNone(ChooseScale(frame, hasKeyboard, pick));
}

KeyboardPresets::Load::Load(KeyboardPresets& presets, bool replacesHeld)
    : m_presets(presets), m_replacesHeld(replacesHeld)
{
    // While this Load lives, StartKeyboard and ReplacesHeldKeyboards reach it through m_load.
    m_presets.m_load = this;
}

KeyboardPresets::Load::~Load()
{
    m_presets.m_load = nullptr;
    // Only a load that was never kept is put back here.
    if (!m_kept) PutBack();
}

bool KeyboardPresets::Load::Keep()
{
    // m_kept is set first, so the destructor never puts back after Keep; on a failed save, PutBack
    // runs here instead.
    m_kept = true;
    // When nothing was replaced, there is nothing to save or queue.
    if (m_replaced.empty()) return true;
    CMainFrame& frame = m_presets.m_frame;
    if (!frame.SaveSiteSetup(frame.GetSiteSetupPath())) {
        PutBack();
        ShowMessage(kMsgPresetsNotKept);
        return false;
    }
    // The scales of a keyboard are those its number names; a number no scale takes has none to tell.
    if (IDocument* document = frame.GetDocument()) {
        const std::uint16_t family = frame.GetGeneralSetup().m_defaultScaleFamily;
        // Each replaced number is queued as a one-number range. The queue's answers are ignored,
        // and nothing is queued without a document.
        for (const auto& [number, replaced] : m_replaced)
            (void)QueueKeyboardSend(*document, frame.Links(), family, number, number, false);
    }
    return true;
}

bool KeyboardPresets::Load::KeepWith(CDataSaveStore::LoadOutcome outcome)
{
    // NotLoaded returns false without Keep, so the destructor puts the keyboards back. Any other
    // outcome keeps them, and only Loaded reports the load as whole.
    if (outcome == CDataSaveStore::LoadOutcome::NotLoaded) return false;
    return Keep() && outcome == CDataSaveStore::LoadOutcome::Loaded;
}

void KeyboardPresets::Load::PutBack()
{
    CKeyboardList& keyboards = m_presets.m_frame.Keyboards();
    for (auto& [number, keyboard] : m_replaced) {
        // A null copy means the list held no keyboard under that number before the load, so the
        // load's keyboard is removed.
        if (keyboard)
            keyboards.SetKeyboard(number, std::move(keyboard));
        else
            keyboards.RemoveKeyboard(number);
    }
    m_replaced.clear();
}

Result<std::uint16_t> KeyboardPresets::PickKeyboard(bool onlyWithKeyboard, bool replacing) const
{
    const std::uint16_t family = m_frame.GetGeneralSetup().m_defaultScaleFamily;
    // Families other than 1 and 3 choose by scale, and the scale id serves as the keyboard number.
    if (family != 1 && family != 3) return ChooseFrameScale(m_frame, onlyWithKeyboard, m_pick);
    const std::optional<std::uint32_t> number = m_unitPick ? m_unitPick(replacing) : std::nullopt;
    // The unit's number must be nonzero and fit a uint16_t; for example, 0 or 70000 is treated as
    // cancelled.
    if (!number || *number == 0 || *number > 0xFFFF) return MakeError(Errc::Cancelled, "no unit chosen");
    return static_cast<std::uint16_t>(*number);
}

bool KeyboardPresets::ReplacesHeldKeyboards() const
{
    // A load's own rule overrides the general setup's overwrite setting.
    return m_load ? m_load->m_replacesHeld : m_frame.GetGeneralSetup().m_overwriteExisting != 0;
}

void KeyboardPresets::StartKeyboard(std::uint16_t number)
{
    CKeyboardList& keyboards = m_frame.Keyboards();
    // Only the first start of a number within a load takes a copy, so the copy is always the
    // keyboard from before the load, even if the number is started again.
    if (m_load && !m_load->m_replaced.contains(number)) {
        const CKeyboardList::Ptr held = keyboards.Find(number);
        m_load->m_replaced.emplace(number, held ? std::make_unique<CKeyboard>(*held) : nullptr);
    }
    keyboards.StartPsetKeyboard(number, m_frame.GetLayoutKeyboard(kOtherTypes));
}

Result<std::uint16_t> KeyboardPresets::ChooseExportKeyboard() { return PickKeyboard(true, false); }

std::size_t KeyboardPresets::ImportPsetRecords(std::uint16_t keyboard, std::span<std::uint8_t, kPresetSectionMax> buffer)
{
    CKeyboardList& keyboards = m_frame.Keyboards();
    // A number the list lacks is started empty and stays in the list; no load records it.
    if (!keyboards.Find(keyboard)) keyboards.StartPsetKeyboard(keyboard, m_frame.GetLayoutKeyboard(kOtherTypes));
    return keyboards.ExportPsetRecords(keyboard, *m_frame.KeyTypes().Get(), buffer);
}

Result<std::uint16_t> KeyboardPresets::ChooseImportKeyboard()
{
    const bool replacing = ReplacesHeldKeyboards();
    Result<std::uint16_t> keyboard = PickKeyboard(false, replacing);
    // Where the rule keeps what the list holds, a held keyboard keeps its keys: the section is passed over.
    if (keyboard && !replacing && m_frame.Keyboards().Find(*keyboard) != nullptr) return std::uint16_t{0};
    return keyboard;
}

bool KeyboardPresets::ImportPsetKey(std::uint16_t keyboard, std::span<const std::uint8_t> record, std::uint16_t address)
{
    // Keyboard 0 marks a skipped section: its keys are accepted and dropped.
    if (keyboard == 0) return true;
    // The key at address 0 starts, and so replaces, the keyboard; keys at later addresses are
    // added to it.
    if (address == 0) StartKeyboard(keyboard);
    // A key that fails to import is logged, and the method still returns true so the import goes
    // on.
    if (!m_frame.Keyboards().ImportPsetKey(keyboard, *m_frame.KeyTypes().Get(), record, address))
        m_frame.WriteEvent(EventGeneral, FormatText("Keyboard %u: the preset key at %u cannot be read and was left out.",
                                                    unsigned{keyboard}, unsigned{address}));
    return true;
}

}  // namespace varnel
