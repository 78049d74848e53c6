// CTextExport: a named text export definition: one table of the PLU database written to a text file,
// one line per row, or the production totals handed to their exporters. It is the scheduler's
// operation 3.
//
// Archive form inside the general setup file:
//   u16 version (103), u16 each scale, u16 use POS code   absent in the oldest setup format, read
//                                                          there as version 103 (both flags kept)
//   name, file path                                        counted strings
//   u16 format, u16 select at run time, u16 data type, u32 output headers,
//   u16 description text format, u16 include price zone, u16 price zone
//   u32 use scale names                                    from version 101
//   selected fields (word array)                           from version 102
//   field sequence (word array)                            from version 103
#pragma once

#include "tools/SchedOp.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace varnel {

class CTextExport : public CSchedOp {
    VARNEL_DECLARE_SERIAL(CTextExport)
public:
    static constexpr std::uint16_t kVersion = 103;
    static constexpr int kOpType = 3;
    static constexpr MessageId kDescription = 17539;  // "Text Export"

    enum Format : std::uint16_t { CommaDelimited, TabDelimited, SeAsia };

    CTextExport() = default;
    CTextExport(const CTextExport&) = default;
    CTextExport& operator=(const CTextExport&) = default;

    void Serialize(CArchive& ar) override;
    // Run, unattended.
    MessageId Execute(CVrn3Doc& document) override;
    int GetOpType() const override { return kOpType; }
    // "Text Export: " and the file's title.
    std::string GetDescription() const override;
    // An export does not need the scale links.
    bool NeedsLinks() const override { return false; }

    // Every field of `other`.
    void CopyFrom(const CTextExport& other) { *this = other; }
    // The production data types (18, 19, 20, 39, 50, 51, 62 and 63), which the production exporters
    // write.
    bool IsProductionExport() const;
    // The production or the table export; a file chosen at run time is asked for only when
    // `interactive`.
    MessageId Run(CVrn3Doc& document, bool interactive);
    // Writes the table of the data type (PLUs for price changes, 14) to the file, one line per row in
    // key order, replacing the old file only once the whole new one is written: 0, or 61339 (the
    // fixed format for a type without a fixed layout), 61246 (no such table), 61216 (no file chosen
    // unattended, or one that cannot be written) or 61333 (rows too wide for the fixed columns were
    // left out). A file chosen at run time is asked for only when `interactive`; there Cancel is 0.
    MessageId ExportTable(CVrn3Doc& document, bool interactive);
    // Writes the production totals of the data type (18 PLU, 51 next day, 50 rewrap, 39 batch, 19
    // operator, 20 hourly) with the definition's format as the delimiter code, its headers, per-scale,
    // POS code and scale-name switches: 0, 61295 (no exporter for the type, or the production
    // database does not open), 61216 (no file chosen unattended, or one that cannot be written), or
    // 1 without a site to take the scale names from. Cancel of a file chosen at run time is 0.
    MessageId ExportProductionData(CVrn3Doc& document, bool interactive);
    // The definition's block of the setup list.
    void Print(std::string& out) const;

    std::string m_name;
    std::string m_filePath;
    std::uint16_t m_format = CommaDelimited;
    std::uint16_t m_selectAtRunTime = 1;
    std::uint16_t m_dataType = 2;
    std::uint32_t m_outputHeaders = 1;  // formats 0 and 1 only
    std::uint16_t m_descFormat = 0;     // 0 the stored text, 1 line by line (ten font and text pairs)
    std::uint16_t m_includePriceZone = 0;
    std::uint16_t m_priceZone = 0;
    std::uint16_t m_eachScale = 1;   // production totals per scale
    std::uint16_t m_usePosCode = 0;  // the POS code where a PLU number stands
    std::uint32_t m_scaleNames = 0;  // production totals by scale name
    // Indexed by PLU field number - 1000; non-zero: exported. Empty: every field.
    std::vector<std::uint16_t> m_selectedFields;
    // PLU field numbers in the order the user set.
    std::vector<std::uint16_t> m_fieldSequence;

    static constexpr const char* kFileFilter =
        "Text Files (*.txt) |*.txt|Comma-delimited (*.csv) |*.csv|All Files (*.*)|*.*||";

private:
    // The definition's file, or the one the user chose at run time; none when none was chosen.
    std::optional<std::string> ChooseFile(bool interactive) const;
};

}  // namespace varnel
