// Any bytes read as a database import's source file (an SQLite database, most often a damaged or
// hostile one) give 0, 61221 or 61246, never a crash, a hang or an over-read; the first byte says which
// kinds of data are taken. The database, opened again by a fresh reader, holds what the document held.
#include "FuzzDocument.h"
#include "FuzzMainFrame.h"
#include "FuzzRequire.h"

#include "app/AppMessages.h"
#include "db/store/StoreFailure.h"
#include "scaledata/ScaleDataTables.h"
#include "tools/DbImport.h"

#include <cstdint>
#include <span>
#include <string>

using varnel::fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1) return 0;
    varnel::fuzz::FuzzMainFrame frame(0);
    varnel::RegisterScaleDataTables({frame, frame, frame});

    const std::uint8_t kinds = data[0];
    varnel::CDbImport definition;
    definition.m_useOdbc = 0;
    definition.m_sendToScales = 0;
    definition.m_importPlus = kinds & 1;
    definition.m_importCoupons = (kinds >> 1) & 1;
    definition.m_importExtraMessages = (kinds >> 2) & 1;
    definition.m_importPriceChanges = (kinds >> 3) & 1;

    const auto import = [&definition](varnel::CVrn3Doc& document, varnel::IDocumentHost&, const std::string& file) {
        definition.m_mdbFile = file;
        const varnel::MessageId result = definition.Import(document, false);
        Require(result == 0 || result == varnel::kMsgCannotLoadDatabase || result == varnel::kMsgDatabaseError);
    };
    varnel::fuzz::ImportIntoFreshDatabase(frame, std::span(data + 1, size - 1), import);
    return 0;
}
