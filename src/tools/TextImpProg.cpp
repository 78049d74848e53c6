// The numbered-record host file: its records by their type, each read through its column table, held
// by PLU until the file has been read and then stored together.
#include "tools/TextImpProg.h"

#include "app/AppMessages.h"
#include "app/Vrn3Doc.h"
#include "db/plu/PluDefTb.h"
#include "db/site/GeneralSetup.h"
#include "db/store/StoreFailure.h"
#include "tools/HostColumns.h"
#include "tools/HostImportRun.h"
#include "tools/HostKeyedValues.h"
#include "tools/HostNutrition.h"
#include "tools/HostSendFile.h"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>

namespace varnel {

VARNEL_IMPLEMENT_SERIAL(CTextImpProg, 1)

namespace {

constexpr std::size_t kTypeWidth = 3;
constexpr long long kPluRecord = 1;
constexpr long long kTextRecord = 10;
constexpr long long kMoreTextRecord = 20;
constexpr long long kMessageRecord = 30;
constexpr long long kNutritionRecord = 40;
constexpr std::size_t kPluRecordMin = 640;
constexpr std::size_t kTextRecordMin = 640;
constexpr std::size_t kMoreRecordMin = 396;
constexpr std::size_t kPluTextLimit = 150;
constexpr std::size_t kDescLines = 4;

enum class ProgPluField { Posflag, PosCode, Plu, Line1, Line2, Line3, Line4, Life, LifeKind, SalesMode, DateKind };

// Type 1, the PLU (640 bytes at least). Posflag, PosCode and the PLU number overlap, as the host
// writes them.
constexpr std::array<HostColumn<ProgPluField>, 11> kProgPluColumns{{
    {4, 2, ProgPluField::Posflag, HostRule::Number},
    {5, 6, ProgPluField::PosCode, HostRule::Text},
    {6, 5, ProgPluField::Plu, HostRule::Number},
    {31, 25, ProgPluField::Line1, HostRule::Text},
    {57, 25, ProgPluField::Line2, HostRule::Text},
    {83, 38, ProgPluField::Line3, HostRule::Text},
    {122, 38, ProgPluField::Line4, HostRule::Text},
    {161, 3, ProgPluField::Life, HostRule::Text},       // shelf life (and best before) in days
    {165, 1, ProgPluField::LifeKind, HostRule::Text},   // 'U': a use-by life without best before
    {167, 1, ProgPluField::SalesMode, HostRule::Text},  // 'W': weighed
    {169, 1, ProgPluField::DateKind, HostRule::Text},   // 'Y': the date is printed
}};

// Types 10, 20 and 30 hold lines of 60 characters, one every 61 bytes from byte 4: type 10 ten lines
// that start the PLU's ingredient text, type 20 six lines that continue it, type 30 six lines of the
// PLU's extra message (the message of the PLU's number, which the PLU then links).
constexpr std::size_t kTextLineStart = 4;
constexpr std::size_t kTextLineStep = 61;
constexpr std::size_t kTextLineWidth = 60;
constexpr std::size_t kTextRecordLines = 10;
constexpr std::size_t kMoreRecordLines = 6;

// Type 40, the nutrition values:
//   offset  width  content
//   4       15     serving size            19  7  servings per pack
//   26      14     each of energy, protein, fat total, saturated fat, carbohydrate, sugars and
//                  sodium in turn: the value per serve (6), per 100 g (6) and the unit, "g" or "mg" (2)
// The values go to the PLU's nutrition record, from which its panel is printed.
constexpr std::size_t kServeSizeAt = 4;
constexpr std::size_t kServeSizeWidth = 15;
constexpr std::size_t kServeContAt = 19;
constexpr std::size_t kServeContWidth = 7;
constexpr std::size_t kNutrientsAt = 26;
constexpr std::size_t kNutrientWidth = 14;
constexpr std::size_t kNutrientValueWidth = 6;
constexpr std::size_t kRecordNutrients = 7;

// What the records after a PLU's own bring it.
struct PendingTexts {
    std::optional<std::string> ingredients;
    std::size_t ingredientLines = 0;
    std::optional<std::string> message;
    std::size_t messageLines = 0;
    std::optional<PanelNutrition> nutrition;
};

// What a PLU of the file brings, stored once the whole file has been read. Its texts stand apart,
// made only for a PLU that has some, so that the file's PLUs take little room together.
struct PendingPlu {
    std::unique_ptr<CPluDefRec> row;
    std::unique_ptr<PendingTexts> texts;

