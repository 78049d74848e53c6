// The campaign editors without windows: how prices and sales modes are typed and shown, the checks of
// "Edit Campaign Price", the lines of "Edit Campaign" and what its OK writes, logs and queues, and
// the campaign list.
#include "CampaignRows.h"
#include "MessageListFixture.h"

#include "scaledata/CampaignTb.h"
#include "scaledata/EditCampaignsForm.h"
#include "support/FaultInjectingFileSystem.h"
#include "support/OtherProgram.h"
#include "support/TempDir.h"

namespace varnel::test {
namespace {

constexpr std::uint16_t kCampaigns = 10;
const DateTimeParts kNow{2024, 3, 1, 9, 30, 0};

class CampaignFormsTest : public MessageListFixture {
protected:
    CampaignFormsTest()
    {
        DefineCampaignPrices(m_frame);
    }

    CCampaignTb& Campaigns() { return TableOf<CCampaignTb>(kCampaigns); }
    CPluDefTb& Plus() { return *m_database.GetPluTable(); }

    void AddPlu(std::uint32_t number, std::string_view name, std::uint8_t salesMode = 0, std::int32_t price = 0)
    {
        AddCampaignPlu(Plus(), number, name, salesMode, price);
    }
    void AddCampaign(std::uint32_t number, std::string_view name, const std::vector<CampaignLine>& lines)
    {
        test::AddCampaign(Campaigns(), number, name, lines);
    }
    // The campaign's stored lines in key order, as "place:PLU price mode".
    std::vector<std::string> StoredLines(std::uint32_t number)
    {
        std::vector<std::string> lines;
        for (const CCampDataRec* line : Campaigns().GetCampaignLines(number))
            lines.push_back(std::to_string(line->GetKey() - FirstCampaignLineKey(number)) + ":" +
                            std::to_string(line->GetPluNo()) + " " + std::to_string(line->GetPrice()) + " " +
                            std::to_string(line->GetSalesMode()));
        return lines;
    }
    EditCampaignForm Open(std::uint32_t number)
    {
        return EditCampaignForm(Campaigns(), &Plus(), number, kNow, CampaignPriceRules::Of(m_frame));
    }
    // A price dialog that types into the form and presses OK, once per script entry; then Cancel.
    EditCampaignForm::PriceDialog Typing(std::vector<std::pair<std::string, std::string>> entries)
    {
        auto queue = std::make_shared<std::vector<std::pair<std::string, std::string>>>(std::move(entries));
        return [queue](EditCampPriceForm& form) {
            if (queue->empty()) return false;
            const auto [plu, price] = queue->front();
            queue->erase(queue->begin());
            form.SetPluText(plu);
            form.SetPriceText(price);
            return form.OnOK();
        };
    }
};

// Price entry and display.

struct PriceCase {
    const char* what;
    std::uint16_t market;
    bool tenthPercent;
    bool extraDecimal;
    std::uint32_t mode;
    const char* typed;
    std::optional<std::int64_t> stored;
    const char* shown;
};

TEST_F(CampaignFormsTest, PricesAreTypedAndShownByMarketModeAndDecimals)
{
    const PriceCase cases[] = {
        {"whole percent in market 0 kept in tenths", 0, false, false, 4, "15", 150, "15"},
        {"tenth-percent entry", 0, true, false, 4, "12.5", 125, "12.5"},
        {"percent outside market 0 kept whole", 2, false, false, 7, "15", 15, "15"},
        {"unit price with the field's decimals", 0, false, false, 0, "4.99", 499, "4.99"},
        {"an extra decimal for weighed prices", 0, false, true, 0, "4.995", 4995, "4.995"},
        {"no extra decimal for a markdown price", 0, false, true, 2, "4.99", 499, "4.99"},
        {"unreadable", 0, false, false, 0, "4,99", std::nullopt, ""},
    };
    for (const PriceCase& c : cases) {
        CampaignPriceRules rules;
        rules.market = c.market;
        rules.tenthPercent = c.tenthPercent;
        rules.extraDecimal = c.extraDecimal;
        rules.priceDecimals = 2;
        EXPECT_EQ(rules.ReadPrice(c.mode, c.typed), c.stored) << c.what;
        if (c.stored) {
            EXPECT_EQ(rules.FormatPrice(c.mode, static_cast<std::uint32_t>(*c.stored)), c.shown) << c.what;
        }
    }

    CampaignPriceRules rules;
    rules.priceMax = 99999;
    EXPECT_EQ(rules.UpperLimit(4), 990);
    EXPECT_EQ(rules.UpperLimit(0), 99999);
    rules.tenthPercent = true;
    EXPECT_EQ(rules.UpperLimit(4), 999);
    EXPECT_EQ(rules.PriceTextLimit(4), 4u);
    rules.extraDecimal = true;
    EXPECT_EQ(rules.FinishPrice(1, 1239), 1230u);
    EXPECT_EQ(rules.FinishPrice(0, 1239), 1239u);
    rules.family = 2;
    EXPECT_EQ(rules.FormatPrice(1, 100000), "0");
    EXPECT_EQ(rules.PriceTextLimit(1), 6u);
    EXPECT_EQ(rules.PluTextLimit(), 4u);
}

TEST_F(CampaignFormsTest, SalesModeListsFollowMarketAndFamily)
{
    CampaignPriceRules usa;
    EXPECT_EQ(usa.GetSalesModeItems(), (std::vector<std::string>{"Unit Price", "Fixed Price", "Mkd. Price",
                                                                 "Minus Price", "Minus %", "Discount $/lb"}));
    usa.family = 10;
    EXPECT_TRUE(usa.UsesSecondList());
    EXPECT_EQ(usa.SelectionOfMode(1), 0);
    EXPECT_EQ(usa.SelectionOfMode(8), 6);
    EXPECT_EQ(usa.ModeOfSelection(2), 4u);
    EXPECT_EQ(usa.SalesModeName(5), "Disc. $/lb");

    CampaignPriceRules southAfrica;
    southAfrica.market = MarketSouthAfrica;
    southAfrica.family9Enabled = true;
    EXPECT_EQ(southAfrica.GetSalesModeItems().at(5), "Discount $/kg");
    EXPECT_EQ(southAfrica.GetSalesModeItems().at(7), "-% Unit Price (PZ only)");

    CampaignPriceRules sweden;
    sweden.market = MarketSweden;
    EXPECT_TRUE(sweden.HasOldPrice());
    EXPECT_EQ(sweden.GetSalesModeItems().size(), 5u);
    EXPECT_EQ(sweden.ModeOfSelection(0), 8u);
    EXPECT_EQ(sweden.ModeOfSelection(3), 9u);
    EXPECT_EQ(sweden.SelectionOfMode(0), 0);
    EXPECT_EQ(sweden.SelectionOfMode(9), 1);
    EXPECT_EQ(sweden.ModeOfPlu(0), 8u);
    EXPECT_EQ(sweden.ModeOfPlu(1), 9u);

    CampaignPriceRules fixedPrices;
    fixedPrices.family = 3;
    EXPECT_FALSE(fixedPrices.IsSalesModeEnabled());
    EXPECT_EQ(fixedPrices.GetSalesModeItems().size(), 5u);
}

TEST_F(CampaignFormsTest, TenthPercentEntryFollowsTheEnabledScalesOfMarket0)
{
    EXPECT_FALSE(CampaignPriceRules::Of(m_frame).tenthPercent);
    AddLinkScale(10);
    const CampaignPriceRules rules = CampaignPriceRules::Of(m_frame);
    EXPECT_TRUE(rules.tenthPercent);
    EXPECT_EQ(rules.priceDecimals, 2);
    EXPECT_EQ(rules.priceMax, 999999);

    EditCampPriceForm form(rules, &Plus(), {1, 4, 0, 0});
    AddPlu(1, "APPLES");
    form.SetPriceText("12.5");
    ASSERT_TRUE(form.OnOK());
    EXPECT_EQ(form.GetLine().price, 125u);
    form.SetPriceText("100.0");
    EXPECT_FALSE(form.OnOK());
    EXPECT_EQ(form.GetFocus(), CampPriceControl::Price);
    EXPECT_EQ(m_prompt.m_ids, std::vector<MessageId>{61237});
}

// Edit Campaign Price.

TEST_F(CampaignFormsTest, PriceDialogChecksInOrderAndKeepsTheFocusOnTheFailingEdit)
{
    AddPlu(5, "BEEF", 1, 1299);
    EditCampPriceForm form(CampaignPriceRules::Of(m_frame), &Plus(), {5, 0, 0, 0});
    EXPECT_FALSE(form.GetRules().HasOldPrice());
    EXPECT_EQ(form.GetPluText(), "5");
    EXPECT_EQ(form.GetPriceText(), "0.00");

    form.SetPluText("5x");
    EXPECT_FALSE(form.OnOK());
    EXPECT_EQ(form.GetFocus(), CampPriceControl::Plu);
    form.SetPluText("5");
    form.SetPriceText("");
    EXPECT_FALSE(form.OnOK());
    EXPECT_EQ(form.GetFocus(), CampPriceControl::Price);
    form.SetPriceText("10000.00");
    EXPECT_FALSE(form.OnOK());
    EXPECT_EQ(form.GetFocus(), CampPriceControl::Price);
    EXPECT_EQ(m_prompt.m_ids, (std::vector<MessageId>{61236, 61236, 61237}));

    // A PLU the table lacks is asked about: No goes back to the PLU number, Yes keeps it.
    form.SetPluText("77");
    form.SetPriceText("2.50");
    m_prompt.QueueAnswer(MessageAnswer::No);
    EXPECT_FALSE(form.OnOK());
    EXPECT_EQ(form.GetFocus(), CampPriceControl::Plu);
    EXPECT_EQ(form.GetLine().plu, 5u);
    EXPECT_TRUE(form.OnOK());
    EXPECT_EQ(m_prompt.m_ids.back(), 61252);
    EXPECT_EQ(form.GetLine().plu, 77u);
    EXPECT_EQ(form.GetLine().price, 250u);

    // Select... takes the PLU's number, mode and unit price.
    form.OnSelectPlu([](std::uint32_t initial) {
        EXPECT_EQ(initial, 77u);
        return std::optional<std::uint32_t>(5);
    });
    EXPECT_EQ(form.GetPluText(), "5");
    EXPECT_EQ(form.GetPriceText(), "12.99");
    EXPECT_EQ(form.GetSelection(), 1);
}

TEST_F(CampaignFormsTest, FamiliesTwoAndThreeRefuseSixDigitPricesAndTakeThePlusMode)
{
    m_frame.m_setup.m_defaultScaleFamily = 2;
    m_frame.AddFieldDef(FieldDefMap::Plu, 1005).m_max = 999999;  // a wider field lets the price through
    AddPlu(8, "HAM", 1, 500);
    EditCampPriceForm form(CampaignPriceRules::Of(m_frame), &Plus(), {8, 0, 0, 0});
    form.SetPriceText("1000.00");
    EXPECT_FALSE(form.OnOK());
    EXPECT_EQ(m_prompt.m_ids, std::vector<MessageId>{61250});
    form.SetPriceText("999.99");
    ASSERT_TRUE(form.OnOK());
    EXPECT_EQ(form.GetLine().price, 99999u);
    EXPECT_EQ(form.GetLine().salesMode, 1u);
}

TEST_F(CampaignFormsTest, ChangingTheSalesModeShowsTheTypedPriceInTheNewModesForm)
{
    EditCampPriceForm form(CampaignPriceRules::Of(m_frame), &Plus(), {1, 0, 0, 0});
    form.SetPriceText("1.50");
    form.OnSalesModeChange(4);
    EXPECT_EQ(form.GetLine().salesMode, 4u);
    EXPECT_EQ(form.GetPriceText(), "15");  // 150 read as a price, shown as a whole percent
    form.SetPriceText("15");
    form.OnSalesModeChange(4);
    EXPECT_EQ(form.GetLine().price, 150u);
    EXPECT_EQ(form.GetPriceText(), "15");
}

// Edit Campaign.

TEST_F(CampaignFormsTest, OpeningAnExistingCampaignCopiesItsLinesInKeyOrderAndANewOneIsNamed)
{
    AddCampaign(3, "Easter", {{9, 1, 450, 0}, {2, 0, 99, 0}});
    EditCampaignForm existing = Open(3);
    EXPECT_EQ(existing.GetName(), "Easter");
    EXPECT_EQ(existing.GetStart(), (DateTimeParts{2024, 1, 1, 8, 0, 0}));
    ASSERT_EQ(existing.GetLines().size(), 2u);
    EXPECT_EQ(existing.GetLines()[0].plu, 9u);
    EXPECT_EQ(existing.GetLineTexts(0), (std::vector<std::string>{"9", "4.50", "Fixed Price"}));
    EXPECT_EQ(existing.GetSelected(), 0);

    EditCampaignForm fresh = Open(4);
    EXPECT_EQ(fresh.GetName(), "Campaign No. 4");
    EXPECT_EQ(fresh.GetEnd(), kNow);
    EXPECT_TRUE(fresh.GetLines().empty());
    EXPECT_FALSE(fresh.UsesDayOfWeek());
    EXPECT_FALSE(EditCampaignForm::CanEdit(256));
    m_frame.m_setup.m_campaignDayOfWeek = 1;
    EXPECT_TRUE(Open(4).UsesDayOfWeek());
}

TEST_F(CampaignFormsTest, AddingAPluTheCampaignHoldsAsksAgainAndEditingKeepsTheLine)
{
    AddPlu(123, "BEEF");
    AddPlu(124, "LAMB");
    EditCampaignForm form = Open(1);
    ASSERT_TRUE(form.OnAdd(Typing({{"123", "4.99"}})));
    // The same PLU again: 61361 and the price dialog opens again; Cancel then abandons the add.
    EXPECT_FALSE(form.OnAdd(Typing({{"123", "3.00"}})));
    EXPECT_EQ(m_prompt.m_ids, std::vector<MessageId>{61361});
    ASSERT_TRUE(form.OnAdd(Typing({{"123", "3.00"}, {"124", "3.00"}})));
    EXPECT_EQ(form.GetLines().size(), 2u);
    EXPECT_EQ(form.GetSelected(), 1);

    // Editing line 2 to line 1's PLU is refused the same way; its own PLU is kept.
    EXPECT_FALSE(form.OnEdit(Typing({{"123", "1.00"}})));
    ASSERT_TRUE(form.OnEdit(Typing({{"124", "2.00"}})));
    EXPECT_EQ(form.GetLines()[1].price, 200u);

    ASSERT_TRUE(form.OnDelete());
    EXPECT_EQ(form.GetSelected(), 0);
}

TEST_F(CampaignFormsTest, ACampaignHoldsTwoHundredLinesOnlyWhenEveryScaleIsOfFamily11)
{
    EXPECT_EQ(EditCampaignForm::LineLimitOf(Campaigns().GetRoles()), 100u);
    AddLinkScale(11);
    EXPECT_EQ(EditCampaignForm::LineLimitOf(Campaigns().GetRoles()), 200u);
    AddLinkScale(9);
    EXPECT_EQ(EditCampaignForm::LineLimitOf(Campaigns().GetRoles()), 100u);

    EditCampaignForm form = Open(1);
    for (int plu = 1; plu <= 100; ++plu) {
        m_prompt.QueueAnswer(MessageAnswer::Yes);  // a PLU not on file is kept
        ASSERT_TRUE(form.CanAdd()) << plu;
        ASSERT_TRUE(form.OnAdd(Typing({{std::to_string(plu), "1.00"}}))) << plu;
    }
    EXPECT_FALSE(form.CanAdd());
    EXPECT_FALSE(form.OnAdd(Typing({{"101", "1.00"}})));
    EXPECT_EQ(form.GetLines().size(), 100u);
}

TEST_F(CampaignFormsTest, OkWritesTheLinesThatChangedLogsEachAndThenQueuesTheCampaign)
{
    AddPlu(123, "BEEF");
    AddPlu(200, "PORK");
    AddPlu(300, "VEAL");
    AddCampaign(2, "Spring", {{123, 1, 499, 0}, {200, 0, 100, 0}, {300, 0, 300, 0}});

    // Nothing changed: the campaign is logged, its lines are not.
    EditCampaignForm same = Open(2);
    ASSERT_TRUE(same.Store());
    EXPECT_EQ(TakeEvents(), std::vector<std::string>{" Op: <User edit> : Updated Campaign No. 2"});
    EXPECT_EQ(TakeRequests(), std::vector<std::string>{"0 10 2-2"});

    EditCampaignForm form = Open(2);
    form.SetName("Spring sale");
    form.SetSelected(0);
    ASSERT_TRUE(form.OnEdit(Typing({{"123", "4.50"}})));
    form.SetSelected(1);
    ASSERT_TRUE(form.OnDelete());
    ASSERT_TRUE(form.OnAdd(Typing({{"400", "2.00"}})));  // not registered: Yes keeps it
    ASSERT_TRUE(form.Store());
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{
                                " Op: <User edit> : Updated Campaign No. 2",
                                " Op: <User edit> : Updated Campaign PLU No. 123 : Price 499 -> 450 Sales Mode 1 -> 1",
                                " Op: <User edit> : Deleted Campaign PLU No. 200",
                                " Op: <User edit> : Added Campaign PLU No. 400",
                            }));
    EXPECT_EQ(TakeRequests(), std::vector<std::string>{"0 10 2-2"});
    EXPECT_EQ(Campaigns().FindCampaign(2)->GetName(), "Spring sale");
    // The new line's place (2) is held by the kept line of PLU 300: it takes the free place 1.
    EXPECT_EQ(StoredLines(2), (std::vector<std::string>{"0:123 450 1", "1:400 200 0", "2:300 300 0"}));

