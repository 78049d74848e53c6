// Every list window turns the commands on its selected entry ("&Edit", "&Delete" and their kin) off
// while no entry is selected: on a fresh site's empty list they are off, an entry added and selected
// turns them on, clearing the selection turns them off, a double click on the entry opens it, and
// deleting the last entry turns them off again. Each window opens as the program
// opens it where the program has an entry point for it, over a real frame and a new database, and is
// driven through its real widgets.
#include "FrameCommandsFixture.h"
#include "app/CommsCommands.h"
#include "app/ui/SiteListWindows.h"
#include "comms/dialogs/CommsDialogs.h"
#include "comms/ui/QtCommsDialogs.h"
#include "db/ui/FieldSetupDlgs.h"
#include "keyboards/ui/VmPresetKeySetupDlg.h"
#include "scaledata/EditLabelBatchesForm.h"
#include "scaledata/LabelBatchTb.h"
#include "scaledata/TrayListForm.h"
#include "scaledata/TrayTb.h"
#include "scaledata/ui/LabelBatchDlgs.h"
#include "scaledata/ui/TrayDlgs.h"
#include "settings/PluRangeProfileForm.h"
#include "settings/SettingsListChanges.h"
#include "settings/ui/PluRangeProfileDlgs.h"
#include "tools/DbImport.h"
#include "tools/SaleListForm.h"
#include "tools/ScheduleList.h"
#include "tools/TextDefinitionLists.h"
#include "tools/ui/DbImportDlgs.h"
#include "tools/ui/SaleListDlg.h"
#include "tools/ui/SchedViewDlgs.h"
#include "tools/ui/TextExportDlgs.h"
#include "tools/ui/TextImportDlgs.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <functional>
#include <utility>
#include <vector>

