/*
 * Builds and reads the scale records of label batches, whose rows hold a name and up to kLinesMax
 * PLU and quantity lines. EncodeRecord picks a 12-byte slot arrangement by the scale's family.
 * WriteSlots then lays out one slot per line and zero-fills the unused slots. EncodeKeyRecord
 * builds the matching key record. DecodeRecordType6or8 reads the slots back in the left-aligned
 * arrangement and hands the lines to StoreReceivedRow, and BindColumns maps the same row to
 * database columns.
 */
#include "scaledata/LabelBatchTb.h"

#include "db/records/RecordLayout.h"
#include "db/text/Bcd.h"
#include "platform/TextFormat.h"
#include "scaledata/ComputedRecordKind.h"
#include "scaledata/MessageEncoding.h"
#include "scaledata/ReceivedRows.h"

#include <string>
#include <utility>

namespace varnel {
namespace {

// Families 6 and 8 use the binary code with the short header, and families 10 and 12 use the
// comma-separated code with the long header. The key codes are the key records of each.
constexpr std::uint16_t kBatchBinaryCode = 40;
constexpr std::uint16_t kBatchCsvCode = 1025;
constexpr std::uint16_t kBatchBinaryKeyCode = 10;
constexpr std::uint16_t kBatchCsvKeyCode = 25;
// Each batch line takes 12 bytes in every arrangement, so a record body is always kLinesMax slots
// long.
constexpr std::size_t kSlotSize = 12;
constexpr std::size_t kSlotsSize = CLabelBatchRec::kLinesMax * kSlotSize;
constexpr std::size_t kDigitsMax = 8;

// Right writes BCD numbers with digit-count words, Left writes digits from the left of the field
// with a count byte, and Mixed adds literal bytes between the numbers.
enum class SlotForm : std::uint8_t { Right, Left, Mixed };

struct BatchLineKind : ComputedRecordKind<BatchLine, BatchLine> {
    struct Site {};
    static Site SiteOf(const BatchLine&) { return {}; }
};

using BatchFields = LayoutFields<BatchLineKind>;
using BatchField = LayoutField<BatchLineKind>;

std::int64_t Plu(const BatchLine& line) { return line.plu; }
std::int64_t Quantity(const BatchLine& line) { return line.quantity; }
// Number of decimal digits: 0 gives 1 and 4096 gives 4.
std::size_t DigitCount(std::uint32_t value) { return std::to_string(value).size(); }

template <std::int64_t (*Value)(const BatchLine&)>
void WriteDigitCount(const BatchLine& line, RecordFields& f)
{
    const auto count = static_cast<std::uint8_t>(DigitCount(static_cast<std::uint32_t>(Value(line))));
    f.Byte(count);
    f.Byte(0);
}
template <std::int64_t (*Value)(const BatchLine&)>
std::int64_t CountOf(const BatchLine& line)
{
    return static_cast<std::int64_t>(DigitCount(static_cast<std::uint32_t>(Value(line))));
}

// The value's digits from the left of 8 BCD digits, an odd count led by a 0, zeros after them.
template <std::int64_t (*Value)(const BatchLine&)>
void WriteLeftDigits(const BatchLine& line, RecordFields& f)
{
    std::string digits = std::to_string(Value(line));
    // Example: PLU 123 gives "123", which becomes "0123" and then "01230000". A 9-digit value
    // becomes 10 digits and refuses the field by name.
    if (digits.size() % 2 != 0) digits.insert(0, "0");
    if (digits.size() > kDigitsMax) return f.Refuse(Value == Plu ? "PluNo" : "Quantity");
    digits.resize(kDigitsMax, '0');
    f.BcdText(Value == Plu ? "PluNo" : "Quantity", digits, kDigitsMax);
}

// Right: a 4-byte BCD PLU, a 2-byte count word, a 4-byte BCD quantity and its count word, 12 bytes
// in all.
constexpr BatchField kRightSlot[] = {
    BatchFields::Bcd(8, "PluNo", Plu),
    BatchFields::Custom(2, WriteDigitCount<Plu>, nullptr),
    BatchFields::Bcd(8, "Quantity", Quantity),
    BatchFields::Custom(2, WriteDigitCount<Quantity>, nullptr),
};
// Left: 4 bytes of left-aligned digits, a 0 byte and the digit count, once for the PLU and once
// for the quantity. DecodeRecordType6or8 reads this arrangement.
constexpr BatchField kLeftSlot[] = {
    BatchFields::Custom(4, WriteLeftDigits<Plu>, nullptr),
    BatchFields::Zeros(1),
    BatchFields::Byte("PluNo", CountOf<Plu>),
    BatchFields::Custom(4, WriteLeftDigits<Quantity>, nullptr),
    BatchFields::Zeros(1),
    BatchFields::Byte("Quantity", CountOf<Quantity>),
};
// Mixed: the 8-digit PLU, two literal bytes, a 4-digit quantity, three zeros and a closing literal
// byte, which also makes 12 bytes.
constexpr BatchField kMixedSlot[] = {
    BatchFields::Bcd(8, "PluNo", Plu),
    BatchFields::Literal(std::string_view("\x00\x08", 2)),
    BatchFields::Bcd(4, "Quantity", Quantity),
    BatchFields::Zeros(3),
    BatchFields::Literal("\x04"),
};

std::span<const BatchField> SlotOf(SlotForm form)
{
    switch (form) {
    case SlotForm::Right: return kRightSlot;
    case SlotForm::Left: return kLeftSlot;
    case SlotForm::Mixed: return kMixedSlot;
    }
    return {};
}

void WriteSlots(SlotForm form, const CLabelBatchRec& row, RecordFields& f)
{
    const std::vector<BatchLine> lines = row.GetLines();
    for (const BatchLine& line : lines) WriteLayout<BatchLineKind>(SlotOf(form), line, f);
    // Padding keeps the body at kSlotsSize bytes. The zero PLU of a padded slot is what ends the
    // lines when a record is read back.
    f.ZeroBytes((CLabelBatchRec::kLinesMax - lines.size()) * kSlotSize);
}

// A value of the left-aligned form: the first `count` digits (rounded up to even) of its 8.
std::uint32_t ReadLeftDigits(std::span<const std::uint8_t> bcd, std::uint8_t count)
{
    // A count of 3 uses 4 digits, since the writer led the odd count with a 0: "01230000" gives
    // "0123", which is 123. Counts above 8 are capped at 8.
    const std::size_t used = std::min<std::size_t>(count + count % 2, kDigitsMax);
    const std::string digits = UnpackBcdDigits(bcd, kDigitsMax).substr(0, used);
    std::uint32_t value = 0;
    for (const char digit : digits) {
        // Stops at the first character that is not a digit, and before a step that could pass 32
        // bits, keeping the digits read so far.
        if (digit < '0' || digit > '9' || value > (0xFFFFFFFFu - 9) / 10) break;
        value = value * 10 + static_cast<std::uint32_t>(digit - '0');
    }
    return value;
}

}  // namespace

CLabelBatchRec* CLabelBatchTb::FindBatch(std::uint32_t number) const
{
    // Null when no record has the number or when the record is not a batch row.
    return dynamic_cast<CLabelBatchRec*>(FindRecord(number));
}

std::unique_ptr<CDBRecord> CLabelBatchTb::CreateRecord(std::size_t size) { return MakeRowUpTo<CLabelBatchRec>(size); }

void CLabelBatchTb::BindColumns()
{
    AddField("Batch_No", DaoLong, 4, DBFieldDef::kKeyOffset, 0);
    AddField("Name", DaoText, CLabelBatchRec::kNameSize, 0, 0);
    for (std::size_t i = 0; i < CLabelBatchRec::kLinesMax; ++i) {
        // Line i starts after the name, at kNameSize + i * kLineSize. Its PLU is the 4-byte long
        // there and its quantity is the one 4 bytes on.
        const auto offset = static_cast<std::uint16_t>(CLabelBatchRec::kNameSize + i * CLabelBatchRec::kLineSize);
        AddField(FormatText("PluNo%d", static_cast<int>(i)), DaoLong, 4, offset, 0);
        AddField(FormatText("Quantity%d", static_cast<int>(i)), DaoLong, 4, static_cast<std::uint16_t>(offset + 4), 0);
    }
}

bool CLabelBatchTb::EncodeRecord(const BuildLock&, const CLinkScaleSettings& scale, const CDBRecord& record,
                                 ScaleRecordOut& out)
{
    ClearScaleRecordOut(out);
    const auto* row = dynamic_cast<const CLabelBatchRec*>(&record);
    if (!row) return false;
    switch (GetRoles().FamilyOf(scale)) {
    case 6:
    case 8:
        return BuildScaleRecord(out, HeaderKind::Short, kBatchBinaryCode,
                                [row](RecordFields& f) { WriteSlots(SlotForm::Right, *row, f); });
    case 10:
        return BuildScaleRecord(out, HeaderKind::Long, kBatchCsvCode,
                                [row](RecordFields& f) { WriteSlots(SlotForm::Left, *row, f); });
    case 12:
        return BuildScaleRecord(out, HeaderKind::Long, kBatchCsvCode,
                                [row](RecordFields& f) { WriteSlots(SlotForm::Mixed, *row, f); });
    default: return false;
    }
}

bool CLabelBatchTb::EncodeKeyRecord(const BuildLock&, const CLinkScaleSettings& scale, std::uint32_t key,
                                    ScaleRecordOut& out)
{
    ClearScaleRecordOut(out);
    switch (GetRoles().FamilyOf(scale)) {
    case 6:
    // Families 6 and 8 send a headerless key record with an empty body, so the key number is not
    // written there. Families 10 and 12 write it as "<number>,".
    case 8: return BuildScaleRecord(out, HeaderKind::None, kBatchBinaryKeyCode, [](RecordFields&) {});
    case 10:
    case 12: return EncodeCsvKeyRecord(key, kBatchCsvKeyCode, out);
    default: return false;
    }
}

bool CLabelBatchTb::DecodeRecordType6or8(const CLinkScaleSettings&, std::span<const std::uint8_t> data)
{
    // The body must hold all kLinesMax slots; a shorter one is refused before anything is stored.
    if (data.size() < kSlotsSize) return false;
    std::vector<BatchLine> lines;
    for (std::size_t slot = 0; slot < CLabelBatchRec::kLinesMax; ++slot) {
        const std::span<const std::uint8_t> bytes = data.subspan(slot * kSlotSize, kSlotSize);
        const BatchLine line{ReadLeftDigits(bytes.first(4), bytes[5]), ReadLeftDigits(bytes.subspan(6, 4), bytes[11])};
        // A PLU of 0 marks the first padded slot, so the lines end there.
        if (line.plu == 0) break;
        lines.push_back(line);
    }
    return StoreReceivedRow(*this, kReceivedBatch, [&lines](CDBRecord& record) -> std::uint16_t {
        auto& row = dynamic_cast<CLabelBatchRec&>(record);
        // The row gets the lines read, and the size returned is the one its data is stored with.
        row.SetLines(lines);
        return row.CalcDataSize();
    });
}

}  // namespace varnel
