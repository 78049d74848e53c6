// "Add 1 day to shelf life?" through the document and the real link manager, against simulated scales
// on loopback TCP: ID-ENQ scales of families 0 and 2 (the latter taking its PLUs converted) and block
// scales of families 6 (packed BCD) and 10 (comma-separated). The scale is sent the day; the record it
// sends back stores what the record was built from; a send never changes the stored row; a PLU
// unchanged since it was sent compares equal.
#include "BlockScaleSimulator.h"
#include "DocumentFixture.h"
#include "LinkWaits.h"
#include "SimulatedSite.h"
#include "comms/sorrel/SorrelSocketLink.h"
#include "db/plu/PluDefTb.h"
#include "golden/PluGolden.h"
#include "platform/Archive.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace varnel::test::added_day_comms {
namespace {

constexpr std::uint32_t kType = IDocument::kDataType;
constexpr std::uint16_t kScaleNo = 11;
constexpr std::size_t kRecordHeader = 8;

std::string Text(const Bytes& bytes) { return {bytes.begin(), bytes.end()}; }

std::string Hex(std::string_view bytes)
{
    std::string hex;
    for (const char byte : bytes) {
        char digits[3];
        std::snprintf(digits, sizeof digits, "%02X", static_cast<unsigned>(static_cast<unsigned char>(byte)));
        hex += digits;
    }
    return hex;
}

// Where a field stands in a record.
struct FieldSpan {
    std::size_t offset = 0;
    std::size_t length = 0;
};

// The n-th comma-terminated field (from 1) of a comma-separated record after its header.
FieldSpan CsvField(const std::string& record, std::size_t n)
{
    std::size_t start = kRecordHeader;
    for (std::size_t field = 1; field < n; ++field) start = record.find(',', start) + 1;
    return {start, record.find(',', start) - start};
}

// ShelfLife and BestBefore of a PLU record as the scale of `family` gets it; no BestBefore where the
// layout carries none.
struct DayFields {
    FieldSpan shelfLife;
    std::optional<FieldSpan> bestBefore;
};
DayFields DayFieldsOf(std::uint16_t family, const std::string& record)
{
    switch (family) {
    case 0: return {{8 + 46, 4}, std::nullopt};  // "65" and the PLU, then the price block's date fields
    case 6: return {{kRecordHeader + 20, 2}, FieldSpan{kRecordHeader + 23, 2}};  // BCD 4 each
    default: return {CsvField(record, 10), CsvField(record, 13)};
    }
}
// A field as digits: packed BCD shows as its hexadecimal bytes.
std::string DigitsOf(std::uint16_t family, const std::string& record, FieldSpan span)
{
    const std::string field = record.substr(span.offset, span.length);
    return family == 6 ? Hex(field) : field;
}

// The scale of one family on its own simulator, with the link that reaches it.
class SimulatedFamily {
public:
    SimulatedFamily(std::uint16_t family, FakeClock& clock) : m_family(family)
    {
        if (family <= 5) {
            m_idEnq = std::make_unique<SimulatedScale>(Transport::Tcp, &clock);
            return;
        }
        m_form = sorrel::FormOfFamily(family);
        m_line = std::make_unique<TcpScaleLine>(&clock);
        m_block = std::make_unique<BlockScaleSimulator>(*m_line, m_form);
        m_block->Start();
    }

    std::unique_ptr<CIdEnqLink> MakeLink(IClock& clock, IPinger& pinger) const
    {
        std::unique_ptr<CIdEnqLink> link;
        if (m_idEnq) {
            link = m_idEnq->MakeLink(1, kScaleNo, clock, pinger);
        } else {
            auto block = std::make_unique<CSorrelSocketLink>(clock, RealFileSystem(), pinger);
            block->m_linkId = 1;
            block->m_enabled = true;
            block->m_address = {127, 0, 0, 1};
            block->m_port = m_line->Port();
            auto scale = std::make_unique<CLinkScale>();
            scale->m_scaleNo = kScaleNo;
            block->m_scales.push_back(std::move(scale));
            link = std::move(block);
        }
        link->m_scales.front()->m_scaleType = m_family;
        return link;
    }

