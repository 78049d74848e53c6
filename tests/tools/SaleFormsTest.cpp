// The sale list, the sale wizard's pages and "Set Sale Price" over a real ".pld" database, the real
// sale file in a temporary site and systemd timers written by a recording program runner.
#include "DocumentFixture.h"
#include "LinelessScale.h"
#include "app/MainFrame.h"
#include "comms/dialogs/LinkMessages.h"
#include "db/plu/PluDefTb.h"
#include "platform/LocalTime.h"
#include "platform/TextFormat.h"
#include "settings/PluRange.h"
#include "support/FakeSelectionList.h"
#include "support/FaultInjectingFileSystem.h"
#include "support/RecordingProgramRunner.h"
#include "support/ScaleDataRegistration.h"
#include "tools/SaleListForm.h"
#include "tools/SalePrices.h"
#include "tools/SaleRunNotice.h"
#include "tools/SaleTasks.h"
#include "tools/SaleWizFile.h"
#include "tools/SaleWizForm.h"
#include "tools/SaleWizard.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace varnel {
namespace {

using test::DocumentTest;

COleDateTime At(int year, int month, int day, int hour, int minute)
{
    return {*PartsToOleDate({year, month, day, hour, minute, 0}), DateTimeStatus::Valid};
}

class SaleForms : public DocumentTest {
protected:
    void SetUp() override
    {
        test::RegisterScaleDataTablesForTests();
        CLabProp& price = frame.AddFieldDef(FieldDefMap::Plu, SetSalePriceForm::kUnitPriceField);
        price.m_decimals = 2;
        price.m_width = 6;
        ASSERT_TRUE(doc->OpenDatabase(dir.File("Shop.pld")));
        for (const auto& [plu, unitPrice] : {std::pair{7U, "250"}, std::pair{8U, "300"}, std::pair{9U, "125"}}) {
            CPluDefRec row;
            Plus().InitNewPlu(plu, row);
            bool changed = false;
            ASSERT_TRUE(row.ParseField(*Plus().FindField("UnitPrice"), unitPrice, changed));
            ASSERT_TRUE(row.ParseField(*Plus().FindField("Name"), "Item " + std::to_string(plu), changed));
            ASSERT_TRUE(doc->SavePluRecord(row, plu, true));
        }
        sales.SetTimers(&timers, "/opt/varnel/vrnctl");
    }

    CPluDefTb& Plus() { return *doc->GetPluTable(); }
    std::int32_t Price(std::uint32_t plu)
    {
        const auto* row = dynamic_cast<const CPluDefRec*>(Plus().FindRecord(plu));
        return row == nullptr ? -1 : row->Get(PluCol::UnitPrice);
    }

    SaleWizardSite WizardSite()
    {
        return {Plus(), frame.m_priceZones, clock, &timers,
                [this](CSaleWizSale& sale) {
                    made.push_back(sale.m_name);
                    if (makeResult != 0) return SaleTasksOutcome{makeResult, std::string(GetMessageText(makeResult))};
                    return sales.CreateTasks(*doc, sale);
                },
                [this](std::uint32_t) { return picks.empty() ? std::nullopt : Pop(picks); }};
    }
    static std::optional<std::uint32_t> Pop(std::vector<std::optional<std::uint32_t>>& queue)
    {
        const auto first = queue.front();
        queue.erase(queue.begin());
        return first;
    }

    // A list form over the sales of the file as the command loads them, the wizard answered by `wizard`.
    SaleListForm& ListForm()
    {
        EXPECT_EQ(sales.LoadFile(files.FilePath()), 0U);
        site.emplace(SaleListSite{files,
                                  &timers,
                                  [this](const std::string& name, bool start) { return sales.RunSale(*doc, name, start); },
                                  [this] { return host.GetLinks().IsDataWaiting(nullptr); },
                                  [this](const std::string& path) { return sales.ImportSales(*doc, path, true); },
                                  [this](CSaleWizSale& sale, bool isNew) { return wizard(sale, isNew); },
                                  prices.GetLocalPriceZone(),
                                  prices.GetPriceDecimals(),
                                  {}});
        listForm.emplace(sales.Sales(), *site);
        listForm->OnInitDialog(surface);
        return *listForm;
    }
    // A sale of the file as the next read finds it.
    CSaleWizList FileSales()
    {
        CSaleWizList read;
        EXPECT_EQ(read.LoadFile(files), 0U);
        return read;
    }
    bool TimerExists(const std::string& name) { return timers.TaskExists(name); }
    // Another process's change of the file.
    static void ChangeFile(const SaleWizSite& at, const std::function<void(CSaleWizList::Sales&)>& change)
    {
        ASSERT_EQ(CSaleWizList().Update(at,
                                        [&change](CSaleWizList& read) {
                                            change(read.GetSales());
                                            return CSaleWizList::Change{0, true};
                                        }),
                  0U);
    }
    // "Spring", one-time from 20 to 27 March 2024, PLU 7 at 1.99 (2.50 before), with its timers made.
    CSaleWizSale TimedSale()
    {
        CSaleWizSale sale;
        sale.m_id = NewSaleId();
        sale.m_name = "Spring";
        sale.m_createTasks = 1;
        sale.m_start = At(2024, 3, 20, 8, 0);
        sale.m_end = At(2024, 3, 27, 20, 0);
        sale.m_prices.push_back(std::make_unique<CSalePrice>(7, 0, 199, 250));
        EXPECT_EQ(sales.CreateTasks(*doc, sale).result, 0U);
        return sale;
    }
    void AddToFile(const CSaleWizSale& sale)
    {
        ChangeFile(files, [&sale](CSaleWizList::Sales& stored) { stored.push_back(std::make_unique<CSaleWizSale>(sale)); });
    }

