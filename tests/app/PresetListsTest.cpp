// The index preset list and the preset scale list over the real main frame, document and link
// manager: family-9 and family-11 scales in and outside the USA and in Taiwan, the rows and their
// counts, the users' rights, editing and emptying a scale's keyboard (stored, queued on the scale,
// saved in the site setup and logged), the department filter and the pickers of "Copy Kbd.". The
// editors and list dialogs are answered by the test.
#include "app/PresetLists.h"

#include "MemoryLink.h"
#include "QueuedJobs.h"
#include "app/MainFrame.h"
#include "app/MainFrameModel.h"
#include "app/Vrn3Doc.h"
#include "db/plu/PluDatabase.h"
#include "db/plu/SendDataLog.h"
#include "settings/MasterScale.h"
#include "settings/MasterScaleList.h"
#include "settings/UserSetup.h"
#include "settings/UserSetupList.h"
#include "support/FakeSelectionList.h"
#include "support/FaultInjectingFileSystem.h"
#include "support/RecordingPrompt.h"
#include "support/ScaleDataRegistration.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace varnel::test {
namespace {

// Market values as the tests write them into GeneralSetup().m_market and pass to CMemoKeyboard.
// The fixture starts in kAustralia, and each test that needs another market sets it before showing
// a list.
constexpr std::uint16_t kUsa = 0;
constexpr std::uint16_t kAustralia = 2;
constexpr std::uint16_t kTaiwan = 10;
using Job = test::QueuedJob;

// Answers the lists' windows: each editor runs the test's edit, a list in picking mode chooses the
// row the test names (none: Cancel).
class ScriptedPresetWindows final : public IPresetWindows {
public:
    // Both list kinds are answered by the same Pick. Which list a copy pick opened shows only in
    // the rows recorded in picked.
    bool RunIndexList(IndexPresetListForm& list) override { return Pick(list); }
    bool RunPresetScaleList(PresetScaleListForm& list) override { return Pick(list); }
    // With no editIndex set, the editor returns false, which the tests treat as Cancel. Edit
    // records the kind and site before the edit runs, so opened grows even for a cancelled editor.
    bool EditIndexPresets(const PresetEditorSite& site, CIndexKeyboard& keyboard) override
    {
        return Edit("index", site, [&] { return editIndex ? editIndex(keyboard) : false; });
    }
    bool EditTarnPresets(const PresetEditorSite& site, CTarnKeyboard& keyboard) override
    {
        return Edit("tarn", site, [&] { return editTarn ? editTarn(keyboard) : false; });
    }
    bool EditMemoPresets(const PresetEditorSite& site, CMemoKeyboard& keyboard) override
    {
        return Edit("memo", site, [&] { return editMemo ? editMemo(keyboard) : false; });
    }

