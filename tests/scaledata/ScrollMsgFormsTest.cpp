// "Edit Advertising Messages" and its two editors without windows: the nine entries, the editor each
// site gets, what OK stores, queues and logs, the full-width check, hours and deletions.
#include "MessageListFixture.h"

#include "db/store/StoreFailure.h"
#include "scaledata/EditScrollMsgsForm.h"

#include <gtest/gtest.h>

#include <string>

namespace varnel::test {
namespace {

using namespace scroll_columns;
using namespace std::string_literals;

constexpr std::uint16_t kTable = CScrollMsgTb::kTableNo;

// Which of the four edits the simple editor shows, "Y" or "N" each in the order of its layout.
std::string ShownEdits(const EditScrollMsgForm& editor)
{
    // Letters in the order scrolling, one line, first line, second line, so "YNNN" means only the
    // scrolling edit is shown and "NNYY" means only the two line edits are.
    std::string shown;
    for (const auto edit : {EditScrollMsgForm::kScrolling, EditScrollMsgForm::kOneLine, EditScrollMsgForm::kFirstLine,
                            EditScrollMsgForm::kSecondLine})
        shown += editor.IsEditShown(edit) ? 'Y' : 'N';
    return shown;
}

class ScrollMsgFormsTest : public MessageListFixture {
protected:
    CScrollMsgTb& Messages() { return TableOf<CScrollMsgTb>(kTable); }
    // GetOrAddRecord lets a test overwrite a message as well as add one; messages scroll unless
    // told otherwise.
    void AddMessage(std::uint32_t number, std::string_view text, std::uint16_t isScroll = 1)
    {
        auto* row = dynamic_cast<CScrollMsgRec*>(Messages().GetOrAddRecord(number, CScrollMsgRec::kSize));
        ASSERT_NE(row, nullptr);
        row->SetText(text);
        row->Set(kIsScroll, isScroll);
    }
    // A list whose editors run the given steps and answer OK (or Cancel when a step says so).
    EditScrollMsgsForm List(std::function<bool(EditScrollMsgForm&)> simple,
                            std::function<bool(EditScrollMsgExForm&)> extended = {})
    {
        // An empty function stands for an editor the test expects never to open.
        return EditScrollMsgsForm(Messages(), std::move(simple), std::move(extended));
    }
};

// Missing numbers show "Spare"; a text of 19 bytes stays whole, a longer one keeps 19 bytes and
// gets "...", so the 20-character text becomes "Twenty characters!!...".
TEST_F(ScrollMsgFormsTest, TheListShowsNineEntriesCutAt19BytesOrSpare)
{
    AddMessage(1, "Nineteen characters");
    AddMessage(3, "Twenty characters!!!");
    AddMessage(9, "Hi");
    const auto form = List({});
    EXPECT_EQ(form.GetEntries(), (std::vector<std::string>{"Nineteen characters", "Spare", "Twenty characters!!...",
                                                           "Spare", "Spare", "Spare", "Spare", "Spare", "Hi"}));
    EXPECT_EQ(form.GetSelection(), 0);
}

// Families 8 and 12 get the extended editor in markets 1 and 7, families 0, 4 and 5 only in market
// 0, and families 0, 1, 2 and 6 get the simple editor in the other cases shown.
TEST_F(ScrollMsgFormsTest, TheExtendedEditorServesFamilies8To12AndFamilies045InMarket0)
{
    struct Case {
        std::uint16_t family, market;
        bool extended;
    } const cases[] = {{8, 1, true}, {12, 7, true}, {0, 0, true}, {4, 0, true}, {5, 0, true},
                       {0, 1, false}, {1, 0, false}, {2, 0, false}, {6, 0, false}};
    for (const Case& c : cases) {
        m_frame.m_setup.m_defaultScaleFamily = c.family;
        m_frame.m_setup.m_market = c.market;
        EXPECT_EQ(List({}).UsesExtendedEditor(), c.extended) << c.family << " " << c.market;
    }
}

// The first line is padded to 19 bytes, so the second line starts at byte 19 ("ABC" plus 16
// spaces, then "DEF"), and the entry, cut at 19 bytes, ends in "...".
TEST_F(ScrollMsgFormsTest, TheSimpleEditorLaysOutTwoLinesForFamilies2And3AndStoresThemAtColumn20)
{
    m_frame.m_setup.m_defaultScaleFamily = 2;
    m_frame.m_setup.m_market = MarketNewZealand;
    auto form = List([](EditScrollMsgForm& editor) {
        EXPECT_TRUE(editor.IsScrollBoxShown());
        editor.SetScroll(false);
        EXPECT_EQ(ShownEdits(editor), "NNYY");
        EXPECT_EQ(editor.GetFocusEdit(), EditScrollMsgForm::kFirstLine);
        editor.SetEditText(EditScrollMsgForm::kFirstLine, "ABC");
        editor.SetEditText(EditScrollMsgForm::kSecondLine, "DEF");
        editor.OnOK();
        return true;
    });
    form.SetSelection(1);
    form.OnEdit();
    const CScrollMsgRec* row = Messages().FindMessage(2);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->GetText(), "ABC" + std::string(16, ' ') + "DEF");
    EXPECT_EQ(row->Get(kIsScroll), 0);
    EXPECT_EQ(form.GetEntries()[1], "ABC" + std::string(16, ' ') + "...");
    // An added message queues one request naming its number as a range (2-2) and logs one event.
    EXPECT_EQ(TakeRequests(), std::vector<std::string>{"0 3 2-2"});
    EXPECT_EQ(TakeEvents(), std::vector<std::string>{" Op: <User edit> : Added Advertising Message No. 2"});

