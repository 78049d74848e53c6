// The edit that runs again over a refused store, shared by the editors of the database's tables.
#pragma once

#include "db/plu/DBComTb.h"
#include "db/store/StoreFailure.h"

namespace varnel {

// Runs `edit` (true for OK) until the user gives it up, may not update `table` (the rights message is
// shown), or `store` keeps what was typed. A store the database refused is shown (61246 with the
// store's own words) and the edit runs again on what was typed. Gives what `store` gave, or its empty
// value when nothing was stored.
template <class Edit, class Store>
auto EditUntilStored(const CDBComTb& table, const Edit& edit, const Store& store) -> decltype(store())
{
    while (edit() && table.CheckUserRights(CDBComTb::kRightUpdate, true)) {
        if (auto stored = store()) return stored;
        ShowStoreFailure(table);
    }
    return {};
}

}  // namespace varnel
