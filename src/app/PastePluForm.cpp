// The Paste PLU dialog's model.
#include "app/PastePluForm.h"

#include "db/site/FieldValueRange.h"
#include "db/site/SiteRules.h"
#include "platform/UserPrompt.h"
#include "pluedit/PluEditMessages.h"

#include <charconv>

namespace varnel {
namespace {

// The number the text starts with after blanks; 0 when it starts with none or it passes 32 bits.
std::uint32_t ReadNumber(std::string_view text)
{
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    // from_chars stops at the first non-digit, so "  12a" reads 12.
    std::uint32_t number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // A leading sign, no digits or a value past 32 bits all give an error and so 0.
    return error == std::errc{} ? number : 0;
}

}  // namespace

// Keeps a reference to the site rules, which must outlive the form.
PastePluForm::PastePluForm(std::uint32_t clipboardPlu, bool pluSelected, std::uint32_t maxPluNo,
                           const ISiteRules& site)
    : m_clipboardPlu(clipboardPlu), m_pluSelected(pluSelected), m_maxPluNo(maxPluNo), m_site(site)
{
}

std::string PastePluForm::GetClipboardText() const
{
    return "The PLU in the clipboard is No. " + std::to_string(m_clipboardPlu);
}

bool PastePluForm::OnOverwriteSelected()
{
    // With no PLU selected this fails and leaves any earlier choice unchanged.
    if (!m_pluSelected) return false;
    m_choice = PasteChoice{PasteTarget::SelectedPlu, 0};
    return true;
}

bool PastePluForm::OnAssignUnused()
{
    m_choice = PasteChoice{PasteTarget::UnusedPlu, 0};
    return true;
}

bool PastePluForm::OnOverwriteTyped(std::string_view text)
{
    const std::uint32_t number = ReadNumber(text);
    // A zero covers both unreadable text and a typed 0; with a maximum of 9999 the message ends "
    // (Min = 1, Max = 9999)".
    if (number == 0 || number > m_maxPluNo) {
        const std::string range = " (Min = 1, Max = " + std::to_string(m_maxPluNo) + ")";
        ShowFormattedMessage(kMsgValueOutOfRange, std::string(GetMessageText(kMsgValueOutOfRange)) + range);
        return false;
    }
    // A number that is in range can still be refused by the site rules.
    if (!m_site.IsPluNumberAllowed(number)) {
        ShowMessage(kMsgProhibitedPlu);
        return false;
    }
    m_choice = PasteChoice{PasteTarget::TypedPlu, number};
    return true;
}

}  // namespace varnel
