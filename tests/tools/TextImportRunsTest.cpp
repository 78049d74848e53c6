// Text import runs beyond plain records, into the real document's database (".pld" and ".mdb"):
// price-change files, records keyed by POS code, PLUs numbered by department, campaign PLUs.
#include "TextImportFixture.h"
#include "db/plu/PluPriceZoneTb.h"
#include "comms/sorrel/SorrelSocketLink.h"
#include "keyboards/KeyboardList.h"
#include "settings/DeptCode.h"
#include "tools/FreshOwlHandOver.h"

#include <gtest/gtest.h>

namespace varnel {
namespace {

using SendEntries = std::vector<std::pair<std::uint32_t, std::uint32_t>>;

constexpr std::uint16_t kPriceChangeFile = 14;

class TextImportRunTest : public test::TextImportTest {
protected:
    CTextImport PriceChanges() const
    {
        CTextImport definition;
        definition.m_fileType = kPriceChangeFile;
        return definition;
    }
};

INSTANTIATE_TEST_SUITE_P(Databases, TextImportRunTest, ::testing::Values("pld", "mdb"));

TEST_P(TextImportRunTest, APriceChangeFileChangesPricesAloneLogsThemAndQueuesPriceChanges)
{
    frame.AddFieldDef(FieldDefMap::Plu, 1004).m_decimals = 2;
    ASSERT_EQ(Import("Plu_No,UnitPrice,MarkPrice,PosCode,Name\n123,5,1,\"777\",\"Pears\"\n124,2,1,\"778\",\"Figs\"\n"),
              0);
    frame.m_events.clear();

    // No header: the PLU number and the unit price. The same price changes and logs nothing; a PLU
    // that is not there is refused, never made.
    ASSERT_EQ(Import("123,5.99\n124,2.00\n999,1\n", PriceChanges()), 0);
    EXPECT_EQ(Price(123), "599");
    EXPECT_EQ(Price(124), "200");
    EXPECT_EQ(Price(999), "<none>");
    EXPECT_TRUE(HasEvent(EventImport, "Price change for PLU 123 Price=500 -> 599 (Zone=0) (Desc. = Pears)"));
    EXPECT_FALSE(std::ranges::any_of(frame.m_events, [](const auto& e) { return e.second.find("PLU 124") != std::string::npos; }));
    EXPECT_EQ(LastSend(), (SendEntries{{SendPriceChanges, 123}}));
    ASSERT_GE(Shown().size(), 2U);
    EXPECT_EQ(std::vector<MessageId>(Shown().end() - 2, Shown().end()),
              (std::vector<MessageId>{test::kCompleted, test::kRefused}));
    EXPECT_TRUE(HasEvent(EventContinuation, " 2 records imported / 1 records sent to scales"));

    // With a header: the markdown price changes too; the other columns are no business of the file.
    ASSERT_EQ(Import("Plu_No,UnitPrice,MarkPrice,PosCode\n124,2.50,0.75,\"999\"\n", PriceChanges()), 0);
    EXPECT_EQ(Price(124), "250");
    EXPECT_EQ(Field(2, 124, "MarkPrice"), "75");
    EXPECT_EQ(Field(2, 124, "PosCode"), "778");
    EXPECT_EQ(LastSend(), (SendEntries{{SendPriceChanges, 124}, {SendMarkdownChanges, 124}}));
    EXPECT_TRUE(HasEvent(EventImport, "Markdown price change for PLU 124 Mode=0 Price=100 -> 75 (Zone=0) (Desc. = Figs)"));

    // Nothing changed at all: nothing sent, and the user is told so.
    const std::size_t sent = sends.m_sends.size();
    ASSERT_EQ(Import("123,5.99\n", PriceChanges()), 0);
    EXPECT_EQ(sends.m_sends.size(), sent);
    EXPECT_EQ(Shown().back(), test::kNoChanges);
    EXPECT_EQ(Import("123,5.999\n", PriceChanges()), test::kBadFormat);
}

TEST_P(TextImportRunTest, PriceChangesOfAZoneGoToTheZoneAndOtherStoresZonesAreSkipped)
{
    frame.m_priceZones.SetZone(1, "Town");
    frame.m_priceZones.SetZone(5, "Coast");
    frame.m_priceZoneFields = {1005};
    ASSERT_EQ(Import("Plu_No,UnitPrice\n7,1\n8,1\n"), 0);
    frame.m_setup.m_localPriceZone = 1;
    CTextImport zoned = PriceChanges();
    zoned.m_includesPriceZone = 1;

    ASSERT_EQ(Import("7,1,2.50\n8,5,3\n", zoned), 0);
    EXPECT_EQ(Price(7), "100");
    PriceZoneEntries entries;
    ASSERT_TRUE(doc->GetPriceZoneTable()->LoadZoneEntries(7, 1, entries));
    EXPECT_EQ(entries, (PriceZoneEntries{{1, 1005, 250}}));
    ASSERT_TRUE(doc->GetPriceZoneTable()->LoadZoneEntries(8, 5, entries));
    EXPECT_TRUE(entries.empty()) << "another store's zone is not this store's business";
    EXPECT_TRUE(HasEvent(EventImport, "Price change for PLU 7 Price=100 -> 250 (Zone=1) (Desc. = )"));
    EXPECT_EQ(LastSend(), (SendEntries{{SendPriceChanges, 7}}));

    // The zone's own price is the one compared.
    const std::size_t sent = sends.m_sends.size();
    ASSERT_EQ(Import("7,1,2.50\n", zoned), 0);
    EXPECT_EQ(sends.m_sends.size(), sent);
}

TEST_P(TextImportRunTest, PosCodesNameThePluThatARowOrderSearchFinds)
{
    ASSERT_EQ(Import("Plu_No,UnitPrice,PosCode\n5,1,\"4242\"\n9,1,\"0004242\"\n12,1,\"77x\"\n"), 0);
    CTextImport byPosCode;
    byPosCode.m_usePosCode = 1;
    ASSERT_EQ(Import("Plu_No,UnitPrice\n4242,3\n77,4\n1111,5\n", byPosCode), 0);
    EXPECT_EQ(Price(5), "300");
    EXPECT_EQ(Price(9), "100");
    EXPECT_EQ(Price(12), "400");
    EXPECT_EQ(Field(2, 5, "PosCode"), "4242") << "an addition keeps the code it was found by";
    EXPECT_EQ(Price(1111), "<none>") << "no PLU has the code: key 0, refused";
    EXPECT_EQ(Shown().back(), test::kRefused);

    // Price changes take POS codes too.
    CTextImport prices = PriceChanges();
    prices.m_usePosCode = 1;
    ASSERT_EQ(Import("4242,6\n", prices), 0);
    EXPECT_EQ(Price(5), "600");

    // Once PLU 5 is gone, or recoded, the code names the next PLU that has it.
    ASSERT_EQ(Import("Cmd,Plu_No,UnitPrice\nD,4242\nU,4242,7\n", byPosCode), 0);
    EXPECT_EQ(Price(5), "<none>");
    EXPECT_EQ(Price(9), "700");
    ASSERT_EQ(Import("Plu_No,UnitPrice,PosCode\n9,7,\"5\"\n"), 0);
    ASSERT_EQ(Import("Plu_No,UnitPrice\n4242,8\n5,9\n", byPosCode), 0);
    EXPECT_EQ(Price(9), "900");
}

TEST_P(TextImportRunTest, NewPlusAreNumberedInTheirDepartmentsRange)
{
    CDeptCodeList departments;
    for (const auto& [id, from, to] : {std::tuple{1, 100, 102}, std::tuple{2, 200, 299}}) {
        auto code = std::make_unique<CDeptCode>(static_cast<std::uint16_t>(id), "Dept", to);
        code->m_pluFrom = static_cast<std::uint32_t>(from);
        departments.Add(std::move(code));
    }
    context.departments = &departments;
    ASSERT_EQ(Import("Plu_No,UnitPrice\n100,1\n1,1\n"), 0);
    CTextImport numbering;
    numbering.m_autoAssignByDept = 1;

    // The PLU of a known POS code is updated; the others take the first free number of their range;
    // a department that does not exist, or a full range, refuses the line.
    ASSERT_EQ(Import("Plu_No,Dept,PosCode,UnitPrice\n0,1,\"501\",1\n0,1,\"502\",2\n0,2,\"503\",3\n"
                     "0,7,\"504\",4\n0,1,\"501\",9\n0,1,\"505\",5\n",
                     numbering),
              0);
    EXPECT_EQ(Price(101), "900");
    EXPECT_EQ(Field(2, 101, "PosCode"), "501");
    EXPECT_EQ(Price(102), "200");
    EXPECT_EQ(Price(200), "300");
    EXPECT_EQ(Field(2, 200, "Dept"), "2");
    EXPECT_EQ(Field(2, 0, "PosCode"), "<none>");
    EXPECT_EQ(Shown().back(), test::kRefused);

    // Without a department column the first free number of the table; the user is told at the end.
    ASSERT_EQ(Import("Plu_No,UnitPrice\n0,1\n0,2\n", numbering), 0);
    EXPECT_EQ(Price(2), "100");
    EXPECT_EQ(Price(3), "200");
    EXPECT_EQ(Shown().back(), 31475U);
    EXPECT_EQ(Shown()[Shown().size() - 2], test::kCompleted);

    // Deletions name their PLUs by number.
    numbering.m_operation = CTextImport::Deletions;
    ASSERT_EQ(Import("Plu_No\n3\n", numbering), 0);
    EXPECT_EQ(Price(3), "<none>");
}

TEST_P(TextImportRunTest, CampaignPlusAreLinesOfTheirCampaignByPluAndAreNotSent)
{
    CTextImport campaigns;
    campaigns.m_fileType = 10;
    ASSERT_EQ(Import("Campaign_No,Name\n3,\"Spring\"\n", campaigns), 0);
    CTextImport lines;
    lines.m_fileType = 11;
    const std::size_t sent = sends.m_sends.size();
    const std::size_t shown = Shown().size();

    // A PLU already in the campaign keeps its line; a new one goes after the last; a campaign that
    // is not there takes no lines.
    ASSERT_EQ(Import("CampaignNo,PluNo,Price,SalesMode\n3,123,450,0\n3,124,300,0\n3,123,425,0\n9,5,1,0\n", lines), 0);
    constexpr std::uint32_t kFirst = 3U << 24;
    EXPECT_EQ(Field(11, kFirst, "PluNo"), "123");
    EXPECT_EQ(Field(11, kFirst, "Price"), "425");
    EXPECT_EQ(Field(11, kFirst + 1, "PluNo"), "124");
    EXPECT_EQ(Field(11, kFirst + 2, "PluNo"), "<none>");
    EXPECT_EQ(Field(11, 9U << 24, "PluNo"), "<none>");
    EXPECT_EQ(sends.m_sends.size(), sent);
    EXPECT_EQ(std::vector<MessageId>(Shown().begin() + static_cast<std::ptrdiff_t>(shown), Shown().end()),
              (std::vector<MessageId>{61369, test::kCompleted, test::kRefused}));

    // Without a header: the export's columns, campaign first.
    ASSERT_EQ(Import("3,125,100,1,0\n", lines), 0);
    EXPECT_EQ(Field(11, kFirst + 2, "PluNo"), "125");
    EXPECT_EQ(Field(11, kFirst + 2, "SalesMode"), "1");
    EXPECT_EQ(Import("3,x,100,1,0\n", lines), test::kBadFormat);

    // A campaign deleted takes its lines with it.
    campaigns.m_operation = CTextImport::Deletions;
    ASSERT_EQ(Import("Campaign_No\n3\n", campaigns), 0);
    EXPECT_EQ(Field(11, kFirst, "PluNo"), "<none>");
    EXPECT_EQ(Field(11, kFirst + 2, "PluNo"), "<none>");
}

// A fixed-column line: each text at its place, blanks between.
std::string FixedLine(std::initializer_list<std::pair<std::size_t, std::string>> places)
{
    std::string line;
    for (const auto& [at, text] : places) {
        if (line.size() < at + text.size()) line.resize(at + text.size(), ' ');
        line.replace(at, text.size(), text);
    }
    return line + "\n";
}

TEST_P(TextImportRunTest, FixedColumnPluLinesTakeTheirUnitPriceByTheirSalesMode)
{
    CTextImport fixed;
    fixed.m_format = CTextImport::SeAsia;
    const std::string block = std::string("Apples") + std::string(51, ' ');  // 50 text, flags, PLU flag
    const std::string file = FixedLine({{0, "000123"}, {6, " 0"}, {8, "  5.99"}, {14, "    7.50"}, {82, "0042"},
                                        {116, block}}) +
                             FixedLine({{0, "000124"}, {6, " 1"}, {8, "  1.00"}, {14, "    3.25"}, {46, "  20"}});
    ASSERT_EQ(Import(file, fixed), 0);
    EXPECT_EQ(Price(123), "599");
    EXPECT_EQ(Field(2, 123, "FixedPrice"), "0") << "the fixed price is the unit price of a fixed-price PLU";
    EXPECT_EQ(Field(2, 123, "RegCode"), "0042");
    EXPECT_NE(Field(2, 123, "Desc").find("Apples"), std::string::npos);
    EXPECT_EQ(Price(124), "325");
    EXPECT_EQ(Field(2, 124, "Tare"), "20");
    EXPECT_EQ(LastSend(), (SendEntries{{SendRecords, 123}, {SendRecords, 124}}));

    // A register code that is no number, a line that does not begin with its key, and a type that
    // has no fixed layout end the import.
    EXPECT_EQ(Import(FixedLine({{0, "000125"}, {82, "ab"}}), fixed), test::kBadFormat);
    EXPECT_EQ(Price(125), "<none>");
    EXPECT_EQ(Import(FixedLine({{0, " 00126"}, {8, "1"}}), fixed), test::kBadFormat);
    fixed.m_fileType = 4;
    EXPECT_EQ(Import(FixedLine({{0, "0012"}}), fixed), test::kBadFormat);

    // Price changes in fixed columns: the PLU, the zone when the file has one, the price.
    CTextImport prices = PriceChanges();
    prices.m_format = CTextImport::SeAsia;
    ASSERT_EQ(Import(FixedLine({{0, "000123"}, {6, "    6.49"}}), prices), 0);
    EXPECT_EQ(Price(123), "649");
    EXPECT_EQ(LastSend(), (SendEntries{{SendPriceChanges, 123}}));
    prices.m_includesPriceZone = 1;
    ASSERT_EQ(Import(FixedLine({{0, "000124"}, {6, "  0"}, {9, "    6.50"}}), prices), 0);
    EXPECT_EQ(Price(124), "650");
}

TEST_P(TextImportRunTest, RetailerRecordsWriteTextsAndPlusAfterTheFileAndDeleteAtOnce)
{
    ASSERT_EQ(Import("Plu_No,UnitPrice\n77,1\n"), 0);
    CTextImport retailer;
    retailer.m_format = CTextImport::HvSmart;
    retailer.m_operation = CTextImport::Updates;
    const std::string file = "bc1\x1Fp#123\x1Fu$599\x1Fr#5\x1F" "dt" "Fresh\nApples\x1Fta20\n"
                             "r#5\x1Frt" "First line\nSecond line\x1F\n"
                             "p#77\n"
                             "bc0\x1Fp#124\x1Ftax\n";
    ASSERT_EQ(Import(file, retailer), 0);
    EXPECT_EQ(Price(123), "599");
    EXPECT_EQ(Field(2, 123, "SalesMode"), "1");
    EXPECT_EQ(Field(2, 123, "Message7"), "5");
    EXPECT_EQ(Field(2, 123, "Tare"), "20");
    const std::string desc = Field(2, 123, "Desc");
    EXPECT_LT(desc.find("Fresh"), desc.find("Apples"));
    const std::string text = Field(4, 5, "Desc");
    EXPECT_LT(text.find("First line"), text.find("Second line"));
    EXPECT_EQ(Price(77), "<none>");
    EXPECT_EQ(Price(124), "<none>") << "an item that does not read refuses its record";
    EXPECT_EQ(LastSend(), (SendEntries{{SendRecords, 123}, {SendRecords, 5}, {SendKeyDeletes, 77}}));
    EXPECT_EQ(Shown().back(), test::kRefused);

    // A later record of a pending PLU goes on from it; a text that never closes keeps what its field
    // holds and takes the rest of the file.
    std::string endless = "bc0\x1Fp#125\x1Fu$100\nbc0\x1Fp#125\x1Fta5\nr#6\x1Frt";
    for (int line = 0; line < 40; ++line) endless += std::string(99, 'a' + static_cast<char>(line % 26)) + "\n";
    endless += "bc0\x1Fp#126\n";
    ASSERT_EQ(Import(endless, retailer), 0);
    EXPECT_EQ(Price(125), "100");
    EXPECT_EQ(Field(2, 125, "Tare"), "5");
    EXPECT_LE(Field(4, 6, "Desc").size(), 2050U);
    EXPECT_NE(Field(4, 6, "Desc"), "<none>");
    EXPECT_EQ(Price(126), "<none>");

    retailer.m_fileType = 4;
    EXPECT_EQ(Import("r#5\x1Frtx\x1F\n", retailer), test::kBadFormat);
}

class PresetKeyImportTest : public TextImportRunTest {
protected:
    void SetUp() override
    {
        TextImportRunTest::SetUp();
        auto link = std::make_unique<CSorrelSocketLink>();
        link->m_linkId = 1;
        for (const auto& [number, family, name] :
             {std::tuple{3, 6, "Deli"}, std::tuple{4, 6, "Bakery"}, std::tuple{5, 9, "Meat"}}) {
            auto scale = std::make_unique<CLinkScale>();
            scale->m_scaleNo = static_cast<std::uint16_t>(number);
            scale->m_scaleType = static_cast<std::uint16_t>(family);
            scale->m_name = name;
            link->m_scales.push_back(std::move(scale));
        }
        host.GetLinks().Add(std::move(link));
        context.links = &host.GetLinks();
        context.keyboards = &host.m_keyboards;
        definition.m_fileType = 12;
    }
    const CKbdKey& Key(std::uint16_t scale, std::size_t cell) const
    {
        return host.m_keyboards.Find(scale)->m_keys.at(cell);
    }
    static std::uint32_t KeysOf(std::uint16_t scale) { return scale * 65536U; }

