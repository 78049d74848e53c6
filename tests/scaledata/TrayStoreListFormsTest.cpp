// The tray list with "Edit Tray" and the store list with "Store Settings" without windows: rows,
// defaults, choices stored as the table keeps them, checks, the tray picture, and what is stored,
// queued and logged.
#include "MessageListFixture.h"

#include "db/site/LabProp.h"
#include "db/store/StoreFailure.h"
#include "scaledata/StoreListForm.h"
#include "scaledata/TrayListForm.h"

#include <gtest/gtest.h>

#include <string>

namespace varnel::test {
namespace {

using namespace std::string_literals;

// Gives each test the tray table and the store-setup table, and finds the dialogs' controls by
// their ids.
class TrayStoreListFormsTest : public MessageListFixture {
protected:
    CTrayTb& Trays() { return TableOf<CTrayTb>(CTrayTb::kTableNo); }
    CStoreSetupTb& Stores() { return TableOf<CStoreSetupTb>(CStoreSetupTb::kTableNo); }

    void AddTray(std::uint32_t number, std::string_view name)
    {
        // The editor defaults are written before the name, so a tray added here starts from the
        // same defaults as one the dialog adds; they give tray 3 its 200 x 130 x 30 size in the
        // list.
        auto* tray = dynamic_cast<CTrayRec*>(Trays().GetOrAddRecord(number, CTrayRec::kSize));
        ASSERT_NE(tray, nullptr);
        tray->SetEditorDefaults();
        tray->Set(tray_columns::kName, name);
    }
    // Looks up a control in the dialog's fixed list by id. An unknown id throws logic_error, which
    // fails the test.
    static const TrayChoice& Choice(int id)
    {
        for (const TrayChoice& choice : EditTrayForm::Choices())
            if (choice.id == id) return choice;
        throw std::logic_error("no such choice");
    }
    static const TrayMeasure& Measure(int id)
    {
        for (const TrayMeasure& measure : EditTrayForm::Measures())
            if (measure.id == id) return measure;
        throw std::logic_error("no such measure");
    }
    // Does the same lookup for the Store Settings dialog's choices and numbers.
    static const StoreSettingChoice& Setting(int id)
    {
        for (const StoreSettingChoice& choice : StoreSettingsForm::Choices())
            if (choice.id == id) return choice;
        throw std::logic_error("no such choice");
    }
    static const StoreSettingNumber& SettingNumber(int id)
    {
        for (const StoreSettingNumber& number : StoreSettingsForm::Numbers())
            if (number.id == id) return number;
        throw std::logic_error("no such number");
    }
};

TEST_F(TrayStoreListFormsTest, TheTrayListShowsNumberNameAndSizeAndAddsANewTrayWithTheDefaults)
{
    AddTray(1, "Small");
    AddTray(3, "Deep");
    // Tray 2 is the lowest number without a row among trays 1 and 3.
    TrayListForm form(Trays(), [](EditTrayForm& dialog) {
        EXPECT_EQ(dialog.GetNumberText(), "2");
        EXPECT_EQ(dialog.GetMeasureText(Measure(1160)), "200");
        EXPECT_EQ(dialog.GetMeasureText(Measure(1161)), "130");
        EXPECT_EQ(dialog.GetChoice(Choice(1158)), 0);  // TrayShape 1: the first entry
        EXPECT_EQ(dialog.GetChoice(Choice(1159)), 1);  // AutoDetect 2
        EXPECT_EQ(dialog.GetChoice(Choice(1174)), 5);  // pattern 6
        EXPECT_EQ(dialog.GetChoice(Choice(1171)), 0);  // TraySearch 0: the first entry
        dialog.SetName("Wide");
        dialog.SetChoice(Choice(1171), 1);
        dialog.SetChoice(Choice(1170), 2);
        dialog.SetMeasureText(Measure(1161), "250");
        return dialog.OnOK();
    });
    // OnInitDialog fills the test list `m_list`. Rows are in number order, so tray 3 sits at index
    // 1 before the add.
    form.OnInitDialog(m_list);
    EXPECT_EQ(m_list.title, "Trays");
    EXPECT_EQ(m_list.titles, (std::vector<std::string>{"No.", "Name", "Size"}));
    // The size column reads length(L) x width(W) x height(H) in millimetres.
    EXPECT_EQ(m_list.rows.at(1), (std::vector<std::string>{"0003", "Deep", "200(L) x 130(W) x 30(H)"}));
    form.OnAdd();
    const CTrayRec* tray = Trays().FindTray(2);
    ASSERT_NE(tray, nullptr);
    EXPECT_EQ(tray->Get(tray_columns::kName), "Wide");
    // TraySearch stores 1, the entry index chosen above.
    EXPECT_EQ(tray->Get(tray_columns::kTraySearch), 1);
    EXPECT_EQ(tray->Get(tray_columns::kWrapSpeed), 3);
    EXPECT_EQ(tray->Get(tray_columns::kTrayType), 1);
    // The 250 typed for width replaces the default 130.
    EXPECT_EQ(tray->Get(tray_columns::kWidth), 250);
    EXPECT_EQ(tray->GetKey(), 2u);
    // The list is rebuilt in number order, so tray 2 takes index 1 and tray 3 moves down.
    EXPECT_EQ(m_list.rows.at(1), (std::vector<std::string>{"0002", "Wide", "200(L) x 250(W) x 30(H)"}));
    EXPECT_EQ(TakeRequests(), std::vector<std::string>{"0 53 2-2"});
    EXPECT_EQ(TakeEvents(), std::vector<std::string>{" Op: <User edit> : Added Trays No. 2"});
}

// The store refuses the tray: 61246 with the store's own words, and "Edit Tray" opens again on what was
// typed; once the disk is back its OK stores the tray, queued and logged once.
TEST_F(TrayStoreListFormsTest, ATrayTheStoreRefusesIsShownAndEditTrayOpensAgainOnIt)
{
    RefusingDatabaseFile file;
    auto& trays = file.TableOf<CTrayTb>(CTrayTb::kTableNo);
    std::vector<std::string> opened;
    // The first opening names the tray "Wide" and refuses writes, so its OK fails. The second
    // opening allows writes again and stores the tray with the same OK.
    TrayListForm form(trays, [&](EditTrayForm& dialog) {
        opened.emplace_back(dialog.GetName());
        if (opened.size() == 1) {
            dialog.SetName("Wide");
            file.RefuseWrites();
        } else {
            file.AllowWrites();
        }
        return dialog.OnOK();
    });
    form.OnInitDialog(m_list);
    form.OnAdd();
    // Exactly two openings: the one whose save was refused and the one that stored.
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[1], "Wide");
    ASSERT_EQ(m_prompt.m_ids, std::vector<MessageId>{kMsgDatabaseError});
    EXPECT_TRUE(m_prompt.m_texts[0].starts_with("Database error!\n"));
    ASSERT_NE(trays.FindTray(1), nullptr);
    EXPECT_EQ(trays.FindTray(1)->Get(tray_columns::kName), "Wide");
    // Only the save that succeeded queues a request and logs an event.
    EXPECT_EQ(TakeRequests().size(), 1u);
    EXPECT_EQ(TakeEvents().size(), 1u);
}

TEST_F(TrayStoreListFormsTest, EditTrayKeepsWhatItHasNoControlForAndChecksItsNumbers)
{
    // DetectLength and a TrayType of 3 are set on tray 4 to show that saving keeps them.
    AddTray(4, "Four");
    Trays().FindTray(4)->Set(tray_columns::kDetectLength, 77);
    Trays().FindTray(4)->Set(tray_columns::kTrayType, 3);
    std::vector<int> refused;
    TrayListForm form(Trays(), [&refused](EditTrayForm& dialog) {
        dialog.SetMeasureText(Measure(1168), "100");  // the recycle number goes to 99
        if (!dialog.OnOK()) refused.push_back(dialog.GetRefusedFocus());
        dialog.SetMeasureText(Measure(1168), "42");
        dialog.SetNumberText("0");
        if (!dialog.OnOK()) refused.push_back(dialog.GetRefusedFocus());
        dialog.SetNumberText("5");
        return dialog.OnOK();
    });
    form.OnInitDialog(m_list);
    // Edit opens on tray 4, the only row. Recycle number 100 is refused with focus 1168 and number
    // 0 is refused with focus 1156. Number 5 then saves as tray 5 with container 42.
    form.OnEdit();
    EXPECT_EQ(refused, (std::vector<int>{1168, 1156}));
    EXPECT_EQ(m_prompt.m_texts, (std::vector<std::string>{"Please enter an integer between 0 and 99.",
                                                          "Please enter an integer between 1 and 9999."}));
    const CTrayRec* tray = Trays().FindTray(5);
    ASSERT_NE(tray, nullptr);
    EXPECT_EQ(tray->Get(tray_columns::kDetectLength), 77);
    EXPECT_EQ(tray->Get(tray_columns::kTrayType), 3);
    EXPECT_EQ(tray->Get(tray_columns::kContainer), 42);
    EXPECT_NE(Trays().FindTray(4), nullptr);  // a changed number adds a tray, the old one stays

    // Delete asks its own question.
    m_list.Select(0);
    // Index 0 is still tray 4, ahead of the new tray 5, and its deletion shows 61303.
    form.OnDelete();
    EXPECT_EQ(m_prompt.m_ids.back(), 61303);
    EXPECT_EQ(Trays().FindTray(4), nullptr);
}

TEST_F(TrayStoreListFormsTest, TheTrayShapeEntriesFollowTheTemplateAndThePictureTheSizes)
{
    // A free-standing value row with the editor defaults: length 200, width 130 and height 30, as
    // the labels below show.
    CTrayRec values;
    values.SetEditorDefaults();
    const EditTrayForm usa(1, values, Trays().GetRoles());
    // The market decides the template and the last tray-shape entry: 333 and "Fan-Shaped" by
    // default, 311 and "Quarter Sector" in New Zealand.
    EXPECT_EQ(usa.GetTemplate(), 333);
    EXPECT_EQ(usa.EntriesOf(Choice(1158)).back(), "Fan-Shaped");
    m_frame.m_setup.m_market = MarketNewZealand;
    const EditTrayForm newZealand(1, values, Trays().GetRoles());
    EXPECT_EQ(newZealand.GetTemplate(), 311);
    EXPECT_EQ(newZealand.EntriesOf(Choice(1158)).back(), "Quarter Sector");

    values.Set(tray_columns::kBottomLength, 160);
    EditTrayForm dialog(1, values, Trays().GetRoles());
    const TrayPicture& picture = dialog.GetPicture();
    // The picture has nine lines; the first two are the front's top edge and its foot.
    ASSERT_EQ(picture.lines.size(), 9u);
    // The front's top edge is the length at 700 mm across; its height 30 mm of the 200 down.
    const TrayPicture::Line top = picture.lines[0];
    EXPECT_NEAR((top.x2 - top.x1) * 700, 200, 1e-9);
    const TrayPicture::Line foot = picture.lines[1];
    // Worked example: the foot's span times 700 gives the bottom length of 160 set above, drawn at
    // the same scale as the top's 200.
    EXPECT_NEAR((foot.x2 - foot.x1) * 700, 160, 1e-9);
    EXPECT_NEAR((foot.y1 - top.y1) * 200, 30, 1e-9);
    EXPECT_EQ(picture.labels.at(0).text, "200 mm");
    EXPECT_EQ(picture.labels.at(1).text, "30 mm");
    EXPECT_EQ(picture.labels.at(2).text, "130 mm");
    // A size edit that was left redraws; one that does not read keeps the size drawn.
    dialog.SetMeasureText(Measure(1160), "350");
    dialog.SetMeasureText(Measure(1162), "x");
    // Changing text alone does not redraw, so the length label still reads 200 mm until the edit
    // is left.
    EXPECT_EQ(dialog.GetPicture().labels.at(0).text, "200 mm");
    dialog.OnMeasureLeft();
    EXPECT_EQ(dialog.GetPicture().labels.at(0).text, "350 mm");
    // The unreadable "x" leaves the height label at 30 mm after the redraw.
    EXPECT_EQ(dialog.GetPicture().labels.at(1).text, "30 mm");
}

TEST_F(TrayStoreListFormsTest, ANewStoreStartsWithPriceMaster2AndTheDefaultSettings)
{
    // A new store takes number 1. Its price choice starts on the entry "Price Master #2", and the
    // other choices and numbers start at the defaults checked below.
    StoreListForm form(Stores(), [](StoreSettingsForm& dialog) {
        EXPECT_EQ(dialog.GetNumberText(), "1");
        EXPECT_EQ(dialog.GetTitle(), "5400-Series Store Settings");
        EXPECT_EQ(dialog.EntriesOf(Setting(1129)).at(static_cast<std::size_t>(dialog.GetChoice(Setting(1129)))),
                  "Price Master #2");
        EXPECT_EQ(dialog.GetChoice(Setting(1130)), 1);
        EXPECT_EQ(dialog.GetChoice(Setting(1134)), 1);
        EXPECT_EQ(dialog.GetChoice(Setting(1142)), 1);
        EXPECT_EQ(dialog.GetChoice(Setting(1143)), 2);
        EXPECT_EQ(dialog.GetNumberText(SettingNumber(1138)), "49");
        dialog.NameEditor().SetText("\x1B" "C3NORTH");
        dialog.AddressEditor().SetText("\x1B" "C3QUAY 1" "\x1B" "C3PIER");
        // Choosing entry 4 for 1129 stores PriceId 4.
        dialog.SetChoice(Setting(1129), 4);
        return dialog.OnOK();
    });
    form.OnInitDialog(m_list);
    EXPECT_EQ(m_list.title, "Store (5400-series/RUX/VM/QF)");
    EXPECT_EQ(m_list.titles, (std::vector<std::string>{"No.", "Name", "Address"}));
    form.OnAdd();
    const CStoreSetupRec* store = Stores().FindStore(1);
    ASSERT_NE(store, nullptr);
    // The name is stored with the sequence that begins it.
    EXPECT_EQ(store->Get(store_setup_columns::kName), "\x1B" "C3NORTH");
    EXPECT_EQ(store->Get(store_setup_columns::kPriceId), 4);
    EXPECT_EQ(store->Get(store_setup_columns::kPosFlagPlu8), 49);
    // The list drops the sequence that begins each line and joins the two address lines with a
    // space.
    EXPECT_EQ(m_list.rows.at(0), (std::vector<std::string>{"0001", "NORTH", "QUAY 1 PIER"}));
    EXPECT_EQ(TakeRequests(), std::vector<std::string>{"0 71 1-1"});
    EXPECT_EQ(TakeEvents(), std::vector<std::string>{" Op: <User edit> : Added Store (5400-series/RUX/VM/QF) No. 1"});

    // Delete asks the store question (61243).
    m_list.Select(0);
    // Deleting here shows the same prompt id, 61243, as deleting in the store-name list.
    form.OnDelete();
    EXPECT_EQ(m_prompt.m_ids, std::vector<MessageId>{61243});
    EXPECT_EQ(Stores().FindStore(1), nullptr);
}

TEST_F(TrayStoreListFormsTest, StoreSettingsChecksItsNumbersAndAsksAboutLongTexts)
{
    CStoreSetupRec values;
    // Store 12 on blank values.
    StoreSettingsForm dialog(12, values, Stores().GetRoles());
    dialog.SetNumberText(SettingNumber(1137), "10");  // NON8 goes to 9
    EXPECT_FALSE(dialog.OnOK());
    EXPECT_EQ(m_prompt.m_texts.back(), "Please enter an integer between 0 and 9.");
    dialog.SetNumberText(SettingNumber(1137), "9");
    // Reg. Code takes no input outside market 10, so nothing it holds is read.
    EXPECT_FALSE(dialog.IsEnabled(1140));
    dialog.SetNumberText(SettingNumber(1140), "5000");
    // Three lines of a three-byte prefix plus 30 characters give 99 bytes, more than the limit
    // that prompt 31519 names.
    const std::string line = "\x1B" "C3" + std::string(30, 'N');
    const std::string longText = line + line + line;
    dialog.NameEditor().SetText(longText);
    // The prompt is answered No, which refuses OK with focus on the name.
    m_prompt.QueueAnswer(MessageAnswer::No);
    EXPECT_FALSE(dialog.OnOK());
    EXPECT_EQ(dialog.GetRefusedFocus(), StoreSettingsForm::Focus::Name);
    EXPECT_EQ(m_prompt.m_ids.back(), 31519);
    EXPECT_NE(m_prompt.m_texts.back().find("48 Asian or 96 English"), std::string::npos);
    EXPECT_TRUE(dialog.OnOK());  // Yes keeps it
    EXPECT_EQ(dialog.GetNameText(), longText);
    // Once OK passes, NON8 holds 9 and the disabled Reg. Code holds 0, not the 5000 typed into it.
    EXPECT_EQ(dialog.GetValues().Get(store_setup_columns::kPosFlagNon8), 9);
    EXPECT_EQ(dialog.GetValues().Get(store_setup_columns::kRegCode), 0);
    // Store number 10000 is refused with focus on the number.
    dialog.SetNumberText("10000");
    EXPECT_FALSE(dialog.OnOK());
    EXPECT_EQ(dialog.GetRefusedFocus(), StoreSettingsForm::Focus::Number);
}

TEST_F(TrayStoreListFormsTest, ThePosCodeTypeComesFromThePluFieldOutsideTaiwanAndTheTitleFromFamily9)
{
    auto definition = std::make_unique<CLabProp>();
    // Outside Taiwan the entries of 1141 are the values defined for field 1043. The stored 7
    // matches "Custom", so the choice is index 1 and number 1144 is hidden.
    definition->m_fieldNo = 1043;
    definition->AddValue(std::make_unique<CPropValue>("Standard", 0));
    definition->AddValue(std::make_unique<CPropValue>("Custom", 7));
    m_frame.m_fieldDefs[0].emplace(1043, std::move(definition));
    // With a family 9 link scale added, the title has no series prefix.
    AddLinkScale(9);
    CStoreSetupRec values;
    values.Set(store_setup_columns::kPosCodeType, 7);
    StoreSettingsForm dialog(1, values, Stores().GetRoles());
    EXPECT_EQ(dialog.GetTitle(), "Store Settings");
    EXPECT_EQ(dialog.EntriesOf(Setting(1141)), (std::vector<std::string>{"Standard", "Custom"}));
    EXPECT_EQ(dialog.GetChoice(Setting(1141)), 1);
    EXPECT_TRUE(dialog.IsShown(1141));
    EXPECT_FALSE(dialog.IsShown(1144));
    dialog.SetChoice(Setting(1141), 0);
    // Choosing index 0 stores that entry's value, 0.
    EXPECT_EQ(dialog.GetValues().Get(store_setup_columns::kPosCodeType), 0);

    m_frame.m_setup.m_market = MarketTaiwan;
    StoreSettingsForm taiwan(1, values, Stores().GetRoles());
    // Taiwan uses its own fixed list of six entries for 1141, and its 1134 list ends "Printer #1
    // and #2"; Reg. Code is enabled there.
    EXPECT_EQ(taiwan.EntriesOf(Setting(1141)).size(), 6u);
    EXPECT_EQ(taiwan.EntriesOf(Setting(1134)).back(), "Printer #1 and #2");
    EXPECT_TRUE(taiwan.IsEnabled(1140));
    EXPECT_EQ(taiwan.GetChoice(Setting(1141)), -1);  // 7 is no entry of the fixed list

    // Without values for the field the type is a number.
    m_frame.m_setup.m_market = MarketUsa;
    // With no definitions, 1141 is hidden and number 1144 shows the stored 7.
    m_frame.m_fieldDefs[0].clear();
    StoreSettingsForm plain(1, values, Stores().GetRoles());
    EXPECT_FALSE(plain.IsShown(1141));
    EXPECT_TRUE(plain.IsShown(1144));
    EXPECT_EQ(plain.GetNumberText(SettingNumber(1144)), "7");
}

}  // namespace
}  // namespace varnel::test
