// The sale list over a butcher's sales of every kind, the sale wizard's three pages (the schedule both
// as a one-time and as a weekly sale) and "Set Sale Price" with price zones.
#include "ScreenShots.h"

#include "platform/Clock.h"
#include "pluedit/ChangePricesData.h"
#include "tools/SaleListForm.h"
#include "tools/SaleWizForm.h"
#include "tools/ui/SaleListDlg.h"
#include "tools/ui/SaleWiz.h"
#include "tools/ui/SetSalePriceDlg.h"

namespace varnel::screens {
namespace {

// Seconds are always zero, and the result of PartsToOleDate is taken without a check, so the parts
// given must form a date it can convert.
COleDateTime At(int year, int month, int day, int hour, int minute)
{
    return {*PartsToOleDate({year, month, day, hour, minute, 0}), DateTimeStatus::Valid};
}

// Builds one sale for the list. The timer flag becomes 1 or 0 in m_createTasks, type and state are
// stored as raw integers, and every sale gets the same period, from 7 June 2024 08:00 to 9 June
// 2024 18:30.
std::unique_ptr<CSaleWizSale> Sale(const char* name, bool timers, ScheduleType type, SaleState state)
{
    auto sale = std::make_unique<CSaleWizSale>();
    sale->m_name = name;
    sale->m_createTasks = timers ? 1 : 0;
    sale->m_scheduleType = static_cast<std::uint32_t>(type);
    sale->m_state = static_cast<std::uint16_t>(state);
    sale->m_start = At(2024, 6, 7, 8, 0);
    sale->m_end = At(2024, 6, 9, 18, 30);
    return sale;
}

}  // namespace

void AddSaleScreens(ScreenShots& shots)
{
    // The shop gets two price zones before it is opened. If OpenNew fails, no sale screen is taken
    // at all.
    test::ChangePricesData shop;
    shop.DefineZones(2, {"Town", "Coast"});
    if (!shop.OpenNew()) return;
    shop.AddPlu(101, 2499, "Beef Rump Steak");
    shop.AddPlu(102, 1899, "Lamb Leg Roast");
    shop.AddPlu(103, 1299, "Pork Chops");

    // Each sale differs in schedule type, state or timer flag, so the list shows each kind side by
    // side.
    CSaleWizList list;
    auto& sales = list.GetSales();
    sales.push_back(Sale("Weekend Beef", true, ScheduleType::OneTime, SaleState::Waiting));
    sales.push_back(Sale("Morning Bakery", true, ScheduleType::Daily, SaleState::Started));
    sales.push_back(Sale("Friday Fish", true, ScheduleType::Weekly, SaleState::Finished));
    // Without timers, run by hand: its runs' times show.
    auto& clearance = sales.emplace_back(Sale("Clearance", false, ScheduleType::OneTime, SaleState::FinishedWithError));
    // The hand-run sale also gets its last run's start and end, so the list has times to show for
    // it.
    clearance->m_lastStarted = At(2024, 6, 3, 9, 15);
    clearance->m_lastEnded = At(2024, 6, 5, 17, 40);
    sales.push_back(Sale("Spring Lamb", false, ScheduleType::OneTime, SaleState::Waiting));
    const SaleWizSite files{RealFileSystem(), SystemClock(), shop.m_dir.Path()};
    SaleListForm listForm(list, SaleListSite{files, nullptr, {}, {}, {}, {}, 0, 2, {}});
    CSaleListDlg listDialog(listForm, CodePage::Western);
    shots.Take("dialog-sale-list", listDialog);

    // The wizard works on a copy of the first sale, so the prices added next do not reach the
    // list's own entry.
    CSaleWizSale sale = *sales[0];
    // The PLU numbers are the three added to the shop above, and each last value repeats that
    // PLU's value there, e.g. 2499 for 101.
    sale.m_prices.push_back(std::make_unique<CSalePrice>(101, 0, 1999, 2499));
    sale.m_prices.push_back(std::make_unique<CSalePrice>(102, 2, 1599, 1899));
    sale.m_prices.push_back(std::make_unique<CSalePrice>(103, 0, 999, 1299));
    const SaleWizardSite site{shop.Plus(), shop.m_frame.m_priceZones, SystemClock(), nullptr, {}, {}};
    // Each shot builds a new form and wizard, so every page starts fresh from setStartId and none
    // inherits the state of an earlier shot.
    const auto takePage = [&](const CSaleWizSale& shown, int page, const QString& name) {
        SaleWizForm form(site, shown, false);
        CSaleWiz wizard(form, {}, CodePage::Western);
        wizard.setStartId(page);
        shots.Take(name, wizard);
    };
    takePage(sale, 0, "dialog-sale-wizard-1");
    takePage(sale, 1, "dialog-sale-wizard-2");
    takePage(sale, 2, "dialog-sale-wizard-3");
    // Only the third page is shot again, with a weekly copy whose start and end each hold seven
    // flags.
    CSaleWizSale weekly = sale;
    weekly.m_scheduleType = static_cast<std::uint32_t>(ScheduleType::Weekly);
    weekly.m_startDays = {0, 0, 0, 0, 0, 1, 1};
    weekly.m_endDays = {1, 0, 0, 0, 0, 0, 1};
    takePage(weekly, 2, "dialog-sale-wizard-3-weekly");

    // The form edits the sale's second price, PLU 102. The result of Open is dropped, so the
    // dialog is shot whatever it returns.
    SetSalePriceForm price(shop.Plus(), shop.m_frame.m_priceZones, {}, sale, sale.m_prices[1].get());
    (void)price.Open();
    CSetSalePriceDlg priceDialog(price, CodePage::Western);
    shots.Take("dialog-set-sale-price", priceDialog);
}

}  // namespace varnel::screens
