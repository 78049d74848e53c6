// The keyboard layout editor: a private copy of one layout keyboard (or of a system type's default
// layout) laid out on its keysheet, the focused key, and the editor's operations on them: moving the
// focus, dragging a key onto another, joining keys, editing a key or the default key through Key
// Template Settings, deleting a key, and saving the copy back. Nothing reaches the stored keyboards
// until Save.
#pragma once

#include "db/site/FieldDefSet.h"
#include "keyboards/KeyPairBlock.h"
#include "keyboards/Keyboard.h"
#include "keyboards/KeyboardTextExport.h"
#include "keyboards/KeysheetGeometry.h"
#include "keyboards/edit/KeyNavigation.h"
#include "keyboards/edit/KeyTemplateSettingsForm.h"
#include "platform/Messages.h"
#include "platform/SharedValue.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

namespace varnel {

class CKeyboardList;
class CKeyTypeDef;
class IFileSystem;

// What the editor reads and writes outside its copy.
struct KbdViewSite {
    CKeyboardList& keyboards;
    // Read as they stand each time: the Options sheet may replace them while the window is open.
    const SharedValue<CKeyTypeDef>& keyTypes;
    // The default layout of a system type (the main frame's layout keyboards), written by Save in
    // template mode.
    std::function<CKeyboard&(std::uint16_t sysType)> layoutKeyboard;
    // The family of the scale a keyboard number belongs to; none when no scale has it.
    std::function<std::optional<std::uint16_t>(std::uint16_t keyboardNumber)> scaleFamily;
    std::uint16_t generalType = 0;
    std::uint16_t market = 0;
    // The "Specify Keyboard Type" question for a new keyboard, proposing a type; none: cancelled.
    std::function<std::optional<std::uint16_t>(std::uint16_t proposed)> askKeyboardType;
    // Queues sending the keyboard to its scales.
    std::function<bool(std::uint16_t keyboardNumber)> queueSend;
    // Saves the site setup (showing its own message when that fails).
    std::function<bool()> saveSiteSetup;
    // Queues clearing the keyboard on its scales.
    std::function<bool(std::uint16_t keyboardNumber)> queueDelete;
    // The PLU field definitions: field 1028's value list names the units function 29 takes.
    FieldDefSet fields{};
    // The colour dialogs' custom colours, which the text export writes; none: all 0.
    const KeyPalette* palette = nullptr;
};

// The editor's commands, by number, in its menu and dialog bar.
namespace KbdCommand {
inline constexpr std::uint32_t kPrint = 57607;
inline constexpr std::uint32_t kExport = 57608;
inline constexpr std::uint32_t kPreview = 57609;
inline constexpr std::uint32_t kCopy = 57634;
inline constexpr std::uint32_t kCut = 57635;
inline constexpr std::uint32_t kPaste = 57637;
inline constexpr std::uint32_t kImportTemplate = 32809;
inline constexpr std::uint32_t kCopyKeyboardFrom = 32810;
inline constexpr std::uint32_t kDeleteKeyboard = 32821;
inline constexpr std::uint32_t kEditKey = 32936;
inline constexpr std::uint32_t kFirstZoom = 32937;  // 60 %, then 75, 100, 125 and 150 %
inline constexpr std::uint32_t kCustomZoom = 32942;
inline constexpr std::uint32_t kDeleteKey = 32944;
inline constexpr std::uint32_t kSave = 32945;
inline constexpr std::uint32_t kClearChanges = 32946;
inline constexpr std::uint32_t kUpperKeys = 32947;
inline constexpr std::uint32_t kLowerKeys = 32948;
inline constexpr std::uint32_t kKeysheet = 32949;
inline constexpr std::uint32_t kClose = 32950;
inline constexpr std::uint32_t kSetDefault = 32992;
}  // namespace KbdCommand

struct KbdCommandState {
    bool enabled = true;
    std::optional<bool> checked;  // none for a command that is not a check item
};

enum class KbdDisplay : std::uint8_t { LowerKeys = 0, UpperKeys = 1, Keysheet = 2 };

class KbdViewForm {
public:
    static constexpr std::size_t kNoKey = KeysheetGeometry::kNoKey;
    static constexpr std::size_t kLowerLevel = 120;
    static constexpr int kMinZoom = 25;
    static constexpr int kMaxZoom = 200;
    static constexpr int kDefaultZoom = 60;
    static constexpr MessageId kMsgBadZoom = 61451;
    static constexpr MessageId kMsgDeleteKeyboard = 61373;
    static constexpr MessageId kMsgOtherModel = 61452;
    // The zooms of the menu and the dialog bar, from command kFirstZoom on.
    static constexpr std::array<int, 5> kZoomSteps{60, 75, 100, 125, 150};

