// Preset key files: each line sets one key of one scale's layout keyboard to a key type and a data
// value, and each scale touched gets one keyboard send job. A header line names the columns
// ("ScaleId" or "ScaleName", "KeyNo", "Type", "Data"); without one they are ScaleId, KeyNo, Type and
// Data. With Additions a scale's keyboard starts empty, once per run however often its lines come
// back; a line that names no key, or a key past the keyboard, changes nothing.
#include "app/AppMessages.h"
#include "db/store/StoreFailure.h"
#include "tools/TextImportEngine.h"

#include "comms/idenq/LinkScale.h"
#include "comms/manager/IdEnqLinkList.h"
#include "db/site/MainFrame.h"
#include "keyboards/KeyboardList.h"
#include "tools/FieldCutters.h"

#include <array>

namespace varnel {
namespace {

constexpr std::array<std::string_view, 5> kPresetColumnNames = {"ScaleId", "ScaleName", "KeyNo", "Type", "Data"};
constexpr std::size_t kHeaderColumnsNeeded = 4;
constexpr long long kKeyLimit = 255;
constexpr std::uint16_t kFamilyWithoutKeyboard = 9;
constexpr std::uint32_t kKeysOfScale = 65536;

std::optional<PresetColumn> PresetColumnNamed(std::string_view name)
{
    const auto* found = std::ranges::find(kPresetColumnNames, name);
    if (found == kPresetColumnNames.end()) return std::nullopt;
    return static_cast<PresetColumn>(found - kPresetColumnNames.begin());
}

// A keyboard's system type for a scale of `family`: family 10 takes type 8's grid, family 1 type 0's.
std::uint16_t KeyboardTypeOf(std::uint16_t family)
{
    if (family == 10) return 8;
    if (family == 1) return 0;
    return family;
}

}  // namespace

std::optional<std::vector<PresetColumn>> ReadPresetKeyHeader(std::string_view line, char separator,
                                                             const CharRule& chars, bool& consumed)
{
    consumed = line.starts_with("ScaleId") || line.starts_with("ScaleName");
    if (!consumed) return std::vector<PresetColumn>{PresetColumn::ScaleId, PresetColumn::KeyNo, PresetColumn::Type,
                                                    PresetColumn::Data};
    std::vector<PresetColumn> columns;
    std::size_t named = 0;
    TokenCursor rest(line);
    while (const std::optional<std::string_view> name = NextToken(rest, separator, chars)) {
        const std::optional<PresetColumn> column = PresetColumnNamed(*name);
        columns.push_back(column.value_or(PresetColumn::Other));
        if (column) ++named;
    }
    if (named < kHeaderColumnsNeeded) return std::nullopt;
    return columns;
}

CKeyboard* TextImportEngine::GetScaleKeyboard(std::uint16_t scaleNo)
{
    if (const auto edited = m_presetKeyboards.find(scaleNo); edited != m_presetKeyboards.end()) return &edited->second;
    if (const CKeyboardList::Ptr held = m_context.keyboards->Find(scaleNo)) {
        CKeyboard& keyboard = m_presetKeyboards.emplace(scaleNo, *held).first->second;
        // Additions give the scale the file's keys alone, however often its lines come back.
        if (m_definition.m_operation == CTextImport::Additions)
            for (CKbdKey& key : keyboard.m_keys) {
                key.m_keyNo = 0;
                key.m_type = 0;
                key.m_data = 0;
            }
        return &keyboard;
    }
    if (m_context.links == nullptr) return nullptr;
    const std::uint16_t family = m_frame.GetGeneralSetup().m_defaultScaleFamily;
    // Behind master units a scale's keyboards are numbered by their unit.
    const bool byUnit = family == 1 || family == 3;
    const CLinkScale* scale = m_context.links->FindScale(byUnit ? static_cast<std::uint16_t>(scaleNo / 100 + 1) : scaleNo);
    if (scale == nullptr) return nullptr;
    const std::uint16_t type = scale->GetScaleType(family);
    if (type == kFamilyWithoutKeyboard) return nullptr;
    CKeyboard& made = m_presetKeyboards[scaleNo];
    made.m_sysType = KeyboardTypeOf(type);
    return &made;
}

void TextImportEngine::QueueKeyboardSend(std::uint16_t scaleNo)
{
    const std::uint32_t first = scaleNo * kKeysOfScale;
    m_sends.QueueRange(SendKeyboardKeys, 0, first, first + kKeysOfScale - 1);
}

MessageId TextImportEngine::ImportPresetKeys()
{
    if (m_context.keyboards == nullptr) return kMsgDatabaseError;
    const MessageId result = ReadPresetKeys();
    // The keys read go into the list, whole keyboards at a time, whatever stopped the reading: the
    // links may be sending these keyboards meanwhile.
    std::vector<std::pair<std::uint16_t, CKeyboardList::Ptr>> replaced;
    for (auto& [scaleNo, keyboard] : m_presetKeyboards) {
        replaced.emplace_back(scaleNo, m_context.keyboards->Find(scaleNo));
        m_context.keyboards->SetKeyboard(scaleNo, std::make_shared<const CKeyboard>(std::move(keyboard)));
    }
    m_presetKeyboards.clear();
    if (replaced.empty() || !m_context.keepKeyboards || m_context.keepKeyboards()) return result;
    // The scales get only what the site setup holds: the keyboards go back as it holds them.
    for (const auto& [scaleNo, keyboard] : replaced) {
        if (keyboard)
            m_context.keyboards->SetKeyboard(scaleNo, keyboard);
        else
            m_context.keyboards->RemoveKeyboard(scaleNo);
    }
    m_sends.Clear();
    return kPresetKeysNotKept;
}

MessageId TextImportEngine::ReadPresetKeys()
{
    ImportLineRead read = m_reader.ReadLine(*m_file, m_line, TextImportLineReader::kMaxLine, m_text.chars);
    if (read == ImportLineRead::EndOfFile) return 0;
    if (read != ImportLineRead::Line) return LineReadFailure(read);
    bool consumed = false;
    const std::optional<std::vector<PresetColumn>> columns =
        ReadPresetKeyHeader(m_line, m_separator, m_text.chars, consumed);
    if (!columns) return kMsgUnrecognizedFormat;
    if (consumed) read = m_reader.ReadLine(*m_file, m_line, TextImportLineReader::kMaxLine, m_text.chars);

    CKeyboard* keyboard = nullptr;
    std::optional<std::uint16_t> lastScale;
    const auto switchTo = [&](std::uint16_t scaleNo) {
        if (lastScale == scaleNo) return;
        lastScale = scaleNo;
        keyboard = GetScaleKeyboard(scaleNo);
        if (keyboard != nullptr) QueueKeyboardSend(scaleNo);
    };
    for (; read == ImportLineRead::Line;
         read = m_reader.ReadLine(*m_file, m_line, TextImportLineReader::kMaxLine, m_text.chars)) {
        ++m_imported;
        std::optional<std::size_t> cell;
        std::uint8_t type = 0;
        std::uint32_t data = 0;
        TokenCursor rest(m_line);
        for (const PresetColumn column : *columns) {
            const std::optional<std::string_view> field = NextToken(rest, m_separator, m_text.chars);
            if (!field) break;
            const std::optional<long long> number = ReadLeadingNumber(*field);
            switch (column) {
            case PresetColumn::ScaleId:
                if (!number || *number < 0 || *number > 0xFFFF) return kMsgUnrecognizedFormat;
                switchTo(static_cast<std::uint16_t>(*number));
                break;
            case PresetColumn::ScaleName:
                if (const CLinkScale* scale = m_context.links != nullptr ? m_context.links->FindScaleByName(*field)
                                                                         : nullptr)
                    switchTo(scale->m_scaleNo);
                break;
            case PresetColumn::KeyNo:
                if (number && *number >= 0 && *number < kKeyLimit) cell = static_cast<std::size_t>(*number);
                break;
            case PresetColumn::Type:
                if (number && *number >= 0 && *number < kKeyLimit) type = static_cast<std::uint8_t>(*number);
                break;
            case PresetColumn::Data:
                if (number) data = static_cast<std::uint32_t>(*number);
                break;
            case PresetColumn::Other: break;
            }
        }
        if (keyboard == nullptr || !cell || *cell >= CKeyboard::kKeys) continue;
        CKbdKey& key = keyboard->m_keys[*cell];
        key.m_keyNo = static_cast<std::uint8_t>(*cell + 1);
        key.m_type = type;
        key.m_data = data;
    }
    return read == ImportLineRead::EndOfFile ? 0 : LineReadFailure(read);
}

}  // namespace varnel
