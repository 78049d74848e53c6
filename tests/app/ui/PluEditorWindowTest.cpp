// The PLU edit window opened as the document shows a PLU: 61705 without a database; in a child frame
// of the main window with one, told of the next PLU to show while it is open, moving with Next and
// Prev, its "..." button picking from "Select Extra Message" over the open database, and closed as the
// database closes; every "..." button answered through the list of its own table (the coupon's the
// comments where the scales take comments for coupons); its indicator showing a running campaign; its
// own menu and keys carrying out what its buttons do.
#include "app/ui/PluEditorWindow.h"

#include "FrameCommandsFixture.h"
#include "app/SetupCommands.h"
#include "app/ui/MainFrameWindow.h"
#include "app/ui/SetupCommandWindows.h"
#include "db/plu/PluDefTb.h"
#include "pluedit/PluEditForm.h"
#include "pluedit/ui/Plued1PluVw.h"
#include "platform/LocalTime.h"
#include "scaledata/CampaignTb.h"
#include "scaledata/ExMsgRec.h"
#include "scaledata/PopMsgTb.h"
#include "scaledata/RuxDeptTb.h"
#include "scaledata/ShortMsgTb.h"
#include "scaledata/StoreSetupRec.h"
#include "scaledata/TrayRec.h"
#include "settings/ui/EditPluedProps.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

namespace varnel {
namespace {

// The program's document side of the window, as the application wires it.
class PluEditorUi final : public IDocumentUi {
public:
    PluEditorUi(CMainFrame& frame, IFrameModel& model, MainFrameWindow& window, CVrn3Doc& document)
        : m_frame(frame), m_model(model), m_window(window), m_document(document)
    {
    }
    void UpdateAllViews() override
    {
        if (m_view) m_view->OnUpdate();
    }
    bool OpenPluEditorWindow() override
    {
        m_view = varnel::OpenPluEditorWindow(m_frame, m_model, m_window, m_document);
        return m_view != nullptr;
    }
    void ClosePluEditorWindows() override
    {
        if (m_view) ClosePluEditorWindow(*m_view);
    }

    QPointer<CPlued1PluVw> m_view;

private:
    CMainFrame& m_frame;
    IFrameModel& m_model;
    MainFrameWindow& m_window;
    CVrn3Doc& m_document;
};

class PluEditorWindowTest : public test::FrameCommandsFixture {
protected:
    void Define(std::uint16_t key, std::uint16_t fieldNo, std::uint16_t decimals)
    {
        auto definition = std::make_unique<CLabProp>();
        definition->m_key = key;
        definition->m_fieldNo = fieldNo;
        definition->m_name = GetMessageText(fieldNo);
        definition->m_width = 6;
        definition->m_decimals = decimals;
        definition->m_max = 999999;
        m_frame.FieldDefs(FieldDefMap::Plu)[key] = std::move(definition);
    }
    void AddPlu(std::uint32_t number, std::int32_t price)
    {
        auto row = std::make_unique<CPluDefRec>();
        m_document.GetPluTable()->InitNewPlu(number, *row);
        row->Set(PluCol::UnitPrice, price);
        const std::uint16_t size = row->CalcDataSize();
        ASSERT_TRUE(m_document.GetPluTable()->AddPlu(number, size, std::move(row)));
    }
    QString Text(const char* name) const { return test::Child<QLineEdit>(*m_ui->m_view, name)->text(); }
    // Entries are taken as the focus leaves them, which needs the window active.
    void Activate()
    {
        m_window.show();
        m_window.activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == &m_window; }));
    }
    std::int32_t StoredPrice(std::uint32_t number) const
    {
        return dynamic_cast<const CPluDefRec*>(m_document.GetPluTable()->FindRecord(number))->Get(PluCol::UnitPrice);
    }
    // Types the price as a user does; the entry is taken once the focus leaves it.
    void TypePrice(const char* price) const
    {
        auto* edit = test::Child<QLineEdit>(*m_ui->m_view, "field1005");
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, price);
    }
    void Click(const char* name) const
    {
        QTest::mouseClick(test::Child<QPushButton>(*m_ui->m_view, name), Qt::LeftButton);
    }

    // A command of the window's own as a user gives it: from its menu (a click on the menu's title,
    // then on the item) or by its key, pressed where the focus is. False when the menu does not offer
    // it (the menu closes again).
    enum class Route { Menu, Key };
    bool Run(Route route, std::uint32_t command)
    {
        struct Way {
            std::uint32_t command;
            const char* menu;
            Qt::Key key;
        };
        static constexpr Way kWays[] = {
            {32824, "fileMenu", Qt::Key_S}, {32825, "fileMenu", Qt::Key_L}, {32849, "pluMenu", Qt::Key_A},
            {32826, "pluMenu", Qt::Key_N},  {32827, "pluMenu", Qt::Key_P},  {32859, "editMenu", Qt::Key_F},
            {57634, "editMenu", Qt::Key_C}, {57635, "editMenu", Qt::Key_X}, {57637, "editMenu", Qt::Key_V},
        };
        const Way& way = *std::ranges::find(kWays, command, &Way::command);
        // The offscreen platform leaves no window active once a menu or a dialog closes; a desktop's
        // main window stays active.
        Activate();
        if (route == Route::Key) {
            QTest::keyClick(QApplication::focusWidget(), way.key, Qt::ControlModifier);
            test::ProcessEvents();
            return true;
        }
        QMenuBar* bar = m_window.menuBar();
        auto* menu = bar->findChild<QMenu*>(way.menu);
        if (menu == nullptr) return false;
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
        if (!QTest::qWaitFor([menu] { return menu->isVisible(); })) return false;
        m_commands.UpdateActions();  // the tool bars' timer runs on while the menu shows
        QAction* item = m_commands.Action(command);
        const bool offered = menu->actions().contains(item) && item->isEnabled();
        if (offered) QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
        else menu->close();
        test::ProcessEvents();
        return offered;
    }

    MainFrameWindow m_window{m_model, m_commands};
    std::unique_ptr<PluEditorUi> m_ui = std::make_unique<PluEditorUi>(m_frame, m_model, m_window, m_document);
};