namespace varnel {
namespace {

using Check = std::function<void(QWidget& window)>;

// One list window: how it opens, its list, the buttons that act on the selected entry, how an entry
// is added, and the button that deletes it (whose question the prompt answers Yes or OK).
struct ListWindow {
    // Shown by SCOPED_TRACE so that a failure names the window.
    const char* name;
    std::function<void(const Check& check)> open;  // runs `check` on the window while it shows
    // Object name of the item view whose selection drives the buttons.
    const char* list;
    // Buttons that must be enabled exactly while an entry is selected.
    std::vector<const char*> entryButtons;
    // Run on a window whose list is empty; it must leave exactly one row.
    Check add;
    // Clicked with the one entry selected; the list must be empty afterwards.
    const char* remove;
    bool doubleClickOpensEntry = true;  // false where the test's entries are edited without a window
};

void Click(const QWidget& window, const char* button)
{
    QTest::mouseClick(test::Child<QAbstractButton>(window, button), Qt::LeftButton);
}

// selectAll first, so that the typed text replaces what the field held instead of being inserted
// beside it.
void Type(const QWidget& window, const char* field, const QString& text)
{
    QLineEdit* edit = test::Child<QLineEdit>(window, field);
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// Makes the first row current; the expectations that follow take this as the entry being selected.
void SelectFirst(const QWidget& window, const char* list)
{
    auto* view = test::Child<QAbstractItemView>(window, list);
    view->setCurrentIndex(view->model()->index(0, 0));
}

// A double click on the first row opens its entry's window, which is cancelled.
void ExpectDoubleClickOpensTheEntry(const QWidget& window, const char* list)
{
    auto* view = test::Child<QAbstractItemView>(window, list);
    bool opened = false;
    // Registered before the click because the entry window is modal. Closing it cancels it, so the
    // list keeps its one row.
    test::WhenModalShows([&opened](QWidget& entry) {
        opened = true;
        entry.close();
    });
    const QPoint row = view->visualRect(view->model()->index(0, 0)).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, row);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, row);
    EXPECT_TRUE(opened) << "double click";
}

// Runs `check` on the modal window that `run` opens, then closes it.
void InModal(const Check& check, const std::function<void()>& run)
{
    // The handler has to be registered before `run`, which returns only once the modal window it
    // opens has closed; closing the window after `check` is what lets it return.
    test::WhenModalShows([check](QWidget& window) {
        check(window);
        window.close();
    });
    run();
}

// Runs `check` on a window made of `args` and shown.
template <class Window, class... Args>
void InShown(const Check& check, Args&&... args)
{
    // The window exists only for the check and is destroyed when this returns.
    Window window(std::forward<Args>(args)...);
    window.show();
    check(window);
}

// Add through `button`: the window it opens is filled by `fill` (none: as it opens) and ended with OK
// (`ok`).
Check AddThrough(const char* button, Check fill = {}, const char* ok = "ok")
{
    // Everything is captured by copy because the returned Check is used after this call. The
    // entry's handler is registered before the button click that opens it, and with no `fill` the
    // entry is accepted as it opens.
    return [=](QWidget& list) {
        test::WhenModalShows([fill, ok](QWidget& entry) {
            if (fill) fill(entry);
            Click(entry, ok);
        });
        Click(list, button);
    };
}

// Add through "add", the entry's fields typed.
Check AddTyped(std::vector<std::pair<const char*, const char*>> fields)
{
    // The fields are moved into the lambda and typed in the order given.
    return AddThrough("add", [fields = std::move(fields)](QWidget& entry) {
        for (const auto& [field, text] : fields) Type(entry, field, text);
    });
}

// Add through `button` in "Set Property Value".
Check AddValue(const char* button, const char* text, const char* number)
{
    return AddThrough(button, [=](QWidget& value) {
        Type(value, "text", text);
        Type(value, "number", number);
    });
}

const std::vector<const char*> kEditDelete{"edit", "delete"};

// The list must start empty and `add` must leave exactly one row. The steps then are: select,
// clear the selection with an invalid index, optionally double click, select again, and delete the
// last entry. The ASSERTs end this function early, skipping the rest of this window's checks.
void ExpectEntryButtonsFollowTheSelection(QWidget& window, const ListWindow& list)
{
    // The button and the stage are streamed so that a failure names both.
    const auto expectOn = [&](bool on, const char* when) {
        for (const char* button : list.entryButtons)
            EXPECT_EQ(test::Child<QAbstractButton>(window, button)->isEnabled(), on) << button << ", " << when;
    };
    auto* view = test::Child<QAbstractItemView>(window, list.list);
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->model()->rowCount(), 0);
    expectOn(false, "empty list");
    list.add(window);
    ASSERT_EQ(view->model()->rowCount(), 1) << "added";
    SelectFirst(window, list.list);
    expectOn(true, "the entry selected");
    view->setCurrentIndex(QModelIndex());
    expectOn(false, "the selection cleared");
    if (list.doubleClickOpensEntry) ExpectDoubleClickOpensTheEntry(window, list.list);
    SelectFirst(window, list.list);
    expectOn(true, "the entry selected again");
    Click(window, list.remove);
    EXPECT_EQ(view->model()->rowCount(), 0) << "deleted";
    expectOn(false, "the last entry deleted");
}

class ListWindowEntryButtonsTest : public test::FrameCommandsFixture {
protected:
    // SetCommsDialogs installs m_commsDialogs and returns the dialogs it replaces, which the
    // destructor puts back. m_commsDialogs is declared before m_previousDialogs, so it is already
    // constructed when its address is taken here.
    ListWindowEntryButtonsTest() : m_previousDialogs(SetCommsDialogs(&m_commsDialogs))
    {
        OpenNewDatabase();
        RegisterScheduleList(m_frame);
    }
    ~ListWindowEntryButtonsTest() override { SetCommsDialogs(m_previousDialogs); }

