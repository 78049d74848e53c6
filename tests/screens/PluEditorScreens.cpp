// The PLU edit window over a deli's PLU: one page of 18 fields (layout kind 0) with the department and
// group combos, the common and advanced pages of layout kind 3, head-office mode with its price zones
// and the zone hint, and the 19 fields of a fresh site in four columns.
#include "ScreenShots.h"

#include "app/DefaultFieldDefs.h"

#include "db/plu/PluDatabase.h"
#include "db/plu/PluDefTb.h"
#include "db/plu/PluPriceZoneTb.h"
#include "db/text/ScaleFontSets.h"
#include "pluedit/PluEditForm.h"
#include "pluedit/ui/EditPriceZoneValues.h"
#include "pluedit/ui/Plued1PluVw.h"
#include "settings/DeptCode.h"
#include "support/DeptCodes.h"
#include "support/TempDir.h"
#include "support/TestMainFrame.h"

#include <initializer_list>
#include <memory>
#include <string>

namespace varnel::screens {
namespace {

// Every service answers with nothing: no field, PLU or nutrition is picked, no edit dialog opens,
// the promotion state is a fixed 1 and a save reports failure. The editor's windows can therefore
// be built and shown without any service window being opened.
class NoServices final : public IPluEditServices {
public:
    std::optional<std::uint32_t> PickFieldNumber(std::uint16_t, std::uint32_t) override { return std::nullopt; }
    int GetPluPromotionState(std::uint32_t) override { return 1; }
    void EditPluPromotion(std::uint32_t) override {}
    bool EditExtraPrices(std::uint32_t, ExtraPriceRecords&) override { return false; }
    // Fills the whole span it is given with zero bytes, whatever the PLU number.
    void InitExtraPriceRecord(std::span<std::uint8_t> record, std::uint32_t) override
    {
        std::ranges::fill(record, std::uint8_t{0});
    }
    std::optional<std::string> GetExtraMessageText(int, std::uint32_t) override { return std::nullopt; }
    bool SavePluRecord(CPluDefRec&, std::uint32_t, bool) override { return false; }
    void UpdateOtherViews() override {}
    std::optional<long> SelectPluNumber(std::uint32_t) override { return std::nullopt; }
    std::optional<std::uint32_t> EditNutrition(NutritionDialog, std::uint32_t, bool) override { return std::nullopt; }
    bool EditIngredients(std::uint32_t, std::uint16_t) override { return false; }
};

// One field definition for Define. The number doubles as the message id of the field's name.
// Width, decimals and maximum go onto the definition as they are. The value texts make a choice
// field, numbered from 0 in list order.
struct Field {
    std::uint16_t number;
    std::uint16_t width;
    std::uint16_t decimals;
    std::int32_t max;
    std::initializer_list<const char*> values;
};

class Deli {
public:
    // Builds the deli site: 18 PLU fields and 3 second-map fields, department 3 with two groups,
    // and a database file in the temp directory holding PLU 1201. If the file cannot be created or
    // opened, the constructor returns with no PLU, and m_row stays null.
    Deli()
    {
        m_frame.m_setup.m_defaultScaleFamily = 9;
        m_frame.m_setup.m_pluActiveInactive = 1;
        // The font set is made from the setup, so the scale family is set first.
        m_frame.m_scaleFonts = CScaleFontList(MakeScaleFontSet(m_frame.m_setup, 6, 0));
        Define(FieldDefMap::Plu, {{1002, 1, 0, 2, {"Weight", "Fixed Price", "By Count"}},
                                  {1005, 7, 2, 9999999, {}},
                                  {1007, 6, 3, 99999, {}},
                                  {1086, 3, 0, 0, {}},
                                  {1010, 5, 3, 9999, {}},
                                  {1094, 5, 3, 9999, {}},
                                  {1012, 1, 0, 3, {"None", "Packed", "Sell By", "Both"}},
                                  {1018, 4, 0, 9999, {}},
                                  {1019, 4, 0, 9999, {}},
                                  {1003, 1, 0, 3, {"None", "Reduced by", "Reduced to", "Percent"}},
                                  {1004, 7, 2, 9999999, {}},
                                  {1017, 4, 0, 9999, {}},
                                  {1011, 4, 0, 0, {}},
                                  {1026, 13, 0, 0, {}},
                                  {1016, 6, 0, 999999, {}},
                                  {1021, 4, 0, 2359, {}},
                                  {1014, 3, 0, 999, {}},
                                  {1015, 3, 0, 999, {}}});
        Define(FieldDefMap::Plu2, {{1036, 5, 3, 99999, {}}, {1037, 5, 3, 99999, {}}, {1038, 3, 0, 999, {}}});
        m_deptCodes.Add(test::MakeDeptCode(3, "Deli", {{1, "Ham"}, {2, "Salami"}}));
        // The tables are set up on the database object before the file is created and opened.
        m_db.CreateAllTables();
        const std::string path = m_dir.File("deli.pld");
        if (!m_db.Create(path) || !m_db.Open(path)) return;
        auto row = std::make_unique<CPluDefRec>();
        CPluDefTb& plus = *m_db.GetPluTable();
        plus.InitNewPlu(1201, *row);
        row->SetDesc(std::string("\x1B" "C4Shaved Ham\x1B" "C2Manuka smoked, sliced thin"), plus.GetRoles().Text().chars);
        row->Set(PluCol::UnitPrice, 2899);
        row->Set(PluCol::SalesMode, std::uint8_t{0});
        row->Set(PluCol::Tare, std::uint16_t{12});
        row->Set(PluCol::PackTime, std::uint16_t{730});
        row->Set(PluCol::Name, std::string("Shaved Ham"));
        row->Set(PluCol::Dept, std::uint16_t{3});
        row->Set(PluCol::Group, std::uint16_t{1});
        // The raw pointer is taken before the unique_ptr is moved into the table, because row is
        // empty after the move.
        m_row = row.get();
        // The data size is likewise read while row still owns the record.
        const std::uint16_t size = row->CalcDataSize();
        (void)m_db.GetPluTable()->AddPlu(1201, size, std::move(row));
    }

