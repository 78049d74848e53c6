/*
 * Reads and writes a text export definition in the setup archive, chooses between the table and
 * the production export at run time, and writes its block of the setup list. On load, Serialize
 * checks the version read before the name and later fields, so a definition of an unknown version
 * fails the archive.
 */
#include "tools/TextExport.h"

#include "platform/TextFormat.h"
#include "settings/SetupFormat.h"
#include "tools/ArchiveExchange.h"
#include "tools/DefinitionReport.h"

#include <algorithm>
#include <array>

namespace varnel {

VARNEL_IMPLEMENT_SERIAL(CTextExport, 1)

namespace {

constexpr std::uint16_t kFirstVersion = 100;
// Data types that go to the production exporters rather than to a table export.
constexpr std::array<std::uint16_t, 8> kProductionTypes = {18, 19, 20, 39, 50, 51, 62, 63};

}  // namespace

void CTextExport::Serialize(CArchive& ar)
{
    // The oldest format stores no version, so it stays kVersion and every versioned field below is
    // exchanged.
    std::uint16_t version = kVersion;
    if (!IsOldestSetupFormat(ar)) {
        Exchange(ar, version);
        Exchange(ar, m_eachScale);
        Exchange(ar, m_usePosCode);
        // Only loading is checked, and only versions 100 to 103 pass.
        if (ar.IsLoading() && (version < kFirstVersion || version > kVersion)) {
            ar.Fail(Errc::Corrupt, "text export definition of unknown version " + std::to_string(version));
            return;
        }
    }
    Exchange(ar, m_name);
    Exchange(ar, m_filePath);
    Exchange(ar, m_format);
    Exchange(ar, m_selectAtRunTime);
    Exchange(ar, m_dataType);
    Exchange(ar, m_outputHeaders);
    Exchange(ar, m_descFormat);
    Exchange(ar, m_includePriceZone);
    Exchange(ar, m_priceZone);
    // For example, version 101 reads scale names but not the selected fields or field sequence,
    // which keep their defaults.
    if (version > 100) Exchange(ar, m_scaleNames);
    if (version > 101) Exchange(ar, m_selectedFields);
    if (version > 102) Exchange(ar, m_fieldSequence);
}

// Unattended, so a file chosen at run time is not asked for.
MessageId CTextExport::Execute(CVrn3Doc& document) { return Run(document, false); }

MessageId CTextExport::Run(CVrn3Doc& document, bool interactive)
{
    return IsProductionExport() ? ExportProductionData(document, interactive) : ExportTable(document, interactive);
}

std::string CTextExport::GetDescription() const
{
    return std::string(GetMessageText(kDescription)) + ": " + FileTitleOf(m_filePath);
}

bool CTextExport::IsProductionExport() const
{
    return std::ranges::find(kProductionTypes, m_dataType) != kProductionTypes.end();
}

void CTextExport::Print(std::string& out) const
{
    PrintDefinitionHead(out, {m_name, m_selectAtRunTime != 0, m_filePath, m_dataType, m_format});
    PrintDescFormat(out, m_descFormat);
    PrintYesNo(out, "  Output headers?                     : ", m_outputHeaders != 0);
    PrintYesNo(out, "  Include price zone?                 : ", m_includePriceZone != 0);
    // The price zone is printed as a signed short.
    out += FormatText("  Price zone?                         : %hd\r\n", static_cast<short>(m_priceZone));
    PrintYesNo(out, "  Use POS code?                       : ", m_usePosCode != 0);
    PrintYesNo(out, "  Export prod. data for each scale?   : ", m_eachScale != 0);
    PrintYesNo(out, "  Use scale name instead of scale ID? : ", m_scaleNames != 0);
}

}  // namespace varnel
