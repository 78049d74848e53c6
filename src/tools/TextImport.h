// CTextImport: a named text import definition: which host text file goes into which table of the
// PLU database, in which format, with which operation and description layout, and what happens
// afterwards. It is the scheduler's operation 2; the import engine that runs it comes with the
// importers.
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
#include <string>

namespace varnel {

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
    MessageId Execute(CVrn3Doc& document) override;
    int GetOpType() const override { return kOpType; }
    // "Text import: " and the file's title.
    std::string GetDescription() const override;

    // The name, the file and the ten settings of `other`.
    void CopyFrom(const CTextImport& other) { *this = other; }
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
};

}  // namespace varnel
