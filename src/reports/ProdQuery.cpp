/*
 * Holds the department and group test of a production query and the steps shared around every
 * query. Before a query sums, the defaults are set, the setup dialog runs, the to-date moves to
 * the next day and the range is put in order. After it sums, an empty result shows its message.
 */
#include "reports/ProdQuery.h"

#include "app/AppMessages.h"
#include "comms/dialogs/LinkMessages.h"
#include "db/store/ObjDBTable.h"
#include "platform/UserPrompt.h"
#include "reports/ProdDates.h"

#include <utility>

namespace varnel {

bool ProdQuery::TakesDeptGroup(std::uint32_t deptGroup) const
{
    if (mode == DeptGroupMode::Department) {
        // In department mode only the high words are compared, so with the range 0x00030005 to
        // 0x00040000 every group of departments 3 and 4 passes.
        const std::uint32_t ofPlu = deptGroup >> 16;
        return ofPlu >= (deptGroupFrom >> 16) && ofPlu <= (deptGroupTo >> 16);
    }
    return deptGroup >= deptGroupFrom && deptGroup <= deptGroupTo;
}

MessageId PrepareProdQuery(const CObjDBTable& table, std::uint16_t dialogNo, double from, double now,
                           IProdQuerySetup* setup, ProdQuery& query)
{
    // An empty table ends the call before the query is touched or the dialog runs.
    if (table.GetRecordCount() == 0) return FinishProdQuery(true);
    query.from = from;
    query.to = now;
    query.scale = 0;
    query.deptGroupFrom = 0;
    query.deptGroupTo = 0xFFFFFFFF;
    if (setup != nullptr && !setup->Run(dialogNo, query)) return kMsgCancelledByUser;
    query.to = StartOfDay(query.to) + 1;
    // The swap runs after the dialog, so a range typed in reverse order still selects.
    if (query.deptGroupFrom > query.deptGroupTo) std::swap(query.deptGroupFrom, query.deptGroupTo);
    return 0;
}

MessageId FinishProdQuery(bool empty)
{
    if (!empty) return 0;
    (void)ShowMessage(kMsgNoProductionData);
    return kMsgNoProductionData;
}

}  // namespace varnel
