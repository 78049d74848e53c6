// The production export of a text export definition: the data type picks the production exporter,
// the definition's settings become its switches.
#include "app/AppMessages.h"
#include "tools/TextExport.h"

#include "app/MainFrame.h"
#include "reports/ProdExport.h"
#include "tools/SchedOpSite.h"

#include <optional>

namespace varnel {
namespace {

std::optional<ProdExportTable> ExporterOf(std::uint16_t dataType)
{
    switch (dataType) {
    case 18: return ProdExportTable::Plu;
    case 19: return ProdExportTable::Operator;
    case 20: return ProdExportTable::Hourly;
    case 39: return ProdExportTable::Batch;
    case 50: return ProdExportTable::Rewrap;
    case 51: return ProdExportTable::NextDay;
    default: return std::nullopt;
    }
}

}  // namespace

MessageId CTextExport::ExportProductionData(CVrn3Doc& document, bool interactive)
{
    const std::optional<ProdExportTable> table = ExporterOf(m_dataType);
    if (!table) return kMsgProdFileError;
    // The scale names are the links' the program runs.
    const SchedOpSite* site = GetSchedOpSite();
    if (site == nullptr) return kNotRun;

    const std::optional<std::string> path = ChooseFile(interactive);
    if (!path) return interactive ? 0 : kMsgFileOpenError;

    const bool pluType = *table != ProdExportTable::Operator && *table != ProdExportTable::Hourly;
    ProdExportOptions options;
    options.delimiter = m_format;
    options.header = m_outputHeaders != 0;
    options.perScale = pluType && m_eachScale != 0;
    options.barCode = pluType && m_usePosCode != 0;
    options.scaleNames = m_scaleNames != 0;
    const SchedOpBusy busy(site);
    return ExportProduction(document, *table, *path, options, ProdExportSiteOf(document, site->frame.Links()));
}

}  // namespace varnel
