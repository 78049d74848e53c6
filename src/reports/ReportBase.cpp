#include "reports/ReportBase.h"

#include "app/Vrn3Doc.h"
#include "reports/ReportFormat.h"
#include "reports/ReportSetupSite.h"
#include "settings/DeptGroupTree.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace varnel {

CReportBase::CReportBase(ReportContext context)
    : m_rowHeight(ReportRowHeight(context.settings.fontSize)), m_context(std::move(context))
{
}

CReportBase::~CReportBase() = default;

bool CReportBase::Init(std::uint32_t type)
{
    m_reportType = type;
    LoadData();
    return true;
}

std::uint16_t CReportBase::PluDigitCount() const
{
    return GetPluDigitCount(m_context.settings.maxPluNo);
}

const CDeptCodeList& CReportBase::ChooseDeptCodes(CDeptCodeList& own) const
{
    const ReportSetupSite* site = m_context.setupSite;
    if (site != nullptr && !m_context.settings.deptListFromPlus && site->deptCodes.GetCount() > 0)
        return site->deptCodes;
    own.RemoveAll();
    if (const CPluDefTb* plus = m_context.document.GetPluTable()) {
        std::vector<std::unique_ptr<CDeptCode>> tree;
        BuildDeptGroupTree(*plus, tree);
        for (std::unique_ptr<CDeptCode>& code : tree) own.Add(std::move(code));
    }
    return own;
}

bool CReportBase::SelectBound(Bound bound)
{
    std::uint32_t from = 0;
    std::uint32_t to = 0;
    GetRange(from, to);
    const std::uint32_t current = bound == Bound::From ? from : to;
    if (!m_context.pickPlu) return false;
    const std::optional<std::uint32_t> chosen = m_context.pickPlu(current);
    if (!chosen || *chosen == current) return false;
    // A bound never passes the other one.
    if (bound == Bound::From)
        SetRange(std::min(*chosen, to), to);
    else
        SetRange(from, std::max(*chosen, from));
    return true;
}

}  // namespace varnel
