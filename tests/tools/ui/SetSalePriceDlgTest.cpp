// "Set Sale Price" on screen, driven through its real widgets: the sale price a user types or pastes
// is checked against the unit price's field on OK.
#include "pluedit/ChangePricesFixture.h"
#include "pluedit/ui/PastedAmounts.h"

#include "support/ui/GuiTest.h"
#include "tools/SaleWizSale.h"
#include "tools/SetSalePriceForm.h"
#include "tools/ui/SetSalePriceDlg.h"

#include <QApplication>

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
};

// A sale price typed stops at the seven characters of its edit, a longer one pasted shows whole; OK
// refuses one the unit price cannot hold (above its maximum, or beyond 32 bits) with the range
// message and keeps the sale without it, where it used to join the sale as pasted or be called no
// number; one that fits joins the sale exactly.
TEST_F(SetSalePriceDlgTest, ASalePriceTheUnitPriceCannotHoldIsRefused)
{
    AddPlu(7, 250);
    CSaleWizSale sale;
    SetSalePriceForm form(Plus(), m_frame.m_priceZones, [](std::uint32_t) { return 7U; }, sale, nullptr);
    ASSERT_TRUE(form.Open());
    CSetSalePriceDlg dialog(form, CodePage::Western);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    ProcessEvents();
    ExpectNumberTooLongRefusedWhole(dialog, "1076", "12345678");
    EXPECT_EQ(m_prompt.m_ids, std::vector<MessageId>{61237});
    ExpectPastedAmountsCheckedOnOk(dialog, "1076", m_prompt, [&sale] {
        const CSalePrice* price = sale.FindPrice(7, 0);
        return price != nullptr ? static_cast<std::int32_t>(price->m_newPrice) : -1;
    });
    EXPECT_EQ(sale.m_prices.size(), 1U);
    EXPECT_EQ(Plu(7).Get(PluCol::UnitPrice), 250);
}

}  // namespace
}  // namespace varnel::test
