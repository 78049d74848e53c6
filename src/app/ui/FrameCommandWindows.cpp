// The dialogs of the main frame's own commands.
#include "app/ui/FrameCommandWindows.h"

#include "app/DataSaveOpenCommands.h"
#include "app/MainFrame.h"
#include "app/MainFrameModel.h"
#include "app/ScaleDataDirForm.h"
#include "app/Vrn3Doc.h"
#include "app/ui/EnterPasswordDlg.h"
#include "app/ui/MainFrameWindow.h"
#include "app/ui/RecordPickers.h"
#include "app/ui/ScaleDataDirDlg.h"
#include "db/plu/PluDefTb.h"
#include "db/text/DoubleByteText.h"
#include "settings/DepartmentChoice.h"
#include "settings/PluRangeProfileForm.h"
#include "settings/ui/LogDataSelDlg.h"
#include "settings/ui/PickerDlgs.h"
#include "settings/ui/PluRangeProfileDlgs.h"

#include <utility>

namespace varnel {

// The main window is the Qt parent, so this object lives as long as that window. The site bundles
// frame, host, document and this object, and the command functions reach the dialogs through it.
QtFrameCommandUi::QtFrameCommandUi(CMainFrame& frame, IDocumentHost& host, MainFrameWindow& window, CVrn3Doc& document)
    : QObject(&window), m_window(window), m_site{frame, host, document, *this}
{
}

bool QtFrameCommandUi::EnterSetupPassword(const std::string& password)
{
    return AskSetupPassword(password, StoreCodePage(m_site.frame.GetGeneralSetup()), &m_window);
}

bool QtFrameCommandUi::ChooseCurrentDepartment(CMasterScaleList& departments)
{
    return ChooseCurrent(departments, m_site.frame.GetTextRules().chars, [this](PickerForm& picker) {
        return CChangeDeptDlg(picker, &m_window).exec() == QDialog::Accepted;
    });
}

bool QtFrameCommandUi::EditPluRangeProfile(PluRangeProfileForm& form)
{
    // The entries take as many digits as the PLU table's largest number has.
    const CPluDefTb* plus = m_site.document.IsDatabaseOpen() ? m_site.document.GetPluTable() : nullptr;
    // With no database open there is no table, and the digit count is taken from 99999999 instead
    // of the table's largest key.
    const std::size_t digits = PluNumberEntryDigits(plus != nullptr ? plus->GetMaxKey() : 99999999);
    // Without a database there is no PLU to pick: the "Select..." buttons stay off.
    PluRangePicker pickPlu;
    if (plus != nullptr) pickPlu = FramePluPicker(m_site.frame, m_site.document, &m_window);
    return CEditPluRangeProfileDlg(form, digits, std::move(pickPlu), &m_window).exec() == QDialog::Accepted;
}

bool QtFrameCommandUi::SelectLogRange(LogViewRangeForm& form)
{
    return CLogDataSelDlg(form, &m_window).exec() == QDialog::Accepted;
}

std::optional<std::string> QtFrameCommandUi::ChooseScaleDataDirectory(const std::string& start)
{
    ScaleDataDirForm form(start);
    // A cancelled dialog gives no directory; an accepted one gives whatever the form holds.
    if (CScaleDataDirDlg(form, &m_window).exec() != QDialog::Accepted) return std::nullopt;
    return form.GetDirectory();
}

void QtFrameCommandUi::UpdateTitles()
{
    m_window.UpdateFrameTitle();
}

void RegisterFrameCommands(CMainFrame& frame, MainFrameModel& model, MainFrameWindow& window, CVrn3Doc& document)
{
    // Made with new but owned by the main window through its Qt parent, which is why nothing here
    // deletes it.
    auto* ui = new QtFrameCommandUi(frame, model, window, document);
    // The data-save opener goes through the same site and opens the frame's current data-save file
    // each time it is called; its result is dropped.
    model.SetDataSaveOpener([ui] {
        FrameCommandSite& site = ui->Site();
        (void)OpenDataSaveFile(site, site.frame.GetCurrentDataSaveFile());
    });
    // The database, setup-file and tool commands all share this one UI object and its site.
    RegisterDatabaseCommands(*ui);
    RegisterSetupFileCommands(*ui);
    RegisterToolCommands(*ui);
}

}  // namespace varnel