    // Opened again, the text splits into its two lines; scrolling joins them into one edit.
    auto again = List([](EditScrollMsgForm& editor) {
        EXPECT_EQ(editor.GetEditText(EditScrollMsgForm::kFirstLine), "ABC" + std::string(16, ' '));
        EXPECT_EQ(editor.GetEditText(EditScrollMsgForm::kSecondLine), "DEF");
        editor.SetScroll(true);
        EXPECT_EQ(ShownEdits(editor), "YNNN");
        EXPECT_EQ(editor.GetEditText(EditScrollMsgForm::kScrolling), "ABC" + std::string(16, ' ') + "DEF");
        // Returning false cancels, so nothing is stored and no request is queued.
        return false;
    });
    again.SetSelection(1);
    again.OnEdit();
    EXPECT_TRUE(TakeRequests().empty());
}

// Family 1 has no scroll box: OK forces scrolling on, clears display mode and time, and cuts the
// 120-character text to 96.
TEST_F(ScrollMsgFormsTest, OtherFamiliesAlwaysScrollAndClearTheDisplaySettings)
{
    m_frame.m_setup.m_defaultScaleFamily = 1;
    AddMessage(4, "OLD", 0);
    auto* row = Messages().FindMessage(4);
    row->Set(kDispMode, 5);
    row->Set(kDispTime, 812);
    auto form = List([](EditScrollMsgForm& editor) {
        EXPECT_FALSE(editor.IsScrollBoxShown());
        EXPECT_EQ(ShownEdits(editor), "YNNN");
        EXPECT_EQ(editor.GetEditText(EditScrollMsgForm::kScrolling), "OLD");
        editor.SetEditText(EditScrollMsgForm::kScrolling, std::string(120, 'N'));
        editor.OnOK();
        return true;
    });
    form.SetSelection(3);
    form.OnEdit();
    EXPECT_EQ(row->GetText(), std::string(96, 'N'));
    EXPECT_EQ(row->Get(kIsScroll), 1);
    EXPECT_EQ(row->Get(kDispMode), 0);
    EXPECT_EQ(row->Get(kDispTime), 0);
    EXPECT_EQ(TakeEvents(), std::vector<std::string>{" Op: <User edit> : Updated Advertising Message No. 4"});
}

// The store refuses the message: 61246 with the store's own words, and the editor opens again on what
// was typed; once the disk is back its OK stores the message, queued and logged once.
TEST_F(ScrollMsgFormsTest, AMessageTheStoreRefusesIsShownAndTheEditorOpensAgainOnIt)
{
    // The editor's first run types the text and turns the store off before OK; the refused store
    // reopens the editor on "FRESH BREAD", whose second run turns the store back on and stores it.
    m_frame.m_setup.m_defaultScaleFamily = 1;
    RefusingDatabaseFile file;
    auto& messages = file.TableOf<CScrollMsgTb>(kTable);
    std::vector<std::string> opened;
    EditScrollMsgsForm form(messages, [&](EditScrollMsgForm& editor) {
        opened.push_back(editor.GetEditText(EditScrollMsgForm::kScrolling));
        if (opened.size() == 1) {
            editor.SetEditText(EditScrollMsgForm::kScrolling, "FRESH BREAD");
            file.RefuseWrites();
        } else {
            file.AllowWrites();
        }
        editor.OnOK();
        return true;
    });
    form.OnEdit();
    // Message 1 did not exist, so the first run opens on an empty text.
    EXPECT_EQ(opened, (std::vector<std::string>{"", "FRESH BREAD"}));
    ASSERT_EQ(m_prompt.m_ids, std::vector<MessageId>{kMsgDatabaseError});
    EXPECT_TRUE(m_prompt.m_texts[0].starts_with("Database error!\n"));
    const CScrollMsgRec* row = messages.FindMessage(1);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->GetText(), "FRESH BREAD");
    EXPECT_EQ(form.GetEntries()[0], "FRESH BREAD");
    // Only the store that went through queues a request and logs an event.
    EXPECT_EQ(TakeRequests(), std::vector<std::string>{"0 3 1-1"});
    EXPECT_EQ(TakeEvents(), std::vector<std::string>{" Op: <User edit> : Added Advertising Message No. 1"});
}

