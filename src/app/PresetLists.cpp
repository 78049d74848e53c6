// The preset lists' site.
#include "app/PresetLists.h"

#include "app/KeyboardSends.h"
#include "app/MainFrame.h"
#include "app/Vrn3Doc.h"
#include "settings/MasterScaleList.h"

namespace varnel {

PresetListSite MakePresetListSite(CMainFrame& frame, CVrn3Doc& document, PluPicker pickPlu)
{
    return PresetListSite{
        frame,
        frame,
        frame.PresetKeyboards(),
        frame.GetLinkScales(),
        frame.Departments().GetCurrent(),
        document.IsDatabaseOpen() ? document.GetPluTable() : nullptr,
        std::move(pickPlu),
        [&frame, &document](PresetKeyboard keyboard, std::uint16_t scaleId) {
            return QueuePresetKeyboardJob(document, frame.Links(), frame.PresetKeyboards(), keyboard,
                                          PresetKeyboardJob::Send, scaleId, scaleId, false);
        },
        [&frame] { return frame.SaveSiteSetup(frame.GetSiteSetupPath()); },
    };
}

}  // namespace varnel
