// "Key Template Settings" driven through its widgets, and the key face drawn by the painter.
#include "keyboards/ui/KeyTemplateSettingsDlg.h"

#include "db/site/GeneralSetup.h"
#include "keyboards/ui/KeyFacePainter.h"
#include "support/RecordingPrompt.h"
#include "support/ui/GuiTest.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFontDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <optional>

namespace varnel {
namespace {

using Form = KeyTemplateSettingsForm;

// Holds the form and dialog as optionals so each test can build them over its own key; they are
// declared last, so they are torn down before the key types, sources and palette they are given.
class KeyTemplateSettingsDlgTest : public test::GuiTest {
protected:
    KeyTemplateSettingsDlgTest()
    {
        // Every key table maps the meanings 1, 4, 8, 22 and 29 onto themselves, so each function
        // the tests pick (1 shows as PLU, 8 as Operator ID) has an entry.
        for (const std::uint16_t meaning : {1, 4, 8, 22, 29})
            for (auto& table : m_keyTypes.m_tables) table[meaning] = static_cast<std::uint8_t>(meaning);
        // The PLU picker records the number it was opened with and always answers 4321, which the
        // first test expects to land in the data edit and label.
        m_pickers.plu = [this](std::uint32_t current) -> std::optional<std::uint32_t> {
            m_pickedFrom = current;
            return 4321;
        };
    }

    // Builds a key whose upper level has the given function, data and the text "Beef", then shows
    // the dialog over it; the returned form is where the tests read the edited key back.
    Form& Open(std::uint16_t upperType, std::uint32_t upperData, bool isDefault = false)
    {
        Form::Key key;
        key.upper.m_type = static_cast<std::uint8_t>(upperType);
        key.upper.m_data = upperData;
        key.upper.m_keyText = "Beef";
        key.isDefault = isDefault;
        key.decidingSysType = 8;
        key.ownSysType = 8;
        key.previewWidth = 1000;
        key.previewHeight = 800;
        // The form must exist before the dialog, which is handed a reference to it.
        m_form.emplace(key, m_keyTypes, m_sources, m_pickers);
        m_dialog.emplace(*m_form, m_palette, CodePage::Western);
        m_dialog->show();
        // Data edits are read as the focus leaves them, which needs the window active.
        m_dialog->activateWindow();
        // Fails the test, rather than hanging, if the window never becomes active within
        // qWaitFor's timeout.
        EXPECT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == &*m_dialog; }));
        return *m_form;
    }
    template <class T>
    T* Get(const char* id)
    {
        // Finds the dialog's child by its object name, which the tests give as the numeric ids
        // throughout.
        return test::Child<T>(*m_dialog, id);
    }
    // Near the left edge: a check box answers only on its box and caption, not across its whole width.
    void Click(const char* id)
    {
        QAbstractButton* button = Get<QAbstractButton>(id);
        // Six pixels in and half way down lands on a check box's indicator, where
        // QTest::mouseClick's default would press the widget's centre.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
    }
    void Type(const char* id, const char* text)
    {
        QLineEdit* edit = Get<QLineEdit>(id);
        // Selecting all before typing replaces the whole text, as a user retyping it would.
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        // Taking the focus away is what makes the dialog read the edit, so the test sees the new
        // data at once.
        edit->clearFocus();
    }

    CGeneralSetup m_setup;
    // Declared after m_setup, which it is built from, so the setup already exists when the sources
    // take it.
    KeyTemplateSources m_sources{m_setup, nullptr, nullptr, {}};
    CKeyTypeDef m_keyTypes;
    KeyDataPickers m_pickers;
    // The dialog keeps its custom colours here; the colour test reads it back after the colour
    // dialog closes.
    CKeyTemplateSettingsDlg::Palette m_palette{};
    test::RecordingPrompt m_prompt;
    std::uint32_t m_pickedFrom = 0;
    std::optional<Form> m_form;
    std::optional<CKeyTemplateSettingsDlg> m_dialog;
};

