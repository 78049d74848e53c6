/*
 * Implements the database import definition as a scheduler operation. Serialize stores and loads
 * its fields in one fixed order through Exchange. Execute runs the import unattended with the
 * frame's current price zone, and Edit runs the settings form and copies its result back only
 * after OK. Print formats the definition for the setup list, and the free functions register and
 * fetch the frame's list of these definitions.
 */
#include "tools/DbImport.h"

#include "app/MainFrame.h"
#include "tools/ArchiveExchange.h"
#include "tools/DbImportSettingsForm.h"
#include "tools/DefinitionReport.h"
#include "tools/SchedOpSite.h"

#include <array>

namespace varnel {

VARNEL_IMPLEMENT_SERIAL(CDbImport, 1)

namespace {

// These words follow the six switches in the archive.
constexpr std::size_t kReservedWords = 8;

}  // namespace

void CDbImport::Serialize(CArchive& ar)
{
    Exchange(ar, m_name);
    Exchange(ar, m_connect);
    Exchange(ar, m_mdbFile);
    // The order of this list is the archive order, and changing it would misread every stored
    // setup file.
    for (std::uint16_t* word : {&m_useOdbc, &m_sendToScales, &m_importCoupons, &m_importExtraMessages, &m_importPlus,
                                &m_importPriceChanges})
        Exchange(ar, *word);
    for (std::size_t i = 0; i < kReservedWords; ++i) {
        // It starts at 0 so that storing writes zeros; when loading, the value read overwrites it
        // and is discarded.
        std::uint16_t reserved = 0;
        Exchange(ar, reserved);
    }
}

MessageId CDbImport::Execute(CVrn3Doc& document)
{
    DbImportContext context;
    // Without an operation site the context has no zone, and the run falls back on the general
    // setup's local zone.
    if (const SchedOpSite* site = GetSchedOpSite()) context.currentPriceZone = site->frame.GetCurrentPriceZone();
    return Import(document, false, context);
}

bool CDbImport::Edit()
{
    const SchedOpSite* site = GetSchedOpSite();
    // With no site, or no way to run the dialog, there is nothing to edit, and the result is
    // reported as unchanged.
    if (site == nullptr || !site->runDbImportSettings) return false;
    DbImportSettingsForm form(*this, false, MakeDbImportSettingsSite(site->frame));
    // A cancelled form leaves this definition as it was.
    if (!site->runDbImportSettings(form)) return false;
    CopyFrom(form.GetResult());
    return true;
}

std::string CDbImport::GetDescription() const { return std::string(GetMessageText(kDescription)) + ": " + m_name; }

void CDbImport::CopyFrom(const CDbImport& other)
{
    m_name = other.m_name;
    m_connect = other.m_connect;
    m_mdbFile = other.m_mdbFile;
    m_useOdbc = other.m_useOdbc;
    m_sendToScales = other.m_sendToScales;
    m_importCoupons = other.m_importCoupons;
    m_importExtraMessages = other.m_importExtraMessages;
    m_importPlus = other.m_importPlus;
    m_importPriceChanges = other.m_importPriceChanges;
}

void CDbImport::Print(std::string& out) const
{
    out += "  Name                                : " + m_name + "\r\n";
    // Only the source in use is listed: the connect string when ODBC is on, otherwise the database
    // file.
    if (m_useOdbc != 0)
        out += "  Connection string                   : " + m_connect + "\r\n";
    else
        out += "  MDB file                            : " + m_mdbFile + "\r\n";
    PrintYesNo(out, "  Send to scales?                     : ", m_sendToScales != 0);
    PrintYesNo(out, "  Import PLUs?                        : ", m_importPlus != 0);
    PrintYesNo(out, "  Import price changes?               : ", m_importPriceChanges != 0);
    PrintYesNo(out, "  Import extra messages?              : ", m_importExtraMessages != 0);
    PrintYesNo(out, "  Import coupons?                     : ", m_importCoupons != 0);
    out += "\r\n";
}

DbImportSettingsForm::Site MakeDbImportSettingsSite(const CMainFrame& frame)
{
    return {frame, frame.GetTextRules().chars, nullptr};
}

void RegisterDbImportList(CMainFrame& frame) { frame.SetDbImportList(std::make_unique<CDbImportList>()); }

// A reference dynamic_cast throws std::bad_cast when the frame holds a list of another type.
CDbImportList& DbImportsOf(CMainFrame& frame) { return dynamic_cast<CDbImportList&>(frame.DbImports()); }

}  // namespace varnel