    template <class Table>
    Table& TableOf(std::uint16_t tableNo)
    {
        // A dynamic_cast to a reference throws std::bad_cast when the table is of another class,
        // so a wrong table number fails the test instead of being used as the wrong type.
        return dynamic_cast<Table&>(*m_document.GetDatabase().GetTable(tableNo));
    }
    // A list of definitions of its own in its window, their settings dialogs offered `site`.
    template <class Dialog, class Form, class Definitions, class Site>
    void InDefinitionList(const Check& check, const Site& site)
    {
        // The definitions and the form live only while the window shows; the site lambda holds a
        // copy of `site`.
        Definitions definitions;
        Form form(definitions, m_changes, m_frame, [site] { return site; });
        InShown<Dialog>(check, form, CodePage::Western);
    }
    // "Communication Links" as the program runs it.
    void RunCommLinks() { (void)m_frame.Links().EditLinks(MakeLinkSetupContext(m_frame, m_document, m_changes)); }
    // `check` run in the settings of a link being added (of the master TCP/IP kind that a fresh site
    // proposes), which is then cancelled.
    void InNewLinkSettings(const Check& check)
    {
        // Three windows nest here. Within Communication Links, "add" opens the new scale window,
        // whose "ok" opens the link's settings, where `check` runs. Each handler is registered
        // before the click that opens its window, and each window is closed from the innermost
        // out.
        InModal(
            [check](QWidget& links) {
                test::WhenModalShows(
                    [check](QWidget& newScale) { InModal(check, [&newScale] { Click(newScale, "ok"); }); });
                Click(links, "add");
            },
            [this] { RunCommLinks(); });
    }

    std::vector<ListWindow> SiteLists();
    std::vector<ListWindow> ToolLists();
    std::vector<ListWindow> EditorLists();

    MainFrameWindow m_window{m_model, m_commands};
    SettingsListChanges m_changes{m_frame.EventLog()};  // never released: only the buttons are looked at
    QtCommsDialogs m_commsDialogs{nullptr, [] { return CodePage::Western; }};
    ICommsDialogs* m_previousDialogs;
};

std::vector<ListWindow> ListWindowEntryButtonsTest::SiteLists()
{
    // The user's name and both boxes are set before OK is clicked.
    const Check addUser = AddThrough("add", [](QWidget& sheet) {
        Type(sheet, "name", "Ann");
        for (const char* box : {"view1", "update1"}) test::Child<QCheckBox>(sheet, box)->setChecked(true);
    });
    const Check addDepartment = [this](QWidget& list) {
        // The file name is queued before the add so that any save-name request in it gets
        // deli.pld. The nested AddThrough is applied at once to the entry window and picks the
        // first scale in its picker with "select".
        m_prompt.QueueSaveName(m_dir.File("deli.pld"));
        AddThrough("add", [](QWidget& entry) {
            Type(entry, "name", "Deli");
            Click(entry, "change");
            AddThrough(
                "addScale", [](QWidget& picker) { SelectFirst(picker, "list"); }, "select")(entry);
        })(list);
    };
    return {
        {"Edit Operator Settings",
         [this](const Check& check) { InModal(check, [this] { RunOperatorSettings(m_frame, m_changes, nullptr); }); },
         "list", kEditDelete, AddTyped({{"operatorId", "7"}, {"name", "Ann"}}), "delete"},
        {"Edit Price Zones",
         [this](const Check& check) { InModal(check, [this] { RunPriceZones(m_frame, m_changes, nullptr); }); }, "list",
         kEditDelete, AddTyped({{"zoneId", "3"}, {"name", "City"}}), "delete"},
        {"Edit Department Settings",
         [this](const Check& check) {
             // Link 1 is removed again afterwards, so that the windows checked later see the site
             // without the scale.
             AddLoopbackBlockScale(1, 11, 0);  // a department takes a scale
             InModal(check, [this] { RunDepartments(m_frame, m_changes, m_window); });
             (void)m_frame.Links().RemoveLink(1);
         },
         "list", kEditDelete, addDepartment, "delete"},
        {"Edit User Settings",
         [this](const Check& check) {
             InModal(check, [this] { RunUserSettings(m_frame, m_changes, false, nullptr); });
         },
         "list", kEditDelete, addUser, "delete"},
        {"Edit Default User Profiles",
         [this](const Check& check) { InModal(check, [this] { RunUserSettings(m_frame, m_changes, true, nullptr); }); },
         "list", kEditDelete, addUser, "delete"},
        {"Edit Department Codes",
         [this](const Check& check) { InModal(check, [this] { RunDeptCodes(m_frame, m_changes, nullptr, nullptr); }); }, "list",
         kEditDelete, AddTyped({{"code", "7"}, {"name", "Bakery"}}), "delete"},
        {"Group Codes of Edit Department Code",
         [this](const Check& check) {
             // The check runs inside the window that "add" opens from the department codes list,
             // nested two modals deep.
             InModal([check](QWidget& codes) { InModal(check, [&codes] { Click(codes, "add"); }); },
                     [this] { RunDeptCodes(m_frame, m_changes, nullptr, nullptr); });
         },
         "list", kEditDelete, AddTyped({{"code", "2"}, {"name", "Bread"}}), "delete"},
        {"Edit PLU Range Profile",
         [](const Check& check) {
             PluRangeProfileForm form(CPluRangeList(), 999999, CharRule{});
             InShown<CEditPluRangeProfileDlg>(check, form, 6, PluRangePicker());
         },
         "ranges", kEditDelete, AddTyped({{"from", "10"}, {"to", "20"}}), "delete"},
        {"Communication Links", [this](const Check& check) { InModal(check, [this] { RunCommLinks(); }); }, "linkList",
         kEditDelete,
         AddThrough("add", [](QWidget&) { test::WhenModalShows([](QWidget& settings) { Click(settings, "ok"); }); }),
         "delete"},
        {"Scales of a link's settings",
         [this](const Check& check) {
             // Daisy-chained comms is on only while the link's settings are checked, and set back
             // to 0 for the windows that follow.
             m_frame.GeneralSetup().m_daisyChainedComms = 1;
             InNewLinkSettings(check);
             m_frame.GeneralSetup().m_daisyChainedComms = 0;
         },
         "scaleList",
         {"editScale", "deleteScale"},
         AddThrough("addScale"),
         "deleteScale"},
        {"Filters of a link's settings",
         [this](const Check& check) { InNewLinkSettings(check); },
         "filterList",
         {"editFilter", "deleteFilter"},
         AddThrough("addFilter",
                    [](QWidget& filter) {
                        // The first data type and the range 1 to 5 are set before OK.
                        test::Child<QComboBox>(filter, "dataType")->setCurrentIndex(0);
                        Type(filter, "from", "1");
                        Type(filter, "to", "5");
                    }),
         "deleteFilter"},
    };
}

