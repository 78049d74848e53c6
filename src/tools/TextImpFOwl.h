// CTextImpFOwl: the FreshOwl PLU file, read for text import definitions of format 5. A line beginning
// 'D' deletes a PLU and the extra message of its number, a line beginning 'M' writes both (columns in
// TextImpFOwl.cpp); other lines are skipped. What was stored is sent once the links are idle, and the
// run's result is stamped for automation in every market:
//   "%4.4d%2.2d%2.2d%2.2d%2.2d%2.2d            %2.2d" (the time, twelve blanks, the status)
// with status 4 for a file with nothing to import; a success leaves the stamp empty.
//
// Archive form: the text import definition, then the word 100 (skipped on loading).
#pragma once

#include "tools/TextImport.h"

#include <string>

namespace varnel {

class CTextImpFOwl : public CTextImport {
    VARNEL_DECLARE_SERIAL(CTextImpFOwl)
public:
    static constexpr std::uint32_t kBusyWaitSeconds = 60;

    CTextImpFOwl() { m_fileType = 2; }

    void Serialize(CArchive& ar) override;

    // Reads the file and sends what changed: 0, or what ended the run: 61319 a malformed line or a
    // refused PLU number, 61216 a file that does not open or holds nothing to import, 31489 an
    // over-long line, 61290 refused message numbers, 61335 no enabled link, 61219 links busy for 60
    // seconds, or the send's failure. Records stored before a failure stay and are still sent.
    MessageId ImportFile(CVrn3Doc& document, const std::string& path, const TextImportContext& context,
                         bool showErrors);
    const std::string& GetStamp() const { return m_stamp; }

private:
    std::string m_stamp;
};

// Registers the FreshOwl importer as the one that text import definitions of format 5 hand their PLU
// files to (FreshOwlHandOver.h).
void RegisterFreshOwlImport();

}  // namespace varnel