    // An unset function makes its editor cancel. A set one changes the keyboard it is handed and
    // returns whether to keep the change.
    std::function<bool(CIndexKeyboard&)> editIndex;
    std::function<bool(CTarnKeyboard&)> editTarn;
    std::function<bool(CMemoKeyboard&)> editMemo;
    // The row a list in picking mode chooses. Empty means Cancel, and the pick then returns false
    // without calling OnOK.
    std::optional<int> pickRow;
    std::vector<std::string> opened;               // the editors run, in order
    std::vector<PresetEditorSite> sites;           // their sites
    std::vector<std::vector<std::string>> picked;  // the rows each pick list showed

private:
    // The site is pushed before edit() runs, so an edit that calls site.PickCopySource itself
    // finds its own site at sites.back().
    bool Edit(const char* kind, const PresetEditorSite& site, const std::function<bool()>& edit)
    {
        opened.emplace_back(kind);
        sites.push_back(site);
        return edit();
    }
    // Shown on a fresh surface of its own, so m_surface keeps the rows of the list under test.
    // Edit and Delete must be hidden in picking mode. True only when OnOK ends the list with Ok.
    bool Pick(PresetListForm& list)
    {
        FakeSelectionList surface;
        list.OnInitDialog(surface);
        picked.push_back(surface.FirstTexts());
        EXPECT_FALSE(surface.IsShown(ListButton::Edit));
        EXPECT_FALSE(surface.IsShown(ListButton::Delete));
        if (!pickRow) return false;
        surface.Select(*pickRow);
        return list.OnOK() == ListDlgEnd::Ok;
    }
};

// Two links with five scales over a real frame and document. Only Deli (9) and Produce (default
// family, which m_defaultScaleFamily makes 9) are family 9. Bakery and Flowers are family 11; Meat
// is 0.
class PresetListsTest : public ::testing::Test {
protected:
    PresetListsTest()
    {
        // SetMainFrame hands back the frame it replaces, and the destructor puts it back so other
        // tests see their own frame.
        m_previous = SetMainFrame(&m_frame);
        RegisterScaleDataTablesForTests();
        m_frame.GeneralSetup().m_market = kAustralia;
        m_frame.GeneralSetup().m_defaultScaleFamily = 9;
        // Link 1: Deli (9), Bakery (11), Meat (0); link 2: Produce (the default family, 9), Flowers (11).
        AddLink(1, {{1, 9, "Deli"}, {2, 11, "Bakery"}, {3, 0, "Meat"}});
        AddLink(2, {{4, CLinkScaleSettings::kDefaultFamily, "Produce"}, {5, 11, "Flowers"}});
        const std::string path = m_dir.File("shop.pld");
        {
            // The inner scope closes the created database before the document opens the same file.
            CPluDatabase created;
            created.CreateAllTables();
            EXPECT_TRUE(created.Create(path));
        }
        EXPECT_TRUE(m_document.OpenDatabase(path));
        m_frame.GeneralSetup().m_onlineComms = 1;  // the links stay stopped and keep their queues
        CAppEventLog& log = m_frame.EventLog();
        // Logging on with a log file under m_dir lets EventLogText read back each edit and delete
        // the lists log.
        log.LoggingOn = 1;
        log.LogGeneral = 1;
        log.LogFile = m_dir.File("events.elg");
    }
    ~PresetListsTest() override { SetMainFrame(m_previous); }

    struct ScaleSpec {
        std::uint16_t number;
        std::uint16_t family;
        const char* name;
    };
    // Each link is enabled and takes ownership of its scales. m_scaleType holds the family that
    // decides which list a scale appears in.
    void AddLink(std::uint16_t id, const std::vector<ScaleSpec>& scales)
    {
        auto link = std::make_unique<MemoryLink>();
        link->m_linkId = id;
        link->m_enabled = true;
        for (const ScaleSpec& spec : scales) {
            auto scale = std::make_unique<CLinkScale>();
            scale->m_scaleNo = spec.number;
            scale->m_scaleType = spec.family;
            scale->m_name = spec.name;
            link->m_scales.push_back(std::move(scale));
        }
        m_frame.Links().Add(std::move(link));
    }

    // Each call replaces the site held in m_site, which keeps it alive for the list built from it.
    PresetListSite& Site()
    {
        m_site = std::make_unique<PresetListSite>(MakePresetListSite(m_frame, m_document, {}));
        return *m_site;
    }
    // A list shown on the fake surface.
    template <class List, class... Args>
    std::unique_ptr<List> Show(Args&&... args)
    {
        // OnInitDialog fills m_surface, so m_surface always shows the rows and buttons of the most
        // recently shown list.
        auto list = std::make_unique<List>(Site(), m_windows, std::forward<Args>(args)...);
        list->OnInitDialog(m_surface);
        return list;
    }
    // A user with these rights on the preset tables, logged in.
    void LogIn(std::size_t table, std::uint8_t rights)
    {
        CUserSetupList& users = *m_frame.GetUserList();
        auto user = std::make_unique<CUserSetup>();
        user->m_name = "Ann";
        user->m_tablePermission.fill(AccessView | AccessUpdate | AccessDelete);
        user->m_tablePermission[table] = rights;
        users.Add(std::move(user));
        users.SetCurrentUser(users.GetCount() - 1);
    }
    // Jobs stay queued because m_onlineComms keeps the links stopped. Each job is compared by its
    // three fields, as written in the tests.
    std::vector<Job> Queued(std::uint16_t scaleNo) const { return test::QueuedJobs(m_frame.Links(), scaleNo); }
    std::string EventLogText() const { return test::ReadWholeFile(m_dir.File("events.elg")); }
    // The family keyboards as a fresh frame reads them back from the site setup file.
    std::unique_ptr<CMainFrame> Reloaded()
    {
        auto frame = std::make_unique<CMainFrame>(m_dir.Path());
        EXPECT_TRUE(frame->LoadSiteSetup(m_frame.GetSiteSetupPath()));
        return frame;
    }

