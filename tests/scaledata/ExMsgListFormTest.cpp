// The message list and "Edit Message" without windows: numbering, storing, queueing and logging,
// tabs, sorting, host-controlled messages, the OK checks, rights and pick mode.
#include "MessageListFixture.h"

#include "db/store/StoreFailure.h"
#include "scaledata/ExMsgListForm.h"
#include "scaledata/FreeMsgNameTb.h"
#include "support/FaultInjectingFileSystem.h"
#include "support/TempDir.h"

namespace varnel::test {
namespace {

// Table numbers passed to TableOf and Open. The tab tests show that kExtra2 and kExtra3 hold the
// second and third extra message sets, and that kFree1 and kFree2 hold the first two free message
// sets.
constexpr std::uint16_t kExtra = 4;
constexpr std::uint16_t kCoupons = 8;
constexpr std::uint16_t kExtra2 = 29;
constexpr std::uint16_t kExtra3 = 30;
constexpr std::uint16_t kComments = 70;
constexpr std::uint16_t kFree1 = 72;
constexpr std::uint16_t kFree2 = 73;

// What the user does in "Edit Message": each run records what the dialog showed, then the test's
// entry changes it, then OK is pressed (once, or until the checks pass when `retry`).
struct EditScript {
    // This runs after the dialog's values are recorded and before OK. The vectors below therefore
    // hold what the dialog opened with, never the test's changes.
    std::function<void(EditExMsgForm&)> enter;
    // When this is false, the run ends without OK and so without any of OK's prompts. The
    // failing-store tests flip it between runs.
    bool pressOk = true;
    // Counts every call, including each reopening after a refused save. Each run adds one entry to
    // every vector, so entry i belongs to run i+1.
    int runs = 0;
    std::vector<std::string> numbers, names, captions;
    std::vector<std::uint16_t> widths;

    // Returns true only when OK was pressed and OnOK accepted the entry.
    bool operator()(EditExMsgForm& dialog)
    {
        ++runs;
        numbers.push_back(dialog.GetNumberText());
        names.push_back(dialog.GetName());
        captions.push_back(dialog.GetCaption());
        widths.push_back(dialog.GetLabelWidth());
        if (enter) enter(dialog);
        return pressOk && dialog.OnOK();
    }
};

class ExMsgListFormTest : public MessageListFixture {
protected:
    // Each call replaces m_form, so a reference returned by an earlier Open points to a destroyed
    // form. The sets argument picks which extra message sets show as tabs.
    ExMsgListForm& Open(std::uint16_t tableNo, std::array<bool, 3> sets = {true, false, false},
                        int mode = SelectionListForm::kCloseOnly)
    {
        // The form reaches the fixture's m_script through std::ref, so what each dialog run
        // records builds up in m_script across calls within one test.
        m_form = std::make_unique<ExMsgListForm>(m_database, TableOf<CExMsgTb>(tableNo), sets, std::ref(m_script));
        // The mode is set before OnInitDialog, which uses it to choose the buttons.
        m_form->SetMode(mode);
        m_form->OnInitDialog(m_list);
        return *m_form;
    }

