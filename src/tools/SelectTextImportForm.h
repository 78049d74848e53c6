// "Select Text Import": a definition of the site's list chosen by name ("&Select") and run. Its
// "&Customize..." stays off: the import settings dialog that would make a definition for one run is
// not built.
#pragma once

#include "tools/DefinitionPicker.h"
#include "tools/TextImport.h"

namespace varnel {

using SelectTextImportForm = DefinitionPicker<CTextImport>;

}  // namespace varnel
