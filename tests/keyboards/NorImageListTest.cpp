// The site's scale images: how they are stored (packed when the codec shrinks them), their records of
// job kinds 15 and 16 byte for byte and walked per scale, what a scale sends back, and the list in
// the site setup's archive form.
#include "keyboards/NorImageList.h"

#include "db/site/GeneralSetup.h"
#include "platform/ArchiveFile.h"
#include "platform/ByteOrder.h"
#include "support/BuiltRecord.h"
#include "support/RecordingEventLog.h"
#include "support/TestImages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace varnel {
namespace {

using Bytes = std::vector<std::uint8_t>;
using test::BuildInto;
using test::BuiltRecord;
using test::MakeBmp;

// A small bitmap of a few colours, which the codec shrinks.
const test::BmpSpec kSmall{.width = 40, .height = 20, .colours = {0x102030, 0x405060}, .pixel = [](int x, int) {
                               // The colour index alternates every 10 columns, giving long runs
                               // that the codec shrinks.
                               return static_cast<std::uint32_t>(x / 10 % 2);
                           }};

// Each image is named after its number; pack passes the request to pack through to MakeImage.
CNorImage Image(std::uint16_t number, const test::BmpSpec& spec = kSmall, bool pack = true)
{
    return test::MakeImage(number, "Image " + std::to_string(number), spec, pack);
}

std::string Text(const Bytes& bytes) { return {bytes.begin(), bytes.end()}; }
// The span views the string's own buffer, so the string must outlive it.
std::span<const std::uint8_t> Span(const std::string& text)
{
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

TEST(NorImage, IsPackedWhenTheCodecShrinksIt)
{
    // A 135 x 101 image whose pattern repeats every 40 values, small enough for the codec to
    // shrink.
    const test::BmpSpec large{.width = 135, .height = 101, .pixel = [](int x, int y) {
                                  return static_cast<std::uint32_t>(32 + (x / 9 + y / 7) % 40);
                              }};
    CNorImage packed = Image(1, large);
    const Bytes bitmap = MakeBmp(large);
    EXPECT_TRUE(packed.IsPacked());
    // The archived form is smaller than the raw bitmap, which shows the image is stored packed.
    const auto stored = SaveArchive([&](CArchive& ar) { packed.Serialize(ar); });
    ASSERT_TRUE(stored);
    EXPECT_LT(stored->size(), bitmap.size());
    EXPECT_EQ(packed.GetUnpackedSize(), bitmap.size());
    EXPECT_EQ((DibSize{packed.m_width, packed.m_height}), (DibSize{135, 101}));
    // The header's dimensions, whatever the stored width and height say.
    packed.m_width = packed.m_height = 1;
    EXPECT_EQ(packed.GetImageDimensions(), (DibSize{135, 101}));
    Bytes out(bitmap.size());
    EXPECT_EQ(packed.GetBitmapData(out), bitmap.size());
    EXPECT_EQ(out, bitmap);
    Bytes tooSmall(bitmap.size() - 1);
    // A buffer one byte short gets nothing, not a partial bitmap.
    EXPECT_EQ(packed.GetBitmapData(tooSmall), 0U);

    // Noise does not shrink: it is stored as it is.
    std::mt19937 random(5);
    // The lambda draws from the shared generator, so the second MakeBmp(noise) makes other pixels;
    // only its size, which depends on the dimensions alone, is compared.
    const test::BmpSpec noise{.width = 66, .height = 49, .bitCount = 24, .pixel = [&random](int, int) {
                                  return static_cast<std::uint32_t>(random());
                              }};
    const CNorImage plain = Image(2, noise);
    EXPECT_FALSE(plain.IsPacked());
    EXPECT_EQ(plain.GetUnpackedSize(), MakeBmp(noise).size());
    EXPECT_EQ((DibSize{plain.m_width, plain.m_height}), (DibSize{66, 49}));
    EXPECT_EQ(plain.GetImageDimensions(), (DibSize{66, 49}));

    // A default image is empty, with zero size and dimensions.
    const CNorImage empty;
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_EQ(empty.GetUnpackedSize(), 0U);
    EXPECT_EQ((DibSize{empty.m_width, empty.m_height}), DibSize{});
    EXPECT_EQ(empty.GetImageDimensions(), DibSize{});
}

TEST(NorImage, SizeClasses)
{
    // Only the three exact sizes get their own class; the same size turned on its side is Other.
    EXPECT_EQ(SizeClassOf({66, 49}), ImageSizeClass::Small);
    EXPECT_EQ(SizeClassOf({135, 49}), ImageSizeClass::Medium);
    EXPECT_EQ(SizeClassOf({135, 101}), ImageSizeClass::Large);
    EXPECT_EQ(SizeClassOf({101, 135}), ImageSizeClass::Other);
}

// Holds one scale, number 4, whose type each call to Site sets, with the image list and event log
// shared by all walks in a test.
class NorImageRecords : public ::testing::Test {
protected:
    NorImageRecords() { m_scale.m_scaleNo = 4; }

    // The family becomes the scale's type before a site is made from m_scale and m_rules.
    FamilyKeyboardSite Site(std::uint16_t family)
    {
        m_scale.m_scaleType = family;
        return {m_scale, m_rules};
    }

    // WalkRecords drives GetNextRecord from the first to the last number and collects every record
    // built. The site is made once per walk.
    std::vector<BuiltRecord> Sends(std::uint16_t family, KeyCursor first, std::uint32_t last)
    {
        return test::WalkRecords(
            first, last, [&, site = Site(family)](KeyCursor& c, std::uint32_t l, ScaleRecordOut& o, KeyCursor& k) {
                return m_images.GetNextRecord(site, m_log, c, l, o, k);
            });
    }
    std::vector<BuiltRecord> Deletes(std::uint16_t family, KeyCursor first, std::uint32_t last)
    {
        return test::WalkRecords(
            first, last, [&, site = Site(family)](KeyCursor& c, std::uint32_t l, ScaleRecordOut& o, KeyCursor& k) {
                return m_images.GetNextDeleteRecord(site, c, l, o, k);
            });
    }

    CLinkScaleSettings m_scale;
    TextRules m_rules;
    CNorImageList m_images;
    test::RecordingEventLog m_log;
};

// The 8-byte header: two code bytes, four zero bytes, then the body's length, high byte first.
// Header(0x36, 2), for example, gives 00 36 00 00 00 00 00 02.
std::string Header(std::uint16_t bcd, std::size_t length)
{
    return std::string{static_cast<char>(bcd >> 8),    static_cast<char>(bcd & 0xFF),   0, 0, 0, 0,
                       static_cast<char>(length >> 8), static_cast<char>(length & 0xFF)};
}

TEST_F(NorImageRecords, AnImageGoesAsItsNumberAndItsWholeBitmap)
{
    const CNorImage image = Image(12);
    ASSERT_TRUE(image.IsPacked());
    const BuiltRecord record = BuildInto([&](ScaleRecordOut& out) { return EncodeImageRecord(image, out); });
    // The body carries the unpacked bitmap, so a packed image is expanded before it is sent.
    const std::string body = "12," + Text(MakeBmp(kSmall)) + ",";
    EXPECT_EQ(record.bytes, Header(0x1036, body.size()) + body);
    EXPECT_EQ(record.code, 1036);

    CNorImage empty;
    empty.m_number = 3;
    // An empty image still sends its number with an empty bitmap field: 3 bytes, "3,,".
    EXPECT_EQ(BuildInto([&](ScaleRecordOut& out) { return EncodeImageRecord(empty, out); }).bytes,
              Header(0x1036, 3) + "3,,");
}

TEST_F(NorImageRecords, SendsWalkTheImagesOfTheRangeInNumberOrder)
{
    // Added out of order; sends come back in number order.
    for (const std::uint16_t number : {9, 2, 5}) m_images.SetImage(Image(number));
    const auto numbers = [](const std::vector<BuiltRecord>& records) {
        std::vector<std::string> found;
        for (const BuiltRecord& record : records)
            found.push_back(record.bytes.substr(8, record.bytes.find(',', 8) - 8));
        return found;
    };
    // Both ends of the range count: 3 to 9 gives 5 and 9, and 6 to 8 gives nothing. A type 9 scale
    // gets no images at all.
    EXPECT_EQ(numbers(Sends(11, 3, 9)), (std::vector<std::string>{"5", "9"}));
    EXPECT_EQ(numbers(Sends(11, 0, 4)), (std::vector<std::string>{"2"}));
    EXPECT_EQ(numbers(Sends(11, 6, 8)), std::vector<std::string>{});
    EXPECT_TRUE(Sends(9, 0, 999).empty());

    // An image too large for the record is reported and passed over.
    m_images.SetImage(Image(4, {.width = 66, .height = 49}));
    EXPECT_EQ(numbers(Sends(11, 1, 9)), (std::vector<std::string>{"2", "5", "9"}));
    EXPECT_EQ(m_log.m_lines.size(), 1U);
}

TEST_F(NorImageRecords, DeletesGoPerNumberOrOnceForAll)
{
    // A range starting at 0 gives a single delete-all record, the same bytes as Header(0x36, 2) +
    // "0,".
    const std::vector<BuiltRecord> all = Deletes(11, 0, 0);
    ASSERT_EQ(all.size(), 1U);
    EXPECT_EQ(all[0].bytes, std::string("\x00\x36\x00\x00\x00\x00\x00\x02\x30\x2C", 10));
    EXPECT_EQ(all[0].code, 36);
    EXPECT_EQ(Deletes(11, 0, 999).size(), 1U);
    // Any other range gives one delete per number, whether or not an image exists; a type 6 scale
    // gets none.
    const std::vector<BuiltRecord> some = Deletes(11, 3, 5);
    ASSERT_EQ(some.size(), 3U);
    EXPECT_EQ(some[2].bytes, Header(0x36, 2) + "5,");
    EXPECT_TRUE(Deletes(6, 0, 0).empty());
}

TEST_F(NorImageRecords, AReceivedImageReplacesTheOneOfItsNumberKeepingItsName)
{
    const std::string bitmap = Text(MakeBmp({.width = 135, .height = 49}));
    // A number not yet in the list gets a made-up name and is stored packed.
    ASSERT_TRUE(m_images.ImportRecord(Site(11), Span("7," + bitmap + ",")));
    CNorImageList::Image received = m_images.Find(7);
    ASSERT_TRUE(received);
    EXPECT_EQ(received->m_name, "Image No. 7");
    EXPECT_TRUE(received->IsPacked());
    EXPECT_EQ((DibSize{received->m_width, received->m_height}), (DibSize{135, 49}));

    m_images.SetImage(Image(8));
    // An existing number keeps its name but takes the new bitmap and its width.
    ASSERT_TRUE(m_images.ImportRecord(Site(11), Span("8," + bitmap + ",")));
    EXPECT_EQ(m_images.Find(8)->m_name, "Image 8");
    EXPECT_EQ(m_images.Find(8)->m_width, 135U);

    // What cannot be taken leaves the image as it was.
    const CNorImageList::Image kept = m_images.Find(8);
    // Refused are: no bitmap, a cut-off bitmap, numbers 0 and 1000, a number that is not numeric,
    // a missing comma, and an empty record.
    const std::string refused[] = {"8,BM-not-a-bitmap,",
                                   "8," + bitmap.substr(0, 500) + ",",
                                   "0," + bitmap + ",",
                                   "1000," + bitmap + ",",
                                   "x," + bitmap + ",",
                                   "8",
                                   ""};
    for (const std::string& record : refused) {
        EXPECT_FALSE(m_images.ImportRecord(Site(11), Span(record))) << record.substr(0, 12);
        EXPECT_EQ(m_images.Find(8), kept);
    }
    // A type 9 scale accepts the record but stores nothing.
    EXPECT_TRUE(m_images.ImportRecord(Site(9), Span("9," + bitmap + ",")));
    EXPECT_FALSE(m_images.Find(9));
}

TEST(NorImageList, ProposesTheLowestFreeNumber)
{
    CNorImageList images;
    // Proposals go 1 while empty, 3 after 1 and 2, back to 1 once 1 is freed, and 0 when all 999
    // numbers are taken.
    EXPECT_EQ(images.GetProposedNumber(), 1);
    images.SetImage(Image(1));
    images.SetImage(Image(2));
    EXPECT_EQ(images.GetProposedNumber(), 3);
    // Images 2 and 5.
    images.Remove(1);
    images.SetImage(Image(5));
    EXPECT_EQ(images.GetProposedNumber(), 1);
    // 1 x 1 images keep filling all 999 numbers cheap.
    for (std::uint16_t number = 1; number <= 999; ++number) images.SetImage(Image(number, {.width = 1, .height = 1}));
    EXPECT_EQ(images.GetProposedNumber(), 0);
}

Bytes Save(CNorImageList& images)
{
    // Failure is reported through EXPECT, and the dereference then assumes a value.
    auto saved = SaveArchive([&](CArchive& ar) { images.Serialize(ar); });
    EXPECT_TRUE(saved);
    return *saved;
}

TEST(NorImageList, KeepsItsImagesInTheArchive)
{
    CNorImageList images;
    images.SetImage(Image(3));
    // Three storage forms: packed (3), unpacked (40) and empty (7).
    images.SetImage(Image(40, {.width = 66, .height = 49}, false));
    CNorImage empty;
    empty.m_number = 7;
    images.SetImage(empty);
    const Bytes saved = Save(images);

    CNorImageList loaded;
    ASSERT_TRUE(LoadArchive(saved, [&](CArchive& ar) { loaded.Serialize(ar); }));
    ASSERT_EQ(loaded.GetCount(), 3U);
    for (const std::uint16_t number : {3, 7, 40}) {
        const auto a = images.Find(number);
        const auto b = loaded.Find(number);
        ASSERT_TRUE(b) << number;
        EXPECT_EQ(b->m_name, a->m_name);
        EXPECT_EQ(b->IsPacked(), a->IsPacked()) << number;
        Bytes read(b->GetUnpackedSize());
        Bytes written(a->GetUnpackedSize());
        EXPECT_EQ(b->GetBitmapData(read), a->GetBitmapData(written)) << number;
        EXPECT_EQ(read, written) << number;
        EXPECT_EQ(b->m_width, a->m_width);
    }
    // Saving what was loaded gives the same bytes, so nothing is lost or reordered.
    EXPECT_EQ(Save(loaded), saved);
}

TEST(NorImageList, AnImageThatIsNoBitmapFailsTheArchive)
{
    CNorImageList images;
    images.SetImage(Image(3));
    const Bytes saved = Save(images);
    // The stored data: "LH" and the unpacked size, then the code stream to the archive's end.
    Bytes prefix = {'L', 'H', 0, 0, 0, 0};
    StoreLe32(prefix.data() + 2, static_cast<std::uint32_t>(images.Find(3)->GetUnpackedSize()));
    const auto found = std::search(saved.begin(), saved.end(), prefix.begin(), prefix.end());
    ASSERT_NE(found, saved.end());
    const auto data = static_cast<std::size_t>(found - saved.begin());
    struct Case {
        const char* what;
        std::size_t offset;
        std::uint8_t value;
    };
    // A size one byte larger means the stream no longer expands to exactly that size; 0xFF at the
    // first code byte makes the first code no byte value.
    const Case cases[] = {
        {"a stated size one byte larger", data + 2, static_cast<std::uint8_t>(saved[data + 2] + 1)},
        {"a stream whose first code is no byte", data + 6, 0xFF},
    };
    for (const Case& c : cases) {
        Bytes bad = saved;
        bad[c.offset] = c.value;
        CNorImageList loaded;
        // The list already holds an image before the failed load.
        loaded.SetImage(Image(1));
        EXPECT_FALSE(LoadArchive(bad, [&](CArchive& ar) { loaded.Serialize(ar); })) << c.what;
    }
    Bytes version = saved;
    // The image's version word follows the count, the key and the class tag with its name.
    const auto at = std::search(version.begin(), version.end(), std::begin("CNorImage"), std::end("CNorImage") - 1);
    ASSERT_NE(at, version.end());
    *(at + 9) = 101;
    CNorImageList loaded;
    EXPECT_FALSE(LoadArchive(version, [&](CArchive& ar) { loaded.Serialize(ar); }));
}

}  // namespace
}  // namespace varnel
