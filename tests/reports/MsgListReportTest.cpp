// The message lists through the real document over new ".pld" and ".mdb" databases: each type's
// table and title, the range, both orders, the pages of full texts and first lines, the message
// picker behind From and To, the sort order kept between windows, and the export.
#include "reports/MsgListReport.h"

#include "ListReportFixture.h"
#include "reports/ReportMessages.h"
#include "scaledata/RuxDeptTb.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

namespace varnel::test {
namespace {

// The escape byte that starts each coded line marker in message texts.
constexpr const char* kEsc = "\x1B";

// Each line is preceded by ESC "C1", so a text of several lines can be built for the list's line
// splitting.
std::string Lines(std::initializer_list<std::string_view> lines)
{
    std::string text;
    for (const std::string_view line : lines) text += std::string(kEsc) + "C1" + std::string(line);
    return text;
}

// Each test runs over both database kinds, and SetUp opens a new database of that kind before each
// test.
class MsgListReportTest : public ListReportTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override { OpenNewDatabase(GetParam()); }
    CMsgListReport& Report() { return static_cast<CMsgListReport&>(ui.form->Report()); }
    std::vector<std::uint32_t> Numbers()
    {
        std::vector<std::uint32_t> numbers;
        for (const CMsgListReport::Row& row : Report().Rows()) numbers.push_back(row.number);
        return numbers;
    }
    // GetRange fills both bounds; the From and To helpers keep one each so pairs can be compared.
    std::uint32_t From()
    {
        std::uint32_t from = 0;
        std::uint32_t to = 0;
        Report().GetRange(from, to);
        return from;
    }
    std::uint32_t To()
    {
        std::uint32_t from = 0;
        std::uint32_t to = 0;
        Report().GetRange(from, to);
        return to;
    }
};

// The leading dot is dropped from each test name, so ".pld" becomes "pld".
INSTANTIATE_TEST_SUITE_P(Files, MsgListReportTest, ::testing::Values(".pld", ".mdb"),
                         [](const ::testing::TestParamInfo<const char*>& file) { return std::string(file.param + 1); });

TEST_P(MsgListReportTest, EachTypeListsItsOwnTableUnderItsTitle)
{
    // Each case gives a report type, its table and its title; types 12, 15 and 16 share one title.
    const std::vector<std::tuple<int, std::uint16_t, const char*>> cases = {
        {12, 4, "EXTRA MESSAGE LIST"},   {13, 8, "COUPON LIST"},          {15, 29, "EXTRA MESSAGE LIST"},
        {16, 30, "EXTRA MESSAGE LIST"},  {18, 70, "COMMENT LIST"},        {19, 72, "FREE MESSAGE #1 LIST"},
        {23, 76, "FREE MESSAGE #5 LIST"}, {24, 78, "INGREDIENTS LIST"}};
    // Numbering each message by its table number makes each list's single expected number the
    // table's own.
    for (const auto& [type, tableNo, title] : cases) AddMessage(tableNo, tableNo, Lines({"Text of " + std::to_string(tableNo)}));
    for (const auto& [type, tableNo, title] : cases) {
        ASSERT_NE(Run(type), nullptr) << type;
        EXPECT_EQ(GetMessageText(Report().GetTitleId()), title);
        EXPECT_EQ(Numbers(), std::vector<std::uint32_t>{tableNo}) << type;
        const std::vector<std::string> texts = DrawnTexts(0);
        EXPECT_NE(std::ranges::find(texts, "L Text of " + std::to_string(tableNo)), texts.end()) << type;
        EXPECT_NE(std::ranges::find(texts, "L No. Records = 1"), texts.end()) << type;
    }
    // In market 2 the comments are the lot messages.
    settings.market = 2;
    // Setting the market 2 value changes type 18's title.
    ASSERT_NE(Run(18), nullptr);
    EXPECT_EQ(GetMessageText(Report().GetTitleId()), "LOT MESSAGE REPORT");

    // Departments are listed by their names.
    CDBRecord* dept = doc->GetCachedTable(82)->GetOrAddRecord(7, CRuxDeptRec::kSize);
    ASSERT_NE(dept, nullptr);
    dynamic_cast<CRuxDeptRec&>(*dept).SetName(std::string(kEsc) + "C0Deli");
    ASSERT_NE(Run(28), nullptr);
    EXPECT_EQ(GetMessageText(Report().GetTitleId()), "DEPARTMENT LIST");
    EXPECT_TRUE(Drew(0, "L Deli"));
}

TEST_P(MsgListReportTest, AnEmptyTableOrNoDatabaseOpensNoReport)
{
    // The coupon table is empty, so the report does not open and the no-data message is shown.
    EXPECT_EQ(Run(13), nullptr);
    EXPECT_EQ(Shown().back(), kMsgNoDataInDatabase);
    doc->CloseDatabase();
    const std::size_t shown = Shown().size();
    EXPECT_EQ(Run(12), nullptr);
    // This only asks that no report opens; whatever is shown is left unchecked.
    EXPECT_GE(Shown().size(), shown);
}

TEST_P(MsgListReportTest, NumbersTakeTheDigitsOfTheHighestRecord)
{
    // Each case a table of its own, holding 7 and its highest number.
    const std::vector<std::tuple<int, std::uint16_t, std::uint32_t, const char*>> cases = {
        {13, 8, 9999, "0007"}, {12, 4, 99, "07"}, {15, 29, 123, "007"}, {16, 30, 9, "0007"}, {18, 70, 12345, "0007"}};
    for (const auto& [type, tableNo, highest, text] : cases) {
        AddMessage(tableNo, 7, Lines({"Seven"}));
        AddMessage(tableNo, highest, Lines({"Highest"}));
    }
    for (const auto& [type, tableNo, highest, text] : cases) {
        ASSERT_NE(Run(type), nullptr) << type;
        EXPECT_EQ(Report().NumberText(7), text) << highest;
        // The range starts at the lowest and highest numbers held.
        EXPECT_EQ(std::make_pair(From(), To()), std::make_pair(7u, highest));
        EXPECT_TRUE(Drew(0, std::string("L ") + text)) << highest;
    }
}

TEST_P(MsgListReportTest, TheRangeSnapsToRecordsAndAnEmptyRangeHasNoPage)
{
    for (const std::uint32_t number : {3u, 9u, 60u}) AddMessage(4, number, Lines({"M" + std::to_string(number)}));
    ASSERT_NE(Run(12), nullptr);
    EXPECT_EQ(Numbers(), (std::vector<std::uint32_t>{3, 9, 60}));
    // From 4 moves up to the next record, 9, and To 59 moves down to the previous one, 9, so one
    // row remains.
    ui.form->SetRange(4, 59);
    EXPECT_EQ(std::make_pair(From(), To()), std::make_pair(9u, 9u));
    EXPECT_EQ(Numbers(), std::vector<std::uint32_t>{9});
    EXPECT_EQ(ui.form->PageCount(), 1u);
    // From above every number stays as typed: no row, no page.
    ui.form->SetRange(61, 99);
    EXPECT_EQ(std::make_pair(From(), To()), std::make_pair(61u, 60u));
    EXPECT_TRUE(Numbers().empty());
    EXPECT_EQ(ui.form->PageCount(), 0u);
    // Below every number To stays as typed too.
    ui.form->SetRange(1, 2);
    EXPECT_EQ(std::make_pair(From(), To()), std::make_pair(3u, 2u));
    EXPECT_EQ(ui.form->PageCount(), 0u);
}

TEST_P(MsgListReportTest, AlphabeticalOrderIgnoresCaseAndKeepsEqualTextsInNumberOrder)
{
    AddMessage(4, 1, Lines({"banana"}));
    AddMessage(4, 2, Lines({"Apple", "second line"}));
    AddMessage(4, 3, Lines({"apple"}));
    AddMessage(4, 4, Lines({"APPLE"}));
    AddMessage(4, 5, Lines({"Cherry"}));
    ASSERT_NE(Run(12), nullptr);
    ASSERT_TRUE(ui.form->Run(ReportCommand::kSortAlphabetically));
    // Case-insensitive order with ties by number: Apple 2, apple 3, APPLE 4, then banana 1 and
    // Cherry 5; message 2's second line does not change its place.
    EXPECT_EQ(Numbers(), (std::vector<std::uint32_t>{2, 3, 4, 1, 5}));
    ASSERT_TRUE(ui.form->Run(ReportCommand::kSortByNumber));
    EXPECT_EQ(Numbers(), (std::vector<std::uint32_t>{1, 2, 3, 4, 5}));
}

TEST_P(MsgListReportTest, TheSortOrderIsKeptForTheNextListAndOfferedOnlyForExtraMessages)
{
    AddMessage(4, 1, Lines({"b"}));
    AddMessage(4, 2, Lines({"a"}));
    AddMessage(8, 1, Lines({"b"}));
    AddMessage(8, 2, Lines({"a"}));
    ASSERT_NE(Run(13), nullptr);
    // Sorting is not offered for the coupon list.
    EXPECT_FALSE(ui.form->StateOf(ReportCommand::kSortAlphabetically).enabled);
    ASSERT_NE(Run(12), nullptr);
    ASSERT_TRUE(ui.form->Run(ReportCommand::kSortAlphabetically));
    // Closing the form leaves the chosen order in the shared options, which outlive each window.
    ui.form.reset();
    EXPECT_FALSE(options.sortByNumber);
    // The coupons follow the order left by the last list.
    ASSERT_NE(Run(13), nullptr);
    // The coupons come in alphabetical order: "a" 2 before "b" 1.
    EXPECT_EQ(Numbers(), (std::vector<std::uint32_t>{2, 1}));
    EXPECT_EQ(ui.form->StateOf(ReportCommand::kSortByNumber), (ReportCommandState{true, false}));
}

TEST_P(MsgListReportTest, FullTextTakesARowALineAndFirstLinesOneARecord)
{
    // Rows of 260 twips on a page whose rows may take 12: four records of 5 lines take two pages in
    // full mode (two records each), one in first-line mode.
    ui.page = {11520, -(500 + 1000 + 100 + 260 + 160 + 40 + 12 * 260 + 500)};
    for (std::uint32_t number = 1; number <= 4; ++number)
        AddMessage(4, number, Lines({"one", "two", "three", "four", "five"}));
    ASSERT_NE(Run(12), nullptr);
    EXPECT_EQ(ui.form->PageCount(), 2u);
    std::vector<std::string> texts = DrawnTexts(1);
    EXPECT_EQ(std::ranges::count(texts, "L five"), 2);
    // Page 2 starts with the third record.
    EXPECT_NE(std::ranges::find(texts, "L 0003"), texts.end());
    ASSERT_TRUE(ui.form->Run(ReportCommand::kFirstLineOnly));
    EXPECT_EQ(ui.form->PageCount(), 1u);
    texts = DrawnTexts(0);
    EXPECT_EQ(std::ranges::count(texts, "L one"), 4);
    EXPECT_EQ(std::ranges::count(texts, "L two"), 0);
}

TEST_P(MsgListReportTest, FromAndToPickMessagesOfTheTablesKind)
{
    for (const std::uint32_t number : {2u, 5u, 8u}) AddMessage(8, number, Lines({"Coupon"}));
    ASSERT_NE(Run(13), nullptr);
    std::vector<std::pair<std::uint32_t, std::uint32_t>> asked;
    std::optional<std::uint32_t> answer;
    // The picker records the kind and current number it was given and returns whatever answer
    // holds.
    ui.pickMessage = [&](std::uint32_t kind, std::uint32_t current) {
        asked.emplace_back(kind, current);
        return answer;
    };
    answer = 5;
    EXPECT_TRUE(ui.form->Run(ReportCommand::kTo));
    EXPECT_EQ(std::make_pair(From(), To()), std::make_pair(2u, 5u));
    // A From above To takes To; a number the table lacks, the bound itself or Cancel change nothing.
    answer = 8;
    EXPECT_TRUE(ui.form->Run(ReportCommand::kFrom));
    EXPECT_EQ(std::make_pair(From(), To()), std::make_pair(5u, 5u));
    // Number 6 is not in the table, 5 is already From, and an empty answer is a Cancel; each
    // returns false.
    for (const std::optional<std::uint32_t> other : {std::optional<std::uint32_t>(6), std::optional<std::uint32_t>(5),
                                                     std::optional<std::uint32_t>()}) {
        answer = other;
        EXPECT_FALSE(ui.form->Run(ReportCommand::kFrom));
    }
    EXPECT_EQ(std::make_pair(From(), To()), std::make_pair(5u, 5u));
    // The first request was To, so it asks for coupon messages with the current To, 8.
    EXPECT_EQ(asked.front(), std::make_pair(std::uint32_t{MsgCoupon}, 8u));
}

TEST_P(MsgListReportTest, TheExportWritesEachRecordsFirstLine)
{
    AddMessage(4, 5, Lines({"HELLO", "world"}));
    AddMessage(4, 12, Lines({"Say \"cheese\""}));
    ASSERT_NE(Run(12), nullptr);
    // Only the first line of each message is written, so "world" never appears, whichever display
    // mode is chosen.
    const std::string expected = "Msg. No.,Description,\r\n5,\"HELLO\",\r\n12,\"Say \"cheese\"\",\r\n";
    EXPECT_EQ(Export(), expected);
    ASSERT_TRUE(ui.form->Run(ReportCommand::kFirstLineOnly));
    EXPECT_EQ(Export(), expected);
    // A file that cannot be made: 61216, and the old file stays.
    prompt.QueueSaveName(dir.File("missing/list.txt"));
    (void)ui.form->Run(ReportCommand::kExport);
    EXPECT_EQ(Shown().back(), 61216u);
    EXPECT_EQ(ReadWholeFile(dir.File("list.txt")), expected);
}

}  // namespace
}  // namespace varnel::test
