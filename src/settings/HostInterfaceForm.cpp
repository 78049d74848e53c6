// The host interface settings.
#include "settings/HostInterfaceForm.h"

#include "db/site/GeneralSetup.h"
#include "db/text/PathText.h"
#include "platform/UserPrompt.h"
#include "settings/AppEventLog.h"
#include "settings/UserSetup.h"
#include "settings/UserSetupList.h"

namespace varnel {

// GetFileText shortens the path to this many bytes.
constexpr std::uint16_t kFileTextWidth = 40;

HostInterfaceSettings ReadHostInterface(const CGeneralSetup& setup, const CAppEventLog& eventLog)
{
    // Any non-zero stored switch reads as on.
    return {setup.m_kauriAucklandHostImport != 0, setup.m_kauriSouthIslandHostImport != 0,
            setup.m_totaraHostImport != 0, setup.m_posUpdateFileOutput != 0, eventLog.PosUpdateFile};
}

bool StoreHostInterface(const HostInterfaceSettings& settings, const ISiteRules& rights, CGeneralSetup& setup,
                        CAppEventLog& eventLog)
{
    // The check comes before any write, so a refusal leaves both the setup and the event log
    // unchanged.
    if (!CheckUserPermission(rights, kSetupTable, AccessUpdate, true)) return false;
    setup.m_kauriAucklandHostImport = settings.kauriAucklandImport ? 1 : 0;
    setup.m_kauriSouthIslandHostImport = settings.kauriSouthIslandImport ? 1 : 0;
    setup.m_totaraHostImport = settings.totaraImport ? 1 : 0;
    setup.m_posUpdateFileOutput = settings.posUpdateOutput ? 1 : 0;
    eventLog.PosUpdateFile = settings.posUpdateFile;
    return true;
}

std::string HostInterfaceForm::GetFileText() const
{
    return AbbreviatePath(m_settings.posUpdateFile, kFileTextWidth, m_chars);
}

bool HostInterfaceForm::SelectFile()
{
    // The save chooser starts on the current file, with "txt" as the default extension.
    std::optional<std::string> path = AskSaveFileName(
        "txt", m_settings.posUpdateFile, "Text Files (*.txt) |*.txt|All Files (*.*)|*.*||", "Select POS Update File");
    // Cancel keeps the current file and returns false.
    if (!path) return false;
    m_settings.posUpdateFile = std::move(*path);
    return true;
}

}  // namespace varnel
