// The settings list changes held for the site setup file.
#include "settings/SettingsListChanges.h"

#include "settings/OperatorList.h"

#include <algorithm>

namespace varnel {

void SettingsListChanges::Modified(MessageId subject, std::string_view detail)
{
    m_lines.push_back(m_log.MakeSetupModifiedLine(subject, detail));
}

void SettingsListChanges::Deleted(MessageId subject, std::string_view detail)
{
    m_lines.push_back(m_log.MakeSetupDeletedLine(subject, detail));
}

void SettingsListChanges::OperatorChanged(std::uint16_t id)
{
    if (std::ranges::find(m_operators, id) == m_operators.end()) m_operators.push_back(id);
}

void SettingsListChanges::Release(const COperatorList& operators, const ISendQueue& sends,
                                  const CGeneralSetup& setup) const
{
    for (const SetupChangeLine& line : m_lines) m_log.Write(line);
    // Without an open database nothing can be queued (false): the scales get the operators with a later
    // send of them.
    for (const std::uint16_t id : m_operators) {
        if (operators.Find(id) != nullptr)
            (void)operators.QueueSend(sends, setup, id, id, false);
        else
            (void)operators.QueueDelete(sends, id, id, false);
    }
}

}  // namespace varnel
