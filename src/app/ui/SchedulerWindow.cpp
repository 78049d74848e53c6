/*
 * Opens the scheduler window. It builds a `CSchedView` whose item editor uses department and
 * operation choosers, attaches a `ScheduleChanges` so the child window can ask about unsaved work,
 * and registers the view's Add, Edit, Delete and Start/Stop commands. The unsaved state is the
 * frame's `scheduleModified` flag, and saving goes through the command table's save-schedule
 * command. The registered commands hold a `QPointer` to the view, so they turn disabled and do
 * nothing once the view is gone.
 */
#include "app/ui/SchedulerWindow.h"

#include "app/ChildFrames.h"
#include "app/MainFrame.h"
#include "app/ScheduleCommands.h"
#include "app/ui/ChildFrameWindows.h"
#include "app/ui/CommandTable.h"
#include "app/ui/MainFrameWindow.h"
#include "db/site/MainFrame.h"
#include "settings/PickerForm.h"
#include "settings/ui/PickerDlgs.h"
#include "tools/ToolImportExport.h"
#include "tools/ui/SchedViewDlgs.h"

#include <QPointer>

namespace varnel {
namespace {

// The schedule's changes, saved by the frame's own Save.
class ScheduleChanges final : public QObject, public IUnsavedWork {
public:
    // Parented to the view when opened, so it is deleted along with the view.
    ScheduleChanges(CMainFrame& frame, CommandTable& commands, QObject* parent)
        : QObject(parent), m_frame(frame), m_commands(commands)
    {
    }
    bool HasUnsavedChanges() const override { return m_frame.GetRun().scheduleModified; }
    bool SaveChanges() override
    {
        // Saving runs through the save-schedule command. Success is judged by whether that command
        // cleared the modified flag.
        m_commands.Action(Commands::kSaveSchedule)->trigger();
        return !m_frame.GetRun().scheduleModified;
    }
    // Discarding only clears the flag; the schedule itself is left as it is.
    void DiscardChanges() override { m_frame.GetRun().scheduleModified = false; }

private:
    CMainFrame& m_frame;
    CommandTable& m_commands;
};

SchedItemForm::Choosers ProgramChoosers(CMainFrame& frame, ToolImportExport& imports, QWidget* parent)
{
    SchedItemForm::Choosers choosers;
    // The department matching the current name under the current character rules is preselected. A
    // cancel, or no chosen index, gives nothing; otherwise the chosen department's name is
    // returned.
    choosers.chooseDepartment = [&frame, parent](const std::string& current) -> std::optional<std::string> {
        const CMasterScaleList& departments = frame.Departments();
        const CharRule chars = CurrentTextRules().chars;
        PickerForm picker = MakeDepartmentPicker(departments, departments.FindByName(current, chars), chars);
        CSelectDeptDlg dialog(picker, parent);
        if (dialog.exec() != QDialog::Accepted) return std::nullopt;
        const std::optional<std::size_t> chosen = picker.GetChosenIndex();
        if (!chosen) return std::nullopt;
        // `at` throws if the chosen index is outside the department list.
        return departments.GetDepartments().at(*chosen)->m_name;
    };
    choosers.pickDefinition = [&imports](int code) { return imports.PickScheduleOperation(code); };
    return choosers;
}

void RegisterSchedViewCommands(CommandTable& commands, CSchedView& schedView)
{
    // The `QPointer` becomes null when the view is destroyed, which each rule and action below
    // checks.
    const QPointer<CSchedView> view(&schedView);
    // Add depends on the form's item state, while Edit and Delete need a selected entry.
    const auto idle = [view] { return CommandState{view != nullptr && view->Form().AreItemCommandsEnabled(), {}}; };
    const auto onEntry = [view] { return CommandState{view != nullptr && view->AreEntryCommandsEnabled(), {}}; };
    const auto run = [view](void (CSchedView::*command)()) {
        return [view, command] {
            if (view != nullptr) (view->*command)();
        };
    };
    // Registered only for the Scheduler window's menu.
    commands.RegisterFor(MenuWindow::Scheduler, 32884, "&Add", run(&CSchedView::OnAdd), idle);
    commands.RegisterFor(MenuWindow::Scheduler, 32885, "&Edit", run(&CSchedView::OnEdit), onEntry);
    commands.RegisterFor(MenuWindow::Scheduler, 32886, "&Delete", run(&CSchedView::OnDelete), onEntry);
    commands.RegisterFor(MenuWindow::Scheduler, 32887, "S&tart/Stop Scheduler", run(&CSchedView::OnStartStop),
                         [view] { return CommandState{view != nullptr, {}}; });
}

}  // namespace

CSchedView* OpenSchedulerWindow(CMainFrame& frame, IFrameModel& model, MainFrameWindow& window, CVrn3Doc& document,
                                ToolImportExport& imports)
{
    // The view is created first because the changes object is parented to it and the child window
    // is built around both. Its commands are registered once it is in place.
    auto* view = new CSchedView(frame, document, SchedItemEditor(frame, ProgramChoosers(frame, imports, &window), &window));
    auto* changes = new ScheduleChanges(frame, window.Commands(), view);
    window.AddChildFrame(new CSchedChildWnd(model, view, *changes));
    RegisterSchedViewCommands(window.Commands(), *view);
    return view;
}

}  // namespace varnel
