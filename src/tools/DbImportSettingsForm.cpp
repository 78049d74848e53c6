/*
 * Keeps the dialog's values as plain members copied from the definition, changes them as the
 * source buttons, the file dialog and the data-source browse call in, and writes them into a copy
 * of the definition only when Accept passes. Flags the definition stores as integers become bools
 * here, and Accept writes them back as 1 or 0.
 */
#include "tools/DbImportSettingsForm.h"

#include "platform/UserPrompt.h"
#include "settings/UserSetup.h"
#include "settings/UserSetupList.h"

namespace varnel {

DbImportSettingsForm::DbImportSettingsForm(const CDbImport& definition, bool named, Site site)
    : m_name(definition.m_name), m_connect(definition.m_connect), m_plus(definition.m_importPlus != 0),
      m_priceChanges(definition.m_importPriceChanges != 0), m_extraMessages(definition.m_importExtraMessages != 0),
      m_coupons(definition.m_importCoupons != 0), m_sendToScales(definition.m_sendToScales != 0), m_named(named),
      m_site(site), m_useOdbc(definition.m_useOdbc != 0), m_file(definition.m_mdbFile)
{
    // The result starts as a full copy, so every field the form never edits comes through Accept
    // unchanged.
    m_result.CopyFrom(definition);
}

void DbImportSettingsForm::ChooseFileSource()
{
    m_useOdbc = false;
    // Only an empty file prompts at once; if that prompt is cancelled, the file source stays
    // chosen with no file.
    if (m_file.empty()) (void)ChooseFile();
}

bool DbImportSettingsForm::ChooseFile()
{
    FileRequest request;
    request.kind = FileRequest::Kind::Open;
    request.title = "Select Database File";
    request.defaultExtension = "mdb";
    request.fileName = "*.mdb";
    request.filter = kFileFilter;
    const std::optional<std::string> chosen = AskFileName(request);
    // Cancel leaves m_file as it was.
    if (!chosen) return false;
    m_file = *chosen;
    return true;
}

bool DbImportSettingsForm::BrowseDataSources(const DataSourceChooser& choose)
{
    IOdbc& odbc = m_site.odbc != nullptr ? *m_site.odbc : SystemOdbc();
    const Result<std::vector<OdbcDataSource>> sources = odbc.GetDataSources();
    if (!sources) {
        (void)ShowMessageText(sources.GetError().message);
        return false;
    }
    if (sources->empty()) {
        (void)ShowMessage(kMsgNoDataSources, MessageButtons::Ok, MessageIcon::Information);
        return false;
    }
    const std::optional<std::size_t> chosen = choose(*sources);
    // An index past the end of the list counts as Cancel, so m_connect changes only for a real
    // pick.
    if (!chosen || *chosen >= sources->size()) return false;
    m_connect = "DSN=" + (*sources)[*chosen].name;
    return true;
}

bool DbImportSettingsForm::Accept()
{
    // The rights check, and the taking over of the name, happen only for the named editor; an
    // unnamed form accepts without either.
    if (m_named && !CheckUserPermission(m_site.rights, kSetupTable, AccessUpdate, true)) return false;
    if (m_named) m_result.m_name = m_name;
    m_result.m_useOdbc = m_useOdbc ? 1 : 0;
    m_result.m_connect = m_connect;
    m_result.m_mdbFile = m_file;
    m_result.m_importPlus = m_plus ? 1 : 0;
    m_result.m_importPriceChanges = m_priceChanges ? 1 : 0;
    m_result.m_importExtraMessages = m_extraMessages ? 1 : 0;
    m_result.m_importCoupons = m_coupons ? 1 : 0;
    m_result.m_sendToScales = m_sendToScales ? 1 : 0;
    return true;
}

}  // namespace varnel
