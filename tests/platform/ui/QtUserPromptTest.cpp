#include "platform/ui/QtUserPrompt.h"

#include "support/TempDir.h"
#include "support/ui/GuiTest.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest-spi.h>

#include <cstdlib>
#include <filesystem>
#include <future>
#include <optional>
#include <string>

namespace varnel {
namespace {

class QtUserPromptTest : public test::GuiTest {
protected:
    QtUserPrompt m_prompt{"Varnel"};
};

TEST_F(QtUserPromptTest, AMessageBoxShowsTheTextAndGivesTheButtonClicked)
{
    QString shownText;
    test::WhenModalShows([&](QWidget& modal) {
        auto& box = dynamic_cast<QMessageBox&>(modal);
        shownText = box.text();
        EXPECT_EQ(box.windowTitle(), "Varnel");
        QTest::mouseClick(box.button(QMessageBox::No), Qt::LeftButton);
    });
    EXPECT_EQ(ShowMessage(61414, MessageButtons::YesNoCancel), MessageAnswer::No);
    EXPECT_EQ(shownText, "The current keyboard has unsaved changes!\nDo you wish to save?");

    test::WhenModalShows([](QWidget& modal) { QTest::keyClick(&modal, Qt::Key_Escape); });
    EXPECT_EQ(ShowMessage(61260, MessageButtons::OkCancel), MessageAnswer::Cancel);
}

TEST_F(QtUserPromptTest, AWorkerThreadsQuestionIsAskedOnTheWindowsThread)
{
    auto answer = std::async(std::launch::async, [] { return ShowMessageText("from a link", MessageButtons::YesNo); });
    test::WhenModalShows([](QWidget& modal) {
        QTest::mouseClick(dynamic_cast<QMessageBox&>(modal).button(QMessageBox::Yes), Qt::LeftButton);
    });
    while (answer.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready) test::ProcessEvents();
    EXPECT_EQ(answer.get(), MessageAnswer::Yes);
}

TEST_F(QtUserPromptTest, TheSaveChooserGivesTheNameOrNone)
{
    const test::TempDir dir;
    test::WhenModalShows([&dir](QWidget& modal) {
        auto& dialog = dynamic_cast<QFileDialog&>(modal);
        EXPECT_EQ(dialog.nameFilters(), (QStringList{"Varnel Files (*.pld)", "All Files (*.*)"}));
        test::ChooseInFileDialog(dialog, QString::fromStdString(dir.File("Shop2")));
    });
    EXPECT_EQ(AskSaveFileName("pld", "Shop.pld", "Varnel Files (*.pld)|*.pld|All Files (*.*)|*.*||"),
              dir.File("Shop2.pld"));
    test::WhenModalShows([](QWidget& modal) { dynamic_cast<QDialog&>(modal).reject(); });
    EXPECT_EQ(AskSaveFileName("pld", "Shop.pld", "Varnel Files (*.pld)|*.pld||"), std::nullopt);
}

// A chooser says what it is for; one whose caller says nothing is titled by its kind.
TEST_F(QtUserPromptTest, AChooserIsTitledByItsCallerOrElseByItsKind)
{
    struct Case {
        FileRequest::Kind kind;
        const char* title;
        const char* shown;
    };
    for (const Case& c : {Case{FileRequest::Kind::Open, "Open Database", "Open Database"},
                          Case{FileRequest::Kind::Open, "", "Open"}, Case{FileRequest::Kind::Save, "", "Save As"}}) {
        QString shown;
        test::WhenModalShows([&shown](QWidget& modal) {
            shown = modal.windowTitle();
            dynamic_cast<QDialog&>(modal).reject();
        });
        FileRequest request;
        request.kind = c.kind;
        request.title = c.title;
        EXPECT_EQ(AskFileName(request), std::nullopt);
        EXPECT_EQ(shown, c.shown);
    }
}

// The chooser starts on the filter of the default extension wherever the caller lists it, and a name
// typed without an extension takes the extension of the filter chosen.
TEST_F(QtUserPromptTest, ANameTypedWithoutExtensionTakesTheChosenFiltersExtension)
{
    constexpr const char* kFilter = "SQLite (*.mdb)|*.mdb|Norvik format (*.pld)|*.pld|All Files (*.*)|*.*||";
    struct Case {
        int filterKeyUps;  // how far up the list of filters the user moves before typing the name
        const char* saved;
    };
    const test::TempDir dir;
    for (const Case& c : {Case{0, "Copy.pld"}, Case{1, "Copy.mdb"}}) {
        QString startFilter;
        test::WhenModalShows([&](QWidget& modal) {
            startFilter = dynamic_cast<QFileDialog&>(modal).selectedNameFilter();
            auto* filters = modal.findChild<QComboBox*>("fileTypeCombo");
            ASSERT_NE(filters, nullptr);
            for (int up = 0; up < c.filterKeyUps; ++up) QTest::keyClick(filters, Qt::Key_Up);
            test::ChooseInFileDialog(dynamic_cast<QFileDialog&>(modal), QString::fromStdString(dir.File("Copy")));
        });
        EXPECT_EQ(AskSaveFileName(".pld", dir.File("Shop.pld"), kFilter), dir.File(c.saved));
        EXPECT_EQ(startFilter, "Norvik format (*.pld)");
    }
}

// A caller's "*.mdb" is the kind of file asked for: the dialog lists those files, and Save on such a
// pattern, the caller's or one typed, lists the files it matches rather than making a file of that name.
TEST_F(QtUserPromptTest, ANamePatternListsTheFilesItMatchesAndIsNeverTheNameChosen)
{
    const auto nameEdit = [](QWidget& modal) {
        auto* name = modal.findChild<QLineEdit*>("fileNameEdit");
        EXPECT_NE(name, nullptr);
        return name;
    };
    QString proposed = "<not shown>";
    QStringList filtersAfterPattern;
    test::ModalAnswers answers;
    answers.Expect([&](QWidget& modal) {
        QLineEdit* name = nameEdit(modal);
        proposed = name->text();
        name->setText("*.pld");
        QTest::keyClick(name, Qt::Key_Return);
    });
    answers.Expect([&](QWidget& modal) {
        filtersAfterPattern = dynamic_cast<QFileDialog&>(modal).nameFilters();
        QLineEdit* name = nameEdit(modal);
        name->setText("/tmp/Shop3.mdb");
        QTest::keyClick(name, Qt::Key_Return);
    });
    EXPECT_EQ(AskSaveFileName("mdb", "*.mdb", "SQLite database (*.mdb)|*.mdb||"), "/tmp/Shop3.mdb");
    EXPECT_EQ(proposed, "");
    EXPECT_EQ(filtersAfterPattern, QStringList{"*.pld"});
}

// A chooser is answered as a user meets it, its name field holding the focus: the file typed there is
// the one chosen, also where the chooser started on another file of the folder, selected in its list.
TEST_F(QtUserPromptTest, AnOpenChooserTakesTheFileTypedIntoItsNameField)
{
    const test::TempDir dir;
    test::WriteWholeFile(dir.File("Shop.pld"), "");
    test::WriteWholeFile(dir.File("Other.pld"), "");
    test::ModalAnswers modals;
    modals.Expect([&dir](QWidget& modal) {
        EXPECT_EQ(QApplication::focusWidget(), modal.findChild<QLineEdit*>("fileNameEdit"));
        test::ChooseInFileDialog(dynamic_cast<QFileDialog&>(modal), QString::fromStdString(dir.File("Other.pld")));
    });
    FileRequest request;
    request.fileName = dir.File("Shop.pld");
    request.filter = "Norvik format (*.pld)|*.pld||";
    EXPECT_EQ(AskFileName(request), dir.File("Other.pld"));
}

// An answer that leaves the chooser open fails the test at once, saying what the chooser held, and
// closes it, so that the test goes on instead of waiting for a guard to end it.
TEST_F(QtUserPromptTest, AnAnswerThatLeavesTheChooserOpenFailsAtOnceWithWhatItHeld)
{
    std::optional<std::string> chosen = "<not answered>";
    EXPECT_NONFATAL_FAILURE(
        {
            test::ModalAnswers modals;
            modals.Expect([](QWidget&) {});
            chosen = AskFileName(FileRequest{});
        },
        "the answer left the modal window open: QFileDialog \"openFileDialog\" titled \"Open\"");
    EXPECT_EQ(chosen, std::nullopt);
}

// What a chooser remembers (its last folder and history) goes to the test program's own configuration
// folder, never to the user's.
TEST_F(QtUserPromptTest, AChooserRemembersItsFolderInTheTestProgramsOwnConfiguration)
{
    const char* config = std::getenv("XDG_CONFIG_HOME");
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(std::filesystem::path(config).parent_path(), std::filesystem::temp_directory_path());
    test::WhenModalShows([](QWidget& modal) { dynamic_cast<QDialog&>(modal).reject(); });
    EXPECT_EQ(AskFileName(FileRequest{}), std::nullopt);
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(config) / "QtProject.conf"));
}

TEST_F(QtUserPromptTest, ANoticeFromAnyThreadStaysOnTheScreenWithoutHoldingItsCaller)
{
    std::async(std::launch::async, [] {
        ShowMessageNotice("Varnel", "No database is open", MessageIcon::Error);
    }).get();
    test::ProcessEvents();
    QMessageBox* notice = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == "messageNotice" && window->isVisible()) notice = qobject_cast<QMessageBox*>(window);
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->text(), "No database is open");
    EXPECT_EQ(notice->windowTitle(), "Varnel");
    EXPECT_FALSE(notice->isModal());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    const QPointer<QMessageBox> closed(notice);
    QTest::mouseClick(notice->button(QMessageBox::Ok), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(closed.isNull());
}

TEST(DialogFilterTest, WindowsFormToNameFilters)
{
    EXPECT_EQ(ToDialogFilter("Varnel Files (*.pld)|*.pld|Access (*.mdb)|*.mdb||"),
              "Varnel Files (*.pld);;Access (*.mdb)");
    EXPECT_EQ(ToDialogFilter("Data Save|*.001;*.002||"), "Data Save (*.001 *.002)");
    EXPECT_EQ(ToDialogFilter(""), "");
}

}  // namespace
}  // namespace varnel
