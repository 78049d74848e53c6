// The PLU edit window on screen, driven by its real widgets: the generated fields and their labels,
// Next and Prev, the tabs of a layout with two pages, a picker, the price zone selector, the
// description length combo and what the numeric edits let through.
#include "../PluEditFixture.h"

#include "db/plu/PluPriceZoneTb.h"
#include "pluedit/ui/DeptCombo.h"
#include "pluedit/ui/EditPriceZoneValues.h"
#include "pluedit/ui/Plued1PluVw.h"
#include "support/DeptCodes.h"
#include "support/ui/CutTexts.h"
#include "support/ui/GuiTest.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>

#include <gmock/gmock.h>

#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace varnel::test {
namespace {

// Each test first opens a ".pld" document through the PLU fixture and then builds a view with
// View().
class Plued1PluVwTest : public GuiTest, public PluEditFixture {
protected:
    void SetUp() override { Open(".pld"); }

    // Setting showNext before OnUpdate makes the view load that PLU. Events are processed after
    // show so that layout and geometry are settled before any check. Calling View() again destroys
    // the previous view when m_view is replaced.
    CPlued1PluVw& View(std::uint32_t pluNumber)
    {
        m_view = std::make_unique<CPlued1PluVw>(NewForm(), CodePage::Western);
        m_document.showNext = pluNumber;
        m_view->OnUpdate();
        m_view->show();
        ProcessEvents();
        return *m_view;
    }
    QString FieldText(const char* name) { return Child<QLineEdit>(*m_view, name)->text(); }
    void Click(const char* name) { QTest::mouseClick(Child<QPushButton>(*m_view, name), Qt::LeftButton); }

