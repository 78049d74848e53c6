// The program as a store user first meets it: vrn3's own start-up (CVrn3App, as main() runs it) in a
// fresh site on a new database, offscreen, where a user creates a PLU in the PLU list window, edits it,
// reprices it and deletes it through the window's buttons, the PLU edit window, the "PLU" menu's
// price dialog and the question before the delete; then ends the program from its main window. The
// list window's size the user left it at comes back at the next start.
#include "app/Vrn3Doc.h"
#include "app/ui/ChildFrameWindows.h"
#include "app/ui/CommandTable.h"
#include "app/ui/Vrn3View.h"
#include "db/plu/PluDatabase.h"
#include "db/plu/PluDefTb.h"
#include "db/site/MainFrame.h"
#include "support/ScaleDataRegistration.h"
#include "support/TempDir.h"
#include "support/TestMainFrame.h"
#include "platform/Profile.h"
#include "support/ui/GuiTest.h"
#include "ui/ProgramSession.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <filesystem>
#include <utility>

namespace varnel {
namespace {

class PluListProgramTest : public test::ProgramTest {
protected:
    static std::int32_t StoredPrice(std::uint32_t plu)
    {
        const CPluDefRec* row = StoredPlu(plu);
        return row == nullptr ? -1 : row->Get(PluCol::UnitPrice);
    }

    // The PLU list size the last run left in the profile.
    void SaveSearchSize(const char* size)
    {
        CProfile(RealFileSystem(), m_site.File("Varnel.ini")).WriteProfileString("Window size", "SearchRect", size);
    }
    std::string SavedSearchSize() const
    {
        return CProfile(RealFileSystem(), m_site.File("Varnel.ini")).GetProfileString("Window size", "SearchRect");
    }
    using Size = std::pair<int, int>;

    // A run of the program on the database: the size its PLU list window opened at.
    Size PluListSizeOfARun(const std::string& database)
    {
        Size opened;
        const test::OnMainWindowShown session([&opened](MainFrameWindow& window) {
            const auto* list = window.findChild<CChildFrame*>("pluListFrame");
            ASSERT_NE(list, nullptr);
            opened = {list->NormalSize().width(), list->NormalSize().height()};
            window.close();
        });
        const test::SessionGuard guard(120);
        EXPECT_EQ(RunProgram(database), 0);
        return opened;
    }
};

TEST_F(PluListProgramTest, AUserCreatesEditsRepricesAndDeletesAPluInTheListWindow)
{
    const std::string database = m_site.File("Varnel.pld");
    std::vector<std::int32_t> prices;
    bool existedBeforeDelete = false;
    bool goneAfterDelete = false;
    std::string deleteQuestion;
    test::ModalAnswers modals;
    const test::OnMainWindowShown session([&](MainFrameWindow& window) {
        const auto* view = window.findChild<CVrn3View*>("vrn3View");
        ASSERT_NE(view, nullptr);

        // New: a free number typed in the list opens the PLU edit window on it.
        TypeInto(*view, "103", "123");
        Click(*view, "122");
        SavePrice(window, "2.50");
        prices.push_back(StoredPrice(123));

        // Edit: the PLU found by its number, opened with the Edit button; then the edit window closes.
        TypeInto(*view, "103", "123");
        Click(*view, "1006");
        SavePrice(window, "3.00");
        prices.push_back(StoredPrice(123));
        Click(*window.findChild<QWidget*>("pluEditor"), "1116");
        test::ProcessEvents();

        // Reprice: "&Price Changes" on the current PLU.
        TypeInto(*view, "103", "123");
        modals.Expect([](QWidget& modal) {
            EXPECT_EQ(modal.objectName(), "changePriceDialog");
            TypeInto(modal, "1076", "4.25");
            Click(modal, "ok");
        });
        window.Commands().UpdateActions();
        window.Commands().Action(32781)->trigger();
        prices.push_back(StoredPrice(123));

        // Delete: the Delete button, after its question.
        existedBeforeDelete = StoredPlu(123) != nullptr;
        modals.Expect([&deleteQuestion](QWidget& modal) {
            auto* question = qobject_cast<QMessageBox*>(&modal);
            ASSERT_NE(question, nullptr);
            deleteQuestion = question->text().toStdString();
            question->button(QMessageBox::Yes)->click();
        });
        Click(*view, "1003");
        goneAfterDelete = StoredPlu(123) == nullptr;
        window.close();
    });
    const test::SessionGuard guard(120);
    ASSERT_EQ(RunProgram(database), 0);

    EXPECT_EQ(prices, (std::vector<std::int32_t>{250, 300, 425}));
    EXPECT_TRUE(existedBeforeDelete);
    EXPECT_EQ(deleteQuestion, "Delete selected PLU?");
    EXPECT_TRUE(goneAfterDelete);
    // What the program left in its database file, read under a frame of the test's (the program's
    // frame, which its tables were registered with, is gone).
    const test::TestMainFrame site;
    test::RegisterScaleDataTablesForTests();
    CPluDatabase stored;
    stored.CreateAllTables();
    ASSERT_TRUE(stored.Open(database));
    ASSERT_NE(stored.GetPluTable(), nullptr);
    EXPECT_EQ(stored.GetPluTable()->GetRecordCount(), 0u);
}

// The size the user gave the PLU list window comes back at the next start where it is larger than the
// window's form; a smaller one leaves the form's size. A run without the list keeps the size saved.
TEST_F(PluListProgramTest, ThePluListWindowOpensAtTheSizeItWasLeftWhenThatIsLarger)
{
    const std::string database = m_site.File("Varnel.pld");
    const auto [formWidth, formHeight] = PluListSizeOfARun(database);
    ASSERT_GT(formWidth, 100);
    ASSERT_LT(formWidth, 900);
    ASSERT_GT(formHeight, 100);
    ASSERT_LT(formHeight, 600);

    const struct {
        const char* saved;
        Size opened;  // kept in the profile afterwards
    } cases[] = {
        {"0900 0600", {900, 600}},
        {"0100 0100", {formWidth, formHeight}},
        {"0900 0100", {900, formHeight}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.saved);
        SaveSearchSize(c.saved);
        EXPECT_EQ(PluListSizeOfARun(database), c.opened);
        EXPECT_EQ(SavedSearchSize(), QString::asprintf("%04d %04d", c.opened.first, c.opened.second).toStdString());
    }

    // Without a database there is no PLU list window.
    SaveSearchSize("0900 0600");
    std::filesystem::remove(database);
    CProfile(RealFileSystem(), m_site.File("Varnel.ini")).WriteProfileString("General", "DbFile", "");
    bool listShown = true;
    const test::OnMainWindowShown session([&listShown](MainFrameWindow& window) {
        listShown = window.findChild<CChildFrame*>("pluListFrame") != nullptr;
        window.close();
    });
    const test::SessionGuard guard(120);
    ASSERT_EQ(RunProgram(), 0);
    EXPECT_FALSE(listShown);
    EXPECT_EQ(SavedSearchSize(), "0900 0600");
}

}  // namespace
}  // namespace varnel