    // A new campaign is added and logged as such.
    EditCampaignForm fresh = Open(7);
    ASSERT_TRUE(fresh.Store());
    EXPECT_EQ(TakeEvents(), std::vector<std::string>{" Op: <User edit> : Added Campaign No. 7"});
    EXPECT_EQ(Campaigns().FindCampaign(7)->GetStart(), kNow);
}

TEST_F(CampaignFormsTest, OkWithoutTheUpdateRightStoresNothing)
{
    LogInRestrictedUser(false);
    int opened = 0;
    EditCampaignsForm list(Campaigns(), &Plus(), [&](EditCampaignForm&) { return ++opened, true; }, [] { return kNow; });
    EXPECT_FALSE(list.EditCampaign(1));
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(m_prompt.m_ids, std::vector<MessageId>{61328});
    EXPECT_EQ(Campaigns().GetRecordCount(), 0u);
    EXPECT_TRUE(TakeRequests().empty());
    EXPECT_TRUE(TakeEvents().empty());
}

TEST_F(CampaignFormsTest, AFailedWriteEndsTheSaveWithoutQueueingAndASecondOkFinishesIt)
{
    TempDir dir;
    FaultInjectingFileSystem fs;
    CPluDatabase database(fs);
    database.CreateAllTables();
    ASSERT_TRUE(database.Create(dir.File("campaigns.pld")));
    ASSERT_TRUE(database.Open(dir.File("campaigns.pld")));
    auto& campaigns = dynamic_cast<CCampaignTb&>(*database.GetTable(kCampaigns));
    ASSERT_TRUE(campaigns.GetOrAddRecord(1, CCampaignRec::kSize));
    ASSERT_TRUE(campaigns.AddCampaignLine(1, 0, {5, 0, 100, 0}));
    ASSERT_TRUE(campaigns.AddCampaignLine(1, 1, {6, 0, 100, 0}));

    // Every write of the save fails in turn: each time 61246 with the store's words, nothing queued or
    // logged, and the editor again; its OK with the disk back finishes the campaign.
    for (std::uint64_t failing = 1;; ++failing) {
        int opened = 0;
        const auto edit = [&](EditCampaignForm& form) {
            if (++opened == 1) {
                form.SetSelected(0);
                m_prompt.QueueAnswer(MessageAnswer::Yes);
                EXPECT_TRUE(form.OnEdit(Typing({{"5", "200"}})));
                form.SetSelected(1);
                EXPECT_TRUE(form.OnDelete());
                m_prompt.QueueAnswer(MessageAnswer::Yes);
                EXPECT_TRUE(form.OnAdd(Typing({{"7", "300"}})));
                m_prompt.m_ids.clear();
                fs.FailAt(failing);
                return true;
            }
            fs.FailAt(0);
            EXPECT_EQ(m_prompt.m_ids, std::vector<MessageId>{61246}) << "write " << failing;
            // The store's own words for why follow the message.
            EXPECT_TRUE(m_prompt.m_texts.back().starts_with(std::string(GetMessageText(61246)) + "\n"))
                << "write " << failing;
            EXPECT_TRUE(TakeRequests().empty()) << "write " << failing;
            EXPECT_TRUE(TakeEvents().empty()) << "write " << failing;
            // What was typed is there again.
            EXPECT_EQ(form.GetLines().size(), 2u) << "write " << failing;
            return true;
        };
        EditCampaignsForm list(campaigns, database.GetPluTable(), edit, [] { return kNow; });
        ASSERT_TRUE(list.EditCampaign(1)) << "write " << failing;
        fs.FailAt(0);
        EXPECT_EQ(TakeRequests(), std::vector<std::string>{"0 10 1-1"});
        std::vector<std::string> lines;
        for (const CCampDataRec* line : campaigns.GetCampaignPlus(1))
            lines.push_back(std::to_string(line->GetPluNo()) + " " + std::to_string(line->GetPrice()));
        EXPECT_EQ(lines, (std::vector<std::string>{"5 200", "7 300"})) << "write " << failing;
        if (opened == 1) {
            EXPECT_FALSE(fs.Fired());
            EXPECT_GT(failing, 4u);  // the row, two lines and the new line were each written
            break;
        }
        // Back to the campaign as it was for the next round.
        campaigns.DeleteCampaignPlus(1);
        ASSERT_TRUE(campaigns.AddCampaignLine(1, 0, {5, 0, 100, 0}));
        ASSERT_TRUE(campaigns.AddCampaignLine(1, 1, {6, 0, 100, 0}));
        TakeEvents();
    }
}

