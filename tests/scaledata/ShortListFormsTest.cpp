// The lists and edit dialogs of pop-up and origin messages, storage texts and department and group
// names without windows.
#include "MessageListFixture.h"

#include "scaledata/PopMsgListForm.h"
#include "scaledata/RuxDeptListForm.h"
#include "scaledata/ScaleDataListCommands.h"
#include "scaledata/ShortMsgListForm.h"

namespace varnel::test {
namespace {

// Table numbers. They appear as the middle field of the recorded requests, as in "0 37 9-9".
constexpr std::uint16_t kPop = 37;
constexpr std::uint16_t kOrigin = 79;
constexpr std::uint16_t kTemperatures = 80;
constexpr std::uint16_t kDepartments = 82;
constexpr std::uint16_t kGroups = 83;

class ShortListFormsTest : public MessageListFixture {
protected:
    // Adds or reuses a pop-up row of the full record size, with label width 60.
    void AddPop(std::uint16_t tableNo, std::uint32_t number, std::string_view text)
    {
        auto* row = dynamic_cast<CPopMsgRec*>(TableOf<CPopMsgTb>(tableNo).GetOrAddRecord(number, CPopMsgRec::kSize));
        ASSERT_NE(row, nullptr);
        row->SetText(text);
        row->SetLabelWidth(60);
    }
    void AddStorage(std::uint32_t number, std::string_view name)
    {
        auto* row = dynamic_cast<CShortMsgRec*>(
            TableOf<CShortMsgTb>(kTemperatures).GetOrAddRecord(number, CShortMsgRec::kSize));
        ASSERT_NE(row, nullptr);
        row->SetName(name);
    }
    void AddCategory(std::uint16_t tableNo, std::uint32_t number, std::string_view text)
    {
        auto* row = dynamic_cast<CRuxDeptRec*>(TableOf<CRuxDeptTb>(tableNo).GetOrAddRecord(number, CRuxDeptRec::kSize));
        ASSERT_NE(row, nullptr);
        row->SetName(text);
    }
};

// Pop-up and origin messages.

TEST_F(ShortListFormsTest, PopPickListStartsWithTheNumbersBelowTheLowest)
{
    // The list has row "0", predefined rows 01 to 06, then the stored 07 and 09. Chosen number 9
    // is therefore row 8.
    m_frame.m_setup.m_defaultScaleFamily = 0;  // a family-0 scale: POP messages from 7
    // The listed text drops the style codes, so this shows as "Special offer".
    AddPop(kPop, 7, Esc('C', '0') + "Special" + Esc('D', '1') + " offer");
    AddPop(kPop, 9, Esc('C', '0') + "New");
    int dialogs = 0;
    // The comma expression counts each opened dialog and returns false, so no dialog ever stores
    // anything.
    PopMsgListForm form(TableOf<CPopMsgTb>(kPop), [&dialogs](EditPopMsgForm&) { return ++dialogs, false; });
    form.SetMode(SelectionListForm::kPick);
    form.SetChosenNumber(9);
    form.OnInitDialog(m_list);
    EXPECT_EQ(m_list.title, "Pop Message");
    EXPECT_EQ(m_list.FirstTexts(), (std::vector<std::string>{"0", "01", "02", "03", "04", "05", "06", "07", "09"}));
    EXPECT_EQ(m_list.rows.at(0).at(1), "No POP message");
    EXPECT_EQ(m_list.rows.at(3).at(1), "Predefined POP message");
    EXPECT_EQ(m_list.rows.at(7).at(1), "Special offer");
    EXPECT_EQ(m_list.GetSelectedRow(), 8);

    // A predefined number is picked but neither edited nor deleted.
    m_list.Select(3);
    form.OnItemChanged();
    EXPECT_FALSE(m_list.IsEnabled(ListButton::Edit));
    EXPECT_FALSE(m_list.IsEnabled(ListButton::Delete));
    form.OnEdit();
    form.OnDelete();
    EXPECT_EQ(dialogs, 0);
    EXPECT_TRUE(m_prompt.m_ids.empty());
    EXPECT_EQ(form.OnOK(), ListDlgEnd::Ok);
    EXPECT_EQ(form.GetChosenNumber(), 3u);
    m_list.Select(7);
    form.OnItemChanged();
    EXPECT_TRUE(m_list.IsEnabled(ListButton::Edit));
    EXPECT_EQ(form.OnOK(), ListDlgEnd::Ok);
    EXPECT_EQ(form.GetChosenNumber(), 7u);

    // Picking a number below the lowest selects its own row; origin messages have no such rows.
    PopMsgListForm again(TableOf<CPopMsgTb>(kPop), {});
    again.SetMode(SelectionListForm::kPick);
    again.SetChosenNumber(4);
    again.OnInitDialog(m_list);
    // Chosen number 4 is below the lowest, 7, so its own predefined row, index 4, is selected.
    EXPECT_EQ(m_list.GetSelectedRow(), 4);
    PopMsgListForm origins(TableOf<CPopMsgTb>(kOrigin), {});
    origins.SetMode(SelectionListForm::kPick);
    origins.OnInitDialog(m_list);
    // The origin table is empty and has no predefined rows, so nothing is listed.
    EXPECT_TRUE(m_list.rows.empty());
}

TEST_F(ShortListFormsTest, PopAddCountsFromTheLowestAndEditWrapsTheTextForOtherFamilies)
{
    m_frame.m_setup.m_defaultScaleFamily = 0;
    AddPop(kPop, 7, Esc('C', '0') + "Seven");
    AddPop(kPop, 8, Esc('C', '0') + "Eight");
    // Numbers 7 and 8 are taken, so Add offers 9. Number 3 lies below the lowest and does not
    // affect the count.
    AddPop(kPop, 3, Esc('C', '0') + "Old three");  // from before the lowest was 7
    std::vector<std::string> numbers, texts, titles;
    std::function<void(EditPopMsgForm&)> enter;
    PopMsgListForm form(TableOf<CPopMsgTb>(kPop), [&](EditPopMsgForm& dialog) {
        numbers.push_back(dialog.GetNumberText());
        titles.push_back(dialog.GetTitle());
        // A 200-byte buffer is filled by the editor, then cut to the length it reports.
        std::string text(200, '\0');
        bool truncated = false;
        text.resize(dialog.Editor().GetTextChecked(text, truncated));
        texts.push_back(text);
        if (enter) enter(dialog);
        return dialog.OnOK();
    });
    form.OnInitDialog(m_list);
    // The entry callback is set only after the list is built, so only the Add dialog types this
    // text.
    enter = [](EditPopMsgForm& dialog) { dialog.SetText(Esc('C', '0') + "Nine", 40); };
    form.OnAdd();
    EXPECT_EQ(numbers, std::vector<std::string>{"9"});
    EXPECT_EQ(titles, std::vector<std::string>{"Edit POP Message"});
    const CPopMsgRec* stored = TableOf<CPopMsgTb>(kPop).FindMessage(9);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->GetLabelWidth(), 40);
    // A stored pop-up row always takes the full record size, whatever the text length.
    EXPECT_EQ(stored->GetLength(), CPopMsgRec::kSize);
    // The first field is 0 for an add. The delete tests below record 1, and the range covers only
    // number 9.
    EXPECT_EQ(TakeRequests(), std::vector<std::string>{"0 37 9-9"});
    EXPECT_EQ(TakeEvents(), std::vector<std::string>{" Op: <User edit> : Added Pop Message No. 9"});

