// The "HPLU" host file: its records by their first letter, each read through its column table.
#include "tools/TextImpFSAuck.h"

#include "app/AppMessages.h"
#include "db/plu/PluDefRec.h"
#include "db/plu/PluDefTb.h"
#include "db/site/GeneralSetup.h"
#include "db/site/MainFrame.h"
#include "db/store/StoreFailure.h"
#include "db/text/DbcsString.h"
#include "db/text/DescText.h"
#include "tools/HostColumns.h"
#include "tools/HostImportRun.h"
#include "tools/HostKeyedValues.h"
#include "tools/HostNutrition.h"

#include <array>
#include <optional>

namespace varnel {

VARNEL_IMPLEMENT_SERIAL(CTextImpFSAuck, 1)

namespace {

constexpr std::size_t kAuckPluLineMin = 101;
constexpr std::size_t kAuckLineMin = 14;  // 'N', and 'I' under the Australia/New Zealand rules
constexpr std::size_t kPlainIngredientMin = 13;
constexpr std::size_t kMessageLineMin = 152;  // longer than 151 bytes
constexpr std::size_t kTextLimit = 1200;      // messages and ingredient records
constexpr std::size_t kIngredientLine = 3;    // the PLU description line plain ingredients take
constexpr std::uint32_t kHostBit = 4;
constexpr std::uint16_t kDescLength = 100;
constexpr std::size_t kNameChars = 18;

enum class AuckPluField {
    Name, Dept, Group, SalesMode, CostPrice, ShelfLife, BestBefore, DateFlag, BestBeforeFlag, HostFlag,
    MarkPrice, Posflag, PosCode, Tare, UnitPrice, Active, Message7
};

// The 'P' record. Bytes 39 to 42 hold a value no field takes. The date bytes 65 to 67 are read as one
// column (65 and 67 give DateFlag); the active flag at 107 is read with the two bytes after it, so it
// counts only on lines that also hold Message7 (at least 110 bytes).
constexpr std::array<HostColumn<AuckPluField>, 17> kAuckPluColumns{{
    {7, 18, AuckPluField::Name, HostRule::Text},
    {25, 3, AuckPluField::Dept, HostRule::Number},
    {28, 3, AuckPluField::Group, HostRule::Number},
    {35, 4, AuckPluField::SalesMode, HostRule::Number},
    {43, 6, AuckPluField::CostPrice, HostRule::Number},
    {59, 3, AuckPluField::ShelfLife, HostRule::Number},
    {62, 3, AuckPluField::BestBefore, HostRule::Number},
    {65, 3, AuckPluField::DateFlag, HostRule::Text},
    {66, 1, AuckPluField::BestBeforeFlag, HostRule::Text},
    {69, 1, AuckPluField::HostFlag, HostRule::Text},
    {80, 6, AuckPluField::MarkPrice, HostRule::Number},
    {86, 2, AuckPluField::Posflag, HostRule::Number},
    {88, 5, AuckPluField::PosCode, HostRule::Text},
    {98, 3, AuckPluField::Tare, HostRule::Number},
    {101, 6, AuckPluField::UnitPrice, HostRule::Number},
    {107, 3, AuckPluField::Active, HostRule::Text},
    {108, 2, AuckPluField::Message7, HostRule::Number},
}};

enum class KeyField { Plu, LineNo, Text };

// 'N' and 'I' records: the PLU, the line number, the text from byte 13.
constexpr std::array<HostColumn<KeyField>, 3> kLineColumns{{
    {1, 6, KeyField::Plu, HostRule::Number},
    {7, 2, KeyField::LineNo, HostRule::Number},
    {13, 0, KeyField::Text, HostRule::Text},
}};
// 'I' records in the plain layout carry no line number.
constexpr std::array<HostColumn<KeyField>, 2> kPlainIngredientColumns{{
    {1, 6, KeyField::Plu, HostRule::Number},
    {13, 0, KeyField::Text, HostRule::Text},
}};
// 'M' records: the text in bytes 1 to 150, the message number after it.
constexpr std::array<HostColumn<KeyField>, 2> kMessageColumns{{
    {1, 150, KeyField::Text, HostRule::Text},
    {151, 6, KeyField::Plu, HostRule::Number},
}};

struct KeyedLine {
    std::optional<long long> key;
    long long lineNo = 1;
    std::string_view text;
};

std::optional<KeyedLine> ReadKeyedLine(std::string_view line, std::span<const HostColumn<KeyField>> columns)
{
    KeyedLine read;
    const bool ok = ReadHostColumns(line, columns, [&](const HostColumn<KeyField>& column,
                                                       const std::optional<HostValue>& value) {
        if (!value) return column.target == KeyField::Text;
        switch (column.target) {
        case KeyField::Plu: read.key = value->number; break;
        case KeyField::LineNo: read.lineNo = value->number; break;
        case KeyField::Text: read.text = value->text; break;
        }
        return true;
    });
    if (!ok || !read.key) return std::nullopt;
    return read;
}

// Applies one 'P' column to the row; false when its value does not fit the field.
bool ApplyPluColumn(CPluDefRec& row, AuckPluField field, const HostValue& value, const CharRule& chars)
{
    const auto number = static_cast<std::int32_t>(value.number);
    const auto small = static_cast<std::uint16_t>(value.number);
    switch (field) {
    case AuckPluField::Name: row.Set(PluCol::Name, DbcsLeft(value.text, kNameChars, chars)); break;
    case AuckPluField::Dept: row.Set(PluCol::Dept, small); break;
    case AuckPluField::Group: row.Set(PluCol::Group, small); break;
    case AuckPluField::SalesMode:
        row.Set(PluCol::SalesMode, static_cast<std::uint8_t>(value.number > 1 ? 0 : value.number));
        break;
    case AuckPluField::CostPrice: row.Set(PluCol::CostPrice, number); break;
    case AuckPluField::ShelfLife: row.Set(PluCol::ShelfLife, small); break;
    case AuckPluField::BestBefore: row.Set(PluCol::BestBefore, small); break;
    case AuckPluField::DateFlag: {
        const bool first = value.bytes[0] != '0';
        const bool third = value.bytes[2] != '0';
        row.Set(PluCol::DateFlag, static_cast<std::uint8_t>(first && third ? 4 : third ? 3 : first ? 2 : 1));
        break;
    }
    case AuckPluField::BestBeforeFlag: row.Set(PluCol::BestBeforeFlag, value.bytes[0] != '0' ? 1 : 0); break;
    case AuckPluField::HostFlag: row.SetCtrlFlag(kHostBit, value.bytes[0] == 'T'); break;
    case AuckPluField::MarkPrice: row.Set(PluCol::MarkPrice, number); break;
    case AuckPluField::Posflag: row.Set(PluCol::Posflag, small); break;
    case AuckPluField::PosCode: row.Set(PluCol::PosCode, value.text); break;
    case AuckPluField::Tare: row.Set(PluCol::Tare, small); break;
    case AuckPluField::UnitPrice:
        if (number != 0) row.Set(PluCol::UnitPrice, number);
        break;
    case AuckPluField::Active: row.SetCtrlFlag(kPluInactiveFlag, value.bytes[0] != 'T'); break;
    case AuckPluField::Message7: row.Set(PluCol::Message7, number); break;
    }
    return true;
}

// One run over an "HPLU" file.
class HostPluFile {
public:
    explicit HostPluFile(HostImportRun& run)
        : m_run(run), m_plus(run.Plus()), m_ausNz(IsAusNzNutrition(run.Setup())), m_nutrition(run)
    {
    }

