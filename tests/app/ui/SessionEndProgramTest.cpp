// The program asked to end from outside (SIGTERM, as the session ends it) while a new PLU is open
// unsaved in the PLU edit window: the user is asked "Save changes?" on screen. Cancel keeps the
// program running as it was, its windows closing and asking as before; Yes saves the PLU and ends it.
// A settings list open with an edit not yet confirmed is closed as cancelled: the setup files the end
// saves at once keep the list as it was before, whatever the exit's questions are answered.
#include "app/SetupCommands.h"
#include "db/plu/PluDatabase.h"
#include "db/plu/PluDefTb.h"
#include "support/ScaleDataRegistration.h"
#include "support/TempDir.h"
#include "support/TestMainFrame.h"
#include "ui/ProgramSession.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <csignal>
#include <string>

namespace varnel {
namespace {

constexpr std::uint32_t kPlu = 123;

class SessionEndProgramTest : public test::ProgramTest {
protected:
    // A new PLU opened from the PLU list window with a price typed and not saved.
    static QWidget* OpenUnsavedPlu(const MainFrameWindow& window)
    {
        const auto* view = window.findChild<QWidget*>("vrn3View");
        EXPECT_NE(view, nullptr);
        if (view == nullptr) return nullptr;
        TypeInto(*view, "103", std::to_string(kPlu).c_str());
        Click(*view, "122");
        auto* editor = window.findChild<QWidget*>("pluEditor");
        EXPECT_NE(editor, nullptr);
        if (editor != nullptr) TypeInto(*editor, "field1005", "2.50");
        return editor;
    }
    // Answers the next question with `button`, keeping its text in `text`.
    static void Answer(test::ModalAnswers& modals, QMessageBox::StandardButton button, std::string& text)
    {
        modals.Expect([button, &text](QWidget& modal) {
            auto* question = qobject_cast<QMessageBox*>(&modal);
            ASSERT_NE(question, nullptr);
            text = question->text().toStdString();
            question->button(button)->click();
        });
    }
    // The session's request to end, and the program's handling of it up to the question it asks.
    static void EndSessionUntilAsked(const std::string& question)
    {
        ASSERT_EQ(std::raise(SIGTERM), 0);
        EXPECT_TRUE(QTest::qWaitFor([&question] { return !question.empty(); }, 60000));
        test::ProcessEvents();
    }
    // The unit price of the PLU in the database file the program left.
    std::int32_t PriceLeftInDatabase() const
    {
        const test::TestMainFrame site;
        test::RegisterScaleDataTablesForTests();
        CPluDatabase stored;
        stored.CreateAllTables();
        if (!stored.Open(m_site.File("Varnel.pld")) || stored.GetPluTable() == nullptr) return -2;
        const auto* row = dynamic_cast<const CPluDefRec*>(stored.GetPluTable()->FindRecord(kPlu));
        return row == nullptr ? -1 : row->Get(PluCol::UnitPrice);
    }
};

TEST_F(SessionEndProgramTest, ACancelledEndKeepsTheProgramAsItWasAndItsWindowsStillAskAndClose)
{
    test::ModalAnswers modals;
    std::string atEnd;
    std::string atClose;
    bool runningAfterCancel = false;
    bool storedAfterCancel = true;
    bool editorClosed = false;
    std::int32_t savedPrice = 0;
    const test::OnMainWindowShown session([&](MainFrameWindow& window) {
        QWidget* editor = OpenUnsavedPlu(window);
        ASSERT_NE(editor, nullptr);
        Answer(modals, QMessageBox::Cancel, atEnd);
        EndSessionUntilAsked(atEnd);
        runningAfterCancel = window.isVisible() && window.findChild<QWidget*>("pluEditor") == editor;
        storedAfterCancel = StoredPlu(kPlu) != nullptr;

        // The editor's own Close asks again, on screen, and Yes keeps the PLU.
        Answer(modals, QMessageBox::Yes, atClose);
        Click(*editor, "1116");
        test::ProcessEvents();
        editorClosed = window.findChild<QWidget*>("pluEditor") == nullptr;
        const CPluDefRec* saved = StoredPlu(kPlu);
        savedPrice = saved == nullptr ? -1 : saved->Get(PluCol::UnitPrice);
        window.close();
    });
    const test::SessionGuard guard(120);
    ASSERT_EQ(RunProgram(m_site.File("Varnel.pld")), 0);

    EXPECT_EQ(atEnd, "Save changes?");
    EXPECT_TRUE(runningAfterCancel);
    EXPECT_FALSE(storedAfterCancel);
    EXPECT_EQ(atClose, "Save changes?");
    EXPECT_TRUE(editorClosed);
    EXPECT_EQ(savedPrice, 250);
}

TEST_F(SessionEndProgramTest, AnEndAnsweredYesSavesTheOpenPluAndEndsTheProgram)
{
    test::ModalAnswers modals;
    std::string atEnd;
    const test::OnMainWindowShown session([&](MainFrameWindow& window) {
        ASSERT_NE(OpenUnsavedPlu(window), nullptr);
        Answer(modals, QMessageBox::Yes, atEnd);
        EndSessionUntilAsked(atEnd);
    });
    const test::SessionGuard guard(120);
    ASSERT_EQ(RunProgram(m_site.File("Varnel.pld")), 0);

    EXPECT_EQ(atEnd, "Save changes?");
    EXPECT_EQ(PriceLeftInDatabase(), 250);
}

// The session ends while Operators (the site setup) or Price Zones (the general setup) is open with an
// entry added and not confirmed. The end saves the setup files at once, before the exit asks about the
// open PLU; Cancel there keeps the program running. Neither that save nor any later one holds the
// entry, which the list's Cancel dropped, and the list in memory is as it was.
TEST_F(SessionEndProgramTest, AnEndWhileASettingsListIsOpenSavesNothingOfItsUnconfirmedEdit)
{
    struct Case {
        const char* name;
        std::uint32_t command;
        const char* entryId;
        const char* file;
    };
    const Case cases[] = {
        {"Operators", Commands::kOperators, "operatorId", "SITESETUP.DEF"},
        {"Price Zones", Commands::kPriceZones, "zoneId", "GENSETUP.DEF"},
    };
    constexpr const char* kEdit = "Qzxj";  // an operator's name takes 4 characters
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = m_site.File(c.file);
        test::ModalAnswers modals;
        std::string atEnd;
        std::string fileAtEnd;
        std::string fileAfterList;
        const test::OnMainWindowShown session([&](MainFrameWindow& window) {
            ASSERT_NE(OpenUnsavedPlu(window), nullptr);
            modals.Expect([&](QWidget& list) {
                modals.Expect([&](QWidget& entry) {
                    QLineEdit* id = test::Child<QLineEdit>(entry, c.entryId);
                    id->selectAll();
                    QTest::keyClicks(id, "7");
                    QTest::keyClicks(test::Child<QLineEdit>(entry, "name"), kEdit);
                    Click(entry, "ok");
                });
                Click(list, "add");
                modals.Expect([&](QWidget& modal) {
                    fileAtEnd = test::ReadWholeFile(file);
                    auto* question = qobject_cast<QMessageBox*>(&modal);
                    ASSERT_NE(question, nullptr) << test::DescribeWindow(modal);
                    atEnd = question->text().toStdString();
                    question->button(QMessageBox::Cancel)->click();
                });
                EndSessionUntilAsked(atEnd);
            });
            RunCommand(window, c.command);
            test::ProcessEvents();
            fileAfterList = test::ReadWholeFile(file);

            Answer(modals, QMessageBox::No, atEnd);
            window.close();
        });
        const test::SessionGuard guard(120);
        ASSERT_EQ(RunProgram(m_site.File("Varnel.pld")), 0);

        EXPECT_EQ(atEnd, "Save changes?");
        ASSERT_FALSE(fileAtEnd.empty());
        EXPECT_EQ(fileAtEnd.find(kEdit), std::string::npos) << "saved at the end, before the list's Cancel";
        EXPECT_EQ(fileAfterList.find(kEdit), std::string::npos);
        EXPECT_EQ(test::ReadWholeFile(file).find(kEdit), std::string::npos);
    }
}

}  // namespace
}  // namespace varnel
