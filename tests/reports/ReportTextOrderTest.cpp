// The list reports' alphabetical order: case folded in the store's code page, double-byte characters
// kept whole, equal texts in the order they came.
#include "reports/ReportTextOrder.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <string_view>
#include <vector>

namespace varnel::test {
namespace {

CharRule Rule(CodePage codePage) { return CharRule{CharRule::LeadBytes::OfCodePage, codePage}; }

// The key of a list of that one text.
std::string KeyOf(std::string_view text, const CharRule& chars)
{
    TextSortKeys keys(chars);
    keys.Add(text);
    return std::string(keys.KeyOf(0));
}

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
    for (const Case& c : cases) EXPECT_EQ(KeyOf(c.text, Rule(c.codePage)), c.key) << c.text;
}

TEST(ReportTextOrder, EqualKeysKeepTheirOrder)
{
    TextSortKeys keys(Rule(CodePage::Western));
    for (const char* text : {"pear", "Apple", "apple", "\xE9\x63lair", "APPLE", "Zucchini", "Pear"}) keys.Add(text);
    // Unsigned bytes: the accented letter goes after 'z'.
    EXPECT_EQ(keys.StableOrder(), (std::vector<std::size_t>{1, 2, 4, 0, 6, 5, 3}));
    EXPECT_TRUE(TextSortKeys(Rule(CodePage::Western)).StableOrder().empty());
}

// Keys that share their first 8 bytes, end inside them or run past them order as whole strings do.
TEST(ReportTextOrder, KeysOrderAsTheirWholeBytesDo)
{
    const CharRule chars = Rule(CodePage::Western);
    const std::vector<std::string> texts = {
        "Item 1000 beef", "item 100", "Item 10", "ITEM 100 lamb", "item", "", "Item 1000 BEEF", "item 100",
        "Item 1000 bee", "Item 1000 beef\xFF", "Item\xE9", "Item 99", "item 1000 beef", "Ite", "\xFF", "i",
    };
    TextSortKeys keys(chars);
    std::vector<std::string> expected;
    for (const std::string& text : texts) {
        keys.Add(text);
        expected.push_back(KeyOf(text, chars));
        EXPECT_EQ(keys.KeyOf(keys.Size() - 1), expected.back());
    }
    std::vector<std::size_t> order(texts.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::ranges::stable_sort(order, [&expected](std::size_t a, std::size_t b) { return expected[a] < expected[b]; });
    EXPECT_EQ(keys.StableOrder(), order);
}

}  // namespace
}  // namespace varnel::test
