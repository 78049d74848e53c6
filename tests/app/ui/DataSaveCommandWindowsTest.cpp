// The Data Save and compact commands from their actions: Save and Save As only while a Data Save file
// is current, every command only with a database, a received file opened with its records and keyboard
// presets, and Compact compacts it without a word.
#include "app/ui/DataSaveCommandWindows.h"

#include "DataSaveFixture.h"
#include "FrameCommandsFixture.h"
#include "app/ui/FrameCommandWindows.h"
#include "app/ui/MainFrameWindow.h"
#include "comms/idenq/IdEnqSocketLink.h"
#include "comms/idenq/LinkScale.h"
#include "keyboards/KeyMeanings.h"
#include "keyboards/KeyboardList.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace varnel {
namespace {

class DataSaveCommandWindowsTest : public test::FrameCommandsFixture {
protected:
    DataSaveCommandWindowsTest() { RegisterDataSaveCommands(m_frame, window, m_document); }
    ~DataSaveCommandWindowsTest() override { m_frame.GetRun().window = nullptr; }

    // The main window with the frame's commands and an active window of the document: where the frame's
    // request to open a received file goes.
    void ShowMainWindow()
    {
        m_main = std::make_unique<MainFrameWindow>(m_host, m_mainCommands);
        RegisterFrameCommands(m_frame, m_host, *m_main, m_document);
        m_frame.GetRun().window = &m_main->PostTarget();
        m_main->show();
        QMdiSubWindow* child = m_main->GetMdiArea()->addSubWindow(new QWidget);
        child->show();
        m_main->GetMdiArea()->setActiveSubWindow(child);
    }

    bool Enabled(std::uint32_t command)
    {
        m_commands.UpdateActions();
        return m_commands.Action(command)->isEnabled();
    }

    MainFrameWindow window{m_model, m_commands};
    CommandTable m_mainCommands;
    std::unique_ptr<MainFrameWindow> m_main;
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
    ShowMainWindow();

    m_frame.SetCurrentDataSaveFile(received);  // as the receive does when the user answers Yes
    static_cast<ICommsStatus&>(m_frame).PostOpenDataSaveRequest();
    EXPECT_EQ(m_document.GetPluTable()->FindRecord(12), nullptr) << "opened only once the receive is over";
    test::ProcessEvents();
    EXPECT_NE(m_document.GetPluTable()->FindRecord(12), nullptr);
}

// The keyboard presets of a received file go into the keyboard of the one scale, as File > Open (Data
// Save) takes them.
TEST_F(DataSaveCommandWindowsTest, AReceivedFilesKeyboardPresetsGoIntoTheScalesKeyboard)
{
    OpenNewDatabase();
    m_frame.GeneralSetup().m_dataSaveShowOptions = 0;
    m_frame.KeyTypes().Change([](CKeyTypeDef& types) { types.m_tables[CKeyTypeDef::OtherTypes][kMeaningPlu] = 1; });
    auto link = std::make_unique<CIdEnqSocketLink>();
    link->m_linkId = 1;
    auto scale = std::make_unique<CLinkScale>();
    scale->m_scaleNo = 4;
    link->m_scales.push_back(std::move(scale));
    m_frame.Links().Add(std::move(link));
    const std::string received = m_dir.File("SHOP.DSV");
    const std::string pluKey42{'\x01', '\x00', '\x00', '\x42'};  // code 1, data 42 in packed BCD
    test::WriteWholeFile(received, test::DataSaveBytes({{"PSET", test::WithLength(pluKey42)}}));
    ShowMainWindow();

    m_frame.SetCurrentDataSaveFile(received);
    static_cast<ICommsStatus&>(m_frame).PostOpenDataSaveRequest();
    test::ProcessEvents();
    const auto keyboard = m_frame.Keyboards().Find(4);
    ASSERT_NE(keyboard, nullptr);
    EXPECT_EQ(keyboard->m_keys[0].m_type, kMeaningPlu);
    EXPECT_EQ(keyboard->m_keys[0].m_data, 42u);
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
