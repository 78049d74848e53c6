// The scheduler window and "Edit Scheduler Operation" driven through their widgets, on a real frame
// and document in a temporary folder.
#include "app/MainFrame.h"
#include "app/MainFrameModel.h"
#include "app/Vrn3Doc.h"
#include "platform/ui/QtUserPrompt.h"
#include "support/RecordingPrompt.h"
#include "support/TempDir.h"
#include "support/ui/GuiTest.h"
#include "tools/SchedOps.h"
#include "tools/ScheduleList.h"
#include "tools/ui/SchedViewDlgs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

namespace varnel {
namespace {

// Timer stub whose Set result the test controls through settable; Kill does nothing, so only
// starting the scheduler is affected.
class StubbornTimer final : public ISchedTimer {
public:
    bool Set(std::chrono::milliseconds) override { return settable; }
    void Kill() override {}
    bool settable = true;
};

class SchedViewDlgsTest : public test::GuiTest {
protected:
    // Members are built in declaration order, so dir and frame exist before m_previous is set from
    // SetMainFrame(&frame); the destructor puts the previous main frame back.
    SchedViewDlgsTest() : m_previous(SetMainFrame(&frame)) { RegisterScheduleList(frame); }
    ~SchedViewDlgsTest() override { SetMainFrame(m_previous); }

    CScheduleItem& AddItem(const std::string& name)
    {
        // Every item gets the same fixed time, already past when the tests run, which the status
        // reset later depends on.
        auto item = std::make_unique<CScheduleItem>(COleDateTime{*PartsToOleDate({2026, 3, 9, 6, 0, 0})});
        item->m_name = name;
        item->m_operation = std::make_unique<CCompactDbOp>();
        // The reference is taken before the unique_ptr is moved into the schedule; the schedule
        // then owns the item and the reference stays valid while it holds it.
        CScheduleItem& added = *item;
        ScheduleOf(frame).Add(std::move(item));
        return added;
    }

