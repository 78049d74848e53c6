#include "tools/SaleRun.h"

#include "db/site/EventLog.h"
#include "platform/LocalTime.h"
#include "platform/TextFormat.h"
#include "settings/AppEventLog.h"
#include "tools/DataTypeNumbers.h"
#include "tools/SalePrices.h"
#include "tools/SaleWizLog.h"

#include <algorithm>
#include <set>
#include <vector>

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

}  // namespace

SaleRunOutcome RunSale(const SaleRunSite& site, CSaleWizList& list, const std::string& name, bool start)
{
    SaleRunOutcome outcome;
    CSaleWizSale* sale = list.FindSale(name);
    if (sale == nullptr) {
        outcome.result = kMsgNoSuchSale;
        return outcome;
    }
    outcome.ran = true;
    std::vector<SalePriceChange> changes;
    changes.reserve(sale->m_prices.size());
    for (const auto& price : sale->m_prices) {
        const std::uint32_t value = start ? price->m_newPrice : price->m_oldPrice;
        changes.push_back({price->m_pluNumber, price->m_priceZone, static_cast<std::int32_t>(value)});
    }
    // One batch: a price the store refuses goes alone, the others are kept together.
    const std::vector<bool> kept = site.prices.ChangePrices(changes);
    std::set<std::uint32_t> changed;
    for (std::size_t i = 0; i < changes.size(); ++i) {
        const std::uint32_t plu = changes[i].pluNumber;
        if (kept[i])
            changed.insert(plu);
        else if (site.prices.GetPrice(plu, changes[i].zone).has_value() &&
                 std::ranges::find(outcome.refused, plu) == outcome.refused.end())
            outcome.refused.push_back(plu);
    }
    // With no price changed there is nothing for the scales: an empty send would only fail the run.
    if (!changed.empty()) {
        SendRequests requests;
        requests.reserve(changed.size());
        for (const std::uint32_t plu : changed) requests.emplace_back(SendPriceChanges, datatype::kPlu, plu, plu);
        outcome.sendFailure = site.prices.SendPrices(requests);
    }
    const bool failed = !outcome.refused.empty() || outcome.sendFailure != 0;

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
               ResultText(outcome.sendFailure, sale->m_state));
    // A refused price is a failure too: the sale runs without it, which its caller must hear of.
    if (outcome.sendFailure != 0)
        outcome.result = outcome.sendFailure;
    else if (!outcome.refused.empty())
        outcome.result = kMsgSalePricesRefused;
    return outcome;
}

SaleRunOutcome RunStoredSale(const SaleRunSite& site, CSaleWizList& list, const std::string& name, bool start)
{
    SaleRunOutcome outcome;
    const MessageId result = list.Update(site.files, [&](CSaleWizList& sales) {
        outcome = RunSale(site, sales, name, start);
        return CSaleWizList::Change{outcome.result, outcome.ran};
    });
    // The write back is all that fails after the run: its failure replaces the run's own answer.
    outcome.kept = outcome.ran && result == outcome.result;
    outcome.result = result;
    if (result != 0)
        site.events.WriteEvent(EventGeneral,
                               FormatMessage(kMsgSaleRunFailed, name.c_str(), std::string(GetMessageText(result)).c_str()));
    return outcome;
}

}  // namespace varnel
