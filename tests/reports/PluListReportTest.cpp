// The PLU list through the real document over new ".pld" and ".mdb" databases: the setup and its
// ranges, the filters and both orders, the rows each PLU takes, what a page draws, the options kept
// for the next list, and the export with its continuation lines.
#include "reports/PluListReport.h"

#include "ListReportFixture.h"
#include "db/plu/PluPriceZoneTb.h"
#include "reports/ReportMessages.h"
#include "reports/ReportSetupForm.h"
#include "scaledata/NutritionTb.h"
#include "scaledata/RuxPriceTb.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <tuple>

namespace varnel::test {
namespace {

// Joins description lines into one text, each line preceded by the same escape marker. The two
// literals are kept apart because "\x1BC1" would be read as a single hex escape. The list draws
// each part as a line of its own, so "one", "two", "three" take three rows.
std::string Lines(std::initializer_list<std::string_view> lines)
{
    std::string text;
    for (const std::string_view line : lines) text += "\x1B" "C1" + std::string(line);
    return text;
}

// Dialog 337 as the user fills it: the form over the query, changed by the test, then OK.
class ListSetup final : public IProdQuerySetup {
public:
    explicit ListSetup(const ReportSetupSite& site) : m_site(site) {}
    // Every dialog other than the PLU list setup is cancelled.
    bool Run(std::uint16_t /*dialogNo*/, ProdQuery& /*query*/) override { return false; }
    // Counts the departments offered before looking at cancel, so a cancelled dialog still reports
    // how many it was given. The form is built over a site that carries those departments in place
    // of the site's own in the third position, then filled by the test. Apply's result decides
    // whether the list runs.
    bool RunPluList(const CDeptCodeList& departments, PluListQuery& query) override
    {
        offered = departments.GetCount();
        if (cancel) return false;
        const ReportSetupSite site{m_site.departments, m_site.scaleName, departments, m_site.deptDisplay,
                                   m_site.operators,   m_site.pickPlu,   m_site.codePage};
        PluListReportForm form(site, query);
        if (fill) fill(form);
        return form.Apply();
    }
    // Set by a test to fill the form before Apply; left empty, the form keeps its own values.
    std::function<void(PluListReportForm&)> fill;
    // When true the dialog returns false at once, after counting the departments.
    bool cancel = false;
    std::size_t offered = 0;

private:
    // Held by reference, so the fixture's site must outlive this object. Members of the base
    // class, where the site lives, are constructed before the fixture's own members.
    const ReportSetupSite& m_site;
};

// The maker takes its setup as a unique_ptr. This forwarder goes to the maker instead, so the
// fixture keeps the ListSetup whose fill, cancel and offered the tests set and read across runs.
class Forwarding final : public IProdQuerySetup {
public:
    explicit Forwarding(IProdQuerySetup& to) : m_to(to) {}
    bool Run(std::uint16_t dialogNo, ProdQuery& query) override { return m_to.Run(dialogNo, query); }
    bool RunPluList(const CDeptCodeList& departments, PluListQuery& query) override
    {
        return m_to.RunPluList(departments, query);
    }

private:
    IProdQuerySetup& m_to;
};

// Every test runs twice, once over a new ".pld" database and once over a new ".mdb" one.
class PluListReportTest : public ListReportTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override
    {
        OpenNewDatabase(GetParam());
        // The PLU field definitions are cleared so that only the fields a test prints appear in
        // the list and the export.
        frame.m_fieldDefs[static_cast<std::size_t>(FieldDefMap::Plu)].clear();
    }
    void AddPlu(std::uint32_t number, std::uint16_t dept, std::uint16_t group, std::string_view desc,
                const std::function<void(CPluDefRec&)>& more = {})
    {
        auto row = std::make_unique<CPluDefRec>();
        doc->GetPluTable()->InitNewPlu(number, *row);
        row->Set(PluCol::Dept, dept);
        row->Set(PluCol::Group, group);
        row->SetDesc(desc, CurrentTextRules().chars);
        if (more) more(*row);
        // The size is taken after `more` has changed the record, so it covers whatever the test
        // set there.
        const std::uint16_t size = row->CalcDataSize();
        ASSERT_TRUE(doc->GetPluTable()->AddPlu(number, size, std::move(row)));
    }
    // Adds a field definition marked to print and returns it, so a test can change it further, as
    // with the price master fields that are then set not to print.
    CLabProp& Print(FieldDefMap map, std::uint16_t fieldNo, const char* name, std::uint16_t width,
                    std::uint16_t decimals)
    {
        CLabProp& field = frame.AddFieldDef(map, fieldNo);
        field.m_name = name;
        field.m_width = width;
        field.m_decimals = decimals;
        field.m_print = 1;
        return field;
    }
    void AddNutrition(std::uint32_t pluNo, std::uint16_t energyKj, std::uint16_t calories)
    {
        auto* table = dynamic_cast<CNutritionTb*>(doc->GetCachedTable(CNutritionTb::kTableNo));
        ASSERT_NE(table, nullptr);
        auto row = std::make_unique<CNutritionRec>();
        StandardNutrition values;
        values.plu = pluNo;
        values.energyKj = energyKj;
        values.calories = calories;
        // Each nutrient gets its own percent, counting up from 1, so no two are alike.
        for (std::size_t n = 0; n < values.nutrients.size(); ++n) values.nutrients[n].percent = static_cast<std::uint16_t>(n + 1);
        row->SetValues(values);
        ASSERT_TRUE(table->AddRecord(pluNo, CNutritionRowBase::kSize, std::move(row)));
    }
    // The PLU's record in price master `table` (1 to 5), in use or not.
    void AddPriceMaster(int table, std::uint32_t pluNo, bool inUse, std::int32_t price, std::string_view posCode)
    {
        // Price masters 1 to 5 are the cached tables 87 to 91. A record whose kPriceNo is 0 is
        // kept but not in use.
        auto* prices = dynamic_cast<CRuxPriceTb*>(doc->GetCachedTable(static_cast<std::uint16_t>(86 + table)));
        ASSERT_NE(prices, nullptr);
        auto record = std::make_unique<CRuxPriceRec>();
        record->Set(CRuxPriceRec::kPriceNo, inUse ? 1 : 0);
        WriteColumn(record->Bytes(), AsLong(FindColumn(kRuxPriceColumns, "UnitPrice")), price);
        WriteColumn(record->Bytes(), AsText(FindColumn(kRuxPriceColumns, "PosCode")), posCode);
        ASSERT_TRUE(prices->AddRecord(pluNo, kRuxPriceRecordSize, std::move(record)));
    }
    struct Cell {
        int left = 0;
        int top = 0;
        std::string text;
    };
    // What page 0 draws: its texts, and the heights of its lines across the page.
    struct DrawnPage {
        std::vector<Cell> cells;
        std::vector<int> acrossLines;
    };
    // Draws page 0 for the printer onto a recording canvas and reads back its calls. A "text" call
    // gives the alignment, the rectangle and the text, of which the left, the top and the text are
    // kept. A "line" call is kept only when it is horizontal, by its y.
    DrawnPage DrawPageZero()
    {
        RecordingReportCanvas canvas;
        ui.form->Draw(canvas, 0, DrawTarget::Printer);
        DrawnPage page;
        for (const std::string& call : canvas.m_calls) {
            std::istringstream words(call);
            std::string kind;
            words >> kind;
            if (kind == "text") {
                std::string align;
                Cell cell;
                int right = 0;
                int bottom = 0;
                words >> align >> cell.left >> cell.top >> right >> bottom;
                // The text is the rest of the call after the rectangle, with the spaces inside it
                // kept.
                std::getline(words >> std::ws, cell.text);
                page.cells.push_back(std::move(cell));
            } else if (kind == "line") {
                int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
                words >> x1 >> y1 >> x2 >> y2;
                if (y1 == y2) page.acrossLines.push_back(y1);
            }
        }
        return page;
    }
    // The texts page 0 draws in the field column headed `heading`, by the row of the first PLU's block
    // they stand in; "" for a row that shows nothing there.
    std::vector<std::string> ColumnTexts(std::string_view heading, std::size_t rows)
    {
        const std::vector<Cell> cells = DrawPageZero().cells;
        std::vector<std::string> texts(rows);
        const auto titled = [&cells](std::string_view text) {
            return std::ranges::find_if(cells, [text](const Cell& cell) { return cell.text == text; });
        };
        const auto title = titled(heading);
        const auto plu = titled(PluNumber());
        if (title == cells.end() || plu == cells.end()) {
            ADD_FAILURE() << heading << " or the PLU's row not drawn";
            return texts;
        }
        // A title stands 20 twips right of its column's edge, a cell 40.
        for (const Cell& cell : cells) {
            // Tops fall as the page goes down, so the PLU's top minus a cell's top, divided by the
            // row height, is how many rows below the PLU's number the cell stands. With a row
            // height of 240, a cell 480 lower is row 2. Cells a whole row or more above the number
            // give a negative row and are skipped.
            const int row = (plu->top - cell.top) / Report().GetRowHeight();
            if (cell.left != title->left + 20 || row < 0 || static_cast<std::size_t>(row) >= rows) continue;
            // Right-aligned numbers come padded with spaces, as in "R   12.99", so the leading
            // spaces are dropped. A cell holding only spaces reads as "".
            const std::size_t first = cell.text.find_first_not_of(' ');
            texts[static_cast<std::size_t>(row)] = first == std::string::npos ? "" : cell.text.substr(first);
        }
        return texts;
    }
    // The rows the PLU's block takes on page 0, as drawn: from its number down to the next PLU's
    // number, or to the line that ends the rows (a third of a row below the last).
    std::size_t BlockRows(std::uint32_t pluNo)
    {
        const DrawnPage page = DrawPageZero();
        const std::string number = PluNumber(pluNo);
        const auto own = std::ranges::find_if(page.cells, [&number](const Cell& cell) { return cell.text == number; });
        if (own == page.cells.end()) {
            ADD_FAILURE() << "PLU " << pluNo << " not drawn";
            return 0;
        }
        std::optional<int> next;
        // Among the cells in the number's column that stand lower than it, the highest is the next
        // thing drawn there and is taken as the next PLU's number.
        for (const Cell& cell : page.cells)
            if (cell.left == own->left && cell.top < own->top && (!next || cell.top > *next)) next = cell.top;
        // With no PLU below, the nearest horizontal line below the number ends the block instead.
        if (!next)
            for (const int y : page.acrossLines)
                if (y < own->top && (!next || y > *next)) next = y;
        if (!next) {
            ADD_FAILURE() << "nothing drawn below PLU " << pluNo;
            return 0;
        }
        // Integer division drops any part of a row, so the third of a row before the closing line
        // is not counted.
        return static_cast<std::size_t>((own->top - *next) / Report().GetRowHeight());
    }
    // Zero-pads to six digits: 123 gives "000123" and the default 10 gives "000010". A number of
    // seven or more digits stands as it is.
    static std::string PluNumber(std::uint32_t pluNo = 10)
    {
        std::string digits = std::to_string(pluNo);
        return std::string(6 - std::min<std::size_t>(6, digits.size()), '0') + digits;
    }
    PrintViewForm* RunList()
    {
        // Cleared first, so a run that opens nothing leaves RunList returning nullptr rather than
        // the previous run's form.
        ui.form.reset();
        // A new maker is built for each run. Settings are read through the lambda whenever they
        // are asked for, the site is copied, and the setup reaches the fixture's ListSetup through
        // Forwarding. The options are passed by address, so whatever one run changes is what the
        // next run starts with.
        maker = std::make_unique<ReportMaker>(BuiltReports(), [this] { return settings; }, PluPicker{},
                                              std::make_unique<ReportSetupSite>(site),
                                              std::make_unique<Forwarding>(setup),
                                              std::function<bool(const CLabProp&)>{}, &options);
        // The maker is set on the document only for this run and cleared after it.
        doc->SetReportMaker(maker.get());
        const bool ran = doc->RunReport(0);
        doc->SetReportMaker(nullptr);
        // A run must report success exactly when it opened a form.
        EXPECT_EQ(ran, ui.form != nullptr);
        return ui.form.get();
    }
    CPluListReport& Report() { return static_cast<CPluListReport&>(ui.form->Report()); }
    std::uint32_t From()
    {
        std::uint32_t from = 0;
        std::uint32_t to = 0;
        Report().GetRange(from, to);
        return from;
    }

