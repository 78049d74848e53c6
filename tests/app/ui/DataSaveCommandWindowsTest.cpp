// The Data Save and compact commands from their actions: Save and Save As only while a Data Save file
// is current, every command only with a database, and Compact compacts it without a word.
#include "app/ui/DataSaveCommandWindows.h"

#include "DataSaveFixture.h"
#include "FrameCommandsFixture.h"
#include "app/ui/FrameCommandWindows.h"
#include "app/ui/MainFrameWindow.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace varnel {
namespace {

class DataSaveCommandWindowsTest : public test::FrameCommandsFixture {
protected:
    DataSaveCommandWindowsTest() { RegisterDataSaveCommands(m_frame, window, m_document); }

    bool Enabled(std::uint32_t command)
    {
        m_commands.UpdateActions();
        return m_commands.Action(command)->isEnabled();
    }

    MainFrameWindow window{m_model, m_commands};
};

TEST_F(DataSaveCommandWindowsTest, SavingNeedsACurrentDataSaveFileAndEveryCommandADatabase)
{
    const std::uint32_t all[] = {Commands::kSaveDataSave,  Commands::kSaveDataSaveAs, Commands::kReceiveDataSave,
                                 Commands::kSendDataSave,  Commands::kImportQd47Fd,   Commands::kExportQd47Fd,
                                 Commands::kCompactDatabase};
    for (const std::uint32_t command : all) EXPECT_FALSE(Enabled(command)) << command;
    OpenNewDatabase();
    EXPECT_FALSE(Enabled(Commands::kSaveDataSave));
    EXPECT_FALSE(Enabled(Commands::kSaveDataSaveAs));
    EXPECT_TRUE(Enabled(Commands::kSendDataSave));
    m_frame.SetCurrentDataSaveFile(m_dir.File("shop.dsv"));
    for (const std::uint32_t command : all) EXPECT_TRUE(Enabled(command)) << command;
}

// A Data Save file that arrived on a file link and that the user wants opened is imported once the
// receive is over: the frame's request reaches its window, which opens the frame's current Data Save
// file while a window of the document is active.
TEST_F(DataSaveCommandWindowsTest, AReceivedFileTheUserWantsOpenedIsImportedIntoTheOpenDatabase)
{
    OpenNewDatabase();
    m_frame.GeneralSetup().m_dataSaveShowOptions = 0;  // into the open database without asking
    const std::string received = m_dir.File("SHOP.DSV");
    test::WriteWholeFile(received, test::DataSaveBytes({{"ITEM", test::WithLength(test::ItemRecord(12, 250, ""))}}));
    CommandTable commands;
    MainFrameWindow main(m_host, commands);
    RegisterFrameCommands(m_frame, m_host, main, m_document);
    m_frame.GetRun().window = &main.PostTarget();
    main.show();
    QMdiSubWindow* child = main.GetMdiArea()->addSubWindow(new QWidget);
    child->show();
    main.GetMdiArea()->setActiveSubWindow(child);

    m_frame.SetCurrentDataSaveFile(received);  // as the receive does when the user answers Yes
    static_cast<ICommsStatus&>(m_frame).PostOpenDataSaveRequest();
    EXPECT_EQ(m_document.GetPluTable()->FindRecord(12), nullptr) << "opened only once the receive is over";
    test::ProcessEvents();
    EXPECT_NE(m_document.GetPluTable()->FindRecord(12), nullptr);
    m_frame.GetRun().window = nullptr;
}

TEST_F(DataSaveCommandWindowsTest, CompactCompactsTheOpenDatabase)
{
    OpenNewDatabase();
    m_commands.Action(Commands::kCompactDatabase)->trigger();
    EXPECT_TRUE(m_prompt.m_ids.empty());
    EXPECT_TRUE(m_document.IsDatabaseOpen());
}

}  // namespace
}  // namespace varnel
