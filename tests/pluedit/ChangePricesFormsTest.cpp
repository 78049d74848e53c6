// The Change Prices dialogs without windows: moving through the PLUs, and changing a unit price or a
// markdown alone, per price zone and with the price master tables, each change written, logged and
// queued, and refusals that keep the dialog on its PLU.
#include "ChangePricesFixture.h"
#include "EveryPriceDialog.h"

#include "db/store/StoreFailure.h"
#include "pluedit/ChangeMultiPriceForm.h"
#include "pluedit/ChangePriceForm.h"
#include "pluedit/ChangeZonePriceForm.h"
#include "pluedit/NumEditFilter.h"
#include "settings/AppEventLog.h"
#include "settings/PluRange.h"
#include "support/OtherProgram.h"

#include <functional>

namespace varnel::test {
namespace {

// The mode handed to Site picks the dialog's kind: kPrices edits the unit price under the title
// "PLU Price Changes", kMarkdowns edits the markdown and can show the Markdown flag.
constexpr MessageId kPrices = ChangePricesForm::kMsgPriceChanges;
constexpr MessageId kMarkdowns = ChangePricesForm::kMsgMarkdownChanges;

// TakeEvents and TakeSends empty what they report, so each check sees only what came after the one
// before it; the send loop below finds exactly one send per dialog only because of that.
class ChangePricesFormsTest : public ChangePricesFixture {};

// ScrollPosition takes the position, the action, the last position, the page size and, optionally,
// the thumb's position, and keeps the result within 0 and the last position.
TEST(ScrollRowsTest, LinesPagesAndTheThumbStayWithinTheRows)
{
    struct Case {
        int position;
        ScrollAction action;
        int expected;
    };
    const Case cases[] = {
        {0, ScrollAction::LineUp, 0},   {3, ScrollAction::LineDown, 3}, {2, ScrollAction::LineDown, 3},
        {5, ScrollAction::PageUp, 0},   {6, ScrollAction::PageUp, 1},   {0, ScrollAction::PageDown, 3},
        {3, ScrollAction::Top, 0},      {0, ScrollAction::Bottom, 3},   {1, ScrollAction::Thumb, 2},
    };
    // With last position 3, page 5 and thumb 2: PageUp from 6 gives 6-5=1, since a position past
    // the last is not cut before the move; PageDown from 0 gives 5, cut to 3; LineUp at 0 stays 0;
    // Thumb jumps to 2.
    for (const Case& c : cases) EXPECT_EQ(ScrollPosition(c.position, c.action, 3, 5, 2), c.expected);
    // Without a thumb and with last position 12: 0+5=5, 7+5=12 lands exactly on the last, and
    // 6+5=11 stays below it.
    EXPECT_EQ(ScrollPosition(0, ScrollAction::PageDown, 12, 5), 5);
    EXPECT_EQ(ScrollPosition(7, ScrollAction::PageDown, 12, 5), 12);
    EXPECT_EQ(ScrollPosition(6, ScrollAction::PageDown, 12, 5), 11);
}

// The separator comes from the field: none without decimals, '.' with decimals, and ':' for field
// 1021 even though it has decimals; NumEditAccepts passes digits, backspace and only that one
// separator.
TEST(NumEditFilterTest, AFieldsEditTakesDigitsAndItsOneSeparator)
{
    CLabProp whole;
    whole.m_fieldNo = 1010;
    CLabProp price = whole;
    price.m_decimals = 2;
    CLabProp time = price;
    time.m_fieldNo = 1021;
    EXPECT_EQ(NumEditSeparator(whole), '\0');
    EXPECT_EQ(NumEditSeparator(price), '.');
    EXPECT_EQ(NumEditSeparator(time), ':');
    for (const char typed : {'0', '9', '\b'}) EXPECT_TRUE(NumEditAccepts('\0', typed));
    // With no separator even '\0' is refused, so a field without decimals never takes a typed
    // separator.
    for (const char typed : {'.', '-', 'a', ' ', '\0'}) EXPECT_FALSE(NumEditAccepts('\0', typed));
    EXPECT_TRUE(NumEditAccepts(':', ':'));
    EXPECT_FALSE(NumEditAccepts(':', '.'));
}

// Moving through the PLUs.

TEST_F(ChangePricesFormsTest, MovesApplyFirstAndWalkThePlusInNumberOrder)
{
    for (const std::uint32_t number : {10u, 20u, 30u}) AddPlu(number, 100);
    ChangePriceForm form(Site(kPrices, 15), nullptr, 0);
    form.OnInitDialog();
    EXPECT_EQ(form.GetTitle(), "PLU Price Changes");
    EXPECT_EQ(form.GetPluText(), "20");  // 15 is not a PLU: the next one
    EXPECT_EQ(form.GetNameText(), "BEEF");
    EXPECT_EQ(form.GetGoToText(), "30");
    EXPECT_EQ(form.GetFocus(), ChangePriceForm::kAmount);
    EXPECT_TRUE(form.CanPrev());
    // OnNext and OnPrev return false where there is no PLU to move to, and the form stays put.
    ASSERT_TRUE(form.OnNext());
    EXPECT_EQ(form.GetCurrentPlu(), 30u);
    EXPECT_FALSE(form.CanNext());
    EXPECT_FALSE(form.OnNext());
    ASSERT_TRUE(form.OnPrev());
    ASSERT_TRUE(form.OnPrev());
    EXPECT_EQ(form.GetCurrentPlu(), 10u);
    EXPECT_FALSE(form.CanPrev());

    form.SetGoToText("25");
    ASSERT_TRUE(form.OnGoTo());
    EXPECT_EQ(form.GetCurrentPlu(), 30u);
    // A number past the last PLU lands on the last one, and a number below the first lands on the
    // first.
    form.SetGoToText("99");
    ASSERT_TRUE(form.OnGoTo());
    EXPECT_EQ(form.GetCurrentPlu(), 30u);
    form.SetGoToText("1");
    ASSERT_TRUE(form.OnGoTo());
    EXPECT_EQ(form.GetCurrentPlu(), 10u);

    // Select opens the picker on the next PLU and shows the one chosen.
    m_pick = 30;
    ASSERT_TRUE(form.OnSelect());
    // The picker was opened from PLU 10, the PLU the form was on, and was handed 20, the PLU after
    // it.
    EXPECT_EQ(m_pickedFrom, std::vector<std::uint32_t>{20});
    EXPECT_EQ(form.GetCurrentPlu(), 30u);
    m_pick.reset();
    // A picker that returns no PLU makes OnSelect false and keeps the form's PLU.
    EXPECT_FALSE(form.OnSelect());
    EXPECT_EQ(form.GetCurrentPlu(), 30u);
    // Moving around and picking ask nothing of the user and log nothing.
    EXPECT_TRUE(m_prompt.m_ids.empty());
    EXPECT_TRUE(TakeEvents().empty());
}

TEST_F(ChangePricesFormsTest, WithoutPlusTheDialogShowsNothingAndCloses)
{
    ChangePriceForm form(Site(kPrices, 5), nullptr, 0);
    form.OnInitDialog();
    EXPECT_EQ(form.GetPluText(), "");
    EXPECT_EQ(form.GetAmountText(), "");
    EXPECT_FALSE(form.CanNext());
    // With no PLU at all, OK still returns true, so the dialog can close.
    EXPECT_TRUE(form.OnOK());
}

// One price.

TEST_F(ChangePricesFormsTest, ANewPriceIsWrittenLoggedAndQueuedAndTheSamePriceWritesNothing)
{
    AddPlu(123, 100);
    ChangePriceForm form(Site(kPrices, 123), nullptr, 0);
    form.OnInitDialog();
    EXPECT_EQ(form.GetAmountText(), "1.00");
    EXPECT_EQ(form.GetAmountTextLimit(), 7u);
    EXPECT_FALSE(form.IsFlagShown());
    form.SetAmountText("1.20");
    // One changed price gives one log event, one send, one entry in the PLU update log and one
    // view update.
    ASSERT_TRUE(form.OnOK());
    EXPECT_EQ(Plu(123).Get(PluCol::UnitPrice), 120);
    EXPECT_EQ(TakeEvents(), std::vector<std::string>{"5 Price change for PLU 123 Price=100 -> 120 (Zone=0) (Desc. = BEEF)"});
    EXPECT_EQ(TakeSends(), 1u);
    EXPECT_EQ(m_frame.m_pluUpdateLog, std::vector<std::uint32_t>{123});
    EXPECT_EQ(m_viewUpdates, 1);

    // "1.2" reads as 120, the stored price, so OK writes, logs and sends nothing.
    form.SetAmountText("1.2");
    ASSERT_TRUE(form.OnOK());
    EXPECT_TRUE(TakeEvents().empty());
    EXPECT_EQ(TakeSends(), 0u);

    // An amount that does not read shows the price again and keeps the focus there.
    form.SetAmountText("1,30");
    EXPECT_FALSE(form.OnNext());
    // 61236 is what an unreadable amount brings up; OnNext refuses the move, so the form stays on
    // the PLU.
    EXPECT_EQ(m_prompt.m_ids, std::vector<MessageId>{61236});
    EXPECT_EQ(form.GetAmountText(), "1.20");
    EXPECT_EQ(form.GetFocus(), ChangePriceForm::kAmount);
}

// A change the store refuses is shown after 61246 with the store's own words for why, keeps the dialog
// on the PLU and is neither logged nor sent. First another program puts a copy of the file in its
// place; then the user's PLU range profile leaves the PLU out, a refusal that gives its own reason,
// not the words the file's refusal left behind.
TEST_F(ChangePricesFormsTest, EachDialogShowsWhyTheStoreRefusedAChange)
{
    DefineZones(2);
    AddPlu(5, 100);
    // EveryDialog builds all four dialogs on PLU 5; each case's type() enters that dialog's change
    // and names the field that should keep the focus.
    EveryDialog dialogs([this](MessageId mode) { return Site(mode, 5); }, m_frame, m_flag);
    struct Refusal {
        const char* name;
        std::function<void()> make;
        std::function<std::string()> why;
    };
    const Refusal refusals[] = {
        {"file replaced", [&] { ReplaceByRename(m_dir.File("prices.pld"), ReadWholeFile(m_dir.File("prices.pld"))); },
         [&] { return m_db.GetLastErrorText(); }},
        {"PLU left out by the profile",
         [&] {
             m_frame.m_access.m_sitePluRanges.Append(CPluRange(5, 5, ""));
             m_frame.m_access.ResetPluRanges();
         },
         [] {
             return std::string("PLU No. 5 is not allowed: it is 0, above the maximum PLU No. or in a prohibited "
                                "range of your PLU profile.");
         }},
    };
    for (const Refusal& refusal : refusals) {
        // Each refusal stays in force once made, so the second one runs with the file already
        // replaced; the expected text shows that the profile check's reason is the one reported.
        refusal.make();
        for (const EveryDialog::Case& c : dialogs.Cases()) {
            SCOPED_TRACE(std::string(refusal.name) + ", " + c.name);
            m_prompt.m_ids.clear();
            m_prompt.m_texts.clear();
            c.type();
            EXPECT_FALSE(c.form.OnOK());
            ASSERT_FALSE(m_prompt.m_ids.empty());
            EXPECT_EQ(m_prompt.m_ids.back(), kMsgDatabaseError);
            EXPECT_FALSE(refusal.why().empty());
            // why() is called after OnOK, so the file case compares with the store's error text as
            // OK left it.
            EXPECT_EQ(m_prompt.m_texts.back(), "Database error!\n" + refusal.why());
            EXPECT_EQ(c.form.GetFocus(), c.focus);
            EXPECT_EQ(Plu(5).Get(PluCol::UnitPrice), 100);
            EXPECT_EQ(Plu(5).Get(PluCol::MarkPrice), 0);
            EXPECT_TRUE(TakeEvents().empty());
            EXPECT_EQ(TakeSends(), 0u);
            EXPECT_TRUE(m_frame.m_pluUpdateLog.empty());
        }
    }
}

// A change the store kept whose send failed (a scale off line: 61218) is a change made: logged and put
// in the PLU update log with the dialog moving on, never shown as "Database error!". The send was
// asked to show its own result, which tells the failure as what it is.
TEST_F(ChangePricesFormsTest, AStoredChangeWhoseSendFailedIsLoggedAndLeftToTheSendToTell)
{
    DefineZones(2);
    AddPlu(5, 100);
    EveryDialog dialogs([this](MessageId mode) { return Site(mode, 5); }, m_frame, m_flag);
    // The store keeps each change, but the send reports 61218 as its result.
    m_document.m_sendNowResult = 61218;
    for (const EveryDialog::Case& c : dialogs.Cases()) {
        SCOPED_TRACE(c.name);
        m_prompt.m_ids.clear();
        m_frame.m_pluUpdateLog.clear();
        c.type();
        EXPECT_TRUE(c.form.OnOK());
        EXPECT_TRUE(m_prompt.m_ids.empty());
        EXPECT_FALSE(TakeEvents().empty());
        ASSERT_EQ(m_document.m_sends.size(), 1u);
        // The send is asked to show its own result, and the form itself prompts nothing.
        EXPECT_TRUE(m_document.m_sends[0].showResult);
        TakeSends();
        EXPECT_EQ(m_frame.m_pluUpdateLog, std::vector<std::uint32_t>{5});
    }
    // The unit price the dialogs typed is stored, so a failed send never undid a kept change.
    EXPECT_EQ(Plu(5).Get(PluCol::UnitPrice), 140);
}

TEST_F(ChangePricesFormsTest, APluOpenInTheEditorKeepsItsPriceAndTheMoveGoesOn)
{
    AddPlu(123, 100);
    AddPlu(124, 100);
    m_editedPlu = 123;
    ChangePriceForm form(Site(kPrices, 123), nullptr, 0);
    form.OnInitDialog();
    form.SetAmountText("1.50");
    ASSERT_TRUE(form.OnNext());
    // A PLU open in the editor is told with 61259 and keeps its price, but OnNext still returns
    // true and moves on to 124.
    EXPECT_EQ(m_prompt.m_ids, std::vector<MessageId>{61259});
    EXPECT_EQ(Plu(123).Get(PluCol::UnitPrice), 100);
    EXPECT_EQ(form.GetCurrentPlu(), 124u);
    EXPECT_TRUE(TakeEvents().empty());
    EXPECT_EQ(TakeSends(), 0u);
}

TEST_F(ChangePricesFormsTest, APriceInTheStoresZoneGoesToTheZone)
{
    DefineZones(3);
    m_frame.m_setup.m_priceZoneMode = 0;
    m_frame.m_setup.m_localPriceZone = 2;
    AddPlu(7, 100);
    // With zone mode 0, a local zone of 2 and the form built for zone 2, the price goes to that
    // zone rather than to the PLU.
    ChangePriceForm form(Site(kPrices, 7), nullptr, 2);
    form.OnInitDialog();
    form.SetAmountText("2.00");
    ASSERT_TRUE(form.OnOK());
    EXPECT_EQ(Plu(7).Get(PluCol::UnitPrice), 100);
    PriceZoneEntries entries;
    ASSERT_TRUE(Plus().GetPriceZoneTable()->LoadAllEntries(7, entries));
    // Entries read as zone, field, value: zone 2's field 1005 now holds 200, while the PLU row
    // keeps 100.
    EXPECT_EQ(entries, (PriceZoneEntries{{2, 1005, 200}}));
    EXPECT_EQ(TakeEvents(), std::vector<std::string>{"5 Price change for PLU 7 Price=100 -> 200 (Zone=2) (Desc. = BEEF)"});
    // Opening the form again reads the zone's value, not the PLU's 1.00.
    form.OnInitDialog();
    EXPECT_EQ(form.GetAmountText(), "2.00");
}

TEST_F(ChangePricesFormsTest, AMarkdownPercentageAboveNinetyNineIsRefusedAndNothingWritten)
{
    AddPlu(5, 1000, "HAM", 0, 3);
    ChangePriceForm form(Site(kMarkdowns, 5), m_flag, 0);
    form.OnInitDialog();
    EXPECT_TRUE(form.IsFlagShown());
    // A PLU stored with flag 3 opens with Percent selected, and the amount field shows whole
    // numbers.
    EXPECT_EQ(form.GetFlagChoices().selected, 3u);
    EXPECT_EQ(form.GetAmountText(), "0");  // a percentage has no decimals
    form.SetAmountText("150");
    EXPECT_FALSE(form.OnOK());
    // 61248 refuses a percentage above 99; the markdown stays 0 and nothing is logged.
    EXPECT_EQ(m_prompt.m_ids, std::vector<MessageId>{61248});
    EXPECT_EQ(form.GetFocus(), ChangePriceForm::kAmount);
    EXPECT_EQ(Plu(5).Get(PluCol::MarkPrice), 0);
    EXPECT_TRUE(TakeEvents().empty());
    form.SetAmountText("99");
    ASSERT_TRUE(form.OnOK());
    EXPECT_EQ(Plu(5).Get(PluCol::MarkPrice), 99);
    EXPECT_EQ(TakeEvents(),
              std::vector<std::string>{"5 Markdown price change for PLU 5 Mode=3 Price=0 -> 99 (Zone=0) (Desc. = HAM)"});
    EXPECT_EQ(TakeSends(), 1u);

    // With tenth-percent entry 999 passes and 1000 does not.
    m_frame.m_setup.m_markdownPercentDecimal = 1;
    // With one decimal for percentages, the stored 99 now reads as 9.9.
    form.OnInitDialog();
    EXPECT_EQ(form.GetAmountText(), "9.9");
    form.SetAmountText("100.0");
    EXPECT_FALSE(form.OnOK());
    form.SetAmountText("99.9");
    EXPECT_TRUE(form.OnOK());
}

TEST_F(ChangePricesFormsTest, TheMarkdownFlagDecidesTheDecimalsAndNoneTakesNoMarkdown)
{
    AddPlu(5, 1000, "HAM", 250, 1);
    ChangePriceForm form(Site(kMarkdowns, 5), m_flag, 0);
    form.OnInitDialog();
    EXPECT_EQ(form.GetAmountText(), "2.50");
    form.SetAmountText("0.45");
    form.OnFlagChange(3);  // percent: whole numbers
    // Switching to Percent keeps the digits and drops the decimals: 0.45 becomes 45; switching
    // back to None shows 0.45 again.
    EXPECT_EQ(form.GetAmountText(), "45");
    form.OnFlagChange(0);
    EXPECT_EQ(form.GetAmountText(), "0.45");
    EXPECT_FALSE(form.OnOK());
    // Under None a markdown that isn't zero is refused with 61247; a zero is accepted and clears
    // both the flag and the markdown.
    EXPECT_EQ(m_prompt.m_ids, std::vector<MessageId>{61247});
    form.SetAmountText("0");
    ASSERT_TRUE(form.OnOK());
    EXPECT_EQ(Plu(5).Get(PluCol::MarkFlag), 0);
    EXPECT_EQ(Plu(5).Get(PluCol::MarkPrice), 0);

    // Without a flag definition a weighed PLU takes flag 2, and in market 14 the definition is dropped.
    ChangePriceForm plain(Site(kMarkdowns, 5), nullptr, 0);
    plain.OnInitDialog();
    plain.SetAmountText("1.00");
    ASSERT_TRUE(plain.OnOK());
    // The PLU was added with sales mode 0, and with no flag definition the form stores flag 2.
    EXPECT_EQ(Plu(5).Get(PluCol::MarkFlag), 2);
    m_frame.m_setup.m_market = MarketSweden;
    EXPECT_FALSE(ChangePriceForm(Site(kMarkdowns, 5), m_flag, 0).IsFlagShown());
}

// Per price zone.

TEST_F(ChangePricesFormsTest, ZoneRowsBeyondTheZonesAreDisabledAndTheBarScrollsOverMore)
{
    DefineZones(4);
    AddPlu(9, 100);
    // Four zones: row index 3 is "Zone 4", indexes 4 and 5 are disabled, and the bar stays off
    // since every zone fits.
    ChangeZonePriceForm four(Site(kPrices, 9), m_frame.m_priceZones, 0);
    four.OnInitDialog();
    EXPECT_FALSE(four.IsMarkdown());
    EXPECT_FALSE(four.IsScrollEnabled());
    EXPECT_EQ(four.GetRow(ChangeZonePriceForm::kDefaultRow).label, "Default");
    EXPECT_EQ(four.GetRow(3).label, "Zone 4");
    EXPECT_TRUE(four.GetRow(3).enabled);
    EXPECT_FALSE(four.GetRow(4).enabled);
    EXPECT_FALSE(four.GetRow(5).enabled);

    DefineZones(9);
    ChangeZonePriceForm nine(Site(kPrices, 9), m_frame.m_priceZones, 0);
    nine.OnInitDialog();
    EXPECT_TRUE(nine.IsScrollEnabled());
    // Nine zones in six rows give a last first-visible row of 9-6=3; PageDown from 0 stops at 3,
    // which puts Zone 9 in row 5, and LineUp then makes row 0 show Zone 3.
    EXPECT_EQ(nine.GetScrollLast(), 3);
    nine.OnScroll(ScrollAction::PageDown);
    EXPECT_EQ(nine.GetFirstVisible(), 3);
    EXPECT_EQ(nine.GetRow(5).label, "Zone 9");
    nine.OnScroll(ScrollAction::LineUp);
    EXPECT_EQ(nine.GetRow(0).label, "Zone 3");

    // A site price zone: only its row is enabled, shown from the start even when it is the ninth.
    ChangeZonePriceForm site(Site(kPrices, 9), m_frame.m_priceZones, 9);
    site.OnInitDialog();
    // First visible 3 puts zone 9 in row 5, and the focus goes to that row's control.
    EXPECT_EQ(site.GetFirstVisible(), 3);
    EXPECT_FALSE(site.GetRow(ChangeZonePriceForm::kDefaultRow).enabled);
    EXPECT_FALSE(site.GetRow(4).enabled);
    EXPECT_TRUE(site.GetRow(5).enabled);
    EXPECT_EQ(site.GetFocus(), 1065);
}

TEST_F(ChangePricesFormsTest, ANewDefaultShowsInEveryZoneWithoutItsOwnValueAndIsWrittenWithTheZones)
{
    DefineZones(3);
    AddPlu(9, 100);
    ASSERT_TRUE(Plus().GetPriceZoneTable()->SetZoneValue(9, 1005, 2, 150, &Plu(9)));
    ChangeZonePriceForm form(Site(kPrices, 9), m_frame.m_priceZones, 0);
    form.OnInitDialog();
    // Zone 2's own 1.50 shows in row index 1 in place of the PLU's 1.00.
    EXPECT_EQ(form.GetRow(1).amount, "1.50");
    ASSERT_TRUE(form.OnAmountKillFocus(ChangeZonePriceForm::kDefaultRow, "1.10"));
    EXPECT_EQ(form.GetRow(0).amount, "1.10");
    EXPECT_EQ(form.GetRow(1).amount, "1.50");
    // A new Default of 1.10 fills rows 0 and 2, zones 1 and 3, which have no value of their own;
    // zone 2 keeps 1.50.
    EXPECT_EQ(form.GetRow(2).amount, "1.10");
    ASSERT_TRUE(form.OnAmountKillFocus(2, "1.30"));
    // An unreadable amount is refused, moves the focus to that row's control and leaves the row's
    // earlier 1.10.
    EXPECT_FALSE(form.OnAmountKillFocus(0, "x"));
    EXPECT_EQ(form.GetFocus(), 1047);
    EXPECT_EQ(form.GetRow(0).amount, "1.10");

    ASSERT_TRUE(form.OnOK());
    EXPECT_EQ(Plu(9).Get(PluCol::UnitPrice), 110);
    PriceZoneEntries entries;
    ASSERT_TRUE(Plus().GetPriceZoneTable()->LoadAllEntries(9, entries));
    // Zone 1 follows the Default and gets no entry; zone 2 keeps 150 and zone 3 is stored as 130.
    EXPECT_EQ(entries, (PriceZoneEntries{{2, 1005, 150}, {3, 1005, 130}}));
    // One event for the PLU, then one for each zone whose shown amount changed: zone 1 follows 100
    // to 110, and zone 3 goes to 130.
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"5 Price change for PLU 9 Price=100 -> 110 (Desc. = BEEF)",
                                                      "6   Zone = 1:  100 -> 110", "6   Zone = 3:  100 -> 130"}));
    EXPECT_EQ(TakeSends(), 1u);

    // Nothing changed: nothing written.
    ASSERT_TRUE(form.OnNext() || form.OnOK());
    EXPECT_TRUE(TakeEvents().empty());
}

