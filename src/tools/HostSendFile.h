// "PLUSEND.GEN" as the host imports write it for the other maker's scales: taken for the run (opened
// with deny-write sharing, so the other maker's send program cannot read it half written; one more
// try a second later when that program holds it; a file not there yet is taken as it is, made only
// when the run puts its records in place), filled with the records of the PLUs the run stored and the
// delete records of the PLUs it deleted, and replaced whole when the run ends. The records go into the
// new file block by block as they are made, so a large run never holds them all.
#pragma once

#include "db/records/OrlanSendFile.h"
#include "platform/AtomicReplace.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "platform/Messages.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace varnel {

class CPluDefRec;
class CPluDefTb;

class HostSendFile {
public:
    explicit HostSendFile(OrlanSendSite site, IFileSystem& fs = RealFileSystem(), const IClock& clock = SystemClock())
        : m_site(std::move(site)), m_fs(fs), m_clock(clock)
    {
    }

    // Takes the file in the site's directory: 0, or 61216 when it is still held after the second try.
    MessageId Open();
    bool IsOpen() const { return m_taken; }
    // The PLU's records (its texts, messages and nutrition with it); a PLU whose values do not fit the
    // file's fields is left out, as the event log tells.
    void AddPlu(const CPluDefTb& plus, const CPluDefRec& row);
    void AddDelete(std::uint32_t plu, std::uint32_t department);
    // Puts the records in place of the old file and lets it go: 0, or 61216 when it cannot be written
    // (the old file then stays as it was). A file taken but never closed stays as it was too.
    MessageId Close();

private:
    std::string Path() const;
    // The records made so far written on into the new file (made at the first block), unless writing
    // it already failed.
    void WriteOut();
    void WriteOutFullBlock();

    OrlanSendSite m_site;
    IFileSystem& m_fs;
    const IClock& m_clock;
    bool m_taken = false;
    std::unique_ptr<IFile> m_held;  // the old file, where there is one
    std::optional<PendingReplacement> m_next;
    bool m_writeFailed = false;
    std::uint64_t m_writtenBack = 0;  // where the new file's bytes not yet sent to the disk begin
    std::string m_records;  // made, not yet written
};

}  // namespace varnel
