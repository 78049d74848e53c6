/*
 * Checks the field setup commands over a PLU field set that the fixture fills with two displayed
 * definitions, key 1 "PLU Code" and key 2 "Unit Price", before the commands are registered. Each
 * edit test answers the modal dialog from a handler queued before the command is triggered,
 * because the trigger returns only once the dialog closes. OK writes the dialog's changes back
 * into the set and saves the general setup file, while Cancel leaves both alone. The last test
 * shows every field set command following the current user's view right on the setup table.
 */
#include "app/ui/FieldSetCommandWindows.h"

#include "FrameCommandsFixture.h"
#include "app/ui/MainFrameWindow.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QTest>

namespace varnel {
namespace {

// Near the left edge: a box wider than its name takes clicks on its box and name only.
void ClickBox(QWidget& dialog, const char* name)
{
    QCheckBox* box = test::Child<QCheckBox>(dialog, name);
    // The point is 8 pixels from the left and halfway down, so it falls on the indicator whatever
    // the box's width.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
}

class FieldSetCommandWindowsTest : public test::FrameCommandsFixture {
protected:
    FieldSetCommandWindowsTest()
    {
        // Key 1 becomes the PLU Code row and key 2 the Unit Price row; the dialog's check boxes
        // are named by these keys, as in "display2".
        for (auto [key, fieldNo, name] : {std::tuple{1, 1001, "PLU Code"}, std::tuple{2, 1005, "Unit Price"}}) {
            auto definition = std::make_unique<CLabProp>();
            definition->m_key = static_cast<std::uint16_t>(key);
            definition->m_fieldNo = static_cast<std::uint16_t>(fieldNo);
            definition->m_name = name;
            definition->m_display = 1;
            m_frame.FieldDefs(FieldDefMap::Plu)[definition->m_key] = std::move(definition);
        }
        RegisterFieldSetCommands(m_frame, m_window);
    }

    MainFrameWindow m_window{m_model, m_commands};
};

TEST_F(FieldSetCommandWindowsTest, PluFieldsRunsFieldSetupOnThePluSetAndKeepsWhatOkTakes)
{
    // Queued before the trigger below; the handler runs once the dialog is shown modally.
    test::WhenModalShows([](QWidget& modal) {
        ASSERT_EQ(modal.objectName(), "fieldSetupDialog");
        // The PLU Code row's display box is expected to be locked. The two clicks after it turn
        // Unit Price's display off (it starts at 1) and its print on.
        EXPECT_FALSE(test::Child<QCheckBox>(modal, "display1")->isEnabled());
        ClickBox(modal, "display2");
        ClickBox(modal, "print2");
        QTest::mouseClick(test::Child<QAbstractButton>(modal, "ok"), Qt::LeftButton);
    });
    m_commands.Action(32803)->trigger();
    // at(2) throws if key 2 were gone; display 0 and print 1 prove OK copied the dialog's state
    // into the frame's own definition.
    const CLabProp& unitPrice = *m_frame.FieldDefs(FieldDefMap::Plu).at(2);
    EXPECT_EQ(unitPrice.m_display, 0);
    EXPECT_EQ(unitPrice.m_print, 1);
    EXPECT_TRUE(RealFileSystem().Exists(m_frame.GetGeneralSetupPath()));
}

TEST_F(FieldSetCommandWindowsTest, CancelKeepsTheSetAsItWas)
{
    test::WhenModalShows([](QWidget& modal) {
        ClickBox(modal, "display2");
        QTest::mouseClick(test::Child<QAbstractButton>(modal, "cancel"), Qt::LeftButton);
    });
    m_commands.Action(32980)->trigger();
    // Still 1 although display2 was clicked: Cancel drops the edit, and no general setup file is
    // written.
    EXPECT_EQ(m_frame.FieldDefs(FieldDefMap::Plu).at(2)->m_display, 1);
    EXPECT_FALSE(RealFileSystem().Exists(m_frame.GetGeneralSetupPath()));
}

TEST_F(FieldSetCommandWindowsTest, TheFieldSetsAreOfferedToAUserWhoMayViewTheSetup)
{
    ShowPluListMenus(m_window);
    auto user = std::make_unique<CUserSetup>();
    // Every table permission starts at 0, so only the setup table's value set in the loop decides.
    user->m_tablePermission.fill(0);
    m_frame.GetUserList()->Add(std::move(user));
    m_frame.GetUserList()->SetCurrentUser(0);
    // Both rights are tried in turn: with 0 all seven commands must be off, and with AccessView
    // all must be on.
    for (std::uint8_t rights : {std::uint8_t{0}, std::uint8_t{AccessView}}) {
        m_frame.GetUserList()->GetAt(0).m_tablePermission[kSetupTable] = rights;
        m_commands.UpdateActions();
        for (std::uint32_t command : {32803u, 32980u, 32884u, 32943u, 32885u, 32914u, 32783u})
            EXPECT_EQ(m_commands.Action(command)->isEnabled(), rights == AccessView) << command;
    }
}

}  // namespace
}  // namespace varnel