    test::RecordingProgramRunner runner;
    // Fails the timers' file calls when told, as a unit directory that refuses changes does.
    test::FaultInjectingFileSystem timerFiles;
    SystemdTimerTasks timers{timerFiles, dir.File("units")};
    CMainFrame lists{dir.Path() + "/", RealFileSystem(), clock};
    SaleWizard sales{lists, RealFileSystem(), clock};
    SaleWizSite files{RealFileSystem(), clock, dir.Path()};
    SalePricesOfDocument prices{*doc};
    std::vector<std::optional<std::uint32_t>> picks;
    std::vector<std::string> made;
    MessageId makeResult = 0;
    std::function<bool(CSaleWizSale&, bool)> wizard = [](CSaleWizSale&, bool) { return false; };
    std::optional<SaleListSite> site;
    std::optional<SaleListForm> listForm;
    test::FakeSelectionList surface;
};

// "Set Sale Price": the picker first, the PLU's current price as the old price, a typed price taken
// with the unit price's decimals, a price for a PLU and zone already held replaced, Prev and Next in
// key order, bad text refused with the old text back, a PLU gone from the database refused.
TEST_F(SaleForms, SetSalePriceAddsReplacesAndWalksThePlus)
{
    CSaleWizSale sale;
    {
        SetSalePriceForm cancelled(Plus(), frame.m_priceZones, {}, sale, nullptr);
        EXPECT_FALSE(cancelled.Open());
    }
    picks = {8};
    SetSalePriceForm form(Plus(), frame.m_priceZones, [this](std::uint32_t) { return Pop(picks); }, sale, nullptr);
    ASSERT_TRUE(form.Open());
    EXPECT_EQ(form.GetCurrentPlu(), 8U);
    EXPECT_EQ(form.GetNameText(), "Item 8");
    EXPECT_EQ(form.GetOldPriceText(), "3.00");
    EXPECT_EQ(form.GetPriceText(), "3.00");
    EXPECT_EQ(form.GetPriceTextLimit(), 7U);
    EXPECT_FALSE(form.ShowsZones());
    EXPECT_TRUE(form.CanPrev());
    EXPECT_TRUE(form.CanNext());

    form.SetPriceText("2.49");
    ASSERT_TRUE(form.OnNext());
    EXPECT_EQ(form.GetCurrentPlu(), 9U);
    EXPECT_FALSE(form.CanNext());
    form.SetPriceText("1.x");
    EXPECT_FALSE(form.OnPrev());
    EXPECT_EQ(prompt.m_ids.back(), 61236U);
    EXPECT_EQ(form.GetPriceText(), "1.25");
    EXPECT_EQ(form.GetCurrentPlu(), 9U);

    form.SetPriceText("0.99");
    ASSERT_TRUE(form.OnPrev());
    EXPECT_EQ(form.GetPriceText(), "2.49");  // the sale's price of PLU 8 shows again
    form.SetPriceText("2.29");
    ASSERT_TRUE(form.OnOK());
    ASSERT_EQ(sale.m_prices.size(), 2U);
    EXPECT_EQ(*sale.m_prices[0], CSalePrice(8, 0, 229, 300));
    EXPECT_EQ(*sale.m_prices[1], CSalePrice(9, 0, 99, 125));

    ASSERT_TRUE(Plus().DeleteKey(9));
    SetSalePriceForm edit(Plus(), frame.m_priceZones, {}, sale, sale.m_prices[1].get());
    ASSERT_TRUE(edit.Open());
    edit.SetPriceText("0.89");
    EXPECT_FALSE(edit.OnOK());
    EXPECT_EQ(prompt.m_ids.back(), 61246U);
    EXPECT_EQ(sale.m_prices[1]->m_newPrice, 99U);
}

TEST_F(SaleForms, SetSalePriceKeepsOnePricePerPluAndZone)
{
    frame.m_priceZones.SetZone(2, "North");
    frame.m_priceZoneFields = {SetSalePriceForm::kUnitPriceField};
    ASSERT_TRUE(Plus().ChangePrice(7, 275, 2, false, false));
    CSaleWizSale sale;
    sale.m_priceZone = 2;
    picks = {7};
    SetSalePriceForm form(Plus(), frame.m_priceZones, [this](std::uint32_t) { return Pop(picks); }, sale, nullptr);
    ASSERT_TRUE(form.Open());
    ASSERT_TRUE(form.ShowsZones());
    EXPECT_EQ(form.GetZoneChoices().items, (std::vector<std::string>{"Use Defaults", "0002  North"}));
    EXPECT_EQ(form.GetZoneChoices().selected, 1U);
    EXPECT_EQ(form.GetOldPriceText(), "2.75");
    form.SetPriceText("2.00");
    ASSERT_TRUE(form.OnOK());

    form.OnZoneChange(0);
    EXPECT_EQ(form.GetOldPriceText(), "2.50");
    form.SetPriceText("2.10");
    ASSERT_TRUE(form.OnOK());
    form.OnZoneChange(1);
    EXPECT_EQ(form.GetPriceText(), "2.00");
    form.SetPriceText("1.90");
    ASSERT_TRUE(form.OnOK());
    ASSERT_EQ(sale.m_prices.size(), 2U);
    EXPECT_EQ(*sale.m_prices[0], CSalePrice(7, 2, 190, 275));
    EXPECT_EQ(*sale.m_prices[1], CSalePrice(7, 0, 210, 250));
}

// Page 2: a new sale goes straight to the picker, and cancelling it leaves no prices and no Next;
// the selection stays on its row, and a deletion selects the row now at its place.
TEST_F(SaleForms, PricePageAddsEditsAndDeletes)
{
    SaleWizForm form(WizardSite(), CSaleWizSale(), true);
    SaleWiz2Form& page = form.Page2();
    int dialogs = 0;
    const SaleWiz2Form::PriceDialog cancel = [&dialogs](SetSalePriceForm&) { ++dialogs; };
    page.OnSetActive(cancel);
    EXPECT_EQ(dialogs, 0);  // the picker was cancelled: no dialog
    EXPECT_EQ(page.GetPriceCount(), 0U);
    EXPECT_FALSE(page.CanGoNext());

    const auto add = [](const char* text) {
        return [text](SetSalePriceForm& price) {
            price.SetPriceText(text);
            ASSERT_TRUE(price.OnOK());
        };
    };
    picks = {7, 9, 8};
    page.OnAddItems(add("1.99"));
    page.OnAddItems(add("0.99"));
    page.OnAddItems(add("2.50"));
    EXPECT_TRUE(page.CanGoNext());
    EXPECT_FALSE(page.ShowsZoneColumn());
    EXPECT_EQ(page.GetPriceTexts(1), (std::vector<std::string>{"9", "Item 9", "0", "1.25", "0.99"}));
    EXPECT_EQ(page.GetSelected(), 0);
    page.OnSetActive(add("9.99"));  // holds prices: nothing opens
    EXPECT_EQ(page.GetPriceCount(), 3U);

    page.SetSelected(1);
    page.OnEdit(add("0.89"));
    EXPECT_EQ(page.GetSelected(), 1);
    EXPECT_EQ(page.GetPriceTexts(1).back(), "0.89");
    EXPECT_EQ(form.Sale().m_prices.size(), 3U);

    page.OnDelete();
    EXPECT_EQ(page.GetSelected(), 1);
    EXPECT_EQ(page.GetPriceTexts(1).front(), "8");
    page.OnDelete();
    EXPECT_EQ(page.GetSelected(), 0);
    page.OnDelete();
    EXPECT_EQ(page.GetSelected(), -1);
    EXPECT_FALSE(page.CanGoNext());
}

TEST_F(SaleForms, SchedulePageEnablesAndShowsByTimersAndType)
{
    SaleWizForm form(WizardSite(), CSaleWizSale(), true);
    SaleWiz3Form& page = form.Page3();
    EXPECT_EQ(page.Schedule().start, (DateTimeParts{2024, 3, 9, 10, 0, 0}));  // a sale without times: now
    struct Case {
        bool timers;
        std::uint32_t type;
        SaleScheduleControls controls;
    };
    const Case cases[] = {
        {false, 0, {false, false, true, true, false, false}}, {true, 0, {true, true, true, true, false, false}},
        {true, 1, {true, false, false, true, false, false}},  {true, 2, {true, false, false, true, true, false}},
        {true, 3, {true, false, false, false, false, true}},
    };
    for (const Case& c : cases) {
        page.Schedule().createTasks = c.timers;
        page.Schedule().type = c.type;
        const SaleScheduleControls got = page.GetControls();
        SCOPED_TRACE(testing::Message() << "timers " << c.timers << " type " << c.type);
        EXPECT_EQ(got.typesEnabled, c.controls.typesEnabled);
        EXPECT_EQ(got.datesEnabled, c.controls.datesEnabled);
        EXPECT_EQ(got.datesShown, c.controls.datesShown);
        EXPECT_EQ(got.timesShown, c.controls.timesShown);
        EXPECT_EQ(got.weekdaysShown, c.controls.weekdaysShown);
        EXPECT_EQ(got.customNoteShown, c.controls.customNoteShown);
    }
}

TEST_F(SaleForms, ScheduleIsTestedByTypeStateAndNow)
{
    const COleDateTime now = At(2024, 3, 9, 10, 0);
    struct Case {
        std::uint32_t type;
        std::uint16_t state;
        COleDateTime start, end;
        WeekdayFlags startDays, endDays;
        bool accepted;
    };
    const COleDateTime past = At(2024, 3, 1, 8, 0);
    const COleDateTime earlier = At(2024, 2, 1, 8, 0);
    const COleDateTime later = At(2024, 3, 20, 8, 0);
    const COleDateTime latest = At(2024, 3, 30, 8, 0);
    const Case cases[] = {
        {1, 0, latest, past, {}, {}, true},
        {3, 0, latest, past, {}, {}, true},
        {2, 0, later, later, {0, 1, 0, 0, 0, 1, 0}, {0, 0, 0, 0, 0, 1, 0}, false},
        {2, 0, later, later, {0, 1, 0, 0, 0, 1, 0}, {0, 0, 1, 0, 0, 0, 1}, true},
        {2, 0, later, later, {}, {}, false},
        {0, 0, past, later, {}, {}, false},    // waiting, its start has passed
        {0, 0, later, latest, {}, {}, true},
        {0, 0, latest, later, {}, {}, false},  // ends before it starts
        {0, 1, past, later, {}, {}, true},     // started: only the end must lie ahead
        {0, 1, earlier, past, {}, {}, false},
        {0, 3, earlier, past, {}, {}, true},   // finished: its end may have passed
        {0, 4, past, earlier, {}, {}, false},
    };
    for (const Case& c : cases) {
        CSaleWizSale sale;
        sale.m_scheduleType = c.type;
        sale.m_state = c.state;
        sale.m_start = c.start;
        sale.m_end = c.end;
        sale.m_startDays = c.startDays;
        sale.m_endDays = c.endDays;
        EXPECT_EQ(IsSaleScheduleAccepted(sale, now), c.accepted)
            << "type " << c.type << " state " << c.state << " start " << SaleDateText(c.start);
    }
}

// Finish: a schedule that makes no sense asks 31487 (No stays), the old name's timers go before the new
// ones are made, a cancelled password keeps the wizard, any other failure is shown and finishes it.
TEST_F(SaleForms, FinishChecksTheScheduleAndRemakesTheTimers)
{
    CSaleWizSale stored;
    stored.m_name = "Spring";
    stored.m_createTasks = 1;
    stored.m_start = At(2024, 3, 20, 8, 0);
    stored.m_end = At(2024, 3, 27, 20, 0);
    ASSERT_EQ(sales.CreateTasks(*doc, stored).result, 0U);
    ASSERT_TRUE(TimerExists("Spring"));

    SaleWizForm form(WizardSite(), stored, false);
    form.Page1().SetName("Spring Fresh");
    SaleSchedule& schedule = form.Page3().Schedule();
    EXPECT_TRUE(schedule.createTasks);
    EXPECT_EQ(schedule.end, (DateTimeParts{2024, 3, 27, 20, 0, 0}));
    schedule.type = 2;
    schedule.startDays = {0, 1, 1, 0, 0, 0, 0};
    schedule.endDays = {0, 0, 0, 0, 0, 1, 0};
    prompt.QueueAnswer(MessageAnswer::No);
    EXPECT_FALSE(form.Page3().OnFinish());
    EXPECT_EQ(prompt.m_ids.back(), 31487U);
    EXPECT_TRUE(TimerExists("Spring"));
    EXPECT_TRUE(made.empty());

    makeResult = kMsgCancelledByUser;
    prompt.QueueAnswer(MessageAnswer::Yes);
    EXPECT_FALSE(form.Page3().OnFinish());
    EXPECT_FALSE(TimerExists("Spring"));
    EXPECT_FALSE(TimerExists("Spring_End"));
    EXPECT_EQ(made, std::vector<std::string>{"Spring Fresh"});

    makeResult = 0;
    schedule.endDays = {0, 0, 0, 1, 0, 1, 0};
    ASSERT_TRUE(form.Page3().OnFinish());
    EXPECT_TRUE(TimerExists("Spring Fresh"));
    EXPECT_EQ(timers.GetTaskInfo("Spring Fresh_End")->calendar, "Wed,Fri *-*-* 20:00:00");
    EXPECT_EQ(form.Sale().m_scheduleType, 2U);
    EXPECT_EQ(form.Sale().m_createTasks, 1U);

    // Timers turned off: none is left to run the sale.
    SaleWizForm off(WizardSite(), form.Sale(), false);
    off.Page3().Schedule().createTasks = false;
    const std::size_t shown = prompt.m_ids.size();
    ASSERT_TRUE(off.Page3().OnFinish());
    EXPECT_FALSE(TimerExists("Spring Fresh"));
    EXPECT_EQ(off.Sale().m_createTasks, 0U);
    EXPECT_EQ(prompt.m_ids.size(), shown);

    SaleWizForm failing(WizardSite(), form.Sale(), false);
    makeResult = kMsgSaleTasksFailed;
    EXPECT_TRUE(failing.Page3().OnFinish());
    EXPECT_EQ(prompt.m_ids.back(), kMsgSaleTasksFailed);
}

// A timer that cannot be deleted (its unit directory refuses the change) would run the sale again: it is
// named to the user, with why, and the wizard still finishes. Both the timers of a sale that no longer
// makes them and those of a renamed sale's old name.
TEST_F(SaleForms, FinishNamesTheTimersItCouldNotDelete)
{
    for (const std::string name : {"Spring", "Spring Fresh"}) {
        SaleWizForm form(WizardSite(), TimedSale(), false);
        form.Page1().SetName(name);
        form.Page3().Schedule().createTasks = false;
        const std::size_t shown = prompt.m_ids.size();
        timerFiles.FailAt(1, true);
        EXPECT_TRUE(form.Page3().OnFinish()) << name;
        timerFiles.FailAt(0);
        ASSERT_EQ(prompt.m_ids.size(), shown + 1) << name;
        EXPECT_EQ(prompt.m_ids.back(), kMsgSaleTimersLeft) << name;
        EXPECT_EQ(prompt.m_texts.back(),
                  FormatMessage(kMsgSaleTimersLeft, "Spring",
                                "Spring: injected I/O fault\nSpring_End: injected I/O fault"))
            << name;
        EXPECT_TRUE(TimerExists("Spring")) << name;
        EXPECT_TRUE(TimerExists("Spring_End")) << name;
        EXPECT_EQ(form.Sale().m_createTasks, 0U) << name;
    }
}

// The pickers name whole minutes: a sale that starts in the current minute has not started yet.
TEST_F(SaleForms, AStartInTheCurrentMinuteHasNotPassed)
{
    clock.Advance(std::chrono::seconds(30));
    CSaleWizSale sale;
    sale.m_name = "Spring";
    sale.m_start = At(2024, 3, 9, 10, 0);
    sale.m_end = At(2024, 3, 10, 10, 0);
    SaleWizForm form(WizardSite(), sale, true);
    form.Page3().Schedule().createTasks = true;
    EXPECT_TRUE(form.Page3().OnFinish());
    EXPECT_TRUE(prompt.m_ids.empty());

    form.Page3().Schedule().start.minute = 59;
    form.Page3().Schedule().start.hour = 9;
    prompt.QueueAnswer(MessageAnswer::No);
    EXPECT_FALSE(form.Page3().OnFinish());
    EXPECT_EQ(prompt.m_ids, std::vector<MessageId>{SaleWiz3Form::kMsgInvalidDates});
}

// The list: rows of every kind, Add naming "Sale Wiz <n>" and writing the file, Edit found again by
// its identifier, Delete taking the timers along, each change read-modify-write.
TEST_F(SaleForms, ListAddsEditsAndDeletesInTheFile)
{
    CSaleWizSale daily;
    daily.m_id = NewSaleId();
    daily.m_name = "Mornings";
    daily.m_createTasks = 1;
    daily.m_scheduleType = 1;
    daily.m_state = 1;
    daily.m_start = At(2024, 3, 1, 7, 30);
    daily.m_end = At(2024, 3, 1, 9, 5);
    AddToFile(daily);
    ASSERT_EQ(sales.CreateTasks(*doc, daily).result, 0U);

    wizard = [](CSaleWizSale& sale, bool isNew) {
        EXPECT_TRUE(isNew);
        EXPECT_EQ(sale.m_name, "Sale Wiz 2");
        EXPECT_EQ(SaleDateText(sale.m_start), "03/09/2024 10:00:00");
        sale.m_prices.push_back(std::make_unique<CSalePrice>(7, 0, 199, 250));
        return true;
    };
    SaleListForm& form = ListForm();
    EXPECT_EQ(surface.titles, (std::vector<std::string>{"Name", "Type", "Start", "End", "Status"}));
    EXPECT_EQ(surface.rows.at(0), (std::vector<std::string>{"Mornings", "Daily sale", "07:30", "09:05", "Started"}));
    form.OnAdd();
    ASSERT_EQ(surface.rows.size(), 2U);
    EXPECT_EQ(surface.rows[1], (std::vector<std::string>{"Sale Wiz 2", "None", "", "", ""}));
    EXPECT_EQ(surface.GetSelectedRow(), 1);
    EXPECT_EQ(FileSales().GetSales().at(1)->m_prices.size(), 1U);

    // Another process renames the sale in the file meanwhile; the edit finds it by its identifier.
    ChangeFile(files, [](CSaleWizList::Sales& stored) { stored[1]->m_name = "Renamed"; });
    wizard = [](CSaleWizSale& sale, bool isNew) {
        EXPECT_FALSE(isNew);
        sale.m_name = "Spring";
        return true;
    };
    form.OnEdit();
    ASSERT_EQ(FileSales().GetSales().size(), 2U);
    EXPECT_EQ(FileSales().GetSales()[1]->m_name, "Spring");
    EXPECT_EQ(surface.FirstTexts(), (std::vector<std::string>{"Mornings", "Spring"}));

    // Gone from the file: the edit appends it.
    ChangeFile(files, [](CSaleWizList::Sales& stored) { stored.pop_back(); });
    form.OnEdit();
    EXPECT_EQ(FileSales().GetSales().size(), 2U);

    surface.Select(0);
    form.OnDelete();
    EXPECT_EQ(surface.FirstTexts(), std::vector<std::string>{"Spring"});
    EXPECT_EQ(surface.GetSelectedRow(), 0);
    EXPECT_EQ(FileSales().GetSales().size(), 1U);
    EXPECT_FALSE(TimerExists("Mornings"));
    EXPECT_FALSE(TimerExists("Mornings_End"));
}

// A change that cannot be made (the file damaged, or in use by another program that holds its lock) is
// shown, writes nothing and keeps the rows; a cancelled wizard touches nothing.
TEST_F(SaleForms, ListChangesThatFailKeepTheRowsAndTheFile)
{
    wizard = [](CSaleWizSale&, bool) { return true; };
    SaleListForm& form = ListForm();
    form.OnAdd();
    ASSERT_EQ(surface.rows.size(), 1U);
    const std::string bytes = test::ReadWholeFile(files.FilePath());

    wizard = [](CSaleWizSale&, bool) { return false; };
    form.OnAdd();
    form.OnEdit();
    EXPECT_EQ(test::ReadWholeFile(files.FilePath()), bytes);

    wizard = [](CSaleWizSale&, bool) { return true; };
    test::WriteWholeFile(files.FilePath(), "not a sale file");
    form.OnAdd();
    EXPECT_EQ(prompt.m_ids.back(), kMsgSaleFileInvalid);
    surface.Select(0);
    form.OnDelete();
    EXPECT_EQ(prompt.m_ids.back(), kMsgSaleFileInvalid);
    EXPECT_EQ(surface.FirstTexts(), std::vector<std::string>{"Sale Wiz 1"});
    EXPECT_EQ(test::ReadWholeFile(files.FilePath()), "not a sale file");

    test::WriteWholeFile(files.FilePath(), bytes);
    {
        auto held = LockSaleWizFile(RealFileSystem(), clock, files.FilePath(), false);
        ASSERT_TRUE(held);
        clock.MoveWhileWaitedOn(std::chrono::seconds(1));
        form.OnAdd();
    }
    EXPECT_EQ(prompt.m_ids.back(), kMsgSaleFileInUse);
    EXPECT_EQ(surface.rows.size(), 1U);
    EXPECT_EQ(test::ReadWholeFile(files.FilePath()), bytes);
}

// Start and End Sale Now: the prices in the database, the run's timer deleted and 31485 or 31486; a
// failed run shows its message and keeps the timers.
TEST_F(SaleForms, ListStartsAndEndsTheSelectedSale)
{
    const CSaleWizSale sale = TimedSale();
    AddToFile(sale);
    SaleListForm& form = ListForm();
    surface.Select(0);

    test::WriteWholeFile(files.FilePath(), "not a sale file");
    form.OnStartNow();
    EXPECT_EQ(prompt.m_ids.back(), kMsgSaleFileInvalid);
    EXPECT_TRUE(TimerExists("Spring"));
    EXPECT_EQ(Price(7), 250);
    EXPECT_EQ(surface.rows.size(), 1U);
    ASSERT_TRUE(RealFileSystem().Remove(files.FilePath()));
    form.OnRefresh();
    EXPECT_TRUE(surface.rows.empty());
    AddToFile(sale);
    form.OnRefresh();
    surface.Select(0);

    form.OnStartNow();
    EXPECT_EQ(prompt.m_ids.back(), kMsgSaleTaskStartDeleted);
    EXPECT_EQ(Price(7), 199);
    EXPECT_FALSE(TimerExists("Spring"));
    EXPECT_TRUE(TimerExists("Spring_End"));
    EXPECT_EQ(surface.rows.at(0).back(), "Started");
    form.OnEndNow();
    EXPECT_EQ(prompt.m_ids.back(), kMsgSaleTaskEndDeleted);
    EXPECT_EQ(Price(7), 250);
    EXPECT_FALSE(TimerExists("Spring_End"));
    EXPECT_EQ(surface.rows.at(0).back(), "Finished");
}

// A sale without timers waits for nothing and shows no times until it runs: Start and End Sale Now run
// it, its row shows when each run was, and no timer is said to be deleted, as none was.
TEST_F(SaleForms, ListRunsASaleWithoutTimersAndShowsWhenItRan)
{
    CSaleWizSale sale;
    sale.m_id = NewSaleId();
    sale.m_name = "Spring";
    sale.m_start = At(2024, 3, 20, 8, 0);
    sale.m_end = At(2024, 3, 27, 20, 0);
    sale.m_prices.push_back(std::make_unique<CSalePrice>(7, 0, 199, 250));
    AddToFile(sale);
    SaleListForm& form = ListForm();
    EXPECT_EQ(surface.rows.at(0), (std::vector<std::string>{"Spring", "None", "", "", ""}));
    surface.Select(0);

    form.OnStartNow();
    EXPECT_EQ(Price(7), 199);
    EXPECT_EQ(prompt.m_ids.back(), kMsgSaleStartedNoTimer);
    EXPECT_EQ(prompt.m_texts.back(), "Sale started OK. Price changes have been sent to the scales.");
    EXPECT_EQ(surface.rows.at(0), (std::vector<std::string>{"Spring", "None", "03/09/2024 10:00:00", "", "Started"}));
    clock.Advance(std::chrono::hours(2));
    form.OnEndNow();
    EXPECT_EQ(Price(7), 250);
    EXPECT_EQ(prompt.m_ids.back(), kMsgSaleEndedNoTimer);
    EXPECT_EQ(surface.rows.at(0),
              (std::vector<std::string>{"Spring", "None", "03/09/2024 10:00:00", "03/09/2024 12:00:00", "Finished"}));
}

// Timers that cannot be deleted (their unit directory refuses the change) are named to the user, never
// reported deleted: the deleted sale's, and the timer that Start or End Sale Now leaves behind.
TEST_F(SaleForms, ListNamesTheTimersItCouldNotDelete)
{
    AddToFile(TimedSale());
    SaleListForm& form = ListForm();
    surface.Select(0);
    timerFiles.FailAt(1, true);

    form.OnStartNow();
    EXPECT_EQ(Price(7), 199);
    EXPECT_EQ(prompt.m_ids.back(), kMsgSaleStartedTimerLeft);
    EXPECT_EQ(prompt.m_texts.back(), FormatMessage(kMsgSaleStartedTimerLeft, "Spring: injected I/O fault"));
    EXPECT_TRUE(TimerExists("Spring"));
    form.OnEndNow();
    EXPECT_EQ(Price(7), 250);
    EXPECT_EQ(prompt.m_ids.back(), kMsgSaleEndedTimerLeft);
    EXPECT_EQ(prompt.m_texts.back(), FormatMessage(kMsgSaleEndedTimerLeft, "Spring_End: injected I/O fault"));
    EXPECT_TRUE(TimerExists("Spring_End"));

    form.OnDelete();
    EXPECT_TRUE(FileSales().GetSales().empty());
    EXPECT_TRUE(surface.rows.empty());
    EXPECT_EQ(prompt.m_ids.back(), kMsgSaleTimersLeft);
    EXPECT_EQ(prompt.m_texts.back(), FormatMessage(kMsgSaleTimersLeft, "Spring",
                                                   "Spring: injected I/O fault\nSpring_End: injected I/O fault"));
    EXPECT_TRUE(TimerExists("Spring"));
    EXPECT_TRUE(TimerExists("Spring_End"));
}

// A timer that the running user manager cannot stop would run the sale again: its units stay and it is
// named to the user, never reported deleted.
TEST_F(SaleForms, ListKeepsTheTimersARunningManagerCouldNotStop)
{
    AddToFile(TimedSale());
    SaleListForm& form = ListForm();
    surface.Select(0);
    runner.m_answer = [](const std::string&, const std::vector<std::string>& words) {
        return words.size() > 1 && words[1] == "disable" ? 1 : 0;
    };

    form.OnDelete();
    EXPECT_TRUE(FileSales().GetSales().empty());
    ASSERT_FALSE(prompt.m_ids.empty());
    EXPECT_EQ(prompt.m_ids.back(), kMsgSaleTimersLeft);
    const std::string stopFailed = "could not be stopped (systemctl --user disable failed)";
    EXPECT_EQ(prompt.m_texts.back(), FormatMessage(kMsgSaleTimersLeft, "Spring",
                                                   ("Spring: the timer \"varnel-Spring.timer\" " + stopFailed +
                                                    "\nSpring_End: the timer \"varnel-Spring_End.timer\" " + stopFailed)
                                                       .c_str()));
    EXPECT_TRUE(TimerExists("Spring"));
    EXPECT_TRUE(TimerExists("Spring_End"));
}

// A price the database refuses (PLU 8 lies outside the user's PLU range profile) does not stop the
// sale: Start and End Sale Now run it with its other prices, name the PLU refused, and delete the
// timer that would run it again (or name it when it cannot be deleted).
TEST_F(SaleForms, ListRunsASaleWithARefusedPriceAndDeletesItsTimer)
{
    CSaleWizSale sale = TimedSale();
    sale.m_prices.push_back(std::make_unique<CSalePrice>(8, 0, 249, 300));
    AddToFile(sale);
    frame.m_access.m_activePluRanges.Append(CPluRange(8, 8, "Not this user's"));
    SaleListForm& form = ListForm();
    surface.Select(0);

    form.OnStartNow();
    EXPECT_EQ(Price(7), 199);
    EXPECT_EQ(Price(8), 300);
    EXPECT_FALSE(TimerExists("Spring"));
    ASSERT_FALSE(prompt.m_ids.empty());
    EXPECT_EQ(prompt.m_ids.back(), kMsgSaleStartedWithErrors);
    EXPECT_EQ(prompt.m_texts.back(), std::string(GetMessageText(kMsgSaleStartedWithErrors)) + "\n\n" +
                                         FormatMessage(kMsgSalePricesNotStored, "8") + "\n\n" +
                                         std::string(GetMessageText(kMsgSaleStartTimerDeleted)));
    EXPECT_EQ(surface.rows.at(0).back(), "Started (Error)");

    timerFiles.FailAt(1, true);
    form.OnEndNow();
    timerFiles.FailAt(0);
    EXPECT_EQ(Price(7), 250);
    EXPECT_TRUE(TimerExists("Spring_End"));
    EXPECT_EQ(prompt.m_ids.back(), kMsgSaleEndedWithErrors);
    EXPECT_EQ(prompt.m_texts.back(), std::string(GetMessageText(kMsgSaleEndedWithErrors)) + "\n\n" +
                                         FormatMessage(kMsgOldPricesNotStored, "8") + "\n\n" +
                                         FormatMessage(kMsgSaleEndTimerLeft, "Spring_End: injected I/O fault"));
    EXPECT_EQ(surface.rows.at(0).back(), "Finished (Error)");
}

// With the scale unreachable the sale still starts: its prices are stored and wait for the scale,
// which the user is told with the send's own reason; the timer that would start it again goes.
TEST_F(SaleForms, StartSaleNowWithTheScaleUnreachableSaysThePricesAreStoredAndWait)
{
    test::AddLinelessScale(host.GetLinks());
    frame.m_setup.m_onlineComms = 1;
    ASSERT_TRUE(host.GetLinks().StartLinks(doc.get(), host.GetLinkRoles(), false));
    AddToFile(TimedSale());
    SaleListForm& form = ListForm();
    surface.Select(0);

    form.OnStartNow();
    EXPECT_EQ(Price(7), 199);
    EXPECT_TRUE(host.GetLinks().IsDataWaiting(nullptr));
    EXPECT_FALSE(TimerExists("Spring"));
    ASSERT_FALSE(prompt.m_ids.empty());
    EXPECT_EQ(prompt.m_ids.back(), kMsgSaleStartedWithErrors);
    EXPECT_EQ(prompt.m_texts.back(), std::string(GetMessageText(kMsgSaleStartedWithErrors)) + "\n\n" +
                                         FormatMessage(kMsgSalePricesWaiting, "Cannot open communication link!") +
                                         "\n\n" + std::string(GetMessageText(kMsgSaleStartTimerDeleted)));
    (void)host.GetLinks().StopLinks(false);
}

// Without a running user manager the timers cannot be set going: both are written whole, the user is
// told why and what to do, and the sale is listed and kept without timers.
TEST_F(SaleForms, FinishWithoutAUserManagerWritesBothTimersWholeAndKeepsTheSaleWithoutTimers)
{
    runner.m_exitStatus = 1;  // systemctl --user finds no manager
    wizard = [this](CSaleWizSale& sale, bool isNew) {
        SaleWizForm wizardForm(WizardSite(), sale, isNew);
        SaleSchedule& schedule = wizardForm.Page3().Schedule();
        schedule.createTasks = true;
        schedule.start = {2024, 3, 20, 8, 0, 0};
        schedule.end = {2024, 3, 27, 20, 0, 0};
        if (!wizardForm.Page3().OnFinish()) return false;
        sale = wizardForm.Sale();
        return true;
    };
    SaleListForm& form = ListForm();
    form.OnAdd();
    ASSERT_FALSE(prompt.m_ids.empty());
    EXPECT_EQ(prompt.m_ids.back(), kMsgSaleTasksFailed);
    EXPECT_EQ(prompt.m_texts.back(),
              FormatMessage(kMsgSaleTimersNotActive, "Sale Wiz 1", "systemctl --user daemon-reload failed"));
    const auto start = timers.GetTaskInfo("Sale Wiz 1");
    const auto end = timers.GetTaskInfo("Sale Wiz 1_End");
    ASSERT_TRUE(start);
    ASSERT_TRUE(end);
    EXPECT_EQ(start->calendar, "2024-03-20 08:00:00");
    EXPECT_EQ(end->calendar, "2024-03-27 20:00:00");
    EXPECT_EQ(end->arguments, (std::vector<std::string>{"--sale", doc->GetPathName(), "0", "Sale Wiz 1"}));
    ASSERT_EQ(surface.rows.size(), 1U);
    EXPECT_EQ(surface.rows[0], (std::vector<std::string>{"Sale Wiz 1", "None", "", "", ""}));
    EXPECT_EQ(FileSales().GetSales().at(0)->m_createTasks, 0U);
}

// A unit directory that refuses one file call of making the timers, each call in turn: the sale gets
// both timers whole, or none at all, is kept without timers and the user is told why.
TEST_F(SaleForms, FinishLeavesBothTimersOrNone)
{
    CSaleWizSale sale;
    sale.m_name = "Spring";
    sale.m_start = At(2024, 3, 20, 8, 0);
    sale.m_end = At(2024, 3, 27, 20, 0);
    const auto unitFiles = [this] {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir.File("units")))
            names.push_back(entry.path().filename().string());
        return names;
    };
    bool fired = true;
    for (std::uint64_t call = 1; fired; ++call) {
        SaleWizForm form(WizardSite(), sale, true);
        form.Page3().Schedule().createTasks = true;
        const std::size_t shown = prompt.m_ids.size();
        timerFiles.FailAt(call);
        ASSERT_TRUE(form.Page3().OnFinish()) << call;
        fired = timerFiles.Fired();
        timerFiles.FailAt(0);
        if (prompt.m_ids.size() == shown) {
            EXPECT_EQ(unitFiles().size(), 4U) << call;
            EXPECT_EQ(form.Sale().m_createTasks, 1U) << call;
            ASSERT_TRUE(DeleteSaleTasks(timers, "Spring")) << call;
            continue;
        }
        EXPECT_EQ(prompt.m_ids.back(), kMsgSaleTasksFailed) << call;
        const std::string& told = prompt.m_texts.back();
        EXPECT_EQ(told.rfind("The systemd user timers of the sale \"Spring\" could not be made", 0), 0U) << told;
        EXPECT_NE(told.find("injected I/O fault"), std::string::npos) << told;
        EXPECT_EQ(unitFiles(), std::vector<std::string>{}) << call;
        EXPECT_EQ(form.Sale().m_createTasks, 0U) << call;
    }
}

