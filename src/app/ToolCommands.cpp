// The PLU range profile, the log views, the keyboard template and the wrapping machine's link.
#include "app/ToolCommands.h"

#include "app/DataSaveCommands.h"
#include "app/FrameCommandSite.h"
#include "app/MainFrame.h"
#include "app/Vrn3Doc.h"
#include "comms/filelink/FileLinkMessages.h"
#include "comms/filelink/Qd47ProgressForm.h"
#include "platform/DirectoryListing.h"
#include "platform/ProgramRunner.h"
#include "platform/TextFormat.h"
#include "platform/UserPrompt.h"
#include "pluedit/EditUntilStored.h"
#include "settings/LogViewRangeForm.h"
#include "settings/PluRangeProfileForm.h"
#include "settings/UserSetup.h"

#include <filesystem>

namespace varnel {
namespace {

constexpr int kPriceChangeLines = 4;
constexpr int kDataImportLines = 3;
constexpr MessageId kMsgKeyboardTemplateNotStarted = 90441;

bool AskYesNo(MessageId question)
{
    return ShowMessage(question, MessageButtons::YesNo, MessageIcon::Question) == MessageAnswer::Yes;
}

// The edited ranges become the active ones, kept in the user's PLU profile or, without one, in the
// site setup with the site's ranges. A save that fails (and says so) leaves the ranges as the files
// hold them.
bool StorePluRanges(CMainFrame& frame, const CPluRangeList& edited)
{
    AccessSettings& access = frame.Access();
    const CPluRangeList active = access.m_activePluRanges;
    const CPluRangeList site = access.m_sitePluRanges;
    access.m_activePluRanges = edited;
    const bool profile = access.m_users.HasPluProfile();
    if (!profile) access.m_sitePluRanges = edited;
    const bool saved = profile ? frame.SavePluRangeProfile(access.m_users.GetPluProfile())
                               : frame.SaveSiteSetup(frame.GetSiteSetupPath());
    if (saved) return true;
    access.m_activePluRanges = active;
    access.m_sitePluRanges = site;
    return false;
}

}  // namespace

bool OnEditPluRangeProfile(FrameCommandSite& site)
{
    if (!PassPasswordGate(site)) return false;
    CMainFrame& frame = site.frame;
    AccessSettings& access = frame.Access();
    PluRangeProfileForm form(access.m_activePluRanges, frame.GetGeneralSetup().m_maxPluNo, frame.GetTextRules().chars);
    // A file that cannot be written has said so (61265): the dialog runs again on what was typed.
    if (!EditUntilStored([&] { return site.ui.EditPluRangeProfile(form); },
                         [&] { return CheckUserPermission(frame, kSetupTable, AccessUpdate, true); },
                         [&] { return StorePluRanges(frame, form.GetRanges()); }, [] {}))
        return false;
    frame.EventLog().LogSetupModified(kPluRangeProfileSubject, "");
    site.document.UpdateAllViews();
    return true;
}

void OnViewWholeLog(FrameCommandSite& site)
{
    site.frame.EventLog().ViewWholeLog(site.frame.GetTextRules().chars);
}

void OnViewTodaysPriceChanges(FrameCommandSite& site)
{
    site.frame.EventLog().ViewTodaysLog(kPriceChangeLines, site.frame.GetTextRules().chars);
}

void OnViewTodaysDataImport(FrameCommandSite& site)
{
    site.frame.EventLog().ViewTodaysLog(kDataImportLines, site.frame.GetTextRules().chars);
}

bool OnViewLogRange(FrameCommandSite& site)
{
    const CAppEventLog& log = site.frame.EventLog();
    LogViewRangeForm form(site.frame.Clock(), log.KeepDays);
    if (!site.ui.SelectLogRange(form)) return false;
    log.ViewLog(form.ViewFrom(), form.ViewTo(), form.GetContent(), site.frame.GetTextRules().chars);
    return true;
}

bool OnKeyboardTemplate()
{
    const std::string directory = std::filesystem::path(GetProgramPath()).parent_path().string();
    // The template printer is the site's own program beside Varnel's: one that is not there is told.
    const Result<void> started = StartProgram(directory, "KBDPRT");
    if (!started)
        (void)ShowFormattedMessage(kMsgKeyboardTemplateNotStarted,
                                   FormatMessage(kMsgKeyboardTemplateNotStarted, started.GetError().message.c_str()),
                                   MessageButtons::Ok, MessageIcon::Error);
    return started.HasValue();
}

bool OnSerialComms(FrameCommandSite& site)
{
    CMainFrame& frame = site.frame;
    CVrn3Doc& document = site.document;
    const std::string scaleData = frame.GetScaleDataDirectory();
    (void)MakeDirectory(scaleData);
    const bool databaseOpen = document.IsDatabaseOpen();
    // An export given up or refused (which says so itself) saved nothing to send from.
    if (databaseOpen && AskYesNo(kSaveAsQd47) && ExportQd47Fd(document, DataSaveSiteOf(frame, scaleData)))
        ShowMessage(kSpecifyDirectoryNext, MessageButtons::Ok, MessageIcon::Information);
    const auto served = site.ui.ChooseScaleDataDirectory(scaleData);
    if (!served) return false;
    Qd47ProgressForm progress(Qd47ProgressForm::Shape::FileServer, false);
    const bool ran = frame.Qd47Link().RunSerialComms(*served, progress);
    if (databaseOpen && frame.Qd47Link().HasImportableData() && AskYesNo(kMsgOpenReceived))
        (void)ImportQd47Fd(document, DataSaveSiteOf(frame, *served));
    return ran;
}

}  // namespace varnel
