// The image list as the program opens it: "VM-8100b/QF Images" shows "VM Images", Add reads a ".bmp"
// file into the image dialog and stores the image in the site setup; the image list report is offered
// once there are images; the VM key dialog's picker has no editing buttons.
#include "app/ui/ImageWindows.h"

#include "CountingReportMaker.h"
#include "FrameCommandsFixture.h"
#include "QueuedJobs.h"
#include "app/ui/KeyboardCommandWindows.h"
#include "app/ui/KeyboardWindows.h"
#include "keyboards/Dib.h"
#include "support/TestImages.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

#include <filesystem>

namespace varnel {
namespace {

// The constructor registers the keyboard commands with real KeyboardWindows, so triggering 32969
// opens the actual image list and 32994 depends on the frame's real images rather than on a
// recording.
class ImageWindowsTest : public test::FrameCommandsFixture {
protected:
    ImageWindowsTest() { RegisterKeyboardCommands(m_frame, m_window, m_document, &m_keyboards); }

    // A real left mouse click on the named button, so the button's clicked handlers run as they
    // would for a user.
    static void Click(QWidget& dialog, const char* name)
    {
        QTest::mouseClick(test::Child<QAbstractButton>(dialog, name), Qt::LeftButton);
    }
    // Reads every column text of one row of the tree named "1009"; a row that does not exist gives
    // an empty list because topLevelItem returns null.
    static QStringList Row(QWidget& list, int row)
    {
        QStringList texts;
        const QTreeWidgetItem* item = test::Child<QTreeWidget>(list, "1009")->topLevelItem(row);
        for (int column = 0; item != nullptr && column < item->columnCount(); ++column) texts << item->text(column);
        return texts;
    }
    // UpdateActions runs first so the enabled state reflects the frame and document as they are
    // now, not as they were at the last refresh.
    bool Enabled(std::uint32_t command)
    {
        m_commands.UpdateActions();
        return m_commands.Action(command)->isEnabled();
    }

    // Declared before m_keyboards, which takes a reference to it; members are built in declaration
    // order.
    MainFrameWindow m_window{m_model, m_commands};
    KeyboardWindows m_keyboards{m_frame, m_model, m_window, m_document};
    // Answers are used in the order they are expected, one for each modal dialog that opens.
    test::ModalAnswers m_modals;
};

TEST_F(ImageWindowsTest, AddReadsABitmapIntoTheImageDialogAndKeepsTheImage)
{
    const std::string path = m_dir.File("special.bmp");
    test::WriteWholeFile(path, test::AsText(test::MakeBmp({.width = 135, .height = 101})));
    // The prompt hands this path back when Add asks for a file to read.
    m_prompt.QueueSaveName(path);
    m_modals.Expect([&](QWidget& list) {
        EXPECT_EQ(list.objectName(), "scaleImageListDialog");
        EXPECT_EQ(list.windowTitle(), "VM Images");
        EXPECT_EQ(test::Child<QAbstractButton>(list, "1")->text(), "Close");
        // The click returns only after the nested image dialog's answer below has run, so the next
        // check sees the image that was just added.
        Click(list, "122");
        EXPECT_EQ(Row(list, 0), (QStringList{"04", "Large", "Weekly special"}));
        Click(list, "1");
    });
    m_modals.Expect([&](QWidget& image) {
        EXPECT_EQ(image.objectName(), "editImageDialog");
        EXPECT_EQ(test::Child<QLabel>(image, "size")->text(), "135(W) x 101(H) dots  14.46 KB");
        EXPECT_EQ(test::Child<QLabel>(image, "sizeClass")->text(), "Large");
        auto* number = test::Child<QLineEdit>(image, "number");
        // With no images yet the dialog proposes number 1; the test replaces it with 4.
        EXPECT_EQ(number->text(), "1");
        number->clear();
        QTest::keyClicks(number, "4");
        QTest::keyClicks(test::Child<QLineEdit>(image, "name"), "Weekly special");
        Click(image, "ok");
    });
    EXPECT_FALSE(Enabled(32994));  // no images, no report
    ASSERT_TRUE(Enabled(32969));
    m_commands.Action(32969)->trigger();
    test::ProcessEvents();

    // The image is looked up under the number typed, 4, not the proposed 1.
    const CNorImageList::Image image = m_frame.Images().Find(4);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->m_name, "Weekly special");
    EXPECT_EQ((DibSize{image->m_width, image->m_height}), (DibSize{135, 101}));
    CDib stored;
    ASSERT_TRUE(image->LoadBitmap(stored));
    EXPECT_EQ(stored.GetDimensions(), (DibSize{135, 101}));
    // A fresh frame reading the saved file shows that the image reached the site setup on disk,
    // not just the list in memory.
    CMainFrame reloaded(m_dir.Path());
    ASSERT_TRUE(reloaded.LoadSiteSetup(m_frame.GetSiteSetupPath()));
    EXPECT_EQ(reloaded.Images().GetCount(), 1U);

