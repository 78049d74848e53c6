/*
 * Describes the price part of a CSV price record as one ordered field table, kPricePart.
 * WriteLayout and ReadCsvLayout walk that table in the same order, so writing and reading stay
 * symmetric. RuxPriceKind adapts the layout engine to raw record bytes, reaching numbers and texts
 * by ColumnRef offsets that are looked up by column name at compile time. The site decides which
 * market blocks apply and how markdowns and tares are scaled. Some readers take columns that
 * earlier fields have already written into the target, so the table's order matters when reading.
 */
#include "scaledata/RuxPriceCsv.h"

#include "db/plu/PluFieldAccess.h"
#include "db/records/RecordLayout.h"
#include "db/site/GeneralSetup.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace varnel {
namespace {

// What the writer reads from: the site rules and the stored record's bytes; the target below is
// the same over writable bytes.
struct RuxPriceSource {
    const RuxPriceSite& site;
    std::span<const std::uint8_t> record;
};
struct RuxPriceTarget {
    const RuxPriceSite& site;
    std::span<std::uint8_t> record;
};

struct RuxPriceKind {
    using Source = RuxPriceSource;
    using Target = RuxPriceTarget;
    using Site = RuxPriceSite;

    static Site SiteOf(const Source& s) { return s.site; }
    static Site SiteOf(const Target& t) { return t.site; }
    // Each numeric type is widened to 64 bits; a text column or any other type reads as 0.
    static std::int64_t Number(const Source& s, ColumnRef c)
    {
        switch (c.type) {
        case ColumnRef::Type::Long: return ReadColumn(s.record, LongColumn{c.offset});
        case ColumnRef::Type::Short: return ReadColumn(s.record, ShortColumn{c.offset});
        case ColumnRef::Type::Byte: return ReadColumn(s.record, ByteColumn{c.offset});
        default: return 0;
        }
    }
    static std::string_view Text(const Source& s, ColumnRef c) { return ReadColumn(s.record, TextColumn{c.offset, c.size}); }
    // Values are narrowed to the column's width by the cast, so 70000 written to a short column
    // stores 4464.
    static void SetNumber(const Target& t, ColumnRef c, std::int64_t value)
    {
        switch (c.type) {
        case ColumnRef::Type::Long: return WriteColumn(t.record, LongColumn{c.offset}, static_cast<std::int32_t>(value));
        case ColumnRef::Type::Short: return WriteColumn(t.record, ShortColumn{c.offset}, static_cast<std::uint16_t>(value));
        case ColumnRef::Type::Byte: return WriteColumn(t.record, ByteColumn{c.offset}, static_cast<std::uint8_t>(value));
        default: return;
        }
    }
    static void SetText(const Target& t, ColumnRef c, std::string_view text)
    {
        WriteColumn(t.record, TextColumn{c.offset, c.size}, text);
    }
    // Found by matching offset and size against the column table; an unmatched column gets an
    // empty name.
    static constexpr std::string_view ColumnName(ColumnRef c)
    {
        for (const ColumnDef& column : kRuxPriceColumns)
            if (column.offset == c.offset && column.size == c.size) return column.name;
        return {};
    }
};

using PriceFields = LayoutFields<RuxPriceKind>;
using PriceField = LayoutField<RuxPriceKind>;

template <std::size_t N>
constexpr ColumnRef Col(const char (&name)[N])
{
    // N - 1 drops the literal's terminating 0 byte; the DAO type picks the kind of reference, and
    // every other type is treated as text.
    const ColumnDef& c = FindColumn(kRuxPriceColumns, std::string_view(name, N - 1));
    switch (c.daoType) {
    case DaoLong: return AsLong(c);
    case DaoShort: return AsShort(c);
    case DaoByte: return AsByte(c);
    default: return AsText(c);
    }
}

constexpr ColumnRef kSalesModeCol = Col("SalesMode");
constexpr ColumnRef kUnitPriceCol = Col("UnitPrice");
constexpr ColumnRef kMarkFlagCol = Col("MarkFlag");
constexpr ColumnRef kMarkPriceCol = Col("MarkPrice");
constexpr ColumnRef kPackQuantCol = Col("PackQuant");
constexpr ColumnRef kPosFlagCol = Col("PosFlag");
constexpr ColumnRef kPosCodeCol = Col("PosCode");
constexpr ColumnRef kRegCodeCol = Col("RegCode");

bool IsTaiwan(const RuxPriceSite& s) { return s.market == MarketTaiwan; }
bool IsNotTaiwan(const RuxPriceSite& s) { return s.market != MarketTaiwan; }
// Taiwan always sends the tray number; other markets send it unless the site sets noTrayNumber.
bool SendsTrayNumber(const RuxPriceSite& s) { return s.market == MarketTaiwan || !s.noTrayNumber; }

// Sent twice; the sales mode tells which of the two carries the price.
void WriteUnitPrices(const RuxPriceSource& s, RecordFields& f)
{
    const std::int64_t price = RuxPriceKind::Number(s, kUnitPriceCol);
    // A price of 250 goes out as 250 then 0 in sales mode 0, and as 0 then 250 in any other mode.
    const bool first = RuxPriceKind::Number(s, kSalesModeCol) == 0;
    f.CsvNumber(first ? price : 0);
    f.CsvNumber(first ? 0 : price);
}
void ReadUnitPrices(const RuxPriceTarget& t, CsvFieldReader& f)
{
    // Both fields are always consumed to keep the reader in step. The sales mode comes from the
    // target, where the SalesMode field was read just before. An unreadable price leaves the
    // column unchanged.
    const auto first = f.Number();
    const auto second = f.Number();
    const bool byFirst = ReadColumn(t.record, ByteColumn{kSalesModeCol.offset}) == 0;
    if (const auto price = byFirst ? first : second) RuxPriceKind::SetNumber(t, kUnitPriceCol, *price);
}

// A percentage markdown goes to family 9 in whole percent; no flag, no markdown.
std::int64_t ScaleMarkdown(const RuxPriceSource& s)
{
    const auto flag = static_cast<std::uint8_t>(RuxPriceKind::Number(s, kMarkFlagCol));
    const std::int64_t value = RuxPriceKind::Number(s, kMarkPriceCol);
    // With flag 0 the markdown is sent as 0, whatever the stored price holds; a percentage of 150
    // goes to family 9 as 15.
    if (flag == 0) return 0;
    return s.site.family == 9 && IsPercentMarkdown(flag, s.site.defaultFamily) ? value / 10 : value;
}
void PutMarkdown(const RuxPriceTarget& t, std::int64_t value)
{
    // The flag comes from the target, read earlier by the MarkFlag field; a percentage of 15
    // received by family 9 is stored as 150.
    const std::uint8_t flag = ReadColumn(t.record, ByteColumn{kMarkFlagCol.offset});
    RuxPriceKind::SetNumber(t, kMarkPriceCol,
                            t.site.family == 9 && IsPercentMarkdown(flag, t.site.defaultFamily) ? value * 10 : value);
}

// Limits and tare go in tenths, rounded, to a scale of tare format 1.
template <const ColumnRef& Column>
std::int64_t ScaleTare(const RuxPriceSource& s)
{
    const std::int64_t value = RuxPriceKind::Number(s, Column);
    // Rounded half up, so 124 sends 12 and 125 sends 13; reading multiplies back by 10, so 125
    // returns as 130.
    return s.site.tareFormat == 1 ? (value + 5) / 10 : value;
}
template <const ColumnRef& Column>
void PutTare(const RuxPriceTarget& t, std::int64_t value)
{
    RuxPriceKind::SetNumber(t, Column, t.site.tareFormat == 1 ? value * 10 : value);
}
constexpr ColumnRef kUpperLimitCol = Col("UpperLimit");
constexpr ColumnRef kLowerLimitCol = Col("LowerLimit");
constexpr ColumnRef kTareCol = Col("Tare");

// The pack quantity as a quoted number.
void WritePackQuant(const RuxPriceSource& s, RecordFields& f)
{
    // The quotes and the trailing comma are written as part of the text; a quantity of 12 goes out
    // as "12",.
    f.Text("\"" + std::to_string(RuxPriceKind::Number(s, kPackQuantCol)) + "\",");
}
void ReadPackQuant(const RuxPriceTarget& t, CsvFieldReader& f)
{
    std::string text;
    (void)CsvReadText(f.Buffer(), f.Position(), f.Buffer().size(), text, {});
    std::uint32_t value = 0;
    // Only a number that parses and fits in 16 bits is stored; anything else keeps the column's
    // value.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc{} && value <= 0xFFFF) RuxPriceKind::SetNumber(t, kPackQuantCol, value);
}

// Two digits at least in market 10.
void WritePosFlag(const RuxPriceSource& s, RecordFields& f)
{
    const std::int64_t flag = RuxPriceKind::Number(s, kPosFlagCol);
    // In Taiwan a flag of 7 goes out as 07, while 12 goes out unchanged.
    if (IsTaiwan(s.site) && flag < 10) f.Text("0");
    f.CsvNumber(flag);
}
void ReadPosFlag(const RuxPriceTarget& t, CsvFieldReader& f)
{
    if (const auto flag = f.NumberOf(kPosFlagCol)) RuxPriceKind::SetNumber(t, kPosFlagCol, *flag);
}

// The POS code without the zeros and blanks among its first ten characters; read back, padded with
// '0' to the POS code field's width again.
void WritePosCode(const RuxPriceSource& s, RecordFields& f)
{
    constexpr std::size_t kSkippedAtMost = 10;
    const std::string_view code = RuxPriceKind::Text(s, kPosCodeCol);
    std::size_t skip = 0;
    while (skip < code.size() && skip < kSkippedAtMost && (code[skip] == '0' || code[skip] == ' ')) ++skip;
    f.CsvText(code.substr(skip));
}
void ReadPosCode(const RuxPriceTarget& t, CsvFieldReader& f)
{
    std::string code = f.Text(kPosCodeCol.size - 1u);
    // "123" with a POS code width of 6 is stored as "000123"; a longer code is kept as it was
    // read.
    if (code.size() < t.site.posCodeWidth) code.insert(0, t.site.posCodeWidth - code.size(), '0');
    RuxPriceKind::SetText(t, kPosCodeCol, code);
}
template <const ColumnRef& Column>
void WriteText(const RuxPriceSource& s, RecordFields& f)
{
    f.CsvText(RuxPriceKind::Text(s, Column));
}
template <const ColumnRef& Column>
void ReadText(const RuxPriceTarget& t, CsvFieldReader& f)
{
    RuxPriceKind::SetText(t, Column, f.Text(Column.size - 1u));
}

// The Taiwan block sends the POS and register codes as stored, then the pop flag, message,
// comment, logos and tray number.
constexpr PriceField kTaiwanCodes[] = {
    PriceFields::CsvCustom(WriteText<kPosCodeCol>, ReadText<kPosCodeCol>),
    PriceFields::CsvCustom(WriteText<kRegCodeCol>, ReadText<kRegCodeCol>),
    PriceFields::CsvNumber(Col("PopFlag")),
    PriceFields::CsvNumber(Col("Message1")),
    PriceFields::CsvNumber(Col("Comment")),
    PriceFields::CsvNumber(Col("Logo1")),
    PriceFields::CsvNumber(Col("Logo2")),
    PriceFields::CsvNumber(Col("TrayNo")),
};
// Other markets send the trimmed POS code, two empty fields, message 1, an empty field and the
// logos, with the tray number under its own SendsTrayNumber condition.
constexpr PriceField kOtherCodes[] = {
    PriceFields::CsvCustom(WritePosCode, ReadPosCode),
    PriceFields::CsvEmpty(2),
    PriceFields::CsvNumber(Col("Message1")),
    PriceFields::CsvEmpty(),
    PriceFields::CsvNumber(Col("Logo1")),
    PriceFields::CsvNumber(Col("Logo2")),
    PriceFields::CsvNumber(Col("TrayNo")).WrittenWhen(SendsTrayNumber),
};
constexpr PriceField kOtherTail[] = {
    PriceFields::CsvEmpty(),
    PriceFields::CsvNumber(Col("Logo3")),
    PriceFields::CsvNumber(Col("PropTare")),
    PriceFields::CsvNumber(Col("SafeHandlingNo")),
    PriceFields::CsvNumber(Col("Coupon")),
};

// SalesMode must stay before the unit prices, and MarkFlag before MarkPrice, because their readers
// take those values back from the target. The two code blocks, and the Wrapping field and the
// other tail, have opposite conditions, so a site gets exactly one of each pair.
constexpr PriceField kPricePart[] = {
    PriceFields::CsvNumber(kSalesModeCol),
    PriceFields::CsvCustom(WriteUnitPrices, ReadUnitPrices),
    PriceFields::CsvNumber(kMarkFlagCol),
    PriceFields::CsvNumber("MarkPrice", ScaleMarkdown, PutMarkdown),
    PriceFields::CsvCustom(WritePackQuant, ReadPackQuant),
    PriceFields::CsvNumber(kPackQuantCol).WrittenWhen(IsTaiwan),
    PriceFields::CsvNumber(Col("Unit")),
    PriceFields::CsvNumber(Col("Weight")),
    PriceFields::CsvNumber("UpperLimit", ScaleTare<kUpperLimitCol>, PutTare<kUpperLimitCol>),
    PriceFields::CsvNumber("LowerLimit", ScaleTare<kLowerLimitCol>, PutTare<kLowerLimitCol>),
    PriceFields::CsvNumber("Tare", ScaleTare<kTareCol>, PutTare<kTareCol>),
    PriceFields::CsvNumber(Col("ItfCodeType")).WrittenWhen(IsTaiwan),
    PriceFields::CsvNumber(Col("ItfFlag")).WrittenWhen(IsTaiwan),
    PriceFields::CsvNumber(Col("Ean128CodeType")).WrittenWhen(IsTaiwan),
    PriceFields::CsvNumber(Col("Ean128Flag")).WrittenWhen(IsTaiwan),
    PriceFields::CsvNumber(Col("PosSelect")),
    PriceFields::CsvNumber(Col("BarCodeNum")),
    PriceFields::CsvNumber(Col("PosFlagSelect")),
    PriceFields::CsvCustom(WritePosFlag, ReadPosFlag),
    PriceFields::Block(kTaiwanCodes).When(IsTaiwan),
    PriceFields::Block(kOtherCodes).When(IsNotTaiwan),
    PriceFields::CsvNumber(Col("WrappingMode")),
    PriceFields::CsvNumber(Col("FeedRate")),
    PriceFields::CsvNumber(Col("ServeHeight")),
    PriceFields::CsvNumber(Col("LabellingPos")),
    PriceFields::CsvNumber(Col("LabellingMode")),
    PriceFields::CsvNumber(Col("Wrapping")).When(IsTaiwan),
    PriceFields::Block(kOtherTail).When(IsNotTaiwan),
};

}  // namespace

void WriteRuxPriceFields(const RuxPriceSite& site, std::span<const std::uint8_t> record, RecordFields& out)
{
    WriteLayout<RuxPriceKind>(kPricePart, RuxPriceSource{site, record}, out);
}

bool IsEmptyRuxPricePart(std::span<const char> text, std::size_t& position)
{
    // False when fewer than kEmptyRuxPriceFields characters remain or when any of them is not a
    // comma; the position moves past them only on true.
    if (position > text.size() || text.size() - position < kEmptyRuxPriceFields) return false;
    const std::span<const char> part = text.subspan(position, kEmptyRuxPriceFields);
    if (!std::ranges::all_of(part, [](char c) { return c == ','; })) return false;
    position += kEmptyRuxPriceFields;
    return true;
}

void ReadRuxPriceFields(const RuxPriceSite& site, std::span<char> text, std::size_t& position,
                        std::span<std::uint8_t> record)
{
    CsvFieldReader reader(text, position, {});
    ReadCsvLayout<RuxPriceKind>(kPricePart, RuxPriceTarget{site, record}, reader);
}

}  // namespace varnel
