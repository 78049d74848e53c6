// CMainFrame: the owner of every settings object and list of the system, and of the setup files that
// keep them. The record store, the links and the editors reach a setting through it (IMainFrame); the
// window around it lives in the GUI. A setup load reads into fresh objects and moves what they hold
// into the frame's own only when the whole file read cleanly, so a damaged file changes nothing.
//
// Every object the frame hands out is the same object for the frame's life (a definition list from
// the time its subsystem hands it in, before the first load): the frame holds them as members, and a
// load changes their contents, never the objects. Whoever keeps a reference to one (the production
// services, the command sites, a window that stays open) therefore sees every load.
#pragma once

#include "app/FrameRun.h"
#include "app/KeyboardPresets.h"
#include "app/Reports.h"
#include "app/SetupDefinitionList.h"
#include "app/SetupFiles.h"
#include "app/SetupFlags.h"
#include "comms/manager/IdEnqLinkList.h"
#include "comms/lumen/LumenRs232Link.h"
#include "comms/filelink/Qd47ComLink.h"
#include "db/text/DefLineFont.h"
#include "db/site/GeneralSetup.h"
#include "db/site/LabProp.h"
#include "db/site/MainFrame.h"
#include "db/text/ScaleFontList.h"
#include "keyboards/FamilyKeyboardLists.h"
#include "keyboards/Keyboard.h"
#include "keyboards/KeyboardList.h"
#include "keyboards/KeyTypeDef.h"
#include "keyboards/NorImageList.h"
#include "keyboards/VmKeySetup.h"
#include "platform/SharedValue.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "settings/AccessSettings.h"
#include "settings/AppEventLog.h"
#include "settings/DeptCode.h"
#include "settings/EMailSettings.h"
#include "settings/MasterScaleList.h"
#include "settings/OperatorList.h"
#include "settings/PriceZone.h"
#include "settings/UserSetupList.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace varnel {

class GeneralSetupChange;
struct GeneralSetupContents;
struct GeneralSetupParts;
class SiteListsChange;
struct SiteSetupContents;
struct SiteSetupParts;

class CMainFrame : public IMainFrame {
public:
    // The setup files and the working directory they live in (ending in "/"; empty for the current one).
    explicit CMainFrame(std::string workingDirectory = {}, IFileSystem& fs = RealFileSystem(),
                        IClock& clock = SystemClock());
    ~CMainFrame() override;
    CMainFrame(const CMainFrame&) = delete;
    CMainFrame& operator=(const CMainFrame&) = delete;

    // IMainFrame.
    const CGeneralSetup& GetGeneralSetup() const override { return m_generalSetup; }
    SiteSettingsPtr GetSiteSettings() const override { return m_siteSettings.Get(*this); }
    bool GetSystemDoubleByteFlag() const override { return m_systemCharRule; }
    CUserSetupList* GetUserList() const override { return &m_access.m_users; }
    bool HasTableAccess(std::size_t table, std::uint8_t mask) const override
    {
        return m_access.HasTableAccess(table, mask);
    }
    bool IsPluNumberAllowed(std::uint32_t pluNumber) const override
    {
        return m_access.IsPluNumberAllowed(PinnedSetupOr(m_generalSetup), pluNumber);
    }
    std::uint32_t NextAllowedPluNumber(std::uint32_t pluNumber) const override
    {
        return m_access.NextAllowedPluNumber(pluNumber);
    }
    const CScaleFontList& GetScaleFontList() const override { return m_scaleFonts; }
    const CDefLineFont& GetDefLineFont() const override { return m_lineFonts; }
    IDocument* GetDocument() const override { return m_document; }
    const CLabPropMap& GetFieldDefMap(FieldDefMap which) const override;
    std::uint32_t GetRuxScaleMix() const override;
    void WriteEvent(std::uint16_t kind, std::string_view text) const override { m_eventLog.WriteEvent(kind, text); }
    void WriteToPluUpdateLog(const CPluDefRec& row) const override { m_eventLog.WritePluUpdate(row); }
    std::string GetPosUpdateFile() const override { return m_eventLog.PosUpdateFile; }
    void SetInvalidRecordFlag(std::uint32_t flag) override { m_invalidRecordFlag = flag; }
    std::uint32_t GetInvalidRecordFlag() const override { return m_invalidRecordFlag; }
    std::string GetScaleDataDirectory() const override { return m_scaleDataDirectory; }
    bool IsPriceZoneDefined(std::uint16_t zone) const override { return m_priceZones.IsDefined(zone); }
    bool HasPriceZones() const override { return !m_priceZones.IsEmpty(); }
    std::span<const std::uint16_t> GetPriceZoneFields() const override { return m_priceZoneFields; }
    std::string GetCurrentDataSaveFile() const override { return m_currentDataSaveFile; }
    void SetCurrentDataSaveFile(const std::string& path) override { m_currentDataSaveFile = path; }
    // Asks the window to open the current Data Save file once the receive that chose it is over.
    void PostOpenDataSaveRequest() override;
    // How the last Data Save file was opened (the open mode of DataSaveOpenOptionsForm, 0 to 2) and
    // whether records of numbers already held were to be replaced.
    struct DataSaveOpenChoice {
        std::uint16_t mode = 2;
        bool overwrite = false;
    };
    const DataSaveOpenChoice& GetDataSaveOpenChoice() const { return m_dataSaveOpenChoice; }
    void SetDataSaveOpenChoice(const DataSaveOpenChoice& choice) { m_dataSaveOpenChoice = choice; }
    std::vector<const CLinkScaleSettings*> GetLinkScales() const override;

