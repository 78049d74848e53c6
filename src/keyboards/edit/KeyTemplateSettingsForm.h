// "Key Template Settings": one key of a layout keyboard on both its levels, or the keyboard's default
// key. Each level has a function (a key meaning the deciding system type offers) with its data, and a
// printed face: text, justification, colours and font; the key may split its text between the levels
// and be joined to the key on its right or below it.
//
// The deciding system type chooses the functions listed, when "Select..." and the data edit work,
// the descriptions and the data limits; the keyboard's own type only decides whether the functions
// are edited at all (an upper function it does not offer locks them, as editing the default key
// does). OK checks each level's data by its function and refuses with a message, the level told
// (GetRefusedLevel) so that the window focuses its edit; nothing is stored until OK passes.
#pragma once

#include "db/site/FieldDefSet.h"
#include "keyboards/KbdKey.h"
#include "keyboards/KeyFace.h"
#include "keyboards/KeyTypeDef.h"
#include "platform/Messages.h"
#include "pluedit/SelectPluForm.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace varnel {

struct CGeneralSetup;
class CObjDatabase;
class CPluDefTb;

// Where a level's data is picked from: the PLU list, the message list of a message type, the
// operators and the stores, each opened on the current number; none when the user cancelled.
struct KeyDataPickers {
    PluPicker plu;
    std::function<std::optional<std::uint32_t>(std::uint32_t messageType, std::uint32_t current)> message;
    std::function<std::optional<std::uint32_t>(std::uint32_t current)> operatorNo;
    std::function<std::optional<std::uint32_t>(std::uint32_t current)> store;
};

// What the form reads: the general setup (market, limits, message tables), the PLU table and the
// database's message tables (none without a database) and the PLU field definitions (1005 prices,
// 1010 tares, 1028 units).
struct KeyTemplateSources {
    const CGeneralSetup& setup;
    const CPluDefTb* plus = nullptr;
    const CObjDatabase* database = nullptr;
    FieldDefSet fields;
};

class KeyTemplateSettingsForm {
public:
    enum Level : std::size_t { Upper = 0, Lower = 1 };
    static constexpr MessageId kMsgMessageNotRegistered = 61256;
    static constexpr std::size_t kMaxEditedText = 38;  // what the text edits keep
    static constexpr std::size_t kMaxDataText = 8;  // the digits the data edit is typed in
    static constexpr std::uint16_t kUnitFunction = 29;  // its data is a unit of PLU field 1028's list

    struct Key {
        CKbdKey upper;
        CKbdKey lower;
        bool isDefault = false;        // the keyboard's default key: functions and join locked
        std::uint16_t decidingSysType = 6;  // the keyboard's, or for type 6 its scale's
        std::uint16_t ownSysType = 6;
        int previewWidth = 0;  // the key's size on the sheet, in twips
        int previewHeight = 0;
    };

    KeyTemplateSettingsForm(Key key, const CKeyTypeDef& keyTypes, const KeyTemplateSources& sources,
                            KeyDataPickers pickers);

    // The key as edited: after OK the keys to store.
    const CKbdKey& GetKey(Level level) const { return m_keys[level]; }
    const Key& GetSetup() const { return m_setup; }

    // Functions and data. The function boxes list GetFunctions by name; both are locked for the
    // default key and for an upper function the keyboard's own type does not offer.
    bool UsesFunctions() const { return m_usesFunctions; }
    const std::vector<std::uint16_t>& GetFunctions() const { return m_functions; }
    std::string_view GetFunctionName(std::uint16_t function) const;
    // The entry of GetFunctions the level's box selects (the first for a function not listed).
    std::size_t GetFunctionEntry(Level level) const;
    void ChooseFunction(Level level, std::size_t entry);
    const std::string& GetDataText(Level level) const { return m_dataText[level]; }
    // The data edit left with this text, kept whole: read for the description (an unreadable text shows
    // no data) and checked on OK.
    void SetDataText(Level level, std::string_view text);
    bool IsDataEnabled(Level level) const;
    bool IsSelectEnabled(Level level) const;
    // Function 29 shows the units of PLU field 1028 instead of the data edit and "Select...".
    bool ShowsUnits(Level level) const { return m_usesFunctions && m_function[level] == kUnitFunction; }
    struct Unit {
        std::uint16_t number;
        std::string text;
    };
    std::vector<Unit> GetUnits() const;
    // The unit the level's data names; none when the list lacks it.
    std::optional<std::size_t> GetUnitEntry(Level level) const;
    void ChooseUnit(Level level, std::size_t entry);
    // "Select...": the picker of the level's function opened on its data.
    void Select(Level level);
    std::string GetDescription(Level level) const;
    bool IsCopyEnabled(Level level) const;
    // "Copy ->": the description becomes the level's key text.
    void CopyDescription(Level level);

