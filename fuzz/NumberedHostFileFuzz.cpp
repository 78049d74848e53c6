// Any bytes read as a numbered-record host file, or built with VARNEL_FUZZ_PRICE_FILE as a ".f25"
// price file (the first byte picks the market and the nutrition switch), give 0 or a clear failure,
// never a crash or an over-read; a failed numbered-record file stores nothing; the database, opened
// again by a fresh reader, holds what the document held.
#include "FuzzDocument.h"
#include "FuzzMainFrame.h"
#include "FuzzRequire.h"

#include "scaledata/ScaleDataTables.h"
#include "tools/TextImpProg.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

using varnel::fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1) return 0;
    const std::uint8_t choice = data[0];
    varnel::fuzz::FuzzMainFrame frame(choice);
    frame.m_setup.m_nutritionInUse = choice >> 7;
    frame.m_setup.m_maxExMessageNo = 99999;
    frame.m_setup.m_maxCouponNo = 99999;
    varnel::RegisterScaleDataTables({frame, frame, frame});
    const auto import = [&frame](varnel::CVrn3Doc& document, varnel::IDocumentHost&, const std::string& file) {
        frame.m_scaleDataDirectory = std::filesystem::path(file).parent_path().string();
        varnel::CTextImpProg importer;
#ifdef VARNEL_FUZZ_PRICE_FILE
        constexpr bool priceFile = true;
#else
        constexpr bool priceFile = false;
#endif
        const auto before = varnel::fuzz::Contents(document.GetDatabase());
        const varnel::MessageId result =
            priceFile ? importer.ImportPriceFile(document, file, false) : importer.ImportHostFile(document, file, false);
        Require(result == 0 || result == 61319 || result == 31489 || result == 61290);
        if (!priceFile && result != 0 && result != 61290) Require(varnel::fuzz::Contents(document.GetDatabase()) == before);
    };
    varnel::fuzz::ImportIntoFreshDatabase(frame, std::span(data + 1, size - 1), import);
    return 0;
}