    // The document of the open database; the document sets itself when it opens and clears it.
    void SetDocument(IDocument* document) { m_document = document; }

    // Settings and queries derived from the general setup and the links.
    void RecalcSetupFlags();
    const SetupFlags& GetSetupFlags() const { return m_setupFlags; }
    bool GetSetupFlag(std::size_t flag) const { return flag < kSetupFlagCount && m_setupFlags[flag]; }
    // Chooses the font set for the market and default family, rebuilds the font list and sets the
    // system character rule.
    void SetupScaleFonts();
    bool HasScaleType(std::uint16_t family, bool all) const;
    // Over the current department's scales, or without one every link's: whether there are fewer than
    // two; the number of the only one, 0 when there is not exactly one.
    bool HasSingleScale() const;
    std::uint16_t GetSingleScaleId() const;
    bool HasEnabledScaleType(std::uint16_t family) const override;
    bool UsesStandardNutrition() const override;
    bool UsesCustomNutrition() const override;
    struct DatabaseFileFilter {
        std::string extension;  // ".pld" or ".mdb", the default format's
        std::string pattern;    // "*.pld" or "*.mdb"
        std::string filter;     // both kinds, the default format's first
    };
    DatabaseFileFilter GetDatabaseFileFilter() const;
    // The same formats for a chooser of a database the site has (to open, a department's): it starts on
    // the format of the open database, else of the last one used, else on the default format.
    DatabaseFileFilter GetOpenDatabaseFileFilter() const;
    // The current department's name, else the document's title, else "".
    std::string GetDataSourceName() const;
    std::uint16_t GetLocalPriceZone() const { return m_generalSetup.GetLocalPriceZone(); }
    // In head-office mode the logged-in user's zone when it is not 0; otherwise the local zone.
    std::uint16_t GetCurrentPriceZone() const;
    bool IsHeadOfficeMode() const { return m_generalSetup.IsHeadOfficeMode(); }
    // On-line comms set and at least one enabled scale on an enabled link.
    bool IsOnlineCommsActive() const;
    // Whether an editor may go on while the links are not running: at once when on-line comms is not
    // in use or the links run, else when the user answers 31460 with OK.
    bool ConfirmOfflineEdit() const;
    // Which of the three extra-message sets the site's scales carry (derived flags 6 to 8).
    std::array<bool, 3> GetExtraMessageSetsInUse() const;
    bool CanEditNutrition() const;
    bool CanEditCustomNutrition() const;
    bool IsAusNzNutrition() const;
    bool UseDeptGroupSearch() const;
    // The active excluded PLU ranges become copies of the site's.
    void ResetPluRanges() { m_access.ResetPluRanges(); }

