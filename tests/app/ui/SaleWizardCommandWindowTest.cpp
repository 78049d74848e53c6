// "Sale &Wizard..." from its action: disabled without the sale wizard, in batch mode and for a user
// with restricted access; run, it loads the program's sale file. With the program's windows it opens
// the sale list, whose Add runs the sale wizard and "Set Sale Price" through their real widgets, and
// whose "Start Sale Now" puts the sale's prices into the database.
#include "app/ui/SaleWizardCommandWindow.h"

#include "FrameCommandsFixture.h"
#include "app/SaleWizardCommand.h"
#include "app/ui/MainFrameWindow.h"
#include "settings/UserSetup.h"
#include "settings/UserSetupList.h"
#include "support/FakeClock.h"
#include "support/RecordingProgramRunner.h"
#include "tools/SaleTasks.h"
#include "tools/SaleWizard.h"
#include "tools/ui/SaleWizardWindows.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimeEdit>
#include <QTreeWidget>
#include <QWizard>

namespace varnel {
namespace {

// Counts the calls to LoadFile and does nothing else, so a test can see that triggering the
// command reached the wizard.
class CountingSaleWizard final : public ISaleWizard {
public:
    MessageId LoadFile(const std::string&) override
    {
        ++loads;
        return 0;
    }
    void RunSaleList(CVrn3Doc&) override {}
    void ReloadFrameSales(const std::string&) override {}
    int loads = 0;
};

class SaleWizardCommandWindowTest : public test::FrameCommandsFixture {
protected:
    // UpdateActions runs before the check so the action's enabled state matches the database and
    // current user as they are now.
    bool Enabled()
    {
        m_commands.UpdateActions();
        return m_commands.Action(Commands::kSaleWizard)->isEnabled();
    }

    MainFrameWindow window{m_model, m_commands};
    CountingSaleWizard wizard;
};

TEST_F(SaleWizardCommandWindowTest, WithoutTheSaleWizardItStaysDisabled)
{
    // A null wizard keeps the command disabled even once a database is open.
    RegisterSaleWizardCommand(m_frame, window, m_document, nullptr);
    OpenNewDatabase();
    EXPECT_FALSE(Enabled());
}

TEST_F(SaleWizardCommandWindowTest, ItRunsForAnUnrestrictedUserOutOfBatchMode)
{
    ShowPluListMenus(window);
    RegisterSaleWizardCommand(m_frame, window, m_document, &wizard);
    OpenNewDatabase();
    ASSERT_TRUE(Enabled());
    m_commands.Action(Commands::kSaleWizard)->trigger();
    // One trigger loads the sale file exactly once.
    EXPECT_EQ(wizard.loads, 1);

    // Giving a user the restricted-access right and making it current turns the command off again.
    m_frame.Access().m_users.Add(std::make_unique<CUserSetup>()).m_rights[RightRestrictedAccess] = 1;
    m_frame.Access().m_users.SetCurrentUser(0);
    EXPECT_FALSE(Enabled());
}

class SaleListWindowTest : public test::FrameCommandsFixture {
protected:
    // Each test starts with PLU 7 at 250 and PLU 8 at 300. Prices are stored in hundredths, so the
    // dialogs show them as "2.50" and "3.00".
    void SetUp() override
    {
        OpenNewDatabase();
        for (const auto& [plu, name, price] : {std::tuple{7U, "Apples", 250}, std::tuple{8U, "Pears", 300}}) {
            AddPlu(plu, name);
            ASSERT_TRUE(m_document.GetPluTable()->ChangePrice(plu, price, 0, false, false));
        }
        // Sale start and end tasks are created in `timers`, which the tests check by name through
        // TaskExists.
        sales.SetTimers(&timers, "/opt/varnel/vrnctl");
        // The real Qt wizard windows are registered here, so the tests drive actual widgets rather
        // than the counting wizard above.
        RegisterSaleWizardCommand(m_frame, window, m_document, &windows);
        window.Commands().UpdateActions();
    }

    std::int32_t Price(std::uint32_t plu)
    {
        // Returns -1 when the PLU has no row; otherwise returns the price in hundredths, e.g. 199
        // for "1.99".
        const auto* row = dynamic_cast<const CPluDefRec*>(m_document.GetPluTable()->FindRecord(plu));
        return row == nullptr ? -1 : row->Get(PluCol::UnitPrice);
    }
    static void Click(QWidget& root, const char* name)
    {
        // Buttons are found by object name. The numeric names are used exactly as the dialogs set
        // them.
        QTest::mouseClick(test::Child<QPushButton>(root, name), Qt::LeftButton);
    }
    // A click on a check box's or radio button's indicator.
    static void Tick(QAbstractButton* button)
    {
        // QTest clicks the widget's centre by default. Six pixels in from the left at mid-height
        // lands on the indicator instead.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
    }
    // A missing row gives an empty list, so a comparison against it fails with the expected texts
    // shown.
    static QStringList Row(QWidget& list, int row)
    {
        QStringList texts;
        const QTreeWidgetItem* item = test::Child<QTreeWidget>(list, "1009")->topLevelItem(row);
        for (int column = 0; item != nullptr && column < item->columnCount(); ++column) texts << item->text(column);
        return texts;
    }

