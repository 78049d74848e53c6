/*
 * Checks the fixed texts for the two flag states and how a data type number gets its name: a
 * built-in caption first, then a table name from a lookup the caller passes.
 */
#include "db/text/DisplayText.h"

#include <gtest/gtest.h>

namespace varnel {
namespace {

TEST(FlagTexts, NameBothStates)
{
    EXPECT_EQ(GetEnabledText(true), "Enabled");
    EXPECT_EQ(GetEnabledText(false), "Disabled");
    EXPECT_EQ(GetYesNoText(true), "Yes");
    EXPECT_EQ(GetYesNoText(false), "No");
}

TEST(GetDataTypeName, PrefersTheCaptionThenTheTableName)
{
    // Counts the calls so the test shows that types with a caption never call the lookup.
    int lookups = 0;
    const TableNameLookup tableName = [&lookups](std::uint16_t tableNo) {
        ++lookups;
        return tableNo == 200 ? std::string("Shelf Tags") : std::string();
    };
    EXPECT_EQ(GetDataTypeName(2, tableName), "PLU");
    EXPECT_EQ(GetDataTypeName(1, tableName), "Setup");
    EXPECT_EQ(lookups, 0);
    EXPECT_EQ(GetDataTypeName(200, tableName), "Shelf Tags");
    // The lookup gives an empty name for 201, so the type's name is empty.
    EXPECT_EQ(GetDataTypeName(201, tableName), "");
    // Without a lookup, a type with no caption has no name.
    EXPECT_EQ(GetDataTypeName(200), "");
}

// Only types below 100 have captions: 20500 on are other texts (20600 is a report's run record).
TEST(GetDataTypeCaption, ReadsOnlyTheCaptionBlock)
{
    EXPECT_EQ(GetDataTypeCaption(2), "PLU");
    EXPECT_EQ(GetDataTypeCaption(200), "");
    EXPECT_EQ(GetDataTypeCaption(102), "");
}

}  // namespace
}  // namespace varnel