    // Adds each field to the given map through the frame and names it by the message text of its
    // number. Value texts are numbered in order: for field 1002, Weight gets 0, Fixed Price 1 and
    // By Count 2.
    void Define(FieldDefMap map, std::initializer_list<Field> fields)
    {
        for (const Field& field : fields) {
            CLabProp& definition = m_frame.AddFieldDef(map, field.number);
            definition.m_name = GetMessageText(field.number);
            definition.m_width = field.width;
            definition.m_decimals = field.decimals;
            definition.m_max = field.max;
            std::uint16_t value = 0;
            for (const char* text : field.values) definition.AddValue(std::make_unique<CPropValue>(text, value++));
        }
    }

    // Head-office mode with three zones, the Harbour one pricing the ham higher.
    void HeadOffice()
    {
        // Names zones 1 to 3 and gives fields 1004 and 1005 per-zone values.
        m_frame.m_priceZones.SetZone(1, "City");
        m_frame.m_priceZones.SetZone(2, "Harbour");
        m_frame.m_priceZones.SetZone(3, "Hills");
        m_frame.m_priceZoneFields = {1004, 1005};
        m_frame.m_setup.m_priceZoneMode = 2;
        // If the table number maps to no price-zone table, the cast yields null and no zone price
        // is written. Otherwise PLU 1201 gets value 3199 for field 1005 in zone 2.
        if (auto* zones = dynamic_cast<CPluPriceZoneTb*>(m_db.GetTable(CPluPriceZoneTb::kTableNo)))
            (void)zones->WritePlu(1201, {{2, 1005, 3199}}, m_row);
        // The shared document state now records zone 2, and every form built after this call reads
        // it.
        m_document.lastZone = 2;
    }

    // The PLU fields a fresh site starts with, in place of the deli's.
    void FreshSite()
    {
        // Only the first PLU map is replaced; the three second-map fields defined in the
        // constructor stay.
        CLabPropMap& fields = m_frame.m_fieldDefs[static_cast<std::size_t>(FieldDefMap::Plu)];
        fields.clear();
        AddFreshSitePluFieldDefs(fields);
    }

