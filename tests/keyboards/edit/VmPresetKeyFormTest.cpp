// The VM preset key dialog without windows, over a real PLU table and the VM key setup: the text
// area and the wrapping of key texts, what each meaning's data reads as and is checked against,
// images by key size, the key types offered on each page and "Select..." and "Copy Text".
#include "keyboards/edit/VmPresetKeyForm.h"

#include "db/plu/PluDatabase.h"
#include "db/plu/PluDefRec.h"
#include "db/plu/PluDefTb.h"
#include "settings/Operator.h"
#include "settings/OperatorList.h"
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

using Kind = VmPresetKeyForm::Kind;
// Market codes written to the setup's m_market before a form opens; the data cases expect
// Australia to refuse a discount of 15.5 and to take a tare of 12 without the message the USA
// shows.
constexpr std::uint16_t kUsa = 0;
constexpr std::uint16_t kAustralia = 2;

// Worked case: "ABCD EFGHIJK LMNOP" at width 8 looks at "ABCD EFG", breaks at its last blank to
// give "ABCD", then "EFGHIJK " breaks before its blank and "LMNOP" is left over.
TEST(WrapVmKeyText, BreaksAtTheLastBlankAndKeepsTypedLinesUntilTheFirstBreak)
{
    struct Case {
        const char* text;
        std::size_t width;
        const char* wrapped;
    };
    for (const Case c : {Case{"ABCD EFGHIJK LMNOP", 8, "ABCD\r\nEFGHIJK\r\nLMNOP"},
                         Case{"ABCDEFGHIJ", 8, "ABCDEFGH\r\nIJ"},            // no blank: cut at the width
                         Case{"AB\r\nCD", 8, "AB\r\nCD"},                    // typed lines stay
                         Case{"AB\r\n\r\n  CD", 8, "AB\r\nCD"},              // blanks and breaks after one go
                         Case{"ABCDEFGHIJ\r\nKL", 8, "ABCDEFGH\r\nIJ KL"},   // after a break, CR LF is a blank
                         Case{" ABCDEFGH", 4, " ABC\r\nDEFG\r\nH"},          // a leading blank is no break
                         Case{"ABCDEFGH", 8, "ABCDEFGH"}, Case{"", 8, ""}})
        EXPECT_EQ(WrapVmKeyText(c.text, c.width), c.wrapped) << c.text;
}

// Builds a real PLU table with two PLUs, seven key types keyed by meaning, three images, one
// operator and a PLU field definition bounded to 0..9999, shared by every test below.
class VmPresetKeyFormTest : public ::testing::Test, protected ScaleDataRegistration {
protected:
    VmPresetKeyFormTest()
    {
        m_database.CreateAllTables();
        AddPlu(1234, "ABCD EFGHIJK LMNOP");
        // The 125 X's are followed by the same escape prefix that AddPlu puts before every
        // description, so the name read back for PLU 55 ends at the X's.
        AddPlu(55, std::string(125, 'X') + "\x1B" "C1Second");
        // Each tuple is meaning, code and name; the map is keyed by meaning, and the order in
        // which a page lists its types matches these codes rather than the meanings.
        for (const auto& [meaning, code, name] : {std::tuple{1, 10, "PLU"}, std::tuple{2, 11, "Tare"},
                                                  std::tuple{4, 14, "% Discount"}, std::tuple{8, 12, "Operator"},
                                                  std::tuple{12, 3, "Save"}, std::tuple{69, 30, "Group"},
                                                  std::tuple{70, 31, "Category"}})
            m_keySetup.m_keyTypes[static_cast<std::uint16_t>(meaning)] = std::make_unique<CVmKeyType>(
                name, static_cast<std::uint16_t>(code), static_cast<std::uint16_t>(meaning));
        // Sizes are in the units the form compares against a key's room: Logo fits the Small key,
        // Banner only the Medium one, and Photo fits neither size tried here.
        AddImage(3, "Logo", 66, 49);
        AddImage(7, "Banner", 135, 49);
        AddImage(9, "Photo", 135, 101);
        auto op = std::make_unique<COperator>();
        op->m_id = 21;
        op->m_name = "Anna";
        m_operators.SetOperator(std::move(op));
        CLabProp& tare = m_frame.AddFieldDef(FieldDefMap::Plu, 1010);
        tare.m_min = 0;
        tare.m_max = 9999;
    }
    void AddPlu(std::uint32_t number, const std::string& description)
    {
        CPluDefTb& plus = *m_database.GetPluTable();
        auto row = std::make_unique<CPluDefRec>();
        plus.InitNewPlu(number, *row);
        // The description is written only after InitNewPlu, and CalcDataSize is read after it,
        // because AddPlu takes the size of the record as it will be stored.
        row->SetDesc(std::string("\x1B" "C1") + description, plus.GetRoles().Text().chars);
        const std::uint16_t size = row->CalcDataSize();
        ASSERT_TRUE(plus.AddPlu(number, size, std::move(row)));
    }
    void AddImage(std::uint16_t number, const char* name, std::uint32_t width, std::uint32_t height)
    {
        CNorImage image;
        image.m_number = number;
        image.m_name = name;
        image.m_width = width;
        image.m_height = height;
        m_images.SetImage(image);
    }
    // The first field of the place is the page (0, 1 and 2 give different type lists) and the last
    // two are the row and column; every call replaces the fixture's sources and form.
    VmPresetKeyForm& Open(const VmKeyValues& values, VmKeyPlace place = {2, 3, 0, 0}, bool noGroup = false)
    {
        m_sources.emplace(VmKeySources{m_frame.m_setup, m_keySetup, m_images, m_database.GetPluTable(), &m_database,
                                       &m_operators, FieldDefSet(m_frame), {}});
        VmKeyPickers pickers;
        // Both pickers log the number they were opened on and return m_chosen; an empty m_chosen
        // acts as a cancelled pick, leaving the data text as it was.
        pickers.plu = [this](std::uint32_t current) {
            m_pickedFrom.push_back(current);
            return m_chosen;
        };
        pickers.operatorNo = [this](std::uint32_t current) {
            m_pickedFrom.push_back(current);
            return m_chosen;
        };
        // Adds image 4 while the dialog is open; it then appears between Logo (3) and Banner (7),
        // so names are listed in number order.
        pickers.editImages = [this] { AddImage(4, "New logo", 60, 40); };
        m_form.emplace(Kind::Key, values, place, m_categories, noGroup, *m_sources, pickers);
        return *m_form;
    }
    // Only meaning, data, text and font are set; size and image keep the defaults of VmKeyValues.
    static VmKeyValues Key(std::uint16_t meaning, std::uint32_t data = 0, const char* text = "")
    {
        VmKeyValues values;
        values.meaning = meaning;
        values.data = data;
        values.text = text;
        values.fontIndex = 0;
        return values;
    }
    std::vector<std::string> TypeNames() const
    {
        std::vector<std::string> names;
        for (const auto& type : m_form->GetKeyTypes()) names.push_back(type.name);
        return names;
    }