    MessageId ReadRecords()
    {
        while (const std::optional<std::string_view> line = m_run.ReadLine()) {
            const char kind = line->front();
            if (kind != 'M') m_message.reset();
            // Description and plain ingredient lines go on changing the PLU held; any other line
            // finds it written.
            if (kind != 'N' && (kind != 'I' || m_ausNz) && !m_run.WriteHeldPlu()) return kMsgDatabaseError;
            if (kind != 'V' && m_nutrition.IsOpen()) {
                if (const MessageId result = m_nutrition.Close(); result != 0) return result;
            }
            MessageId result = 0;
            switch (kind) {
            case 'P': result = ReadPlu(*line); break;
            case 'N': result = ReadDescLine(*line); break;
            case 'I': result = m_ausNz ? ReadIngredientRecord(*line) : ReadPlainIngredient(*line); break;
            case 'M': result = ReadMessage(*line); break;
            case 'V': result = m_nutrition.Read(*line); break;
            default: break;
            }
            if (result != 0) return result;
        }
        if (const MessageId result = m_run.EndOfLines(); result != 0) return result;
        return m_nutrition.IsOpen() ? m_nutrition.Close() : 0;
    }

private:
    MessageId ReadPlu(std::string_view line)
    {
        if (line.size() < kAuckPluLineMin) return kMsgUnrecognizedFormat;
        const std::optional<long long> number = ReadHostNumber(line.substr(1, 6));
        if (!number) return kMsgUnrecognizedFormat;
        const auto plu = static_cast<std::uint32_t>(*number);
        if (!m_plus.CheckPluAllowed(plu)) {
            m_run.Refuse();
            return 0;
        }
        const bool existed = m_plus.GetRecord(plu) != nullptr;
        std::unique_ptr<CPluDefRec> work = m_run.WorkingPlu(plu);
        const bool read = ReadHostColumns(
            line, kAuckPluColumns, [&](const HostColumn<AuckPluField>& column, const std::optional<HostValue>& value) {
                return !value || ApplyPluColumn(*work, column.target, *value, m_run.Text().chars);
            });
        if (!read) return kMsgUnrecognizedFormat;
        work->Set(PluCol::PackQuant, 1);
        work->Set(PluCol::LabelWidth, m_run.Setup().GetLabelWidth(plu));
        work->Set(PluCol::DescLen, kDescLength);
        // The description lines that follow take the fonts of the lines the PLU had.
        m_oldDescs[plu].assign(work->GetDesc());
        work->SetDesc({}, m_run.Text().chars);
        if (!m_run.HoldPlu(plu, std::move(work))) return kMsgDatabaseError;
        m_run.NoteHeldPluChanged(!existed);
        // The ingredient record is built again from the 'I' records that follow.
        if (existed && !m_run.DeleteText(HostImportRun::kTextRecords, plu)) return kMsgDatabaseError;
        return 0;
    }

