// The field definitions a general setup gets when its file lacks them.
#pragma once

#include "db/site/LabProp.h"

namespace varnel {

// A copy of the definition under the map's lowest free key (counting from 1); gives the key.
std::uint16_t AddFieldDef(CLabPropMap& map, const CLabProp& definition);
// The 27 extra price fields (1200 to 1238), each under the map's count plus 1, displayed, not printed.
void AddExtraPriceFieldDefs(CLabPropMap& extraPriceDefs);
// The PLU fields 1043 to 1047 and the fields 1606 to 1609 that older files lack, each only where no
// definition of its field number exists, under the lowest free key, not displayed.
void AddStandardFieldDefs(CLabPropMap& pluDefs, CLabPropMap& defs1600);
// A fresh site's PLU fields (prices, weights, dates, department, group, item, POS and label fields),
// displayed, each only where no definition of its field number exists.
void AddFreshSitePluFieldDefs(CLabPropMap& pluDefs);
// A fresh site's production fields (1600 to 1605 and 1610), displayed and printed in the reports,
// each only where no definition of its field number exists.
void AddFreshSiteProdFieldDefs(CLabPropMap& defs1600);
// The RUX family's PLU fields, when it has none: copies of the PLU fields under the same keys, not displayed.
void FillRuxFieldDefs(CLabPropMap& ruxDefs, const CLabPropMap& pluDefs);
// Moves the definitions of fields 1044 to 1049 (files of version 200 to 220) to the 1600 map as
// fields 1600 to 1605, each under the lowest free key.
void MoveOldFieldDefs(CLabPropMap& pluDefs, CLabPropMap& defs1600);

}  // namespace varnel
