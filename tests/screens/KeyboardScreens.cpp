// The keyboard dialogs: "Specify Keyboard Type" both ways, "Key Template Settings" on a split key
// joined to its right-hand neighbour, the layout editor's keysheet of every system type as a printed
// sheet and as its upper and lower keys' functions, and the print preview of a sheet turned to fit an A4 page.
#include "ScreenShots.h"

#include "db/site/GeneralSetup.h"
#include "keyboards/KeyboardList.h"
#include "keyboards/ui/KbdView.h"
#include "keyboards/ui/KeyTemplateSettingsDlg.h"
#include "keyboards/ui/KeysheetPrinting.h"
#include "keyboards/ui/SpecifyKbdTypeDlg.h"
#include "keyboards/ui/ZoomPercentDlg.h"

#include <QPageSize>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QVBoxLayout>

#include <map>

namespace varnel::screens {
namespace {

// A keyboard of the type with a few PLU keys, a joined pair and a split key.
std::unique_ptr<CKeyboard> SampleKeyboard(std::uint16_t sysType, std::size_t columns)
{
    // Keys are reached with at(), so m_keys must hold more than 2 * columns + 120 entries or this
    // throws.
    auto keyboard = std::make_unique<CKeyboard>();
    keyboard->m_sysType = sysType;
    keyboard->m_defaultKey.m_fontSize = 8;
    const std::array<const char*, 6> names{"Ribeye", "Ground Beef Lean", "Pork Chops", "Chicken, Whole", "Salmon",
                                           "Lamb"};
    for (std::size_t i = 0; i < names.size(); ++i) {
        CKbdKey& key = keyboard->m_keys.at(i);
        key.m_useDefault = 0;
        key.m_type = 1;
        key.m_data = static_cast<std::uint32_t>(101 + i);
        key.m_keyText = names.at(i);
        key.m_justification = 1;
        key.m_fontSize = 8;
        key.m_bkgColor = i % 2 == 0 ? 0xC0E0FF : 0xE0FFE0;
    }
    // Slot columns + 1 lies one row's worth of columns past key 1; it copies key 0's look and
    // becomes a linked key of type 3 with its own text and data.
    CKbdKey& joined = keyboard->m_keys.at(columns + 1);
    joined = keyboard->m_keys.at(0);
    joined.m_keyText = "Daily Special";
    joined.m_linkKey = 1;
    joined.m_type = 3;
    joined.m_data = 250;
    // The slot at twice the column count gets a copy of key 1, marked as split and drawn split.
    CKbdKey& split = keyboard->m_keys.at(2 * columns);
    split = keyboard->m_keys.at(1);
    split.m_splitKey = 1;
    split.m_drawSplit = 1;
    // Key 4's settings are copied into the slot 120 past the split key.
    keyboard->m_keys.at(2 * columns + 120) = keyboard->m_keys.at(4);
    return keyboard;
}

KbdViewSite SampleSite(CKeyboardList& keyboards, const SharedValue<CKeyTypeDef>& keyTypes, std::map<std::uint16_t, CKeyboard>& layouts)
{
    // The layout lookup uses map::operator[], so an unknown type inserts a default keyboard; the
    // map is held by reference and must outlive the site. Proposed numbers come back unchanged and
    // every check answers true.
    return {keyboards, keyTypes, [&layouts](std::uint16_t type) -> CKeyboard& { return layouts[type]; },
            [](std::uint16_t) { return std::optional<std::uint16_t>(); }, 0, 0,
            [](std::uint16_t proposed) { return std::optional(proposed); },
            [](std::uint16_t) { return true; }, [] { return true; },
            [](std::uint16_t) { return true; }};
}

CKeyTypeDef SampleKeyTypes()
{
    CKeyTypeDef keyTypes;
    // Meanings 1 and 3 are the key types SampleKeyboard gives its keys, so each table knows both.
    for (auto& table : keyTypes.m_tables)
        for (const std::uint16_t meaning : {1, 3}) table[meaning] = static_cast<std::uint8_t>(meaning);
    return keyTypes;
}

void TakeKeysheets(ScreenShots& shots)
{
    SharedValue<CKeyTypeDef> keyTypes;
    keyTypes.Set(SampleKeyTypes());
    // Each system type gets its own list and layouts, and its keyboard is laid out with that
    // type's column count, so the joined and split keys move with the sheet width.
    for (const std::uint16_t sysType : {0, 2, 6, 8, 12}) {
        CKeyboardList keyboards;
        std::map<std::uint16_t, CKeyboard> layouts;
        keyboards.SetKeyboard(1, SampleKeyboard(sysType, KeysheetGeometry(sysType).Columns()));
        for (const KbdDisplay display : {KbdDisplay::Keysheet, KbdDisplay::UpperKeys, KbdDisplay::LowerKeys}) {
            // A new form is made per display, because the view takes ownership of it below.
            auto form = std::make_unique<KbdViewForm>(SampleSite(keyboards, keyTypes, layouts),
                                                      KbdViewForm::Target{std::nullopt, 1});
            (void)form->Load();
            form->SetDisplay(display);
            form->SetFocus(3);
            QWidget window;
            // The layout is installed on window and addWidget reparents the bar and the view to
            // it, so both are freed with the stack window.
            auto* layout = new QVBoxLayout(&window);
            auto* view = new CKbdView(std::move(form), [](const KeyTemplateSettingsForm::Key&) {
                return std::optional<std::array<CKbdKey, 2>>();
            }, {});
            layout->addWidget(view->MakeDialogBar(QStringLiteral("Meat Counter")));
            layout->addWidget(view, 1);
            window.resize(720, 470);
            // Looked up by the enum's underlying value, so this order must follow KbdDisplay's:
            // index 0 names whichever display converts to 0.
            static constexpr std::array<const char*, 3> kShown{"lower-keys", "upper-keys", "keysheet"};
            const char* shown = kShown.at(static_cast<std::size_t>(display));
            // Names take the form window-keyboard-, the system type, a dash and the display name
            // from kShown.
            shots.Take(QStringLiteral("window-keyboard-%1-%2").arg(sysType).arg(QLatin1String(shown)), window);
        }
    }
}

// The sheet as an A4 page higher than wide prints it: turned, its text running down the page.
void TakePrintPreview(ScreenShots& shots)
{
    SharedValue<CKeyTypeDef> keyTypes;
    keyTypes.Set(SampleKeyTypes());
    CKeyboardList keyboards;
    std::map<std::uint16_t, CKeyboard> layouts;
    keyboards.SetKeyboard(1, SampleKeyboard(0, KeysheetGeometry(0).Columns()));
    KbdViewForm form(SampleSite(keyboards, keyTypes, layouts), KbdViewForm::Target{std::nullopt, 1});
    (void)form.Load();
    // PDF output lets the preview render without a physical printer, and full-page mode places the
    // origin at the paper's corner rather than at the printable area.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setFullPage(true);
    QPrintPreviewDialog preview(&printer);
    const KeysheetLook look;
    // The preview asks for pages through paintRequested whenever it lays them out, and each
    // request redraws the sheet from form and look; using the preview as context drops the
    // connection along with the dialog.
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&form, &look](QPrinter* page) { DrawKeysheetPage(form, look, *page); });
    shots.Take("dialog-keyboard-print-preview", preview);
}

}  // namespace

