/*
 * Supplies what reports share: preparation, PLU number text and columns, heading and column-line
 * drawing, the choice of department codes, and the From/To PLU picker. LayoutPluColumns fills
 * m_columns, which DrawPluHeadings and DrawColumnLines read, so the layout must come before either
 * draw.
 */
#include "reports/ReportBase.h"

#include "app/Vrn3Doc.h"
#include "reports/ReportFormat.h"
#include "reports/ReportMessages.h"
#include "reports/ReportSetupSite.h"
#include "settings/DeptGroupTree.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace varnel {
namespace {

}  // namespace

// m_rowHeight is declared before m_context, so the font size is read from the parameter before the
// parameter is moved into the member.
CReportBase::CReportBase(ReportContext context)
    : m_rowHeight(ReportRowHeight(context.settings.fontSize)), m_context(std::move(context))
{
}

CReportBase::~CReportBase() = default;

bool CReportBase::Init(std::uint32_t type)
{
    // The base never fails: it stores the type, loads the data and answers true.
    m_reportType = type;
    LoadData();
    return true;
}

std::uint16_t CReportBase::PluDigitCount() const
{
    return GetPluDigitCount(m_context.settings.maxPluNo);
}

std::string CReportBase::PluNumberText(std::uint32_t pluNo) const
{
    const std::uint16_t digits = PluDigitCount();
    // For example, 6 digits turn 42 into 000042, while 3 digits lie outside 4 to 7 and give
    // 00000042.
    const std::size_t width = digits >= 4 && digits <= 7 ? digits : 8;
    std::string text = std::to_string(pluNo);
    if (text.size() < width) text.insert(0, width - text.size(), '0');
    return text;
}

void CReportBase::LayoutPluColumns(IReportCanvas& canvas, int digitWidth, const ReportRect& body,
                                   int descriptionWidth)
{
    const int pluLabel = canvas.TextWidth(GetMessageText(kMsgPluNoLabel)) + 80;
    m_columns.clear();
    // For example, a title 1000 twips wide plus 80 beats 6 digits of 120 twips ((6 + 1) × 120 =
    // 840), so the number column ends at left + 1080.
    m_columns.push_back(body.left + std::max(pluLabel, (PluDigitCount() + 1) * digitWidth));
    // The description edge never lies left of the number edge, even in a body too narrow for it.
    m_columns.push_back(std::max(m_columns.back(), std::min(m_columns.back() + descriptionWidth, body.right)));
}

void CReportBase::DrawPluHeadings(IReportCanvas& canvas, const ReportRect& body) const
{
    DrawRect(canvas, body.left, body.top, body.right, body.bottom);
    const int top = body.top - 20;
    const int bottom = top - m_rowHeight;
    canvas.DrawText({body.left + 20, top, m_columns[0], bottom}, GetMessageText(kMsgPluNoLabel), TextAlign::Left);
    canvas.DrawText({m_columns[0] + 20, top, m_columns[1], bottom}, GetMessageText(kMsgDescriptionLabel),
                    TextAlign::Left);
}

void CReportBase::DrawColumnLines(IReportCanvas& canvas, const ReportRect& body, std::size_t page, int pageBottom) const
{
    // Only the last page stops the lines at m_lastPageBottom.
    const int lineBottom = page + 1 == m_pageCount ? m_lastPageBottom : pageBottom;
    canvas.DrawLine(body.left, body.top, body.left, lineBottom);
    for (std::size_t i = 0; i < m_columnCount; ++i) canvas.DrawLine(m_columns[i], body.top, m_columns[i], lineBottom);
}

const CDeptCodeList& CReportBase::ChooseDeptCodes(CDeptCodeList& own) const
{
    const ReportSetupSite* site = m_context.setupSite;
    if (site != nullptr && !m_context.settings.deptListFromPlus && site->deptCodes.GetCount() > 0)
        return site->deptCodes;
    // Here the reference returned is to `own`, so the caller's list must outlive its use.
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
    // No picker, a cancelled pick or the same PLU leaves the range as it was. For example, with
    // 100 to 200, choosing 300 for From sets 200 to 200.
    if (!chosen || *chosen == current) return false;
    // A bound never passes the other one.
    if (bound == Bound::From)
        SetRange(std::min(*chosen, to), to);
    else
        SetRange(from, std::max(*chosen, from));
    return true;
}

}  // namespace varnel
