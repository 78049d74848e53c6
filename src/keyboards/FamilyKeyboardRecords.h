// The comma-separated records of the index, memo and Tarn keyboards of family-9 scales, each behind a
// long record header (file number in packed BCD, big-endian body length), and their decoders.
//
//   keyboard   file   body
//   index      1019   per key of 36: five start,end pairs, trim count, "\x0d\x06" and the text quoted
//   memo       1018   every key's PLU number
//   Tarn       1019   the page 1..12, its 105 keys, "\x0d\x0d" and the first name quoted, with
//                     "\x0d\x0d" and the second name inside the same quotes when there is one
//   deletes    18     memo: "0,"
//              19     index: "0,"; Tarn: the page number
//
// The "\x0d\x06" and "\x0d\x0d" are the eight characters as written, the scale's own marks. Each
// number goes as "%d,".
//
// Decoders read what the record has and never past it; a field missing keeps what the keyboard held.
// Texts are read to at most 19 bytes (a scale's texts come back shorter than they were sent).
#pragma once

#include "db/plu/DBComTb.h"
#include "db/site/TextRules.h"
#include "keyboards/IndexKeyboard.h"
#include "keyboards/MemoKeyboard.h"
#include "keyboards/TarnKeyboard.h"

#include <cstdint>
#include <span>

namespace varnel {

constexpr std::uint16_t kMemoKeyboardFile = 1018;
constexpr std::uint16_t kIndexKeyboardFile = 1019;
constexpr std::uint16_t kMemoDeleteFile = 18;
constexpr std::uint16_t kIndexDeleteFile = 19;

bool EncodeIndexKeyboardRecord(const CIndexKeyboard& keyboard, const CharRule& chars, ScaleRecordOut& out);
bool EncodeMemoKeyboardRecord(const CMemoKeyboard& keyboard, ScaleRecordOut& out);
// The page's names are cut to 8 characters on the way out.
bool EncodeTarnPageRecord(const CTarnKey& page, std::uint32_t pageNo, const CharRule& chars, ScaleRecordOut& out);
// "%d," of `value` in `file` (the deletes).
bool EncodeKeyboardDeleteRecord(std::uint16_t file, std::uint32_t value, ScaleRecordOut& out);

void DecodeIndexKeyboardRecord(std::span<const std::uint8_t> body, const CharRule& chars, CIndexKeyboard& keyboard);
// The keyboard is emptied to the market's number of keys, then takes the values the record has.
void DecodeMemoKeyboardRecord(std::span<const std::uint8_t> body, std::uint16_t market, CMemoKeyboard& keyboard);
// A page number outside 1..12 leaves the keyboard as it was.
void DecodeTarnPageRecord(std::span<const std::uint8_t> body, const CharRule& chars, CTarnKeyboard& keyboard);

// The key text an index record brings back, its mark taken off: a text shorter than 8 bytes whole; one
// that opens with a backslash without its first 8 bytes when its fifth is a backslash, without its
// first 5 when the fifth is a control character, else empty.
std::string IndexKeyTextOf(std::string_view received);

}  // namespace varnel
