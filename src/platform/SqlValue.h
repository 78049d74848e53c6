// One value of a database row as a query hands it over: nothing (NULL), a whole number, a real number,
// text bytes or binary bytes.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace varnel {

using SqlValue = std::variant<std::monostate, std::int64_t, double, std::string, std::vector<std::uint8_t>>;

}  // namespace varnel
