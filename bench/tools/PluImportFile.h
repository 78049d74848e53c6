// The text file of the import benchmarks: 65,535 PLUs, each with a price, a POS code and ten
// description lines (about 40 MB), keyed by PLU number or by POS code; and the frame it is imported
// under.
#pragma once

#include "support/TestMainFrame.h"

#include <cstdint>
#include <fstream>
#include <string>

namespace varnel::bench {

constexpr std::uint32_t kImportPlus = 65535;
constexpr int kImportDescLines = 10;

// The POS code each PLU of the file carries.
inline std::uint32_t ImportPosCode(std::uint32_t plu) { return 2000000 + plu; }

enum class ImportKey { PluNumber, PosCode };

// Writes the file at `path`: the key column holds the PLU number or its POS code, and the prices
// move with `priceShift`, so files of different shifts give every PLU another price.
inline void WritePluImportFile(const std::string& path, ImportKey key, std::uint32_t priceShift = 0)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << "Plu_No,UnitPrice,PosCode";
    for (int line = 1; line <= kImportDescLines; ++line) out << ",Font" << line << ",Desc" << line;
    out << "\r\n";
    for (std::uint32_t plu = 1; plu <= kImportPlus; ++plu) {
        const std::uint32_t price = plu + priceShift;
        out << (key == ImportKey::PluNumber ? plu : ImportPosCode(plu)) << ',' << (price % 1000) << '.' << (price % 100)
            << ",\"" << ImportPosCode(plu) << '"';
        for (int line = 1; line <= kImportDescLines; ++line)
            out << ",1,\"Line " << line << " of item " << plu << ": fresh, local and packed today\"";
        out << "\r\n";
    }
}

// The frame's scales know font 1, which the description columns name; nothing is sent.
inline void SetUpImportFrame(test::TestMainFrame& frame)
{
    frame.m_setup.m_onlineComms = 0;
    frame.m_setup.m_maxPluNo = kImportPlus;
    CScaleFont font;
    font.m_code = '1';
    font.m_charWidth = 10;
    frame.m_scaleFonts = CScaleFontList{std::vector<CScaleFont>{font}};
}

}  // namespace varnel::bench
