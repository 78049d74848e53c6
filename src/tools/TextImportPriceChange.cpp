// The lines of a price-change file: each names a PLU that exists and gives its new unit price and/or
// markdown price in the record's zone. A price that differs from the one the PLU has in that zone is
// changed through the PLU table, logged, and queued for the scales as a price (markdown) change; the
// rest of the PLU is never touched, and a PLU that is not in the table is refused, never made.
#include "app/AppMessages.h"
#include "db/store/StoreFailure.h"
#include "tools/TextImportEngine.h"

#include "db/plu/PluDefTb.h"
#include "db/plu/PluFieldAccess.h"
#include "db/plu/PluFieldNumbers.h"
#include "db/plu/PluPriceZoneTb.h"
#include "db/plu/PriceChangeLog.h"
#include "db/site/TableRoles.h"

#include <optional>
#include <string>

namespace varnel {
namespace {

constexpr MessageId kPriceChangeFailed = 61338;

}  // namespace

std::optional<std::int32_t> TextImportEngine::ReadPrice(const DBFieldDef& field, std::string_view text) const
{
    std::string digits(text);
    if (const std::uint16_t decimals = GetFieldDecimals(field.m_fieldNo, m_fieldDefs); decimals > 0) {
        std::optional<std::string> fixed = DecimalFieldText(text, decimals);
        if (!fixed) return std::nullopt;
        digits = std::move(*fixed);
    }
    const std::optional<long long> value = ReadLeadingNumber(digits);
    if (!value || *value < INT32_MIN || *value > INT32_MAX) return std::nullopt;
    return static_cast<std::int32_t>(*value);
}

MessageId TextImportEngine::ChangePrices(const LineRecord& record)
{
    const auto* row = dynamic_cast<const CPluDefRec*>(m_plus->GetRecord(record.key));
    if (row == nullptr) {
        m_refused = true;
        return 0;
    }
    std::optional<std::int32_t> unitPrice;
    std::optional<std::int32_t> markPrice;
    for (std::size_t column = 0; column < record.tokens.size(); ++column) {
        const ImportColumn& kind = m_columns.columns[column];
        const std::string_view text = record.tokens[column];
        if (kind.kind != ImportColumn::Kind::Field || kind.field == nullptr || text.empty()) continue;
        std::optional<std::int32_t>* price = kind.field->m_fieldNo == plufield::kUnitPrice      ? &unitPrice
                                             : kind.field->m_fieldNo == plufield::kMarkdownPrice ? &markPrice
                                                                                            : nullptr;
        if (price == nullptr) continue;
        *price = ReadPrice(*kind.field, text);
        if (!*price) return kMsgUnrecognizedFormat;
    }

    PriceZoneEntries entries;
    if (record.zone != 0 && m_zones != nullptr && !m_zones->LoadZoneEntries(record.key, record.zone, entries))
        return kMsgDatabaseError;
    // The PLU as the zone has it, for the old prices and the log lines: the stored row itself when the
    // zone holds nothing of its own.
    std::optional<CPluDefRec> zoneView;
    if (!entries.empty()) {
        zoneView.emplace(*row);
        for (const std::uint16_t fieldNo : {plufield::kUnitPrice, plufield::kMarkdownPrice, plufield::kMarkdownFlag})
            (void)SetPluFieldValue(*zoneView, fieldNo, GetZoneValue(*row, entries, fieldNo, record.zone));
    }
    const CPluDefRec& shown = zoneView ? *zoneView : *row;
    const bool changeUnit = unitPrice && *unitPrice != shown.Get(PluCol::UnitPrice);
    const bool changeMark = markPrice && *markPrice != shown.Get(PluCol::MarkPrice);
    const std::uint8_t flag = shown.Get(PluCol::MarkFlag);
    // The lines are made before the first change touches the row, and written once their change is in.
    const TableRoles& roles = m_plus->GetRoles();
    const std::string unitLine =
        changeUnit ? PriceChangeLine(roles, kMsgPriceChange, shown, *unitPrice, 0, record.zone) : std::string();
    const std::string markLine =
        changeMark ? PriceChangeLine(roles, kMsgMarkdownPriceChange, shown, *markPrice, flag, record.zone)
                   : std::string();

    const bool sending = m_definition.m_sendToScales != 0;
    if (changeUnit) {
        if (!m_plus->ChangePrice(record.key, *unitPrice, record.zone, false, false)) return kPriceChangeFailed;
        WritePriceChangeLine(*m_plus, unitLine, true);
        if (sending) m_sends.Queue(ImportSendList::Kind::PriceChange, CPluDefTb::kTableNo, record.key);
    }
    if (changeMark) {
        if (!m_plus->ChangeMarkdownPrice(record.key, *markPrice, record.zone, flag, false, false))
            return kPriceChangeFailed;
        WritePriceChangeLine(*m_plus, markLine, true);
        if (sending) m_sends.Queue(ImportSendList::Kind::MarkdownChange, CPluDefTb::kTableNo, record.key);
    }
    ++m_imported;
    return 0;
}

}  // namespace varnel
