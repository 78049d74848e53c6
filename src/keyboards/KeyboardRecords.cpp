// The key and clear records of layout keyboards (layouts in KeyboardRecords.h).
#include "keyboards/KeyboardRecords.h"

#include "db/records/RecordLayout.h"
#include "db/records/ScaleRecordOut.h"
#include "db/site/GeneralSetup.h"
#include "db/text/Bcd.h"
#include "keyboards/KeyGrid.h"
#include "keyboards/KeyMeanings.h"

namespace varnel {
namespace {

// The file numbers that records open with: key files 64, 38, 81, 36 and 1024, and clear files 15,
// 70, 6 and 24. KeysOf and EncodeKeyboardClearRecord choose among them by family and market.
constexpr std::uint16_t kUsaKeyFile = 64;
constexpr std::uint16_t kKeyFile = 38;
constexpr std::uint16_t kUnitKeyFile = 81;
constexpr std::uint16_t kBcdKeyFile = 36;
constexpr std::uint16_t kCsvKeyFile = 1024;
constexpr std::uint16_t kClearFile = 15;
constexpr std::uint16_t kUnitClearFile = 70;
constexpr std::uint16_t kBcdClearFile = 6;
constexpr std::uint16_t kCsvClearFile = 24;

// One key's values as its record carries them.
struct KeyValues {
    std::uint16_t file = 0;
    std::uint16_t keyboardNo = 0;
    // Set when the cell lies past the first sheet's kCellsPerSheet cells; it is written as sheet
    // digit 1.
    bool lowerSheet = false;
    // 0 when the family's numbering has no key in the cell; BuildKey refuses such a record.
    std::uint16_t number = 0;
    // The key's type; comparing it with tare and operator picks the width of the BCD data.
    std::uint16_t meaning = 0;
    std::uint8_t code = 0;
    std::uint32_t data = 0;
    bool usa = false;        // the USA market
    bool sysType12 = false;  // family 12: a keyboard of type 12 rather than one numbered as type 6
};

// Lets the shared record layouts read KeyValues. Every field here takes its value through a getter
// function, so the column hooks return zero or empty and write nothing.
struct KeyRecordKind {
    using Source = KeyValues;
    using Target = KeyValues;
    using Site = KeyValues;
    static Site SiteOf(const KeyValues& v) { return v; }
    static std::int64_t Number(const KeyValues&, ColumnRef) { return 0; }
    static std::string_view Text(const KeyValues&, ColumnRef) { return {}; }
    static void SetNumber(const KeyValues&, ColumnRef, std::int64_t) {}
    static void SetText(const KeyValues&, ColumnRef, std::string_view) {}
    static constexpr std::string_view ColumnName(ColumnRef) { return {}; }
};

using F = LayoutFields<KeyRecordKind>;
using Field = LayoutField<KeyRecordKind>;

std::int64_t File(const KeyValues& v) { return v.file; }
// Only the keyboard's place within its unit goes out: keyboard 137 is written as 37.
std::int64_t UnitKeyboard(const KeyValues& v) { return v.keyboardNo % 100; }
std::int64_t Sheet(const KeyValues& v) { return v.lowerSheet ? 1 : 0; }
std::int64_t Key(const KeyValues& v) { return v.number; }
std::int64_t Code(const KeyValues& v) { return v.code; }
std::int64_t Data(const KeyValues& v) { return v.data; }
// Written as 0 for a type-12 keyboard and as 1 for one numbered as type 6.
std::int64_t NumberedAs6(const KeyValues& v) { return v.sysType12 ? 0 : 1; }

bool IsUsa(const KeyValues& v) { return v.usa; }
bool IsNotUsa(const KeyValues& v) { return !v.usa; }
bool IsTare(const KeyValues& v) { return v.meaning == kMeaningTare; }
bool IsOperator(const KeyValues& v) { return v.meaning == kMeaningOperator; }
bool IsOtherMeaning(const KeyValues& v) { return !IsTare(v) && !IsOperator(v); }
bool IsNotTare(const KeyValues& v) { return !IsTare(v); }

// Families 0, 4 and 5; outside the USA "02" follows the file.
constexpr Field kGroupedText[] = {
    F::Decimal(2, "file", File),          F::Literal("02").When(IsNotUsa), F::Decimal(1, "sheet", Sheet),
    F::Decimal(2, "key number", Key),     F::Decimal(1, "key code", Code), F::Decimal(6, "key data", Data),
};
// Families 1 and 3: the keyboard's number within its unit after the file.
constexpr Field kUnitText[] = {
    F::Decimal(2, "file", File),      F::Decimal(2, "keyboard number", UnitKeyboard), F::Decimal(1, "sheet", Sheet),
    F::Decimal(2, "key number", Key), F::Decimal(1, "key code", Code),                F::Decimal(6, "key data", Data),
};
// Family 2: four data digits outside the USA.
constexpr Field kFamily2Text[] = {
    F::Decimal(2, "file", File),          F::Decimal(1, "sheet", Sheet),
    F::Decimal(2, "key number", Key),     F::Decimal(1, "key code", Code),
    F::Decimal(4, "key data", Data).When(IsNotUsa), F::Decimal(6, "key data", Data).When(IsUsa),
};
// Families 6 and 8 after the short header.
constexpr Field kBcdBody[] = {
    F::Byte("key number", Key),
    F::Byte("key code", Code),
    F::Bcd(4, "key data", Data).When(IsTare),
    F::Zeros(2).When(IsTare),
    F::Bcd(2, "key data", Data).When(IsOperator),
    F::Zeros(3).When(IsOperator),
    F::Bcd(8, "key data", Data).When(IsOtherMeaning),
};
// Other families on the Lumen link.
constexpr Field kLumenBody[] = {
    F::Byte("key number", Key),
    F::Byte("key code", Code),
    F::Bcd(4, "key data", Data).When(IsTare),
    F::Zeros(1).When(IsTare),
    F::Bcd(6, "key data", Data).When(IsNotTare),
};
// Family 10: each value as a CSV number, after the long header.
constexpr Field kFamily10Csv[] = {
    F::CsvNumber("key number", Key),
    F::CsvNumber("key code", Code),
    F::CsvNumber("key data", Data),
};
// Family 12 adds the numbering flag after the key number.
constexpr Field kFamily12Csv[] = {
    F::CsvNumber("key number", Key),
    F::CsvNumber("numbering", NumberedAs6),
    F::CsvNumber("key code", Code),
    F::CsvNumber("key data", Data),
};

// None marks a family or keyboard type that takes no key records.
enum class KeyLayout { None, GroupedText, UnitText, Family2Text, Bcd, Family10Csv, Family12Csv, Lumen };

struct FamilyKeys {
    KeyLayout layout = KeyLayout::None;
    std::uint16_t numberedAs = 0;  // the system type whose key numbering the record takes
    std::uint16_t codedAs = 0;     // the system type whose key-type table gives the codes
    // The file number the record opens with.
    std::uint16_t file = 0;
};

// How a family's scale takes a keyboard of `sysType`; no layout when it does not.
FamilyKeys KeysOf(const KeyboardRecordSite& site, std::uint16_t sysType)
{
    // A keyboard whose grid is type 0's counts among the other types.
    const bool otherGrid = GridOf(sysType).sysType == 0;
    switch (site.family) {
    case 0:
    case 4:
    case 5:
        // Families 0, 4 and 5 take only keyboards on the other types' grid.
        if (!otherGrid) return {};
        return {KeyLayout::GroupedText, 0, 0, site.market == MarketUsa ? kUsaKeyFile : kKeyFile};
    case 1:
        if (otherGrid) return {KeyLayout::UnitText, 0, 0, site.ausNzLayout ? kUsaKeyFile : kUnitKeyFile};
        // Any keyboard off the other grid, whatever its type, is numbered and coded as type 2. Its
        // cells that have no type-2 key number are refused when the record is built.
        return {KeyLayout::UnitText, 2, 2, kUnitKeyFile};
    // Families 2 and 3 take type-2 keyboards only.
    case 2: return sysType == 2 ? FamilyKeys{KeyLayout::Family2Text, 2, 2, kKeyFile} : FamilyKeys{};
    case 3: return sysType == 2 ? FamilyKeys{KeyLayout::UnitText, 2, 2, kUnitKeyFile} : FamilyKeys{};
    case 6: return {KeyLayout::Bcd, 6, 6, kBcdKeyFile};
    case 8: return {KeyLayout::Bcd, 8, 8, kBcdKeyFile};
    case 10: return {KeyLayout::Family10Csv, 8, 8, kCsvKeyFile};
    // The scale knows keys of any other keyboard by the type-6 numbering, but always by its own codes.
    case 12: return {KeyLayout::Family12Csv, sysType == 12 ? std::uint16_t{12} : std::uint16_t{6}, 12, kCsvKeyFile};
    // Families 7, 9, 11 and above 12 take no key records.
    default: return {};
    }
}

std::span<const Field> LayoutOf(KeyLayout layout)
{
    switch (layout) {
    case KeyLayout::GroupedText: return kGroupedText;
    case KeyLayout::UnitText: return kUnitText;
    // Outside the USA this body is 2+1+2+1+4 = 10 characters; in the USA it is 12.
    case KeyLayout::Family2Text: return kFamily2Text;
    // Every variant of this body gives the data four bytes (4 digits and 2 zero bytes, 2 digits
    // and 3 zero bytes, or 8 digits), so the key number, code and data always total 6 bytes.
    case KeyLayout::Bcd: return kBcdBody;
    case KeyLayout::Family10Csv: return kFamily10Csv;
    case KeyLayout::Family12Csv: return kFamily12Csv;
    // The data takes three bytes either way (4 digits and 1 zero byte, or 6 digits), so the body
    // is always 5 bytes, the length DecodeLumenKeyRecord requires.
    case KeyLayout::Lumen: return kLumenBody;
    case KeyLayout::None: break;
    }
    // None, or any value outside the enum, gives an empty layout.
    return {};
}

HeaderKind HeaderOf(KeyLayout layout)
{
    switch (layout) {
    case KeyLayout::Bcd: return HeaderKind::Short;
    case KeyLayout::Family10Csv:
    case KeyLayout::Family12Csv: return HeaderKind::Long;
    // The text layouts of families 0 to 5 go without a header.
    default: return HeaderKind::None;
    }
}

// The key's values under the keys of a family; the key number is 0 when the numbering has no such key.
KeyValues ValuesOf(const KeyboardRecordSite& site, const FamilyKeys& keys, const CKeyTypeDef& types,
                   std::uint16_t keyboardNo, std::size_t cell, std::uint8_t meaning, std::uint32_t data)
{
    KeyValues v;
    v.file = keys.file;
    v.keyboardNo = keyboardNo;
    v.lowerSheet = cell >= kCellsPerSheet;
    v.number = KeyNumberOf(keys.numberedAs, cell).value_or(0);
    v.meaning = meaning;
    // The code comes from the codedAs type's table, not the keyboard's own: a family-12 scale gets
    // type 12's codes for every keyboard.
    v.code = types.GetKeyTypeCode(keys.codedAs, meaning);
    v.data = data;
    v.usa = site.market == MarketUsa;
    // Set only when family 12 numbers by type 12; a type-6-numbered key leaves it clear.
    v.sysType12 = keys.numberedAs == 12;
    return v;
}

KeyValues ValuesOf(const KeyboardRecordSite& site, const FamilyKeys& keys, const CKeyboard& keyboard,
                   const CKeyTypeDef& types, std::uint16_t keyboardNo, std::size_t cell)
{
    const CKbdKey& key = keyboard.m_keys[cell];
    return ValuesOf(site, keys, types, keyboardNo, cell, key.m_type, key.m_data);
}

bool BuildKey(KeyLayout layout, HeaderKind header, std::uint16_t file, const KeyValues& values, ScaleRecordOut& out)
{
    return BuildScaleRecord(out, header, file, [&](RecordFields& f) {
        // A cell the family's numbering has no key for would reach the scale as key 0.
        if (values.number == 0) return f.Refuse("key number");
        WriteLayout<KeyRecordKind>(LayoutOf(layout), values, f);
    });
}

// Strictly packed BCD: none when a nibble is above 9.
std::optional<std::uint32_t> StrictBcd(std::span<const std::uint8_t> bytes, std::size_t digits)
{
    // Up to 8 digits fit in the result, since 99,999,999 is below the uint32 limit; the callers
    // here read 4 or 6 digits.
    std::uint32_t value = 0;
    for (const char digit : UnpackBcdDigits(bytes, digits)) {
        // A nibble of 10 to 15 unpacks to a non-digit and makes the whole value none.
        if (digit < '0' || digit > '9') return std::nullopt;
        value = value * 10 + static_cast<std::uint32_t>(digit - '0');
    }
    return value;
}

}  // namespace

KeyboardRecordSite KeyboardRecordSiteOf(const CLinkScaleSettings& scale, const TextRules& rules)
{
    // The family is the scale's type as GetScaleType gives it with the rules' default family; the
    // AU/NZ file codes follow the rules' ausNzNutrition flag.
    return {scale.GetScaleType(rules.defaultScaleFamily), rules.market, rules.ausNzNutrition};
}

bool EncodeKeyRecord(const KeyboardRecordSite& site, const CKeyboard& keyboard, const CKeyTypeDef& types,
                     std::uint16_t keyboardNo, std::size_t cell, ScaleRecordOut& out)
{
    // Clearing first guarantees that a false return with an empty refusedField means the family
    // takes no records. The keyboard list's walks rely on this to stop rather than log.
    ClearScaleRecordOut(out);
    const FamilyKeys keys = KeysOf(site, keyboard.m_sysType);
    // A cell at or past kKeyCells is rejected before m_keys is indexed.
    if (keys.layout == KeyLayout::None || cell >= kKeyCells) return false;
    return BuildKey(keys.layout, HeaderOf(keys.layout), keys.file, ValuesOf(site, keys, keyboard, types, keyboardNo, cell), out);
}

bool EncodePageKeyRecord(const KeyboardRecordSite& site, std::uint16_t sysType, const CKeyTypeDef& types,
                         std::uint16_t keyboardNo, const PageKey& key, ScaleRecordOut& out)
{
    ClearScaleRecordOut(out);
    constexpr std::uint16_t kHighestPageFamily = 5;
    // Page keys are encoded only for families 0 to 5; the BCD and CSV families get no page
    // records.
    if (site.family > kHighestPageFamily) return false;
    const FamilyKeys keys = KeysOf(site, sysType);
    if (keys.layout == KeyLayout::None) return false;
    // Keyboards of a unit carry their number in two digits: a higher one would name another keyboard.
    if (keys.layout == KeyLayout::UnitText && keyboardNo > kHighestUnitKeyboardNo) {
        // Example: keyboard 105 would be written as 05 and land on keyboard 5.
        out.refusedField = "keyboard number";
        return false;
    }
    // The page's rows of 11 keys laid on the grid the family numbers by; a key off that grid (type 2
    // has 7 columns and 6 rows) gets no number and is refused.
    const std::size_t cell = PageKeyCell(key.position, keys.numberedAs);
    // An off-grid position leaves empty values, whose key number 0 makes BuildKey refuse the
    // record under "key number".
    const KeyValues values = cell < kKeyCells ? ValuesOf(site, keys, types, keyboardNo, cell, key.meaning, key.data)
                                              : KeyValues{};
    return BuildKey(keys.layout, HeaderOf(keys.layout), keys.file, values, out);
}

bool EncodeKeyboardClearRecord(const KeyboardRecordSite& site, std::uint16_t keyboardNo, ScaleRecordOut& out)
{
    // Each text clear record writes the two-digit file first, then its own tail.
    const auto text = [&](std::uint16_t file, auto&& write) {
        return BuildScaleRecord(out, HeaderKind::None, file, [&](RecordFields& f) {
            f.Decimal("file", file, 2);
            write(f);
        });
    };
    switch (site.family) {
    case 0:
    case 4:
    case 5:
    case 2:
        return text(kClearFile, [&](RecordFields& f) {
            // Family 2 writes "01" in every market; families 0, 4 and 5 drop it in the USA,
            // leaving "15".
            if (site.family == 2 || site.market != MarketUsa) f.Text("01");
        });
    case 1:
    case 3:
        // Example: keyboard 105 outside AU/NZ gives "7005".
        return text(site.ausNzLayout ? kClearFile : kUnitClearFile,
                    [&](RecordFields& f) { f.Decimal("keyboard number", keyboardNo % 100, 2); });
    case 6:
    // After file 6 comes one byte of two BCD zero digits.
    case 8: return BuildScaleRecord(out, HeaderKind::None, kBcdClearFile, [](RecordFields& f) { f.Bcd({}, 0, 2); });
    case 10:
    case 12:
        return BuildScaleRecord(out, HeaderKind::Long, kCsvClearFile, [](RecordFields& f) { f.CsvNumber(0); });
    // `out` is cleared so that no earlier record or field name lingers.
    default: ClearScaleRecordOut(out); return false;
    }
}

bool EncodeLumenKeyRecord(std::uint16_t family, const CKeyboard& keyboard, const CKeyTypeDef& types, std::size_t cell,
                          ScaleRecordOut& out)
{
    ClearScaleRecordOut(out);
    if (cell >= kKeyCells) return false;
    // The market and AU/NZ flags play no part in the Lumen, BCD or family-12 layouts, whose fields
    // test only the meaning.
    const KeyboardRecordSite site{family, 0, false};
    FamilyKeys keys{KeyLayout::Lumen, 6, 6, 0};
    // Families 6 and 8 take the BCD body and family 12 its CSV fields; KeysOf gives all three a
    // layout for any keyboard type.
    if (family == 6 || family == 8 || family == 12) keys = KeysOf(site, keyboard.m_sysType);
    // The Lumen link frames the body itself: no header.
    return BuildKey(keys.layout, HeaderKind::None, keys.file, ValuesOf(site, keys, keyboard, types, 0, cell), out);
}

std::optional<ReceivedKey> DecodeLumenKeyRecord(const CKeyTypeDef& types, std::span<const std::uint8_t> record)
{
    constexpr std::size_t kKeyBytes = 5;
    if (record.size() < kKeyBytes) return std::nullopt;
    // Byte 0 is the key number in type 6's numbering; a number with no cell rejects the record.
    const std::optional<std::size_t> cell = CellOfKeyNumber(6, record[0]);
    if (!cell) return std::nullopt;
    ReceivedKey key;
    key.cell = *cell;
    key.type = types.FindKeyTypeByCode(6, record[1]);
    // A tare is recognised only when the code maps to the tare meaning; an unknown code reads 6
    // data digits.
    const bool tare = key.type == kMeaningTare;
    // The data starts at byte 2: a tare's 4 digits take 2 bytes, other data 3 bytes.
    const std::optional<std::uint32_t> data = StrictBcd(record.subspan(2), tare ? 4 : 6);
    if (!data) return std::nullopt;
    key.data = *data;
    return key;
}

}  // namespace varnel
