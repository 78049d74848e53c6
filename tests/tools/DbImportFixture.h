// The database import tests' fixture: source databases written with plain SQL as a host's program
// would write them, and the real document over a ".pld" or an ".mdb" database (the test's parameter)
// with a recording document for the sends.
#pragma once

#include "tools/DbImport.h"

#include "DbImportSourceFile.h"
#include "DocumentFixture.h"
#include "db/plu/PluDefTb.h"
#include "db/text/ScaleFontList.h"
#include "support/FaultInjectingFileSystem.h"
#include "support/RecordingDocument.h"
#include "support/ScaleDataRegistration.h"
#include "support/StoreFaults.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace varnel::test {

// The import run against the real document, its sends recorded.
class DbImportTest : public DocumentTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override
    {
        RegisterScaleDataTablesForTests();
        frame.m_setup.m_maxPluNo = 99999;
        // The scales print fonts 1 and 2.
        std::vector<CScaleFont> fonts(2);
        fonts[0].m_code = '1';
        fonts[1].m_code = '2';
        frame.m_scaleFonts = CScaleFontList(fonts);
        // The database's file calls can be failed on demand, its own through SQLite's for an ".mdb".
        storeFaults.emplace(fs, GetParam());
        doc = std::make_unique<CVrn3Doc>(host, fs, clock);
        ASSERT_TRUE(doc->OpenDatabase(dir.File(std::string("Shop.") + GetParam())));
        frame.m_document = doc.get();
        context.sendTo = &sends;
        definition.m_useOdbc = 0;
        definition.m_mdbFile = SourcePath();
    }
    void TearDown() override
    {
        frame.m_document = nullptr;
        doc.reset();  // before the file system it opened its database through goes
    }

    MessageId Import(bool showErrors = true) { return definition.Import(*doc, showErrors, context); }

    CPluDefTb& Plus() const { return dynamic_cast<CPluDefTb&>(*doc->GetCachedTable(CPluDefTb::kTableNo)); }
    const CPluDefRec* Plu(std::uint32_t number) const
    {
        return dynamic_cast<const CPluDefRec*>(Plus().FindRecord(number));
    }
    std::string Field(std::uint16_t table, std::uint32_t key, const std::string& name) const
    {
        CObjDBTable* found = doc->GetCachedTable(table);
        const CDBRecord* row = found != nullptr ? found->FindRecord(key) : nullptr;
        return row != nullptr ? row->FormatField(*found->FindField(name)) : "<none>";
    }
    // Every send's requests as (kind, table, key).
    std::vector<std::tuple<std::uint32_t, std::uint16_t, std::uint32_t>> Sent() const
    {
        std::vector<std::tuple<std::uint32_t, std::uint16_t, std::uint32_t>> entries;
        for (const auto& send : sends.m_sends)
            for (const CSendDataLog& request : send.requests)
                entries.emplace_back(request.m_kind, request.m_tableId, request.m_rangeStart);
        return entries;
    }
    bool LoggedWith(const std::string& part) const
    {
        return std::ranges::any_of(frame.m_events, [&](const auto& event) { return event.second.find(part) != std::string::npos; });
    }

    // Where the test's source database is made.
    virtual std::string SourcePath() const { return dir.File("host.mdb"); }
    SourceFile MakeSource(int version = 110) { return SourceFile(SourcePath(), version); }

    FaultInjectingFileSystem fs;
    std::optional<StoreFaults> storeFaults;
    RecordingDocument sends{frame};
    DbImportContext context;
    CDbImport definition;
};

}  // namespace varnel::test
