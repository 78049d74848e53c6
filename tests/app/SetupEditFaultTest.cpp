// The editors that keep their change in the site setup file, each run with its k-th file call failing,
// once and from then on, for every k: the VM preset editor's save, the image list's add, edit, move and
// delete, the PLU range profile, the keyboard window's save and Delete Keyboard, the index, Tarn and memo
// preset lists, the site lists (operators, departments, users, user profiles) and Comms (On-Line).
// Memory must hold what a fresh read of the file finds, the scales and the event log hear of the change
// exactly when the file holds it, and a change the file does not hold is told.
#include "app/CommsCommands.h"
#include "app/KeyboardWindowSite.h"
#include "app/PresetLists.h"
#include "app/SetupCommands.h"
#include "app/ToolCommands.h"

#include "FrameSiteFixture.h"
#include "ScriptedCommsDialogs.h"
#include "comms/idenq/IdEnqSocketLink.h"
#include "comms/idenq/LinkScale.h"
#include "comms/manager/CommLinksForm.h"
#include "keyboards/KeyMeanings.h"
#include "keyboards/KeyboardList.h"
#include "keyboards/edit/KbdViewForm.h"
#include "keyboards/edit/ScaleImageListForm.h"
#include "settings/EditDeptSettingsForm.h"
#include "settings/EditOperatorsForm.h"
#include "settings/EditUsersForm.h"
#include "settings/OperatorList.h"
#include "settings/SettingsListChanges.h"
#include "settings/SettingsMessages.h"
#include "settings/UserSetup.h"
#include "settings/UserSetupList.h"
#include "support/BmpFiles.h"
#include "support/FakeSelectionList.h"
#include "support/FaultWalk.h"
#include "support/TestImages.h"

#include <string>
#include <vector>

namespace varnel::test {
namespace {

constexpr std::uint16_t kLayoutScale = 5;  // family 0: its layout keyboard
constexpr std::uint16_t kPresetScale = 9;  // family 9: its index, Tarn and memo keyboards

// The scales' side of the frame's document: what a command queues, by the first number of each request.
class SendRecorder final : public IDocument {
public:
    explicit SendRecorder(std::vector<std::uint16_t>& sent) : m_sent(sent) {}
    bool SendData(std::uint32_t, bool, const SendRequests& requests, const CMasterScale*) override
    {
        Note(requests);
        return true;
    }
    MessageId SendDataNow(std::uint32_t, bool, const SendRequests& requests, const CMasterScale*) override
    {
        Note(requests);
        return 0;
    }

private:
    void Note(const SendRequests& requests)
    {
        for (const CSendDataLog& request : requests) m_sent.push_back(static_cast<std::uint16_t>(request.m_rangeStart));
    }
    std::vector<std::uint16_t>& m_sent;
};

// Each preset editor adds a key of its own and takes OK.
class PresetEditors final : public IPresetWindows {
public:
    bool RunIndexList(IndexPresetListForm&) override { return false; }
    bool RunPresetScaleList(PresetScaleListForm&) override { return false; }
    bool EditIndexPresets(const PresetEditorSite&, CIndexKeyboard& keyboard) override
    {
        keyboard.m_keys[5].m_text = "Lamb";
        return true;
    }
    bool EditTarnPresets(const PresetEditorSite&, CTarnKeyboard& keyboard) override
    {
        keyboard.m_pages[2].m_keys[0] = 1234;
        return true;
    }
    bool EditMemoPresets(const PresetEditorSite&, CMemoKeyboard& keyboard) override
    {
        keyboard.m_keys[5] = 77;
        return true;
    }
};

class SetupEditFaultTest : public FrameSiteTest, public IEditOperatorsUi {
protected:
    SetupEditFaultTest() : m_previousDialogs(SetCommsDialogs(&m_dialogs))
    {
        // The log's own writes are not the point: they never fail, so that what it holds can be held
        // against what the file kept.
        fs.Spare(File("events.log"));
        frame.SetDocument(&m_recorder);
        frame.KeyTypes().Change([](CKeyTypeDef& types) { types.m_tables[CKeyTypeDef::OtherTypes][kMeaningPlu] = 1; });
    }
    ~SetupEditFaultTest() override
    {
        frame.SetDocument(nullptr);
        SetCommsDialogs(m_previousDialogs);
    }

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

