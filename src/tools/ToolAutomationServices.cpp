/*
 * Runs imports and exports for the automation interface. A run either takes a named definition
 * from the frame's lists or builds one from a script's numbers, and always runs a copy with the
 * given file and no run-time file prompt. The import calls fill m_importFailure and
 * m_importStamped for the script to read after the call returns. Formats 50 and 51 go directly to
 * CTextImpProg instead of a definition.
 */
#include "tools/ToolAutomationServices.h"

#include "app/AppMessages.h"
#include "app/BatchFileList.h"
#include "app/MainFrame.h"
#include "app/Vrn3Doc.h"
#include "comms/filelink/FileLinkMessages.h"
#include "tools/SchedOps.h"
#include "tools/ScheduleList.h"
#include "tools/TextDefinitionLists.h"
#include "tools/TextImpFS.h"
#include "tools/TextImpProg.h"
#include "tools/ToolMessages.h"

namespace varnel {
namespace {

// The only two format numbers ImportHostFile accepts. 50 selects ImportHostFile and 51 selects
// ImportPriceFile.
constexpr int kNumberedRecordFormat = 50;
constexpr int kPriceFileFormat = 51;

// The definition run on `file` as a copy (the file is never asked for). `failure` gets the run's
// result stamp where it made one (`stamped`), else its failure text. A run that refused records is
// a failure here (61290), though it imported the rest: a script has no other way to learn of them.
MessageId RunImportOnFile(CMainFrame& frame, CVrn3Doc& document, const CTextImport& definition,
                          const std::string& file, bool showErrors, std::string& failure, bool& stamped)
{
    // Running a copy leaves the listed definition's file name and run-time choice untouched.
    CTextImport run;
    run.CopyFrom(definition);
    run.m_fileName = file;
    run.m_selectAtRunTime = 0;
    MessageId result = run.Import(document, showErrors, MakeTextImportContext(frame));
    stamped = !run.GetResultStamp().empty();
    // A result stamp takes precedence over the failure text.
    failure = stamped ? run.GetResultStamp() : run.GetFailureText();
    // Only a successful run becomes kMsgRecordsRefused; an existing failure result is returned as
    // it was.
    if (result == 0 && run.HasRefusedRecords()) {
        result = kMsgRecordsRefused;
        failure = GetMessageText(result);
    }
    return result;
}

// Whether the numbers name a format, an operation and a description layout that imports know.
bool IsKnownImport(const TextImportRun& run)
{
    // Only upper bounds are checked. descFormat 0 or 1 matches the two description formats the
    // settings form lists.
    return run.format <= CTextImport::FreshOwl && run.operation <= CTextImport::Deletions && run.descFormat <= 1;
}

// Whether the numbers name a format and a description layout that exports know.
bool IsKnownExport(const TextExportRun& run) { return run.format <= CTextExport::SeAsia && run.descFormat <= 1; }

}  // namespace

MessageId RunExportOnFile(CVrn3Doc& document, const CTextExport& definition, const std::string& file)
{
    CTextExport run;
    run.CopyFrom(definition);
    run.m_filePath = file;
    run.m_selectAtRunTime = 0;
    return run.Execute(document);
}

TextImportContext MakeTextImportContext(CMainFrame& frame)
{
    TextImportContext context;
    context.eventLog = &frame.EventLog();
    context.links = &frame.Links();
    context.departments = &frame.DeptCodes();
    context.keyboards = &frame.Keyboards();
    // The context points into the frame and captures it by reference, so it must not outlive the
    // frame. The price zone, by contrast, is copied when the context is made.
    context.keepKeyboards = [&frame] { return frame.SaveSiteSetup(frame.GetSiteSetupPath()); };
    context.currentPriceZone = frame.GetCurrentPriceZone();
    context.clock = &frame.Clock();
    return context;
}

MessageId ToolAutomationServices::ImportHostFile(int format, const std::string& file)
{
    m_importFailure.clear();
    m_importStamped = false;
    auto* document = dynamic_cast<CVrn3Doc*>(m_frame.GetDocument());
    if (document == nullptr) return kMsgNoDatabaseOpen;
    // The format is checked only after a document is found, so with no database open any format
    // gets kMsgNoDatabaseOpen.
    if (format != kNumberedRecordFormat && format != kPriceFileFormat) return kMsgInvalidParameter;
    CTextImpProg importer;
    const MessageId result = format == kNumberedRecordFormat ? importer.ImportHostFile(*document, file, false)
                                                             : importer.ImportPriceFile(*document, file, false);
    m_importFailure = importer.GetHostFailureText();
    return result;
}

MessageId ToolAutomationServices::AddRecords(CVrn3Doc& document, int tableType, const std::string& titles,
                                             const std::string& data, bool showErrors,
                                             std::vector<std::uint32_t>& failedPlus)
{
    CTextImpFS importer;
    // Unlike the other imports, this call leaves m_importFailure and m_importStamped as they were.
    const MessageId result = importer.AddRecords(document, tableType, titles, data, showErrors);
    failedPlus = importer.GetFailedNumbers();
    return result;
}

bool ToolAutomationServices::HasImportDefinition(const std::string& name) const
{
    return TextImportsOf(m_frame).FindByName(name) != nullptr;
}

MessageId ToolAutomationServices::RunImportDefinition(CVrn3Doc& document, const std::string& name,
                                                      const std::string& file, bool showErrors)
{
    const CTextImport* definition = TextImportsOf(m_frame).FindByName(name);
    m_importFailure.clear();
    // An unknown name returns kMsgInvalidParameter with the failure text already cleared.
    return definition != nullptr
               ? RunImportOnFile(m_frame, document, *definition, file, showErrors, m_importFailure, m_importStamped)
               : kMsgInvalidParameter;
}

MessageId ToolAutomationServices::RunImport(CVrn3Doc& document, const TextImportRun& run, bool showErrors)
{
    if (!IsKnownImport(run)) {
        m_importFailure.clear();
        m_importStamped = false;
        return kMsgInvalidParameter;
    }
    // Settings the run does not carry, such as the name and replaceBlankLines, keep CTextImport's
    // defaults.
    CTextImport definition;
    definition.m_format = run.format;
    definition.m_operation = run.operation;
    definition.m_fileType = run.fileType;
    definition.m_descFormat = run.descFormat;
    definition.m_sendToScales = run.send ? 1 : 0;
    definition.m_includesPriceZone = run.includesPriceZone ? 1 : 0;
    definition.m_usePosCode = run.usePosCode ? 1 : 0;
    definition.m_autoAssignByDept = run.autoAssignByDepartment ? 1 : 0;
    return RunImportOnFile(m_frame, document, definition, run.file, showErrors, m_importFailure, m_importStamped);
}

bool ToolAutomationServices::HasExportDefinition(const std::string& name) const
{
    return TextExportsOf(m_frame).FindByName(name) != nullptr;
}

MessageId ToolAutomationServices::RunExportDefinition(CVrn3Doc& document, const std::string& name,
                                                      const std::string& file, bool /*showErrors*/)
{
    const CTextExport* definition = TextExportsOf(m_frame).FindByName(name);
    return definition != nullptr ? RunExportOnFile(document, *definition, file) : kMsgInvalidParameter;
}

bool ToolAutomationServices::RunScheduleItem(CVrn3Doc& document, const std::string& name)
{
    return ScheduleOf(m_frame).RunItemByName(document, name);
}

bool ToolAutomationServices::RunDueScheduleItems(CVrn3Doc& document) { return ScheduleOf(m_frame).RunDueItems(document); }

MessageId ToolAutomationServices::LoadProduction(CVrn3Doc& document) { return CLoadProd().Execute(document); }

MessageId ToolAutomationServices::LoadBatch(CVrn3Doc& document, const std::string& file, bool send)
{
    CLoadBatch load;
    load.m_path = file;
    load.m_send = send ? 1 : 0;
    return load.Load(document, kMsgBatchNothingToLoad);
}

MessageId ToolAutomationServices::RunExport(CVrn3Doc& document, const TextExportRun& run, bool /*showErrors*/)
{
    // Export runs never touch m_importFailure, and the showErrors flag is ignored.
    if (!IsKnownExport(run)) return kMsgInvalidParameter;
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
