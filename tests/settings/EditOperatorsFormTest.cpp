// The operator list and entry: rows, the entry's rules, adding, editing, deleting and picking, each
// change held, to be queued for the scales and logged once the site setup keeps the list.
#include "OperatorFields.h"
#include "SettingsListSite.h"
#include "db/text/ScaleFontList.h"
#include "settings/EditOperatorsForm.h"
#include "settings/OperatorList.h"
#include "settings/SettingsMessages.h"

#include <gtest/gtest.h>

namespace varnel::test {
namespace {

using namespace std::string_literals;

class EditOperatorsFormTest : public ::testing::Test, public IEditOperatorsUi, public SettingsListSite {
protected:
    // Every test starts with operators 5 and 7 and a default scale family of 10. The family test
    // below shows that family 10 enables the scale logon fields and allows a six-character
    // password.
    EditOperatorsFormTest()
    {
        m_frame.m_setup.m_defaultScaleFamily = 10;
        AddOperator(5, "Anna");
        AddOperator(7, "Bob");
    }

    // Each entry dialog the form opens is handed to the next queued step. Once the queue is empty
    // the entry counts as cancelled, which is how the refusal tests end the entry that is shown
    // again.
    bool RunOperatorEntry(EditOperatorForm& entry) override { return m_entries.Run(entry); }

    // The list takes ownership of the new operator. Tests can call this again before MakeForm to
    // add rows, as the ordering test does with operator 3.
    void AddOperator(std::uint16_t id, std::string name)
    {
        auto op = std::make_unique<COperator>();
        op->m_id = id;
        op->m_name = std::move(name);
        m_operators.SetOperator(std::move(op));
    }

    // The site is rebuilt from the frame on every call. A test that changes the market, the
    // default family or the field definitions must therefore call MakeForm before building an
    // EditOperatorForm from m_site. SelectScaleFontSet runs first so that m_scaleFonts matches the
    // current setup when the site is built from it.
    std::unique_ptr<EditOperatorsForm> MakeForm(bool pickMode = false, std::optional<std::uint16_t> preselect = {})
    {
        m_frame.SelectScaleFontSet();
        m_site = OperatorEntrySite::Of(m_frame.m_setup, m_frame.GetSystemDoubleByteFlag(), m_frame.m_scaleFonts,
                                       m_frame.m_fieldDefs[static_cast<std::size_t>(FieldDefMap::Production)]);
        // m_changes collects the held changes that ReleaseChanges later queues and logs; pickMode
        // and preselect go straight to the form.
        auto form = std::make_unique<EditOperatorsForm>(m_operators, m_frame, m_changes, m_site, pickMode, preselect);
        // Without SetUi, Add and Edit would have no RunOperatorEntry to call.
        form->SetUi(*this);
        return form;
    }

    // An entry step that types the values and presses OK (the dialog stays open when OK refuses them).
    static ScriptedEntries<EditOperatorForm>::Step Type(const std::string& id, const std::string& name,
                                                        const std::string& password = "",
                                                        const std::string& timer = "10", int level = 0)
    {
        // The step captures by value because it runs later, after Type has returned. It returns
        // Accept's result, so a refused value leaves the dialog open and the runner moves on to
        // the next queued step.
        return [=](EditOperatorForm& entry) {
            EditOperatorForm::Values& values = entry.GetValues();
            values.id = id;
            values.name = name;
            values.password = password;
            values.logoffTimer = timer;
            values.accessLevel = level;
            return entry.Accept();
        };
    }

    // The jobs sent, as (kind, first id).
    std::vector<std::pair<std::uint32_t, std::uint32_t>> Jobs() const
    {
        // Flattens every recorded send into (kind, first id) pairs, in the order they were sent.
        std::vector<std::pair<std::uint32_t, std::uint32_t>> jobs;
        for (const RecordingDocument::Send& send : m_document.m_sends)
            for (const CSendDataLog& job : send.requests) {
                // Each job must cover exactly one id, so keeping only the start loses nothing.
                EXPECT_EQ(job.m_rangeStart, job.m_rangeEnd);
                jobs.emplace_back(job.m_kind, job.m_rangeStart);
            }
        return jobs;
    }

