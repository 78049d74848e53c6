// What the cells of the family-9 preset key grids show, lines separated by LF:
//   index key    its text in two lines of at most 8 characters (the first ending at its last blank
//                within the first 8 characters, when one lies after the first character); in Taiwan
//                the text as it is
//   memo key     "#<key number>" over the name of the PLU the key holds (at most 40 characters)
//   Tarn page    its first name over its second
//   Tarn key     nothing for 0; else "PLU <number>" over the PLU's name when the PLU is known, each
//                run of characters without a blank or line break broken into pieces of 7, 8, 8, ...
//                characters, and the whole cut to 47 characters
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace varnel {

class CPluDefTb;
class CTarnKey;

std::string IndexKeyLabel(std::string_view text, std::uint16_t market);
std::string MemoKeyLabel(std::size_t keyNumber, std::string_view pluName);
std::string TarnPageLabel(const CTarnKey& page);
std::string TarnKeyLabel(std::uint32_t pluNumber, const std::optional<std::string>& pluName);

// The name of a PLU of the table; none without a table or when the table does not hold it.
std::optional<std::string> FindPluName(const CPluDefTb* plus, std::uint32_t pluNumber);

}  // namespace varnel
