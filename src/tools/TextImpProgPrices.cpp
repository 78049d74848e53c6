// The ".f25" price files of the numbered-record system, line by line:
//   type 2 (60 bytes at least): byte 0 '2', the PLU number in 5 digits at 7; the PLU is deleted.
//   type 3 (60 bytes at least): byte 0 '3', the PLU number in 5 digits at 7, its description in 16
//          characters at 27 and its unit price in 8 digits at 43; the PLU is written (created with
//          the new-PLU defaults when missing).
// Other lines are skipped.
#include "app/AppMessages.h"
#include "db/store/StoreFailure.h"
#include "tools/TextImpProg.h"

#include "db/plu/PluDefTb.h"
#include "db/site/GeneralSetup.h"
#include "tools/HostColumns.h"
#include "tools/HostImportRun.h"
#include "tools/HostSendFile.h"

#include <array>
#include <set>

namespace varnel {
namespace {

constexpr std::size_t kPriceLineMin = 60;

enum class PriceField { Plu, Desc, UnitPrice };

constexpr std::array<HostColumn<PriceField>, 3> kPriceColumns{{
    {7, 5, PriceField::Plu, HostRule::Number},
    {27, 16, PriceField::Desc, HostRule::Text},
    {43, 8, PriceField::UnitPrice, HostRule::Number},
}};

class PriceFile {
public:
    PriceFile(HostImportRun& run, HostSendFile& sendFile) : m_run(run), m_plus(run.Plus()), m_sendFile(sendFile) {}

    MessageId ReadRecords()
    {
        while (const std::optional<std::string_view> line = m_run.ReadLine()) {
            MessageId result = 0;
            if (line->front() == '2') result = DeletePlu(*line);
            else if (line->front() == '3') result = WritePlu(*line);
            if (result != 0) return result;
        }
        return m_run.EndOfLines();
    }

    // Whether the file changed a PLU that the other maker's scales are to be told of.
    bool HasRecords() const { return m_deletedAny || !m_written.empty(); }
    // The records of the PLUs the file wrote, as they stand now.
    void AddWritten()
    {
        for (const std::uint32_t plu : m_written)
            if (const auto* row = dynamic_cast<const CPluDefRec*>(m_plus.GetRecord(plu))) m_sendFile.AddPlu(m_plus, *row);
    }

private:
    static std::optional<std::uint32_t> ReadPlu(std::string_view line)
    {
        const std::optional<long long> number =
            ReadHostNumber(*CutHostColumn(line, kPriceColumns[0].offset, kPriceColumns[0].width));
        if (!number) return std::nullopt;
        return static_cast<std::uint32_t>(*number);
    }

    MessageId DeletePlu(std::string_view line)
    {
        if (line.size() < kPriceLineMin) return kMsgUnrecognizedFormat;
        const std::optional<std::uint32_t> plu = ReadPlu(line);
        if (!plu) return kMsgUnrecognizedFormat;
        const auto* row = dynamic_cast<const CPluDefRec*>(m_plus.GetRecord(*plu));
        const std::optional<std::uint32_t> department =
            row != nullptr ? std::optional<std::uint32_t>(row->Get(PluCol::Dept)) : std::nullopt;
        if (!m_run.DeletePlu(*plu)) return kMsgDatabaseError;
        if (department) {
            m_sendFile.AddDelete(*plu, *department);
            m_deletedAny = true;
        }
        m_written.erase(*plu);
        return 0;
    }

    MessageId WritePlu(std::string_view line)
    {
        if (line.size() < kPriceLineMin) return kMsgUnrecognizedFormat;
        std::optional<std::uint32_t> plu;
        std::string_view desc;
        std::optional<std::int32_t> price;
        const bool read = ReadHostColumns(line, kPriceColumns, [&](const HostColumn<PriceField>& column,
                                                              const std::optional<HostValue>& value) {
            if (!value) return false;
            switch (column.target) {
            case PriceField::Plu: plu = static_cast<std::uint32_t>(value->number); break;
            case PriceField::Desc: desc = value->text; break;
            case PriceField::UnitPrice: price = static_cast<std::int32_t>(value->number); break;
            }
            return true;
        });
        if (!read || !plu || !price) return kMsgUnrecognizedFormat;
        if (!m_plus.CheckPluAllowed(*plu)) {
            m_run.Refuse();
            return 0;
        }
        std::unique_ptr<CPluDefRec> work = m_run.WorkingPlu(*plu);
        std::string text;
        m_run.AppendLine(text, m_run.DefaultLineFont(CPluDefTb::kTableNo, 0), m_run.Setup().GetLabelWidth(*plu),
                         HostImportRun::kDescLimit, desc);
        work->SetDesc(text, m_run.Text().chars);
        work->Set(PluCol::UnitPrice, *price);
        if (!m_run.StorePluCopy(*plu, std::move(work))) return kMsgDatabaseError;
        m_written.insert(*plu);
        return 0;
    }

    HostImportRun& m_run;
    CPluDefTb& m_plus;
    HostSendFile& m_sendFile;
    std::set<std::uint32_t> m_written;
    bool m_deletedAny = false;
};

}  // namespace

MessageId CTextImpProg::ImportPriceFile(CVrn3Doc& document, const std::string& path, bool showErrors)
{
    m_fileType = 2;
    HostImportRun run(document, m_sendTo);
    HostSendFile sendFile(run.SendFileSite(), *m_fs, *m_clock);
    // "PLUSEND.GEN" is taken only once there is a database and a file to import.
    MessageId result = run.Open(path);
    if (result == 0) result = sendFile.Open();
    std::optional<PriceFile> file;
    if (result == 0) {
        file.emplace(run, sendFile);
        result = file->ReadRecords();
    }
    // What was stored before a failure goes to both makers' scales; a failed run that stored nothing
    // leaves the file as it was.
    const bool failed = result != 0;
    result = run.Finish(result, showErrors, [&]() -> MessageId {
        if (!file || (failed && !file->HasRecords())) return 0;
        file->AddWritten();
        return sendFile.Close();
    });
    m_hostFailureText = result != 0 ? run.GetFailureText() : std::string();
    return result;
}

}  // namespace varnel