    // The list the form edits; it is filled by the constructor and AddOperator before each form is
    // made.
    COperatorList m_operators;
    // Rebuilt by MakeForm; tests also build entries on it directly.
    OperatorEntrySite m_site;
    ScriptedEntries<EditOperatorForm> m_entries;
};

TEST_F(EditOperatorsFormTest, RowsRunByNumberAndTheFirstIsSelected)
{
    AddOperator(3, "Cy");
    const auto form = MakeForm();
    // Operator 3 was added last but is listed first: rows sort by id and show it as two digits
    // followed by two spaces.
    EXPECT_EQ(form->GetRows(), (std::vector<std::string>{"03  Cy", "05  Anna", "07  Bob"}));
    EXPECT_EQ(form->GetSelection(), 0u);
    // Outside pick mode the OK button reads "Close".
    EXPECT_EQ(form->GetOkText(), "Close");
}

TEST_F(EditOperatorsFormTest, AnAddedOperatorKeepsEverySixFieldsAndIsQueuedAndLoggedOnceKept)
{
    const auto form = MakeForm();
    m_entries.Queue(Type("9", "Cy", "123456", "45", 3));
    form->Add();
    ASSERT_NE(m_operators.Find(9), nullptr);
    // The font is compared with itself because its default comes from the site; the other five
    // fields must match what was typed.
    EXPECT_EQ(FieldsOf(*m_operators.Find(9)), (OperatorFields{9, "Cy", FieldsOf(*m_operators.Find(9)).font, "123456", 45, 3}));
    EXPECT_EQ(form->GetRows().back(), "09  Cy");
    // Index 2 is operator 9's place after 5 and 7.
    EXPECT_EQ(form->GetSelection(), 2u);
    // Nothing is sent or logged while the change is only held; ReleaseChanges stands in for the
    // site setup keeping the list.
    EXPECT_TRUE(Jobs().empty());
    EXPECT_TRUE(LogLines().empty());
    ReleaseChanges(m_operators);
    EXPECT_EQ(Jobs(), (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{SendOperators, 9}}));
    EXPECT_EQ(LogLines(), std::vector<std::string>{"G : Setup modified - Operator :  ID=9 : Cy"});
}

TEST_F(EditOperatorsFormTest, AddingANumberInUseIsRefusedAndTheEntryShownAgain)
{
    const auto form = MakeForm();
    m_entries.Queue(Type("7", "Cy"));
    form->Add();  // the entry shown again is cancelled
    EXPECT_EQ(Shown(), std::vector<MessageId>{EditOperatorsForm::kMsgIdInUse});
    // Two entries: the typed one, then the repeat that ends the dialog.
    EXPECT_EQ(m_entries.Shown(), 2);
    EXPECT_EQ(FieldsOf(*m_operators.Find(7)).name, "Bob");
    EXPECT_EQ(m_operators.GetOperators().size(), 2u);
    ReleaseChanges(m_operators);
    EXPECT_TRUE(m_document.m_sends.empty());
    EXPECT_TRUE(LogLines().empty());
}

TEST_F(EditOperatorsFormTest, EditingOperatorFiveToSixStoresEveryFieldUnderSixAndClearsFiveAtTheScales)
{
    const auto form = MakeForm();
    // Row 0 is operator 5.
    form->Select(0);
    m_entries.Queue([](EditOperatorForm& entry) {
        EXPECT_EQ(entry.GetValues().id, "5");
        EXPECT_EQ(entry.GetValues().name, "Anna");
        return Type("6", "Ann", "4321", "30", 5)(entry);
    });
    form->Edit();
    EXPECT_EQ(m_operators.Find(5), nullptr);
    ASSERT_NE(m_operators.Find(6), nullptr);
    const OperatorFields six = FieldsOf(*m_operators.Find(6));
    EXPECT_EQ(six, (OperatorFields{6, "Ann", six.font, "4321", 30, 5}));
    EXPECT_EQ(form->GetRows(), (std::vector<std::string>{"06  Ann", "07  Bob"}));
    EXPECT_EQ(form->GetSelection(), 0u);
    ReleaseChanges(m_operators);
    // The deletion of 5 comes before the send of 6, so the scales drop the old number before
    // receiving the new one.
    EXPECT_EQ(Jobs(), (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{SendOperatorDeletes, 5}, {SendOperators, 6}}));
    // The log names only the new number.
    EXPECT_EQ(LogLines(), std::vector<std::string>{"G : Setup modified - Operator :  ID=6 : Ann"});
}

