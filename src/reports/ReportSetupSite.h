// What the report setup dialogs list and name: the departments of scales with the link manager's
// names of their scales, the department and group codes, the operators, and the PLU picker behind
// their "Select..." buttons. The program fills it from the main frame; tests from their own lists.
#pragma once

#include "platform/CodePage.h"
#include "pluedit/SelectPluForm.h"
#include "settings/DeptCode.h"
#include "settings/MasterScaleList.h"
#include "settings/OperatorList.h"

#include <cstdint>
#include <functional>
#include <string>

namespace varnel {

struct ReportSetupSite {
    const CMasterScaleList& departments;
    // A scale's name by its number ("All Scales" for 0, "User Adjustment" for 32767).
    std::function<std::string(std::uint16_t scaleNo)> scaleName;
    const CDeptCodeList& deptCodes;
    DeptCodeDisplay deptDisplay;
    const COperatorList& operators;
    PluPicker pickPlu;  // none where no picker can show
    CodePage codePage = CodePage::Western;  // of the names, for the windows
};

}  // namespace varnel
