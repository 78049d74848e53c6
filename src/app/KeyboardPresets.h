// The keyboards' side of the "PSET" sections of Data Save and QD47FD files: the keyboard a file's
// presets are read into or written from is chosen by scale ("Select Scale for Keyboard Import/
// Export"), or, where scales sit behind master units (default families 1 and 3), by unit and keyboard
// number ("Select HBKU and Scale ID"); its keys go in and out in the keyboard list's "PSET" form. The
// same scale choice over the database's keyboard table is here too.
//
// The keyboard a file's presets go into, or come from, is chosen before the command changes or writes
// anything (the database stays unlocked while the user picks). A keyboard the list holds under the chosen number is replaced
// or kept by the load's rule: a Data Save file's open takes its same-number rule, as for every table;
// QD47FD files replace the keyboard the user picks, the unit pick asking before it takes a held one.
// Without a load under way the general setup's "Overwrite existing records?" decides. A load whose
// records were stored keeps the keyboards it replaced in the site setup and only then queues them to
// their scales, so the keyboards in memory, in the file and on the scales agree.
#pragma once

#include "comms/filelink/DataSaveStore.h"
#include "settings/ScaleChoice.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace varnel {

class CKeyboard;
class CKeyboardTb;
class CMainFrame;

// The user's pick among the scales (none: cancelled).
using KeyboardScalePick = std::function<std::optional<std::size_t>(const std::vector<CScaleChoice>&)>;
// The user's pick of a master unit and a keyboard on it, as the keyboard's number (unit - 1) x 100 + n;
// `replacing` when a keyboard the list holds under that number would be replaced (none: cancelled).
using KeyboardUnitPick = std::function<std::optional<std::uint32_t>(bool replacing)>;

// The scale a keyboard is imported into or exported from: the scales of the current department (all
// scales when none is chosen), with `onlyWithKeyboard` only those that own a keyboard of their id. None
// gives 0; one is taken without asking; else `pick` chooses, 0 when cancelled or none is given.
std::uint16_t ChooseKeyboardScale(CMainFrame& frame, bool onlyWithKeyboard, const KeyboardScalePick& pick);
// The same choice for the database's keyboard table: a scale owns a keyboard when the table holds a
// row of its id (none without a table).
std::uint16_t ChooseKeyboardScaleTb(CMainFrame& frame, const CKeyboardTb* keyboards, bool onlyWithKeyboard,
                                    const KeyboardScalePick& pick);

class KeyboardPresets final : public IKeyboardPresets {
public:
    explicit KeyboardPresets(CMainFrame& frame) : m_frame(frame) {}

    // One load of a file into the database, while it lasts: whether its keys replace a keyboard the
    // list holds under the number picked (`replacesHeld`), and the keyboards they replace kept aside;
    // unless the load is kept those come back, so a load that fails leaves the keyboards as it found
    // them.
    class Load {
    public:
        Load(KeyboardPresets& presets, bool replacesHeld);
        ~Load();
        Load(const Load&) = delete;
        Load& operator=(const Load&) = delete;
        // Once the load's database records are stored: the site setup is saved with the keyboards the
        // load made, which are then queued to their scales. False when it could not be saved (the save
        // and 91191 say so): the keyboards are put back at once and their scales are told nothing.
        bool Keep();
        // Ends the load by how its records went: the keyboards stay with the records the database kept,
        // all or all but those it refused (Keep), and go back with a load it kept none of. Whether the
        // load was kept whole.
        bool KeepWith(CDataSaveStore::LoadOutcome outcome);

    private:
        friend class KeyboardPresets;
        void PutBack();

        KeyboardPresets& m_presets;
        bool m_replacesHeld;
        std::map<std::uint16_t, std::unique_ptr<CKeyboard>> m_replaced;  // null: the list held none
        bool m_kept = false;
    };

    // The windows' picks; without them a choice among several scales, or of a unit, is cancelled.
    void SetPick(KeyboardScalePick pick) { m_pick = std::move(pick); }
    void SetUnitPick(KeyboardUnitPick pick) { m_unitPick = std::move(pick); }

    Result<std::uint16_t> ChooseExportKeyboard() override;
    // A unit's keyboard the list does not hold yet goes out empty, and stays in the list as such.
    std::size_t ImportPsetRecords(std::uint16_t keyboard, std::span<std::uint8_t, kPresetSectionMax> buffer) override;
    Result<std::uint16_t> ChooseImportKeyboard() override;
    // A record that cannot be read is left out with an event-log line; the import goes on.
    bool ImportPsetKey(std::uint16_t keyboard, std::span<const std::uint8_t> record, std::uint16_t address) override;

private:
    // Under the default families 1 and 3 the keyboard of a unit the user picks (`replacing` tells the
    // pick that the file's keys would replace a keyboard the list holds), else that of a scale, with
    // `onlyWithKeyboard` among those that own one. Errc::Cancelled when the user cancelled the pick,
    // Errc::NotFound when there was no scale to choose.
    Result<std::uint16_t> PickKeyboard(bool onlyWithKeyboard, bool replacing) const;
    bool ReplacesHeldKeyboards() const;
    // Starts keyboard `number` for the file's keys, the one it replaces kept aside for the load.
    void StartKeyboard(std::uint16_t number);

    CMainFrame& m_frame;
    KeyboardScalePick m_pick;
    KeyboardUnitPick m_unitPick;
    Load* m_load = nullptr;  // the load under way, if one keeps what it replaces
};

}  // namespace varnel