TEST_F(EditOperatorsFormTest, AnEditKeepingItsNumberRewritesItsRowAndARenumberOntoAnotherIsRefused)
{
    const auto form = MakeForm();
    // Row 1 is Bob, operator 7. The first step renumbers him onto 5 and is refused; the second
    // keeps 7 and only renames him.
    form->Select(1);
    m_entries.Queue(Type("5", "Robert"));  // 5 is Anna's
    m_entries.Queue(Type("7", "Robert"));
    form->Edit();
    EXPECT_EQ(Shown(), std::vector<MessageId>{EditOperatorsForm::kMsgIdInUse});
    EXPECT_EQ(m_operators.Find(5)->m_name, "Anna");
    EXPECT_EQ(m_operators.Find(7)->m_name, "Robert");
    EXPECT_EQ(form->GetRows(), (std::vector<std::string>{"05  Anna", "07  Robert"}));
    ReleaseChanges(m_operators);
    // Only operator 7 is sent, with no deletion, because the number did not change.
    EXPECT_EQ(Jobs(), (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{SendOperators, 7}}));
    EXPECT_EQ(LogLines(), std::vector<std::string>{"G : Setup modified - Operator :  ID=7 : Robert"});
}

TEST_F(EditOperatorsFormTest, AnEditByAUserWhoMayNotUpdateTheSetupChangesNothing)
{
    // View without update: Add and Delete are off, and Edit opens the entry but storing it is
    // refused.
    LogInWithSetupRights(AccessView);
    const auto form = MakeForm();
    EXPECT_FALSE(form->IsAddEnabled());
    EXPECT_FALSE(form->IsDeleteEnabled());
    m_entries.Queue(Type("5", "Zed"));
    form->Edit();
    EXPECT_EQ(Shown(), std::vector<MessageId>{61328});
    EXPECT_EQ(m_operators.Find(5)->m_name, "Anna");
    ReleaseChanges(m_operators);
    EXPECT_TRUE(m_document.m_sends.empty());
}

TEST_F(EditOperatorsFormTest, DeletingAsksThenLogsQueuesTheDeletionAndSelectsTheRowInItsPlace)
{
    const auto form = MakeForm();
    form->Select(0);
    // Only the first question is answered No. The second Delete, with no answer queued, goes
    // ahead.
    m_prompt.QueueAnswer(MessageAnswer::No);
    form->Delete();
    EXPECT_EQ(m_operators.GetOperators().size(), 2u);
    form->Delete();
    EXPECT_EQ(Shown(), (std::vector<MessageId>{EditOperatorsForm::kMsgDeleteOperator, EditOperatorsForm::kMsgDeleteOperator}));
    EXPECT_EQ(m_operators.Find(5), nullptr);
    EXPECT_EQ(form->GetRows(), std::vector<std::string>{"07  Bob"});
    // Bob moves up into the deleted row's place and is selected.
    EXPECT_EQ(form->GetSelection(), 0u);
    ReleaseChanges(m_operators);
    EXPECT_EQ(Jobs(), (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{SendOperatorDeletes, 5}}));
    // A deletion logs "Setup deleted" with the removed name.
    EXPECT_EQ(LogLines(), std::vector<std::string>{"G : Setup deleted - Operator :  ID=5 : Anna"});
}

