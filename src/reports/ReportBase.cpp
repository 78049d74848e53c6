#include "reports/ReportBase.h"

#include "reports/ReportFormat.h"

#include <algorithm>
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