    // Family 0 prints pop-up texts in one style: the editor gets them wrapped in style 2.
    enter = nullptr;
    // Row 1 is message 7, as the "Seven" text read back shows.
    m_list.Select(1);
    form.OnEdit();
    // The editor gets WrapStyleTwo of the stored text: style 2 after the opening code and again at
    // the end.
    EXPECT_EQ(texts.back(), Esc('C', '0') + Esc('D', '2') + "Seven" + Esc('D', '2'));
}

TEST_F(ShortListFormsTest, PopOkRefusesWhatTheTableCannotHold)
{
    m_frame.m_setup.m_defaultScaleFamily = 6;  // texts of 14
    AddPop(kOrigin, 5, Esc('C', '0') + "Five");
    EditPopMsgForm dialog(TableOf<CPopMsgTb>(kOrigin), 5);
    EXPECT_EQ(dialog.GetTitle(), "Edit Origin Message");
    // Three digits are allowed, which gives the range 1 to 999 reported below.
    EXPECT_EQ(dialog.GetNumberLimit(), 3u);
    dialog.SetText(Esc('C', '0') + "Five", 60);
    struct Case {
        const char* typed;
        MessageId message;
    };
    // A non-number is refused with 61236. "0" and "1000" fall outside 1 to 999 and get 61269. Each
    // refusal returns focus to the number field.
    for (const Case c : {Case{"abc", 61236}, Case{"0", 61269}, Case{"1000", 61269}}) {
        m_prompt.m_ids.clear();
        dialog.SetNumberText(c.typed);
        EXPECT_FALSE(dialog.OnOK()) << c.typed;
        EXPECT_EQ(m_prompt.m_ids, std::vector<MessageId>{c.message}) << c.typed;
        EXPECT_EQ(dialog.GetRefusedFocus(), MessageTextEditForm::Focus::Number);
    }
    EXPECT_EQ(m_prompt.m_texts.back(), "The specified message number is outside the allowed range of 1 to 999.");
    m_prompt.m_ids.clear();
    dialog.SetNumberText("5");
    // "Fifteen letters" has 15 characters, one over the limit of 14 for family 6. Answering No to
    // the 31517 warning keeps the dialog open.
    dialog.SetText(Esc('C', '0') + "Fifteen letters", 60);
    m_prompt.QueueAnswer(MessageAnswer::No);
    EXPECT_FALSE(dialog.OnOK());
    EXPECT_EQ(m_prompt.m_ids, std::vector<MessageId>{31517});
    EXPECT_NE(m_prompt.m_texts.back().find("is 7 Asian or 14 English"), std::string::npos);
}

TEST_F(ShortListFormsTest, PopDeleteAsksItsOwnQuestion)
{
    AddPop(kOrigin, 2, Esc('C', '0') + "Two");
    PopMsgListForm form(TableOf<CPopMsgTb>(kOrigin), {});
    form.OnInitDialog(m_list);
    m_list.Select(0);
    // Origin messages have no predefined rows, so row 0 is number 2. Delete asks 31482, not the
    // 61229 that the storage list asks.
    form.OnDelete();
    EXPECT_EQ(m_prompt.m_ids, std::vector<MessageId>{31482});
    EXPECT_FALSE(TableOf<CPopMsgTb>(kOrigin).FindMessage(2));
    // A delete request, kind 1, for number 2 of table 79.
    EXPECT_EQ(TakeRequests(), std::vector<std::string>{"1 79 2-2"});
    EXPECT_EQ(TakeEvents(), std::vector<std::string>{" Op: <User edit> : Deleted Origin No. 2"});
}

// Storage texts.

TEST_F(ShortListFormsTest, StorageMessagesAreListedAddedAndEdited)
{
    AddStorage(1, "Keep cool");
    AddStorage(3, "Frozen");
    std::vector<std::string> names;
    std::function<void(EditShortMsgForm&)> enter;
    ShortMsgListForm form(TableOf<CShortMsgTb>(kTemperatures), [&](EditShortMsgForm& dialog) {
        names.push_back(dialog.GetName());
        if (enter) enter(dialog);
        return dialog.OnOK();
    });
    form.OnInitDialog(m_list);
    EXPECT_EQ(m_list.title, "Storage Temperature");
    // Each row shows a two-digit number and the name.
    EXPECT_EQ(m_list.rows, (std::vector<std::vector<std::string>>{{"01", "Keep cool"}, {"03", "Frozen"}}));

    enter = [](EditShortMsgForm& dialog) {
        EXPECT_EQ(dialog.GetTitle(), "Edit Storage Temperature Message");
        // The typed name is cut to 30 characters on storing: "Below 5 degrees, keep refriger".
        dialog.SetName("Below 5 degrees, keep refrigerated");  // 35 characters
        dialog.SetText(Esc('C', '0') + "Below 5", 60);
    };
    form.OnAdd();
    // Numbers 1 and 3 are taken, so Add proposes number 2 in its default name.
    EXPECT_EQ(names, std::vector<std::string>{"Message No. 2"});
    const CShortMsgRec* stored = TableOf<CShortMsgTb>(kTemperatures).FindMessage(2);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->GetName(), "Below 5 degrees, keep refriger");
    // A storage row is sized to its content, unlike a pop-up row.
    EXPECT_EQ(stored->GetLength(), stored->CalcDataSize());
    EXPECT_EQ(m_list.FirstTexts(), (std::vector<std::string>{"01", "02", "03"}));
    EXPECT_EQ(TakeEvents(), std::vector<std::string>{" Op: <User edit> : Added Storage Temperature No. 2"});

