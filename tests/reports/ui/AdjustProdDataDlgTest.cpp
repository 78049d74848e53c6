// "Adjust Production Data" on screen, driven offscreen by object name: input that does not read is
// refused with 61236 and the focus on its edit; an adjustment shows in the list with the totals line;
// another day and another PLU fill the list again.
#include "pluedit/PluEditMessages.h"
#include "reports/ui/AdjustProdDataDlg.h"

#include "reports/AdjustProdDataForm.h"
#include "reports/ProdDatabase.h"
#include "support/FakeClock.h"
#include "support/RecordingPrompt.h"
#include "support/TempDir.h"
#include "support/TestMainFrame.h"
#include "support/ui/GuiTest.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace varnel {
namespace {

// Creates an empty production file in a temporary folder and stores PLU 123 on scales 3 and 4: 2
// pieces at 250 each, at 08:00 on 9 March 2024. The clock reads 08:15 that day, so the form's day
// holds these rows. Members initialise in declaration order, so frame, clock and site must stay
// above db, and db above table.
class AdjustProdDataDlgTest : public test::GuiTest {
protected:
    AdjustProdDataDlgTest()
    {
        EXPECT_TRUE(db.Open(dir.File("ShopProd.pld"), ProdFileMissing::CreateEmpty));
        using namespace plu_prod_columns;
        for (const std::uint16_t scale : {3, 4}) {
            auto row = std::make_unique<CPluProdRec>();
            row->Set(kDate, PartsToOleDate({2024, 3, 9, 8, 0, 0}).value());
            row->Set(kLinkId, scale);
            row->Set(kPluNo, 123);
            row->Set(kQuantity, 2);
            row->Set(kPrice, 250);
            EXPECT_TRUE(table.AddRecord(table.NextRecordNumber(), CPluProdRec::kSize, std::move(row)));
        }
    }
    AdjustProdDataForm MakeForm()
    {
        // The naming callback gives 32767 the "User Adjustment" label that a stored adjustment
        // shows under.
        AdjustProdDataForm form(AdjustProdDataSite{
            table, ProdAdjust::Plu, nullptr, {}, [](std::uint16_t n) { return n == 32767 ? "User Adjustment" : "Scale " + std::to_string(n); },
            frame, site.Now()});
        form.ChoosePlu(123);
        return form;
    }
    QStringList ListTexts(const QDialog& dialog) const
    {
        QStringList texts;
        // Reads the item texts of the production list widget in row order.
        const auto* list = test::Child<QListWidget>(dialog, "1485");
        for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text();
        return texts;
    }

    test::TestMainFrame frame;
    test::RecordingPrompt prompt;
    test::TempDir dir;
    test::FakeClock clock{DateTimeParts{2024, 3, 9, 8, 15, 0}};
    ProdSite site{frame, frame, clock};
    CProdDatabase db{site};
    // The pointer is dereferenced without a check, so the table must exist once db is opened.
    CPluProdTb& table = *db.GetPluProdTable(CProdDatabase::kPluProduction);
};

TEST_F(AdjustProdDataDlgTest, AnAdjustmentIsCheckedStoredAndShownWithTheTotals)
{
    AdjustProdDataForm form = MakeForm();
    int picked = 0;
    // The picker counts its calls and always answers PLU 5.
    CAdjustProdDataDlg dialog(form, [&picked](std::uint32_t) { ++picked; return std::optional<std::uint32_t>(5); },
                              CodePage::Western);
    dialog.show();
    EXPECT_EQ(test::Child<QLabel>(dialog, "1473")->text(), "123");
    EXPECT_EQ(ListTexts(dialog), (QStringList{"Scale 3", "Scale 4", "TOTALS"}));

    auto* quantity = test::Child<QLineEdit>(dialog, "1476");
    quantity->setText("1x");
    QTest::mouseClick(test::Child<QPushButton>(dialog, "1483"), Qt::LeftButton);
    // A quantity that does not read as a number is refused with kMsgNotNumeric, keeps the focus on
    // its edit and stores nothing.
    EXPECT_EQ(prompt.m_ids, std::vector<MessageId>{kMsgNotNumeric});
    EXPECT_EQ(dialog.focusWidget(), quantity);
    EXPECT_EQ(table.GetRecordCount(), 2u);

    quantity->setText("2");
    test::Child<QLineEdit>(dialog, "1076")->setText("500");
    QTest::mouseClick(test::Child<QPushButton>(dialog, "1483"), Qt::LeftButton);
    // A valid adjustment adds one record and shows as a "User Adjustment" row above the totals.
    EXPECT_EQ(table.GetRecordCount(), 3u);
    EXPECT_EQ(ListTexts(dialog), (QStringList{"Scale 3", "Scale 4", "User Adjustment", "TOTALS"}));
    EXPECT_EQ(test::Child<QListWidget>(dialog, "1485")->item(3)->data(Qt::UserRole + 1).toStringList(),
              (QStringList{"6", "0", "1000"}));

    // Another day shows its own rows (none); another PLU from the picker, its own.
    test::Child<QDateEdit>(dialog, "1484")->setDate(QDate(2024, 3, 8));
    // Changing the day refills the list and clears the quantity back to "0".
    EXPECT_TRUE(ListTexts(dialog).isEmpty());
    EXPECT_EQ(quantity->text(), "0");
    QTest::mouseClick(test::Child<QPushButton>(dialog, "1231"), Qt::LeftButton);
    // The pick button asks the picker once, and the chosen PLU shows in the label.
    EXPECT_EQ(picked, 1);
    EXPECT_EQ(test::Child<QLabel>(dialog, "1473")->text(), "5");
}

}  // namespace
}  // namespace varnel