std::vector<ListWindow> ListWindowEntryButtonsTest::ToolLists()
{
    return {
        {"Edit Text Import Settings",
         [this](const Check& check) {
             // Each definition window is built over its own empty list, so it starts with no rows.
             InDefinitionList<CEditTextImportsDlg, EditTextImportsForm, CTextImportList>(
                 check, TextImportSettingsForm::Site{m_frame, CharRule{}, {2}, false});
         },
         "list", kEditDelete, AddTyped({{"name", "Nightly"}}), "delete"},
        {"Edit Text Export Settings",
         [this](const Check& check) {
             InDefinitionList<CEditTextExportsDlg, EditTextExportsForm, CTextExportList>(
                 check, TextExportSettingsForm::Site{m_frame, CharRule{}, {}, {2}});
         },
         "list", kEditDelete, AddTyped({{"name", "Nightly"}}), "delete"},
        {"Edit Database Import Settings",
         [this](const Check& check) {
             InDefinitionList<CEditDbImportSettingsDlg, EditDbImportSettingsForm, CDbImportList>(
                 check, DbImportSettingsForm::Site{m_frame, CharRule{}, nullptr});
         },
         "list", kEditDelete, AddTyped({{"1004", "Nightly"}}), "delete"},
        {"Scheduler",
         [this](const Check& check) {
             // The edit callback names the item and returns true, so "addButton" adds an entry
             // without a window; that is why this entry does not check the double click.
             const SchedViewForm::EditItem named = [](CScheduleItem& item) {
                 item.m_name = "Night";
                 return true;
             };
             InShown<CSchedView>(check, m_frame, m_document, named);
         },
         "scheduleList",
         {"editButton", "deleteButton"},
         [](QWidget& view) { Click(view, "addButton"); },
         "deleteButton",
         false},
        {"Sale list",
         [this](const Check& check) {
             // The sale list works over the test directory with the real file system and clock,
             // and its `finished` callback accepts every sale.
             const SaleWizSite files{RealFileSystem(), SystemClock(), m_dir.Path()};
             CSaleWizList sales;
             const auto finished = [](CSaleWizSale&, bool) { return true; };
             SaleListForm form(sales, SaleListSite{files, nullptr, {}, {}, {}, finished, 0, 2, {}});
             InShown<CSaleListDlg>(check, form, CodePage::Western);
         },
         "1009",
         {"1006", "1003", "1061", "1062"},
         [](QWidget& list) { Click(list, "122"); },
         "1003",
         false},
    };
}