TEST_F(ChangePricesFormsTest, ZoneMarkdownsTakeTheirZonesFlagAndDecimals)
{
    DefineZones(2);
    AddPlu(9, 100, "HAM", 200, 1);
    ChangeZonePriceForm form(Site(kMarkdowns, 9), m_frame.m_priceZones, 0);
    form.OnInitDialog();
    EXPECT_TRUE(form.IsMarkdown());
    EXPECT_TRUE(form.GetRow(0).flagEnabled);
    // Only zone 1 gets the Percent flag; the Default keeps flag 1.
    form.OnFlagChange(0, 3);
    EXPECT_EQ(form.GetRow(0).amount, "200");  // the Default's 2.00 in whole percents
    EXPECT_FALSE(form.OnAmountKillFocus(0, "150"));
    EXPECT_EQ(m_prompt.m_ids, std::vector<MessageId>{61248});
    ASSERT_TRUE(form.OnAmountKillFocus(0, "25"));
    ASSERT_TRUE(form.OnOK());
    PriceZoneEntries entries;
    ASSERT_TRUE(Plus().GetPriceZoneTable()->LoadAllEntries(9, entries));
    // Zone 1 stores its flag in field 1003 and its markdown in field 1004.
    EXPECT_EQ(entries, (PriceZoneEntries{{1, 1003, 3}, {1, 1004, 25}}));
    // The Default's markdown didn't change, so the first event shows 200 to 200, and zone 1's
    // change comes after it.
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"5 Markdown price change for PLU 9 Mode=1 Price=200 -> 200 (Desc. = HAM)",
                                                      "6   Zone = 1:  200 -> 25"}));
}

