/*
 * Builds the menus' MenuState from the main frame, the active document and the window choice.
 * MenuWindowFor picks the menu from the active child kind, and CurrentUserOf narrows the user list
 * to a copy of the logged-in user. MenuStateOf then copies the frame's setup, flags and switches,
 * filling the document fields only while a database is open.
 */
#include "app/MenuStateSource.h"

#include "app/MainFrame.h"
#include "app/Vrn3Doc.h"
#include "settings/UserSetupList.h"

#include <memory>

namespace varnel {

MenuWindow MenuWindowFor(std::optional<ChildFrameKind> active, bool documentOpen)
{
    // With no active child, an open database shows the PLU list's menu and otherwise the frame's
    // own.
    if (!active) return documentOpen ? MenuWindow::PluList : MenuWindow::NoDocument;
    switch (*active) {
    case ChildFrameKind::PluList: return MenuWindow::PluList;
    case ChildFrameKind::Keyboard: return MenuWindow::Keyboard;
    case ChildFrameKind::Scheduler: return MenuWindow::Scheduler;
    case ChildFrameKind::PluEditor: return MenuWindow::PluEditor;
    case ChildFrameKind::Report: return MenuWindow::Report;
    }
    // Reached only for a kind outside the listed cases, which falls back to the PLU list.
    return MenuWindow::PluList;
}

CUserSetupList CurrentUserOf(const CUserSetupList& users)
{
    CUserSetupList current;
    if (const CUserSetup* user = users.GetCurrentUser()) {
        current.Add(std::make_unique<CUserSetup>(*user));
        // The copy sits at index 0 of the new list, so it is marked current there.
        current.SetCurrentUser(0);
    }
    return current;
}

MenuState MenuStateOf(const CMainFrame& frame, const CVrn3Doc* document, MenuWindow window, bool keyboardWindowOpen)
{
    const CGeneralSetup& setup = frame.GetGeneralSetup();
    MenuState state;
    state.window = window;
    state.schedulerMode = frame.GetRun().options.mode == RunMode::Scheduler;
    state.user = CurrentUserOf(frame.Access().m_users);
    state.flags = frame.GetSetupFlags();
    state.market = setup.m_market;
    state.defaultFamily = setup.m_defaultScaleFamily;
    state.scaleMix = frame.GetRuxScaleMix();
    state.headOffice = frame.IsHeadOfficeMode();
    state.ausNzNutrition = frame.IsAusNzNutrition();
    MenuSwitches& switches = state.switches;
    switches.hideDataSave = setup.m_hideDataSave != 0;
    switches.deptGroupTables = setup.m_noDeptGroupSearchFamily10 != 0;
    switches.scaleStatusLog = frame.EventLog().ScaleStatusLogOn != 0;
    switches.kauriAucklandHost = setup.m_kauriAucklandHostImport != 0;
    switches.totaraHost = setup.m_totaraHostImport != 0;
    switches.otherMakerSends = setup.m_orlanComms != 0;
    switches.pluActiveInactive = setup.m_pluActiveInactive != 0;
    switches.keepProductionAfterLoad = setup.m_keepProductionAfterLoad != 0;
    // Departments and links count as present when their lists are non-empty.
    state.departmentsExist = !frame.Departments().GetDepartments().empty();
    state.onlineCommsOn = setup.m_onlineComms != 0;
    state.linksExist = !frame.Links().GetLinks().empty();
    state.keyboardWindowOpen = keyboardWindowOpen;
    // Without an open database, the five document fields keep their false defaults, including
    // dataSaveFileOpen, although that one is read from the frame.
    if (document != nullptr && document->IsDatabaseOpen()) {
        state.documentOpen = true;
        state.batchMode = document->IsBatchMode();
        state.onlineCommsUsable = document->CanUseOnlineComms();
        state.dataSaveFileOpen = !frame.GetCurrentDataSaveFile().empty();
    }
    return state;
}

}  // namespace varnel
