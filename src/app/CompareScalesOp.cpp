/*
 * Compares the current department's scales with the PLU table, records whether they differ, and
 * synchronises the department's scales only when asked.
 */
#include "app/CompareScalesOp.h"

#include "app/Vrn3Doc.h"
#include "db/plu/PluDefTb.h"

namespace varnel {

CompareScalesOutcome RunCompareScalesOp(CVrn3Doc& document, IDocumentHost& host, bool synchronise)
{
    const CMasterScale* department = host.GetCurrentDepartment();
    CompareScalesOutcome outcome;
    outcome.result = document.RunCompareScales(CPluDefTb::kTableNo, false, department);
    outcome.differences = document.HasCompareDifferences(department);
    // With no differences or no `synchronise`, nothing is sent and `synchronised` keeps its
    // default of true.
    if (outcome.differences && synchronise) outcome.synchronised = document.SynchronizeAllScales(false, department);
    return outcome;
}

}  // namespace varnel
