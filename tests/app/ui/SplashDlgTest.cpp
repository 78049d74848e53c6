// The splash window of a normal start, beside the messages the start may show.
#include "app/ui/SplashDlg.h"

#include "support/ui/GuiTest.h"

#include <QMessageBox>
#include <QTest>

namespace varnel {
namespace {

class SplashDlgTest : public test::GuiTest {};

// A question of the start (a database in use, a damaged file) is answered in front of the splash,
// which would otherwise hide it and leave the start looking stuck.
TEST_F(SplashDlgTest, TheSplashStepsAsideForAMessageOfTheStart)
{
    CSplashDlg splash;
    splash.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&splash));
    bool splashShownWithMessage = true;
    test::WhenModalShows([&splashShownWithMessage, &splash](QWidget& modal) {
        (void)QTest::qWaitForWindowActive(&modal);
        splashShownWithMessage = splash.isVisible();
        dynamic_cast<QMessageBox&>(modal).accept();
    });
    QMessageBox message(QMessageBox::Warning, "Varnel", "Error opening database file.", QMessageBox::Ok);
    (void)message.exec();
    EXPECT_FALSE(splashShownWithMessage);
}

}  // namespace
}  // namespace varnel
