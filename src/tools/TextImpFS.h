// CTextImpFS: the host file set and the records automation adds ("AddRecords").
//
// The host file set is four delimited files in the scale data folder, read in this order as one run:
// "PLU.vrn" (PLUs), "Nutrition.vrn", "Ingredient.vrn" (the ingredient texts, data type 8) and
// "Message.vrn" (extra messages, data type 4). A file's first line that is not a comment is the header
// of named columns (HostSetColumns.h) and chooses the separator (comma mode when its first ',' or TAB
// is a ','); every later line is a record (HostSetBatch.h). After the run the user may
// view the part of the event log the run wrote.
//
// Archive form: the text import definition, the word 100 (skipped on loading) and a 32-bit value of
// its own.
#pragma once

#include "tools/TextImport.h"

#include <cstdint>
#include <string>
#include <vector>

namespace varnel {

class CTextImpFS : public CTextImport {
    VARNEL_DECLARE_SERIAL(CTextImpFS)
public:
    static constexpr MessageId kInvalidFormat = 31505;  // the titles or a data line do not cut
    static constexpr MessageId kNoData = 31506;

    CTextImpFS() { m_fileType = 2; }

    void Serialize(CArchive& ar) override;

    // Reads the four files and sends what changed: 0, or what ended the run (61216 a file that does
    // not open, 61319 a header or line that does not read, 31542 an unknown operation, 31489 an
    // over-long line, 61290 refused numbers, or the send's failure). What the files stored before a
    // failure stays and is still sent. Then the user is asked (31512) whether to view the run's part
    // of the event log (`context.eventLog`).
    MessageId ImportHostFiles(CVrn3Doc& document, bool showErrors, const TextImportContext& context = {});
    // The records of `data` (lines cut at every run of CR and LF) under the column `titles`, for data
    // type 2 (PLUs), 4 (extra messages), 8 (ingredients) or 9 (nutrition); another type adds nothing.
    // Every line is applied and the records are stored only when none failed: 0, or the first
    // failure (31505 a line or the titles do not cut, 31506 no line, or as for the host files).
    MessageId AddRecords(CVrn3Doc& document, int dataType, const std::string& titles, const std::string& data,
                         bool showErrors);
    // The numbers of the lines the last AddRecords did not add: every line when one failed, as the
    // records go in together or not at all; a line whose number did not read is there as the bitwise
    // complement of its index.
    const std::vector<std::uint32_t>& GetFailedNumbers() const { return m_failed; }

    void SendTo(IDocument* target) { m_sendTo = target; }
    // The last run's failure as the user is told it; empty after a success.
    const std::string& GetHostFailureText() const { return m_hostFailureText; }

private:
    std::uint32_t m_hostValue = 0;  // kept in the archive as it was read
    IDocument* m_sendTo = nullptr;
    std::string m_hostFailureText;
    std::vector<std::uint32_t> m_failed;
};

}  // namespace varnel
