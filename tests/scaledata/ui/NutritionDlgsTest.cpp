// The nutrition dialogs on screen, driven through their real widgets: the panel's texts and unit
// lists, the facts of one PLU (ranges, Select..., a PLU with a row of its own) and of a shared row
// (Assign, Remove, OK with no PLU left), and custom nutrition's edits checked as they are left with
// Tab and as OK is pressed; every refusal keeps the dialog open with the focus on the failing control.
#include "../NutritionTestRows.h"
#include "ScaleDataDlgFixture.h"

#include "scaledata/CustomNutrForm.h"
#include "scaledata/NutrFactsForm.h"
#include "scaledata/NutrPanelForm.h"
#include "scaledata/ui/NutritionDlgs.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>

namespace varnel::test {
namespace {

// Shared setup for the nutrition dialog tests. It adds four named PLUs, offers helpers that read
// and drive widgets by object name, and has a PLU picker that returns whatever m_pick holds, so
// each test sets m_pick before clicking the button that calls the picker.
class NutritionDlgsTest : public ScaleDataDlgFixture {
protected:
    NutritionDlgsTest()
    {
        // PLUs 5, 6, 7 and 9 get names, so the dialogs can show a name beside each number, as in
        // "5 BEEF"; 8 is left undefined.
        for (const auto& [number, name] :
             {std::pair{5u, "BEEF"}, std::pair{6u, "LAMB"}, std::pair{7u, "VEAL"}, std::pair{9u, "PORK"}})
            AddNamedPlu(Plus(), number, name);
    }

    CNutritionTb& Nutrition() { return TableOf<CNutritionTb>(CNutritionTb::kTableNo); }
    CPluDefTb& Plus() { return *m_database.GetPluTable(); }

    static void Activate(QDialog& dialog)
    {
        // Show alone does not make the dialog the active window, and checks on leaving an edit
        // depend on real focus changes, so the dialog is activated and events are processed before
        // the focus is read.
        Show(dialog);
        QApplication::setActiveWindow(&dialog);
        ProcessEvents();
    }
    static void Tab()
    {
        // Tab goes to whichever widget has the focus, as a user's key would, so the check the
        // dialog runs when an edit is left fires; processing events afterwards lets any prompt and
        // focus move settle before the test looks.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ProcessEvents();
    }
    static void TypeInto(const QWidget& dialog, const char* id, const QString& text)
    {
        // The focus is put on the edit before its text is set, so that the later Tab or move to
        // another control counts as leaving this edit and runs its check.
        Child<QLineEdit>(dialog, id)->setFocus();
        SetText(dialog, id, text);
    }
    static QString Text(const QWidget& dialog, const char* id)
    {
        // The same object name can be an editable field in one dialog and a read-only label in
        // another, so the edit is tried first and the label is read otherwise.
        if (auto* edit = dialog.findChild<QLineEdit*>(id)) return edit->text();
        return Child<QLabel>(dialog, id)->text();
    }
    static QStringList Items(const QListWidget& list)
    {
        QStringList items;
        for (int row = 0; row < list.count(); ++row) items << list.item(row)->text();
        return items;
    }
    // An empty name stands for no focused widget, so a comparison fails cleanly instead of
    // dereferencing null.
    static QString Focused() { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : ""; }

