// A scale record built for a test: whether one was made, its code and bytes, and the field that
// refused it.
#pragma once

#include "db/plu/DBComTb.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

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

// Every record of a range walk from `first` to `last`, as the record source asks a producer for them:
// `step(cursor, last, out, key)` until it gives none (at most `most`).
template <class Step>
std::vector<BuiltRecord> WalkRecords(KeyCursor first, std::uint32_t last, Step step, int most = 200)
{
    std::vector<BuiltRecord> records;
    KeyCursor cursor = first;
    for (int guard = 0; guard < most; ++guard) {
        KeyCursor key = 0;
        BuiltRecord record = BuildInto([&](ScaleRecordOut& out) { return step(cursor, last, out, key); });
        if (!record.made) break;
        records.push_back(record);
    }
    return records;
}

}  // namespace varnel::test
