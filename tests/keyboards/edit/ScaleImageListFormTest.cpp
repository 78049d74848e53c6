// The image list and image dialog models: rows in number order, Add from ".bmp" files (every refusal
// with its message, the proposed number, the palette conversion, a number already used replaced),
// Edit moving an image, Delete after its question, and the picker.
#include "keyboards/edit/ScaleImageListForm.h"

#include "support/FakeSelectionList.h"
#include "support/RecordingPrompt.h"
#include "support/TempDir.h"
#include "support/TestImages.h"

#include <gtest/gtest.h>

#include <functional>

namespace varnel {
namespace {

using test::BmpSpec;
using test::FakeSelectionList;
using test::MakeBmp;

class ScaleImageList : public ::testing::Test {
protected:
    // 135 by 49 is listed as "Medium", 66 by 49 as "Small", 135 by 101 as "Large", and other sizes
    // as "W x H".
    static CNorImage Image(std::uint16_t number, const BmpSpec& spec = {.width = 135, .height = 49})
    {
        return test::MakeImage(number, "Image " + std::to_string(number), spec);
    }
    // A ".bmp" file chosen at the next file dialog.
    void Choose(const BmpSpec& spec)
    {
        // Each call writes a new file name, so earlier files stay as they were. The path is queued
        // as the answer to the next file dialog.
        const std::string path = m_dir.File("chosen" + std::to_string(m_files++) + ".bmp");
        test::WriteWholeFile(path, test::AsText(MakeBmp(spec)));
        m_prompt.QueueSaveName(path);
    }
    ScaleImageListSite Site()
    {
        // The last three callbacks record images sent to the scales, numbers the scales drop, and
        // each attempt to keep the site setup, which succeeds only while m_saves is true.
        return {m_images,
                RealFileSystem(),
                m_canAdd,
                true,
                [this](EditImageForm& form) {
                    m_shown.push_back(form.GetSizeText() + " " + form.GetSizeClassText());
                    m_proposed.push_back(form.GetNumberText());
                    // An empty m_answer cancels the dialog. Otherwise the answer is applied, and
                    // Apply may refuse it with a message (see the number 1000 below).
                    if (!m_answer) return false;
                    form.SetName(m_answer->name);
                    if (!m_answer->number.empty()) form.SetNumberText(m_answer->number);
                    return form.Apply();
                },
                [this](std::uint16_t number) { m_sent.push_back(number); },
                [this](std::uint16_t number) { m_deleted.push_back(number); },
                [this] {
                    ++m_kept;
                    return m_saves;
                }};
    }
    void Open(bool picker = false, std::uint16_t current = 0)
    {
        // The list control is filled only by OnInitDialog. A picker opens on `current`.
        m_form = std::make_unique<ScaleImageListForm>(Site(), picker, current);
        m_form->OnInitDialog(m_list);
    }

