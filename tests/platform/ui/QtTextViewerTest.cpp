// The program's text viewer: the desktop's viewer where the user chose one or a desktop session runs;
// otherwise, and wherever that viewer shows nothing, the file in a read-only window of the program's
// own, in the store's code page.
#include "platform/ui/QtTextViewer.h"

#include "support/TempDir.h"
#include "support/ViewerPrograms.h"
#include "support/ui/GuiTest.h"

#include <QDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextCursor>

#include <optional>
#include <string>
#include <utility>

namespace varnel {
namespace {

class QtTextViewerTest : public test::GuiTest {
protected:
    QtTextViewerTest()
    {
        m_owner.show();
        test::WriteWholeFile(m_file, "03/14/2026 10:00:00 Caf\xE9 price changed\r\nsecond line\r\n");
    }
    QList<QPlainTextEdit*> FileWindows() const { return m_owner.findChildren<QPlainTextEdit*>("textFileWindow"); }
    void ExpectFileShownInOneWindow(const std::string& why) const
    {
        const QList<QPlainTextEdit*> windows = FileWindows();
        ASSERT_EQ(windows.size(), 1) << why;
        const QPlainTextEdit& window = *windows.front();
        EXPECT_TRUE(window.isWindow() && window.isVisible()) << why;
        EXPECT_EQ(window.windowTitle(), "LOGVIEW.TXT") << why;
        EXPECT_TRUE(window.isReadOnly()) << why;
        EXPECT_EQ(window.toPlainText(), "03/14/2026 10:00:00 Café price changed\nsecond line\n") << why;
    }

