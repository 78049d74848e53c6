// A family-0 scale's production as the program tests meet it: the totals it holds, and what a
// production load asks of it.
#pragma once

#include "ProdTotalsReplies.h"

#include <cstdint>
#include <vector>

namespace varnel::test {

// The scale, as scale `scaleNo` (machine id 1) of a link, holds the totals of PLU 123 (2 items, 500 g,
// 599) and no hourly or operator totals.
inline void HoldPlu123Totals(ScaleSimulator& sim, std::uint16_t scaleNo)
{
    CLinkScaleSettings scale;
    scale.m_scaleNo = scaleNo;
    scale.m_machineNo = 1;
    AnswerProdTotals(sim, scale, CGeneralSetup(), {{14, {"170001230000020000050000000599"}}, {17, {}}, {18, {}}});
}

// What a production load asks the scale: its PLU, hourly and operator totals, then the clear of what it
// delivered.
inline std::vector<Bytes> ProductionLoadRequests()
{
    return {ToBytes("400000"), ToBytes("43"), ToBytes("47"), ToBytes("17")};
}

}  // namespace varnel::test
