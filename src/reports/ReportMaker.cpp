/*
 * Keeps a map from report object to factory and makes reports through it. BuiltReports fills a
 * registry with the report classes, adding the image list only when an image source is given.
 * ReportMaker then owns that registry together with the setup site and the query setup. Each
 * MakeReport looks up the factory and calls it with a fresh ReportContext. CanMake uses the same
 * lookup, so a type it refuses always gets null from MakeReport.
 */
#include "reports/ReportMaker.h"

#include "reports/BatchTotalsReport.h"
#include "reports/DeptGroupProdReport.h"
#include "reports/HourlyTotalsReport.h"
#include "reports/ImageListReport.h"
#include "reports/MsgListReport.h"
#include "reports/OperatorTotalsReport.h"
#include "reports/PeriodTotalsReport.h"
#include "reports/PluListReport.h"
#include "reports/PluProdReport.h"
#include "reports/ScaleTotalsReport.h"

#include <utility>

namespace varnel {

void ReportRegistry::Register(ReportObject object, ReportFactory factory)
{
    // Registering an object twice replaces its factory, so the last registration wins.
    m_factories[object] = std::move(factory);
}

const ReportFactory* ReportRegistry::Find(ReportObject object) const
{
    const auto found = m_factories.find(object);
    // The pointer points into the map, so it is valid only while the registry lives.
    return found != m_factories.end() ? &found->second : nullptr;
}

ReportRegistry BuiltReports(std::function<CNorImageList::Images()> images)
{
    // The report classes register here as they are built.
    ReportRegistry registry;
    registry.Register(ReportObject::PluList,
                      [](ReportContext context) { return std::make_unique<CPluListReport>(std::move(context)); });
    registry.Register(ReportObject::PluProduction,
                      [](ReportContext context) { return std::make_unique<CPluProdReport>(std::move(context)); });
    registry.Register(ReportObject::DeptGroupProduction,
                      [](ReportContext context) { return std::make_unique<CDeptGroupProdReport>(std::move(context)); });
    registry.Register(ReportObject::MessageList,
                      [](ReportContext context) { return std::make_unique<CMsgListReport>(std::move(context)); });
    registry.Register(ReportObject::ScaleTotals,
                      [](ReportContext context) { return std::make_unique<CScaleTotalsReport>(std::move(context)); });
    registry.Register(ReportObject::PeriodTotals,
                      [](ReportContext context) { return std::make_unique<CPeriodTotalsReport>(std::move(context)); });
    registry.Register(ReportObject::BatchTotals,
                      [](ReportContext context) { return std::make_unique<CBatchTotalsReport>(std::move(context)); });
    registry.Register(ReportObject::HourlyTotals,
                      [](ReportContext context) { return std::make_unique<CHourlyTotalsReport>(std::move(context)); });
    registry.Register(ReportObject::OperatorTotals, [](ReportContext context) {
        return std::make_unique<COperatorTotalsReport>(std::move(context));
    });
    // Without an image source the image list stays unregistered, so its command stays disabled.
    // The source is called on every make, so each report gets the images of that moment.
    if (images) {
        registry.Register(ReportObject::ImageList, [images = std::move(images)](ReportContext context) {
            return std::make_unique<CImageListReport>(std::move(context), images());
        });
    }
    return registry;
}

ReportMaker::ReportMaker(ReportRegistry registry, std::function<ReportSettings()> settings, PluPicker pickPlu,
                         std::unique_ptr<ReportSetupSite> setupSite, std::unique_ptr<IProdQuerySetup> querySetup,
                         std::function<bool(const CLabProp&)> addProductionField,
                         ListReportOptions* listOptions)
    : m_registry(std::move(registry)),
      m_settings(std::move(settings)),
      m_pickPlu(std::move(pickPlu)),
      m_setupSite(std::move(setupSite)),
      m_querySetup(std::move(querySetup)),
      m_addProductionField(std::move(addProductionField)),
      m_listOptions(listOptions)
{
}

ReportMaker::~ReportMaker() = default;

std::unique_ptr<IReport> ReportMaker::MakeReport(ReportObject object, CVrn3Doc& document)
{
    const ReportFactory* factory = m_registry.Find(object);
    // An object with no registered factory gives null, matching what CanMake reports.
    if (factory == nullptr) return nullptr;
    // Settings are read anew for each report and are called unchecked, so the maker needs them
    // set. The setup site and the query setup stay owned by the maker; the report gets only their
    // addresses, which are null when they were not given.
    return (*factory)(ReportContext{document, m_settings(), m_pickPlu, m_setupSite.get(), m_querySetup.get(),
                                    m_addProductionField, m_listOptions});
}

}  // namespace varnel