    TestMainFrame m_frame;
    RecordingPrompt m_prompt;
    CPluDatabase m_database;
    CVmKeySetup m_keySetup;
    CNorImageList m_images;
    COperatorList m_operators;
    // Category 9 is "Cakes" at entry 1; the category page refuses 9 as a number already in use,
    // while the key's own 5 is accepted.
    VmCategories m_categories{{5, "Bread"}, {9, "Cakes"}};
    std::optional<VmKeySources> m_sources;
    std::optional<VmPresetKeyForm> m_form;
    std::optional<std::uint32_t> m_chosen;
    std::vector<std::uint32_t> m_pickedFrom;
};

TEST_F(VmPresetKeyFormTest, TheTextAreaFollowsTheSizeTheFontAndTheImage)
{
    VmPresetKeyForm& form = Open(Key(1, 1234));
    struct Case {
        std::size_t size;
        std::size_t font;
        std::size_t chars;
        std::size_t lines;
    };
    // Size 0 with font 0 gives 8 characters on 3 lines and with font 1 only 5 on 2; size 2 with
    // font 0 gives 16 by 6.
    for (const Case c : {Case{0, 0, 8, 3}, Case{0, 1, 5, 2}, Case{1, 1, 12, 2}, Case{2, 2, 8, 3}, Case{2, 0, 16, 6}}) {
        form.ChooseSize(c.size);
        form.ChooseFont(c.font);
        EXPECT_EQ(form.GetCharsPerLine(), c.chars) << c.size << "/" << c.font;
        EXPECT_EQ(form.GetMaxLines(), c.lines) << c.size << "/" << c.font;
    }
    // A Small key with an image: one line of 8 Small characters; the font is fixed to Small.
    form.ChooseSize(0);
    // Font 2 is chosen first, so the check that follows shows the image forcing the font entry
    // back to 0.
    form.ChooseFont(2);
    EXPECT_EQ(form.GetImageNames(), (std::vector<std::string>{"None", "Logo"}));
    form.ChooseImage(1);
    EXPECT_EQ(form.GetValues().image, 3);
    EXPECT_FALSE(form.IsFontEnabled());
    EXPECT_EQ(form.GetFontEntry(), 0u);
    EXPECT_EQ(form.GetCharsPerLine(), 8u);
    EXPECT_EQ(form.GetMaxLines(), 1u);
    form.SetText("ABCDEFGH");
    bool refusedData = false;
    // Eight characters fill the single line; a ninth is refused with 31538, two lines with 31537,
    // and neither sets refusedData, which flags only data that is refused.
    EXPECT_TRUE(form.OnOK(refusedData));
    form.SetText("ABCDEFGHI");
    EXPECT_FALSE(form.OnOK(refusedData));
    form.SetText("ABC\r\nDEF\r\n");  // trailing breaks are cut: still two lines
    EXPECT_FALSE(form.OnOK(refusedData));
    EXPECT_FALSE(refusedData);
    EXPECT_EQ(m_prompt.m_ids, (std::vector<MessageId>{31538, 31537}));
    // Another size drops the image and offers the images that fit it.
    form.ChooseSize(1);
    EXPECT_EQ(form.GetValues().image, 0);
    EXPECT_EQ(form.GetImageNames(), (std::vector<std::string>{"None", "Logo", "Banner"}));
    form.EditImages();
    EXPECT_TRUE(form.ImagesChanged());
    EXPECT_EQ(form.GetImageNames(), (std::vector<std::string>{"None", "Logo", "New logo", "Banner"}));
}