TEST_F(KeyTemplateSettingsDlgTest, FunctionBoxesDataSelectAndCopyFollowTheFunction)
{
    const Form& form = Open(1, 12);
    auto* upper = Get<QComboBox>("1094");
    EXPECT_EQ(upper->count(), 6);
    EXPECT_EQ(upper->currentText(), "PLU");
    EXPECT_EQ(Get<QLineEdit>("1095")->text(), "12");
    // The label joins the function's name and the data: "PLU No." and 12 here.
    EXPECT_EQ(Get<QLabel>("1038")->text(), "PLU No. 12");
    EXPECT_TRUE(Get<QPushButton>("3")->isEnabled());
    EXPECT_FALSE(Get<QComboBox>("1070")->isVisible());

    // Button 3 opens the PLU picker from the current data, 12, and writes its answer, 4321, into
    // both the edit and the label.
    Click("3");
    EXPECT_EQ(m_pickedFrom, 12U);
    EXPECT_EQ(Get<QLineEdit>("1095")->text(), "4321");
    EXPECT_EQ(Get<QLabel>("1038")->text(), "PLU No. 4321");
    // Button 5 copies the label into the text edit, and the text reaches the form's upper key at
    // once.
    Click("5");
    EXPECT_EQ(Get<QPlainTextEdit>("1153")->toPlainText(), "PLU No. 4321");
    EXPECT_EQ(form.GetKey(Form::Upper).m_keyText, "PLU No. 4321");

    upper->setCurrentIndex(upper->findText("Store Name"));
    // setCurrentIndex does not emit activated, which only a user's choice sends, so the signal is
    // sent by hand to make the dialog react.
    emit upper->activated(upper->currentIndex());
    EXPECT_EQ(Get<QLabel>("1038")->text(), "Store Name 4321");
    EXPECT_TRUE(Get<QPushButton>("3")->isEnabled());
    Type("1095", "7");
    EXPECT_EQ(Get<QLabel>("1038")->text(), "Store Name 7");

    upper->setCurrentIndex(upper->findText("Unit"));
    emit upper->activated(upper->currentIndex());
    // The Unit function swaps the data edit and the picker button for the combo box 1070.
    EXPECT_TRUE(Get<QComboBox>("1070")->isVisible());
    EXPECT_FALSE(Get<QLineEdit>("1095")->isVisible());
    EXPECT_FALSE(Get<QPushButton>("3")->isVisible());
}

TEST_F(KeyTemplateSettingsDlgTest, OkRefusesOnTheDataEditAndTakesBothLevels)
{
    // Set before Open so the form is built under this market; under it OK refuses 100 as data for
    // function 4.
    m_setup.m_market = MarketNewZealand;
    const Form& form = Open(4, 5);
    Type("1095", "100");
    Click("ok");
    // The dialog stays open, exactly one message was shown and the focus went back to the refused
    // edit.
    EXPECT_TRUE(m_dialog->isVisible());
    EXPECT_EQ(m_prompt.m_ids, std::vector<MessageId>{61248});
    EXPECT_EQ(m_dialog->focusWidget(), Get<QLineEdit>("1095"));

    Type("1095", "abc");
    Click("ok");
    // Text that is not a number is refused with a different message than the out-of-range one.
    EXPECT_EQ(m_prompt.m_ids.back(), 61236);
    EXPECT_TRUE(m_dialog->isVisible());

    Type("1095", "15");
    auto* lower = Get<QComboBox>("1096");
    lower->setCurrentIndex(lower->findText("Operator ID"));
    emit lower->activated(lower->currentIndex());
    Type("1097", "3");
    Click("ok");
    // With 15 above and Operator ID with 3 below, OK accepts and both levels reach the form.
    EXPECT_EQ(m_dialog->result(), QDialog::Accepted);
    EXPECT_EQ(form.GetKey(Form::Upper).m_data, 15U);
    EXPECT_EQ(form.GetKey(Form::Lower).m_type, 8);
    EXPECT_EQ(form.GetKey(Form::Lower).m_data, 3U);
}