    // Reads the current setup and field definitions, so its result depends on when it is called.
    DeptCodeDisplay CodeDisplay() const { return DeptCodeDisplay::Of(m_frame.m_setup, FieldDefSet(m_frame)); }

    // A new form and view are built on each call, over the database, zones, department codes and
    // document state that the Deli keeps. Whatever HeadOffice or FreshSite changed shows in every
    // later shot.
    void Take(ScreenShots& shots, const QString& name, const PluEditSettings& settings)
    {
        PluEditForm form(PluEditSite{m_db, m_frame.m_priceZones, m_deptCodes, settings,
                                     LabelTextSettings::Of(m_frame.m_setup, true, m_frame.m_scaleFonts,
                                                           m_frame.m_defLineFont),
                                     m_document, m_services, m_frame, m_frame});
        // The view is declared after the form, so it is destroyed first while the form it uses
        // still exists.
        CPlued1PluVw view(form, CodePage::Western);
        view.setWindowTitle("PLU Edit - Deli");
        // PLU 1201 is set as the one to show right before the update that builds the view's
        // contents.
        m_document.showNext = 1201;
        view.OnUpdate();
        shots.Take(name, view);
    }

    // The unit price's popup of values by zone, over the head-office window.
    void TakeZonePopup(ScreenShots& shots, const PluEditSettings& settings)
    {
        // The same form and view set-up as Take, so the popup sits over the head-office window's
        // controls.
        PluEditForm form(PluEditSite{m_db, m_frame.m_priceZones, m_deptCodes, settings,
                                     LabelTextSettings::Of(m_frame.m_setup, true, m_frame.m_scaleFonts,
                                                           m_frame.m_defLineFont),
                                     m_document, m_services, m_frame, m_frame});
        CPlued1PluVw view(form, CodePage::Western);
        m_document.showNext = 1201;
        view.OnUpdate();
        // Takes one popup shot for each control of field 1005. If no such control exists, for
        // example when field 1005 is not on the page, no shot is taken.
        for (const PluFieldControl& control : form.GetControls()) {
            if (control.definition->m_fieldNo != 1005) continue;
            // The popup is anchored at the first rectangle, inside a 1280 by 1024 area.
            CEditPriceZoneValues popup(form, *control.definition, QRect(40, 10, 120, 20), QRect(0, 0, 1280, 1024),
                                       CodePage::Western);
            popup.setWindowTitle("Price Zones");
            shots.Take("dialog-price-zone-values", popup);
        }
    }

    // The temp directory is the first member, so it is destroyed last, after the database that
    // uses its file.
    test::TempDir m_dir;
    test::TestMainFrame m_frame;
    CPluDatabase m_db;
    CDeptCodeList m_deptCodes;
    PluEditDocState m_document;
    NoServices m_services;
    // Null unless the constructor got as far as adding PLU 1201.
    CPluDefRec* m_row = nullptr;
};

}  // namespace

// The shots depend on their order. One settings object is changed between them. The department
// code display is taken from the deli's fields before FreshSite replaces them. The fresh-site shot
// comes last and uses default settings.
void AddPluEditorScreens(ScreenShots& shots)
{
    Deli deli;
    PluEditSettings settings;
    settings.canEditNutrition = true;
    settings.deptGroupSearch = true;
    settings.deptCodeDisplay = deli.CodeDisplay();
    deli.Take(shots, "view-plu-editor", settings);
    // Only the layout kind changes for this shot; the search and nutrition options carry over.
    settings.layoutKind = 3;
    deli.Take(shots, "view-plu-editor-two-pages", settings);
    settings.layoutKind = 0;
    settings.headOffice = true;
    // The head-office flag in the settings and the site's zones are both set before the two
    // head-office shots.
    deli.HeadOffice();
    deli.Take(shots, "view-plu-editor-head-office", settings);
    deli.TakeZonePopup(shots, settings);
    deli.FreshSite();
    // FreshSite is called after the zone popup, because it clears the PLU field definitions that
    // the popup's field 1005 comes from.
    deli.Take(shots, "view-plu-editor-fresh-site", PluEditSettings{});
}

}  // namespace varnel::screens