    test::TempDir dir;
    test::RecordingPrompt prompt;
    // dir must come before frame because the frame's path, with a trailing slash added, is taken
    // from it.
    CMainFrame frame{dir.Path() + "/"};

private:
    IMainFrame* m_previous;

protected:
    // model and document come after m_previous, so they are built once this frame is already the
    // main frame.
    MainFrameModel model{frame};
    CVrn3Doc document{model};
    StubbornTimer timer;
};

TEST_F(SchedViewDlgsTest, TheWindowListsItemsAndSwitchesBetweenIdleAndActive)
{
    AddItem("Sunday compact").m_state = CScheduleItem::Disabled;
    std::vector<std::string> names{"Night"};
    // The callback stands in for the item editor: it names the new item from names.back() and
    // returns true to accept it.
    CSchedView view(frame, document, [&](CScheduleItem& item) {
        item.m_name = names.back();
        return true;
    }, &timer);
    view.show();
    auto* list = test::Child<QTreeWidget>(view, "scheduleList");
    ASSERT_EQ(list->topLevelItemCount(), 1);
    EXPECT_EQ(list->topLevelItem(0)->text(0), "Disabled");
    EXPECT_EQ(list->topLevelItem(0)->text(2), "Compact database");
    EXPECT_EQ(list->topLevelItem(0)->text(3), "Sunday compact");

    // Add runs the callback and makes the new row the current one.
    QTest::mouseClick(test::Child<QPushButton>(view, "addButton"), Qt::LeftButton);
    ASSERT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(list->currentItem()->text(3), "Night");

    auto* startStop = test::Child<QPushButton>(view, "startStopButton");
    auto* status = test::Child<QLabel>(view, "status");
    EXPECT_EQ(status->text(), "IDLE");
    // Start succeeds while settable is true; the button then reads "&End Scheduler" and delete
    // stays off while the scheduler is active.
    QTest::mouseClick(startStop, Qt::LeftButton);
    EXPECT_EQ(status->text(), "ACTIVE");
    EXPECT_EQ(startStop->text(), "&End Scheduler");
    EXPECT_FALSE(test::Child<QPushButton>(view, "deleteButton")->isEnabled());
    QTest::mouseClick(startStop, Qt::LeftButton);
    EXPECT_EQ(status->text(), "IDLE");
    EXPECT_TRUE(test::Child<QPushButton>(view, "deleteButton")->isEnabled());

    // With Set failing, start leaves the status at IDLE and shows 61321 and 61322, the only
    // messages recorded in this test.
    timer.settable = false;
    QTest::mouseClick(startStop, Qt::LeftButton);
    EXPECT_EQ(status->text(), "IDLE");
    EXPECT_EQ(prompt.m_ids, (std::vector<MessageId>{61321, 61322}));

    // Delete acts on the current row, "Night", and leaves the remaining row current.
    QTest::mouseClick(test::Child<QPushButton>(view, "deleteButton"), Qt::LeftButton);  // row "Night"
    ASSERT_EQ(list->topLevelItemCount(), 1);
    EXPECT_EQ(list->currentItem()->text(3), "Sunday compact");
}

TEST_F(SchedViewDlgsTest, TheDialogFollowsItsRulesAndOkTakesTheFieldsOver)
{
    CScheduleItem& item = AddItem("Compact");
    item.m_enabled = 1;
    // The Failed state is what makes the status label read "Error".
    item.m_state = CScheduleItem::Failed;
    SchedItemForm form(item, frame, {});
    CSchedItemDlg dialog(form);
    dialog.show();
    auto* repeat = test::Child<QCheckBox>(dialog, "repeat");
    auto* deleteWhenFinished = test::Child<QCheckBox>(dialog, "deleteWhenFinished");
    auto* days = test::Child<QLineEdit>(dialog, "days");
    EXPECT_FALSE(days->isEnabled());
    EXPECT_FALSE(test::Child<QRadioButton>(dialog, "department")->isVisible());
    EXPECT_EQ(test::Child<QLabel>(dialog, "status")->text(), "Error");
    EXPECT_EQ(test::Child<QLabel>(dialog, "logFile")->text(), "No file selected!");
    EXPECT_FALSE(test::Child<QPushButton>(dialog, "operationSettings")->isEnabled());

    // Checking delete-when-finished turns repeat off; it is unchecked again before repeat is
    // clicked, because a disabled box would ignore the click.
    QTest::mouseClick(deleteWhenFinished, Qt::LeftButton);
    EXPECT_FALSE(repeat->isEnabled());
    QTest::mouseClick(deleteWhenFinished, Qt::LeftButton);
    QTest::mouseClick(repeat, Qt::LeftButton);
    EXPECT_TRUE(days->isEnabled());
    // Checking repeat leaves delete-when-finished unchecked.
    EXPECT_FALSE(deleteWhenFinished->isChecked());

    auto* operation = test::Child<QComboBox>(dialog, "operation");
    // Index 6 is the compact operation the item was built with.
    EXPECT_EQ(operation->currentIndex(), 6);
    EXPECT_EQ(operation->itemText(12), "Load Meat Cut Test Data");
    // The queued Cancel answers the question the first switch to 9 asks, so the combo stays at 6;
    // the second switch is then taken and the description changes.
    prompt.QueueAnswer(MessageAnswer::Cancel);
    emit operation->activated(9);
    EXPECT_EQ(operation->currentIndex(), 6);
    emit operation->activated(9);
    EXPECT_EQ(test::Child<QLabel>(dialog, "description")->text(), "Update scale status log");

    QTest::mouseClick(test::Child<QPushButton>(dialog, "resetStatus"), Qt::LeftButton);
    // Resetting shows 61325 because the item's fixed time has passed, and the state becomes
    // Waiting.
    EXPECT_EQ(prompt.m_ids.back(), 61325u);  // 9 March 2026 has passed
    EXPECT_EQ(test::Child<QLabel>(dialog, "status")->text(), "Waiting");

    auto* name = test::Child<QLineEdit>(dialog, "name");
    name->clear();
    QTest::keyClicks(name, "Status every hour");
    // 0 days and 1 hour make an interval of 1.0 / 24.0 of a day, as checked below.
    days->setText("0");
    test::Child<QLineEdit>(dialog, "hours")->setText("1");
    QTest::mouseClick(test::Child<QPushButton>(dialog, "ok"), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Accepting does not write to the item; ApplyTo copies the dialog's fields into it.
    form.ApplyTo(item);
    EXPECT_EQ(item.m_name, "Status every hour");
    EXPECT_EQ(item.GetOpType(), 9);
    EXPECT_EQ(item.m_repeat, 1);
    EXPECT_EQ(item.m_interval.days, 1.0 / 24.0);
    EXPECT_EQ(item.m_state, CScheduleItem::Waiting);
}

// The item's file choosers on screen say what they are for. The database's starts on the format of the
// site's database (the last one used, a .pld) though new databases are SQLite files, so that it lists
// the database the site has; the meat cut test's opens as soon as the operation is chosen.
TEST_F(SchedViewDlgsTest, TheItemsFileChoosersSayWhatTheyAreFor)
{
    frame.GeneralSetup().m_defaultDatabaseFormat = 1;
    frame.SetLastDatabasePath(dir.File("Varnel.pld"));
    CScheduleItem& item = AddItem("Meat cut tests");
    item.m_operation = std::make_unique<CLoadProd>();  // its settings go without a question
    SchedItemForm form(item, frame, {});
    CSchedItemDlg dialog(form);
    dialog.show();
    const QtUserPrompt screen("Varnel");
    struct Seen {
        QString title;
        QString filter;
    };
    // see returns a handler bound by reference to one Seen; it records the chooser's title and
    // selected filter, then rejects so nothing is picked and the dialog returns.
    const auto see = [](Seen& seen) {
        return [&seen](QWidget& modal) {
            auto& chooser = dynamic_cast<QFileDialog&>(modal);
            seen = {chooser.windowTitle(), chooser.selectedNameFilter()};
            chooser.reject();
        };
    };
    Seen database;
    Seen meatCut;
    {
        // Both handlers are expected in order inside this scope: the radio click opens the
        // database chooser, and the operation switch opens the meat cut chooser.
        test::ModalAnswers modals;
        modals.Expect(see(database));
        QTest::mouseClick(test::Child<QRadioButton>(dialog, "databaseFile"), Qt::LeftButton);
        modals.Expect(see(meatCut));
        emit test::Child<QComboBox>(dialog, "operation")->activated(CLoadBuyTestOp::kOpType);
    }
    EXPECT_EQ(database.title, "Select Database File");
    EXPECT_EQ(database.filter, "Norvik format (*.pld)");
    EXPECT_EQ(meatCut.title, "Load Meat Cut Test Data");
    EXPECT_EQ(meatCut.filter, "text file (*.txt)");
}

}  // namespace
}  // namespace varnel