    // The settings lists.
    CGeneralSetup& GeneralSetup() { return m_generalSetup; }
    CLabPropMap& FieldDefs(FieldDefMap which) { return m_fieldDefs[static_cast<std::size_t>(which)]; }
    CIdEnqLinkList& Links() { return m_links; }
    const CIdEnqLinkList& Links() const { return m_links; }
    CQd47ComLink& Qd47Link() { return m_qd47Link; }
    COperatorList& Operators() { return m_operators; }
    const COperatorList& Operators() const { return m_operators; }
    CPriceZoneList& PriceZones() { return m_priceZones; }
    const CPriceZoneList& PriceZones() const { return m_priceZones; }
    std::vector<std::uint16_t>& PriceZoneFields() { return m_priceZoneFields; }
    CMasterScaleList& Departments() { return m_departments; }
    const CMasterScaleList& Departments() const { return m_departments; }
    AccessSettings& Access() { return m_access; }
    const AccessSettings& Access() const { return m_access; }
    CUserSetupList& UserProfiles() { return m_userProfiles; }
    CAppEventLog& EventLog() { return m_eventLog; }
    const CAppEventLog& EventLog() const { return m_eventLog; }
    CDeptCodeList& DeptCodes() { return m_deptCodes; }
    const CDeptCodeList& DeptCodes() const { return m_deptCodes; }
    ListReportOptions& ListReports() { return m_listReports; }
    CKeyboardList& Keyboards() { return m_keyboardList; }
    // The memo, index, Tarn and VM keyboards of family-9 and family-11 scales.
    FamilyKeyboards& PresetKeyboards() { return m_familyKeyboards; }
    // The scale images of family-11 scales.
    CNorImageList& Images() { return m_images; }
    const CNorImageList& Images() const { return m_images; }
    // Keyboards 1 to 5.
    CKeyboard& Keyboard(std::size_t number) { return m_keyboards.at(number - 1); }
    // The one of keyboards 1 to 5 that holds the default layout of system type 6, 8, 2 or 12; the
    // third serves every other type.
    const CKeyboard& GetLayoutKeyboard(std::uint16_t sysType) const;
    CKeyboard& GetLayoutKeyboard(std::uint16_t sysType)
    {
        return const_cast<CKeyboard&>(std::as_const(*this).GetLayoutKeyboard(sysType));
    }
    CLumenRs232Link& LumenLink() { return m_lumenLink; }
    // The key types and the VM key setup, which the links' workers read as they encode keyboards: each is
    // replaced whole, never changed in place (SharedValue.h).
    SharedValue<CKeyTypeDef>& KeyTypes() { return m_keyTypes; }
    // The keyboards' side of the "PSET" sections of Data Save and QD47FD files.
    KeyboardPresets& Presets() { return m_presets; }
    CDefLineFont& LineFonts() { return m_lineFonts; }
    CEMailSettings& EMailSettings() { return m_eMailSettings; }
    const CEMailSettings& EMailSettings() const { return m_eMailSettings; }
    SharedValue<CVmKeySetup>& VmKeySetup() { return m_vmKeySetup; }