TEST_F(PluEditorWindowTest, WithoutADatabaseNoWindowOpens)
{
    m_document.SetUi(m_ui.get());
    m_document.ShowPluEditor(1);
    EXPECT_EQ(m_prompt.m_ids, std::vector<MessageId>{61705});
    EXPECT_FALSE(m_document.IsPluEditorOpen());
    EXPECT_TRUE(m_window.GetMdiArea()->subWindowList().isEmpty());
    m_document.SetUi(nullptr);
}

TEST_F(PluEditorWindowTest, OpensInAChildFrameShowsPlusAndPicks)
{
    Define(1, 1005, 2);
    Define(2, 1018, 0);
    OpenNewDatabase();
    AddPlu(4, 125);
    AddPlu(8, 990);
    CObjDBTable& messages = *m_document.GetDatabase().GetTable(4);
    std::unique_ptr<CDBRecord> row = messages.CreateRecord(CExMsgRec::kMaxSize);
    auto& message = dynamic_cast<CExMsgRec&>(*row);
    message.SetName("Fresh");
    message.SetText("\x1B" "C0Fresh today");
    const std::uint16_t size = message.CalcDataSize();
    ASSERT_TRUE(messages.AddRecord(6, size, std::move(row)));
    m_document.SetUi(m_ui.get());

    m_document.ShowPluEditor(4);
    ASSERT_TRUE(m_document.IsPluEditorOpen());
    const QList<QMdiSubWindow*> frames = m_window.GetMdiArea()->subWindowList();
    ASSERT_EQ(frames.size(), 1);
    EXPECT_EQ(frames[0]->objectName(), "pluEditorFrame");
    ASSERT_NE(m_ui->m_view, nullptr);
    EXPECT_EQ(Text("103"), "4");
    EXPECT_EQ(Text("field1005"), "1.25");

    m_document.ShowPluEditor(8);  // open: its view is told
    EXPECT_EQ(m_window.GetMdiArea()->subWindowList().size(), 1);
    EXPECT_EQ(Text("103"), "8");
    Click("1117");
    EXPECT_EQ(Text("103"), "4");
    Click("1118");
    EXPECT_EQ(Text("field1005"), "9.90");

    std::string title;
    test::WhenModalShows([&](QWidget& modal) {
        title = modal.windowTitle().toStdString();
        auto* list = test::Child<QTreeWidget>(modal, "1009");
        ASSERT_EQ(list->topLevelItemCount(), 1);
        QTreeWidgetItem* item = list->topLevelItem(0);
        list->setFocus();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
        QTest::mouseClick(test::Child<QPushButton>(modal, "1"), Qt::LeftButton);
    });
    Click("picker103");
    EXPECT_EQ(title, "Select Extra Message");
    EXPECT_EQ(Text("field1018"), "6");

    m_document.CloseDatabase();  // its editors close first
    test::ProcessEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // the closed frame goes
    EXPECT_FALSE(m_document.IsPluEditorOpen());
    EXPECT_TRUE(m_window.GetMdiArea()->subWindowList().isEmpty());
    m_document.SetUi(nullptr);
}

