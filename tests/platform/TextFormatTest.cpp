#include "platform/TextFormat.h"

#include <gtest/gtest.h>

#include <string>

namespace varnel {
namespace {

TEST(TextFormat, FillsThePlaceholdersOfShortAndLongFormatsAndTexts)
{
    const std::string longWord(300, 'x');
    const std::string longFormat = std::string(300, '-') + "%d";
    EXPECT_EQ(FormatText("Len = %d.%02.2dmm", 12, 5), "Len = 12.05mm");
    EXPECT_EQ(FormatText("%s!", longWord.c_str()), longWord + "!");  // past the room on the stack
    EXPECT_EQ(FormatText(longFormat, 7), std::string(300, '-') + "7");
    EXPECT_EQ(FormatText(std::string(255, 'a') + "%d", 1), std::string(255, 'a') + "1");  // just past
    // A format that is part of a longer text ends where its view ends.
    const std::string_view part = std::string_view("%d items and more").substr(0, 8);
    EXPECT_EQ(FormatText(part, 3), "3 items");
    EXPECT_EQ(FormatText("%s", ""), "");
}

}  // namespace
}  // namespace varnel
