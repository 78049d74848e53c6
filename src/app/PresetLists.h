// The preset lists over the main frame and the document: the scales of every link, the frame's family
// keyboards and current department, the open database's PLU table, the site setup saved for each
// keyboard stored, which is then queued to its scale through the document.
#pragma once

#include "keyboards/edit/PresetListForm.h"

#include <cstdint>

namespace varnel {

class CMainFrame;
class CVrn3Doc;

PresetListSite MakePresetListSite(CMainFrame& frame, CVrn3Doc& document, PluPicker pickPlu);

// The VM preset editor's Save: the keyboard becomes the scale's once the site setup holds it; when the
// save fails (it shows its own message) the scale's keyboard stays as the file holds it.
bool StoreVmKeyboard(CMainFrame& frame, std::uint16_t scaleId, const CVmKeyboard& keyboard);

}  // namespace varnel
