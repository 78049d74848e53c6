// The VM preset key editor without windows: pages and their slots, keys under larger keys, moving the
// focus, drags, editing keys and the default key, default keys laid out, pages added and copied,
// another scale's keyboard, Save, OK and Cancel. The key dialog and the page and scale pickers are
// answered by the test.
#include "keyboards/edit/VmPresetsForm.h"

#include "keyboards/VmKeyText.h"
#include "pluedit/KeyDownSink.h"
#include "support/RecordingPrompt.h"
#include "support/TestMainFrame.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace varnel::test {
namespace {

using Form = VmPresetsForm;
constexpr std::uint16_t kLarge = Form::kLarge;
constexpr std::uint16_t kMedium = Form::kMedium;
constexpr std::uint16_t kSmall = Form::kSmall;

CVmKey Key(std::uint16_t number, std::uint16_t size = kSmall, std::uint16_t meaning = 1, const char* text = "Key")
{
    CVmKey key;
    key.m_keyNo = number;
    key.m_size = size;
    key.m_type = meaning;
    key.m_data = number;
    key.m_text = MakeVmKeyText("", text, 3);
    return key;
}

class VmPresetsFormTest : public ::testing::Test {
protected:
    VmPresetsFormTest()
    {
        for (std::size_t colour = 0; colour < CVmKeySetup::kColours; ++colour)
            m_keySetup.m_colours.at(colour) = static_cast<std::uint32_t>(0x010101 * colour);
        m_keySetup.m_keyTypes[1] = std::make_unique<CVmKeyType>("PLU", 10, 1);
        m_keySetup.m_keyTypes[69] = std::make_unique<CVmKeyType>("Group", 30, 69);
        m_keySetup.m_keyTypes[70] = std::make_unique<CVmKeyType>("Category", 31, 70);
    }

    Form& Open()
    {
        m_sources.emplace(VmKeySources{m_frame.m_setup, m_keySetup, m_images, nullptr, nullptr, nullptr, {}, {}});
        VmPresetsSite site{
            {}, m_stored, *m_sources, {},
            [this](VmPresetKeyForm& form) {
                m_dialogs.push_back(form.GetValues());
                m_offeredTypes.clear();
                for (const auto& type : form.GetKeyTypes()) m_offeredTypes.push_back(type.meaning);
                m_offeredCategories = form.GetCategoryNames();
                return m_answer && m_answer(form);
            },
            [this](std::size_t lastPage) {
                m_lastPagesOffered.push_back(lastPage);
                return m_pageChosen;
            },
            [this](const CVmKeyboard& keyboard) {
                m_storedKeys.push_back(keyboard.GetKeys().size());
                return m_stores;
            },
            [this] { return m_online; }, [this] { ++m_queued; }};
        site.editor.scaleId = 5;
        site.editor.offersCopy = true;
        site.editor.pickScale = [this] { return m_scaleChosen; };
        m_form.emplace(m_keyboard, std::move(site));
        return *m_form;
    }
    // The keys of a page as (slot, size).
    std::vector<std::pair<std::size_t, std::uint16_t>> PageKeys(std::size_t page) const
    {
        std::vector<std::pair<std::size_t, std::uint16_t>> keys;
        for (const CVmKey& key : m_form->GetKeyboard().GetKeys())
            if (key.m_keyNo / 40 == page) keys.emplace_back(key.m_keyNo % 40, key.m_size);
        return keys;
    }
    // Drags the key of a slot onto another, at the slots' cell centres.
    void Drag(std::size_t from, std::size_t to, bool ctrl)
    {
        const auto centre = [this](std::size_t slot) {
            const IntRect& grid = m_form->GetGridRect();
            return std::pair{grid.left + static_cast<int>(slot % 8) * m_form->GetCellWidth() + 2,
                             grid.top + static_cast<int>(slot / 8) * m_form->GetCellHeight() + 2};
        };
        const auto [x1, y1] = centre(from);
        const auto [x2, y2] = centre(to);
        (void)m_form->OnButtonDown(x1, y1);
        m_form->OnButtonUp(x2, y2, ctrl);
    }

