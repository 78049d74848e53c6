// The event log's settings, their archive form, the event lines and the trims after a load.
#include "settings/AppEventLog.h"

#include "platform/ArchiveExchange.h"
#include "platform/TextFormat.h"
#include "settings/LogLines.h"
#include "settings/LogTrim.h"
#include "settings/SetupFormat.h"
#include "settings/UserSetupList.h"

namespace varnel {
namespace {

constexpr MessageId kUserPart = 20505;          // " User: <%s>"
constexpr MessageId kSetupModified = 20510;     // ": Setup modified - %s"
constexpr MessageId kSetupDeleted = 20511;      // ": Setup deleted - %s"

// The kind indexes the tag table: 0 gives "A", 1 gives "U ", 2 gives "D ", up to 5, which gives "P
// ". Kinds 6 and above get an empty tag.
std::string_view TagOf(std::uint16_t kind)
{
    static constexpr std::string_view kTags[] = {"A", "U ", "D ", "G ", "I ", "P "};
    return kind < std::size(kTags) ? kTags[kind] : std::string_view{};
}

}  // namespace

VARNEL_IMPLEMENT_SERIAL(CAppEventLog, 1)

CAppEventLog::CAppEventLog(IClock& clock, IFileSystem& fs) : m_clock(&clock), m_fs(&fs) {}

void CAppEventLog::Serialize(CArchive& ar)
{
    // The returned version gates every later group. A load reads only the fields that version
    // wrote, and any field outside those groups keeps the value it held before the load.
    const std::uint16_t version = SerializeSetupVersion(ar, kVersion);
    Exchange(ar, LogFile, LoggingOn, LogAdditions, LogUpdates, LogDeletions, LogGeneral, KeepDays,
                LogPluDetails);
    // Only a load of the first version takes this branch. It reads the five words and throws them
    // away so that the archive stays aligned.
    if (version == kFirstObjectVersion && ar.IsLoading()) {
        // The first version kept five words that no later one reads.
        std::uint16_t dropped = 0;
        for (int i = 0; i < 5; ++i) ar >> dropped;
    } else {
        Exchange(ar, PluUpdateLogFile, SendFailureLogFile, LogPluUpdates, LogSendFailures,
                    PluLogKeepDays);
        // For example, version 103 reads this group and ImportPluLogFile, but not PosUpdateFile or
        // the status log fields.
        if (version >= 102)
            Exchange(ar, ImportErrorLogFile, ImportErrorKeepDays, ImportLogsOn, ImportSummaryLogFile,
                        ImportSummaryKeepDays);
        if (version >= 103) Exchange(ar, ImportPluLogFile);
        if (version >= 104) Exchange(ar, PosUpdateFile);
        if (version >= 105) Exchange(ar, ScaleStatusLogOn, StatusLogKeepDays, ScaleStatusLogFile);
    }
    // Trimming runs only after a load that succeeded. A failed load leaves every log untouched.
    if (ar.IsLoading() && ar.Ok()) PurgeOldEntries();
}

// Additions, updates (including imports and price changes), deletions and general events each have
// a switch of their own. Any other kind is always logged once the master switch is on.
bool CAppEventLog::IsKindLogged(std::uint16_t kind) const
{
    switch (kind) {
    case EventAdded: return LogAdditions != 0;
    case EventUpdated:
    case EventImport:
    case EventPriceChange: return LogUpdates != 0;
    case EventDeleted: return LogDeletions != 0;
    case EventGeneral: return LogGeneral != 0;
    default: return true;  // continuations, and kinds above 6, have no switch of their own
    }
}

std::optional<std::string> CAppEventLog::LoggedInUser() const
{
    // Either no user list or nobody logged in gives no user, and then the line names no user.
    const CUserSetup* user = m_users != nullptr ? m_users->GetCurrentUser() : nullptr;
    return user != nullptr ? std::optional(user->m_name) : std::nullopt;
}

void CAppEventLog::WriteEvent(std::uint16_t kind, std::string_view text) const
{
    WriteEventBy(LoggedInUser(), kind, text);
}

void CAppEventLog::WriteEventBy(const std::optional<std::string>& user, std::uint16_t kind, std::string_view text) const
{
    // The master switch is checked first, so with logging off no kind is written.
    if (LoggingOn == 0 || !IsKindLogged(kind)) return;
    std::string line;
    // A continuation line gets only "|" with no date, tag or user, so it reads as part of the line
    // before it.
    if (kind == EventContinuation) {
        line = "|";
    } else {
        // For example, an update by a logged-in user becomes the date text, "|U ", the formatted
        // user part, the text and CR LF.
        line = LogDateText(*m_clock) + "|" + std::string(TagOf(kind));
        if (user) line += FormatMessage(kUserPart, user->c_str());
    }
    line.append(text);
    line += "\r\n";
    // If the file cannot be opened, the line is dropped. The result of Append is ignored too.
    if (auto file = LogFile::Open(*m_fs, LogFile, LogFile::Mode::AppendOrCreate)) (void)file->Append(line);
}

SetupChangeLine CAppEventLog::MakeSetupChangeLine(MessageId format, MessageId subject, std::string_view detail) const
{
    // Subject 0 passes an empty subject to the format. The user is taken now, when the line is
    // made, not when Write runs.
    const std::string subjectText(subject != 0 ? GetMessageText(subject) : std::string_view{});
    std::string text = FormatMessage(format, subjectText.c_str());
    if (!detail.empty()) {
        text += " : ";
        text.append(detail);
    }
    return {LoggedInUser(), std::move(text)};
}

SetupChangeLine CAppEventLog::MakeSetupModifiedLine(MessageId subject, std::string_view detail) const
{
    return MakeSetupChangeLine(kSetupModified, subject, detail);
}

SetupChangeLine CAppEventLog::MakeSetupDeletedLine(MessageId subject, std::string_view detail) const
{
    return MakeSetupChangeLine(kSetupDeleted, subject, detail);
}

void CAppEventLog::Write(const SetupChangeLine& line) const { WriteEventBy(line.user, EventGeneral, line.text); }

void CAppEventLog::LogSetupModified(MessageId subject, std::string_view detail) const
{
    Write(MakeSetupModifiedLine(subject, detail));
}

void CAppEventLog::LogSetupDeleted(MessageId subject, std::string_view detail) const
{
    Write(MakeSetupDeletedLine(subject, detail));
}

// No switch is checked here. If either file cannot be opened, nothing is written.
void CAppEventLog::AppendFile(const std::string& path) const
{
    auto source = m_fs->Open(path, FileAccess::Read);
    if (!source) return;
    auto log = LogFile::Open(*m_fs, LogFile, LogFile::Mode::AppendOrCreate);
    if (!log) return;
    std::string content = "\r\n";
    char block[4096];
    for (;;) {
        auto got = (*source)->Read(std::as_writable_bytes(std::span(block)));
        // A read error ends the loop. Whatever was read before the error is still appended.
        if (!got || *got == 0) break;
        content.append(block, *got);
    }
    content += "\r\n";
    (void)log->Append(content);
}

void CAppEventLog::PurgeOldEntries() const
{
    const double now = LogNow(*m_clock);
    // keepDays is counted in whole days before now, plus one more. For example, 3 keep days gives
    // a cutoff of now − 4.0.
    const auto cutoff = [now](std::uint16_t keepDays) { return now - (keepDays + 1.0); };
    // A log that cannot be trimmed now keeps its lines until the next load.
    (void)TrimCustomLog(*m_fs, PluUpdateLogFile, cutoff(PluLogKeepDays));
    (void)TrimCustomLog(*m_fs, SendFailureLogFile, cutoff(PluLogKeepDays));
    (void)TrimCustomLog(*m_fs, ImportErrorLogFile, cutoff(ImportErrorKeepDays));
    (void)TrimCustomLog(*m_fs, ImportPluLogFile, cutoff(ImportErrorKeepDays));
    (void)TrimCustomLog(*m_fs, ImportSummaryLogFile, cutoff(ImportSummaryKeepDays));
    (void)TrimCustomLog(*m_fs, ScaleStatusLogFile, cutoff(StatusLogKeepDays));
    // Without an event log file name, only the custom logs and the status log are trimmed.
    if (LogFile.empty()) return;
    // With zero keep days the event log is deleted rather than trimmed. This happens under the log
    // files' lock.
    if (KeepDays == 0) {
        const auto lock = LockLogFiles();
        if (m_fs->Exists(LogFile)) (void)m_fs->Remove(LogFile);
        return;
    }
    (void)TrimEventLog(*m_fs, LogFile, cutoff(KeepDays));
}

}  // namespace varnel
