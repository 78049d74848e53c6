// Any bytes read as each file of the host file set, or as automation's added records (the first byte
// picks the market, the nutrition switch and which), give 0 or a clear failure, never a crash or an
// over-read; the database, opened again by a fresh reader, holds what the document held.
#include "FuzzDocument.h"
#include "FuzzMainFrame.h"
#include "FuzzRequire.h"

#include "scaledata/ScaleDataTables.h"
#include "tools/TextImpFS.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>

using varnel::fuzz::Require;

namespace {

constexpr std::array<const char*, 4> kFiles{"PLU.vrn", "Nutrition.vrn", "Ingredient.vrn", "Message.vrn"};
constexpr std::array<int, 5> kAddedTypes{2, 4, 8, 9, 3};

bool IsCleanFailure(varnel::MessageId result)
{
    return result == 0 || result == 61319 || result == 31489 || result == 61290 || result == 61216 ||
           result == 31542 || result == 31505 || result == 31506;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1) return 0;
    const std::uint8_t choice = data[0];
    varnel::fuzz::FuzzMainFrame frame(choice);
    frame.m_setup.m_nutritionInUse = choice >> 7;
    frame.m_setup.m_maxExMessageNo = 9999;
    frame.m_setup.m_maxCouponNo = 9999;
    varnel::RegisterScaleDataTables({frame, frame, frame});
    const auto import = [&frame, choice](varnel::CVrn3Doc& document, varnel::IDocumentHost&, const std::string& file) {
        const std::string bytes = [&] {
            std::ifstream in(file, std::ios::binary);
            return std::string(std::istreambuf_iterator<char>(in), {});
        }();
        varnel::CTextImpFS importer;
        const std::size_t which = (choice >> 5) & 3;
        if ((choice & 0x10) != 0) {
            // The titles are the first line, the data the rest.
            const std::size_t end = std::min(bytes.find('\n'), bytes.size());
            const std::string titles = bytes.substr(0, end);
            const std::string records = end < bytes.size() ? bytes.substr(end + 1) : std::string();
            Require(IsCleanFailure(importer.AddRecords(document, kAddedTypes.at(which + (choice & 1)), titles, records, false)));
            return;
        }
        // The bytes are one file of the set, the others headers only.
        const std::filesystem::path folder = std::filesystem::path(file).parent_path();
        frame.m_scaleDataDirectory = folder.string();
        for (std::size_t index = 0; index < kFiles.size(); ++index) {
            std::ofstream out(folder / kFiles[index], std::ios::binary | std::ios::trunc);
            if (index == which) out << bytes;
            else out << "Cmd,Plu_No,Message_No,Nutrition_No\n";
        }
        Require(IsCleanFailure(importer.ImportHostFiles(document, false)));
    };
    varnel::fuzz::ImportIntoFreshDatabase(frame, std::span(data + 1, size - 1), import);
    return 0;
}
