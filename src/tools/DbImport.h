// CDbImport: a database import definition: which database (a data source's connect string or a
// database file) and which of four kinds of data (PLUs, price changes, extra messages, coupons) are
// taken into the open PLU database, and whether they are sent. It is the scheduler's operation 4.
//
// Archive form inside the general setup file: name, connect string, database file (counted
// strings); use data source, send to scales, coupons, extra messages, PLUs, price changes (u16
// each); eight reserved u16 words, written 0 and skipped when read.
#pragma once

#include "tools/DefinitionList.h"
#include "tools/SchedOp.h"

#include <cstdint>
#include <optional>
#include <string>

namespace varnel {

class CMainFrame;
class IDocument;
class IOdbc;

// What a run reads besides the document and the definition. Without a zone the general setup's local
// zone is current.
struct DbImportContext {
    IOdbc* odbc = nullptr;         // the ODBC driver manager; none: the system's
    IDocument* sendTo = nullptr;   // where the changes are sent; none: the document run on
    std::optional<std::uint16_t> currentPriceZone;
};

class CDbImport final : public CSchedOp {
    VARNEL_DECLARE_SERIAL(CDbImport)
public:
    static constexpr int kOpType = 4;
    static constexpr MessageId kDescription = 16431;  // "DB Import"

    static constexpr MessageId kNoData = 61391;

    void Serialize(CArchive& ar) override;
    // Unattended: the import without error boxes, its closing message unseen.
    MessageId Execute(CVrn3Doc& document) override;
    // The short settings dialog, through the operation site.
    bool Edit() override;
    int GetOpType() const override { return kOpType; }
    // "DB Import: " and the name.
    std::string GetDescription() const override;

    // Reads the source and takes its coupons, extra messages, PLUs and price changes (those switched
    // on) into the document's database, then sends what changed when the definition says so, and
    // shows 61391 (nothing read) or 61354. 0, the send's failure when errors are not shown, 61221 for a
    // source that does not open (shown with the source's own words where it has any), or 61246 when
    // the database refused a change (what was stored before stays and is sent).
    MessageId Import(CVrn3Doc& document, bool showErrors, const DbImportContext& context = {});

    // The three texts and six switches of `other`.
    void CopyFrom(const CDbImport& other);
    // The definition's block of the setup list.
    void Print(std::string& out) const;

    std::string m_name;
    std::string m_connect;
    std::string m_mdbFile;
    std::uint16_t m_useOdbc = 1;
    std::uint16_t m_sendToScales = 1;
    std::uint16_t m_importCoupons = 0;
    std::uint16_t m_importExtraMessages = 0;
    std::uint16_t m_importPlus = 1;
    std::uint16_t m_importPriceChanges = 0;
};

class CDbImportList final : public CDefinitionList<CDbImport> {
public:
    std::unique_ptr<CSetupDefinitionList> MakeEmpty() const override { return std::make_unique<CDbImportList>(); }

protected:
    std::string_view Title() const override { return "Database Import Definitions:\r\n"; }
};

// Hands the frame an empty list of this kind; before its first setup load.
void RegisterDbImportList(CMainFrame& frame);
// The frame's list; the registered one (RegisterDbImportList must have run).
CDbImportList& DbImportsOf(CMainFrame& frame);

}  // namespace varnel
