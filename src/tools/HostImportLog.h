// The part of the event log that a host import wrote, offered to the user after the run: the log's
// length is noted when the run begins; on Yes to "...view a log of the imported data?" (31512) what
// the log got since is copied into "HOSTIMP.TXT" beside the log and opened in the text viewer. A log
// that cannot be shown is told: 90601 (where to turn logging on) while logging is off and no log was
// written, else 90859 with why.
#pragma once

#include "platform/FileSystem.h"
#include "platform/Messages.h"

#include <cstdint>
#include <string>

namespace varnel {

class CAppEventLog;

class HostImportLog {
public:
    static constexpr MessageId kViewQuestion = 31512;
    static constexpr MessageId kCannotShow = 90859;

    // Notes where the log ends now; without a log (or a log file) nothing is offered.
    explicit HostImportLog(const CAppEventLog* log, IFileSystem& fs = RealFileSystem());

    // Asks the user and shows the run's part of the log on Yes; false, after telling the user why, when
    // it could not be shown.
    bool Offer() const;

private:
    Result<void> ShowRunPart() const;

    IFileSystem& m_fs;
    std::string m_logPath;
    bool m_loggingOff = false;
    std::uint64_t m_start = 0;
};

}  // namespace varnel