TEST_F(VmPresetKeyFormTest, SizesAreOfferedWhereTheKeyHasRoomForThem)
{
    struct Case {
        std::size_t row;
        std::size_t column;
        std::size_t sizes;
    };
    // The grid has rows 0..4 and columns 0..7: the last row loses one size and the last column
    // leaves only one, at any row.
    for (const Case c : {Case{0, 0, 3}, Case{3, 6, 3}, Case{4, 0, 2}, Case{0, 7, 1}, Case{4, 7, 1}}) {
        VmPresetKeyForm& form = Open(Key(1, 1), {2, 3, c.row, c.column});
        EXPECT_EQ(form.GetSizeNames().size(), c.sizes) << c.row << "," << c.column;
    }
    VmKeyValues large = Key(1, 1);
    large.sizeIndex = 2;
    // A Large size asked for in column 7 falls back to size 0 rather than being kept.
    EXPECT_EQ(Open(large, {2, 3, 0, 7}).GetValues().sizeIndex, 0u);
}

TEST_F(VmPresetKeyFormTest, DataIsReadWithItsMeaningsDecimalsAndCheckedByTheMeaning)
{
    struct Case {
        std::uint16_t market;
        std::uint16_t meaning;
        const char* typed;
        std::optional<std::uint32_t> stored;  // none: refused
        std::vector<MessageId> messages;
    };
    // The discount is read with one decimal, so "15.5" stores 155 and "9.9" stores 99; PLU numbers
    // are accepted from 1 to 999999.
    const Case cases[] = {
        {kUsa, 4, "15.5", 155, {}},
        {kAustralia, 4, "15.5", std::nullopt, {61248}},
        {kAustralia, 4, "9.9", 99, {}},
        {kUsa, 1, "0", std::nullopt, {61377}},
        {kUsa, 1, "999999", 999999, {}},
        {kUsa, 1, "1000000", std::nullopt, {61377}},
        {kUsa, 1, "12a", std::nullopt, {61236}},
        {kUsa, 2, "12", 12, {61411}},  // told, and taken
        {kAustralia, 2, "12", 12, {}},
        {kUsa, 2, "10000", std::nullopt, {61377}},
        {kUsa, 8, "10000", std::nullopt, {61377}},
        {kUsa, 12, "77", 0, {}},  // a meaning without data stores 0
    };
    for (const Case& c : cases) {
        // Each case checks the messages of its own recorder, so messages from earlier cases are
        // not counted.
        RecordingPrompt prompt;
        // Set before Open, because the sources are built from m_frame.m_setup.
        m_frame.m_setup.m_market = c.market;
        VmPresetKeyForm& form = Open(Key(c.meaning));
        form.SetDataText(c.typed);
        bool refusedData = false;
        EXPECT_EQ(form.OnOK(refusedData), c.stored.has_value()) << c.meaning << " " << c.typed;
        EXPECT_EQ(refusedData, !c.stored.has_value()) << c.typed;
        EXPECT_EQ(prompt.m_ids, c.messages) << c.typed;
        if (c.stored) {
            EXPECT_EQ(form.GetValues().data, *c.stored) << c.typed;
        }
    }
}

