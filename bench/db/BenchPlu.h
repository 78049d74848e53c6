// The PLU of the benchmark database as a user would key it in: a two-line description, a name and a price;
// a PLU as a store's database holds it, with a POS code, a third description line on every other PLU
// and 0 to 3 prices of its own in price zones; and the database file that the benchmarks fill with PLUs.
#pragma once

#include "BenchDescription.h"
#include "db/plu/PluDatabase.h"
#include "db/plu/PluDefRec.h"
#include "db/plu/PluDefTb.h"
#include "db/plu/PriceZoneEntry.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace varnel::bench {

// The PLU of the number from a new row, under the table's setup, field definitions and text rules.
inline void MakeBenchPlu(const CPluDefTb& plus, CPluDefRec& row, std::uint32_t number)
{
    const CharRule chars = plus.GetRoles().Text().chars;
    plus.InitNewPlu(number, row);
    row.SetDesc(BenchDescription(number), chars);
    row.SetNameFromDesc(chars);
    row.Set(PluCol::UnitPrice, static_cast<std::int32_t>(number % 5000));
}

// The benchmark PLU with a POS code, and a third description line on every other PLU.
inline void MakeStorePlu(const CPluDefTb& plus, CPluDefRec& row, std::uint32_t number)
{
    const CharRule chars = plus.GetRoles().Text().chars;
    MakeBenchPlu(plus, row, number);
    if (number % 2 == 0) row.SetDesc(BenchDescription(number) + "\x1B" "C3Keep refrigerated below 4 C", chars);
    row.Set(PluCol::PosCode, std::to_string(number * 7));
}

// The store PLU's prices in zones 1 to 3 of field 1005 (unit price), one for each zone up to number % 4:
// 1.5 a PLU on average.
inline PriceZoneEntries StoreZonePrices(std::uint32_t number)
{
    PriceZoneEntries entries;
    for (std::uint16_t zone = 1; zone <= number % 4; ++zone)
        entries.push_back({zone, 1005, static_cast<std::int32_t>(number % 5000 + zone * 10)});
    return entries;
}

// Adds the PLU of the number, made by `make` from a new row; false when the table refuses it.
template <class Make>
bool AddPlu(CPluDefTb& plus, std::uint32_t number, Make make)
{
    auto row = std::make_unique<CPluDefRec>();
    make(plus, *row, number);
    const std::uint16_t size = row->CalcDataSize();
    return plus.AddPlu(number, size, std::move(row));
}

inline bool AddBenchPlu(CPluDefTb& plus, std::uint32_t number) { return AddPlu(plus, number, MakeBenchPlu); }

// Makes the file new with every table and opens it; false when it cannot be made or opened.
inline bool CreatePluFile(CPluDatabase& db, const std::string& path)
{
    std::remove(path.c_str());
    db.CreateAllTables();
    if (!db.Create(path) || !db.Open(path)) return false;
    db.CreateAllTables();
    return true;
}

}  // namespace varnel::bench
