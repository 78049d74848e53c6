// The files a PLU change goes to besides the database, in the real program offscreen: the POS update
// file chosen in "Edit Host Interface Settings", which keeps taking the changes once the program has
// started again.
#include "app/PluListViewForm.h"
#include "app/SetupCommands.h"
#include "support/TempDir.h"
#include "ui/ProgramSession.h"

#include <QCheckBox>

#include <string>
#include <vector>

namespace varnel::test {
namespace {

class PluChangeFilesProgramTest : public ProgramTest {
protected:
    // The PLU in the PLU list window, opened with Edit, given the price and saved; the edit window
    // closed again.
    static void EditPrice(const MainFrameWindow& window, const char* number, const char* price)
    {
        const auto* view = window.findChild<QWidget*>("vrn3View");
        ASSERT_NE(view, nullptr);
        TypeInto(*view, "103", number);
        Click(*view, "1006");
        SavePrice(window, price);
        Click(*window.findChild<QWidget*>("pluEditor"), "1116");
        ProcessEvents();
    }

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
        EditPrice(window, "123", "3.00");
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

}  // namespace
}  // namespace varnel::test
