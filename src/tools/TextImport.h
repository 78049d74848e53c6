// CTextImport: a named text import definition: which host text file goes into which table of the
// PLU database, in which format, with which operation and description layout, and what happens
// afterwards. It is the scheduler's operation 2. Import runs it (TextImportEngine.h): the comma- and
// tab-delimited formats (and MIZU, read as comma-delimited) into any table, fixed columns for PLUs
// and price changes, the retailer's tagged PLU records, price-change files, PLUs keyed by POS code or
// numbered by department, campaign PLUs, and preset keys into the layout keyboards; FreshOwl PLU files
// are handed to their own importer (FreshOwlHandOver.h).
//
// Archive form inside the general setup file (all words u16):
//   version (102), use POS code,   absent in the oldest setup format, read there as version 102
//   name, file name                counted strings
//   format, operation, select at run time, file type, description text format, send to scales,
//   includes price zone
//   auto-assign PLU number         from version 101
//   replace blank description lines from version 102
#pragma once

#include "tools/SchedOp.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace varnel {

class CAppEventLog;
class CDeptCodeList;
class CIdEnqLinkList;
class CKeyboardList;
class IClock;
class IDocument;

// What a run reads of the program beyond the document. Without the event log no change lines are
// written and no import logs kept; without a zone the general setup's local zone is current.
struct TextImportContext {
    const CAppEventLog* eventLog = nullptr;  // its PLU-details switch and the import logs
    const CIdEnqLinkList* links = nullptr;   // what the scales were sent, for the import logs
    const CDeptCodeList* departments = nullptr;  // the PLU ranges to number new PLUs in; none: no ranges
    CKeyboardList* keyboards = nullptr;          // the layout keyboards preset key files set; none: 61246
    // Saves the site setup once preset keys changed the keyboards: false (after the save's own message)
    // when the file could not keep them. None: the keyboards have no file to be kept in.
    std::function<bool()> keepKeyboards;
    std::optional<std::uint16_t> currentPriceZone;
    IDocument* sendTo = nullptr;  // where the changed records are sent; none: the document run on
    const IClock* clock = nullptr;  // the time of a result stamp; none: the system's
};

class CTextImport : public CSchedOp {
    VARNEL_DECLARE_SERIAL(CTextImport)
public:
    static constexpr std::uint16_t kVersion = 102;
    static constexpr int kOpType = 2;
    static constexpr MessageId kDescription = 18090;  // "Text import"

    enum Format : std::uint16_t { CommaDelimited, TabDelimited, SeAsia, HvSmart, Mizu, FreshOwl };
    enum Operation : std::uint16_t { Additions, Updates, Deletions };

    CTextImport() = default;
    CTextImport(const CTextImport&) = default;
    CTextImport& operator=(const CTextImport&) = default;

    void Serialize(CArchive& ar) override;
    // Import, unattended and showing nothing, with the event log, links and departments of the
    // scheduler's site where one is installed.
    MessageId Execute(CVrn3Doc& document) override;
    int GetOpType() const override { return kOpType; }
    // "Text import: " and the file's title.
    std::string GetDescription() const override;

    // Reads the file into the document's table for the file type and sends what changed: 0, or the
    // message of what ended the run (61246 no table, 61216 no file or one that does not open, 61319 a
    // line that does not read, 31489 a line longer than 4096 bytes, or the send's status). Records
    // stored before a failure stay and are still sent. With `showErrors` (the user's run) a file
    // chosen at run time is asked for, Cancel giving 0, and the end is shown; unattended no file is
    // asked for and none is 61216.
    MessageId Import(CVrn3Doc& document, bool showErrors, const TextImportContext& context = {});
    // The last run's failure as the user is told it (31489 names its line); empty after a success.
    const std::string& GetFailureText() const { return m_failureText; }
    // The last FreshOwl run's result stamp for automation; empty after a success and for other runs.
    const std::string& GetResultStamp() const { return m_resultStamp; }
    // Whether the last run refused records and imported the rest (a result of 0 all the same).
    bool HasRefusedRecords() const { return m_refusedRecords; }

    // The name, the file and the ten settings of `other`.
    void CopyFrom(const CTextImport& other)
    {
        *this = other;
        m_failureText.clear();
        m_resultStamp.clear();
        m_refusedRecords = false;
    }
    // The definition's block of the setup list.
    void Print(std::string& out) const;

    std::string m_name;
    std::string m_fileName;
    std::uint16_t m_format = CommaDelimited;
    std::uint16_t m_operation = Additions;
    std::uint16_t m_selectAtRunTime = 1;
    std::uint16_t m_fileType = 2;    // the data type (table number) the file holds; 2 PLUs
    std::uint16_t m_descFormat = 0;  // 0 the stored text, 1 line by line
    std::uint16_t m_sendToScales = 1;
    std::uint16_t m_includesPriceZone = 0;
    std::uint16_t m_usePosCode = 0;
    std::uint16_t m_autoAssignByDept = 0;
    std::uint16_t m_replaceBlankLines = 0;

    static constexpr const char* kFileFilter =
        "Text Files (*.txt) |*.txt|Comma-delimited (*.csv) |*.csv|All Files (*.*)|*.*||";

private:
    std::string m_failureText;  // not stored
    std::string m_resultStamp;  // not stored
    bool m_refusedRecords = false;  // not stored
};

}  // namespace varnel
