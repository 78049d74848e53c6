// The preset key grids of family-9 scales without windows: the labels, the grid's geometry, moving
// the focus, drags with and without Ctrl, and the index, Tarn and memo editors (with the index key
// dialog's model) over a real PLU table, their pickers and "Copy Kbd." answered by the test.
#include "db/plu/PluDatabase.h"
#include "db/plu/PluDefRec.h"
#include "db/plu/PluDefTb.h"
#include "keyboards/edit/IndexPresetKeyForm.h"
#include "keyboards/edit/IndexPresetsForm.h"
#include "keyboards/edit/MemoPresetsForm.h"
#include "keyboards/edit/PresetKeyLabels.h"
#include "keyboards/edit/TarnPresetKeysForm.h"
#include "keyboards/edit/TarnPresetsForm.h"
#include "pluedit/KeyDownSink.h"
#include "support/RecordingPrompt.h"
#include "support/ScaleDataRegistration.h"
#include "support/TestMainFrame.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace varnel::test {
namespace {

using Result = KeyGridForm::KeyResult;
using Field = IndexPresetKeyForm::Field;
// Market codes passed to the label functions and to Site(): kTaiwan keeps index labels on one line
// and gives a memo editor two pages chosen by radios, while kUsa gives ten pages.
constexpr std::uint16_t kUsa = 0;
constexpr std::uint16_t kTaiwan = 10;
constexpr std::uint16_t kEdited = 3;

TEST(PresetKeyLabels, IndexKeysBreakAtTheirLastBlankWithinEightCharactersOutsideTaiwan)
{
    struct Case {
        const char* text;
        std::uint16_t market;
        const char* label;
    };
    // Each label line holds at most eight characters. The text breaks at its last blank within the
    // first eight, and that blank is dropped; a blank in the first position does not count. With
    // no such blank the text is cut after eight. The second line is cut at eight too, so "AB
    // CDEFGHIJKLMN" loses "KLMN". "AB CD EFGHIJ" breaks at its second blank.
    for (const Case c : {Case{"ABCDEFGHIJ", kUsa, "ABCDEFGH\nIJ"}, Case{"AB CDEFG", kUsa, "AB\nCDEFG"},
                         Case{"ABCDEFGHIJ", kTaiwan, "ABCDEFGHIJ"}, Case{"SHORT", kUsa, "SHORT"},
                         Case{"AB CD EFGHIJ", kUsa, "AB CD\nEFGHIJ"},
                         Case{" ABCDEFGHIJ", kUsa, " ABCDEFG\nHIJ"},  // a leading blank is no break
                         Case{"AB CDEFGHIJKLMN", kUsa, "AB\nCDEFGHIJ"}, Case{"ABCDEFGHIJKLMNOP", kUsa, "ABCDEFGH\nIJKLMNOP"},
                         Case{"AB CD", kUsa, "AB\nCD"}})
        EXPECT_EQ(IndexKeyLabel(c.text, c.market), c.label) << c.text;
}

TEST(PresetKeyLabels, TarnKeysBreakLongRunsInPiecesOfSevenThenEight)
{
    // The name after the "PLU n" line comes in a piece of seven and then pieces of eight:
    // "ABCDEFGHIJKL" gives "ABCDEFG" and "HIJKL". PLU 0 gives an empty label whatever the name is.
    EXPECT_EQ(TarnKeyLabel(1234, std::string("ABCDEFGHIJKL")), "PLU 1234\nABCDEFG\nHIJKL");
    EXPECT_EQ(TarnKeyLabel(1234, std::nullopt), "PLU 1234");
    EXPECT_EQ(TarnKeyLabel(0, std::string("ANY")), "");
    // The number line wraps as well, so "PLU 12345678" is split after "PLU 1234567".
    EXPECT_EQ(TarnKeyLabel(12345678, std::nullopt), "PLU 1234567\n8");
    const std::string cut = TarnKeyLabel(7, std::string(60, 'X'));
    // However long the name is, the label stops at 47 characters, newlines included.
    EXPECT_EQ(cut.size(), 47u);
    EXPECT_EQ(cut.substr(0, 23), "PLU 7\nXXXXXXX\nXXXXXXXX\n");
    // A memo label is "#" and the key number, then the name cut to 40 characters.
    EXPECT_EQ(MemoKeyLabel(29, std::string(50, 'N')), "#29\n" + std::string(40, 'N'));
}

// An index editor over a keyboard whose first key has a text, its key dialog answered by the test.
class PresetGridTest : public ::testing::Test, protected ScaleDataRegistration {
protected:
    // Every test starts with the PLU tables created and with PLUs 1234 and 17 named, so labels and
    // pickers can look up real names. PLU 555, used later, is left out on purpose.
    PresetGridTest()
    {
        m_database.CreateAllTables();
        AddPlu(1234, "ABCDEFGHIJKL");
        AddPlu(17, "Lamb");
    }
    void AddPlu(std::uint32_t number, const char* name)
    {
        auto* plu = dynamic_cast<CPluDefRec*>(m_database.GetPluTable()->GetOrAddRecord(number, 264));
        // ASSERT_NE in this void helper returns only from AddPlu, not from the test that called
        // it.
        ASSERT_NE(plu, nullptr);
        plu->Set(PluCol::Name, name);
    }
    // Scale 5 is the scale being edited, so a copy from it is refused. pickPlu records the number
    // it was opened with and answers m_pluChosen. pickScale answers m_scaleChosen. An empty
    // optional stands for a cancelled picker.
    PresetEditorSite Site(std::uint16_t market = 2)
    {
        PresetEditorSite site;
        site.scaleId = 5;
        site.scaleName = "Deli";
        site.market = market;
        site.plus = m_database.GetPluTable();
        site.pickPlu = [this](std::uint32_t current) {
            m_pickedFrom.push_back(current);
            return m_pluChosen;
        };
        site.offersCopy = true;
        site.pickScale = [this] { return m_scaleChosen; };
        return site;
    }
    // The centre of a cell of a grid laid out in the default units.
    static std::pair<int, int> Centre(const KeyGridForm& form, std::size_t cell)
    {
        const IntRect rect = form.GetCellRect(cell);
        // Integer halves: cell 7, (169, 88)-(238, 133), is clicked at (203, 110).
        return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    }
    static void Drag(KeyGridForm& form, std::size_t from, std::size_t to, bool ctrl)
    {
        const auto [x1, y1] = Centre(form, from);
        const auto [x2, y2] = Centre(form, to);
        // The press has to land on a cell for a drag to start; a failure returns from Drag only.
        ASSERT_TRUE(form.OnButtonDown(x1, y1));
        form.OnButtonUp(x2, y2, ctrl);
    }