// With the price master tables.

TEST_F(ChangePricesFormsTest, MultiPriceRowsComeFromTheTablesAndAreWrittenTogether)
{
    m_frame.m_setup.m_noAutoRuxPriceRecord = 1;  // the counter scale price is kept apart
    AddPlu(4, 300);
    AddRuxPrice(1, 4, 310, true);
    AddRuxPrice(3, 4, 330, false);
    ChangeMultiPriceForm form(Site(kPrices, 4), m_flag, 0);
    form.OnInitDialog();
    // Row 0 is the PLU's own price; rows 1 to 3 are price master tables 1 to 3.
    EXPECT_TRUE(form.IsCounterRowShown());
    EXPECT_EQ(form.GetRow(0).amount, "3.00");
    EXPECT_EQ(form.GetRow(1).amount, "3.10");
    EXPECT_TRUE(form.GetRow(1).enabled);
    EXPECT_FALSE(form.GetRow(2).enabled);
    EXPECT_EQ(form.GetRow(3).amount, "3.30");
    // Table 2 has no record and is disabled; table 3 has a record, but with PriceNo 0 it is
    // disabled too, though it still shows 3.30.
    EXPECT_FALSE(form.GetRow(3).enabled);

    // Two amounts that do not read: 61236 once, both shown as 0.
    form.SetAmountText(0, "x");
    form.SetAmountText(1, "y");
    EXPECT_FALSE(form.OnRowsChanged());
    EXPECT_EQ(m_prompt.m_ids, std::vector<MessageId>{61236});
    // Both bad amounts become 0.00 and the focus goes to the first of them.
    EXPECT_EQ(form.GetRow(1).amount, "0.00");
    EXPECT_EQ(form.GetFocus(), 1057);

    form.SetAmountText(0, "3.50");
    form.SetAmountText(1, "3.60");
    ASSERT_TRUE(form.OnOK());
    EXPECT_EQ(Plu(4).Get(PluCol::UnitPrice), 350);
    EXPECT_EQ(RuxPrice(1, 4, "UnitPrice"), 360);
    // The PLU and table 1 are written together, but only the PLU's change is logged, with one
    // send.
    EXPECT_EQ(TakeEvents(), std::vector<std::string>{"5 Price change for PLU 4 Price=300 -> 350 (Zone=0) (Desc. = BEEF)"});
    EXPECT_EQ(TakeSends(), 1u);
    EXPECT_EQ(m_viewUpdates, 1);
}

