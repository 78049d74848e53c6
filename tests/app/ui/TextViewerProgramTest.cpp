// Logs and lists that the program shows as text files, in the real program on a fresh site, as a store
// user meets them on a machine where no viewer outside the program is there (no "xdg-open"): they show
// in a read-only window of the program's own, in the store's code page, with no error; a viewer the
// user names in VARNEL_VIEWER still shows them instead.
#include "app/MainFrame.h"
#include "app/SetupList.h"
#include "app/ToolCommands.h"
#include "app/ui/CommandTable.h"
#include "support/ViewerPrograms.h"
#include "ui/ProgramSession.h"

#include <QMessageBox>
#include <QPlainTextEdit>

#include <optional>
#include <string>

namespace varnel::test {
namespace {

class TextViewerProgramTest : public ProgramTest {
protected:
    // The event log of the site, with a line in the store's code page (Windows-1252 on a fresh site).
    void UseEventLog(CMainFrame& frame) const
    {
        frame.EventLog().LogFile = m_site.File("EVENTS.LOG");
        WriteWholeFile(frame.EventLog().LogFile, "03/14/2026 10:00:00 PLU 123 Caf\xE9 au lait price changed\r\n");
    }
    // The title and text of the file window over the main window; none when it has none.
    static std::optional<std::pair<QString, QString>> FileWindow(const MainFrameWindow& window)
    {
        const auto* shown = window.findChild<QPlainTextEdit*>("textFileWindow", Qt::FindDirectChildrenOnly);
        if (shown == nullptr || !shown->isVisible() || !shown->isReadOnly()) return std::nullopt;
        return std::pair(shown->windowTitle(), shown->toPlainText());
    }

    TempDir m_programs;     // no "xdg-open" in it
    ModalAnswers m_modals;  // fails on any message nobody expected
};

TEST_F(TextViewerProgramTest, WithoutAViewerTheEventLogAndTheSetupListShowInTheProgramsOwnWindow)
{
    const std::string setupList = m_site.File("Setup.txt");
    std::optional<std::pair<QString, QString>> log;
    std::optional<std::pair<QString, QString>> list;
    const OnMainWindowShown session([&](MainFrameWindow& window) {
        UseEventLog(dynamic_cast<CMainFrame&>(*GetMainFrame()));
        const ScopedEnvironment noViewer(
            {{"VARNEL_VIEWER", std::nullopt}, {"XDG_CURRENT_DESKTOP", "GNOME"}, {"PATH", m_programs.Path()}});
        RunCommand(window, Commands::kViewWholeLog);
        log = FileWindow(window);

        m_modals.Expect(ChooseFile(setupList));
        m_modals.Expect([](QWidget& modal) {
            auto* question = qobject_cast<QMessageBox*>(&modal);
            ASSERT_NE(question, nullptr);
            question->button(QMessageBox::Yes)->click();
        });
        RunCommand(window, Commands::kOutputSetupList);
        for (auto* shown : window.findChildren<QPlainTextEdit*>("textFileWindow"))
            if (shown->windowTitle() == "Setup.txt") list = std::pair(shown->windowTitle(), shown->toPlainText());
        window.close();
    });
    const SessionGuard guard(120);
    ASSERT_EQ(RunProgram(m_site.File("Varnel.pld")), 0);

    ASSERT_TRUE(log);
    EXPECT_EQ(log->first, "LOGVIEW.TXT");
    EXPECT_EQ(log->second, "03/14/2026 10:00:00 PLU 123 Café au lait price changed\n");
    ASSERT_TRUE(list);
    const QString written = QString::fromLatin1(ReadWholeFile(setupList)).replace("\r\n", "\n");
    EXPECT_TRUE(written.contains("--- Varnel Setup Data ---")) << written.left(80).toStdString();
    EXPECT_EQ(list->second, written);
}

TEST_F(TextViewerProgramTest, TheViewerInVarnelViewerShowsTheEventLogInstead)
{
    const std::string viewer = WriteNotingViewer(m_programs.Path(), "store-viewer");
    bool windowShown = true;
    const OnMainWindowShown session([&](MainFrameWindow& window) {
        UseEventLog(dynamic_cast<CMainFrame&>(*GetMainFrame()));
        const ScopedEnvironment chosen(
            {{"VARNEL_VIEWER", viewer}, {"XDG_CURRENT_DESKTOP", std::nullopt}, {"PATH", m_programs.Path()}});
        RunCommand(window, Commands::kViewWholeLog);
        windowShown = FileWindow(window).has_value();
        window.close();
    });
    const SessionGuard guard(120);
    ASSERT_EQ(RunProgram(m_site.File("Varnel.pld")), 0);

    EXPECT_EQ(WaitForNote(viewer), "1|" + m_site.File("LOGVIEW.TXT"));
    EXPECT_FALSE(windowShown);
}

}  // namespace
}  // namespace varnel::test