    test::RecordingProgramRunner runner;
    // The schedule page offers this clock's time as its default start date and time.
    test::FakeClock clock{DateTimeParts{2024, 3, 9, 10, 0, 0}};
    SystemdTimerTasks timers{RealFileSystem(), m_dir.File("units")};
    SaleWizard sales{m_frame, RealFileSystem(), clock};
    std::vector<std::optional<std::uint32_t>> picks;
    std::vector<std::uint32_t> pickedFrom;
    QtSaleWizard windows{m_frame, sales,
                         [this](CVrn3Doc&) -> PluPicker {
                             // Each picker call records the PLU it was opened with, then takes the
                             // next answer from `picks`. When `picks` is empty it returns nullopt,
                             // as a cancelled picker would. For example, with picks = {7} the
                             // first call returns 7 and the next returns nullopt.
                             return [this](std::uint32_t initial) -> std::optional<std::uint32_t> {
                                 pickedFrom.push_back(initial);
                                 if (picks.empty()) return std::nullopt;
                                 const auto picked = picks.front();
                                 picks.erase(picks.begin());
                                 return picked;
                             };
                         },
                         nullptr};
    MainFrameWindow window{m_model, m_commands};
    test::ModalAnswers modals;
};

// A sale made through the list and the wizard page by page, with two prices set in "Set Sale Price"
// (typed, Next, Prev, Select), a one-time schedule with timers; then started from the list.
TEST_F(SaleListWindowTest, ASaleIsMadeInTheWizardAndStartedFromTheList)
{
    // Clicking Add ("122") runs the wizard modally, so the row checks below happen after the
    // wizard and price handlers have finished.
    modals.Expect([&](QWidget& list) {
        EXPECT_EQ(list.objectName(), "saleListDialog");
        EXPECT_EQ(test::Child<QPushButton>(list, "1")->text(), "Close");
        Click(list, "122");
        EXPECT_EQ(Row(list, 0), (QStringList{"Spring", "One-time sale", "03/09/2024 10:00:00",
                                             "03/10/2024 10:00:00", "Waiting"}));
        EXPECT_TRUE(timers.TaskExists("Spring"));
        EXPECT_TRUE(timers.TaskExists("Spring_End"));
        // "1061" starts the sale at once. The end task stays in place.
        Click(list, "1061");
        Click(list, "1");
    });
    modals.Expect([&](QWidget& wizard) {
        EXPECT_EQ(wizard.windowTitle(), "Sale Wizard");
        EXPECT_FALSE(test::Child<QPushButton>(wizard, "back")->isVisible());
        EXPECT_EQ(test::Child<QLabel>(wizard, "1393")->text(), "Use Defaults");
        auto* name = test::Child<QLineEdit>(wizard, "1441");
        EXPECT_EQ(name->text(), "Sale Wiz 1");
        name->clear();
        QTest::keyClicks(name, "Spring");
        // When page 2 shows, it opens the picker. This queued 7 makes Apples the first PLU that
        // "Set Sale Price" opens on.
        picks = {7};
        Click(wizard, "next");  // page 2 opens the picker once it shows, then "Set Sale Price"
        test::ProcessEvents();
        auto* prices = test::Child<QTreeWidget>(wizard, "1003");
        EXPECT_TRUE(prices->isColumnHidden(2));
        // Both PLUs are listed because the price dialog stepped on to Pears; the second row
        // carries the 2.75 typed there.
        ASSERT_EQ(prices->topLevelItemCount(), 2);
        EXPECT_EQ(prices->topLevelItem(0)->text(1), "Apples");
        EXPECT_EQ(prices->topLevelItem(1)->text(4), "2.75");
        EXPECT_TRUE(test::Child<QPushButton>(wizard, "next")->isEnabled());
        Click(wizard, "next");

        auto* weekly = test::Child<QRadioButton>(wizard, "1074");
        EXPECT_FALSE(weekly->isEnabled());
        // The schedule options stay disabled until "1444" is ticked.
        Tick(test::Child<QCheckBox>(wizard, "1444"));
        EXPECT_TRUE(weekly->isEnabled());
        EXPECT_TRUE(test::Child<QDateEdit>(wizard, "1372")->isEnabled());
        // Choosing weekly shows the day boxes and hides the start date. Ticking "1072" afterwards
        // switches back and reverses both.
        Tick(weekly);
        EXPECT_TRUE(test::Child<QCheckBox>(wizard, "1076")->isVisible());
        EXPECT_FALSE(test::Child<QDateEdit>(wizard, "1372")->isVisible());
        Tick(test::Child<QRadioButton>(wizard, "1072"));
        EXPECT_FALSE(test::Child<QCheckBox>(wizard, "1076")->isVisible());
        EXPECT_EQ(test::Child<QDateEdit>(wizard, "1372")->date(), QDate(2024, 3, 9));
        EXPECT_EQ(test::Child<QTimeEdit>(wizard, "1373")->time(), QTime(10, 0));
        // Setting the end one day after the start gives the list row its end time, one day after
        // the start.
        test::Child<QDateEdit>(wizard, "1374")->setDate(QDate(2024, 3, 10));
        Click(wizard, "finish");
    });
    modals.Expect([&](QWidget& price) {
        EXPECT_EQ(price.windowTitle(), "Set Sale Price");
        EXPECT_EQ(test::Child<QLabel>(price, "104")->text(), "Apples");
        EXPECT_EQ(test::Child<QLabel>(price, "1439")->text(), "2.50");
        // On the first PLU the "1070" button is disabled.
        EXPECT_FALSE(test::Child<QPushButton>(price, "1070")->isEnabled());
        auto* salePrice = test::Child<QLineEdit>(price, "1076");
        salePrice->clear();
        QTest::keyClicks(salePrice, "1.99");
        // "1069" stores 1.99 for Apples and moves to PLU 8, whose field shows its current price,
        // 3.00.
        Click(price, "1069");
        EXPECT_EQ(test::Child<QLabel>(price, "103")->text(), "8");
        EXPECT_EQ(salePrice->text(), "3.00");
        salePrice->clear();
        QTest::keyClicks(salePrice, "2.75");
        // "1070" steps back and shows the 1.99 kept for Apples.
        Click(price, "1070");
        EXPECT_EQ(salePrice->text(), "1.99");
        picks = {8};
        // "3" opens the picker; the queued 8 brings back Pears with the 2.75 typed for it.
        Click(price, "3");
        EXPECT_EQ(test::Child<QLabel>(price, "103")->text(), "8");
        EXPECT_EQ(salePrice->text(), "2.75");
        QTest::mouseClick(test::Child<QPushButton>(price, "ok"), Qt::LeftButton);
    });
    window.Commands().Action(Commands::kSaleWizard)->trigger();

    // Starting the sale removed its "Spring" start task, which is reported once; "Spring_End"
    // stays.
    EXPECT_EQ(m_prompt.m_ids, std::vector<MessageId>{kMsgSaleTaskStartDeleted});
    EXPECT_EQ(Price(7), 199);
    EXPECT_EQ(Price(8), 275);
    EXPECT_FALSE(timers.TaskExists("Spring"));
    EXPECT_TRUE(timers.TaskExists("Spring_End"));
    // The frame's sales are read again from the file.
    ASSERT_EQ(sales.Sales().GetSales().size(), 1U);
    EXPECT_EQ(sales.Sales().GetSales()[0]->m_state, static_cast<std::uint16_t>(SaleState::Started));
}

// Cancelling the picker leaves page 2 with Back alone; Cancel leaves the file as it was.
TEST_F(SaleListWindowTest, ACancelledWizardLeavesTheFileUntouched)
{
    std::string before;
    modals.Expect([&](QWidget& list) {
        // The file is read before Add so the comparison at the end covers everything the wizard
        // could write.
        before = test::ReadWholeFile(sales.Site().FilePath());
        Click(list, "122");
        EXPECT_EQ(test::Child<QTreeWidget>(list, "1009")->topLevelItemCount(), 0);
        Click(list, "1");
    });
    modals.Expect([&](QWidget& wizard) {
        // With `picks` empty the picker returns nullopt, so page 2 is left with no prices and Next
        // stays disabled.
        Click(wizard, "next");
        test::ProcessEvents();
        EXPECT_EQ(pickedFrom.size(), 1U);
        EXPECT_EQ(test::Child<QTreeWidget>(wizard, "1003")->topLevelItemCount(), 0);
        EXPECT_FALSE(test::Child<QPushButton>(wizard, "next")->isEnabled());
        EXPECT_TRUE(test::Child<QPushButton>(wizard, "back")->isEnabled());
        Click(wizard, "cancel");
    });
    window.Commands().Action(Commands::kSaleWizard)->trigger();
    EXPECT_EQ(test::ReadWholeFile(sales.Site().FilePath()), before);
    // Nothing is prompted because no sale was saved or started.
    EXPECT_TRUE(m_prompt.m_ids.empty());
}

}  // namespace
}  // namespace varnel