TEST_F(SaleForms, ListImportsAndExportsSales)
{
    test::WriteWholeFile(dir.File("in.txt"),
                         "SALES_NO, SALES_NAME, PLU_NO, OLD_PRICE, NEW_PRICE, START_DATE, END_DATE\r\n"
                         "1,\"Spring\",7,,199,03/20/2024 08:00:00,03/27/2024 20:00:00\r\n");
    SaleListForm& form = ListForm();
    prompt.QueueSaveName(dir.File("in.txt"));
    form.OnImport();
    ASSERT_EQ(prompt.m_fileRequests.size(), 1U);
    EXPECT_EQ(prompt.m_fileRequests[0].filter, SaleListForm::kTextFilter);
    EXPECT_EQ(prompt.m_texts.back().rfind("Imported sale wizard data completed OK", 0), 0U);
    EXPECT_EQ(surface.FirstTexts(), std::vector<std::string>{"Spring"});
    EXPECT_TRUE(TimerExists("Spring"));

    prompt.QueueSaveName(dir.File("out.txt"));
    form.OnExport();
    EXPECT_EQ(test::ReadWholeFile(dir.File("out.txt")),
              "SALES_NO, SALES_NAME, PLU_NO, OLD_PRICE, NEW_PRICE, START_DATE, END_DATE\r\n"
              "1,\"Spring\",7,2.50,1.99,03/20/2024 08:00:00,03/27/2024 20:00:00\r\n");
}

}  // namespace
}  // namespace varnel