    TestMainFrame m_frame;
    RecordingPrompt m_prompt;
    CPluDatabase m_database;
    // Empty by default, so every picker is cancelled until a test sets a choice.
    std::optional<std::uint32_t> m_pluChosen;
    std::vector<std::uint32_t> m_pickedFrom;
    std::optional<std::uint16_t> m_scaleChosen;
};

TEST_F(PresetGridTest, TheGridIsLaidOutInWholeCellsFromItsDialogUnits)
{
    CIndexKeyboardList stored;
    IndexPresetsForm form(CIndexKeyboard{}, stored, Site(), {});
    form.Layout(FormUnits{6, 13});
    // (65, 25)-(350, 200) is (97, 40)-(525, 325) in pixels: cells of 71 by 47.
    EXPECT_EQ(form.GetCellWidth(), 71);
    EXPECT_EQ(form.GetCellHeight(), 47);
    // The grid keeps only whole cells: 97 + 6 × 71 = 523 and 40 + 6 × 47 = 322.
    EXPECT_EQ(form.GetGridRect(), (IntRect{97, 40, 523, 322}));
    // Cell 7 is row 1, column 1, so its slot starts at (168, 87) and is 71 by 47. Its rectangle is
    // inset one pixel on each side, and the label one pixel more at the top and bottom.
    EXPECT_EQ(form.GetCellRect(7), (IntRect{169, 88, 238, 133}));
    EXPECT_EQ(form.GetLabelRect(7), (IntRect{169, 89, 238, 132}));
    EXPECT_EQ(form.HitTest(97, 40), 0u);
    // The right and bottom edges are exclusive: (522, 321) is the last cell, 35, while x = 523 is
    // off the grid.
    EXPECT_EQ(form.HitTest(522, 321), 35u);
    EXPECT_EQ(form.HitTest(523, 100), std::nullopt);
    EXPECT_EQ(form.HitTest(96, 100), std::nullopt);
    // A drop off the grid is refused; on the grid, Ctrl chooses Copy over Move.
    EXPECT_EQ(form.GetDragCursor(10, 10, false), KeyGridForm::DragCursor::NoDrop);
    EXPECT_EQ(form.GetDragCursor(100, 100, true), KeyGridForm::DragCursor::Copy);
    EXPECT_EQ(form.GetDragCursor(100, 100, false), KeyGridForm::DragCursor::Move);
}

TEST_F(PresetGridTest, KeysMoveTheFocusWithoutWrappingAndTabLeavesTheGrid)
{
    CIndexKeyboardList stored;
    IndexPresetsForm form(CIndexKeyboard{}, stored, Site(), {});
    struct Step {
        std::uint32_t key;
        std::uint32_t flags;
        Result result;
        std::size_t focus;
    };
    // Traced from cell 0. Left and Up stay at the edge, and Right at 5 does not wrap to the next
    // row. End and Home go to the ends of the focus row, Down adds one row of six (5 to 11), and
    // Tab and Shift+Tab leave the focus where it is.
    for (const Step s : {Step{kVkLeft, 0, Result::Handled, 0}, Step{kVkUp, 0, Result::Handled, 0},
                         Step{kVkRight, 0, Result::Handled, 1}, Step{kVkEnd, 0, Result::Handled, 5},
                         Step{kVkRight, 0, Result::Handled, 5}, Step{kVkDown, 0, Result::Handled, 11},
                         Step{kVkHome, 0, Result::Handled, 6}, Step{kVkTab, 0, Result::NextControl, 6},
                         Step{kVkTab, kKeyShift, Result::PreviousControl, 6}, Step{'A', 0, Result::Ignored, 6}}) {
        EXPECT_EQ(form.OnKeyDown(s.key, s.flags), s.result) << s.key;
        EXPECT_EQ(form.GetFocusCell(), s.focus) << s.key;
    }
    // Cell 33 is on the last row, so Down does nothing.
    form.SetFocusCell(33);
    EXPECT_EQ(form.OnKeyDown(kVkDown, 0), Result::Handled);
    EXPECT_EQ(form.GetFocusCell(), 33u);
}

TEST_F(PresetGridTest, AnIndexKeyIsEditedDeletedDraggedAndCopiedFromAnotherScale)
{
    CIndexKeyboard keyboard;
    keyboard.m_keys[0].m_text = "AB CDEFG";
    keyboard.m_keys[0].m_ranges[0] = {100, 500};
    keyboard.m_keys[0].m_trimChars = 2;
    CIndexKeyboardList stored;
    auto other = std::make_unique<CIndexKeyboard>();
    other->m_keys[35].m_text = "Other";
    stored.SetKeyboard(8, std::move(other));
    bool accept = false;
    std::vector<std::string> edited;
    // The callback records the text it was given, changes it and answers `accept`. The form keeps
    // the change only when the callback answers true.
    IndexPresetsForm form(keyboard, stored, Site(), [&](CIndexKey& key) {
        edited.push_back(key.m_text);
        key.m_text = "Changed";
        return accept;
    });
    EXPECT_EQ(form.GetCellLabel(0), "AB\nCDEFG");

    EXPECT_EQ(form.OnKeyDown(kVkReturn, 0), Result::Handled);  // Cancel keeps the key
    EXPECT_EQ(form.GetKeyboard().m_keys[0].m_text, "AB CDEFG");
    accept = true;
    form.EditFocusKey();
    EXPECT_EQ(form.GetKeyboard().m_keys[0].m_text, "Changed");
    // The second edit also saw the old text, so the refused first edit left no trace.
    EXPECT_EQ(edited, (std::vector<std::string>{"AB CDEFG", "AB CDEFG"}));

    // A Ctrl drag copies the whole key, ranges and trim included, and moves the focus to the drop
    // cell.
    Drag(form, 0, 7, true);
    EXPECT_EQ(form.GetFocusCell(), 7u);
    EXPECT_EQ(form.GetKeyboard().m_keys[7], form.GetKeyboard().m_keys[0]);
    // A plain drag moves the key: the source cell becomes an empty key.
    Drag(form, 7, 8, false);
    EXPECT_EQ(form.GetKeyboard().m_keys[7], CIndexKey{});
    EXPECT_EQ(form.GetKeyboard().m_keys[8].m_ranges[0], (CIndexKey::PluRange{100, 500}));
    form.SetFocusCell(8);
    EXPECT_EQ(form.OnKeyDown(kVkDelete, 0), Result::Handled);
    EXPECT_EQ(form.GetKeyboard().m_keys[8], CIndexKey{});

    // No scale was picked.
    EXPECT_FALSE(form.CopyKeyboard());  // the pick cancelled
    m_scaleChosen = 5;
    // Scale 5 is site.scaleId, the scale being edited.
    EXPECT_FALSE(form.CopyKeyboard());  // the scale being edited
    m_scaleChosen = 8;
    // A copy replaces the whole keyboard, so key 0 is emptied because scale 8 has no key there.
    EXPECT_TRUE(form.CopyKeyboard());
    EXPECT_EQ(form.GetKeyboard().m_keys[35].m_text, "Other");
    EXPECT_EQ(form.GetKeyboard().m_keys[0], CIndexKey{});
    m_scaleChosen = 9;  // no keyboard: every key empty
    EXPECT_TRUE(form.CopyKeyboard());
    EXPECT_EQ(form.GetKeyboard().m_keys[35], CIndexKey{});
}

TEST_F(PresetGridTest, TheIndexKeyDialogLimitsItsFieldsPicksIntoARangeAndOrdersTheRanges)
{
    m_pluChosen = 1234;
    CIndexKey key;
    key.m_ranges[1] = {7, 9};
    // The second argument bounds the range numbers. With 500, "600" is refused and "0500" is taken
    // (see the test below).
    IndexPresetKeyForm form(key, 99999, Site().pickPlu);
    EXPECT_EQ(form.GetLimit(Field::Text), 16u);
    // Trim has no typing limit, but OnOK still refuses values over 99.
    EXPECT_EQ(form.GetLimit(Field::Trim), std::nullopt);
    EXPECT_EQ(form.GetLimit(Field::End5), 5u);
    form.SetText(Field::Text, "A text of twenty chars");
    // SetText cuts the 22 characters to the 16-character limit.
    EXPECT_EQ(form.GetText(Field::Text), "A text of twenty");
    // RangeField(1, true) is the end of the second range.
    EXPECT_EQ(form.GetText(IndexPresetKeyForm::RangeField(1, true)), "9");

    // Select is enabled only while a range field has the focus, and the initial focus is on none
    // of them.
    EXPECT_FALSE(form.IsSelectEnabled());
    form.SetFocusField(Field::Trim);
    EXPECT_FALSE(form.IsSelectEnabled());
    EXPECT_FALSE(form.Select());
    form.SetFocusField(Field::Start2);
    EXPECT_TRUE(form.IsSelectEnabled());
    EXPECT_TRUE(form.Select());
    // The picker opens on the focus field's current number, 7, and its answer replaces that
    // field's text.
    EXPECT_EQ(m_pickedFrom, std::vector<std::uint32_t>{7});
    EXPECT_EQ(form.GetText(Field::Start2), "1234");

    form.SetText(Field::Start1, "500");
    form.SetText(Field::End1, "100");
    form.SetText(Field::Trim, "12");
    // An empty answer means OK succeeded. Each range whose start is above its end is swapped:
    // 500–100 becomes 100–500, and 1234–9 becomes 9–1234.
    EXPECT_EQ(form.OnOK(), std::nullopt);
    EXPECT_EQ(form.GetKey().m_ranges[0], (CIndexKey::PluRange{100, 500}));
    EXPECT_EQ(form.GetKey().m_ranges[1], (CIndexKey::PluRange{9, 1234}));
    EXPECT_EQ(form.GetKey().m_trimChars, 12u);
    EXPECT_EQ(form.GetKey().m_text, "A text of twenty");
}

TEST_F(PresetGridTest, TheIndexKeyDialogRefusesTheFirstFieldOutOfItsRange)
{
    struct Case {
        Field field;
        const char* text;
        std::optional<Field> refused;
    };
    // Every number is read whole, however many digits it has (a paste passes the typing limit).
    for (const Case c : {Case{Field::Trim, "-1", Field::Trim}, Case{Field::Trim, "100", Field::Trim},
                         Case{Field::Trim, "099", std::nullopt},
                         Case{Field::End3, "600", Field::End3}, Case{Field::End3, "5000", Field::End3},
                         Case{Field::End3, "0500", std::nullopt},
                         Case{Field::Start4, "x", Field::Start4}, Case{Field::End5, "", Field::End5}}) {
        // A fresh prompt per case, so m_texts counts that case's messages alone.
        RecordingPrompt prompt;
        CIndexKey key;
        key.m_text = "Kept";
        IndexPresetKeyForm form(key, 500, {});
        form.SetText(c.field, c.text);
        // OnOK names the refused field and shows exactly one message. A key with a text and no
        // other data shows that the refusal writes nothing back.
        EXPECT_EQ(form.OnOK(), c.refused) << c.text;
        EXPECT_EQ(prompt.m_texts.size(), c.refused ? 1u : 0u) << c.text;
        if (c.refused) {
            EXPECT_EQ(form.GetKey(), key) << "a refusal keeps the key";
        }
    }
}

TEST_F(PresetGridTest, TarnPagesAreDeletedDraggedEditedAndCopied)
{
    CTarnKeyboard keyboard;
    keyboard.m_pages[0].m_keys.fill(17);
    keyboard.m_pages[0].m_firstName = "Beef";
    keyboard.m_pages[0].m_secondName = "Cuts";
    CTarnKeyboardList stored;
    auto other = std::make_unique<CTarnKeyboard>();
    other->m_pages[11].m_firstName = "Other";
    stored.SetKeyboard(8, std::move(other));
    // This edit always succeeds: it sets key 104 and the second name of the page it is given.
    TarnPresetsForm form(keyboard, stored, Site(kUsa), [](CTarnKey& page) {
        page.m_keys[104] = 1234;
        page.m_secondName = "Steaks";
        return true;
    });
    EXPECT_EQ(form.GetCellLabel(0), "Beef\nCuts");
    EXPECT_TRUE(form.ElidesLongWords());

    // A Ctrl drag copies a page's keys and both names.
    Drag(form, 0, 4, true);
    EXPECT_EQ(form.GetKeyboard().m_pages[4].m_keys, form.GetKeyboard().m_pages[0].m_keys);
    EXPECT_EQ(form.GetKeyboard().m_pages[4].m_firstName, "Beef");
    // A plain drag empties the source page, both names included.
    Drag(form, 0, 5, false);
    EXPECT_EQ(form.GetKeyboard().m_pages[0].m_keys[3], 0u);
    EXPECT_EQ(form.GetKeyboard().m_pages[0].m_firstName, "");
    EXPECT_EQ(form.GetKeyboard().m_pages[5].m_secondName, "Cuts");

    form.SetFocusCell(5);
    form.EditFocusKey();
    EXPECT_EQ(form.GetKeyboard().m_pages[5].m_keys[104], 1234u);
    EXPECT_EQ(form.GetKeyboard().m_pages[5].m_secondName, "Steaks");
    // Delete clears every key and both names of the focus page.
    form.DeleteFocusKey();
    EXPECT_EQ(form.GetKeyboard().m_pages[5].m_keys[0], 0u);
    EXPECT_EQ(form.GetKeyboard().m_pages[5].m_firstName, "");
    EXPECT_EQ(form.GetKeyboard().m_pages[5].m_secondName, "");

    m_scaleChosen = 8;
    ASSERT_TRUE(form.CopyKeyboard());
    EXPECT_EQ(form.GetKeyboard().m_pages[11].m_firstName, "Other");
    EXPECT_EQ(form.GetKeyboard().m_pages[4].m_firstName, "");
    // The copy from scale 9 also wipes the edit just made to page 0, as the loop checks on key
    // 104.
    m_scaleChosen = 9;  // a family-9 scale without a Tarn keyboard: all 12 pages emptied
    form.SetFocusCell(0);
    form.EditFocusKey();
    ASSERT_TRUE(form.CopyKeyboard());
    for (const CTarnKey& page : form.GetKeyboard().m_pages) {
        EXPECT_EQ(page.m_firstName, "");
        EXPECT_EQ(page.m_keys[104], 0u);
    }
}

TEST_F(PresetGridTest, ATarnPageShowsALineOfSevenKeysAndPicksTheirPlus)
{
    CTarnKey page;
    page.m_keys[15] = 1234;
    page.m_keys[16] = 555;
    page.m_firstName = "Produce";
    TarnPresetKeysForm form(page, Site(kUsa));
    form.SetLine(2);  // "Line 3"
    const auto [x, y] = Centre(form, 1);
    ASSERT_TRUE(form.OnButtonDown(x, y));
    form.OnButtonUp(x, y, false);
    EXPECT_EQ(form.GetFocusKey(), 15u);
    EXPECT_EQ(form.GetCellLabel(1), "PLU 1234\nABCDEFG\nHIJKL");
    // PLU 555 is not in the table, so its label has no name. Key 17 holds 0, so its label is
    // empty.
    EXPECT_EQ(form.GetCellLabel(2), "PLU 555");
    EXPECT_EQ(form.GetCellLabel(3), "");

    // The line changes keep the column; Up and Down show the line before and after.
    form.SetLine(4);
    // Column 1 is kept: 4 × 7 + 1 = 29.
    EXPECT_EQ(form.GetFocusKey(), 29u);
    EXPECT_EQ(form.OnKeyDown(kVkUp, 0), Result::Handled);
    EXPECT_EQ(form.GetLine(), 3u);
    form.SetLine(14);
    EXPECT_EQ(form.OnKeyDown(kVkDown, 0), Result::Handled);
    EXPECT_EQ(form.GetLine(), 14u);
    EXPECT_EQ(form.OnKeyDown(kVkEnd, 0), Result::Handled);
    // End goes to column 6: 14 × 7 + 6 = 104, the page's last key.
    EXPECT_EQ(form.GetFocusKey(), 104u);
    form.SetLine(15);
    // A line past the end is taken as the last line.
    EXPECT_EQ(form.GetLine(), 14u);

    form.SetLine(2);
    form.SetFocusCell(1);
    form.EditFocusKey();  // cancelled
    m_pluChosen = 17;
    form.SetFocusCell(3);
    form.EditFocusKey();
    // The cancelled pick on key 15 opened on 1234. The pick on the empty key 17 opened on 0.
    EXPECT_EQ(m_pickedFrom, (std::vector<std::uint32_t>{1234, 0}));
    EXPECT_EQ(form.GetPage().m_keys[17], 17u);
    Drag(form, 3, 0, false);
    // The plain drag cleared key 17 and left the focus on cell 0, key 14, which Delete then
    // clears.
    EXPECT_EQ(form.GetPage().m_keys[14], 17u);
    EXPECT_EQ(form.GetPage().m_keys[17], 0u);
    form.DeleteFocusKey();
    EXPECT_EQ(form.GetPage().m_keys[14], 0u);

    form.SetFirstName("Vegetables");
    // The first name is cut to eight characters, and it reaches the page only on OnOK.
    EXPECT_EQ(form.GetFirstName(), "Vegetabl");
    EXPECT_EQ(form.GetPage().m_firstName, "Produce");  // until OK
    form.OnOK();
    EXPECT_EQ(form.GetPage().m_firstName, "Vegetabl");
}

TEST_F(PresetGridTest, MemoPagesFollowTheMarketAndAShortKeyboardIsFilledUp)
{
    CMemoKeyboardList stored;
    CMemoKeyboard old(kTaiwan);  // 56 keys, as a stored version-100 keyboard holds
    old.m_keys[28] = 17;
    MemoPresetsForm form(old, stored, Site(kUsa));
    EXPECT_FALSE(form.UsesPageRadios());
    // A USA site gets ten pages of 28 keys, and the 56-key keyboard is filled up to 280 keys.
    ASSERT_EQ(form.GetPageCount(), 10u);
    EXPECT_EQ(form.GetPageNames().back(), "Page 10");
    EXPECT_EQ(form.GetKeyboard().m_keys.size(), 280u);
    form.SetPage(1);
    // Key 28 is the first cell of page 1; labels number keys from 1.
    EXPECT_EQ(form.GetCellLabel(0), "#29\nLamb");
    form.SetPage(9);
    form.SetFocusCell(27);
    m_pluChosen = 1234;
    form.EditFocusKey();
    // Page 9, cell 27 is key 9 × 28 + 27 = 279.
    EXPECT_EQ(form.GetKeyboard().m_keys[279], 1234u);
    EXPECT_EQ(form.GetCellLabel(27), "#280\nABCDEFGHIJKL");
    Drag(form, 27, 0, true);
    // The Ctrl drag copied the key to key 252, the first of page 9, and moved the focus there.
    // Delete then clears only that copy.
    EXPECT_EQ(form.GetKeyboard().m_keys[252], 1234u);
    form.DeleteFocusKey();
    EXPECT_EQ(form.GetKeyboard().m_keys[252], 0u);
    EXPECT_EQ(form.GetKeyboard().m_keys[279], 1234u);
    form.SetPage(10);
    // A page past the last is ignored.
    EXPECT_EQ(form.GetPage(), 9u);

    MemoPresetsForm taiwan(CMemoKeyboard(kTaiwan), stored, Site(kTaiwan));
    EXPECT_TRUE(taiwan.UsesPageRadios());
    // 56 keys over 28-key pages give the two Taiwan pages.
    EXPECT_EQ(taiwan.GetPageCount(), 2u);
    m_scaleChosen = 8;  // a scale without a memo keyboard
    EXPECT_TRUE(form.CopyKeyboard());
    // A scale without a memo keyboard empties all 280 keys.
    EXPECT_EQ(form.GetKeyboard().m_keys, std::vector<std::uint32_t>(280, 0));
}

}  // namespace
}  // namespace varnel::test
