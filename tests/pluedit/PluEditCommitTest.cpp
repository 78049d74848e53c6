// The PLU edit form's checks of each entry as its control is left: values, times, tares, limits,
// the sales-mode questions, combos and their dependants, the PLU number and the department's group.
#include "PluEditFixture.h"
#include "db/plu/PluFieldAccess.h"
#include "support/DeptCodes.h"

namespace varnel::test {
namespace {

// Each test starts from PLU 7 stored with unit price 100, pack time 900 and tare 20, in a ".pld"
// database.
class PluEditCommitTest : public PluEditFixture, public ::testing::Test {
protected:
    // Fields 1007, 1036 and 1037 are defined here, beside those Open defines, because the form
    // builds its controls from these definitions when Form is first called. That first call comes
    // only after SetUp.
    void SetUp() override
    {
        Define(1007, 3, 6, 99999);
        Define(1036, 3, 6, 99999);
        Define(1037, 3, 6, 99999);
        Open(".pld");
        m_row = &AddPlu(7);
        m_row->Set(PluCol::UnitPrice, 100);
        m_row->Set(PluCol::PackTime, std::uint16_t{900});
        m_row->Set(PluCol::Tare, std::uint16_t{20});
    }

    // Shows PLU 7 only while the number reads "0", so only a test's first call loads the stored
    // row. Later calls keep the edits already made.
    PluEditForm::FieldCommit Type(std::uint16_t fieldNo, std::string_view text)
    {
        if (Form().GetPluNumberText() == "0") {
            EXPECT_TRUE(Form().ShowPlu(7));
        }
        return Form().CommitEdit(Control(fieldNo), text);
    }
    // PLU 7 as stored, its changes dropped, no message recorded.
    void Reload()
    {
        // Queues a No for the unsaved-changes question only when a PLU is shown and changed, so
        // the stored row is shown again and no answer is left queued.
        if (Form().GetPluNumberText() != "0" && m_document.pluChanged) m_prompt.QueueAnswer(MessageAnswer::No);
        EXPECT_TRUE(Form().ShowPlu(7));
        m_prompt.m_ids.clear();
        m_prompt.m_texts.clear();
    }
    // Gives the stored integer, scaled by the field's decimals; for example, "0.123" in a
    // 3-decimal field reads 123.
    std::int32_t Value(std::uint16_t fieldNo) { return Form().GetFieldValue(*Control(fieldNo).definition); }

