// The text import dialogs' models: the definition list, the settings dialog and the choice of a
// definition to run or to keep in an operation, with dialogs that run scripted steps.
#include "SettingsListSite.h"
#include "app/MainFrame.h"
#include "support/FakeClock.h"
#include "support/RecordingPrompt.h"
#include "support/TempDir.h"
#include "tools/SelectTextImportForm.h"
#include "tools/TextDefinitionLists.h"
#include "tools/ToolImportExport.h"

#include <gtest/gtest.h>

namespace varnel {
namespace {

using Entries = test::ScriptedEntries<TextImportSettingsForm>;

// Stands in for the settings dialog: each time the form would be shown, the next queued step edits
// it and its return value becomes the dialog's answer. When nothing is queued, the list test below
// expects Add to leave the list unchanged.
class ScriptedSettings final : public ITextImportSettingsUi {
public:
    bool RunSettings(TextImportSettingsForm& form) override { return entries.Run(form); }
    Entries entries;
};

// The fixture is also a SettingsListSite, so it has the frame, the change set, the prompt, the
// shown messages and the log that the forms write to.
class TextImportForms : public ::testing::Test, public test::SettingsListSite {
protected:
    // The offered types are 2, 4, 12 and 14, and the form's type rows follow that order. Row 3 is
    // therefore file type 14 and row 1 is file type 4, as the checks below confirm.
    TextImportSettingsForm::Site Site(bool oldDescLines = false)
    {
        return {m_frame, CharRule{}, {2, 4, 12, 14}, oldDescLines};
    }
    // Returned by unique_ptr because a definition list takes ownership of what Add is given.
    std::unique_ptr<CTextImport> Named(const char* name)
    {
        auto definition = std::make_unique<CTextImport>();
        definition->m_name = name;
        return definition;
    }
    CTextImportList imports;
    ScriptedSettings ui;
};

// The form turns stored enums into row indexes and back. FreshOwl reads as format 5 and Deletions
// as operation 2. Setting format 1 and operation 1 gives back TabDelimited and Updates.
TEST_F(TextImportForms, TheSettingsShowTheSiteAndGiveBackEveryChoice)
{
    CTextImport definition;
    definition.m_fileType = 14;
    definition.m_format = CTextImport::FreshOwl;
    definition.m_operation = CTextImport::Deletions;
    definition.m_fileName = "/srv/host/outbound/nightly/price-changes-for-every-store.txt";
    // The true here marks a definition kept under a name; the rights test below uses false for a
    // definition made for a single run.
    TextImportSettingsForm form(definition, true, Site());
    EXPECT_EQ(form.TypeTexts(), (std::vector<std::string>{"PLU", "Extra Message", "Keyboards", "Price Change"}));
    EXPECT_EQ(form.m_typeRow, 3);
    EXPECT_EQ(form.m_format, 5);
    EXPECT_EQ(form.m_operation, 2);
    EXPECT_FALSE(form.ShowsOldDescLines());
    EXPECT_FALSE(form.IsFileChoiceEnabled()) << "the file is chosen at run time";
    // A long file name is shortened for display to at most 40 characters, while Accept still gives
    // back the full name.
    EXPECT_LE(form.GetFileText().size(), 40u);
    EXPECT_EQ(form.GetFileButtonText(), "&Change File...");

    // The file button is enabled only once run-time selection is cleared.
    form.m_selectAtRunTime = false;
    EXPECT_TRUE(form.IsFileChoiceEnabled());
    form.m_name = "Host";
    form.m_typeRow = 1;
    form.m_format = 1;
    form.m_operation = 1;
    form.m_descFormat = 1;
    form.m_sendToScales = false;
    form.m_includesZone = true;
    form.m_posCode = true;
    form.m_autoAssign = true;
    ASSERT_TRUE(form.Accept());
    const CTextImport& result = form.GetResult();
    EXPECT_EQ(result.m_name, "Host");
    EXPECT_EQ(result.m_fileName, definition.m_fileName);
    EXPECT_EQ(result.m_selectAtRunTime, 0);
    EXPECT_EQ(result.m_fileType, 4);
    EXPECT_EQ(result.m_format, CTextImport::TabDelimited);
    EXPECT_EQ(result.m_operation, CTextImport::Updates);
    EXPECT_EQ(result.m_descFormat, 1);
    EXPECT_EQ(result.m_sendToScales, 0);
    EXPECT_EQ(result.m_includesPriceZone, 1);
    EXPECT_EQ(result.m_usePosCode, 1);
    EXPECT_EQ(result.m_autoAssignByDept, 1);
}

// The stored replace-blank-lines value is overwritten only when the site shows the option. A
// hidden option keeps the stored 1, whatever the form's member holds.
TEST_F(TextImportForms, TheOldDescriptionLinesOptionIsTakenOnlyWhereItIsShown)
{
    CTextImport kept;
    kept.m_replaceBlankLines = 1;
    TextImportSettingsForm hidden(kept, true, Site(false));
    hidden.m_oldDescLines = false;
    ASSERT_TRUE(hidden.Accept());
    EXPECT_EQ(hidden.GetResult().m_replaceBlankLines, 1) << "a site without the option keeps what was stored";

    TextImportSettingsForm shown(kept, true, Site(true));
    EXPECT_TRUE(shown.ShowsOldDescLines());
    EXPECT_TRUE(shown.m_oldDescLines);
    shown.m_oldDescLines = false;
    ASSERT_TRUE(shown.Accept());
    EXPECT_EQ(shown.GetResult().m_replaceBlankLines, 0);
}

// With view-only setup rights, accepting a named definition fails, shows one message and leaves
// the result's name empty. A one-run form is still accepted.
TEST_F(TextImportForms, OnlyAUserWhoMayUpdateTheSetupTakesBackNamedSettings)
{
    LogInWithSetupRights(AccessView);
    TextImportSettingsForm named(CTextImport(), true, Site());
    named.m_name = "Host";
    EXPECT_FALSE(named.Accept());
    EXPECT_EQ(Shown().size(), 1u);
    EXPECT_TRUE(named.GetResult().m_name.empty());
    TextImportSettingsForm forOneRun(CTextImport(), false, Site());
    EXPECT_TRUE(forOneRun.Accept());
}

// The first queued step accepts with no name, which shows message 61318 and runs the dialog again.
// The second step names the definition, so a single Add uses both steps.
TEST_F(TextImportForms, TheListAddsWithANameEditsAndDeletesAfterAsking)
{
    EditTextImportsForm form(imports, m_changes, m_frame, [this] { return Site(); });
    form.SetUi(ui);
    ui.entries.Queue([](TextImportSettingsForm& settings) { return settings.Accept(); });
    ui.entries.Queue([](TextImportSettingsForm& settings) {
        settings.m_name = "Host PLUs";
        return settings.Accept();
    });
    form.Add();
    EXPECT_EQ(Shown(), std::vector<MessageId>{61318});
    ASSERT_EQ(imports.GetCount(), 1u);
    EXPECT_EQ(form.GetRows(), std::vector<std::string>{"Host PLUs"});

    // Choosing row 3 stores file type 14, following the site's order of offered types.
    ui.entries.Queue([](TextImportSettingsForm& settings) {
        settings.m_name = "Host prices";
        settings.m_typeRow = 3;
        return settings.Accept();
    });
    form.Edit();
    EXPECT_EQ(imports.GetAt(0).m_name, "Host prices");
    EXPECT_EQ(imports.GetAt(0).m_fileType, 14);
    EXPECT_EQ(form.GetRows(), std::vector<std::string>{"Host prices"});

    // Nothing is queued here, so the dialog is not accepted and the list keeps its one entry.
    form.Add();  // cancelled
    EXPECT_EQ(imports.GetCount(), 1u);

    // The first delete is answered No and leaves the list as it was. The second has no queued
    // answer and the definition is removed, so each delete asks, which shows 61316 twice.
    m_prompt.QueueAnswer(MessageAnswer::No);
    form.Delete();
    EXPECT_EQ(imports.GetCount(), 1u);
    form.Delete();
    EXPECT_EQ(imports.GetCount(), 0u);
    EXPECT_EQ(Shown(), (std::vector<MessageId>{61318, 61316, 61316}));
    // Once the changes are released, the log holds three lines, and the last names the settings
    // kind and the deleted definition.
    ReleaseChanges();
    EXPECT_EQ(LogLines().size(), 3u);
    EXPECT_NE(LogLines().back().find("Text import settings"), std::string::npos);
    EXPECT_NE(LogLines().back().find("Host prices"), std::string::npos);
}

// With view-only rights, both Add and Delete are disabled even though the list has an entry.
TEST_F(TextImportForms, AUserWithoutSetupRightsMayNeitherAddNorDelete)
{
    imports.Add(Named("Host"));
    LogInWithSetupRights(AccessView);
    EditTextImportsForm form(imports, m_changes, m_frame, [this] { return Site(); });
    EXPECT_FALSE(form.IsAddEnabled());
    EXPECT_FALSE(form.IsDeleteEnabled());
}

TEST_F(TextImportForms, ARunTakesTheChosenDefinitionOrOneMadeForAnExistingFile)
{
    // When the list is empty, Customize starts with the open-file dialog. With no file name
    // queued, the dialog is cancelled and the settings form is never shown.
    SelectTextImportForm empty(imports, [this] { return Site(); });
    EXPECT_TRUE(empty.CustomizesAtOnce());
    EXPECT_FALSE(empty.Customize(ui)) << "file dialog cancelled";
    EXPECT_EQ(ui.entries.Shown(), 0);
    // Once a file is chosen, the settings form opens unnamed. The result keeps that file, no
    // longer asks at run time and takes operation 1 as Updates.
    m_prompt.QueueSaveName(m_dir.File("host.csv"));
    ui.entries.Queue([](TextImportSettingsForm& settings) {
        EXPECT_FALSE(settings.IsNamed());
        settings.m_operation = 1;
        return settings.Accept();
    });
    ASSERT_TRUE(empty.Customize(ui));
    ASSERT_FALSE(m_prompt.m_fileRequests.empty());
    EXPECT_EQ(m_prompt.m_fileRequests.back().kind, FileRequest::Kind::Open);
    EXPECT_EQ(empty.GetChosen().m_fileName, m_dir.File("host.csv"));
    EXPECT_EQ(empty.GetChosen().m_selectAtRunTime, 0);
    EXPECT_EQ(empty.GetChosen().m_operation, CTextImport::Updates);

    // When the list has a definition, Select picks it without any dialog.
    imports.Add(Named("Host"));
    SelectTextImportForm listed(imports, [this] { return Site(); });
    ASSERT_TRUE(listed.Select());
    EXPECT_EQ(listed.GetChosen().m_name, "Host");
}

// If the file dialog is cancelled, TakeInto leaves the operation untouched. Once a file is chosen,
// the operation takes the definition's settings with that fixed file. The list's own copy still
// asks for its file at each run.
TEST_F(TextImportForms, AnOperationTakingADefinitionFixesItsRunTimeFileOnce)
{
    imports.Add(Named("Host"));
    SelectTextImportForm form(imports, [this] { return Site(); });
    ASSERT_TRUE(form.Select());
    CTextImport operation;
    operation.m_name = "before";
    EXPECT_FALSE(form.TakeInto(operation)) << "file dialog cancelled";
    EXPECT_EQ(operation.m_name, "before");

    m_prompt.QueueSaveName(m_dir.File("nightly.txt"));
    ASSERT_TRUE(form.TakeInto(operation));
    EXPECT_EQ(operation.m_name, "Host");
    EXPECT_EQ(operation.m_fileName, m_dir.File("nightly.txt"));
    EXPECT_EQ(operation.m_selectAtRunTime, 0);
    EXPECT_EQ(imports.GetAt(0).m_selectAtRunTime, 1) << "the list's definition still asks";
}

// Records the rows the import list would show and returns true for that window. Every other window
// returns false.
class RecordingWindows final : public ITextExportWindows {
public:
    bool RunImportList(EditTextImportsForm& form) override
    {
        importRows = form.GetRows();
        return true;
    }
    bool RunExportList(EditTextExportsForm&) override { return false; }
    bool RunSelectExport(SelectTextExportForm&) override { return false; }
    bool RunSelectImport(SelectTextImportForm&) override { return false; }

