// The frame, its model, a document and the command table that the frame's command groups register
// into, for the tests of those commands; the frame is the process's for the test's lifetime.
#pragma once

#include "app/MainFrame.h"
#include "app/MainFrameModel.h"
#include "app/MenuStateSource.h"
#include "app/Vrn3Doc.h"
#include "app/ui/CommandTable.h"
#include "app/ui/MainFrameWindow.h"
#include "db/plu/PluDefTb.h"
#include "support/FaultInjectingFileSystem.h"
#include "support/ScaleDataRegistration.h"
#include "support/RecordingPrompt.h"
#include "support/TempDir.h"
#include "support/ui/GuiTest.h"
#include "BlockScaleLink.h"
#include "SimulatedSite.h"
#include "StubFrameModel.h"

#include <memory>

namespace varnel::test {

class FrameCommandsFixture : public GuiTest {
protected:
    FrameCommandsFixture()
    {
        m_previous = SetMainFrame(&m_frame);
        // A setup saved and loaded again starts the scale trace it names afresh: one in the test's folder.
        m_frame.LumenLink().m_logFile = m_dir.File("Comms.txt");
    }
    ~FrameCommandsFixture() override { SetMainFrame(m_previous); }

    // A new database with the scale-data tables, opened in the document.
    void OpenNewDatabase()
    {
        RegisterScaleDataTablesForTests();
        const std::string path = m_dir.File("shop.pld");
        {
            CPluDatabase created;
            created.CreateAllTables();
            ASSERT_TRUE(created.Create(path));
        }
        ASSERT_TRUE(m_document.OpenDatabase(path));
    }

    // A PLU of the open database with its name as its one line of text.
    void AddPlu(std::uint32_t number, const char* name)
    {
        auto row = std::make_unique<CPluDefRec>();
        const CPluDefTb& plus = *m_document.GetPluTable();
        plus.InitNewPlu(number, *row);
        row->SetDesc(std::string("\x1B" "C1") + name, plus.GetRoles().Text().chars);
        row->SetNameFromDesc(plus.GetRoles().Text().chars);
        const std::uint16_t size = row->CalcDataSize();
        ASSERT_TRUE(m_document.GetPluTable()->AddPlu(number, size, std::move(row)));
    }

    // The site setup file as the frame holds it now; every later file call of the frame fails, from
    // its next save's new file on (the lock on the old file is taken first), until FailAt(0).
    void RefuseSiteSetupSavesFromNow()
    {
        ASSERT_TRUE(m_frame.SaveSiteSetup(m_frame.GetSiteSetupPath()));
        m_frameFiles.FailAt(2, true);
    }
    // The site setup saved again with the frame's files working (as any later change saves it) and
    // read into a fresh frame.
    std::unique_ptr<CMainFrame> SavedAgainAndReloaded()
    {
        m_frameFiles.FailAt(0);
        EXPECT_TRUE(m_frame.SaveSiteSetup(m_frame.GetSiteSetupPath()));
        auto reloaded = std::make_unique<CMainFrame>(m_dir.Path());
        EXPECT_TRUE(reloaded->LoadSiteSetup(m_frame.GetSiteSetupPath()));
        return reloaded;
    }

    // The window's menus and rules read the frame and document; the PLU list window's menu shows as if
    // its window were active.
    void ShowPluListMenus(MainFrameWindow& window)
    {
        window.SetMenuStateSource([this](MenuWindow, bool keyboardWindowOpen) {
            MenuState state = MenuStateOf(m_frame, &m_document, MenuWindow::PluList, keyboardWindowOpen);
            state.documentOpen = true;
            return state;
        });
    }

    // Link 1, a block link to a scale listening on loopback `port`, with one enabled scale; on-line
    // comms on and no pinging.
    void AddLoopbackBlockScale(std::uint16_t port, std::uint16_t scaleNo, std::uint16_t family)
    {
        auto link = MakeBlockScaleLink(port, scaleNo, family, SystemClock(), m_pinger);
        link->m_linkId = 1;
        m_frame.GeneralSetup().m_onlineComms = 1;
        m_frame.GeneralSetup().m_usePing = 0;
        m_frame.Links().Add(std::move(link));
    }

    TempDir m_dir;
    ScriptedPinger m_pinger;
    RecordingPrompt m_prompt;
    // The frame's files (the setup files, the event log): disarmed until a test arms a fault.
    FaultInjectingFileSystem m_frameFiles;
    CMainFrame m_frame{m_dir.Path(), m_frameFiles};
    IMainFrame* m_previous = nullptr;
    MainFrameModel m_host{m_frame};
    // The document's files: disarmed until a test arms a fault.
    FaultInjectingFileSystem m_files;
    CVrn3Doc m_document{m_host, m_files};
    StubFrameModel m_model;
    CommandTable m_commands;
};

}  // namespace varnel::test
