// Set PLU Range.
#include "settings/SetPluRangeForm.h"

#include "platform/NumberEntry.h"
#include "platform/UserPrompt.h"
#include "settings/SettingsMessages.h"

namespace varnel {

SetPluRangeForm::SetPluRangeForm(const CPluRange& range, std::size_t digits)
    : m_from(std::to_string(range.m_from)), m_to(std::to_string(range.m_to)), m_comment(range.m_comment),
      m_digits(digits), m_range(range)
{
}

std::optional<SetPluRangeForm::Entry> SetPluRangeForm::OnOK()
{
    const std::uint32_t highest = LargestOfDigits(m_digits);
    const std::optional<std::uint32_t> from = ParseNumberInRange(m_from, 0, highest);
    const std::optional<std::uint32_t> to = ParseNumberInRange(m_to, 0, highest);
    if (!from || !to || *from > *to) {
        ShowMessage(kMsgInvalidValue);
        // From above To puts the focus on From, as an unreadable From does.
        return from && !to ? Entry::To : Entry::From;
    }
    m_range = CPluRange(*from, *to, m_comment);
    return std::nullopt;
}

}  // namespace varnel
