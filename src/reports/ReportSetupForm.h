// The report setup dialogs without their windows. Each form works on the query its caller filled
// and writes the user's choices back into it on OK (Apply); a form whose entries do not read shows
// the entry message and answers false, and the dialog stays open with the query untouched.
//
//   179 "Setup PLU Production Report"            PluProdReportForm     dates, scale, departments, PLUs, sort
//   181 "Daily/Weekly Production Report"         PeriodReportForm      dates, scale, "Total By" and its entries
//   199 "Setup Production Report"                ScaleReportForm       dates, scale (which may be fixed)
//   200 "Setup Operator Production Report"       OperatorReportForm    dates, scale, operator
//   255 "Department & Group Production Report"   DeptGroupReportForm   dates, scale, content, departments
//   337 "PLU List Report"                        PluListReportForm     PLUs and departments
//
// The dates are days: the From date the start of its day, the To date its day, which the query
// moves to the following midnight.
#pragma once

#include "reports/ProdQuery.h"
#include "reports/ReportSetupGroups.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace varnel {

// The date range (1229, 1230) every production dialog has.
class ReportDates {
public:
    explicit ReportDates(const ProdQuery& query) : m_from(query.from), m_to(query.to) {}

    double From() const { return m_from; }
    double To() const { return m_to; }
    void SetFrom(double day) { m_from = day; }
    void SetTo(double day) { m_to = day; }
    void WriteTo(ProdQuery& query) const;

private:
    double m_from;
    double m_to;
};

class PluProdReportForm {
public:
    static constexpr std::uint16_t kDialogNo = kSetupPluProduction;
    static constexpr std::array<std::string_view, 4> kSortItems = {"PLU Number", "Quantity", "Weight", "Value"};

    PluProdReportForm(const ReportSetupSite& site, ProdQuery& query);

    ReportDates& Dates() { return m_dates; }
    ScaleChoice& Scales() { return m_scales; }
    DeptGroupRange& Range() { return m_range; }
    PluEntry& PluFrom() { return m_pluFrom; }
    PluEntry& PluTo() { return m_pluTo; }
    bool Select(PluEntry& entry) { return entry.Select(m_site.pickPlu); }
    std::size_t GetSort() const { return m_sort; }
    void SetSort(std::size_t index) { m_sort = index < kSortItems.size() ? index : 0; }

    bool Apply();

private:
    const ReportSetupSite& m_site;
    ProdQuery& m_query;
    ReportDates m_dates;
    ScaleChoice m_scales;
    DeptGroupRange m_range;
    PluEntry m_pluFrom;
    PluEntry m_pluTo;
    std::size_t m_sort;
};

// "Total By": one PLU (0), a PLU range (1), a department (2) or a department and group (3); for the
// batch reports (31, 32) a single batch ID or a range of them only.
class PeriodReportForm {
public:
    static constexpr std::uint16_t kDialogNo = kSetupDailyWeekly;
    // The controls each mode enables.
    enum Control : std::uint16_t {
        kFromPlu = 1113, kToPlu = 1114, kSinglePlu = 1115, kSelectFrom = 1227, kSelectTo = 1228,
        kSelectSingle = 1231, kDepartment = 1233, kGroupDepartment = 1234, kGroup = 1235,
        kSinglePluButton = 1236, kPluRangeButton = 1237, kDepartmentButton = 1238, kDeptGroupButton = 1239,
    };
    static constexpr std::uint32_t kHighestPlu = 99999999;

    PeriodReportForm(const ReportSetupSite& site, ProdQuery& query);

    bool IsBatchReport() const { return m_query.reportType == 31 || m_query.reportType == 32; }
    std::string SinglePluCaption() const;
    std::string PluRangeCaption() const;
    bool IsEnabled(Control control) const;

    PeriodSelection GetMode() const { return m_mode; }
    void SetMode(PeriodSelection mode);
    ReportDates& Dates() { return m_dates; }
    ScaleChoice& Scales() { return m_scales; }
    PluEntry& SinglePlu() { return m_singlePlu; }
    PluEntry& PluFrom() { return m_pluFrom; }
    PluEntry& PluTo() { return m_pluTo; }
    bool Select(PluEntry& entry) { return entry.Select(m_site.pickPlu); }

