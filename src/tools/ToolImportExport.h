// The import and export commands this subsystem runs so far: the text import and export
// definitions' lists ("Text File &Import", 32874, and "Text File &Export", 32875), "&Export to Text File..." (32876), which picks a definition (or
// makes one) and runs it, and "&Import from Text File..." (32877), which picks an import definition
// and runs it; each shows what failed. Their windows are reached through ITextExportWindows. The
// host imports: "Import &Host Data" (32861) reads the numbered-record file with the Totara host import
// on, else the "HPLU" file with the Kauri Auckland host import on; "Import RRPs" (32907) and "Import
// Current Prices" (32909) the "HPLU" system's price files, and with only the Totara host import on
// "Import Current Prices" its ".f25" files. The database import definitions' list ("Data&base
// Import", 32911) and "Import from &Database..." (32910) run where their windows (IDbImportWindows)
// are handed in. Runs answers false for any other command, which stays disabled.
#pragma once

#include "app/ImportCommands.h"
#include "tools/SelectDbImportForm.h"
#include "tools/EditTextExportsForm.h"
#include "tools/SelectTextExportForm.h"
#include "tools/SelectTextImportForm.h"
#include "tools/SchedOp.h"

#include <memory>

namespace varnel {

class CMainFrame;

class ITextExportWindows {
public:
    // "Edit Text Import Settings" over the form; true when closed with OK ("Close").
    virtual bool RunImportList(EditTextImportsForm& form) = 0;
    // "Edit Text Export Settings" over the form; true when closed with OK ("Close").
    virtual bool RunExportList(EditTextExportsForm& form) = 0;
    // "Select Text Export" over the form; true when a definition was chosen or made.
    virtual bool RunSelectExport(SelectTextExportForm& form) = 0;
    // "Select Text Import" over the form; true when a definition was chosen or made.
    virtual bool RunSelectImport(SelectTextImportForm& form) = 0;

protected:
    ~ITextExportWindows() = default;
};

class IDbImportWindows {
public:
    // "Edit Database Import Settings" over the form; true when closed with OK ("Close").
    virtual bool RunDbImportList(EditDbImportSettingsForm& form) = 0;
    // "Select Database Import" over the form; true when a definition was chosen or made.
    virtual bool RunSelectDbImport(SelectDbImportForm& form) = 0;

protected:
    ~IDbImportWindows() = default;
};

// What "Text File Export Settings" offers on this site: its rights and text rules, its price zones,
// and the data types in use.
TextExportSettingsForm::Site MakeExportSettingsSite(const CMainFrame& frame);
// What "Text File Import Settings" offers on this site: its rights and text rules, the data types in
// use, and the old description lines' option in the markets whose hosts send blank lines.
TextImportSettingsForm::Site MakeImportSettingsSite(const CMainFrame& frame);

class ToolImportExport final : public IImportExport {
public:
    // `frame` holds the definitions (RegisterTextDefinitionLists and RegisterDbImportList must have run).
    ToolImportExport(CMainFrame& frame, ITextExportWindows& windows, IDbImportWindows* dbImportWindows = nullptr)
        : m_frame(frame), m_windows(windows), m_dbImportWindows(dbImportWindows)
    {
    }

    bool Runs(std::uint32_t command) const override;
    bool EditTextImportDefinitions(SettingsListChanges& changes) override;
    bool EditTextExportDefinitions(SettingsListChanges& changes) override;
    bool EditDatabaseImportSettings(SettingsListChanges& changes) override;
    void ExportNow(CVrn3Doc& document) override;
    void ImportTextNow(CVrn3Doc& document) override;
    void ImportDatabaseNow(CVrn3Doc& document) override;
    // The numbered-record file and its ".f25" price files (TextImpProg.h), each showing what failed.
    MessageId ImportTotaraHostFile(const std::string& file) override;
    MessageId ImportTotaraPriceFile(CVrn3Doc& document, const std::string& file) override;
    // The host file set of the scale data folder (TextImpFS.h), showing what failed.
    MessageId ImportHostFileSet() override;
    // The "HPLU" file and its price files (TextImpFSAuck.h), each showing what failed.
    MessageId ImportKauriAucklandHostFile(const std::string& file) override;
    MessageId ImportPriceFile(CVrn3Doc& document, const std::string& file, PriceTarget target) override;
    // A schedule item's operation of code 2, 3 or 4: a copy of the text import, text export or database
    // import definition the user picks (or makes); none on Cancel.
    std::unique_ptr<CSchedOp> PickScheduleOperation(int code);

private:
    CMainFrame& m_frame;
    ITextExportWindows& m_windows;
    IDbImportWindows* m_dbImportWindows;
};

}  // namespace varnel