    // What the window shows: a keyboard by number, or a system type's default layout.
    struct Target {
        std::optional<std::uint16_t> templateSysType;
        std::uint16_t keyboardNumber = 0;
    };

    KbdViewForm(KbdViewSite site, Target target);

    // Loads the keyboard as stored (or a new one from its type's default layout); false when the
    // user cancelled the type of a new keyboard, and the window should close.
    bool Load();

    const CKeyboard& GetKeyboard() const { return m_keyboard; }
    const KeysheetGeometry& GetGeometry() const { return m_geometry; }
    bool IsTemplate() const { return m_target.templateSysType.has_value(); }
    std::uint16_t GetKeyboardNumber() const { return m_target.keyboardNumber; }
    bool IsModified() const { return m_modified; }
    bool IsStored() const;

    KbdDisplay GetDisplay() const { return m_display; }
    // Upper and lower keys are not offered for a default layout.
    bool IsDisplayEnabled(KbdDisplay display) const { return display == KbdDisplay::Keysheet || !IsTemplate(); }
    void SetDisplay(KbdDisplay display);
    int GetZoom() const { return m_zoom; }
    // False (after 61451) for a zoom outside 25 to 200, which keeps the old one.
    bool SetZoom(long zoom);
    // The custom zoom as typed ("75", "75%"); text that does not start with a number is refused too.
    bool SetZoomText(const std::string& text);

    // The focus: a position (0 to 119; 65 is also type 6's extra key), or kNoKey.
    std::size_t GetFocus() const { return m_focus; }
    bool HasFocusKey() const { return m_focus < kNoKey; }
    // Focuses the key at a position, or the key that covers it.
    void SetFocus(std::size_t position);
    void Navigate(KbdNavigation move);

    // The key the sheet shows at a position: the level's key (0 upper, 1 lower), or the default
    // key's face where the key uses the default.
    const CKbdKey& KeyAt(std::size_t position, std::size_t level) const;
    CKbdKey FaceOf(std::size_t position, std::size_t level) const;
    // The position whose joined key covers `position`, or `position` itself.
    std::size_t FindJoinOwner(std::size_t position) const;
    bool IsCovered(std::size_t position) const { return FindJoinOwner(position) != position; }
    bool CanJoin(std::size_t position, std::uint16_t linkKey) const;
    // The sheet rectangle of the key at a position, joined keys drawn over both cells.
    IntRect KeyRect(std::size_t position) const;

    // The focused key dropped on `target`: the target takes its functions and face on both levels;
    // a move (not `copy`) leaves the source a default key. False when the target is the source.
    bool Drop(std::size_t target, bool copy);
    // Delete Key: the focused key becomes a default key.
    void DeleteKey();

    // Copy: the focused key on both levels as a clipboard block; none without a focused key.
    std::optional<KeyPairBlock> CopyKey() const;
    // Paste: the block's key on both levels of the focused position, which keeps its own number.
    // False, and nothing changed, without a focused key or for a block that does not read.
    bool PasteKey(std::span<const std::uint8_t> block);

