// The report maker the program hands the document: it makes the report object of a report type
// from the classes registered for it, each with the settings of the moment and the PLU picker. A
// type no class registered for is made by none, so its command stays disabled.
#pragma once

#include "keyboards/NorImageList.h"
#include "reports/ProdQuery.h"
#include "reports/ReportBase.h"
#include "reports/ReportSetupSite.h"

#include <functional>
#include <map>
#include <memory>

namespace varnel {

using ReportFactory = std::function<std::unique_ptr<CReportBase>(ReportContext context)>;

// The report classes by the object that shows their types.
class ReportRegistry {
public:
    void Register(ReportObject object, ReportFactory factory);
    const ReportFactory* Find(ReportObject object) const;

private:
    std::map<ReportObject, ReportFactory> m_factories;
};

// Every report class the program has, registered; the image list only with the images it prints, taken
// as each report is made.
ReportRegistry BuiltReports(std::function<CNorImageList::Images()> images = {});

class ReportMaker final : public IReportMaker {
public:
    // `setupSite`, `querySetup`, `addProductionField` and `listOptions`, when given, reach every report
    // made (ReportContext).
    ReportMaker(ReportRegistry registry, std::function<ReportSettings()> settings, PluPicker pickPlu,
                std::unique_ptr<ReportSetupSite> setupSite = nullptr,
                std::unique_ptr<IProdQuerySetup> querySetup = nullptr,
                std::function<bool(const CLabProp&)> addProductionField = {},
                ListReportOptions* listOptions = nullptr);
    ~ReportMaker() override;

    bool CanMake(ReportObject object) const override { return m_registry.Find(object) != nullptr; }
    std::unique_ptr<IReport> MakeReport(ReportObject object, CVrn3Doc& document) override;

private:
    ReportRegistry m_registry;
    std::function<ReportSettings()> m_settings;
    PluPicker m_pickPlu;
    std::unique_ptr<ReportSetupSite> m_setupSite;
    std::unique_ptr<IProdQuerySetup> m_querySetup;
    std::function<bool(const CLabProp&)> m_addProductionField;
    ListReportOptions* m_listOptions;
};

}  // namespace varnel
