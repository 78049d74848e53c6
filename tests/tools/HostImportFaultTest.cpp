// The host imports and Convert Data on each kind of store, with each file call of the store failing in
// turn, once and from then on: a run keeps each record or drops it alone (a record the store refuses
// ends the run, which keeps what it stored before), memory holds what the file as the next open finds
// holds, the scales and the event log hear of exactly the records kept, and a run that did not keep
// them all answers why.
#include "HostLines.h"
#include "TextImportFixture.h"
#include "support/FaultWalk.h"
#include "support/StoreFaultLoop.h"
#include "tools/FontIngredientConversion.h"
#include "tools/TextImpFSAuck.h"
#include "tools/TextImpProg.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <regex>
#include <set>

namespace varnel::test {
namespace {

// The PLUs and the ingredient texts.
const std::vector<std::uint16_t> kTables = {CPluDefTb::kTableNo, 8};

using RowKeys = std::set<std::pair<std::uint16_t, std::uint32_t>>;  // table, key

// What a run left.
struct ImportRun {
    MessageId result = 0;
    bool fired = false;
    bool closed = false;
    StoredRows held;
    StoredRows inFile;
    RowKeys sent;                    // the records the scales were sent, not their deletes
    std::set<std::uint32_t> logged;  // the numbers the event lines name
};

// The rows `after` holds otherwise than `before`: changed, added or gone.
RowKeys ChangedRows(const StoredRows& before, const StoredRows& after)
{
    RowKeys changed;
    const auto rowOf = [](const StoredRows& rows, std::uint16_t table, std::uint32_t key) {
        const auto found = rows.find(table);
        if (found == rows.end()) return std::optional<std::vector<std::uint8_t>>{};
        const auto row = found->second.find(key);
        return row == found->second.end() ? std::optional<std::vector<std::uint8_t>>{} : std::optional(row->second);
    };
    for (const StoredRows* rows : {&before, &after})
        for (const auto& [table, keyed] : *rows)
            for (const auto& [key, bytes] : keyed)
                if (rowOf(before, table, key) != rowOf(after, table, key)) changed.emplace(table, key);
    return changed;
}

class HostImportFaultTest : public TextImportTest {
public:
    // A run of the import on the open database; its answer.
    using Import = std::function<MessageId(HostImportFaultTest&)>;

    // What the imports reach of the fixture.
    using TextImportTest::doc;
    using TextImportTest::prompt;
    using TextImportTest::sends;

    // The file `name` holding `text`, read past the faults: the store's calls are the point.
    std::string Write(const std::string& name, const std::string& text)
    {
        WriteWholeFile(dir.File(name), text);
        fs.Spare(dir.File(name));
        return dir.File(name);
    }