    std::unique_ptr<CPlued1PluVw> m_view;
};

TEST_F(Plued1PluVwTest, ShowsTheGeneratedFieldsAndMovesWithNextAndPrev)
{
    // Prices are stored in hundredths, so 250 and 999 show as 2.50 and 9.99.
    AddPlu(5).Set(PluCol::UnitPrice, 250);
    AddPlu(9).Set(PluCol::UnitPrice, 999);
    CPlued1PluVw& view = View(5);

    EXPECT_EQ(Child<QLineEdit>(view, "103")->text(), "5");
    EXPECT_EQ(FieldText("field1005"), "2.50");
    EXPECT_EQ(Child<QLabel>(view, "label1005")->text(), "Unit Price");
    EXPECT_EQ(Child<QComboBox>(view, "field1002")->currentText(), "By Weight");
    // At the first PLU, 1117 (Prev) is disabled. 1118 (Next) moves to PLU 9 and is then disabled,
    // since 9 is the last PLU.
    EXPECT_FALSE(Child<QPushButton>(view, "1117")->isEnabled());
    EXPECT_FALSE(Child<QTabBar>(view, "116")->isVisible());
    // Every widget whose name starts with "field" or "label" must lie wholly inside the view.
    for (const QWidget* widget : view.findChildren<QWidget*>(QRegularExpression("^(field|label)")))
        EXPECT_TRUE(view.rect().contains(widget->geometry())) << widget->objectName().toStdString();

    Click("1118");
    EXPECT_EQ(Child<QLineEdit>(view, "103")->text(), "9");
    EXPECT_EQ(FieldText("field1005"), "9.99");
    EXPECT_FALSE(Child<QPushButton>(view, "1118")->isEnabled());
    EXPECT_TRUE(Child<QPushButton>(view, "1117")->isEnabled());
    Click("1117");
    EXPECT_EQ(Child<QLineEdit>(view, "103")->text(), "5");

    // 1116 closes nothing itself. It asks once through closeRequested.
    QSignalSpy closing(&view, &CPlued1PluVw::closeRequested);
    Click("1116");
    EXPECT_EQ(closing.count(), 1);
}

// Nineteen fields make four narrow columns. Each column's labels are as wide as its longest label in
// the window's font, as a label measures it: none is cut or covered by its input (POP Message's "..."
// edit starts further left), and the "..." button shows whole, in the default font and a larger one.
// A name too long for any room ends in "..." and shows whole in its tool tip.
TEST_F(Plued1PluVwTest, EveryLabelShowsItsWholeNameBesideItsInput)
{
    // Several narrow fields are defined, so the window needs four columns. Field 1029 gets a name
    // too long to fit anywhere.
    for (const std::uint16_t fieldNo : {1009, 1013, 1014, 1015, 1017, 1024, 1025, 1035}) Define(fieldNo, 0, 2, 99);
    Define(1029, 0, 2, 99).m_name = "Tax Rate of the Second Region Abroad, Sold by Weight";
    AddPlu(1);
    // Each pass builds a fresh view: first with the default font, where larger stays empty, then
    // under a 12 point application font that lasts until the end of the pass.
    for (const double points : {0.0, 12.0}) {
        SCOPED_TRACE(points);
        m_view.reset();
        std::optional<ApplicationFontSize> larger;
        if (points > 0) larger.emplace(points);
        CPlued1PluVw& view = View(1);
        ASSERT_EQ(m_form->GetAreas().columns, 4);
        // The fixture's field widths leave some values short of room; its labels and buttons are the point.
        std::vector<std::string> cut = CutTexts(view);
        // Only cut labels and buttons count here. Cut values in the fixture's narrow inputs are
        // dropped from the list.
        std::erase_if(cut, [](const std::string& fault) {
            return !fault.starts_with("QLabel") && !fault.starts_with("QPushButton");
        });
        EXPECT_THAT(cut, ::testing::IsEmpty());

        for (const PluFieldControl& control : m_form->GetControls()) {
            const std::string number = std::to_string(control.definition->m_fieldNo);
            SCOPED_TRACE(control.definition->m_name);
            const auto* label = Child<QLabel>(view, ("label" + number).c_str());
            const auto* input = Child<QWidget>(view, ("field" + number).c_str());
            ASSERT_TRUE(label != nullptr && input != nullptr);
            // The label must end strictly left of where its input begins.
            EXPECT_LT(label->geometry().right(), input->geometry().left());
            if (control.definition->m_fieldNo == 1029) {
                // The long name ends in an ellipsis (U+2026), and its tool tip holds the full
                // name.
                EXPECT_TRUE(label->text().endsWith(QChar(0x2026)));
                EXPECT_EQ(label->toolTip().toStdString(), control.definition->m_name);
                continue;
            }
            EXPECT_EQ(label->text().toStdString(), control.definition->m_name);
        }
    }
}

TEST_F(Plued1PluVwTest, TabsShowOnePageAtATime)
{
    // Layout kind 3 and a field defined in the Plu2 map give a second page, "Advanced Settings",
    // which holds field 1036.
    m_settings.layoutKind = 3;
    CLabProp& advanced = m_frame.AddFieldDef(FieldDefMap::Plu2, 1036);
    advanced.m_name = "Upper Limit";
    advanced.m_width = 5;
    advanced.m_max = 99999;
    AddPlu(1);
    CPlued1PluVw& view = View(1);

    auto* tabs = Child<QTabBar>(view, "116");
    ASSERT_TRUE(tabs->isVisible());
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(0), "Common Settings");
    EXPECT_EQ(tabs->tabText(1), "Advanced Settings");
    EXPECT_TRUE(Child<QWidget>(view, "field1005")->isVisible());
    EXPECT_FALSE(Child<QWidget>(view, "field1036")->isVisible());

    // Clicking the centre of the second tab's rectangle switches the form's page, which hides the
    // first page's fields and shows the second page's fields.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    EXPECT_EQ(m_form->GetCurrentPage(), 1u);
    EXPECT_FALSE(Child<QWidget>(view, "field1005")->isVisible());
    EXPECT_TRUE(Child<QWidget>(view, "label1036")->isVisible());
    EXPECT_TRUE(Child<QWidget>(view, "field1036")->isVisible());
}

TEST_F(Plued1PluVwTest, APickerStoresTheNumberChosen)
{
    AddPlu(3);
    CPlued1PluVw& view = View(3);
    // With m_pick set, the picker writes 17 into field 1018. With no pick, the field keeps its
    // value, but the services still record both picker calls.
    m_services.m_pick = 17;
    Click("picker103");
    EXPECT_EQ(FieldText("field1018"), "17");
    m_services.m_pick.reset();
    Click("picker103");
    EXPECT_EQ(FieldText("field1018"), "17");
    EXPECT_EQ(m_services.m_picks.size(), 2u);
    (void)view;
}