void AddKeyboardScreens(ScreenShots& shots)
{
    TakeKeysheets(shots);
    TakePrintPreview(shots);
    // The same dialog is taken for system type 12 and for type 2, under different names.
    const SpecifyKbdTypeForm bench(12);
    CSpecifyKbdTypeDlg benchDialog(bench);
    shots.Take("dialog-specify-keyboard-type-12", benchDialog);
    const SpecifyKbdTypeForm older(2);
    CSpecifyKbdTypeDlg olderDialog(older);
    shots.Take("dialog-specify-keyboard-type", olderDialog);
    CZoomPercentDlg zoomDialog(125);
    shots.Take("dialog-zoom-percent", zoomDialog);

    CKeyTypeDef keyTypes;
    // Only the Type8 table is filled, and the key below both decides and owns system type 8; the
    // upper key's type 1 and the lower key's type 5 are both among these meanings.
    for (const std::uint16_t meaning : {1, 2, 4, 5, 8, 12, 22, 29}) keyTypes.m_tables[CKeyTypeDef::Type8][meaning] = 1;
    KeyTemplateSettingsForm::Key key;
    key.upper.m_type = 1;
    key.upper.m_data = 4021;
    key.upper.m_keyText = "Ground Beef\r\nLean";
    key.upper.m_justification = 1;
    key.upper.m_splitKey = 1;
    key.upper.m_drawSplit = 1;
    key.upper.m_linkKey = 1;
    key.upper.m_fontSize = 10;
    key.upper.m_fontWeight = 700;
    key.upper.m_bkgColor = 0xC0E0FF;  // a light orange
    key.lower.m_type = 5;
    key.lower.m_data = 3;
    key.lower.m_keyText = "Family Pack";
    key.lower.m_justification = 1;
    key.lower.m_fontSize = 9;
    key.lower.m_bkgColor = 0xFFFFFF;
    key.lower.m_charColor = 0x000080;  // dark red
    key.decidingSysType = 8;
    key.ownSysType = 8;
    // Two columns of 18 mm by one row of 17 mm, less the line.
    key.previewWidth = 2 * 1020 - 2;
    key.previewHeight = 963 - 1;
    const CGeneralSetup setup;
    // Only the general setup is given; the two other sources are null.
    const KeyTemplateSources sources{setup, nullptr, nullptr, {}};
    KeyTemplateSettingsForm form(key, keyTypes, sources, {});
    CKeyTemplateSettingsDlg::Palette palette{};
    CKeyTemplateSettingsDlg dialog(form, palette, CodePage::Western);
    shots.Take("dialog-key-template-settings", dialog);
}

}  // namespace varnel::screens
