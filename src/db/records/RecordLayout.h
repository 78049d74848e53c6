// A scale record's layout declared once, as data, and the one writer and one reader that walk it.
//
// A layout is a constant array of LayoutField: each field says how it is coded (fixed-width decimal,
// hexadecimal digit, packed BCD, byte, literal, zeros, comma-terminated number...), its width, the
// value it carries (a column of the row, or a value the record kind computes and takes back), and
// when it is there at all (a condition on the record's site: market, family, setup). WriteLayout puts
// the fields into a RecordFields; ReadLayout takes a fixed-width record back through a RecordReader and
// ReadCsvLayout a comma-separated one through a CsvFieldReader. A field whose value comes back from
// another field is marked write-only: the reader passes over it. A field whose two directions are not
// mirror images (a flag split in two on the way out, an "FF" standing for any value from 100) is a
// Custom field: a writer and a reader in code beside the table, each still declared at its place.
//
// The machinery knows no record kind. A kind is a traits class that names three types and a few
// functions:
//
//   struct MessageRecordKind {
//       using Source = ...;  // what a writer reads: the row and what the build knows
//       using Target = ...;  // what a reader fills: the row and what the decode knows
//       using Site = ...;    // what a condition looks at, built from either (small, by value)
//       static Site SiteOf(const Source&);  static Site SiteOf(const Target&);
//       static std::int64_t Number(const Source&, ColumnRef);      // a numeric column's value
//       static std::string_view Text(const Source&, ColumnRef);    // a text column's value
//       static void SetNumber(const Target&, ColumnRef, std::int64_t);  // cut to the column's type
//       static void SetText(const Target&, ColumnRef, std::string_view);
//       static constexpr std::string_view ColumnName(ColumnRef);   // the name a refusal gives
//   };
//
// and declares its layouts with the factories of LayoutFields<Kind>, for example
//
//   using F = LayoutFields<MessageRecordKind>;
//   constexpr LayoutField<MessageRecordKind> kFields[] = {
//       F::Bcd(6, MsgCol::Number), F::Byte(MsgCol::Font), F::Zeros(2),
//       F::Decimal(4, MsgCol::Width).When(IsWideMarket),
//   };
//
// ColumnRef converts from the column handles of ColumnLayout.h, so a kind whose rows are laid out by a
// column table binds its fields to those handles directly.
#pragma once

#include "db/text/Bcd.h"
#include "db/store/ColumnLayout.h"
#include "db/text/CsvFields.h"
#include "db/text/FieldCursor.h"
#include "db/text/ForceInline.h"
#include "db/text/RecordFields.h"
#include "db/text/RecordReader.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace varnel {

// A column of a fixed-layout row, whatever its type.
struct ColumnRef {
    enum class Type : std::uint8_t { None, Long, Short, Byte, Text };
    Type type = Type::None;
    std::uint16_t offset = 0;
    std::uint16_t size = 0;

    constexpr ColumnRef() = default;
    constexpr ColumnRef(LongColumn c) : type(Type::Long), offset(c.offset), size(4) {}
    constexpr ColumnRef(ShortColumn c) : type(Type::Short), offset(c.offset), size(2) {}
    constexpr ColumnRef(ByteColumn c) : type(Type::Byte), offset(c.offset), size(1) {}
    constexpr ColumnRef(TextColumn c) : type(Type::Text), offset(c.offset), size(c.size) {}

    constexpr bool IsNumber() const { return type == Type::Long || type == Type::Short || type == Type::Byte; }
};

// A numeric column of a row that has the typed Get and Set of ColumnLayout.h's handles; a value set
// is cut to the column's type.
template <class Row>
VARNEL_FORCE_INLINE inline std::int64_t GetColumnNumber(const Row& row, ColumnRef c)
{
    switch (c.type) {
    case ColumnRef::Type::Long: return row.Get(LongColumn{c.offset});
    case ColumnRef::Type::Short: return row.Get(ShortColumn{c.offset});
    case ColumnRef::Type::Byte: return row.Get(ByteColumn{c.offset});
    default: return 0;
    }
}
template <class Row>
void SetColumnNumber(Row& row, ColumnRef c, std::int64_t value)
{
    switch (c.type) {
    case ColumnRef::Type::Long: return row.Set(LongColumn{c.offset}, static_cast<std::int32_t>(value));
    case ColumnRef::Type::Short: return row.Set(ShortColumn{c.offset}, static_cast<std::uint16_t>(value));
    case ColumnRef::Type::Byte: return row.Set(ByteColumn{c.offset}, static_cast<std::uint8_t>(value));
    default: return;
    }
}

