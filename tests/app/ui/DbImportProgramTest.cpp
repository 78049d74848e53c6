// The program as a store user takes PLUs from the head office's database file: vrn3's own start-up
// in a fresh site, offscreen, where the user adds a definition in "Edit Database Import Settings"
// (Tools > Data&base Import), chooses the file in the real Open dialog, and runs it from "Import from
// &Database..."; a row whose price the file leaves empty (NULL) is skipped, and the closing message
// says so.
#include "app/ui/CommandTable.h"
#include "support/ui/GuiTest.h"
#include "tools/DbImportSourceFile.h"
#include "ui/ProgramSession.h"

#include <QListWidget>
#include <QMessageBox>
#include <QRadioButton>

namespace varnel {
namespace {

class DbImportProgramTest : public test::ProgramTest {};

TEST_F(DbImportProgramTest, ADefinitionIsMadeFromTheToolsMenuAndItsFilesPlusAreImported)
{
    const std::string source = m_site.File("headoffice.mdb");
    {
        test::SourceFile file(source);
        file.AddPlu(42, {{"UnitPrice", "199"}, {"Name", "'Apples'"}});
        file.AddPlu(43, {{"UnitPrice", "349"}, {"DescLine0", "'Pears'"}});
        file.AddPlu(44, {{"UnitPrice", "NULL"}, {"Name", "'Plums'"}});
    }
    std::string closing;
    std::int32_t price = -1;
    std::string unnamed;
    bool nullPriceStored = true;
    QString row;
    test::ModalAnswers modals;
    const test::OnMainWindowShown session([&](MainFrameWindow& window) {
        modals.Expect([&](QWidget& list) {
            EXPECT_EQ(list.objectName(), "editDbImportSettingsDialog");
            Click(list, "add");
            row = test::Child<QListWidget>(list, "list")->item(0)->text();
            Click(list, "ok");
        });
        modals.Expect([](QWidget& settings) {
            TypeInto(settings, "1004", "Head office");
            test::Child<QRadioButton>(settings, "1454")->click();  // asks for the file at once
            Click(settings, "ok");
        });
        modals.Expect(ChooseFile(source));
        window.Commands().UpdateActions();
        ASSERT_TRUE(window.Commands().Action(32911)->isEnabled());
        window.Commands().Action(32911)->trigger();

        modals.Expect([](QWidget& select) {
            EXPECT_EQ(select.windowTitle(), "Select Database Import");
            Click(select, "select");
        });
        modals.Expect([&closing](QWidget& modal) {
            auto* message = qobject_cast<QMessageBox*>(&modal);
            ASSERT_NE(message, nullptr);
            closing = message->text().toStdString();
            message->button(QMessageBox::Ok)->click();
        });
        window.Commands().UpdateActions();
        ASSERT_TRUE(window.Commands().Action(32910)->isEnabled());
        window.Commands().Action(32910)->trigger();
        price = StoredPlu(42) == nullptr ? -1 : StoredPlu(42)->Get(PluCol::UnitPrice);
        unnamed = StoredPlu(43) == nullptr ? "<none>" : std::string(StoredPlu(43)->Get(PluCol::Name));
        nullPriceStored = StoredPlu(44) != nullptr;
        window.close();
    });
    const test::SessionGuard guard(120);
    ASSERT_EQ(RunProgram(m_site.File("Varnel.pld")), 0);

    EXPECT_EQ(row.trimmed(), "Head office");
    EXPECT_EQ(closing, "Data import completed.\n\nDatabase import: 1 rows of \"Plus\" were not imported: a value they "
                       "would store is empty (NULL) in the source; the first was row 3, column \"UnitPrice\".");
    EXPECT_EQ(price, 199);
    EXPECT_EQ(unnamed, "Pears");
    EXPECT_FALSE(nullPriceStored);
    // The definition was kept in the general setup.
    EXPECT_NE(test::ReadWholeFile(m_site.File("GENSETUP.DEF")).find(source), std::string::npos);
}

}  // namespace
}  // namespace varnel