    EditScript m_script;
    std::unique_ptr<ExMsgListForm> m_form;
};

TEST_F(ExMsgListFormTest, AddProposesTheFirstGapAndStoresQueuesAndLogsTheMessage)
{
    // Numbers 1, 2 and 4 leave 3 as the first gap, and Add proposes that gap.
    AddMessage(kExtra, 1, "Fresh");
    AddMessage(kExtra, 2, "Frozen");
    AddMessage(kExtra, 4, "Local");
    ExMsgListForm& form = Open(kExtra);
    EXPECT_EQ(m_list.FirstTexts(), (std::vector<std::string>{"01 ", "02 ", "04 "}));
    EXPECT_EQ(m_list.titles, (std::vector<std::string>{"No.", "Name"}));
    EXPECT_EQ(m_list.widths, (std::vector<int>{100, 395}));

    // The entry replaces the proposed text, and replaces the proposed label width of 60 with 50;
    // the stored record must carry both.
    m_script.enter = [](EditExMsgForm& dialog) { dialog.SetText(Esc('C', '0') + "Halal", 50); };
    form.OnAdd();
    // These are recorded on entry, so they show what is proposed for number 3: the number, and a
    // default name and caption built from it.
    EXPECT_EQ(m_script.numbers, std::vector<std::string>{"3"});
    EXPECT_EQ(m_script.names, std::vector<std::string>{"Message No. 3"});
    EXPECT_EQ(m_script.captions, std::vector<std::string>{"Message #3"});
    EXPECT_EQ(m_script.widths, std::vector<std::uint16_t>{60});  // the label width of PLU 1

    const CExMsgRec* stored = TableOf<CExMsgTb>(kExtra).FindMessage(3);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->GetName(), "Message No. 3");
    EXPECT_EQ(stored->GetText(), Esc('C', '0') + "Halal");
    EXPECT_EQ(stored->GetLabelWidth(), 50);
    // The stored length equals the size the record computes from its own contents.
    EXPECT_EQ(stored->GetLength(), stored->CalcDataSize());
    // A single request naming table 4 and the range 3-3, and a single event naming the message by
    // its number.
    EXPECT_EQ(TakeRequests(), std::vector<std::string>{"0 4 3-3"});
    EXPECT_EQ(TakeEvents(), std::vector<std::string>{" Op: <User edit> : Added Extra Message No. 3"});
    EXPECT_EQ(m_list.FirstTexts(), (std::vector<std::string>{"01 ", "02 ", "03 ", "04 "}));
    // Row 2 is the new message 03, third in number order, and the list selects it after the add.
    EXPECT_EQ(m_list.GetSelectedRow(), 2);
}

TEST_F(ExMsgListFormTest, AFullTableRefusesAddWithoutADialog)
{
    // With a maximum of 99 and every number from 1 to 99 taken, there is no gap to propose.
    m_frame.m_setup.m_maxExMessageNo = 99;
    for (std::uint32_t number = 1; number <= 99; ++number) AddMessage(kExtra, number, "m");
    Open(kExtra).OnAdd();
    // The full-table check comes before the dialog, so the script never runs.
    EXPECT_EQ(m_script.runs, 0);
    EXPECT_EQ(m_prompt.m_ids, std::vector<MessageId>{61315});
    EXPECT_EQ(m_prompt.m_texts.front(), "The message file is full.\nYou cannot add any more.");
}

TEST_F(ExMsgListFormTest, CouponsAreNumberedAsWideAsTheirHighestNumberAndOpenOnNarrowLabels)
{
    // A maximum of 9999 pads coupon numbers to four digits, so 7 is shown as 0007.
    m_frame.m_setup.m_maxCouponNo = 9999;
    AddMessage(kCoupons, 7, "Two for one");
    ExMsgListForm& form = Open(kCoupons);
    EXPECT_EQ(m_list.title, "Coupons");
    EXPECT_EQ(m_list.rows.at(0), (std::vector<std::string>{"0007", "Two for one"}));
    // Number 1 is free, so it is proposed. The coupon dialog opens with label width 20, not the 60
    // that the extra message table proposed.
    form.OnAdd();
    EXPECT_EQ(m_script.captions, std::vector<std::string>{"Coupon #1"});
    EXPECT_EQ(m_script.widths, std::vector<std::uint16_t>{20});
}

TEST_F(ExMsgListFormTest, TheTitleFollowsTheKind)
{
    struct Case {
        std::uint16_t table;
        std::uint16_t market;
        std::string title;
    };
    // The comments table's title changes with the market, and the first extra message table gets
    // no title.
    const Case cases[] = {{kComments, MarketUsa, "Comments"},
                          {kComments, MarketAustralia, "Lot Messages"},
                          {kFree2, MarketUsa, "Free Messages"},
                          {78, MarketUsa, "Ingredients"},
                          {kExtra, MarketUsa, ""}};
    for (const Case& c : cases) {
        m_frame.m_setup.m_market = c.market;
        // Cleared first, so a case whose form sets no title cannot pass on the previous case's
        // text.
        m_list.title.clear();
        Open(c.table);
        EXPECT_EQ(m_list.title, c.title) << c.table;
    }
}

TEST_F(ExMsgListFormTest, TheExtraMessageSetsInUseAreTabsEachOnItsOwnTable)
{
    AddMessage(kExtra2, 1, "Second set");
    AddMessage(kExtra3, 5, "Third set");
    // Sets 2 and 3 in use become two tabs, and the form opens on the tab of the table passed in.
    ExMsgListForm& form = Open(kExtra2, {false, true, true});
    EXPECT_EQ(form.GetTabs(), (std::vector<std::string>{"Extra Msg #2", "Extra Msg #3"}));
    EXPECT_EQ(form.GetCurrentTab(), 0);
    EXPECT_EQ(m_list.Column(1), std::vector<std::string>{"Second set"});
    form.OnTabChange(1);
    EXPECT_EQ(&form.GetTable(), &TableOf<CExMsgTb>(kExtra3));
    EXPECT_EQ(m_list.Column(1), std::vector<std::string>{"Third set"});
    // Add works on the current tab's table. kExtra3 holds only message 5, so 1 is proposed and
    // stored there, and kExtra2 gains nothing.
    form.OnAdd();
    EXPECT_TRUE(TableOf<CExMsgTb>(kExtra3).FindMessage(1));
    EXPECT_FALSE(TableOf<CExMsgTb>(kExtra2).FindMessage(2));

    // One set in use: no tabs. Opened on a set no scale carries: the first set in use.
    EXPECT_TRUE(Open(kExtra, {true, false, false}).GetTabs().empty());
    // kExtra is set 1, which this configuration does not use, so the form opens on set 2 instead.
    EXPECT_EQ(&Open(kExtra, {false, true, true}).GetTable(), &TableOf<CExMsgTb>(kExtra2));
    // Picking shows no tabs.
    EXPECT_TRUE(Open(kExtra2, {true, true, true}, SelectionListForm::kPick).GetTabs().empty());
}

TEST_F(ExMsgListFormTest, FreeMessageTabsTakeTheStoredNames)
{
    // Table 77 holds the free message set names, and record 2 names the second set.
    auto& names = TableOf<CFreeMsgNameTb>(77);
    auto* second = dynamic_cast<CFreeMsgNameRec*>(names.GetOrAddRecord(2, CFreeMsgNameRec::kSize));
    // The escape code in front of the name does not appear in the tab text.
    second->SetArea(Esc('C', '0') + "Recipes");
    ExMsgListForm& form = Open(kFree2);
    // Sets with no stored name keep a numbered default. kFree2 is the second set, so its tab is
    // current.
    EXPECT_EQ(form.GetTabs(), (std::vector<std::string>{"Free Msg. #1", "Recipes", "Free Msg. #3", "Free Msg. #4",
                                                        "Free Msg. #5"}));
    EXPECT_EQ(form.GetCurrentTab(), 1);
    form.OnTabChange(0);
    EXPECT_EQ(&form.GetTable(), &TableOf<CExMsgTb>(kFree1));
}

TEST_F(ExMsgListFormTest, SortingByNameIsStableAndIgnoresCase)
{
    AddMessage(kExtra, 1, "beef");
    AddMessage(kExtra, 2, "Apple");
    AddMessage(kExtra, 3, "BEEF");
    AddMessage(kExtra, 4, "apple");
    ExMsgListForm& form = Open(kExtra);
    // Before sorting, row 1 holds message 02.
    m_list.Select(1);
    // Case is ignored and ties keep number order: Apple (2) before apple (4), and beef (1) before
    // BEEF (3).
    form.OnSortChange(ExMsgListForm::kByName);
    EXPECT_EQ(m_list.FirstTexts(), (std::vector<std::string>{"02 ", "04 ", "01 ", "03 "}));
    EXPECT_EQ(m_list.GetSelectedRow(), 1);  // the index is kept

    // A message added in name order takes its place by name; Edit and Delete reach the row shown.
    m_script.enter = [](EditExMsgForm& dialog) { dialog.SetName("Banana"); };
    // 5 is the first free number. Banana sorts between apple and beef, so the new row lands at
    // index 2 and is selected.
    form.OnAdd();
    EXPECT_EQ(m_list.FirstTexts(), (std::vector<std::string>{"02 ", "04 ", "05 ", "01 ", "03 "}));
    EXPECT_EQ(m_list.GetSelectedRow(), 2);
    // In name order row 3 is message 01, so Delete removes 01, not 04, which row 3 held in number
    // order.
    m_list.Select(3);
    form.OnDelete();
    EXPECT_FALSE(TableOf<CExMsgTb>(kExtra).FindMessage(1));
    EXPECT_EQ(m_list.FirstTexts(), (std::vector<std::string>{"02 ", "04 ", "05 ", "03 "}));
    // Switching back re-sorts the rows by number; the table itself is not touched.
    form.OnSortChange(ExMsgListForm::kByNumber);
    EXPECT_EQ(m_list.FirstTexts(), (std::vector<std::string>{"02 ", "03 ", "04 ", "05 "}));
}

TEST_F(ExMsgListFormTest, OkChecksTheTextTheNumberAndAnOverwriteInThatOrder)
{
    // 99 bounds the message numbers. The coupon maximum selects the numbering that the length
    // limit below depends on.
    m_frame.m_setup.m_maxExMessageNo = 99;
    m_frame.m_setup.m_maxCouponNo = 9999;
    AddMessage(kExtra, 1, "One");
    AddMessage(kExtra, 2, "Two");
    // The dialog is built directly on message 1, with no list form around it.
    EditExMsgForm dialog(TableOf<CExMsgTb>(kExtra), 1);
    dialog.SetText(Esc('C', '0') + "One", 60);

    // A number outside the table's numbers, or none.
    for (const char* typed : {"0", "100", "", "x"}) {
        dialog.SetNumberText(typed);
        EXPECT_FALSE(dialog.OnOK()) << typed;
        EXPECT_EQ(dialog.GetRefusedFocus(), MessageTextEditForm::Focus::Number);
    }
    EXPECT_EQ(m_prompt.m_ids, std::vector<MessageId>(4, 61269));
    EXPECT_EQ(m_prompt.m_texts.front(), "The specified message number is outside the allowed range of 1 to 99.");

    // Another message's number: overwrite only when the user says so.
    m_prompt.m_ids.clear();
    dialog.SetNumberText("2");
    // No keeps the dialog open with focus on the number. The next OK has no answer queued; it asks
    // the same question again and goes through.
    m_prompt.QueueAnswer(MessageAnswer::No);
    EXPECT_FALSE(dialog.OnOK());
    EXPECT_EQ(dialog.GetRefusedFocus(), MessageTextEditForm::Focus::Number);
    EXPECT_TRUE(dialog.OnOK());
    EXPECT_EQ(m_prompt.m_ids, (std::vector<MessageId>{61268, 61268}));
    EXPECT_EQ(dialog.GetNumber(), 2u);

    // A text longer than the family takes is asked about first (248 for family 0's extra messages
    // under the USA coupon numbering).
    m_prompt.m_ids.clear();
    std::string lines;
    // Each line is the 3-byte code plus 10 letters, 13 bytes in all. 25 lines make 325 bytes, or
    // 300 with each code counted as 2, and both are above 248.
    for (int line = 0; line < 25; ++line) lines += Esc('C', '0') + "abcdefghij";
    dialog.SetText(lines, 60);
    // Number 0 is invalid too, but the text is checked first. The No ends OK before the number is
    // looked at, so only the length prompt appears and focus goes to the editor.
    dialog.SetNumberText("0");
    m_prompt.QueueAnswer(MessageAnswer::No);
    EXPECT_FALSE(dialog.OnOK());
    EXPECT_EQ(dialog.GetRefusedFocus(), MessageTextEditForm::Focus::Editor);
    EXPECT_EQ(m_prompt.m_ids, std::vector<MessageId>{31517});
    EXPECT_NE(m_prompt.m_texts.back().find("The maximum length is 124 Asian or 248 English characters."),
              std::string::npos);
}

TEST_F(ExMsgListFormTest, ATextTheEditorHadToCutIsAskedAboutEvenWithinTheMaximum)
{
    // Family 11 takes 2047 of an extra message and counts each code as 2: 600 one-letter lines are
    // 2400 bytes but count 1800.
    m_frame.m_setup.m_defaultScaleFamily = 11;
    AddMessage(kExtra, 1, "One");
    EditExMsgForm dialog(TableOf<CExMsgTb>(kExtra), 1);
    std::string text;
    for (int line = 0; line < 600; ++line) text += Esc('C', '0') + "a";
    dialog.SetText(text, 60);
    m_prompt.QueueAnswer(MessageAnswer::No);
    EXPECT_FALSE(dialog.OnOK());
    EXPECT_EQ(m_prompt.m_ids, std::vector<MessageId>{31517});
    // With no answer queued, the second OK accepts the shortened text, which fits within kTextMax.
    EXPECT_TRUE(dialog.OnOK());
    EXPECT_LE(dialog.GetText().size(), CExMsgRec::kTextMax);
}

TEST_F(ExMsgListFormTest, ANewNumberStoresASecondMessageAndAUsedOneIsOverwritten)
{
    AddMessage(kExtra, 1, "One");
    AddMessage(kExtra, 2, "Two");
    ExMsgListForm& form = Open(kExtra);
    // Giving message 1 the unused number 5 stores a second message; message 1 keeps its name.
    m_list.Select(0);
    m_script.enter = [](EditExMsgForm& dialog) {
        dialog.SetNumberText("5");
        dialog.SetName("Five");
    };
    form.OnEdit();
    EXPECT_EQ(TableOf<CExMsgTb>(kExtra).FindMessage(1)->GetName(), "One");
    EXPECT_EQ(TableOf<CExMsgTb>(kExtra).FindMessage(5)->GetName(), "Five");
    EXPECT_EQ(m_list.FirstTexts(), (std::vector<std::string>{"01 ", "02 ", "05 "}));
    // Row 2 is the new 05, and the list selects it.
    EXPECT_EQ(m_list.GetSelectedRow(), 2);

    m_list.Select(0);
    // Number 2 belongs to another message, so the overwrite question is asked. With no answer
    // queued, message 2 is overwritten with message 1's name, which leaves two rows named One.
    m_script.enter = [](EditExMsgForm& dialog) { dialog.SetNumberText("2"); };
    form.OnEdit();
    EXPECT_EQ(m_prompt.m_ids, std::vector<MessageId>{61268});
    EXPECT_EQ(TableOf<CExMsgTb>(kExtra).FindMessage(2)->GetName(), "One");
    EXPECT_EQ(m_list.Column(1), (std::vector<std::string>{"One", "One", "Five"}));
    EXPECT_EQ(m_list.GetSelectedRow(), 1);
    // The first save is logged as an add, and the overwrite as an update of the number written to.
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{" Op: <User edit> : Added Extra Message No. 5",
                                                      " Op: <User edit> : Updated Extra Message No. 2"}));
}

