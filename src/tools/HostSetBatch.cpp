/*
 * Applies the lines of a host set file to records held in memory by key, then writes them as one
 * batch through HostImportRun. Apply finds the operation and key columns, builds a Line from the
 * non-empty fields and hands it to the applier for the batch's data type. Each applier starts from
 * what an earlier line of the batch held for that key, or else from the stored record. Store
 * writes the held PLUs, nutrition and texts, each map in ascending key order. It then clears every
 * map, so each batch stands alone.
 */
#include "tools/HostSetBatch.h"

#include "app/AppMessages.h"
#include "app/Vrn3Doc.h"
#include "comms/filelink/FileLinkMessages.h"
#include "db/plu/PluDefRec.h"
#include "db/plu/PluDefTb.h"
#include "db/plu/PluFieldAccess.h"
#include "db/plu/PluFieldNumbers.h"
#include "db/site/GeneralSetup.h"
#include "db/site/MainFrame.h"
#include "db/store/StoreFailure.h"
#include "platform/TextFormat.h"
#include "scaledata/ExMsgRec.h"
#include "scaledata/NutritionTb.h"
#include "tools/HostImportRun.h"
#include "tools/HostNutrition.h"
#include "tools/TextImportColumns.h"
#include "tools/ToolMessages.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace varnel {
namespace {

constexpr std::uint16_t kLayoutWidth = 60;  // the label width the host's lines are laid out for
constexpr std::size_t kServeSizeChars = 15;
constexpr std::size_t kServeContChars = 7;
constexpr std::size_t kAdditionalNameChars = 15;
constexpr std::size_t kNutrientChars = 5;  // what the nutrition row keeps of a value
constexpr std::uint32_t kHostFlagBit = 2;
constexpr std::uint32_t kHostCtrlFlagBit = 4;

// Anything ReadLeadingNumber does not read, a negative number, or one above UINT32_MAX gives none.
// For example "-5" is refused rather than wrapped.
std::optional<std::uint32_t> ReadNumber(std::string_view text)
{
    const std::optional<long long> number = ReadLeadingNumber(text);
    if (!number || *number < 0 || *number > UINT32_MAX) return std::nullopt;
    return static_cast<std::uint32_t>(*number);
}

// Names a unit for the change log: 1 "g", 0 "mg", any other stored byte "?".
std::string_view UnitName(std::uint8_t unit) { return unit == 1 ? "g" : unit == 0 ? "mg" : "?"; }

}  // namespace

// Holds one line after column matching, with only the fields that held text, each paired with its
// column.
struct HostSetBatch::Line {
    Operation operation = Operation::Update;
    std::uint32_t key = 0;
    std::vector<std::pair<HostSetColumn, std::string_view>> values;  // the columns with a value
};

HostSetBatch::HostSetBatch(HostImportRun& run, std::uint16_t dataType, std::vector<HostSetColumn> columns)
    : m_run(run), m_dataType(dataType), m_columns(std::move(columns))
{
}

HostSetBatch::~HostSetBatch() = default;

// Messages and ingredients are both keyed by "Message_No". Only named columns can be the operation
// or the key. If such a column repeats, its last non-empty field wins. Fields past the last column
// are ignored.
MessageId HostSetBatch::Apply(std::span<const std::string_view> fields, std::optional<std::uint32_t>& key)
{
    const std::uint16_t keyCode = m_dataType == kPlus ? HostPluNo : m_dataType == kNutrition ? HostNutritionNo : HostMessageNo;
    Line line;
    std::optional<std::string_view> operation;
    std::optional<std::string_view> keyText;
    for (std::size_t i = 0; i < std::min(fields.size(), m_columns.size()); ++i) {
        if (fields[i].empty()) continue;
        const HostSetColumn& column = m_columns[i];
        if (column.descLine == 0 && column.code == HostCmd) operation = fields[i];
        if (column.descLine == 0 && column.code == keyCode) keyText = fields[i];
        line.values.emplace_back(column, fields[i]);
    }
    // The key is set before the operation is checked, so the caller sees the number even for a
    // line refused with 31542.
    key = keyText ? ReadNumber(*keyText) : std::nullopt;
    if (!key) return kMsgUnrecognizedFormat;
    line.key = *key;
    if (operation) {
        const std::optional<std::uint32_t> code = ReadNumber(*operation);
        if (!code || *code > 3 || (*code == 3 && m_dataType != kPlus)) return kUnknownOperation;
        // Code 1 and code 3 both end as Update. For example "3" in the PLU file is an update,
        // while "3" in the nutrition file was refused above.
        line.operation = *code == 0 ? Operation::Addition : *code == 2 ? Operation::Deletion : Operation::Update;
    }
    switch (m_dataType) {
    case kPlus: return ApplyPlu(line);
    case kNutrition: return ApplyNutrition(line);
    default: return ApplyText(line);
    }
}

