// Any bytes imported as a text file through a definition of any table or of preset keys (into a
// keyboard list of four scales' keyboards; the first byte picks the
// table, the operation and the description layout, the second the format: comma, tab, fixed columns,
// the retailer's records or MIZU) give 0 or a clear failure, never a crash or an over-read; the
// database, opened again by a fresh reader, holds what the document held.
#include "FuzzMainFrame.h"
#include "FuzzRequire.h"

#include "app/Vrn3Doc.h"
#include "comms/manager/IdEnqLinkList.h"
#include "db/plu/PluDatabase.h"
#include "keyboards/KeyboardList.h"
#include "scaledata/ScaleDataTables.h"
#include "tools/TextImport.h"

#include <unistd.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace {

using varnel::fuzz::Require;

// What the document needs of a program: no departments, no links started, no backups.
class FuzzDocumentHost final : public varnel::IDocumentHost {
public:
    explicit FuzzDocumentHost(varnel::IMainFrame& frame) : m_frame(frame) {}

    varnel::RunMode GetRunMode() const override { return varnel::RunMode::Normal; }
    varnel::DocumentSwitches GetDocumentSwitches() const override { return {}; }
    void RegisterDocument(varnel::CVrn3Doc*) override {}
    std::string GetLastDatabasePath() const override { return {}; }
    void SetLastDatabasePath(const std::string&) override {}
    varnel::CMasterScale* GetCurrentDepartment() const override { return nullptr; }
    std::string GetBackupDirectory() const override { return {}; }
    varnel::CIdEnqLinkList& GetLinks() override { return m_links; }
    varnel::LinkRoles GetLinkRoles() override { return varnel::LinkRoles::Of(m_frame); }
    void SetLinksStarted(bool) override {}
    std::string GetDatabaseFilter() const override { return "Varnel database (*.pld) |*.pld||"; }
    std::string GetDatabaseExtension() const override { return "pld"; }

private:
    varnel::IMainFrame& m_frame;
    varnel::CIdEnqLinkList m_links;
};

std::filesystem::path WorkDirectory()
{
    static const std::filesystem::path path = [] {
        auto made = std::filesystem::temp_directory_path() / ("text-import-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(made);
        return made;
    }();
    return path;
}

// The records of every table by (table, key), as the texts of their fields.
std::map<std::pair<std::uint16_t, std::uint32_t>, std::string> Contents(const varnel::CObjDatabase& database)
{
    std::map<std::pair<std::uint16_t, std::uint32_t>, std::string> rows;
    for (std::size_t slot = 1; slot < database.GetTableSlots(); ++slot) {
        const auto tableNo = static_cast<std::uint16_t>(slot);
        const varnel::CObjDBTable* table = database.GetTable(tableNo);
        if (table == nullptr) continue;
        varnel::KeyCursor cursor = 0;
        while (const varnel::CDBRecord* row = table->PeekNextRecord(cursor)) {
            std::string& fields = rows[{tableNo, row->GetKey()}];
            for (const varnel::DBFieldDef& field : table->GetFields()) fields += row->FormatField(field) + '\n';
        }
    }
    return rows;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2) return 0;
    varnel::fuzz::FuzzMainFrame frame(0);
    varnel::RegisterScaleDataTables({frame, frame, frame});
    const std::string file = (WorkDirectory() / "in.txt").string();
    const std::string path = (WorkDirectory() / "Shop.pld").string();
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data + 2), static_cast<std::streamsize>(size - 2));
    }
    std::filesystem::remove(path);

    const std::uint8_t choice = data[0];
    const auto& tables = varnel::CVrn3Doc::kCachedTables;
    varnel::CTextImport definition;
    definition.m_fileType = tables[choice % tables.size()];
    definition.m_operation = static_cast<std::uint16_t>((choice >> 6) % 3);
    definition.m_format = static_cast<std::uint16_t>(data[1] % 5);
    definition.m_descFormat = (choice >> 4) & 1;
    definition.m_selectAtRunTime = 0;
    definition.m_sendToScales = 0;
    definition.m_fileName = file;

    FuzzDocumentHost host(frame);
    std::map<std::pair<std::uint16_t, std::uint32_t>, std::string> held;
    {
        varnel::CVrn3Doc document(host);
        Require(document.OpenDatabase(path));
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
        held = Contents(document.GetDatabase());
        document.CloseDatabase();
    }
    varnel::CPluDatabase reopened;
    reopened.CreateAllTables();
    Require(reopened.Open(path));
    Require(Contents(reopened) == held);
    Require(reopened.Close());
    return 0;
}
