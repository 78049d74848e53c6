// The pickers' lists of field values, label widths and description lengths.
#include "db/plu/FieldChoices.h"


#include <gtest/gtest.h>

namespace varnel::test {
namespace {

TEST(FieldChoicesTest, ValuesAreListedInNumberOrderWithTheirTextsCut)
{
    CLabProp definition;
    definition.m_values[1] = std::make_unique<CPropValue>("Twenty-one characters", 9);  // keyed apart from its number
    definition.AddValue(std::make_unique<CPropValue>("kg", 2));
    const FieldChoices choices = PropValueChoices(definition, 9, CharRule{});
    EXPECT_EQ(choices.items, (std::vector<std::string>{"kg", "Twenty-one character"}));
    EXPECT_EQ(choices.selected, 1u);
    EXPECT_EQ(PropValueChoices(definition, 3, CharRule{}).selected, std::nullopt);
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

TEST(FieldChoicesTest, LabelWidthsAndDescriptionLengthsAreTheDistinctOnesInRange)
{
    CGeneralSetup setup;
    setup.m_labelWidths = {60, 9, 80, 60, 501, 500};
    setup.m_descLengths = {100, 0, 4, 999, 100, 1000};
    const FieldChoices widths = LabelWidthChoices(70, setup);
    EXPECT_EQ(widths.text, "70");
    EXPECT_EQ(widths.items, (std::vector<std::string>{"60", "80", "500"}));
    const FieldChoices lengths = DescLengthChoices(3, setup);
    EXPECT_EQ(lengths.text, "100");
    EXPECT_EQ(lengths.items, (std::vector<std::string>{"100", "999"}));
}

}  // namespace
}  // namespace varnel::test
