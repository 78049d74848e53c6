// The program as a store user takes PLUs from the head office's "HPLU" host file: vrn3's own start-up
// in a fresh site, offscreen, where the user turns on "Support Kauri Auckland host importing?" in
// "Edit Host Interface Settings", brings the file in with "Import &Host Data" and then its prices with
// "Import Current Prices", choosing each file in the real Open dialog.
#include "app/SetupCommands.h"
#include "app/ui/CommandTable.h"
#include "support/ui/GuiTest.h"
#include "ui/ProgramSession.h"

#include <QCheckBox>
#include <QMessageBox>

#include <string>

namespace varnel {
namespace {

constexpr std::uint32_t kImportHostData = 32861;
constexpr std::uint32_t kImportCurrentPrices = 32909;

// A line of `length` blanks with the texts at their offsets.
std::string Fixed(std::size_t length, std::initializer_list<std::pair<std::size_t, std::string>> fields)
{
    std::string line(length, ' ');
    for (const auto& [offset, text] : fields) line.replace(offset, text.size(), text);
    return line;
}

class HostImportProgramTest : public test::ProgramTest {
protected:
    // Chooses the file in the Open dialog, then reads and closes the message that ends the run.
    void ChooseFileThenNoteTheOutcome(const std::string& file, std::string& outcome)
    {
        modals.Expect(ChooseFile(file));
        modals.Expect([&outcome](QWidget& modal) {
            auto* message = qobject_cast<QMessageBox*>(&modal);
            ASSERT_NE(message, nullptr);
            outcome = message->text().toStdString();
            message->button(QMessageBox::Ok)->click();
        });
    }

    test::ModalAnswers modals;
};

TEST_F(HostImportProgramTest, TheHostFileAndItsPricesComeInThroughTheMenus)
{
    const std::string hostFile = m_site.File("head office.plu");
    test::WriteWholeFile(hostFile, "HPLU 2026\r\n" +
                                       Fixed(110, {{0, "P"}, {1, "000123"}, {7, "LAMB CHOPS"}, {65, "000"},
                                                   {101, "000899"}}) +
                                       "\r\n" + Fixed(13, {{0, "N"}, {1, "000123"}, {7, "01"}}) +
                                       "Lamb loin chops\r\n" + Fixed(13, {{0, "I"}, {1, "000123"}}) +
                                       "Lamb 100%\r\n");
    const std::string priceFile = m_site.File("prices.csv");
    test::WriteWholeFile(priceFile, "123,9.49\r\n");

    std::string imported;
    std::string priced;
    std::int32_t importedPrice = -1;
    std::string description;
    std::int32_t newPrice = -1;
    const test::OnMainWindowShown session([&](MainFrameWindow& window) {
        modals.Expect([](QWidget& settings) {
            EXPECT_EQ(settings.objectName(), "hostInterfaceDialog");
            test::Child<QCheckBox>(settings, "kauriAuckland")->setChecked(true);
            Click(settings, "ok");
        });
        RunCommand(window, Commands::kHostInterface);

        ChooseFileThenNoteTheOutcome(hostFile, imported);
        RunCommand(window, kImportHostData);
        if (const CPluDefRec* plu = StoredPlu(123)) {
            importedPrice = plu->Get(PluCol::UnitPrice);
            description = std::string(plu->GetDesc());
        }

        ChooseFileThenNoteTheOutcome(priceFile, priced);
        RunCommand(window, kImportCurrentPrices);
        newPrice = StoredPlu(123) == nullptr ? -1 : StoredPlu(123)->Get(PluCol::UnitPrice);
        window.close();
    });
    const test::SessionGuard guard(120);
    ASSERT_EQ(RunProgram(m_site.File("Varnel.pld")), 0);

    EXPECT_EQ(imported, "Data import completed.");
    EXPECT_EQ(importedPrice, 899);
    EXPECT_NE(description.find("Lamb loin chops"), std::string::npos) << description;
    EXPECT_NE(description.find("Lamb 100%"), std::string::npos) << description;
    EXPECT_EQ(priced, "Data import completed.");
    EXPECT_EQ(newPrice, 949);
}

}  // namespace
}  // namespace varnel
