// The report setup dialogs on screen: dialog 179, 181, 199, 200 or 255 over a production query and
// 337 over the PLU list's, modal over the parent window.
#pragma once

#include "reports/ProdQuery.h"
#include "reports/ReportSetupSite.h"

#include <QPointer>
#include <QWidget>

namespace varnel {

class QtReportSetup final : public IProdQuerySetup {
public:
    QtReportSetup(const ReportSetupSite& site, QWidget* parent) : m_site(site), m_parent(parent) {}

    // A number of no setup dialog runs none: the query is cancelled.
    bool Run(std::uint16_t dialogNo, ProdQuery& query) override;
    bool RunPluList(const CDeptCodeList& departments, PluListQuery& query) override;

private:
    const ReportSetupSite& m_site;
    QPointer<QWidget> m_parent;
};

}  // namespace varnel