// Edit Campaigns.

TEST_F(CampaignFormsTest, TheListShowsEveryNumberAndDeletesACampaignWithItsLines)
{
    m_frame.m_setup.m_maxCampaignNo = 4;
    AddCampaign(2, "Summer barbecue specials", {{1, 0, 100, 0}});
    AddCampaign(4, "Ham", {});
    std::vector<std::uint32_t> edited;
    EditCampaignsForm form(Campaigns(), &Plus(), [&](EditCampaignForm& dialog) {
        edited.push_back(dialog.GetNumber());
        dialog.SetName("Renamed");
        return true;
    }, [] { return kNow; });
    form.OnInitDialog(m_list);
    EXPECT_EQ(m_list.title, "Edit Campaigns");
    EXPECT_FALSE(m_list.IsShown(ListButton::Add));
    EXPECT_EQ(m_list.okText, "Close");
    EXPECT_EQ(m_list.Column(1),
              (std::vector<std::string>{"Spare", "Summer barbecue spe...", "Spare", "Ham"}));

    m_list.Select(2);
    form.OnEdit();
    EXPECT_EQ(edited, std::vector<std::uint32_t>{3});
    EXPECT_EQ(m_list.Column(1).at(2), "Renamed");
    TakeRequests();
    TakeEvents();

    // Cancel keeps the campaign; OK deletes it with its lines.
    m_list.Select(1);
    m_prompt.QueueAnswer(MessageAnswer::Cancel);
    form.OnDelete();
    EXPECT_NE(Campaigns().FindCampaign(2), nullptr);
    form.OnDelete();
    EXPECT_EQ(m_prompt.m_ids, (std::vector<MessageId>{61241, 61241}));
    EXPECT_EQ(Campaigns().FindCampaign(2), nullptr);
    EXPECT_TRUE(Campaigns().GetCampaignLines(2).empty());
    EXPECT_EQ(m_list.Column(1).at(1), "Spare");
    EXPECT_EQ(m_list.GetSelectedRow(), 1);
    EXPECT_EQ(TakeRequests(), std::vector<std::string>{"1 10 2-2"});
    EXPECT_EQ(TakeEvents(), std::vector<std::string>{" Op: <User edit> : Deleted Campaign No. 2"});

    // A user without the delete right finds Delete disabled.
    LogInRestrictedUser(true);
    FakeSelectionList other;
    form.OnInitDialog(other);
    EXPECT_FALSE(other.IsEnabled(ListButton::Delete));
}