TEST_F(ExMsgListFormTest, HostControlledMessagesAreNeitherChangedNorDeleted)
{
    AddMessage(kExtra, 1, "Host");
    AddMessage(kExtra, 2, "Free");
    AddMessage(kCoupons, 3, "Host coupon");
    AddHostControlledPlu(100, 3, 1);
    ExMsgListForm& form = Open(kExtra);
    // Message 1 is the one that the host-controlled PLU locks; message 2 is not locked.
    m_list.Select(0);
    m_script.enter = [](EditExMsgForm& dialog) { dialog.SetName("Changed"); };
    form.OnEdit();
    EXPECT_EQ(m_script.runs, 1);  // the dialog opens all the same
    // The edit run leaves two prompts with the same id, and the name stays Host.
    EXPECT_EQ(m_prompt.m_ids, (std::vector<MessageId>{31502, 31502}));
    EXPECT_EQ(TableOf<CExMsgTb>(kExtra).FindMessage(1)->GetName(), "Host");
    // Delete also leaves the locked message in place.
    form.OnDelete();
    EXPECT_TRUE(TableOf<CExMsgTb>(kExtra).FindMessage(1));
    // Nor may another message be stored under its number.
    m_prompt.m_ids.clear();
    m_list.Select(1);
    m_script.enter = [](EditExMsgForm& dialog) { dialog.SetNumberText("1"); };
    form.OnEdit();
    // The overwrite question comes first, then the lock refuses the save. Nothing is queued or
    // logged, because nothing was stored.
    EXPECT_EQ(m_prompt.m_ids, (std::vector<MessageId>{61268, 31502}));
    EXPECT_TRUE(TakeRequests().empty());
    EXPECT_TRUE(TakeEvents().empty());

    // These four calls pin down which argument pairs the PLU set up above locks.
    EXPECT_TRUE(ExMsgListForm::IsHostControlled(m_database, 1, 3));
    EXPECT_FALSE(ExMsgListForm::IsHostControlled(m_database, 1, 1));
    EXPECT_TRUE(ExMsgListForm::IsHostControlled(m_database, 3, 1));
    EXPECT_FALSE(ExMsgListForm::IsHostControlled(m_database, 11, 1));
}

