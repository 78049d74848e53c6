// The site setup file ("SITESETUP.DEF", ".sit"):
//
//   u32 version (383), the link manager, operators, departments, users, user profiles (above 300),
//   event log settings, keyboards, keyboards 1, 3, 2 (above 300) and 4, keyboard 5 (above 382), memo
//   and index keyboards (above 311), Tarn keyboards (above 381), VM keyboards (above 321), images
//   (above 380), the excluded PLU ranges.
//
// Accepted: 300, 310, 311, 320, 321, 380, 381, 382, 383. A version-300 file's keyboard 2 is a copy of
// its keyboard 3; keyboard 5 of files before 383 is a default keyboard.
#include "app/AppMessages.h"
#include "app/MainFrame.h"

#include "app/SetupContents.h"
#include "app/SiteListsChange.h"
#include "platform/ArchiveFile.h"
#include "platform/AtomicReplace.h"
#include "platform/TextFormat.h"
#include "platform/UserPrompt.h"
#include "settings/PluRangeProfile.h"
#include "settings/SettingsMessages.h"
#include "settings/SetupFormat.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

namespace varnel {
namespace {

// The versions a load accepts; a file whose leading number is not in this list is refused before
// anything after that number is read.
constexpr std::uint32_t kSiteVersions[] = {300, 310, 311, 320, 321, 380, 381, 382, 383};

// Both reads and writes the site setup: the archive's direction decides which, so the order of
// these calls is the file's layout and must match for every version. `version` only gates which
// parts are present. For example, a version-320 file carries user profiles, keyboard 2 and the
// memo and index keyboards, while keyboard 5 is defaulted and there are no Tarn or VM keyboards
// and no images.
void SerializeSite(CArchive& ar, const SiteSetupParts& parts, std::uint32_t version)
{
    parts.links->Serialize(ar);
    parts.operators->Serialize(ar);
    parts.departments->Serialize(ar);
    parts.users->Serialize(ar);
    if (version > 300) parts.userProfiles->Serialize(ar);
    parts.eventLog->Serialize(ar);
    parts.keyboardList->Serialize(ar);
    // The keyboards are changed in place through the pointer, so a load fills the caller's array
    // directly.
    std::array<CKeyboard, 5>& keyboards = *parts.keyboards;
    keyboards[0].Serialize(ar);
    // Keyboard 3 (index 2) comes before keyboard 2 (index 1) in the stream, so a version-300 load
    // can copy it into keyboard 2 below.
    keyboards[2].Serialize(ar);
    if (version > 300)
        keyboards[1].Serialize(ar);
    else
        keyboards[1] = keyboards[2];
    keyboards[3].Serialize(ar);
    if (version > 382)
        keyboards[4].Serialize(ar);
    else
        keyboards[4] = CKeyboard();
    if (version > 311) {
        parts.familyKeyboards->memo.Serialize(ar);
        parts.familyKeyboards->index.Serialize(ar);
    }
    // Tarn keyboards precede VM keyboards in the stream even though VM keyboards appear in older
    // versions, so the two steps cannot be swapped.
    if (version > 381) parts.familyKeyboards->tarn.Serialize(ar);
    if (version > 321) parts.familyKeyboards->vm.Serialize(ar);
    if (version > 380) parts.images->Serialize(ar);
    // The PLU ranges are last in every version.
    parts.pluRanges->Serialize(ar);
}

}  // namespace

// Points each part at the frame's own lists. WriteSiteSetup then replaces the users and PLU-range
// parts with those of the AccessSettings it is given.
SiteSetupParts CMainFrame::OwnSiteSetupParts()
{
    return {&m_links,
            &m_operators,
            &m_departments,
            &m_access.m_users,
            &m_userProfiles,
            &m_eventLog,
            &m_keyboardList,
            &m_keyboards,
            &m_familyKeyboards,
            &m_images,
            &m_access.m_activePluRanges};
}

bool CMainFrame::WriteSiteSetup(const std::string& path, SiteSetupParts parts, AccessSettings& access)
{
    // A user free to move comes back, at the next login, to the department and database of now.
    CUserSetupList& users = access.m_users;
    const CMasterScaleList& departments = *parts.departments;
    // When no department exists, no department is remembered; the database path is remembered
    // either way.
    users.RememberWorkplace(
        departments.GetDepartments().empty() ? std::nullopt : std::optional(departments.GetCurrentId()),
        m_lastDatabasePath);
    // A user with a PLU profile keeps the active ranges in the profile; the site keeps its own.
    const bool profile = users.HasPluProfile();
    // The profile file is written before the site setup file; if the profile save fails, the site
    // setup file is not written.
    if (profile && !varnel::SavePluRangeProfile(m_fs, users.GetPluProfile(), access.m_activePluRanges)) return false;
    parts.users = &users;
    // With a profile, the site file keeps the site's own ranges and the active ranges go to the
    // profile; without one, the active ranges are what the site file stores.
    parts.pluRanges = profile ? &access.m_sitePluRanges : &access.m_activePluRanges;
    return SaveSetupFile(m_fs, m_clock, path, [&](CArchive& ar) {
        ar << kSiteSetupVersion;
        SerializeSite(ar, parts, kSiteSetupVersion);
    });
}

bool CMainFrame::SaveSiteSetup(const std::string& path) { return WriteSiteSetup(path, OwnSiteSetupParts(), m_access); }

// While a SiteListsChange is open, the file gets the lists as they were when the change began, not
// the edits in memory. `made` is constructed only when a change exists, and `kept` is used only
// when PointAtKept accepted.
bool CMainFrame::SaveSiteSetupAtExit()
{
    SiteSetupParts parts = OwnSiteSetupParts();
    std::optional<SiteSetupContents> made;
    AccessSettings kept;
    const bool open =
        m_openSiteChange != nullptr && m_openSiteChange->PointAtKept(parts, made.emplace(m_clock, m_fs), kept);
    return WriteSiteSetup(m_siteSetupPath, parts, open ? kept : m_access);
}

bool CMainFrame::LoadSiteSetup(const std::string& path, bool userChosen)
{
    // The sale list is read first, even when the site setup then fails to load.
    if (m_loadSaleList) m_loadSaleList(m_workingDirectory + "SaleWiz.def");
    auto opened = OpenSetupFile(m_fs, m_clock, path, FileAccess::Read);
    if (!opened) {
        const std::string text = FormatMessage(kMsgSiteSetupLoadError, path.c_str());
        ShowMessageText(text);
        WriteEvent(EventGeneral, text);
        return false;
    }
    // Cleanup after interrupted saves runs only once the file has opened.
    RemoveInterruptedSavesOf(path);
    // The file is read into fresh contents; the frame's lists change only in TakeSiteSetup, after
    // the whole read succeeded.
    SiteSetupContents c(m_clock, m_fs);
    SetupFileContext context;
    context.formatMark = m_setupVersion;
    context.userChosenSiteSetup = userChosen;
    context.textRules = GetTextRules();
    context.maxCommsLogSize = GetGeneralSetup().m_maxCommsLogSize;
    const auto read = LoadArchiveFromFile(**opened, path, [&](CArchive& ar) {
        std::uint32_t version = 0;
        ar >> version;
        // The version is checked only when it was read; for example, 384 is not in the list, so
        // the archive fails and no part is read.
        if (ar.Ok() && std::ranges::find(kSiteVersions, version) == std::end(kSiteVersions)) {
            ar.Fail(Errc::Unsupported, "site setup version " + std::to_string(version) + " is not supported");
            return;
        }
        context.siteSetupVersion = version;
        ar.SetContext(&context);
        const SiteSetupParts parts{&c.links,           &c.operators, &c.departments,  &c.users,
                                   &c.userProfiles,    &c.eventLog,  &c.keyboardList, &c.keyboards,
                                   &c.familyKeyboards, &c.images,    &c.pluRanges};
        SerializeSite(ar, parts, version);
    });
    opened->reset();
    // The links' threads use the links they run on: they are never replaced under them.
    if (!read || m_links.IsStarted()) {
        ShowMessage(kInvalidSiteSetup);
        WriteEvent(EventGeneral, GetMessageText(kInvalidSiteSetup));
        return false;
    }
    TakeSiteSetup(std::move(c));
    return true;
}

void CMainFrame::TakeSiteLists(SiteSetupContents& c)
{
    m_links.TakeLinksOf(std::move(c.links));
    m_operators = std::move(c.operators);
    m_departments = std::move(c.departments);
    m_access.m_users = c.users;
}

void CMainFrame::TakeSiteSetup(SiteSetupContents&& c)
{
    TakeSiteLists(c);
    m_userProfiles = c.userProfiles;
    m_eventLog.TakeSettings(c.eventLog);
    m_keyboardList = std::move(c.keyboardList);
    m_keyboards = std::move(c.keyboards);
    m_familyKeyboards = std::move(c.familyKeyboards);
    m_images = std::move(c.images);
    m_access.m_sitePluRanges = std::move(c.pluRanges);
    const CUserSetupList& users = m_access.m_users;
    // Without a profile, or when its ranges cannot be loaded, the ranges are reset instead.
    if (!users.HasPluProfile() || !LoadPluRangeProfile(users.GetPluProfile())) ResetPluRanges();
    m_siteSetupLoaded = true;
    // Events queued before the first load are written now; exchange empties the queue so they are
    // not written twice.
    for (const std::string& line : std::exchange(m_eventsAwaitingSiteSetup, {})) WriteEvent(EventGeneral, line);
    RecalcSetupFlags();
}

void CMainFrame::RemoveInterruptedSavesOf(const std::string& path)
{
    std::optional<std::string> line = RemoveInterruptedSaves(m_fs, path);
    if (!line) return;
    // Before any site setup has loaded, the line waits in the queue that TakeSiteSetup writes out.
    if (m_siteSetupLoaded)
        WriteEvent(EventGeneral, *line);
    else
        m_eventsAwaitingSiteSetup.push_back(std::move(*line));
}

}  // namespace varnel