TEST_F(Plued1PluVwTest, TheZoneSelectorShowsTheZonesValues)
{
    // A named zone 4, field 1005 listed as a zone field, zone mode 2 and head office mode together
    // show the zone selector. They also mark the field's label with "*".
    m_frame.m_priceZones.SetZone(4, "Harbour");
    m_frame.m_priceZoneFields = {1005};
    m_frame.m_setup.m_priceZoneMode = 2;
    m_settings.headOffice = true;
    CPluDefRec& row = AddPlu(2);
    row.Set(PluCol::UnitPrice, 100);
    auto* zones = dynamic_cast<CPluPriceZoneTb*>(m_db.GetTable(CPluPriceZoneTb::kTableNo));
    // Zone 4 gets its own unit price of 175, while the default stays 100.
    ASSERT_TRUE(zones->WritePlu(2, {{4, 1005, 175}}, &row));
    CPlued1PluVw& view = View(2);

    EXPECT_TRUE(Child<QLabel>(view, "1401")->isVisible());
    EXPECT_EQ(Child<QLabel>(view, "label1005")->text(), "*Unit Price");
    auto* zone = Child<QComboBox>(view, "1393");
    ASSERT_EQ(zone->count(), 2);
    EXPECT_EQ(FieldText("field1005"), "1.00");
    zone->setFocus();
    // Down moves the selector from the default to zone 4. The document records the zone, and the
    // field shows that zone's 1.75.
    QTest::keyClick(zone, Qt::Key_Down);
    EXPECT_EQ(m_document.lastZone, 4);
    EXPECT_EQ(FieldText("field1005"), "1.75");
}

TEST_F(Plued1PluVwTest, ADepartmentChosenRefillsTheGroups)
{
    // Department 1 has two groups and department 4 has one. The PLU's group 2 is therefore the
    // second entry of the group combo.
    Define(1014, 0, 3, 999);
    Define(1015, 0, 3, 999);
    m_settings.deptGroupSearch = true;
    m_deptCodes.Add(MakeDeptCode(1, "Meat", {{1, "Beef"}, {2, "Lamb"}}));
    m_deptCodes.Add(MakeDeptCode(4, "Deli", {{7, "Ham"}}));
    CPluDefRec& row = AddPlu(2);
    row.Set(PluCol::Dept, std::uint16_t{1});
    row.Set(PluCol::Group, std::uint16_t{2});
    CPlued1PluVw& view = View(2);

    auto* department = Child<CDeptCombo>(view, "field1014");
    auto* group = Child<CDeptCombo>(view, "field1015");
    EXPECT_EQ(group->count(), 2);
    EXPECT_EQ(group->currentIndex(), 1);
    department->setFocus();
    // Choosing department 4 stores it, refills the group combo with that department's single group
    // and marks the PLU changed.
    QTest::keyClick(department, Qt::Key_Down);
    EXPECT_EQ(OwnValue(1014), 4);
    ASSERT_EQ(group->count(), 1);
    EXPECT_TRUE(m_document.pluChanged);
}

TEST_F(Plued1PluVwTest, EditsLetThroughDigitsAndTheirSeparatorOnly)
{
    AddPlu(6);
    CPlued1PluVw& view = View(6);
    struct Case {
        const char* field;
        const char* typed;
        const char* shown;
    };
    // Each edit keeps digits and only its own separator. The field 1016 edit drops both "." and
    // ":", the time edit drops ".", and the price edit drops ":".
    for (const Case& c : {Case{"field1016", "1.5:", "15"}, Case{"field1021", "9.:05", "9:05"},
                          Case{"field1005", "3.25:", "3.25"}}) {
        auto* edit = Child<QLineEdit>(view, c.field);
        edit->setFocus();
        edit->clear();
        QTest::keyClicks(edit, c.typed);
        EXPECT_EQ(edit->text(), c.shown) << c.field;
    }
}