    TempDir m_dir;
    RecordingPrompt m_prompt;
    FaultInjectingFileSystem m_fs;
    // Members are built in declaration order. m_frame comes after m_dir and m_fs, which it takes,
    // and before m_host and m_document, which are built on it.
    CMainFrame m_frame{m_dir.Path(), m_fs};
    IMainFrame* m_previous = nullptr;
    MainFrameModel m_host{m_frame};
    CVrn3Doc m_document{m_host};
    std::unique_ptr<PresetListSite> m_site;
    ScriptedPresetWindows m_windows;
    FakeSelectionList m_surface;
};

TEST_F(PresetListsTest, TheIndexListShowsTheFamily9ScalesOfAllLinksWithTheirKeysInUse)
{
    // Produce (scale 4) gets an index keyboard with a text on key 0, a range on key 1 and only a
    // trim count on key 2. Its row should count 2 keys.
    auto index = std::make_unique<CIndexKeyboard>();
    index->m_keys[0].m_text = "Beef";
    index->m_keys[1].m_ranges[4] = {0, 20};
    index->m_keys[2].m_trimChars = 3;  // a trim count alone does not put a key in use
    m_frame.PresetKeyboards().index.SetKeyboard(4, std::move(index));
    auto list = Show<IndexPresetListForm>();
    EXPECT_EQ(m_surface.titles, (std::vector<std::string>{"Name", "Keys Defined"}));
    EXPECT_EQ(m_surface.widths, (std::vector<int>{200, 200}));
    // Only the family-9 scales are rows, in link order. Deli has no stored keyboard and counts 0;
    // Produce counts the 2 keys set above.
    EXPECT_EQ(m_surface.rows, (std::vector<std::vector<std::string>>{{"Deli", "0 keys currently used"},
                                                                      {"Produce", "2 keys currently used"}}));
    // This list never offers Add. Delete is shown and enabled here because no user has logged in
    // with fewer rights.
    EXPECT_FALSE(m_surface.IsShown(ListButton::Add));
    EXPECT_TRUE(m_surface.IsShown(ListButton::Delete));
    EXPECT_TRUE(m_surface.IsEnabled(ListButton::Delete));
    EXPECT_EQ(m_surface.okText, "Close");

    // In the USA the Tarn keyboards are counted.
    m_frame.GeneralSetup().m_market = kUsa;
    // A Tarn keyboard for Deli with one key on page 0 and one on page 11. In the USA this counts
    // 2, and Produce's index keyboard is no longer counted, giving 0.
    auto tarn = std::make_unique<CTarnKeyboard>();
    tarn->m_pages[0].m_keys[0] = 5;
    tarn->m_pages[11].m_keys[104] = 6;
    m_frame.PresetKeyboards().tarn.SetKeyboard(1, std::move(tarn));
    auto usa = Show<IndexPresetListForm>();
    EXPECT_EQ(m_surface.Column(1), (std::vector<std::string>{"2 keys currently used", "0 keys currently used"}));
}

TEST_F(PresetListsTest, EditingAnIndexKeyboardStoresQueuesSavesAndLogsIt)
{
    auto list = Show<IndexPresetListForm>();
    // Row 1 is Produce, scale 4, which has no keyboard yet.
    m_surface.Select(1);
    list->OnEdit();  // Cancel in the editor
    // A cancelled editor stores no keyboard and queues nothing.
    EXPECT_EQ(m_frame.PresetKeyboards().index.Find(4), nullptr);
    EXPECT_TRUE(Queued(4).empty());

    m_windows.editIndex = [](CIndexKeyboard& keyboard) {
        keyboard.m_keys[5].m_text = "Lamb";
        return true;
    };
    // This time the editor keeps its change. The keyboard is stored, the row recounts to 1, one
    // job is queued for scale 4 only, the event log gets a line, and the site setup file holds it.
    list->OnEdit();
    ASSERT_NE(m_frame.PresetKeyboards().index.Find(4), nullptr);
    EXPECT_EQ(m_frame.PresetKeyboards().index.Find(4)->m_keys[5].m_text, "Lamb");
    EXPECT_EQ(m_surface.rows[1][1], "1 keys currently used");
    EXPECT_EQ(Queued(4), (std::vector<Job>{{SendIndexKeys, 4, 4}}));
    EXPECT_TRUE(Queued(1).empty());
    // The log text is matched exactly, spelling and the space before the colon included.
    EXPECT_NE(EventLogText().find("Editted index preset key definitions for scale : Produce"), std::string::npos);
    EXPECT_EQ(Reloaded()->PresetKeyboards().index.Find(4)->m_keys[5].m_text, "Lamb");
    // The cancelled edit is recorded too, so two index editors ran.
    EXPECT_EQ(m_windows.opened, (std::vector<std::string>{"index", "index"}));

    // The editor works on a copy of what is stored; two family-9 scales offer "Copy Kbd.".
    m_windows.editIndex = [](CIndexKeyboard& keyboard) {
        EXPECT_EQ(keyboard.m_keys[5].m_text, "Lamb");
        keyboard.m_keys[5].m_text = "Discarded";
        return false;
    };
    // The editor changed its copy but returned false, so the stored key keeps "Lamb".
    list->OnEdit();
    EXPECT_EQ(m_frame.PresetKeyboards().index.Find(4)->m_keys[5].m_text, "Lamb");
    // The site handed to the last editor: Produce's id and name, the current market and the PLU
    // source. offersCopy is set because Deli and Produce are both family 9.
    const PresetEditorSite& site = m_windows.sites.back();
    EXPECT_EQ(site.scaleId, 4);
    EXPECT_EQ(site.scaleName, "Produce");
    EXPECT_EQ(site.market, kAustralia);
    EXPECT_NE(site.plus, nullptr);
    EXPECT_TRUE(site.offersCopy);
}

TEST_F(PresetListsTest, AUserWithoutTheUpdateRightIsRefusedAndTheKeyboardStaysAsItWas)
{
    // The current user can view and delete index presets but not update them.
    LogIn(IndexPresetListForm::kTable, AccessView | AccessDelete);
    auto stored = std::make_unique<CIndexKeyboard>();
    stored->m_keys[0].m_text = "Kept";
    m_frame.PresetKeyboards().index.SetKeyboard(1, std::move(stored));
    m_windows.editIndex = [](CIndexKeyboard& keyboard) {
        keyboard.m_keys[0].m_text = "Changed";
        return true;
    };
    auto list = Show<IndexPresetListForm>();
    // The edit is refused with prompt 61328. The stored text stays "Kept", and nothing is queued
    // or logged.
    list->OnEdit();
    EXPECT_EQ(m_prompt.m_ids, std::vector<MessageId>{61328});
    EXPECT_EQ(m_frame.PresetKeyboards().index.Find(1)->m_keys[0].m_text, "Kept");
    EXPECT_TRUE(Queued(1).empty());
    EXPECT_EQ(EventLogText().find("Editted"), std::string::npos);

    // Without the delete right Delete is not offered.
    LogIn(IndexPresetListForm::kTable, AccessView | AccessUpdate);
    auto refused = Show<IndexPresetListForm>();
    EXPECT_FALSE(m_surface.IsEnabled(ListButton::Delete));
}

TEST_F(PresetListsTest, DeleteAsksThenEmptiesTheKeyboardOrMakesAnEmptyOne)
{
    auto stored = std::make_unique<CIndexKeyboard>();
    stored->m_keys[0].m_text = "Beef";
    stored->m_keys[0].m_ranges[0] = {1, 9};
    m_frame.PresetKeyboards().index.SetKeyboard(1, std::move(stored));
    auto list = Show<IndexPresetListForm>();
    // The first delete's question is answered Cancel, so key 0 keeps its text.
    m_prompt.QueueAnswer(MessageAnswer::Cancel);
    list->OnDelete();
    EXPECT_EQ(m_frame.PresetKeyboards().index.Find(1)->m_keys[0].m_text, "Beef");
    // No answer is queued, and RecordingPrompt's own answer lets this delete go ahead. Both
    // deletes ask the same question, 31518.
    list->OnDelete();
    EXPECT_EQ(m_prompt.m_ids, (std::vector<MessageId>{31518, 31518}));
    // Deleting resets each key to a default CIndexKey. The row recounts to 0, Deli's keyboard is
    // queued, and the delete is logged with "scale:" and no space before the colon.
    EXPECT_EQ(m_frame.PresetKeyboards().index.Find(1)->m_keys[0], CIndexKey{});
    EXPECT_EQ(m_surface.rows, (std::vector<std::vector<std::string>>{{"Deli", "0 keys currently used"},
                                                                      {"Produce", "0 keys currently used"}}));
    EXPECT_EQ(Queued(1), (std::vector<Job>{{SendIndexKeys, 1, 1}}));
    EXPECT_NE(EventLogText().find("Deleted index preset key definitions for scale: Deli"), std::string::npos);

    // Produce has no stored keyboard, yet Delete still leaves an empty one stored and queues it.
    m_surface.Select(1);
    list->OnDelete();
    ASSERT_NE(m_frame.PresetKeyboards().index.Find(4), nullptr);
    EXPECT_EQ(Queued(4), (std::vector<Job>{{SendIndexKeys, 4, 4}}));
}

TEST_F(PresetListsTest, AKeyboardTheSiteSetupCannotKeepIsNeitherQueuedNorLogged)
{
    m_windows.editIndex = [](CIndexKeyboard& keyboard) {
        keyboard.m_keys[5].m_text = "Lamb";
        return true;
    };
    auto list = Show<IndexPresetListForm>();
    // FailAt(1) arms a fault on the next file call; Fired confirms that call happened and failed.
    m_fs.FailAt(1);  // the site setup's save
    list->OnEdit();
    EXPECT_TRUE(m_fs.Fired());
    // The fault is armed again for the delete, which first asks 31518 and then fails its save the
    // same way.
    m_fs.FailAt(1);
    list->OnDelete();
    EXPECT_TRUE(m_fs.Fired());
    // Each failed save says so once, and the scale and the log hear of neither change.
    EXPECT_EQ(m_prompt.m_ids, (std::vector<MessageId>{61265, 31518, 61265}));
    EXPECT_TRUE(Queued(1).empty());
    EXPECT_EQ(EventLogText().find("index preset key definitions"), std::string::npos);

    // With no fault armed, the same edit of row 0 (Deli) is stored, queued and logged, so the
    // earlier refusals left no lasting block.
    list->OnEdit();
    EXPECT_EQ(Queued(1), (std::vector<Job>{{SendIndexKeys, 1, 1}}));
    EXPECT_NE(EventLogText().find("Editted index preset key definitions for scale : Deli"), std::string::npos);
}

TEST_F(PresetListsTest, AnEditOrDeleteTheSiteSetupCannotKeepLeavesTheKeyboardAsTheFileHoldsIt)
{
    // One case names a market, a list, a row, whether to edit or delete, and which keyboard of
    // which scale to count afterwards.
    struct Case {
        const char* what;
        std::uint16_t market;
        bool indexList;  // else the preset scale list
        int row;
        bool edit;  // else Delete
        PresetKeyboard keyboard;
        std::uint16_t scaleId;
    };
    // In the index list row 0 is Deli (1) and row 1 is Produce (4, no keyboard stored). In the
    // preset scale list row 0 is Deli and row 1 is Bakery (2), which holds the VM keyboard. In
    // kUsa the index list works on Tarn keyboards.
    const Case cases[] = {
        {"index edit", kAustralia, true, 0, true, PresetKeyboard::Index, 1},
        {"index delete", kAustralia, true, 0, false, PresetKeyboard::Index, 1},
        {"new index keyboard", kAustralia, true, 1, true, PresetKeyboard::Index, 4},
        {"Tarn edit", kUsa, true, 0, true, PresetKeyboard::Tarn, 1},
        {"Tarn delete", kUsa, true, 0, false, PresetKeyboard::Tarn, 1},
        {"memo edit", kAustralia, false, 0, true, PresetKeyboard::Memo, 1},
        {"memo delete", kAustralia, false, 0, false, PresetKeyboard::Memo, 1},
        {"VM delete", kAustralia, false, 1, false, PresetKeyboard::Vm, 2},
    };
    // Each kind of keyboard starts with one key, and the save below makes the file hold exactly
    // these.
    FamilyKeyboards& keyboards = m_frame.PresetKeyboards();
    auto index = std::make_unique<CIndexKeyboard>();
    index->m_keys[0].m_text = "Pork";
    keyboards.index.SetKeyboard(1, std::move(index));
    auto tarn = std::make_unique<CTarnKeyboard>();
    tarn->m_pages[0].m_keys[0] = 12;
    keyboards.tarn.SetKeyboard(1, std::move(tarn));
    auto memo = std::make_unique<CMemoKeyboard>(kAustralia);
    memo->m_keys[0] = 12;
    keyboards.memo.SetKeyboard(1, std::move(memo));
    auto vm = std::make_unique<CVmKeyboard>();
    CVmKey key;
    key.m_keyNo = 80;
    vm->SetKey(key);
    keyboards.vm.SetKeyboard(2, std::move(vm));
    ASSERT_TRUE(m_frame.SaveSiteSetup(m_frame.GetSiteSetupPath()));
    // Each editor adds a key of its own.
    m_windows.editIndex = [](CIndexKeyboard& keyboard) {
        keyboard.m_keys[5].m_text = "Lamb";
        return true;
    };
    m_windows.editTarn = [](CTarnKeyboard& keyboard) {
        keyboard.m_pages[2].m_keys[0] = 1234;
        return true;
    };
    m_windows.editMemo = [](CMemoKeyboard& keyboard) {
        keyboard.m_keys[5] = 77;
        return true;
    };

    // Each case shows a new list with the case's market, so the rows follow the market.
    for (const Case& c : cases) {
        m_frame.GeneralSetup().m_market = c.market;
        auto list = c.indexList ? std::unique_ptr<PresetListForm>(Show<IndexPresetListForm>())
                                : std::unique_ptr<PresetListForm>(Show<PresetScaleListForm>());
        m_surface.Select(c.row);
        // Clearing the ids makes back() the prompt of this case alone.
        m_prompt.m_ids.clear();
        m_fs.FailAt(2, true);  // the site setup's new file, once the old one is locked
        if (c.edit)
            list->OnEdit();
        else
            list->OnDelete();
        // The persistent fault is set back to 0 before Reloaded reads the file.
        m_fs.FailAt(0);
        EXPECT_EQ(m_prompt.m_ids.back(), 61265) << c.what;
        // The count in memory must equal the count in the file. A refused edit or delete leaves
        // memory as the file holds it, not changed and not emptied.
        EXPECT_EQ(CountKeysInUse(keyboards, c.keyboard, c.scaleId),
                  CountKeysInUse(Reloaded()->PresetKeyboards(), c.keyboard, c.scaleId))
            << c.what;
        // A change the site setup could not keep is never queued to the scale.
        EXPECT_TRUE(Queued(c.scaleId).empty()) << c.what;
    }
    // Nothing refused comes back with a later save of the site setup.
    ASSERT_TRUE(m_frame.SaveSiteSetup(m_frame.GetSiteSetupPath()));
    const std::unique_ptr<CMainFrame> reloaded = Reloaded();
    EXPECT_EQ(reloaded->PresetKeyboards().index.Find(1)->m_keys[0].m_text, "Pork");
    EXPECT_EQ(reloaded->PresetKeyboards().index.Find(1)->m_keys[5].m_text, "");
    EXPECT_EQ(reloaded->PresetKeyboards().index.Find(4), nullptr);
    EXPECT_EQ(CountKeysInUse(reloaded->PresetKeyboards(), PresetKeyboard::Tarn, 1), 1u);
    EXPECT_EQ(CountKeysInUse(reloaded->PresetKeyboards(), PresetKeyboard::Memo, 1), 1u);
    EXPECT_EQ(CountKeysInUse(reloaded->PresetKeyboards(), PresetKeyboard::Vm, 2), 1u);
}

TEST_F(PresetListsTest, InTheUsaTheIndexListEditsAndEmptiesTarnKeyboards)
{
    // In the USA the index list opens the Tarn editor for row 0, Deli.
    m_frame.GeneralSetup().m_market = kUsa;
    m_windows.editTarn = [](CTarnKeyboard& keyboard) {
        keyboard.m_pages[2].m_keys[0] = 1234;
        keyboard.m_pages[2].m_firstName = "Vegetables";
        return true;
    };
    auto list = Show<IndexPresetListForm>();
    list->OnEdit();
    EXPECT_EQ(m_windows.opened, std::vector<std::string>{"tarn"});
    const auto stored = m_frame.PresetKeyboards().tarn.Find(1);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->m_pages[2].m_keys[0], 1234u);
    EXPECT_EQ(stored->m_pages[2].m_firstName, "Vegetabl");  // cut as it is queued
    // A Tarn keyboard is queued under SendIndexKeys, with a third field different from the one an
    // index keyboard gets.
    EXPECT_EQ(Queued(1), (std::vector<Job>{{SendIndexKeys, 1, 12}}));
    // No index keyboard is made alongside the Tarn one.
    EXPECT_EQ(m_frame.PresetKeyboards().index.Find(1), nullptr);
    // No answer is queued, so the delete goes ahead. It zeroes the key and clears the page name.
    list->OnDelete();
    EXPECT_EQ(m_frame.PresetKeyboards().tarn.Find(1)->m_pages[2].m_keys[0], 0u);
    EXPECT_EQ(m_frame.PresetKeyboards().tarn.Find(1)->m_pages[2].m_firstName, "");
}

