// CTextImpFSAuck: the "HPLU" host file and its price files ("Import Host Data" with the Kauri Auckland
// host import, "Import Current Prices" and "Import RRPs").
//
// The "HPLU" file's first line begins "HPLU"; each later line is a record by its first letter:
//   'P' a PLU, 'N' a description line of a PLU, 'I' ingredient text of a PLU (into the PLU's
//   description, or under the Australia/New Zealand nutrition rules into the PLU's record of table
//   8), 'M' an extra message, 'V' a row of a PLU's nutrition; other lines are skipped.
// Its fixed columns are the tables in TextImpFSAuck.cpp. The price files hold "PLU,price" lines.
//
// Archive form: the text import definition, then the word 100 (skipped on loading).
#pragma once

#include "tools/TextImport.h"

#include <string>

namespace varnel {

class CTextImpFSAuck : public CTextImport {
    VARNEL_DECLARE_SERIAL(CTextImpFSAuck)
public:
    enum class PriceTarget { UnitPrice, Rrp };

    CTextImpFSAuck() { m_fileType = 2; }

    void Serialize(CArchive& ar) override;

    // Reads the "HPLU" file into the document's PLU, message and nutrition tables and sends what
    // changed: 0, or what ended the run (61319 a malformed line, 61216 a file that does not open,
    // 31489 an over-long line, 61290 refused PLU numbers, or the send's failure). A file whose first
    // line is not "HPLU" changes nothing. With `showErrors` the failure is shown.
    MessageId ImportHostFile(CVrn3Doc& document, const std::string& path, bool showErrors);
    // Each "PLU,price" line sets the unit price (a price change) or the RRP (CostPrice) of a PLU that
    // exists; others are skipped. A comment line, a bad number or a bad price ends the run with 61319.
    MessageId ImportPriceFile(CVrn3Doc& document, const std::string& path, PriceTarget target, bool showErrors);
    // Where the runs send what changed; none (the default): the document they run on.
    void SendTo(IDocument* target) { m_sendTo = target; }
    // The last run's failure as the user is told it; empty after a success.
    const std::string& GetHostFailureText() const { return m_hostFailureText; }

private:
    IDocument* m_sendTo = nullptr;
    std::string m_hostFailureText;
};

}  // namespace varnel
