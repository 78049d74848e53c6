// The batch file windows: the chooser and both contents lists.
#include "ScreenShots.h"

#include "tools/ui/BatchFileDlgs.h"

namespace varnel::screens {

void AddBatchFileScreens(ScreenShots& shots)
{
    // The chooser opens on one batch file path with both flags set.
    CLoadBatchFileDlg chooser({"/srv/batches/tuesday-prices.bch", true, true}, false);
    shots.Take("dialog-load-batch-file", chooser);

    // Eight record entries fill the contents list.
    std::vector<CBatchRecordEntry> records = {
        {1, 1, 15, 1201}, {1, 1, 2, 1201},  {1, 2, 2, 1202}, {0, 2, 2, 1203},
        {1, 3, 2, 1290},  {1, 1, 4, 17},    {1, 2, 8, 3},    {1, 1, 10, 5},
    };
    BatchRecordsForm recordForm(records);
    CBatchContentsDlg recordsDialog(recordForm);
    shots.Take("dialog-batch-file-contents", recordsDialog);

    std::vector<CBatchFileInfo> sections(3);
    sections[0].departmentName = "Deli";
    sections[0].recordCount = 214;
    sections[1].departmentName = "Bakery";
    sections[1].recordCount = 36;
    // Bakery's include is set to 0; the other two sections keep their default.
    sections[1].include = 0;
    sections[2].departmentName = "Fresh meat and poultry";
    sections[2].recordCount = 1205;
    BatchDepartmentsForm departmentForm(sections);
    // The callback never changes the records and always answers false.
    CBatchDeptContentsDlg departmentsDialog(departmentForm, [](std::vector<CBatchRecordEntry>&) { return false; });
    shots.Take("dialog-batch-file-contents-departments", departmentsDialog);
}

}  // namespace varnel::screens
