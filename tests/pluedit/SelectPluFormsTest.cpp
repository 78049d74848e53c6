// The PLU pickers' models: Select PLU, Select PLUs and Set Field Sequence.
#include "PluListFixture.h"

#include "pluedit/SelectPluForm.h"
#include "pluedit/SelectPluRangeForm.h"
#include "pluedit/SetFieldSequenceForm.h"
#include "support/RecordingPrompt.h"

namespace varnel::test {
namespace {

// Runs once for each database extension the suite is instantiated with, so each test sees the PLUs
// it adds in both file formats.
class SelectPluFormTest : public PluListFixture {
protected:
    std::unique_ptr<SelectPluForm> Opened(std::uint32_t initialPlu)
    {
        // Built on the fixture's PLU table, its departments and its default Settings(), whose
        // maxPluNo is 999999.
        auto form = std::make_unique<SelectPluForm>(&Plus(), m_departments, Settings(), initialPlu);
        // The panel is created with the fixture's 10-row area, the 6-pixels-a-byte text measure
        // and no column headers, before OnInitDialog runs.
        form->GetPanel().Create(Area(), [](std::string_view text) { return static_cast<int>(text.size()) * 6; }, {});
        form->OnInitDialog();
        return form;
    }
};

TEST_P(SelectPluFormTest, OpensOnTheFirstPluNotBelowTheCallersNumber)
{
    Add({{5}, {9}, {20}});
    // Each pair gives the number passed in and the PLU expected current: 1 lands on 5 and 6 on 9
    // (the first PLU not below it), while 20 is itself a PLU; the number edit still shows the
    // number passed in, not the PLU found.
    for (const auto& [initial, current] : {std::pair{1u, 5u}, std::pair{6u, 9u}, std::pair{20u, 20u}}) {
        const auto form = Opened(initial);
        EXPECT_EQ(form->GetSelectedPluNumber(), current) << initial;
        EXPECT_EQ(form->GetPanel().GetPluNoText(), std::to_string(initial));
    }
}

TEST_P(SelectPluFormTest, ANumberAboveTheMaximumChangesNothing)
{
    Add({{5}, {9}});
    const auto form = Opened(9);
    // 1000000 is one past the maximum of 999999, so the list keeps PLU 9 current.
    form->GetPanel().OnPluNoChange("1000000");
    EXPECT_EQ(form->GetSelectedPluNumber(), 9u);
    form->OnOK();
    // OK still returns the typed number as the result, although the list ignored it.
    EXPECT_EQ(form->GetResultPlu(), 1000000);
}

TEST_P(SelectPluFormTest, SelectWithAnEmptyListGivesTheTypedNumberAndNoPlu)
{
    // No PLUs are added, so the list is empty.
    const auto form = Opened(1);
    form->GetPanel().OnPluNoChange("42");
    form->OnOK();
    EXPECT_EQ(form->GetResultPlu(), 42);
    // With no row to match, no PLU is selected, yet the typed 42 is still the result.
    EXPECT_FALSE(form->GetSelectedPluNumber());
}

INSTANTIATE_TEST_SUITE_P(Databases, SelectPluFormTest, ::testing::Values("pld", "mdb"));

TEST(SelectPluRangeFormTest, OkAsksTheCallersQuestionWithTheRange)
{
    // Records each message shown and answers with the answers queued, in order.
    RecordingPrompt prompt;
    // The arguments are the first from and to values, the maximum, the question and the heading;
    // GetFromText shows the first from value.
    SelectPluRangeForm form(1, 9, 999999, GetMessageText(16390).data(), "");
    EXPECT_EQ(form.GetFromText(), "1");
    prompt.QueueAnswer(MessageAnswer::Cancel);
    // Cancel to the question keeps the dialog open and leaves the range unread.
    EXPECT_FALSE(form.OnOK("10", "20"));
    prompt.QueueAnswer(MessageAnswer::Ok);
    // Spaces around the edit texts are trimmed before reading, giving 10 and 20.
    EXPECT_TRUE(form.OnOK(" 10", "20 "));
    EXPECT_EQ(prompt.m_texts, (std::vector<std::string>(
                                  2, "Do you wish to delete the specified range of PLUs (PLU 10 to PLU 20)")));
    EXPECT_TRUE(form.HasRange());
    EXPECT_EQ(form.GetFrom(), 10u);
    EXPECT_EQ(form.GetTo(), 20u);
    EXPECT_FALSE(form.IsDeleteAll());
}

TEST(SelectPluRangeFormTest, FromAboveToIsWarnedOfAndEndsWithNoRange)
{
    RecordingPrompt prompt;
    SelectPluRangeForm form(1, 1, 999999, "Delete %ld to %ld?", "");
    prompt.QueueAnswer(MessageAnswer::Cancel);
    EXPECT_FALSE(form.OnOK("10", "5"));  // Cancel returns to the dialog
    EXPECT_TRUE(form.OnOK("10", "5"));   // OK closes it, with nothing to delete
    // The same message both times; the second OnOK had no answer queued and closed the dialog.
    EXPECT_EQ(prompt.m_ids, (std::vector<MessageId>{61235, 61235}));
    EXPECT_FALSE(form.HasRange());
    EXPECT_FALSE(form.IsDeleteAll());
}

TEST(SelectPluRangeFormTest, AnEditThatDoesNotReadKeepsTheDialogOpen)
{
    RecordingPrompt prompt;
    SelectPluRangeForm form(3, 4, 999999, "Delete %ld to %ld?", "");
    // Each case fails to read: an empty from, letters after a digit, and a to one above the 999999
    // maximum; the stored 3 to 4 is left as it was.
    for (const auto& [from, to] : {std::pair{"", "5"}, std::pair{"1x", "5"}, std::pair{"1", "1000000"}}) {
        EXPECT_FALSE(form.OnOK(from, to)) << from << " " << to;
        EXPECT_EQ(form.GetFrom(), 3u);
        EXPECT_EQ(form.GetTo(), 4u);
    }
    EXPECT_EQ(prompt.m_texts.back(), "Please enter an integer between 0 and 999999.");
    // Three messages for three failed reads, so no question followed any of them.
    EXPECT_EQ(prompt.m_texts.size(), 3u);  // no question was asked
}

TEST(SelectPluRangeFormTest, DeleteAllAsksFirst)
{
    RecordingPrompt prompt;
    SelectPluRangeForm form(1, 9, 999999, "Delete %ld to %ld?", "Select PLUs to send");
    EXPECT_EQ(form.GetHeading(), "Select PLUs to send");
    prompt.QueueAnswer(MessageAnswer::Cancel);
    // Delete All asks before it takes effect; Cancel leaves IsDeleteAll false.
    EXPECT_FALSE(form.OnDeleteAll());
    EXPECT_FALSE(form.IsDeleteAll());
    // With no answer queued, the question is taken as confirmed.
    EXPECT_TRUE(form.OnDeleteAll());
    EXPECT_TRUE(form.IsDeleteAll());
    // Delete All sets no range, so HasRange stays false.
    EXPECT_FALSE(form.HasRange());
    EXPECT_EQ(prompt.m_ids, (std::vector<MessageId>{61350, 61350}));
}

TEST(SetFieldSequenceFormTest, UpAndDownMoveTheSelectedFieldWithinTheList)
{
    TestMainFrame frame;
    frame.AddFieldDef(FieldDefMap::Plu, 1005).m_name = "Unit Price";
    frame.AddFieldDef(FieldDefMap::Plu2, 1014).m_name = "Department";
    // 4242 has no field definition in either map, so its name reads "Unknown".
    SetFieldSequenceForm form({1005, 1014, 4242}, FieldDefSet(frame));
    EXPECT_EQ(form.GetNames(), (std::vector<std::string>{"Unit Price", "Department", "Unknown"}));
    EXPECT_EQ(form.GetSelection(), 0u);
    form.OnUp();  // the first field stays first
    EXPECT_EQ(form.GetFields(), (std::vector<std::uint16_t>{1005, 1014, 4242}));
    form.OnDown();
    // Two Downs carry 1005 from first to last, and the selection follows it to index 2.
    form.OnDown();
    EXPECT_EQ(form.GetFields(), (std::vector<std::uint16_t>{1014, 4242, 1005}));
    EXPECT_EQ(form.GetSelection(), 2u);
    form.OnDown();  // the last stays last
    EXPECT_EQ(form.GetFields(), (std::vector<std::uint16_t>{1014, 4242, 1005}));
    form.OnUp();
    EXPECT_EQ(form.GetFields(), (std::vector<std::uint16_t>{1014, 1005, 4242}));
    EXPECT_EQ(form.GetSelection(), 1u);
    // With nothing selected, Up moves no field.
    form.Select(std::nullopt);
    form.OnUp();
    EXPECT_EQ(form.GetFields(), (std::vector<std::uint16_t>{1014, 1005, 4242}));

    // An empty field list starts with no selection, and Down on it changes nothing.
    SetFieldSequenceForm empty({}, FieldDefSet(frame));
    EXPECT_FALSE(empty.GetSelection());
    empty.OnDown();
    EXPECT_TRUE(empty.GetFields().empty());
}

}  // namespace
}  // namespace varnel::test