    // A text measured above 240 is saved only when the user says so.
    EditShortMsgForm dialog(TableOf<CShortMsgTb>(kTemperatures), 1);
    std::string lines;
    // The measured length of 260 is over the 240 English limit, so the warning appears.
    for (int line = 0; line < 20; ++line) lines += Esc('C', '0') + "abcdefghij";  // counts 260
    dialog.SetText(lines, 60);
    m_prompt.QueueAnswer(MessageAnswer::No);
    EXPECT_FALSE(dialog.OnOK());
    EXPECT_EQ(m_prompt.m_ids.back(), 31517u);
    EXPECT_NE(m_prompt.m_texts.back().find("is 120 Asian or 240 English"), std::string::npos);
    // Storage numbers run from 1 to 99, so 100 is refused.
    dialog.SetNumberText("100");
    EXPECT_FALSE(dialog.OnOK());
    EXPECT_EQ(m_prompt.m_texts.back(), "The specified message number is outside the allowed range of 1 to 99.");
}

TEST_F(ShortListFormsTest, StoragePickAndDelete)
{
    AddStorage(4, "Dry");
    AddStorage(6, "Dark");
    ShortMsgListForm form(TableOf<CShortMsgTb>(kTemperatures), {});
    form.SetMode(SelectionListForm::kPick);
    form.SetChosenNumber(6);
    form.OnInitDialog(m_list);
    // Chosen number 6 is the second row, after 04.
    EXPECT_EQ(m_list.GetSelectedRow(), 1);
    form.OnDelete();
    // Deleting number 6 asks question 61229, records request "1 80 6-6" and leaves only 04. OK
    // then picks 4 from the remaining row.
    EXPECT_EQ(m_prompt.m_ids, std::vector<MessageId>{61229});
    EXPECT_EQ(TakeRequests(), std::vector<std::string>{"1 80 6-6"});
    EXPECT_EQ(m_list.FirstTexts(), std::vector<std::string>{"04"});
    EXPECT_EQ(form.OnOK(), ListDlgEnd::Ok);
    EXPECT_EQ(form.GetChosenNumber(), 4u);
}