    // 1233: the departments; 1234 and 1235: a department and its groups, without "All Groups".
    FieldChoices Departments() const;
    void ChooseDepartment(std::optional<std::size_t> index);
    FieldChoices GroupDepartments() const;
    void ChooseGroupDepartment(std::optional<std::size_t> index);
    FieldChoices Groups() const;
    void ChooseGroup(std::optional<std::size_t> index);

    bool Apply();

private:
    const ReportSetupSite& m_site;
    ProdQuery& m_query;
    PeriodSelection m_mode;
    ReportDates m_dates;
    ScaleChoice m_scales;
    PluEntry m_singlePlu;
    PluEntry m_pluFrom;
    PluEntry m_pluTo;
    std::uint16_t m_department;
    std::uint16_t m_groupDepartment;
    std::uint16_t m_group;
};

class ScaleReportForm {
public:
    static constexpr std::uint16_t kDialogNo = kSetupProduction;

    ScaleReportForm(const ReportSetupSite& site, ProdQuery& query);

    ReportDates& Dates() { return m_dates; }
    // Its scale may always be chosen: none of the three reports that ask it fixes the scale.
    ScaleChoice& Scales() { return m_scales; }

    bool Apply();

private:
    ProdQuery& m_query;
    ReportDates m_dates;
    ScaleChoice m_scales;
};

class OperatorReportForm {
public:
    static constexpr std::uint16_t kDialogNo = kSetupOperatorProduction;

    OperatorReportForm(const ReportSetupSite& site, ProdQuery& query);

    ReportDates& Dates() { return m_dates; }
    ScaleChoice& Scales() { return m_scales; }
    // 1290: "All Operators" (0), then the operators by name in number order.
    const std::vector<std::string>& Operators() const { return m_operatorNames; }
    std::optional<std::size_t> SelectedOperator() const { return m_operator; }
    void SelectOperator(std::optional<std::size_t> index);

    bool Apply();

private:
    ProdQuery& m_query;
    ReportDates m_dates;
    ScaleChoice m_scales;
    std::vector<std::string> m_operatorNames;
    std::vector<std::uint16_t> m_operatorNos;
    std::optional<std::size_t> m_operator;
};

class DeptGroupReportForm {
public:
    static constexpr std::uint16_t kDialogNo = kSetupDeptGroupProduction;

    DeptGroupReportForm(const ReportSetupSite& site, ProdQuery& query);

    ReportDates& Dates() { return m_dates; }
    ScaleChoice& Scales() { return m_scales; }
    DeptGroupRange& Range() { return m_range; }
    // 1 "Department only" (1238), 0 "Department && Group" (1239).
    int GetContent() const { return m_content; }
    void SetContent(int content) { m_content = content == 1 ? 1 : 0; }

    bool Apply();

private:
    ProdQuery& m_query;
    ReportDates m_dates;
    ScaleChoice m_scales;
    DeptGroupRange m_range;
    int m_content;
};

// What the PLU list report asks: a PLU range and a department and group range.
struct PluListQuery {
    std::uint32_t pluFrom = 1;
    std::uint32_t pluTo = 999999;
    std::uint32_t deptGroupFrom = 0;
    std::uint32_t deptGroupTo = 0xFFFFFFFF;
};

class PluListReportForm {
public:
    PluListReportForm(const ReportSetupSite& site, PluListQuery& query);

    DeptGroupRange& Range() { return m_range; }
    PluEntry& PluFrom() { return m_pluFrom; }
    PluEntry& PluTo() { return m_pluTo; }
    bool Select(PluEntry& entry) { return entry.Select(m_site.pickPlu); }

    bool Apply();

private:
    const ReportSetupSite& m_site;
    PluListQuery& m_query;
    DeptGroupRange m_range;
    PluEntry m_pluFrom;
    PluEntry m_pluTo;
};

}  // namespace varnel