TEST_F(VmPresetKeyFormTest, ACategoryNumberMustBeNewOnTheCategoryPage)
{
    // Place page 1 is the category page, so the Category type is offered there and its number is
    // checked against m_categories.
    VmPresetKeyForm& form = Open(Key(70, 5, "Bread"), {1, 3, 0, 0});
    EXPECT_EQ(form.GetDataText(), "5");
    bool refusedData = false;
    EXPECT_TRUE(form.OnOK(refusedData));  // its own number
    form.SetDataText("9");
    EXPECT_FALSE(form.OnOK(refusedData));
    form.SetDataText("1000");
    EXPECT_FALSE(form.OnOK(refusedData));
    form.SetDataText("12");
    EXPECT_TRUE(form.OnOK(refusedData));
    // 31545 for the number 9 already in use, 61377 for 1000 out of range; the accepted 5 and 12
    // add nothing.
    EXPECT_EQ(m_prompt.m_ids, (std::vector<MessageId>{31545, 61377}));
}

TEST_F(VmPresetKeyFormTest, KeyTypesAreOfferedByPageAndTheGroupRule)
{
    Open(Key(1, 1), {0, 3, 0, 0});
    // Ordered by the codes 3, 10, 11, 12 and 14 from the fixture; Category (code 31) and Group
    // (code 30) are offered only on pages 1 and 2 respectively.
    EXPECT_EQ(TypeNames(), (std::vector<std::string>{"Save", "PLU", "Tare", "Operator", "% Discount"}));
    Open(Key(1, 1), {1, 3, 0, 0});
    EXPECT_EQ(TypeNames().back(), "Category");
    Open(Key(1, 1), {2, 3, 0, 0});
    EXPECT_EQ(TypeNames().back(), "Group");
    Open(Key(1, 1), {2, 3, 0, 0}, true);
    EXPECT_EQ(TypeNames().back(), "% Discount");

    // A Group key on a preset page takes its data from the category box.
    VmPresetKeyForm& group = Open(Key(69, 9), {2, 3, 0, 0});
    EXPECT_TRUE(group.IsCategoryBoxShown());
    // Data 9 selects entry 1, "Cakes"; choosing entry 0 then makes the stored data 5.
    EXPECT_EQ(group.GetCategoryEntry(), std::optional<std::size_t>(1));
    EXPECT_EQ(group.GetDataName(), "Cakes");
    group.ChooseCategory(0);
    group.CopyText();
    EXPECT_EQ(group.GetText(), "Bread");
    bool refusedData = false;
    ASSERT_TRUE(group.OnOK(refusedData));
    EXPECT_EQ(group.GetValues().data, 5u);

    // Choosing a type changes the meaning and what the data is.
    VmPresetKeyForm& form = Open(Key(1, 1234));
    // The last type on page 2 is Group, which takes the first category's number, 5, as its data.
    form.ChooseKeyType(TypeNames().size() - 1);
    EXPECT_EQ(form.GetValues().meaning, 69);
    EXPECT_EQ(form.GetValues().data, 5u);
    form.ChooseKeyType(0);
    EXPECT_EQ(form.GetValues().meaning, 12);
    // Save has no data, so the data box and Select are both disabled.
    EXPECT_FALSE(form.IsDataEnabled());
    EXPECT_FALSE(form.IsSelectEnabled());
    form.CopyText();  // no data text: the type's name
    EXPECT_EQ(form.GetText(), "Save");
}

TEST_F(VmPresetKeyFormTest, SelectAndCopyTextFillTheKeyFromItsData)
{
    VmPresetKeyForm& form = Open(Key(1, 0));
    m_chosen = 1234;
    form.Select();
    // Select opens the picker on the current data, 0 here.
    EXPECT_EQ(m_pickedFrom, std::vector<std::uint32_t>{0});
    EXPECT_EQ(form.GetDataText(), "1234");
    // The description of PLU 1234 wrapped to the 8 characters of a Small key with font 0, as in
    // the first WrapVmKeyText case.
    EXPECT_EQ(form.GetText(), "ABCD\r\nEFGHIJK\r\nLMNOP");  // an empty text takes the data's
    form.SetText("Mine");
    form.SetDataText("55");
    // m_chosen is still 1234, so the pick succeeds yet leaves the typed "Mine" in place; only
    // CopyText below overwrites it.
    form.Select();  // opened on the number typed; the text typed stays
    EXPECT_EQ(m_pickedFrom.back(), 55u);
    EXPECT_EQ(form.GetText(), "Mine");
    form.SetDataText("1234");
    form.CopyText();
    EXPECT_EQ(form.GetText(), "ABCD\r\nEFGHIJK\r\nLMNOP");

    // A long first line stands alone; the operator's name.
    form.SetDataText("55");
    EXPECT_EQ(form.GetDataName(), std::string(125, 'X'));
    VmPresetKeyForm& op = Open(Key(8, 21));
    EXPECT_EQ(op.GetDataName(), "Anna");
    // With nothing chosen, Select leaves the operator number 21 as it was.
    m_chosen.reset();
    op.Select();
    EXPECT_EQ(op.GetDataText(), "21");
}

}  // namespace
}  // namespace varnel::test
