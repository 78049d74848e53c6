// What a settings list editor changed in the site's lists, held until the site setup file keeps the
// lists: the event lines of the changes, each naming the user who made it, and the operators whose
// records the scales are to get again, or to drop where the list no longer holds them. A change the
// file does not keep is thereby neither logged nor sent.
#pragma once

#include "platform/Messages.h"
#include "settings/AppEventLog.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace varnel {

class COperatorList;
class ISendQueue;
struct CGeneralSetup;

class SettingsListChanges {
public:
    // The lines name whom `log` names as logged in when each change is made, and are written to it.
    explicit SettingsListChanges(const CAppEventLog& log) : m_log(log) {}

    void Modified(MessageId subject, std::string_view detail);
    void Deleted(MessageId subject, std::string_view detail);
    // The operator of that id was added, changed, given another id or removed.
    void OperatorChanged(std::uint16_t id);

    // Once the site setup file holds the lists: the lines written in the order of the changes, and
    // each changed operator queued for the scales, its record, or its deletion where `operators` no
    // longer holds it.
    void Release(const COperatorList& operators, const ISendQueue& sends, const CGeneralSetup& setup) const;

private:
    const CAppEventLog& m_log;
    std::vector<SetupChangeLine> m_lines;
    std::vector<std::uint16_t> m_operators;  // in the order first changed
};

}  // namespace varnel