    PendingTexts& Texts()
    {
        if (texts == nullptr) texts = std::make_unique<PendingTexts>();
        return *texts;
    }
};

class NumberedRecordFile {
public:
    explicit NumberedRecordFile(HostImportRun& run) : m_run(run), m_plus(run.Plus()) {}

    MessageId ReadRecords()
    {
        while (const std::optional<std::string_view> line = m_run.ReadLine()) {
            const std::optional<long long> type =
                line->size() >= kTypeWidth ? ReadHostNumber(line->substr(0, kTypeWidth)) : std::nullopt;
            if (!type) return kMsgUnrecognizedFormat;
            MessageId result = 0;
            if (*type == kPluRecord) result = ReadPlu(*line);
            else if (m_current == nullptr) continue;
            else if (*type == kTextRecord) result = ReadText(*line, kTextRecordMin, kTextRecordLines, true);
            else if (*type == kMoreTextRecord) result = ReadText(*line, kMoreRecordMin, kMoreRecordLines, false);
            else if (*type == kMessageRecord) result = ReadMessage(*line);
            else if (*type == kNutritionRecord) result = ReadNutrition(*line);
            if (result != 0) return result;
        }
        return m_run.EndOfLines();
    }

    // Stores every PLU of the file with its texts, message and nutrition.
    MessageId Store()
    {
        MessageId result = 0;
        m_pending.ForEachInOrder([&](std::uint32_t plu, PendingPlu& pending) {
            result = StorePending(plu, pending);
            return result == 0;
        });
        return result;
    }

    // The records of the file's PLUs for the other maker's scales.
    void AddTo(HostSendFile& file)
    {
        m_pending.ForEachInOrder([&](std::uint32_t plu, const PendingPlu&) {
            if (const auto* row = dynamic_cast<const CPluDefRec*>(m_plus.GetRecord(plu))) file.AddPlu(m_plus, *row);
            return true;
        });
    }

private:
    static constexpr std::uint16_t kNutritionTable = 9;

    // The PLU with its texts, message and nutrition.
    MessageId StorePending(std::uint32_t plu, PendingPlu& pending)
    {
        if (pending.texts != nullptr) {
            if (const MessageId result = StoreTexts(plu, *pending.texts, *pending.row); result != 0) return result;
        }
        return m_run.StorePluCopy(plu, std::move(pending.row)) ? 0 : kMsgDatabaseError;
    }

    // The PLU's ingredient text, message and nutrition, each linked from `row` once stored.
    MessageId StoreTexts(std::uint32_t plu, const PendingTexts& texts, CPluDefRec& row)
    {
        const std::uint16_t labelWidth = m_run.Setup().GetLabelWidth(plu);
        if (texts.ingredients) {
            const std::string name = "PLU #" + std::to_string(plu);
            if (const MessageId result =
                    m_run.StoreText(HostImportRun::kTextRecords, plu, *texts.ingredients, labelWidth, name);
                result != 0)
                return result;
            if (HasRecord(HostImportRun::kTextRecords, plu)) row.Set(PluCol::Ingredients, static_cast<std::int32_t>(plu));
        }
        if (texts.message) {
            if (const MessageId result = m_run.StoreText(HostImportRun::kExtraMessages, plu, *texts.message, labelWidth);
                result != 0)
                return result;
            if (HasRecord(HostImportRun::kExtraMessages, plu)) row.Set(PluCol::Message7, static_cast<std::int32_t>(plu));
        }
        if (texts.nutrition) {
            if (const MessageId result = m_run.StoreNutrition(plu, *texts.nutrition); result != 0) return result;
            if (HasRecord(kNutritionTable, plu)) HostImportRun::LinkNutrition(row, plu);
        }
        return 0;
    }

    bool HasRecord(std::uint16_t table, std::uint32_t key) const
    {
        CObjDBTable* found = m_run.Document().GetCachedTable(table);
        return found != nullptr && found->GetRecord(key) != nullptr;
    }