TEST_F(PresetListsTest, ThePresetScaleListShowsMemoAndVmKeyboardsOfTheCurrentDepartment)
{
    // Deli's memo keyboard has keys 0 and 279 set, so it counts 2. Flowers' VM keyboard has key 80
    // of its own and key 81 on the default, so it counts 1.
    auto memo = std::make_unique<CMemoKeyboard>(kAustralia);
    memo->m_keys[0] = 11;
    memo->m_keys[279] = 12;
    m_frame.PresetKeyboards().memo.SetKeyboard(1, std::move(memo));
    auto vm = std::make_unique<CVmKeyboard>();
    CVmKey key;
    key.m_keyNo = 80;
    vm->SetKey(key);
    key.m_keyNo = 81;
    key.m_useDefault = 1;  // a default key is no key of its own
    vm->SetKey(key);
    m_frame.PresetKeyboards().vm.SetKeyboard(5, std::move(vm));
    auto list = Show<PresetScaleListForm>();
    // This list shows family-9 and family-11 scales of both links, and leaves out Meat.
    EXPECT_EQ(m_surface.rows, (std::vector<std::vector<std::string>>{{"Deli", "2 keys currently used"},
                                                                      {"Bakery", "0 keys currently used"},
                                                                      {"Produce", "0 keys currently used"},
                                                                      {"Flowers", "1 keys currently used"}}));
    // Without the VM editor a family-11 scale's keys are not edited.
    m_surface.Select(1);
    // OnItemChanged updates Edit for the selected row. Bakery is family 11 with no VM keyboard, so
    // Edit is disabled and OnEdit opens no editor.
    list->OnItemChanged();
    EXPECT_FALSE(m_surface.IsEnabled(ListButton::Edit));
    list->OnEdit();
    EXPECT_TRUE(m_windows.opened.empty());
    m_surface.Select(0);
    list->OnItemChanged();
    EXPECT_TRUE(m_surface.IsEnabled(ListButton::Edit));

    // The department holds link 2 scale 5 (Flowers) and link 1 scale 1 (Deli). The list shows them
    // in link order, not in the department's order.
    auto department = std::make_unique<CMasterScale>();
    department->m_id = 1;
    department->m_name = "Fresh";
    department->m_scales.push_back(std::make_unique<CScaleDef>(2, 5));
    department->m_scales.push_back(std::make_unique<CScaleDef>(1, 1));
    m_frame.Departments().Add(std::move(department));
    m_frame.Departments().SetCurrent(1);
    auto fresh = Show<PresetScaleListForm>();
    EXPECT_EQ(m_surface.FirstTexts(), (std::vector<std::string>{"Deli", "Flowers"}));
}

