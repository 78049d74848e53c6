// The database a start opens, in the real program offscreen: one it cannot open (another copy holds
// it, or its version is not one this program reads) is refused with the same words as at any other
// open, once the database read ahead of the window is taken up, and the program goes on without a
// database; one that is not there is named to the user with what to do.
#include "AutomationSite.h"
#include "app/MainFrame.h"
#include "app/Vrn3Doc.h"
#include "settings/MasterScale.h"
#include "support/TempDir.h"
#include "ui/ProgramSession.h"

#include <QMessageBox>

#include <memory>
#include <string>
#include <vector>

namespace varnel::test {
namespace {

class StartOpenProgramTest : public ProgramTest {
protected:
    // What one start showed: the message boxes' texts, and whether a database was open once the main
    // window showed.
    struct Seen {
        std::vector<std::string> messages;
        bool windowShown = false;
        bool databaseOpen = false;
    };

    // A start with these words, each message box answered OK; `expectedMessages` of them are expected.
    Seen Start(std::vector<std::string> words, std::size_t expectedMessages,
               const std::function<void()>& work = {})
    {
        Seen seen;
        ModalAnswers modals;
        for (std::size_t message = 0; message < expectedMessages; ++message) {
            modals.Expect([&seen](QWidget& modal) {
                auto* box = qobject_cast<QMessageBox*>(&modal);
                ASSERT_NE(box, nullptr) << DescribeWindow(modal);
                seen.messages.push_back(box->text().toStdString());
                box->button(QMessageBox::Ok)->click();
            });
        }
        const OnMainWindowShown session([&](MainFrameWindow& window) {
            seen.windowShown = true;
            const auto* document = dynamic_cast<const CVrn3Doc*>(GetMainFrame()->GetDocument());
            seen.databaseOpen = document != nullptr && document->IsDatabaseOpen();
            if (work) work();
            window.close();
        });
        const SessionGuard guard(120);
        // The session's guard runs on the window's thread, which a start that waits on itself never
        // gives back.
        const StuckProgramGuard stuck(180);
        EXPECT_EQ(RunProgramWith(std::move(words)), 0);
        return seen;
    }
};

TEST_F(StartOpenProgramTest, ADatabaseItCannotOpenIsRefusedAsAtAnyOpenAndTheProgramGoesOnWithoutOne)
{
    const std::string held = m_site.File("Held.pld");
    MakePluDatabase(held, {1}, SystemClock());
    // Another copy of Varnel, a sale's timer or a script holds the database.
    const Result<std::unique_ptr<IFile>> holder = RealFileSystem().Open(held, FileAccess::ReadWrite, FileShare::DenyWrite);
    ASSERT_TRUE(holder);
    const std::string unknown = m_site.File("Unknown.pld");
    WriteWholeFile(unknown, std::string("\xe7\x03", 2));  // version 999

    struct Case {
        std::string database;
        std::string reason;
    };
    for (const Case& refused : {Case{held, "\"" + held + "\" is in use by another program"},
                                Case{unknown, "Unsupported file version"}}) {
        SCOPED_TRACE(refused.database);
        const std::string before = ReadWholeFile(refused.database);
        const Seen seen = Start({refused.database}, 1);
        EXPECT_TRUE(seen.windowShown);
        EXPECT_FALSE(seen.databaseOpen);
        ASSERT_EQ(seen.messages.size(), 1u);
        EXPECT_NE(seen.messages[0].find(refused.reason), std::string::npos) << seen.messages[0];
        EXPECT_EQ(ReadWholeFile(refused.database), before);
    }
}

// The current department's database was moved away since the last run: the user learns which file is
// missing and what to do, and the frame opens with no database.
TEST_F(StartOpenProgramTest, AMissingDepartmentDatabaseIsNamedWithWhatToDo)
{
    const std::string deli = m_site.File("deli.pld");
    (void)Start({}, 0, [&deli] {
        auto& frame = dynamic_cast<CMainFrame&>(*GetMainFrame());
        auto department = std::make_unique<CMasterScale>();
        department->m_id = 1;
        department->m_name = "Deli";
        department->m_database = deli;
        frame.Departments().Add(std::move(department));
        frame.Departments().SetCurrent(1);
    });
    ASSERT_FALSE(std::filesystem::exists(deli));

    const Seen seen = Start({}, 1);
    EXPECT_TRUE(seen.windowShown);
    EXPECT_FALSE(seen.databaseOpen);
    ASSERT_EQ(seen.messages.size(), 1u);
    const std::string& message = seen.messages[0];
    EXPECT_NE(message.find("\"" + deli + "\""), std::string::npos) << message;
    EXPECT_NE(message.find("\"Deli\""), std::string::npos) << message;
    EXPECT_NE(message.find("Open Department"), std::string::npos) << message;
}

}  // namespace
}  // namespace varnel::test
