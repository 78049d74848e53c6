#include "tools/ScheduleItem.h"

#include "app/MainFrame.h"
#include "app/SetupFiles.h"
#include "app/Vrn3Doc.h"
#include "platform/LocalTime.h"
#include "tools/ArchiveExchange.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <tuple>

namespace varnel {

VARNEL_IMPLEMENT_SERIAL(CSchedSendData, 1)
VARNEL_IMPLEMENT_SERIAL(CScheduleItem, 1)

namespace {

constexpr std::uint16_t kItemMarker = 100;
// The framework's dates: the years 100 to 9999.
constexpr double kFirstDay = -657434.0;
constexpr double kLastDay = 2958466.0;
constexpr const char* kVersionWithUnsentData = "202";

// A date as seconds counted on from 30 December 1899; none for what is no date of the years 100 to
// 9999 (a damaged file's). Dates before 1900 count their time of day forwards, as the framework's do.
std::optional<std::int64_t> ToSeconds(double days)
{
    if (!std::isfinite(days) || days < kFirstDay || days > kLastDay) return std::nullopt;
    const double wholeDays = std::trunc(days);
    const double timeOfDay = std::fabs(days - wholeDays);
    return static_cast<std::int64_t>(wholeDays) * kSecondsPerDay + std::llround(timeOfDay * kSecondsPerDay);
}

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }

// The date of ToSeconds' count (before 1900 the time of day still counts forwards).
double ToDays(std::int64_t seconds)
{
    const std::int64_t day = FloorDiv(seconds, kSecondsPerDay);
    const double timeOfDay = static_cast<double>(seconds - day * kSecondsPerDay) / static_cast<double>(kSecondsPerDay);
    return day >= 0 ? static_cast<double>(day) + timeOfDay : static_cast<double>(day) - timeOfDay;
}

// The second of its day a time of day names.
std::int64_t SecondOfDay(const COleDateTime& time)
{
    const std::int64_t seconds = ToSeconds(time.value).value_or(0);
    return seconds - FloorDiv(seconds, kSecondsPerDay) * kSecondsPerDay;
}

void ExchangeSpan(CArchive& ar, COleDateTimeSpan& span)
{
    COleDateTime raw{span.days, span.status};
    Exchange(ar, raw);
    span = {raw.value, raw.status};
}

bool FileKeepsUnsentData(const CArchive& ar)
{
    const auto* context = dynamic_cast<const ScheduleFileContext*>(ar.GetContext());
    return context == nullptr || context->version == kVersionWithUnsentData;
}

using Entries = std::vector<std::unique_ptr<CSchedSendData>>;

bool Holds(const CSendDataLog& range, std::uint32_t key) { return key >= range.m_rangeStart && key <= range.m_rangeEnd; }

// The entries of one scale, kind and table while jobs are added. As long as their ranges are apart an
// end of a job lies in at most one of them, found by first key; once two meet, they are walked in
// order. Either way the job joins the first entry, in order, whose range holds one of its ends.
class UnsentGroup {
public:
    void Add(const Entries& entries, std::size_t entry)
    {
        m_order.push_back(entry);
        File(entries, entry);
    }
    std::optional<std::size_t> Find(const Entries& entries, const CSendDataLog& job) const
    {
        if (!m_apart) {
            for (const std::size_t entry : m_order) {
                const CSendDataLog& held = entries[entry]->m_job;
                if (Holds(held, job.m_rangeStart) || Holds(held, job.m_rangeEnd)) return entry;
            }
            return std::nullopt;
        }
        const std::optional<std::size_t> first = Holding(entries, job.m_rangeStart);
        const std::optional<std::size_t> last = Holding(entries, job.m_rangeEnd);
        if (first && last) return std::min(*first, *last);
        return first ? first : last;
    }
    // The entry's range grew; it started at `before`.
    void Grown(const Entries& entries, std::size_t entry, std::uint32_t before)
    {
        if (!m_apart) return;
        m_byFirstKey.erase(std::ranges::lower_bound(m_byFirstKey, before, {}, &Filed::first));
        File(entries, entry);
    }

private:
    using Filed = std::pair<std::uint32_t, std::size_t>;  // first key, entry

