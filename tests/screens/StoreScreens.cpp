// The store, store settings, tray, label batch and advertising message dialogs over a small
// supermarket's database: three stores, their settings for the comma-separated families, two trays,
// two label batches of fixed-price PLUs and four advertising messages, each editor holding one.
#include "ScreenShots.h"

#include "db/plu/PluDatabase.h"
#include "db/plu/PluDefRec.h"
#include "db/plu/PluDefTb.h"
#include "scaledata/EditLabelBatchesForm.h"
#include "scaledata/EditScrollMsgsForm.h"
#include "scaledata/EditStoreNamesForm.h"
#include "scaledata/StoreListForm.h"
#include "scaledata/TrayListForm.h"
#include "scaledata/ui/LabelBatchDlgs.h"
#include "scaledata/ui/ScrollMsgDlgs.h"
#include "scaledata/ui/StoreNameDlgs.h"
#include "scaledata/ui/StoreSettingsDlgs.h"
#include "scaledata/ui/TrayDlgs.h"
#include "support/ScaleDataRegistration.h"
#include "support/TempDir.h"
#include "support/TestMainFrame.h"

namespace varnel::screens {
namespace {

// The text is prefixed with three bytes: escape, 'C' and the font character. For example,
// Line('3', "A") yields those three bytes followed by "A".
std::string Line(char font, std::string_view text) { return std::string{'\x1B', 'C', font} + std::string(text); }

class Supermarket : private test::ScaleDataRegistration {
public:
    Supermarket()
    {
        // The maximum store number is 12, which store numbers 1, 2 and 5 stay within.
        m_frame.m_setup.m_defaultScaleFamily = 9;
        m_frame.m_setup.m_maxStoreNo = 12;
        // A new site's unit price and fixed weight, which the label batch lines show.
        m_frame.AddFieldDef(FieldDefMap::Plu, 1005).m_decimals = 2;
        m_frame.AddFieldDef(FieldDefMap::Plu, 1007).m_decimals = 3;
        m_frame.SelectScaleFontSet();
        // All tables are created before the file is created and opened.
        m_db.CreateAllTables();
        const std::string path = m_dir.File("market.pld");
        // If creating or opening the file fails, the constructor stops here and adds no rows.
        if (!m_db.Create(path) || !m_db.Open(path)) return;
        const std::tuple<std::uint32_t, const char*, const char*> stores[] = {
            {1, "Harbour Fresh Market", "12 Quay Street, Port Ellis"},
            {2, "Harbour Fresh Hillside", "3 Ridge Road, Hillside"},
            {5, "Harbour Fresh Express", "Station Concourse"}};
        for (const auto& [number, name, address] : stores) {
            // GetOrAddRecord keys the record by store number and is given the record size. The
            // dynamic_cast result is used without a null check, so table 7 must hold CStoreNameRec
            // records.
            auto* store = dynamic_cast<CStoreNameRec*>(m_db.GetTable(7)->GetOrAddRecord(number, CStoreNameRec::kSize));
            // Only store 1 gets 1 and StoreBold on its name. The other stores get 0 for both.
            store->SetName(name, number == 1 ? 1 : 0, number == 1 ? StoreBold : 0);
            store->SetAddress(address, 0, 0);
            auto* settings = dynamic_cast<CStoreSetupRec*>(m_db.GetTable(71)->GetOrAddRecord(number, CStoreSetupRec::kSize));
            // The settings table stores the name after a font '3' prefix and the address after a
            // font '0' prefix, both built with Line.
            settings->Set(store_setup_columns::kName, Line('3', name));
            settings->Set(store_setup_columns::kAddress, Line('0', address));
        }
        const std::tuple<std::uint32_t, const char*, std::uint16_t, std::uint16_t, std::uint16_t> trays[] = {
            {1, "Standard tray", 200, 130, 30}, {2, "Deep meat tray", 260, 180, 55}};
        for (const auto& [number, name, length, width, height] : trays) {
            auto* tray = dynamic_cast<CTrayRec*>(m_db.GetTable(53)->GetOrAddRecord(number, CTrayRec::kSize));
            // SetEditorDefaults runs first so the columns set below override only those five
            // values.
            tray->SetEditorDefaults();
            tray->Set(tray_columns::kName, name);
            tray->Set(tray_columns::kLength, length);
            tray->Set(tray_columns::kWidth, width);
            tray->Set(tray_columns::kHeight, height);
            // The bottom length is the length minus 40: 200 gives 160 and 260 gives 220. Because
            // of the uint16 cast, a length below 40 would wrap around.
            tray->Set(tray_columns::kBottomLength, static_cast<std::uint16_t>(length - 40));
        }
        const std::tuple<std::uint32_t, const char*, std::int32_t> plus[] = {
            {101, "White loaf", 349}, {102, "Wholemeal loaf", 399}, {230, "Egg salad 250g", 550}};
        for (const auto& [number, name, price] : plus) {
            // PLU records are fetched from the PLU table with a record size of 264.
            auto* plu = dynamic_cast<CPluDefRec*>(m_db.GetPluTable()->GetOrAddRecord(number, 264));
            plu->Set(PluCol::Name, name);
            plu->Set(PluCol::SalesMode, 1);
            plu->Set(PluCol::UnitPrice, price);
        }
        AddBatch(1, "Bakery morning", {{101, 24}, {102, 12}});
        // Batch 2 names PLU 999, which is not among the PLUs added above, so its editor shows a
        // line with no matching PLU record.
        AddBatch(2, "Deli salads", {{230, 30}, {999, 5}});
        const std::pair<std::uint32_t, const char*> adverts[] = {
            {1, "Fresh bread baked in store every morning"}, {2, "Two for one on salads"},
            {4, "Open 7 days"}, {9, "Ask about our catering platters"}};
        for (const auto& [number, text] : adverts) {
            auto* advert = dynamic_cast<CScrollMsgRec*>(m_db.GetTable(3)->GetOrAddRecord(number, CScrollMsgRec::kSize));
            advert->SetText(text);
            advert->Set(scroll_columns::kIsScroll, 1);
            advert->Set(scroll_columns::kDispMode, 1);
            // 822 is the same time the extended message form below receives through its
            // ScrollSettings.
            advert->Set(scroll_columns::kDispTime, 822);
        }
    }

