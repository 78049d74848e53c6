// The lists the report setup dialogs read, for tests: departments of scales, department and group
// codes, operators and a PLU picker that answers from a queue.
#pragma once

#include "reports/ReportSetupSite.h"
#include "support/DeptCodes.h"

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace varnel::test {

// Holds the data behind a ReportSetupSite for the setup form tests. Site() captures this object,
// so it must outlive every site and form built from it and must not be moved once Site() is
// called.
struct ReportSetupLists {
    ReportSetupLists()
    {
        // Departments 1 and 4 have two groups each and 5 has none. The setup tests' list texts and
        // indices depend on exactly these codes.
        deptCodes.Add(MakeDeptCode(1, "Meat", {{1, "Beef"}, {2, "Lamb"}}));
        deptCodes.Add(MakeDeptCode(4, "Deli", {{3, "Cheese"}, {7, "Salads"}}));
        deptCodes.Add(MakeDeptCode(5, "Bakery", {}));
    }

    // Adds a department of scales holding the scales.
    void AddScaleDepartment(std::uint16_t id, const std::vector<std::uint16_t>& scales)
    {
        auto department = std::make_unique<CMasterScale>();
        department->m_id = id;
        department->m_name = "Department " + std::to_string(id);
        // Each scale of the department goes in as a CScaleDef carrying its scale number, in the
        // order given.
        for (const std::uint16_t scale : scales) department->m_scales.push_back(std::make_unique<CScaleDef>(1, scale));
        departments.Add(std::move(department));
    }
    void AddOperator(std::uint16_t id, const std::string& name)
    {
        auto entry = std::make_unique<COperator>();
        entry->m_id = id;
        entry->m_name = name;
        operators.SetOperator(std::move(entry));
    }

    ReportSetupSite Site()
    {
        return {departments,
                [](std::uint16_t scaleNo) {
                    // Scale 0 and scale 32767 get fixed names, which the forms show as the first
                    // and last scale entries.
                    if (scaleNo == 0) return std::string("All Scales");
                    if (scaleNo == 32767) return std::string("User Adjustment");
                    return "Scale " + std::to_string(scaleNo);
                },
                deptCodes,
                {},
                operators,
                [this](std::uint32_t current) {
                    // Every call is recorded with the value the picker was opened on, even when
                    // the queue is empty.
                    pickedOn.push_back(current);
                    // An empty queue answers as a cancelled pick.
                    if (picks.empty()) return std::optional<std::uint32_t>();
                    const std::optional<std::uint32_t> pick = picks.front();
                    picks.pop_front();
                    return pick;
                },
                CodePage::Western};
    }

    CMasterScaleList departments;
    CDeptCodeList deptCodes;
    COperatorList operators;
    // Answers are used front first. A nullopt entry stands for a cancelled pick.
    std::deque<std::optional<std::uint32_t>> picks;
    std::vector<std::uint32_t> pickedOn;
};

}  // namespace varnel::test
