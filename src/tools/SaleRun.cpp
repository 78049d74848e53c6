#include "tools/SaleRun.h"

#include "db/site/EventLog.h"
#include "platform/LocalTime.h"
#include "platform/TextFormat.h"
#include "settings/AppEventLog.h"
#include "tools/DataTypeNumbers.h"
#include "tools/SalePrices.h"
#include "tools/SaleWizLog.h"

#include <set>

namespace varnel {
namespace {


// The log's result: the send's failure, else the state of a run whose price change was refused.
std::string ResultText(MessageId result, std::uint16_t state)
{
    if (result != 0) return std::string(GetMessageText(result));
    const bool refused = state == static_cast<std::uint16_t>(SaleState::StartedWithError) ||
                         state == static_cast<std::uint16_t>(SaleState::FinishedWithError);
    return refused ? std::string(GetMessageText(SaleStateMessage(state))) : std::string("OK");
}

MessageId StartOrEnd(const SaleRunSite& site, CSaleWizList& list, const std::string& name, bool start)
{
    const MessageId result = list.Update(site.files, [&](CSaleWizList& sales) {
        return CSaleWizList::Change{RunSale(site, sales, name, start), true};
    });
    if (result != 0)
        site.events.WriteEvent(EventGeneral,
                               FormatMessage(kMsgSaleRunFailed, name.c_str(), std::string(GetMessageText(result)).c_str()));
    return result;
}

}  // namespace

MessageId RunSale(const SaleRunSite& site, CSaleWizList& list, const std::string& name, bool start)
{
    CSaleWizSale* sale = list.FindSale(name);
    if (sale == nullptr) return kMsgNoSuchSale;
    bool refused = false;
    std::set<std::uint32_t> changed;
    for (const auto& price : sale->m_prices) {
        const std::uint32_t value = start ? price->m_newPrice : price->m_oldPrice;
        if (site.prices.ChangePrice(price->m_pluNumber, price->m_priceZone, static_cast<std::int32_t>(value)))
            changed.insert(price->m_pluNumber);
        else if (site.prices.GetPrice(price->m_pluNumber, price->m_priceZone).has_value())
            refused = true;
    }
    SendRequests requests;
    requests.reserve(changed.size());
    for (const std::uint32_t plu : changed) requests.emplace_back(SendPriceChanges, datatype::kPlu, plu, plu);
    const MessageId sent = site.prices.SendPrices(requests);
    const bool failed = refused || sent != 0;

    const auto now = site.files.clock.WallNow();
    const COleDateTime stamp{ToLocalOleDate(now), DateTimeStatus::Valid};
    if (start) {
        sale->m_start = sale->m_lastStarted = stamp;
        sale->m_state = static_cast<std::uint16_t>(failed ? SaleState::StartedWithError : SaleState::Started);
    } else {
        sale->m_end = sale->m_lastEnded = stamp;
        sale->m_state = static_cast<std::uint16_t>(failed ? SaleState::FinishedWithError : SaleState::Finished);
    }
    LogSaleRun(site.files.fs, site.files.LogPath(), sale->m_name, FormatDateTime(ToLocalParts(now)),
               ResultText(sent, sale->m_state));
    // A refused price is a failure too: the sale runs without it, which its caller must hear of.
    if (sent != 0) return sent;
    return refused ? kMsgSalePricesRefused : 0;
}

MessageId StartSale(const SaleRunSite& site, CSaleWizList& list, const std::string& name)
{
    return StartOrEnd(site, list, name, true);
}

MessageId EndSale(const SaleRunSite& site, CSaleWizList& list, const std::string& name)
{
    return StartOrEnd(site, list, name, false);
}

}  // namespace varnel
