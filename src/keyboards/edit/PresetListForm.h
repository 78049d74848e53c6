// The two lists from which staff reach the preset keys of family-9 and family-11 scales, one row per
// scale with its name and "%d keys currently used":
//   IndexPresetListForm    the family-9 scales of all links and their index keyboards (Tarn keyboards
//                          in the USA); rights of table 86; log lines 20585 and 20586
//   PresetScaleListForm    the family-9 and family-11 scales (of the current department when one is
//                          chosen) and their memo or VM keyboards; rights of table 85; 20583, 20584
// Edit runs the scale's editor on a copy of its keyboard (an empty one when it has none); after OK,
// and only with the update right (61328 otherwise, nothing changed), the copy becomes the scale's
// keyboard and the site setup is saved; once saved, its sending to the scale is queued and the edit
// logged, and when the save fails the scale's keyboard stays as the file holds it. Delete, offered
// with the delete right, asks 31518 and empties the keyboard the same way. Add is never offered. In
// picking mode the list only gives back the scale chosen (Copy Kbd. of the editors).
#pragma once

#include "db/site/EventLog.h"
#include "db/site/LinkScaleSettings.h"
#include "db/site/SiteRules.h"
#include "keyboards/FamilyKeyboardLists.h"
#include "keyboards/edit/PresetEditorSite.h"
#include "platform/Messages.h"
#include "pluedit/SelectionListForm.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace varnel {

class CMasterScale;
class CPluDefTb;
class IndexPresetListForm;
class PresetScaleListForm;

// The windows of the lists: each list's dialog and each kind of keyboard's editor, every editor on a
// copy of the keyboard and true after OK.
class IPresetWindows {
public:
    virtual ~IPresetWindows() = default;
    // True when the dialog closed with OK (in picking mode: with a row chosen).
    virtual bool RunIndexList(IndexPresetListForm& list) = 0;
    virtual bool RunPresetScaleList(PresetScaleListForm& list) = 0;
    virtual bool EditIndexPresets(const PresetEditorSite& site, CIndexKeyboard& keyboard) = 0;
    virtual bool EditTarnPresets(const PresetEditorSite& site, CTarnKeyboard& keyboard) = 0;
    virtual bool EditMemoPresets(const PresetEditorSite& site, CMemoKeyboard& keyboard) = 0;
    // Without a VM editor the keys of family-11 scales are not edited here. The VM editor can store
    // and send the keyboard itself (its Save); `saved` tells so, OK or not.
    virtual bool HasVmEditor() const { return false; }
    virtual bool EditVmPresets(const PresetEditorSite& /*site*/, CVmKeyboard& /*keyboard*/, bool& saved)
    {
        saved = false;
        return false;
    }
};

// What the lists read and write.
struct PresetListSite {
    const ISiteRules& rules;  // market, default family, the user's rights
    IEventLog& log;
    FamilyKeyboards& keyboards;
    std::vector<const CLinkScaleSettings*> scales;  // every scale of every link, in link order
    const CMasterScale* department = nullptr;      // the current department; none: all scales
    const CPluDefTb* plus = nullptr;               // none without an open database
    PluPicker pickPlu;
    // Queues sending a scale's keyboard of that kind to the scale.
    std::function<bool(PresetKeyboard keyboard, std::uint16_t scaleId)> queueSend;
    // Saves the site setup (showing its own message when that fails).
    std::function<bool()> saveSiteSetup;
};

// The keys of a scale's keyboard of that kind in use: index keys with a range or a text, Tarn and
// memo keys holding a PLU, VM keys of their own (not default keys); 0 when it has none.
std::size_t CountKeysInUse(const FamilyKeyboards& keyboards, PresetKeyboard keyboard, std::uint16_t scaleId);

class PresetListForm : public SelectionListForm {
public:
    static constexpr MessageId kColumnKeys = 90980;  // "Keys Defined"
    static constexpr MessageId kMsgKeysUsed = 17630;
    static constexpr MessageId kMsgDeleteKeys = 31518;
    static constexpr unsigned kColumnPercent = 40;

