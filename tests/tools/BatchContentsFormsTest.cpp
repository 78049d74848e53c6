// The batch contents windows' models: which entries show, and what Include and Exclude change.
#include "tools/BatchContentsForms.h"

#include <gtest/gtest.h>

namespace varnel {
namespace {

// Add, add, update, delete: kind per entry.
std::vector<CBatchRecordEntry> Entries()
{
    return {
        {1, 1, 4, 70},    // an extra message
        {1, 2, 15, 12},   // PLU 12's price-zone entry,
        {1, 2, 87, 12},   // its extra price
        {1, 2, 2, 12},    // then PLU 12
        {1, 2, 87, 13},   // an extra price of PLU 13 standing before PLU 12's neighbour
        {1, 1, 2, 14},    // PLU 14
        {1, 3, 2, 15},    // PLU 15 deleted
    };
}

std::vector<std::uint32_t> Includes(const std::vector<CBatchRecordEntry>& entries)
{
    std::vector<std::uint32_t> flags;
    for (const CBatchRecordEntry& entry : entries) flags.push_back(entry.include);
    return flags;
}

TEST(BatchRecordsFormTest, ThePriceEntriesOfAPluAreHiddenAndFollowItsChoice)
{
    std::vector<CBatchRecordEntry> entries = Entries();
    BatchRecordsForm form(entries);
    ASSERT_EQ(form.GetRowCount(), 4u);
    EXPECT_EQ(form.GetRowTexts(0), (std::array<std::string, 4>{"Y", "Add", "Extra Message", "70"}));
    EXPECT_EQ(form.GetRowTexts(1)[1], "Update");
    EXPECT_EQ(form.GetRowTexts(1)[3], "12");
    EXPECT_EQ(form.GetRowTexts(3)[1], "Delete");

    form.m_selection = {1};
    form.Exclude();
    EXPECT_TRUE(form.m_selection.empty());
    EXPECT_EQ(Includes(entries), (std::vector<std::uint32_t>{1, 0, 0, 0, 1, 1, 1}));
    EXPECT_EQ(form.GetRowTexts(1)[0], "N");

    // PLU 14's neighbour entry belongs to PLU 13: it stays as it is.
    form.m_selection = {2};
    form.Exclude();
    EXPECT_EQ(Includes(entries), (std::vector<std::uint32_t>{1, 0, 0, 0, 1, 0, 1}));

    form.m_selection = {0, 1, 2, 3};
    form.Include();
    EXPECT_EQ(Includes(entries), (std::vector<std::uint32_t>{1, 1, 1, 1, 1, 1, 1}));
}

TEST(BatchDepartmentsFormTest, SectionsAreChosenAndTheirRecordsEditedAsCopies)
{
    std::vector<CBatchFileInfo> sections(2);
    sections[0].departmentName = "Deli";
    sections[0].recordCount = 3;
    sections[0].records = Entries();
    sections[1].departmentName = "Bakery";
    BatchDepartmentsForm form(sections);
    EXPECT_EQ(form.GetRowTexts(0), (std::array<std::string, 3>{"Y", "Deli", "3"}));

    form.m_selection = {0, 1};
    EXPECT_FALSE(form.CanViewRecords());
    form.Exclude();
    EXPECT_EQ(form.GetRowTexts(1)[0], "N");

    form.m_selection = {0};
    ASSERT_TRUE(form.CanViewRecords());
    std::vector<CBatchRecordEntry> copies = form.CopyChosenRecords();
    copies[0].include = 0;
    EXPECT_EQ(sections[0].records[0].include, 1u);  // nothing changes until the copies are taken
    form.TakeChosenRecords(copies);
    EXPECT_EQ(sections[0].records[0].include, 0u);
}

}  // namespace
}  // namespace varnel
