// Any bytes imported as a text file through a definition of any table or of preset keys (into a
// keyboard list of four scales' keyboards; the first byte picks the
// table, the operation and the description layout, the second the format: comma, tab, fixed columns,
// the retailer's records or MIZU) give 0 or a clear failure, never a crash or an over-read; the
// database, opened again by a fresh reader, holds what the document held.
#include "FuzzDocument.h"
#include "FuzzMainFrame.h"
#include "FuzzRequire.h"

#include "keyboards/KeyboardList.h"
#include "scaledata/ScaleDataTables.h"
#include "tools/TextImport.h"

#include <cstdint>
#include <span>
#include <string>

using varnel::fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2) return 0;
    varnel::fuzz::FuzzMainFrame frame(0);
    varnel::RegisterScaleDataTables({frame, frame, frame});

    const std::uint8_t choice = data[0];
    const auto& tables = varnel::CVrn3Doc::kCachedTables;
    varnel::CTextImport definition;
    definition.m_fileType = tables[choice % tables.size()];
    definition.m_operation = static_cast<std::uint16_t>((choice >> 6) % 3);
    definition.m_format = static_cast<std::uint16_t>(data[1] % 5);
    definition.m_descFormat = (choice >> 4) & 1;
    definition.m_selectAtRunTime = 0;
    definition.m_sendToScales = 0;

    const auto import = [&definition](varnel::CVrn3Doc& document, varnel::IDocumentHost& host, const std::string& file) {
        definition.m_fileName = file;
        varnel::CKeyboardList keyboards;
        for (std::uint16_t scale = 0; scale < 4; ++scale) keyboards.SetKeyboard(scale, std::make_unique<varnel::CKeyboard>());
        varnel::TextImportContext context;
        context.keyboards = &keyboards;
        context.links = &host.GetLinks();
        const varnel::MessageId result = definition.Import(document, false, context);
        // Price-change files go into the PLU table; keyboards are not imported yet.
        const std::uint16_t tableNo = definition.m_fileType == 14 ? 2 : definition.m_fileType;
        const bool fixed = definition.m_format == varnel::CTextImport::SeAsia;
        const bool retailer = definition.m_format == varnel::CTextImport::HvSmart;
        if (definition.m_fileType == 12) Require(result == 0 || result == 61319 || result == 31489);
        else if (fixed && definition.m_fileType != 2 && definition.m_fileType != 14) Require(result == 61319);
        else if (retailer && definition.m_fileType != 2) Require(result == 61319);
        else if (document.GetCachedTable(tableNo) == nullptr) Require(result == 61246);
        else Require(result == 0 || result == 61319 || result == 31489);
    };
    varnel::fuzz::ImportIntoFreshDatabase(frame, std::span(data + 2, size - 2), import);
    return 0;
}
