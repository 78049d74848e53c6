// The preset lists over the main frame and the document: the scales of every link, the frame's family
// keyboards and current department, the open database's PLU table, each stored keyboard queued to its
// scale through the document and the site setup saved.
#pragma once

#include "keyboards/edit/PresetListForm.h"

namespace varnel {

class CMainFrame;
class CVrn3Doc;

PresetListSite MakePresetListSite(CMainFrame& frame, CVrn3Doc& document, PluPicker pickPlu);

}  // namespace varnel
