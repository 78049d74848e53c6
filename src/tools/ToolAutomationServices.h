// What the automation interface runs of this subsystem: schedule items, the text imports and exports
// by definition and by settings, the host-file imports of formats 50 and 51, the records AddRecords
// adds, the production load, the batch file load and the sales.
#pragma once

#include "app/AutomationServices.h"

namespace varnel {

class CMainFrame;
class CTextExport;
struct TextImportContext;
class SaleWizard;

class ToolAutomationServices final : public IAutomationServices {
public:
    // `frame` holds the definitions (RegisterTextDefinitionLists must have run).
    explicit ToolAutomationServices(CMainFrame& frame) : m_frame(frame) {}
    // The sales that StartSale, EndSale and ImportSales run on; without them those fail as unbuilt.
    void SetSales(SaleWizard* sales) { m_sales = sales; }

    // The frame's schedule (RegisterScheduleList must have run), on the installed site.
    bool RunScheduleItem(CVrn3Doc& document, const std::string& name) override;
    bool RunDueScheduleItems(CVrn3Doc& document) override;
    // A copy of the definition of that name runs on `file`.
    bool HasImportDefinition(const std::string& name) const override;
    MessageId RunImportDefinition(CVrn3Doc& document, const std::string& name, const std::string& file,
                                  bool showErrors) override;
    // A copy of the definition of that name runs on `file`.
    bool HasExportDefinition(const std::string& name) const override;
    MessageId RunExportDefinition(CVrn3Doc& document, const std::string& name, const std::string& file,
                                  bool showErrors) override;
    MessageId RunImport(CVrn3Doc& document, const TextImportRun& run, bool showErrors) override;
    std::string GetImportFailureText() const override { return m_importFailure; }
    bool IsImportFailureStamped() const override { return m_importStamped; }
    MessageId RunExport(CVrn3Doc& document, const TextExportRun& run, bool showErrors) override;
    // Format 50 the numbered-record file, 51 a ".f25" price file (TextImpProg.h), into the document the
    // frame holds; any other format 31510.
    MessageId ImportHostFile(int format, const std::string& file) override;
    // The records of the titled data (TextImpFS.h); `failedPlus` gets the numbers of the lines it did
    // not add, every line when one failed (a line whose number did not read as the complement of its
    // index).
    MessageId AddRecords(CVrn3Doc& document, int tableType, const std::string& titles, const std::string& data,
                         bool showErrors, std::vector<std::uint32_t>& failedPlus) override;
    // The scheduler's operations 1 and 0 run on the installed site (SchedOpSite.h); a batch with nothing
    // this installation loads answers 61379, as Load Batch File tells it.
    MessageId LoadProduction(CVrn3Doc& document) override;
    MessageId LoadBatch(CVrn3Doc& document, const std::string& file, bool send) override;
    MessageId StartSale(CVrn3Doc& document, const std::string& sale) override;
    MessageId EndSale(CVrn3Doc& document, const std::string& sale) override;
    // The second file is not read; a failure's text is the import's (GetImportFailureText).
    MessageId ImportSales(CVrn3Doc& document, const std::string& file, const std::string& secondFile,
                          bool showErrors) override;
    MessageId SendToOtherMakersScales(CVrn3Doc& document, std::int32_t from, std::int32_t to, bool showErrors) override
    {
        return m_unbuilt.SendToOtherMakersScales(document, from, to, showErrors);
    }

private:
    CMainFrame& m_frame;
    UnbuiltAutomationServices m_unbuilt;
    std::string m_importFailure;  // the last import's
    bool m_importStamped = false;  // m_importFailure is the import's result stamp
    SaleWizard* m_sales = nullptr;
};

// The definition run on `file` as a copy, unattended (the file is never asked for).
MessageId RunExportOnFile(CVrn3Doc& document, const CTextExport& definition, const std::string& file);

// What an import reads of the frame: its event log, its links and the current price zone.
TextImportContext MakeTextImportContext(CMainFrame& frame);

}  // namespace varnel
