// CMainFrame::OpenReportWindow: the report the document prepared, shown by a print view in a report
// window (CPrntChildWnd) with the dialog bar of its type; and the report window's own commands (menu
// 155 and the report keys of accelerator table 128), which act on the active report window.
#pragma once

#include "app/Reports.h"
#include "pluedit/SelectPluForm.h"

#include <memory>

class QWidget;

namespace varnel {

class CMainFrame;
class CVrn3Doc;
class IFrameModel;
class MainFrameWindow;

// The report maker of the program: the report classes built, the frame's report settings as each
// report is made, the PLU picker over the document's PLU table, and the setup dialogs over the
// frame's departments, department codes, operators and scales, shown over `parent`; a production
// field definition a report adds goes into the frame's settings, saved at once; the list reports
// keep their options in the frame.
std::unique_ptr<IReportMaker> MakeProgramReportMaker(CMainFrame& frame, PluPicker pickPlu, QWidget* parent);

// The window over the document's pending report; false (after 61705) when there is none.
bool OpenReportWindow(const CMainFrame& frame, IFrameModel& model, MainFrameWindow& window, CVrn3Doc& document);

void RegisterReportWindowCommands(MainFrameWindow& window);

}  // namespace varnel
