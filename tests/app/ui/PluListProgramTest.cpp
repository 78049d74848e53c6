// The program as a store user first meets it: vrn3's own start-up (CVrn3App, as main() runs it) in a
// fresh site on a new database, offscreen, where a user creates a PLU in the PLU list window, edits it,
// reprices it and deletes it through the window's buttons, the PLU edit window, the "PLU" menu's
// price dialog and the question before the delete; then ends the program from its main window.
#include "app/Vrn3Doc.h"
#include "app/ui/CommandTable.h"
#include "app/ui/Vrn3View.h"
#include "db/plu/PluDatabase.h"
#include "db/plu/PluDefTb.h"
#include "db/site/MainFrame.h"
#include "support/ScaleDataRegistration.h"
#include "support/TempDir.h"
#include "support/TestMainFrame.h"
#include "support/ui/GuiTest.h"
#include "ui/ProgramSession.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTest>

namespace varnel {
namespace {

class PluListProgramTest : public test::ProgramTest {
protected:
    static std::int32_t StoredPrice(std::uint32_t plu)
    {
        const CPluDefRec* row = StoredPlu(plu);
        return row == nullptr ? -1 : row->Get(PluCol::UnitPrice);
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

}  // namespace
}  // namespace varnel
