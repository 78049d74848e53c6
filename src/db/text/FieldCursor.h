// A RecordFields' position held in the writer's own variables while a compiled layout writes a run of
// fields. A record's bytes may alias any object, so every field written through a RecordFields
// reloads its position, its end and its buffer after the bytes before it; a cursor that lives in one
// function and is never passed on keeps them in registers. The common fields (one-digit and short
// comma-separated numbers, empty fields, fixed-width decimal and BCD numbers, bytes) are written
// here; any other field, any failure and any write near the buffer's end is handed to the
// RecordFields itself, with the position given back first and taken up again after, so that the
// bytes, refusals and traces are exactly the ones the RecordFields makes.
#pragma once

#include "db/text/RecordFields.h"
#include "db/text/ForceInline.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace varnel {

class FieldCursor {
public:
    VARNEL_FORCE_INLINE explicit FieldCursor(RecordFields& fields)
        : m_fields(fields), m_start(fields.m_out.data())
    {
        TakeUp();
    }
    // Inline on every path, an exception's too: a call would take the cursor's address and so put it
    // back in memory.
    VARNEL_FORCE_INLINE ~FieldCursor() { GiveBack(); }
    FieldCursor(const FieldCursor&) = delete;
    FieldCursor& operator=(const FieldCursor&) = delete;

    VARNEL_FORCE_INLINE void CsvNumber(std::int64_t value)
    {
        const auto magnitude = static_cast<std::uint64_t>(value);
        if (magnitude <= 9 && HasRoom(2)) [[likely]] {
            m_at[0] = static_cast<std::uint8_t>('0' + magnitude);
            m_at[1] = ',';
            m_at += 2;
            return;
        }
        if (magnitude < kCsvWordDigitsEnd && HasRoom(kCsvWordRoom)) [[likely]] {
            m_at = PutCsvWordDigits(m_at, static_cast<std::uint32_t>(magnitude));
            return;
        }
        Hand([value](RecordFields& fields) { fields.CsvNumber(value); });
    }
    VARNEL_FORCE_INLINE void CsvEmpty(std::size_t count = 1)
    {
        if (!HasRoom(count)) [[unlikely]]
            return Hand([count](RecordFields& fields) { fields.CsvEmpty(count); });
        m_at = std::fill_n(m_at, count, static_cast<std::uint8_t>(','));
    }
    VARNEL_FORCE_INLINE void Decimal(std::string_view field, std::int64_t value, std::size_t width)
    {
        if (!RecordFields::FitsWidth(value, width) || !HasRoom(width)) [[unlikely]]
            return Hand([=](RecordFields& fields) { fields.Decimal(field, value, width); });
        RecordFields::PutDigits(static_cast<std::uint64_t>(value), {m_at, width});
        m_at += width;
    }
    VARNEL_FORCE_INLINE void Bcd(std::string_view field, std::int64_t value, std::size_t digits)
    {
        const std::size_t size = BcdSize(digits);
        if (!RecordFields::FitsWidth(value, digits) || value > 0xFFFFFFFF || !HasRoom(size)) [[unlikely]]
            return Hand([=](RecordFields& fields) { fields.Bcd(field, value, digits); });
        static_cast<void>(PutBcdPairs({m_at, size}, static_cast<std::uint32_t>(value)));
        m_at += size;
    }
    VARNEL_FORCE_INLINE void Text(std::string_view text)
    {
        if (!HasRoom(text.size())) [[unlikely]]
            return Hand([text](RecordFields& fields) { fields.Text(text); });
        m_at = std::copy(text.begin(), text.end(), m_at);
    }
    VARNEL_FORCE_INLINE void ZeroBytes(std::size_t count)
    {
        if (!HasRoom(count)) [[unlikely]]
            return Hand([count](RecordFields& fields) { fields.ZeroBytes(count); });
        m_at = std::fill_n(m_at, count, std::uint8_t{0});
    }
    VARNEL_FORCE_INLINE void Byte(std::uint8_t byte)
    {
        if (!HasRoom(1)) [[unlikely]]
            return Hand([byte](RecordFields& fields) { fields.Byte(byte); });
        *m_at++ = byte;
    }

    // Any other write, on the RecordFields with the position as the cursor has it.
    template <class Write>
    VARNEL_FORCE_INLINE void Hand(Write write)
    {
        GiveBack();
        write(m_fields);
        TakeUp();
    }

private:
    // Whether the bytes before the end that writing here may reach hold `count`: none do once the
    // record has failed or while a trace listens, so that every field then goes to the RecordFields.
    bool HasRoom(std::size_t count) const { return m_end - m_at >= static_cast<std::ptrdiff_t>(count); }
    // The buffer stays; the position and the end are what a write on the RecordFields changes.
    VARNEL_FORCE_INLINE void TakeUp()
    {
        m_at = m_start + m_fields.m_position;
        m_end = m_start + m_fields.m_fastEnd;
    }
    VARNEL_FORCE_INLINE void GiveBack() { m_fields.m_position = static_cast<std::size_t>(m_at - m_start); }

    RecordFields& m_fields;
    std::uint8_t* const m_start;
    std::uint8_t* m_at;
    std::uint8_t* m_end;
};

// The ways a layout field is written, the same on both: straight on a RecordFields, and handed on by
// a cursor.
template <class Write>
VARNEL_FORCE_INLINE inline void HandTo(RecordFields& fields, Write write)
{
    write(fields);
}
template <class Write>
VARNEL_FORCE_INLINE inline void HandTo(FieldCursor& cursor, Write write)
{
    cursor.Hand(write);
}

}  // namespace varnel
