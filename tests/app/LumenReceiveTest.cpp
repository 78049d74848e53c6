// A Lumen receive through its command into the real document, from a Lumen scale simulated on a
// pseudo-terminal behind the serial link: a record the store refuses ends the transfer with the
// store's words; a record no table takes is passed over and the transfer goes on; the records are one
// batch of the database, committed however the transfer ends.
#include "DocumentFixture.h"
#include "LumenScaleSimulator.h"
#include "RealScaleLine.h"
#include "ScriptedLumenUi.h"
#include "app/LumenCommands.h"
#include "comms/lumen/LumenRs232Link.h"
#include "db/plu/PluDefTb.h"
#include "golden/PluGolden.h"
#include "support/FaultInjectingFileSystem.h"
#include "support/OtherProgram.h"

#include <array>

namespace varnel::test {
namespace {

constexpr std::uint16_t kLumenXt = 6;
constexpr MessageId kMsgNotStored = 61448;

class LumenReceive : public DocumentTest {
protected:
    void SetUp() override
    {
        AddGoldenFieldDefs(frame);
        doc = std::make_unique<CVrn3Doc>(host, fs, clock);
        ASSERT_TRUE(doc->OpenDatabase(dir.File("Shop.pld")));
        doc->GetPluTable()->SetCompanionData(&TheGoldenCompanions());
        for (const std::uint32_t plu : {2, 3}) SavePlu(plu, "Scale's item " + std::to_string(plu));
        // What the scale holds: the PLUs as the database has them now, which then changes.
        CLinkScaleSettings scale;
        scale.m_scaleType = kLumenXt;
        doc->BeginLumenTransfer({CPluDefTb::kTableNo}, scale);
        for (Bytes& record : scaleRecords) {
            std::array<std::uint8_t, CLumenLink::kBufferSize> buffer{};
            std::uint32_t kind = 0;
            std::uint32_t length = 0;
            ASSERT_TRUE(doc->GetNextLumenRecord(kind, buffer, length));
            record.assign(buffer.begin(), buffer.begin() + length);
        }
        for (const std::uint32_t plu : {2, 3}) SavePlu(plu, "PC's item " + std::to_string(plu));
        link.m_port = line.PortName();
    }
    // The database closes before the file system it goes through.
    void TearDown() override { doc.reset(); }

    void SavePlu(std::uint32_t plu, const std::string& description)
    {
        CPluDefRec row;
        doc->GetPluTable()->InitNewPlu(plu, row);
        row.SetDesc(description, doc->GetPluTable()->GetRoles().Text().chars);
        ASSERT_TRUE(doc->SavePluRecord(row, plu, doc->GetPluTable()->GetRecord(plu) == nullptr));
    }
    std::string Description(std::uint32_t plu) const
    {
        const auto* row = dynamic_cast<const CPluDefRec*>(doc->GetPluTable()->GetRecord(plu));
        return row != nullptr ? std::string(row->GetDesc()) : std::string();
    }
    MessageId Receive(const std::vector<LumenRecord>& batch)
    {
        sim.SetBatch(batch);
        sim.Start();
        LumenCommandSite site;
        site.link = &link;
        site.ui = &ui;
        site.links = &host.GetLinks();
        return ReceiveFromLumen(*doc, kLumenXt, site);
    }

    // As a fresh open of the file finds it.
    std::string DescriptionInFile(std::uint32_t plu)
    {
        CVrn3Doc reader(host, RealFileSystem(), clock);
        EXPECT_TRUE(reader.OpenDatabaseFile(CopyAsLeft(dir.File("Shop.pld"))));
        const auto* row = dynamic_cast<const CPluDefRec*>(reader.GetPluTable()->GetRecord(plu));
        return row != nullptr ? std::string(row->GetDesc()) : std::string();
    }

    FaultInjectingFileSystem fs;  // the database's, counting its syncs
    std::array<Bytes, 2> scaleRecords;  // PLUs 2 and 3
    PtyScaleLine line{&clock};
    LumenScaleSimulator sim{line};
    CLumenRs232Link link{clock, RealFileSystem()};
    ScriptedLumenUi ui;
};

TEST_F(LumenReceive, ARecordTheStoreRefusesEndsTheReceiveWithTheStoresWords)
{
    // Another program put a copy of the file in its place: the store refuses every write.
    ReplaceByRename(dir.File("Shop.pld"), ReadWholeFile(dir.File("Shop.pld")));
    EXPECT_EQ(Receive({{'I', scaleRecords[0]}, {'I', scaleRecords[1]}}), kMsgNotStored);
    // After the question and the store's own notice of the file replaced, the end of the receive.
    ASSERT_EQ(Shown().back(), kMsgNotStored);
    EXPECT_EQ(std::ranges::count(Shown(), kMsgNotStored), 1);
    EXPECT_FALSE(doc->GetDatabase().GetLastErrorText().empty());
    EXPECT_NE(prompt.m_texts.back().find(doc->GetDatabase().GetLastErrorText()), std::string::npos);
    EXPECT_EQ(Description(2), "PC's item 2");
    EXPECT_EQ(Description(3), "PC's item 3");
}

TEST_F(LumenReceive, ARecordNoTableTakesIsPassedOver)
{
    // Too short to hold a PLU number.
    EXPECT_EQ(Receive({{'I', {0x01}}, {'I', scaleRecords[1]}}), 0u);
    EXPECT_EQ(Shown(), std::vector<MessageId>{kMsgAskLumenReceive});
    EXPECT_EQ(Description(2), "PC's item 2");
    EXPECT_EQ(Description(3), "Scale's item 3");
}

// However many records come, the receive is one commit of a few syncs, not three for each.
TEST_F(LumenReceive, TheRecordsAreOneCommit)
{
    std::vector<LumenRecord> batch;
    for (int i = 0; i < 20; ++i) batch.push_back({'I', scaleRecords[static_cast<std::size_t>(i % 2)]});
    const std::uint64_t before = fs.Syncs();
    EXPECT_EQ(Receive(batch), 0u);
    EXPECT_LE(fs.Syncs() - before, 8u);
    for (const std::uint32_t plu : {2, 3}) {
        EXPECT_EQ(Description(plu), "Scale's item " + std::to_string(plu));
        EXPECT_EQ(DescriptionInFile(plu), Description(plu));
    }
}

// A line that garbles every frame after PLU 2's ends the transfer, and what came before is kept.
TEST_F(LumenReceive, ATransferCutShortKeepsWhatCame)
{
    sim.SetFaults([](LumenScaleFaults& faults) { faults.badCheck = [](std::size_t frame) { return frame >= 2; }; });
    EXPECT_NE(Receive({{'I', scaleRecords[0]}, {'I', scaleRecords[1]}}), 0u);
    EXPECT_EQ(Description(2), "Scale's item 2");
    EXPECT_EQ(DescriptionInFile(2), "Scale's item 2");
    EXPECT_EQ(Description(3), "PC's item 3");
    EXPECT_EQ(DescriptionInFile(3), "PC's item 3");
}

}  // namespace
}  // namespace varnel::test
