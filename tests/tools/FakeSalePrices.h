// PLU prices for sale tests: a map of (PLU, zone) to price, PLUs whose change is refused, and the
// sends asked for with a result to answer.
#pragma once

#include "tools/SalePrices.h"

#include <map>
#include <set>
#include <utility>
#include <vector>

namespace varnel::test {

// Tests set the public members directly and then read back what the code under test did to them.
class FakeSalePrices final : public ISalePrices {
public:
    std::optional<std::int32_t> GetPrice(std::uint32_t pluNumber, std::uint16_t zone) override
    {
        // The key is the pair of PLU and zone, so a PLU priced only in another zone gives nullopt.
        const auto found = m_prices.find({pluNumber, zone});
        if (found == m_prices.end()) return std::nullopt;
        return found->second;
    }
    std::vector<bool> ChangePrices(std::span<const SalePriceChange> changes) override
    {
        std::vector<bool> kept;
        for (const SalePriceChange& change : changes) {
            const auto found = m_prices.find({change.pluNumber, change.zone});
            // A change is kept only where its PLU and zone already have a price and the PLU is not
            // in m_refused. No entry is ever created, and one flag is returned per change, in
            // order.
            kept.push_back(found != m_prices.end() && !m_refused.contains(change.pluNumber));
            if (kept.back()) found->second = change.price;
        }
        return kept;
    }
    MessageId SendPrices(const SendRequests& requests) override
    {
        // Each request is recorded whole for later inspection, and every send answers
        // m_sendResult.
        m_sends.push_back(requests);
        return m_sendResult;
    }
    std::uint16_t GetPriceDecimals() const override { return m_decimals; }
    std::uint16_t GetLocalPriceZone() const override { return m_localZone; }
    // Every call returns a default-constructed CharRule.
    CharRule GetCharRule() const override { return {}; }

    std::map<std::pair<std::uint32_t, std::uint16_t>, std::int32_t> m_prices;
    std::set<std::uint32_t> m_refused;
    std::vector<SendRequests> m_sends;
    MessageId m_sendResult = 0;
    std::uint16_t m_decimals = 2;
    std::uint16_t m_localZone = 0;
};

}  // namespace varnel::test