// Each picker's list holds a row of a number no other list holds: the number the field shows after
// OK names the table whose list opened.
TEST_F(PluEditorWindowTest, EveryPickerOpensTheListOfItsTable)
{
    struct Picker {
        int button;
        std::uint16_t field;
        std::uint16_t table;
        std::size_t recordSize;
    };
    const std::vector<Picker> pickers{
        {103, 1018, 4, CExMsgRec::kMaxSize},   {110, 1044, 29, CExMsgRec::kMaxSize},
        {111, 1045, 30, CExMsgRec::kMaxSize},  {104, 1019, 8, CExMsgRec::kMaxSize},
        {117, 1057, 80, CShortMsgRec::kSize},   {118, 1058, 81, CShortMsgRec::kSize},
        {119, 1059, 79, CPopMsgRec::kSize},     {120, 1060, 72, CExMsgRec::kMaxSize},
        {121, 1061, 73, CExMsgRec::kMaxSize},  {122, 1062, 74, CExMsgRec::kMaxSize},
        {123, 1063, 75, CExMsgRec::kMaxSize},  {124, 1064, 76, CExMsgRec::kMaxSize},
        {125, 1065, 71, CStoreSetupRec::kSize}, {126, 1082, 70, CExMsgRec::kMaxSize},
        {127, 1054, 78, CExMsgRec::kMaxSize},  {129, 1038, 53, CTrayRec::kSize},
        {130, 1017, 37, CPopMsgRec::kSize},     {131, 1014, 82, CRuxDeptRec::kSize},
        {132, 1015, 83, CRuxDeptRec::kSize}};
    std::uint16_t key = 0;
    for (const Picker& picker : pickers) Define(++key, picker.field, 0);
    // The department and group pickers are the RUX families' with departments named by their texts.
    m_frame.GeneralSetup().m_defaultScaleFamily = 10;
    m_frame.GeneralSetup().m_deptGroupByText = 1;
    OpenNewDatabase();
    AddPlu(4, 125);
    const auto numberOf = [](const Picker& picker) { return static_cast<std::uint32_t>(picker.table) + 1; };
    for (const Picker& picker : pickers) {
        CDBRecord* row =
            m_document.GetDatabase().GetTable(picker.table)->GetOrAddRecord(numberOf(picker), picker.recordSize);
        ASSERT_NE(row, nullptr) << picker.table;
        // Department and group names list only with their line opening.
        if (auto* name = dynamic_cast<CRuxDeptRec*>(row)) name->SetName("\x1B" "C0Deli");
    }
    m_document.SetUi(m_ui.get());
    m_document.ShowPluEditor(4);
    ASSERT_NE(m_ui->m_view, nullptr);

    const auto pick = [this](int button, bool ok) {
        int rows = -1;
        test::WhenModalShows([&](QWidget& modal) {
            auto* list = test::Child<QTreeWidget>(modal, "1009");
            rows = list->topLevelItemCount();
            // The last row: the pop-up list puts its predefined numbers first.
            if (ok && rows > 0) {
                list->setFocus();
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                                  list->visualItemRect(list->topLevelItem(rows - 1)).center());
            }
            QTest::mouseClick(test::Child<QPushButton>(modal, ok ? "1" : "2"), Qt::LeftButton);
        });
        Click(("picker" + std::to_string(button)).c_str());
        return rows;
    };
    for (const Picker& picker : pickers) {
        const std::string field = "field" + std::to_string(picker.field);
        EXPECT_GE(pick(picker.button, true), 1) << picker.button;
        EXPECT_EQ(Text(field.c_str()).toStdString(), std::to_string(numberOf(picker))) << picker.button;
        // Cancel keeps the number, the storage messages' included.
        EXPECT_GE(pick(picker.button, false), 1) << picker.button;
        EXPECT_EQ(Text(field.c_str()).toStdString(), std::to_string(numberOf(picker))) << picker.button;
    }

    // Australian scales of family 10 take comments for coupons: the coupon field picks a comment.
    m_frame.GeneralSetup().m_market = MarketAustralia;
    EXPECT_GE(pick(104, true), 1);
    EXPECT_EQ(Text("field1019").toStdString(), "71");
    m_document.SetUi(nullptr);
}