    std::uint32_t m_pick = 0;
    // The picker ignores the number it is opened with and always answers m_pick; it starts at 0.
    PluPicker m_picker = [this](std::uint32_t) { return std::optional<std::uint32_t>(m_pick); };
};

TEST_F(NutritionDlgsTest, ThePanelTakesItsTextsAndUnitsAndRefusesAPluNumberOutOfRange)
{
    PanelNutrition values;
    values.plu = 12;
    NutrPanelForm form(&Nutrition(), values);
    CNutrPanelDlg dialog(form, m_picker, CodePage::Western);
    Show(dialog);
    EXPECT_EQ(dialog.windowTitle(), "Nutrition");
    EXPECT_EQ(Text(dialog, "1467"), "12");
    EXPECT_EQ(Child<QComboBox>(dialog, "1134")->currentText(), "g");
    EXPECT_EQ(dialog.findChild<QComboBox*>("0"), nullptr);  // energy has no unit lists

    // The picker answers 40, and the panel refuses it with the single prompt 61398.
    m_pick = 40;
    Click(dialog, "1271");
    EXPECT_EQ(m_prompt.m_ids, std::vector<MessageId>{61398});

    SetText(dialog, "1103", "2");
    // Each edit cuts typed text to its own length: "250 g" keeps four characters, "250 ", and the
    // extra text keeps fourteen, "Dietary fibre,".
    SetText(dialog, "1104", "250 g");
    SetText(dialog, "1110", "Dietary fibre, total");
    SetText(dialog, "1123", "480");
    Child<QComboBox>(dialog, "1134")->setCurrentIndex(0);
    // PLU 0 is refused on OK; the dialog stays open with the focus back on 1467 until 12 is typed.
    SetText(dialog, "1467", "0");
    Click(dialog, "ok");
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(Focused(), "1467");
    SetText(dialog, "1467", "12");
    Click(dialog, "ok");
    EXPECT_FALSE(dialog.isVisible());
    // The panel constants count from one, while nutrients is indexed from zero.
    const PanelNutrient& sodium = form.Values().nutrients[PanelSodium - 1];
    EXPECT_EQ(sodium.perServe, "480");
    EXPECT_EQ(sodium.unitServe, 0);  // "mg"
    // The sugars list was not touched, so it keeps the unit index 1 it opened with.
    EXPECT_EQ(form.Values().nutrients[PanelSugars - 1].unitServe, 1);
    EXPECT_EQ(form.Values().serveSize, "250 ");
    EXPECT_EQ(form.Values().serveCont, "2");
    EXPECT_EQ(form.Values().extra1, "Dietary fibre,");
}

TEST_F(NutritionDlgsTest, FactsOfOnePluCheckTheRangesAndAskBeforeTakingAPluWithARow)
{
    // PLU 6 gets a row of its own, so taking 6 later makes OK ask before going on.
    AddStandardRow(Nutrition(), 6, 100, 0);
    NutrFactsForm form(&Plus(), &Nutrition(), CNutritionRec().GetValues(), 5);
    CNutrFactsDlg dialog(form, m_picker, CodePage::Western);
    Show(dialog);
    EXPECT_EQ(Text(dialog, "103"), "5");
    EXPECT_EQ(Text(dialog, "1208"), "BEEF");
    EXPECT_EQ(dialog.findChild<QListWidget*>("1052"), nullptr);

    SetText(dialog, "104", "1000");
    SetText(dialog, "1188", "999");
    SetText(dialog, "106", "12g");
    m_pick = 6;
    // Picking 6 changes the name shown to LAMB but keeps the values already typed.
    Click(dialog, "1270");
    EXPECT_EQ(Text(dialog, "1208"), "LAMB");
    EXPECT_EQ(Text(dialog, "104"), "1000");  // what was typed stays

    // Cancel at 61393 keeps the dialog open with the focus on the PLU edit; the second OK has no
    // Cancel queued, closes the dialog and stores PLU 6 along with the typed values.
    m_prompt.QueueAnswer(MessageAnswer::Cancel);
    Click(dialog, "ok");
    EXPECT_EQ(m_prompt.m_ids, std::vector<MessageId>{61393});
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(Focused(), "103");
    Click(dialog, "ok");
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(form.Values().plu, 6u);
    EXPECT_EQ(form.Values().calories, 1000);
    EXPECT_EQ(form.Values().nutrients[0].percent, 999);
    EXPECT_EQ(form.Values().nutrients[0].content, "12g");
}

TEST_F(NutritionDlgsTest, ACaloriesValueOutOfRangeKeepsTheFocusOnIt)
{
    NutrFactsForm form(&Plus(), &Nutrition(), CNutritionRec().GetValues(), 5);
    CNutrFactsDlg dialog(form, m_picker, CodePage::Western);
    Show(dialog);
    // Five digits pasted into the four-digit edit stay whole and are refused, not cut to 1000.
    auto* calories = Child<QLineEdit>(dialog, "104");
    PasteOver(*calories, "10000");
    EXPECT_EQ(calories->text(), "10000");
    Click(dialog, "ok");
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(Focused(), "104");
    EXPECT_EQ(m_prompt.m_texts, std::vector<std::string>{"Please enter an integer between 0 and 9999."});
    // Typing, unlike pasting, is cut at the edit's width, so the same five digits become 1000.
    SetText(dialog, "104", "10000");
    EXPECT_EQ(calories->text(), "1000") << "typing stops at four digits";
    // A letter in 105 is refused the same way, and the focus moves to 105 rather than staying on
    // 104.
    SetText(dialog, "105", "x");
    Click(dialog, "ok");
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(Focused(), "105");
}

TEST_F(NutritionDlgsTest, ASharedRowListsItsPlusInOrderGivesOneARowOfItsOwnAndAsksWhenNoneIsLeft)
{
    // The row's PLUs are passed as 9, 5 but are listed in number order, so the selected PLU, 9,
    // sits at row 1.
    NutrFactsForm form(&Plus(), &Nutrition(), CNutritionRec().GetValues(), 1, {9, 5}, 9);
    CNutrFactsDlg dialog(form, m_picker, CodePage::Western);
    Show(dialog);
    EXPECT_EQ(dialog.findChild<QLineEdit*>("103"), nullptr);
    auto* list = Child<QListWidget>(dialog, "1052");
    EXPECT_EQ(Items(*list), (QStringList{"5 BEEF", "9 PORK"}));
    EXPECT_EQ(list->currentRow(), 1);

    // Assigning 7 puts it in order between 5 and 9 and selects it; assigning 5, which is already
    // listed, adds nothing and only selects it, leaving the count at 3.
    m_pick = 7;
    Click(dialog, "1270");
    EXPECT_EQ(Items(*list), (QStringList{"5 BEEF", "7 VEAL", "9 PORK"}));
    EXPECT_EQ(list->currentRow(), 1);
    m_pick = 5;
    Click(dialog, "1270");
    EXPECT_EQ(list->count(), 3);
    EXPECT_EQ(list->currentRow(), 0);

    // New Nutrition gives the selected PLU a row of its own (after 31471) and leaves it alone listed.
    list->setCurrentRow(2);
    Click(dialog, "3");
    EXPECT_EQ(m_prompt.m_ids, std::vector<MessageId>{31471});
    EXPECT_EQ(Items(*list), QStringList{"9 PORK"});
    EXPECT_EQ(form.GetNutritionNumber(), 9u);
    EXPECT_FALSE(Child<QPushButton>(dialog, "3")->isEnabled());
    // Removing the last PLU disables both Remove and New Nutrition, so nothing in the dialog can
    // act on an empty list.
    Click(dialog, "1271");
    EXPECT_EQ(list->count(), 0);
    EXPECT_FALSE(Child<QPushButton>(dialog, "1271")->isEnabled());
    EXPECT_FALSE(Child<QPushButton>(dialog, "3")->isEnabled());
    // With no PLU left, OK asks 31470; Cancel keeps the dialog open, and the next OK closes it
    // with nothing assigned.
    m_prompt.QueueAnswer(MessageAnswer::Cancel);
    Click(dialog, "ok");
    EXPECT_EQ(m_prompt.m_ids, (std::vector<MessageId>{31471, 31470}));
    EXPECT_TRUE(dialog.isVisible());
    Click(dialog, "ok");
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(form.GetAssignedPlus().empty());
}

class CustomNutrDlgTest : public NutritionDlgsTest {
protected:
    // The custom nutrition field definitions are set on the frame before each test, so the
    // defaults and ranges come from them.
    CustomNutrDlgTest() { DefineCustomNutrition(m_frame); }
};

TEST_F(CustomNutrDlgTest, EditsAreCheckedAsTheyAreLeftAndAsOkIsPressed)
{
    StandardNutrition values = CNutritionRec().GetValues();
    // The field definitions' defaults are applied before the form is built; that is why 1800
    // already reads "10".
    CustomNutrForm::ApplyDefaults(m_frame.GetFieldDefMap(FieldDefMap::Nutrition), values);
    CustomNutrForm form(&Plus(), &Nutrition(), values, 5);
    CCustomNutr dialog(form, m_picker, CodePage::Western);
    Activate(dialog);
    EXPECT_EQ(Text(dialog, "1464"), "BEEF");
    EXPECT_EQ(Text(dialog, "1800"), "10");
    EXPECT_EQ(Child<QComboBox>(dialog, "1902")->count(), 2);

    // Letters are not typed; a value above the maximum is refused as the edit is left with Tab.
    TypeInto(dialog, "1801", "6x00.0");
    // Only digits and the point are taken, so "6x00.0" arrives as "600.0".
    EXPECT_EQ(Text(dialog, "1801"), "600.0");
    Tab();
    EXPECT_EQ(m_prompt.m_ids, std::vector<MessageId>{61237});
    EXPECT_EQ(Focused(), "1801");
    // After the refusal the edit is put back to the value the form still holds, "0.0", and keeps
    // the focus.
    EXPECT_EQ(Text(dialog, "1801"), "0.0");
    SetText(dialog, "1801", "12.5");
    Tab();
    // The value is kept in tenths: 12.5 is stored as 125.
    EXPECT_EQ(form.Values().calories, 125);
    EXPECT_EQ(Focused(), "1902");
    Child<QComboBox>(dialog, "1902")->setCurrentIndex(1);

    // Leaving the list for another edit hands it over.
    TypeInto(dialog, "1800", "42");
    // The combo's choice reaches the form only once the focus leaves it, here for edit 1800.
    EXPECT_EQ(form.Values().nutrients[1].percent, 2);

    // OK checks the edit that has the focus the same way, and stays open when it refuses it.
    TypeInto(dialog, "1801", "700.0");
    // Moving into 1801 leaves 1800, which stores 42 before OK is pressed.
    EXPECT_EQ(form.Values().energyKj, 42);
    Click(dialog, "ok");
    EXPECT_EQ(m_prompt.m_ids, (std::vector<MessageId>{61237, 61237}));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(Focused(), "1801");
    // The refused 700.0 is replaced by 12.5, the last value the form accepted.
    EXPECT_EQ(Text(dialog, "1801"), "12.5");
    SetText(dialog, "1801", "20.0");
    Click(dialog, "ok");
    EXPECT_FALSE(dialog.isVisible());
    // 20.0 passes the check and is stored as 200 tenths.
    EXPECT_EQ(form.Values().calories, 200);
    EXPECT_EQ(form.Values().plu, 5u);
}

}  // namespace
}  // namespace varnel::test
