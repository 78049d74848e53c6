// The choice of reader by family for a received PLU record, and what the readers share.
#include "db/records/PluRecordReaders.h"

#include "db/plu/PluMessageLinks.h"
#include "db/records/PluRecordLayouts.h"

namespace varnel {

void PutSlot(const CGeneralSetup& setup, CPluDefRec& row, int slot, const std::optional<std::int64_t>& value)
{
    if (value) SetMessageLink(setup, row, slot, static_cast<std::uint32_t>(*value));
}

std::optional<std::int64_t> DatabaseTare(const PluDecodeContext& context, std::optional<std::int64_t> value)
{
    // The inverse of ScaleTare: with tare format 1, a stored 1234 is sent as (1234+5)/10 = 123 and
    // comes back as 1230.
    if (value && context.scale.m_tareFormat == 1) *value *= 10;
    return value;
}

DecodedPluFields DecodePluFields(const PluDecodeContext& context, std::span<const std::uint8_t> record)
{
    DecodedPluFields decoded;
    const std::uint16_t family = context.family;
    if (family <= 5) {
        decoded.text = ReadTextRecord(context, record);
        // Undone after the read, so the block goes back to the database's form; only family-2
        // scales whose PLUs get converted need this.
        if (family == 2 && NeedsFamily2Conversion(context.setup, family)) UndoFamily2Conversion(context.row);
    } else if (family == 6 || family == 8) {
        decoded.text = ReadBcdBody(context, record, false);
    } else if (family >= 9 && family <= 12) {
        decoded.csvText = RecordText(record);
        // The readers stop at the first 0 byte, and the family-9 price-block walk takes the byte
        // before it as the end.
        decoded.csvText += '\0';
        const std::span<char> text(decoded.csvText);
        std::size_t position = 0;
        decoded.text = ReadCsvFields(context, text, position);
        decoded.priceFields = position;
        // Family 9's price blocks are left at `priceFields` for the caller; family 7 and families
        // above 12 return an empty result.
        if (family != 9) ReadOwnPriceBlock(context, text, position);
    }
    return decoded;
}

}  // namespace varnel
