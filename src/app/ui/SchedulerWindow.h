// The window of scheduler mode: the schedule view (CSchedView) in the scheduler's child frame, which
// asks about an unsaved schedule (61364) before it closes and then ends the program, and the Schedule
// menu's own commands on it (32884 "&Add", 32885 "&Edit", 32886 "&Delete": only while the scheduler
// is idle, Edit and Delete only with a row selected; 32887 "S&tart/Stop Scheduler").
#pragma once

namespace varnel {

class CMainFrame;
class CSchedView;
class CVrn3Doc;
class IFrameModel;
class MainFrameWindow;
class ToolImportExport;

// `imports`: where an item's text import or export definition is picked.
CSchedView* OpenSchedulerWindow(CMainFrame& frame, IFrameModel& model, MainFrameWindow& window, CVrn3Doc& document,
                                ToolImportExport& imports);

}  // namespace varnel
