// The kinds of store a fault loop runs a command on: a ".pld" file, and an ".mdb" database opened
// alone (exclusive) or shared with other programs (multi-user), where each transaction takes its locks
// anew and rows are read again from the file before they are used.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <ostream>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace varnel::test {

enum class StoreKind { Pld, Mdb, MdbShared };

inline constexpr std::array<StoreKind, 3> kEveryStoreKind = {StoreKind::Pld, StoreKind::Mdb, StoreKind::MdbShared};

// "pld" or "mdb", without the dot.
inline const char* ExtensionOf(StoreKind kind) { return kind == StoreKind::Pld ? "pld" : "mdb"; }
inline bool IsShared(StoreKind kind) { return kind == StoreKind::MdbShared; }

// The kinds a file of that extension ("pld" or "mdb") is opened as.
inline std::vector<StoreKind> StoreKindsOf(std::string_view extension)
{
    if (extension.ends_with("mdb")) return {StoreKind::Mdb, StoreKind::MdbShared};
    return {StoreKind::Pld};
}

// As the parameterised tests name their cases: "pld", "mdb", "mdbShared".
inline void PrintTo(StoreKind kind, std::ostream* os) { *os << ExtensionOf(kind) << (IsShared(kind) ? "Shared" : ""); }

// "<store>_<command name>", for the loops parameterised over the store and a table of commands, each
// named by its `name`.
template <class Command>
std::string StoreAndCommandName(const ::testing::TestParamInfo<std::tuple<StoreKind, Command>>& info)
{
    std::string name =
        ::testing::PrintToString(std::get<StoreKind>(info.param)) + "_" + std::get<Command>(info.param).name;
    std::ranges::replace(name, ' ', '_');
    return name;
}

}  // namespace varnel::test