MessageId HostSetBatch::ApplyPlu(const Line& line)
{
    CPluDefTb& plus = m_run.Plus();
    // A refused key returns before anything is held, so an earlier line's record for the key is
    // kept.
    if (!plus.CheckPluAllowed(line.key)) return kMsgRecordsRefused;
    const auto held = m_plus.find(line.key);
    if (line.operation == Operation::Deletion) {
        // A null entry marks the deletion, replacing whatever earlier lines held for the key.
        m_plus[line.key] = nullptr;
        return 0;
    }
    auto work = std::make_unique<CPluDefRec>();
    // Addition, or a deletion held earlier in this batch, starts a new PLU. An earlier held line
    // is copied. Otherwise the run supplies the working record. So "delete 100" then "update 100"
    // builds PLU 100 anew.
    if (line.operation == Operation::Addition || (held != m_plus.end() && held->second == nullptr))
        plus.InitNewPlu(line.key, *work);
    else if (held != m_plus.end())
        work->CopyDataFrom(*held->second);
    else
        work = m_run.WorkingPlu(line.key);

    std::array<std::string_view, 3> desc{};
    for (const auto& [column, text] : line.values) {
        if (column.descLine != 0) continue;
        // Numeric columns are read before any use. One bad value fails the whole line, and `work`
        // is dropped, so the held entry stays as it was.
        std::optional<std::uint32_t> number;
        switch (column.code) {
        case HostFlag:
        case HostCtrlFlag:
        case HostActiveFlag:
        case HostMessageNo:
        case HostNutritionNo:
            number = ReadNumber(text);
            if (!number) return kMsgUnrecognizedFormat;
            break;
        default: break;
        }
        switch (column.code) {
        case HostFlag: work->SetCtrlFlag(kHostFlagBit, *number != 0); break;
        case HostCtrlFlag: work->SetCtrlFlag(kHostCtrlFlagBit, *number != 0); break;
        // An ActiveFlag of 0 sets the inactive bit, and any other number clears it.
        case HostActiveFlag: work->SetCtrlFlag(kPluInactiveFlag, *number == 0); break;
        case HostDescLarge:
        case HostDescSmall1:
        // The code sets the place: 7 to 0, 8 to 1, 9 to 2.
        case HostDescSmall2: desc.at(column.code - HostDescLarge) = text; break;
        case HostPrice: {
            const DBFieldDef* field = plus.FindField("UnitPrice");
            const std::uint16_t decimals = GetFieldDecimals(plufield::kUnitPrice, FieldDefSet(m_run.Frame()));
            const std::optional<std::string> digits = DecimalFieldText(text, decimals);
            bool changed = false;
            // The price text is turned into digits for the unit price field's decimals and parsed
            // by that field. Either step failing rejects the line.
            if (field == nullptr || !digits || !work->ParseField(*field, *digits, changed))
                return kMsgUnrecognizedFormat;
            break;
        }
        case HostMessageNo: work->Set(PluCol::Message7, static_cast<std::int32_t>(*number)); break;
        case HostNutritionNo: HostImportRun::LinkNutrition(*work, *number); break;
        default: break;  // no PLU field
        }
    }
    if (std::ranges::any_of(desc, [](std::string_view text) { return !text.empty(); })) {
        std::string text;
        for (std::size_t index = 0; index < desc.size(); ++index) {
            if (desc[index].empty()) continue;
            m_run.AppendLine(text, m_run.DefaultLineFont(kPlus, index), kLayoutWidth, HostImportRun::kDescLimit,
                             desc[index]);
        }
        work->SetDesc(text, m_run.Text().chars);
        // The files carry no name: the list, its name search and the reports show the description's.
        work->SetNameFromDesc(m_run.Text().chars);
    }
    m_plus[line.key] = std::move(work);
    return 0;
}

