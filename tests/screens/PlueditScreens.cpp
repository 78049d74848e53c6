// The label text editor with its strip of controls, holding a styled two-line description, and the
// "Font - Detailed Settings" dialog.
#include "ScreenShots.h"

#include "db/text/ScaleFontSets.h"
#include "pluedit/LabelTextEditForm.h"
#include "pluedit/ui/FontDetailDlg.h"
#include "pluedit/ui/LabelTextEdit.h"
#include "pluedit/ui/LabelTextStrip.h"

#include <QVBoxLayout>

namespace varnel::screens {
namespace {

// The setup is local; only the settings built from it, with a family-9 font list, are returned.
LabelTextSettings StoreSettings()
{
    CGeneralSetup setup;
    setup.m_defaultScaleFamily = 9;
    return LabelTextSettings::Of(setup, true, CScaleFontList(MakeScaleFontSet(setup, 6, 0)), CDefLineFont());
}

// Three characters: the escape byte, then the letter, then the operand.
std::string Esc(char letter, char operand) { return std::string{'\x1B', letter, operand}; }

}  // namespace

void AddPlueditScreens(ScreenShots& shots)
{
    LabelTextEditForm form(StoreSettings());
    // Styled text is loaded with a width of 60.
    form.SetTextAndWidth(Esc('C', '2') + "Smoked " + Esc('D', '1') + "Ham" + Esc('D', '1') + Esc('C', '4') + "sliced " +
                             Esc('D', '3') + "off the bone" + Esc('D', '3') + ", " + Esc('D', '4') + "500 g" + Esc('D', '4'),
                         60);
    QWidget host;
    host.setObjectName("labelTextHost");
    host.setWindowTitle("Label text");
    // The layout, editor and strip are parented to host and are freed with it.
    auto* layout = new QVBoxLayout(&host);
    auto* editor = new CLabelTextEdit(form, CodePage::Western, &host);
    auto* strip = new CLabelTextStrip(*editor, &host);
    layout->addWidget(strip);
    layout->addWidget(editor, 1);
    host.resize(640, 220);
    editor->setFocus();
    // "Ham" selected, the caret after it.
    form.OnSinkKeyDown(kVkRight, 7, 0);
    // The second press carries the shift modifier, so it extends a selection over the next three
    // positions instead of moving the caret.
    form.OnSinkKeyDown(kVkRight, 3, kKeyShift);
    editor->Refresh();
    shots.Take("control-label-text-editor", host);

    LabelTextFormat format;
    format.font = 6;
    format.effects[Bold] = true;
    format.colours[BackgroundColour] = LabelColour::Red;
    // Font 6, bold, on a red background, offered with the fonts the text editor allows.
    FontDetailForm detail(format, form.GetAllowedFonts());
    CFontDetailDlg dialog(detail);
    shots.Take("dialog-font-detailed-settings", dialog);

    // The PLU list screens are taken from here as well.
    AddPluListScreens(shots);
}

}  // namespace varnel::screens
