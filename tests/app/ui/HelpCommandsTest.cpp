// The Help menu's "&Index" and "&Using Help", F1 and the tool bar's Index button: the user's guide that
// the program carries, in one help window of its own; no other program is started for it.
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
#include <QMenuBar>
#include <QScrollBar>
#include <QTest>
#include <QTextBrowser>
#include <QToolBar>

#include <QRegularExpression>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace varnel {
namespace {

class HelpCommandsTest : public test::GuiTest {
protected:
    QAction* HelpItem(MainFrameWindow& window, const char* label)
    {
        QMenu* help = test::Child<QMenu>(*window.menuBar(), "helpMenu");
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

TEST_F(HelpCommandsTest, TheMenuF1AndTheToolBarShowTheGuideInOneHelpWindow)
{
    m_frame.m_toolBar = 239;
    MainFrameWindow window(m_frame, m_commands);
    RegisterHelpCommands(window);
    window.ShowPlaced();
    QApplication::setActiveWindow(&window);
    for (const char* label : {"&Index", "&Using Help", "&About Varnel..."}) {
        QAction* item = HelpItem(window, label);
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(item->isEnabled()) << label;
    }

    const std::vector<std::pair<const char*, std::function<void()>>> ways{
        {"Index", [&] { HelpItem(window, "&Index")->trigger(); }},
        {"Using Help", [&] { HelpItem(window, "&Using Help")->trigger(); }},
        {"F1", [&] { QTest::keyClick(&window, Qt::Key_F1); }},
        {"tool bar", [&] {
             QWidget* button = test::Child<QToolBar>(window, "mainToolBar")->widgetForAction(m_commands.Action(Commands::kHelpIndex));
             ASSERT_NE(button, nullptr);
             ASSERT_TRUE(button->isEnabled());
             QTest::mouseClick(button, Qt::LeftButton);
         }}};
    for (const auto& [way, open] : ways) {
        for (auto* shown : window.findChildren<QTextBrowser*>("helpWindow")) shown->close();
        QApplication::setActiveWindow(&window);
        open();
        const QList<QTextBrowser*> help = window.findChildren<QTextBrowser*>("helpWindow");
        ASSERT_EQ(help.size(), 1) << way;
        EXPECT_TRUE(help.front()->isVisible()) << way;
        EXPECT_TRUE(help.front()->isWindow()) << way;
        EXPECT_EQ(help.front()->windowTitle(), "Varnel Help") << way;
        EXPECT_TRUE(help.front()->toPlainText().startsWith("Varnel user's guide\n")) << way;
    }
    EXPECT_TRUE(m_viewer.m_shown.empty());
    EXPECT_TRUE(m_prompt.m_ids.empty());
}

// The guide opens at its start, the first time and again after its reader went to its end and closed
// it; Ctrl+End and Ctrl+Home go to its end and start.
TEST_F(HelpCommandsTest, TheGuideOpensAtItsStartAndCtrlHomeAndCtrlEndGoToItsEnds)
{
    MainFrameWindow window(m_frame, m_commands);
    RegisterHelpCommands(window);
    window.ShowPlaced();
    const auto openGuide = [&window] {
        QApplication::setActiveWindow(&window);
        QTest::keyClick(&window, Qt::Key_F1);
        auto* help = window.findChild<QTextBrowser*>("helpWindow");
        if (help != nullptr) QApplication::setActiveWindow(help);
        return help;
    };
    QTextBrowser* help = openGuide();
    ASSERT_NE(help, nullptr);
    const QScrollBar& scroll = *help->verticalScrollBar();
    ASSERT_GT(scroll.maximum(), 0) << "the guide is longer than its window";
    EXPECT_EQ(scroll.value(), 0) << "the first opening";

    QTest::keyClick(help, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(scroll.value(), scroll.maximum()) << "Ctrl+End";
    QTest::keyClick(help, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(scroll.value(), 0) << "Ctrl+Home";

    QTest::keyClick(help, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(help, Qt::Key_Escape);
    ASSERT_FALSE(help->isVisible());
    ASSERT_EQ(openGuide(), help);
    EXPECT_EQ(scroll.value(), 0) << "the next opening";
}

// What a reader must find of each section of docs/guide.md: its heading, and its last paragraph (or
// list item) as words without the Markdown around them (a list item's number, emphasis, code marks,
// link targets), in one line.
struct GuideSection {
    QString heading;
    QString lastParagraph;
};

QString PlainWords(QString markdown)
{
    markdown.remove(QRegularExpression(R"(\]\([^)]*\))"));
    markdown.remove(QRegularExpression(R"(^\s*(\d+\.|[-*])\s+)"));
    markdown.remove(QRegularExpression("[`*\\[\\]]"));
    return markdown.simplified();
}

std::vector<GuideSection> GuideSections(const std::string& guide)
{
    std::vector<GuideSection> sections;
    std::istringstream lines(guide);
    const QRegularExpression listItem(R"(^\s*(\d+\.|[-*])\s)");
    QString paragraph;
    const auto endParagraph = [&] {
        if (!sections.empty() && !paragraph.trimmed().isEmpty()) sections.back().lastParagraph = PlainWords(paragraph);
        paragraph.clear();
    };
    for (std::string line; std::getline(lines, line);) {
        const QString text = QString::fromStdString(line);
        if (text.startsWith('#')) {
            endParagraph();
            sections.push_back({QString(text).remove(QRegularExpression("^#+")).simplified(), {}});
        } else if (text.trimmed().isEmpty()) {
            endParagraph();
        } else {
            if (listItem.match(text).hasMatch()) endParagraph();
            paragraph += text + ' ';
        }
    }
    endParagraph();
    return sections;
}

// The whole guide reaches the reader: no word of it is taken for markup that hides what follows.
TEST_F(HelpCommandsTest, TheHelpWindowShowsEverySectionOfTheGuideToItsEnd)
{
    MainFrameWindow window(m_frame, m_commands);
    RegisterHelpCommands(window);
    window.ShowPlaced();
    QApplication::setActiveWindow(&window);
    QTest::keyClick(&window, Qt::Key_F1);
    const auto* help = window.findChild<QTextBrowser*>("helpWindow");
    ASSERT_NE(help, nullptr);
    const QString shown = help->toPlainText().simplified();

    const std::vector<GuideSection> sections = GuideSections(test::ReadWholeFile(VARNEL_SOURCE_DIR "/docs/guide.md"));
    ASSERT_GE(sections.size(), 10U);
    for (const GuideSection& section : sections) {
        EXPECT_TRUE(shown.contains(section.heading)) << section.heading.toStdString();
        EXPECT_TRUE(shown.contains(section.lastParagraph))
            << section.heading.toStdString() << ": " << section.lastParagraph.toStdString();
    }
}

// The guide is in the program itself, as the source had it when the program was built: no file of the
// source is read when it is shown.
TEST(UserGuideTest, TheProgramCarriesTheGuideOfItsSource)
{
    const QString guide = UserGuideText();
    EXPECT_TRUE(guide.startsWith("# Varnel user's guide\n"));
    EXPECT_EQ(guide.toStdString(), test::ReadWholeFile(VARNEL_SOURCE_DIR "/docs/guide.md"));
}

}  // namespace
}  // namespace varnel