MessageId HostSetBatch::ApplyNutrition(const Line& line)
{
    // The nutrition table comes from the document's cache. A missing table, or one of another
    // type, is a database error.
    auto* table = dynamic_cast<CNutritionTb*>(m_run.Document().GetCachedTable(kNutrition));
    if (table == nullptr) return kMsgDatabaseError;
    if (!table->IsKeyAllowed(line.key)) return kMsgRecordsRefused;
    const auto held = m_nutrition.find(line.key);
    if (line.operation == Operation::Deletion) {
        m_nutrition[line.key] = std::nullopt;
        // The deletion also drops changes logged by earlier lines, so only their removal remains.
        m_nutritionChanges.erase(line.key);
        return 0;
    }
    // An addition starts from a blank record's values. An update starts from the held values, from
    // blank ones when the key was deleted earlier in this batch, or else from the stored record.
    PanelNutrition values = CNutrPanelRec().GetValues();
    if (line.operation == Operation::Update) {
        if (held != m_nutrition.end()) {
            if (held->second) values = *held->second;
        } else if (const auto* stored = dynamic_cast<const CNutrPanelRec*>(table->GetRecord(line.key))) {
            values = stored->GetValues();
        }
    }
    std::vector<std::string> changes;
    // Truncates the field first and logs old and new only when they differ. For example a
    // 20-character ServeSize keeps 15 characters.
    const auto setText = [&](std::string& target, std::string_view text, std::size_t chars, std::string_view name) {
        const std::string now(text.substr(0, chars));
        if (now == target) return;
        changes.push_back(FormatMessage(kMsgFieldChanged, std::string(name).c_str(), target.c_str(), now.c_str()));
        target = now;
    };
    for (const auto& [column, text] : line.values) {
        if (column.descLine != 0) continue;
        const std::string_view name = kHostSetColumnNames[column.code];
        switch (column.code) {
        case HostServeSize: setText(values.serveSize, text, kServeSizeChars, name); continue;
        case HostServeCont: setText(values.serveCont, text, kServeContChars, name); continue;
        case HostAdditionalName1: setText(values.extra1, text, kAdditionalNameChars, name); continue;
        case HostAdditionalName2: setText(values.extra2, text, kAdditionalNameChars, name); continue;
        default: break;
        }
        // Codes 0 to 11 give none here and are skipped. Codes 12 to 15 were handled in the switch
        // above.
        const std::optional<NutrientColumn> nutrient = NutrientOfCode(column.code);
        if (!nutrient) continue;
        PanelNutrient& target = values.nutrients.at(nutrient->nutrient);
        switch (nutrient->kind) {
        // HostNutrientValue already cuts the value to 5 characters, so setText's cut changes
        // nothing further.
        case NutrientKind::Value: setText(target.perServe, HostNutrientValue(text), kNutrientChars, name); break;
        case NutrientKind::Per100: setText(target.per100, HostNutrientValue(text), kNutrientChars, name); break;
        case NutrientKind::Unit:
        case NutrientKind::Unit100: {
            // Any unit from 0 to 255 is kept as it is. The log names only 0 and 1.
            const std::optional<std::uint32_t> unit = ReadNumber(text);
            if (!unit || *unit > UINT8_MAX) return kMsgUnrecognizedFormat;
            std::uint8_t& stored = nutrient->kind == NutrientKind::Unit ? target.unitServe : target.unit100;
            if (stored != *unit) {
                changes.push_back(FormatMessage(kMsgFieldChanged, std::string(name).c_str(),
                                                std::string(UnitName(stored)).c_str(),
                                                std::string(UnitName(static_cast<std::uint8_t>(*unit))).c_str()));
                stored = static_cast<std::uint8_t>(*unit);
            }
            break;
        }
        }
    }
    m_nutrition[line.key] = std::move(values);
    // Changes build up across lines of the same key, so two updates of one panel both appear when
    // Store passes them on.
    std::vector<std::string>& logged = m_nutritionChanges[line.key];
    logged.insert(logged.end(), changes.begin(), changes.end());
    return 0;
}

