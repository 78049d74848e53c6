// The edit that runs again over a refused store, shared by the editors: "edit, check the right, store,
// and on a refusal say so and edit again on what was typed".
#pragma once

#include "db/plu/DBComTb.h"
#include "db/store/StoreFailure.h"

namespace varnel {

// Runs `edit` (true for OK) until the user gives it up, `mayStore` refuses (having said why), or
// `store` keeps what was typed; after each store that was refused `tellRefused` says so and the edit
// runs again on what was typed. Gives what `store` gave, or its empty value when nothing was stored.
template <class Edit, class MayStore, class Store, class TellRefused>
auto EditUntilStored(const Edit& edit, const MayStore& mayStore, const Store& store, const TellRefused& tellRefused)
    -> decltype(store())
{
    while (edit() && mayStore()) {
        if (auto stored = store()) return stored;
        tellRefused();
    }
    return {};
}

// The same for the rows of a table: the user's right to update it (61328 when refused), a refusal shown
// as 61246 with the store's own words.
template <class Edit, class Store>
auto EditUntilStored(const CDBComTb& table, const Edit& edit, const Store& store) -> decltype(store())
{
    return EditUntilStored(
        edit, [&table] { return table.CheckUserRights(CDBComTb::kRightUpdate, true); }, store,
        [&table] { ShowStoreFailure(table); });
}

}  // namespace varnel
