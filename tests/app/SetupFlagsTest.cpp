/*
 * Checks which setup flags come out set for a given general setup and set of scale families. Each
 * test builds a CGeneralSetup, changes a few fields, and passes it with the families to
 * test::FlagsFor. Results are compared either as a list of set flag indices or by reading single
 * flags. The tests cover family and market, nutrition mode, option switches, and family 10's own
 * settings.
 */
#include "app/SetupFlags.h"

#include "FamilyFlags.h"
#include "support/OptionsSettings.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace varnel {
namespace {

// Turns the flags into the indices that are set, in ascending order, so a result can be compared
// with a sorted vector literal in one EXPECT_EQ.
std::vector<std::size_t> SetFlags(const SetupFlags& flags)
{
    std::vector<std::size_t> numbers;
    for (std::size_t i = 0; i < flags.size(); ++i)
        if (flags[i]) numbers.push_back(i);
    return numbers;
}

TEST(SetupFlagsTest, FamilyTwoInTheUsaWithNoOptionsGivesItsDataKinds)
{
    CGeneralSetup setup;
    setup.m_defaultScaleFamily = 2;
    // The setup is default-built with only the family field changed. Compared with the Australian
    // family-2 case below, this list holds 16 and lacks 3.
    EXPECT_EQ(SetFlags(test::FlagsFor(setup, {2})), (std::vector<std::size_t>{2, 4, 5, 6, 12, 16, 19, 20, 24, 25, 26}));
}

TEST(SetupFlagsTest, RulesByFamilyAndMarket)
{
    struct Case {
        const char* name;
        std::uint16_t market;
        std::set<std::uint16_t> families;
        std::uint8_t nutrition;
        std::vector<std::size_t> expected;
    };
    // Each case sets only the market and the nutrition mode, and passes its families apart from
    // the setup. With no families at all, only flag 2 is still set.
    const Case cases[] = {
        {"no scales", MarketUsa, {}, 0, {2}},
        {"family 2 outside the USA", MarketAustralia, {2}, 0, {2, 3, 4, 5, 6, 12, 19, 20, 24, 25, 26}},
        {"family 9 in Taiwan", MarketTaiwan, {9}, 0, {2, 11, 16, 22, 23, 27, 28, 31, 32}},
        {"family 0 in Taiwan", MarketTaiwan, {0}, 0, {2, 3, 4, 5, 6, 7, 8, 11, 12, 13, 16, 19, 20, 24, 25, 26}},
        {"Hong Kong nutrition is custom", MarketHongKong, {6}, 1,
         {1, 2, 5, 6, 7, 8, 9, 12, 13, 16, 17, 18, 19, 20, 21, 24, 25, 26}},
        {"Australian nutrition takes the message kinds", MarketAustralia, {8}, 1,
         {0, 2, 3, 4, 5, 6, 12, 13, 16, 17, 18, 19, 20, 21, 24, 25, 26}},
    };
    for (const Case& c : cases) {
        CGeneralSetup setup;
        setup.m_market = c.market;
        setup.m_nutritionInUse = c.nutrition;
        // The case name is streamed into the failure message, so a mismatch says which row failed.
        EXPECT_EQ(SetFlags(test::FlagsFor(setup, c.families)), c.expected) << c.name;
    }
}

TEST(SetupFlagsTest, OptionsTurnOffTheirDataKindsAndTheSummary)
{
    CGeneralSetup setup;
    setup.m_messageFileMapping = {5, 6, 7, 8};
    setup.m_hideDataSave = 1;
    // The message file mapping and the Data Save hide switch are both set on one family-8 setup,
    // so all the listed flags must be off together.
    const SetupFlags flags = test::FlagsFor(setup, {8});
    EXPECT_FALSE(flags[SetupFlagDataSave]);
    // Each kind from 5 through 9 is checked on its own, and the failing index is streamed out.
    for (std::size_t kind : {5, 6, 7, 8, 9}) EXPECT_FALSE(flags[kind]) << kind;
}

// "TR-5300 supports Ex Msg #2 (Thailand)" offers the third message kind (flag 7) of a family-0 site in
// Thailand while the message file mapping leaves that message its own file.
TEST(SetupFlagsTest, TheTr5300ExtraMessage2SwitchOffersThailandsThirdMessage)
{
    CGeneralSetup setup;
    setup.m_market = MarketThailand;
    EXPECT_FALSE(test::FlagsFor(setup, {0})[7]);
    // SetInOptions hands back a changed setup, which must be assigned back before the next
    // FlagsFor call sees it.
    setup = test::SetInOptions(setup, "tr5300ExtraMessage2", 1);
    EXPECT_TRUE(test::FlagsFor(setup, {0})[7]);
    setup.m_messageFileMapping[2] = 5;  // option R
    EXPECT_FALSE(test::FlagsFor(setup, {0})[7]);
}

TEST(SetupFlagsTest, FamilyTenCountsBatchProductionAndTheFamilySearchOption)
{
    CGeneralSetup setup;
    setup.m_noDeptGroupSearchFamily10 = 1;
    // The same setup with family 12 does not set batch production, so that flag depends on family
    // 10 here.
    EXPECT_TRUE(test::FlagsFor(setup, {10})[SetupFlagBatchProduction]);
    EXPECT_TRUE(test::FlagsFor(setup, {10})[28]);
    EXPECT_FALSE(test::FlagsFor(setup, {12})[SetupFlagBatchProduction]);
}

}  // namespace
}  // namespace varnel