TEST_F(ChangePricesFormsTest, WithoutTheCounterPriceApartItFollowsPriceOne)
{
    AddPlu(4, 300);
    ChangeMultiPriceForm form(Site(kPrices, 4), m_flag, 0);
    form.OnInitDialog();
    EXPECT_FALSE(form.IsCounterRowShown());
    EXPECT_EQ(form.GetFocus(), 1047);
    // With the counter row hidden, row 1 stands for both the PLU and table 1, and the focus starts
    // on it.
    EXPECT_EQ(form.GetRow(1).amount, "3.00");  // no record of its own: the counter scale price
    EXPECT_TRUE(form.GetRow(1).enabled);
    form.SetAmountText(1, "2.75");
    ASSERT_TRUE(form.OnOK());
    EXPECT_EQ(Plu(4).Get(PluCol::UnitPrice), 275);
    EXPECT_EQ(RuxPrice(1, 4, "UnitPrice"), 275);  // the first table's record made from the PLU
}

TEST_F(ChangePricesFormsTest, AMultiPricePercentageAboveNinetyNineIsRefusedNotCut)
{
    m_frame.m_setup.m_noAutoRuxPriceRecord = 1;
    AddPlu(4, 300, "HAM", 10, 3);
    AddRuxPrice(2, 4, 0, true, 20, 3);
    ChangeMultiPriceForm form(Site(kMarkdowns, 4), m_flag, 0);
    form.OnInitDialog();
    EXPECT_TRUE(form.IsMarkdown());
    // Table 2's markdown is shown with Percent as its flag, so in whole numbers.
    EXPECT_EQ(form.GetRow(2).amount, "20");
    EXPECT_EQ(form.GetRow(2).flag.selected, 3u);
    form.SetAmountText(2, "150");
    EXPECT_FALSE(form.OnOK());
    EXPECT_EQ(m_prompt.m_ids, std::vector<MessageId>{61248});
    EXPECT_EQ(form.GetFocus(), 1050);
    // The refused 150 is left as typed and not cut to 99, and table 2 keeps 20.
    EXPECT_EQ(form.GetRow(2).amount, "150");
    EXPECT_EQ(RuxPrice(2, 4, "MarkPrice"), 20);
    EXPECT_TRUE(TakeEvents().empty());
    form.SetAmountText(2, "50");
    ASSERT_TRUE(form.OnOK());
    EXPECT_EQ(RuxPrice(2, 4, "MarkPrice"), 50);
    EXPECT_EQ(Plu(4).Get(PluCol::MarkPrice), 10);
    EXPECT_TRUE(TakeEvents().empty());  // the PLU's own markdown did not change
}

}  // namespace
}  // namespace varnel::test