    std::optional<std::size_t> Holding(const Entries& entries, std::uint32_t key) const
    {
        const auto after = std::ranges::upper_bound(m_byFirstKey, key, {}, &Filed::first);
        if (after == m_byFirstKey.begin()) return std::nullopt;
        const std::size_t entry = std::prev(after)->second;
        return Holds(entries[entry]->m_job, key) ? std::optional(entry) : std::nullopt;
    }
    // Files the entry by its first key, or leaves the walk to find entries once it meets another.
    void File(const Entries& entries, std::size_t entry)
    {
        if (!m_apart) return;
        const CSendDataLog& range = entries[entry]->m_job;
        const auto after = std::ranges::upper_bound(m_byFirstKey, range.m_rangeStart, {}, &Filed::first);
        const bool meetsBefore =
            after != m_byFirstKey.begin() && entries[std::prev(after)->second]->m_job.m_rangeEnd >= range.m_rangeStart;
        const bool meetsAfter = after != m_byFirstKey.end() && after->first <= range.m_rangeEnd;
        if (meetsBefore || meetsAfter) {
            m_apart = false;
            m_byFirstKey.clear();
            return;
        }
        m_byFirstKey.insert(after, {range.m_rangeStart, entry});
    }

    std::vector<std::size_t> m_order;
    std::vector<Filed> m_byFirstKey;  // sorted
    bool m_apart = true;
};

// Scale (link and scale id), kind and table.
using GroupKey = std::tuple<std::uint16_t, std::uint16_t, std::uint32_t, std::uint16_t>;

GroupKey KeyOf(const CScaleDef& scale, const CSendDataLog& job)
{
    return {scale.m_linkId, scale.m_scaleId, job.m_kind, job.m_tableId};
}

}  // namespace

void CSchedSendData::Serialize(CArchive& ar)
{
    m_scale.Serialize(ar);
    m_job.Serialize(ar);
}

CScheduleItem::~CScheduleItem() = default;

void CScheduleItem::Serialize(CArchive& ar)
{
    Exchange(ar, m_name);
    Exchange(ar, m_database);
    Exchange(ar, m_nextRun);
    Exchange(ar, m_repeat);
    ExchangeSpan(ar, m_interval);
    Exchange(ar, m_windowStart);
    Exchange(ar, m_windowEnd);
    Exchange(ar, m_errorLogFile);
    Exchange(ar, m_enabled);
    Exchange(ar, m_logErrorsToFile);
    if (ar.IsStoring()) {
        ar.WriteObject(m_operation.get());
        ar << m_state << kItemMarker << m_databaseChoice << m_deleteWhenFinished;
    } else {
        m_operation = ar.ReadObject<CSchedOp>();
        ar >> m_state;
        std::uint16_t word = 0;
        ar >> word;
        if (word <= Department) {
            m_databaseChoice = word;
            m_deleteWhenFinished = 0;
        } else {
            ar >> m_databaseChoice >> m_deleteWhenFinished;
        }
    }
    if (FileKeepsUnsentData(ar)) SerializeObjectList(ar, m_unsentData);
}

std::string CScheduleItem::StateText(std::uint16_t state)
{
    constexpr MessageId kStateTexts[] = {17604, 17605, 17606, 17607, 17606};
    return state < std::size(kStateTexts) ? std::string(GetMessageText(kStateTexts[state])) : std::string();
}

void CScheduleItem::ComputeNextRun(const COleDateTime& now)
{
    const std::int64_t nowSeconds = ToSeconds(now.value).value_or(0);
    std::int64_t next = ToSeconds(m_nextRun.value).value_or(nowSeconds);
    if (next < nowSeconds) {
        const std::int64_t interval = ToSeconds(m_interval.days).value_or(0);
        // Whole intervals counted, not added one by one: after a year off a one-minute item is moved
        // on at once. An interval of no length (or none) runs from now.
        next = interval > 0 ? next + (nowSeconds - next + interval - 1) / interval * interval : nowSeconds;
    }
    const std::int64_t day = FloorDiv(next, kSecondsPerDay) * kSecondsPerDay;
    const std::int64_t second = next - day;
    const std::int64_t windowStart = SecondOfDay(m_windowStart);
    if (second < windowStart)
        next = day + windowStart;
    else if (second > SecondOfDay(m_windowEnd))
        next = day + kSecondsPerDay + windowStart;
    m_nextRun = COleDateTime{ToDays(next)};
}

bool CScheduleItem::IsDue(const COleDateTime& now) const
{
    return m_enabled != 0 && (m_state == Waiting || m_state == Retrying) && m_nextRun.value < now.value;
}

void CScheduleItem::InitDatabase(const CMainFrame& frame)
{
    if (const CMasterScale* department = frame.Departments().GetCurrent()) {
        m_database = department->m_name;
        m_databaseChoice = Department;
    } else {
        m_database = frame.GetLastDatabasePath();
        m_databaseChoice = DatabaseFile;
    }
}

void CScheduleItem::SetDefaultDatabase(const CMainFrame& frame)
{
    if (m_databaseChoice == CurrentDatabase) InitDatabase(frame);
}

