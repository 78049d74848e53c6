// The preset lists' site.
#include "app/PresetLists.h"

#include "app/KeyboardSends.h"
#include "app/MainFrame.h"
#include "app/Vrn3Doc.h"
#include "settings/MasterScaleList.h"

#include <memory>

namespace varnel {
namespace {

// Saves to the frame's own site setup path; its result is what the site's save callbacks return.
bool SaveSiteSetup(CMainFrame& frame) { return frame.SaveSiteSetup(frame.GetSiteSetupPath()); }

}  // namespace

// The PLU table is null when no database is open; the callbacks hold the frame and document by
// reference, so the site must not outlive them.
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
            // Sends a preset keyboard to a single scale by passing scaleId for both scale
            // arguments; the job is queued through the document.
            return QueuePresetKeyboardJob(document, frame.Links(), frame.PresetKeyboards(), keyboard,
                                          PresetKeyboardJob::Send, scaleId, scaleId, false);
        },
        [&frame] { return SaveSiteSetup(frame); },
    };
}

bool StoreVmKeyboard(CMainFrame& frame, std::uint16_t scaleId, const CVmKeyboard& keyboard)
{
    // The keyboard is copied into a shared constant one, and the site setup save is passed along
    // as the step the replacement depends on.
    return frame.PresetKeyboards().vm.ReplaceKeyboardIfSaved(scaleId, std::make_shared<const CVmKeyboard>(keyboard),
                                                             [&frame] { return SaveSiteSetup(frame); });
}

}  // namespace varnel
