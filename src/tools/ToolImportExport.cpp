#include "tools/ToolImportExport.h"

#include "app/CommsCommands.h"
#include "app/MainFrame.h"
#include "platform/UserPrompt.h"
#include "tools/TextDefinitionLists.h"
#include "tools/ToolAutomationServices.h"

#include <array>

namespace varnel {
namespace {

constexpr std::uint32_t kEditTextExports = 32875;
constexpr std::uint32_t kExportNow = 32876;
constexpr std::uint32_t kImportTextNow = 32877;
// Communication failures that the send has shown already.
constexpr MessageId kCommsError = 61218;
constexpr MessageId kLinkNotOpened = 61326;
constexpr std::array<std::uint16_t, 3> kAlwaysOffered = {2, 14, 18};
constexpr std::array<std::uint16_t, 16> kOfferedInUse = {3, 4, 8, 9, 10, 11, 19, 20, 29, 30, 34, 37, 39, 50, 51, 53};
constexpr std::uint16_t kFirstFreeMessage = 70;
constexpr std::uint16_t kLastOffered = 86;

}  // namespace

TextExportSettingsForm::Site MakeExportSettingsSite(const CMainFrame& frame)
{
    TextExportSettingsForm::Site site{frame, frame.GetTextRules().chars, {}, {}};
    for (const CPriceZone* zone : frame.PriceZones().SortById()) site.zones.emplace_back(zone->m_id, zone->m_name);
    const KindSet inUse = KindsInUseOf(frame).kinds;
    const auto offered = [&inUse](std::uint16_t type) {
        return std::ranges::find(kAlwaysOffered, type) != kAlwaysOffered.end() ||
               (type < inUse.size() && inUse[type] &&
                (std::ranges::find(kOfferedInUse, type) != kOfferedInUse.end() ||
                 (type >= kFirstFreeMessage && type <= kLastOffered && type != 71)));
    };
    for (std::uint16_t type = 0; type <= kLastOffered; ++type)
        if (offered(type)) site.offeredTypes.push_back(type);
    return site;
}

bool ToolImportExport::Runs(std::uint32_t command) const
{
    return command == kEditTextExports || command == kExportNow || command == kImportTextNow;
}

bool ToolImportExport::EditTextExportDefinitions()
{
    EditTextExportsForm form(TextExportsOf(m_frame), m_frame.EventLog(), m_frame,
                             [this] { return MakeExportSettingsSite(m_frame); });
    return m_windows.RunExportList(form);
}

void ToolImportExport::ExportNow(CVrn3Doc& document)
{
    SelectTextExportForm form(TextExportsOf(m_frame), [this] { return MakeExportSettingsSite(m_frame); });
    if (!m_windows.RunSelectExport(form)) return;
    CTextExport run;
    run.CopyFrom(form.GetChosen());
    const MessageId result = run.Run(document, true);
    if (result != 0) ShowMessage(result);
}

void ToolImportExport::ImportTextNow(CVrn3Doc& document)
{
    SelectTextImportForm form(TextImportsOf(m_frame));
    if (!m_windows.RunSelectImport(form)) return;
    CTextImport run;
    run.CopyFrom(form.GetChosen());
    const MessageId result = run.Import(document, true, MakeTextImportContext(m_frame));
    if (result != 0 && result != kCommsError && result != kLinkNotOpened) (void)ShowMessageText(run.GetFailureText());
}

}  // namespace varnel
