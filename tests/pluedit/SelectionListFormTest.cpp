// The generic list dialog's rules over a fake list and a subclass that lists a vector of names.
#include "pluedit/SelectionListForm.h"
#include "support/FakeSelectionList.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace varnel {
namespace {

using FakeList = test::FakeSelectionList;

// Lists names; Add appends "new" (or inserts it before the selected row), Edit appends "*" to the
// name, Delete removes it unless refused (then marks it "kept"). Its dialog adds a Print button that
// acts on the selected row; Delete is allowed as `mayDelete` says.
class NameListForm final : public SelectionListForm {
public:
    // Id of the extra button InitList adds; the button test checks it beside Add, Edit and Delete.
    static constexpr int kPrint = 1011;

    // firstSelection is the index InitList hands back as the first selection; the three columns
    // take 10, 40 and 40 percent of the list's width.
    explicit NameListForm(std::vector<std::string> initial, int firstSelection = 0)
        : names(std::move(initial)), m_firstSelection(firstSelection)
    {
        AddColumn(1014, 10);
        AddColumn(1015, 40);
        AddColumn(1016, 40);
    }

    // The first column's texts, one per row; the other two columns always read "b" and "c".
    std::vector<std::string> names;
    bool mayDelete = true;
    bool refuseDelete = false;
    bool addInsertsAtSelection = false;
    bool acceptPick = true;
    // The index last passed to OnSelect; empty until a pick is made.
    std::optional<int> picked;
    std::vector<int> selChanges;
    int edits = 0;

protected:
    // False for any index outside names, such as -1 or names.size(), so the form reads no row
    // there.
    bool GetRowText(int index, std::vector<std::string>& texts) override
    {
        if (index < 0 || index >= static_cast<int>(names.size())) return false;
        texts = {names[static_cast<std::size_t>(index)], "b", "c"};
        return true;
    }
    // Called from OnInitDialog; a selIndex past the last row leaves nothing selected, as the test
    // below expects. mayDelete must be set before OnInitDialog to take effect.
    void InitList(int& selIndex) override
    {
        Surface().SetTitle("Names");
        selIndex = m_firstSelection;
        AllowButton(ListButton::Delete, mayDelete);
        AddEntryButton(kPrint);
    }
    // Inserts at the selected index when addInsertsAtSelection is set, else appends; index tells
    // the form which row to insert and select.
    bool AddItem(int& index, bool& inserted) override
    {
        const int at = addInsertsAtSelection ? GetSelectedIndex() : static_cast<int>(names.size());
        names.insert(names.begin() + at, "new");
        index = at;
        inserted = true;
        return true;
    }
    // inserted false means the row at index is rewritten in place rather than added.
    bool EditItem(int& index, bool& inserted) override
    {
        ++edits;
        names.at(static_cast<std::size_t>(index)) += "*";
        inserted = false;
        return true;
    }
    // A refusal still changes the row, so the test can see that the form reads the row again and
    // keeps it selected.
    bool DeleteItem(int index) override
    {
        if (refuseDelete) {
            names.at(static_cast<std::size_t>(index)) = "kept";
            return false;
        }
        names.erase(names.begin() + index);
        return true;
    }
    // The return value decides the dialog's end: true ends it with Ok, false with Cancel.
    bool OnSelect(int index) override
    {
        picked = index;
        return acceptPick;
    }
    void OnSelChange(int index) override { selChanges.push_back(index); }

private:
    int m_firstSelection;
};

// A subclass that has no rows at all.
class EmptyListForm final : public SelectionListForm {
};

TEST(SelectionListFormTest, ModesSetTheButtonsAndTheFirstSelectionIsMade)
{
    struct Case {
        int mode;
        const char* okText;
        bool cancelShown;
    };
    // Modes 0 to 3: only mode 0 shows Cancel, and the OK button reads "OK", "Close", "OK" and
    // "Select".
    for (const Case& c : {Case{0, "OK", true}, Case{1, "Close", false}, Case{2, "OK", false}, Case{3, "Select", false}}) {
        NameListForm form({"a", "b", "c"}, 1);
        form.SetMode(c.mode);
        FakeList list;
        form.OnInitDialog(list);
        EXPECT_EQ(list.okText, c.okText) << c.mode;
        EXPECT_EQ(list.cancelShown, c.cancelShown) << c.mode;
        EXPECT_EQ(list.title, "Names");
        EXPECT_EQ(list.FirstTexts(), (std::vector<std::string>{"a", "b", "c"}));
        EXPECT_EQ(form.GetSelectedIndex(), 1);
    }
}

TEST(SelectionListFormTest, ColumnsTakeTheirPercentOfTheListWidth)
{
    NameListForm form({});
    FakeList list;
    form.OnInitDialog(list);
    EXPECT_EQ(list.titles, (std::vector<std::string>{"Department", "Group", "Item"}));
    // 10, 40 and 40 percent leave a tenth of the list empty.
    EXPECT_EQ(list.widths, (std::vector<int>{50, 200, 200}));
    // The percents are rounded down: 333 × 10 / 100 gives 33 and 333 × 40 / 100 gives 133.
    EXPECT_EQ(form.GetColumnWidths(333), (std::vector<int>{33, 133, 133}));

    SelectionListForm untitledWidths;
    untitledWidths.AddColumn(1014);
    untitledWidths.AddColumn(1015);
    // Two columns added without a percent get 100 pixels each of 400.
    EXPECT_EQ(untitledWidths.GetColumnWidths(400), (std::vector<int>{100, 100}));
}

TEST(SelectionListFormTest, AFirstSelectionPastTheLastRowSelectsNothing)
{
    // A first selection of 2 is one past the last of two rows.
    NameListForm form({"a", "b"}, 2);
    FakeList list;
    form.OnInitDialog(list);
    EXPECT_EQ(list.GetRowCount(), 2);
    EXPECT_EQ(form.GetSelectedIndex(), -1);
}

TEST(SelectionListFormTest, AnEmptyListEditsAndDeletesNothingAndPickCancels)
{
    // EmptyListForm overrides nothing, so its list has no rows and Add adds none.
    EmptyListForm form;
    form.SetMode(SelectionListForm::kPick);
    FakeList list;
    form.OnInitDialog(list);
    EXPECT_EQ(list.GetRowCount(), 0);
    form.OnEdit();
    form.OnDelete();
    form.OnAdd();
    EXPECT_EQ(list.GetRowCount(), 0);
    // OK in pick mode with no row selected cancels.
    EXPECT_EQ(form.OnOK(), ListDlgEnd::Cancel);
}

TEST(SelectionListFormTest, AddAndEditInsertOrRewriteTheirRowSelected)
{
    NameListForm form({"a", "b", "c"});
    FakeList list;
    form.OnInitDialog(list);
    // The appended "new" at index 3 becomes the selected row.
    form.OnAdd();
    EXPECT_EQ(list.FirstTexts(), (std::vector<std::string>{"a", "b", "c", "new"}));
    EXPECT_EQ(form.GetSelectedIndex(), 3);

    // SetRowSelected stands for the user selecting a row in the list.
    list.SetRowSelected(1, true);
    form.addInsertsAtSelection = true;
    form.OnAdd();
    EXPECT_EQ(list.FirstTexts(), (std::vector<std::string>{"a", "new", "b", "c", "new"}));
    EXPECT_EQ(form.GetSelectedIndex(), 1);

    list.SetRowSelected(2, true);
    // The edited row 2 is rewritten in place and stays selected.
    form.OnEdit();
    EXPECT_EQ(list.FirstTexts(), (std::vector<std::string>{"a", "new", "b*", "c", "new"}));
    EXPECT_EQ(form.GetSelectedIndex(), 2);
}

TEST(SelectionListFormTest, DeleteSelectsTheRowThatTakesThePlaceOrTheNewLastRow)
{
    NameListForm form({"a", "b", "c"});
    FakeList list;
    form.OnInitDialog(list);
    list.SetRowSelected(1, true);
    // After "b" goes, "c" takes index 1 and is selected there.
    form.OnDelete();
    EXPECT_EQ(list.FirstTexts(), (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(form.GetSelectedIndex(), 1);
    form.OnDelete();  // the last row: the new last row is selected
    EXPECT_EQ(list.FirstTexts(), (std::vector<std::string>{"a"}));
    EXPECT_EQ(form.GetSelectedIndex(), 0);
    form.OnDelete();  // the only row: nothing is left to select
    EXPECT_EQ(list.GetRowCount(), 0);
    EXPECT_EQ(form.GetSelectedIndex(), -1);
    form.OnDelete();  // with no row selected nothing happens
    EXPECT_EQ(form.names.size(), 0u);
}

TEST(SelectionListFormTest, ARefusedDeleteRewritesTheRowWhichStaysSelected)
{
    NameListForm form({"a", "b"});
    form.refuseDelete = true;
    FakeList list;
    form.OnInitDialog(list);
    list.SetRowSelected(1, true);
    form.OnDelete();
    EXPECT_EQ(list.FirstTexts(), (std::vector<std::string>{"a", "kept"}));
    EXPECT_EQ(form.GetSelectedIndex(), 1);
}

TEST(SelectionListFormTest, EnterWithTheListFocusedEditsInsteadOfClosing)
{
    // Modes 0 to 2 edit on Enter; pick mode has its own test.
    for (const int mode : {0, 1, 2}) {
        NameListForm form({"a"});
        form.SetMode(mode);
        FakeList list;
        form.OnInitDialog(list);
        list.listFocused = true;
        EXPECT_EQ(form.OnOK(), ListDlgEnd::Stay) << mode;
        EXPECT_EQ(list.FirstTexts(), std::vector<std::string>{"a*"}) << mode;
        list.listFocused = false;
        // With the list unfocused, Enter closes with Ok, and a double click edits whatever the
        // focus; two edits in all.
        EXPECT_EQ(form.OnOK(), ListDlgEnd::Ok) << mode;
        EXPECT_EQ(form.OnDblClk(), ListDlgEnd::Stay) << mode;
        EXPECT_EQ(form.edits, 2) << mode;
    }
}

TEST(SelectionListFormTest, PickModeChoosesTheSelectedRow)
{
    NameListForm form({"a", "b"}, 1);
    form.SetMode(SelectionListForm::kPick);
    FakeList list;
    form.OnInitDialog(list);
    list.listFocused = true;  // Enter picks in pick mode, whatever has the focus
    EXPECT_EQ(form.OnOK(), ListDlgEnd::Ok);
    EXPECT_EQ(form.picked, 1);
    form.acceptPick = false;
    // A refused pick ends with Cancel, and pick mode never edits.
    EXPECT_EQ(form.OnOK(), ListDlgEnd::Cancel);
    EXPECT_EQ(form.edits, 0);

    // A double click below the rows, where nothing is selected, passes -1.
    form.acceptPick = true;
    list.SetRowSelected(1, false);
    EXPECT_EQ(form.OnDblClk(), ListDlgEnd::Ok);
    EXPECT_EQ(form.picked, -1);
    // OK with nothing selected cancels without asking.
    form.picked.reset();
    EXPECT_EQ(form.OnOK(), ListDlgEnd::Cancel);
    EXPECT_FALSE(form.picked);
}

// Edit, Delete and the dialog's own buttons on the selected row are on only while a row is selected;
// a button the list's rules turn off stays off whatever is selected, and does nothing.
TEST(SelectionListFormTest, TheButtonsOnTheSelectedRowFollowTheSelectionAndTheListsRules)
{
    // Reads the enabled state of Add, Edit, Delete and Print, in that order.
    const auto on = [](const FakeList& list) {
        std::vector<bool> enabled;
        for (const int id : {static_cast<int>(ListButton::Add), static_cast<int>(ListButton::Edit),
                             static_cast<int>(ListButton::Delete), NameListForm::kPrint})
            enabled.push_back(list.IsEnabled(id));
        return enabled;
    };
    NameListForm form({});
    FakeList list;
    form.OnInitDialog(list);
    // With no rows, only Add is on.
    EXPECT_EQ(on(list), (std::vector<bool>{true, false, false, false}));
    form.OnAdd();
    EXPECT_EQ(on(list), (std::vector<bool>{true, true, true, true}));
    list.SetRowSelected(0, false);
    // OnItemChanged sets the buttons again after the selection changes.
    form.OnItemChanged();
    EXPECT_EQ(on(list), (std::vector<bool>{true, false, false, false}));
    form.OnEdit();
    // Edit with nothing selected does nothing, though it is called directly.
    EXPECT_EQ(form.edits, 0);
    list.SetRowSelected(0, true);
    form.OnItemChanged();
    form.OnDelete();
    EXPECT_EQ(list.GetRowCount(), 0);
    EXPECT_EQ(on(list), (std::vector<bool>{true, false, false, false}));

    NameListForm keeper({"a"});
    // Set before OnInitDialog so that InitList turns Delete off.
    keeper.mayDelete = false;
    FakeList kept;
    keeper.OnInitDialog(kept);
    EXPECT_EQ(on(kept), (std::vector<bool>{true, true, false, true}));
    // Delete stays off with a row selected, and calling OnDelete leaves the names as they were.
    keeper.OnDelete();
    EXPECT_EQ(keeper.names, std::vector<std::string>{"a"});
}

TEST(SelectionListFormTest, SelectionChangesAreToldWithTheSelectedRow)
{
    NameListForm form({"a", "b"});
    FakeList list;
    form.OnInitDialog(list);
    form.OnItemChanged();
    list.SetRowSelected(0, false);
    form.OnItemChanged();
    // Row 0 is selected first (the default first selection), then -1 once nothing is selected.
    EXPECT_EQ(form.selChanges, (std::vector<int>{0, -1}));
}

}  // namespace
}  // namespace varnel
