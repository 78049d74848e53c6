// The scheduler window of scheduler mode with a small schedule, and "Edit Scheduler Operation" on
// one of its items.
#include "ScreenShots.h"

#include "app/MainFrame.h"
#include "app/MainFrameModel.h"
#include "app/Vrn3Doc.h"
#include "support/TempDir.h"
#include "tools/SchedOps.h"
#include "tools/ScheduleList.h"
#include "tools/ui/SchedViewDlgs.h"

namespace varnel::screens {
namespace {

// Unlike a conversion that must succeed, parts that do not convert give 0.0, the OLE zero date,
// instead of failing.
COleDateTime At(int year, int month, int day, int hour, int minute)
{
    return COleDateTime{PartsToOleDate({year, month, day, hour, minute, 0}).value_or(0.0)};
}

// The enabled flag follows the state: Disabled gives 0 and any other state gives 1. Every item
// points at the same database file and is added to the frame's schedule.
void AddItem(CMainFrame& frame, const std::string& name, std::unique_ptr<CSchedOp> operation, std::uint16_t state,
             const COleDateTime& next)
{
    auto item = std::make_unique<CScheduleItem>(next);
    item->m_name = name;
    item->m_operation = std::move(operation);
    item->m_state = state;
    item->m_enabled = state == CScheduleItem::Disabled ? 0 : 1;
    item->m_databaseChoice = CScheduleItem::DatabaseFile;
    item->m_database = "/srv/shop/Varnel.pld";
    ScheduleOf(frame).Add(std::move(item));
}

}  // namespace

void AddSchedulerScreens(ScreenShots& shots)
{
    test::TempDir dir;
    CMainFrame frame(dir.Path() + "/");
    RegisterScheduleList(frame);
    // SetMainFrame returns the frame that was current before, which is put back after the inner
    // block.
    IMainFrame* previous = SetMainFrame(&frame);
    MainFrameModel model(frame);
    {
        CVrn3Doc document(model);
        auto batch = std::make_unique<CLoadBatch>();
        batch->m_path = "/srv/host/prices.bch";
        AddItem(frame, "Morning prices", std::move(batch), CScheduleItem::Waiting, At(2026, 3, 10, 6, 0));
        AddItem(frame, "Evening production", std::make_unique<CLoadProd>(), CScheduleItem::Retrying,
                At(2026, 3, 9, 21, 0));
        AddItem(frame, "Sunday compact", std::make_unique<CCompactDbOp>(), CScheduleItem::Done, At(2026, 3, 8, 3, 0));
        AddItem(frame, "Meat cut tests", std::make_unique<CLoadBuyTestOp>(), CScheduleItem::Disabled,
                At(2026, 3, 11, 18, 30));
        // The predicate given to the view returns false for every item.
        CSchedView view(frame, document, [](CScheduleItem&) { return false; });
        shots.Take("window-scheduler", view);

        // The first item of the schedule is given a repeat, a time window and an error log file
        // before its dialog is built.
        CScheduleItem& morning = *ScheduleOf(frame).GetItems()[0];
        morning.m_repeat = 1;
        // 30 December 1899 is the OLE zero day, so the window's two values carry only the times
        // 06:00 and 20:00.
        morning.m_windowStart = At(1899, 12, 30, 6, 0);
        morning.m_windowEnd = At(1899, 12, 30, 20, 0);
        morning.m_logErrorsToFile = 1;
        morning.m_errorLogFile = "/srv/shop/schedule-errors.txt";
        SchedItemForm form(morning, frame, {});
        CSchedItemDlg dialog(form);
        shots.Take("dialog-edit-scheduler-operation", dialog);
    }
    SetMainFrame(previous);
}

}  // namespace varnel::screens