// The fields of a comma-separated record, read in place one after the other (CsvFields.h).
class CsvFieldReader {
public:
    // Text fields are cut at whole characters under `chars`.
    CsvFieldReader(std::span<char> text, std::size_t& position, const CharRule& chars)
        : m_text(text), m_position(position), m_chars(chars)
    {
    }

    // The field as a number in 32 bits (a negative one in two's complement); none when empty.
    std::optional<std::int64_t> Number();
    // The field as a number of a column's type; none when empty or out of the type's range.
    std::optional<std::int64_t> NumberOf(ColumnRef column);
    // The field's text, at most `maximum` bytes.
    std::string Text(std::size_t maximum);
    void Skip(std::size_t count = 1);

    std::span<char> Buffer() const { return m_text; }
    std::size_t& Position() { return m_position; }

private:
    std::span<char> m_text;
    std::size_t& m_position;
    CharRule m_chars;
};

enum class FieldCoding : std::uint8_t {
    Decimal,        // `width` decimal digits, zero-padded; read as "%d" reads them
    HexDigit,       // one hexadecimal digit, lower case; read in either case
    HexDigitUpper,  // one hexadecimal digit, upper case
    Bcd,            // right-aligned in `width` packed-BCD digits
    BcdText,        // a digit text packed from the left, `width` digits
    RightAligned,   // a text right-aligned in `width` characters with '0' in front; read as it stands
    BlankDecimal,   // "%Nd": the value right-aligned in `width` characters with blanks in front
    BlankText,      // a text cut to `width` bytes, right-aligned with blanks; read without them
    Byte,           // the value's low byte
    Literal,        // the fixed text `literal`; read over
    Zeros,          // `width` zero bytes; read over
    CsvNumber,      // a comma-terminated decimal number
    CsvEmpty,       // `width` empty comma-terminated fields; read over
    Block,          // the fields of `block`, when the condition holds
    Custom,         // written and read by code
};

template <class Kind>
struct LayoutField {
    using Source = typename Kind::Source;
    using Target = typename Kind::Target;
    using Site = typename Kind::Site;

    FieldCoding coding = FieldCoding::Zeros;
    std::uint16_t width = 0;
    std::string_view name{};
    ColumnRef column{};
    // A value the kind computes rather than a column; `put` takes it back (none: read over).
    std::int64_t (*get)(const Source&) = nullptr;
    void (*put)(const Target&, std::int64_t) = nullptr;
    // Present only when it holds.
    bool (*when)(const Site&) = nullptr;
    // A comma-separated field written empty unless it holds; read whatever it holds.
    bool (*writtenWhen)(const Site&) = nullptr;
    bool writeOnly = false;
    // Read with fewer digits than written, in the same bytes; 0 reads what was written.
    std::uint8_t readWidth = 0;
    std::string_view literal{};
    std::span<const LayoutField> block{};
    // A block whose last `cut` characters the fields after it write over.
    std::uint16_t cut = 0;
    // A Custom field's two directions (a comma-separated layout's reader is `readCsv`).
    void (*write)(const Source&, RecordFields&) = nullptr;
    void (*read)(const Target&, RecordReader&) = nullptr;
    void (*readCsv)(const Target&, CsvFieldReader&) = nullptr;

    constexpr LayoutField When(bool (*condition)(const Site&)) const
    {
        LayoutField field = *this;
        field.when = condition;
        return field;
    }
    constexpr LayoutField WrittenWhen(bool (*condition)(const Site&)) const
    {
        LayoutField field = *this;
        field.writtenWhen = condition;
        return field;
    }
    // The block's last `count` characters are written over by what follows; a reader reads the block
    // only as far as it stands.
    constexpr LayoutField CutBy(std::size_t count) const
    {
        LayoutField field = *this;
        field.cut = static_cast<std::uint16_t>(count);
        return field;
    }
    // A column's field whose value goes out changed; the reader stores what it reads in the column.
    constexpr LayoutField WrittenAs(std::int64_t (*value)(const Source&)) const
    {
        LayoutField field = *this;
        field.get = value;
        return field;
    }
    // A column's field whose value read back goes to `value` rather than straight into the column.
    constexpr LayoutField ReadBy(void (*value)(const Target&, std::int64_t)) const
    {
        LayoutField field = *this;
        field.put = value;
        return field;
    }
    // Read back as `digits` digits of the same bytes (a packed field whose top digit the scale uses
    // otherwise).
    constexpr LayoutField ReadAs(std::size_t digits) const
    {
        LayoutField field = *this;
        field.readWidth = static_cast<std::uint8_t>(digits);
        return field;
    }
    // Written only: the reader passes over it, its value coming back elsewhere or not at all.
    constexpr LayoutField WriteOnly() const
    {
        LayoutField field = *this;
        field.writeOnly = true;
        return field;
    }
};