    test::TempDir m_dir;
    const std::string m_file = m_dir.File("LOGVIEW.TXT");
    // No viewer chosen and no desktop session, unless a test says otherwise.
    const test::ScopedEnvironment m_environment{{"VARNEL_VIEWER", std::nullopt}, {"XDG_CURRENT_DESKTOP", std::nullopt}};
    QWidget m_owner;
    CodePage m_codePage = CodePage::Western;
    QtTextViewer m_viewer{&m_owner, [this] { return m_codePage; }};
};

TEST_F(QtTextViewerTest, WhereNoViewerOutsideShowsTheFileTheProgramsOwnWindowShowsIt)
{
    const struct {
        const char* why;
        std::optional<std::string> viewer;
        std::optional<std::string> desktop;
        std::optional<int> openerStatus;  // none: no "xdg-open" on the PATH
    } cases[] = {
        {"no desktop session: the opener would start a browser or a pager", std::nullopt, std::nullopt, 0},
        {"a desktop session without the opener", std::nullopt, "GNOME", std::nullopt},
        {"the opener finds nothing to show a text file with", std::nullopt, "GNOME", 3},
        {"the viewer chosen cannot start", "/nonexistent/viewer", std::nullopt, 0},
    };
    for (const auto& c : cases) {
        const test::TempDir programs;
        const std::string opener =
            c.openerStatus ? test::WriteNotingViewer(programs.Path(), "xdg-open", *c.openerStatus) : "";
        const test::ScopedEnvironment environment(
            {{"VARNEL_VIEWER", c.viewer}, {"XDG_CURRENT_DESKTOP", c.desktop}, {"PATH", programs.Path()}});
        ASSERT_TRUE(OpenInTextViewer(m_file)) << c.why;
        ExpectFileShownInOneWindow(c.why);
        if (!c.desktop && c.openerStatus) EXPECT_FALSE(test::HasNoted(opener)) << c.why;
        for (QPlainTextEdit* window : FileWindows()) delete window;
    }
}

TEST_F(QtTextViewerTest, AViewerOutsideThatShowsTheFileOpensNoWindow)
{
    const test::TempDir programs;
    const std::string chosen = test::WriteNotingViewer(programs.Path(), "chosen-viewer");
    const std::string opener = test::WriteNotingViewer(programs.Path(), "xdg-open");
    const struct {
        const char* why;
        std::optional<std::string> viewer;
        std::optional<std::string> desktop;
        std::string started;
    } cases[] = {
        {"VARNEL_VIEWER, with or without a desktop", chosen, std::nullopt, chosen},
        {"the desktop's opener in a desktop session", std::nullopt, "KDE", opener},
    };
    for (const auto& c : cases) {
        const test::ScopedEnvironment environment(
            {{"VARNEL_VIEWER", c.viewer}, {"XDG_CURRENT_DESKTOP", c.desktop}, {"PATH", programs.Path()}});
        ASSERT_TRUE(OpenInTextViewer(m_file)) << c.why;
        EXPECT_EQ(test::WaitForNote(c.started), "1|" + m_file) << c.why;
        EXPECT_TRUE(FileWindows().empty()) << c.why;
    }
}

// Showing the file again (the log viewed anew) fills the window already showing it, in the store's
// code page of the moment.
TEST_F(QtTextViewerTest, ShowingTheFileAgainRefillsItsWindowInTheStoresCodePage)
{
    ASSERT_TRUE(OpenInTextViewer(m_file));
    ExpectFileShownInOneWindow("first");
    FileWindows().front()->close();
    ASSERT_TRUE(OpenInTextViewer(m_file));
    ExpectFileShownInOneWindow("after closing");

    m_codePage = CodePage::Thai;
    test::WriteWholeFile(m_file, "\xA1\xA2\r\n");
    ASSERT_TRUE(OpenInTextViewer(m_file));
    ASSERT_EQ(FileWindows().size(), 1);
    EXPECT_EQ(FileWindows().front()->toPlainText(), "\u0E01\u0E02\n");
}

TEST_F(QtTextViewerTest, AFileThatCannotBeReadIsAnErrorThatNamesIt)
{
    const std::string missing = m_dir.File("CompareResultsScale021.txt");
    const Result<void> shown = OpenInTextViewer(missing);
    ASSERT_FALSE(shown);
    EXPECT_EQ(shown.GetError().message, "Cannot open \"" + missing + "\": No such file or directory");
    EXPECT_TRUE(FileWindows().empty());
}

// The window is read with the keyboard: Ctrl+F selects the text asked for, F3 its next place, on from
// the top past the end, a text not there is said and leaves the selection; Esc closes the window.
TEST_F(QtTextViewerTest, FindSelectsTheTextAskedForAndEscClosesTheWindow)
{
    test::WriteWholeFile(m_file, "alpha beta\r\nalpha gamma\r\n");
    ASSERT_TRUE(OpenInTextViewer(m_file));
    QPlainTextEdit* window = FileWindows().front();
    // As the user's keys reach the window in front: the offscreen screen gives none back after a dialog.
    const auto press = [window](QKeySequence keys) {
        QApplication::setActiveWindow(window);
        QTest::keySequence(window, keys);
    };
    test::ModalAnswers answers;
    // Asks for `text`; `then` answers a message that follows.
    const auto find = [&press, &answers](const QString& text, test::ModalAnswers::Answer then = {}) {
        answers.Expect([&text](QWidget& modal) {
            auto* dialog = qobject_cast<QInputDialog*>(&modal);
            ASSERT_NE(dialog, nullptr);
            dialog->setTextValue(text);
            dialog->accept();
        });
        if (then) answers.Expect(std::move(then));
        press(QKeySequence::Find);
    };
    const auto selection = [window] {
        const QTextCursor cursor = window->textCursor();
        return std::pair(cursor.selectionStart(), cursor.selectedText());
    };

    find("alpha");
    EXPECT_EQ(selection(), std::pair(0, QString("alpha")));
    press(QKeySequence::FindNext);
    EXPECT_EQ(selection(), std::pair(11, QString("alpha")));
    press(QKeySequence::FindNext);
    EXPECT_EQ(selection(), std::pair(0, QString("alpha")));

    QString said;
    find("delta", [&said](QWidget& modal) {
        if (auto* box = qobject_cast<QMessageBox*>(&modal)) said = box->text();
        modal.close();
    });
    EXPECT_EQ(said, "Cannot find \"delta\".");
    EXPECT_EQ(selection(), std::pair(0, QString("alpha")));

    press(QKeySequence(Qt::Key_Escape));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(FileWindows().empty());
}

// A log viewed from a modal dialog (the compare results) stays readable while the dialog is up.
TEST_F(QtTextViewerTest, OverAModalDialogTheWindowIsTheDialogs)
{
    QDialog dialog(&m_owner);
    const QWidget* parent = nullptr;
    test::WhenModalShows([&](QWidget& modal) {
        EXPECT_TRUE(OpenInTextViewer(m_file));
        const auto* window = modal.findChild<QPlainTextEdit*>("textFileWindow");
        parent = window != nullptr ? window->parentWidget() : nullptr;
        modal.close();
    });
    (void)dialog.exec();
    EXPECT_EQ(parent, &dialog);
}

}  // namespace
}  // namespace varnel