TEST_F(Plued1PluVwTest, TheDescriptionFrameTurnsItsShadingRoundWhileTheEditorHasTheFocus)
{
    AddPlu(6);
    CPlued1PluVw& view = View(6);
    auto* frame = Child<QWidget>(view, "editorFrame");
    // The colours of the outermost top row, right column and bottom row, half way along.
    const auto edges = [frame] {
        const QImage image = frame->grab().toImage();
        const auto at = [&image](int x, int y) { return image.pixelColor(x, y).rgb() & 0xFFFFFF; };
        return std::tuple{at(image.width() / 2, 0), at(image.width() - 1, image.height() / 2),
                          at(image.width() / 2, image.height() - 1)};
    };
    // The two states swap the shades between the top edge and the right and bottom edges.
    const std::tuple<QRgb, QRgb, QRgb> sunken{0x606060, 0xA0A0A0, 0xA0A0A0};
    const std::tuple<QRgb, QRgb, QRgb> turned{0xA0A0A0, 0x606060, 0x606060};

    Child<QLineEdit>(view, "field1005")->setFocus();
    ProcessEvents();
    EXPECT_EQ(edges(), sunken);
    Child<QWidget>(view, "104")->setFocus();  // the editor
    ProcessEvents();
    EXPECT_EQ(edges(), turned);
    Child<QLineEdit>(view, "field1005")->setFocus();
    ProcessEvents();
    EXPECT_EQ(edges(), sunken);
}

TEST_F(Plued1PluVwTest, ALengthThatIsNoNumberIsRefused)
{
    AddPlu(4);
    CPlued1PluVw& view = View(4);
    // Leaving combo 1055 with "x" refused gives one message and keeps the focus in the combo.
    // After "80" is typed, leaving stores it.
    auto* length = Child<QComboBox>(view, "1055");
    length->setFocus();
    length->lineEdit()->selectAll();
    QTest::keyClicks(length->lineEdit(), "x");
    Child<QLineEdit>(view, "103")->setFocus();
    ProcessEvents();
    EXPECT_EQ(m_prompt.m_ids, std::vector<MessageId>{61236});
    EXPECT_TRUE(length->hasFocus());

    length->lineEdit()->selectAll();
    QTest::keyClicks(length->lineEdit(), "80");
    Child<QLineEdit>(view, "103")->setFocus();
    ProcessEvents();
    EXPECT_EQ(m_form->GetDescLengthText(), "80");
}

TEST_F(Plued1PluVwTest, ARefusedEntryShowsOneMessageAndKeepsTheFocusEachTime)
{
    // Pack time 905 shows as "9:05". Each refused "25:00" gives exactly one more message, restores
    // the shown time and keeps the focus in the edit.
    AddPlu(6).Set(PluCol::PackTime, std::uint16_t{905});
    CPlued1PluVw& view = View(6);
    auto* time = Child<QLineEdit>(view, "field1021");
    for (int attempt = 1; attempt <= 3; ++attempt) {
        time->setFocus();
        time->selectAll();
        QTest::keyClicks(time, "25:00");
        QTest::keyClick(time, Qt::Key_Tab);
        ProcessEvents();
        EXPECT_EQ(m_prompt.m_ids.size(), static_cast<std::size_t>(attempt));
        EXPECT_TRUE(time->hasFocus());
        EXPECT_EQ(time->text(), "9:05");
    }
    EXPECT_EQ(m_prompt.m_ids.back(), 61261);
    // No refused attempt marks the PLU as changed.
    EXPECT_FALSE(m_document.pluChanged);
}

TEST_F(Plued1PluVwTest, TypedValuesAreSavedWithTheSaveButton)
{
    // With m_plus set, saving writes into the fixture's PLU table. "2.75" is stored as 275
    // hundredths, and the changed flag is cleared.
    m_services.m_plus = &Plus();
    AddPlu(6).Set(PluCol::UnitPrice, 100);
    CPlued1PluVw& view = View(6);
    auto* price = Child<QLineEdit>(view, "field1005");
    price->setFocus();
    price->selectAll();
    QTest::keyClicks(price, "2.75");
    Click("1115");  // the button takes the focus: the entry is taken as the edit is left
    ProcessEvents();
    const auto* stored = dynamic_cast<const CPluDefRec*>(Plus().FindRecord(6));
    EXPECT_EQ(stored->Get(PluCol::UnitPrice), 275);
    EXPECT_TRUE(m_prompt.m_ids.empty());
    EXPECT_FALSE(m_document.pluChanged);
}

