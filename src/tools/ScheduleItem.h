// CScheduleItem: one timed item of the schedule: the database it runs on (the current one, a file,
// or a department's), its operation, its next run with an optional repeat inside a daily window, how
// its failures are reported, its state, and the scale data its runs could not deliver.
//
// Archive form (tagged "CScheduleItem", schema 1), in this order:
//   name, database (CString); next run (date-time); repeat (u16); interval (date-time span: i32
//   status, double days); window start, window end (date-time on 30 Dec 1899); error log file
//   (CString); enabled, log errors to file (u16); operation (tagged object or null); state (u16);
//   marker 100 (u16); database choice, delete when finished (u16); undelivered data (object array of
//   CSchedSendData, only in files of version "202").
// An older item has no marker: the word after the state, 3 or less, is its database choice, and no
// delete flag follows.
#pragma once

#include "comms/idenq/LinkScale.h"
#include "db/plu/SendDataLog.h"
#include "db/site/ScaleDef.h"
#include "platform/Messages.h"
#include "platform/OleDate.h"
#include "platform/Serializable.h"
#include "tools/SchedOp.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace varnel {

class CIdEnqLinkList;
class CMainFrame;

// One undelivered job of one scale.
class CSchedSendData final : public CObject {
    VARNEL_DECLARE_SERIAL(CSchedSendData)
public:
    CSchedSendData() = default;
    CSchedSendData(const CScaleDef& scale, const CSendDataLog& job) : m_scale(scale), m_job(job) {}

    void Serialize(CArchive& ar) override;

    CScaleDef m_scale;
    CSendDataLog m_job;
};

inline constexpr std::int64_t kSecondsPerDay = 86400;

// A length of time as the framework archives it: a status and a count of days.
struct COleDateTimeSpan {
    double days = 0.0;
    DateTimeStatus status = DateTimeStatus::Valid;
};

class CScheduleItem final : public CObject {
    VARNEL_DECLARE_SERIAL(CScheduleItem)
public:
    enum State : std::uint16_t { Waiting = 0, Done = 1, Failed = 2, Disabled = 3, Retrying = 4 };
    enum DatabaseChoice : std::uint16_t { CurrentDatabase = 0, DatabaseFile = 1, Department = 2 };
    static constexpr std::size_t kMaxNameLength = 30;

    // An item read from a file; a new one is made with the time it is made.
    CScheduleItem() = default;
    explicit CScheduleItem(const COleDateTime& now) : m_nextRun(now) {}
    CScheduleItem(const CScheduleItem&) = delete;
    CScheduleItem& operator=(const CScheduleItem&) = delete;
    ~CScheduleItem() override;

    void Serialize(CArchive& ar) override;

    // The state's text of the schedule's list ("Waiting", "Done", "Error", "Disabled"); empty above 4.
    static std::string StateText(std::uint16_t state);

    // Moves the next run past `now` by whole intervals (to `now` itself for an interval of no length),
    // then into the daily window: before its start, to the start of that day; after its end, to the
    // start of the next day.
    void ComputeNextRun(const COleDateTime& now);

    // A new item runs on the current department's database, else on the frame's current database.
    void InitDatabase(const CMainFrame& frame);
    // The same for an item that has not chosen yet.
    void SetDefaultDatabase(const CMainFrame& frame);
    // Opens the chosen database in the document, making the department current for a department and
    // none current otherwise; false when it does not open or the department is gone.
    bool OpenDatabase(CMainFrame& frame, CVrn3Doc& document) const;
    // Closes the document's database, the links stopped first; whether none is open afterwards.
    static bool CloseDatabase(CVrn3Doc& document);

    // Empties every queue, then moves the jobs of enabled scales into their scales' queues; the jobs
    // of scales gone or disabled stay in the item.
    void QueueUnsentData(CIdEnqLinkList& links);
    // Takes every job still queued for the current department's scales (every scale without one)
    // into the item, logs the PLUs they held once, and empties every queue.
    void CollectUnsentData(CMainFrame& frame);
    // Adds one scale's queued jobs: a job joins the first entry of the same scale, kind and table whose
    // range holds one of its ends; else it becomes an entry of its own.
    void AddUnsentData(const CScaleDef& scale, const SendQueue& jobs);
    // Whether an entry waits for a scale that is there and enabled.
    bool HasUnsentDataForLinks(const CIdEnqLinkList& links) const;

    // Reports a failure (nothing for 0) in the words given, else in its message's: to the error log
    // file and the site's report program when the item logs to a file, else to the event log.
    void ReportResult(MessageId result, std::string_view described = {}) const;

    int GetOpType() const { return m_operation ? m_operation->GetOpType() : -1; }
    bool IsDue(const COleDateTime& now) const;

    std::string m_name;
    std::string m_database;  // by the choice: a database file or a department name
    std::string m_errorLogFile;
    COleDateTime m_nextRun{};
    std::uint16_t m_repeat = 0;
    std::uint16_t m_deleteWhenFinished = 0;
    std::uint16_t m_enabled = 0;
    std::uint16_t m_logErrorsToFile = 0;
    COleDateTimeSpan m_interval{1.0};
    COleDateTime m_windowStart{0.0};
    COleDateTime m_windowEnd{23.0 / 24.0 + 59.0 / 1440.0};
    std::unique_ptr<CSchedOp> m_operation;
    std::uint16_t m_state = Disabled;
    std::uint16_t m_databaseChoice = CurrentDatabase;
    std::vector<std::unique_ptr<CSchedSendData>> m_unsentData;
};

// Local wall time as the items keep it, to the whole second.
COleDateTime ScheduleNow(const CMainFrame& frame);

}  // namespace varnel