TEST_F(KeyTemplateSettingsDlgTest, TextsJustificationSplitAndJoinReachTheKey)
{
    const Form& form = Open(1, 12);
    // The lower text, its check box and radio 1002 stay disabled until the key is split.
    EXPECT_FALSE(Get<QPlainTextEdit>("1154")->isEnabled());
    EXPECT_FALSE(Get<QCheckBox>("1155")->isEnabled());
    EXPECT_FALSE(Get<QRadioButton>("1002")->isEnabled());

    auto* text = Get<QPlainTextEdit>("1153");
    text->setPlainText("Ground\nBeef and more beef and more beef");
    // The key keeps CR LF line ends while the edit shows LF; "Ground" plus CR LF is 8 characters,
    // so only 30 characters of the second line fit, and the edit is cut to match.
    EXPECT_EQ(form.GetKey(Form::Upper).m_keyText, "Ground\r\nBeef and more beef and more be");  // 38
    EXPECT_EQ(text->toPlainText(), "Ground\nBeef and more beef and more be");
    // Button 1149 sets the upper justification to 2 at once.
    Click("1149");
    EXPECT_EQ(form.GetKey(Form::Upper).m_justification, 2);

    Click("1145");
    EXPECT_TRUE(Get<QPlainTextEdit>("1154")->isEnabled());
    Click("1155");
    Get<QPlainTextEdit>("1154")->setPlainText("Lean");
    // After these clicks the upper key is split with its line drawn, and the lower key holds
    // "Lean" with justification 1.
    Click("1151");
    EXPECT_EQ(form.GetKey(Form::Upper).m_splitKey, 1);
    EXPECT_EQ(form.GetKey(Form::Upper).m_drawSplit, 1);
    EXPECT_EQ(form.GetKey(Form::Lower).m_keyText, "Lean");
    EXPECT_EQ(form.GetKey(Form::Lower).m_justification, 1);

    // Join enables the link choices; 1003 sets the link to 2, and unchecking the join sets it back
    // to 0 and disables them again.
    Click("1001");
    EXPECT_TRUE(Get<QRadioButton>("1003")->isEnabled());
    Click("1003");
    EXPECT_EQ(form.GetKey(Form::Upper).m_linkKey, 2);
    Click("1001");
    EXPECT_EQ(form.GetKey(Form::Upper).m_linkKey, 0);
    EXPECT_FALSE(Get<QRadioButton>("1003")->isEnabled());
}

TEST_F(KeyTemplateSettingsDlgTest, TheDefaultKeyLocksFunctionsAndJoin)
{
    Open(0, 0, true);
    // For the default key the function boxes, data edits, buttons 3 to 6, the split box, 1155 and
    // the join are all disabled, yet OK still accepts.
    for (const char* id : {"1094", "1095", "1096", "1097", "3", "4", "5", "6", "1145", "1155", "1001"})
        EXPECT_FALSE(Get<QWidget>(id)->isEnabled()) << id;
    Click("ok");
    EXPECT_EQ(m_dialog->result(), QDialog::Accepted);
}

