/*
 * Registers empty text import and export lists with the main frame and gives them back as their
 * own types.
 */
#include "tools/TextDefinitionLists.h"

#include "app/MainFrame.h"

namespace varnel {

void RegisterTextDefinitionLists(CMainFrame& frame)
{
    frame.SetDefinitionLists(std::make_unique<CTextImportList>(), std::make_unique<CTextExportList>());
}

// The reference dynamic_cast throws std::bad_cast when the frame holds a list of another type.
CTextImportList& TextImportsOf(CMainFrame& frame) { return dynamic_cast<CTextImportList&>(frame.TextImports()); }
CTextExportList& TextExportsOf(CMainFrame& frame) { return dynamic_cast<CTextExportList&>(frame.TextExports()); }

}  // namespace varnel