TEST_F(PluEditorWindowTest, TheIndicatorShowsARunningCampaignAndOpensIt)
{
    Define(1, 1005, 2);
    OpenNewDatabase();
    AddPlu(3, 100);
    AddPlu(4, 100);
    auto& campaigns = dynamic_cast<CCampaignTb&>(*m_document.GetDatabase().GetTable(CCampaignTb::kTableNo));
    auto* campaign = dynamic_cast<CCampaignRec*>(campaigns.GetOrAddRecord(9, CCampaignRec::kSize));
    ASSERT_NE(campaign, nullptr);
    campaign->SetName("Winter");
    const double now = ToLocalOleDate(std::chrono::system_clock::now());
    campaign->SetStartValue(now - 1);
    campaign->SetEndValue(now + 1);
    ASSERT_TRUE(campaigns.AddCampaignLine(9, 0, {3, 0, 80, 0}));
    m_document.SetUi(m_ui.get());

    m_document.ShowPluEditor(3);
    auto* sale = test::Child<QPushButton>(*m_ui->m_view, "1097");
    EXPECT_FALSE(sale->isHidden());
    EXPECT_TRUE(test::Child<QPushButton>(*m_ui->m_view, "1098")->isHidden());
    std::string shown;
    test::WhenModalShows([&](QWidget& modal) {
        shown = modal.windowTitle().toStdString();
        QTest::keyClick(&modal, Qt::Key_Escape);
    });
    QTest::mouseClick(sale, Qt::LeftButton);
    EXPECT_EQ(shown, "Edit Campaign");

    Click("1118");
    EXPECT_TRUE(sale->isHidden());
    m_document.SetUi(nullptr);
}

TEST_F(PluEditorWindowTest, TypedValuesAreSavedThroughTheDocumentAndClosingAsksForTheRest)
{
    Define(1, 1005, 2);
    OpenNewDatabase();
    AddPlu(4, 125);
    m_document.SetUi(m_ui.get());
    m_document.ShowPluEditor(4);
    ASSERT_NE(m_ui->m_view, nullptr);
    Activate();

    TypePrice("2.50");
    Click("1115");
    EXPECT_EQ(StoredPrice(4), 250);
    EXPECT_TRUE(m_prompt.m_ids.empty());

    // A change left unsaved is asked about as the window closes; Yes saves it.
    TypePrice("3");
    m_prompt.QueueAnswer(MessageAnswer::Yes);
    ClosePluEditorWindow(*m_ui->m_view);
    test::ProcessEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // the closed frame goes
    EXPECT_EQ(m_prompt.m_ids, std::vector<MessageId>{61238});
    EXPECT_EQ(StoredPrice(4), 3);
    EXPECT_FALSE(m_document.IsPluEditorOpen());
    m_document.SetUi(nullptr);
}

// Leaving a changed PLU for another saves it once and shows the other: by Next, and by the document
// showing a PLU (a double click in the PLU list) while the window is open. The save tells the other
// views, not the window that asked for it (asking it again would save again without end).
TEST_F(PluEditorWindowTest, AChangeSavedOnTheWayToAnotherPluIsSavedOnceAndTheOtherShows)
{
    Define(1, 1005, 2);
    OpenNewDatabase();
    AddPlu(4, 125);
    AddPlu(8, 990);
    AddPlu(9, 500);
    m_document.SetUi(m_ui.get());
    m_document.ShowPluEditor(4);
    ASSERT_NE(m_ui->m_view, nullptr);
    Activate();

    TypePrice("1.50");
    m_prompt.QueueAnswer(MessageAnswer::Yes);
    Click("1118");
    EXPECT_EQ(m_prompt.m_ids, std::vector<MessageId>{61238});
    EXPECT_EQ(StoredPrice(4), 150);
    EXPECT_EQ(Text("103"), "8");

    TypePrice("7.25");
    m_prompt.QueueAnswer(MessageAnswer::Yes);
    m_document.ShowPluEditor(9);
    EXPECT_EQ(m_prompt.m_ids, (std::vector<MessageId>{61238, 61238}));
    EXPECT_EQ(StoredPrice(8), 725);
    EXPECT_EQ(Text("103"), "9");
    EXPECT_EQ(Text("field1005"), "5.00");
    m_document.SetUi(nullptr);
}