TEST_F(PresetListsTest, EditingAndDeletingMemoKeysQueueTheMemoKeyboard)
{
    // In Taiwan a new memo keyboard has 56 keys, so key 55 is its last.
    m_frame.GeneralSetup().m_market = kTaiwan;
    m_windows.editMemo = [](CMemoKeyboard& keyboard) {
        EXPECT_EQ(keyboard.m_keys.size(), 56u);  // a new keyboard of the market
        keyboard.m_keys[55] = 77;
        return true;
    };
    auto list = Show<PresetScaleListForm>();
    // No row is selected, so the edit works on row 0, Deli. Its memo keyboard is stored,
    // recounted, queued and logged.
    list->OnEdit();
    EXPECT_EQ(m_frame.PresetKeyboards().memo.Find(1)->m_keys[55], 77u);
    EXPECT_EQ(m_surface.rows[0][1], "1 keys currently used");
    EXPECT_EQ(Queued(1), (std::vector<Job>{{SendMemoKeys, 1, 1}}));
    EXPECT_NE(EventLogText().find("Editted memo preset key definitions for scale : Deli"), std::string::npos);

    // Row 3 is Flowers, scale 5.
    m_surface.Select(3);
    list->OnDelete();  // a family-11 scale's VM keyboard is made empty
    ASSERT_NE(m_frame.PresetKeyboards().vm.Find(5), nullptr);
    EXPECT_TRUE(m_frame.PresetKeyboards().vm.Find(5)->GetKeys().empty());
    // The emptied VM keyboard is queued under SendMemoKeys with link 1 and 100 as its other
    // fields. Its log line names no keyboard kind.
    EXPECT_EQ(Queued(5), (std::vector<Job>{{SendMemoKeys, 1, 100}}));
    EXPECT_NE(EventLogText().find("Deleted preset key definitions for scale: Flowers"), std::string::npos);
    // The site setup file kept the Taiwan memo key.
    EXPECT_EQ(Reloaded()->PresetKeyboards().memo.Find(1)->m_keys[55], 77u);
}

