// The sale subsystem as the program holds it: the frame's loaded sales, read again with every site
// setup load; starting, ending and importing sales for the automation interface; the PLU editor's
// sale indicator. The sale file and its log are in the site's working directory.
#pragma once

#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "platform/TaskScheduler.h"
#include "tools/SaleWizList.h"

#include <string>

namespace varnel {

class CMainFrame;
class CVrn3Doc;

class SaleWizard {
public:
    explicit SaleWizard(CMainFrame& frame, IFileSystem& fs = RealFileSystem(), const IClock& clock = SystemClock());

    // The frame's sales read again from the file at `path` (made empty when missing); a failure goes
    // to the event log and keeps the sales.
    void LoadFrameSales(const std::string& path);
    // Hands the frame's loader and the document's sale finder in.
    void Connect(CMainFrame& frame);
    void Connect(CVrn3Doc& document);

    MessageId StartSale(CVrn3Doc& document, const std::string& name);
    MessageId EndSale(CVrn3Doc& document, const std::string& name);
    MessageId ImportSales(CVrn3Doc& document, const std::string& path, bool showMessages);

    // The timers that imported sales get, made through `tasks` to run `controlProgram` (vrnctl);
    // without them no timers are made.
    void SetTimers(ITaskScheduler* tasks, std::string controlProgram);

    const CSaleWizList& Sales() const { return m_sales; }

private:
    SaleWizSite Site() const;

    CMainFrame& m_frame;
    IFileSystem& m_fs;
    const IClock& m_clock;
    CSaleWizList m_sales;
    ITaskScheduler* m_tasks = nullptr;
    std::string m_controlProgram;
};

}  // namespace varnel
