/*
 * Lays out a numbered message and its text in each record form used by scales, the file link and
 * Data Save, and reads them back. Each form is a table of fields. Fields marked When apply only
 * where their predicate holds for the record's site, so one table covers several number widths and
 * slot tags. WriteMessageRecord runs the form's table through WriteLayout, and ReadMessageRecord
 * runs it through ReadLayout or a CSV reader. The custom fields turn the escape-coded text into
 * the scale's character set or line coding, bounded by the text limit, and back.
 */
#include "scaledata/MessageRecords.h"

#include "db/records/RecordLayout.h"
#include "db/records/ScaleRecordOut.h"
#include "db/text/LineText.h"
#include "db/text/RecordReader.h"
#include "db/text/ScaleCharset.h"
#include "scaledata/ComputedRecordKind.h"
#include "scaledata/QuotedFields.h"

#include <algorithm>
#include <vector>

namespace varnel {
namespace {

// SiteOf gives the layout the site of the source or target, which the When predicates test.
struct MessageRecordKind : ComputedRecordKind<MessageRecordSource, MessageRecordTarget> {
    using Site = MessageRecordSite;

    static Site SiteOf(const Source& s) { return s.site; }
    static Site SiteOf(const Target& t) { return t.site; }
};

using MessageFields = LayoutFields<MessageRecordKind>;
using MessageField = LayoutField<MessageRecordKind>;

std::int64_t Code(const MessageRecordSource& s) { return s.code; }
std::int64_t Number(const MessageRecordSource& s) { return s.number; }
void PutNumber(const MessageRecordTarget& t, std::int64_t value)
{
    // A value outside 0 to 0xFFFFFFFF leaves the number empty, so the read counts as failed.
    if (value >= 0 && value <= 0xFFFFFFFF) t.number = static_cast<std::uint32_t>(value);
}

// Each table lists one number field per width, and only the one matching the site's numberDigits
// applies; 4, for example, selects the 4-digit field.
template <std::uint8_t Digits>
bool HasDigits(const MessageRecordSite& s)
{
    return s.numberDigits == Digits;
}
// With slot tags on, slot 2 is tagged "01" and every other slot "02".
bool TagsSlot02(const MessageRecordSite& s) { return s.slotTag && s.slot != 2; }
bool TagsSlot01(const MessageRecordSite& s) { return s.slotTag && s.slot == 2; }
// Family 7's 6- and 2-digit numbers are followed by a 0 byte.
bool PadsNumber(const MessageRecordSite& s) { return s.family == 7 && s.numberDigits != 4; }

std::span<char> CharsOf(std::span<std::uint8_t> bytes) { return {reinterpret_cast<char*>(bytes.data()), bytes.size()}; }
std::string_view TextOf(std::span<const std::uint8_t> bytes)
{
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// The text in the scale's character set, then its 0 byte.
void WriteCharsetText(const MessageRecordSource& s, RecordFields& f)
{
    const std::span<std::uint8_t> rest = f.Rest();
    // With no room left, only the 0 byte is attempted. Otherwise at most textLimit + 1 bytes are
    // converted and the writer moves past them.
    if (rest.empty()) return f.ZeroBytes(1);
    const std::size_t length = ConvertTextToScaleCharset(s.site.text, s.scale, s.text, CharsOf(rest).first(std::min(rest.size(), s.textLimit + 1)));
    f.Advance(length);
    f.ZeroBytes(1);
}
void ReadCharsetText(const MessageRecordTarget& t, RecordReader& r)
{
    // The buffer is one byte over the limit, and the text kept is the length the conversion
    // returns.
    std::vector<char> text(t.textLimit + 1);
    const std::size_t length = ConvertTextFromScaleCharset(t.site.text, t.scale, text, RecordText(r.Rest()));
    t.text.assign(text.data(), length);
}

// The three writers differ only in the two flags they pass to WriteLineTextField.
void WriteLineTextHostOrder(const MessageRecordSource& s, RecordFields& f)
{
    WriteLineTextField(s.site.text, f, s.text, s.site.family, false, false, s.textLimit);
}
void WriteLineTextBigEndian(const MessageRecordSource& s, RecordFields& f)
{
    WriteLineTextField(s.site.text, f, s.text, s.site.family, s.site.family == 7, true, s.textLimit);
}
void WriteLineTextAllEffects(const MessageRecordSource& s, RecordFields& f)
{
    WriteLineTextField(s.site.text, f, s.text, s.site.family, true, false, s.textLimit);
}
// The line-coded text from the position to the record's end.
void ReadLineTextToEnd(const MessageRecordTarget& t, RecordReader& r)
{
    std::vector<char> text(t.textLimit + 1);
    LineTextToEscapeText(t.site.text, text, TextOf(r.Rest()));
    t.text = text.data();
}
// After the length word, which the reader passes over.
void ReadLineTextAfterLength(const MessageRecordTarget& t, RecordReader& r)
{
    // The number is already read; clearing it makes a record cut short count as unread.
    r.Skip(2);
    if (!r.Ok()) {
        t.number.reset();  // shorter than its number and length fields
        return;
    }
    ReadLineTextToEnd(t, r);
}
// Data Save's text: its length word taken as stored, cut to the record.
void ReadCountedLineText(const MessageRecordTarget& t, RecordReader& r)
{
    const std::optional<std::uint8_t> low = r.Byte();
    const std::optional<std::uint8_t> high = r.Byte();
    if (!low || !high) {
        t.number.reset();
        return;
    }
    const std::span<const std::uint8_t> rest = r.Rest();
    // The length word comes low byte first: 0x05, 0x01 gives 261, which is then cut to the bytes
    // left in the record.
    const std::size_t length = std::min<std::size_t>(static_cast<std::size_t>(*high << 8 | *low), rest.size());
    std::vector<char> text(t.textLimit + 1);
    LineTextToEscapeText(t.site.text, text, TextOf(rest.first(length)));
    t.text = text.data();
}
void WriteLineTextToEnd(const MessageRecordSource& s, RecordFields& f)
{
    const std::span<std::uint8_t> rest = f.Rest();
    // Room is the limit plus 2 when the rest holds that much, else the whole rest: a rest of 100
    // with limit 40 gives 42, and a rest of 30 gives 30.
    const std::size_t room = rest.size() < 2 || s.textLimit > rest.size() - 2 ? rest.size() : s.textLimit + 2;
    f.Advance(EscapeTextToLineText(s.site.text, CharsOf(rest).first(room), s.text));
}

// The line-coded text in a field of the limit's width, after its length.
void WritePaddedLineText(const MessageRecordSource& s, RecordFields& f)
{
    std::vector<char> text(s.textLimit + 2);
    // The length is capped at the limit and written low byte first, then exactly textLimit bytes
    // of the buffer follow, so the field's width does not depend on the text. With limit 100 and
    // 30 bytes of text, this gives 0x1E 0x00 and then 100 bytes.
    const std::size_t length = std::min(EscapeTextToLineTextForType(s.site.text, s.site.family, text, s.text), s.textLimit);
    f.Byte(static_cast<std::uint8_t>(length & 0xFF));
    f.Byte(static_cast<std::uint8_t>(length >> 8));
    f.Text(std::string_view(text.data(), s.textLimit));
}

void WriteQuotedText(const MessageRecordSource& s, RecordFields& f)
{
    WriteQuotedField(s.site.text, s.scale, s.text, f, s.textLimit);
}
void ReadQuotedText(const MessageRecordTarget& t, CsvFieldReader& r)
{
    t.text = ReadQuotedField(t.site.text, t.scale, t.textLimit, r);
}

// Text form: the record code (written but not read back), an optional slot tag, the number in the
// site's decimal width, then the text in the scale's character set ending in 0.
constexpr MessageField kTextRecord[] = {
    MessageFields::Decimal(2, "record code", Code).WriteOnly(),
    MessageFields::Literal("02").When(TagsSlot02),
    MessageFields::Literal("01").When(TagsSlot01),
    MessageFields::Decimal(2, "message number", Number, PutNumber).When(HasDigits<2>),
    MessageFields::Decimal(4, "message number", Number, PutNumber).When(HasDigits<4>),
    MessageFields::Decimal(6, "message number", Number, PutNumber).When(HasDigits<6>),
    MessageFields::Custom(0, WriteCharsetText, ReadCharsetText),
};

constexpr MessageField kBinaryRecord[] = {
    MessageFields::Bcd(8, "message number", Number, PutNumber),
    MessageFields::Custom(0, WriteLineTextHostOrder, ReadLineTextAfterLength),
};

constexpr MessageField kCsvRecord[] = {
    MessageFields::CsvNumber("message number", Number, PutNumber),
    MessageFields::CsvCustom(WriteQuotedText, ReadQuotedText),
};

// File form: a BCD number of the site's width, a 0 pad byte in family 7 for widths other than 4,
// then the text.
constexpr MessageField kFileRecord[] = {
    MessageFields::Bcd(8, "message number", Number, PutNumber).When(HasDigits<8>),
    MessageFields::Bcd(6, "message number", Number, PutNumber).When(HasDigits<6>),
    MessageFields::Bcd(4, "message number", Number, PutNumber).When(HasDigits<4>),
    MessageFields::Bcd(2, "message number", Number, PutNumber).When(HasDigits<2>),
    MessageFields::Zeros(1).When(PadsNumber),
    MessageFields::Custom(0, WriteLineTextBigEndian, ReadLineTextAfterLength),
};

// With 4 digits the text is counted by a length word; with 2 digits it runs to the record's end.
constexpr MessageField kDataSaveRecord[] = {
    MessageFields::Bcd(4, "message number", Number, PutNumber).When(HasDigits<4>),
    MessageFields::Custom(0, WriteLineTextAllEffects, ReadCountedLineText).When(HasDigits<4>),
    MessageFields::Bcd(2, "message number", Number, PutNumber).When(HasDigits<2>),
    MessageFields::Custom(0, WriteLineTextToEnd, ReadLineTextToEnd).When(HasDigits<2>),
};

constexpr MessageField kPopBinaryRecord[] = {
    MessageFields::Bcd(2, "message number", Number, PutNumber),
    MessageFields::Custom(0, WritePaddedLineText, ReadCountedLineText),
};

std::span<const MessageField> LayoutOf(MessageForm form)
{
    switch (form) {
    case MessageForm::Text: return kTextRecord;
    case MessageForm::Binary: return kBinaryRecord;
    case MessageForm::Csv: return kCsvRecord;
    case MessageForm::File: return kFileRecord;
    case MessageForm::PopBinary: return kPopBinaryRecord;
    // DataSave, and any value outside the enum, gets the Data Save table.
    case MessageForm::DataSave: break;
    }
    return kDataSaveRecord;
}

}  // namespace

void WriteMessageRecord(MessageForm form, const MessageRecordSource& source, RecordFields& out)
{
    WriteLayout<MessageRecordKind>(LayoutOf(form), source, out);
}

bool ReadMessageRecord(MessageForm form, const MessageRecordTarget& target, std::span<const std::uint8_t> record)
{
    // Reset first, so a record from which no number is read returns false with empty text.
    target.number.reset();
    target.text.clear();
    if (form != MessageForm::Csv) {
        RecordReader reader(record);
        ReadLayout<MessageRecordKind>(LayoutOf(form), target, reader);
        return target.number.has_value();
    }
    // The CSV form stops at the first 0 byte. The copy gets its own terminator, which the reader's
    // span leaves out.
    std::vector<char> text(record.begin(), std::ranges::find(record, 0));
    text.push_back('\0');
    std::size_t position = 0;
    CsvFieldReader reader(std::span<char>(text).first(text.size() - 1), position, target.site.text.chars);
    ReadCsvLayout<MessageRecordKind>(kCsvRecord, target, reader);
    return target.number.has_value();
}

}  // namespace varnel
