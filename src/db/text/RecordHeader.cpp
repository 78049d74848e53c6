/*
 * Builds a record header in a zeroed buffer of kRecordHeaderSize bytes. The record number is cut
 * to 16 bits and written through PutBcdPairs into the leading bytes: two bytes for the full form,
 * one for the short form. The 16-bit length goes at byte 6, with StoreBe16 in the full form and
 * StoreLe16 in the short one.
 */
#include "db/text/RecordHeader.h"

#include "db/text/Bcd.h"
#include "platform/ByteOrder.h"

#include <algorithm>

namespace varnel {
namespace {
constexpr std::size_t kLengthOffset = 6;

// Keeps the number's low 16 bits, so 70000 becomes 70000 % 65536 = 4464 before the BCD step.
std::uint16_t NumberOfHeader(std::uint32_t number) { return static_cast<std::uint16_t>(number % 65536); }
}  // namespace

std::size_t MakeRecordHeader(RecordHeader header, std::uint32_t number, std::uint16_t length)
{
    // Zeroing first means every byte the two writes below skip stays 0.
    std::fill(header.begin(), header.end(), std::uint8_t{0});
    // Only the low 4 digits are kept.
    static_cast<void>(PutBcdPairs(header.first<2>(), NumberOfHeader(number)));
    StoreBe16(header.data() + kLengthOffset, length);
    // The size is returned whatever the number or length.
    return kRecordHeaderSize;
}

std::size_t MakeShortRecordHeader(RecordHeader header, std::uint32_t number, std::uint16_t length)
{
    std::fill(header.begin(), header.end(), std::uint8_t{0});
    // The short form gives PutBcdPairs a single byte and still returns the full header size.
    static_cast<void>(PutBcdPairs(header.first<1>(), NumberOfHeader(number)));
    StoreLe16(header.data() + kLengthOffset, length);
    return kRecordHeaderSize;
}

}  // namespace varnel