    // The face.
    void SetKeyText(Level level, std::string_view text);
    void SetJustification(Level level, std::uint16_t justification) { m_keys[level].m_justification = justification; }
    void SetBackground(Level level, std::uint32_t color) { m_keys[level].m_bkgColor = color; }
    // The font chosen and its colour: the point size is height / 20.
    void SetFont(Level level, const KeyFont& font, std::uint32_t color);
    bool IsSplit() const { return m_keys[Upper].m_splitKey != 0; }
    void SetSplit(bool split) { m_keys[Upper].m_splitKey = split ? 1 : 0; }
    void SetDrawSplit(bool draw) { m_keys[Upper].m_drawSplit = draw ? 1 : 0; }
    // The lower text, its justification and "Draw split line?" follow "Split key text".
    bool IsLowerFaceEnabled() const { return IsSplit(); }
    bool IsDrawSplitEnabled() const { return m_usesFunctions && IsSplit(); }

    // The join: "Double key" with "Right-side" (LinkKey 1) or "Below" (2).
    bool IsDoubleKeyEnabled() const { return !m_setup.isDefault; }
    bool IsDoubleKey() const { return m_keys[Upper].m_linkKey != 0; }
    void SetDoubleKey(bool joined);
    std::uint16_t GetJoinDirection() const { return m_joinDirection; }
    void SetJoinDirection(std::uint16_t linkKey);
    bool IsJoinDirectionEnabled() const { return IsDoubleKey(); }

    // The key as the sheet will print it, in a rectangle of the preview size at (0, 0).
    KeyFace GetPreview(IKeyTextMeasure& measure, CodePage codePage) const;

    // OK: each level takes its function and data, checked; false (after the message) keeps the
    // window open with GetRefusedLevel's data edit to focus.
    bool OnOK();
    Level GetRefusedLevel() const { return m_refused; }

private:
    // The level's data read as the edit holds it; none when it does not read as a number.
    std::optional<long long> ReadData(Level level) const;
    std::uint32_t ShownData(Level level) const;
    // On type 6 (and type 8 in Thailand) message keys offer no message list and are described by
    // their function.
    bool MessagesGoByFunction() const;
    std::uint32_t MessageTypeOf(std::uint16_t function) const;
    std::optional<std::string> MessageName(std::uint32_t messageType, std::uint32_t number) const;
    std::uint32_t HighestMessageNo(std::uint32_t messageType) const;
    bool MessageExists(std::uint32_t messageType, std::uint32_t number) const;
    // The check of a level's data by its function: false after the message that refuses it.
    bool CheckData(std::uint16_t function, long long data) const;
    // The level's function and data into `key`, once checked.
    bool TakeLevel(Level level, CKbdKey& key);

    Key m_setup;
    const CKeyTypeDef& m_keyTypes;
    KeyTemplateSources m_sources;
    KeyDataPickers m_pickers;
    std::array<CKbdKey, 2> m_keys;
    std::array<std::uint16_t, 2> m_function{};
    std::array<std::string, 2> m_dataText;
    std::vector<std::uint16_t> m_functions;
    bool m_usesFunctions = false;
    std::uint16_t m_joinDirection = 1;
    Level m_refused = Upper;
};

}  // namespace varnel
