// The production commands.
#include "app/ui/ProductionCommandWindows.h"

#include "app/CommsCommands.h"
#include "app/MainFrame.h"
#include "app/MenuCommands.h"
#include "app/ProdScalesCheck.h"
#include "app/ProductionCommands.h"
#include "app/Vrn3Doc.h"
#include "app/ui/CommandTable.h"
#include "app/ui/MainFrameWindow.h"
#include "app/ui/RecordPickers.h"
#include "settings/UserSetupList.h"

#include <array>
#include <utility>

namespace varnel {

// Registers every production command with a run action and a state rule. A null `production`
// leaves every command disabled except "Delete Production Totals on PC", and turns each `run`
// action into a no-op. The lambdas hold `frame`, `document` and `window` by reference, so these
// must outlive the command table's entries.
void RegisterProductionCommands(CMainFrame& frame, MainFrameWindow& window, CVrn3Doc& document,
                                IProductionServices* production)
{
    CommandTable& commands = window.Commands();
    // Enabled only when a production service exists and the document can use online comms; the
    // second field is left empty.
    const auto online = [&document, production] {
        return CommandState{production != nullptr && document.CanUseOnlineComms(), std::nullopt};
    };
    // When `production` is null, `online()` is already false and `&&` stops before `production->`
    // is reached, so there is no null dereference.
    const auto meatOnline = [online, production] {
        CommandState state = online();
        state.enabled = state.enabled && production->OffersMeatTest();
        return state;
    };
    // Unlike `meatOnline`, this needs no online comms, so the report can run off line.
    const auto meatAvailable = [production] {
        return CommandState{production != nullptr && production->OffersMeatTest(), std::nullopt};
    };
    const auto adjustAvailable = [production] {
        return CommandState{production != nullptr && production->OffersAdjustment(), std::nullopt};
    };
    // A fresh site is built on each check. When a scale is not ready, `continueInCommCenter` opens
    // the Communication Center with a record picker, passing the department being waited for.
    const ProdScalesOnline scalesOnline = [&frame, &document, &window](const CMasterScale* department) {
        ProdScalesCheckSite site;
        site.links = &frame.Links();
        site.comms.document = &document;
        site.comms.market = frame.GetGeneralSetup().m_market;
        site.continueInCommCenter = [&frame, &document, &window](const CMasterScale* waitingFor) {
            return OpenCommCenter(frame, document, waitingFor, MakeCommCenterPicker(frame, document, &window));
        };
        return CheckProdScalesOnline(site, department);
    };
    // Wraps a command that takes `IProductionServices&` into a no-argument action. The action does
    // nothing without a service and discards the command's result.
    const auto run = [production](auto command) {
        return [production, command] {
            if (production != nullptr) (void)command(*production);
        };
    };

    commands.Register(Commands::kLoadProduction, kLoadProductionLabel,
                      run([&frame, &document, scalesOnline](IProductionServices& services) {
                          // The current department is read when the command runs, not when it is
                          // registered.
                          return LoadAndDeleteProduction(document, services, frame.Departments().GetCurrent(),
                                                         scalesOnline);
                      }),
                      online);
    commands.Register(Commands::kLoadProductionAllDepts, "Load and Delete Pr&oduction Data from Scales (All Depts)",
                      run([&frame, &document, scalesOnline](IProductionServices& services) {
                          // The department list is gathered anew on each run, in the order
                          // `GetDepartments` holds them, as pointers into the frame's own entries.
                          std::vector<const CMasterScale*> departments;
                          for (const auto& department : frame.Departments().GetDepartments())
                              departments.push_back(department.get());
                          return LoadAndDeleteAllDepartments(document, services, departments, scalesOnline);
                      }),
                      online);
    commands.Register(Commands::kDeleteScaleProduction, "&Delete Production Data on Scales",
                      run([&frame, &document](IProductionServices& services) {
                          return DeleteScaleProduction(document, services, frame.Departments().GetCurrent(),
                                                       frame.Links());
                      }),
                      online);
    // `DeletePcProduction` does not use the production service, so only online comms gate it.
    commands.Register(
        Commands::kDeletePcProduction, "D&elete Production Totals on PC", [&document] { (void)DeletePcProduction(document); },
        [&document] { return CommandState{document.CanUseOnlineComms(), std::nullopt}; });
    commands.Register(Commands::kLoadMeatTest, "Load and Delete Meat Test from Scales",
                      run([&document](IProductionServices& services) { return LoadMeatTest(document, services); }),
                      meatOnline);
    commands.Register(Commands::kMeatCutTestReport, "Meat Cut Test Report",
                      run([&document](IProductionServices& services) { return RunMeatCutTest(document, services); }),
                      meatAvailable);

    // `kAdjusts` and `kAdjustTexts` are paired by index. A new adjustment needs an entry in both
    // arrays, in the same position.
    constexpr std::array<std::pair<std::uint32_t, ProdAdjust>, 4> kAdjusts = {{
        {Commands::kAdjustPluProduction, ProdAdjust::Plu},
        {Commands::kAdjustRewrapProduction, ProdAdjust::Rewrap},
        {Commands::kAdjustNextDayProduction, ProdAdjust::NextDay},
        {Commands::kAdjustBatchProduction, ProdAdjust::Batch},
    }};
    constexpr std::array<const char*, 4> kAdjustTexts = {"&Adjust PLU Production Data", "Adjust &Rewrap Production Data",
                                                         "Adjust &Next Day Production Data",
                                                         "Adjust &Batch Production Data"};
    for (std::size_t i = 0; i < kAdjusts.size(); ++i) {
        const auto [command, totals] = kAdjusts[i];
        // A structured binding cannot be captured directly before C++20, so `totals` is copied in
        // by init-capture.
        commands.Register(command, kAdjustTexts[i], run([&document, totals = totals](IProductionServices& services) {
                              return AdjustProduction(document, services, totals);
                          }),
                          adjustAvailable);
    }
}

}  // namespace varnel
