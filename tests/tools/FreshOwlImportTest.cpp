// FreshOwl PLU files through text import definitions of format 5 into the real document's database
// (".pld" and ".mdb"): lines made from the file's columns, the send, and the result stamp; the send
// also through the document's own links to a simulated scale.
#include "HostLines.h"
#include "LinkWaits.h"
#include "SimulatedSite.h"
#include "TextImportFixture.h"
#include "comms/sorrel/SorrelSocketLink.h"
#include "tools/FreshOwlHandOver.h"
#include "tools/TextImpFOwl.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>

namespace varnel {
namespace {

using Entries = std::vector<std::pair<std::uint32_t, std::uint32_t>>;

// A send entry pairs one of these kinds with the record's key: records written are sent as
// kSendRecords and deletions as kSendDeletes.
constexpr std::uint32_t kSendRecords = 0;
constexpr std::uint32_t kSendDeletes = 1;

using test::Digits;

// An 'M' line of `length` bytes with the PLU and `fields` over blanks.
std::string PluLine(std::uint32_t plu, std::map<std::size_t, std::string> fields = {}, std::size_t length = 156)
{
    // emplace leaves any column 3 the caller already gave in place, so the PLU digits fill it only
    // when it is absent.
    fields.emplace(3, Digits(plu, 4));
    return test::FixedLine("M", length, fields);
}

// Each test runs once per database kind, with a fresh text import fixture.
class FreshOwlImportTest : public test::TextImportTest {
protected:
    void SetUp() override
    {
        test::TextImportTest::SetUp();
        // The maker in place is kept for TearDown to restore, and the real FreshOwl maker is
        // registered only after it is saved.
        previous = SetFreshOwlImportMaker(nullptr);
        RegisterFreshOwlImport();
        frame.m_setup.m_maxExMessageNo = 9999;
        AddLink();
        context.links = &host.GetLinks();
        // The stamp's leading digits come from this fixed clock, not from the fixture's clock that
        // waits move on.
        context.clock = &stampClock;
    }
    void TearDown() override
    {
        (void)SetFreshOwlImportMaker(previous);
        test::TextImportTest::TearDown();
    }

    MessageId ImportOwl(const std::string& text)
    {
        CTextImport definition;
        definition.m_format = CTextImport::FreshOwl;
        test::WriteWholeFile(dir.File("in.txt"), text);
        definition.m_fileName = dir.File("in.txt");
        definition.m_selectAtRunTime = 0;
        // false means no prompt is raised. The missing-file test passes true and finds its error
        // among the prompts.
        const MessageId result = definition.Import(*doc, false, context);
        // The stamp is read after every run, and it stays empty when the run succeeds.
        stamp = definition.GetResultStamp();
        return result;
    }
    std::string Desc(std::uint16_t table, std::uint32_t key) const { return Field(table, key, "Desc"); }
    // An enabled link that no scale answers.
    virtual void AddLink()
    {
        auto link = std::make_unique<CSorrelSocketLink>();
        link->m_linkId = 1;
        link->m_enabled = true;
        host.GetLinks().Add(std::move(link));
    }

