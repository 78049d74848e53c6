// The list reports' alphabetical order: case folded in the store's code page, double-byte characters
// kept whole, equal texts in the order they came.
#include "reports/ReportTextOrder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace varnel::test {
namespace {

CharRule Rule(CodePage codePage) { return CharRule{CharRule::LeadBytes::OfCodePage, codePage}; }

TEST(ReportTextOrder, KeysFoldOneByteLettersOfTheCodePageOnly)
{
    struct Case {
        CodePage codePage;
        std::string text;
        std::string key;
    } const cases[] = {
        {CodePage::Western, "Beef MINCE 1kg", "beef mince 1kg"},
        // Western letters with accents fold too; the multiplication sign is no letter.
        {CodePage::Western, "\xC4PFEL \xD7 \xDE", "\xE4pfel \xD7 \xFE"},
        {CodePage::Thai, "AB\xC4", "ab\xC4"},
        // A GBK character whose second byte reads as 'A' stays as it is; the letters around it fold.
        {CodePage::SimplifiedChinese, "X\x81" "AY", "x\x81" "Ay"},
        {CodePage::TraditionalChinese, "\xA4" "Z", "\xA4" "Z"},
        // A lead byte with nothing after it ends the text.
        {CodePage::Korean, "Q\xB0", "q"},
    };
    for (const Case& c : cases) EXPECT_EQ(TextSortKey(c.text, Rule(c.codePage)), c.key) << c.text;
}

TEST(ReportTextOrder, EqualKeysKeepTheirOrder)
{
    const CharRule chars = Rule(CodePage::Western);
    std::vector<std::string> keys;
    for (const char* text : {"pear", "Apple", "apple", "\xE9\x63lair", "APPLE", "Zucchini", "Pear"})
        keys.push_back(TextSortKey(text, chars));
    // Unsigned bytes: the accented letter goes after 'z'.
    EXPECT_EQ(StableTextOrder(keys), (std::vector<std::size_t>{1, 2, 4, 0, 6, 5, 3}));
    EXPECT_TRUE(StableTextOrder({}).empty());
}

}  // namespace
}  // namespace varnel::test
