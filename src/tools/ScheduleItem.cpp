#include "tools/ScheduleItem.h"

#include "app/MainFrame.h"
#include "app/SetupFiles.h"
#include "app/Vrn3Doc.h"
#include "platform/LocalTime.h"
#include "tools/ArchiveExchange.h"

#include <cmath>
#include <optional>

namespace varnel {

VARNEL_IMPLEMENT_SERIAL(CSchedSendData, 1)
VARNEL_IMPLEMENT_SERIAL(CScheduleItem, 1)

namespace {

constexpr std::uint16_t kItemMarker = 100;
constexpr std::int64_t kSecondsPerDay = 86400;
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

// Whether a job may join an entry: the same scale, kind and table, and one end of the job within the
// entry's range; the entry's range grows to take it.
bool JoinEntry(CSchedSendData& entry, const CScaleDef& scale, const CSendDataLog& job)
{
    CSendDataLog& held = entry.m_job;
    if (!(entry.m_scale == scale) || held.m_kind != job.m_kind || held.m_tableId != job.m_tableId) return false;
    const auto within = [&](std::uint32_t key) { return key >= held.m_rangeStart && key <= held.m_rangeEnd; };
    if (within(job.m_rangeStart)) {
        held.m_rangeEnd = std::max(held.m_rangeEnd, job.m_rangeEnd);
        return true;
    }
    if (within(job.m_rangeEnd)) {
        held.m_rangeStart = std::min(held.m_rangeStart, job.m_rangeStart);
        return true;
    }
    return false;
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
    if (document.IsDatabaseOpen()) document.CloseDatabase();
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
    for (const auto& job : jobs) {
        if (!job) continue;  // delivered
        const bool joined = std::ranges::any_of(m_unsentData, [&](const auto& entry) { return JoinEntry(*entry, scale, *job); });
        if (!joined)
            m_unsentData.push_back(std::make_unique<CSchedSendData>(
                scale, CSendDataLog(job->m_kind, job->m_tableId, job->m_rangeStart, job->m_rangeEnd)));
    }
}

bool CScheduleItem::HasUnsentDataForLinks(const CIdEnqLinkList& links) const
{
    return std::ranges::any_of(m_unsentData, [&](const auto& entry) {
        const CLinkScale* scale = links.FindScaleByDef(entry->m_scale);
        return scale != nullptr && scale->m_enabled;
    });
}

void CScheduleItem::ReportResult(MessageId result) const
{
    if (result == 0) return;
    const std::string text(GetMessageText(result));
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
