// "PLUSEND.GEN" for the outside maker's scales: its NAA, NAB and DAA records, and the runs that write
// the file in the scale data directory and start the site's script.
#include "PluRecordFixture.h"

#include "db/records/OrlanSendFile.h"
#include "support/FaultInjectingFileSystem.h"
#include "support/RecordingProgramRunner.h"
#include "support/RecordingPrompt.h"
#include "support/TempDir.h"

#include <functional>
#include <utility>

namespace varnel::test {
namespace {

// Each test gets a fresh temp directory as the scale data directory, plus recorders for started
// programs and shown prompts.
class OrlanSendFileTest : public PluRecordFixture {
protected:
    void SetUp() override
    {
        // The base SetUp runs first so that setting m_orlanComms here is not overwritten.
        PluRecordFixture::SetUp();
        m_frame.m_setup.m_orlanComms = 1;
    }

    // Fields set to small values that fit their record widths. An empty description means a plain
    // PLU writes only its header record.
    static void Plain(CPluDefRec& r)
    {
        r.Set(PluCol::Dept, 5);
        r.Set(PluCol::UnitPrice, 250);
        r.Set(PluCol::MarkFlag, 2);
        r.Set(PluCol::MarkPrice, 77);
        r.Set(PluCol::PackQuant, 3);
        r.Set(PluCol::Unit, 1);
        r.Set(PluCol::Tare, 12);
        r.Set(PluCol::SalesMode, 1);
        r.Set(PluCol::ShelfLife, 4);
        r.Set(PluCol::Posflag, 21);
        r.Set(PluCol::PosCode, "123");
        r.Set(PluCol::DateFlag, 3);
        r.SetDesc("", CharRule{});
    }

    std::string Header(const CPluDefRec& row)
    {
        std::array<std::uint8_t, kOrlanHeaderRecordSize> out{};
        // The returned length is 0 when a value does not fit, so a refused PLU gives an empty
        // string.
        const std::size_t length = WriteOrlanHeaderRecord(m_frame, FieldDefSet(m_frame), row, out);
        return std::string(reinterpret_cast<const char*>(out.data()), length);
    }

    // The site points at the temp directory, so PLUSEND.GEN and the script's working directory are
    // both there.
    OrlanSendSite Site() { return {m_dir.Path(), m_frame.GetTextRules().chars, m_frame}; }

    std::string SendFile() { return ReadWholeFile(m_dir.File("PLUSEND.GEN")); }