// A campaign goes with its lines or not at all: in an ".mdb" whose lines another program's rules keep,
// the campaign stays whole, the refusal is shown with the store's own words, and neither the scales
// nor the log hear of a deletion.
// An ".mdb" database holding campaign 2, "Summer", with the lines of PLUs 5 (1.00) and 6 (2.00), whose
// campaign lines another program's rules keep as they are.
class KeptCampaignLinesTest : public CampaignFormsTest {
protected:
    KeptCampaignLinesTest()
    {
        std::string lineTable;
        {
            CPluDatabase made;
            made.CreateAllTables();
            EXPECT_TRUE(made.Create(m_path) && made.Open(m_path)) << made.GetLastErrorText();
            auto& campaigns = dynamic_cast<CCampaignTb&>(*made.GetTable(kCampaigns));
            test::AddCampaign(campaigns, 2, "Summer", {{5, 0, 100, 0}, {6, 0, 200, 0}});
            EXPECT_TRUE(campaigns.UpdateRecord(campaigns.GetRecord(2), CCampaignRec::kSize));  // its name and dates
            lineTable = campaigns.GetLineTable()->GetName();
            EXPECT_TRUE(made.Close());
        }
        RefuseChangesOf(m_path, lineTable);
        m_kept.CreateAllTables();
        EXPECT_TRUE(m_kept.Open(m_path)) << m_kept.GetLastErrorText();
    }

