#include "tools/TextImpFS.h"

#include "app/AppMessages.h"
#include "comms/filelink/FileLinkMessages.h"
#include "db/site/MainFrame.h"
#include "platform/Archive.h"
#include "platform/UserPrompt.h"
#include "tools/ArchiveExchange.h"
#include "tools/FieldCutters.h"
#include "tools/HostImportLog.h"
#include "tools/HostImportRun.h"
#include "tools/HostSetBatch.h"

#include <array>
#include <cctype>

namespace varnel {

VARNEL_IMPLEMENT_SERIAL(CTextImpFS, 1)

namespace {

struct HostSetFile {
    std::string_view name;
    std::uint16_t dataType;
};
constexpr std::array<HostSetFile, 4> kFiles{{
    {"PLU.vrn", HostSetBatch::kPlus},
    {"Nutrition.vrn", HostSetBatch::kNutrition},
    {"Ingredient.vrn", HostSetBatch::kIngredients},
    {"Message.vrn", HostSetBatch::kMessages},
}};

// Comma mode when the first ',' or TAB of the text is a ','.
bool IsCommaMode(std::string_view text)
{
    const std::size_t at = text.find_first_of(",\t");
    return at != std::string_view::npos && text[at] == ',';
}

// One file of the set: its header, then its records, stored when the file ends or fails.
MessageId ReadSetFile(HostImportRun& run, std::uint16_t dataType)
{
    // The header chooses the separator, so a file may open with comments in either.
    std::vector<std::string_view> fields;
    std::optional<std::string_view> line = run.ReadLine();
    while (line && !SplitFields(*line, fields, true, run.Text().chars)) line = run.ReadLine();
    if (!line) return run.EndOfLines() != 0 ? run.EndOfLines() : kMsgUnrecognizedFormat;
    const bool commaMode = IsCommaMode(*line);
    (void)SplitFields(*line, fields, commaMode, run.Text().chars);
    const std::optional<std::vector<HostSetColumn>> columns =
        std::isdigit(static_cast<unsigned char>(line->front())) != 0 ? std::nullopt : ReadHostSetHeader(fields);
    if (!columns) return kMsgUnrecognizedFormat;

    HostSetBatch batch(run, dataType, *columns);
    MessageId result = 0;
    while (result == 0) {
        line = run.ReadLine();
        if (!line) {
            result = run.EndOfLines();
            break;
        }
        if (!SplitFields(*line, fields, commaMode, run.Text().chars)) continue;
        std::optional<std::uint32_t> key;
        result = batch.Apply(fields, key);
        if (result == kMsgRecordsRefused) {
            run.Refuse();
            result = 0;
        }
    }
    // What the lines before a failure gave is stored and sent all the same.
    const MessageId stored = batch.Store();
    return result != 0 ? result : stored;
}

}  // namespace

void CTextImpFS::Serialize(CArchive& ar)
{
    ExchangeHostImportDefinition(ar, *this);
    Exchange(ar, m_hostValue);
}

MessageId CTextImpFS::ImportHostFiles(CVrn3Doc& document, bool showErrors, const TextImportContext& context)
{
    m_fileType = 2;
    const HostImportLog log(context.eventLog);
    HostImportRun run(document, m_sendTo != nullptr ? m_sendTo : context.sendTo);
    const std::string folder = run.Frame().GetScaleDataDirectory();
    MessageId result = 0;
    for (const HostSetFile& file : kFiles) {
        m_fileType = file.dataType;
        result = run.Open(folder + "/" + std::string(file.name));
        if (result == 0) result = ReadSetFile(run, file.dataType);
        if (result != 0) break;
    }
    result = run.Finish(result, showErrors);
    m_hostFailureText = result != 0 ? run.GetFailureText() : std::string();
    (void)log.Offer();
    return result;
}

MessageId CTextImpFS::AddRecords(CVrn3Doc& document, int dataType, const std::string& titles, const std::string& data,
                                 bool showErrors)
{
    m_failed.clear();
    m_hostFailureText.clear();
    const bool commaMode = IsCommaMode(titles);
    HostImportRun run(document, m_sendTo);
    std::vector<std::string_view> lines;
    for (std::size_t at = data.find_first_not_of("\r\n"); at < data.size();) {
        const std::size_t end = std::min(data.find_first_of("\r\n", at), data.size());
        lines.push_back(std::string_view(data).substr(at, end - at));
        at = data.find_first_not_of("\r\n", end);
    }
    // Each line's number, or the complement of its index where it has none that reads.
    std::vector<std::uint32_t> numbers(lines.size());
    for (std::size_t index = 0; index < lines.size(); ++index) numbers[index] = ~static_cast<std::uint32_t>(index);

    std::vector<std::string_view> names;
    MessageId result = SplitFields(titles, names, commaMode, run.Text().chars) ? 0 : kInvalidFormat;
    if (result == 0 && lines.empty()) result = kNoData;
    if (result == 0) result = run.Begin();
    const bool known = dataType == HostSetBatch::kPlus || dataType == HostSetBatch::kMessages ||
                       dataType == HostSetBatch::kIngredients || dataType == HostSetBatch::kNutrition;
    std::optional<std::vector<HostSetColumn>> columns;
    if (result == 0 && known) {
        columns = ReadHostSetHeader(names);
        if (!columns) result = kMsgUnrecognizedFormat;
    }
    bool stored = false;
    if (result == 0 && known) {
        HostSetBatch batch(run, static_cast<std::uint16_t>(dataType), *columns);
        std::vector<std::string_view> fields;
        for (std::size_t index = 0; index < lines.size(); ++index) {
            if (!SplitFields(lines[index], fields, commaMode, run.Text().chars)) {
                if (result == 0) result = kInvalidFormat;
                continue;
            }
            std::optional<std::uint32_t> key;
            const MessageId applied = batch.Apply(fields, key);
            if (key) numbers[index] = *key;
            if (result == 0) result = applied;
        }
        // The records go in together, or none of them.
        if (result == 0) {
            result = batch.Store();
            stored = result == 0;
        }
    }
    // Records not stored are every line's, so none of them stays: a record the store refused would
    // otherwise leave the lines before it stored and sent, though told as not added. A send that fails
    // after they were stored added them all.
    if (!stored) {
        m_failed = std::move(numbers);
        run.RollBack();
    }
    result = run.Finish(result, showErrors);
    m_hostFailureText = result != 0 ? run.GetFailureText() : std::string();
    return result;
}

}  // namespace varnel
