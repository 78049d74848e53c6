// Any bytes read as a FreshOwl PLU file (the first byte picks the market and whether a link is
// enabled) give 0 or a clear failure with its result stamp, never a crash or an over-read; the
// database, opened again by a fresh reader, holds what the document held.
#include "FuzzDocument.h"
#include "FuzzMainFrame.h"
#include "FuzzRequire.h"

#include "comms/sorrel/SorrelSocketLink.h"
#include "scaledata/ScaleDataTables.h"
#include "tools/TextImpFOwl.h"

#include <cstdint>
#include <span>
#include <string>

using varnel::fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1) return 0;
    const std::uint8_t choice = data[0];
    varnel::fuzz::FuzzMainFrame frame(choice);
    varnel::RegisterScaleDataTables({frame, frame, frame});
    const auto import = [choice](varnel::CVrn3Doc& document, varnel::IDocumentHost& host, const std::string& file) {
        auto link = std::make_unique<varnel::CSorrelSocketLink>();
        link->m_linkId = 1;
        link->m_enabled = (choice >> 7) != 0;
        host.GetLinks().Add(std::move(link));
        varnel::TextImportContext context;
        context.links = &host.GetLinks();
        varnel::CTextImpFOwl importer;
        const varnel::MessageId result = importer.ImportFile(document, file, context, false);
        Require(result == 0 || result == 61319 || result == 31489 || result == 61290 || result == 61216 ||
                result == 61335);
        Require((result == 0) == importer.GetStamp().empty());
    };
    varnel::fuzz::ImportIntoFreshDatabase(frame, std::span(data + 1, size - 1), import);
    return 0;
}
