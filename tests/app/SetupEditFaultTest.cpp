// The editors that keep their change in the site setup file, each run with its k-th file call failing,
// once and from then on, for every k: the VM preset editor's save, the image list's edit and delete,
// and the PLU range profile. Memory must hold what a fresh read of the file finds, the scales and the
// event log hear of the change only when the file holds it, and a change the file does not hold is told.
#include "app/PresetLists.h"
#include "app/ToolCommands.h"

#include "FrameSiteFixture.h"
#include "keyboards/edit/ScaleImageListForm.h"
#include "settings/SettingsMessages.h"
#include "support/FakeSelectionList.h"
#include "support/FaultWalk.h"
#include "support/TestImages.h"

#include <string>
#include <vector>

namespace varnel::test {
namespace {

class SetupEditFaultTest : public FrameSiteTest {
protected:
    // What one run of an edit left.
    struct Run {
        bool fired = false;
        std::string held;    // the site setup as memory holds it
        std::string inFile;  // as a fresh read of the file finds it
        std::vector<std::uint16_t> sent;
        bool logged = false;
        std::vector<MessageId> told;
    };
    using Edit = std::function<void()>;

    // The site as every run starts from it: image 3, no VM keyboard, the site's PLU range 1-9, kept.
    void Begin()
    {
        fs.FailAt(0);
        frame.Images() = CNorImageList();
        frame.Images().SetImage(MakeImage(3, "Bread", {.width = 135, .height = 49}));
        frame.PresetKeyboards().vm.RemoveKeyboard(1);
        AccessSettings& access = frame.Access();
        access.m_sitePluRanges = CPluRangeList();
        access.m_sitePluRanges.Append(CPluRange(1, 9, "old"));
        access.ResetPluRanges();
        ASSERT_TRUE(frame.SaveSiteSetup(frame.GetSiteSetupPath()));
        std::filesystem::remove(File("events.log"));
        prompt.m_ids.clear();
        m_sent.clear();
    }
    // The site setup as `source` would write it now, read back as bytes.
    std::string Written(CMainFrame& source)
    {
        const std::string path = File("written.sit");
        EXPECT_TRUE(source.SaveSiteSetup(path));
        return ReadWholeFile(path);
    }
    Run RunWithFault(const Edit& edit, std::uint64_t call, bool persistent)
    {
        Begin();
        fs.FailAt(call, persistent);
        edit();
        Run run;
        run.fired = fs.Fired();
        fs.FailAt(0);
        run.told = prompt.m_ids;
        run.sent = m_sent;
        run.logged = EventLogText().find("PLU range profile") != std::string::npos;
        run.held = Written(frame);
        CMainFrame fresh{dir.Path() + "/", RealFileSystem(), clock};
        EXPECT_TRUE(fresh.LoadSiteSetup(frame.GetSiteSetupPath()));
        run.inFile = Written(fresh);
        SetMainFrame(&frame);
        return run;
    }

    // The image list over the frame's images and site setup; the scales' queue is recorded.
    void InImageList(const std::function<void(ScaleImageListForm&)>& act)
    {
        ScaleImageListSite site{frame.Images(),
                                frame.FileSystem(),
                                true,
                                true,
                                [](EditImageForm& form) {
                                    form.SetName("Rye");
                                    return form.Apply();
                                },
                                [this](std::uint16_t number) { m_sent.push_back(number); },
                                [this](std::uint16_t number) { m_sent.push_back(number); },
                                [this] { return frame.SaveSiteSetup(frame.GetSiteSetupPath()); }};
        ScaleImageListForm form(std::move(site));
        FakeSelectionList list;
        form.OnInitDialog(list);
        list.Select(0);
        act(form);
    }

    std::vector<std::uint16_t> m_sent;
};

TEST_F(SetupEditFaultTest, EveryFileFaultLeavesMemoryAsTheFileHoldsItAndTheScalesHearOnlyOfWhatItHolds)
{
    struct Case {
        const char* name;
        Edit edit;
        bool sends;  // whether a kept change goes to the scales (else to the event log)
    };
    const Case cases[] = {
        {"the VM preset editor's save",
         [this] {
             if (StoreVmKeyboard(frame, 1, CVmKeyboard())) m_sent.push_back(1);
         },
         true},
        {"an image renamed", [this] { InImageList([](auto& form) { form.OnEdit(); }); }, true},
        {"an image deleted",
         [this] {
             prompt.QueueAnswer(MessageAnswer::Ok);
             InImageList([](auto& form) { form.OnDelete(); });
         },
         true},
        {"the PLU range profile",
         [this] {
             int shown = 0;
             // A save that fails shows the dialog again: the user then cancels.
             ui.m_editProfile = [&shown](PluRangeProfileForm& form) {
                 if (shown++ > 0) return false;
                 form.Add(500, 599, "new");
                 return true;
             };
             (void)OnEditPluRangeProfile(site);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Run clean = RunWithFault(c.edit, 0, false);
        ASSERT_EQ(clean.held, clean.inFile);
        ASSERT_EQ(c.sends ? !clean.sent.empty() : clean.logged, true);
        Begin();
        const std::string before = Written(frame);
        ASSERT_NE(before, clean.held);
        WalkEveryFailingCall(
            [&](std::uint64_t call, bool persistent) {
                const Run run = RunWithFault(c.edit, call, persistent);
                if (!run.fired) return false;
                EXPECT_EQ(run.held, run.inFile) << "memory against the file as the next read finds it";
                const bool kept = run.inFile == clean.held;
                EXPECT_TRUE(kept || run.inFile == before);
                EXPECT_EQ(run.sent, kept ? clean.sent : std::vector<std::uint16_t>{});
                // A kept change may still miss its line when the log's own write is the call that fails.
                EXPECT_TRUE(kept || !run.logged);
                // A file that took the change before the disk confirmed it says so.
                std::vector<MessageId> told = clean.told;
                if (!kept)
                    told.push_back(kMsgSetupSaveError);
                else if (run.told != told)
                    told.push_back(kMsgSetupSavedNotSynced);
                EXPECT_EQ(run.told, told);
                return true;
            },
            100);
    }
}

}  // namespace
}  // namespace varnel::test
