// The database import definitions' forms and commands: the list's rows, the settings' rules, the
// choice of a definition to run, and a schedule item's operation 4 picked and edited.
#include "app/MainFrame.h"
#include "app/MainFrameModel.h"
#include "support/FakeClock.h"
#include "support/RecordingPrompt.h"
#include "support/TempDir.h"
#include "support/TestMainFrame.h"
#include "tools/DbImport.h"
#include "tools/SchedItemForm.h"
#include "tools/SchedOpSite.h"
#include "tools/ScheduleItem.h"
#include "tools/ToolImportExport.h"

#include <gtest/gtest.h>

namespace varnel {
namespace {

class NoTextWindows final : public ITextExportWindows {
public:
    bool RunImportList(EditTextImportsForm&) override { return false; }
    bool RunExportList(EditTextExportsForm&) override { return false; }
    bool RunSelectExport(SelectTextExportForm&) override { return false; }
    bool RunSelectImport(SelectTextImportForm&) override { return false; }
};

// Closes the list with OK, and picks the definition of the row set (none: Cancel).
class RecordingDbWindows final : public IDbImportWindows {
public:
    bool RunDbImportList(EditDbImportSettingsForm& form) override
    {
        rows = form.GetRows();
        return true;
    }
    bool RunSelectDbImport(SelectDbImportForm& form) override
    {
        // With no row set this returns false at once, which the schedule test takes as Cancel;
        // otherwise the row is selected and Select's own answer is returned.
        if (!pick) return false;
        form.m_selection = *pick;
        return form.Select();
    }

    std::vector<std::string> rows;
    // The row index to select in the selection window, for example 1 for "Prices"; left empty, the
    // window cancels.
    std::optional<std::size_t> pick;
};

// Two definitions, "Head office" at index 0 and "Prices" at index 1, each with the connect string
// "DSN=" plus its name, so a pick of 1 and the expected "DSN=Prices" match.
class DbImportCommands : public ::testing::Test {
protected:
    DbImportCommands()
    {
        // Registered before the loop's DbImportsOf(frame) calls add the definitions to the list.
        RegisterDbImportList(frame);
        for (const char* name : {"Head office", "Prices"}) {
            auto definition = std::make_unique<CDbImport>();
            definition->m_name = name;
            definition->m_connect = std::string("DSN=") + name;
            DbImportsOf(frame).Add(std::move(definition));
        }
    }