    TempDir m_dir;
    RecordingProgramRunner m_runner;
    RecordingPrompt m_prompt;
};

TEST_F(OrlanSendFileTest, TheHeaderRecordLaysOutThePlu)
{
    // Rows are made with Plain's values.
    CPluDefRec& row = AddPlu(1234, Plain);
    EXPECT_EQ(Header(row), "NAA005005000001234"
                           "00010000"
                           "000250"
                           "00000013"   // MarkFlag is not 1
                           "00003" "01" "012" "0001"
                           "0000000004" "04" "21"
                           "0012300000"  // PosCode in the field's width of 5, then zeros
                           "4"           // DateFlag 3
                           "0000000000\r\n");
    // MarkFlag 1 brings MarkPrice 77 into the markdown field ("00000013" becomes "00007713").
    // LabelFormatNo2 12 turns "0001" into "0012". Dept 1005 leaves the first 18 characters as they
    // were with Dept 5.
    row.Set(PluCol::MarkFlag, 1);
    row.Set(PluCol::LabelFormatNo2, 12);
    row.Set(PluCol::Dept, 1005);
    const std::string header = Header(row);
    EXPECT_EQ(header.substr(0, 26), "NAA005005000001234" "00120000");
    EXPECT_EQ(header.substr(32, 8), "00007713");
}

TEST_F(OrlanSendFileTest, AValueThatDoesNotFitRefusesThePluAndIsLogged)
{
    CPluDefRec& row = AddPlu(1234, Plain);
    // Seven digits do not fit PosCode's width of 5.
    row.Set(PluCol::PosCode, "1234567");
    EXPECT_EQ(Header(row), "");
    std::string records;
    // The refusal is logged as an event naming the field, and records stays empty.
    EXPECT_FALSE(WriteOrlanPluRecords(Site(), Plus(), row, records));
    EXPECT_TRUE(records.empty());
    ASSERT_FALSE(m_frame.m_events.empty());
    EXPECT_NE(m_frame.m_events.back().second.find("PosCode"), std::string::npos);

    // A hundred text lines do not fit the line number: what the file held before stays as it was.
    CPluDefRec& tall = AddPlu(1235, Plain);
    std::string desc;
    // Each "\x1b" "C1x" is 4 characters and starts one text line. The line number is the two
    // digits at offset 26 of an NAB record, so 100 lines cannot be numbered.
    for (int line = 0; line < 100; ++line) desc += "\x1b" "C1x";
    tall.SetDesc(desc, CharRule{});
    records = "KEPT";
    EXPECT_FALSE(WriteOrlanPluRecords(Site(), Plus(), tall, records));
    EXPECT_EQ(records, "KEPT");
    EXPECT_NE(m_frame.m_events.back().second.find("NAB line number"), std::string::npos);
    // Ninety-nine lines still fit.
    desc.resize(desc.size() - 4);
    tall.SetDesc(desc, CharRule{});
    records.clear();
    EXPECT_TRUE(WriteOrlanPluRecords(Site(), Plus(), tall, records));
    EXPECT_EQ(records.substr(records.size() - 35), "NAB005005000001235000100009900" "00" "x\r\n");
}

TEST_F(OrlanSendFileTest, TextRecordsNumberTheirLinesOverTheDescriptionAndMessages)
{
    CPluDefRec& row = AddPlu(123, [](CPluDefRec& r) {
        Plain(r);
        r.SetDesc("\x1B" "C3Beef\x1B" "D1 rump\x1B" "C4" + std::string(90, 'x'), CharRule{});
        r.Set(PluCol::Message7, 7);
        r.Set(PluCol::Nutrition, 1);
    });
    std::string records;
    ASSERT_TRUE(WriteOrlanPluRecords(Site(), Plus(), row, records));
    std::vector<std::string> lines;
    // Splitting relies on every record ending in "\r\n".
    for (std::size_t start = 0; start < records.size();) {
        const std::size_t end = records.find("\r\n", start) + 2;
        lines.push_back(records.substr(start, end - start));
        start = end;
    }
    // One NAA header plus five NAB lines: two from the description and three more numbered on
    // after them.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[1], "NAB005005000000123000100000100" "00" "Beef rump\r\n");
    EXPECT_EQ(lines[2].substr(26, 6), "020000");
    EXPECT_EQ(lines[2].size(), 32u + 84 + 2);  // a line holds at most 84 characters
    EXPECT_EQ(lines[3].substr(26), "032000Beef (98%), salt, pepper\r\n");
    EXPECT_EQ(lines[4].substr(26, 6), "042000");
    EXPECT_EQ(lines[5].substr(26), "051000Energy 800kJ, protein 20g (family 0)\r\n");

    CPluDefRec& bare = AddPlu(124, Plain);
    records.clear();
    ASSERT_TRUE(WriteOrlanPluRecords(Site(), Plus(), bare, records));
    // With no text, only the header record is written.
    EXPECT_EQ(records.size(), kOrlanHeaderRecordSize);
}

TEST_F(OrlanSendFileTest, TheDeleteRecordTakesTheDepartmentModulo1000)
{
    std::string records;
    ASSERT_TRUE(WriteOrlanDeleteRecord(m_frame, 77, 1005, records));
    // Dept 1005 appears as 005, taken modulo 1000. The record is 65 characters including "\r\n".
    EXPECT_EQ(records, "DAA005005000000077" "00010000" + std::string(37, '0') + "\r\n");
    EXPECT_EQ(records.size(), 65u);
    // PLU number 1000000 is refused.
    EXPECT_FALSE(WriteOrlanDeleteRecord(m_frame, 1000000, 1, records));
}

TEST_F(OrlanSendFileTest, ARangeRunWritesTheFileAndStartsTheScriptThere)
{
    AddPlu(1, Plain);
    AddPlu(2, Plain);
    AddPlu(3, Plain);
    // The range is inclusive. 0 means success.
    EXPECT_EQ(OrlanSendRange(Site(), Plus(), 2, 3, true), 0u);
    const std::string file = SendFile();
    EXPECT_EQ(file.size(), 2 * kOrlanHeaderRecordSize);
    // The first record is PLU 2, so PLU 1 outside the range is left out.
    EXPECT_EQ(file.substr(12, 6), "000002");
    ASSERT_EQ(m_runner.m_started.size(), 1u);
    EXPECT_EQ(m_runner.m_started[0].directory, m_dir.Path());
    EXPECT_EQ(m_runner.m_started[0].program, "OrlanSend.bat");
}

// A PLU refused by its record is left out of the file of either run, which still holds the others and
// is passed on; the run answers that it left PLUs out, and shows it when asked to.
TEST_F(OrlanSendFileTest, ARunThatLeavesOutAPluSaysSoAndPassesTheOthersOn)
{
    AddPlu(1, Plain);
    AddPlu(2, [](CPluDefRec& r) {
        Plain(r);
        // This unit price is too large for its field, so PLU 2's record is refused.
        r.Set(PluCol::UnitPrice, 1234567);
    });
    const std::pair<const char*, std::function<MessageId()>> runs[] = {
        {"range", [this] { return OrlanSendRange(Site(), Plus(), 1, 2, true); }},
        {"changes",
         [this] {
             // The changes run sends only remembered PLUs, so both are remembered first.
             Plus().RememberPluValue(1, 5);
             Plus().RememberPluValue(2, 5);
             return OrlanSendChanges(Site(), Plus(), true);
         }},
    };
    for (const auto& [name, run] : runs) {
        SCOPED_TRACE(name);
        // The recorders are cleared so each run is checked on its own.
        m_prompt.m_ids.clear();
        m_runner.m_started.clear();
        EXPECT_EQ(run(), kMsgOrlanPlusLeftOut);
        EXPECT_EQ(m_prompt.m_ids, std::vector<MessageId>{kMsgOrlanPlusLeftOut});
        // The file holds only PLU 1's header record, and the script still starts.
        EXPECT_EQ(SendFile().size(), kOrlanHeaderRecordSize);
        EXPECT_EQ(SendFile().substr(12, 6), "000001");
        EXPECT_EQ(m_runner.m_started.size(), 1u);
    }
    // The changes run forgets its remembered PLUs even though one was left out.
    EXPECT_TRUE(Plus().GetRememberedPlus().empty());
}

TEST_F(OrlanSendFileTest, AChangesRunDeletesMissingPlusAndForgetsTheChangesOnceWritten)
{
    AddPlu(1, Plain);
    Plus().RememberPluValue(1, 5);
    // PLU 9 is not in the table, so it gets a DAA delete record, written after PLU 1's NAA record.
    Plus().RememberPluValue(9, 1005);
    EXPECT_EQ(OrlanSendChanges(Site(), Plus(), false), 0u);
    const std::string file = SendFile();
    EXPECT_EQ(file.substr(0, 3), "NAA");
    EXPECT_EQ(file.substr(kOrlanHeaderRecordSize, 18), "DAA005005000000009");
    EXPECT_TRUE(Plus().GetRememberedPlus().empty());

    m_runner.m_started.clear();
    EXPECT_EQ(OrlanSendChanges(Site(), Plus(), false), 0u);  // nothing remembered: no file, no script
    EXPECT_TRUE(m_runner.m_started.empty());
}

TEST_F(OrlanSendFileTest, AFileThatCannotBeWrittenKeepsTheChangesAndStartsNothing)
{
    AddPlu(1, Plain);
    Plus().RememberPluValue(1, 5);
    FaultInjectingFileSystem fs(RealFileSystem());
    fs.FailAt(1, true);
    // With the file unwritable, the error is shown, the remembered PLU is kept for a later run,
    // and the script is never started.
    EXPECT_EQ(OrlanSendChanges(Site(), Plus(), true, fs), kMsgFileOpenError);
    EXPECT_EQ(m_prompt.m_ids, std::vector<MessageId>{kMsgFileOpenError});
    EXPECT_EQ(Plus().GetRememberedPlus().size(), 1u);
    EXPECT_TRUE(m_runner.m_started.empty());
}

TEST_F(OrlanSendFileTest, AScriptThatCannotStartIsReportedNotTakenForSuccess)
{
    AddPlu(1, Plain);
    // The runner reports failure, but the file has already been written.
    m_runner.m_fail = true;
    EXPECT_EQ(OrlanSendRange(Site(), Plus(), 1, 1, true), kMsgOrlanScriptNotStarted);
    EXPECT_EQ(m_prompt.m_ids, std::vector<MessageId>{kMsgOrlanScriptNotStarted});
    EXPECT_EQ(SendFile().size(), kOrlanHeaderRecordSize);
}

}  // namespace
}  // namespace varnel::test
