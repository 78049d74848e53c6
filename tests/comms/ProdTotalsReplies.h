// Scales that answer the production data kinds with totals records: the simulators are told, for each
// data kind, the records the scale sends, under the request the link makes of that scale's family
// (the links' own code tables name it). Records are given as the scale writes them in its family's
// layout (texts for families 0 to 5 and 9 to 12, packed BCD for 6 and 8).
#pragma once

#include "BlockScaleSimulator.h"
#include "ScaleSimulator.h"
#include "comms/idenq/ScaleFileCodes.h"
#include "comms/sorrel/SorrelCodes.h"

#include <array>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace varnel::test {

// By data kind, the records the scale sends.
using ProdTotalsByKind = std::map<std::uint16_t, std::vector<std::string>>;

inline std::vector<Bytes> RecordBytes(const std::vector<std::string>& records)
{
    std::vector<Bytes> bytes;
    for (const std::string& record : records) bytes.push_back(ToBytes(record));
    return bytes;
}

// An ID-ENQ scale (families 0 to 5): each kind's request file code answered with its records.
inline void AnswerProdTotals(ScaleSimulator& sim, const CLinkScaleSettings& scale, const CGeneralSetup& setup,
                             const ProdTotalsByKind& totals)
{
    for (const auto& [kind, records] : totals) {
        std::array<std::uint8_t, 32> code{};
        std::size_t length = 0;
        if (!GetScaleFileCode(kind, scale, setup, 0, code, length))
            throw std::logic_error("the family is not asked for data kind " + std::to_string(kind));
        sim.SetReply(Bytes(code.begin(), code.begin() + static_cast<std::ptrdiff_t>(length)), RecordBytes(records));
    }
}

// A block-protocol scale (families 6 and 8 to 12): each kind's request code answered with a block of
// its records, each under the request's code.
inline void AnswerProdTotals(BlockScaleSimulator& sim, const CLinkScaleSettings& scale, const CGeneralSetup& setup,
                             const ProdTotalsByKind& totals)
{
    for (const auto& [kind, records] : totals) {
        const std::uint16_t code = sorrel::GetBlockCode(kind, scale, sorrel::CodeSettings::Of(setup));
        if (code == 0) throw std::logic_error("the family is not asked for data kind " + std::to_string(kind));
        sim.SetRecords(code, code, RecordBytes(records));
    }
}

}  // namespace varnel::test
