#include "tools/ToolAutomationServices.h"

#include "tools/TextDefinitionLists.h"

namespace varnel {

MessageId RunExportOnFile(CVrn3Doc& document, const CTextExport& definition, const std::string& file)
{
    CTextExport run;
    run.CopyFrom(definition);
    run.m_filePath = file;
    run.m_selectAtRunTime = 0;
    return run.Execute(document);
}

bool ToolAutomationServices::HasExportDefinition(const std::string& name) const
{
    return TextExportsOf(m_frame).FindByName(name) != nullptr;
}

MessageId ToolAutomationServices::RunExportDefinition(CVrn3Doc& document, const std::string& name,
                                                      const std::string& file, bool /*showErrors*/)
{
    const CTextExport* definition = TextExportsOf(m_frame).FindByName(name);
    return definition != nullptr ? RunExportOnFile(document, *definition, file)
                                 : UnbuiltAutomationServices::kNotAvailable;
}

MessageId ToolAutomationServices::RunExport(CVrn3Doc& document, const TextExportRun& run, bool /*showErrors*/)
{
    CTextExport definition;
    definition.m_format = run.format;
    definition.m_dataType = run.fileType;
    definition.m_outputHeaders = run.headers ? 1 : 0;
    definition.m_descFormat = run.descFormat;
    definition.m_includePriceZone = run.priceZoneSelection ? 1 : 0;
    definition.m_priceZone = run.priceZone;
    definition.m_eachScale = run.perScale ? 1 : 0;
    definition.m_usePosCode = run.furtherFlag ? 1 : 0;
    definition.m_scaleNames = run.scaleNames ? 1 : 0;
    return RunExportOnFile(document, definition, run.file);
}

}  // namespace varnel