    // The scale a row stands for, in list order.
    // In picking mode, the scale chosen.
    std::optional<std::uint16_t> GetChosenScale() const { return m_chosen; }
    // The kind of keyboard a scale of the list has.
    PresetKeyboard KeyboardOf(const CLinkScaleSettings& scale) const;

protected:
    struct Kind {
        std::string_view title;
        std::size_t table;       // whose rights Edit and Delete need
        bool memoKeyboards;      // memo and VM keyboards, else index and Tarn
        MessageId editedLine;    // the event lines, with the scale's name
        MessageId deletedLine;
    };

    // Rows are the scales of `families`, those of the current department alone when `byDepartment`.
    PresetListForm(PresetListSite& site, IPresetWindows& windows, Kind kind, std::vector<std::uint16_t> families,
                   bool byDepartment);

    PresetListSite& Site() const { return m_site; }
    IPresetWindows& Windows() const { return m_windows; }
    std::uint16_t FamilyOf(const CLinkScaleSettings& scale) const;

    // The editors' site for a scale; `pickScale` runs the list of the scales to copy from.
    PresetEditorSite EditorSite(const CLinkScaleSettings& scale,
                                std::function<std::optional<std::uint16_t>()> pickScale) const;
    // "Copy Kbd.": this list's picking mode over the scales of `family`.
    virtual std::optional<std::uint16_t> PickScaleOf(std::uint16_t family) const = 0;

    bool GetRowText(int index, std::vector<std::string>& texts) override;
    void InitList(int& selIndex) override;
    bool EditItem(int& index, bool& inserted) override;
    bool DeleteItem(int index) override;
    bool OnSelect(int index) override;
    void OnSelChange(int index) override;

private:
    bool CanEdit(const CLinkScaleSettings& scale) const;
    bool Edit(const CLinkScaleSettings& scale);
    // The editor runs on a copy of the scale's keyboard (`fresh` when it has none), which is stored
    // after OK; true once stored.
    template <class Keyboard, class Editor>
    bool EditAndStore(ScaleKeyboardList<Keyboard>& list, const CLinkScaleSettings& scale, Keyboard fresh,
                      const Editor& edit);
    // Stores the scale's keyboard emptied; true once stored.
    bool StoreEmptied(const CLinkScaleSettings& scale);
    // The keyboard becomes the scale's and the site setup is saved; once saved, it is queued to its
    // scale and `line` logged. A failed save leaves the scale's keyboard as the file holds it.
    template <class Keyboard>
    bool Store(ScaleKeyboardList<Keyboard>& list, const CLinkScaleSettings& scale, std::unique_ptr<Keyboard> keyboard,
               MessageId line);
    const CLinkScaleSettings* ScaleOfRow(int index) const;

    PresetListSite& m_site;
    IPresetWindows& m_windows;
    Kind m_kind;
    std::vector<const CLinkScaleSettings*> m_rows;
    std::optional<std::uint16_t> m_chosen;
};

class IndexPresetListForm final : public PresetListForm {
public:
    static constexpr std::size_t kTable = 86;
    static constexpr MessageId kMsgEdited = 20585;
    static constexpr MessageId kMsgDeleted = 20586;

    IndexPresetListForm(PresetListSite& site, IPresetWindows& windows);

protected:
    std::optional<std::uint16_t> PickScaleOf(std::uint16_t family) const override;
};

class PresetScaleListForm final : public PresetListForm {
public:
    static constexpr std::size_t kTable = 85;
    static constexpr MessageId kMsgEdited = 20583;
    static constexpr MessageId kMsgDeleted = 20584;

    // The scales of families 9 and 11; picking for an editor's "Copy Kbd." lists its own family alone.
    PresetScaleListForm(PresetListSite& site, IPresetWindows& windows,
                        std::vector<std::uint16_t> families = {kMemoFamily, kVmFamily});

    static constexpr std::uint16_t kMemoFamily = 9;
    static constexpr std::uint16_t kVmFamily = 11;

protected:
    std::optional<std::uint16_t> PickScaleOf(std::uint16_t family) const override;
};

}  // namespace varnel