    // Edit Key: the focused key as Key Template Settings takes it (none without a focused key),
    // and the dialog's keys after OK.
    std::optional<KeyTemplateSettingsForm::Key> GetKeyToEdit() const;
    void TakeEditedKey(const CKbdKey& upper, const CKbdKey& lower);
    // Set Default.
    KeyTemplateSettingsForm::Key GetDefaultKeyToEdit() const;
    void TakeEditedDefaultKey(const CKbdKey& key);

    // The function face of a key (display modes 0 and 1): a key whose function the keyboard's type
    // does not offer is shown greyed and blank, a key without a function blank; the others show
    // the function's name and their data (money with `decimals`, percentages, numbers).
    struct FunctionFace {
        bool offered = true;
        std::string name;
        std::string data;  // empty for a function without data
    };
    FunctionFace GetFunctionFace(std::size_t position, std::size_t level, int decimals) const;

    // Whether a command of the menu is offered and ticked now; the clipboard is the caller's to read.
    KbdCommandState StateOf(std::uint32_t command, bool clipboardHoldsKey) const;

    // Clear Changes: the keyboard as stored again (a new one from its type's default layout).
    void ClearChanges();
    // Delete Keyboard, after 61373: the keyboard is cleared on its scales and leaves the stored
    // keyboards (and the site setup), Kept when the site setup cannot be saved. The window shows the
    // number as a new keyboard, or closes for a type-12 scale or when the user cancels the new
    // keyboard's type.
    enum class DeleteResult : std::uint8_t { Kept, Reloaded, Close };
    DeleteResult DeleteKeyboard();
    // Copy Keyboard from: the keys and default key of the stored keyboard `number` (after 61452 when it
    // is of another type, whose grid the view keeps). False when nothing was taken.
    bool CopyKeyboardFrom(std::uint16_t number);

    // Import Keyboard Template: the faces of the ".kpt" file the user picks, on every key and the
    // default key, the keys' functions kept; a template of another type only after 61452. False
    // when nothing was taken (cancelled, declined, or a file the template reader refuses, which is
    // passed over without a word).
    bool ImportTemplate(IFileSystem& fs);
    // The faces of a template read, as ImportTemplate takes them.
    bool TakeTemplate(const CKeyboard& read);
    // "&Export to VRN 4.x...": the keyboard as text (KeyboardTextExport.h) in the file the user
    // names, written whole in place of an older one; false when cancelled or, after 61216, when the
    // file cannot be written.
    bool ExportText(IFileSystem& fs) const;

    // Save: the copy becomes the stored keyboard (or default layout) and the site setup is saved; once
    // saved, a keyboard is queued for its scales. When that save fails the stored keyboard stays as
    // the file holds it and the view stays modified.
    bool Save();

private:
    std::optional<std::uint16_t> AskKeyboardType() const;
    // Save in template mode: the copy becomes its type's default layout while the site setup keeps it.
    bool SaveLayout();
    // The keys as loaded: numbered by position, laid out on their type's sheet, unmodified.
    void TakeLoaded();
    std::uint16_t DecidingSysType() const;
    // Function 29's data as field 1028's value list names it, or the number.
    std::string UnitText(std::uint32_t data) const;
    void ResetKey(std::size_t position);
    void CheckJoin(std::size_t position);
    // Whether `neighbour` is covered by a joined key other than the one at `position`.
    bool IsCoveredByOther(std::size_t neighbour, std::size_t position) const;
    // After keys came in whole from elsewhere: joins that this sheet cannot make are dropped.
    void DropImpossibleJoins();
    void DropJoin(std::size_t position);
    std::size_t LastPosition() const;

    KbdViewSite m_site;
    Target m_target;
    CKeyboard m_keyboard;
    KeysheetGeometry m_geometry{CKeyboard::kDefaultSysType};
    std::size_t m_focus = 0;
    int m_zoom = kDefaultZoom;
    KbdDisplay m_display = KbdDisplay::UpperKeys;
    bool m_modified = false;
};

}  // namespace varnel
