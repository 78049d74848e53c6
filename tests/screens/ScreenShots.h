// Renders windows offscreen into PNG files, so that anyone can look at every window of the system
// without a display. Each subsystem's windows are added by one function (AddAppScreens ...), listed
// in Screens.cpp.
#pragma once

#include <QString>

#include <string>

class QWidget;

namespace varnel::screens {

class ScreenShots {
public:
    // With `checkTexts`, each window is also searched for cut texts and overlapping controls
    // (support/ui/CutTexts.h) and for any part lying past the screen's size; what is found is printed
    // and fails the run.
    ScreenShots(std::string directory, bool checkTexts);

    // Shows the window (not modal), lets it lay itself out, and writes "<name>.png".
    void Take(const QString& name, QWidget& window);
    int Count() const { return m_count; }
    bool Failed() const { return m_failed; }

private:
    void CheckTexts(const QString& name, const QWidget& window);

    std::string m_directory;
    bool m_checkTexts;
    int m_count = 0;
    bool m_failed = false;
};

void AddAppScreens(ScreenShots& shots);
void AddCommsScreens(ScreenShots& shots);
// The campaign and nutrition dialogs.
void AddCampaignNutritionScreens(ScreenShots& shots);
void AddSettingsScreens(ScreenShots& shots);
// The site's list editors and the price master dialog.
void AddSiteListScreens(ScreenShots& shots);
void AddDbScreens(ScreenShots& shots);
// Every menu of the command data.
void AddMenuScreens(ScreenShots& shots);
void AddPlueditScreens(ScreenShots& shots);
// The list dialog and the PLU pickers, part of the PLU editing windows.
void AddPluListScreens(ScreenShots& shots);
void AddScaleDataScreens(ScreenShots& shots);
// The PLU edit window.
void AddPluEditorScreens(ScreenShots& shots);
// The Change Prices dialogs.
void AddPriceScreens(ScreenShots& shots);
// The store, store settings, tray, label batch and advertising message dialogs.
void AddStoreScreens(ScreenShots& shots);
// The report window's view with its dialog bars.
void AddReportScreens(ScreenShots& shots);
// The PLU and message lists in the report window.
void AddListReportScreens(ScreenShots& shots);
// The text export dialogs.
void AddToolScreens(ScreenShots& shots);
// The batch file chooser and contents lists.
void AddBatchFileScreens(ScreenShots& shots);
// "Meat Cut Test".
void AddMeatCutScreens(ScreenShots& shots);
// The sale list, the sale wizard and "Set Sale Price".
void AddSaleScreens(ScreenShots& shots);
// "VM Images", as a list and as a picker, and the image dialog.
void AddImageScreens(ScreenShots& shots);
// "Specify Keyboard Type" and "Key Template Settings".
void AddKeyboardScreens(ScreenShots& shots);
// The preset lists and the preset key editors of family-9 scales.
void AddPresetScreens(ScreenShots& shots);
// The VM preset key editor and its dialogs, and "Edit keyboard"'s question.
void AddVmPresetScreens(ScreenShots& shots);
// The scheduler window and its item dialog.
void AddSchedulerScreens(ScreenShots& shots);

}  // namespace varnel::screens