    // Setup files (GeneralSetupFile.cpp, SiteSetupFile.cpp, ScheduleFile.cpp, PluProfileFile.cpp).
    // Each shows its own messages and answers whether it succeeded; a load that fails changes nothing.
    bool SaveGeneralSetup(const std::string& path);
    // A file of the old layouts (version 220 or before) replaces the site's links, which stop for it:
    // once it is read, `mayReplaceLinks` (when given) is asked first, and its false gives the load up,
    // changing nothing and showing nothing more; so does the user's Cancel when the links' unsent data
    // could not be saved.
    bool LoadGeneralSetup(const std::string& path, const std::function<bool()>& mayReplaceLinks = {});
    // `userChosen`: a ".sit" file the user picked, whose old send queues are dropped, not queued.
    bool SaveSiteSetup(const std::string& path);
    bool LoadSiteSetup(const std::string& path, bool userChosen = false);
    bool SavePluRangeProfile(const std::string& path);
    bool LoadPluRangeProfile(const std::string& path);
    // The saves of the program's exit (Exit, the session's end), to "GENSETUP.DEF" and "SITESETUP.DEF":
    // the lists of a change a settings list editor has open are written as their file keeps them, so
    // that no edit the editor's Cancel then drops stays in the file.
    bool SaveGeneralSetupAtExit();
    bool SaveSiteSetupAtExit();
    // A settings change registers itself for its life; the first one open of each kind is the one the
    // saves at exit keep to.
    void ChangeOpened(GeneralSetupChange& change)
    {
        if (m_openGeneralChange == nullptr) m_openGeneralChange = &change;
    }
    void ChangeClosed(const GeneralSetupChange& change)
    {
        if (m_openGeneralChange == &change) m_openGeneralChange = nullptr;
    }
    void ChangeOpened(SiteListsChange& change)
    {
        if (m_openSiteChange == nullptr) m_openSiteChange = &change;
    }
    void ChangeClosed(const SiteListsChange& change)
    {
        if (m_openSiteChange == &change) m_openSiteChange = nullptr;
    }
    // 0, or 61387 (the file is held by another program: `inUse` set) or 61365 (missing or invalid),
    // shown when `showMessages`. The file stays open and locked until the next load or save.
    MessageId LoadSchedule(const std::string& path, bool& inUse, bool showMessages);
    bool SaveSchedule(const std::string& path);
    void CloseScheduleFile() { m_scheduleFile.reset(); }
    bool IsScheduleFileOpen() const { return m_scheduleFile != nullptr; }
    // When "SETUP.DEF" is in the working directory: asks whether to use it, renames it "SETUP.DEF.OLD"
    // and gives that path when the user said yes; none otherwise.
    std::optional<std::string> CheckOldSetupFile();
    // The version of the general setup last loaded (the current one before any load).
    std::uint32_t GetSetupVersion() const { return m_setupVersion; }
    // Removes what saves of a file the frame's loads read (setup, schedule and sale files), killed in
    // the middle, left beside it (RemoveInterruptedSaves); the event log says so once the site setup
    // has given it its settings.
    void RemoveInterruptedSavesOf(const std::string& path);
    // The sale list file is loaded with every site setup; until the sale wizard exists, through this.
    void SetSaleListLoader(std::function<void(const std::string& path)> loader) { m_loadSaleList = std::move(loader); }
    // The text import and export definitions, which the import subsystem hands in (empty lists of its
    // own kind) while the program is put together, before the first setup load and before anything
    // holds them; unbuilt lists until then. The database import definitions are handed in the same
    // way, and the schedule before the first schedule file is read.
    void SetDefinitionLists(std::unique_ptr<CSetupDefinitionList> textImports,
                            std::unique_ptr<CSetupDefinitionList> textExports);
    CSetupDefinitionList& TextImports() { return *m_textImports; }
    const CSetupDefinitionList& TextImports() const { return *m_textImports; }
    CSetupDefinitionList& TextExports() { return *m_textExports; }
    const CSetupDefinitionList& TextExports() const { return *m_textExports; }
    void SetDbImportList(std::unique_ptr<CSetupDefinitionList> dbImports);
    CSetupDefinitionList& DbImports() { return *m_dbImports; }
    const CSetupDefinitionList& DbImports() const { return *m_dbImports; }
    // The schedule (its items belong to the scheduler), kept in the schedule file.
    void SetScheduleList(std::unique_ptr<CSetupDefinitionList> schedule);
    CSetupDefinitionList& Schedule() { return *m_schedule; }
    const CSetupDefinitionList& Schedule() const { return *m_schedule; }

    // Paths.
    const std::string& GetWorkingDirectory() const { return m_workingDirectory; }
    const std::string& GetGeneralSetupPath() const { return m_generalSetupPath; }
    const std::string& GetSiteSetupPath() const { return m_siteSetupPath; }
    const std::string& GetLastDatabasePath() const { return m_lastDatabasePath; }
    void SetLastDatabasePath(std::string path) { m_lastDatabasePath = std::move(path); }
    const std::string& GetBackupDirectory() const { return m_backupDirectory; }
    void SetBackupDirectory(std::string path) { m_backupDirectory = std::move(path); }
    bool IsGeneralSetupLoaded() const { return m_generalSetupLoaded; }
    bool IsSiteSetupLoaded() const { return m_siteSetupLoaded; }

    IFileSystem& FileSystem() const { return m_fs; }
    IClock& Clock() const { return m_clock; }