    ListSetup setup{site};
};

// The leading dot is skipped because gtest parameter names may hold only letters, digits and
// underscores, so the instances are named "pld" and "mdb".
INSTANTIATE_TEST_SUITE_P(Files, PluListReportTest, ::testing::Values(".pld", ".mdb"),
                         [](const ::testing::TestParamInfo<const char*>& file) { return std::string(file.param + 1); });

TEST_P(PluListReportTest, AnEmptyTableOrACancelledSetupOpensNoReport)
{
    EXPECT_EQ(RunList(), nullptr);
    // With no PLUs at all, the list opens nothing and shows kMsgNoDataInDatabase.
    EXPECT_EQ(Shown().back(), kMsgNoDataInDatabase);
    AddPlu(5, 1, 1, Lines({"Lamb"}));
    setup.cancel = true;
    EXPECT_EQ(RunList(), nullptr);
    // The cancelled dialog was still offered three departments, taken from the fixture's
    // department codes.
    EXPECT_EQ(setup.offered, 3u);
    // Without department codes the dialog offers the PLUs' own departments.
    lists.deptCodes.RemoveAll();
    EXPECT_EQ(RunList(), nullptr);
    EXPECT_EQ(setup.offered, 1u);
}

TEST_P(PluListReportTest, TheRangeSnapsToPlusAndFromAboveEveryPluListsNothing)
{
    for (const std::uint32_t number : {5u, 7u, 123u}) AddPlu(number, 1, 1, Lines({"PLU " + std::to_string(number)}));
    setup.fill = [](PluListReportForm& form) {
        form.PluFrom().SetText("6");
        form.PluTo().SetText("200");
    };
    ASSERT_NE(RunList(), nullptr);
    // The range 6 to 200 holds 7 and 123, and its lower end moves up to 7, the first PLU inside
    // it.
    EXPECT_EQ(Report().Rows(), (std::vector<std::uint32_t>{7, 123}));
    EXPECT_EQ(From(), 7u);
    ui.form->SetRange(500, 999999);
    // A range above every PLU keeps its lower end at 500, lists nothing and has no pages.
    EXPECT_EQ(From(), 500u);
    EXPECT_TRUE(Report().Rows().empty());
    EXPECT_EQ(ui.form->PageCount(), 0u);
}

TEST_P(PluListReportTest, DepartmentAndGroupRangeAndTheActiveFiltersChooseThePlus)
{
    // PLU 1 is in department 2, PLUs 10 to 17 are in department 3 with groups 0 to 7, and PLU 30
    // is in department 4. PLU 30's control flag of 1 is what the filters below count as inactive.
    AddPlu(1, 2, 9, Lines({"Dept 2"}));
    for (std::uint16_t group = 0; group <= 7; ++group) AddPlu(10 + group, 3, group, Lines({"Dept 3"}));
    AddPlu(30, 4, 0, Lines({"Dept 4"}), [](CPluDefRec& row) { row.Set(PluCol::CtrlFlag, 1); });
    lists.deptCodes.RemoveAll();
    const std::vector<std::pair<std::uint16_t, const char*>> groups = {{0, "G0"}, {3, "G3"}, {5, "G5"}, {7, "G7"}};
    // Every department gets groups 0, 3, 5 and 7.
    for (std::uint16_t id = 1; id <= 4; ++id)
        lists.deptCodes.Add(MakeDeptCode(id, ("Dept " + std::to_string(id)).c_str(), groups));
    // Department 3 "All Groups" to department 3 group 5 (after "All Groups", G0 and G3).
    setup.fill = [](PluListReportForm& form) {
        form.Range().ChooseDepartment(DeptGroupRange::Side::From, 2);
        form.Range().ChooseDepartment(DeptGroupRange::Side::To, 2);
        form.Range().ChooseGroup(DeptGroupRange::Side::To, 3);
    };
    ASSERT_NE(RunList(), nullptr);
    // Groups 0 to 5 of department 3 are PLUs 10 to 15; PLUs 16 and 17 lie past group 5.
    EXPECT_EQ(Report().Rows(), (std::vector<std::uint32_t>{10, 11, 12, 13, 14, 15}));
    setup.fill = {};
    settings.activeInactive = true;
    ASSERT_NE(RunList(), nullptr);
    // With no range set, the list has all ten PLUs, which the filters split into the one inactive
    // PLU and nine active ones.
    EXPECT_EQ(Report().Rows().size(), 10u);
    ASSERT_TRUE(ui.form->Run(ReportCommand::kInactiveOnly));
    EXPECT_EQ(Report().Rows(), std::vector<std::uint32_t>{30});
    EXPECT_TRUE(Drew(0, "L No. Records = 1 : Inactive PLUs Only"));
    ASSERT_TRUE(ui.form->Run(ReportCommand::kActiveOnly));
    EXPECT_EQ(Report().Rows().size(), 9u);
    EXPECT_TRUE(Drew(0, "L No. Records = 9 : Active PLUs Only"));
}

TEST_P(PluListReportTest, AlphabeticalOrderIgnoresCaseAndKeepsEqualDescriptionsInNumberOrder)
{
    AddPlu(1, 1, 1, Lines({"pork"}));
    AddPlu(2, 1, 1, Lines({"Beef"}));
    AddPlu(3, 1, 1, Lines({"BEEF"}));
    AddPlu(4, 1, 1, Lines({"apple"}));
    AddPlu(5, 1, 1, Lines({"beef"}));
    ASSERT_NE(RunList(), nullptr);
    ASSERT_TRUE(ui.form->Run(ReportCommand::kSortAlphabetically));
    // Case is ignored, and the three equal descriptions, Beef, BEEF and beef, keep their number
    // order 2, 3, 5 between apple and pork.
    EXPECT_EQ(Report().Rows(), (std::vector<std::uint32_t>{4, 2, 3, 5, 1}));
    // The command also changes the option kept for the next list.
    EXPECT_FALSE(options.sortByNumber);
}

TEST_P(PluListReportTest, EachPluTakesTheRowsOfItsBlock)
{
    // Six printed nutrition fields of the custom ones, named from their definitions.
    for (std::uint16_t fieldNo = 1400; fieldNo < 1406; ++fieldNo)
        Print(FieldDefMap::Nutrition, fieldNo, ("N" + std::to_string(fieldNo)).c_str(), 5, fieldNo == 1400 ? 0 : 1);
    AddMessage(4, 8, Lines({"Keep cool", "and dry"}));
    AddMessage(8, 9, Lines({"Coupon"}));
    AddMessage(8, 21, Lines({"Coupon of PLU 21", "second"}));
    AddPlu(21, 1, 1, Lines({"one", "two", "three"}), [](CPluDefRec& row) {
        row.Set(PluCol::Message7, 8);
        row.Set(PluCol::Coupon, 9);
    });
    AddNutrition(21, 1500, 360);
    AddPlu(22, 1, 1, Lines({"plain"}));
    settings.customNutrition = true;
    options.nutrition = true;
    ASSERT_NE(RunList(), nullptr);
    ASSERT_TRUE(ui.form->Run(ReportCommand::kFullDescription));
    EXPECT_EQ(BlockRows(21), 6u);  // 3 lines and 6 values two to a row
    ASSERT_TRUE(ui.form->Run(ReportCommand::kShowExtraMsg));
    ASSERT_TRUE(ui.form->Run(ReportCommand::kShowCoupon));
    // The extra message adds its two lines and coupon 9 its one line: 6 + 2 + 1 = 9.
    EXPECT_EQ(BlockRows(21), 9u);
    // The Australia/New Zealand layout files the coupon by the PLU's number.
    settings.ausNzNutrition = true;
    ASSERT_NE(RunList(), nullptr);
    // Coupon 21 has two lines where coupon 9 had one, which makes 10. The full description, extra
    // message and coupon are still on because the options carry over to the new run.
    EXPECT_EQ(BlockRows(21), 10u);
    settings.ausNzNutrition = false;
    // Price zones take one row more than their number, in either mode.
    settings.priceZones = {CPriceZone(2, "North"), CPriceZone(4, "South"), CPriceZone(7, "West")};
    ASSERT_NE(RunList(), nullptr);
    ASSERT_TRUE(ui.form->Run(ReportCommand::kShowPriceZones));
    // Three zones make four rows for PLU 22, whose single line would otherwise take one.
    EXPECT_EQ(BlockRows(22), 4u);
    ASSERT_TRUE(ui.form->Run(ReportCommand::kFirstLineOnly));
    // With first lines only, PLU 21 still takes four rows, the rows of the zones.
    EXPECT_EQ(BlockRows(21), 4u);
    // Nutrition is offered only where custom nutrition may be edited.
    settings.customNutrition = false;
    ASSERT_NE(RunList(), nullptr);
    EXPECT_FALSE(Report().GetShowNutrition());
    // Running kShowPriceZones a second time turns the zones off, and kFullDescription undoes first
    // lines only. The block is then its lines, message and coupon.
    ASSERT_TRUE(ui.form->Run(ReportCommand::kFullDescription));
    ASSERT_TRUE(ui.form->Run(ReportCommand::kShowPriceZones));
    EXPECT_EQ(BlockRows(21), 6u);  // 3 + 2 + 1
}

TEST_P(PluListReportTest, FamilyNineSitesInMultiStoreOperationListThePriceMastersUnderEachPlu)
{
    // Unit Price and POS Code show through their price master fields; Department has none.
    Print(FieldDefMap::Plu, 1005, "Price", 6, 2);
    Print(FieldDefMap::Plu, 1026, "POS", 8, 0);
    Print(FieldDefMap::Plu, 1014, "Dept", 3, 0);
    Print(FieldDefMap::RuxPrice, 1200, "UnitPrice", 6, 2).m_print = 0;
    Print(FieldDefMap::RuxPrice, 1218, "PosCode", 10, 0).m_print = 0;
    AddPlu(10, 2, 1, Lines({"Ham"}), [](CPluDefRec& row) {
        row.Set(PluCol::UnitPrice, 250);
        row.Set(PluCol::PosCode, "2000000000010");
    });
    // Price masters 1 and 4 are in use, 2 is kept but not in use, and 3 and 5 have no record.
    AddPriceMaster(1, 10, true, 199, "21000000001");
    AddPriceMaster(2, 10, false, 299, "22000000001");  // kept, not in use
    AddPriceMaster(4, 10, true, 499, "24000000001");
    settings.defaultFamily = 9;
    ASSERT_NE(RunList(), nullptr);
    ASSERT_TRUE(ui.form->Run(ReportCommand::kFullDescription));
    EXPECT_FALSE(ui.form->StateOf(ReportCommand::kShowPriceZones).enabled);
    // Five rows, one for each price master, the first of them being the PLU's own row.
    EXPECT_EQ(BlockRows(10), 5u);
    // Price master 1 fills the PLU's own row; the others follow, "-" where none is in use.
    EXPECT_EQ(ColumnTexts("Price", 6), (std::vector<std::string>{"1.99", "-", "-", "4.99", "-", ""}));
    // At a width of 8, the POS column shows the last eight characters of each code.
    EXPECT_EQ(ColumnTexts("POS", 6), (std::vector<std::string>{"00000001", "-", "-", "00000001", "-", ""}));
    // Dept appears on the PLU's own row only and stays blank on the price master rows.
    EXPECT_EQ(ColumnTexts("Dept", 6), (std::vector<std::string>{"2", "", "", "", "", ""}));

    // With the PLU's own price kept apart its row shows its own values and all five follow.
    settings.ownPriceApart = true;
    ASSERT_NE(RunList(), nullptr);
    EXPECT_EQ(BlockRows(10), 6u);
    EXPECT_EQ(ColumnTexts("Price", 7), (std::vector<std::string>{"2.50", "1.99", "-", "-", "4.99", "-", ""}));
    EXPECT_EQ(ColumnTexts("POS", 7), (std::vector<std::string>{"00000010", "00000001", "-", "-", "00000001", "-", ""}));
    // First lines only: the PLU's own row, the price masters not drawn and no rows kept for them.
    ASSERT_TRUE(ui.form->Run(ReportCommand::kFirstLineOnly));
    EXPECT_EQ(BlockRows(10), 1u);
    EXPECT_EQ(ColumnTexts("Price", 2), (std::vector<std::string>{"2.50", ""}));

    // A price master field printed itself (the family-9 maps with mix 4) is blank in the PLU's row.
    frame.m_fieldDefs[static_cast<std::size_t>(FieldDefMap::RuxPrice)].clear();
    Print(FieldDefMap::RuxPrice, 1200, "UPrice", 6, 2);
    settings.ruxScaleMix = 4;
    ASSERT_NE(RunList(), nullptr);
    EXPECT_EQ(ColumnTexts("UPrice", 7), (std::vector<std::string>{"", "1.99", "-", "-", "4.99", "-", ""}));
    // Single-store sites keep one price per PLU: no price master rows.
    settings.singleStore = true;
    ASSERT_NE(RunList(), nullptr);
    EXPECT_EQ(BlockRows(10), 1u);
    EXPECT_EQ(ColumnTexts("Price", 2), (std::vector<std::string>{"2.50", ""}));
}

TEST_P(PluListReportTest, APageDrawsTheNumbersDescriptionsFieldsAndTheirBlocks)
{
    // Short titles, so that every column fits the page.
    Print(FieldDefMap::Plu, 1005, "Price", 6, 2);
    Print(FieldDefMap::Plu, 1021, "Time", 4, 2);
    // The mode field's values give the text drawn for a PLU's sales mode, so mode 1 draws "Each".
    CLabProp& mode = Print(FieldDefMap::Plu, 1002, "Mode", 1, 0);
    mode.m_values[0] = std::make_unique<CPropValue>("By weight", 0);
    mode.m_values[1] = std::make_unique<CPropValue>("Each", 1);
    Print(FieldDefMap::Plu, 1026, "POS", 8, 0);
    Print(FieldDefMap::Nutrition, 1400, "Energy kJ", 5, 0);
    Print(FieldDefMap::Nutrition, 1401, "Calories", 5, 0);
    frame.m_priceZoneFields = {1005};
    (void)frame.m_priceZones.SetZone(2, "North");
    AddPlu(123, 1, 1, Lines({"Beef mince", "500 g"}), [](CPluDefRec& row) {
        row.Set(PluCol::UnitPrice, 1299);
        row.Set(PluCol::PackTime, 1230);
        row.Set(PluCol::SalesMode, 1);
        row.Set(PluCol::PosCode, "2012345678905");
    });
    AddNutrition(123, 1500, 360);
    // Zone 2, North, holds 1399 for the unit price, drawn as 13.99 beside the default's 12.99.
    ASSERT_TRUE(doc->GetPriceZoneTable()->SetZoneValue(123, 1005, 2, 1399, nullptr));
    settings.priceZones = {CPriceZone(2, "North")};
    settings.priceZoneFields = {1005};
    settings.customNutrition = true;
    options = {false, false, false, true, true, true, true, true};
    // A "Max. PLU No." of 99 would end the range below 123.
    setup.fill = [](PluListReportForm& form) { form.PluTo().SetText("999999"); };
    // With a maximum of 99, the number is drawn with eight digits instead of six.
    for (const auto& [maxPlu, number] : {std::pair{999999u, "000123"}, {99u, "00000123"}}) {
        settings.maxPluNo = maxPlu;
        ASSERT_NE(RunList(), nullptr);
        ASSERT_TRUE(ui.form->Run(ReportCommand::kFullDescription));
        const std::vector<std::string> texts = DrawnTexts(0);
        // Each expected text starts with the alignment the canvas recorded, L or R. The pack time
        // 1230 with two decimals draws as 12:30, and the POS code keeps its last eight characters.
        for (const std::string& expected :
             {std::string("L ") + number, std::string("L Beef mince"), std::string("L 500 g"), std::string("L Default"),
              std::string("L North"), std::string("R   12.99"), std::string("R   13.99"), std::string("R 12:30"),
              std::string("L Each"), std::string("L 45678905"), std::string("L Energy kJ"), std::string("R 1500"),
              std::string("L Price Zone"), std::string("L Mode")})
            EXPECT_NE(std::ranges::find(texts, expected), texts.end()) << expected << " in " << ::testing::PrintToString(texts);
    }
}

TEST_P(PluListReportTest, FieldColumnsThatDoNotFitAreLeftOutWithThoseAfterThem)
{
    Print(FieldDefMap::Plu, 1005, "Unit Price", 6, 2);
    Print(FieldDefMap::Plu, 1007, "Weight", 28, 3);
    Print(FieldDefMap::Plu, 1010, "Tare", 4, 3);
    AddPlu(5, 1, 1, Lines({"Lamb"}));
    ui.page = {11020, -15120};
    ASSERT_NE(RunList(), nullptr);
    RecordingReportCanvas canvas;
    canvas.SetFont({200, 800});
    // Digit width 100: PLU No. 780 (its title), description 5040, Unit Price 1080 (its title),
    // Weight 2980; Tare (580) would pass the right edge.
    ReportRect body{500, -1000, 500 + 10200, -1400};
    Report().LayoutColumns(canvas, 100, body);
    // 780 + 5040 + 1080 + 2980 = 9880 fits in the body's 10200, but Tare's 580 would make 10460.
    // The body's right edge is therefore pulled in to 9880 from its left.
    EXPECT_EQ(body.right, 500 + 780 + 5040 + 1080 + 2980);
    // A column left out of the layout is not drawn on the page either.
    EXPECT_TRUE(Drew(0, "L Weight"));
    EXPECT_FALSE(Drew(0, "L Tare"));
}

TEST_P(PluListReportTest, TheDescriptionIsAsWideAsItsDigitsAndNarrowedOnlyByThePage)
{
    AddPlu(5, 1, 1, Lines({"Lamb"}));
    struct Case {
        const char* what;
        bool ausNz;
        bool zones;
        int bodyWidth;
        int descriptionEdge;  // from the body's left
    };
    // Digit width 100: PLU No. 780 (its title); 50 digits of description 5040, 70 digits 7040; the
    // zone column 1100 ("Price Zone " at 100 a character).
    const Case cases[] = {
        {"more than half a narrow body", false, false, 8000, 780 + 5040},
        {"seventy digits", true, false, 8000, 780 + 7040},
        {"cut at the body's edge", true, false, 7000, 7000},
        {"leaving the zone column room", true, true, 8000, 8000 - 1100},
    };
    settings.priceZones = {CPriceZone(2, "North")};
    for (const Case& c : cases) {
        settings.ausNzNutrition = c.ausNz;
        options.priceZones = c.zones;
        ASSERT_NE(RunList(), nullptr) << c.what;
        RecordingReportCanvas canvas;
        canvas.SetFont({200, 800});
        ReportRect body{500, -1000, 500 + c.bodyWidth, -1400};
        Report().LayoutColumns(canvas, 100, body);
        // With the zone column, the body keeps its full width; without it, the right edge closes
        // on the description's edge.
        EXPECT_EQ(body.right, c.zones ? 500 + c.bodyWidth : 500 + c.descriptionEdge) << c.what;
        // The description column's line, from the heading's top down.
        Report().DrawColumnHeadings(canvas, body, 0, -15000);
        const std::string edge = std::to_string(500 + c.descriptionEdge);
        // The edge is 500 plus the case's description edge: 6320, 8320, 7500 and 7400 for the four
        // cases.
        EXPECT_TRUE(std::ranges::any_of(canvas.m_calls, [&edge](const std::string& call) {
            return call.starts_with("line " + edge + " -1000 " + edge + " ");
        })) << c.what << " in " << ::testing::PrintToString(canvas.m_calls);
    }
}

TEST_P(PluListReportTest, TheExportWritesEveryFieldAndTheContinuationLines)
{
    AddPlu(5, 1, 1, Lines({"Lamb \"chops\""}));
    ASSERT_NE(RunList(), nullptr);
    // Quotes inside the description are written as they are, inside the surrounding quotes, and
    // each line ends with a comma.
    EXPECT_EQ(Export(), "PLU No.,Description,\r\n5,\"Lamb \"chops\"\",\r\n");
    settings.priceZones = {CPriceZone(2, "North")};
    options.priceZones = true;
    ASSERT_NE(RunList(), nullptr);
    // A zone line leaves the number and description empty.
    EXPECT_EQ(Export(), "PLU No.,Description,Price Zone,\r\n5,\"Lamb \"chops\"\",Default,\r\n,,North,\r\n");

    Print(FieldDefMap::Plu, 1005, "Unit Price", 6, 2);
    Print(FieldDefMap::Plu, 1021, "Pack Time", 4, 2);
    Print(FieldDefMap::Plu, 1011, "Reg", 4, 0);
    Print(FieldDefMap::Nutrition, 1401, "Calories", 5, 0);
    frame.m_priceZoneFields = {1005};
    (void)frame.m_priceZones.SetZone(2, "North");
    settings.priceZoneFields = {1005};
    settings.customNutrition = true;
    AddMessage(4, 3, Lines({"Keep cool"}));
    AddPlu(123, 1, 1, Lines({"Beef mince", "500 g"}), [](CPluDefRec& row) {
        row.Set(PluCol::UnitPrice, 1299);
        row.Set(PluCol::PackTime, 930);
        row.Set(PluCol::RegCode, "A12345");
        row.Set(PluCol::Message7, 3);
    });
    AddNutrition(123, 1500, 360);
    ASSERT_TRUE(doc->GetPriceZoneTable()->SetZoneValue(123, 1005, 2, 1399, nullptr));
    options = {true, false, false, true, true, true, true, true};
    ASSERT_NE(RunList(), nullptr);
    ASSERT_TRUE(ui.form->Run(ReportCommand::kFullDescription));
    // The range 100 to 200 leaves PLU 5 out of the export.
    ui.form->SetRange(100, 200);
    // Reg shows the first four characters of A12345 at its width of 4, and the pack time 930 reads
    // 9:30. Message 3 takes a line of its own, and the nutrition line comes last.
    EXPECT_EQ(Export(), "PLU No.,Description,Price Zone,Unit Price,Reg,Pack Time\r\n"
                        "123,\"Beef mince\",Default,12.99,A123,9:30\r\n"
                        ",\"500 g\",North,13.99,,\r\n"
                        ",\"Keep cool\"\r\n"
                        ",Calories=360\r\n");
    // The first lines only leave the description's continuation out.
    ASSERT_TRUE(ui.form->Run(ReportCommand::kFirstLineOnly));
    // The message then takes the zone line that the second description line had filled.
    EXPECT_EQ(Export(), "PLU No.,Description,Price Zone,Unit Price,Reg,Pack Time\r\n"
                        "123,\"Beef mince\",Default,12.99,A123,9:30\r\n"
                        ",\"Keep cool\",North,13.99,,\r\n"
                        ",Calories=360\r\n");
    // Listed in zone 2, the PLU's own line shows what zone 2 sees; its zone lines stay each zone's.
    settings.priceZone = 2;
    settings.priceZones.emplace_back(3, "South");
    ASSERT_NE(RunList(), nullptr);
    ui.form->SetRange(100, 200);
    // South has no zone value for this PLU, so its line shows the base price, 12.99.
    EXPECT_EQ(Export(), "PLU No.,Description,Price Zone,Unit Price,Reg,Pack Time\r\n"
                        "123,\"Beef mince\",Default,13.99,A123,9:30\r\n"
                        ",\"500 g\",North,13.99,,\r\n"
                        ",\"Keep cool\",South,12.99,,\r\n"
                        ",Calories=360\r\n");
    // A file that cannot be made: 61216.
    prompt.QueueSaveName(dir.File("missing/list.txt"));
    (void)ui.form->Run(ReportCommand::kExport);
    EXPECT_EQ(Shown().back(), 61216u);
}

// Alphabetically the export lists the PLUs in the list's order, each with its own lines and zone
// values, whatever their numbers' order.
TEST_P(PluListReportTest, TheAlphabeticalExportKeepsTheListsOrderAndEachPlusOwnZoneValues)
{
    Print(FieldDefMap::Plu, 1005, "Unit Price", 6, 2);
    frame.m_priceZoneFields = {1005};
    (void)frame.m_priceZones.SetZone(2, "North");
    (void)frame.m_priceZones.SetZone(3, "South");
    settings.priceZoneFields = {1005};
    settings.priceZones = {CPriceZone(2, "North"), CPriceZone(3, "South")};
    const auto priced = [](std::int32_t price) { return [price](CPluDefRec& row) { row.Set(PluCol::UnitPrice, price); }; };
    AddPlu(1, 1, 1, Lines({"pork", "chops", "loin"}), priced(100));
    AddPlu(2, 1, 1, Lines({"Beef"}), priced(200));
    AddPlu(3, 1, 1, Lines({"apple"}), priced(300));
    // Only PLU 2 has a South value and only PLU 3 a North one; every other zone line shows the
    // PLU's own price.
    ASSERT_TRUE(doc->GetPriceZoneTable()->SetZoneValue(2, 1005, 3, 250, nullptr));
    ASSERT_TRUE(doc->GetPriceZoneTable()->SetZoneValue(3, 1005, 2, 350, nullptr));
    options = {false, false, false, false, true, true, true, false};
    ASSERT_NE(RunList(), nullptr);
    ASSERT_TRUE(ui.form->Run(ReportCommand::kFullDescription));
    // Pork's second and third description lines fill its two zone lines, while the one-line PLUs
    // leave the description empty there.
    EXPECT_EQ(Export(), "PLU No.,Description,Price Zone,Unit Price\r\n"
                        "3,\"apple\",Default,3.00\r\n"
                        ",,North,3.50\r\n"
                        ",,South,3.00\r\n"
                        "2,\"Beef\",Default,2.00\r\n"
                        ",,North,2.00\r\n"
                        ",,South,2.50\r\n"
                        "1,\"pork\",Default,1.00\r\n"
                        ",\"chops\",North,1.00\r\n"
                        ",\"loin\",South,1.00\r\n");
}

TEST_P(PluListReportTest, TheOptionsAreKeptForTheNextList)
{
    AddPlu(5, 1, 1, Lines({"Lamb"}));
    ASSERT_NE(RunList(), nullptr);
    // A new list sorts by number.
    EXPECT_TRUE(Report().GetSortByNumber());
    ASSERT_TRUE(ui.form->Run(ReportCommand::kShowCoupon));
    ASSERT_TRUE(ui.form->Run(ReportCommand::kInactiveOnly));
    ASSERT_TRUE(ui.form->Run(ReportCommand::kSortAlphabetically));
    // The form is gone, but the options passed by address stay with the fixture.
    ui.form.reset();
    ASSERT_NE(RunList(), nullptr);
    EXPECT_TRUE(Report().GetShowCoupon());
    EXPECT_FALSE(Report().GetShowActive());
    EXPECT_FALSE(Report().GetSortByNumber());
    EXPECT_EQ(ui.form->StateOf(ReportCommand::kInactiveOnly), (ReportCommandState{true, true}));
    // The message lists share the order.
    AddMessage(4, 1, Lines({"b"}));
    AddMessage(4, 2, Lines({"a"}));
    ASSERT_NE(Run(12), nullptr);
    EXPECT_FALSE(ui.form->Report().GetSortByNumber());
}

}  // namespace
}  // namespace varnel::test