// The one rule of PLU editing: a PLU is host-controlled with both host flags while the site shows them.
// A PLU the host only supports, or only marks, or one of a site without host support, leaves the
// extra message and the coupon it names to the user's Edit and Delete.
TEST_F(ExMsgListFormTest, OnlyAHostControlledPluLocksTheMessagesItNames)
{
    const struct {
        const char* name;
        std::uint32_t flags;
        bool hostSupport;
        bool locked;
    } cases[] = {
        {"host-supported", kHostSupported, true, false},
        {"host-controlled flag alone", kHostControlled, true, false},
        {"both flags", kHostFlags, true, true},
        {"both flags, host flags not shown", kHostFlags, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // 1 shows the host flags and 0 hides them; with them hidden, even both flags lock nothing.
        m_frame.m_setup.m_hostSupportedShown = c.hostSupport ? 1 : 0;
        // PLU 100 is set up again in each case with that case's flags.
        AddPluNaming(100, 1, 1, c.flags);
        for (const std::uint16_t tableNo : {kExtra, kCoupons}) {
            AddMessage(tableNo, 1, "Stored");
            ExMsgListForm& form = Open(tableNo);
            // Cleared for each table, so the expected prompts cover exactly one edit and one
            // delete.
            m_prompt.m_ids.clear();
            m_list.Select(0);
            m_script.enter = [](EditExMsgForm& dialog) { dialog.SetName("Changed"); };
            form.OnEdit();
            EXPECT_EQ(TableOf<CExMsgTb>(tableNo).FindMessage(1)->GetName(), c.locked ? "Stored" : "Changed") << tableNo;
            form.OnDelete();
            EXPECT_EQ(TableOf<CExMsgTb>(tableNo).FindMessage(1) != nullptr, c.locked) << tableNo;
            // When locked, the edit gives two refusals and the delete one more. When unlocked, the
            // edit stores without a prompt and only the delete question appears.
            const std::vector<MessageId> shown =
                c.locked ? std::vector<MessageId>{31502, 31502, 31502} : std::vector<MessageId>{61229};
            EXPECT_EQ(m_prompt.m_ids, shown) << tableNo;
            (void)TableOf<CExMsgTb>(tableNo).DeleteKey(1);
        }
    }
}

TEST_F(ExMsgListFormTest, DeleteAsksThenDeletesQueuesAndLogsTheMessage)
{
    AddMessage(kExtra, 1, "One");
    AddMessage(kExtra, 2, "Two");
    ExMsgListForm& form = Open(kExtra);
    m_list.Select(0);
    // Cancel to the delete question leaves both the table and the list as they were.
    m_prompt.QueueAnswer(MessageAnswer::Cancel);
    form.OnDelete();
    EXPECT_TRUE(TableOf<CExMsgTb>(kExtra).FindMessage(1));
    EXPECT_EQ(m_list.GetRowCount(), 2);

    // Drains earlier requests, so the next check sees only what the delete queues.
    TakeRequests();
    // With no answer queued, the second delete question is accepted and message 1 is removed.
    form.OnDelete();
    EXPECT_EQ(m_prompt.m_ids, (std::vector<MessageId>{61229, 61229}));
    EXPECT_FALSE(TableOf<CExMsgTb>(kExtra).FindMessage(1));
    // This request has the same table-and-range form as an add's, but leads with 1 where an add's
    // leads with 0.
    EXPECT_EQ(TakeRequests(), std::vector<std::string>{"1 4 1-1"});
    EXPECT_EQ(TakeEvents(), std::vector<std::string>{" Op: <User edit> : Deleted Extra Message No. 1"});
    EXPECT_EQ(m_list.FirstTexts(), std::vector<std::string>{"02 "});
}

TEST_F(ExMsgListFormTest, TheButtonsFollowTheRights)
{
    LogInRestrictedUser(false);
    Open(kExtra);
    EXPECT_FALSE(m_list.IsEnabled(ListButton::Add));
    EXPECT_FALSE(m_list.IsEnabled(ListButton::Delete));
    EXPECT_TRUE(m_list.IsShown(ListButton::Edit));
    // In close-only mode the OK button reads Close and Cancel is hidden.
    EXPECT_EQ(m_list.okText, "Close");
    EXPECT_FALSE(m_list.cancelShown);

    // Editing needs the update right when OK is pressed.
    AddMessage(kExtra, 1, "One");
    ExMsgListForm& form = Open(kExtra);
    m_list.Select(0);
    m_script.enter = [](EditExMsgForm& dialog) { dialog.SetName("Changed"); };
    // The dialog still opens for this user. The refusal comes when OK is pressed, and the message
    // keeps its name.
    form.OnEdit();
    EXPECT_EQ(m_prompt.m_ids, std::vector<MessageId>{61328});
    EXPECT_EQ(TableOf<CExMsgTb>(kExtra).FindMessage(1)->GetName(), "One");

    // Built directly rather than through Open, so that SetEditingAllowed runs before OnInitDialog.
    // {true} leaves sets 2 and 3 unused.
    m_form = std::make_unique<ExMsgListForm>(m_database, TableOf<CExMsgTb>(kExtra), std::array<bool, 3>{true},
                                             std::ref(m_script));
    // Missing rights only disable Add and Delete, but this call hides all three buttons.
    m_form->SetEditingAllowed(false);
    m_form->OnInitDialog(m_list);
    for (const ListButton button : {ListButton::Add, ListButton::Edit, ListButton::Delete})
        EXPECT_FALSE(m_list.IsShown(button));
}

TEST_F(ExMsgListFormTest, PickModeSelectsTheCurrentNumberAndGivesBackTheChosenOne)
{
    AddMessage(kComments, 10, "Ten");
    AddMessage(kComments, 20, "Twenty");
    // Built directly because SetChosenNumber must come before OnInitDialog for row 1, which holds
    // number 20, to be preselected.
    m_form = std::make_unique<ExMsgListForm>(m_database, TableOf<CExMsgTb>(kComments), std::array<bool, 3>{true},
                                             std::ref(m_script));
    m_form->SetMode(SelectionListForm::kPick);
    m_form->SetChosenNumber(20);
    m_form->OnInitDialog(m_list);
    EXPECT_EQ(m_list.okText, "Select");
    EXPECT_EQ(m_list.GetSelectedRow(), 1);
    // Choosing row 0 and pressing OK ends with Ok and hands back 10, the number in that row.
    m_list.Select(0);
    EXPECT_EQ(m_form->OnOK(), ListDlgEnd::Ok);
    EXPECT_EQ(m_form->GetChosenNumber(), 10u);
}

// The store refuses every write: each OK shows 61246 with the store's own words and "Edit Message"
// opens again on what was typed, until the user cancels; the table, the list, the scales and the log
// stay as they were.
TEST_F(ExMsgListFormTest, AFailedStoreIsShownAndLeavesTheTableAndTheListAsTheyWere)
{
    // A separate store on a file system that can fail its calls; it does not share the fixture's
    // m_database.
    TempDir dir;
    FaultInjectingFileSystem fs;
    CPluDatabase database(fs);
    database.CreateAllTables();
    ASSERT_TRUE(database.Create(dir.File("store.pld")));
    ASSERT_TRUE(database.Open(dir.File("store.pld")));
    auto& table = dynamic_cast<CExMsgTb&>(*database.GetTable(kExtra));
    auto row = table.CreateRecord(CExMsgRec::kMaxSize);
    dynamic_cast<CExMsgRec&>(*row).SetName("Kept");
    ASSERT_TRUE(table.AddRecord(1, 68, std::move(row)));
    ExMsgListForm form(database, table, {true, false, false}, std::ref(m_script));
    form.OnInitDialog(m_list);
    // Set only after the table is filled and the form is opened, so the failures meet only the
    // commands below.
    fs.FailAt(1, true);

    m_list.Select(0);
    // OK on the first run of each command, Cancel on the run that follows the refusal.
    m_script.enter = [this](EditExMsgForm& dialog) {
        if (m_script.runs % 2 == 1) dialog.SetName(std::string(20, 'x'));
        m_script.pressOk = m_script.runs % 2 == 1;
    };
    form.OnEdit();
    // The second run opens on the typed name, not on the stored Kept.
    EXPECT_EQ(m_script.names, (std::vector<std::string>{"Kept", std::string(20, 'x')}));
    EXPECT_EQ(table.FindMessage(1)->GetName(), "Kept");
    form.OnAdd();
    // Add also opens the dialog twice: once refused, once cancelled.
    EXPECT_EQ(m_script.runs, 4);
    EXPECT_EQ(m_script.names.back(), std::string(20, 'x'));
    ASSERT_EQ(m_prompt.m_ids, (std::vector<MessageId>{kMsgDatabaseError, kMsgDatabaseError}));
    // The refusal text starts with the database error heading, followed by the store's own words.
    EXPECT_TRUE(m_prompt.m_texts[0].starts_with("Database error!\n"));
    EXPECT_EQ(table.GetRecordCount(), 1u);
    EXPECT_EQ(m_list.Column(1), std::vector<std::string>{"Kept"});
    EXPECT_TRUE(TakeRequests().empty());
    EXPECT_TRUE(TakeEvents().empty());
}

// Once the disk is back, the OK of the dialog that opened again stores the message as typed, queued
// and logged once, sorted by number or by name.
TEST_F(ExMsgListFormTest, TheDialogThatOpensAgainAfterARefusalStoresTheMessage)
{
    // The same add runs once for each sort order, each pass with its own failing file and its own
    // script.
    for (const int sort : {ExMsgListForm::kByNumber, ExMsgListForm::kByName}) {
        RefusingDatabaseFile file;
        auto& table = file.TableOf<CExMsgTb>(kExtra);
        EditScript script;
        // Run 1 types Halal and makes the store refuse writes. Run 2 lets it write again before
        // its OK.
        script.enter = [&](EditExMsgForm& dialog) {
            if (script.runs == 1) {
                dialog.SetName("Halal");
                file.RefuseWrites();
            } else {
                file.AllowWrites();
            }
        };
        // The form uses this loop's script, not m_script, so the run count starts again at 0 on
        // each pass.
        ExMsgListForm form(file.Database(), table, {true, false, false}, std::ref(script));
        form.OnInitDialog(m_list);
        form.OnSortChange(sort);
        // The first OK fails with one error prompt. The dialog reopens on Halal, and its OK stores
        // message 1.
        form.OnAdd();
        EXPECT_EQ(script.names, (std::vector<std::string>{"Message No. 1", "Halal"})) << sort;
        EXPECT_EQ(m_prompt.m_ids, std::vector<MessageId>{kMsgDatabaseError}) << sort;
        ASSERT_NE(table.FindMessage(1), nullptr) << sort;
        EXPECT_EQ(table.FindMessage(1)->GetName(), "Halal") << sort;
        EXPECT_EQ(m_list.Column(1), std::vector<std::string>{"Halal"}) << sort;
        EXPECT_EQ(TakeRequests(), std::vector<std::string>{"0 4 1-1"}) << sort;
        // Logged once, for the stored add; the refused attempt leaves no event.
        EXPECT_EQ(TakeEvents().size(), 1u) << sort;
        // m_prompt is shared across passes, so it is cleared before the next sort order.
        m_prompt.m_ids.clear();
    }
}

}  // namespace
}  // namespace varnel::test
