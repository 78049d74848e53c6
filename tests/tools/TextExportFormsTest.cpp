// The text export dialogs' models: the definition list, the settings dialog and the choice of a
// definition to run, with dialogs that run scripted steps.
#include "SettingsListSite.h"
#include "pluedit/SetFieldSequenceForm.h"
#include "settings/FieldSelectionForm.h"
#include "settings/PriceZone.h"
#include "tools/EditTextExportsForm.h"
#include "tools/SelectTextExportForm.h"
#include "tools/TextDefinitionLists.h"

#include <gtest/gtest.h>

namespace varnel {
namespace {

using Entries = test::ScriptedEntries<TextExportSettingsForm>;

// Stands in for the settings dialog: each RunSettings hands the form to the next entry queued in
// `entries`, and the entry's result says whether the dialog was accepted. The tests take a run
// with nothing queued as a Cancel, as in the second Add of the list test.
class ScriptedSettings final : public ITextExportSettingsUi {
public:
    bool RunSettings(TextExportSettingsForm& form) override { return entries.Run(form); }
    Entries entries;
};

class TextExportForms : public ::testing::Test, public test::SettingsListSite {
protected:
    // A fresh site for each dialog: zones 3 "North" and 7 "Coast", and the four data types 2, 4,
    // 14 and 18, which the dialog lists as PLU, Extra Message, Price Change and PLU Production.
    TextExportSettingsForm::Site Site() { return {m_frame, CharRule{}, {{3, "North"}, {7, "Coast"}}, {2, 4, 14, 18}}; }
    // The one definition list that both the editing form and the selecting form work on, so a test
    // sees their changes directly.
    CTextExportList exports;
    ScriptedSettings ui;
};

TEST_F(TextExportForms, TheSettingsShowTheZonesAndTypesOfTheSiteAndGiveBackTheChoices)
{
    CTextExport definition;
    definition.m_priceZone = 7;
    definition.m_dataType = 14;
    definition.m_filePath = "/srv/exports/nightly/price-changes-for-the-head-office.txt";
    // The second argument marks a named definition kept in the list; the permission test shows
    // that only a named one needs the right to update the setup.
    TextExportSettingsForm form(definition, true, Site());
    EXPECT_EQ(form.ZoneTexts(), (std::vector<std::string>{"Use Defaults", "North", "Coast"}));
    EXPECT_EQ(form.TypeTexts(), (std::vector<std::string>{"PLU", "Extra Message", "Price Change", "PLU Production"}));
    // Row 0 is "Use Defaults", so zone 7, the second zone of the site, sits on row 2.
    EXPECT_EQ(form.m_zoneRow, 2);
    // Type 14 is the third of the site's types {2, 4, 14, 18}, so row 2.
    EXPECT_EQ(form.m_typeRow, 2);
    // Fields can be chosen only for the PLU type: false for row 2 here, true once row 0 is set.
    EXPECT_FALSE(form.IsSpecifyFieldsEnabled());
    EXPECT_FALSE(form.IsFileChoiceEnabled()) << "the file is chosen at run time";
    // The long path is shortened for the dialog to at most 40 characters.
    EXPECT_LE(form.GetFileText().size(), 40u);
    EXPECT_EQ(form.GetFileButtonText(), "&Change File...");

    form.m_selectAtRunTime = false;
    EXPECT_TRUE(form.IsFileChoiceEnabled());
    form.m_typeRow = 0;
    EXPECT_TRUE(form.IsSpecifyFieldsEnabled());
    form.m_zoneRow = 1;
    form.m_format = 2;
    form.m_name = "Night";
    ASSERT_TRUE(form.Accept());
    // Rows go back to codes: zone row 1 gives zone 3 and type row 0 gives data type 2.
    EXPECT_EQ(form.GetResult().m_priceZone, 3);
    EXPECT_EQ(form.GetResult().m_dataType, 2);
    EXPECT_EQ(form.GetResult().m_format, 2);
    EXPECT_EQ(form.GetResult().m_selectAtRunTime, 0);
    EXPECT_EQ(form.GetResult().m_name, "Night");
}

TEST_F(TextExportForms, OnlyAUserWhoMayUpdateTheSetupTakesBackNamedSettings)
{
    auto user = std::make_unique<CUserSetup>();
    user->m_name = "clerk";
    user->m_tablePermission[kSetupTable] = AccessView;  // the PLUs all his
    m_frame.m_access.m_users.Add(std::move(user));
    m_frame.m_access.m_users.SetCurrentUser(0);
    TextExportSettingsForm named(CTextExport(), true, Site());
    EXPECT_FALSE(named.Accept());
    // The refusal of the named settings shows message 61328; the one-run settings below accept
    // with no such check.
    EXPECT_EQ(Shown(), std::vector<MessageId>{61328});
    TextExportSettingsForm forOneRun(CTextExport(), false, Site());
    EXPECT_TRUE(forOneRun.Accept());
}

TEST_F(TextExportForms, TheListAddsWithANameEditsAndDeletesAfterAsking)
{
    // The factory gives each settings dialog its own site.
    EditTextExportsForm form(exports, m_changes, m_frame, [this] { return Site(); });
    form.SetUi(ui);
    ui.entries.Queue([](TextExportSettingsForm& settings) { return settings.Accept(); });
    ui.entries.Queue([](TextExportSettingsForm& settings) {
        settings.m_name = "Nightly";
        return settings.Accept();
    });
    // The first entry accepts with no name, so Add shows 61318 and runs the dialog again; the
    // second entry names the definition, and only then is it added.
    form.Add();
    EXPECT_EQ(Shown(), std::vector<MessageId>{61318});
    ASSERT_EQ(exports.GetCount(), 1u);
    EXPECT_EQ(form.GetRows(), std::vector<std::string>{"Nightly"});

    ui.entries.Queue([](TextExportSettingsForm& settings) {
        settings.m_name = "Weekly";
        settings.m_headers = false;
        return settings.Accept();
    });
    form.Edit();
    EXPECT_EQ(exports.GetAt(0).m_name, "Weekly");
    // The dialog's headers switch is stored as m_outputHeaders.
    EXPECT_EQ(exports.GetAt(0).m_outputHeaders, 0u);
    EXPECT_EQ(form.GetRows(), std::vector<std::string>{"Weekly"});

    // Cancel of an Add drops the new definition.
    form.Add();
    EXPECT_EQ(exports.GetCount(), 1u);

    // The first Delete is answered No and keeps the definition; the second, with no answer queued,
    // removes it.
    m_prompt.QueueAnswer(MessageAnswer::No);
    form.Delete();
    EXPECT_EQ(exports.GetCount(), 1u);
    form.Delete();
    EXPECT_EQ(exports.GetCount(), 0u);
    EXPECT_TRUE(form.GetRows().empty());
    ReleaseChanges();
    // The change log gets three lines, and the last one names the settings and the definition.
    EXPECT_EQ(LogLines().size(), 3u);
    EXPECT_NE(LogLines().back().find("Text export settings"), std::string::npos);
    EXPECT_NE(LogLines().back().find("Weekly"), std::string::npos);
}

TEST_F(TextExportForms, ARunTakesACopyOfTheChosenDefinitionOrOneMadeForItsFile)
{
    SelectTextExportForm empty(exports, [this] { return Site(); });
    // With an empty list there is nothing to select, so the form goes straight to making a
    // definition for a file.
    EXPECT_TRUE(empty.CustomizesAtOnce());
    EXPECT_FALSE(empty.Select());
    // Cancelled file dialog: nothing made.
    EXPECT_FALSE(empty.Customize(ui));
    EXPECT_EQ(ui.entries.Shown(), 0);
    m_prompt.QueueSaveName(m_dir.File("made.txt"));
    ui.entries.Queue([](TextExportSettingsForm& settings) {
        EXPECT_FALSE(settings.IsNamed());
        settings.m_format = 1;
        return settings.Accept();
    });
    ASSERT_TRUE(empty.Customize(ui));
    EXPECT_EQ(empty.GetChosen().m_filePath, m_dir.File("made.txt"));
    EXPECT_EQ(empty.GetChosen().m_selectAtRunTime, 0);
    EXPECT_EQ(empty.GetChosen().m_format, 1);

    auto nightly = std::make_unique<CTextExport>();
    nightly->m_name = "Nightly";
    exports.Add(std::move(nightly));
    SelectTextExportForm listed(exports, [this] { return Site(); });
    EXPECT_EQ(listed.GetRows(), std::vector<std::string>{"Nightly"});
    ASSERT_TRUE(listed.Select());
    EXPECT_EQ(listed.GetChosen().m_name, "Nightly");
}

// Scripts both field dialogs, which SpecifyFields runs in turn: first the selection, then the
// order.
class ScriptedFields final : public IExportFieldsUi {
public:
    bool RunFieldSelection(FieldSelectionForm& form) override { return selection.Run(form); }
    bool RunFieldSequence(SetFieldSequenceForm& form) override { return sequence.Run(form); }
    test::ScriptedEntries<FieldSelectionForm> selection;
    test::ScriptedEntries<SetFieldSequenceForm> sequence;
};

TEST_F(TextExportForms, SpecifyFieldsChoosesTheDefinedFieldsAndThenTheirOrder)
{
    for (const std::uint16_t fieldNo : {1001, 1002, 1005, 1026, 1044, 1102}) m_frame.AddFieldDef(FieldDefMap::Plu, fieldNo);
    CTextExport definition;
    definition.m_fieldSequence = {1044, 1099};
    TextExportSettingsForm form(definition, true, Site());
    ScriptedFields fieldsUi;
    fieldsUi.selection.Queue([](FieldSelectionForm& fields) {
        EXPECT_EQ(fields.GetTitle(), "PLU Text File Export Field Selection");
        // Field 1102 has no place among the 102 switches.
        EXPECT_EQ(fields.GetShown(), (std::vector<std::size_t>{1, 2, 5, 26, 44}));
        EXPECT_EQ(fields.GetFlags(), std::vector<std::uint16_t>(102, 1)) << "nothing chosen: every field";
        // Switch 1, the PLU number, is fixed, so Set(1, false) leaves it on.
        EXPECT_TRUE(fields.IsFixed(1));
        fields.Set(1, false);
        fields.Set(2, false);
        return true;
    });
    fieldsUi.sequence.Queue([](SetFieldSequenceForm& order) {
        // 1099 has no definition and goes; the new ones follow by number, without the PLU number.
        EXPECT_EQ(order.GetFields(), (std::vector<std::uint16_t>{1044, 1005, 1026}));
        order.Select(2);
        // Index 2 is 1026. Moving it up puts it before 1005, which gives {1044, 1026, 1005}.
        order.OnUp();
        return true;
    });
    form.SpecifyFields(fieldsUi);
    ASSERT_TRUE(form.Accept());
    const CTextExport& result = form.GetResult();
    ASSERT_EQ(result.m_selectedFields.size(), 102u);
    EXPECT_EQ(result.m_selectedFields[1], 1) << "the PLU number stays chosen";
    EXPECT_EQ(result.m_selectedFields[2], 0);
    EXPECT_EQ(result.m_fieldSequence, (std::vector<std::uint16_t>{1044, 1026, 1005}));

    // Cancel of the selection changes nothing; Cancel of the order keeps the order matched to it.
    form.SpecifyFields(fieldsUi);
    ASSERT_TRUE(form.Accept());
    EXPECT_EQ(form.GetResult().m_fieldSequence, (std::vector<std::uint16_t>{1044, 1026, 1005}));
    fieldsUi.selection.Queue([](FieldSelectionForm& fields) {
        fields.Set(26, false);
        return true;
    });
    form.SpecifyFields(fieldsUi);
    ASSERT_TRUE(form.Accept());
    // The selection drops 1026 and the order dialog is cancelled, yet the sequence still loses
    // 1026.
    EXPECT_EQ(form.GetResult().m_fieldSequence, (std::vector<std::uint16_t>{1044, 1005}));
}

}  // namespace
}  // namespace varnel
