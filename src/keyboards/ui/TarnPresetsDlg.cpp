// Edit Index Presets for the Tarn pages.
#include "keyboards/ui/TarnPresetsDlg.h"

namespace varnel {

CTarnPresetsDlg::CTarnPresetsDlg(TarnPresetsForm& form, CodePage codePage, QWidget* parent)
    : CKeyGridDlg(form, form.GetSite(), codePage, QStringLiteral("Edit Index Presets"),
                  [&form] { return form.CopyKeyboard(); }, parent)
{
    setObjectName(QStringLiteral("tarnPresetsDialog"));
}

}  // namespace varnel
