// A ".pld" file and an ".mdb" database holding the same PLUs 1 to `count`, each with the description
// `descOf` gives it, made once per program and removed when it ends: the ".pld" file record by
// record, the ".mdb" database written whole from it.
#pragma once

#include "BenchFiles.h"
#include "db/plu/PluDatabase.h"
#include "db/plu/PluDefRec.h"
#include "db/plu/PluDefTb.h"

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace varnel::bench {

inline void MakePluFiles(const std::string& pld, const std::string& mdb, std::uint32_t count,
                         const std::function<std::string(std::uint32_t plu)>& descOf)
{
    static bool made = false;
    if (made) return;
    made = true;
    RemoveAtExit(pld);
    RemoveAtExit(mdb);
    CPluDatabase database;
    database.CreateAllTables();
    if (!database.Create(pld) || !database.Open(pld)) std::abort();
    std::vector<CDBKeyIndex::Entry> rows;
    for (std::uint32_t plu = 1; plu <= count; ++plu) {
        auto row = std::make_unique<CPluDefRec>();
        database.GetPluTable()->InitNewPlu(plu, *row);
        row->SetDesc(descOf(plu), database.GetPluTable()->GetRoles().Text().chars);
        const std::uint16_t size = row->CalcDataSize();
        row->SetHeader(CPluDefTb::kTableNo, size, size, plu);
        rows.push_back({plu, std::move(row)});
    }
    (void)database.GetPluTable()->AddLoadedRecords(std::move(rows));
    if (!database.Compact() || !database.SaveAs(mdb)) std::abort();
    (void)database.Close();
}

}  // namespace varnel::bench
