// The FreshOwl PLU file: 'D' and 'M' lines, each read through its column table.
#include "tools/TextImpFOwl.h"

#include "app/AppMessages.h"
#include "app/DocumentAutomation.h"
#include "app/Vrn3Doc.h"
#include "comms/idenq/IdEnqLink.h"
#include "comms/manager/IdEnqLinkList.h"
#include "db/plu/PluDefTb.h"
#include "db/site/GeneralSetup.h"
#include "db/store/StoreFailure.h"
#include "platform/Clock.h"
#include "platform/LocalTime.h"
#include "platform/UserPrompt.h"
#include "tools/FreshOwlHandOver.h"
#include "tools/HostColumns.h"
#include "tools/HostImportRun.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace varnel {

VARNEL_IMPLEMENT_SERIAL(CTextImpFOwl, 1)

namespace {

// The stamp's status of a file with nothing to import: a status, not a message.
constexpr std::uint32_t kNothingImportedStatus = 4;
// A 'D' line must hold the PLU number at offsets 3 to 6, so it needs at least 3 + 4 = 7
// characters.
constexpr std::size_t kDeleteLineMin = 7;
// An 'M' line must reach the end of its last column, the shelf life: 153 + 3 = 156 characters.
constexpr std::size_t kPluLineMin = 156;
constexpr std::size_t kPluColumn = 3;
constexpr std::size_t kPluWidth = 4;

// Targets of the 'M' line's columns. Line1 to Line3 must stay consecutive, because WritePlu takes
// a description line's index from their distance to Line1.
enum class OwlField { Posflag, Plu, SalesMode, UnitPrice, Line1, Line2, Line3, Message, ShelfLife };

// The 'M' line.
constexpr std::array<HostColumn<OwlField>, 9> kPluColumns{{
    {1, 2, OwlField::Posflag, HostRule::Number},
    {kPluColumn, kPluWidth, OwlField::Plu, HostRule::Number},
    {20, 1, OwlField::SalesMode, HostRule::Text},
    {21, 7, OwlField::UnitPrice, HostRule::Number},
    {28, 20, OwlField::Line1, HostRule::Text},
    {48, 20, OwlField::Line2, HostRule::Text},
    {68, 20, OwlField::Line3, HostRule::Text},
    {135, 18, OwlField::Message, HostRule::Text},
    {153, 3, OwlField::ShelfLife, HostRule::Number},
}};

// Reads the run's lines one at a time and turns each one into a PLU deletion or a PLU write. The
// first non-zero message ends the read.
class FreshOwlFile {
public:
    explicit FreshOwlFile(HostImportRun& run) : m_run(run), m_plus(run.Plus()) {}

    MessageId ReadRecords()
    {
        while (const std::optional<std::string_view> line = m_run.ReadLine()) {
            MessageId result = 0;
            if (line->front() == 'D') result = DeletePlu(*line);
            else if (line->front() == 'M') result = WritePlu(*line);
            // Records handled before the failing line stay with the run; ImportFile still commits
            // and sends them.
            if (result != 0) return result;
        }
        // Once ReadLine gives no more lines, EndOfLines supplies the read's result.
        return m_run.EndOfLines();
    }

private:
    // The PLU number at offset 3, when it reads and is allowed.
    std::optional<std::uint32_t> ReadPluNumber(std::string_view line) const
    {
        // The four characters at offsets 3 to 6, e.g. "0042" in "M 10042…", read as 42.
        const std::optional<long long> number = ReadHostNumber(line.substr(kPluColumn, kPluWidth));
        // A number that does not read or is not allowed makes the whole line unrecognized.
        if (!number || !m_plus.CheckPluAllowed(static_cast<std::uint32_t>(*number))) return std::nullopt;
        return static_cast<std::uint32_t>(*number);
    }

    MessageId DeletePlu(std::string_view line)
    {
        if (line.size() < kDeleteLineMin) return kMsgUnrecognizedFormat;
        const std::optional<std::uint32_t> plu = ReadPluNumber(line);
        if (!plu) return kMsgUnrecognizedFormat;
        // The extra message is deleted only after the PLU deletion succeeds. A failure of either
        // gives a database error.
        return m_run.DeletePlu(*plu) && m_run.DeleteText(HostImportRun::kExtraMessages, *plu) ? 0 : kMsgDatabaseError;
    }

