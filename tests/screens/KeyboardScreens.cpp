// The keyboard dialogs: "Specify Keyboard Type" both ways, and "Key Template Settings" on a split key
// joined to its right-hand neighbour.
#include "ScreenShots.h"

#include "db/site/GeneralSetup.h"
#include "keyboards/ui/KeyTemplateSettingsDlg.h"
#include "keyboards/ui/SpecifyKbdTypeDlg.h"

namespace varnel::screens {

void AddKeyboardScreens(ScreenShots& shots)
{
    const SpecifyKbdTypeForm bench(12);
    CSpecifyKbdTypeDlg benchDialog(bench);
    shots.Take("dialog-specify-keyboard-type-12", benchDialog);
    const SpecifyKbdTypeForm older(2);
    CSpecifyKbdTypeDlg olderDialog(older);
    shots.Take("dialog-specify-keyboard-type", olderDialog);

    CKeyTypeDef keyTypes;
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
    const KeyTemplateSources sources{setup, nullptr, nullptr, {}};
    KeyTemplateSettingsForm form(key, keyTypes, sources, {});
    CKeyTemplateSettingsDlg::Palette palette{};
    CKeyTemplateSettingsDlg dialog(form, palette, CodePage::Western);
    shots.Take("dialog-key-template-settings", dialog);
}

}  // namespace varnel::screens
