// CProductionServices: the production subsystem as the program's production commands use it
// (app/ProductionServices.h): the scales chosen, the seven loads of totals into the open production
// database, and the request that clears the totals on the scales.
//
// A load, when the setup offers its totals (the PLU totals always), waits 500 ms after the load
// before it (not before the PLU totals, which start a load and empty the list of scales that
// delivered totals), prepares its table, receives the data kind from the chosen scales and finishes
// the table whatever the receive ended with, so that the totals that arrived are kept:
//
//   load                 table               data kind   offered by the setup flag
//   PLU                  PluProduction       14          always
//   hourly               HourlyProduction    17          hourly production
//   operator overrides   OpOverride          19          operator override production
//   operator             OpProduction        18          operator production
//   rewrap               RewrapProd          16          rewrap production
//   next day             NextDayProd         15          next day production
//   batch                BatchProd           39          batch production
//
// A table that cannot store its totals ends the load with 61298, so no clear follows it.
//
// The clear request sends one clear job per totals type, 1 to 4 (and 5 and 6 with the meat cut test
// switch); each link sends the record of its scale's family (comms/idenq/ProdFileCode.h). Asked by the
// user, it goes to the scales chosen. After a load it goes to the scales that delivered totals, less
// the block-protocol families 6 and 8 to 12 and less scales no link holds any more; a block-protocol
// scale instead hears the delete of each kind of totals it answered in the load (SendTotalsDelete),
// unless the general setup keeps the totals on the scales. The caller asks for it only once every load
// stored what it read, so no scale deletes totals the PC does not hold.
//
// "Adjust Production Data" runs, with the production database open, on the PLU-type table of the
// command's totals, when the program handed in the dialog.
//
// The meat cut test load (with the setup's meat cut test switch on) receives the buy items (data
// kind 41) 200 ms after the load before it, and only when some arrived the sell items (42) 200 ms
// later, dating the new buy items from their sales; once all that is stored, the block-protocol scales
// are told to delete the tests they sent, as after a load; given a folder, the tests that arrived are
// written there as the meat cut test report's two files. "Meat Cut Test" opens on the day of the last buy item
// with the family-9 scales as its stores.
#pragma once

#include "app/ProductionServices.h"
#include "app/SetupFlags.h"
#include "db/site/EventLog.h"
#include "platform/Clock.h"

#include <functional>

namespace varnel {

class AdjustProdDataForm;
class MeatCutTestForm;
class CIdEnqLinkList;

struct ProductionServicesSite {
    CIdEnqLinkList& links;
    // The derived setup flags as they stand.
    std::function<SetupFlags()> setupFlags;
    // The clock the waits between loads are made on, and whose local time opens the adjust dialog.
    const IClock& clock;
    // Where the adjustments are logged.
    const IEventLog& log;
    // Runs "Adjust Production Data" on its model; none: the dialog is not offered.
    std::function<void(AdjustProdDataForm&)> adjustDialog;
    // Runs "Meat Cut Test" on its model: true when "&Print" closed it; none: the dialog is not offered.
    std::function<bool(MeatCutTestForm&)> meatCutTestDialog = {};
};

class CProductionServices final : public IProductionServices {
public:
    explicit CProductionServices(ProductionServicesSite site) : m_site(std::move(site)) {}

    std::optional<ScaleDefs> ChooseScales(CVrn3Doc& document, const CMasterScale* department) override;
    MessageId Load(CVrn3Doc& document, ProdLoad what, const ScaleDefs& scales) override;
    MessageId ClearScaleTotals(CVrn3Doc& document, const ScaleDefs& scales, ProdClear why) override;

    MessageId LoadMeatTestData(CVrn3Doc& document, const std::string& exportDirectory) override;
    bool HasMeatTestData(CVrn3Doc& document) override;
    std::optional<MeatCutTestRange> RunMeatCutTestDialog(CVrn3Doc& document) override;
    bool OpenMeatCutTestReport(CVrn3Doc& document, const MeatCutTestRange& range) override;
    bool OffersMeatTest() const override { return true; }

    // The buy and sell items of the scales into the open production database, a load of its own (the
    // scales that answer are noted afresh); `buyRowsBefore` gets the buy items held before. 0 at once
    // with the meat cut test switch off.
    MessageId LoadMeatTestTables(CVrn3Doc& document, const ScaleDefs& scales, std::size_t& buyRowsBefore);

    // "Adjust Production Data" on the PLU-type table of the totals (AdjustProdDataForm.h).
    void RunAdjustProdData(CVrn3Doc& document, ProdAdjust totals) override;
    bool OffersAdjustment() const override { return static_cast<bool>(m_site.adjustDialog); }

private:
    // The scales a clear after a load goes to.
    ScaleDefs LoadedScalesToClear(const CVrn3Doc& document) const;
    // Tells each block-protocol scale to delete the kinds of totals it answered in the load; 0, or the
    // first failure of the sends.
    MessageId DeleteLoadedBlockTotals(CVrn3Doc& document) const;

    ProductionServicesSite m_site;
};

}  // namespace varnel
