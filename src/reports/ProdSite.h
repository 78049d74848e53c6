// What the production tables read of the site and whom they tell: the general setup (market, the
// production price switches, the default scale family, the first day of the week), the event log
// (records dropped or refused) and the clock whose local time is "now".
#pragma once

#include "db/site/EventLog.h"
#include "db/site/GeneralSetup.h"
#include "db/site/LinkScaleSettings.h"
#include "db/site/SiteRules.h"
#include "db/site/SiteSettings.h"
#include "platform/Clock.h"
#include "platform/LocalTime.h"

#include <cstdint>

namespace varnel {

struct ProdSite {
    const ISiteRules& rules;
    IEventLog& log;
    const IClock& clock;

    // The setup a link pinned for its pass, else the site's.
    const CGeneralSetup& Setup() const { return PinnedSetupOr(rules.GetGeneralSetup()); }
    // Local time, to the second, as a day count.
    double Now() const { return ToLocalOleDate(clock.WallNow()); }
    // Market 13's production price switches: the packed-BCD price one byte later (a 10-digit price),
    // and the price text written as the price followed by "00".
    bool PriceShifted() const
    {
        return Setup().m_market == MarketSouthAfrica && Setup().m_tenDigitProductionPrice != 0;
    }
    bool LongPrice() const { return Setup().m_market == MarketSouthAfrica && Setup().m_productionPriceDiv100 != 0; }
    // The scale's family, a scale left at the default taking the setup's default family.
    std::uint16_t FamilyOf(const CLinkScaleSettings& scale) const
    {
        return scale.GetScaleType(Setup().m_defaultScaleFamily);
    }
};

}  // namespace varnel
