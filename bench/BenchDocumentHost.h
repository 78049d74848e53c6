// A document host for benchmarks: a frame without links, with on-line communication off, so a
// document over it starts nothing.
#pragma once

#include "app/Vrn3Doc.h"
#include "comms/manager/IdEnqLinkList.h"
#include "db/site/MainFrame.h"
#include "settings/AppEventLog.h"

#include <string>

namespace varnel::bench {

// Answers every host query with nothing or a default, except the last database path and the link
// list, which it keeps as its own state.
class BenchHost final : public IDocumentHost {
public:
    explicit BenchHost(IMainFrame& frame) : m_frame(frame) {}

    RunMode GetRunMode() const override { return RunMode::Normal; }
    DocumentSwitches GetDocumentSwitches() const override { return {}; }
    void RegisterDocument(CVrn3Doc*) override {}
    std::string GetLastDatabasePath() const override { return m_last; }
    // Only remembered, so a later GetLastDatabasePath returns what was last set here.
    void SetLastDatabasePath(const std::string& path) override { m_last = path; }
    CMasterScale* GetCurrentDepartment() const override { return nullptr; }
    std::string GetBackupDirectory() const override { return {}; }
    // Empty until a caller adds links through this reference; the host owns them.
    CIdEnqLinkList& GetLinks() override { return m_links; }
    // Roles are made from the frame on each call, not stored.
    LinkRoles GetLinkRoles() override { return LinkRoles::Of(m_frame); }
    void SetLinksStarted(bool) override {}
    const CAppEventLog& GetEventLog() const override { return m_eventLog; }
    std::string GetDatabaseFilter() const override { return {}; }

private:
    // Held by reference, so the frame must outlive the host.
    IMainFrame& m_frame;
    std::string m_last;
    CIdEnqLinkList m_links;
    CAppEventLog m_eventLog;
};

}  // namespace varnel::bench
