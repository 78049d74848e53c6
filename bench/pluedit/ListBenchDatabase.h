// The PLU list benchmarks' database: 65,535 PLUs as a store keeps them, whose POS codes and names are
// shuffled against their numbers, so that no sort finds its input in order. Made once per program,
// kept open for all its benchmarks and removed when it ends.
#pragma once

#include "BenchFiles.h"
#include "BenchFrame.h"
#include "db/BenchPlu.h"
#include "db/plu/PluDatabase.h"
#include "db/plu/PluDefTb.h"

#include <cstdio>
#include <memory>
#include <string>

namespace varnel::bench {

inline constexpr std::uint32_t kListPlus = 65535;

// A number of 1..kListPlus taken to another one of that range, the same for every run.
inline std::uint32_t Shuffled(std::uint32_t number) { return number * 40507u % kListPlus + 1; }

// Makes the list database new in the file and leaves it open; false when it cannot be made.
inline bool MakeListDatabase(CPluDatabase& db, const std::string& path)
{
    InstallBenchFrame();
    if (!CreatePluFile(db, path)) return false;
    for (std::uint32_t number = 1; number <= kListPlus; ++number) {
        auto row = std::make_unique<CPluDefRec>();
        MakeStorePlu(*db.GetPluTable(), *row, number);
        char text[32];
        std::snprintf(text, sizeof text, "%u", Shuffled(number) * 7);
        row->Set(PluCol::PosCode, text);
        std::snprintf(text, sizeof text, "Beef mince premium %05u", Shuffled(number));
        row->Set(PluCol::Name, text);
        const std::uint16_t size = row->CalcDataSize();
        if (!db.GetPluTable()->AddPlu(number, size, std::move(row))) return false;
    }
    return true;
}

inline CPluDatabase& ListDatabase()
{
    static CPluDatabase db;
    static bool made = false;
    if (made) return db;
    made = true;
    const std::string path = BenchPath("plu-list", "pld");
    RemoveAtExit(path);
    (void)MakeListDatabase(db, path);
    return db;
}

}  // namespace varnel::bench