TEST_F(PresetListsTest, CopyKbdPicksAScaleOfTheEditedFamilyFromTheListInPickingMode)
{
    auto list = Show<PresetScaleListForm>();
    // Inside the memo editor, each PickCopySource runs the preset scale list in picking mode.
    m_windows.editMemo = [this](CMemoKeyboard&) {
        const PresetEditorSite& site = m_windows.sites.back();
        EXPECT_TRUE(site.offersCopy);
        // Row 1 of the pick list is Produce, so the pick returns scale 4.
        m_windows.pickRow = 1;
        EXPECT_EQ(site.PickCopySource(), std::optional<std::uint16_t>(4));
        m_windows.pickRow = 0;  // the scale being edited
        // Picking the scale being edited gives no source, and so does Cancel. Three picks run in
        // all.
        EXPECT_EQ(site.PickCopySource(), std::nullopt);
        m_windows.pickRow.reset();
        EXPECT_EQ(site.PickCopySource(), std::nullopt);
        return false;
    };
    list->OnEdit();
    ASSERT_EQ(m_windows.picked.size(), 3u);
    // The pick list for a memo keyboard showed only the family-9 scales, Deli and Produce.
    EXPECT_EQ(m_windows.picked[0], (std::vector<std::string>{"Deli", "Produce"}));

    // The index list's pick lists the family-9 scales; with one of them "Copy Kbd." is not offered.
    m_frame.Links().FindScale(4)->m_scaleType = 0;
    auto index = Show<IndexPresetListForm>();
    m_windows.editIndex = [](CIndexKeyboard&) { return false; };
    index->OnEdit();
    EXPECT_FALSE(m_windows.sites.back().offersCopy);
}

TEST_F(PresetListsTest, AListOverLinksWithoutPresetScalesIsEmptyAndItsButtonsDoNothing)
{
    // With both family-9 scales set to family 0, the index list has no rows.
    m_frame.Links().FindScale(1)->m_scaleType = 0;
    m_frame.Links().FindScale(4)->m_scaleType = 0;
    auto list = Show<IndexPresetListForm>();
    EXPECT_TRUE(m_surface.rows.empty());
    // With no rows, Edit and Delete ask nothing and open no editor.
    list->OnEdit();
    list->OnDelete();
    EXPECT_TRUE(m_prompt.m_ids.empty());
    EXPECT_TRUE(m_windows.opened.empty());
}

}  // namespace
}  // namespace varnel::test