std::vector<ListWindow> ListWindowEntryButtonsTest::EditorLists()
{
    // Shared by two entries; each call builds a new setup and form, so both lists start empty.
    const auto vmKeySetup = [](const Check& check) {
        CVmKeySetup setup;
        VmPresetKeySetupForm form(setup);
        InShown<CVmPresetKeySetupDlg>(check, form, CodePage::Western,
                                      CVmPresetKeySetupDlg::RealEditors(MarketUsa, CodePage::Western));
    };
    return {
        {"Tray list",
         [this](const Check& check) {
             TrayListForm form(TableOf<CTrayTb>(CTrayTb::kTableNo));
             InShown<CTrayListDlg>(check, form, CodePage::Western);
         },
         "1009",
         {"1006", "1003"},
         AddThrough("122"),
         "1003"},
        {"Edit Batch Label Sets",
         [this](const Check& check) {
             EditLabelBatchesForm form(TableOf<CLabelBatchTb>(CLabelBatchTb::kTableNo));
             // This add is ended with "1010" instead of "ok".
             InShown<CEditLabelBatchesDlg>(check, form, LabelBatchPluForm::PluPicker(), CodePage::Western);
         },
         "1003",
         {"1006", "1002", "1011"},
         AddThrough("122", {}, "1010"),
         "1002"},
        {"Advanced Field Setup",
         [](const Check& check) {
             // The form starts with no definitions.
             AdvFieldSetupForm form({}, kPluFieldRange);
             InShown<CAdvFieldSetupDlg>(check, form, kPluFieldRange, CodePage::Western);
         },
         "definitions", kEditDelete, AddTyped({{"name", "Origin"}, {"width", "8"}}), "delete"},
        {"Field Values of Edit PLU Field",
         [](const Check& check) {
             EditPluFieldForm form(CLabProp(), kPluFieldRange);
             InShown<CEditPluFieldDlg>(check, form, CodePage::Western);
         },
         "values",
         {"editValue", "deleteValue", "setDefault"},
         AddValue("addValue", "Local", "1"),
         "deleteValue"},
        {"Preset Key Types of VM-8100b/QF Preset Key Setup",
         vmKeySetup,
         "1237",
         {"1006", "1002"},
         AddThrough("122",
                    [](QWidget& type) {
                        Type(type, "1004", "Void key");
                        // Index 13 of combo "1218" is chosen before OK.
                        test::Child<QComboBox>(type, "1218")->setCurrentIndex(13);
                        Type(type, "1219", "9");
                    }),
         "1002"},
        {"Scale codes of VM-8100b/QF Preset Key Setup",
         vmKeySetup,
         "1238",
         {"1007", "1003"},
         AddValue("123", "Print", "7"),
         "1003"},
    };
}

TEST_F(ListWindowEntryButtonsTest, EditAndDeleteAreOnOnlyWhileAnEntryIsSelected)
{
    // The three groups run in turn on the same fixture. `opened` fails an entry whose open never
    // reached the check, which would otherwise pass without testing anything.
    for (const auto& lists : {SiteLists(), ToolLists(), EditorLists()}) {
        for (const ListWindow& list : lists) {
            SCOPED_TRACE(list.name);
            bool opened = false;
            list.open([&](QWidget& window) {
                opened = true;
                ExpectEntryButtonsFollowTheSelection(window, list);
            });
            EXPECT_TRUE(opened);
        }
    }
}

}  // namespace
}  // namespace varnel