    // Every PLU record the scale took, in order (a block scale's with its record header).
    std::vector<std::string> Records() const
    {
        std::vector<std::string> records;
        if (m_idEnq) {
            for (const Bytes& packet : m_idEnq->Sim().Packets(1)) records.push_back(Text(packet));
            return records;
        }
        for (const BlockMessage& message : m_block->Messages()) {
            if (message.code != PluRecordCode()) continue;  // not a block of PLU records
            const std::string block = Text(message.payload);
            for (std::size_t at = 0; at + kRecordHeader <= block.size();) {
                sorrel::Header header{};
                std::copy_n(message.payload.begin() + static_cast<std::ptrdiff_t>(at), header.size(), header.begin());
                const std::size_t length = sorrel::ParseRecordHeader(m_form, header).length;
                records.push_back(block.substr(at, kRecordHeader + length));
                at += kRecordHeader + length;
            }
        }
        return records;
    }

    // The scale answers a request for its PLUs with these records.
    void HoldPlus(const std::vector<std::string>& records)
    {
        if (m_idEnq) {
            std::vector<Bytes> packets;
            for (const std::string& record : records) packets.push_back(ToBytes(record));
            // The request for the PLUs of the market USA.
            return m_idEnq->Sim().SetReply(ToBytes(m_family == 2 ? "440000000000" : "50000000"), packets);
        }
        std::string block;
        for (const std::string& record : records) block += record;
        m_block->SetRawReply(m_form == sorrel::Form::Long ? 2001 : 50, ToBytes(block));
    }

private:
    // A block of a send carries the code of its records.
    std::uint16_t PluRecordCode() const { return m_form == sorrel::Form::Long ? 1001 : 30; }

    std::uint16_t m_family;
    sorrel::Form m_form = sorrel::Form::Short;
    std::unique_ptr<SimulatedScale> m_idEnq;
    std::unique_ptr<TcpScaleLine> m_line;
    std::unique_ptr<BlockScaleSimulator> m_block;
};

// A record without its day fields.
std::string WithoutDayFields(std::string record, const DayFields& fields)
{
    if (fields.bestBefore) record.erase(fields.bestBefore->offset, fields.bestBefore->length);
    return record.erase(fields.shelfLife.offset, fields.shelfLife.length);
}

class AddedDayComms : public DocumentTest, public ::testing::WithParamInterface<std::uint16_t> {
protected:
    void SetUp() override
    {
        AddGoldenFieldDefs(frame);
        frame.AddFieldDef(FieldDefMap::Plu, 1013).m_name = "Shelf Life";
        frame.AddFieldDef(FieldDefMap::Plu, 1050).m_name = "Best Before";
        frame.m_setup.m_onlineComms = 1;
        frame.m_setup.m_usePing = 0;
        host.GetLinks().Add(MakeLink());
        ASSERT_TRUE(doc->OpenDatabase(dir.File("Shop.pld")));
        ASSERT_TRUE(WaitUntilIdle(host.GetLinks()));
        // The sends and receives run to their end before the document answers.
        host.m_runMode = RunMode::Scheduler;
    }
    void TearDown() override { (void)host.GetLinks().StopLinks(false); }

    virtual std::unique_ptr<CIdEnqLink> MakeLink() { return simulated.MakeLink(clock, pinger); }
    std::uint16_t Family() const { return GetParam(); }
    CLinkScale& Scale() { return *host.GetLinks().FindScale(kScaleNo); }
    CPluDefTb& Plus() const { return *doc->GetPluTable(); }
    const CPluDefRec& Stored(std::uint32_t plu) const
    {
        return *dynamic_cast<const CPluDefRec*>(Plus().FindRecord(plu));
    }
    std::vector<std::uint8_t> StoredBytes(std::uint32_t plu) const
    {
        const std::span<const std::uint8_t> bytes = Stored(plu).Bytes();
        return {bytes.begin(), bytes.end()};
    }

    // A new PLU through the document's save, or new days for one.
    void SavePlu(std::uint32_t plu, std::uint16_t shelfLife, std::uint16_t bestBefore, bool isNew = true)
    {
        CPluDefRec row;
        if (isNew) {
            Plus().InitNewPlu(plu, row);
            row.SetDesc("Item " + std::to_string(plu), Plus().GetRoles().Text().chars);
            row.Set(PluCol::DateFlag, 3);
        } else {
            row = Stored(plu);
        }
        row.Set(PluCol::ShelfLife, shelfLife);
        row.Set(PluCol::BestBefore, bestBefore);
        ASSERT_TRUE(doc->SavePluRecord(row, plu, isNew));
    }
    // The records of PLUs `first` to `last` as the scale got them from the document's send.
    std::vector<std::string> Send(std::uint32_t first, std::uint32_t last)
    {
        const std::size_t before = simulated.Records().size();
        EXPECT_EQ(doc->SendDataNow(kType, false, {CSendDataLog(SendRecords, 2, first, last)}, nullptr), 0u);
        const std::vector<std::string> all = simulated.Records();
        return {all.begin() + static_cast<std::ptrdiff_t>(std::min(before, all.size())), all.end()};
    }

