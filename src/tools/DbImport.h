// CDbImport: a database import definition: which database (a data source's connect string or a
// database file) and which of four kinds of data (PLUs, price changes, extra messages, coupons) are
// taken into the open PLU database, and whether they are sent. It is the scheduler's operation 4;
// until the import that reads such a source is built, a run fails with 61246.
//
// Archive form inside the general setup file: name, connect string, database file (counted
// strings); use data source, send to scales, coupons, extra messages, PLUs, price changes (u16
// each); eight reserved u16 words, written 0 and skipped when read.
#pragma once

#include "tools/DefinitionList.h"
#include "tools/SchedOp.h"

#include <cstdint>
#include <string>

namespace varnel {

class CMainFrame;

class CDbImport final : public CSchedOp {
    VARNEL_DECLARE_SERIAL(CDbImport)
public:
    static constexpr int kOpType = 4;
    static constexpr MessageId kDescription = 16431;  // "DB Import"

    void Serialize(CArchive& ar) override;
    MessageId Execute(CVrn3Doc& document) override;
    int GetOpType() const override { return kOpType; }
    // "DB Import: " and the name.
    std::string GetDescription() const override;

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