    CTextImport definition;
};

INSTANTIATE_TEST_SUITE_P(Databases, PresetKeyImportTest, ::testing::Values("pld"));

TEST_P(PresetKeyImportTest, LinesWithoutHeaderSetKeysAndQueueOneJobPerScale)
{
    ASSERT_EQ(Import("3,0,5,100\n3,7,2,9\n3,255,1,1\n5,0,5,100\n4,1,5,1\n", definition), 0);
    ASSERT_NE(host.m_keyboards.Find(3), nullptr);
    EXPECT_EQ(host.m_keyboards.Find(3)->m_sysType, 6);
    EXPECT_EQ(std::tuple(Key(3, 0).m_keyNo, Key(3, 0).m_type, Key(3, 0).m_data), std::tuple(1, 5, 100));
    EXPECT_EQ(std::tuple(Key(3, 7).m_keyNo, Key(3, 7).m_type, Key(3, 7).m_data), std::tuple(8, 2, 9));
    EXPECT_EQ(std::tuple(Key(3, 239).m_type, Key(3, 239).m_data), std::tuple(0, 0U))
        << "key 255 is no key, and no key is the last one";
    EXPECT_EQ(host.m_keyboards.Find(5), nullptr) << "family 9 has no layout keyboards";
    ASSERT_FALSE(sends.m_sends.empty());
    std::vector<std::tuple<std::uint32_t, std::uint16_t, std::uint32_t, std::uint32_t>> jobs;
    for (const CSendDataLog& job : sends.m_sends.back().requests)
        jobs.emplace_back(job.m_kind, job.m_tableId, job.m_rangeStart, job.m_rangeEnd);
    using Jobs = decltype(jobs);
    EXPECT_EQ(jobs, (Jobs{{SendKeyboardKeys, 0, KeysOf(3), KeysOf(3) + 65535},
                          {SendKeyboardKeys, 0, KeysOf(4), KeysOf(4) + 65535}}));
    EXPECT_EQ(Shown().back(), test::kCompleted);
}

TEST_P(PresetKeyImportTest, AdditionsClearEachKeyboardOnceEvenWhenItsScaleComesBack)
{
    ASSERT_EQ(Import("3,0,5,100\n3,1,5,101\n", definition), 0);
    ASSERT_EQ(Import("ScaleName,KeyNo,Type,Data\nDeli,2,5,102\nBakery,0,5,1\nDeli,3,5,103\n", definition), 0);
    EXPECT_EQ(Key(3, 0).m_keyNo, 0) << "the earlier run's keys are cleared";
    EXPECT_EQ(Key(3, 2).m_data, 102U) << "the keys of the run's earlier lines stay";
    EXPECT_EQ(Key(3, 3).m_data, 103U);
    EXPECT_EQ(sends.m_sends.back().requests.size(), 2U);

    // Updates keep the keys the file does not set; a header with too few columns, or a scale that
    // is no number, ends the import.
    definition.m_operation = CTextImport::Updates;
    ASSERT_EQ(Import("ScaleId,KeyNo,Type,Data\n3,4,5,104\n", definition), 0);
    EXPECT_EQ(Key(3, 2).m_data, 102U);
    EXPECT_EQ(Key(3, 4).m_data, 104U);
    EXPECT_EQ(Import("ScaleId,KeyNo\n3,4\n", definition), test::kBadFormat);
    EXPECT_EQ(Import("3,4,5,1\nx,4,5,1\n", definition), test::kBadFormat);
}

// Stands in for the FreshOwl importer: remembers the file it was given and answers 61218.
class FakeFreshOwlImport final : public IFreshOwlImport {
public:
    static inline std::string s_file;
    MessageId Import(CVrn3Doc&, const CTextImport& definition, const TextImportContext&, bool) override
    {
        s_file = definition.m_fileName;
        return 61218;
    }
    const std::string& GetResultStamp() const override { return m_stamp; }

private:
    std::string m_stamp;
};

TEST_P(TextImportRunTest, FreshOwlPluFilesGoToTheirImporterAndOtherTypesToTheEngine)
{
    CTextImport freshOwl;
    freshOwl.m_format = CTextImport::FreshOwl;
    EXPECT_EQ(Import("7,1\n", freshOwl), 61339U);
    const FreshOwlImportMaker previous =
        SetFreshOwlImportMaker([]() -> std::unique_ptr<IFreshOwlImport> { return std::make_unique<FakeFreshOwlImport>(); });
    EXPECT_EQ(Import("7,1\n", freshOwl), 61218U);
    EXPECT_EQ(FakeFreshOwlImport::s_file, dir.File("in.txt"));
    EXPECT_EQ(Price(7), "<none>");
    freshOwl.m_fileType = 4;
    EXPECT_EQ(Import("Message_No,Name\n12,\"Apples\"\n", freshOwl), 0);
    EXPECT_EQ(Field(4, 12, "Name"), "Apples");
    SetFreshOwlImportMaker(previous);
}

}  // namespace
}  // namespace varnel
