// Any bytes read as an "HPLU" host file or one of its price files (the first byte picks the market,
// the nutrition switch and which file) give 0 or a clear failure, never a crash or an over-read; the
// database, opened again by a fresh reader, holds what the document held.
#include "FuzzDocument.h"
#include "FuzzMainFrame.h"
#include "FuzzRequire.h"

#include "scaledata/ScaleDataTables.h"
#include "tools/TextImpFSAuck.h"

#include <cstdint>
#include <span>
#include <string>

using varnel::fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1) return 0;
    const std::uint8_t choice = data[0];
    varnel::fuzz::FuzzMainFrame frame(choice);
    frame.m_setup.m_nutritionInUse = choice >> 7;
    varnel::RegisterScaleDataTables({frame, frame, frame});
    const auto import = [choice](varnel::CVrn3Doc& document, varnel::IDocumentHost&, const std::string& file) {
        varnel::CTextImpFSAuck importer;
        varnel::MessageId result = 0;
        switch ((choice >> 5) & 3) {
        case 0:
        case 1: result = importer.ImportHostFile(document, file, false); break;
        case 2:
            result = importer.ImportPriceFile(document, file, varnel::CTextImpFSAuck::PriceTarget::UnitPrice, false);
            break;
        default: result = importer.ImportPriceFile(document, file, varnel::CTextImpFSAuck::PriceTarget::Rrp, false); break;
        }
        Require(result == 0 || result == 61319 || result == 31489 || result == 61290);
    };
    varnel::fuzz::ImportIntoFreshDatabase(frame, std::span(data + 1, size - 1), import);
    return 0;
}
