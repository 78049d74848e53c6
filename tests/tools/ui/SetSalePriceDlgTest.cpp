// "Set Sale Price" on screen, driven through its real widgets: the sale price a user types or pastes
// is checked against the unit price's field on OK.
#include "pluedit/ChangePricesFixture.h"
#include "pluedit/ui/PastedAmounts.h"

#include "support/ui/GuiTest.h"
#include "tools/SaleWizSale.h"
#include "tools/SetSalePriceForm.h"
#include "tools/ui/SetSalePriceDlg.h"

#include <QApplication>

#include <optional>

namespace varnel::test {
namespace {

class SetSalePriceDlgTest : public ChangePricesFixture {
protected:
    SetSalePriceDlgTest() { GuiApplication(); }
    ~SetSalePriceDlgTest() override
    {
        for (QWidget* window : QApplication::topLevelWidgets()) window->close();
        ProcessEvents();
    }

    // The dialog adding a price of the PLU to m_sale, shown.
    CSetSalePriceDlg& Open(std::uint32_t pluNumber)
    {
        m_form.emplace(Plus(), m_frame.m_priceZones, [pluNumber](std::uint32_t) { return pluNumber; }, m_sale, nullptr);
        EXPECT_TRUE(m_form->Open());
        CSetSalePriceDlg& dialog = m_dialog.emplace(*m_form, CodePage::Western);
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        ProcessEvents();
        return dialog;
    }

    CSaleWizSale m_sale;
    std::optional<SetSalePriceForm> m_form;
    std::optional<CSetSalePriceDlg> m_dialog;
};

// A sale price typed stops at the seven characters of its edit, a longer one pasted shows whole; OK
// refuses one the unit price cannot hold (above its maximum, or beyond 32 bits) with the range
// message and keeps the sale without it, where it used to join the sale as pasted or be called no
// number; one that fits joins the sale exactly.
TEST_F(SetSalePriceDlgTest, ASalePriceTheUnitPriceCannotHoldIsRefused)
{
    AddPlu(7, 250);
    CSetSalePriceDlg& dialog = Open(7);
    ExpectNumberTooLongRefusedWhole(dialog, "1076", "12345678");
    EXPECT_EQ(m_prompt.m_ids, std::vector<MessageId>{61237});
    ExpectPastedAmountsCheckedOnOk(dialog, "1076", m_prompt, [this] {
        const CSalePrice* price = m_sale.FindPrice(7, 0);
        return price != nullptr ? static_cast<std::int32_t>(price->m_newPrice) : -1;
    });
    EXPECT_EQ(m_sale.m_prices.size(), 1U);
    EXPECT_EQ(Plu(7).Get(PluCol::UnitPrice), 250);
}

// A current price outside the unit price's range, left as it is shown, joins the sale as it is, as the
// PLU editor takes a value left unchanged.
TEST_F(SetSalePriceDlgTest, APriceOutOfRangeLeftAsShownIsTaken)
{
    AddPlu(7, 1234567);
    CSetSalePriceDlg& dialog = Open(7);
    EXPECT_EQ(Child<QLineEdit>(dialog, "1076")->text(), "12345.67");
    QTest::mouseClick(Child<QPushButton>(dialog, "ok"), Qt::LeftButton);
    EXPECT_EQ(m_prompt.m_ids, std::vector<MessageId>{});
    EXPECT_FALSE(dialog.isVisible());
    ASSERT_EQ(m_sale.m_prices.size(), 1U);
    EXPECT_EQ(m_sale.m_prices[0]->m_newPrice, 1234567U);
}

}  // namespace
}  // namespace varnel::test