    // Points at the row the table owns after AddPlu, so setting it changes what the next ShowPlu
    // loads.
    CPluDefRec* m_row = nullptr;
};

// A time typed as h:mm is stored as hhmm: "23:59" becomes 2359. An hour of 24 or a minute of 60 is
// refused with 61261, the old 900 stays and focus is asked back for field 1021.
TEST_F(PluEditCommitTest, TimesAreHoursAndMinutes)
{
    const struct {
        const char* typed;
        std::int32_t stored;
        std::vector<MessageId> messages;
    } cases[] = {
        {"23:59", 2359, {}},
        {"0:00", 0, {}},
        {"24:00", 900, {61261}},
        {"12:60", 900, {61261}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        Reload();
        const PluEditForm::FieldCommit commit = Type(1021, c.typed);
        EXPECT_EQ(commit.accepted, c.messages.empty());
        EXPECT_EQ(Value(1021), c.stored);
        EXPECT_EQ(m_prompt.m_ids, c.messages);
        EXPECT_EQ(Form().TakeFocusRequest(), c.messages.empty() ? std::nullopt : std::optional<int>(1021));
    }
}

// Every entry is accepted, but the stored tare depends on the market: "0.123" is kept as 123 in
// Hong Kong, becomes 122 with 61271 in New Zealand and 120 with 61411 in the USA. The field's text
// is then redrawn from the stored value.
TEST_F(PluEditCommitTest, TaresFollowTheMarketsRule)
{
    const struct {
        std::uint16_t market;
        std::int32_t stored;
        std::vector<MessageId> messages;
    } cases[] = {
        {MarketNewZealand, 122, {61271}},
        {MarketUsa, 120, {61411}},
        {MarketHongKong, 123, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.market);
        m_frame.m_setup.m_market = c.market;
        Reload();
        EXPECT_TRUE(Type(1010, "0.123").accepted);
        EXPECT_EQ(Value(1010), c.stored);
        EXPECT_EQ(Form().GetFieldText(Control(1010)), FormatFixedPoint(3, '.', c.stored));
        EXPECT_EQ(m_prompt.m_ids, c.messages);
    }
}

TEST_F(PluEditCommitTest, ValuesOutsideTheirRangeAreRefusedAndTheOldValueStays)
{
    // "99999.99" at 2 decimals is 9999999, above the defined max of 999999. The message names the
    // raw bounds, while the field keeps 100, shown as "1.00", and nothing counts as changed.
    Type(1005, "99999.99");
    ASSERT_EQ(m_prompt.m_texts.size(), 1u);
    EXPECT_EQ(m_prompt.m_texts[0], "The specified value is outside the allowed range. (Min = 0, Max = 999999)");
    EXPECT_EQ(Value(1005), 100);
    EXPECT_EQ(Form().GetFieldText(Control(1005)), "1.00");
    EXPECT_FALSE(m_document.pluChanged);

    // A percentage markdown has its own range, whatever its definition says.
    m_row->Set(PluCol::MarkFlag, std::uint8_t{3});
    Reload();
    const PluEditForm::FieldCommit refused = Type(1004, "100");
    EXPECT_FALSE(refused.accepted);
    EXPECT_EQ(m_prompt.m_texts.back(), "The specified value is outside the allowed range. (Min = 0, Max = 99)");
    EXPECT_EQ(Value(1004), 0);
    EXPECT_TRUE(Type(1004, "99").accepted);
    EXPECT_EQ(Value(1004), 99);
}

TEST_F(PluEditCommitTest, ADefinitionWithItsMaximumBelowItsMinimumSetsNoRange)
{
    // The definitions are changed in place before Type first builds the form, so its controls see
    // min 10 and max 5.
    for (auto& [key, definition] : m_frame.m_fieldDefs[0]) {
        if (definition->m_fieldNo == 1016) {
            definition->m_min = 10;
            definition->m_max = 5;
        }
    }
    EXPECT_TRUE(Type(1016, "5000000").accepted);
    EXPECT_EQ(Value(1016), 5000000);
}

TEST_F(PluEditCommitTest, AnEntryThatIsNoNumberOrUnchangedStoresNothing)
{
    // "1.2.3" is no number and brings 61236 with focus back. "1.00" equals the stored 100, so it
    // adds no message and no change. "1.20" stores 120.
    EXPECT_FALSE(Type(1005, "1.2.3").accepted);
    EXPECT_EQ(m_prompt.m_ids, std::vector<MessageId>{61236});
    EXPECT_EQ(Form().TakeFocusRequest(), std::optional<int>(1005));
    EXPECT_TRUE(Type(1005, "1.00").accepted);
    EXPECT_EQ(m_prompt.m_ids.size(), 1u);
    EXPECT_FALSE(m_document.pluChanged);
    EXPECT_TRUE(Type(1005, "1.20").accepted);
    EXPECT_EQ(Value(1005), 120);
    EXPECT_TRUE(m_document.pluChanged);
}

TEST_F(PluEditCommitTest, RefusingTheSameEntryAgainShowsOneMessageEachTime)
{
    // Each refusal adds exactly one message, so the count rises by one per attempt and a repeat is
    // never suppressed.
    for (int attempt = 1; attempt <= 3; ++attempt) {
        EXPECT_FALSE(Type(1021, "25:00").accepted);
        EXPECT_EQ(m_prompt.m_ids.size(), static_cast<std::size_t>(attempt));
        EXPECT_EQ(Form().TakeFocusRequest(), std::optional<int>(1021));
    }
    EXPECT_EQ(Value(1021), 900);
}

TEST_F(PluEditCommitTest, UpperAndLowerLimitsWarnWhenTheyCross)
{
    // The trace shows 1036 is the upper limit: 400 is below the lower 500, so 31529 is shown while
    // the value is kept. Then 1037 at 300 sits below 400 quietly, while 400 equal to the upper
    // warns again.
    m_row->Set(PluCol::LowerLimit, 500);
    m_row->Set(PluCol::UpperLimit, 900);
    EXPECT_TRUE(Type(1036, "0.400").accepted);  // a warning: the value is kept
    EXPECT_EQ(m_prompt.m_ids, std::vector<MessageId>{31529});
    EXPECT_EQ(Value(1036), 400);
    EXPECT_TRUE(Type(1037, "0.300").accepted);
    EXPECT_EQ(m_prompt.m_ids.size(), 1u);
    EXPECT_TRUE(Type(1037, "0.400").accepted);
    EXPECT_EQ(m_prompt.m_ids.size(), 2u);
}

TEST_F(PluEditCommitTest, AFixedWeightOrATareOffersTheMatchingSalesMode)
{
    // With the mode at 0 ("By Weight"), a nonzero fixed weight asks 61277. Yes sets the mode to 1,
    // and the fields 1007, 1002 and 1005 are returned to be redrawn.
    m_prompt.QueueAnswer(MessageAnswer::Yes);
    const PluEditForm::FieldCommit weight = Type(1007, "0.500");
    EXPECT_EQ(m_prompt.m_ids, std::vector<MessageId>{61277});
    EXPECT_EQ(Value(1002), 1);
    EXPECT_EQ(weight.shownAgain, (std::vector<std::uint16_t>{1007, 1002, 1005}));

    // The No answers 61334, so the mode stays 1 while the tare of 40 is kept.
    m_prompt.QueueAnswer(MessageAnswer::No);
    EXPECT_TRUE(Type(1010, "0.040").accepted);
    EXPECT_EQ(m_prompt.m_ids.back(), 61334);
    EXPECT_EQ(Value(1002), 1);
    EXPECT_EQ(Value(1010), 40);

    // Already by fixed price: no question; a zero asks nothing either.
    EXPECT_TRUE(Type(1007, "0.600").accepted);
    EXPECT_TRUE(Type(1010, "0").accepted);
    EXPECT_EQ(m_prompt.m_ids.size(), 2u);
}

TEST_F(PluEditCommitTest, CombosStoreTheirValueAndShowTheirDependants)
{
    ASSERT_TRUE(Form().ShowPlu(7));
    // The combo index picks a value from the definition's list: index 1 of field 1003 is
    // "Percent", value 3. It redraws 1004 and asks focus there.
    const PluEditForm::FieldCommit flag = Form().CommitCombo(Control(1003), 1);
    EXPECT_EQ(Value(1003), 3);
    EXPECT_EQ(flag.shownAgain, std::vector<std::uint16_t>{1004});
    EXPECT_EQ(Form().TakeFocusRequest(), std::optional<int>(1004));
    EXPECT_TRUE(m_document.pluChanged);

    // A mode change redraws 1005 but asks no focus. Committing the same index again, or no
    // selection at all, redraws nothing.
    const PluEditForm::FieldCommit mode = Form().CommitCombo(Control(1002), 1);
    EXPECT_EQ(mode.shownAgain, std::vector<std::uint16_t>{1005});
    EXPECT_EQ(Form().TakeFocusRequest(), std::nullopt);
    EXPECT_TRUE(Form().CommitCombo(Control(1002), 1).shownAgain.empty());  // unchanged
    EXPECT_TRUE(Form().CommitCombo(Control(1002), std::nullopt).shownAgain.empty());
}

TEST_F(PluEditCommitTest, TextFieldsKeepTheirWidth)
{
    // Text is cut to the definition's width: 4 characters for 1011 and 13 for 1026.
    EXPECT_TRUE(Type(1011, "123456").accepted);
    EXPECT_EQ(Text(1011), "1234");
    EXPECT_TRUE(m_document.pluChanged);
    Type(1026, "12345678901234567");
    EXPECT_EQ(Text(1026), "1234567890123");
}

TEST_F(PluEditCommitTest, ThePluNumberMustBeAllowed)
{
    // The appended site range only counts once ResetPluRanges rereads the ranges.
    m_frame.m_setup.m_maxPluNo = 5000;
    m_frame.m_access.m_sitePluRanges.Append(CPluRange(100, 199, ""));
    m_frame.m_access.ResetPluRanges();
    ASSERT_TRUE(Form().ShowPlu(7));
    const struct {
        const char* typed;
        std::optional<MessageId> message;
        std::uint32_t current;
    } cases[] = {
        {"abc", 61236, 7},
        {"", 61236, 7},
        {"0", 61237, 7},
        {"5001", 61237, 7},
        {"150", 61286, 7},
        {"7", std::nullopt, 7},
        {"250", std::nullopt, 250},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Only the ids are cleared per case; the texts build up, so the count below covers "0" and
        // "5001" together.
        m_prompt.m_ids.clear();
        // "150" lies inside the site range 100 to 199 and is refused with 61286. "7" and "250" lie
        // outside it and are accepted, and the shown number becomes the one typed.
        EXPECT_EQ(Form().CommitPluNumber(c.typed), !c.message);
        EXPECT_EQ(m_prompt.m_ids, c.message ? std::vector<MessageId>{*c.message} : std::vector<MessageId>{});
        EXPECT_EQ(Form().TakeFocusRequest(), c.message ? std::optional<int>(PluEditForm::kPluNumber) : std::nullopt);
        EXPECT_EQ(Form().GetPluNumberText(), std::to_string(c.current));
    }
    EXPECT_EQ(std::ranges::count(m_prompt.m_texts, "The specified value is outside the allowed range. (Min = 1, Max = 5000)"),
              2);
    EXPECT_TRUE(m_document.pluChanged);
    EXPECT_EQ(m_document.lastShown, 7u);  // the PLU whose row stays
}

TEST_F(PluEditCommitTest, TheGroupMustBelongToTheDepartment)
{
    // Department 1 holds only group 1 and department 4 holds only group 7, so the row's pair of 1
    // and 7 fails with 61405 and focus goes to 1015.
    Define(1014, 0, 3, 999);
    Define(1015, 0, 3, 999);
    m_settings.deptGroupSearch = true;
    m_deptCodes.Add(MakeDeptCode(1, "Meat", {{1, "Beef"}}));
    m_deptCodes.Add(MakeDeptCode(4, "Deli", {{7, "Ham"}}));
    m_row->Set(PluCol::Dept, std::uint16_t{1});
    m_row->Set(PluCol::Group, std::uint16_t{7});
    ASSERT_TRUE(Form().ShowPlu(7));
    EXPECT_FALSE(Form().CheckDeptGroup());
    EXPECT_EQ(m_prompt.m_ids, std::vector<MessageId>{61405});
    EXPECT_EQ(Form().TakeFocusRequest(), std::optional<int>(1015));
    // The argument works as a list position: 1 picks Deli, code 4, because department code 1 would
    // still lack group 7.
    ASSERT_TRUE(Form().OnDeptSelected(1));
    EXPECT_TRUE(Form().CheckDeptGroup());
}

}  // namespace
}  // namespace varnel::test
