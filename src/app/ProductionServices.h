// What the production commands take from the production subsystem: the choice of scales to read,
// the seven loads of totals into the open production database, the request that deletes the totals
// on the scales, the meat test load and the production dialogs and report. Each operation answers 0
// or the message number of its failure, as the subsystem's own classes do. Without the subsystem
// (none handed in), or for what it does not offer, the production commands stay disabled.
#pragma once

#include "db/site/ScaleDef.h"
#include "platform/Messages.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace varnel {

class CMasterScale;
class CVrn3Doc;

// The totals a load reads, in the order a load and delete reads them.
enum class ProdLoad { Plu, Hourly, OperatorOverrides, Operator, Rewrap, NextDay, Batch };
inline constexpr std::array<ProdLoad, 7> kProdLoadOrder = {ProdLoad::Plu,      ProdLoad::Hourly, ProdLoad::OperatorOverrides,
                                                           ProdLoad::Operator, ProdLoad::Rewrap, ProdLoad::NextDay,
                                                           ProdLoad::Batch};

// The totals "Adjust Production Data" edits.
enum class ProdAdjust { Plu, NextDay, Rewrap, Batch };

// Why the scales are told to delete their totals: after a load, only the scales that delivered
// totals and take a clear request hear it; asked by the user, every scale chosen.
enum class ProdClear { AfterLoad, AskedByUser };

// The dates and store "Meat Cut Test" was confirmed with.
struct MeatCutTestRange {
    double from = 0;  // OLE dates
    double to = 0;
    std::uint32_t store = 0;
};

class IProductionServices {
public:
    virtual ~IProductionServices() = default;

    // The scales of the department (none: of every link) to read; none when the user cancelled.
    virtual std::optional<ScaleDefs> ChooseScales(CVrn3Doc& document, const CMasterScale* department) = 0;
    // Reads one kind of totals of the scales into the document's open production database.
    virtual MessageId Load(CVrn3Doc& document, ProdLoad what, const ScaleDefs& scales) = 0;
    // Asks the scales to delete their production totals.
    virtual MessageId ClearScaleTotals(CVrn3Doc& document, const ScaleDefs& scales, ProdClear why) = 0;
    // Loads and deletes the meat test buy and sell data of the scales; with an export directory the
    // tests that arrived are written into it as the meat cut test report's two files, a file that
    // cannot be written (61216) or that left a test out (61333) failing a load that went well.
    virtual MessageId LoadMeatTestData(CVrn3Doc& document, const std::string& exportDirectory) = 0;

    // With the production database open: whether the meat test table holds a record; "Meat Cut Test"
    // (none when cancelled); the report made for the range, false when it had nothing to show.
    virtual bool HasMeatTestData(CVrn3Doc& document) = 0;
    virtual std::optional<MeatCutTestRange> RunMeatCutTestDialog(CVrn3Doc& document) = 0;
    virtual bool OpenMeatCutTestReport(CVrn3Doc& document, const MeatCutTestRange& range) = 0;
    // "Adjust Production Data" on the totals, with the production database open.
    virtual void RunAdjustProdData(CVrn3Doc& document, ProdAdjust totals) = 0;

    // Whether the meat test and the adjust dialog are there: their commands stay disabled otherwise.
    virtual bool OffersMeatTest() const = 0;
    virtual bool OffersAdjustment() const = 0;
};

}  // namespace varnel