TEST_F(ScrollMsgFormsTest, InChinaAnEnglishTextIsConvertedAndTheEditorOpensAgain)
{
    m_frame.m_setup.m_market = MarketChina;
    m_frame.m_setup.m_defaultScaleFamily = 1;
    std::vector<std::string> opened;
    auto form = List([&opened](EditScrollMsgForm& editor) {
        opened.push_back(editor.GetEditText(EditScrollMsgForm::kScrolling));
        if (opened.size() == 1) editor.SetEditText(EditScrollMsgForm::kScrolling, "A");
        editor.OnOK();
        return true;
    });
    form.OnEdit();
    // OK on the English text shows prompt 31488 and reopens the editor on the converted text; its
    // second OK stores the converted text.
    EXPECT_EQ(opened, (std::vector<std::string>{"", "\xA3\xC1"}));
    EXPECT_EQ(m_prompt.m_ids, std::vector<MessageId>{31488});
    EXPECT_EQ(Messages().FindMessage(1)->GetText(), "\xA3\xC1");

    // Cancelled after the conversion, nothing is stored.
    m_prompt.m_ids.clear();
    int runs = 0;
    // The first run answers OK, which converts and reopens the editor; the second answers Cancel,
    // so runs ends at 2 and message 2 is never stored.
    auto cancelled = List([&runs](EditScrollMsgForm& editor) {
        editor.SetEditText(EditScrollMsgForm::kScrolling, "B");
        editor.OnOK();
        return ++runs == 1;
    });
    cancelled.SetSelection(1);
    cancelled.OnEdit();
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(Messages().FindMessage(2), nullptr);
}

TEST_F(ScrollMsgFormsTest, TheExtendedEditorStoresTheDisplaySettingsAndChecksTheHours)
{
    AddMessage(1, "SALE");
    auto* row = Messages().FindMessage(1);
    // The display time holds the start hour in its hundreds and the end hour below: 2599 has no
    // valid hours and shows "00" twice, while 8 and 22 are stored as 8 × 100 + 22 = 822.
    row->Set(kDispTime, 2599);
    row->Set(kDispMode, 2);
    AddLinkScale(0);
    auto form = List({}, [this](EditScrollMsgExForm& editor) {
        EXPECT_EQ(editor.GetText(), "SALE");
        EXPECT_EQ(editor.GetStartHourText(), "00");  // 25 is past the last hour
        EXPECT_EQ(editor.GetEndHourText(), "00");
        EXPECT_EQ(editor.GetSettings().mode, 2);
        EXPECT_EQ(editor.GetTextLimit(), 96u);
        EXPECT_FALSE(editor.IsShown(EditScrollMsgExForm::kInverted));
        EXPECT_FALSE(editor.IsEnabled(EditScrollMsgExForm::kSize));
        editor.SetStartHourText("8");
        editor.SetEndHourText("25");
        // End hour 25 is refused with prompt 61276 and focus on the end-hour edit; " 22" with a
        // leading space is then accepted.
        EXPECT_FALSE(editor.OnOK());
        EXPECT_EQ(editor.GetRefusedFocus(), EditScrollMsgExForm::kEndHour);
        EXPECT_EQ(m_prompt.m_ids, std::vector<MessageId>{61276});
        editor.SetEndHourText(" 22");
        editor.Settings().mode = 4;
        editor.Settings().day = 7;
        editor.Settings().consecutive = true;
        editor.SetText("NEW SALE");
        return editor.OnOK();
    });
    form.OnEdit();
    EXPECT_EQ(row->GetText(), "NEW SALE");
    EXPECT_EQ(row->Get(kDispTime), 822);
    EXPECT_EQ(row->Get(kDispMode), 4);
    EXPECT_EQ(row->Get(kDispDate), 7);
    EXPECT_EQ(row->Get(kConseqMsg), 1);
    EXPECT_EQ(form.GetEntries()[0], "NEW SALE");
}