// The factories of a kind's fields: a column's field takes its name from the kind; a computed one is
// named in the table.
template <class Kind>
struct LayoutFields {
    using Field = LayoutField<Kind>;
    using Getter = std::int64_t (*)(const typename Kind::Source&);
    using Putter = void (*)(const typename Kind::Target&, std::int64_t);

    static constexpr Field Of(FieldCoding coding, std::size_t width, ColumnRef column)
    {
        Field field;
        field.coding = coding;
        field.width = static_cast<std::uint16_t>(width);
        field.name = Kind::ColumnName(column);
        field.column = column;
        return field;
    }
    static constexpr Field Of(FieldCoding coding, std::size_t width, std::string_view name, Getter get, Putter put)
    {
        Field field;
        field.coding = coding;
        field.width = static_cast<std::uint16_t>(width);
        field.name = name;
        field.get = get;
        field.put = put;
        return field;
    }

    static constexpr Field Decimal(std::size_t width, ColumnRef c) { return Of(FieldCoding::Decimal, width, c); }
    static constexpr Field Decimal(std::size_t width, std::string_view name, Getter get, Putter put = nullptr)
    {
        return Of(FieldCoding::Decimal, width, name, get, put);
    }
    static constexpr Field Bcd(std::size_t digits, ColumnRef c) { return Of(FieldCoding::Bcd, digits, c); }
    static constexpr Field Bcd(std::size_t digits, std::string_view name, Getter get, Putter put = nullptr)
    {
        return Of(FieldCoding::Bcd, digits, name, get, put);
    }
    static constexpr Field BcdText(std::size_t digits, ColumnRef c) { return Of(FieldCoding::BcdText, digits, c); }
    static constexpr Field RightAligned(std::size_t width, ColumnRef c)
    {
        return Of(FieldCoding::RightAligned, width, c);
    }
    static constexpr Field BlankDecimal(std::size_t width, ColumnRef c) { return Of(FieldCoding::BlankDecimal, width, c); }
    static constexpr Field BlankText(std::size_t width, ColumnRef c) { return Of(FieldCoding::BlankText, width, c); }
    static constexpr Field HexDigit(ColumnRef c) { return Of(FieldCoding::HexDigit, 1, c); }
    static constexpr Field HexDigitUpper(ColumnRef c) { return Of(FieldCoding::HexDigitUpper, 1, c); }
    static constexpr Field Byte(ColumnRef c) { return Of(FieldCoding::Byte, 1, c); }
    static constexpr Field Byte(std::string_view name, Getter get, Putter put = nullptr)
    {
        return Of(FieldCoding::Byte, 1, name, get, put);
    }
    static constexpr Field CsvNumber(ColumnRef c) { return Of(FieldCoding::CsvNumber, 0, c); }
    static constexpr Field CsvNumber(std::string_view name, Getter get, Putter put = nullptr)
    {
        return Of(FieldCoding::CsvNumber, 0, name, get, put);
    }
    static constexpr Field CsvEmpty(std::size_t count = 1)
    {
        Field field;
        field.coding = FieldCoding::CsvEmpty;
        field.width = static_cast<std::uint16_t>(count);
        return field;
    }
    static constexpr Field Zeros(std::size_t count)
    {
        Field field;
        field.coding = FieldCoding::Zeros;
        field.width = static_cast<std::uint16_t>(count);
        return field;
    }
    static constexpr Field Literal(std::string_view text)
    {
        Field field;
        field.coding = FieldCoding::Literal;
        field.literal = text;
        return field;
    }
    static constexpr Field Block(std::span<const Field> fields)
    {
        Field field;
        field.coding = FieldCoding::Block;
        field.block = fields;
        return field;
    }
    // A fixed-width layout's custom field of `width` characters.
    static constexpr Field Custom(std::size_t width, void (*write)(const typename Kind::Source&, RecordFields&),
                                  void (*read)(const typename Kind::Target&, RecordReader&))
    {
        Field field;
        field.coding = FieldCoding::Custom;
        field.width = static_cast<std::uint16_t>(width);
        field.write = write;
        field.read = read;
        return field;
    }
    static constexpr Field CsvCustom(void (*write)(const typename Kind::Source&, RecordFields&),
                                     void (*read)(const typename Kind::Target&, CsvFieldReader&))
    {
        Field field;
        field.coding = FieldCoding::Custom;
        field.write = write;
        field.readCsv = read;
        return field;
    }
};

