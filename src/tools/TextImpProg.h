// CTextImpProg: the numbered-record host file and its ".f25" price files ("Import Host Data" and
// "Import Current Prices" with the Totara host import; automation's host-file formats 50 and 51).
// Both write "PLUSEND.GEN" (HostSendFile.h) for the other maker's scales after they send.
//
// Numbered-record file: each line opens with its three-digit record type. A type 1 record is a PLU
// and makes it current; types 10, 20, 30 and 40 belong to the current PLU; other types are skipped.
// Everything waits until the file has been read without error and is then stored together. Columns
// are the tables in TextImpProg.cpp.
//
// ".f25" file: each line's first digit is its type: 2 deletes a PLU, 3 writes one.
//
// Archive form: the text import definition, then the word 100 (skipped on loading).
#pragma once

#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "tools/TextImport.h"

#include <string>

namespace varnel {

class CTextImpProg : public CTextImport {
    VARNEL_DECLARE_SERIAL(CTextImpProg)
public:
    CTextImpProg() { m_fileType = 2; }

    void Serialize(CArchive& ar) override;

    // Reads the numbered-record file and, when it read without error, stores and sends its records
    // and writes "PLUSEND.GEN": 0, or what ended the run (61319 a malformed line, 61216 a file that
    // does not open, 31489 an over-long line, 61290 refused PLU numbers, or the send's failure). A
    // failed run stores nothing. With `showErrors` the failure is shown.
    MessageId ImportHostFile(CVrn3Doc& document, const std::string& path, bool showErrors);
    // Reads a ".f25" file: deletions and PLUs stored line by line, sent, and written to
    // "PLUSEND.GEN", which is taken before the file is read (61216 when it stays held). What was
    // stored before a malformed line is still sent and written.
    MessageId ImportPriceFile(CVrn3Doc& document, const std::string& path, bool showErrors);

    // Where the runs send what changed (none: the document), and the file system and clock of
    // "PLUSEND.GEN".
    void SendTo(IDocument* target) { m_sendTo = target; }
    void UseFileSystem(IFileSystem& fs, const IClock& clock)
    {
        m_fs = &fs;
        m_clock = &clock;
    }
    // The last run's failure as the user is told it; empty after a success.
    const std::string& GetHostFailureText() const { return m_hostFailureText; }

private:
    IDocument* m_sendTo = nullptr;
    IFileSystem* m_fs = &RealFileSystem();
    const IClock* m_clock = &SystemClock();
    std::string m_hostFailureText;
};

}  // namespace varnel
