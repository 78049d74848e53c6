// A scale record built for a test: whether one was made, its code and bytes, and the field that
// refused it.
#pragma once

#include "db/plu/DBComTb.h"

#include <array>
#include <cstdint>
#include <string>

namespace varnel::test {

struct BuiltRecord {
    bool made = false;
    std::uint16_t code = 0;
    std::string bytes;
    std::string refusedField;
};

template <class Build>
BuiltRecord BuildInto(Build build)
{
    std::array<std::uint8_t, 4096> buffer{};
    ScaleRecordOut out{buffer};
    BuiltRecord built;
    built.made = build(out);
    built.code = out.code;
    built.bytes.assign(reinterpret_cast<const char*>(buffer.data()), out.length);
    built.refusedField = out.refusedField;
    return built;
}

}  // namespace varnel::test
