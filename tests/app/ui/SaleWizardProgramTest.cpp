// The program as a store user sets up a sale: vrn3's own start-up in a fresh site on a new database,
// offscreen, where the user makes a PLU, opens "Sale &Wizard..." from the Tools menu, adds a sale in
// the sale list, names it, picks its PLU in the real "Select PLU", sets its sale price, finishes the
// wizard and starts the sale at once from the list.
#include "app/Vrn3Doc.h"
#include "app/ui/CommandTable.h"
#include "app/ui/SaleWizardCommandWindow.h"
#include "support/ui/GuiTest.h"
#include "ui/ProgramSession.h"

#include <QLabel>
#include <QMessageBox>
#include <QTreeWidget>

namespace varnel {
namespace {

class SaleWizardProgramTest : public test::ProgramTest {};

TEST_F(SaleWizardProgramTest, ASaleIsMadeFromTheToolsMenuAndStartedFromTheList)
{
    QStringList row;
    std::string started;
    std::int32_t salePrice = -1;
    test::ModalAnswers modals;
    const test::OnMainWindowShown session([&](MainFrameWindow& window) {
        AddPluFromList(window, "123", "2.50");

        modals.Expect([&](QWidget& list) {
            EXPECT_EQ(list.objectName(), "saleListDialog");
            Click(list, "122");
            const QTreeWidgetItem* item = test::Child<QTreeWidget>(list, "1009")->topLevelItem(0);
            for (int column = 0; item != nullptr && column < item->columnCount(); ++column) row << item->text(column);
            Click(list, "1061");
            Click(list, "1");
        });
        modals.Expect([](QWidget& wizard) {
            TypeInto(wizard, "1441", "Banana Week");
            Click(wizard, "next");
            test::ProcessEvents();  // the picker and "Set Sale Price" open once page 2 shows
            Click(wizard, "next");
            Click(wizard, "finish");
        });
        modals.Expect([](QWidget& picker) {
            EXPECT_EQ(picker.objectName(), "selectPluDialog");
            Click(picker, "1");
        });
        modals.Expect([](QWidget& price) {
            EXPECT_EQ(test::Child<QLabel>(price, "103")->text(), "123");
            EXPECT_EQ(test::Child<QLabel>(price, "1439")->text(), "2.50");
            TypeInto(price, "1076", "1.99");
            Click(price, "ok");
        });
        modals.Expect([&started](QWidget& modal) {
            auto* message = qobject_cast<QMessageBox*>(&modal);
            ASSERT_NE(message, nullptr);
            started = message->text().toStdString();
            message->button(QMessageBox::Ok)->click();
        });
        window.Commands().UpdateActions();
        ASSERT_TRUE(window.Commands().Action(Commands::kSaleWizard)->isEnabled());
        window.Commands().Action(Commands::kSaleWizard)->trigger();
        salePrice = StoredPlu(123) == nullptr ? -1 : StoredPlu(123)->Get(PluCol::UnitPrice);
        window.close();
    });
    const test::SessionGuard guard(120);
    ASSERT_EQ(RunProgram(m_site.File("Varnel.pld")), 0);

    ASSERT_EQ(row.size(), 5);
    EXPECT_EQ(row[0], "Banana Week");
    EXPECT_EQ(row[1], "None");
    EXPECT_EQ(row[2], "");  // no timer starts it, and it has not run
    EXPECT_EQ(row[3], "");
    EXPECT_EQ(row[4], "");
    // The sale never had a timer, so none is said to be deleted.
    EXPECT_EQ(started, "Sale started OK. Price changes have been sent to the scales.");
    EXPECT_EQ(salePrice, 199);
}

}  // namespace
}  // namespace varnel