// A description stored without the line codes the editor reads (as a text import may store one)
// shows empty or cut short; a save of the PLU's other fields keeps it and the name as stored, and
// only a description the user changes replaces it.
TEST_F(PluEditorWindowTest, ADescriptionTheEditorCannotReadIsKeptWhenThePluIsSaved)
{
    Define(1, 1005, 2);
    OpenNewDatabase();
    AddPlu(4, 125);
    CPluDefTb& plus = *m_document.GetPluTable();
    const auto stored = [&plus] { return dynamic_cast<CPluDefRec*>(plus.FindRecord(4)); };
    stored()->SetDesc("BEEF", plus.GetRoles().Text().chars);
    stored()->Set(PluCol::Name, std::string_view("BEEF"));
    ASSERT_TRUE(plus.UpdatePlu(*stored(), stored()->CalcDataSize()));
    m_document.SetUi(m_ui.get());
    m_document.ShowPluEditor(4);
    ASSERT_NE(m_ui->m_view, nullptr);
    Activate();

    TypePrice("2.50");
    Click("1115");
    EXPECT_EQ(StoredPrice(4), 250);
    EXPECT_EQ(stored()->GetDesc(), "BEEF");
    EXPECT_EQ(stored()->Get(PluCol::Name), "BEEF");
    TypePrice("2.75");
    Click("1115");
    EXPECT_EQ(StoredPrice(4), 275);
    EXPECT_EQ(stored()->GetDesc(), "BEEF");

    auto* editor = test::Child<QWidget>(*m_ui->m_view, "104");
    editor->setFocus();
    QTest::keyClicks(editor, "HAM");
    Click("1115");
    EXPECT_EQ(stored()->Get(PluCol::Name), "HAM");
    EXPECT_NE(stored()->GetDesc(), "BEEF");
    EXPECT_TRUE(m_prompt.m_ids.empty());
    m_document.SetUi(nullptr);
}

// New PLU takes the number typed in "Select PLU", whatever PLU its list shows: a free one is a new PLU,
// 0 is out of range and one of an excluded range is prohibited.
TEST_F(PluEditorWindowTest, NewPluTakesTheNumberTyped)
{
    Define(1, 1005, 2);
    m_frame.GeneralSetup().m_maxPluNo = 9999;
    m_frame.Access().m_sitePluRanges.Append(CPluRange(100, 199, ""));
    m_frame.Access().ResetPluRanges();
    OpenNewDatabase();
    AddPlu(1, 100);
    AddPlu(4, 125);
    m_document.SetUi(m_ui.get());
    m_document.ShowPluEditor(4);
    ASSERT_NE(m_ui->m_view, nullptr);
    const auto newPlu = [this](const char* typed) {
        m_prompt.m_ids.clear();
        test::WhenModalShows([typed](QWidget& modal) {
            auto* number = test::Child<QLineEdit>(modal, "103");
            number->setFocus();
            number->selectAll();
            QTest::keyClicks(number, typed);
            QTest::mouseClick(test::Child<QPushButton>(modal, "1"), Qt::LeftButton);
        });
        Click("1221");
    };

    newPlu("0");
    EXPECT_EQ(m_prompt.m_ids, std::vector<MessageId>{61237});
    EXPECT_EQ(Text("103"), "4");
    newPlu("150");
    EXPECT_EQ(m_prompt.m_ids, std::vector<MessageId>{61286});
    EXPECT_EQ(Text("103"), "4");
    newPlu("50");  // the list shows PLU 4, the last one below it
    EXPECT_TRUE(m_prompt.m_ids.empty());
    EXPECT_EQ(Text("103"), "50");
    EXPECT_EQ(m_document.GetPluTable()->FindRecord(50), nullptr);  // shown, not stored yet
    m_document.SetUi(nullptr);
}

