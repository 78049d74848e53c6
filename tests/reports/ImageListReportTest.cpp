// The image list report (type 34) through the real document: images in number order in blocks of
// eight rows, their lines and pictures, an empty list printing its title alone, and no text export.
#include "ListReportFixture.h"
#include "reports/ImageListReport.h"
#include "support/TestImages.h"

namespace varnel::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

class ImageListReportTest : public ListReportTest {
protected:
    ImageListReportTest()
    {
        // The lambda reads m_images each time it is called, so images added after construction are
        // seen by every later Run, which hands this callback to the report maker.
        images = [this] { return m_images.GetImages(); };
    }
    void AddImage(std::uint16_t number, const BmpSpec& spec)
    {
        // Each image is titled "Picture N" from its number, which is the third block line checked
        // below as "L Picture 7".
        m_images.SetImage(MakeImage(number, "Picture " + std::to_string(number), spec));
    }

    CNorImageList m_images;
};

TEST_F(ImageListReportTest, PrintsTheImagesInNumberOrderInBlocks)
{
    OpenNewDatabase();
    // The images go in as 7, 2, 5, so the sorted numbers expected below come from the report's
    // ordering, not from the order of insertion.
    for (const std::uint16_t number : {7, 2, 5}) AddImage(number, {.width = 135, .height = 101});
    PrintViewForm* form = Run(34);
    ASSERT_NE(form, nullptr);
    const std::vector<std::string> texts = DrawnTexts(0);
    std::vector<std::string> numbers;
    // DrawnTexts prefixes each text with its two-character alignment tag, so only the first line
    // of each block starts with "L Image No.", giving one entry per image.
    for (const std::string& text : texts)
        if (text.starts_with("L Image No.")) numbers.push_back(text);
    EXPECT_EQ(numbers, (std::vector<std::string>{"L Image No. 2", "L Image No. 5", "L Image No. 7"}));
    // The four texts from image 7's heading fix each block's line order: number, scale file,
    // title, then size.
    const auto seven = std::ranges::find(texts, "L Image No. 7");
    ASSERT_NE(seven, texts.end());
    EXPECT_EQ(std::vector<std::string>(seven, seven + 4),
              (std::vector<std::string>{"L Image No. 7", "L Scale File: imgsv007.bmp", "L Picture 7",
                                        "L Size: Large 14.46 KB"}));
    // Either alignment of the title is accepted.
    EXPECT_TRUE(Drew(0, "C IMAGE LIST") || Drew(0, "L IMAGE LIST"));
    // A second drawing is recorded on its own canvas because DrawnTexts keeps only text calls, and
    // the pictures appear among the other calls.
    RecordingReportCanvas canvas;
    form->Draw(canvas, 0, DrawTarget::Printer);
    // One picture call per image at its 135x101 size, so three calls for the three images.
    EXPECT_EQ(std::ranges::count_if(
                  canvas.m_calls,
                  [](const std::string& call) { return call.starts_with("picture ") && call.ends_with(" 135x101"); }),
              3);
    EXPECT_FALSE(form->StateOf(ReportCommand::kExport).enabled);
}

TEST_F(ImageListReportTest, ManyImagesRunOverPagesOfWholeBlocks)
{
    OpenNewDatabase();
    // Forty small images are needed to force a second page.
    for (std::uint16_t number = 1; number <= 40; ++number) AddImage(number, {.width = 66, .height = 49});
    PrintViewForm* form = Run(34);
    ASSERT_NE(form, nullptr);
    ASSERT_GT(form->PageCount(), 1U);
    std::size_t blocks = 0;
    for (std::size_t page = 0; page < form->PageCount(); ++page)
        for (const std::string& text : DrawnTexts(page)) blocks += text.starts_with("L Image No.") ? 1 : 0;
    // Counting headings over every page checks that no block is lost or drawn twice at a page
    // break: 40 images, 40 headings.
    EXPECT_EQ(blocks, 40U);
}

TEST_F(ImageListReportTest, AnEmptyListPrintsItsTitleAlone)
{
    OpenNewDatabase();
    PrintViewForm* form = Run(34);
    ASSERT_NE(form, nullptr);
    for (const std::string& text : DrawnTexts(0)) EXPECT_FALSE(text.starts_with("L Image No.")) << text;
    EXPECT_TRUE(Drew(0, "C IMAGE LIST") || Drew(0, "L IMAGE LIST"));
}

// Index 3 of BlockLines is the size line, the fourth block line in the order checked above.
TEST(ImageListReport, BlockLinesGiveTheSizeClassAndKilobytes)
{
    // A small 4-bit picture padded to two and a half kilobytes, and one of another size.
    Bytes small = MakeBmp({.width = 66, .height = 49, .bitCount = 4});
    // Padding the bitmap bytes to 2560 gives the 2560 / 1024 = 2.50 KB the first case expects.
    small.resize(2560);
    struct Case {
        Bytes bitmap;
        std::string line;
    };
    // The first two cases give a size class with kilobytes; the third gives its width and height
    // in dots in place of a class.
    const Case cases[] = {
        {small, "Size: Small  2.50 KB"},
        {MakeBmp({.width = 135, .height = 49}), "Size: Medium 7.56 KB"},
        {MakeBmp({.width = 20, .height = 10}), "20(W) x 10(H) dots  1.24 KB"},
    };
    for (const Case& c : cases) {
        CDib picture;
        ASSERT_TRUE(picture.LoadFromMemory(c.bitmap));
        CNorImage image;
        // Only the number is set; the size line comes from the decoded picture passed beside the
        // image.
        image.m_number = 3;
        EXPECT_EQ(CImageListReport::BlockLines(image, picture)[3], c.line);
    }
}

}  // namespace
}  // namespace varnel::test
