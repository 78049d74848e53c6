// Select Preset Key Page.
#include "keyboards/SelectPresetPageForm.h"

#include "platform/Messages.h"
#include "platform/TextFormat.h"

namespace varnel {
namespace {

constexpr MessageId kMsgPresetPage = 18106;

}  // namespace

std::string PresetPageName(std::size_t page)
{
    // Page 3 reads as the message text, a space and 3.
    return std::string(GetMessageText(kMsgPresetPage)) + FormatText(" %zu", page);
}

std::vector<std::string> SelectPresetPageForm::GetEntries() const
{
    std::vector<std::string> entries;
    // Entry i is page i + 2; a last page below 2 gives no entries.
    for (std::size_t page = kFirstPresetPage; page <= m_lastPage; ++page) entries.push_back(PresetPageName(page));
    return entries;
}

void SelectPresetPageForm::ChooseEntry(std::size_t entry)
{
    // An entry past the last page is ignored, keeping the earlier choice.
    if (entry + kFirstPresetPage <= m_lastPage) m_chosen = entry;
}

}  // namespace varnel
