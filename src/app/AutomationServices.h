// What the automation interface runs of the import, export, scheduler, sale and production
// subsystems: each operation answers 0 or the message number of its failure, as those subsystems'
// own classes do. The program serves the interface with UnbuiltAutomationServices until they exist;
// each subsystem then fills its operations here.
#pragma once

#include "app/AppMessages.h"
#include "platform/Messages.h"

#include <cstdint>
#include <string>
#include <vector>

namespace varnel {

class CVrn3Doc;

// A text import definition made for one run: the file is never asked for.
struct TextImportRun {
    std::string file;
    std::uint16_t format = 0;
    std::uint16_t operation = 0;
    std::uint16_t fileType = 2;
    std::uint16_t descFormat = 0;
    bool send = false;
    bool includesPriceZone = false;
    bool usePosCode = false;
    bool autoAssignByDepartment = false;
};

// A text export definition made for one run: the file is never asked for.
struct TextExportRun {
    std::string file;
    std::uint16_t format = 0;
    std::uint16_t fileType = 2;
    bool headers = false;
    std::uint16_t descFormat = 0;
    bool priceZoneSelection = false;
    std::uint16_t priceZone = 0;
    bool perScale = false;
    bool furtherFlag = false;
    bool scaleNames = false;
};

class IAutomationServices {
public:
    virtual ~IAutomationServices() = default;

    // Schedule items: the enabled item of the name, now; every item that is due. False when one failed.
    virtual bool RunScheduleItem(CVrn3Doc& document, const std::string& name) = 0;
    virtual bool RunDueScheduleItems(CVrn3Doc& document) = 0;

    // The user's import and export definitions by name (case-sensitive), run as copies on `file`. An
    // import that refused records and imported the rest answers 61290; a run whose numbers name no
    // format, operation or description layout answers 31510 and runs nothing.
    virtual bool HasImportDefinition(const std::string& name) const = 0;
    virtual MessageId RunImportDefinition(CVrn3Doc& document, const std::string& name, const std::string& file,
                                          bool showErrors) = 0;
    virtual bool HasExportDefinition(const std::string& name) const = 0;
    virtual MessageId RunExportDefinition(CVrn3Doc& document, const std::string& name, const std::string& file,
                                          bool showErrors) = 0;
    virtual MessageId RunImport(CVrn3Doc& document, const TextImportRun& run, bool showErrors) = 0;
    // The last import's failure as its caller is told it, where it says more than its message (the
    // line of a line too long); empty otherwise. Text imports, host files and sales imports set it.
    virtual std::string GetImportFailureText() const { return {}; }
    // Whether that text is the import's own result stamp, which the caller takes as it is in every
    // market.
    virtual bool IsImportFailureStamped() const { return false; }
    virtual MessageId RunExport(CVrn3Doc& document, const TextExportRun& run, bool showErrors) = 0;
    // The host-file imports of formats 50 (numbered records) and 51.
    virtual MessageId ImportHostFile(int format, const std::string& file) = 0;
    // Parses the titled data for table type 2, 4, 8 or 9 and adds the records; `failedPlus` gets the
    // numbers of the lines it did not add.
    virtual MessageId AddRecords(CVrn3Doc& document, int tableType, const std::string& titles,
                                 const std::string& data, bool showErrors, std::vector<std::uint32_t>& failedPlus) = 0;

    // Production totals read from every scale, which are then asked to delete them.
    virtual MessageId LoadProduction(CVrn3Doc& document) = 0;
    // A batch file loaded and, with `send`, sent; 61379 for one with nothing this installation loads.
    virtual MessageId LoadBatch(CVrn3Doc& document, const std::string& file, bool send) = 0;

    // The sale list: a sale's new prices applied and sent, its old prices restored, sales imported;
    // 90935 when the database refused some or all of a sale's prices.
    virtual MessageId StartSale(CVrn3Doc& document, const std::string& sale) = 0;
    virtual MessageId EndSale(CVrn3Doc& document, const std::string& sale) = 0;
    virtual MessageId ImportSales(CVrn3Doc& document, const std::string& file, const std::string& secondFile,
                                  bool showErrors) = 0;

    // The PLUs from..to sent to the other maker's scales.
    virtual MessageId SendToOtherMakersScales(CVrn3Doc& document, std::int32_t from, std::int32_t to,
                                              bool showErrors) = 0;
};

// Until their subsystems are built: no definitions, no schedule items, and every run fails with
// 31510 "Invalid parameter specified"; only the send to the other maker's scales runs.
class UnbuiltAutomationServices final : public IAutomationServices {
public:
    bool RunScheduleItem(CVrn3Doc&, const std::string&) override { return false; }
    bool RunDueScheduleItems(CVrn3Doc&) override { return false; }
    bool HasImportDefinition(const std::string&) const override { return false; }
    MessageId RunImportDefinition(CVrn3Doc&, const std::string&, const std::string&, bool) override
    {
        return kMsgInvalidParameter;
    }
    bool HasExportDefinition(const std::string&) const override { return false; }
    MessageId RunExportDefinition(CVrn3Doc&, const std::string&, const std::string&, bool) override
    {
        return kMsgInvalidParameter;
    }
    MessageId RunImport(CVrn3Doc&, const TextImportRun&, bool) override { return kMsgInvalidParameter; }
    MessageId RunExport(CVrn3Doc&, const TextExportRun&, bool) override { return kMsgInvalidParameter; }
    MessageId ImportHostFile(int, const std::string&) override { return kMsgInvalidParameter; }
    MessageId AddRecords(CVrn3Doc&, int, const std::string&, const std::string&, bool,
                         std::vector<std::uint32_t>&) override
    {
        return kMsgInvalidParameter;
    }
    MessageId LoadProduction(CVrn3Doc&) override { return kMsgInvalidParameter; }
    MessageId LoadBatch(CVrn3Doc&, const std::string&, bool) override { return kMsgInvalidParameter; }
    MessageId StartSale(CVrn3Doc&, const std::string&) override { return kMsgInvalidParameter; }
    MessageId EndSale(CVrn3Doc&, const std::string&) override { return kMsgInvalidParameter; }
    MessageId ImportSales(CVrn3Doc&, const std::string&, const std::string&, bool) override
    {
        return kMsgInvalidParameter;
    }
    // The document writes the send file itself: the PLUs from..to (a negative bound fails with 31510).
    MessageId SendToOtherMakersScales(CVrn3Doc& document, std::int32_t from, std::int32_t to, bool showErrors) override;
};

}  // namespace varnel