    ScriptedPinger pinger;
    SimulatedFamily simulated{GetParam(), clock};
};

TEST_P(AddedDayComms, TheScaleGetsTheDayInItsFieldsAndNothingElseChanges)
{
    SavePlu(5, 5, 8);
    const std::vector<std::uint8_t> storedBefore = StoredBytes(5);
    const std::vector<std::string> plain = Send(5, 5);
    Scale().m_addOneDay = 1;
    const std::vector<std::string> withDay = Send(5, 5);
    ASSERT_EQ(plain.size(), 1u);
    ASSERT_EQ(withDay.size(), 1u);

    const DayFields fields = DayFieldsOf(Family(), withDay[0]);
    EXPECT_EQ(DigitsOf(Family(), withDay[0], fields.shelfLife), Family() == 10 ? "6" : "0006");
    // Only the comma-separated layouts give BestBefore the day.
    if (fields.bestBefore) EXPECT_EQ(DigitsOf(Family(), withDay[0], *fields.bestBefore), Family() == 10 ? "9" : "0008");
    EXPECT_EQ(Hex(WithoutDayFields(withDay[0], fields)), Hex(WithoutDayFields(plain[0], DayFieldsOf(Family(), plain[0]))));
    EXPECT_EQ(StoredBytes(5), storedBefore) << "a send never changes the stored row";
}

// One PLU's days: what is stored, the digits of the field the scale gets (none: the layout carries no
// such field) and what is stored of the record the scale sends back.
struct DayCase {
    std::uint16_t shelfLife;
    const char* shelfLifeSent;
    std::uint16_t shelfLifeBack;
    std::uint16_t bestBefore;
    const char* bestBeforeSent;
    std::uint16_t bestBeforeBack;
};

// The day goes where the scale's layout takes it back; every value comes back as it went, but the top
// of a bounded range (997 in the text records, 999 in the BCD ones), which goes as it is. BestBefore
// takes the day in the comma-separated records only; the family-0 record carries none.
std::vector<DayCase> DayCases(std::uint16_t family)
{
    switch (family) {
    case 0:
        return {{0, "0001", 0, 0, nullptr, 0},          {5, "0006", 5, 0, nullptr, 0},
                {996, "0997", 996, 0, nullptr, 0},      {997, "0997", 996, 0, nullptr, 0},
                {998, "0998", 998, 0, nullptr, 0},      {999, "0999", 999, 0, nullptr, 0},
                {9999, "9999", 9999, 0, nullptr, 0}};
    case 6:
        return {{0, "0001", 0, 0, "0000", 0},           {5, "0006", 5, 8, "0008", 8},
                {998, "0999", 998, 998, "0998", 998},   {999, "0999", 998, 999, "0999", 999},
                {1000, "1000", 1000, 1000, "1000", 1000}, {9999, "9999", 9999, 9999, "9999", 9999}};
    default:
        return {{0, "1", 0, 0, "1", 0},                 {5, "6", 5, 8, "9", 8},
                {997, "998", 997, 999, "1000", 999},    {65534, "65535", 65534, 65534, "65535", 65534},
                {65535, "65536", 65535, 65535, "65536", 65535}};
    }
}

TEST_P(AddedDayComms, EachValueComesBackFromTheScaleAsItWentThroughADayLongerWhereTheLayoutAllows)
{
    Scale().m_addOneDay = 1;
    const std::vector<DayCase> cases = DayCases(Family());
    const auto count = static_cast<std::uint32_t>(cases.size());
    std::vector<std::vector<std::uint8_t>> storedBefore;
    for (std::uint32_t plu = 1; plu <= count; ++plu) {
        SavePlu(plu, cases[plu - 1].shelfLife, cases[plu - 1].bestBefore);
        storedBefore.push_back(StoredBytes(plu));
    }

    const std::vector<std::string> records = Send(1, count);
    ASSERT_EQ(records.size(), cases.size());
    for (std::uint32_t plu = 1; plu <= count; ++plu) {
        const DayCase& c = cases[plu - 1];
        const std::string& record = records[plu - 1];
        SCOPED_TRACE("ShelfLife " + std::to_string(c.shelfLife) + ", BestBefore " + std::to_string(c.bestBefore));
        const DayFields fields = DayFieldsOf(Family(), record);
        EXPECT_EQ(DigitsOf(Family(), record, fields.shelfLife), c.shelfLifeSent);
        if (c.bestBeforeSent) EXPECT_EQ(DigitsOf(Family(), record, *fields.bestBefore), c.bestBeforeSent);
        EXPECT_EQ(StoredBytes(plu), storedBefore[plu - 1]) << "a send never changes the stored row";
        // Other days in the database meanwhile, so that what comes back is seen to come from the scale.
        SavePlu(plu, 4444, 4444, false);
    }

    simulated.HoldPlus(records);
    ASSERT_EQ(doc->RequestScaleData(0, false, ScaleDefs{CScaleDef(1, kScaleNo)}), 0u);
    for (std::uint32_t plu = 1; plu <= count; ++plu) {
        const DayCase& c = cases[plu - 1];
        SCOPED_TRACE("ShelfLife " + std::to_string(c.shelfLife) + ", BestBefore " + std::to_string(c.bestBefore));
        EXPECT_EQ(Stored(plu).Get(PluCol::ShelfLife), c.shelfLifeBack);
        if (c.bestBeforeSent) EXPECT_EQ(Stored(plu).Get(PluCol::BestBefore), c.bestBeforeBack);
    }
}

TEST_P(AddedDayComms, APluUnchangedSinceItWasSentComparesEqualWithTheScalesRecord)
{
    Scale().m_addOneDay = 1;
    const std::vector<DayCase> cases = DayCases(Family());
    const auto count = static_cast<std::uint32_t>(cases.size());
    std::vector<std::uint32_t> comingBackShorter;
    for (std::uint32_t plu = 1; plu <= count; ++plu) {
        const DayCase& c = cases[plu - 1];
        SavePlu(plu, c.shelfLife, c.bestBefore);
        if (c.shelfLifeBack != c.shelfLife || (c.bestBeforeSent && c.bestBeforeBack != c.bestBefore))
            comingBackShorter.push_back(plu);
    }
    simulated.HoldPlus(Send(1, count));

    ASSERT_EQ(doc->RunCompareScales(2, false, nullptr), 0u);
    EXPECT_TRUE(Scale().m_notInDatabase.empty());
    EXPECT_TRUE(Scale().m_notOnScale.empty());
    EXPECT_EQ(Scale().m_different, comingBackShorter) << "only the top of a bounded range comes back a day shorter";
}

// A family-2 scale that takes its PLUs converted (the general setup's family-2 conversion): the day goes
// on the shelf life that the conversion keeps, that of date flags 3 and 4, and never on one it clears
// or sets, so a PLU without a shelf life prints no sell-by date there.
class AddedDayConvertedFamily2 : public AddedDayComms {
protected:
    void SetUp() override
    {
        frame.m_setup.m_family2Conversion = 1;
        AddedDayComms::SetUp();
        frame.AddFieldDef(FieldDefMap::Plu, 1012).m_name = "Date Flag";
    }
    void SaveDates(std::uint32_t plu, std::uint8_t dateFlag, std::uint16_t shelfLife)
    {
        SavePlu(plu, shelfLife, 0, Plus().FindRecord(plu) == nullptr);
        CPluDefRec row = Stored(plu);
        row.Set(PluCol::DateFlag, dateFlag);
        ASSERT_TRUE(doc->SavePluRecord(row, plu, false));
    }
    // The compare's differing PLUs of the records the scale was sent.
    std::vector<std::uint32_t> DifferentOnCompare(std::uint32_t count)
    {
        simulated.HoldPlus(Send(1, count));
        EXPECT_EQ(doc->RunCompareScales(2, false, nullptr), 0u);
        return Scale().m_different;
    }
};

TEST_P(AddedDayConvertedFamily2, TheDayGoesOnlyOnAShelfLifeTheConversionKeeps)
{
    // The stored date flag and shelf life, the long block's date as the scale gets it (flag, shelf life
    // and zeros), and what is stored of the record the scale sends back.
    const struct {
        std::uint8_t dateFlag;
        std::uint16_t shelfLife;
        const char* sent;
        std::uint8_t dateFlagBack;
        std::uint16_t shelfLifeBack;
    } cases[] = {
        {0, 0, "FFFF0000", 0, 0}, {1, 0, "00000000", 1, 0}, {2, 0, "09990000", 2, 0},
        {3, 5, "10060000", 3, 5}, {4, 5, "00060000", 4, 5}, {4, 0, "00010000", 1, 0},
        {5, 0, "00000000", 1, 0}, {6, 9, "00000000", 1, 0}, {7, 9, "00000000", 1, 0},
    };
    const auto count = static_cast<std::uint32_t>(std::size(cases));
    for (std::uint32_t plu = 1; plu <= count; ++plu) SaveDates(plu, cases[plu - 1].dateFlag, cases[plu - 1].shelfLife);
    const std::vector<std::uint32_t> differentWithoutDay = DifferentOnCompare(count);

    Scale().m_addOneDay = 1;
    const std::vector<std::string> records = Send(1, count);
    ASSERT_EQ(records.size(), std::size(cases));
    for (std::uint32_t plu = 1; plu <= count; ++plu) {
        SCOPED_TRACE("DateFlag " + std::to_string(cases[plu - 1].dateFlag));
        EXPECT_EQ(records[plu - 1].substr(8 + 48, 8), cases[plu - 1].sent);  // "30", the PLU, the long block
    }
    EXPECT_EQ(DifferentOnCompare(count), differentWithoutDay) << "the day never shows as a difference";

    for (std::uint32_t plu = 1; plu <= count; ++plu) SaveDates(plu, 3, 4444);
    simulated.HoldPlus(records);
    ASSERT_EQ(doc->RequestScaleData(0, false, ScaleDefs{CScaleDef(1, kScaleNo)}), 0u);
    for (std::uint32_t plu = 1; plu <= count; ++plu) {
        SCOPED_TRACE("DateFlag " + std::to_string(cases[plu - 1].dateFlag));
        EXPECT_EQ(Stored(plu).Get(PluCol::DateFlag), cases[plu - 1].dateFlagBack);
        EXPECT_EQ(Stored(plu).Get(PluCol::ShelfLife), cases[plu - 1].shelfLifeBack);
    }
}

std::string FamilyName(const ::testing::TestParamInfo<std::uint16_t>& info)
{
    return "Family" + std::to_string(info.param);
}

// A block link read from its stored setup with the box ticked, as a model that shows it may have left
// it before the scale type was changed: the TR-5400 and the KB-7100, whose dialog hides the box, send
// the PLU as the database holds it; a model that shows the box keeps the day.
class AddedDayStoredTick : public AddedDayComms {
protected:
    std::unique_ptr<CIdEnqLink> MakeLink() override
    {
        std::unique_ptr<CIdEnqLink> stored = AddedDayComms::MakeLink();
        stored->m_scales.front()->m_addOneDay = 1;
        const Result<std::vector<std::uint8_t>> bytes = SaveArchive([&](CArchive& ar) { stored->Serialize(ar); });
        std::unique_ptr<CIdEnqLink> read = AddedDayComms::MakeLink();
        EXPECT_TRUE(bytes && LoadArchive(*bytes, [&](CArchive& ar) { read->Serialize(ar); }));
        return read;
    }
};

TEST_P(AddedDayStoredTick, OnlyAModelWhoseDialogShowsTheBoxSendsTheDay)
{
    const bool takesDay = Family() == 9;
    SavePlu(5, 5, 8);
    const std::vector<std::string> asRead = Send(5, 5);
    Scale().m_addOneDay = 0;
    const std::vector<std::string> withoutDay = Send(5, 5);
    ASSERT_EQ(asRead.size(), 1u);
    ASSERT_EQ(withoutDay.size(), 1u);
    EXPECT_EQ(asRead[0] != withoutDay[0], takesDay) << asRead[0];
}

INSTANTIATE_TEST_SUITE_P(BlockModels, AddedDayStoredTick, ::testing::Values(9, 10, 12), FamilyName);

INSTANTIATE_TEST_SUITE_P(Family2, AddedDayConvertedFamily2, ::testing::Values(2),
                         [](const ::testing::TestParamInfo<std::uint16_t>&) { return std::string("Converted"); });

INSTANTIATE_TEST_SUITE_P(Families, AddedDayComms, ::testing::Values(0, 6, 10), FamilyName);

}  // namespace
}  // namespace varnel::test::added_day_comms
