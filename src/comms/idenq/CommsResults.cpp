// What a link reports of its last operation: the per-scale result lines of the event log, the comms
// log's line, the import-error log's PLU lines, the scale status lines and the PLU send-failure log.
#include "comms/dialogs/LinkMessages.h"
#include "comms/idenq/IdEnqLink.h"

#include "db/plu/Document.h"
#include "db/store/ObjDatabase.h"
#include "db/plu/PluDefTb.h"
#include "platform/LocalTime.h"
#include "platform/TextFormat.h"
#include "settings/AppEventLog.h"
#include "settings/LogFile.h"

#include <algorithm>

namespace varnel {
namespace {

constexpr MessageId kMsgAddressOnly = 20567;     // "%d.%d.%d.%d"
constexpr MessageId kMsgScaleSucceeded = 20569;  // "  Scale [%s] : Comms operation completed successfully"
constexpr MessageId kMsgRecordCounts = 20570;    // records sent, records not sent
constexpr MessageId kMsgScaleFailed = 20572;     // "  Scale [%s] : Comms error [%s]"
constexpr MessageId kMsgNameAndAddress = 20573;  // "%s (%d.%d.%d.%d)"

// The first delivered-or-queued slot from the current job's start: the jobs before it were delivered.
std::size_t FirstUndelivered(const SendQueue& queue, std::size_t from)
{
    // Given a queue of [null, null, job, job] and from 0, the result is 2: two jobs delivered, two
    // not. When every slot is null it returns queue.size().
    const auto found = std::find_if(queue.begin() + static_cast<std::ptrdiff_t>(from), queue.end(),
                                    [](const auto& job) { return job != nullptr; });
    return static_cast<std::size_t>(found - queue.begin());
}

}  // namespace

CPluDefTb* CIdEnqLink::GetPluTable() const
{
    const CObjDatabase* database = m_document ? m_document->GetPluDatabase() : nullptr;
    // Returns null when there is no document or PLU database, or when the table is not a
    // CPluDefTb.
    return database ? dynamic_cast<CPluDefTb*>(database->GetTable(CPluDefTb::kTableNo)) : nullptr;
}

std::string CIdEnqLink::FormatNameWithAddress(std::optional<std::string_view> name) const
{
    const std::array<std::uint16_t, 4>* octets = GetIpAddress();
    // Without an IP address only the name is returned, or an empty string when there is none.
    if (octets == nullptr) return name ? std::string(*name) : std::string{};
    const auto [a, b, c, d] = *octets;
    if (name) return FormatMessage(kMsgNameAndAddress, std::string(*name).c_str(), int{a}, int{b}, int{c}, int{d});
    return FormatMessage(kMsgAddressOnly, int{a}, int{b}, int{c}, int{d});
}

void CIdEnqLink::LogCommsResults(const IEventLog& log) const
{
    for (const CLinkScale* scale : GetJobScales()) {
        const std::string name = FormatNameWithAddress(scale->m_name);
        const MessageId scaleError = scale->GetLastResult();
        std::string records;
        {
            // The send queues and counters are read under m_queueLock, so the counts in one line
            // belong together.
            const std::lock_guard lock(m_queueLock);
            const SendQueue& queue = scale->m_sendQueue;
            const int sent = static_cast<int>(scale->GetRecordCounter());
            // Records refused for a value that does not fit their field were not sent either.
            const int refused = static_cast<int>(scale->GetRefusedCounter());
            if (!queue.empty() || scaleError == kMsgCancelledByUser) {
                // The counts line is written only when the current job's start lies inside the
                // queue. Not-sent is every slot from the first undelivered one on, plus the
                // refused records.
                if (scale->m_currentJobStart && *scale->m_currentJobStart < queue.size()) {
                    const std::size_t undelivered = FirstUndelivered(queue, *scale->m_currentJobStart);
                    records =
                        FormatMessage(kMsgRecordCounts, sent, static_cast<int>(queue.size() - undelivered) + refused);
                }
            } else {
                // An empty queue with no cancellation reports the record counter and the refused
                // count as they are.
                records = FormatMessage(kMsgRecordCounts, sent, refused);
            }
        }
        // A link-wide error replaces each scale's own result, so every scale's line shows it.
        const MessageId error = m_linkError != 0 ? m_linkError.load() : scaleError;
        log.WriteEvent(EventContinuation, error != 0 ? FormatMessage(kMsgScaleFailed, name.c_str(),
                                                                     std::string(GetMessageText(error)).c_str())
                                                     : FormatMessage(kMsgScaleSucceeded, name.c_str()));
        if (!records.empty()) log.WriteEvent(EventContinuation, records);
    }
}

void CIdEnqLink::WriteCommsLog(std::string& out, std::string_view a, std::string_view b, std::uint32_t value,
                               std::uint32_t count) const
{
    const std::string address = FormatNameWithAddress(std::nullopt);
    for (const CLinkScale* scale : GetJobScales()) {
        std::size_t sent = 0;
        std::size_t notSent = 0;
        // A cancelled scale, or a count below 1, writes zeros for both counts.
        if (count >= 1 && scale->GetLastResult() != kMsgCancelledByUser) {
            const std::lock_guard lock(m_queueLock);
            const SendQueue& queue = scale->m_sendQueue;
            if (scale->m_currentJobStart && *scale->m_currentJobStart < queue.size()) {
                const std::size_t undelivered = FirstUndelivered(queue, *scale->m_currentJobStart);
                // Sent is the number of slots from the job's start up to the first undelivered
                // one. With start 2, first undelivered at 4 and a queue of 6, that is 2 sent and 2
                // not sent; one refused record makes it 1 and 3.
                sent = undelivered - *scale->m_currentJobStart;
                notSent = queue.size() - undelivered;
            } else {
                sent = count;
            }
            // A record refused for a value that does not fit its field left with its job but was not sent.
            const std::size_t refused = scale->GetRefusedCounter();
            // Refused records move from sent to not sent, and sent never goes below 0.
            sent -= std::min(sent, refused);
            notSent += refused;
        }
        out += FormatDateTime(ToLocalParts(m_clock.WallNow())) + "\t";
        // One tab-separated line per scale, ending in CRLF. The address is the link's, so every
        // scale's line shows the same one.
        out += FormatText("%40s\t%40s\t%15s\t%15d\t%15d\t%15d\r\n", std::string(a).c_str(), std::string(b).c_str(),
                          address.c_str(), static_cast<int>(value), static_cast<int>(sent), static_cast<int>(notSent));
    }
}

void CIdEnqLink::WritePluLogLines(const CAppEventLog& log, std::string& out, const PluLogImport& import) const
{
    const CPluDefTb* plus = GetPluTable();
    if (plus == nullptr) return;
    for (const CLinkScale* scale : GetJobScales()) {
        const PluLogScale who{scale->m_name, FormatNameWithAddress(m_name)};
        const std::lock_guard lock(m_queueLock);
        const SendQueue& queue = scale->m_sendQueue;
        // Without a current job start the loop starts at the end, so nothing is written for that
        // scale.
        for (std::size_t i = scale->m_currentJobStart.value_or(queue.size()); i < queue.size(); ++i) {
            const CSendDataLog* job = queue[i].get();
            // Only record-sending jobs on the PLU table are kept. Each one is logged by the PLU
            // found at its range start.
            if (!job || job->m_tableId != CPluDefTb::kTableNo || job->m_kind != SendRecords) continue;
            if (const auto* plu = dynamic_cast<const CPluDefRec*>(plus->FindRecord(job->m_rangeStart)))
                out += log.FormatPluLogLine(CustomLogImportErrors, MakePluLogEntry(*plu), &who, import, 0);
        }
    }
}

void CIdEnqLink::LogScaleStatus(const CAppEventLog& log) const
{
    for (const auto& scale : m_scales)
        log.LogScaleStatus({GetIpAddress() != nullptr, scale->m_scaleNo, scale->IsOnline(), m_enabled});
}

void CIdEnqLink::LogUnsentPlus(const CAppEventLog& log)
{
    CPluDefTb* plus = GetPluTable();
    if (plus == nullptr) return;
    // The lock is held across all the scales, so no queue changes while the failures are written.
    const std::lock_guard lock(m_queueLock);
    for (const auto& scale : m_scales)
        scale->WriteUnsentPluLog(log, *plus, {scale->m_name, FormatNameWithAddress(m_name)});
}

void CLinkScale::WriteUnsentPluLog(const CAppEventLog& log, CPluDefTb& plus, const PluLogScale& scale)
{
    // Nothing is written when send-failure logging is off or its log cannot be opened; the jobs
    // then stay unmarked.
    if (log.LogSendFailures == 0) return;
    std::optional<LogFile> file = log.OpenCustomLog(CustomLogSendFailures);
    if (!file) return;
    for (const auto& job : m_sendQueue) {
        // Jobs already marked as logged are skipped, so calling again does not repeat their lines.
        if (!job || job->m_logged || job->m_tableId != CPluDefTb::kTableNo) continue;
        KeyCursor first = job->m_rangeStart;
        plus.LogSendFailedRange(
            [&](const CPluDefRec& plu) {
                log.WritePluLogLine(*file, CustomLogSendFailures, MakePluLogEntry(plu), &scale, {}, 0);
            },
            first, job->m_rangeEnd);
    }
    // Every job is marked after the loop, including jobs on other tables, so none of them is
    // logged on a later call.
    for (const auto& job : m_sendQueue)
        if (job) job->m_logged = true;
}

}  // namespace varnel