    FreshOwlImportMaker previous = nullptr;
    test::FakeClock stampClock{DateTimeParts{2024, 3, 15, 9, 30, 5}};
    std::string stamp;
};

INSTANTIATE_TEST_SUITE_P(Databases, FreshOwlImportTest, ::testing::Values("pld", "mdb"));

TEST_P(FreshOwlImportTest, AnMLineWritesThePluAndItsExtraMessageAndSendsThem)
{
    // Column 20 gives the sales mode, 21 the price, 28 and 48 the two description parts, 135 the
    // extra message and 153 the shelf life. Leading zeros are dropped, so "0001299" stores 1299
    // and "014" stores 14.
    const std::string line = PluLine(815, {{1, "23"},
                                           {20, "0"},
                                           {21, "0001299"},
                                           {28, "Smoked ham"},
                                           {48, "off the bone"},
                                           {135, "Keep chilled"},
                                           {153, "014"}});
    // The "X" header line stores nothing, and the run still succeeds.
    ASSERT_EQ(ImportOwl("X header\n" + line + "\n"), 0);
    const std::map<std::string, std::string> expected{{"Posflag", "23"},    {"PosCode", "815"},  {"Message7", "815"},
                                                      {"SalesMode", "1"},   {"UnitPrice", "1299"}, {"ShelfLife", "14"}};
    for (const auto& [name, value] : expected) EXPECT_EQ(Field(2, 815, name), value) << name;
    const std::string desc = Desc(2, 815);
    EXPECT_LT(desc.find("Smoked ham"), desc.find("off the bone"));
    EXPECT_NE(Desc(4, 815).find("Keep chilled"), std::string::npos);
    // Two record sends go out under 815: one for the PLU and one for its extra message.
    EXPECT_EQ(LastSend(), (Entries{{kSendRecords, 815}, {kSendRecords, 815}}));
    EXPECT_EQ(stamp, "");

    // A sales-mode digit other than 0 gives 0; a second run replaces the description whole.
    ASSERT_EQ(ImportOwl(PluLine(815, {{20, "1"}, {28, "Ham"}}) + "\n"), 0);
    EXPECT_EQ(Field(2, 815, "SalesMode"), "0");
    // The second run leaves nothing of the first run's second description part.
    EXPECT_EQ(Desc(2, 815).find("bone"), std::string::npos);
}

TEST_P(FreshOwlImportTest, ADLineDeletesThePluAndItsMessage)
{
    ASSERT_EQ(ImportOwl(PluLine(12, {{28, "Lamb"}, {135, "Halal"}}) + "\n"), 0);
    ASSERT_EQ(ImportOwl("D  0012\n"), 0);
    EXPECT_EQ(Field(2, 12, "Name"), "<none>");
    EXPECT_EQ(Desc(4, 12), "<none>");
    EXPECT_EQ(LastSend(), (Entries{{kSendDeletes, 12}, {kSendDeletes, 12}}));
}

TEST_P(FreshOwlImportTest, EachOutcomeIsStampedWithItsStatus)
{
    struct Case {
        std::string file;
        MessageId result;
        std::string status;
    };
    frame.m_setup.m_maxPluNo = 5000;
    // In order: a file with only header lines, an M line one byte short, a D line with three
    // digits, a PLU above m_maxPluNo, a price with a letter in it, and a single over-long line.
    const Case cases[] = {
        {"X one\nX two\n", 61216, "04"},
        {PluLine(7, {}, 155) + "\n", 61319, "05"},
        {"D  001\n", 61319, "05"},
        {"D  9000\n", 61319, "05"},
        {PluLine(7, {{21, "12x4567"}}) + "\n", 61319, "05"},
        {std::string(5000, 'M') + "\n", 31489, "00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ImportOwl(c.file), c.result) << c.file.substr(0, 12);
        // The stamp is fourteen digits from the fixed clock, twelve blanks, then the two-digit
        // status.
        EXPECT_EQ(stamp, "20240315093005            " + c.status) << c.file.substr(0, 12);
    }
    // None of the failing files stored PLU 7.
    EXPECT_EQ(Field(2, 7, "Name"), "<none>");
}

TEST_P(FreshOwlImportTest, WithoutAnEnabledLinkTheRecordsStayUnsentAnd61335IsStamped)
{
    // Disabling the only link leaves nothing to send through.
    host.GetLinks().GetLinks().front()->m_enabled = false;
    EXPECT_EQ(ImportOwl(PluLine(31, {{28, "Pork"}}) + "\n"), 61335U);
    EXPECT_EQ(stamp, "20240315093005            06");
    EXPECT_NE(Desc(2, 31).find("Pork"), std::string::npos);
    // The record is stored, but no send reaches the fake.
    EXPECT_TRUE(sends.m_sends.empty());
}

TEST_P(FreshOwlImportTest, LinksBusyForAMinuteEndTheRunWith61219)
{
    // A request nobody carries out keeps the link busy; the wait runs through its minute on the test's
    // clock.
    clock.MoveWhileWaitedOn(std::chrono::seconds(10));
    // The posted request is never carried out, so the link stays busy when the import starts.
    ASSERT_TRUE(host.GetLinks().GetLinks().front()->PostRequest(CIdEnqLink::RequestSendNow, nullptr, false));
    const auto before = clock.MonotonicNow();
    EXPECT_EQ(ImportOwl(PluLine(51, {{28, "Veal"}}) + "\n"), 61219U);
    // Elapsed time is measured on the fixture's clock, which moves on while it is waited on, so
    // the full busy wait passes without real time.
    EXPECT_GE(clock.MonotonicNow() - before, std::chrono::seconds(CTextImpFOwl::kBusyWaitSeconds));
    EXPECT_EQ(stamp, "20240315093005            11");
    EXPECT_NE(Desc(2, 51).find("Veal"), std::string::npos);
    EXPECT_TRUE(sends.m_sends.empty());
}

TEST_P(FreshOwlImportTest, AMalformedLineStillSendsWhatWasStoredBeforeIt)
{
    // The second line is only 100 bytes long and fails the run, but PLU 41, stored before it, is
    // still sent.
    EXPECT_EQ(ImportOwl(PluLine(41) + "\n" + PluLine(42, {}, 100) + "\n"), 61319U);
    EXPECT_EQ(LastSend(), (Entries{{kSendRecords, 41}, {kSendRecords, 41}}));
    EXPECT_EQ(Field(2, 42, "Name"), "<none>");
}

TEST_P(FreshOwlImportTest, AFileThatDoesNotOpenIsStampedAsSuch)
{
    CTextImport definition;
    definition.m_format = CTextImport::FreshOwl;
    definition.m_fileName = dir.File("absent.txt");
    definition.m_selectAtRunTime = 0;
    // With prompting allowed, the failure's message id is also shown.
    EXPECT_EQ(definition.Import(*doc, true, context), 61216U);
    EXPECT_EQ(definition.GetResultStamp(), "20240315093005            02");
    EXPECT_EQ(prompt.m_ids, std::vector<MessageId>{61216});
}

// The records go through the document and its link to a scale on TCP, not to a recording.
class FreshOwlScaleTest : public FreshOwlImportTest {
protected:
    void SetUp() override
    {
        FreshOwlImportTest::SetUp();
        // The widths a scale's PLU record takes its department, group and POS code in.
        for (const auto& [fieldNo, width] : {std::pair{1014, 3}, std::pair{1015, 2}, std::pair{1026, 5}}) {
            frame.AddFieldDef(FieldDefMap::Plu, static_cast<std::uint16_t>(fieldNo)).m_width = width;
        }
        // Online comms are turned on, and with no sendTo the records go through the document's
        // links.
        frame.m_setup.m_onlineComms = 1;
        context.sendTo = nullptr;
        // The links must be started and then idle before a test runs, so that the first poll does
        // not mix with the import's packets.
        EXPECT_TRUE(host.GetLinks().StartLinks(doc.get(), host.GetLinkRoles(), false));
        ASSERT_TRUE(test::WaitUntilIdle(host.GetLinks()));  // the start polls the scale
    }
    void TearDown() override
    {
        (void)host.GetLinks().StopLinks(false);
        FreshOwlImportTest::TearDown();
    }
    void AddLink() override { host.GetLinks().Add(scale.MakeLink(1, 11, clock, pinger)); }

    test::ScriptedPinger pinger;
    test::SimulatedScale scale{test::Transport::Tcp, &clock};
};

INSTANTIATE_TEST_SUITE_P(Databases, FreshOwlScaleTest, ::testing::Values("pld", "mdb"));

TEST_P(FreshOwlScaleTest, ThePluAndItsExtraMessageReachTheScale)
{
    ASSERT_EQ(ImportOwl(PluLine(15, {{28, "Smoked ham"}, {135, "Keep chilled"}}) + "\n"), 0);
    EXPECT_EQ(stamp, "");
    const std::vector<test::Bytes> packets = scale.Sim().Packets(1);
    // The scale receives exactly two packets: the PLU record first, then its extra message.
    ASSERT_EQ(packets.size(), 2u);
    const auto text = [](const test::Bytes& packet) { return std::string(packet.begin(), packet.end()); };
    EXPECT_TRUE(text(packets[0]).starts_with("65000015")) << text(packets[0]);
    EXPECT_NE(text(packets[0]).find("Smoked ham"), std::string::npos);
    EXPECT_TRUE(text(packets[1]).starts_with("3515")) << text(packets[1]);
    EXPECT_NE(text(packets[1]).find("Keep chilled"), std::string::npos);
}

TEST_P(FreshOwlScaleTest, AScaleThatRefusesTheRecordsFailsTheRunAndTheRecordsStayStored)
{
    // Every frame is refused, whatever its index.
    scale.Sim().SetFaults([](test::ScaleFaults& faults) { faults.nakFrame = [](std::size_t) { return true; }; });
    clock.MoveWhileWaitedOn(std::chrono::seconds(10));
    EXPECT_EQ(ImportOwl(PluLine(16, {{28, "Brisket"}}) + "\n"), 61218u);
    // Only the stamp and its status are compared; any text after them is not fixed.
    EXPECT_EQ(stamp.substr(0, 28), "20240315093005            07");
    EXPECT_NE(Desc(2, 16).find("Brisket"), std::string::npos);
    // No packet reaches the scale's record of accepted packets.
    EXPECT_TRUE(scale.Sim().Packets(1).empty());
    EXPECT_TRUE(host.GetLinks().IsDataWaiting(nullptr));  // to go again when the scale takes it
}

}  // namespace
}  // namespace varnel