// The characters that the fields of a fixed-width layout present at the site take.
template <class Kind>
std::size_t FixedLength(std::span<const LayoutField<Kind>> layout, const typename Kind::Site& site);

namespace layout_detail {

// The bytes a fixed-width field takes.
template <class Kind>
std::size_t FixedSize(const LayoutField<Kind>& f, const typename Kind::Site& site)
{
    switch (f.coding) {
    case FieldCoding::Block: return FixedLength<Kind>(f.block, site) - f.cut;
    case FieldCoding::Bcd:
    case FieldCoding::BcdText: return BcdSize(f.width);
    case FieldCoding::HexDigit:
    case FieldCoding::HexDigitUpper:
    case FieldCoding::Byte: return 1;
    case FieldCoding::Literal: return f.literal.size();
    default: return f.width;
    }
}

template <class Kind>
void Store(const LayoutField<Kind>& f, const typename Kind::Target& target, std::optional<std::int64_t> value)
{
    if (!value) return;
    if (f.put)
        f.put(target, *value);
    else if (f.column.IsNumber())
        Kind::SetNumber(target, f.column, *value);
}

}  // namespace layout_detail

template <class Kind>
std::size_t FixedLength(std::span<const LayoutField<Kind>> layout, const typename Kind::Site& site)
{
    std::size_t length = 0;
    for (const LayoutField<Kind>& f : layout)
        if (!f.when || f.when(site)) length += layout_detail::FixedSize(f, site);
    return length;
}