// Department and group names.

TEST_F(ShortListFormsTest, CategoriesAreStoredAsOneLineOf26Characters)
{
    // Names are stored with the ESC 'C' '0' opening. The list shows them without it.
    AddCategory(kDepartments, 1, Esc('C', '0') + "Meat");
    AddCategory(kDepartments, 2, Esc('C', '0') + "Deli");
    AddCategory(kDepartments, 4, Esc('C', '0') + "Bakery");
    std::vector<std::string> numbers, titles;
    std::function<void(EditCategoryForm&)> enter;
    RuxDeptListForm form(TableOf<CRuxDeptTb>(kDepartments), [&](EditCategoryForm& dialog) {
        numbers.push_back(dialog.GetNumberText());
        titles.push_back(dialog.GetTitle());
        if (enter) enter(dialog);
        return dialog.OnOK();
    });
    form.OnInitDialog(m_list);
    EXPECT_EQ(m_list.title, "Department");
    EXPECT_EQ(m_list.rows.at(2), (std::vector<std::string>{"04", "Bakery"}));

    // A 33-character name is stored after the opening code, cut to 26 characters.
    enter = [](EditCategoryForm& dialog) { dialog.SetName("Fruit and vegetables of all kinds"); };
    form.OnAdd();
    // Numbers 1, 2 and 4 are taken, so Add offers 3.
    EXPECT_EQ(numbers, std::vector<std::string>{"3"});
    EXPECT_EQ(titles, std::vector<std::string>{"Edit Department"});
    const CRuxDeptRec* stored = TableOf<CRuxDeptTb>(kDepartments).FindName(3);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->GetName(), Esc('C', '0') + "Fruit and vegetables of al");
    EXPECT_EQ(stored->GetLength(), stored->CalcDataSize());
    EXPECT_EQ(TakeRequests(), std::vector<std::string>{"0 82 3-3"});
    EXPECT_EQ(TakeEvents(), std::vector<std::string>{" Op: <User edit> : Added Department No. 3"});
    EXPECT_EQ(m_list.FirstTexts(), (std::vector<std::string>{"01", "02", "03", "04"}));

    // A changed number adds a second name and keeps the first.
    m_list.Select(0);
    // Editing number 1 with a new number 7 adds row 7 with the same name. Row 1 stays.
    enter = [](EditCategoryForm& dialog) { dialog.SetNumberText("7"); };
    form.OnEdit();
    EXPECT_EQ(titles.back(), "Edit Department");
    EXPECT_EQ(m_list.rows.back(), (std::vector<std::string>{"07", "Meat"}));
    EXPECT_TRUE(TableOf<CRuxDeptTb>(kDepartments).FindName(1));

    // Numbers outside 1 to 9999 are refused by the dialog.
    EditCategoryForm dialog(1, "x", 26, RuxDeptListForm::kMsgEditGroup, m_frame.GetTextRules().chars);
    dialog.SetNumberText("10000");
    EXPECT_FALSE(dialog.OnOK());
    EXPECT_EQ(m_prompt.m_texts.back(), "Please enter an integer between 1 and 9999.");
}

