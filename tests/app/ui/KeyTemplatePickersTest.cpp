// "Key Template Settings" over the site: its "Select..." buttons open the PLU picker, the message list
// of the function's message type and the operators, and the number chosen becomes the level's data.
#include "app/ui/RecordPickers.h"

#include "FrameCommandsFixture.h"
#include "db/site/FieldDefSet.h"
#include "keyboards/ui/KeyTemplateSettingsDlg.h"
#include "settings/OperatorList.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

namespace varnel {
namespace {

class KeyTemplatePickersTest : public test::FrameCommandsFixture {};

TEST_F(KeyTemplatePickersTest, SelectOpensEachFunctionsListAndTakesTheNumberChosen)
{
    // The PLU picker reads the database, so one must be open before a PLU is added.
    OpenNewDatabase();
    AddPlu(12, "Ribeye");
    auto op = std::make_unique<COperator>();
    op->m_id = 5;
    op->m_name = "Anna";
    m_frame.Operators().SetOperator(std::move(op));
    CKeyTypeDef keyTypes;
    // Meanings 1, 5 and 8 are marked in the Type8 table so that the dialog can offer them.
    for (const std::uint16_t meaning : {1, 5, 8}) keyTypes.m_tables[CKeyTypeDef::Type8][meaning] = 1;

    // The upper level starts as type 1 with data 3; the lower level is type 8.
    KeyTemplateSettingsForm::Key key;
    key.upper.m_type = 1;
    key.upper.m_data = 3;
    key.lower.m_type = 8;
    key.decidingSysType = 8;
    key.ownSysType = 8;
    const KeyTemplateSources sources{m_frame.GetGeneralSetup(), m_document.GetPluTable(), &m_document.GetDatabase(),
                                     FieldDefSet(m_frame)};
    KeyTemplateSettingsForm form(key, keyTypes, sources, MakeKeyDataPickers(m_frame, m_document, nullptr));
    CKeyTemplateSettingsDlg::Palette palette{};
    CKeyTemplateSettingsDlg dialog(form, palette, CodePage::Western);
    dialog.show();

    std::string shown;
    test::WhenModalShows([&shown](QWidget& picker) {
        shown = picker.objectName().toStdString();
        QTest::mouseClick(test::Child<QAbstractButton>(picker, "1"), Qt::LeftButton);  // "Select"

    });
    // Button "3" is the upper level's Select. Its picker accepts the current row, PLU 12, which
    // fills the data field and shows the PLU's name.
    QTest::mouseClick(test::Child<QAbstractButton>(dialog, "3"), Qt::LeftButton);
    EXPECT_EQ(shown, "selectPluDialog");
    EXPECT_EQ(test::Child<QLineEdit>(dialog, "1095")->text(), "12");
    EXPECT_EQ(test::Child<QLabel>(dialog, "1038")->text(), "Ribeye");

    test::WhenModalShows([&shown](QWidget& list) {
        shown = list.objectName().toStdString();
        test::Child<QListWidget>(list, "list")->setCurrentRow(0);
        QTest::mouseClick(test::Child<QAbstractButton>(list, "ok"), Qt::LeftButton);
    });
    // Button "4" opens the operator list; row 0 is operator 5, which becomes the data.
    QTest::mouseClick(test::Child<QAbstractButton>(dialog, "4"), Qt::LeftButton);
    EXPECT_EQ(test::Child<QLineEdit>(dialog, "1097")->text(), "5");

    QComboBox* upper = test::Child<QComboBox>(dialog, "1094");
    upper->setCurrentIndex(upper->findText("Extra Message"));
    // setCurrentIndex does not emit activated, which Qt sends only for user choices, so it is
    // emitted here so that the dialog switches the upper level to the message type.
    emit upper->activated(upper->currentIndex());
    test::WhenModalShows([&shown](QWidget& list) {
        shown = list.objectName().toStdString();
        // Escape cancels the message list, so the upper level keeps its earlier data, 12.
        QTest::keyClick(&list, Qt::Key_Escape);
    });
    QTest::mouseClick(test::Child<QAbstractButton>(dialog, "3"), Qt::LeftButton);
    EXPECT_EQ(shown, "exMsgListDialog");
    EXPECT_EQ(test::Child<QLineEdit>(dialog, "1095")->text(), "12");
}

}  // namespace
}  // namespace varnel