    MessageId ReadDescLine(std::string_view line)
    {
        if (line.size() < kAuckLineMin) return kMsgUnrecognizedFormat;
        const std::optional<KeyedLine> read = ReadKeyedLine(line, kLineColumns);
        if (!read) return kMsgUnrecognizedFormat;
        const Held held = HoldPluToChange(*read->key);
        if (held != Held::Yes) return held == Held::Failed ? kMsgDatabaseError : 0;
        const auto plu = static_cast<std::uint32_t>(*read->key);
        const std::size_t index = read->lineNo > 0 ? static_cast<std::size_t>(read->lineNo - 1) : 0;
        if (m_oldDescs.Find(plu) == nullptr) m_oldDescs[plu] = m_run.GetHeldDesc();
        m_run.AppendToHeldDesc(FormerLineFont(plu, index), read->text, read->lineNo == 1);
        m_run.NoteHeldPluChanged(false);
        return 0;
    }

    MessageId ReadPlainIngredient(std::string_view line)
    {
        if (line.size() < kPlainIngredientMin) return kMsgUnrecognizedFormat;
        const std::optional<KeyedLine> read = ReadKeyedLine(line, kPlainIngredientColumns);
        if (!read) return kMsgUnrecognizedFormat;
        const Held held = HoldPluToChange(*read->key);
        if (held != Held::Yes) return held == Held::Failed ? kMsgDatabaseError : 0;
        m_run.AppendToHeldDesc(m_run.DefaultLineFont(CPluDefTb::kTableNo, kIngredientLine), read->text, false);
        m_run.NoteHeldPluChanged(false);
        return 0;
    }

