// The files a PLU change goes to besides the database, in the real program offscreen: the POS update
// file chosen in "Edit Host Interface Settings", which keeps taking the changes once the program has
// started again, and the PLU update log switched on in the Options sheet, which takes a line for each
// save of the PLU edit window and each price change of "Change Prices".
#include "app/PluListViewForm.h"
#include "app/SetupCommands.h"
#include "support/TempDir.h"
#include "ui/ProgramSession.h"

#include <QCheckBox>
#include <QMessageBox>
#include <QTabWidget>

#include <string>
#include <string_view>
#include <vector>

namespace varnel::test {
namespace {

class PluChangeFilesProgramTest : public ProgramTest {
protected:
    // The lines of a file, each without its CR LF; a last line without one is a failure.
    static std::vector<std::string> Lines(const std::string& path)
    {
        std::vector<std::string> lines;
        const std::string text = ReadWholeFile(path);
        for (std::size_t start = 0; start < text.size();) {
            const std::size_t end = text.find("\r\n", start);
            EXPECT_NE(end, std::string::npos) << "a line without CR LF: " << text.substr(start);
            if (end == std::string::npos) break;
            lines.push_back(text.substr(start, end - start));
            start = end + 2;
        }
        return lines;
    }

    // The tab-separated columns of a log line.
    static std::vector<std::string> Columns(std::string_view line)
    {
        std::vector<std::string> columns;
        for (std::size_t start = 0;;) {
            const std::size_t tab = line.find('\t', start);
            columns.emplace_back(line.substr(start, tab - start));
            if (tab == std::string_view::npos) return columns;
            start = tab + 1;
        }
    }

    ModalAnswers m_modals;
};

TEST_F(PluChangeFilesProgramTest, ThePosUpdateFileTakesEveryPluChangeAlsoAfterTheProgramStartsAgain)
{
    const std::string database = m_site.File("Varnel.pld");
    const std::string posFile = m_site.File("posupdate.txt");
    const OnMainWindowShown firstRun([&](MainFrameWindow& window) {
        m_modals.Expect([&](QWidget& dialog) {
            EXPECT_EQ(dialog.objectName(), "hostInterfaceDialog");
            Child<QCheckBox>(dialog, "posUpdateOutput")->setChecked(true);
            m_modals.Expect(ChooseFile(posFile));
            Click(dialog, "select");
            Click(dialog, "ok");
        });
        RunCommand(window, Commands::kHostInterface);
        AddPluFromList(window, "123", "2.50");
        window.close();
    });
    {
        const SessionGuard guard(120);
        ASSERT_EQ(RunProgram(database), 0);
    }
    ASSERT_EQ(Lines(posFile).size(), 1u);

    // Started again, the program reads the settings its exit saved.
    const OnMainWindowShown secondRun([&](MainFrameWindow& window) {
        EditPriceFromList(window, "123", "3.00");
        window.close();
    });
    {
        const SessionGuard guard(120);
        ASSERT_EQ(RunProgram(database), 0);
    }
    const std::vector<std::string> lines = Lines(posFile);
    ASSERT_EQ(lines.size(), 2u);
    // Number, name, blanks, then the price in six digits, the group and the change: new, then changed.
    for (const std::string& line : lines) EXPECT_EQ(line.substr(0, 6), "123   ");
    EXPECT_EQ(lines[0].substr(36, 6), "000250");
    EXPECT_EQ(lines[0][45], 'N');
    EXPECT_EQ(lines[1].substr(36, 6), "000300");
    EXPECT_EQ(lines[1][45], 'C');
}

// "Enable logging" is the event log's switch: it stays off here, and the PLU update log still takes
// its lines.
TEST_F(PluChangeFilesProgramTest, EverySaveAndPriceChangeOfAPluGoesToThePluUpdateLog)
{
    const std::string log = m_site.File("pluupdates.txt");
    const OnMainWindowShown session([&](MainFrameWindow& window) {
        m_modals.Expect([&](QWidget& sheet) {
            EXPECT_EQ(sheet.objectName(), "optionsSheet");
            auto* pages = Child<QTabWidget>(sheet, "pages");
            for (int i = 0; i < pages->count(); ++i)
                if (pages->tabText(i) == "Custom Logs #1") pages->setCurrentIndex(i);
            // Switched on without a file, the log asks for one.
            m_modals.Expect(ChooseFile(log));
            // Near the left edge: the box is stretched across its page and takes clicks on its box and text.
            auto* logPluUpdates = Child<QCheckBox>(sheet, "logPluUpdates");
            QTest::mouseClick(logPluUpdates, Qt::LeftButton, {}, QPoint(8, logPluUpdates->height() / 2));
            m_modals.Expect([](QWidget& message) {
                auto* box = qobject_cast<QMessageBox*>(&message);
                ASSERT_NE(box, nullptr) << DescribeWindow(message);
                box->button(QMessageBox::Ok)->click();
            });
            Click(sheet, "ok");
        });
        RunCommand(window, Commands::kOptions);

        AddPluFromList(window, "123", "2.50");
        EditPriceFromList(window, "123", "3.00");
        const auto* view = window.findChild<QWidget*>("vrn3View");
        ASSERT_NE(view, nullptr);
        TypeInto(*view, "103", "123");
        m_modals.Expect([](QWidget& dialog) {
            EXPECT_EQ(dialog.objectName(), "changePriceDialog");
            TypeInto(dialog, "1076", "4.25");
            Click(dialog, "ok");
        });
        RunCommand(window, PluCommand::kPriceChanges);
        window.close();
    });
    const SessionGuard guard(120);
    ASSERT_EQ(RunProgram(m_site.File("Varnel.pld")), 0);

    const std::vector<std::string> lines = Lines(log);
    ASSERT_EQ(lines.size(), 4u);
    // "Date" as wide as the dates below it, then the columns' titles.
    EXPECT_EQ(lines[0], "Date               \t     PLU\tUnitPrice\tSalesMode\tShelfLife\tDescription");
    const char* const prices[] = {"      250", "      300", "      425"};
    for (std::size_t i = 0; i < 3; ++i) {
        const std::vector<std::string> columns = Columns(lines[i + 1]);
        ASSERT_EQ(columns.size(), 6u) << lines[i + 1];
        EXPECT_EQ(columns[0].size(), 19u) << columns[0];
        EXPECT_EQ(columns[1], "     123");
        EXPECT_EQ(columns[2], prices[i]);
    }
}

}  // namespace
}  // namespace varnel::test
