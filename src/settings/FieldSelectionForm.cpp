// The user's PLU field switches.
#include "settings/FieldSelectionForm.h"

#include <algorithm>

namespace varnel {

std::vector<std::uint16_t> NormaliseFieldFlags(const std::vector<std::uint16_t>& flags)
{
    // An empty list means every switch on: 102 ones.
    if (flags.empty()) return std::vector<std::uint16_t>(kUserFieldCount, 1);
    // At most 102 switches are kept: 150 become the first 102, while 10 stay 10 and get 92 zeros
    // after them.
    std::vector<std::uint16_t> normal(flags.begin(), flags.begin() + static_cast<std::ptrdiff_t>(
                                                                        std::min(flags.size(), kUserFieldCount)));
    normal.resize(kUserFieldCount, 0);
    return normal;
}

FieldSelectionForm::FieldSelectionForm(MessageId title, const std::vector<std::uint16_t>& flags,
                                       const CLabPropMap& pluFields)
    : m_title(title), m_flags(NormaliseFieldFlags(flags)), m_labels(kUserFieldCount)
{
    // The user editor shows every switch; ForTextExport narrows this list afterwards.
    for (std::size_t i = 0; i < kUserFieldCount; ++i) m_shown.push_back(i);
    for (std::size_t i = 0; i < kUserFieldCount; ++i) {
        // Index i labels field 1000 + i; a field with no caption text gets a label such as "Field
        // 1005" for index 5.
        const auto fieldNo = static_cast<MessageId>(1000 + i);
        m_labels[i] = GetMessageText(fieldNo);
        if (m_labels[i].empty()) m_labels[i] = "Field " + std::to_string(fieldNo);
    }
    // A site definition replaces the caption only when it is non-null, within fields 1000 to 1101,
    // and named.
    for (const auto& [key, definition] : pluFields)
        if (definition && definition->m_fieldNo >= 1000 && definition->m_fieldNo < 1000 + kUserFieldCount &&
            !definition->m_name.empty())
            m_labels[definition->m_fieldNo - 1000] = definition->m_name;
}

FieldSelectionForm FieldSelectionForm::ForTextExport(const std::vector<std::uint16_t>& flags,
                                                     const CLabPropMap& pluFields)
{
    constexpr std::size_t kPluNumber = 1;  // field 1001
    FieldSelectionForm form(kMsgExportFieldSelection, flags, pluFields);
    std::vector<bool> defined(kUserFieldCount, false);
    // Only fields 1001 to 1101 are marked, so field 1000 (index 0) is never shown in an export.
    for (const auto& [key, definition] : pluFields)
        if (definition && definition->m_fieldNo >= 1000 + kPluNumber && definition->m_fieldNo < 1000 + kUserFieldCount)
            defined[definition->m_fieldNo - 1000] = true;
    std::erase_if(form.m_shown, [&defined](std::size_t index) { return !defined[index]; });
    form.m_fixed = kPluNumber;
    // The PLU number is forced on even when the passed switches had it off, and Set cannot turn it
    // off.
    form.m_flags[kPluNumber] = 1;
    form.m_offersClearAll = true;
    return form;
}

std::string FieldSelectionForm::GetTitle() const { return std::string(GetMessageText(m_title)); }

}  // namespace varnel
