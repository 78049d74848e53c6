// The preset key windows of family-11 scales: "Edit VM-8100b/QF Presets" on a page of Large, Medium,
// Small, default and image keys, the key dialog of a PLU key with an image, the default key's dialog,
// "Select Preset Key Page" and the "Specify Keyboard Type" question of "Edit keyboard".
#include "ScreenShots.h"

#include "keyboards/VmKeyText.h"
#include "keyboards/ui/KbdSeriesDlg.h"
#include "keyboards/ui/SelectPresetPageDlg.h"
#include "keyboards/ui/VmPresetKeyDlg.h"
#include "keyboards/ui/VmPresetsDlg.h"
#include "support/BmpFiles.h"
#include "support/TestMainFrame.h"

namespace varnel::screens {
namespace {

// Palette colours as 0x00BBGGRR, with the names the key setup gives them.
constexpr std::pair<std::uint32_t, const char*> kColours[] = {
    {0x000000, "Black"},     {0x0000C0, "Red"},        {0x00A000, "Green"},   {0xC00000, "Blue"},
    {0x00C0FF, "Orange"},    {0x00FFFF, "Yellow"},     {0xFFC080, "Sky"},     {0xC080FF, "Pink"},
    {0x808080, "Grey"},      {0x006000, "Dark green"}, {0x600000, "Navy"},    {0x0080C0, "Brown"},
    {0xC0FFC0, "Mint"},      {0xE0E0E0, "Silver"},     {0x80FFFF, "Cream"},   {0xFFFFFF, "White"},
};

// A loaf drawn in the scales' 256 colours, at one of the key image sizes.
CDib Loaf(int width, int height)
{
    // The loaf is built from a pixel callback rather than stored bytes, so any of the key image
    // sizes can be drawn from the same rule.
    test::BmpSpec spec{.width = width, .height = height};
    spec.pixel = [width, height](int x, int y) {
        const int dx = x - width / 2;
        const int dy = y - height / 2;
        // The test is an ellipse check kept in integers by cross-multiplying: it is true when
        // 4·dx²/w² + 16·dy²/h² < 1. The ellipse therefore spans the full width but only half the
        // height. For 66×49 the centre is (33, 24); along the middle row |dx| < 33, and along the
        // middle column |dy| < 12.25. All the products stay within int at that size.
        const bool crust = dx * dx * height * height + 4 * dy * dy * width * width < width * width * height * height / 4;
        // Pixels inside the ellipse take values 90 to 119, repeating along diagonals through (x +
        // y) % 30. Every pixel outside it takes 240.
        return crust ? 90u + static_cast<std::uint32_t>((x + y) % 30) : 240u;
    };
    // Both results are discarded, so the caller gets whatever the dib holds after these two steps,
    // even if a step fails.
    CDib dib;
    (void)dib.LoadFromMemory(test::MakeBmp(spec));
    (void)dib.ConvertToScalePalette();
    return dib;
}

// Each key's data equals its number and its type is fixed at 1, so only the number, size,
// background, text and font vary between the keys built here.
CVmKey Key(std::uint16_t number, std::uint16_t size, std::uint16_t background, const char* text, std::uint8_t font)
{
    CVmKey key;
    key.m_keyNo = number;
    key.m_size = size;
    key.m_background = background;
    // Backgrounds 0, 3 and 10 (Black, Blue and Navy in kColours) get text colour 15 (White); every
    // other background gets 0 (Black). For example, Key(100, 2, 10, …) gives white text on navy.
    key.m_textColour = background == 0 || background == 3 || background == 10 ? 15 : 0;
    key.m_type = 1;
    key.m_data = number;
    key.m_text = MakeVmKeyText("", text, font);
    return key;
}

}  // namespace

// The shots are taken in a fixed order: the presets editor, the PLU key dialog, the default key
// dialog, the page picker and the keyboard series question. All of them share one frame, one key
// setup and one image list.
void AddVmPresetScreens(ScreenShots& shots)
{
    test::TestMainFrame frame;
    CVmKeySetup setup;
    // The loop index is the colour number that m_background and m_textColour refer to, so kColours
    // must list the colours in that order.
    for (std::size_t colour = 0; colour < CVmKeySetup::kColours; ++colour) {
        setup.m_colours.at(colour) = kColours[colour].first;
        setup.m_colourNames.at(colour) = kColours[colour].second;
    }
    // The setup is keyed by meaning, and each type also carries a code and a name. The key dialog
    // below sets values.meaning = 1, which picks the "PLU" entry.
    for (const auto& [meaning, code, name] : {std::tuple{1, 10, "PLU"}, std::tuple{4, 14, "% Discount"},
                                              std::tuple{69, 30, "Group"}, std::tuple{12, 3, "Save"}})
        setup.m_keyTypes[static_cast<std::uint16_t>(meaning)] = std::make_unique<CVmKeyType>(
            name, static_cast<std::uint16_t>(code), static_cast<std::uint16_t>(meaning));
    // Image number 3 is the one that bread.m_imageId and values.image point at. Its stored width
    // and height match the 66×49 loaf drawn for it.
    CNorImageList images;
    CNorImage loaf;
    loaf.m_number = 3;
    loaf.m_name = "Loaf";
    loaf.SetImage(Loaf(66, 49), true);
    loaf.m_width = 66;
    loaf.m_height = 49;
    images.SetImage(loaf);
    // The same sources feed the presets form and both key forms, so they all see the same palette,
    // key types and images.
    const VmKeySources sources{frame.m_setup, setup, images, nullptr, nullptr, nullptr, {}, {}};

    CVmKeyboard keyboard;
    // The default key uses background 12 (Mint) and size 2. The placeholder keys below take their
    // look from it.
    keyboard.m_defaultKey.m_background = 12;
    keyboard.m_defaultKey.m_size = 2;
    keyboard.SetKey(Key(80, 1, 1, "Daily\r\nSpecial", 6));
    keyboard.SetKey(Key(82, 2, 4, "Ground Beef", 3));
    keyboard.SetKey(Key(84, 3, 6, "Ribeye", 1));
    keyboard.SetKey(Key(85, 3, 7, "Pork Chops", 1));
    // Of the keys on this page, only this one has an image, so one image key appears in the shot.
    CVmKey bread = Key(86, 3, 14, "Bread", 1);
    bread.m_imageId = 3;
    keyboard.SetKey(bread);
    keyboard.SetKey(Key(100, 2, 10, "Salmon Fillet", 3));
    keyboard.SetKey(Key(103, 3, 5, "Lamb", 1));
    // The six placeholders only set a number, size 2 and m_useDefault. Each is built by a lambda
    // that is called at once and handed straight to SetKey.
    for (const std::uint16_t number : {96, 98, 112, 114, 116, 118})
        keyboard.SetKey([number] {
            CVmKey placeholder;
            placeholder.m_keyNo = number;
            placeholder.m_size = 2;
            placeholder.m_useDefault = 1;
            return placeholder;
        }());
    CVmKeyboardList stored;
    // The stored keyboard list starts empty. The editor is told the scale name and that it offers
    // copying before the form takes the site by move.
    VmPresetsSite site{{}, stored, sources, {}, {}, {}, {}, {}, {}};
    site.editor.scaleName = "Bakery";
    site.editor.offersCopy = true;
    VmPresetsForm form(keyboard, std::move(site));
    // The page and the focus cell are set before the dialog is built, so the shot opens on page 2
    // with cell 4 focused.
    form.SelectPage(2);
    form.SetFocusCell(4);
    CVmPresetsDlg editor(form, CodePage::Western);
    shots.Take("dialog-vm-presets", editor);

    const VmCategories categories{{1, "Bread"}, {2, "Cakes"}};
    VmKeyValues values;
    values.meaning = 1;
    values.data = 4021;
    values.text = "Bread";
    values.background = 14;
    values.image = 3;
    values.fontIndex = 0;
    // The form is a key of kind Key with meaning 1, data 4021 and image 3, over the two
    // categories. The brace list and the flag are passed as they stand.
    VmPresetKeyForm key(VmPresetKeyForm::Kind::Key, values, {2, 6, 0, 6}, categories, false, sources, {});
    CVmPresetKeyDlg keyDialog(key, CodePage::Western);
    shots.Take("dialog-vm-preset-key", keyDialog);
    VmKeyValues defaults;
    defaults.background = 12;
    defaults.sizeIndex = 1;
    // The default key dialog reuses the categories and sources, but its values carry only the
    // background and the size index.
    VmPresetKeyForm defaultKey(VmPresetKeyForm::Kind::DefaultKey, defaults, {0, 6, 0, 0}, categories, true, sources, {});
    CVmPresetKeyDlg defaultDialog(defaultKey, CodePage::Western);
    shots.Take("dialog-vm-default-key", defaultDialog);

    // The page picker is built with 6, and the series question is built from a default form.
    SelectPresetPageForm pages(6);
    CSelectPresetPageDlg pagesDialog(pages);
    shots.Take("dialog-select-preset-page", pagesDialog);
    KbdSeriesForm series;
    CKbdSeriesDlg seriesDialog(series);
    shots.Take("dialog-kbd-series", seriesDialog);
}

}  // namespace varnel::screens