    MessageId ReadIngredientRecord(std::string_view line)
    {
        if (line.size() < kAuckLineMin) return kMsgUnrecognizedFormat;
        const std::optional<KeyedLine> read = ReadKeyedLine(line, kLineColumns);
        if (!read) return kMsgUnrecognizedFormat;
        const auto plu = static_cast<std::uint32_t>(*read->key);
        if (!m_plus.CheckPluAllowed(plu)) {
            m_run.Refuse();
            return 0;
        }
        std::string& text = m_ingredients[plu];
        if (read->lineNo == 1) text.clear();
        const std::size_t index = read->lineNo > 0 ? static_cast<std::size_t>(read->lineNo - 1) : 0;
        m_run.AppendLine(text, m_run.DefaultLineFont(HostImportRun::kTextRecords, index), m_run.Setup().GetLabelWidth(plu),
                         kTextLimit, read->text);
        const std::string name = "PLU #" + std::to_string(plu);
        return m_run.StoreText(HostImportRun::kTextRecords, plu, text, m_run.Setup().GetLabelWidth(plu), name);
    }

    // An extra message; the 'M' lines right after it with the same number continue it line by line.
    MessageId ReadMessage(std::string_view line)
    {
        if (line.size() < kMessageLineMin) return kMsgUnrecognizedFormat;
        const std::optional<KeyedLine> read = ReadKeyedLine(line, kMessageColumns);
        if (!read) return kMsgUnrecognizedFormat;
        const auto number = static_cast<std::uint32_t>(*read->key);
        if (!m_message || m_message->number != number) m_message = PendingMessage{number, {}, 0};
        m_run.AppendLine(m_message->text, m_run.DefaultLineFont(HostImportRun::kExtraMessages, m_message->lines++),
                         m_run.Setup().GetLabelWidth(1), kTextLimit, read->text);
        return m_run.StoreText(HostImportRun::kExtraMessages, number, m_message->text, m_run.Setup().GetLabelWidth(1));
    }

    enum class Held { Yes, Absent, Failed };

    // Holds the PLU that a description or ingredient line changes (the one held, or a stored one);
    // Absent when it does not exist, Failed when the PLU held before cannot be written.
    Held HoldPluToChange(long long number)
    {
        if (number <= 0 || number > UINT32_MAX) return Held::Absent;
        const auto plu = static_cast<std::uint32_t>(number);
        if (m_run.IsHolding(plu)) return Held::Yes;
        if (m_plus.GetRecord(plu) == nullptr) return Held::Absent;
        return m_run.HoldPlu(plu, m_run.WorkingPlu(plu)) ? Held::Yes : Held::Failed;
    }

    // The font line `index` of the PLU's description had before this run replaced it; the line's
    // default font where it had none.
    char FormerLineFont(std::uint32_t plu, std::size_t index) const
    {
        if (const std::string* found = m_oldDescs.Find(plu)) {
            std::size_t position = 0;
            DescLine line;
            for (std::size_t at = 0;; ++at) {
                // The next line's place; 0 after the last line.
                const std::size_t next =
                    GetDescLine(*found, position, HostImportRun::kDescLimit, line, m_run.Text().chars);
                if (line.font == 0) break;
                if (at == index) return line.font;
                if (next == 0) break;
                position = next;
            }
        }
        return m_run.DefaultLineFont(CPluDefTb::kTableNo, index);
    }

    struct PendingMessage {
        std::uint32_t number = 0;
        std::string text;
        std::size_t lines = 0;
    };

    HostImportRun& m_run;
    CPluDefTb& m_plus;
    bool m_ausNz;
    HostNutritionRows m_nutrition;
    HostKeyedValues<std::string> m_oldDescs;
    HostKeyedValues<std::string> m_ingredients;
    std::optional<PendingMessage> m_message;
};

}  // namespace

void CTextImpFSAuck::Serialize(CArchive& ar) { ExchangeHostImportDefinition(ar, *this); }

MessageId CTextImpFSAuck::ImportHostFile(CVrn3Doc& document, const std::string& path, bool showErrors)
{
    m_fileType = 2;
    HostImportRun run(document, m_sendTo);
    MessageId result = run.Open(path);
    if (result == 0) {
        // The first line names the file's layout; any other file changes nothing.
        const std::optional<std::string_view> first = run.ReadLine();
        if (!first) result = run.EndOfLines() != 0 ? run.EndOfLines() : kMsgUnrecognizedFormat;
        else if (!first->starts_with("HPLU")) result = kMsgUnrecognizedFormat;
    }
    if (result == 0) result = HostPluFile(run).ReadRecords();
    result = run.Finish(result, showErrors);
    m_hostFailureText = result != 0 ? run.GetFailureText() : std::string();
    return result;
}

}  // namespace varnel
