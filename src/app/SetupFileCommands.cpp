// Setup copies in ".set" and ".sit" files.
#include "app/SetupFileCommands.h"

#include "app/AppMessages.h"
#include "app/FrameCommandSite.h"
#include "app/LinkStops.h"
#include "app/MainFrame.h"
#include "app/Vrn3Doc.h"
#include "platform/UserPrompt.h"

#include <optional>
#include <string>

namespace varnel {
namespace {

std::optional<std::string> AskSetupFile(FileRequest::Kind kind, const char* title, const char* extension,
                                        const char* filter)
{
    return AskFileName(ExtensionChooser(kind, title, extension, filter));
}

constexpr const char* kGeneralSetupFilter = "Setup Files (*.set) |*.set|All Files (*.*)|*.*||";
constexpr const char* kSiteSetupFilter = "Site Setup Files (*.sit) |*.sit|All Files (*.*)|*.*||";

// Before a load stops the links to replace them: "Comms Busy" while a link still works, true once
// they are all idle, false when the user cancelled it (61225), which gives the load up.
bool LinksMayStop(const CIdEnqLinkList& links) { return links.WaitWithBusyDialog(nullptr) == 0; }

}  // namespace

bool OnLoadGeneralSetup(FrameCommandSite& site)
{
    if (!PassPasswordGate(site)) return false;
    const auto path = AskSetupFile(FileRequest::Kind::Open, "Load General Setup", "set", kGeneralSetupFilter);
    if (!path) return false;
    CMainFrame& frame = site.frame;
    FrameRun& run = frame.GetRun();
    const bool scheduler = run.options.mode == RunMode::Scheduler;
    const std::string schedulePath = run.schedulePath;
    // An old file's links take the place of the site's, as a site setup's do: the same wait first.
    bool linksKept = false;
    const bool loaded = frame.LoadGeneralSetup(*path, [&frame, &linksKept] {
        linksKept = !LinksMayStop(frame.Links());
        return !linksKept;
    });
    if (linksKept) return false;
    if (scheduler) {
        run.schedulePath = schedulePath;
        frame.Links().ClearQueues(nullptr, false, false);
    }
    if (!loaded) return false;
    (void)frame.SaveGeneralSetup(frame.GetGeneralSetupPath());
    frame.EventLog().LogSetupModified(kMsgSetupLoaded, "");
    site.document.UpdateAllViews();
    ShowMessage(kGeneralSetupLoaded, MessageButtons::Ok, MessageIcon::Information);
    return true;
}

bool OnSaveGeneralSetup(FrameCommandSite& site)
{
    const auto path = AskSetupFile(FileRequest::Kind::Save, "Save General Setup", "set", kGeneralSetupFilter);
    return path && site.frame.SaveGeneralSetup(*path);
}

bool OnLoadSiteSetup(FrameCommandSite& site)
{
    if (!PassPasswordGate(site)) return false;
    const auto path = AskSetupFile(FileRequest::Kind::Open, "Load Site Setup", "sit", kSiteSetupFilter);
    if (!path) return false;
    CMainFrame& frame = site.frame;
    CIdEnqLinkList& links = frame.Links();
    if (!LinksMayStop(links)) return false;
    // The links read stand in for these, their queues with them: the waiting data must be saved first.
    if (!MayGoOnAfterStop(links.StopLinks(true), links, &site.document, LinkRoles::Of(frame),
                          StepWithoutData::LoadSiteSetup))
        return false;
    const bool loaded = frame.LoadSiteSetup(*path, true);
    if (loaded) {
        frame.EventLog().LogSetupModified(kMsgSiteSetupLoaded, *path);
        site.document.UpdateAllViews();
        ShowMessage(kSiteSetupLoaded, MessageButtons::Ok, MessageIcon::Information);
    }
    // The links were stopped for the load: they run again as the (new or old) settings say.
    const bool restart = site.document.IsDatabaseOpen() && frame.GetGeneralSetup().m_onlineComms != 0;
    if (restart) StartLinksLoadingUnsentData(links, &site.document, LinkRoles::Of(frame));
    site.host.SetLinksStarted(restart);
    return loaded;
}

bool OnSaveSiteSetup(FrameCommandSite& site)
{
    const auto path = AskSetupFile(FileRequest::Kind::Save, "Save Site Setup", "sit", kSiteSetupFilter);
    if (!path || !site.frame.SaveSiteSetup(*path)) return false;
    ShowMessage(kSiteSetupSaved, MessageButtons::Ok, MessageIcon::Information);
    return true;
}

}  // namespace varnel