TEST_F(KeyTemplateSettingsDlgTest, ColorTakesTheChosenColourAndKeepsThePalette)
{
    const Form& form = Open(1, 12);
    // Slot 0 must come through unchanged while slot 1 takes the custom colour set inside the
    // colour dialog.
    m_palette[0] = 0x00FF00;
    // The answer is registered before the click because the colour dialog runs modally and the
    // click returns only after it closes.
    test::WhenModalShows([](QWidget& modal) {
        auto& dialog = dynamic_cast<QColorDialog&>(modal);
        dialog.setCurrentColor(QColor(255, 0, 0));
        QColorDialog::setCustomColor(1, QColor(0, 0, 255));
        dialog.accept();
    });
    Click("1142");
    EXPECT_EQ(form.GetKey(Form::Upper).m_bkgColor, 0x0000FFU);  // red, as the key stores it
    EXPECT_EQ(m_palette[0], 0x00FF00U);
    // The custom colour (0, 0, 255) is kept in the key's byte order, with blue in the high byte:
    // 0xFF0000.
    EXPECT_EQ(m_palette[1], 0xFF0000U);

    // Cancelling the lower colour leaves its background white, 0xFFFFFF.
    test::WhenModalShows([](QWidget& modal) { dynamic_cast<QDialog&>(modal).reject(); });
    Click("1007");
    EXPECT_EQ(form.GetKey(Form::Lower).m_bkgColor, 0xFFFFFFU);
}

TEST_F(KeyTemplateSettingsDlgTest, FontTakesTheChosenFontAndKeepsTheCharacterSet)
{
    // Built by hand instead of through Open to give the lower level a character set and a size.
    Form::Key key;
    key.lower.m_charSet = 128;
    key.lower.m_fontSize = 9;
    m_form.emplace(key, m_keyTypes, m_sources, m_pickers);
    m_dialog.emplace(*m_form, m_palette, CodePage::Western);
    m_dialog->show();
    // Filled in by the answer to check the dialog opens at the lower key's size.
    int offeredSize = 0;
    test::WhenModalShows([&offeredSize](QWidget& modal) {
        auto& dialog = dynamic_cast<QFontDialog&>(modal);
        offeredSize = dialog.currentFont().pointSize();
        QFont chosen = dialog.currentFont();
        chosen.setPointSize(14);
        chosen.setUnderline(true);
        chosen.setStrikeOut(true);  // the styles offered are the font database's; the effects are the dialog's
        dialog.setCurrentFont(chosen);
        dialog.accept();
    });
    Click("1008");
    EXPECT_EQ(offeredSize, 9);
    const CKbdKey& lower = m_form->GetKey(Form::Lower);
    EXPECT_EQ(lower.m_fontSize, 14);
    EXPECT_EQ(lower.m_isUnderline, 1);
    EXPECT_EQ(lower.m_isStrikeOut, 1);
    // The weight stays the regular 400 since no bold was chosen, and the character set is kept at
    // 128.
    EXPECT_EQ(lower.m_fontWeight, 400);
    EXPECT_EQ(lower.m_charSet, 128);
    EXPECT_FALSE(lower.m_faceName.empty());
}

class KeyFacePainterTest : public test::GuiTest {};

TEST_F(KeyFacePainterTest, PaintsEachHalfInItsColourWithTheSplitLineBetween)
{
    // The upper key is split with its line drawn, and its background is red in the key's byte
    // order; the lower half is blue.
    CKbdKey upper;
    upper.m_splitKey = 1;
    upper.m_drawSplit = 1;
    upper.m_bkgColor = 0x0000FF;
    CKbdKey lower;
    lower.m_bkgColor = 0xFF0000;
    QImage image(200, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    const double scale = 0.1;  // 2000 twips across the image
    QtKeyTextMeasure measure(scale, CodePage::Western);
    // Laid out in a 2000-twip square, which at scale 0.1 fills the 200-pixel image.
    const KeyFace face = LayOutKeyFace(upper, lower, {0, 0, 2000, 2000}, measure);
    {
        QPainter painter(&image);
        PaintKeyFace(painter, face, QPointF(0, 0), scale, CodePage::Western);
    }
    // Rows 50 and 150 lie in the middle of each half, and row 100 lies on the split line between
    // them.
    EXPECT_EQ(image.pixelColor(100, 50), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(100, 150), QColor(0, 0, 255));
    EXPECT_LT(image.pixelColor(100, 100).lightness(), 80);
    EXPECT_EQ(image.pixelColor(1, 1), QColor(255, 255, 255));  // outside the rounded corner
}

}  // namespace
}  // namespace varnel
