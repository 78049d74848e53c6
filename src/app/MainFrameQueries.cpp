// What the main frame answers from its settings: scale families on the links, price zones, nutrition,
// search options and the database file kinds.
#include "app/MainFrame.h"

#include "app/DatabaseCommands.h"
#include "comms/manager/SiteScales.h"
#include "db/plu/Document.h"
#include "db/store/ObjDatabase.h"
#include "platform/UserPrompt.h"

#include <optional>

namespace varnel {
namespace {
// The table number the nutrition edit checks pass to HasTableAccess.
constexpr std::size_t kNutritionTable = 9;
// The right the nutrition edit checks ask HasTableAccess for.
constexpr std::uint8_t kViewRight = 1;
// The m_defaultDatabaseFormat value that makes .mdb the default; any other value makes it .pld.
constexpr std::uint16_t kMdbFormat = 1;
// The question ConfirmOfflineEdit asks before an offline edit.
constexpr MessageId kMsgOffline = 31460;
constexpr std::size_t kExtraMessageSetFlag = 6;  // flags 6 to 8: extra messages, #2 and #3

// The format of the database the user has: the open one's, else the last one's when its name tells
// (".pld" or ".mdb"); none when neither does.
std::string UsedDatabaseExtension(const IDocument* document, const std::string& lastDatabase)
{
    // An open database's own format wins over the last path's name.
    if (const CObjDatabase* open = document != nullptr ? document->GetPluDatabase() : nullptr)
        return open->GetFormatExtension();
    const std::string extension = CObjDatabase::GetFileExtension(lastDatabase);
    if (SameFileName(extension, "pld")) return ".pld";
    if (SameFileName(extension, "mdb")) return ".mdb";
    return {};
}

// Keeps what follows the last slash or backslash; a path with neither is returned whole, and one
// ending in a separator gives an empty name.
std::string FileNameOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
}  // namespace

// The queries the link workers reach read the settings of their pass (PinnedSetupOr).
std::uint32_t CMainFrame::GetRuxScaleMix() const
{
    return varnel::GetRuxScaleMix(m_links, PinnedSetupOr(m_generalSetup));
}

bool CMainFrame::HasScaleType(std::uint16_t family, bool all) const
{
    return varnel::HasScaleType(m_links, m_departments, m_generalSetup, family, all);
}

bool CMainFrame::HasSingleScale() const
{
    // When GetMasterScaleScales gives the current department's scales, their count decides (0 or 1
    // is single); otherwise the links answer.
    const std::optional<ScaleDefs> department = GetMasterScaleScales(m_departments, nullptr);
    return department ? department->size() < 2 : m_links.HasAtMostOneScale();
}

std::uint16_t CMainFrame::GetSingleScaleId() const
{
    const std::optional<ScaleDefs> department = GetMasterScaleScales(m_departments, nullptr);
    if (!department) return m_links.GetSingleScaleId();
    // Only a department with exactly one scale gives an id; none or two and more give 0.
    return department->size() == 1 ? department->front().m_scaleId : std::uint16_t{0};
}

bool CMainFrame::HasEnabledScaleType(std::uint16_t family) const
{
    return varnel::HasEnabledScaleType(m_links, m_departments, PinnedSetupOr(m_generalSetup), family);
}

CMainFrame::DatabaseFileFilter CMainFrame::GetDatabaseFileFilter() const
{
    // In the words of the Options' "Default database format".
    static constexpr const char* kPld = "Norvik format (*.pld)|*.pld|";
    static constexpr const char* kMdb = "SQLite (*.mdb)|*.mdb|";
    // The default format's entry comes first and the list ends with an extra bar; format 1 gives
    // "SQLite (*.mdb)|*.mdb|Norvik format (*.pld)|*.pld||".
    if (m_generalSetup.m_defaultDatabaseFormat == kMdbFormat) return {".mdb", "*.mdb", std::string(kMdb) + kPld + "|"};
    return {".pld", "*.pld", std::string(kPld) + kMdb + "|"};
}

CMainFrame::DatabaseFileFilter CMainFrame::GetOpenDatabaseFileFilter() const
{
    DatabaseFileFilter files = GetDatabaseFileFilter();
    const std::string used = UsedDatabaseExtension(m_document, m_lastDatabasePath);
    // The list stays as GetDatabaseFileFilter made it; only the default extension and pattern
    // follow the database in use, when UsedDatabaseExtension can tell it.
    if (!used.empty()) {
        files.extension = used;
        files.pattern = "*" + used;
    }
    return files;
}

std::string CMainFrame::GetDataSourceName() const
{
    // A current department's name wins over the document's file name; with neither the name is
    // empty.
    if (m_departments.GetCurrent() != nullptr) return m_departments.GetCurrentName();
    if (m_document != nullptr) return FileNameOf(m_document->GetPathName());
    return {};
}

std::uint16_t CMainFrame::GetCurrentPriceZone() const
{
    if (IsHeadOfficeMode()) {
        const CUserSetup* user = m_access.m_users.GetCurrentUser();
        // In head office mode a user's non-zero price zone overrides the local one; 0 means the
        // user has none.
        if (user != nullptr && user->m_priceZone != 0) return user->m_priceZone;
    }
    return GetLocalPriceZone();
}

bool CMainFrame::IsOnlineCommsActive() const
{
    return m_generalSetup.m_onlineComms != 0 && m_links.AnyScaleEnabled(nullptr);
}

bool CMainFrame::ConfirmOfflineEdit() const
{
    // No question is asked unless online comms are active while the links are not started.
    if (!IsOnlineCommsActive() || m_run.linksStarted) return true;
    return ShowMessage(kMsgOffline, MessageButtons::OkCancel, MessageIcon::Question) == MessageAnswer::Ok;
}

std::array<bool, 3> CMainFrame::GetExtraMessageSetsInUse() const
{
    // Flags 6, 7 and 8 give the three extra message sets in order.
    return {m_setupFlags[kExtraMessageSetFlag], m_setupFlags[kExtraMessageSetFlag + 1],
            m_setupFlags[kExtraMessageSetFlag + 2]};
}

bool CMainFrame::UsesStandardNutrition() const { return m_setupFlags[SetupFlagStandardNutrition]; }
bool CMainFrame::UsesCustomNutrition() const { return m_setupFlags[SetupFlagCustomNutrition]; }

bool CMainFrame::CanEditNutrition() const
{
    return m_setupFlags[SetupFlagStandardNutrition] && HasTableAccess(kNutritionTable, kViewRight);
}

bool CMainFrame::CanEditCustomNutrition() const
{
    return m_setupFlags[SetupFlagCustomNutrition] && HasTableAccess(kNutritionTable, kViewRight);
}

bool CMainFrame::IsAusNzNutrition() const
{
    const std::uint16_t market = m_generalSetup.m_market;
    // New Zealand and Australia count only while standard nutrition is in use.
    return (market == MarketNewZealand || market == MarketAustralia) && m_setupFlags[SetupFlagStandardNutrition];
}

bool CMainFrame::UseDeptGroupSearch() const
{
    // A default family of 10 or above with the switch set turns the department group search off
    // whatever m_deptGroupInSearch says.
    if (m_generalSetup.m_defaultScaleFamily >= 10 && m_generalSetup.m_noDeptGroupSearchFamily10 != 0) return false;
    return m_generalSetup.m_deptGroupInSearch != 0;
}

void CMainFrame::RecalcSetupFlags()
{
    // The flags are kept in m_setupFlags, which the nutrition and extra message queries read, so
    // they follow the setup and scales only as of the last call.
    m_setupFlags = ComputeSetupFlags(m_generalSetup, [this](std::uint16_t family) { return HasScaleType(family, true); });
}

void CMainFrame::SetupScaleFonts()
{
    m_scaleFonts = ScaleFontListOf(m_generalSetup);
    const std::uint16_t market = m_generalSetup.m_market;
    // Scale text keeps the system character rule in every market except China, Hong Kong and
    // Taiwan.
    m_systemCharRule = market != MarketChina && market != MarketHongKong && market != MarketTaiwan;
}

}  // namespace varnel
