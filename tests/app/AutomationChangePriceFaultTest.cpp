// The automation ChangePrice through the fault loop on a ".pld" and an ".mdb" database: PLU 3's new
// price is stored whole or not at all, the scale, the event log and the POS update file hear of it only
// when it was stored, and a refusal answers FALSE with the "not stored" code.
#include "DocumentFaultLoop.h"

namespace varnel::test {
namespace {

using AutomationChangePriceFaultTest = DocumentFaultLoop;

TEST_P(AutomationChangePriceFaultTest, ThePriceIsStoredWholeOrNotAtAllAndAnsweredAsItWasStored)
{
    const auto changePrice = [this](FaultRun& outcome) {
        const bool done = automation.ChangePrice(3, 777, 0);
        if (!done) outcome.told = {static_cast<MessageId>(automation.GetErrorCode())};
        outcome.lastText = automation.GetErrorMessage();
        return done;
    };
    ExpectEveryFaultToldAsKept(
        Before(), [&](std::uint64_t call, bool persistent) { return Run(call, persistent, changePrice); },
        kMsgInvalidParameter);
}

INSTANTIATE_TEST_SUITE_P(Store, AutomationChangePriceFaultTest, ::testing::ValuesIn(kEveryStoreKind),
                         ::testing::PrintToStringParamName());

}  // namespace
}  // namespace varnel::test