    // The program's run around the frame: start options, profile, activity counters, the window the
    // counters post to (FrameRun.h, MainFrameComms.cpp, MainFrameStart.h).
    FrameRun& GetRun() { return m_run; }
    const FrameRun& GetRun() const { return m_run; }
    void IncCommsState(std::uint32_t state) override;
    void DecCommsState(std::uint32_t state) override;

private:
    // Move what a load read into the frame's own objects.
    void TakeGeneralSetup(GeneralSetupContents&& contents, std::uint32_t version);
    void TakeSiteSetup(SiteSetupContents&& contents);
    // The lists of the site that both the site setup and the old general setups hold: the links
    // (which must not run), operators, departments and users.
    void TakeSiteLists(SiteSetupContents& contents);
    // The frame's own objects as each file's layout names them; those that are replaced whole are
    // copied into `copies`, which must outlive the parts.
    GeneralSetupParts OwnGeneralSetupParts(GeneralSetupContents& copies);
    SiteSetupParts OwnSiteSetupParts();
    bool WriteGeneralSetup(const std::string& path, const GeneralSetupParts& parts);
    // The users' workplace is remembered in `access`, whose ranges the file (and a user's profile) takes.
    bool WriteSiteSetup(const std::string& path, SiteSetupParts parts, AccessSettings& access);

    IFileSystem& m_fs;
    IClock& m_clock;

    // The members in the order the frame keeps them. The definition lists, whose kinds the subsystems
    // above hand in, are held by pointer; every other object is a member of its own.
    CGeneralSetup m_generalSetup;
    SiteSettingsSource m_siteSettings;  // what the link workers read of it
    std::array<CLabPropMap, 5> m_fieldDefs;  // by FieldDefMap
    CIdEnqLinkList m_links;
    CQd47ComLink m_qd47Link;
    COperatorList m_operators;
    CPriceZoneList m_priceZones;
    std::vector<std::uint16_t> m_priceZoneFields;  // the word list: PLU fields that may differ by zone
    CMasterScaleList m_departments;
    mutable AccessSettings m_access;  // the users and both excluded PLU range lists
    CUserSetupList m_userProfiles;
    CAppEventLog m_eventLog;
    CDeptCodeList m_deptCodes;
    ListReportOptions m_listReports;
    CKeyboardList m_keyboardList;
    std::array<CKeyboard, 5> m_keyboards;
    FamilyKeyboards m_familyKeyboards;
    CNorImageList m_images;
    std::unique_ptr<CSetupDefinitionList> m_textImports;
    std::unique_ptr<CSetupDefinitionList> m_textExports;
    std::unique_ptr<CSetupDefinitionList> m_dbImports;
    std::unique_ptr<CSetupDefinitionList> m_schedule;
    CLumenRs232Link m_lumenLink;
    CScaleFontList m_scaleFonts;
    SharedValue<CKeyTypeDef> m_keyTypes;
    CDefLineFont m_lineFonts;
    CEMailSettings m_eMailSettings;
    SharedValue<CVmKeySetup> m_vmKeySetup;
    KeyboardPresets m_presets{*this};
    bool m_systemCharRule = true;  // the system's multi-byte rules; false: lead bytes 160 to 254
    SetupFlags m_setupFlags;
    std::uint32_t m_invalidRecordFlag = 0;
    std::string m_lastDatabasePath;
    std::string m_workingDirectory;
    std::string m_generalSetupPath;
    std::string m_siteSetupPath;
    std::string m_backupDirectory;
    std::string m_scaleDataDirectory;
    std::string m_currentDataSaveFile;
    DataSaveOpenChoice m_dataSaveOpenChoice;
    bool m_generalSetupLoaded = false;
    bool m_siteSetupLoaded = false;
    std::vector<std::string> m_eventsAwaitingSiteSetup;
    IDocument* m_document = nullptr;
    std::uint32_t m_setupVersion;
    std::unique_ptr<IFile> m_scheduleFile;  // kept open, and locked, between schedule loads and saves
    std::function<void(const std::string& path)> m_loadSaleList;
    FrameRun m_run;
    GeneralSetupChange* m_openGeneralChange = nullptr;
    SiteListsChange* m_openSiteChange = nullptr;
};

}  // namespace varnel