    CPluDatabase& Database() { return m_db; }
    test::TestMainFrame& Frame() { return m_frame; }
    template <class Table>
    Table& TableOf(std::uint16_t table)
    {
        // A dynamic_cast to a reference throws std::bad_cast if the table is not of the requested
        // type, instead of returning null.
        return dynamic_cast<Table&>(*m_db.GetTable(table));
    }

private:
    void AddBatch(std::uint32_t number, const char* name, const std::vector<BatchLine>& lines)
    {
        // Batch records live in table 34, the same table the batch screens read back through
        // TableOf.
        auto* batch = dynamic_cast<CLabelBatchRec*>(m_db.GetTable(34)->GetOrAddRecord(number, CLabelBatchRec::kSize));
        batch->SetName(name);
        batch->SetLines(lines);
    }

    // Members are built in declaration order and destroyed in reverse. The database therefore
    // closes before the temporary folder holding its file goes away.
    test::TempDir m_dir;
    test::TestMainFrame m_frame;
    CPluDatabase m_db;
};

}  // namespace

void AddStoreScreens(ScreenShots& shots)
{
    Supermarket market;
    const CodePage western = CodePage::Western;

    // Table 7 holds the store names, table 71 the store settings, table 53 the trays, table 34 the
    // label batches and table 3 the messages, as filled in by the constructor.
    EditStoreNamesForm storeNames(market.TableOf<CStoreNameTb>(7));
    CEditStoreNamesDlg storeNamesDlg(storeNames, western);
    shots.Take("dialog-store-names", storeNamesDlg);

    EditStoreNameForm storeName(market.TableOf<CStoreNameTb>(7), 1, false);
    CEditStoreNameDlg storeNameDlg(storeName, western);
    shots.Take("dialog-edit-store-name", storeNameDlg);

    EditStoreNameForm storeNameEx(market.TableOf<CStoreNameTb>(7), 1, true);
    CEditStoreNameExDlg storeNameExDlg(storeNameEx, western);
    shots.Take("dialog-edit-store-name-extended", storeNameExDlg);

    StoreListForm stores(market.TableOf<CStoreSetupTb>(71));
    CStoreListDlg storeList(stores, western);
    shots.Take("dialog-store-list", storeList);

    CStoreSetupTb& storeTable = market.TableOf<CStoreSetupTb>(71);
    // FindStore(1) is dereferenced without a check, so store 1 must exist in the settings table.
    StoreSettingsForm settings(1, *storeTable.FindStore(1), storeTable.GetRoles());
    CStoreSettingsDlg settingsDlg(settings, western);
    shots.Take("dialog-store-settings", settingsDlg);

    TrayListForm trays(market.TableOf<CTrayTb>(53));
    CTrayListDlg trayList(trays, western);
    shots.Take("dialog-tray-list", trayList);

    CTrayTb& trayTable = market.TableOf<CTrayTb>(53);
    // Tray 2 is the deeper of the two trays the constructor adds.
    EditTrayForm tray(2, *trayTable.FindTray(2), trayTable.GetRoles());
    CEditTrayDlg trayDlg(tray, western);
    shots.Take("dialog-edit-tray", trayDlg);

    EditLabelBatchesForm batches(market.TableOf<CLabelBatchTb>(34));
    CEditLabelBatchesDlg batchesDlg(batches, {}, western);
    shots.Take("dialog-label-batches", batchesDlg);

    const CLabelBatchTb& batchTable = market.TableOf<CLabelBatchTb>(34);
    // Batch 2 is the batch holding the unmatched PLU, so the editor shows both a found line and a
    // missing one.
    const CLabelBatchRec& salads = *batchTable.FindBatch(2);
    EditLabelBatchForm batch(market.Database().GetPluTable(), batchTable.GetRoles(), 2, salads.GetName(),
                             salads.GetLines(), {}, {});
    CEditLabelBatchDlg batchDlg(batch, western);
    shots.Take("dialog-edit-label-batch", batchDlg);

    // The form gets the PLU table, the batch rules, PLU 101 and 24, the same pair as the first
    // line of batch 1.
    LabelBatchPluForm line(market.Database().GetPluTable(), batchTable.GetRoles().rules, 101, 24, {});
    CLabelBatchPluDlg lineDlg(line);
    shots.Take("dialog-label-batch-plu", lineDlg);

    EditScrollMsgsForm adverts(market.TableOf<CScrollMsgTb>(3));
    CEditScrollMsgsDlg advertsDlg(adverts, western);
    shots.Take("dialog-advertising-messages", advertsDlg);

    // Family 2 is set on the frame before the simple message dialog is built.
    market.Frame().m_setup.m_defaultScaleFamily = 2;
    EditScrollMsgForm simple(2, "Fresh bread baked in store", false);
    CEditScrollMsgDlg simpleDlg(simple, western);
    shots.Take("dialog-edit-advertising-message", simpleDlg);

    // Before the extended dialog, the family becomes 10 and one linked scale of type 11 is added.
    // These values stay on the frame for the rest of the function.
    market.Frame().m_setup.m_defaultScaleFamily = 10;
    market.Frame().m_linkScales.emplace_back();
    market.Frame().m_linkScales.back().m_scaleType = 11;
    ScrollSettings times;
    times.mode = 1;
    times.time = 822;
    times.consecutive = true;
    EditScrollMsgExForm extended("Open 7 days", times, market.TableOf<CScrollMsgTb>(3).GetRoles());
    CEditScrollMsgExDlg extendedDlg(extended, western);
    shots.Take("dialog-edit-advertising-message-extended", extendedDlg);
}

}  // namespace varnel::screens