    MessageId WritePlu(std::string_view line)
    {
        if (line.size() < kPluLineMin) return kMsgUnrecognizedFormat;
        const std::optional<std::uint32_t> plu = ReadPluNumber(line);
        if (!plu) return kMsgUnrecognizedFormat;
        std::unique_ptr<CPluDefRec> work = m_run.WorkingPlu(*plu);
        // The label width of this PLU number governs the description and message lines and is
        // stored on the record.
        const std::uint16_t labelWidth = m_run.Setup().GetLabelWidth(*plu);
        std::string desc;
        std::string message;
        // The line holds every column.
        const bool read = ReadHostColumns(line, kPluColumns, [&](const HostColumn<OwlField>& column,
                                                                 const std::optional<HostValue>& value) {
            switch (column.target) {
            case OwlField::Posflag: work->Set(PluCol::Posflag, static_cast<std::uint16_t>(value->number)); break;
            case OwlField::Plu:
                // The PLU number becomes the POS code as text and Message7 as a number, so PLU 42
                // gives POS code "42" and Message7 42.
                work->Set(PluCol::PosCode, std::to_string(*plu));
                work->Set(PluCol::Message7, static_cast<std::int32_t>(*plu));
                break;
            // The column's meaning is inverted: the byte "0" sets sales mode 1, and any other byte
            // sets 0.
            case OwlField::SalesMode: work->Set(PluCol::SalesMode, value->bytes == "0" ? 1 : 0); break;
            case OwlField::UnitPrice: work->Set(PluCol::UnitPrice, static_cast<std::int32_t>(value->number)); break;
            case OwlField::Line1:
            case OwlField::Line2:
            case OwlField::Line3: {
                // Index 0 to 2 of the description line. It also picks that line's default font.
                const auto index = static_cast<std::size_t>(column.target) - static_cast<std::size_t>(OwlField::Line1);
                // Blank description columns add no line, while the message column goes to
                // AppendLine even when blank.
                if (!value->text.empty())
                    m_run.AppendLine(desc, m_run.DefaultLineFont(CPluDefTb::kTableNo, index), labelWidth,
                                     HostImportRun::kDescLimit, value->text);
                break;
            }
            case OwlField::Message:
                m_run.AppendLine(message, m_run.DefaultLineFont(HostImportRun::kExtraMessages, 0), labelWidth,
                                 HostImportRun::kDescLimit, value->text);
                break;
            case OwlField::ShelfLife: work->Set(PluCol::ShelfLife, static_cast<std::uint16_t>(value->number)); break;
            }
            return true;
        });
        if (!read) return kMsgUnrecognizedFormat;
        work->Set(PluCol::LabelWidth, labelWidth);
        work->SetDesc(desc, m_run.Text().chars);
        // A failed PLU store returns before the extra message is stored.
        if (!m_run.StorePluCopy(*plu, std::move(work))) return kMsgDatabaseError;
        return m_run.StoreText(HostImportRun::kExtraMessages, *plu, message, labelWidth);
    }

    HostImportRun& m_run;
    CPluDefTb& m_plus;
};

bool AnyLinkEnabled(const CIdEnqLinkList* links)
{
    // A null link list counts as no enabled link.
    return links != nullptr && std::ranges::any_of(links->GetLinks(), [](const auto& link) { return link->m_enabled; });
}

// The queued records sent once the links are idle: 61335 with no enabled link, 61219 when they stay
// busy for the whole wait, else the send's result.
MessageId SendWhenIdle(HostImportRun& run, const TextImportContext& context, bool showErrors)
{
    if (!AnyLinkEnabled(context.links)) return kMsgNoLinksEnabled;
    if (const MessageId busy = context.links->WaitUntilIdle(nullptr, CTextImpFOwl::kBusyWaitSeconds); busy != 0)
        return busy;
    return run.Send(showErrors);
}

// Adapter that SetFreshOwlImportMaker builds. Each adapter holds its own importer, so its stamp is
// that of its last Import.
class FreshOwlHandOver final : public IFreshOwlImport {
public:
    MessageId Import(CVrn3Doc& document, const CTextImport& definition, const TextImportContext& context,
                     bool showErrors) override
    {
        return m_importer.ImportFile(document, definition.m_fileName, context, showErrors);
    }
    const std::string& GetResultStamp() const override { return m_importer.GetStamp(); }

private:
    CTextImpFOwl m_importer;
};

}  // namespace

void CTextImpFOwl::Serialize(CArchive& ar) { ExchangeHostImportDefinition(ar, *this); }

MessageId CTextImpFOwl::ImportFile(CVrn3Doc& document, const std::string& path, const TextImportContext& context,
                                   bool showErrors)
{
    // The file type is set again on every run, as the constructor sets it, since a loaded
    // definition may hold another value.
    m_fileType = 2;
    HostImportRun run(document, context.sendTo);
    MessageId result = run.Open(path);
    // An open failure is shown only when asked; it still goes through Commit and is stamped below.
    if (result == kMsgFileOpenError && showErrors) ShowMessage(kMsgFileOpenError);
    if (result == 0) result = FreshOwlFile(run).ReadRecords();
    // Taken before Commit: a read that ended without error but queued no record counts as nothing
    // to import.
    const bool nothing = result == 0 && !run.HasQueued();
    result = run.Commit(result);
    // What was stored goes to the scales also after a failure, which stays the result.
    MessageId sent = 0;
    // The send runs whenever records are queued. A read or store failure stays the result, and a
    // send failure only replaces a result of 0.
    if (run.HasQueued()) {
        sent = SendWhenIdle(run, context, showErrors);
        if (result == 0) result = sent;
    }
    MessageId status = result;
    // A file with nothing to import is stamped with status 4 but returned as a file open error.
    if (nothing) {
        status = kNothingImportedStatus;
        result = kMsgFileOpenError;
    }
    // A clock in the context takes the place of the system clock for the stamp's time.
    const IClock& clock = context.clock != nullptr ? *context.clock : SystemClock();
    m_stamp = MarketResultStamp(ToLocalParts(clock.WallNow()), status);
    // A failed send tells what went wrong after the stamp.
    if (sent != 0 && !document.GetCommsResultText().empty()) m_stamp += " " + document.GetCommsResultText();
    return result;
}

// Installs a maker that returns a new FreshOwlHandOver on each call. The value
// SetFreshOwlImportMaker returns is discarded.
void RegisterFreshOwlImport()
{
    (void)SetFreshOwlImportMaker([]() -> std::unique_ptr<IFreshOwlImport> { return std::make_unique<FreshOwlHandOver>(); });
}

}  // namespace varnel