bool CScheduleItem::OpenDatabase(CMainFrame& frame, CVrn3Doc& document) const
{
    CMasterScaleList& departments = frame.Departments();
    switch (m_databaseChoice) {
    case CurrentDatabase:
        departments.SetCurrent(0);
        return document.OpenDatabaseFile(frame.GetLastDatabasePath());
    case DatabaseFile: departments.SetCurrent(0); return document.OpenDatabaseFile(m_database);
    case Department: {
        const CMasterScale* department = departments.FindByName(m_database, CurrentTextRules().chars);
        if (department == nullptr) return false;
        departments.SetCurrent(department->m_id);
        return document.OpenDatabaseFile(department->m_database);
    }
    default: return false;
    }
}

bool CScheduleItem::CloseDatabase(CVrn3Doc& document)
{
    // A user who keeps the database open rather than lose the data waiting for the scales was told why.
    if (document.IsDatabaseOpen() && !document.CloseDatabaseStoppingLinks()) return false;
    return !document.IsDatabaseOpen();
}

void CScheduleItem::QueueUnsentData(CIdEnqLinkList& links)
{
    links.ClearQueues(nullptr, false, false);
    std::erase_if(m_unsentData, [&](const std::unique_ptr<CSchedSendData>& entry) {
        CIdEnqLink* link = links.FindLink(entry->m_scale.m_linkId);
        CLinkScale* scale = link != nullptr ? link->FindScale(entry->m_scale.m_scaleId) : nullptr;
        if (scale == nullptr || !scale->m_enabled) return false;
        const auto queueLock = link->LockQueues();
        scale->m_sendQueue.push_back(std::make_unique<CSendDataLog>(entry->m_job));
        return true;
    });
}

void CScheduleItem::CollectUnsentData(CMainFrame& frame)
{
    CIdEnqLinkList& links = frame.Links();
    const CMasterScale* department = frame.Departments().GetCurrent();
    const std::optional<ScaleDefs> selected =
        department != nullptr ? std::optional<ScaleDefs>(department->GetScaleDefs()) : std::nullopt;
    for (const auto& link : links.GetLinks()) {
        const auto queueLock = link->LockQueues();
        for (const auto& scale : link->m_scales)
            if (link->IsScaleSelected(*scale, selected ? &*selected : nullptr))
                AddUnsentData(CScaleDef(link->m_linkId, scale->m_scaleNo), scale->m_sendQueue);
    }
    links.LogUnsentPlus(frame.EventLog());
    links.ClearQueues(nullptr, false, false);
}

void CScheduleItem::AddUnsentData(const CScaleDef& scale, const SendQueue& jobs)
{
    // Only entries of the same scale, kind and table may take a job: a delete of PLU 5 never vanishes
    // into a send of PLUs 1 to 100.
    std::map<GroupKey, UnsentGroup> groups;
    m_unsentData.reserve(m_unsentData.size() + jobs.size());
    for (std::size_t entry = 0; entry < m_unsentData.size(); ++entry)
        if (m_unsentData[entry]->m_scale == scale)
            groups[KeyOf(scale, m_unsentData[entry]->m_job)].Add(m_unsentData, entry);
    for (const auto& job : jobs) {
        if (!job) continue;  // delivered
        UnsentGroup& group = groups[KeyOf(scale, *job)];
        if (const std::optional<std::size_t> taker = group.Find(m_unsentData, *job)) {
            CSendDataLog& held = m_unsentData[*taker]->m_job;
            const std::uint32_t before = held.m_rangeStart;
            if (Holds(held, job->m_rangeStart))
                held.m_rangeEnd = std::max(held.m_rangeEnd, job->m_rangeEnd);
            else
                held.m_rangeStart = std::min(held.m_rangeStart, job->m_rangeStart);
            group.Grown(m_unsentData, *taker, before);
            continue;
        }
        m_unsentData.push_back(std::make_unique<CSchedSendData>(
            scale, CSendDataLog(job->m_kind, job->m_tableId, job->m_rangeStart, job->m_rangeEnd)));
        group.Add(m_unsentData, m_unsentData.size() - 1);
    }
}

bool CScheduleItem::HasUnsentDataForLinks(const CIdEnqLinkList& links) const
{
    return std::ranges::any_of(m_unsentData, [&](const auto& entry) {
        const CLinkScale* scale = links.FindScaleByDef(entry->m_scale);
        return scale != nullptr && scale->m_enabled;
    });
}

void CScheduleItem::ReportResult(MessageId result, std::string_view described) const
{
    if (result == 0) return;
    const std::string text(described.empty() ? GetMessageText(result) : described);
    if (m_logErrorsToFile != 0 && m_operation)
        m_operation->ReportError(m_errorLogFile, text);
    else
        CSchedOp::LogError(text);
}

COleDateTime ScheduleNow(const CMainFrame& frame)
{
    const std::int64_t seconds = ToSeconds(ToLocalOleDate(frame.Clock().WallNow())).value_or(0);
    return COleDateTime{ToDays(seconds)};
}

}  // namespace varnel