    CCampaignTb& KeptCampaigns() { return dynamic_cast<CCampaignTb&>(*m_kept.GetTable(kCampaigns)); }

    TempDir m_dir;
    const std::string m_path = m_dir.File("campaigns.mdb");
    CPluDatabase m_kept;
};

TEST_F(KeptCampaignLinesTest, ACampaignWhoseLinesTheStoreKeepsStaysWhole)
{
    CCampaignTb& campaigns = KeptCampaigns();
    EditCampaignsForm form(campaigns, nullptr, {}, [] { return kNow; });
    form.OnInitDialog(m_list);
    m_list.Select(1);
    form.OnDelete();
    EXPECT_EQ(m_prompt.m_ids, (std::vector<MessageId>{61241, 61246}));
    EXPECT_TRUE(m_prompt.m_texts.back().starts_with("Database error!\n")) << m_prompt.m_texts.back();
    EXPECT_NE(campaigns.FindCampaign(2), nullptr);
    EXPECT_EQ(campaigns.GetCampaignLines(2).size(), 2u);
    EXPECT_TRUE(TakeRequests().empty());
    EXPECT_TRUE(TakeEvents().empty());
}

// Edit Campaign's OK stores the campaign and its lines as one change: where the store keeps the lines
// as they are, the new name is not kept either, nothing reaches the scales or the log, the refusal is
// shown with the store's own words, and the editor opens again on what was typed.
TEST_F(KeptCampaignLinesTest, AnEditWhoseLinesTheStoreRefusesKeepsNothingAndOpensAgainOnWhatWasTyped)
{
    CCampaignTb& campaigns = KeptCampaigns();
    std::vector<std::pair<std::string, std::uint32_t>> opened;  // the name and the first line's price shown
    EditCampaignsForm form(campaigns, nullptr, [&](EditCampaignForm& dialog) {
        opened.emplace_back(dialog.GetName(), dialog.GetLines().at(0).price);
        if (opened.size() > 1) return false;  // Cancel
        dialog.SetName("Summer sale");
        dialog.SetSelected(0);
        m_prompt.QueueAnswer(MessageAnswer::Yes);  // PLU 5 is not on file: kept
        EXPECT_TRUE(dialog.OnEdit(Typing({{"5", "1.50"}})));
        return true;
    }, [] { return kNow; });
    EXPECT_FALSE(form.EditCampaign(2));

    EXPECT_EQ(opened, (std::vector<std::pair<std::string, std::uint32_t>>{{"Summer", 100}, {"Summer sale", 150}}));
    EXPECT_EQ(m_prompt.m_ids, (std::vector<MessageId>{61252, 61246}));
    EXPECT_TRUE(m_prompt.m_texts.back().starts_with("Database error!\n")) << m_prompt.m_texts.back();
    EXPECT_GT(m_prompt.m_texts.back().size(), std::string_view("Database error!\n").size());
    EXPECT_EQ(campaigns.FindCampaign(2)->GetName(), "Summer");
    EXPECT_EQ(campaigns.GetCampaignLines(2).at(0)->GetPrice(), 100u);
    EXPECT_TRUE(TakeRequests().empty());
    EXPECT_TRUE(TakeEvents().empty());
    // The file holds the campaign as it was.
    ASSERT_TRUE(m_kept.Close());
    CPluDatabase reread;
    reread.CreateAllTables();
    ASSERT_TRUE(reread.Open(m_path)) << reread.GetLastErrorText();
    EXPECT_EQ(dynamic_cast<CCampaignTb&>(*reread.GetTable(kCampaigns)).FindCampaign(2)->GetName(), "Summer");
}

}  // namespace
}  // namespace varnel::test
