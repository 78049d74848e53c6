/*
 * Stores and loads a text import definition, runs it for the scheduler, and writes its name and
 * its block of the setup list. Serialize puts the version and the POS-code word first, except in
 * the oldest setup format, and gates the two newest words on that version. Execute runs the import
 * unattended and uses the scheduler site's context when there is one.
 */
#include "tools/TextImport.h"

#include "platform/Archive.h"
#include "settings/SetupFormat.h"
#include "tools/ArchiveExchange.h"
#include "tools/DefinitionReport.h"
#include "tools/SchedOpSite.h"
#include "tools/ToolAutomationServices.h"

namespace varnel {

VARNEL_IMPLEMENT_SERIAL(CTextImport, 1)

namespace {

constexpr std::uint16_t kFirstVersion = 100;

}  // namespace

void CTextImport::Serialize(CArchive& ar)
{
    std::uint16_t version = kVersion;
    // The oldest setup format stores no version, so `version` keeps kVersion and both later words
    // are exchanged.
    if (!IsOldestSetupFormat(ar)) {
        Exchange(ar, version);
        Exchange(ar, m_usePosCode);
        // A loaded version below 100 or above 102 fails the archive before the name and settings
        // are read.
        if (ar.IsLoading() && (version < kFirstVersion || version > kVersion)) {
            ar.Fail(Errc::Corrupt, "text import definition of unknown version " + std::to_string(version));
            return;
        }
    }
    Exchange(ar, m_name);
    Exchange(ar, m_fileName);
    for (std::uint16_t* word : {&m_format, &m_operation, &m_selectAtRunTime, &m_fileType, &m_descFormat,
                                &m_sendToScales, &m_includesPriceZone})
        Exchange(ar, *word);
    // Version 100 archives lack this word, so loading one clears it. When saving, `version` is
    // kVersion, so both words are always written.
    if (version > 100) Exchange(ar, m_autoAssignByDept);
    else m_autoAssignByDept = 0;
    if (version > 101) Exchange(ar, m_replaceBlankLines);
    else m_replaceBlankLines = 0;
}

MessageId CTextImport::Execute(CVrn3Doc& document)
{
    // With a scheduler site installed, the run gets the context built from the site's frame.
    // Otherwise it gets the default empty context.
    if (const SchedOpSite* site = GetSchedOpSite()) return Import(document, false, MakeTextImportContext(site->frame));
    return Import(document, false);
}

std::string CTextImport::GetDescription() const
{
    return std::string(GetMessageText(kDescription)) + ": " + FileTitleOf(m_fileName);
}

void CTextImport::Print(std::string& out) const
{
    static constexpr const char* kOperationNames[] = {"Additions", "Updates", "Deletions"};
    PrintDefinitionHead(out, {m_name, m_selectAtRunTime != 0, m_fileName, m_fileType, m_format});
    // An operation word out of range, such as 3 from a damaged archive, prints no operation line
    // instead of indexing past the names.
    if (m_operation < std::size(kOperationNames)) {
        out += "  Operation                           : ";
        out += kOperationNames[m_operation];
        out += "\r\n";
    }
    PrintDescFormat(out, m_descFormat);
    PrintYesNo(out, "  Send to scales?                     : ", m_sendToScales != 0);
    PrintYesNo(out, "  Include price zone?                 : ", m_includesPriceZone != 0);
    PrintYesNo(out, "  Use POS code?                       : ", m_usePosCode != 0);
    PrintYesNo(out, "  Auto-assign PLU No. by department?  : ", m_autoAssignByDept != 0);
    PrintYesNo(out,
               "  Replace blank import desc. text lines with old"
               "  line from PLU data (line-by-line updates only)?  : ",
               m_replaceBlankLines != 0);
    out += "\r\n";
}

}  // namespace varnel
