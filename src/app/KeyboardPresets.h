// The keyboards' side of the "PSET" sections of Data Save and QD47FD files: the keyboard a file's
// presets are read into or written from is chosen by scale ("Select Scale for Keyboard Import/
// Export"), and its keys go in and out in the keyboard list's "PSET" form.
#pragma once

#include "comms/filelink/DataSaveStore.h"
#include "settings/ScaleChoice.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace varnel {

class CMainFrame;

// The user's pick among the scales (none: cancelled).
using KeyboardScalePick = std::function<std::optional<std::size_t>(const std::vector<CScaleChoice>&)>;

// The scale a keyboard is imported into or exported from: the scales of the current department (all
// scales when none is chosen), with `onlyWithKeyboard` only those that own a keyboard of their id. None
// gives 0; one is taken without asking; else `pick` chooses, 0 when cancelled or none is given.
std::uint16_t ChooseKeyboardScale(CMainFrame& frame, bool onlyWithKeyboard, const KeyboardScalePick& pick);

class KeyboardPresets final : public IKeyboardPresets {
public:
    explicit KeyboardPresets(CMainFrame& frame) : m_frame(frame) {}

    // The windows' pick; without one a choice among several scales is cancelled.
    void SetPick(KeyboardScalePick pick) { m_pick = std::move(pick); }

    std::size_t ImportPsetRecords(std::span<std::uint8_t, kPresetSectionMax> buffer) override;
    // A record that cannot be read is left out with an event-log line; the import goes on.
    bool ImportPsetKey(std::span<const std::uint8_t> record, std::uint16_t address) override;

private:
    CMainFrame& m_frame;
    KeyboardScalePick m_pick;
    std::uint16_t m_importing = 0;  // the keyboard the file's keys go into; 0 imports nothing
};

}  // namespace varnel
