// The main frame's members: built empty, with the paths of the setup files beside each other.
#include "app/MainFrame.h"

#include <cassert>

namespace varnel {

// Definition lists start as unbuilt placeholders named for their kind until the subsystems hand
// theirs in. The setup paths are built from the working directory after it gets its trailing '/'.
CMainFrame::CMainFrame(std::string workingDirectory, IFileSystem& fs, IClock& clock)
    : m_fs(fs), m_clock(clock), m_links(clock, fs), m_qd47Link(clock, fs), m_eventLog(clock, fs),
      m_textImports(std::make_unique<UnbuiltDefinitionList>("text import definitions")),
      m_textExports(std::make_unique<UnbuiltDefinitionList>("text export definitions")),
      m_dbImports(std::make_unique<UnbuiltDefinitionList>("database import definitions")),
      m_schedule(std::make_unique<UnbuiltDefinitionList>("schedule items")),
      m_workingDirectory(std::move(workingDirectory)), m_setupVersion(kGeneralSetupVersion)
{
    // An empty directory stays empty so the paths stay relative: "" gives "GENSETUP.DEF", and
    // "data" gives "data/GENSETUP.DEF".
    if (!m_workingDirectory.empty() && m_workingDirectory.back() != '/') m_workingDirectory += '/';
    m_generalSetupPath = m_workingDirectory + "GENSETUP.DEF";
    m_siteSetupPath = m_workingDirectory + "SITESETUP.DEF";
    m_scaleDataDirectory = m_workingDirectory + "ScalesData";
    m_backupDirectory = m_workingDirectory + "Backup";
    // The log keeps a pointer to the users list inside m_access, a member of the same frame, so
    // the list lives as long as the log.
    m_eventLog.NameUsersOf(&m_access.m_users);
}

CMainFrame::~CMainFrame() = default;

// The definition lists are handed in once, before a general setup load has given the frame's lists
// entries to lose.
void CMainFrame::SetDefinitionLists(std::unique_ptr<CSetupDefinitionList> textImports,
                                    std::unique_ptr<CSetupDefinitionList> textExports)
{
    // Checked only in debug builds; a release build replaces the lists even after a load.
    assert(!m_generalSetupLoaded);
    m_textImports = std::move(textImports);
    m_textExports = std::move(textExports);
}

void CMainFrame::SetDbImportList(std::unique_ptr<CSetupDefinitionList> dbImports)
{
    assert(!m_generalSetupLoaded);
    m_dbImports = std::move(dbImports);
}

// Unlike the other list setters, this one has no load check.
void CMainFrame::SetScheduleList(std::unique_ptr<CSetupDefinitionList> schedule) { m_schedule = std::move(schedule); }

const CLabPropMap& CMainFrame::GetFieldDefMap(FieldDefMap which) const
{
    // m_fieldDefs holds five maps, indexed by the enumerator's value.
    return m_fieldDefs[static_cast<std::size_t>(which)];
}

// Every scale of every link, in link order, with no filter on enabled state.
std::vector<const CLinkScaleSettings*> CMainFrame::GetLinkScales() const
{
    std::vector<const CLinkScaleSettings*> scales;
    for (const auto& link : m_links.GetLinks())
        for (const auto& scale : link->m_scales) scales.push_back(scale.get());
    return scales;
}

// System type 6 takes the first keyboard, 8 the second, 2 the fourth and 12 the fifth. The third
// serves every other type.
const CKeyboard& CMainFrame::GetLayoutKeyboard(std::uint16_t sysType) const
{
    switch (sysType) {
    case 6: return m_keyboards[0];
    case 8: return m_keyboards[1];
    case 2: return m_keyboards[3];
    case 12: return m_keyboards[4];
    default: return m_keyboards[2];
    }
}

}  // namespace varnel