TEST_F(Plued1PluVwTest, APluSavedUnderATypedNewNumberIsAskedToTakeItAsItsCodes)
{
    // "Enable POS/Item code prompt for new PLU No.?" on, as on a fresh site.
    ASSERT_EQ(m_frame.m_setup.m_posCheckNewPlu, 0);
    m_services.m_plus = &Plus();
    AddPlu(6);
    CPlued1PluVw& view = View(6);
    auto* number = Child<QLineEdit>(view, "103");
    number->setFocus();
    number->selectAll();
    // The typed number is new, so saving asks once, and Yes stores PLU 12 with a POS code of 12
    // zero-padded to ten digits. PLU 6 is kept as it was.
    QTest::keyClicks(number, "12");
    m_prompt.QueueAnswer(MessageAnswer::Yes);
    Click("1115");  // the number is taken as the edit is left
    ProcessEvents();
    EXPECT_EQ(m_prompt.m_ids, std::vector<MessageId>{61292});
    const auto* stored = dynamic_cast<const CPluDefRec*>(Plus().FindRecord(12));
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->Get(PluCol::PosCode), "0000000012");
    EXPECT_NE(Plus().FindRecord(6), nullptr);
}

TEST_F(Plued1PluVwTest, LeavingAChangedPluTakesTheFocusedEntryAndAsks)
{
    AddPlu(6).Set(PluCol::UnitPrice, 100);
    AddPlu(8);
    CPlued1PluVw& view = View(6);
    auto* price = Child<QLineEdit>(view, "field1005");
    price->setFocus();
    price->selectAll();
    QTest::keyClicks(price, "3");
    // The frame closing asks while the edit still has the focus.
    m_prompt.QueueAnswer(MessageAnswer::Cancel);
    EXPECT_FALSE(view.SaveModified());
    EXPECT_EQ(m_prompt.m_ids, std::vector<MessageId>{61238});
    EXPECT_EQ(OwnValue(1005), 3);
    m_prompt.QueueAnswer(MessageAnswer::No);
    Click("1118");
    EXPECT_EQ(Child<QLineEdit>(view, "103")->text(), "8");
}

TEST_F(Plued1PluVwTest, ARefusedPluNumberIsShownAgainWithTheFocus)
{
    // With the highest PLU number at 500, 900 is refused when the edit is left. The edit shows 6
    // again and keeps the focus.
    m_frame.m_setup.m_maxPluNo = 500;
    AddPlu(6);
    CPlued1PluVw& view = View(6);
    auto* number = Child<QLineEdit>(view, "103");
    number->setFocus();
    number->selectAll();
    QTest::keyClicks(number, "900");
    QTest::keyClick(number, Qt::Key_Tab);
    ProcessEvents();
    EXPECT_EQ(m_prompt.m_ids, std::vector<MessageId>{61237});
    EXPECT_EQ(number->text(), "6");
    EXPECT_TRUE(number->hasFocus());
}

// A number pasted past the digits its edit is typed in shows whole and is refused with the range
// message as the edit is left, where the edit used to cut it to another number; a text field (Reg.
// Code) is still cut to its width as any text is.
TEST_F(Plued1PluVwTest, ANumberPastedPastItsEditIsRefusedWhole)
{
    // The PLU number edit and field 1016 show the pasted digits whole and restore the old value
    // once the message has been shown. Field 1011 keeps only its first four characters and gives
    // no message.
    m_frame.m_setup.m_maxPluNo = 99999999;
    AddPlu(6).Set(PluCol::ItemCode, 3);
    CPlued1PluVw& view = View(6);
    struct Case {
        const char* field;
        const char* pasted;
        const char* shownPasted;
        const char* shownAfter;
        const char* message;  // null: none
    };
    const Case cases[] = {
        {"103", "123456789", "123456789", "6",
         "The specified value is outside the allowed range. (Min = 1, Max = 99999999)"},
        {"field1016", "1234567", "1234567", "3",
         "The specified value is outside the allowed range. (Min = 0, Max = 999999)"},
        {"field1011", "12345", "1234", "1234", nullptr},
    };
    for (const Case& c : cases) {
        m_prompt.m_texts.clear();
        auto* edit = Child<QLineEdit>(view, c.field);
        edit->setFocus();
        PasteOver(*edit, c.pasted);
        EXPECT_EQ(edit->text(), c.shownPasted) << c.field;
        QTest::keyClick(edit, Qt::Key_Tab);
        ProcessEvents();
        EXPECT_EQ(m_prompt.m_texts, c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{})
            << c.field;
        EXPECT_EQ(edit->text(), c.shownAfter) << c.field;
    }
}