TEST_F(EditOperatorsFormTest, PickModeOnlyChoosesAnOperator)
{
    const auto form = MakeForm(true);
    EXPECT_EQ(form->GetOkText(), "Select");
    EXPECT_FALSE(form->IsAddEnabled());
    EXPECT_FALSE(form->IsEditEnabled());
    EXPECT_FALSE(form->IsDeleteEnabled());
    // In pick mode Edit opens no entry.
    form->Edit();
    EXPECT_EQ(m_entries.Shown(), 0);
    form->Select(1);
    // Row 1 is operator 7, so the double-click ends with OK and picks 7.
    EXPECT_EQ(form->DoubleClick(), SettingsListForm::End::Ok);
    EXPECT_EQ(form->GetPicked(), 7u);
    form->Select(std::nullopt);
    // OK with nothing selected ends as Cancel.
    EXPECT_EQ(form->Ok(), SettingsListForm::End::Cancel);
    // The picker opens on the operator its caller names.
    EXPECT_EQ(MakeForm(true, 7)->GetSelection(), 1u);
    // Operator 9 does not exist, so the picker falls back to the first row.
    EXPECT_EQ(MakeForm(true, 9)->GetSelection(), 0u);
}

TEST_F(EditOperatorsFormTest, TheEntryRefusesNumbersOutsideTheirRangesAndKeepsTheDialog)
{
    const auto form = MakeForm();
    struct Case {
        std::string id;
        std::string timer;
        bool accepted;
    };
    // These cases probe the boundaries. Ids 0, 100 and empty are refused while 1 and 99 pass. A
    // timer of 61 is refused even with a valid id 99, while 0 and 60 are accepted.
    for (const Case& c : {Case{"0", "10", false}, Case{"100", "10", false}, Case{"", "10", false},
                         Case{"99", "61", false}, Case{"1", "0", true}, Case{"99", "60", true}}) {
        SCOPED_TRACE(c.id + "/" + c.timer);
        EditOperatorForm entry(m_site);
        entry.GetValues().id = c.id;
        entry.GetValues().logoffTimer = c.timer;
        EXPECT_EQ(entry.Accept(), c.accepted);
    }
}

TEST_F(EditOperatorsFormTest, DefaultSystemTypeDecidesThePasswordAndTheScaleLogonFields)
{
    struct Case {
        std::uint16_t family;
        bool enabled;
        std::size_t passwordLimit;
    };
    // Families 10 and 12 enable the scale logon fields with a six-character password; 0, 9 and 11
    // disable them and allow five characters.
    for (const Case& c : {Case{10, true, 6}, Case{12, true, 6}, Case{0, false, 5}, Case{9, false, 5}, Case{11, false, 5}}) {
        SCOPED_TRACE(c.family);
        m_frame.m_setup.m_defaultScaleFamily = c.family;
        const auto form = MakeForm();
        EditOperatorForm entry(m_site);
        EXPECT_EQ(entry.AreScaleLogonFieldsEnabled(), c.enabled);
        EXPECT_EQ(entry.GetPasswordLimit(), c.passwordLimit);
        entry.GetValues().id = "1";
        // Eight characters are typed, so the stored password is cut to the limit: 6 for family 10,
        // 5 for family 9.
        entry.GetValues().password = "12345678";
        ASSERT_TRUE(entry.Accept());
        EXPECT_EQ(entry.GetOperator().m_password.size(), c.passwordLimit);
    }
}

TEST_F(EditOperatorsFormTest, TheNameLimitIsTheWidthOfProductionField1605AndOnlyThailandChoosesAFont)
{
    // Setting field 1605 to width 8 makes 8 the name limit.
    m_frame.AddFieldDef(FieldDefMap::Production, 1605).m_width = 8;
    MakeForm();
    EditOperatorForm entry(m_site);
    EXPECT_EQ(entry.GetNameLimit(), 8u);
    EXPECT_FALSE(entry.IsFontEnabled());
    m_frame.m_setup.m_market = MarketThailand;
    MakeForm();
    EXPECT_TRUE(EditOperatorForm(m_site).IsFontEnabled());
    // With no production field definitions, the name limit falls back to 12.
    m_frame.m_fieldDefs[static_cast<std::size_t>(FieldDefMap::Production)].clear();
    MakeForm();
    EXPECT_EQ(EditOperatorForm(m_site).GetNameLimit(), 12u);
}

