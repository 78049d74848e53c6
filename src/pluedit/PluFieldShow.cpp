/*
 * Describes how each PLU field is shown in the edit form and which parts of the row it reads.
 * MakePluFieldShow finds the field's column in the fixed PLU column table, picks the display kind,
 * copies width, decimals and range from the definition, and marks the 8-byte row words the column
 * covers. PluShownRow::TakeChanged keeps a copy of the row's fixed bytes and returns the words
 * that changed since its last call, so a caller can redraw only the fields whose words it watches.
 */
#include "pluedit/PluFieldShow.h"

#include "db/plu/PluFieldAccess.h"
#include "db/plu/PluFieldNumbers.h"
#include "db/plu/PluLayout.h"
#include "db/site/LabProp.h"
#include "db/store/ColumnLayout.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstring>

namespace varnel {

namespace {

using Kind = PluFieldShow::Kind;
using namespace plufield;

// The field's column in the row and whether it holds a number; none for a field without a column.
struct FoundColumn {
    const ColumnDef* column = nullptr;
    bool numeric = false;
};

FoundColumn FindColumn(std::uint16_t fieldNo)
{
    for (const ColumnDef& column : kPluColumns) {
        // The key column holds the row's number rather than a field value, so it is passed over.
        // The first other column with the field number wins.
        if (column.fieldNo != fieldNo || column.offset == DBFieldDef::kKeyOffset) continue;
        return {&column, column.daoType == DaoByte || column.daoType == DaoShort || column.daoType == DaoLong};
    }
    return {};
}

Kind KindOf(std::uint16_t fieldNo, const FoundColumn& found)
{
    switch (fieldNo) {
    case kRegCode: return Kind::RegCode;
    case kPosCode: return Kind::PosCode;
    case kPackType: return Kind::PackType;
    case kPackTime: return Kind::PackTime;
    case kExpiryTime: return Kind::ExpiryTime;
    case kUnitPrice: return Kind::UnitPrice;
    case kMarkdownPrice: return Kind::MarkdownPrice;
    default: break;
    }
    // Other texts show nothing; a field without a column shows 0.
    return found.column != nullptr && !found.numeric ? Kind::Blank : Kind::Number;
}

// "h:mm" from hhmm.
std::string FormatTime(std::int32_t value)
{
    char text[32];
    char* out = std::to_chars(text, text + 12, value / 100).ptr;  // an int32's hours take at most 9
    const std::int32_t minutes = value % 100;
    *out++ = ':';
    // Minutes are padded to two digits: 905 gives "9:05" and 1230 gives "12:30".
    if (minutes < 10) *out++ = '0';
    out = std::to_chars(out, text + sizeof text, minutes).ptr;
    return std::string(text, out);
}

}  // namespace

void PluShownText::MakeNumber(std::int32_t v, std::uint16_t d, bool t, char point)
{
    if (t) {
        text = FormatTime(v);
    } else {
        std::array<char, kFixedPointRoom> made;  // written before it is read
        text.assign(made.data(), WriteFixedPoint(made, d, point, v));
    }
    value = v;
    decimals = d;
    time = t;
    number = true;
}

PluFieldShow MakePluFieldShow(const CLabProp& definition, char separator)
{
    const FoundColumn found = FindColumn(definition.m_fieldNo);
    PluFieldShow show;
    show.kind = KindOf(definition.m_fieldNo, found);
    // With no separator, or with '/', the decimal point shows as '.'; a ',' separator shows as
    // ','.
    show.point = separator != '\0' && separator != '/' ? separator : '.';
    // A definition whose max is below its min has no range; equal ends still count as a range.
    show.clamped = definition.m_max >= definition.m_min;
    show.fieldNo = definition.m_fieldNo;
    show.decimals = definition.m_decimals;
    show.width = definition.m_width;
    show.min = definition.m_min;
    show.max = definition.m_max;
    if (found.numeric) {
        show.offset = found.column->offset;
        show.bytes = found.column->daoType == DaoByte ? 1 : found.column->daoType == DaoShort ? 2 : 4;
    }
    if (found.column != nullptr) show.rowWords = RowWordsOf(found.column->offset, found.column->size);
    return show;
}

std::uint64_t RowWordsOf(std::size_t offset, std::size_t size)
{
    constexpr std::size_t kWords = 64;
    if (size == 0) return 0;
    // Each bit stands for one 8-byte word of the row, and words past 63 fold into bit 63. For
    // example, offset 12 and size 6 span bytes 12..17, which are words 1 and 2, so the result is
    // 6.
    const std::size_t first = std::min(offset / 8, kWords - 1);
    const std::size_t last = std::min((offset + size - 1) / 8, kWords - 1);
    std::uint64_t words = 0;
    for (std::size_t word = first; word <= last; ++word) words |= std::uint64_t{1} << word;
    return words;
}

std::uint64_t PluShownRow::TakeChanged(std::span<const std::uint8_t> row, const PriceDecimalRules& rules,
                                       std::uint64_t watched)
{
    std::array<std::uint8_t, kBytes> padded;  // a row shorter than the fixed fields (none is)
    const std::uint8_t* bytes = row.data();
    // Zero-padding keeps the word reads below inside the fixed part.
    if (row.size() < kBytes) {
        std::fill(std::copy(row.begin(), row.end(), padded.begin()), padded.end(), std::uint8_t{0});
        bytes = padded.data();
    }
    // The stored copy is only comparable under the same price decimal rules. The first call, or a
    // call with new rules, takes the whole row and reports every word as changed.
    const bool kept = m_kept && rules == m_rules;
    m_kept = true;
    m_rules = rules;
    if (!kept) {
        std::copy_n(bytes, kBytes, m_row.begin());
        return ~std::uint64_t{0};
    }
    std::uint64_t changed = 0;
    // Only watched words inside the fixed part are visited, lowest bit first. Each changed word is
    // written into the copy, so the next call compares against it.
    for (std::uint64_t left = watched & ((std::uint64_t{1} << (kBytes / 8)) - 1); left != 0; left &= left - 1) {
        const auto word = static_cast<std::size_t>(std::countr_zero(left));
        std::uint64_t now = 0;
        std::uint64_t before = 0;
        std::memcpy(&now, bytes + word * 8, sizeof now);
        std::memcpy(&before, m_row.data() + word * 8, sizeof before);
        if (now == before) continue;
        changed |= std::uint64_t{1} << word;
        std::memcpy(m_row.data() + word * 8, &now, sizeof now);
    }
    return changed;
}

}  // namespace varnel
