// "Database Import Settings": a database import definition's settings edited on a copy. Named (the
// list's editor) it has the name edit (1004); unnamed (a definition made for one run, or a schedule
// item's) it has none.
//
//   source      "ODBC Data Source" (1451) with the connect string (1453) and "Browse..." (1460), or
//               "MDB File" (1454) with "Select File" (1270) and the file (1459, "<No file specified>"
//               until one is chosen); each source's controls are enabled only while it is chosen, and
//               choosing "MDB File" with no file yet asks for one at once
//   kinds       "PLUs" (1455), "Price Changes" (1456), "Extra Messages" (1457), "Coupons" (1458)
//   send        "Send to scales?" (1377)
//   OK          named: only for a user who may update the setup (the rights message otherwise, nothing
//               taken over)
#pragma once

#include "db/site/TextRules.h"
#include "platform/Odbc.h"
#include "tools/DbImport.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace varnel {

class CMainFrame;
class ISiteRules;

class DbImportSettingsForm {
public:
    static constexpr MessageId kMsgNoDataSources = 90925;
    static constexpr const char* kNoFile = "<No file specified>";
    static constexpr const char* kFileFilter = "MDB Database (*.mdb) |*.mdb|All Files (*.*)|*.*||";

    struct Site {
        const ISiteRules& rights;
        CharRule chars;
        IOdbc* odbc = nullptr;  // whose data sources "Browse..." offers; none: the system's
    };
    // Picks one of the data sources; none on Cancel.
    using DataSourceChooser = std::function<std::optional<std::size_t>(const std::vector<OdbcDataSource>&)>;

    DbImportSettingsForm(const CDbImport& definition, bool named, Site site);

    bool IsNamed() const { return m_named; }

    // The controls' values.
    std::string m_name;
    std::string m_connect;
    bool m_plus = true;
    bool m_priceChanges = false;
    bool m_extraMessages = false;
    bool m_coupons = false;
    bool m_sendToScales = true;

    bool UsesOdbc() const { return m_useOdbc; }
    bool IsConnectEnabled() const { return m_useOdbc; }
    bool IsFileEnabled() const { return !m_useOdbc; }
    // The file as the dialog shows it.
    std::string GetFileText() const { return m_file.empty() ? kNoFile : m_file; }

    void ChooseOdbcSource() { m_useOdbc = true; }
    // "MDB File": with no file yet the file dialog opens at once.
    void ChooseFileSource();
    // "Select File": an existing file; true when one was chosen.
    bool ChooseFile();
    // "Browse...": the data sources the driver manager knows, one of them chosen as "DSN=<name>";
    // what went wrong, or that there are none, is shown. True when one was chosen.
    bool BrowseDataSources(const DataSourceChooser& choose);

    // OK: false keeps the dialog open with nothing taken.
    bool Accept();
    const CDbImport& GetResult() const { return m_result; }

private:
    bool m_named;
    Site m_site;
    bool m_useOdbc;
    std::string m_file;
    CDbImport m_result;
};

// What "Database Import Settings" reads of the site: its rights and text rules.
DbImportSettingsForm::Site MakeDbImportSettingsSite(const CMainFrame& frame);

}  // namespace varnel