    test::TempDir dir;
    test::FakeClock clock;
    test::RecordingPrompt prompt;
    // Members are constructed in declaration order, so dir and clock, which the frame takes,
    // already exist, and model is built from the frame after it.
    CMainFrame frame{dir.Path(), RealFileSystem(), clock};
    MainFrameModel model{frame};
    NoTextWindows textWindows;
    RecordingDbWindows dbWindows;
};

TEST_F(DbImportCommands, TheCommandsRunWhereTheirWindowsAreAndTheListShowsPaddedNames)
{
    // Built without the database windows, the commands do not run 32910 and 32911; given
    // &dbWindows, they do.
    EXPECT_FALSE(ToolImportExport(frame, textWindows).Runs(32910));
    EXPECT_FALSE(ToolImportExport(frame, textWindows).Runs(32911));
    ToolImportExport commands(frame, textWindows, &dbWindows);
    EXPECT_TRUE(commands.Runs(32910));
    EXPECT_TRUE(commands.Runs(32911));
    SettingsListChanges changes(frame.EventLog());
    EXPECT_TRUE(commands.EditDatabaseImportSettings(changes));
    // GetRows gives each name followed by trailing spaces, so the rows compare with that padding
    // included.
    EXPECT_EQ(dbWindows.rows, (std::vector<std::string>{"Head office                   ", "Prices                        "}));
}

TEST_F(DbImportCommands, AScheduleItemsOperationFourIsACopyOfThePickedDefinitionEditedInTheShortDialog)
{
    ToolImportExport commands(frame, textWindows, &dbWindows);
    SchedItemForm::Choosers choosers;
    // The form reaches the definitions only through this chooser, which hands the operation code
    // to PickScheduleOperation.
    choosers.pickDefinition = [&commands](int code) { return commands.PickScheduleOperation(code); };
    const CScheduleItem item(COleDateTime{46000.0, DateTimeStatus::Valid});
    SchedItemForm form(item, frame, choosers);

    // Cancel picks nothing.
    ASSERT_TRUE(form.ChooseOperation(4));
    // ChooseOperation still returns true on Cancel, but the operation code stays -1.
    EXPECT_EQ(form.GetOperationCode(), -1);
    // Row 1 is "Prices", so the description then shows that name.
    dbWindows.pick = 1;
    ASSERT_TRUE(form.ChooseOperation(4));
    EXPECT_EQ(form.GetOperationCode(), 4);
    EXPECT_EQ(form.GetDescription(), "DB Import: Prices");
    EXPECT_TRUE(form.IsOperationSettingsEnabled());

    // Its settings open in the short dialog, without the name; the list's definition stays.
    SchedOpSite site{frame, model, nullptr, {}, {}, {}};
    std::vector<bool> named;
    // Records whether the dialog shows the name, then changes the connect string and the coupons
    // switch and accepts; one entry in named means the dialog opened once.
    site.runDbImportSettings = [&named](DbImportSettingsForm& settings) {
        named.push_back(settings.IsNamed());
        settings.m_connect = "DSN=Night";
        settings.m_coupons = true;
        return settings.Accept();
    };
    // The site is in force while scope lives, so both EditOperationSettings and the later Edit
    // reach this callback.
    const SchedOpSiteScope scope(site);
    form.EditOperationSettings();
    EXPECT_EQ(named, std::vector<bool>{false});
    // The list's own definition keeps its connect string: the edit went to the item's copy.
    EXPECT_EQ(DbImportsOf(frame).GetAt(1).m_connect, "DSN=Prices");
    // A second pick copies "Prices" again; its Edit runs the same callback, so this copy gets
    // "DSN=Night" and coupons 1 while the name stays.
    auto picked = commands.PickScheduleOperation(4);
    ASSERT_NE(picked, nullptr);
    ASSERT_TRUE(picked->Edit());
    const auto& edited = dynamic_cast<const CDbImport&>(*picked);
    EXPECT_EQ(edited.m_name, "Prices");
    EXPECT_EQ(edited.m_connect, "DSN=Night");
    EXPECT_EQ(edited.m_importCoupons, 1);
}

TEST(DbImportSettingsFormTest, EachSourcesControlsAreOnWhileItIsChosenAndMdbAsksForAFileAtOnce)
{
    test::RecordingPrompt prompt;
    test::TempDir dir;
    CDbImport definition;
    definition.m_connect = "DSN=Host";
    const test::TestMainFrame rights;
    DbImportSettingsForm form(definition, false, {rights, CharRule{}, nullptr});
    // The definition starts on the ODBC source: only the connect control is on, and the file shows
    // the placeholder text.
    EXPECT_TRUE(form.IsConnectEnabled());
    EXPECT_FALSE(form.IsFileEnabled());
    EXPECT_EQ(form.GetFileText(), "<No file specified>");

    // Cancelled: the file source is chosen, with no file yet.
    form.ChooseFileSource();
    EXPECT_FALSE(form.IsConnectEnabled());
    EXPECT_TRUE(form.IsFileEnabled());
    // One request so far: choosing the file source with no file asks at once, and with no name
    // queued the prompt cancels it.
    EXPECT_EQ(prompt.m_fileRequests.size(), 1u);
    // The queued name answers the next file request, the second one.
    prompt.QueueSaveName(dir.File("prices.mdb"));
    EXPECT_TRUE(form.ChooseFile());
    form.ChooseOdbcSource();
    form.ChooseFileSource();  // a file is there: nothing is asked
    EXPECT_EQ(prompt.m_fileRequests.size(), 2u);
    ASSERT_TRUE(form.Accept());
    // m_useOdbc 0 marks the file source as the chosen one.
    EXPECT_EQ(form.GetResult().m_useOdbc, 0);
    EXPECT_EQ(form.GetResult().m_mdbFile, dir.File("prices.mdb"));
    EXPECT_EQ(form.GetResult().m_connect, "DSN=Host") << "the other source's setting is kept";
}

}  // namespace
}  // namespace varnel
