// What the scheduler operations run against besides the document: the main frame (settings, links,
// departments, event log, working and data folders, clock, files), the document's host, the
// production subsystem and the choosers their Edit opens. The program installs one for its run;
// tests install their own. Without one an operation's run fails with 1, as the base operation's does.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace varnel {

class CMainFrame;
class DbImportSettingsForm;
class IDocumentHost;
class IDocumentUi;
class IProductionServices;

// The batch file chooser's answer: the file and whether its changes go to the scales.
struct BatchFileChoice {
    std::string path;
    bool send = true;
};

struct SchedOpSite {
    CMainFrame& frame;
    IDocumentHost& host;
    IProductionServices* production = nullptr;
    // "Load Batch File" from the current choice ("View file contents?" disabled); none on Cancel.
    std::function<std::optional<BatchFileChoice>(const BatchFileChoice& current)> chooseBatchFile;
    // What the schedule's "Save schedule and exit" does: the schedule saved to its file (or one the
    // user names), and the program asked to end once the run is over.
    std::function<bool()> saveSchedule;
    std::function<void()> closeProgram;
    // The wait cursor's owner while a long run writes; none shows nothing.
    IDocumentUi* ui = nullptr;
    // "Database Import Settings" over the form; true on OK. None: a database import has no dialog.
    std::function<bool(DbImportSettingsForm&)> runDbImportSettings = nullptr;
};

// Installs the site (null removes it) and returns the one it replaces.
SchedOpSite* SetSchedOpSite(SchedOpSite* site);
SchedOpSite* GetSchedOpSite();

// Installs a site for its lifetime.
class SchedOpSiteScope {
public:
    explicit SchedOpSiteScope(SchedOpSite& site) : m_previous(SetSchedOpSite(&site)) {}
    ~SchedOpSiteScope() { SetSchedOpSite(m_previous); }
    SchedOpSiteScope(const SchedOpSiteScope&) = delete;
    SchedOpSiteScope& operator=(const SchedOpSiteScope&) = delete;

private:
    SchedOpSite* m_previous;
};

// The site's wait cursor while it lives (nothing without a site or a user interface).
class SchedOpBusy {
public:
    explicit SchedOpBusy(const SchedOpSite* site);
    ~SchedOpBusy();
    SchedOpBusy(const SchedOpBusy&) = delete;
    SchedOpBusy& operator=(const SchedOpBusy&) = delete;

private:
    IDocumentUi* m_ui;
};

}  // namespace varnel
