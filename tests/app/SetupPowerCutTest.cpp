// A power cut at every sync point of a save of the setup files: a fresh load finds the file the save
// replaced or the one it wrote, and what the save answered (saved, not saved, saved but not confirmed
// by the disk) agrees with what it finds.
#include "app/MainFrame.h"

#include "platform/Clock.h"
#include "settings/SettingsMessages.h"
#include "support/PowerCutLoop.h"
#include "support/RecordingPrompt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

namespace varnel::test {
namespace {

const std::string kSite = "/site";

struct SetupSave {
    const char* name;
    const char* file;
    bool (CMainFrame::*save)(const std::string&);
    bool (*load)(CMainFrame&, const std::string&);
    // Makes what the save writes differ from the file it replaces.
    void (*change)(CMainFrame&);
};

bool LoadGeneral(CMainFrame& frame, const std::string& path) { return frame.LoadGeneralSetup(path); }
bool LoadSite(CMainFrame& frame, const std::string& path) { return frame.LoadSiteSetup(path); }
bool LoadSchedule(CMainFrame& frame, const std::string& path)
{
    bool inUse = false;
    return frame.LoadSchedule(path, inUse, false) == 0;
}

const SetupSave kSetupSaves[] = {
    {"GeneralSetup", "GENSETUP.DEF", &CMainFrame::SaveGeneralSetup, LoadGeneral,
     [](CMainFrame& frame) { frame.GeneralSetup().m_maxPluNo = 2; }},
    {"SiteSetup", "SITESETUP.DEF", &CMainFrame::SaveSiteSetup, LoadSite,
     [](CMainFrame& frame) { frame.Access().m_activePluRanges.AddRange(7, 8, "new"); }},
    // The schedule file before the save is of the older version the save writes anew.
    {"Schedule", "day.sch", &CMainFrame::SaveSchedule, LoadSchedule, [](CMainFrame&) {}},
};

class SetupPowerCut : public ::testing::TestWithParam<SetupSave> {};

TEST_P(SetupPowerCut, AFreshLoadFindsTheOldFileOrTheNewOneAsTheSaveAnswered)
{
    const SetupSave& save = GetParam();
    const std::string path = kSite + "/" + save.file;
    PowerCutDisk disk;
    disk.MakeFolder(kSite);
    const auto makeFiles = [&](IFileSystem& fs) {
        CMainFrame frame(kSite, fs, SystemClock());
        frame.GeneralSetup().m_maxPluNo = 1;
        ASSERT_TRUE((frame.*save.save)(path));
        frame.CloseScheduleFile();
        if (save.save != &CMainFrame::SaveSchedule) return;
        std::string older = WholeFileOn(fs, path);
        older.replace(older.find("202"), 3, "201");
        PutFileOn(fs, path, older);
    };
    const auto open = [&](IFileSystem& fs) {
        auto frame = std::make_shared<CMainFrame>(kSite, fs, SystemClock());
        frame->GeneralSetup().m_maxPluNo = 1;
        save.change(*frame);
        return std::function<PowerCutAnswer()>([frame, &save, path] {
            RecordingPrompt prompt;
            const bool saved = ((*frame).*save.save)(path);
            return AnswerOf(saved, std::ranges::find(prompt.m_ids, kMsgSetupSavedNotSynced) != prompt.m_ids.end());
        });
    };
    const auto read = [&](IFileSystem& fs) {
        CMainFrame frame(kSite, fs, SystemClock());
        RecordingPrompt prompt;
        if (!save.load(frame, path)) return "does not load: " + WholeFileOn(fs, path);
        return WholeFileOn(fs, path);
    };
    CutAtEverySyncPoint(disk, {.makeFiles = makeFiles, .open = open, .read = read});
}

INSTANTIATE_TEST_SUITE_P(Files, SetupPowerCut, ::testing::ValuesIn(kSetupSaves),
                         [](const ::testing::TestParamInfo<SetupSave>& param) { return param.param.name; });

}  // namespace
}  // namespace varnel::test
