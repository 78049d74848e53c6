// The production subsystem as a list of what it was asked, for the scheduler's and automation's
// production load.
#pragma once

#include "app/ProductionServices.h"
#include "app/Vrn3Doc.h"

#include <optional>
#include <string>
#include <vector>

namespace varnel::test {

// Each call of the production interface is appended to `calls` as a short text, so tests can check
// the order of loads and clears. Load and ClearScaleTotals answer with the failure values a test
// sets.
class RecordingProduction final : public IProductionServices {
public:
    std::optional<ScaleDefs> ChooseScales(CVrn3Doc&, const CMasterScale*) override { return ScaleDefs{}; }
    MessageId Load(CVrn3Doc& document, ProdLoad what, const ScaleDefs&) override
    {
        // The entry holds the load kind as an integer and whether the document's production
        // database was open at that moment.
        calls.push_back("load " + std::to_string(static_cast<int>(what)) +
                        (document.GetProdDatabase().IsOpen() ? " open" : " closed"));
        // Only the load kind equal to `failing` returns `failure`; with `failing` empty, every
        // load returns 0.
        return what == failing ? failure : 0;
    }
    MessageId ClearScaleTotals(CVrn3Doc&, const ScaleDefs&, ProdClear why) override
    {
        calls.push_back(why == ProdClear::AfterLoad ? "clear after load" : "clear asked");
        // Every clear, after a load or when asked for, returns `clearFailure`.
        return clearFailure;
    }
    MessageId LoadMeatTestData(CVrn3Doc&, const std::string& folder) override
    {
        calls.push_back("meat " + folder);
        return 0;
    }
    bool HasMeatTestData(CVrn3Doc&) override { return false; }
    std::optional<MeatCutTestRange> RunMeatCutTestDialog(CVrn3Doc&) override { return std::nullopt; }
    bool OpenMeatCutTestReport(CVrn3Doc&, const MeatCutTestRange&) override { return false; }
    void RunAdjustProdData(CVrn3Doc&, ProdAdjust) override {}
    bool OffersMeatTest() const override { return true; }
    bool OffersAdjustment() const override { return false; }

    std::vector<std::string> calls;
    std::optional<ProdLoad> failing;
    MessageId failure = 0;
    MessageId clearFailure = 0;  // what the scales' delete of their totals answers
};

}  // namespace varnel::test
