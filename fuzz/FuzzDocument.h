// What the fuzz targets that import into a real document share: a document host that keeps nothing
// of a program, and a database's records as text to compare a document's tables with what a fresh
// reader finds in the file.
#pragma once

#include "app/Vrn3Doc.h"
#include "comms/manager/IdEnqLinkList.h"
#include "db/plu/PluDatabase.h"
#include "db/site/MainFrame.h"
#include "settings/AppEventLog.h"

#include "FuzzRequire.h"
#include "FuzzScratch.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <span>
#include <string>

namespace varnel::fuzz {

// What the document needs of a program: no departments, no links started, no backups.
class FuzzDocumentHost final : public IDocumentHost {
public:
    explicit FuzzDocumentHost(IMainFrame& frame) : m_frame(frame) {}

    RunMode GetRunMode() const override { return RunMode::Normal; }
    DocumentSwitches GetDocumentSwitches() const override { return {}; }
    void RegisterDocument(CVrn3Doc*) override {}
    std::string GetLastDatabasePath() const override { return {}; }
    void SetLastDatabasePath(const std::string&) override {}
    CMasterScale* GetCurrentDepartment() const override { return nullptr; }
    std::string GetBackupDirectory() const override { return {}; }
    CIdEnqLinkList& GetLinks() override { return m_links; }
    LinkRoles GetLinkRoles() override { return LinkRoles::Of(m_frame); }
    void SetLinksStarted(bool) override {}
    const CAppEventLog& GetEventLog() const override { return m_eventLog; }
    std::string GetDatabaseFilter() const override { return "Varnel database (*.pld) |*.pld||"; }

private:
    IMainFrame& m_frame;
    CIdEnqLinkList m_links;
    CAppEventLog m_eventLog;
};

// The records of every table by (table, key), as the texts of their fields.
inline std::map<std::pair<std::uint16_t, std::uint32_t>, std::string> Contents(const CObjDatabase& database)
{
    std::map<std::pair<std::uint16_t, std::uint32_t>, std::string> rows;
    for (std::size_t slot = 1; slot < database.GetTableSlots(); ++slot) {
        const auto tableNo = static_cast<std::uint16_t>(slot);
        const CObjDBTable* table = database.GetTable(tableNo);
        if (table == nullptr) continue;
        KeyCursor cursor = 0;
        while (const CDBRecord* row = table->PeekNextRecord(cursor)) {
            std::string& fields = rows[{tableNo, row->GetKey()}];
            for (const DBFieldDef& field : table->GetFields()) fields += row->FormatField(field) + '\n';
        }
    }
    return rows;
}

// Writes `bytes` to a file of the scratch directory, runs `import(document, file)` into a new ".pld"
// database of a document, and checks that the database, opened again by a fresh reader, holds what
// the document held.
template <class Import>
void ImportIntoFreshDatabase(IMainFrame& frame, std::span<const std::uint8_t> bytes, Import&& import);

inline bool ReopenedHolds(const std::string& path, const std::map<std::pair<std::uint16_t, std::uint32_t>, std::string>& held)
{
    CPluDatabase reopened;
    reopened.CreateAllTables();
    if (!reopened.Open(path)) return false;
    const bool same = Contents(reopened) == held;
    return reopened.Close() && same;
}

template <class Import>
void ImportIntoFreshDatabase(IMainFrame& frame, std::span<const std::uint8_t> bytes, Import&& import)
{
    const std::string file = ScratchFile("in.txt");
    const std::string path = ScratchFile("Shop.pld");
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    std::filesystem::remove(path);
    FuzzDocumentHost host(frame);
    std::map<std::pair<std::uint16_t, std::uint32_t>, std::string> held;
    {
        CVrn3Doc document(host);
        Require(document.OpenDatabase(path));
        import(document, host, file);
        held = Contents(document.GetDatabase());
        document.CloseDatabase();
    }
    Require(ReopenedHolds(path, held));
}

}  // namespace varnel::fuzz
