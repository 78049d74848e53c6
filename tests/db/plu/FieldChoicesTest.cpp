// The pickers' lists of field values, font types, label widths and description lengths.
#include "db/plu/FieldChoices.h"


#include <gtest/gtest.h>

namespace varnel::test {
namespace {

TEST(FieldChoicesTest, ValuesAreListedInNumberOrderWithTheirTextsCut)
{
    CLabProp definition;
    definition.m_values[1] = std::make_unique<CPropValue>("Twenty-one characters", 9);  // keyed apart from its number
    definition.AddValue(std::make_unique<CPropValue>("kg", 2));
    // Items follow each value's own number, not its key in m_values, so 'kg' (2) precedes the
    // value numbered 9, and texts are cut to 20 bytes, losing the 21st character.
    const FieldChoices choices = PropValueChoices(definition, 9, CharRule{});
    EXPECT_EQ(choices.items, (std::vector<std::string>{"kg", "Twenty-one character"}));
    // selected is the list index of the value numbered 9; a number with no value, 3, selects
    // nothing.
    EXPECT_EQ(choices.selected, 1u);
    EXPECT_EQ(PropValueChoices(definition, 3, CharRule{}).selected, std::nullopt);
    // GetSelectedPropValue takes a list index: 0 is the value numbered 2, 2 is past the two items,
    // and no index gives no value.
    EXPECT_EQ(GetSelectedPropValue(definition, 0)->m_number, 2);
    EXPECT_EQ(GetSelectedPropValue(definition, 2), nullptr);
    EXPECT_EQ(GetSelectedPropValue(definition, std::nullopt), nullptr);
}

TEST(FieldChoicesTest, ValueTextsAreCutByTheCharacterRuleGiven)
{
    // Nineteen letters and a two-byte character: the cut at 20 bytes keeps the character whole where
    // the rule makes its first byte a lead byte, and cuts through it where not.
    CLabProp definition;
    definition.AddValue(std::make_unique<CPropValue>(std::string(19, 'a') + "\xA4\xA4", 1));
    const CharRule doubleByte{CharRule::LeadBytes::From160, CodePage::Western};
    EXPECT_EQ(PropValueChoices(definition, 1, doubleByte).items.at(0), std::string(19, 'a'));
    EXPECT_EQ(PropValueChoices(definition, 1, CharRule{}).items.at(0), std::string(19, 'a') + "\xA4");
}

TEST(FieldChoicesTest, FontTypesByMarket)
{
    CGeneralSetup setup;
    struct Case {
        Market market;
        std::uint8_t current;
        std::vector<std::string> items;
        std::size_t selected;
    };
    const std::vector<std::string> thai = {"Small", "Small (2xH)", "Small (2xW)", "Small (2xH, 2xW)"};
    // Thailand's 6 selects the third item, while its 3 and 8, Taiwan's 4, and Hong Kong's 3, one
    // past its three items, select the first.
    const Case cases[] = {
        {MarketThailand, 6, thai, 2},
        {MarketThailand, 3, thai, 0},
        {MarketThailand, 8, thai, 0},
        {MarketTaiwan, 3, {"Small", "Medium", "Large", "Super Small"}, 3},
        {MarketTaiwan, 4, {"Small", "Medium", "Large", "Super Small"}, 0},
        {MarketHongKong, 3, {"Small", "Medium", "Large"}, 0},
        {MarketHongKong, 2, {"Small", "Medium", "Large"}, 2},
    };
    for (const Case& c : cases) {
        setup.m_market = c.market;
        const FieldChoices choices = FontTypeChoices(c.current, setup);
        EXPECT_EQ(choices.items, c.items) << c.market;
        EXPECT_EQ(choices.selected, c.selected) << c.market << " " << int{c.current};
    }
    // Other markets have no font-type list and no selection.
    for (const Market other : {MarketUsa, MarketChina}) {
        setup.m_market = other;
        EXPECT_TRUE(FontTypeChoices(1, setup).items.empty()) << other;
        EXPECT_EQ(FontTypeChoices(1, setup).selected, std::nullopt) << other;
    }
}

TEST(FieldChoicesTest, LabelWidthsAndDescriptionLengthsAreTheDistinctOnesInRange)
{
    CGeneralSetup setup;
    // Widths keep first-seen order with the duplicate 60 dropped, and 9 and 501 fall outside the
    // range kept; lengths drop 0, 4, the second 100 and 1000 in the same way.
    setup.m_labelWidths = {60, 9, 80, 60, 501, 500};
    setup.m_descLengths = {100, 0, 4, 999, 100, 1000};
    const FieldChoices widths = LabelWidthChoices(70, setup);
    // The current width 70 shows as text though it is not an item, while the current length 3,
    // outside the range, gives the first item, 100.
    EXPECT_EQ(widths.text, "70");
    EXPECT_EQ(widths.items, (std::vector<std::string>{"60", "80", "500"}));
    const FieldChoices lengths = DescLengthChoices(3, setup);
    EXPECT_EQ(lengths.text, "100");
    EXPECT_EQ(lengths.items, (std::vector<std::string>{"100", "999"}));
}

}  // namespace
}  // namespace varnel::test
