// Department and group codes: finding them by their codes, their stored forms old and new, the pickers, the
// setup list block, and the tree of the departments and groups of the PLUs.
#include "SettingsArchive.h"
#include "db/plu/PluDatabase.h"
#include "db/plu/PluDefTb.h"
#include "platform/ArchiveBytes.h"
#include "settings/DeptCode.h"
#include "settings/DeptGroupTree.h"
#include "support/DeptCodes.h"
#include "support/TempDir.h"
#include "support/TestMainFrame.h"

#include <gtest/gtest.h>

namespace varnel::test {
namespace {

// Department 5 has groups 1 and 2, and department 8 has none. Several tests below start from this
// list.
CDeptCodeList MeatAndDeli()
{
    CDeptCodeList list;
    list.Add(MakeDeptCode(5, "Meat", {{1, "Beef"}, {2, "Lamb"}}));
    list.Add(MakeDeptCode(8, "Deli", {}));
    return list;
}

TEST(DeptCodeTest, DepartmentsAndTheirGroupsAreFoundByTheirCodes)
{
    const CDeptCodeList list = MeatAndDeli();
    const CDeptCode* meat = list.FindDept(5);
    ASSERT_NE(meat, nullptr);
    EXPECT_EQ(meat->m_name, "Meat");
    ASSERT_NE(meat->FindGroup(2), nullptr);
    EXPECT_EQ(meat->FindGroup(2)->m_name, "Lamb");
    EXPECT_EQ(meat->FindGroup(9), nullptr);
    EXPECT_EQ(list.FindDept(6), nullptr);
    EXPECT_TRUE(list.HasGroup(5, 1));
    EXPECT_FALSE(list.HasGroup(8, 1));
    EXPECT_FALSE(list.HasGroup(6, 1));
    // For this list the first department id is 5 and the last is 8. An empty list answers 0 for
    // both the first department and the first group.
    EXPECT_EQ(list.GetFirstDeptId(), 5);
    EXPECT_EQ(list.GetLastDeptId(), 8);
    EXPECT_EQ(CDeptCodeList().GetFirstDeptId(), 0);
    EXPECT_EQ(list.GetFirstGroupId(), 1);
    EXPECT_EQ(CDeptCodeList().GetFirstGroupId(), 0);
    CDeptCodeList groupless;
    groupless.Add(MakeDeptCode(8, "Deli", {}));
    groupless.Add(MakeDeptCode(9, "Bakery", {{3, "Bread"}}));
    EXPECT_EQ(groupless.GetFirstGroupId(), 0);  // only the first department's groups count
}

// A key holds the department in its high 16 bits and the group in its low 16 bits.
TEST(DeptCodeTest, AKeyNamesTheDepartmentAboveTheGroup)
{
    const CDeptCodeList list = MeatAndDeli();
    std::string deptName = "old";
    std::string groupName = "old";
    // 0x00050002 splits into department 5 and group 2, which names "Meat" and "Lamb".
    EXPECT_TRUE(list.GetNames(0x00050002, deptName, groupName));
    EXPECT_EQ(deptName, "Meat");
    EXPECT_EQ(groupName, "Lamb");
    // A group the department lacks leaves the group's name as it was.
    groupName = "old";
    EXPECT_TRUE(list.GetNames(0x00080002, deptName, groupName));
    EXPECT_EQ(deptName, "Deli");
    EXPECT_EQ(groupName, "old");
    // An unknown department names nothing.
    EXPECT_FALSE(list.GetNames(0x00020005, deptName, groupName));
    // A failed lookup writes neither name, so both keep the values left by the call before it.
    EXPECT_EQ(deptName, "Deli");
    EXPECT_EQ(groupName, "old");
}

TEST(DeptCodeTest, TheStoredFormAndItsRoundTrip)
{
    CDeptCodeList list;
    auto meat = MakeDeptCode(5, "Meat", {{1, "Beef"}, {2, "Lamb"}});
    meat->m_pluFrom = 100;
    meat->m_pluTo = 199;
    list.Add(std::move(meat));
    // The expected bytes are: a count of 1, the CDeptCode class, version 101, name, id, the PLU
    // range as two 32-bit values, a group count of 2, then the CGroupCode class with Beef. Lamb
    // repeats the group fields without a second class name.
    const std::vector<std::uint8_t> expected = ArchiveBytes()
                                                   .U16(1)
                                                   .NewClass("CDeptCode")
                                                   .U16(101)
                                                   .Short("Meat")
                                                   .U16(5)
                                                   .U32(100)
                                                   .U32(199)
                                                   .U16(2)
                                                   .NewClass("CGroupCode")
                                                   .U16(101)
                                                   .Short("Beef")
                                                   .U16(1)
                                                   .U16(0x8003)
                                                   .U16(101)
                                                   .Short("Lamb")
                                                   .U16(2);
    EXPECT_EQ(Store(list), expected);
    CDeptCodeList loaded;
    // Loading the bytes and storing them again must reproduce them exactly, so every stored field
    // must survive the load.
    ASSERT_TRUE(Load(loaded, expected));
    EXPECT_EQ(Store(loaded), expected);
}

TEST(DeptCodeTest, OldRecordsKeepTheirCodesAsCharacters)
{
    struct Case {
        const char* deptChar;
        std::uint16_t deptId;
        const char* groupChars;
        std::uint16_t groupId;
    };
    // In version-100 records, the department id is one raw character and the group id is two.
    // Digits give the number ("7" gives 7, "12" gives 12, and "4 " gives 4 with the trailing space
    // ignored). Text with no digits, such as "x", " " or "ab", gives 0.
    for (const Case& c : {Case{"7", 7, "12", 12}, Case{"x", 0, "4 ", 4}, Case{" ", 0, "ab", 0}}) {
        SCOPED_TRACE(c.deptChar);
        ArchiveBytes bytes;
        bytes.U16(1).NewClass("CDeptCode").U16(100).Short("Meat").Raw(c.deptChar);
        bytes.U16(1).NewClass("CGroupCode").U16(100).Short("Beef").Raw(c.groupChars);
        CDeptCodeList loaded;
        ASSERT_TRUE(Load(loaded, bytes));
        ASSERT_EQ(loaded.GetCount(), 1u);
        const CDeptCode& code = loaded.GetAt(0);
        EXPECT_EQ(code.m_id, c.deptId);
        // A version-100 record holds no PLU range, so the loaded department falls back to 1
        // through 999999.
        EXPECT_EQ(code.m_pluFrom, 1u);
        EXPECT_EQ(code.m_pluTo, 999999u);
        ASSERT_EQ(code.m_groups.size(), 1u);
        EXPECT_EQ(code.m_groups[0]->m_name, "Beef");
        EXPECT_EQ(code.m_groups[0]->m_id, c.groupId);
    }
    // The record stops after the department name, before the id character, so loading must report
    // failure.
    ArchiveBytes cut;
    cut.U16(1).NewClass("CDeptCode").U16(100).Short("Meat");
    CDeptCodeList loaded;
    EXPECT_FALSE(Load(loaded, cut));
}

TEST(DeptCodeTest, PickersAndTheirSelections)
{
    TestMainFrame frame;
    // Giving field 1014 a width of 3 is what pads department codes to three digits in the rows
    // below, for example "005 Meat". Group codes appear unpadded here.
    frame.AddFieldDef(FieldDefMap::Plu, 1014).m_width = 3;
    const DeptCodeDisplay display = DeptCodeDisplay::Of(frame.m_setup, FieldDefSet(frame));
    const CDeptCodeList list = MeatAndDeli();

    // With the All row at index 0, department 8 is found at row 2. Passing 65535 selects the All
    // row. Without the All row, department 5 is row 0.
    const FieldChoices departments = list.FillDeptCombo(display, true, 8);
    EXPECT_EQ(departments.items, (std::vector<std::string>{"All Departments", "005 Meat", "008 Deli"}));
    EXPECT_EQ(departments.selected, std::optional<std::size_t>(2));
    EXPECT_EQ(list.FillDeptCombo(display, true, 65535).selected, std::optional<std::size_t>(0));
    EXPECT_EQ(list.FillDeptCombo(display, false, 5).selected, std::optional<std::size_t>(0));

    const FieldChoices groups = list.FillGroupCombo(display, true, 5, 2);
    EXPECT_EQ(groups.items, (std::vector<std::string>{"All Groups", "1 Beef", "2 Lamb"}));
    EXPECT_EQ(groups.selected, std::optional<std::size_t>(2));
    // An unknown department gets only the "All Groups" row.
    EXPECT_EQ(list.FillGroupCombo(display, true, 65535, 2).items.size(), 1u);

    struct Case {
        std::optional<std::size_t> row;
        bool withAll;
        std::uint32_t department;
        bool found;
        std::uint16_t group;
    };
    // The cases cover the main outcomes. Row 0 with the All row answers 65535. Row 2 answers group
    // 2. Row 3 is past the end. Row 0 without the All row is the first group. No row, department
    // 65535, and department 8 (which has no groups) each answer false.
    for (const Case& c : {Case{0, true, 5, true, 65535}, Case{2, true, 5, true, 2}, Case{3, true, 5, false, 0},
                          Case{0, false, 5, true, 1}, Case{std::nullopt, true, 5, false, 0},
                          Case{0, true, 65535, false, 0}, Case{0, false, 8, false, 0}}) {
        std::uint16_t id = 0;
        EXPECT_EQ(list.GetSelectedGroup(c.row, c.withAll, c.department, id), c.found);
        if (c.found) {
            EXPECT_EQ(id, c.group);
        }
    }
    std::uint16_t id = 0;
    // The department picker follows the same rules: the All row means 65535, and row 1 without the
    // All row is department 8.
    EXPECT_TRUE(list.GetSelectedDept(0, true, id));
    EXPECT_EQ(id, 65535);
    EXPECT_TRUE(list.GetSelectedDept(1, false, id));
    EXPECT_EQ(id, 8);
    EXPECT_FALSE(list.GetSelectedDept(3, true, id));

    // With this setup flag set, the department is shown by its name alone, without the padded
    // code.
    frame.m_setup.m_kauriAucklandHostImport = 1;
    EXPECT_EQ(list.GetAt(0).GetDisplayText(DeptCodeDisplay::Of(frame.m_setup, FieldDefSet(frame))), "Meat");
}

TEST(DeptCodeTest, TheSetupListBlock)
{
    std::string out;
    // An empty list prints nothing at all, not even the heading.
    CDeptCodeList().Print(out);
    EXPECT_EQ(out, "");
    CDeptCodeList list;
    list.Add(MakeDeptCode(5, "Meat", {{1, "Beef"}}));
    list.Print(out);
    // Each department prints its id, name and PLU range, followed by its groups with four-digit
    // ids. Two blank lines end the department, and one more CR LF pair ends the block.
    EXPECT_EQ(out, "Department Codes:\r\n"
                   "Dept. ID: 5\r\n"
                   "  Name                                : Meat\r\n"
                   "  PLU Range                           :      1 to 999999\r\n"
                   "  Group Codes:\r\n"
                   "    ID: 0001  Name: Beef\r\n"
                   "\r\n"
                   "\r\n\r\n");
}

TEST(DeptGroupTreeTest, EachDepartmentOnceWithItsGroupsInOrder)
{
    TestMainFrame frame;
    TempDir dir;
    CPluDatabase db;
    // Each triple ends in a department and a group. Four PLUs name department 5 three times, and
    // two of them share group 2.
    MakePlusOfDeptGroups(db, dir.File("plu.pld"), {{1, 5, 2}, {2, 5, 1}, {3, 3, 9}, {4, 5, 2}});
    std::vector<std::unique_ptr<CDeptCode>> tree;
    BuildDeptGroupTree(*db.GetPluTable(), tree);
    // The tree has one node per department, sorted by id (3 before 5), and each department's
    // groups are deduplicated and sorted. Departments and groups with no stored name are named
    // "Department N" and "Group N".
    ASSERT_EQ(tree.size(), 2u);
    EXPECT_EQ(tree[0]->m_id, 3);
    EXPECT_EQ(tree[0]->m_name, "Department 3");
    EXPECT_EQ(tree[1]->m_id, 5);
    ASSERT_EQ(tree[1]->m_groups.size(), 2u);
    EXPECT_EQ(tree[1]->m_groups[0]->m_id, 1);
    EXPECT_EQ(tree[1]->m_groups[1]->m_id, 2);
    EXPECT_EQ(tree[1]->m_groups[1]->m_name, "Group 2");
}

}  // namespace
}  // namespace varnel::test
