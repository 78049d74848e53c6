// varnel_screens [--check] [--point-size N] <directory>: renders every window into
// <directory>/<name>.png, on a screen of 1280 x 800 pixels (the main window maximized on it, as a fresh
// site shows it). --check also fails the run on a cut text or overlapping controls in any window
// (ScreenShots.h); --point-size N sets the application font to N points, as a store's desktop may.
#include "ScreenShots.h"

#include "app/ui/ProgramIdentity.h"
#include "support/ui/CutTexts.h"
#include "support/ui/GuiTest.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

int main(int argc, char** argv)
{
    bool check = false;
    double pointSize = 0;
    std::string directory;
    bool understood = true;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--check") check = true;
        else if (argument == "--point-size" && i + 1 < argc) pointSize = std::atof(argv[++i]);
        else if (directory.empty() && !argument.starts_with("--")) directory = argument;
        else understood = false;
    }
    if (!understood || directory.empty()) {
        std::fprintf(stderr, "usage: %s [--check] [--point-size N] <directory>\n", argv[0]);
        return 2;
    }
    std::filesystem::create_directories(directory);
    // A desktop-sized screen, so the windows take the sizes a store's desktop gives them.
    const std::string config = directory + "/offscreen.json";
    std::ofstream(config) << R"({"screens": [{"name": "screen", "x": 0, "y": 0, "width": 1280, "height": 800,)"
                             R"( "logicalDpiX": 96, "logicalDpiY": 96, "dpr": 1}]})";
    setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).c_str(), 1);
    varnel::test::GuiApplication();
    QApplication::setWindowIcon(varnel::ProgramIcon());
    std::optional<varnel::test::ApplicationFontSize> font;
    if (pointSize > 0) font.emplace(pointSize);
    varnel::screens::ScreenShots shots(directory, check);
    varnel::screens::AddAppScreens(shots);
    varnel::screens::AddMenuScreens(shots);
    varnel::screens::AddCommsScreens(shots);
    varnel::screens::AddSettingsScreens(shots);
    varnel::screens::AddSiteListScreens(shots);
    varnel::screens::AddDbScreens(shots);
    varnel::screens::AddPlueditScreens(shots);
    varnel::screens::AddScaleDataScreens(shots);
    varnel::screens::AddCampaignNutritionScreens(shots);
    varnel::screens::AddPriceScreens(shots);
    varnel::screens::AddPluEditorScreens(shots);
    varnel::screens::AddStoreScreens(shots);
    varnel::screens::AddReportScreens(shots);
    varnel::screens::AddListReportScreens(shots);
    varnel::screens::AddToolScreens(shots);
    varnel::screens::AddBatchFileScreens(shots);
    varnel::screens::AddSchedulerScreens(shots);
    varnel::screens::AddMeatCutScreens(shots);
    varnel::screens::AddSaleScreens(shots);
    varnel::screens::AddKeyboardScreens(shots);
    varnel::screens::AddImageScreens(shots);
    varnel::screens::AddPresetScreens(shots);
    varnel::screens::AddVmPresetScreens(shots);
    std::filesystem::remove(config);
    std::printf("screens: %d windows in %s\n", shots.Count(), directory.c_str());
    return shots.Failed() ? 1 : 0;
}