    // The site as every run starts from it, kept: image 3, no VM keyboard, the site's PLU range 1-9,
    // layout keyboard 5, scale 9's index, Tarn and memo keyboards, operator 5, department 3, users Ann
    // (logged in) and Bob, the profile Clerk, and link 1 with scales 5 and 9; outside the USA.
    void Begin()
    {
        fs.FailAt(0);
        frame.GeneralSetup().m_market = MarketAustralia;
        frame.Images() = CNorImageList();
        frame.Images().SetImage(MakeImage(3, "Bread", {.width = 135, .height = 49}));
        frame.PresetKeyboards().vm.RemoveKeyboard(1);
        AccessSettings& access = frame.Access();
        access.m_sitePluRanges = CPluRangeList();
        access.m_sitePluRanges.Append(CPluRange(1, 9, "old"));
        access.ResetPluRanges();
        CKeyboard layout;
        layout.m_keys[1].m_type = kMeaningPlu;
        layout.m_keys[1].m_data = 4;
        frame.Keyboards() = CKeyboardList();
        frame.Keyboards().SetKeyboard(kLayoutScale, std::make_unique<CKeyboard>(layout));
        FamilyKeyboards& presets = frame.PresetKeyboards();
        auto index = std::make_unique<CIndexKeyboard>();
        index->m_keys[0].m_text = "Pork";
        presets.index.SetKeyboard(kPresetScale, std::move(index));
        auto tarn = std::make_unique<CTarnKeyboard>();
        tarn->m_pages[0].m_keys[0] = 12;
        presets.tarn.SetKeyboard(kPresetScale, std::move(tarn));
        auto memo = std::make_unique<CMemoKeyboard>(MarketAustralia);
        memo->m_keys[0] = 12;
        presets.memo.SetKeyboard(kPresetScale, std::move(memo));
        frame.Operators() = COperatorList();
        auto anna = std::make_unique<COperator>();
        anna->m_id = 5;
        anna->m_name = "Anna";
        frame.Operators().SetOperator(std::move(anna));
        frame.Departments() = CMasterScaleList();
        AddDepartment(3, "Deli", File("deli.pld"));
        access.m_users = CUserSetupList();
        for (const char* name : {"Ann", "Bob"}) {
            auto user = std::make_unique<CUserSetup>();
            user->m_name = name;
            user->m_tablePermission.fill(AccessView | AccessUpdate | AccessDelete);
            access.m_users.Add(std::move(user));
        }
        access.m_users.SetCurrentUser(0);
        frame.UserProfiles() = CUserSetupList();
        auto clerk = std::make_unique<CUserSetup>();
        clerk->m_name = "Clerk";
        frame.UserProfiles().Add(std::move(clerk));
        while (!frame.Links().GetLinks().empty()) frame.Links().RemoveLink(frame.Links().GetLinks().front()->m_linkId);
        auto link = std::make_unique<CIdEnqSocketLink>();
        link->m_linkId = 1;
        for (const auto& [number, family, name] :
             {std::tuple{kLayoutScale, 0, "Counter"}, std::tuple{kPresetScale, 9, "Deli"}}) {
            auto scale = std::make_unique<CLinkScale>();
            scale->m_scaleNo = number;
            scale->m_scaleType = static_cast<std::uint16_t>(family);
            scale->m_name = name;
            link->m_scales.push_back(std::move(scale));
        }
        frame.Links().Add(std::move(link));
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
    // `logged`: the event line a kept change writes; none for a change the log does not hear of.
    Run RunWithFault(const Edit& edit, const char* logged, std::uint64_t call, bool persistent)
    {
        Begin();
        fs.FailAt(call, persistent);
        edit();
        Run run;
        run.fired = fs.Fired();
        fs.FailAt(0);
        run.told = prompt.m_ids;
        run.sent = m_sent;
        run.logged = logged != nullptr && EventLogText().find(logged) != std::string::npos;
        run.held = Written(frame);
        CMainFrame fresh{dir.Path() + "/", RealFileSystem(), clock};
        EXPECT_TRUE(fresh.LoadSiteSetup(frame.GetSiteSetupPath()));
        run.inFile = Written(fresh);
        SetMainFrame(&frame);
        return run;
    }

    // The image list over the frame's images and site setup (the bitmaps it adds read past the faults);
    // the scales' queue is recorded. The image dialog renames the image, and gives it `number`.
    void InImageList(const std::function<void(ScaleImageListForm&)>& act, const char* number = "3")
    {
        ScaleImageListSite site{frame.Images(),
                                RealFileSystem(),
                                true,
                                true,
                                [number](EditImageForm& form) {
                                    form.SetName("Rye");
                                    form.SetNumberText(number);
                                    return form.Apply();
                                },
                                [this](std::uint16_t image) { m_sent.push_back(image); },
                                [this](std::uint16_t image) { m_sent.push_back(image); },
                                [this] { return frame.SaveSiteSetup(frame.GetSiteSetupPath()); }};
        ScaleImageListForm form(std::move(site));
        FakeSelectionList list;
        form.OnInitDialog(list);
        list.Select(0);
        act(form);
    }

    // The keyboard window on layout keyboard `number`, whose sends are recorded.
    KbdViewForm KeyboardWindow(std::uint16_t number)
    {
        KbdViewSite site = MakeKbdViewSite(
            frame, *document, [](std::uint16_t proposed) { return proposed; }, nullptr);
        site.queueSend = site.queueDelete = [this](std::uint16_t keyboard) {
            m_sent.push_back(keyboard);
            return true;
        };
        return KbdViewForm(std::move(site), {std::nullopt, number});
    }

    // A preset list of scale 9's keyboards, edited in its first row.
    template <class List>
    void EditPresets()
    {
        PresetListSite site = MakePresetListSite(frame, *document, {});
        site.queueSend = [this](PresetKeyboard, std::uint16_t scale) {
            m_sent.push_back(scale);
            return true;
        };
        PresetEditors editors;
        List list(site, editors);
        FakeSelectionList surface;
        list.OnInitDialog(surface);
        surface.Select(0);
        list.OnEdit();
    }

    // A site list's editor as its command runs it: the site setup keeps the lists, or they are put
    // back; `edit` answers whether the list ended with OK.
    void InSiteList(const std::function<bool(SettingsListChanges&)>& edit)
    {
        (void)RunSettingsListCommand(frame, SettingsListSteps{.siteSetup = true}, {}, edit);
    }
    // Deletes the list's first row, after Yes to its question.
    void DeleteFirstRow(SettingsListForm& list)
    {
        list.Select(0);
        prompt.QueueAnswer(MessageAnswer::Yes);
        list.Delete();
    }
    bool RunOperatorEntry(EditOperatorForm&) override { return false; }
    void DeleteUser(bool profiles)
    {
        InSiteList([this, profiles](SettingsListChanges& changes) {
            const UserSheetSite site{profiles,
                                     0,
                                     frame.UserProfiles(),
                                     frame.Departments(),
                                     frame.PriceZones(),
                                     frame.FieldDefs(FieldDefMap::Plu),
                                     {},
                                     CharRule{},
                                     frame.Access(),
                                     RealFileSystem(),
                                     frame};
            EditUsersForm list(profiles ? frame.UserProfiles() : frame.Access().m_users, changes, site);
            // Bob, as Ann, who is logged in, may not delete herself.
            list.Select(profiles ? 0 : 1);
            prompt.QueueAnswer(MessageAnswer::Yes);
            list.Delete();
            return true;
        });
    }

    std::vector<std::uint16_t> m_sent;
    SendRecorder m_recorder{m_sent};
    ScriptedCommsDialogs m_dialogs;
    ICommsDialogs* m_previousDialogs;
};

TEST_F(SetupEditFaultTest, EveryFileFaultLeavesMemoryAsTheFileHoldsItAndTheScalesHearOnlyOfWhatItHolds)
{
    struct Case {
        const char* name;
        Edit edit;
        const char* logged;  // the event line of a kept change; none when the log does not hear of it
        bool sends;          // whether a kept change goes to the scales
    };
    const Case cases[] = {
        {"the VM preset editor's save",
         [this] {
             if (StoreVmKeyboard(frame, 1, CVmKeyboard())) m_sent.push_back(1);
         },
         nullptr, true},
        {"an image added",
         [this] {
             const std::string bitmap = File("new.bmp");
             const std::vector<std::uint8_t> bytes = MakeBmp({.width = 135, .height = 49});
             WriteWholeFile(bitmap, std::string(bytes.begin(), bytes.end()));
             prompt.QueueSaveName(bitmap);
             InImageList([](auto& form) { form.OnAdd(); }, "7");
         },
         nullptr, true},
        {"an image renamed", [this] { InImageList([](auto& form) { form.OnEdit(); }); }, nullptr, true},
        {"an image moved", [this] { InImageList([](auto& form) { form.OnEdit(); }, "8"); }, nullptr, true},
        {"an image deleted",
         [this] {
             prompt.QueueAnswer(MessageAnswer::Ok);
             InImageList([](auto& form) { form.OnDelete(); });
         },
         nullptr, true},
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
         "PLU range profile", false},
        {"the keyboard window's save",
         [this] {
             KbdViewForm window = KeyboardWindow(kLayoutScale);
             ASSERT_TRUE(window.Load());
             CKbdKey key;
             key.m_type = kMeaningPlu;
             key.m_data = 7;
             window.SetFocus(0);
             window.TakeEditedKey(key, key);
             (void)window.Save();
         },
         nullptr, true},
        {"Delete Keyboard",
         [this] {
             KbdViewForm window = KeyboardWindow(kLayoutScale);
             ASSERT_TRUE(window.Load());
             prompt.QueueAnswer(MessageAnswer::Ok);
             (void)window.DeleteKeyboard();
         },
         nullptr, true},
        {"the index preset list", [this] { EditPresets<IndexPresetListForm>(); }, "index preset key definitions", true},
        {"the Tarn preset list",
         [this] {
             frame.GeneralSetup().m_market = MarketUsa;
             EditPresets<IndexPresetListForm>();
         },
         "index preset key definitions", true},
        {"the memo preset list", [this] { EditPresets<PresetScaleListForm>(); }, "preset key definitions", true},
        {"an operator deleted",
         [this] {
             InSiteList([this](SettingsListChanges& changes) {
                 EditOperatorsForm list(frame.Operators(), frame, changes, OperatorEntrySite{}, false);
                 list.SetUi(*this);
                 DeleteFirstRow(list);
                 return true;
             });
         },
         "Anna", true},
        {"a department deleted",
         [this] {
             InSiteList([this](SettingsListChanges& changes) {
                 EditDeptSettingsForm list(frame.Departments(), changes, frame, {}, {}, CharRule{});
                 DeleteFirstRow(list);
                 return true;
             });
         },
         "Deli", false},
        {"a user deleted", [this] { DeleteUser(false); }, "Bob", false},
        {"a user profile deleted", [this] { DeleteUser(true); }, "Clerk", false},
        {"Comms (On-Line): a link deleted",
         [this] {
             m_dialogs.commLinks = [this](CommLinksForm& links) {
                 links.Select(0);
                 prompt.QueueAnswer(MessageAnswer::Ok);
                 return links.Delete();
             };
             (void)EditCommsLinks(frame, model, *document, [](const std::string&) { return true; });
         },
         nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Run clean = RunWithFault(c.edit, c.logged, 0, false);
        ASSERT_EQ(clean.held, clean.inFile);
        ASSERT_EQ(!clean.sent.empty(), c.sends) << "the scales";
        ASSERT_EQ(clean.logged, c.logged != nullptr) << "the event log";
        Begin();
        const std::string before = Written(frame);
        ASSERT_NE(before, clean.held);
        WalkEveryFailingCall(
            [&](std::uint64_t call, bool persistent) {
                const Run run = RunWithFault(c.edit, c.logged, call, persistent);
                if (!run.fired) return false;
                EXPECT_EQ(run.held, run.inFile) << "memory against the file as the next read finds it";
                const bool kept = run.inFile == clean.held;
                EXPECT_TRUE(kept || run.inFile == before);
                EXPECT_EQ(run.sent, kept ? clean.sent : std::vector<std::uint16_t>{});
                EXPECT_EQ(run.logged, kept && clean.logged);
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
