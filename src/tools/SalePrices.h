// What running and importing sales needs of the PLU database and the scales: the price of a PLU in a
// zone, a changed price (not sent), and a send of price changes. SalePricesOfDocument serves it from
// the open database of the document.
#pragma once

#include "db/plu/SendDataLog.h"
#include "db/site/TextRules.h"
#include "platform/Messages.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace varnel {

class CVrn3Doc;

// A unit price to store: the PLU's, in a zone (0: its own).
struct SalePriceChange {
    std::uint32_t pluNumber;
    std::uint16_t zone;
    std::int32_t price;
};

class ISalePrices {
public:
    virtual ~ISalePrices() = default;
    // The PLU's unit price in the zone (0: its own); none when the PLU is not in the database.
    virtual std::optional<std::int32_t> GetPrice(std::uint32_t pluNumber, std::uint16_t zone) = 0;
    // Stores the unit prices without sending them, as one batch in which each change is kept or dropped
    // alone. Whether each was kept, in order: not a PLU that is missing, nor a change refused, nor any
    // change of a batch whose commit failed (the database's last error text then says why).
    virtual std::vector<bool> ChangePrices(std::span<const SalePriceChange> changes) = 0;
    // Sends the price changes to every scale and waits: 0 or the send's failure.
    virtual MessageId SendPrices(const SendRequests& requests) = 0;
    // The decimals of the unit price (field 1005).
    virtual std::uint16_t GetPriceDecimals() const = 0;
    // The store's own price zone (0 in head-office mode or without zones).
    virtual std::uint16_t GetLocalPriceZone() const = 0;
    // Which bytes of the store's texts begin a two-byte character.
    virtual CharRule GetCharRule() const = 0;
};

class SalePricesOfDocument final : public ISalePrices {
public:
    explicit SalePricesOfDocument(CVrn3Doc& document) : m_document(document) {}

    std::optional<std::int32_t> GetPrice(std::uint32_t pluNumber, std::uint16_t zone) override;
    std::vector<bool> ChangePrices(std::span<const SalePriceChange> changes) override;
    MessageId SendPrices(const SendRequests& requests) override;
    std::uint16_t GetPriceDecimals() const override;
    std::uint16_t GetLocalPriceZone() const override;
    CharRule GetCharRule() const override;

private:
    CVrn3Doc& m_document;
};

}  // namespace varnel
