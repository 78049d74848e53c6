// The text import tests' fixture: the real document over a ".pld" or an ".mdb" database (the test's
// parameter), a recording document for the sends, and helpers that run a definition on a file's text
// and read back what was stored, sent and logged.
#pragma once

#include "tools/TextImport.h"

#include "DocumentFixture.h"
#include "db/plu/PluDefTb.h"
#include "support/FaultInjectingFileSystem.h"
#include "support/RecordingDocument.h"
#include "support/ScaleDataRegistration.h"
#include "support/StoreFaults.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace varnel::test {

inline constexpr MessageId kBadFormat = 61319;
inline constexpr MessageId kNoChanges = 61353;
inline constexpr MessageId kCompleted = 61354;
inline constexpr MessageId kRefused = 61290;

// The scale-data tables are registered before the document makes its database, so a ".pld" finds its
// PLUs' texts and nutrition also in the first test a process runs.
class TextImportTest : public ScaleDataRegistration,
                       public DocumentTest,
                       public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override
    {
        for (const std::uint16_t fieldNo : {1005, 1006}) frame.AddFieldDef(FieldDefMap::Plu, fieldNo).m_decimals = 2;
        for (const std::uint16_t fieldNo : {1002, 1026}) frame.AddFieldDef(FieldDefMap::Plu, fieldNo);
        frame.m_setup.m_maxPluNo = 99999;
        // The database's file calls can be failed on demand, its own through SQLite's for an ".mdb".
        storeFaults.emplace(fs, GetParam());
        doc = std::make_unique<CVrn3Doc>(host, fs, clock);
        ASSERT_TRUE(doc->OpenDatabase(dir.File(std::string("Shop.") + GetParam())));
        frame.m_document = doc.get();
        context.sendTo = &sends;
    }
    void TearDown() override
    {
        frame.m_document = nullptr;
        doc.reset();  // before the file system it opened its database through goes
    }

    // Runs the definition on `text` as the user's run; its result.
    MessageId Import(const std::string& text, CTextImport definition)
    {
        WriteWholeFile(dir.File("in.txt"), text);
        definition.m_fileName = dir.File("in.txt");
        definition.m_selectAtRunTime = 0;
        const MessageId result = definition.Import(*doc, true, context);
        failureText = definition.GetFailureText();
        return result;
    }
    MessageId Import(const std::string& text, CTextImport::Operation operation = CTextImport::Updates)
    {
        CTextImport definition;
        definition.m_operation = operation;
        return Import(text, definition);
    }

    // A PLU stored before the run: price 999, named and described "OLD".
    void AddPlu(std::uint32_t plu)
    {
        CTextImport definition;
        definition.m_operation = CTextImport::Additions;
        definition.m_sendToScales = 0;
        ASSERT_EQ(Import("Plu_No,UnitPrice,Name\n" + std::to_string(plu) + ",9.99,OLD\n", definition), 0);
        sends.m_sends.clear();
    }

    std::string Field(std::uint16_t table, std::uint32_t key, const std::string& name) const
    {
        CObjDBTable* found = doc->GetCachedTable(table);
        const CDBRecord* row = found != nullptr ? found->FindRecord(key) : nullptr;
        return row != nullptr ? row->FormatField(*found->FindField(name)) : "<none>";
    }
    std::string Price(std::uint32_t plu) const { return Field(2, plu, "UnitPrice"); }

    // The last send's requests as (kind, key).
    std::vector<std::pair<std::uint32_t, std::uint32_t>> LastSend() const
    {
        std::vector<std::pair<std::uint32_t, std::uint32_t>> entries;
        if (sends.m_sends.empty()) return entries;
        for (const CSendDataLog& request : sends.m_sends.back().requests) {
            EXPECT_EQ(request.m_rangeStart, request.m_rangeEnd);
            entries.emplace_back(request.m_kind, request.m_rangeStart);
        }
        return entries;
    }
    bool HasEvent(std::uint16_t kind, const std::string& text) const
    {
        return std::ranges::find(frame.m_events, std::pair(kind, text)) != frame.m_events.end();
    }

    FaultInjectingFileSystem fs;
    std::optional<StoreFaults> storeFaults;
    RecordingDocument sends{frame};
    TextImportContext context;
    std::string failureText;
};

}  // namespace varnel::test