namespace layout_detail {

// A function of a field (its condition, value or writer): one the compiled writer knows when the
// program is compiled, which it calls directly, so that the compiler inlines the small conditions and
// values instead of calling them through pointers; or, for the walk, the field's own pointer.
struct FromField {};

template <auto Known, class Function>
VARNEL_FORCE_INLINE inline bool HasFunction(Function fromField)
{
    if constexpr (std::is_same_v<std::remove_cvref_t<decltype(Known)>, FromField>)
        return fromField != nullptr;
    else
        return Known != nullptr;
}
template <auto Known, class Function, class... Arguments>
VARNEL_FORCE_INLINE inline decltype(auto) CallFunction(Function fromField, Arguments&&... arguments)
{
    if constexpr (std::is_same_v<std::remove_cvref_t<decltype(Known)>, FromField>)
        return fromField(std::forward<Arguments>(arguments)...);
    else
        return Known(std::forward<Arguments>(arguments)...);
}

// One field of a layout as the site has it, of the coding given; a block's fields are written by
// `writeBlock`. Both writers below share it: the walk of a table, which writes on the RecordFields,
// and the compiled writer, which writes through a FieldCursor and names each field's coding and
// functions when it is compiled, so that a field is compiled as its own coding only. The fields a
// cursor does not write itself are handed to its RecordFields.
template <FieldCoding Coding, auto When = FromField{}, auto WrittenWhen = FromField{}, auto Get = FromField{},
          auto Write = FromField{}, class Kind, class Out, class WriteBlock>
VARNEL_FORCE_INLINE inline void WriteFieldAs(const LayoutField<Kind>& f, const typename Kind::Site& site,
                                                const typename Kind::Source& source, Out& out, WriteBlock writeBlock)
{
    if (HasFunction<When>(f.when) && !CallFunction<When>(f.when, site)) return;
    if (HasFunction<WrittenWhen>(f.writtenWhen) && !CallFunction<WrittenWhen>(f.writtenWhen, site)) return out.CsvEmpty();
    [[maybe_unused]] const auto number = [&]() VARNEL_FORCE_INLINE {
        return HasFunction<Get>(f.get) ? CallFunction<Get>(f.get, source) : Kind::Number(source, f.column);
    };
    [[maybe_unused]] const auto text = [&]() VARNEL_FORCE_INLINE { return Kind::Text(source, f.column); };
    using C = FieldCoding;
    if constexpr (Coding == C::Decimal) return out.Decimal(f.name, number(), f.width);
    if constexpr (Coding == C::HexDigit || Coding == C::HexDigitUpper)
        return HandTo(out, [&](RecordFields& o) { o.HexDigit(f.name, number(), Coding == C::HexDigitUpper); });
    if constexpr (Coding == C::Bcd) return out.Bcd(f.name, number(), f.width);
    if constexpr (Coding == C::BcdText) return HandTo(out, [&](RecordFields& o) { o.BcdText(f.name, text(), f.width); });
    if constexpr (Coding == C::RightAligned)
        return HandTo(out, [&](RecordFields& o) { o.RightAligned(f.name, text(), f.width); });
    if constexpr (Coding == C::BlankDecimal)
        return HandTo(out, [&](RecordFields& o) { o.BlankPadded(f.name, number(), f.width); });
    if constexpr (Coding == C::BlankText) return HandTo(out, [&](RecordFields& o) { o.BlankAligned(f.name, text(), f.width); });
    if constexpr (Coding == C::Byte) return out.Byte(static_cast<std::uint8_t>(number()));
    if constexpr (Coding == C::Literal) return out.Text(f.literal);
    if constexpr (Coding == C::Zeros) return out.ZeroBytes(f.width);
    if constexpr (Coding == C::CsvNumber) return out.CsvNumber(number());
    if constexpr (Coding == C::CsvEmpty) return out.CsvEmpty(f.width);
    if constexpr (Coding == C::Block) {
        writeBlock();
        if (f.cut != 0)
            HandTo(out, [&](RecordFields& o) {
                if (o.Ok()) o.MoveBackTo(o.Position() - f.cut);
            });
        return;
    }
    if constexpr (Coding == C::Custom) return HandTo(out, [&](RecordFields& o) { CallFunction<Write>(f.write, source, o); });
}

// The same for a coding known only as the program runs.
template <class Kind, class Out, class WriteBlock>
void WriteField(const LayoutField<Kind>& f, const typename Kind::Site& site, const typename Kind::Source& source,
                Out& out, WriteBlock writeBlock)
{
    [&]<std::size_t... Codings>(std::index_sequence<Codings...>) {
        static_cast<void>(((f.coding == static_cast<FieldCoding>(Codings) &&
                            (WriteFieldAs<static_cast<FieldCoding>(Codings)>(f, site, source, out, writeBlock), true)) ||
                           ...));
    }(std::make_index_sequence<static_cast<std::size_t>(FieldCoding::Custom) + 1>{});
}

// The fields of the block reached from the layout through the fields at `Path` (the layout itself
// when the path is empty).
template <class Kind, const auto& Layout, std::size_t... Path>
constexpr std::span<const LayoutField<Kind>> FieldsAt()
{
    std::span<const LayoutField<Kind>> fields = Layout;
    ((fields = fields[Path].block), ...);
    return fields;
}

// A block is named by its path from the layout rather than by its address, which not every compiler
// takes as a template argument. A block's fields are written in line with the layout's, so that one
// cursor, which never leaves the layout's writer, serves them all.
template <class Kind, const auto& Layout, std::size_t... Path>
VARNEL_FORCE_INLINE inline void WriteCompiled(const typename Kind::Site& site, const typename Kind::Source& source,
                                                 FieldCursor& out)
{
    static constexpr std::span<const LayoutField<Kind>> kFields = FieldsAt<Kind, Layout, Path...>();
    [&]<std::size_t... I>(std::index_sequence<I...>) VARNEL_FORCE_INLINE {
        (WriteFieldAs<kFields[I].coding, kFields[I].when, kFields[I].writtenWhen, kFields[I].get, kFields[I].write>(
             kFields[I], site, source, out,
             [&]() VARNEL_FORCE_INLINE {
                 if constexpr (kFields[I].coding == FieldCoding::Block)
                     WriteCompiled<Kind, Layout, Path..., I>(site, source, out);
             }),
         ...);
    }(std::make_index_sequence<kFields.size()>{});
}

}  // namespace layout_detail

template <class Kind>
void WriteLayout(std::span<const LayoutField<Kind>> layout, const typename Kind::Source& source, RecordFields& out)
{
    const typename Kind::Site site = Kind::SiteOf(source);
    for (const LayoutField<Kind>& f : layout)
        layout_detail::WriteField(f, site, source, out, [&] { WriteLayout<Kind>(f.block, source, out); });
}