// Each command of the window's menu and keys does what its button does, with the same questions, and is
// offered when the button is: Next and Prev not past the last and first PLU. Ctrl+A is New PLU in a
// field too. Next Line Font and the clipboard commands act on the description, Next Line Font only
// while the description has the focus, also while the menu that offers it shows.
TEST_F(PluEditorWindowTest, TheWindowsMenuAndKeysDoWhatItsButtonsDo)
{
    Define(1, 1005, 2);
    m_frame.SetupScaleFonts();
    OpenNewDatabase();
    AddPlu(4, 125);
    AddPlu(8, 990);
    AddPlu(9, 500);
    RegisterPluEditorCommands(m_window);
    m_document.SetUi(m_ui.get());
    for (const Route route : {Route::Menu, Route::Key}) {
        SCOPED_TRACE(route == Route::Menu ? "menu" : "keys");
        m_prompt.m_ids.clear();
        m_document.ShowPluEditor(4);
        ASSERT_NE(m_ui->m_view, nullptr);
        Activate();
        test::Child<QLineEdit>(*m_ui->m_view, "field1005")->setFocus();

        EXPECT_EQ(Run(route, 32827), route == Route::Key);  // Prev at the first PLU
        EXPECT_EQ(Text("103"), "4");
        EXPECT_TRUE(Run(route, 32826));
        EXPECT_TRUE(Run(route, 32826));
        EXPECT_EQ(Text("103"), "9");
        EXPECT_EQ(Run(route, 32826), route == Route::Key);  // Next at the last PLU
        EXPECT_EQ(Text("103"), "9");
        EXPECT_TRUE(Run(route, 32827));
        EXPECT_EQ(Text("103"), "8");

        // Save takes the entry still being typed.
        TypePrice("2.50");
        EXPECT_TRUE(Run(route, 32824));
        EXPECT_EQ(StoredPrice(8), 250);
        EXPECT_TRUE(m_prompt.m_ids.empty());

        // New PLU asks about the unsaved change first, then for the new number.
        TypePrice("3");
        m_prompt.QueueAnswer(MessageAnswer::No);
        test::WhenModalShows([](QWidget& modal) {
            auto* number = test::Child<QLineEdit>(modal, "103");
            number->setFocus();
            number->selectAll();
            QTest::keyClicks(number, "50");
            QTest::mouseClick(test::Child<QPushButton>(modal, "1"), Qt::LeftButton);
        });
        EXPECT_TRUE(Run(route, 32849));
        EXPECT_EQ(m_prompt.m_ids, std::vector<MessageId>{61238});
        EXPECT_EQ(StoredPrice(8), 250);
        EXPECT_EQ(Text("103"), "50");
        EXPECT_EQ(m_document.GetPluTable()->FindRecord(50), nullptr);  // shown, not stored yet

        // Next Line Font steps the font of the description's line, only while the description has
        // the focus.
        auto* fonts = test::Child<QComboBox>(*m_ui->m_view, "1049");
        ASSERT_GT(fonts->count(), 1);
        test::Child<QLineEdit>(*m_ui->m_view, "103")->setFocus();
        const int font = fonts->currentIndex();
        EXPECT_EQ(Run(route, 32859), route == Route::Key);
        EXPECT_EQ(fonts->currentIndex(), font);
        test::Child<QWidget>(*m_ui->m_view, "104")->setFocus();
        EXPECT_TRUE(Run(route, 32859));
        EXPECT_EQ(fonts->currentIndex(), (font + 1) % fonts->count());

        // Copy, Cut and Paste act on the description.
        auto* editor = test::Child<QWidget>(*m_ui->m_view, "104");
        QTest::keyClicks(editor, "HAM");
        QTest::keyClick(editor, Qt::Key_Home, Qt::ShiftModifier);
        EXPECT_TRUE(Run(route, 57634));
        EXPECT_EQ(QGuiApplication::clipboard()->text(), "HAM\r\n");
        EXPECT_TRUE(Run(route, 57635));
        EXPECT_EQ(m_ui->m_view->Form().Editor().GetLine(0).Text(), "");
        EXPECT_TRUE(Run(route, 57637));
        EXPECT_TRUE(Run(route, 57637));
        EXPECT_EQ(m_ui->m_view->Form().Editor().GetLine(0).Text(), "HAMHAM");

        m_prompt.m_ids.clear();
        m_prompt.QueueAnswer(MessageAnswer::No);
        EXPECT_TRUE(Run(route, 32825));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // the closed frame goes
        EXPECT_FALSE(m_document.IsPluEditorOpen());
        EXPECT_EQ(m_prompt.m_ids, std::vector<MessageId>{61238});  // the new PLU's description changed
    }
    m_document.SetUi(nullptr);
}