// Group 2 lacks the opening code, so listing stops there. Group 3 is left out even though it has
// the opening.
TEST_F(ShortListFormsTest, ACategoryWithoutTheLineOpeningEndsTheList)
{
    AddCategory(kGroups, 1, Esc('C', '0') + "Beef");
    AddCategory(kGroups, 2, "Lamb");
    AddCategory(kGroups, 3, Esc('C', '0') + "Pork");
    RuxDeptListForm form(TableOf<CRuxDeptTb>(kGroups), {});
    form.SetMode(SelectionListForm::kPick);
    form.SetChosenNumber(1);
    form.OnInitDialog(m_list);
    EXPECT_EQ(m_list.title, "Group");
    EXPECT_EQ(m_list.FirstTexts(), std::vector<std::string>{"01"});
    EXPECT_EQ(form.OnOK(), ListDlgEnd::Ok);
    EXPECT_EQ(form.GetChosenNumber(), 1u);
}

TEST(ScaleDataListCommandsTest, CommandsAndMessagePickersNameTheirListsAndTables)
{
    // Each command number maps to a list and table. 32802 is not a list command and gives null.
    EXPECT_EQ(FindScaleDataListCommand(32965)->table, 70);
    EXPECT_EQ(FindScaleDataListCommand(32892)->list, ScaleDataList::PopMessages);
    EXPECT_EQ(FindScaleDataListCommand(32890)->list, ScaleDataList::FreeMessageNames);
    EXPECT_EQ(FindScaleDataListCommand(32802), nullptr);

    CGeneralSetup setup;
    setup.m_messageFileMapping = {0, 6, 0, 0};  // free messages 2 go out as the extra messages
    struct Case {
        std::uint32_t type;
        std::optional<std::uint16_t> table;
        ScaleDataList list;
    };
    // Message types 12 and 13 pick the storage lists of tables 80 and 81. Type 14 has no picker at
    // all.
    const Case cases[] = {{1, 8, ScaleDataList::Messages},          {2, 73, ScaleDataList::Messages},
                          {3, 29, ScaleDataList::Messages},         {11, 70, ScaleDataList::Messages},
                          {12, 80, ScaleDataList::StorageMessages}, {13, 81, ScaleDataList::StorageMessages},
                          {14, std::nullopt, ScaleDataList::Messages}};
    for (const Case& c : cases) {
        const std::optional<MessagePickerList> picker = FindMessagePickerList(setup, c.type);
        ASSERT_EQ(picker.has_value(), c.table.has_value()) << c.type;
        if (!picker) continue;
        EXPECT_EQ(picker->table, *c.table) << c.type;
        EXPECT_EQ(picker->list, c.list) << c.type;
    }
}

}  // namespace
}  // namespace varnel::test