    MessageId ReadPlu(std::string_view line)
    {
        m_current = nullptr;
        if (line.size() < kPluRecordMin) return kMsgUnrecognizedFormat;
        const std::optional<long long> number = ReadHostNumber(line.substr(6, 5));
        if (!number) return kMsgUnrecognizedFormat;
        const auto plu = static_cast<std::uint32_t>(*number);
        if (!m_plus.CheckPluAllowed(plu)) {
            // Its records that follow are skipped with it.
            m_run.Refuse();
            return 0;
        }
        std::uint16_t posflag = 0;
        std::string_view posCode;
        std::array<std::string_view, kDescLines> lines{};
        std::string_view life;
        bool useBy = false;
        bool weighed = false;
        bool printDate = false;
        const bool read = ReadHostColumns(line, kProgPluColumns, [&](const HostColumn<ProgPluField>& column,
                                                                 const std::optional<HostValue>& value) {
            switch (column.target) {
            case ProgPluField::Posflag: posflag = static_cast<std::uint16_t>(value->number); break;
            case ProgPluField::PosCode: posCode = value->text; break;
            case ProgPluField::Plu: break;
            case ProgPluField::Line1:
            case ProgPluField::Line2:
            case ProgPluField::Line3:
            case ProgPluField::Line4:
                lines[static_cast<std::size_t>(column.target) - static_cast<std::size_t>(ProgPluField::Line1)] =
                    value->text;
                break;
            case ProgPluField::Life: life = value->bytes; break;
            case ProgPluField::LifeKind: useBy = value->bytes == "U"; break;
            case ProgPluField::SalesMode: weighed = value->bytes == "W"; break;
            case ProgPluField::DateKind: printDate = value->bytes == "Y"; break;
            }
            return true;
        });
        const std::optional<long long> days = ReadHostNumber(life);
        if (!read || !days) return kMsgUnrecognizedFormat;
        // The description is laid out first, so that the row is made with the room it takes.
        const bool described = LayOutDescription(plu, lines);
        std::unique_ptr<CPluDefRec> work =
            m_run.WorkingPlu(plu, described ? CPluDefRec::SizeWithDesc(m_desc.size()) : kPluEmptyDescRoom);
        work->Set(PluCol::Posflag, posflag);
        work->Set(PluCol::PosCode, posCode);
        work->Set(PluCol::SalesMode, static_cast<std::uint8_t>(weighed ? 0 : 1));
        const auto lifeDays = static_cast<std::uint16_t>(*days);
        work->Set(PluCol::ShelfLife, lifeDays);
        if (useBy) {
            work->Set(PluCol::BestBefore, 0);
        } else {
            work->Set(PluCol::BestBefore, lifeDays);
            work->Set(PluCol::BestBeforeFlag, 1);
        }
        const bool noLife = life.find_first_not_of(' ') == std::string_view::npos;
        work->Set(PluCol::DateFlag,
                  static_cast<std::uint8_t>(!printDate ? 4 : noLife || work->Get(PluCol::BestBeforeFlag) == 1 ? 1 : 3));
        if (described) work->SetDesc(m_desc, m_run.Text().chars);
        PendingPlu& pending = m_pending[plu];
        pending.row = std::move(work);
        m_current = &pending;
        return 0;
    }

    // The four lines, each in its line's default font, laid out in m_desc when any holds text (they
    // then replace the PLU's description); false when none does.
    bool LayOutDescription(std::uint32_t plu, const std::array<std::string_view, kDescLines>& lines)
    {
        if (std::ranges::all_of(lines, [](std::string_view line) { return line.empty(); })) return false;
        m_desc.clear();
        const std::uint16_t labelWidth = m_run.Setup().GetLabelWidth(plu);
        for (std::size_t index = 0; index < lines.size(); ++index)
            m_run.AppendLine(m_desc, m_run.DefaultLineFont(CPluDefTb::kTableNo, index), labelWidth, kPluTextLimit,
                             lines[index]);
        return true;
    }

    // The record's lines laid into `text` after its `lines` lines so far.
    void AppendTextLines(std::string_view line, std::size_t count, std::uint16_t table, std::size_t limit,
                         std::string& text, std::size_t& lines) const
    {
        const std::uint32_t plu = m_current->row->GetKey();
        for (std::size_t index = 0; index < count; ++index) {
            const std::string_view cut =
                TrimTrailingBlanks(*CutHostColumn(line, kTextLineStart + index * kTextLineStep, kTextLineWidth));
            if (cut.empty()) continue;
            m_run.AppendLine(text, m_run.DefaultLineFont(table, lines++), m_run.Setup().GetLabelWidth(plu), limit, cut);
        }
    }

