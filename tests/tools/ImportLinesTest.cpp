// The event lines of the text and host imports follow the database's commit: a run the ".pld" file
// refuses at its commit (its folder takes no journal) logs no line of a record it did not keep, and a
// run it keeps logs each record's lines in the order the run stored them.
#include "HostLines.h"
#include "TextImportFixture.h"
#include "db/store/StoreFailure.h"
#include "settings/AppEventLog.h"
#include "support/BlockedPldJournal.h"
#include "tools/TextImpFSAuck.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace varnel {
namespace {

using LoggedLines = std::vector<std::pair<std::uint16_t, std::string>>;


class ImportLinesTest : public test::TextImportTest {
protected:
    void SetUp() override
    {
        TextImportTest::SetUp();
        eventLog.LogPluDetails = 1;
        context.eventLog = &eventLog;
        AddPlu(7);
        // Opened again, the database has let its journal go: the run's commit must make it anew.
        ASSERT_TRUE(doc->OpenDatabase(Path()));
        frame.m_events.clear();
    }

    std::string Path() const { return dir.File(std::string("Shop.") + GetParam()); }

    // The lines `run` logs, with the ".pld" file's folder taking no journal when `refused`; the lines
    // that tell the run started and ended, and its counts, are left out.
    LoggedLines LinesOf(bool refused, const std::function<MessageId()>& run)
    {
        frame.m_events.clear();
        {
            std::optional<test::BlockedPldJournal> blocked;
            if (refused) blocked.emplace(Path());
            const MessageId result = run();
            EXPECT_EQ(result == kMsgDatabaseError, refused) << result;
        }
        LoggedLines lines;
        for (const auto& [kind, text] : frame.m_events) {
            const bool startOrEnd = text.starts_with("Text file import") || text.ends_with("records sent to scales");
            if (!startOrEnd) lines.emplace_back(kind, text);
        }
        return lines;
    }

    MessageId ImportHost(const std::string& text)
    {
        test::WriteWholeFile(dir.File("in.plu"), text);
        host.SendTo(&sends);
        return host.ImportHostFile(*doc, dir.File("in.plu"), false);
    }
    MessageId ImportHostPrices(const std::string& text)
    {
        test::WriteWholeFile(dir.File("prices.csv"), text);
        host.SendTo(&sends);
        return host.ImportPriceFile(*doc, dir.File("prices.csv"), CTextImpFSAuck::PriceTarget::UnitPrice, false);
    }

    CAppEventLog eventLog;
    CTextImpFSAuck host;
};

INSTANTIATE_TEST_SUITE_P(Refusable, ImportLinesTest, ::testing::Values("pld"));

struct LoggedLinesCase {
    const char* name;
    std::function<MessageId()> run;
    LoggedLines kept;
};

TEST_P(ImportLinesTest, OnlyRecordsTheDatabaseKeptAreLoggedInTheOrderStored)
{
    CTextImport records;
    records.m_operation = CTextImport::Updates;
    CTextImport prices;
    prices.m_fileType = 14;  // price changes
    CTextImport retailer;
    retailer.m_format = CTextImport::HvSmart;
    retailer.m_operation = CTextImport::Updates;
    const std::string hostPlu = test::FixedLine("P", 110, {{1, test::Digits(42, 6)}, {7, "HAM"}, {65, "000"}});
    const LoggedLinesCase cases[] = {
        {"records",
         [&] { return Import("Plu_No,UnitPrice,Name\n7,2.50,Seven\n8,3.50,Eight\n", records); },
         {{EventImport, " Op: <Text file import> : Updated PLU No. 7"},
          {EventContinuation, "Description = \"Seven\", POS code (bar code) = 7, Price = 250"},
          {EventContinuation, "  UnitPrice: 999 -> 250"},
          {EventContinuation, "  Name: OLD -> Seven"},
          {EventImport, " Op: <Text file import> : Added PLU No. 8"},
          {EventContinuation, "Description = \"Eight\", POS code (bar code) = 8, Price = 350"}}},
        {"price changes", [&] { return Import("7,5.99\n", prices); },
         {{EventImport, "Price change for PLU 7 Price=999 -> 599 (Zone=0) (Desc. = OLD)"}}},
        {"retailer records", [&] { return Import("bc0\x1Fp#7\x1Fu$599\n", retailer); },
         {{EventImport, " Op: <Text file import> : Updated PLU No. 7"},
          {EventContinuation, "Description = \"OLD\", POS code (bar code) = 7, Price = 599"}}},
        {"host PLUs", [&] { return ImportHost("HPLU 2024\n" + hostPlu + "\n"); },
         {{EventImport, " Op: <Text file import> : Added PLU No. 42"}}},
        {"host prices", [&] { return ImportHostPrices("7,4.5\n"); },
         {{EventImport, "Price change for PLU 7 Price=999 -> 450 (Zone=0) (Desc. = OLD)"}}},
    };
    for (const LoggedLinesCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LinesOf(true, c.run), LoggedLines{});
        EXPECT_EQ(LinesOf(false, c.run), c.kept);
        // The next case starts from PLU 7 as it was, and from a database that lets its journal go.
        ASSERT_TRUE(doc->OpenDatabase(Path()));
        CTextImport putBack;
        putBack.m_operation = CTextImport::Additions;
        putBack.m_sendToScales = 0;
        ASSERT_EQ(Import("Plu_No,UnitPrice,Name\n7,9.99,OLD\n", putBack), 0);
        CTextImport deletions;
        deletions.m_operation = CTextImport::Deletions;
        deletions.m_sendToScales = 0;
        ASSERT_EQ(Import("8\n42\n", deletions), 0);
        ASSERT_TRUE(doc->OpenDatabase(Path()));
    }
}

}  // namespace
}  // namespace varnel