    struct Answer {
        std::string name;
        std::string number;  // empty: as proposed
    };
    test::TempDir m_dir;
    test::RecordingPrompt m_prompt;
    CNorImageList m_images;
    bool m_canAdd = true;
    std::optional<Answer> m_answer = Answer{"Bread", ""};
    std::vector<std::string> m_shown;
    std::vector<std::string> m_proposed;
    std::vector<std::uint16_t> m_sent;
    std::vector<std::uint16_t> m_deleted;
    int m_kept = 0;
    bool m_saves = true;  // whether the site setup can be saved
    int m_files = 0;
    FakeSelectionList m_list;
    std::unique_ptr<ScaleImageListForm> m_form;
};

TEST_F(ScaleImageList, ShowsTheImagesInNumberOrder)
{
    m_images.SetImage(Image(12, {.width = 66, .height = 49}));
    m_images.SetImage(Image(3, {.width = 135, .height = 101}));
    m_images.SetImage(Image(150, {.width = 20, .height = 10}));
    m_canAdd = false;
    Open();
    EXPECT_EQ(m_list.title, "VM Images");
    EXPECT_EQ(m_list.titles, (std::vector<std::string>{"No.", "Size", "Name"}));
    EXPECT_EQ(m_list.widths, (std::vector<int>{50, 100, 345}));
    EXPECT_EQ(m_list.rows,
              (std::vector<std::vector<std::string>>{
                  {"03", "Large", "Image 3"}, {"12", "Small", "Image 12"}, {"150", "20 x 10", "Image 150"}}));
    // Without m_canAdd, Add is disabled while the other buttons stay shown.
    EXPECT_FALSE(m_list.IsEnabled(ListButton::Add));
    EXPECT_TRUE(m_list.IsShown(ListButton::Edit));
}

TEST_F(ScaleImageList, AddTakesOnlyWhatTheScalesShow)
{
    struct Case {
        const char* what;
        BmpSpec spec;
        std::vector<MessageId> messages;
    };
    const Case cases[] = {
        {"24 bits", {.width = 135, .height = 101, .bitCount = 24}, {31544}},
        {"4 bits", {.width = 66, .height = 49, .bitCount = 4}, {31544}},
        {"another size", {.width = 101, .height = 135}, {31543}},
    };
    Open();
    for (const Case& c : cases) {
        m_prompt.m_ids.clear();
        Choose(c.spec);
        m_form->OnAdd();
        // Each refused file shows one message and opens no image dialog.
        EXPECT_EQ(m_prompt.m_ids, c.messages) << c.what;
    }
    m_prompt.m_ids.clear();
    m_prompt.QueueSaveName(m_dir.File("missing.bmp"));
    m_form->OnAdd();
    EXPECT_EQ(m_prompt.m_ids, std::vector<MessageId>{61216});
    m_prompt.m_ids.clear();
    test::WriteWholeFile(m_dir.File("text.bmp"), "not a bitmap");
    m_prompt.QueueSaveName(m_dir.File("text.bmp"));
    m_form->OnAdd();
    EXPECT_EQ(m_prompt.m_texts.back(), CDib::kMsgInvalid);
    // No file was queued, so the dialog counts as cancelled.
    m_form->OnAdd();  // the file dialog cancelled
    EXPECT_TRUE(m_images.IsEmpty());
    EXPECT_TRUE(m_shown.empty());
    EXPECT_TRUE(m_sent.empty());
}

TEST_F(ScaleImageList, AddStoresTheImageInTheScalesPaletteUnderTheNumberGiven)
{
    m_images.SetImage(Image(2));
    m_images.SetImage(Image(5));
    Open();
    Choose({.width = 66, .height = 49, .colours = {0xC8641E}, .pixel = [](int, int) { return 0U; }});
    m_form->OnAdd();
    // Numbers 2 and 5 are used, so the lowest free number, 1, is proposed.
    EXPECT_EQ(m_proposed, std::vector<std::string>{"1"});
    EXPECT_EQ(m_shown, std::vector<std::string>{"66(W) x 49(H) dots  4.30 KB Small"});
    const CNorImageList::Image added = m_images.Find(1);
    ASSERT_TRUE(added);
    EXPECT_EQ(added->m_name, "Bread");
    EXPECT_TRUE(added->IsPacked());
    CDib stored;
    ASSERT_TRUE(added->LoadBitmap(stored));
    // In an 8-bit bitmap, offset 1078 is past the 14 + 40 header bytes and the 256 four-byte
    // palette entries, so it holds the first pixel's palette index.
    EXPECT_EQ(stored.GetData()[1078], 84);  // the first pixel in the scales' palette
    EXPECT_EQ(m_sent, std::vector<std::uint16_t>{1});
    EXPECT_EQ(m_kept, 1);
    // The list is rebuilt in number order with the new image selected.
    EXPECT_EQ(m_list.FirstTexts(), (std::vector<std::string>{"01", "02", "05"}));
    EXPECT_EQ(m_list.GetSelectedRow(), 0);

    // A number in use is replaced; one out of range keeps the dialog open (its answer refused here).
    m_answer = Answer{"Rolls", "5"};
    Choose({.width = 135, .height = 101});
    m_form->OnAdd();
    EXPECT_EQ(m_images.Find(5)->m_name, "Rolls");
    EXPECT_EQ(m_list.FirstTexts(), (std::vector<std::string>{"01", "02", "05"}));
    // Replacing image 5 keeps three rows and selects the row of 5.
    EXPECT_EQ(m_list.GetSelectedRow(), 2);
    m_answer = Answer{"Cakes", "1000"};
    m_prompt.m_texts.clear();
    Choose({.width = 135, .height = 101});
    m_form->OnAdd();
    EXPECT_EQ(m_prompt.m_texts, std::vector<std::string>{"Please enter an integer between 1 and 999."});
    // Apply refused 1000, so the callback answered false and nothing was added.
    EXPECT_EQ(m_images.GetCount(), 3U);
}

TEST_F(ScaleImageList, AFullListTakesNoMore)
{
    for (std::uint16_t number = 1; number <= 999; ++number) m_images.SetImage(Image(number, {.width = 1, .height = 1}));
    Open();
    m_form->OnAdd();
    // With every number from 1 to 999 used, Add refuses before any file dialog.
    EXPECT_EQ(m_prompt.m_ids, std::vector<MessageId>{61315});
    EXPECT_TRUE(m_prompt.m_fileRequests.empty());
}

TEST_F(ScaleImageList, EditMovesAnImageToAnotherNumber)
{
    m_images.SetImage(Image(3));
    m_images.SetImage(Image(7));
    Open();
    m_list.Select(0);
    m_answer = Answer{"Fish", "7"};
    m_form->OnEdit();
    EXPECT_FALSE(m_images.Find(3));
    EXPECT_EQ(m_images.Find(7)->m_name, "Fish");
    // The bitmap moves with the image; only its name and number change.
    EXPECT_EQ(m_images.Find(7)->m_width, 135U);
    EXPECT_EQ(m_sent, std::vector<std::uint16_t>{7});
    // The old number is dropped from the scales once the new one has been sent.
    EXPECT_EQ(m_deleted, std::vector<std::uint16_t>{3});  // the scales drop it under its old number
    EXPECT_EQ(m_list.rows, (std::vector<std::vector<std::string>>{{"07", "Medium", "Fish"}}));
    m_answer.reset();
    // A cancelled edit sends nothing.
    m_form->OnEdit();
    EXPECT_EQ(m_sent.size(), 1U);
}

TEST_F(ScaleImageList, DeleteAsksFirst)
{
    m_images.SetImage(Image(3));
    m_images.SetImage(Image(4));
    Open();
    m_list.Select(1);
    m_prompt.QueueAnswer(MessageAnswer::Cancel);
    m_form->OnDelete();
    EXPECT_EQ(m_images.GetCount(), 2U);
    // No answer is queued this time, and the image is deleted. Only this delete tried to keep the
    // setup.
    m_form->OnDelete();
    EXPECT_EQ(m_prompt.m_ids, (std::vector<MessageId>{61229, 61229}));
    EXPECT_FALSE(m_images.Find(4));
    EXPECT_EQ(m_deleted, std::vector<std::uint16_t>{4});
    EXPECT_EQ(m_list.FirstTexts(), std::vector<std::string>{"03"});
    EXPECT_EQ(m_kept, 1);
}

TEST_F(ScaleImageList, AChangeTheSiteSetupCannotKeepLeavesTheListAsItWasAndTellsTheScalesNothing)
{
    struct Case {
        const char* what;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"add over an image", [this] {
             m_answer = Answer{"Rolls", "7"};
             Choose({.width = 66, .height = 49});
             m_form->OnAdd();
         }},
        {"add", [this] {
             Choose({.width = 66, .height = 49});
             m_form->OnAdd();
         }},
        {"edit moving over an image", [this] {
             m_list.Select(0);
             m_answer = Answer{"Fish", "7"};
             m_form->OnEdit();
         }},
        {"delete", [this] {
             m_list.Select(1);
             m_form->OnDelete();
         }},
    };
    const std::vector<std::vector<std::string>> rows{{"03", "Medium", "Image 3"}, {"07", "Medium", "Image 7"}};
    for (const Case& c : cases) {
        // Each case starts over from images 3 and 7, and m_answer is reset because the first case
        // changes it.
        m_images = CNorImageList();
        m_images.SetImage(Image(3));
        m_images.SetImage(Image(7));
        m_answer = Answer{"Bread", ""};
        Open();
        // The setup is set to fail only after Open, so filling the list does not count as an
        // attempt.
        m_saves = false;
        m_kept = 0;
        c.act();
        // Each change tries to keep the setup once. When that fails, the list, the images and the
        // scales are left as they were.
        EXPECT_EQ(m_kept, 1) << c.what;
        EXPECT_TRUE(m_sent.empty()) << c.what;
        EXPECT_TRUE(m_deleted.empty()) << c.what;
        EXPECT_EQ(m_images.GetCount(), 2U) << c.what;
        EXPECT_EQ(m_images.Find(3)->m_name, "Image 3") << c.what;
        EXPECT_EQ(m_images.Find(7)->m_name, "Image 7") << c.what;
        EXPECT_EQ(m_list.rows, rows) << c.what;
    }
}

TEST_F(ScaleImageList, APickerHidesTheEditingButtonsAndGivesTheNumber)
{
    m_images.SetImage(Image(3));
    m_images.SetImage(Image(9));
    // A picker opened on 9 starts with row 1, image 9, selected.
    Open(true, 9);
    for (const ListButton button : {ListButton::Add, ListButton::Edit, ListButton::Delete})
        EXPECT_FALSE(m_list.IsShown(button));
    EXPECT_EQ(m_list.GetSelectedRow(), 1);
    EXPECT_EQ(m_form->OnOK(), ListDlgEnd::Ok);
    // In a picker, OK gives the selected image's number.
    EXPECT_EQ(m_form->GetChosenNumber(), 9);
}

}  // namespace
}  // namespace varnel