    // The import on a fresh copy of `made`, with the store's `failingCall`-th file call failing (none
    // for 0).
    ImportRun Run(const std::string& made, const Import& import, std::uint64_t failingCall, bool persistent)
    {
        doc->CloseDatabase();
        const std::string path = dir.File(std::string("run.") + GetParam());
        std::filesystem::copy_file(made, path, std::filesystem::copy_options::overwrite_existing);
        EXPECT_TRUE(doc->OpenDatabase(path));
        sends.m_sends.clear();
        frame.m_events.clear();
        ImportRun outcome;
        storeFaults->FailAt(failingCall, persistent);
        outcome.result = import(*this);
        outcome.fired = storeFaults->Fired();
        storeFaults->FailAt(0);
        FaultRun stored;
        ReadRunBack(doc->GetDatabase(), kTables, prompt, stored);
        outcome.closed = stored.closed;
        outcome.held = std::move(stored.held);
        outcome.inFile = std::move(stored.inFile);
        for (const RecordingDocument::Send& send : sends.m_sends)
            for (const CSendDataLog& request : send.requests)
                if (request.m_kind != SendKeyDeletes) outcome.sent.emplace(request.m_tableId, request.m_rangeStart);
        static const std::regex named(R"((No\. |PLU )(\d+))");
        for (const auto& [kind, text] : frame.m_events)
            for (std::sregex_iterator at(text.begin(), text.end(), named), end; at != end; ++at)
                outcome.logged.insert(static_cast<std::uint32_t>(std::stoul((*at)[2].str())));
        return outcome;
    }
};

struct HostImport {
    const char* name;
    HostImportFaultTest::Import run;
};

// A price line of the numbered host's price file: type 3 sets the PLU's description and price.
std::string NumberedPriceLine(std::uint32_t plu, long price)
{
    return FixedLine("3", 60, {{7, Digits(plu, 5)}, {27, "Pork"}, {43, Digits(price, 8)}});
}

// A PLU record of the numbered host file: the PLU and its description.
std::string NumberedPluLine(std::uint32_t plu, const std::string& desc)
{
    return FixedLine("001", 640, {{6, Digits(plu, 5)}, {31, desc}});
}

// A 'P' record of the "HPLU" host file: the PLU, its date bytes and its unit price.
std::string HostPluLine(std::uint32_t plu, long price)
{
    return FixedLine("P", 110, {{1, Digits(plu, 6)}, {43, Digits(price, 6)}, {65, "000"}});
}

const HostImport kImports[] = {
    {"HostPluFile",
     [](HostImportFaultTest& t) {
         CTextImpFSAuck importer;
         importer.SendTo(&t.sends);
         return importer.ImportHostFile(
             *t.doc, t.Write("in.plu", "HPLU 2024\n" + HostPluLine(7, 1250) + "\n" + HostPluLine(8, 1250) + "\n"),
             false);
     }},
    {"HostPriceFile",
     [](HostImportFaultTest& t) {
         CTextImpFSAuck importer;
         importer.SendTo(&t.sends);
         return importer.ImportPriceFile(*t.doc, t.Write("prices.csv", "7,4.5\n8,4.5\n"),
                                         CTextImpFSAuck::PriceTarget::UnitPrice, false);
     }},
    // The send file for the other maker's scales is written past the faults.
    {"NumberedHostFile",
     [](HostImportFaultTest& t) {
         CTextImpProg importer;
         importer.SendTo(&t.sends);
         importer.UseFileSystem(RealFileSystem(), SystemClock());
         return importer.ImportHostFile(
             *t.doc, t.Write("in.plu", NumberedPluLine(7, "Lamb") + "\n" + NumberedPluLine(8, "Lamb") + "\n"), false);
     }},
    {"NumberedHostPriceFile",
     [](HostImportFaultTest& t) {
         CTextImpProg importer;
         importer.SendTo(&t.sends);
         return importer.ImportPriceFile(
             *t.doc, t.Write("in.f25", NumberedPriceLine(7, 1299) + "\n" + NumberedPriceLine(8, 1299) + "\n"), false);
     }},
    // PLU 7's old fonts go up by one, and PLU 8's second line, its ingredients, moves to their record.
    {"ConvertData",
     [](HostImportFaultTest& t) {
         t.prompt.QueueAnswer(MessageAnswer::Ok);
         return ConvertFontsAndIngredients(*t.doc, &t.sends);
     }},
};

TEST_P(HostImportFaultTest, EachRecordIsKeptOrDroppedAloneAndToldAsItWasKept)
{
    frame.m_scaleDataDirectory = dir.Path();
    // PLUs 7 and 8, in the old font numbering; PLU 8 with its ingredients as its second line.
    AddPlu(7);
    AddPlu(8);
    for (const auto& [plu, desc] : {std::pair{7u, "\x1b"
                                                  "C1BEEF"},
                                    {8u, "\x1b"
                                         "C1PIE\x1b"
                                         "C0Contains: flour"}}) {
        auto& row = dynamic_cast<CPluDefRec&>(*doc->GetPluTable()->FindRecord(plu));
        row.SetDesc(desc, doc->GetPluTable()->GetRoles().Text().chars);
        ASSERT_TRUE(doc->GetPluTable()->UpdatePlu(row, row.CalcDataSize()));
    }
    const std::string made = dir.File(std::string("made.") + GetParam());
    const StoredRows before = RowsOf(doc->GetDatabase(), kTables);
    doc->CloseDatabase();
    std::filesystem::copy_file(dir.File(std::string("Shop.") + GetParam()), made);
    for (const HostImport& import : kImports) {
        SCOPED_TRACE(import.name);
        for (const StoreKind kind : StoreKindsOf(GetParam())) {
            SCOPED_TRACE(::testing::PrintToString(kind));
            host.m_switches.multiUser = IsShared(kind);
            const ImportRun clean = Run(made, import.run, 0, false);
            ASSERT_EQ(clean.result, 0u);
            ASSERT_TRUE(clean.held == clean.inFile);
            const RowKeys changed = ChangedRows(before, clean.held);
            ASSERT_FALSE(changed.empty());
            ASSERT_TRUE(std::ranges::includes(changed, clean.sent)) << "the clean run sends only what it changed";
            WalkEveryFailingCall([&](std::uint64_t call, bool persistent) {
                const ImportRun run = Run(made, import.run, call, persistent);
                // No row half changed: each is as before the run, or as the run makes it.
                EXPECT_TRUE(ChangedRows(clean.held, run.inFile).size() + ChangedRows(before, run.inFile).size() ==
                            changed.size())
                    << "a row of the file is changed otherwise than the run changes it";
                if (run.closed) {
                    EXPECT_NE(run.result, 0u);
                    EXPECT_TRUE(run.sent.empty());
                    return run.fired;
                }
                EXPECT_TRUE(run.held == run.inFile) << "memory against the file as the next open finds it";
                const RowKeys kept = ChangedRows(before, run.held);
                RowKeys sendable;
                std::set<std::uint32_t> loggable;
                for (const auto& row : kept) {
                    if (clean.sent.contains(row)) sendable.insert(row);
                    if (clean.logged.contains(row.second)) loggable.insert(row.second);
                }
                EXPECT_EQ(run.sent, sendable) << "the scales hear of exactly the records kept";
                EXPECT_EQ(run.logged, loggable) << "the event log names exactly the records kept";
                EXPECT_EQ(run.result == 0, kept == changed) << "the run's answer";
                return run.fired;
            });
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Databases, HostImportFaultTest, ::testing::Values("pld", "mdb"));

}  // namespace
}  // namespace varnel::test