    std::vector<std::string> importRows;
};

// Members are built in declaration order, so the frame is constructed after the directory and
// clock it uses. The constructor body then registers the definition lists on the finished frame.
class TextImportCommands : public ::testing::Test {
protected:
    TextImportCommands() { RegisterTextDefinitionLists(frame); }

    test::TempDir dir;
    test::FakeClock clock;
    test::RecordingPrompt prompt;
    CMainFrame frame{dir.Path(), RealFileSystem(), clock};
};

// The list window receives the frame's own imports, so the definition added through TextImportsOf
// shows as its one row.
TEST_F(TextImportCommands, TheDefinitionListRunsOnTheFramesImports)
{
    auto definition = std::make_unique<CTextImport>();
    definition->m_name = "Host";
    TextImportsOf(frame).Add(std::move(definition));
    RecordingWindows windows;
    ToolImportExport commands(frame, windows);
    EXPECT_TRUE(commands.Runs(32874));
    SettingsListChanges changes(frame.EventLog());
    EXPECT_TRUE(commands.EditTextImportDefinitions(changes));
    EXPECT_EQ(windows.importRows, std::vector<std::string>{"Host"});
}

// 32861 runs in every case. 32907 runs only with the KauriAuckland flag set. 32909 runs when
// either flag is set, so Totara alone enables it but not 32907.
TEST_F(TextImportCommands, TheHostCommandsRunWhereTheirSystemIsChosen)
{
    RecordingWindows windows;
    ToolImportExport commands(frame, windows);
    struct Case {
        std::uint8_t kauriAuckland;
        std::uint8_t totara;
        bool rrps;
        bool currentPrices;
    };
    for (const Case c : {Case{0, 0, false, false}, Case{1, 0, true, true}, Case{1, 1, true, true}, Case{0, 1, false, true}}) {
        frame.GeneralSetup().m_kauriAucklandHostImport = c.kauriAuckland;
        frame.GeneralSetup().m_totaraHostImport = c.totara;
        // The host data: the host file set when neither system is chosen.
        EXPECT_TRUE(commands.Runs(32861));
        EXPECT_EQ(commands.Runs(32907), c.rrps) << int(c.kauriAuckland) << int(c.totara);
        EXPECT_EQ(commands.Runs(32909), c.currentPrices) << int(c.kauriAuckland) << int(c.totara);
    }
    // Without a document there is no database to import into.
    EXPECT_EQ(commands.ImportKauriAucklandHostFile(dir.File("none.plu")), 31508);
    EXPECT_EQ(commands.ImportTotaraHostFile(dir.File("none.plu")), 31508);
    EXPECT_EQ(commands.ImportHostFileSet(), 31508);
}

// The frame's default market does not offer old description lines. Its types are sorted, start
// with 2, 12 and 14, and exclude 84.
TEST_F(TextImportCommands, TheSettingsOfferTheSitesTypesAndTheOldLinesOptionByMarket)
{
    const TextImportSettingsForm::Site usa = MakeImportSettingsSite(frame);
    EXPECT_FALSE(usa.offersOldDescLines);
    ASSERT_GE(usa.offeredTypes.size(), 3u);
    EXPECT_EQ(std::vector<std::uint16_t>(usa.offeredTypes.begin(), usa.offeredTypes.begin() + 3),
              (std::vector<std::uint16_t>{2, 12, 14}));
    EXPECT_TRUE(std::ranges::is_sorted(usa.offeredTypes));
    EXPECT_EQ(std::ranges::count(usa.offeredTypes, 84), 0);
    // Each of these three markets turns the old description lines option on.
    for (const Market market : {MarketThailand, MarketSingapore, MarketMalaysia}) {
        frame.GeneralSetup().m_market = market;
        EXPECT_TRUE(MakeImportSettingsSite(frame).offersOldDescLines) << market;
    }
}

}  // namespace
}  // namespace varnel
