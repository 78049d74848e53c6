// The Help menu's "&Index" and "&Using Help", F1 and the tool bar's Index button: the user's guide
// that comes with the program, in the text viewer; a guide that is not there, or a viewer that cannot
// show it, is said.
#include "app/ui/HelpCommands.h"

#include "StubFrameModel.h"
#include "app/ui/CommandTable.h"
#include "app/ui/MainFrameWindow.h"
#include "support/RecordingPrompt.h"
#include "support/RecordingTextViewer.h"
#include "support/TempDir.h"
#include "support/ui/GuiTest.h"

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QToolBar>

#include <algorithm>

namespace varnel {
namespace {

class HelpCommandsTest : public test::GuiTest {
protected:
    QAction* HelpItem(MainFrameWindow& window, const char* label)
    {
        QMenu* help = window.GetMenu(MainFrameWindow::Menu::Help);
        EXPECT_NE(help, nullptr);
        if (help == nullptr) return nullptr;
        emit help->aboutToShow();
        const QList<QAction*> items = help->actions();
        const auto item = std::ranges::find(items, QString(label), &QAction::text);
        EXPECT_NE(item, items.end()) << label;
        return item != items.end() ? *item : nullptr;
    }

    test::StubFrameModel m_frame;
    CommandTable m_commands;
    test::RecordingPrompt m_prompt;
    test::RecordingTextViewer m_viewer;
};

TEST_F(HelpCommandsTest, TheGuideOpensFromTheHelpMenuF1AndTheToolBar)
{
    const std::string guide = UserGuidePath();
    ASSERT_TRUE(test::ReadWholeFile(guide).starts_with("# ")) << guide;
    m_frame.m_toolBar = 239;
    MainFrameWindow window(m_frame, m_commands);
    RegisterHelpCommands(m_commands, guide);
    window.ShowPlaced();
    QApplication::setActiveWindow(&window);

    for (const char* label : {"&Index", "&Using Help", "&About Varnel..."}) {
        QAction* item = HelpItem(window, label);
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(item->isEnabled()) << label;
    }
    HelpItem(window, "&Index")->trigger();
    HelpItem(window, "&Using Help")->trigger();
    QTest::keyClick(&window, Qt::Key_F1);
    QAction* index = m_commands.Action(Commands::kHelpIndex);
    QWidget* button = window.GetToolBar()->widgetForAction(index);
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(m_viewer.m_shown, std::vector<std::string>(4, guide));
    EXPECT_TRUE(m_prompt.m_ids.empty());
}

TEST_F(HelpCommandsTest, AMissingGuideOrAViewerThatCannotShowItIsSaid)
{
    const test::TempDir dir;
    const std::string missing = dir.File("guide.md");
    RegisterHelpCommands(m_commands, missing);
    m_commands.Action(Commands::kHelpIndex)->trigger();
    EXPECT_TRUE(m_viewer.m_shown.empty());
    ASSERT_EQ(m_prompt.m_ids, std::vector<MessageId>{90404});
    EXPECT_EQ(m_prompt.m_texts.back(), "The user's guide \"" + missing + "\" is missing.");

    test::WriteWholeFile(missing, "# Guide\n");
    m_viewer.m_failure = "no viewer here";
    m_commands.Action(Commands::kUsingHelp)->trigger();
    EXPECT_EQ(m_viewer.m_shown, std::vector<std::string>{missing});
    EXPECT_EQ(m_prompt.m_texts.back(), "no viewer here");
}

}  // namespace
}  // namespace varnel
