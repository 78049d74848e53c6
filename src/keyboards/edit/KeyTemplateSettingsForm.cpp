// Key Template Settings.
#include "keyboards/edit/KeyTemplateSettingsForm.h"

#include "db/plu/PluDefTb.h"
#include "db/plu/PluFieldAccess.h"
#include "db/plu/PluFieldNumbers.h"
#include "db/site/GeneralSetup.h"
#include "db/store/ObjDatabase.h"
#include "keyboards/KeyMeanings.h"
#include "keyboards/edit/PresetKeyMessages.h"
#include "platform/NumberEntry.h"
#include "platform/UserPrompt.h"
#include "pluedit/PluEditMessages.h"
#include "scaledata/ExMsgTb.h"
#include "scaledata/MessageTextEditForm.h"
#include "scaledata/ScaleDataListCommands.h"
#include "scaledata/ScaleDataMessages.h"

#include <algorithm>
#include <limits>

namespace varnel {
namespace {


bool IsOneOf(std::uint16_t value, std::initializer_list<std::uint16_t> values)
{
    // This is a linear search of the short literal list, as in IsOneOf(sysType, {8, 10}).
    return std::ranges::find(values, value) != values.end();
}

}  // namespace

KeyTemplateSettingsForm::KeyTemplateSettingsForm(Key key, const CKeyTypeDef& keyTypes,
                                                 const KeyTemplateSources& sources, KeyDataPickers pickers)
    : m_setup(std::move(key)),
      m_keyTypes(keyTypes),
      m_sources(sources),
      m_pickers(std::move(pickers)),
      m_keys{m_setup.upper, m_setup.lower}
{
    // Functions are edited only for a key that is not the default key and whose upper type the
    // keyboard's own system type allows. Otherwise the function boxes stay locked and OK stores
    // nothing about functions.
    m_usesFunctions = !m_setup.isDefault && m_keyTypes.IsKeyTypeAllowed(m_setup.ownSysType, m_keys[Upper].m_type);
    if (m_usesFunctions) {
        // Every key meaning the deciding system type allows is listed, in numeric order. This list
        // is what the function boxes show.
        for (std::uint16_t function = 0; function < kKeyMeanings; ++function)
            if (m_keyTypes.IsKeyTypeAllowed(m_setup.decidingSysType, function)) m_functions.push_back(function);
    }
    for (const Level level : {Upper, Lower}) {
        m_function[level] = m_keys[level].m_type;
        // A function the box does not list shows as its first entry, which OK then takes.
        if (m_usesFunctions && std::ranges::find(m_functions, m_function[level]) == m_functions.end())
            m_function[level] = m_functions.front();
        // The edit starts with the stored data as decimal text, for example "0" for an empty key.
        m_dataText[level] = std::to_string(m_keys[level].m_data);
    }
    // The default key never joins, so its link is cleared before the join direction is read.
    if (m_setup.isDefault) m_keys[Upper].m_linkKey = 0;
    // The remembered direction starts as Right-side (1) and becomes Below only for a key already
    // linked with 2. This lets unjoining and joining again keep the direction.
    if (m_keys[Upper].m_linkKey == 2) m_joinDirection = 2;
}

std::string_view KeyTemplateSettingsForm::GetFunctionName(std::uint16_t function) const
{
    return GetKeyFunctionName(function, m_sources.setup.m_market);
}

std::size_t KeyTemplateSettingsForm::GetFunctionEntry(Level level) const
{
    const auto found = std::ranges::find(m_functions, m_function[level]);
    // A function missing from the list maps to entry 0, which is the same entry the constructor
    // substitutes.
    return found == m_functions.end() ? 0 : static_cast<std::size_t>(found - m_functions.begin());
}

void KeyTemplateSettingsForm::ChooseFunction(Level level, std::size_t entry)
{
    // An entry past the list is ignored and the function is left as it was.
    if (entry < m_functions.size()) m_function[level] = m_functions[entry];
}

void KeyTemplateSettingsForm::SetDataText(Level level, std::string_view text) { m_dataText[level] = text; }

std::optional<long long> KeyTemplateSettingsForm::ReadData(Level level) const
{
    return MessageTextEditForm::ReadLong(m_dataText[level]);
}

std::uint32_t KeyTemplateSettingsForm::ShownData(Level level) const
{
    const std::optional<long long> data = ReadData(level);
    // Unreadable, zero, negative or over-32-bit text all show as 0. For example, "-5" gives 0 and
    // "12" gives 12. Descriptions and pickers therefore never see a negative number.
    return data && *data > 0 && *data <= std::numeric_limits<std::uint32_t>::max() ? static_cast<std::uint32_t>(*data)
                                                                                   : 0;
}

bool KeyTemplateSettingsForm::IsDataEnabled(Level level) const
{
    // The data edit is enabled only when functions are edited, the level is not showing the unit
    // list, and the function carries data.
    return m_usesFunctions && !ShowsUnits(level) &&
           !KeyTypeHasNoData(m_function[level], m_setup.decidingSysType, m_sources.setup.m_market);
}

bool KeyTemplateSettingsForm::IsSelectEnabled(Level level) const
{
    if (!m_usesFunctions) return false;
    const std::uint16_t sysType = m_setup.decidingSysType;
    switch (m_function[level]) {
    case kMeaningPlu:
    case kMeaningOperator: return true;
    case 5:
    case 7:
    case 19:
    // Message functions get "Select..." only when a message list is offered, which is not the case
    // under MessagesGoByFunction.
    case 20: return !MessagesGoByFunction();
    // Function 22, the store picker, has "Select..." only for deciding system types 8 and 12.
    case 22: return sysType == 8 || sysType == 12;
    default: return false;
    }
}

std::vector<KeyTemplateSettingsForm::Unit> KeyTemplateSettingsForm::GetUnits() const
{
    std::vector<Unit> units;
    // Without a definition for the unit field, the list is empty. Null value entries are skipped.
    if (const CLabProp* unit = FindPluFieldDefAny(plufield::kUnit, m_sources.fields)) {
        for (const auto& [number, value] : unit->m_values)
            if (value) units.push_back({value->m_number, value->m_text});
    }
    return units;
}

std::optional<std::size_t> KeyTemplateSettingsForm::GetUnitEntry(Level level) const
{
    const std::optional<long long> data = ReadData(level);
    const std::vector<Unit> units = GetUnits();
    // Unreadable data matches no unit, so the box shows no selection.
    const auto found = std::ranges::find_if(units, [&](const Unit& unit) { return data && unit.number == *data; });
    if (found == units.end()) return std::nullopt;
    return static_cast<std::size_t>(found - units.begin());
}

void KeyTemplateSettingsForm::ChooseUnit(Level level, std::size_t entry)
{
    const std::vector<Unit> units = GetUnits();
    // The unit's number is written back as data text, so OK reads it like typed data.
    if (entry < units.size()) m_dataText[level] = std::to_string(units[entry].number);
}

bool KeyTemplateSettingsForm::MessagesGoByFunction() const
{
    const std::uint16_t sysType = m_setup.decidingSysType;
    return sysType == 6 || (sysType == 8 && m_sources.setup.m_market == MarketThailand);
}

std::uint32_t KeyTemplateSettingsForm::MessageTypeOf(std::uint16_t function) const
{
    switch (function) {
    case 5: return MsgExtra;
    // Function 7 is the only message function whose message type depends on the market.
    case 7: return m_sources.setup.m_market == MarketAustralia ? MsgComment : MsgCoupon;
    case 19: return MsgExtra2;
    case 20: return MsgExtra3;
    // 0 marks a function that is not a message key. Select relies on this to skip the message
    // picker.
    default: return 0;
    }
}

namespace {

const CExMsgTb* MessageTable(const KeyTemplateSources& sources, std::uint32_t messageType)
{
    // There is no table when the setup has no picker list for the type, when there is no database,
    // or when the table found is not a message table.
    const std::optional<MessagePickerList> list = FindMessagePickerList(sources.setup, messageType);
    if (!list || !sources.database) return nullptr;
    return dynamic_cast<const CExMsgTb*>(sources.database->GetTable(list->table));
}

}  // namespace

std::optional<std::string> KeyTemplateSettingsForm::MessageName(std::uint32_t messageType, std::uint32_t number) const
{
    const CExMsgTb* table = MessageTable(m_sources, messageType);
    const CExMsgRec* message = table ? table->FindMessage(number) : nullptr;
    // A message with an empty name counts as unnamed, so the description falls back to "Message
    // No. n".
    if (!message || message->GetName().empty()) return std::nullopt;
    return std::string(message->GetName());
}

bool KeyTemplateSettingsForm::MessageExists(std::uint32_t messageType, std::uint32_t number) const
{
    const CExMsgTb* table = MessageTable(m_sources, messageType);
    return table && table->FindMessage(number);
}

std::uint32_t KeyTemplateSettingsForm::HighestMessageNo(std::uint32_t messageType) const
{
    const CExMsgTb* table = MessageTable(m_sources, messageType);
    // Without a table the highest number is 0. CheckData then refuses any message number above 0
    // as out of range.
    return table ? table->GetMaxKey() : 0;
}

void KeyTemplateSettingsForm::Select(Level level)
{
    if (!IsSelectEnabled(level)) return;
    // Pickers open on the shown number, so unreadable text opens them on 0.
    const std::uint32_t current = ShownData(level);
    std::optional<std::uint32_t> picked;
    const std::uint16_t function = m_function[level];
    // Only the first matching branch runs. A function whose picker was not supplied does nothing.
    if (function == kMeaningPlu && m_pickers.plu) picked = m_pickers.plu(current);
    else if (function == kMeaningOperator && m_pickers.operatorNo) picked = m_pickers.operatorNo(current);
    else if (function == 22 && m_pickers.store) picked = m_pickers.store(current);
    else if (MessageTypeOf(function) != 0 && m_pickers.message) picked = m_pickers.message(MessageTypeOf(function), current);
    // A cancelled picker returns none and leaves the typed text unchanged.
    if (picked) m_dataText[level] = std::to_string(*picked);
}

std::string KeyTemplateSettingsForm::GetDescription(Level level) const
{
    const std::uint16_t function = m_function[level];
    const std::uint32_t data = ShownData(level);
    std::string name(GetFunctionName(function));
    switch (function) {
    // Function 0 shows no description.
    case 0: return {};
    case kMeaningPlu: {
        if (data == 0) return {};
        // Without a PLU table, or when the PLU is missing or has no name, the description falls
        // back to the number.
        const auto* plu = m_sources.plus ? dynamic_cast<const CPluDefRec*>(m_sources.plus->FindRecord(data)) : nullptr;
        if (plu && !plu->Get(PluCol::Name).empty()) return std::string(plu->Get(PluCol::Name));
        return "PLU No. " + std::to_string(data);
    }
    case 5:
    case 7:
        // Under MessagesGoByFunction, functions 5 and 7 show their function name. Otherwise they
        // fall through to the message lookup shared with 19 and 20.
        if (MessagesGoByFunction()) return name;
        [[fallthrough]];
    case 19:
    case 20:
        if (data == 0) return {};
        return MessageName(MessageTypeOf(function), data).value_or("Message No. " + std::to_string(data));
    // The number is appended even when it is 0, giving for example "<name> 0".
    case 22: return name + " " + std::to_string(data);
    default: return name;
    }
}

bool KeyTemplateSettingsForm::IsCopyEnabled(Level level) const
{
    // The lower level can be copied only while the text is split, matching when its face is
    // enabled.
    return m_usesFunctions && (level == Upper || IsSplit());
}

void KeyTemplateSettingsForm::CopyDescription(Level level)
{
    const std::string description = GetDescription(level);
    // The text is cut to the key's limit. An empty description leaves the existing text untouched.
    if (!description.empty()) m_keys[level].m_keyText = description.substr(0, CKbdKey::kMaxKeyText);
}

void KeyTemplateSettingsForm::SetKeyText(Level level, std::string_view text)
{
    // The text is cut to the 38 characters the text edit keeps.
    m_keys[level].m_keyText = text.substr(0, kMaxEditedText);
}

void KeyTemplateSettingsForm::SetFont(Level level, const KeyFont& font, std::uint32_t color)
{
    CKbdKey& key = m_keys[level];
    // The height is divided by 20 and clamped into the 16-bit field. For example, 240 gives 12,
    // and a negative height gives 0.
    key.m_fontSize = static_cast<std::uint16_t>(std::clamp(font.height / 20, 0, 0xFFFF));
    key.m_fontWeight = font.weight;
    key.m_isItalic = font.italic ? 1 : 0;
    key.m_isUnderline = font.underline ? 1 : 0;
    key.m_isStrikeOut = font.strikeOut ? 1 : 0;
    key.m_charSet = font.charSet;
    key.m_faceName = font.face.substr(0, CKbdKey::kMaxFaceName);
    key.m_charColor = color;
}

void KeyTemplateSettingsForm::SetDoubleKey(bool joined)
{
    if (!IsDoubleKeyEnabled()) return;
    // Joining uses the remembered direction, and unjoining writes 0 but keeps m_joinDirection for
    // a later join.
    m_keys[Upper].m_linkKey = joined ? m_joinDirection : 0;
}

void KeyTemplateSettingsForm::SetJoinDirection(std::uint16_t linkKey)
{
    // Only Right-side (1) and Below (2) are accepted, and only while the key is joined.
    if (!IsJoinDirectionEnabled() || (linkKey != 1 && linkKey != 2)) return;
    m_joinDirection = linkKey;
    m_keys[Upper].m_linkKey = linkKey;
}

KeyFace KeyTemplateSettingsForm::GetPreview(IKeyTextMeasure& measure, CodePage codePage) const
{
    // Both levels are laid out together, so a split key previews both texts in the sheet's
    // rectangle.
    return LayOutKeyFace(m_keys[Upper], m_keys[Lower], {0, 0, m_setup.previewWidth, m_setup.previewHeight}, measure,
                         codePage);
}

bool KeyTemplateSettingsForm::CheckData(std::uint16_t function, long long data) const
{
    const auto refuse = [](MessageId message) {
        ShowMessage(message, MessageButtons::Ok, MessageIcon::Warning);
        return false;
    };
    const auto atMost = [&](long long highest, MessageId message = kMsgKeyDataOutOfRange) {
        // Short-circuiting means the warning shows only when the data exceeds the limit.
        return data <= highest || refuse(message);
    };
    const auto inField = [&](std::uint16_t fieldNo) {
        const CLabProp* field = FindPluFieldDefAny(fieldNo, m_sources.fields);
        // A field with no definition accepts any data. Otherwise the data must lie within the
        // field's own minimum and maximum.
        return !field || (data >= field->m_min && data <= field->m_max) || refuse(kMsgKeyDataOutOfRange);
    };
    const CGeneralSetup& setup = m_sources.setup;
    const std::uint16_t sysType = m_setup.decidingSysType;
    const bool usa = setup.m_market == MarketUsa;
    // More digits than the edit is typed in (a paste) are out of range, as on the wire.
    if (data < 0 || data > LargestOfDigits(kMaxDataText)) return refuse(kMsgKeyDataOutOfRange);
    switch (function) {
    case kMeaningPlu: {
        // The limit is the PLU table's highest key, or the setup's maximum PLU number when there
        // is no table.
        const long long highest = m_sources.plus ? m_sources.plus->GetMaxKey() : setup.m_maxPluNo;
        if (data < 1 || data > highest) return refuse(kMsgKeyDataOutOfRange);
        if (m_sources.plus && m_sources.plus->FindRecord(static_cast<std::uint32_t>(data))) return true;
        // An unregistered but in-range PLU passes only if the user answers Yes.
        return ShowMessage(kMsgPluNotRegistered, MessageButtons::YesNo, MessageIcon::Warning) == MessageAnswer::Yes;
    }
    case kMeaningTare: return inField(plufield::kTare);
    case 3:
    case 9:
    case 11:
    case 32:
    case 35:
    case 72: return inField(plufield::kUnitPrice);
    case 4:
    case 36:
    // The limit is 999 in the USA market on deciding types 6, 8, 10 and 12, and 99 elsewhere. For
    // example, 150 on type 8 in the USA passes, and elsewhere it is refused with the percent
    // message.
    case 73: return atMost(usa && IsOneOf(sysType, {6, 8, 10, 12}) ? 999 : 99, kMsgPercentTooHigh);
    case 5:
    case 7:
    case 19:
    case 20: {
        const std::uint32_t messageType = MessageTypeOf(function);
        if (!atMost(HighestMessageNo(messageType))) return false;
        // A number within range but with no message record still passes if the user answers Yes.
        if (MessageExists(messageType, static_cast<std::uint32_t>(data))) return true;
        return ShowMessage(kMsgMessageNotRegistered, MessageButtons::YesNo, MessageIcon::Warning) == MessageAnswer::Yes;
    }
    case 6:
    case kMeaningOperator:
    case 10:
    case 23:
    case 27:
    case 71: return atMost(99);
    case 14:
    case 41: return atMost(99999999);
    case 17:
    case 22: return atMost(9999);
    case 24:
    case 25: return atMost(usa && IsOneOf(sysType, {8, 10}) ? 999 : 99);
    case 33: return atMost(99999);
    case 38: return atMost(5);
    case 42:
    case 47:
    case 48: return atMost(999999);
    case 45: return atMost(15);
    // Functions not listed here take any data that passed the digit check.
    default: return true;
    }
}

bool KeyTemplateSettingsForm::TakeLevel(Level level, CKbdKey& key)
{
    // The level is recorded before any check, so a refusal leaves GetRefusedLevel pointing here.
    // Upper is taken first, and Lower is reached only if Upper passes.
    m_refused = level;
    std::uint16_t function = m_function[level];
    const std::optional<long long> read = ReadData(level);
    // The unit function skips every check. Data that does not read as a 32-bit number leaves the
    // key's previous data in place.
    if (function == kUnitFunction) {
        key.m_type = static_cast<std::uint8_t>(function);
        if (read && *read >= 0 && *read <= std::numeric_limits<std::uint32_t>::max())
            key.m_data = static_cast<std::uint32_t>(*read);
        return true;
    }
    if (!read) {
        ShowMessage(kMsgNotNumeric, MessageButtons::Ok, MessageIcon::Warning);
        return false;
    }
    // A PLU key with data 0 is stored as function 0, which empties the key.
    if (function == kMeaningPlu && *read == 0) function = 0;
    if (!CheckData(function, *read)) return false;
    key.m_type = static_cast<std::uint8_t>(function);
    key.m_data = static_cast<std::uint32_t>(*read);
    // For a function without data, 0 is stored whatever was typed.
    if (KeyTypeHasNoData(function, m_setup.decidingSysType, m_sources.setup.m_market)) key.m_data = 0;
    return true;
}

bool KeyTemplateSettingsForm::OnOK()
{
    // With functions locked, OK always passes and keeps only the face edits already in m_keys.
    if (!m_usesFunctions) return true;
    // Both levels are taken into a copy, so a refused Lower leaves Upper's stored key unchanged as
    // well.
    std::array<CKbdKey, 2> taken = m_keys;  // stored only when both levels pass
    if (!TakeLevel(Upper, taken[Upper]) || !TakeLevel(Lower, taken[Lower])) return false;
    m_keys = taken;
    return true;
}

}  // namespace varnel