TEST_F(ScrollMsgFormsTest, TheExtendedEditorFollowsTheScalesOnTheLinks)
{
    m_frame.m_setup.m_defaultScaleFamily = 8;
    AddLinkScale(10);
    // With a family-10 scale on the links the text limit is 93, so the 100-character text is cut
    // to 93; in market New Zealand the limit becomes 94 and the inverted box is hidden.
    EditScrollMsgExForm family10(std::string(100, 'T'), {}, Messages().GetRoles());
    EXPECT_FALSE(family10.IsShown(EditScrollMsgExForm::kConsecutive));
    EXPECT_TRUE(family10.IsShown(EditScrollMsgExForm::kInverted));
    EXPECT_EQ(family10.GetTextLimit(), 93u);
    EXPECT_EQ(family10.GetText().size(), 93u);
    m_frame.m_setup.m_market = MarketNewZealand;
    EXPECT_EQ(EditScrollMsgExForm("", {}, Messages().GetRoles()).GetTextLimit(), 94u);
    EXPECT_FALSE(EditScrollMsgExForm("", {}, Messages().GetRoles()).IsShown(EditScrollMsgExForm::kInverted));

    AddLinkScale(11);
    ScrollSettings flashing;
    flashing.flash = EditScrollMsgExForm::kFlashing;
    // A family-11 scale added beside family 10 enables size, flashes and mode for a flashing
    // setting; setting flash to 1 disables the flashes control.
    EditScrollMsgExForm mixed("", flashing, Messages().GetRoles());
    EXPECT_TRUE(mixed.IsEnabled(EditScrollMsgExForm::kSize));
    EXPECT_TRUE(mixed.IsEnabled(EditScrollMsgExForm::kFlashes));
    EXPECT_TRUE(mixed.IsEnabled(EditScrollMsgExForm::kMode));
    mixed.Settings().flash = 1;
    EXPECT_FALSE(mixed.IsEnabled(EditScrollMsgExForm::kFlashes));

    // Every scale of family 11: the display times are not the scale's, and OK takes no hours.
    m_frame.m_linkScales.clear();
    AddLinkScale(11);
    EditScrollMsgExForm vm("", {}, Messages().GetRoles());
    for (const auto control : {EditScrollMsgExForm::kMode, EditScrollMsgExForm::kDay, EditScrollMsgExForm::kStartHour,
                               EditScrollMsgExForm::kEndHour})
        EXPECT_FALSE(vm.IsEnabled(control)) << control;
    // With only family-11 scales the hours are not checked, so OK accepts "x" without a prompt.
    vm.SetStartHourText("x");
    EXPECT_TRUE(vm.OnOK());
    EXPECT_TRUE(m_prompt.m_ids.empty());
}

TEST_F(ScrollMsgFormsTest, DeleteAsksThenFreesTheEntryQueuesAndLogs)
{
    AddMessage(5, "GONE");
    auto form = List({});
    form.SetSelection(4);
    // The first Delete is answered Cancel and keeps the message; the second, with no queued
    // answer, deletes it, so prompt 61223 is asked twice.
    m_prompt.QueueAnswer(MessageAnswer::Cancel);
    form.OnDelete();
    EXPECT_NE(Messages().FindMessage(5), nullptr);
    EXPECT_EQ(form.GetEntries()[4], "GONE");
    // Discards the requests queued so far so that only the delete's request is checked.
    TakeRequests();
    form.OnDelete();
    EXPECT_EQ(m_prompt.m_ids, (std::vector<MessageId>{61223, 61223}));
    EXPECT_EQ(Messages().FindMessage(5), nullptr);
    EXPECT_EQ(form.GetEntries()[4], "Spare");
    EXPECT_EQ(TakeRequests(), std::vector<std::string>{"1 3 5-5"});
    EXPECT_EQ(TakeEvents(), std::vector<std::string>{" Op: <User edit> : Deleted Advertising Message No. 5"});

    // A spare number asks nothing; without the rights neither Delete nor a change goes through.
    m_prompt.m_ids.clear();
    // Entry 5 is now spare, so Delete asks nothing.
    form.OnDelete();
    EXPECT_TRUE(m_prompt.m_ids.empty());
    LogInRestrictedUser(false);
    EXPECT_FALSE(form.IsDeleteEnabled());
    m_frame.m_setup.m_defaultScaleFamily = 1;
    auto viewer = List([](EditScrollMsgForm& editor) {
        editor.OnOK();
        return true;
    });
    // A user without the rights gets prompt 61328 on OK and the message is not stored.
    viewer.OnEdit();
    EXPECT_EQ(m_prompt.m_ids, std::vector<MessageId>{61328});
    EXPECT_EQ(Messages().FindMessage(1), nullptr);
}

}  // namespace
}  // namespace varnel::test
