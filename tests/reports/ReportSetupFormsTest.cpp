// The report setup dialogs without their windows: the scale, department and group lists, the modes
// and their enabling, the entries' checks and what OK writes into the query.
#include "reports/ReportSetupForm.h"

#include "ReportSetupSiteFixture.h"
#include "support/RecordingPrompt.h"

#include <gtest/gtest.h>

namespace varnel::test {
namespace {

using Side = DeptGroupRange::Side;

// Members initialise in declaration order, so lists must stay above site, which is built from it.
// The query starts with the full PLU range 1 to 999999.
class ReportSetupForms : public ::testing::Test {
protected:
    ReportSetupLists lists;
    ReportSetupSite site = lists.Site();
    RecordingPrompt prompt;
    ProdQuery query = [] {
        ProdQuery q;
        q.pluFrom = 1;
        q.pluTo = 999999;
        return q;
    }();
};

TEST_F(ReportSetupForms, ScaleListsOfferAllScalesTheDepartmentsScalesAndUserAdjustmentWhereTheDialogDoes)
{
    ProdQuery q = query;
    // Only the production, period and department/group forms end their scale list with "User
    // Adjustment". With no departments of scales there is nothing between the two fixed entries.
    EXPECT_EQ(PluProdReportForm(site, q).Scales().Items(), (std::vector<std::string>{"All Scales", "User Adjustment"}));
    EXPECT_EQ(PeriodReportForm(site, q).Scales().Items(), (std::vector<std::string>{"All Scales", "User Adjustment"}));
    EXPECT_EQ(DeptGroupReportForm(site, q).Scales().Items(),
              (std::vector<std::string>{"All Scales", "User Adjustment"}));
    EXPECT_EQ(ScaleReportForm(site, q).Scales().Items(), std::vector<std::string>{"All Scales"});
    EXPECT_EQ(OperatorReportForm(site, q).Scales().Items(), std::vector<std::string>{"All Scales"});

    lists.AddScaleDepartment(1, {3, 8});
    lists.AddScaleDepartment(2, {12});
    // Built after the two departments are added, this form lists their scales between the fixed
    // entries, in department order: 3 and 8, then 12.
    PluProdReportForm form(site, query);
    EXPECT_EQ(form.Scales().Items(),
              (std::vector<std::string>{"All Scales", "Scale 3", "Scale 8", "Scale 12", "User Adjustment"}));
    EXPECT_EQ(form.Scales().Selected(), 0u);
    form.Scales().Select(2);
    ASSERT_TRUE(form.Apply());
    // Index 2 is "Scale 8", so Apply writes that scale number.
    EXPECT_EQ(query.scale, 8);
    form.Scales().Select(4);
    ASSERT_TRUE(form.Apply());
    // "User Adjustment" is written as 32767, the number the fixture names that way.
    EXPECT_EQ(query.scale, 32767);
    // Nothing selected: all scales.
    form.Scales().Select(std::nullopt);
    ASSERT_TRUE(form.Apply());
    EXPECT_EQ(query.scale, 0);
}

TEST_F(ReportSetupForms, ChoosingADepartmentListsItsGroupsAndResetsThatSidesGroup)
{
    // The From side opens on department 1, group 2, which shows as the third entry after "All
    // Groups".
    query.deptGroupFrom = DeptGroupKey(1, 2);
    query.deptGroupTo = 0xFFFFFFFF;
    PluProdReportForm form(site, query);
    DeptGroupRange& range = form.Range();
    EXPECT_EQ(range.Departments(Side::From).items, (std::vector<std::string>{"1 Meat", "4 Deli", "5 Bakery"}));
    EXPECT_EQ(range.Groups(Side::From).items, (std::vector<std::string>{"All Groups", "1 Beef", "2 Lamb"}));
    EXPECT_EQ(range.Groups(Side::From).selected, 2u);
    EXPECT_TRUE(range.GroupEnabled(Side::From));
    // The To side starts on no department: its group list is disabled and offers "All Groups" only.
    EXPECT_FALSE(range.Departments(Side::To).selected.has_value());
    EXPECT_FALSE(range.GroupEnabled(Side::To));
    EXPECT_EQ(range.Groups(Side::To).items, std::vector<std::string>{"All Groups"});

    range.ChooseGroup(Side::To, 0);  // nothing to choose while the department is "all"
    EXPECT_EQ(range.Group(Side::To), 65535);
    // Index 1 of the department list is "4 Deli". Choosing it fills the To groups and sets that
    // side's group to "All Groups" (65535).
    range.ChooseDepartment(Side::To, 1);
    EXPECT_EQ(range.Department(Side::To), 4);
    EXPECT_EQ(range.Group(Side::To), 65535);
    EXPECT_TRUE(range.GroupEnabled(Side::To));
    EXPECT_EQ(range.Groups(Side::To).items, (std::vector<std::string>{"All Groups", "3 Cheese", "7 Salads"}));
    EXPECT_EQ(range.Groups(Side::To).selected, 0u);
    // Group index 2 is "7 Salads", so the group becomes 7.
    range.ChooseGroup(Side::To, 2);
    EXPECT_EQ(range.Group(Side::To), 7);
    range.ChooseDepartment(Side::To, 1);  // the same department again still starts from "All Groups"
    EXPECT_EQ(range.Group(Side::To), 65535);

    range.ChooseDepartment(Side::From, 0);
    // Department index 0 is "1 Meat". Choosing it dropped the From group back to "All Groups",
    // which replaces the original group 2.
    ASSERT_TRUE(form.Apply());
    // A From bound of "All Groups" starts at the department's first group, so none of it is left out.
    EXPECT_EQ(query.deptGroupFrom, DeptGroupKey(1, 0));
    // The To side's "All Groups" stays 65535, the value that entry stands for throughout this
    // test.
    EXPECT_EQ(query.deptGroupTo, DeptGroupKey(4, 65535));
}

TEST_F(ReportSetupForms, PluProductionWritesItsDatesPlusAndSortAndKeepsTheQueryOnABadEntry)
{
    query.from = 45000.0;
    query.to = 45010.5;
    query.pluFrom = 1;
    query.pluTo = 999999;
    PluProdReportForm form(site, query);
    EXPECT_EQ(form.PluFrom().Text(), "1");
    EXPECT_EQ(form.PluTo().Text(), "999999");
    form.Dates().SetFrom(45001.0);
    form.Dates().SetTo(45007.0);
    // The leading space is accepted and read as 100.
    form.PluFrom().SetText(" 100");
    // Sort choice 2 is written as ProdSortKey::Weight.
    form.SetSort(2);
    // The picker is opened with the entry's current value, recorded in pickedOn, and answers from
    // the queue. A pick sets the text and returns true.
    lists.picks.push_back(4711);
    EXPECT_TRUE(form.Select(form.PluTo()));
    EXPECT_EQ(lists.pickedOn, std::vector<std::uint32_t>{999999});
    EXPECT_EQ(form.PluTo().Text(), "4711");
    // A cancelled pick returns false and leaves the entry's text as it was.
    lists.picks.push_back(std::nullopt);
    EXPECT_FALSE(form.Select(form.PluTo()));
    EXPECT_EQ(form.PluTo().Text(), "4711");
    ASSERT_TRUE(form.Apply());
    EXPECT_EQ(query.from, 45001.0);
    EXPECT_EQ(query.to, 45007.0);
    EXPECT_EQ(query.pluFrom, 100u);
    EXPECT_EQ(query.pluTo, 4711u);
    EXPECT_EQ(query.sort, ProdSortKey::Weight);

    form.PluTo().SetText("12x");
    form.Dates().SetTo(45008.0);
    // One bad entry makes Apply write nothing at all: the end date changed as well, yet the query
    // keeps 45007. Production PLU entries accept 0 upward.
    EXPECT_FALSE(form.Apply());
    EXPECT_EQ(prompt.m_texts.back(), "Please enter an integer between 0 and 99999999.");
    EXPECT_EQ(query.to, 45007.0);
}

TEST_F(ReportSetupForms, PeriodTotalByModesEnableTheirEntriesAndCheckTheirPlus)
{
    using C = PeriodReportForm::Control;
    // Report type 2 keeps the PLU captions; types 31 and 32, tested below, switch them to batch
    // captions.
    query.reportType = 2;
    query.pluFrom = 5;
    query.pluTo = 9;
    PeriodReportForm form(site, query);
    EXPECT_EQ(form.SinglePluCaption(), "Single PLU");
    EXPECT_EQ(form.PluRangeCaption(), "PLU Range");
    const std::vector<std::pair<PeriodSelection, std::vector<C>>> modes = {
        {PeriodSelection::OnePlu, {C::kSinglePlu, C::kSelectSingle}},
        {PeriodSelection::PluRange, {C::kFromPlu, C::kToPlu, C::kSelectFrom, C::kSelectTo}},
        {PeriodSelection::Department, {C::kDepartment}},
        {PeriodSelection::DepartmentAndGroup, {C::kGroupDepartment, C::kGroup}},
    };
    const C entries[] = {C::kSinglePlu, C::kSelectSingle, C::kFromPlu, C::kToPlu, C::kSelectFrom,
                         C::kSelectTo, C::kDepartment, C::kGroupDepartment, C::kGroup};
    for (const auto& [mode, enabled] : modes) {
        form.SetMode(mode);
        // Each entry is enabled exactly when its mode lists it, and every other entry is checked
        // to be disabled.
        for (const C control : entries)
            EXPECT_EQ(form.IsEnabled(control), std::ranges::count(enabled, control) == 1)
                << static_cast<int>(mode) << " " << control;
    }

    // Only the entries of the mode are read; 0 and 100000000 keep the dialog open.
    form.SetMode(PeriodSelection::OnePlu);
    for (const char* bad : {"0", "100000000"}) {
        form.SinglePlu().SetText(bad);
        EXPECT_FALSE(form.Apply()) << bad;
    }
    // The period form's single PLU must be at least 1, unlike the production form, which allows 0.
    EXPECT_EQ(prompt.m_texts.back(), "Please enter an integer between 1 and 99999999.");
    form.SinglePlu().SetText("77");
    form.PluFrom().SetText("0");
    ASSERT_TRUE(form.Apply());
    EXPECT_EQ(query.selection, PeriodSelection::OnePlu);
    // The single PLU is written into pluFrom.
    EXPECT_EQ(query.pluFrom, 77u);

    // The group list has no "All Groups"; a new department sets its group back to 0.
    form.SetMode(PeriodSelection::DepartmentAndGroup);
    form.ChooseGroupDepartment(1);
    // Department index 1 is "4 Deli", so its two groups fill the list without a leading "All
    // Groups" entry.
    EXPECT_EQ(form.Groups().items, (std::vector<std::string>{"3 Cheese", "7 Salads"}));
    form.ChooseGroup(1);
    ASSERT_TRUE(form.Apply());
    EXPECT_EQ(query.selection, PeriodSelection::DepartmentAndGroup);
    EXPECT_EQ(query.department, 4);
    // Group index 1 of that list is "7 Salads".
    EXPECT_EQ(query.group, 7);
    form.ChooseGroupDepartment(0);
    ASSERT_TRUE(form.Apply());
    EXPECT_EQ(query.department, 1);
    EXPECT_EQ(query.group, 0);

    form.SetMode(PeriodSelection::Department);
    form.ChooseDepartment(2);
    ASSERT_TRUE(form.Apply());
    EXPECT_EQ(query.selection, PeriodSelection::Department);
    // Department index 2 is "5 Bakery".
    EXPECT_EQ(query.department, 5);
}

TEST_F(ReportSetupForms, BatchPeriodReportsTakeBatchIdsOnly)
{
    using C = PeriodReportForm::Control;
    // A new form is built for each type, since the captions and enabling follow the query's report
    // type.
    for (const std::uint16_t type : {31, 32}) {
        query.reportType = type;
        PeriodReportForm form(site, query);
        EXPECT_EQ(form.SinglePluCaption(), "Single Batch ID");
        EXPECT_EQ(form.PluRangeCaption(), "Batch ID Range");
        EXPECT_FALSE(form.IsEnabled(C::kDepartmentButton));
        EXPECT_FALSE(form.IsEnabled(C::kDeptGroupButton));
        EXPECT_TRUE(form.IsEnabled(C::kSinglePlu));
        EXPECT_FALSE(form.IsEnabled(C::kSelectSingle));
        form.SetMode(PeriodSelection::PluRange);
        EXPECT_TRUE(form.IsEnabled(C::kFromPlu));
        EXPECT_FALSE(form.IsEnabled(C::kSelectFrom));
        EXPECT_FALSE(form.IsEnabled(C::kSelectTo));
        form.SetMode(PeriodSelection::Department);
        // Asking for the Department mode falls back to OnePlu rather than keeping the PluRange set
        // just before.
        EXPECT_EQ(form.GetMode(), PeriodSelection::OnePlu);
    }
}

TEST_F(ReportSetupForms, DeptGroupContentGivesTheGroupingMode)
{
    query.mode = DeptGroupMode::Department;
    DeptGroupReportForm form(site, query);
    // Content 1 stands for DeptGroupMode::Department and content 0 for DepartmentAndGroup.
    EXPECT_EQ(form.GetContent(), 1);
    form.SetContent(0);
    ASSERT_TRUE(form.Apply());
    EXPECT_EQ(query.mode, DeptGroupMode::DepartmentAndGroup);
    form.SetContent(1);
    ASSERT_TRUE(form.Apply());
    EXPECT_EQ(query.mode, DeptGroupMode::Department);
}

TEST_F(ReportSetupForms, OperatorListOffersAllOperatorsThenTheOperators)
{
    lists.AddOperator(3, "Ann");
    lists.AddOperator(9, "Bob");
    OperatorReportForm form(site, query);
    // After "All Operators", the operators follow in the order they were added.
    EXPECT_EQ(form.Operators(), (std::vector<std::string>{"All Operators", "Ann", "Bob"}));
    form.SelectOperator(2);
    ASSERT_TRUE(form.Apply());
    // Index 2 is the second operator added, so its id 9 is written. Index 0 writes 0.
    EXPECT_EQ(query.operatorNo, 9);
    form.SelectOperator(0);
    ASSERT_TRUE(form.Apply());
    EXPECT_EQ(query.operatorNo, 0);
}

TEST_F(ReportSetupForms, PluListTakesItsRanges)
{
    PluListQuery list;
    PluListReportForm form(site, list);
    form.PluFrom().SetText("20");
    form.PluTo().SetText("30");
    // Index 2 on both sides is department 5, which has no groups. Its keys are still written, From
    // as group 0 and the To side's "All Groups" as 65535.
    form.Range().ChooseDepartment(Side::From, 2);
    form.Range().ChooseDepartment(Side::To, 2);
    form.Range().ChooseGroup(Side::To, 0);
    ASSERT_TRUE(form.Apply());
    EXPECT_EQ(list.pluFrom, 20u);
    EXPECT_EQ(list.pluTo, 30u);
    EXPECT_EQ(list.deptGroupFrom, DeptGroupKey(5, 0));
    EXPECT_EQ(list.deptGroupTo, DeptGroupKey(5, 65535));
}

}  // namespace
}  // namespace varnel::test
