// The lists of text import and text export definitions that the main frame keeps in the general
// setup, and their registration with the frame.
#pragma once

#include "tools/DefinitionList.h"
#include "tools/TextExport.h"
#include "tools/TextImport.h"

namespace varnel {

class CMainFrame;

class CTextImportList final : public CDefinitionList<CTextImport> {
public:
    std::unique_ptr<CSetupDefinitionList> MakeEmpty() const override { return std::make_unique<CTextImportList>(); }

protected:
    std::string_view Title() const override { return "Text File Import Definitions:\r\n"; }
};

class CTextExportList final : public CDefinitionList<CTextExport> {
public:
    std::unique_ptr<CSetupDefinitionList> MakeEmpty() const override { return std::make_unique<CTextExportList>(); }

protected:
    std::string_view Title() const override { return "Text File Export Definitions:\r\n"; }
};

// Hands the frame empty lists of these kinds; before its first setup load.
void RegisterTextDefinitionLists(CMainFrame& frame);
// The frame's lists; the registered ones (RegisterTextDefinitionLists must have run).
CTextImportList& TextImportsOf(CMainFrame& frame);
CTextExportList& TextExportsOf(CMainFrame& frame);

}  // namespace varnel