TEST_F(EditOperatorsFormTest, TheFontIsShownByItsPlaceInTheListAndStoredByTheChosenFontsCode)
{
    MakeForm();
    // At least two fonts are needed so that index 1 exists.
    ASSERT_GT(m_site.fontCodes.size(), 1u);
    COperator op;
    op.m_id = 4;
    op.m_name = "Di";
    // An entry opened on an existing operator shows its font as a position in the site's list.
    EditOperatorForm entry(m_site, op);
    ASSERT_TRUE(entry.GetValues().font.has_value());
    entry.GetValues().font = 1;
    ASSERT_TRUE(entry.Accept());
    const std::uint8_t font = entry.GetOperator().m_font;
    // Reopening the entry maps the stored code back to position 1.
    EXPECT_EQ(EditOperatorForm(m_site, entry.GetOperator()).GetValues().font, 1u);
    entry.GetValues().font.reset();
    ASSERT_TRUE(entry.Accept());
    EXPECT_EQ(entry.GetOperator().m_font, 3);  // nothing chosen: the market's default
    EXPECT_NE(font, 0);
}

TEST_F(EditOperatorsFormTest, AnEmptyNameIsRefusedAndTheEntryShownAgain)
{
    const auto form = MakeForm();
    // An empty name: the entry is refused with kMsgNoName, shown again and cancelled, so operator
    // 9 is never added.
    m_entries.Queue(Type("9", ""));
    form->Add();
    EXPECT_EQ(Shown(), std::vector<MessageId>{EditOperatorForm::kMsgNoName});
    EXPECT_EQ(m_entries.Shown(), 2);
    EXPECT_EQ(m_operators.Find(9), nullptr);
}

TEST_F(EditOperatorsFormTest, DoubleByteMarketsTurnSingleByteNamesIntoFullWidthOnesAndShowThemAgain)
{
    struct Case {
        std::uint16_t market;
        std::string typed;
        std::string shown;
    };
    for (const Case& c : {Case{MarketChina, "AB", "\xA3\xC1\xA3\xC2"}, Case{MarketChina, "\xD6\xD0" "A", "\xD6\xD0\xA3\xC1"},
                         Case{MarketTaiwan, "A", "\xA2\xCF"}, Case{MarketHongKong, "a", "\xA2\xE9"}}) {
        SCOPED_TRACE(c.market);
        m_frame.m_setup.m_market = c.market;
        // Messages are cleared for each case so that Shown() holds only this case's message.
        m_prompt.m_ids.clear();
        // Operator 9 from the previous case is removed so that this add is not refused as a number
        // in use.
        m_operators.RemoveOperator(9);
        const auto form = MakeForm();
        std::string shownAgain;
        m_entries.Queue(Type("9", c.typed));
        // The second step records the name shown when the entry reappears and accepts it
        // unchanged, so that converted name is what gets stored.
        m_entries.Queue([&shownAgain](EditOperatorForm& entry) {
            shownAgain = entry.GetValues().name;
            return entry.Accept();
        });
        form->Add();
        // The conversion is announced once with kMsgFullWidthConverted, and the entry is shown
        // again with the converted name.
        EXPECT_EQ(Shown(), std::vector<MessageId>{kMsgFullWidthConverted});
        EXPECT_EQ(shownAgain, c.shown);
        ASSERT_NE(m_operators.Find(9), nullptr);
        EXPECT_EQ(m_operators.Find(9)->m_name, c.shown);
    }
}

}  // namespace
}  // namespace varnel::test
