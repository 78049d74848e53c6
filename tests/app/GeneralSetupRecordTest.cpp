/*
 * Tests CGeneralSetup's fixed-size record. ToRecord writes each field little-endian at a fixed
 * byte offset and FromRecord reads it back. Bytes that no field reads are carried through
 * m_recordBytes and written back unchanged, except for reserved ranges, which are written as zero.
 * ConvertOldRecord maps an older 370-byte layout into a current record for FromRecord to read, and
 * Normalise replaces zero or out-of-range limits with working values.
 */
#include "db/site/GeneralSetup.h"

#include "platform/ByteOrder.h"

#include <gtest/gtest.h>

#include <numeric>

namespace varnel {
namespace {

// Each value has different bytes in each position, so a swapped byte order or a shifted offset
// shows up as a mismatch. For example, 0x0B0A must be stored as 0x0A at byte 0 and 0x0B at byte 1.
// The array fields follow a fixed stride: m_labelWidths[5] sits at 4 + 2*5 = 14 and
// m_labelToPlu[5] at 40 + 4*5 = 60. m_messageFileMapping takes four bytes, 391 to 394.
TEST(GeneralSetupRecordTest, FieldsLandAtTheirOffsets)
{
    CGeneralSetup setup;
    setup.m_defaultScaleFamily = 0x0B0A;
    setup.m_labelWidths[5] = 0x0302;
    setup.m_labelFromPlu[0] = 0x11223344;
    setup.m_labelToPlu[5] = 0x55667788;
    setup.m_seriesNumber = 0x0403;
    setup.m_market = 0x0605;
    setup.m_maxPluNo = 0x01020304;
    setup.m_maxExMessageNo = 0x0A0B0C0D;
    setup.m_descLengths[0] = 0x0E0F;
    setup.m_maxCouponNo = 0x21222324;
    setup.m_messageFileMapping = {0x31, 0x32, 0x33, 0x34};
    setup.m_posUpdateFileOutput = 0x41;
    setup.m_koreanFont = 0x42;
    setup.m_productionOption = 0x43;
    setup.m_lineSpacing = 0x0C0B;
    setup.m_labelWidth60mmDots = 0x01B8;
    setup.m_hostSupportedShown = 0x44;
    setup.m_discardUnsentOnOpenFailure = 0x45;
    setup.m_market3ThirdMessage = 0x46;
    const CGeneralSetup::Record record = setup.ToRecord();
    EXPECT_EQ(LoadLe16(&record[0]), 0x0B0A);
    EXPECT_EQ(LoadLe16(&record[14]), 0x0302);
    EXPECT_EQ(LoadLe32(&record[16]), 0x11223344u);
    EXPECT_EQ(LoadLe32(&record[60]), 0x55667788u);
    EXPECT_EQ(LoadLe16(&record[94]), 0x0403);
    EXPECT_EQ(LoadLe16(&record[96]), 0x0605);
    EXPECT_EQ(LoadLe32(&record[104]), 0x01020304u);
    EXPECT_EQ(LoadLe32(&record[260]), 0x0A0B0C0Du);
    EXPECT_EQ(LoadLe16(&record[290]), 0x0E0F);
    EXPECT_EQ(LoadLe32(&record[384]), 0x21222324u);
    EXPECT_EQ(record[391], 0x31);
    EXPECT_EQ(record[394], 0x34);
    EXPECT_EQ(record[399], 0x41);
    EXPECT_EQ(record[413], 0x42);
    EXPECT_EQ(record[414], 0x43);
    EXPECT_EQ(LoadLe16(&record[304]), 0x0C0B);
    EXPECT_EQ(LoadLe16(&record[378]), 0x01B8);
    EXPECT_EQ(record[381], 0x44);
    EXPECT_EQ(record[407], 0x45);
    EXPECT_EQ(record[411], 0x46);
}

// Each of these settings is one field: the bytes a second field once took for it are read into
// nothing and written back as they came.
TEST(GeneralSetupRecordTest, TheBytesOfNoSettingLeaveEverySettingAsItWas)
{
    // For each offset, a default record is taken with only that byte set to 0x5A. Reading it must
    // give a default setup that differs only in m_recordBytes, so no named field picks up the
    // byte. ToRecord must then put 0x5A back in the same place.
    for (const std::size_t offset : {308, 309, 313, 318, 410}) {
        CGeneralSetup::Record read = CGeneralSetup().ToRecord();
        read[offset] = 0x5A;
        CGeneralSetup setup;
        setup.FromRecord(read);
        CGeneralSetup expected;
        // The expected setup goes through the same ToRecord and FromRecord round trip, so any
        // value that FromRecord derives on reading matches on both sides.
        expected.FromRecord(CGeneralSetup().ToRecord());
        expected.m_recordBytes = read;
        EXPECT_EQ(setup, expected) << "byte " << offset;
        EXPECT_EQ(setup.ToRecord()[offset], 0x5A) << "byte " << offset;
    }
}

// std::iota on uint8_t makes byte i hold (i + 1) mod 256, so byte 0 holds 1 and byte 255 wraps to
// 0. Nearly every byte therefore differs from its neighbours, and a byte moved to the wrong place
// would be caught.
TEST(GeneralSetupRecordTest, ReadAndWrittenBackByteForByteWithReservedPartsZeroed)
{
    CGeneralSetup::Record read{};
    std::iota(read.begin(), read.end(), std::uint8_t{1});
    CGeneralSetup setup;
    setup.FromRecord(read);
    const CGeneralSetup::Record written = setup.ToRecord();
    for (std::size_t i = 0; i < read.size(); ++i) {
        // The reserved bytes are 2 and 3, 98 to 103, 258 and 259, and everything from 420 to the
        // end. ToRecord writes these as zero whatever was read; every other byte must come back as
        // it was.
        const bool reserved = (i >= 2 && i < 4) || (i >= 98 && i < 104) || (i >= 258 && i < 260) || i >= 420;
        EXPECT_EQ(written[i], reserved ? 0 : read[i]) << "byte " << i;
    }
}

// A default-constructed setup has six label ranges. Range r keeps its width at 4 + 2r, its
// from-PLU at 16 + 4r, its to-PLU at 40 + 4r and its description length at 290 + 2r. For example,
// range 2 has width 60 at byte 8, from 1 at 24, to 999999 at 48 and length 100 at 294.
TEST(GeneralSetupRecordTest, ANewSetupsLabelRangesEachHoldEveryPluAtTheDefaultSizes)
{
    const auto record = CGeneralSetup().ToRecord();
    for (std::size_t range = 0; range < 6; ++range) {
        EXPECT_EQ(LoadLe16(&record[4 + 2 * range]), 60) << range;
        EXPECT_EQ(LoadLe32(&record[16 + 4 * range]), 1u) << range;
        EXPECT_EQ(LoadLe32(&record[40 + 4 * range]), 999999u) << range;
        EXPECT_EQ(LoadLe16(&record[290 + 2 * range]), 100) << range;
    }
}

TEST(GeneralSetupRecordTest, OldRecordMovesToItsNewPlaces)
{
    // The old record is all zeros apart from the bytes set below. These bytes show where each old
    // offset moves in the new layout, such as old byte 359, which lands at byte 307 of the
    // converted record.
    std::vector<std::uint8_t> old(370);
    StoreLe16(&old[0], 9);
    old[68] = 0x3C;          // first label width
    StoreLe16(&old[160], 3);  // the market
    old[162] = 0x7F;         // Max. PLU No.
    old[236] = 0x55;         // display font
    old[359] = 0x66;         // last moved byte
    CGeneralSetup setup;
    setup.FromRecord(CGeneralSetup::ConvertOldRecord(old));
    EXPECT_EQ(setup.m_defaultScaleFamily, 9);
    EXPECT_EQ(setup.m_labelWidths[0], 0x3C);
    EXPECT_EQ(setup.m_market, MarketThailand);
    EXPECT_EQ(setup.m_maxPluNo, 0x7Fu);
    EXPECT_EQ(setup.m_displayFont[0], 0x55);
    EXPECT_EQ(setup.ToRecord()[307], 0x66);
    // The same old record with the market changed to MarketAustralia gives m_nutritionInUse 0
    // instead of 1. This shows that ConvertOldRecord decides this setting from the market.
    EXPECT_EQ(setup.m_nutritionInUse, 1);

    StoreLe16(&old[160], MarketAustralia);
    setup.FromRecord(CGeneralSetup::ConvertOldRecord(old));
    EXPECT_EQ(setup.m_nutritionInUse, 0);
}

// Each case checks the coupon limit. With a USA market, 0 becomes 99 and m_usaMarketFlag is set to
// 1. With a China market, 100000000 is replaced by 99. A value of 99999999 under USA and 9999
// under Sweden stay as they are.
TEST(GeneralSetupRecordTest, NormaliseMendsZeroesAndOutOfRangeLimits)
{
    struct Case {
        std::uint16_t market;
        std::uint32_t coupon;
        std::uint16_t usaFlag;
        std::uint32_t couponAfter;
    };
    for (const Case c : {Case{MarketUsa, 0, 1, 99}, Case{MarketChina, 100000000, 0, 99},
                         Case{MarketUsa, 99999999, 1, 99999999}, Case{MarketSweden, 9999, 0, 9999}}) {
        CGeneralSetup setup;
        setup.m_market = c.market;
        setup.m_maxCouponNo = c.coupon;
        // Only the zero description lengths become 100 after Normalise; the 50 is kept. A zero
        // m_labelWidth60mmDots becomes 440.
        setup.m_descLengths = {0, 50, 0, 0, 0, 0};
        setup.m_labelWidth60mmDots = 0;
        setup.Normalise();
        EXPECT_EQ(setup.m_usaMarketFlag, c.usaFlag);
        EXPECT_EQ(setup.m_maxCouponNo, c.couponAfter);
        EXPECT_EQ(setup.m_descLengths, (std::array<std::uint16_t, 6>{100, 50, 100, 100, 100, 100}));
        EXPECT_EQ(setup.m_labelWidth60mmDots, 440);
    }
}

}  // namespace
}  // namespace varnel