TEST_F(Plued1PluVwTest, ARightClickOnAZoneFieldEditsItInEveryZone)
{
    // Eight named zones plus the default make nine rows, shown in eight edits, so the popup's bar
    // goes from 0 to 1. A right click on a field that is not a zone field opens nothing.
    for (std::uint16_t zone = 1; zone <= 8; ++zone) m_frame.m_priceZones.SetZone(zone, "Zone" + std::to_string(zone));
    m_frame.m_priceZoneFields = {1005};
    m_frame.m_setup.m_priceZoneMode = 2;
    m_settings.headOffice = true;
    AddPlu(2).Set(PluCol::UnitPrice, 100);
    CPlued1PluVw& view = View(2);

    QTest::mouseClick(Child<QLineEdit>(view, "field1016"), Qt::RightButton);
    EXPECT_EQ(view.findChild<CEditPriceZoneValues*>(), nullptr);  // no zone field
    QTest::mouseClick(Child<QLineEdit>(view, "field1005"), Qt::RightButton);
    CEditPriceZoneValues* popup = view.findChild<CEditPriceZoneValues*>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(Child<QLabel>(*popup, "1950")->text(), "00  Default");
    EXPECT_EQ(popup->findChildren<CNumEdit*>().size(), 8u);
    auto* scroll = Child<QScrollBar>(*popup, "1049");
    EXPECT_EQ(scroll->maximum(), 1);
    popup->activateWindow();
    // The popup has to be the active window before keys typed into its edits reach them.
    ASSERT_TRUE(QTest::qWaitFor([popup] { return QApplication::activeWindow() == popup; }));

    auto* own = Child<QLineEdit>(*popup, "1800");
    own->setFocus();
    own->selectAll();
    QTest::keyClicks(own, "2.00");
    QTest::keyClick(own, Qt::Key_Tab);
    // After the default row takes 2.00, zone 3 shows 2.00 because it has no value of its own.
    EXPECT_EQ(Child<QLineEdit>(*popup, "1803")->text(), "2.00");  // no value of its own
    auto* third = Child<QLineEdit>(*popup, "1803");
    third->setFocus();
    third->selectAll();
    QTest::keyClicks(third, "3.50");
    // Moving the bar to 1 shifts the rows by one, so the last label shows zone 8.
    scroll->setValue(1);  // the entry is taken before the rows move
    EXPECT_EQ(Child<QLabel>(*popup, "1957")->text(), "08  Zone8");
    // The bar's own steps move the rows as far as there are rows.
    scroll->triggerAction(QAbstractSlider::SliderToMinimum);
    EXPECT_EQ(Child<QLabel>(*popup, "1950")->text(), "00  Default");
    // A page step from 0 stops at the maximum of 1, which moves the rows by one.
    scroll->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(scroll->value(), 1);
    EXPECT_EQ(Child<QLabel>(*popup, "1950")->text(), "01  Zone1");
    QTest::keyClick(popup, Qt::Key_Escape);  // keeps what was entered
    ProcessEvents();
    EXPECT_EQ(view.findChild<CEditPriceZoneValues*>(), nullptr);
    // After Escape the field still shows the default 2.00, while zone 3 keeps 350 hundredths, and
    // the PLU is marked changed.
    EXPECT_EQ(FieldText("field1005"), "2.00");
    EXPECT_EQ(m_form->GetZoneValue(*Control(1005).definition, 3, {}), 350);
    EXPECT_TRUE(m_document.pluChanged);
}

TEST_F(Plued1PluVwTest, ARightClickOutsideHeadOfficeModeOpensNothing)
{
    // A named zone and a listed zone field are not enough on their own. Without zone mode and head
    // office mode, a right click opens no popup.
    m_frame.m_priceZones.SetZone(1, "North");
    m_frame.m_priceZoneFields = {1005};
    AddPlu(2);
    CPlued1PluVw& view = View(2);
    QTest::mouseClick(Child<QLineEdit>(view, "field1005"), Qt::RightButton);
    EXPECT_EQ(view.findChild<CEditPriceZoneValues*>(), nullptr);
}

}  // namespace
}  // namespace varnel::test
