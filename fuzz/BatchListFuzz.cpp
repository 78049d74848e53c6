// Any bytes read as a batch file into the batch list give a clean success or failure, never a crash
// or an over-read. The first byte says whether a department is current (sections by department, each
// copied into a part file) or not. A failed load leaves no sections and no part files; a load that
// succeeds leaves part files that read to their end again with the records each section counted.
#include "FuzzScratch.h"

#include "app/BatchFileList.h"
#include "app/MainFrame.h"
#include "app/MainFrameModel.h"
#include "app/Vrn3Doc.h"
#include "db/store/BatchJournalFormat.h"
#include "settings/MasterScale.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

using namespace varnel;

struct Site {
    Site()
    {
        auto department = std::make_unique<CMasterScale>();
        department->m_id = 1;
        department->m_name = "Dairy";
        frame.Departments().Add(std::move(department));
    }

    std::string directory = varnel::fuzz::Scratch().string() + "/";
    CMainFrame frame{directory};
    MainFrameModel model{frame};
    CVrn3Doc document{model};
};

std::uint32_t CountRecords(const std::string& partFile)
{
    const auto bytes = ReadWholeJournal(RealFileSystem(), partFile);
    if (!bytes) __builtin_trap();
    BatchJournalReader reader(*bytes);
    if (!reader.ReadVersion()) __builtin_trap();
    std::uint32_t records = 0;
    for (;;) {
        auto next = reader.Next();
        if (!next) __builtin_trap();
        if (!*next) return records;
        if ((*next)->kind == kBatchDepartment) __builtin_trap();
        ++records;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Site site;
    if (size == 0) return 0;
    site.frame.Departments().SetCurrent((data[0] & 1) != 0 ? 1 : 0);
    const std::string path = site.directory + "input.bch";
    std::filesystem::create_directories(site.directory);
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));

    CBatchFileList list({site.document, site.frame.Departments(), site.frame, RealFileSystem()});
    if (!list.LoadBatchFile(path, true)) {
        if (!list.Sections().empty()) __builtin_trap();
        return 0;
    }
    std::string partDirectory;
    for (const CBatchFileInfo& section : list.Sections()) {
        if (section.records.size() > section.recordCount) __builtin_trap();
        if (!list.HasDepartmentSections()) continue;
        if (CountRecords(section.partFile) != section.recordCount) __builtin_trap();
        partDirectory = std::filesystem::path(section.partFile).parent_path().string();
    }
    list.FreeBatchList();
    if (!partDirectory.empty() && std::filesystem::exists(partDirectory)) __builtin_trap();
    return 0;
}