    MessageId ReadText(std::string_view line, std::size_t minimum, std::size_t count, bool starts)
    {
        if (line.size() < minimum) return kMsgUnrecognizedFormat;
        PendingTexts& texts = m_current->Texts();
        if (starts || !texts.ingredients) {
            texts.ingredients.emplace();
            texts.ingredientLines = 0;
        }
        AppendTextLines(line, count, HostImportRun::kTextRecords, HostImportRun::kIngredientLimit, *texts.ingredients,
                        texts.ingredientLines);
        return 0;
    }

    MessageId ReadMessage(std::string_view line)
    {
        if (line.size() < kMoreRecordMin) return kMsgUnrecognizedFormat;
        PendingTexts& texts = m_current->Texts();
        if (!texts.message) texts.message.emplace();
        AppendTextLines(line, kMoreRecordLines, HostImportRun::kExtraMessages, HostImportRun::kMessageLimit,
                        *texts.message, texts.messageLines);
        return 0;
    }

    MessageId ReadNutrition(std::string_view line)
    {
        if (line.size() < kNutrientsAt + kRecordNutrients * kNutrientWidth) return kMsgUnrecognizedFormat;
        PendingTexts& texts = m_current->Texts();
        PanelNutrition values = texts.nutrition.value_or(CNutrPanelRec().GetValues());
        values.serveSize = Trimmed(line.substr(kServeSizeAt, kServeSizeWidth));
        values.serveCont = Trimmed(line.substr(kServeContAt, kServeContWidth));
        for (std::size_t index = 0; index < kRecordNutrients; ++index) {
            const std::size_t at = kNutrientsAt + index * kNutrientWidth;
            const std::optional<std::uint8_t> unit =
                ReadHostNutrientUnit(line.substr(at + 2 * kNutrientValueWidth, kNutrientWidth - 2 * kNutrientValueWidth));
            if (!unit) return kMsgUnrecognizedFormat;
            PanelNutrient& nutrient = values.nutrients[kHostNutrientOrder[index]];
            nutrient.perServe = HostNutrientValue(TrimTrailingBlanks(line.substr(at, kNutrientValueWidth)));
            nutrient.per100 = HostNutrientValue(TrimTrailingBlanks(line.substr(at + kNutrientValueWidth, kNutrientValueWidth)));
            nutrient.unitServe = *unit;
            nutrient.unit100 = *unit;
        }
        texts.nutrition = std::move(values);
        return 0;
    }

    static std::string Trimmed(std::string_view text)
    {
        while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
        return std::string(TrimTrailingBlanks(text));
    }

    HostImportRun& m_run;
    CPluDefTb& m_plus;
    HostKeyedValues<PendingPlu> m_pending;
    PendingPlu* m_current = nullptr;
    std::string m_desc;  // where a PLU's description is laid out, made anew for each PLU
};

}  // namespace

void CTextImpProg::Serialize(CArchive& ar) { ExchangeHostImportDefinition(ar, *this); }

MessageId CTextImpProg::ImportHostFile(CVrn3Doc& document, const std::string& path, bool showErrors)
{
    m_fileType = 2;
    HostImportRun run(document, m_sendTo);
    MessageId result = run.Open(path);
    std::optional<NumberedRecordFile> file;
    if (result == 0) {
        file.emplace(run);
        result = file->ReadRecords();
        // A file that did not read to its end stores nothing of it.
        if (result == 0) result = file->Store();
    }
    const bool stored = result == 0;
    result = run.Finish(result, showErrors, [&]() -> MessageId {
        if (!stored) return 0;
        HostSendFile sendFile(run.SendFileSite(), *m_fs, *m_clock);
        if (const MessageId opened = sendFile.Open(); opened != 0) return opened;
        file->AddTo(sendFile);
        return sendFile.Close();
    });
    m_hostFailureText = result != 0 ? run.GetFailureText() : std::string();
    return result;
}

}  // namespace varnel
