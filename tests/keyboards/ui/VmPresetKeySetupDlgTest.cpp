// "VM-8100b/QF Preset Key Setup" and "Preset Key Type Definition" driven by their widgets, with the
// real colour dialog, dialog 324 and "Set Property Value" answered as they show.
#include "keyboards/ui/VmKeyTypeDlg.h"
#include "keyboards/ui/VmPresetKeySetupDlg.h"

#include "db/site/GeneralSetup.h"
#include "support/RecordingPrompt.h"
#include "support/ui/GuiTest.h"

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

namespace varnel {
namespace {

// Collects every row's text in order, so a whole list can be compared in one expectation.
QStringList Lines(const QListWidget& list)
{
    QStringList lines;
    for (int i = 0; i < list.count(); ++i) lines << list.item(i)->text();
    return lines;
}

void Click(const QWidget& root, const char* name) { QTest::mouseClick(test::Child<QPushButton>(root, name), Qt::LeftButton); }

// Selecting all first makes the typed text replace what the edit held rather than add to it.
void Type(const QWidget& root, const char* name, const QString& text)
{
    QLineEdit* edit = test::Child<QLineEdit>(root, name);
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

class VmPresetKeySetupDlgTest : public test::GuiTest {
protected:
    // Two key types and one scale code, so each list starts with known rows. The scale code's
    // meaning is 0.
    VmPresetKeySetupDlgTest()
    {
        m_setup.m_keyTypes[1] = std::make_unique<CVmKeyType>("PLU", 20, 1);
        m_setup.m_keyTypes[2] = std::make_unique<CVmKeyType>("Tare", 5, 2);
        m_setup.m_scaleCodes[7] = std::make_unique<CVmKeyType>("Clear", 7, 0);
    }

    CVmKeySetup m_setup;
    test::RecordingPrompt m_prompt;
};

TEST_F(VmPresetKeySetupDlgTest, ColoursAreNamedAndPickedRowByRow)
{
    VmPresetKeySetupForm form(m_setup);
    CVmPresetKeySetupDlg dialog(form, CodePage::Western, CVmPresetKeySetupDlg::RealEditors(MarketUsa, CodePage::Western));
    dialog.show();
    // Row 0's name edit starts with the dialog's default name, because the setup gives no colour
    // names.
    EXPECT_EQ(test::Child<QLineEdit>(dialog, "1239")->text(), "Color 1");
    EXPECT_EQ(test::Child<QLineEdit>(dialog, "1024")->maxLength(), 20);
    Type(dialog, "1024", "Sky");
    {
        // The expectation is scoped to the one click that opens the colour dialog, so it is
        // answered before OK is pressed.
        test::ModalAnswers modals;
        modals.Expect([](QWidget& modal) {
            auto& colours = dynamic_cast<QColorDialog&>(modal);
            colours.setCurrentColor(QColor(0x12, 0x34, 0x56));
            colours.accept();
        });
        Click(dialog, "1236");  // row 15's "Color..."
    }
    Click(dialog, "ok");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    const CVmKeySetup stored = form.GetSetup();
    EXPECT_EQ(stored.m_colourNames[15], "Sky");
    // The colour is held as 0x00BBGGRR. Red 0x12, green 0x34 and blue 0x56 therefore store as
    // 0x563412.
    EXPECT_EQ(stored.m_colours[15], 0x563412u);
    // Row 14 was not touched and keeps white.
    EXPECT_EQ(stored.m_colours[14], 0xFFFFFFu);
}

// Shown on the tests' small screen, where the dialog cannot take all the room its parts would like,
// in the usual font and in a larger one.
TEST_F(VmPresetKeySetupDlgTest, NamesAndListEntriesShowWholeInTheFontInUse)
{
    m_setup.m_colourNames[0] = "Light blue-green 123";  // the most a name takes
    // A name of the greatest allowed length made of a wide letter, and the largest code with a
    // long name, give the widest entries the two lists must show.
    m_setup.m_keyTypes[3] = std::make_unique<CVmKeyType>(std::string(VmKeyTypeForm::kMaxName, 'W'), 255, 3);
    m_setup.m_scaleCodes[65535] = std::make_unique<CVmKeyType>("Weighed item with a fixed tare", 65535, 0);
    // Restores the application font when the test ends, even if an assertion stops the loop early,
    // so later tests see the usual font.
    const struct UsualFont {
        QFont font = QApplication::font();
        ~UsualFont() { QApplication::setFont(font); }
    } usual;
    // Each pass builds a new form and dialog in the font just set, once at the usual size and once
    // at one and a half times it.
    for (const double scale : {1.0, 1.5}) {
        QFont font = usual.font;
        font.setPointSizeF(usual.font.pointSizeF() * scale);
        QApplication::setFont(font);
        VmPresetKeySetupForm form(m_setup);
        CVmPresetKeySetupDlg dialog(form, CodePage::Western,
                                    CVmPresetKeySetupDlg::RealEditors(MarketUsa, CodePage::Western));
        dialog.show();
        test::ProcessEvents();
        for (QLineEdit* name : dialog.findChildren<QLineEdit*>()) {
            // A name that does not fit scrolls as the cursor moves (when the edit paints): its first
            // letters leave the edit.
            const auto cursorAt = [name](int position) {
                name->setCursorPosition(position);
                name->repaint();
                return name->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
            };
            // From the cursor's x at the start and at the end of the text: if the edit had
            // scrolled, the span would differ from the text's full advance.
            const int start = cursorAt(0);
            const int end = cursorAt(static_cast<int>(name->text().size()));
            EXPECT_NEAR(end - start, name->fontMetrics().horizontalAdvance(name->text()), 1)
                << scale << " " << name->text().toStdString();
        }
        for (const char* id : {"1237", "1238"}) {
            QListWidget* list = test::Child<QListWidget>(dialog, id);
            EXPECT_FALSE(list->horizontalScrollBar()->isVisible()) << scale << " " << id;
            // Each row must end inside the viewport: its left edge plus the width of its text.
            for (int row = 0; row < list->count(); ++row) {
                EXPECT_LE(list->visualItemRect(list->item(row)).left() +
                              list->fontMetrics().horizontalAdvance(list->item(row)->text()),
                          list->viewport()->width())
                    << scale << " " << list->item(row)->text().toStdString();
            }
        }
    }
}

TEST_F(VmPresetKeySetupDlgTest, KeyTypesAreAddedEditedAndDeletedThroughDialog324)
{
    VmPresetKeySetupForm form(m_setup);
    CVmPresetKeySetupDlg dialog(form, CodePage::Western, CVmPresetKeySetupDlg::RealEditors(MarketUsa, CodePage::Western));
    dialog.show();
    QListWidget* types = test::Child<QListWidget>(dialog, "1237");
    // Each row shows the code as three digits, two spaces and the name. Rows are ordered by code,
    // not by meaning.
    EXPECT_EQ(Lines(*types), (QStringList{"005  Tare", "020  PLU"}));

    {
        // Add: no meaning yet, so OK waits; a code of 256 is refused.
        test::ModalAnswers modals;
        modals.Expect([this](QWidget& modal) {
            EXPECT_EQ(test::Child<QLineEdit>(modal, "1004")->text(), "");
            // Index -1: no meaning is chosen yet, which is why OK starts disabled.
            EXPECT_EQ(test::Child<QComboBox>(modal, "1218")->currentIndex(), -1);
            EXPECT_FALSE(test::Child<QPushButton>(modal, "ok")->isEnabled());
            Type(modal, "1004", "Void key");
            test::Child<QComboBox>(modal, "1218")->setCurrentIndex(13);
            Type(modal, "1219", "256");
            Click(modal, "ok");
            EXPECT_TRUE(modal.isVisible());
            // The refused code leaves the modal open, and the range message is the last text the
            // prompt recorded.
            EXPECT_EQ(m_prompt.m_texts.back(), "Please enter an integer between 0 and 255.");
            Type(modal, "1219", "9");
            Click(modal, "ok");
        });
        Click(dialog, "122");
    }
    EXPECT_EQ(Lines(*types), (QStringList{"005  Tare", "009  Void key", "020  PLU"}));
    // The new "Void key" is selected at its sorted place.
    EXPECT_EQ(types->currentRow(), 1);

    {
        // A double click edits; PLU moved onto Tare's meaning replaces Tare.
        test::ModalAnswers modals;
        modals.Expect([](QWidget& modal) {
            EXPECT_EQ(test::Child<QComboBox>(modal, "1218")->currentText(), "PLU");
            test::Child<QComboBox>(modal, "1218")->setCurrentIndex(2);
            Click(modal, "ok");
        });
        // A single click selects PLU before the double click, so the edit opens on that row.
        const QPoint plu = types->visualItemRect(types->item(2)).center();
        QTest::mouseClick(types->viewport(), Qt::LeftButton, {}, plu);
        QTest::mouseDClick(types->viewport(), Qt::LeftButton, {}, plu);
    }
    // Tare is gone because two key types may not share a meaning.
    EXPECT_EQ(Lines(*types), (QStringList{"009  Void key", "020  PLU"}));

    types->setCurrentRow(0);
    Click(dialog, "1002");
    EXPECT_EQ(Lines(*types), (QStringList{"020  PLU"}));
    const CVmKeySetup stored = form.GetSetup();
    ASSERT_EQ(stored.m_keyTypes.size(), 1u);
    // Key types are keyed by meaning, so PLU keeps code 20 and is now stored under meaning 2.
    EXPECT_EQ(*stored.m_keyTypes.at(2), CVmKeyType("PLU", 20, 2));
}

TEST_F(VmPresetKeySetupDlgTest, TheSecondListEditsNameAndCodeInSetPropertyValue)
{
    VmPresetKeySetupForm form(m_setup);
    CVmPresetKeySetupDlg dialog(form, CodePage::Western, CVmPresetKeySetupDlg::RealEditors(MarketUsa, CodePage::Western));
    dialog.show();
    QListWidget* codes = test::Child<QListWidget>(dialog, "1238");
    {
        test::ModalAnswers modals;
        modals.Expect([](QWidget& modal) {
            Type(modal, "text", "Print");
            Type(modal, "number", "3");
            Click(modal, "ok");
        });
        Click(dialog, "123");
    }
    // Scale codes are sorted by code too, so "Print" with code 3 comes before "Clear" with code 7.
    EXPECT_EQ(Lines(*codes), (QStringList{"003  Print", "007  Clear"}));
    {
        test::ModalAnswers modals;
        modals.Expect([](QWidget& modal) {
            EXPECT_EQ(test::Child<QLineEdit>(modal, "text")->text(), "Print");
            Type(modal, "number", "8");
            Click(modal, "ok");
        });
        codes->setCurrentRow(0);
        Click(dialog, "1007");
    }
    // Changing Print's code from 3 to 8 moves it after Clear.
    EXPECT_EQ(Lines(*codes), (QStringList{"007  Clear", "008  Print"}));
    // Row 0 is now Clear, which "1003" deletes.
    codes->setCurrentRow(0);
    Click(dialog, "1003");
    Click(dialog, "ok");
    const CVmKeySetup stored = form.GetSetup();
    ASSERT_EQ(stored.m_scaleCodes.size(), 1u);
    // Scale codes are keyed by code, so the edited entry is found under 8.
    EXPECT_EQ(stored.m_scaleCodes.at(8)->m_name, "Print");
}

}  // namespace
}  // namespace varnel
