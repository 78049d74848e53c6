// The list reports in the report window: the extra message list in full text over a shop's messages,
// the PLU list in full description with its price and a price zone's, extra messages and nutrition,
// the PLU list of a family-9 site with each PLU's price masters, and the image list with pictures of
// the three sizes.
#include "ScreenShots.h"

#include "DocumentFixture.h"
#include "db/plu/PluDefTb.h"
#include "db/plu/PluPriceZoneTb.h"
#include "reports/ImageListReport.h"
#include "reports/MsgListReport.h"
#include "reports/PluListReport.h"
#include "reports/ui/PrintView.h"
#include "scaledata/ExMsgTb.h"
#include "scaledata/NutritionTb.h"
#include "scaledata/RuxPriceTb.h"
#include "support/BmpFiles.h"
#include "support/ScaleDataRegistration.h"
#include "support/TempDir.h"

#include <QVBoxLayout>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <tuple>

namespace varnel::screens {
namespace {

// A shop's new database, opened, with the scale-data tables.
class ListReportSite {
public:
    ListReportSite()
    {
        m_frame.m_setup.m_onlineComms = 0;
        // The scale-data tables are registered before CreateAllTables and the opening run.
        test::RegisterScaleDataTablesForTests();
        const std::string path = m_dir.File("Shop.pld");
        CPluDatabase made;
        made.CreateAllTables();
        // The && skips opening when creating fails, so m_open is true only if the file was both
        // made and opened; each screen returns early otherwise.
        m_open = made.Create(path) && m_document.OpenDatabase(path);
    }
    bool IsOpen() const { return m_open; }
    CVrn3Doc& Document() { return m_document; }
    test::TestMainFrame& Frame() { return m_frame; }

    void AddMessage(std::uint16_t tableNo, std::uint32_t number, const std::string& text)
    {
        // A missing table, or one of another class, gives null here and the message is silently
        // dropped; AddRecord's result is ignored too.
        auto* table = dynamic_cast<CExMsgTb*>(m_document.GetCachedTable(tableNo));
        if (table == nullptr) return;
        auto row = std::make_unique<CExMsgRec>(0);
        row->SetText(text);
        row->MakeNameFromText(CurrentTextRules().chars);
        // The size is taken after the text and name are set, so it covers both.
        const std::uint16_t size = row->CalcDataSize();
        (void)table->AddRecord(number, size, std::move(row));
    }

    // A PLU with its description and unit price, and what `more` sets before it is stored.
    bool AddPlu(std::uint32_t number, const std::string& desc, std::int32_t price,
                const std::function<void(CPluDefRec&)>& more)
    {
        CPluDefTb& plus = *m_document.GetPluTable();
        auto row = std::make_unique<CPluDefRec>();
        // The new row is initialised for its number first, so the description, price and `more`
        // overwrite the defaults.
        plus.InitNewPlu(number, *row);
        row->SetDesc(desc, CurrentTextRules().chars);
        row->Set(PluCol::UnitPrice, price);
        more(*row);
        // Measured after `more` runs, so any columns it sets are counted in the stored size.
        const std::uint16_t size = row->CalcDataSize();
        return plus.AddPlu(number, size, std::move(row));
    }

