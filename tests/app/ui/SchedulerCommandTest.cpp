// "S&cheduler" from its action: it starts this program with "-S" in the site's working directory, so
// that the copy loads this site's setup files, and is off for a user who may not run the scheduler. The
// copy's main window is named by its schedule while the site has used no database.
#include "app/ui/SchedulerCommand.h"

#include "FrameCommandsFixture.h"
#include "app/ui/ChildFrameWindows.h"
#include "app/ui/MainFrameWindow.h"
#include "platform/ProgramRunner.h"
#include "settings/UserSetup.h"
#include "settings/UserSetupList.h"
#include "support/RecordingProgramRunner.h"

#include <QApplication>

#include <filesystem>

namespace varnel {
namespace {

using SchedulerCommandTest = test::FrameCommandsFixture;

TEST_F(SchedulerCommandTest, StartsTheSchedulerCopyInTheSitesDirectory)
{
    test::RecordingProgramRunner runner;
    MainFrameWindow window(m_model, m_commands);
    ShowPluListMenus(window);
    RegisterSchedulerCommand(m_frame, window);
    m_commands.UpdateActions();
    const std::filesystem::path workingDirectory = std::filesystem::current_path();
    m_commands.Action(32878)->trigger();

    ASSERT_EQ(runner.m_started.size(), 1u);
    const std::string program = GetProgramPath();
    ASSERT_FALSE(program.empty());
    EXPECT_EQ(runner.m_started[0].program, program);
    EXPECT_EQ(runner.m_started[0].directory, m_frame.GetWorkingDirectory());
    EXPECT_EQ(runner.m_started[0].directory, m_dir.Path() + "/");
    EXPECT_EQ(runner.m_started[0].arguments, std::vector<std::string>{"-S"});
    EXPECT_EQ(std::filesystem::current_path(), workingDirectory);

    auto user = std::make_unique<CUserSetup>();
    user->m_rights[RightScheduler] = 0;
    m_frame.GetUserList()->Add(std::move(user));
    m_frame.GetUserList()->SetCurrentUser(0);
    m_commands.UpdateActions();
    EXPECT_FALSE(m_commands.Action(32878)->isEnabled());
    m_frame.GetUserList()->GetAt(0).m_rights[RightScheduler] = 1;
    m_commands.UpdateActions();
    EXPECT_TRUE(m_commands.Action(32878)->isEnabled());
}

// A copy that cannot be started (its file gone, no process to be had) is named with why, where the
// command did nothing the user could see.
TEST_F(SchedulerCommandTest, ACopyThatCannotBeStartedIsToldWithWhy)
{
    test::RecordingProgramRunner runner;
    runner.m_fail = true;
    MainFrameWindow window(m_model, m_commands);
    ShowPluListMenus(window);
    RegisterSchedulerCommand(m_frame, window);
    m_commands.UpdateActions();
    m_commands.Action(32878)->trigger();

    ASSERT_EQ(runner.m_started.size(), 1u);
    ASSERT_EQ(m_prompt.m_ids, std::vector<MessageId>{90440});
    EXPECT_EQ(m_prompt.m_texts[0], "The scheduler could not be started.\ncannot start \"" + GetProgramPath() + "\"");
}

class SavedSchedule final : public IUnsavedWork {
public:
    bool HasUnsavedChanges() const override { return false; }
    bool SaveChanges() override { return true; }
    void DiscardChanges() override {}
};

TEST_F(SchedulerCommandTest, TheSchedulersMainWindowIsNamedByItsScheduleBeforeAnyDatabaseWasUsed)
{
    FrameRun& run = m_frame.GetRun();
    run.options.mode = RunMode::Scheduler;
    run.schedulePath = m_dir.File("Varnel.sch");
    test::RegisterScaleDataTablesForTests();
    ASSERT_TRUE(m_document.OnNewDocument());
    MainFrameWindow window(m_host, m_commands);
    window.show();
    QApplication::setActiveWindow(&window);
    SavedSchedule schedule;
    window.AddChildFrame(new CSchedChildWnd(m_host, new QWidget, schedule));
    test::ProcessEvents();
    EXPECT_EQ(window.windowTitle().toStdString(), "Varnel - Varnel.sch");
}

}  // namespace
}  // namespace varnel