    // The report also needs an open database and a report maker; the maker is cleared afterwards
    // so the document keeps no pointer to this local.
    OpenNewDatabase();
    test::CountingReportMaker reports;
    m_document.SetReportMaker(&reports);
    EXPECT_TRUE(Enabled(32994));
    m_document.SetReportMaker(nullptr);
}

TEST_F(ImageWindowsTest, AnImageTheSiteSetupCannotKeepIsNotSentAndStaysAsTheFileHoldsIt)
{
    OpenNewDatabase();
    AddLoopbackBlockScale(9, 1, 11);  // never started: its jobs stay queued
    // Recalculated so the frame counts the newly added scale.
    m_frame.RecalcSetupFlags();
    m_frame.Images().SetImage(test::MakeImage(4, "Bread", {.width = 66, .height = 49}));
    const std::string path = m_dir.File("special.bmp");
    test::WriteWholeFile(path, test::AsText(test::MakeBmp({.width = 135, .height = 101})));
    m_prompt.QueueSaveName(path);
    m_modals.Expect([&](QWidget& list) {
        Click(list, "122");
        // The image already in memory is listed before the add is tried.
        EXPECT_EQ(Row(list, 0), (QStringList{"04", "Small", "Bread"}));
        Click(list, "1");
    });
    m_modals.Expect([&](QWidget& image) {
        auto* number = test::Child<QLineEdit>(image, "number");
        number->clear();
        QTest::keyClicks(number, "4");
        QTest::keyClicks(test::Child<QLineEdit>(image, "name"), "Weekly special");
        RefuseSiteSetupSavesFromNow();  // the bitmap is read: from here on the site setup cannot be saved
        Click(image, "ok");
    });
    m_commands.Action(32969)->trigger();
    test::ProcessEvents();
    // The user gets exactly one message when the add is refused.
    EXPECT_EQ(m_prompt.m_ids, std::vector<MessageId>{61265});
    ASSERT_TRUE(m_frame.Images().Find(4));
    // The refused add leaves image 4 with its earlier name.
    EXPECT_EQ(m_frame.Images().Find(4)->m_name, "Bread");
    // Nothing is queued for the scale, because the image was not kept.
    EXPECT_TRUE(test::QueuedJobs(m_frame.Links(), 1).empty());

    // A later save of the site setup does not write the image the user was told was not kept.
    const std::unique_ptr<CMainFrame> reloaded = SavedAgainAndReloaded();
    ASSERT_TRUE(reloaded->Images().Find(4));
    EXPECT_EQ(reloaded->Images().Find(4)->m_name, "Bread");
}

TEST_F(ImageWindowsTest, ThePickerHasNoEditingButtonsAndGivesTheNumberChosen)
{
    // Two images, numbered 3 and 8; the list shows them in that order.
    for (const std::uint16_t number : {3, 8})
        m_frame.Images().SetImage(test::MakeImage(number, "", {.width = 66, .height = 49}));
    m_modals.Expect([&](QWidget& list) {
        // In picking mode, Add ("122") and the other editing buttons are hidden, and "1" reads
        // Select instead of Close.
        for (const char* button : {"122", "1006", "1003"})
            EXPECT_FALSE(test::Child<QWidget>(list, button)->isVisible());
        EXPECT_EQ(test::Child<QAbstractButton>(list, "1")->text(), "Select");
        auto* rows = test::Child<QTreeWidget>(list, "1009");
        // Row 1, image 8, is preselected because 8 is passed as the current number.
        EXPECT_TRUE(rows->topLevelItem(1)->isSelected());
        Click(list, "1");
    });
    // The true argument asks for the picker; the call returns the number that was chosen.
    EXPECT_EQ(RunScaleImageList(m_frame, &m_window, true, 8), 8);
}

}  // namespace
}  // namespace varnel
