// The sale subsystem as the program holds it: the frame's loaded sales, read again with every site
// setup load, which the sale list works on; starting, ending and importing sales for the automation
// interface and the sale list; a sale's timers; the PLU editor's sale indicator. The sale file and its
// log are in the site's working directory.
#pragma once

#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "platform/TaskScheduler.h"
#include "tools/SaleRun.h"
#include "tools/SaleTasks.h"
#include "tools/SaleWizList.h"
#include "tools/SalesText.h"

#include <functional>
#include <optional>
#include <string>

namespace varnel {

class CMainFrame;
class CVrn3Doc;

class SaleWizard {
public:
    explicit SaleWizard(CMainFrame& frame, IFileSystem& fs = RealFileSystem(), const IClock& clock = SystemClock());

    // The sales read again from the file at `path` (made empty when missing), once what saves of it
    // killed midway left beside it is removed (the frame's event log says so): 0, 61216, 31480 or
    // 31481 (the sales kept).
    MessageId LoadFile(const std::string& path);
    // The same for the frame, whose failure goes to the event log.
    void LoadFrameSales(const std::string& path);
    // Hands the frame's loader and the document's sale finder in.
    void Connect(CMainFrame& frame);
    void Connect(CVrn3Doc& document);

    // Starts (or ends) the named sale on the document's database, in the file and the frame's sales.
    SaleRunOutcome RunSale(CVrn3Doc& document, const std::string& name, bool start);
    MessageId StartSale(CVrn3Doc& document, const std::string& name) { return RunSale(document, name, true).result; }
    MessageId EndSale(CVrn3Doc& document, const std::string& name) { return RunSale(document, name, false).result; }
    MessageId ImportSales(CVrn3Doc& document, const std::string& path, bool showMessages);
    // The last import's counts, and its failure as the user is told it (the line of a line too long;
    // empty after a success).
    const SalesImport& GetLastImport() const { return m_lastImport; }
    const std::string& GetImportFailureText() const { return m_lastImport.failure; }

    // A custom schedule's calendar asked of the user for a timer (none: kept as it is).
    using AskCalendar = std::function<std::optional<std::string>(const std::string& task, const std::string& current)>;
    // The timers that sales get, made through `tasks` to run `controlProgram` (vrnctl); without them
    // no timers are made.
    void SetTimers(ITaskScheduler* tasks, std::string controlProgram);
    ITaskScheduler* GetTimers() const { return m_tasks; }
    // Makes or updates the sale's timers for the document's database, a custom schedule's calendars
    // asked through `askCalendar` where given (CreateSaleTasks); without timers 31494, and the sale is
    // kept without them.
    SaleTasksOutcome CreateTasks(CVrn3Doc& document, CSaleWizSale& sale, const AskCalendar& askCalendar = {}) const;

    CSaleWizList& Sales() { return m_sales; }
    const CSaleWizList& Sales() const { return m_sales; }
    // Where the sale file is, and what reads it.
    SaleWizSite Site() const;

private:

    CMainFrame& m_frame;
    IFileSystem& m_fs;
    const IClock& m_clock;
    CSaleWizList m_sales;
    ITaskScheduler* m_tasks = nullptr;
    std::string m_controlProgram;
    SalesImport m_lastImport;
};

}  // namespace varnel