    TestMainFrame m_frame;
    RecordingPrompt m_prompt;
    CVmKeySetup m_keySetup;
    CNorImageList m_images;
    CVmKeyboardList m_stored;
    CVmKeyboard m_keyboard;
    std::optional<VmKeySources> m_sources;
    std::optional<Form> m_form;
    std::function<bool(VmPresetKeyForm&)> m_answer;
    std::vector<VmKeyValues> m_dialogs;
    std::vector<std::uint16_t> m_offeredTypes;
    std::vector<std::string> m_offeredCategories;  // by the last key dialog, in number order
    std::optional<std::size_t> m_pageChosen;
    std::vector<std::size_t> m_lastPagesOffered;
    std::optional<std::uint16_t> m_scaleChosen;
    std::vector<std::size_t> m_storedKeys;
    bool m_online = false;
    bool m_stores = true;  // whether the site setup keeps what is stored
    int m_queued = 0;
};

TEST_F(VmPresetsFormTest, ThePageListGoesToThePageOfTheLastKey)
{
    EXPECT_EQ(Open().GetPageNames(),
              (std::vector<std::string>{"Function Key Page", "Category Key Page", "Preset Key Page 2"}));
    m_keyboard.SetKey(Key(250));
    Form& form = Open();
    EXPECT_EQ(form.GetPageNames().back(), "Preset Key Page 6");
    EXPECT_FALSE(form.IsChanged());
    EXPECT_FALSE(form.IsCopyPageEnabled());
    form.SelectPage(2);
    EXPECT_TRUE(form.IsCopyPageEnabled());
}

TEST_F(VmPresetsFormTest, AKeyUnderALargerKeyIsRemovedAsItsPageLoads)
{
    m_keyboard.SetKey(Key(80, kLarge));  // page 2, slot 0: covers 1, 8 and 9
    m_keyboard.SetKey(Key(89));
    m_keyboard.SetKey(Key(90, kMedium));
    m_keyboard.SetKey(Key(91));  // under the Medium key
    Form& form = Open();
    EXPECT_FALSE(form.IsChanged());  // page 0 is shown
    form.SelectPage(2);
    EXPECT_TRUE(form.IsChanged());
    EXPECT_EQ(PageKeys(2), (std::vector<std::pair<std::size_t, std::uint16_t>>{{0, kLarge}, {10, kMedium}}));
    // Cells: the Large key spans two columns and rows, the Medium one two columns.
    const std::vector<Form::Cell> cells = form.GetCells();
    EXPECT_EQ(cells.size(), 40u - 3u - 1u);
    const IntRect& grid = form.GetGridRect();
    EXPECT_EQ(cells[0].rect, (IntRect{grid.left + 1, grid.top + 1, grid.left + 2 * form.GetCellWidth() - 1,
                                      grid.top + 2 * form.GetCellHeight() - 1}));
    EXPECT_EQ(cells[0].text, "Key");
    EXPECT_TRUE(cells[0].focus);
}

TEST_F(VmPresetsFormTest, TheFocusSkipsCoveredCellsAndMovesOverWideKeys)
{
    m_keyboard.SetKey(Key(80, kLarge));
    m_keyboard.SetKey(Key(82, kMedium));
    Form& form = Open();
    form.SelectPage(2);
    struct Step {
        std::uint32_t key;
        std::size_t focus;
    };
    // Right steps over a wide key; Home on row 1 lands under the Large key, whose own slot takes the
    // focus; Down steps over a Large key.
    for (const Step s : {Step{kVkRight, 2}, Step{kVkRight, 4}, Step{kVkEnd, 7}, Step{kVkDown, 15}, Step{kVkHome, 0},
                         Step{kVkUp, 0}, Step{kVkDown, 16}, Step{kVkUp, 0}}) {
        (void)form.OnKeyDown(s.key, 0);
        EXPECT_EQ(form.GetFocusCell(), s.focus) << s.key;
    }
    form.SetFocusCell(9);
    (void)form.OnKeyDown(kVkLeft, 0);
    EXPECT_EQ(form.GetFocusCell(), 0u);
}

TEST_F(VmPresetsFormTest, DropsMoveOrCopyKeysWhereTheirSizeFits)
{
    m_keyboard.SetKey(Key(80, kLarge));
    m_keyboard.SetKey(Key(84, kMedium));
    m_keyboard.SetKey(Key(86, kSmall, 69));  // a Group key
    Form& form = Open();
    form.SelectPage(2);
    // A Large key onto column 7 or row 4, a Medium one onto column 7: refused; the focus moves.
    Drag(0, 7, false);
    EXPECT_EQ(form.GetFocusCell(), 7u);
    Drag(0, 32, false);
    EXPECT_EQ(form.GetFocusCell(), 32u);
    Drag(4, 15, false);
    EXPECT_EQ(form.GetFocusCell(), 15u);
    EXPECT_EQ(PageKeys(2).size(), 3u);
    EXPECT_FALSE(form.IsChanged());
    // A Group key is not dragged: a click only focuses it.
    Drag(6, 23, false);
    EXPECT_EQ(form.GetFocusCell(), 6u);
    EXPECT_EQ(PageKeys(2).back(), (std::pair<std::size_t, std::uint16_t>{6, kSmall}));
    // A key dropped on a cell under the Large key lands on the Large key's own cell and replaces it.
    Drag(4, 9, true);
    EXPECT_EQ(form.GetFocusCell(), 0u);
    EXPECT_EQ(PageKeys(2), (std::vector<std::pair<std::size_t, std::uint16_t>>{{0, kMedium}, {4, kMedium}, {6, kSmall}}));
    EXPECT_EQ(form.GetKeyboard().Find(80)->m_data, 84u);  // the copy keeps every field but its number
    // A move empties the source.
    Drag(0, 20, false);
    EXPECT_EQ(PageKeys(2), (std::vector<std::pair<std::size_t, std::uint16_t>>{{4, kMedium}, {6, kSmall}, {20, kMedium}}));
    EXPECT_TRUE(form.IsChanged());
}

TEST_F(VmPresetsFormTest, AnEditedKeyTakesTheDialogsValuesAndItsSizeClearsItsNeighbours)
{
    m_keyboard.SetKey(Key(81));
    m_keyboard.SetKey(Key(88, kMedium));
    m_keyboard.m_defaultKey.m_background = 7;
    Form& form = Open();
    form.SelectPage(2);
    // An empty slot opens in the default key's colours as a PLU key; Cancel changes nothing.
    form.EditFocusKey();
    ASSERT_EQ(m_dialogs.size(), 1u);
    EXPECT_EQ(m_dialogs[0].background, 7);
    EXPECT_EQ(m_dialogs[0].meaning, 1);
    EXPECT_EQ(PageKeys(2).size(), 2u);

    m_answer = [](VmPresetKeyForm& key) {
        key.ChooseSize(2);  // Large
        key.SetDataText("1234");
        key.SetText("Beef\r\nRoast");
        bool refusedData = false;
        return key.OnOK(refusedData);
    };
    form.EditFocusKey();
    EXPECT_EQ(PageKeys(2), (std::vector<std::pair<std::size_t, std::uint16_t>>{{0, kLarge}}));
    const CVmKey* edited = form.GetKeyboard().Find(80);
    ASSERT_NE(edited, nullptr);
    EXPECT_EQ(edited->m_data, 1234u);
    EXPECT_EQ(edited->m_type, 1);
    EXPECT_EQ(VmKeyDisplayText(edited->m_text), "Beef\r\nRoast");
    EXPECT_TRUE(form.IsChanged());

    (void)form.OnKeyDown(kVkDelete, 0);
    EXPECT_TRUE(PageKeys(2).empty());
}

TEST_F(VmPresetsFormTest, GroupIsOfferedOnPresetPagesWhileCategoriesExistAndThePageHasNone)
{
    Form& form = Open();
    form.SelectPage(2);
    form.EditFocusKey();
    EXPECT_EQ(m_offeredTypes, std::vector<std::uint16_t>{1});  // no category key yet
    m_keyboard.SetKey(Key(40, kSmall, 70, "Bread"));
    m_keyboard.SetKey(Key(41, kSmall, 70, ""));
    Form& withCategories = Open();
    withCategories.SelectPage(2);
    withCategories.EditFocusKey();
    EXPECT_EQ(m_offeredTypes, (std::vector<std::uint16_t>{1, 69}));
    EXPECT_EQ(m_offeredCategories, (std::vector<std::string>{"Bread", "Category 41"}));
    m_keyboard.SetKey(Key(81, kSmall, 69));
    Form& withGroup = Open();
    withGroup.SelectPage(2);
    withGroup.EditFocusKey();  // another slot: no second Group key
    EXPECT_EQ(m_offeredTypes, std::vector<std::uint16_t>{1});
    withGroup.SetFocusCell(1);
    withGroup.EditFocusKey();  // the Group key keeps its type
    EXPECT_EQ(m_offeredTypes, (std::vector<std::uint16_t>{1, 69}));
    // Editing a category key rebuilds the list.
    m_answer = [](VmPresetKeyForm& key) {
        key.ChooseKeyType(1);  // "Category", after "PLU"
        key.SetDataText("7");
        key.SetText("Pies");
        bool refusedData = false;
        return key.OnOK(refusedData);
    };
    withGroup.SelectPage(1);
    withGroup.SetFocusCell(2);
    withGroup.EditFocusKey();
    m_answer = nullptr;
    withGroup.SelectPage(2);
    withGroup.EditFocusKey();
    EXPECT_EQ(m_offeredCategories, (std::vector<std::string>{"Pies", "Bread", "Category 41"}));
}

TEST_F(VmPresetsFormTest, TheDefaultKeySizeLaysOutDefaultKeysWhereNothingIsInTheWay)
{
    m_keyboard.SetKey(Key(81));       // page 2, row 0, column 1
    m_keyboard.SetKey(Key(92, kLarge));  // page 2, row 1, column 4
    Form& form = Open();
    form.SelectPage(2);
    m_answer = [](VmPresetKeyForm& key) {
        key.ChooseSize(1);  // Medium
        return true;
    };
    form.EditDefaultKey();
    ASSERT_EQ(m_dialogs.back().sizeIndex, 0u);
    // Every page gets Medium default keys in columns 0, 2, 4, 6 of each row, but where a key is.
    std::size_t onPage0 = 0;
    for (const CVmKey& key : form.GetKeyboard().GetKeys()) onPage0 += key.m_keyNo < 40 && key.m_useDefault != 0;
    EXPECT_EQ(onPage0, 20u);
    std::vector<std::size_t> slots;
    for (const auto& [slot, size] : PageKeys(2)) slots.push_back(slot);
    EXPECT_EQ(slots, (std::vector<std::size_t>{1, 2, 4, 6, 8, 10, 12, 14, 16, 18, 22, 24, 26, 28, 30, 32, 34, 36, 38}));
    EXPECT_EQ(form.GetKeyboard().Find(82)->m_size, kMedium);
    // A default key is drawn in the default key's colours without a text.
    m_answer = [](VmPresetKeyForm& key) {
        key.ChooseSize(0);
        return true;
    };
    form.EditDefaultKey();
    for (const CVmKey& key : form.GetKeyboard().GetKeys()) EXPECT_EQ(key.m_useDefault, 0) << key.m_keyNo;
    EXPECT_EQ(form.GetKeyboard().GetKeys().size(), 2u);
}

TEST_F(VmPresetsFormTest, PagesAreAddedUpToAHundredAndCopiedOntoTheCurrentPage)
{
    for (const std::uint16_t slot : {0, 5, 39}) m_keyboard.SetKey(Key(static_cast<std::uint16_t>(80 + slot)));
    m_keyboard.SetKey(Key(121));  // page 3
    Form& form = Open();
    form.SelectPage(3);
    m_pageChosen = 2;
    form.CopyPage();
    EXPECT_EQ(m_lastPagesOffered, std::vector<std::size_t>{3});
    std::vector<std::uint16_t> numbers;
    for (const CVmKey& key : form.GetKeyboard().GetKeys())
        if (key.m_keyNo >= 120) numbers.push_back(key.m_keyNo);
    EXPECT_EQ(numbers, (std::vector<std::uint16_t>{120, 125, 159}));
    EXPECT_EQ(form.GetKeyboard().Find(125)->m_data, 85u);

    form.SelectPage(2);
    form.CopyPage();  // onto itself: nothing
    EXPECT_EQ(form.GetKeyboard().GetKeys().size(), 6u);

    while (form.AddPage()) {
    }
    EXPECT_EQ(form.GetPage(), 99u);
    EXPECT_FALSE(form.IsAddPageEnabled());
    EXPECT_EQ(form.GetPageNames().size(), 100u);
}

TEST_F(VmPresetsFormTest, CopyKbdTakesAnotherScalesKeysAndKeepsTheDefaultKey)
{
    m_keyboard.SetKey(Key(81));
    m_keyboard.m_defaultKey.m_background = 3;
    Form& form = Open();
    form.SelectPage(2);
    m_scaleChosen = 8;  // no keyboard
    form.CopyKeyboard();
    EXPECT_EQ(m_prompt.m_ids, std::vector<MessageId>{31536});
    EXPECT_FALSE(form.IsChanged());
    auto other = std::make_unique<CVmKeyboard>();
    other->SetKey(Key(300));
    other->m_defaultKey.m_background = 9;
    m_stored.SetKeyboard(8, std::move(other));
    form.CopyKeyboard();
    ASSERT_EQ(form.GetKeyboard().GetKeys().size(), 1u);
    EXPECT_EQ(form.GetKeyboard().GetKeys()[0].m_keyNo, 300);
    EXPECT_EQ(form.GetKeyboard().m_defaultKey.m_background, 3);
    EXPECT_EQ(form.GetPage(), 0u);
    EXPECT_EQ(form.GetPageNames().back(), "Preset Key Page 7");
    EXPECT_TRUE(form.IsChanged());
}

TEST_F(VmPresetsFormTest, SaveStoresAndSendsAndCancelAsksWhileChanged)
{
    m_keyboard.SetKey(Key(81));
    Form& form = Open();
    EXPECT_EQ(form.OnCancel(), std::optional<bool>(false));  // unchanged: closes
    form.SelectPage(2);
    form.SetFocusCell(1);
    form.DeleteFocusKey();
    m_prompt.QueueAnswer(MessageAnswer::Cancel);
    EXPECT_EQ(form.OnCancel(), std::nullopt);
    m_prompt.QueueAnswer(MessageAnswer::No);
    EXPECT_EQ(form.OnCancel(), std::optional<bool>(false));
    m_online = true;
    m_prompt.QueueAnswer(MessageAnswer::Yes);
    EXPECT_EQ(form.OnCancel(), std::optional<bool>(true));  // as OK
    EXPECT_EQ(m_prompt.m_ids, (std::vector<MessageId>{61414, 61414, 61414, 31540}));
    EXPECT_EQ(m_queued, 0);  // OK leaves the sending to the list

    form.Save();
    EXPECT_EQ(m_storedKeys, std::vector<std::size_t>{0});
    EXPECT_EQ(m_queued, 1);
    EXPECT_TRUE(form.WasSaved());
    EXPECT_FALSE(form.IsChanged());
    m_online = false;
    (void)form.OnKeyDown(kVkDelete, 0);  // an empty slot: nothing to delete
    EXPECT_EQ(form.OnCancel(), std::optional<bool>(false));

    m_keyboard.SetKey(Key(82));
    Form& all = Open();
    all.SelectPage(2);
    m_prompt.QueueAnswer(MessageAnswer::Cancel);
    all.DeleteAll();
    EXPECT_EQ(PageKeys(2).size(), 2u);
    all.DeleteAll();
    EXPECT_TRUE(PageKeys(2).empty());
}

TEST_F(VmPresetsFormTest, AKeyboardTheSiteSetupCannotKeepIsNeitherSavedNorSent)
{
    m_keyboard.SetKey(Key(81));
    Form& form = Open();
    form.SelectPage(2);
    form.SetFocusCell(1);
    form.DeleteFocusKey();
    m_online = true;
    m_stores = false;
    form.Save();
    EXPECT_EQ(m_storedKeys, std::vector<std::size_t>{0});
    EXPECT_EQ(m_queued, 0);
    EXPECT_TRUE(m_prompt.m_ids.empty());  // the failed save has shown its own message
    EXPECT_FALSE(form.WasSaved());
    EXPECT_TRUE(form.IsChanged());

    m_stores = true;  // saved again once the site setup can be written
    form.Save();
    EXPECT_EQ(m_queued, 1);
    EXPECT_EQ(m_prompt.m_ids, std::vector<MessageId>{31540});
    EXPECT_TRUE(form.WasSaved());
    EXPECT_FALSE(form.IsChanged());
}

}  // namespace
}  // namespace varnel::test