    // The report in a window with the range bar above it.
    void Take(ScreenShots& shots, const char* name, std::unique_ptr<CReportBase> report, std::uint32_t type)
    {
        // A report that fails to initialise for this type produces no shot.
        if (!report->Init(type)) return;
        QWidget window;
        window.resize(800, 560);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        // The view takes ownership of the report and is given the site's fake clock, which is
        // fixed at the time set below.
        auto* view =
            new CPrintView(std::move(report), kDefaultReportPage, m_clock, ReportLook{QFont(), CodePage::Western});
        layout->addWidget(view->MakeDialogBar(154));
        layout->addWidget(view, 1);
        shots.Take(name, window);
    }

private:
    // Declaration order matters: m_host is built from m_frame and m_clock, and m_document from
    // m_host and m_clock, so these must stay declared before their users.
    test::TestMainFrame m_frame;
    test::FakeClock m_clock{DateTimeParts{2024, 3, 9, 10, 0, 0}};
    test::TestDocumentHost m_host{m_frame, m_clock};
    test::TempDir m_dir;
    CVrn3Doc m_document{m_host, RealFileSystem(), m_clock};
    bool m_open = false;
};

void AddMessageListScreen(ScreenShots& shots)
{
    ListReportSite site;
    if (!site.IsOpen()) return;
    const std::tuple<std::uint32_t, const char*, const char*> messages[] = {
        {1, "Keep refrigerated", "below 5 degrees C"},
        {2, "Best served warm", ""},
        {7, "Contains nuts", "Made in a kitchen that handles peanuts"},
        {12, "Product of New Zealand", ""},
        {40, "Freshly sliced in store", "today"}};
    for (const auto& [number, first, second] : messages) {
        // The literal is split after \x1B because a hex escape takes every following hex digit;
        // written as one piece it would swallow the C1.
        std::string text = std::string("\x1B" "C1") + first;
        // A second part is added only when the second text is non-empty, so messages 2 and 12 have
        // one part.
        if (*second != '\0') text += std::string("\x1B" "C2") + second;
        site.AddMessage(4, number, text);
    }
    site.Take(shots, "report-extra-message-list",
              std::make_unique<CMsgListReport>(ReportContext{site.Document(), ReportSettings{}, {}}), 12);
}

void AddPluListScreen(ScreenShots& shots)
{
    ListReportSite site;
    if (!site.IsOpen()) return;
    test::TestMainFrame& frame = site.Frame();
    for (const auto& [fieldNo, name, width, decimals] :
         {std::tuple{1005, "Unit Price", 6, 2}, std::tuple{1021, "Pack Time", 4, 2}}) {
        // Unit Price is field 1005, which is also the single price-zone field set below.
        CLabProp& field = frame.AddFieldDef(FieldDefMap::Plu, static_cast<std::uint16_t>(fieldNo));
        field.m_name = name;
        field.m_width = static_cast<std::uint16_t>(width);
        field.m_decimals = static_cast<std::uint16_t>(decimals);
        field.m_print = 1;
    }
    for (const auto& [fieldNo, name] : {std::pair{1400, "Energy kJ"}, std::pair{1401, "Calories"}}) {
        CLabProp& field = frame.AddFieldDef(FieldDefMap::Nutrition, static_cast<std::uint16_t>(fieldNo));
        field.m_name = name;
        field.m_print = 1;
    }
    frame.m_priceZoneFields = {1005};
    (void)frame.m_priceZones.SetZone(2, "North Island");
    // Message 3 is the one that PLU 123 points at through its Message7 column.
    site.AddMessage(4, 3, "\x1B" "C1Keep refrigerated");
    CVrn3Doc& document = site.Document();
    const std::tuple<std::uint32_t, const char*, std::int32_t> plus[] = {
        {5, "\x1B" "C1Lamb chops\x1B" "C2Free range", 1899},
        {7, "\x1B" "C1Ham off the bone", 2450},
        {123, "\x1B" "C1Beef mince\x1B" "C2Premium\x1B" "C3500 g", 1299},
        {310, "\x1B" "C1Chicken thighs", 1150}};
    for (const auto& [number, desc, price] : plus) {
        // The init-capture copies the binding, since structured bindings cannot be captured by
        // name before C++20; every PLU gets a pack time of 830, and only PLU 123 gets a message.
        const bool added = site.AddPlu(number, desc, price, [number = number](CPluDefRec& row) {
            row.Set(PluCol::PackTime, 830);
            if (number == 123) row.Set(PluCol::Message7, 3);
        });
        // The first PLU that fails to store ends the screen with no shot; each stored PLU gets
        // zone 2 at its price plus 100, so 1299 becomes 1399 for PLU 123.
        if (!added) return;
        (void)document.GetPriceZoneTable()->SetZoneValue(number, 1005, 2, price + 100, nullptr);
    }
    // Only PLU 123 gets nutrition values, 1050 kJ of energy and 250 calories, stored in the
    // fixed-size row.
    if (auto* nutrition = dynamic_cast<CNutritionTb*>(document.GetCachedTable(CNutritionTb::kTableNo))) {
        auto values = std::make_unique<CNutritionRec>();
        StandardNutrition standard;
        standard.plu = 123;
        standard.energyKj = 1050;
        standard.calories = 250;
        values->SetValues(standard);
        (void)nutrition->AddRecord(123, CNutritionRowBase::kSize, std::move(values));
    }
    // The settings repeat what the frame was given, zone 2 and field 1005 as price-zone data, and
    // they also turn custom nutrition on.
    ReportSettings settings;
    settings.customNutrition = true;
    settings.priceZones = {CPriceZone(2, "North Island")};
    settings.priceZoneFields = {1005};
    ListReportOptions options{true, false, false, true, true, true, true, true};
    site.Take(shots, "report-plu-list",
              std::make_unique<CPluListReport>(ReportContext{document, settings, {}, nullptr, nullptr, {}, &options}), 0);
}

// A family-9 store in multi-store operation whose PLUs keep their own price apart from the price
// masters: each PLU's own row, then a row per price master, "-" where none is in use.
void AddPriceMasterListScreen(ScreenShots& shots)
{
    ListReportSite site;
    if (!site.IsOpen()) return;
    test::TestMainFrame& frame = site.Frame();
    // The price-master fields are defined but not printed, while the PLU's own unit price and POS
    // code are printed.
    for (const auto& [map, fieldNo, name, width, decimals, printed] :
         {std::tuple{FieldDefMap::Plu, 1005, "Unit Price", 6, 2, true}, std::tuple{FieldDefMap::Plu, 1026, "POS Code", 8, 0, true},
          std::tuple{FieldDefMap::RuxPrice, 1200, "UnitPrice", 6, 2, false},
          std::tuple{FieldDefMap::RuxPrice, 1218, "PosCode", 10, 0, false}}) {
        CLabProp& field = frame.AddFieldDef(map, static_cast<std::uint16_t>(fieldNo));
        field.m_name = name;
        field.m_width = static_cast<std::uint16_t>(width);
        field.m_decimals = static_cast<std::uint16_t>(decimals);
        field.m_print = printed ? 1 : 0;
    }
    CVrn3Doc& document = site.Document();
    const std::tuple<std::uint32_t, const char*, std::int32_t, std::array<std::int32_t, 5>> plus[] = {
        {12, "\x1B" "C1Sirloin steak", 2899, {2799, 2699, 0, 2499, 0}},
        {40, "\x1B" "C1Pork loin roast", 1599, {1499, 0, 0, 0, 0}}};
    for (const auto& [number, desc, price, masters] : plus) {
        // For PLU 12 the PLU's own POS code is 2000000012.
        const std::string posCode = "20000000" + std::to_string(number);
        // The lambda holds posCode by reference, which lives until the call returns.
        if (!site.AddPlu(number, desc, price, [&posCode](CPluDefRec& row) { row.Set(PluCol::PosCode, posCode); })) return;
        // The five entries map one to one onto the price tables from kFirstRuxPriceTable onwards.
        for (std::size_t table = 0; table < masters.size(); ++table) {
            auto* prices = dynamic_cast<CRuxPriceTb*>(
                document.GetCachedTable(static_cast<std::uint16_t>(kFirstRuxPriceTable + table)));
            // A zero price or an absent table writes no record: PLU 12 gets masters in tables 0, 1
            // and 3 (2799, 2699 and 2499), and PLU 40 gets one only in table 0.
            if (prices == nullptr || masters[table] == 0) continue;
            auto record = std::make_unique<CRuxPriceRec>();
            record->Set(CRuxPriceRec::kPriceNo, 1);
            WriteColumn(record->Bytes(), AsLong(FindColumn(kRuxPriceColumns, "UnitPrice")), masters[table]);
            // Each master's POS code is 2, the table's one-based index, 000 and the PLU number, so
            // the first table of PLU 12 gives 2100012.
            WriteColumn(record->Bytes(), AsText(FindColumn(kRuxPriceColumns, "PosCode")),
                        "2" + std::to_string(table + 1) + "000" + std::to_string(number));
            (void)prices->AddRecord(number, kRuxPriceRecordSize, std::move(record));
        }
    }
    // These two settings select the layout described above, while the options keep their defaults.
    ReportSettings settings;
    settings.defaultFamily = 9;
    settings.ownPriceApart = true;
    ListReportOptions options;
    site.Take(shots, "report-plu-list-price-masters",
              std::make_unique<CPluListReport>(ReportContext{document, settings, {}, nullptr, nullptr, {}, &options}), 0);
}

void AddImageListScreen(ScreenShots& shots)
{
    ListReportSite site;
    if (!site.IsOpen()) return;
    CNorImageList images;
    const std::tuple<std::uint16_t, const char*, int, int> samples[] = {
        {4, "Weekly special", 135, 101}, {1, "Bakery logo", 66, 49}, {2, "Fresh fish", 135, 49}};
    for (const auto& [number, name, width, height] : samples) {
        test::BmpSpec spec{.width = width, .height = height};
        // The pixels form a diagonal gradient of palette indices that wraps after 255, so pixel
        // (10, 5) gets index 25.
        spec.pixel = [](int x, int y) { return static_cast<std::uint32_t>(x * 2 + y) % 256; };
        CDib dib;
        // Any image that fails to load or convert ends the screen with no shot.
        if (!dib.LoadFromMemory(test::MakeBmp(spec)) || !dib.ConvertToScalePalette()) return;
        CNorImage image;
        image.m_number = number;
        image.m_name = name;
        image.SetImage(dib, true);
        images.SetImage(image);
    }
    // The report gets its images from this list rather than from the database.
    site.Take(shots, "report-image-list",
              std::make_unique<CImageListReport>(ReportContext{site.Document(), ReportSettings{}, {}}, images.GetImages()),
              34);
}

}  // namespace

void AddListReportScreens(ScreenShots& shots)
{
    // Each screen builds its own site with its own TempDir, so none of them sees another's
    // records.
    AddMessageListScreen(shots);
    AddPluListScreen(shots);
    AddPriceMasterListScreen(shots);
    AddImageListScreen(shots);
}

}  // namespace varnel::screens