// The writer of a layout compiled with the program: what WriteLayout does for the table, without
// looking at the table for each record. The hot record builders take it.
template <class Kind, const auto& Layout>
void WriteCompiledLayout(const typename Kind::Source& source, RecordFields& out)
{
    FieldCursor cursor(out);
    layout_detail::WriteCompiled<Kind, Layout>(Kind::SiteOf(source), source, cursor);
}

// A layout table with its compiled writer, for the record forms chosen by site: the readers walk the
// table, the writers run the compiled code.
template <class Kind>
struct CompiledLayout {
    std::span<const LayoutField<Kind>> fields;
    void (*write)(const typename Kind::Source&, RecordFields&);
};

template <class Kind, const auto& Layout>
constexpr CompiledLayout<Kind> CompileLayout()
{
    return {Layout, WriteCompiledLayout<Kind, Layout>};
}

template <class Kind>
void ReadLayout(std::span<const LayoutField<Kind>> layout, const typename Kind::Target& target, RecordReader& in)
{
    const typename Kind::Site site = Kind::SiteOf(target);
    for (const LayoutField<Kind>& f : layout) {
        if (f.when && !f.when(site)) continue;
        const std::size_t width = f.readWidth != 0 ? f.readWidth : f.width;
        if (f.coding == FieldCoding::Block) {
            if (f.cut == 0) {
                ReadLayout<Kind>(f.block, target, in);
                continue;
            }
            const std::size_t length = layout_detail::FixedSize(f, site);
            RecordReader window = in.Window(length);
            ReadLayout<Kind>(f.block, target, window);
            in.Skip(length);
            continue;
        }
        if (f.coding == FieldCoding::Custom) {
            f.read(target, in);
            continue;
        }
        if (f.writeOnly || (!f.put && !f.column.IsNumber() && f.column.type != ColumnRef::Type::Text)) {
            in.Skip(layout_detail::FixedSize(f, site));
            continue;
        }
        switch (f.coding) {
        case FieldCoding::Decimal:
        case FieldCoding::BlankDecimal: layout_detail::Store(f, target, in.Decimal(width)); break;
        case FieldCoding::HexDigit:
        case FieldCoding::HexDigitUpper: layout_detail::Store(f, target, in.HexDigit()); break;
        case FieldCoding::Bcd: {
            const std::optional<std::uint32_t> value = in.Bcd(width);
            layout_detail::Store(f, target, value ? std::optional<std::int64_t>(*value) : std::nullopt);
            break;
        }
        case FieldCoding::Byte: {
            const std::optional<std::uint8_t> value = in.Byte();
            layout_detail::Store(f, target, value ? std::optional<std::int64_t>(*value) : std::nullopt);
            break;
        }
        case FieldCoding::BcdText:
            if (const std::optional<std::string> text = in.BcdText(f.width)) Kind::SetText(target, f.column, *text);
            break;
        case FieldCoding::RightAligned:
            if (const std::string_view text = in.Text(f.width); !text.empty()) Kind::SetText(target, f.column, text);
            break;
        case FieldCoding::BlankText: {
            const std::string_view text = in.Text(f.width);
            if (text.size() == f.width) Kind::SetText(target, f.column, text.substr(std::min(text.find_first_not_of(' '), text.size())));
            break;
        }
        default: in.Skip(layout_detail::FixedSize(f, site)); break;
        }
    }
}

template <class Kind>
void ReadCsvLayout(std::span<const LayoutField<Kind>> layout, const typename Kind::Target& target, CsvFieldReader& in)
{
    const typename Kind::Site site = Kind::SiteOf(target);
    for (const LayoutField<Kind>& f : layout) {
        if (f.when && !f.when(site)) continue;
        switch (f.coding) {
        case FieldCoding::Block: ReadCsvLayout<Kind>(f.block, target, in); break;
        case FieldCoding::Custom: f.readCsv(target, in); break;
        case FieldCoding::CsvEmpty: in.Skip(f.width); break;
        default:
            if (f.writeOnly || (!f.put && !f.column.IsNumber()))
                in.Skip();
            else
                layout_detail::Store(f, target, f.put ? in.Number() : in.NumberOf(f.column));
            break;
        }
    }
}

}  // namespace varnel
