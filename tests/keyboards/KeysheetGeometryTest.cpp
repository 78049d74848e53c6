// The keysheet to scale: every key found where it is drawn, misses off the key area, the joined
// keys' rectangles and the special rows and columns of types 6, 12, 0 and 8.
#include "keyboards/KeysheetGeometry.h"

#include <gtest/gtest.h>

#include <optional>

namespace varnel::test {
namespace {

// The sheet types checked by the loops below.
constexpr std::uint16_t kSysTypes[] = {0, 2, 6, 8, 12};

TEST(KeysheetGeometryTest, MillimetresAreTruncatedTwips)
{
    // Truncation, not rounding: 1 mm is 56.69 twips, giving 56, and 288 mm is 16327.56, giving
    // 16327.
    EXPECT_EQ(MmToTwips(1), 56);
    EXPECT_EQ(MmToTwips(288), 16327);
    const KeysheetGeometry sheet(0);
    EXPECT_EQ(sheet.SheetWidth(), 16327);
    // Y runs negative down the sheet, so top is above bottom; the key area spans 5 to 275 mm
    // across and 5 to 141 mm down.
    EXPECT_EQ(sheet.KeyArea(), (IntRect{283, -283, 15590, -7993}));
    EXPECT_EQ(sheet.LabelBox(), (IntRect{MmToTwips(118), -7993, MmToTwips(161), -MmToTwips(163)}));
}

TEST(KeysheetGeometryTest, EveryKeyIsFoundAtItsCentreAndItsCellsCorner)
{
    for (const std::uint16_t sysType : kSysTypes) {
        const KeysheetGeometry sheet(sysType);
        // The position count includes the extra key on sheets that have one, so the loop covers
        // its rectangle and hit test too.
        const std::size_t keys = sheet.Rows() * sheet.Columns() + (sheet.HasExtraKey() ? 1 : 0);
        for (std::size_t position = 0; position < keys; ++position) {
            const IntRect key = sheet.KeyRect(position, 0);
            // A valid key has positive width, and its top lies above its bottom in the
            // negative-downward y axis.
            ASSERT_LT(key.left, key.right);
            ASSERT_GT(key.top, key.bottom);
            EXPECT_EQ(sheet.HitTest((key.left + key.right) / 2, (key.top + key.bottom) / 2), position)
                << "type " << sysType << " position " << position;
            // The cell's own top-left corner (the key is inset from it by half a line on the left).
            if (position < sheet.Rows() * sheet.Columns() && sysType != 0 && sysType != 8) {
                // The corner check is skipped for types 0 and 8 and for the extra key.
                EXPECT_EQ(sheet.HitTest(key.left - sheet.LineWidth() / 2, key.top), position)
                    << "type " << sysType << " position " << position;
            }
        }
    }
}

TEST(KeysheetGeometryTest, PointsOffTheKeyAreaMiss)
{
    for (const std::uint16_t sysType : kSysTypes) {
        const KeysheetGeometry sheet(sysType);
        const IntRect area = sheet.KeyArea();
        const int midX = (area.left + area.right) / 2;
        const int midY = (area.top + area.bottom) / 2;
        // Points one twip above, one left, and 200 twips right or below the area miss every key.
        // IsOnKeys agrees below the area and holds at its middle.
        EXPECT_FALSE(sheet.HitTest(midX, area.top + 1)) << sysType;
        EXPECT_FALSE(sheet.HitTest(area.left - 1, midY)) << sysType;
        EXPECT_FALSE(sheet.HitTest(area.right + 200, midY)) << sysType;
        EXPECT_FALSE(sheet.HitTest(midX, area.bottom - 200)) << sysType;
        EXPECT_FALSE(sheet.IsOnKeys(midX, area.bottom - 200)) << sysType;
        EXPECT_TRUE(sheet.IsOnKeys(midX, midY)) << sysType;
    }
}

TEST(KeysheetGeometryTest, JoinedKeysSpanTwoCellsButNeverPastTheGrid)
{
    const KeysheetGeometry sheet(2);  // 6 x 11, narrow columns 0 to 6
    const IntRect single = sheet.KeyRect(3, 0);
    // The second argument joins a key with its neighbour: 1 stretches it over the next column, 2
    // over the cell one row down, 11 positions on.
    const IntRect right = sheet.KeyRect(3, 1);
    const IntRect below = sheet.KeyRect(3, 2);
    EXPECT_EQ(right.right, sheet.KeyRect(4, 0).right);
    EXPECT_EQ(right.bottom, single.bottom);
    EXPECT_EQ(below.bottom, sheet.KeyRect(3 + 11, 0).bottom);
    EXPECT_EQ(below.right, single.right);
    // A join that would leave the grid falls back to the single cell: position 10 ends the first
    // row, and 55 starts the last of six rows.
    EXPECT_EQ(sheet.KeyRect(10, 1), sheet.KeyRect(10, 0));  // last column
    EXPECT_EQ(sheet.KeyRect(55, 2), sheet.KeyRect(55, 0));  // last row
}

TEST(KeysheetGeometryTest, SpecialRowsColumnsAndTheExtraKey)
{
    const KeysheetGeometry type12(12);
    // On type 12 the fourth row, position 42 of 14 per row, starts 53 mm (3004 twips) below the
    // area's top. A point 5 twips above that edge hits row 2 and one twip below it hits row 3.
    const int band = MmToTwips(53);
    EXPECT_EQ(type12.KeyRect(3 * 14, 0).top, type12.KeyArea().top - band);
    EXPECT_EQ(type12.HitTest(type12.KeyArea().left + 10, type12.KeyArea().top - band + 5), 2 * 14);
    EXPECT_EQ(type12.HitTest(type12.KeyArea().left + 10, type12.KeyArea().top - band - 1), 3 * 14);

    const KeysheetGeometry type8(8);  // equal key columns, the last reaching the area's edge
    // Type 8's last column stops half a line short of the area's right edge, and its first and
    // last keys of a row are equally wide.
    EXPECT_EQ(type8.KeyRect(14, 0).right, type8.KeyArea().right - type8.LineWidth() / 2);
    EXPECT_EQ(type8.KeyRect(0, 0).Width(), type8.KeyRect(13, 0).Width());

    // Type 6's extra key, at 260, 22, 277, 39 mm.
    const KeysheetGeometry type6(6);
    ASSERT_TRUE(type6.HasExtraKey());
    // The millimetres converted: 260 mm is 14740 twips, 22 mm is 1247, 277 mm is 15703 and 39 mm
    // is 2211.
    const IntRect extra{14740, -1247, 15703, -2211};
    EXPECT_EQ(type6.KeyRect(KeysheetGeometry::kExtraKey, 0), extra);
    // Type 6 has no label box.
    EXPECT_FALSE(type6.LabelBox());
    EXPECT_EQ(type6.HitTest(extra.left + 10, extra.top - 10), KeysheetGeometry::kExtraKey);
    // Just right of the extra key there is no key at all.
    EXPECT_EQ(type6.HitTest(extra.right + 10, extra.top - 10), std::nullopt);
}

}  // namespace
}  // namespace varnel::test