// The Options sheet's settings are what the window works with: the Label Sizes page's "Default
// Description Text Width" is the dots a line of the label text holds, its "Description Text Line
// Spacing" the spacing below each printed line (the default family 10 takes the setup's spacing for
// every font); General #2's "Show host-supported flag in PLU Edit screen?" shows a PLU's host flags
// and keeps a host-controlled PLU from being saved.
TEST_F(PluEditorWindowTest, TheOptionsLabelSizesAndHostSwitchAreWhatTheWindowWorksWith)
{
    Define(1, 1005, 2);
    m_frame.GeneralSetup().Normalise();  // as a loaded setup is
    m_frame.GeneralSetup().m_defaultScaleFamily = 10;
    m_frame.SetupScaleFonts();
    OpenNewDatabase();
    CPluDefTb& plus = *m_document.GetPluTable();
    auto row = std::make_unique<CPluDefRec>();
    plus.InitNewPlu(4, *row);
    row->SetDesc("\x1B" "C1Beef\x1B" "C1Mince", plus.GetRoles().Text().chars);
    row->Set(PluCol::CtrlFlag, 6);  // host-supported and host-controlled
    const std::uint16_t size = row->CalcDataSize();
    ASSERT_TRUE(plus.AddPlu(4, size, std::move(row)));
    m_document.SetUi(m_ui.get());

    struct Seen {
        int lineDots;
        std::uint32_t printLength;
        bool hostFlagsShown;
        bool saveEnabled;
    };
    const auto seen = [this] {
        m_document.ShowPluEditor(4);
        CPlued1PluVw& view = *m_ui->m_view;
        const LabelTextEditForm& text = view.Form().Editor();
        const Seen shown{text.GetContext().WidthDots(), text.GetPrintLength(),
                         test::Child<QCheckBox>(view, "1099")->isVisibleTo(&view),
                         test::Child<QPushButton>(view, "1115")->isEnabled()};
        ClosePluEditorWindow(view);
        test::ProcessEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // the closed frame goes
        return shown;
    };
    const Seen before = seen();
    EXPECT_EQ(before.lineDots, 440);
    EXPECT_FALSE(before.hostFlagsShown);
    EXPECT_TRUE(before.saveEnabled);

    RegisterSetupCommands(m_frame, m_window, m_document);
    test::WhenModalShows([](QWidget& sheet) {
        ASSERT_EQ(sheet.objectName(), "optionsSheet");
        QTabWidget& pages = *dynamic_cast<CEditPluedProps&>(sheet).Tabs();
        pages.setCurrentWidget(test::Child<QWidget>(sheet, "general2"));
        // Near the left edge: a check box stretched across its page takes clicks on its box and text only.
        auto* host = test::Child<QCheckBox>(sheet, "hostSupportedShown");
        QTest::mouseClick(host, Qt::LeftButton, {}, QPoint(8, host->height() / 2));
        pages.setCurrentWidget(test::Child<QWidget>(sheet, "labelWidths"));
        for (const auto& [name, typed] : {std::pair{"label60mmWidth", "120"}, std::pair{"lineSpacing", "7"}}) {
            auto* edit = test::Child<QLineEdit>(sheet, name);
            edit->clear();
            QTest::keyClicks(edit, typed);
        }
        QTest::mouseClick(test::Child<QPushButton>(sheet, "ok"), Qt::LeftButton);
    });
    m_commands.Action(Commands::kOptions)->trigger();
    ASSERT_EQ(m_prompt.m_ids, std::vector<MessageId>{31472});

    const Seen after = seen();
    EXPECT_EQ(after.lineDots, 120);
    EXPECT_EQ(after.printLength, before.printLength + 2 * 7);  // two lines
    EXPECT_TRUE(after.hostFlagsShown);
    EXPECT_FALSE(after.saveEnabled);
    m_document.SetUi(nullptr);
}

}  // namespace
}  // namespace varnel