bool HostSetBatch::IsTextKeyAllowed(std::uint32_t key) const
{
    // Ingredient texts are keyed by PLU number, so the PLU table decides.
    if (m_dataType == kIngredients) return m_run.Plus().CheckPluAllowed(key);
    const CObjDBTable* table = m_run.Document().GetCachedTable(m_dataType);
    return table != nullptr && table->IsKeyAllowed(key);
}

MessageId HostSetBatch::ApplyText(const Line& line)
{
    if (line.operation == Operation::Deletion) {
        // A text deletion is held without the key check that additions and updates get.
        m_texts[line.key] = std::nullopt;
        return 0;
    }
    if (!IsTextKeyAllowed(line.key)) return kMsgRecordsRefused;
    std::vector<std::pair<std::size_t, std::string_view>> lines;
    for (const auto& [column, text] : line.values)
        if (column.descLine != 0) lines.emplace_back(column.descLine, text);
    // A stable sort keeps repeated line numbers in column order. Line n takes the default font of
    // place n - 1.
    std::ranges::stable_sort(lines, {}, &std::pair<std::size_t, std::string_view>::first);
    const std::size_t limit =
        m_dataType == kIngredients ? HostImportRun::kIngredientLimit : HostImportRun::kMessageLimit;
    std::string text;
    for (const auto& [number, value] : lines)
        m_run.AppendLine(text, m_run.DefaultLineFont(m_dataType, number - 1), kLayoutWidth, limit, value);
    // An addition always stores, even an empty text. An update stores only a text that differs
    // from the held or stored one.
    if (line.operation == Operation::Update) {
        // An update changes the stored text only when its lines give another one.
        if (lines.empty()) return 0;
        const auto held = m_texts.find(line.key);
        std::optional<std::string> before;
        if (held != m_texts.end()) before = held->second;
        else if (const CObjDBTable* table = m_run.Document().GetCachedTable(m_dataType))
            if (const auto* stored = dynamic_cast<const CExMsgRec*>(table->FindRecord(line.key)))
                before = std::string(stored->GetText());
        // With no held or stored record, `before` is none and differs from any text, so the text
        // is stored.
        if (before == text) return 0;
    }
    m_texts[line.key] = std::move(text);
    return 0;
}

MessageId HostSetBatch::Store()
{
    // Work stops at the first failure, but the maps are still cleared below, so what was held
    // after it is dropped.
    MessageId result = 0;
    const auto fail = [&result] { result = kMsgDatabaseError; };
    for (auto& [key, row] : m_plus) {
        if (result != 0) break;
        // Ownership of the held record moves to the run.
        if (row == nullptr ? !m_run.DeletePlu(key) : !m_run.StorePluCopy(key, std::move(row))) fail();
    }
    for (const auto& [key, values] : m_nutrition) {
        if (result != 0) break;
        if (!values) {
            if (!m_run.DeleteText(kNutrition, key)) fail();
            continue;
        }
        // Any message from StoreNutrition stops the nutrition and text loops.
        result = m_run.StoreNutrition(key, *values, m_nutritionChanges[key]);
    }
    // Every text of the batch is laid out for the width of label 1.
    const std::uint16_t labelWidth = m_run.Setup().GetLabelWidth(1);
    for (const auto& [key, text] : m_texts) {
        if (result != 0) break;
        if (!text) {
            if (!m_run.DeleteText(m_dataType, key)) fail();
            continue;
        }
        result = m_run.StoreText(m_dataType, key, *text, labelWidth, "PLU #" + std::to_string(key));
    }
    m_plus.clear();
    m_nutrition.clear();
    m_nutritionChanges.clear();
    m_texts.clear();
    return result;
}

}  // namespace varnel
