// The document's production commands, Qt-free, over the production subsystem (ProductionServices.h):
//
//   LoadAndDeleteProduction      "Load and Delete &Production Data from Scales": the current department
//   LoadAndDeleteAllDepartments  "... (All Depts)": each department in list order, with its own scales
//                                and the production database beside its own database file
//       choose scales (cancel: 61225) -> the scales-on-line check (ProdScalesCheck.h; a cancel ends
//       quietly) -> open the production database (61216) -> the seven loads in order -> the clear
//       request -> close; the result shown unless 0 or 61335
//   DeleteScaleProduction        "&Delete Production Data on Scales" after 61457
//   DeletePcProduction           "D&elete Production Totals on PC" and the options' "Clear Totals...":
//                                after 61356 (90405 without asking before the first load, or 61295)
//   LoadMeatTest                 "Load and Delete Meat Test from Scales"
//   RunMeatCutTest               "Meat Cut Test Report" (90405 or 61295, 61296)
//   AdjustProduction             the four "Adjust ... Production Data" commands (90405 or 61295)
//
// A load that ran ends with what it brought on the status line (90406): the totals records that
// arrived and the scales that answered it (a scale that had no totals among them; one that did not
// answer or failed not), over every department for "(All Depts)".
//
// The scales are told to delete their totals only when every load read them or found its link
// closed (0 or 61326), and only when the general setup does not keep them ("Do not delete production
// totals after loading"): a scale never drops totals the PC did not get. The production database is
// closed again on every path, a thrown failure included.
#pragma once

#include "app/ProductionServices.h"

#include <functional>
#include <string>
#include <vector>

namespace varnel {

class CIdEnqLinkList;

inline constexpr MessageId kMsgAskClearScaleProduction = 61457;
inline constexpr MessageId kMsgAskClearPcProduction = 61356;
inline constexpr MessageId kMsgNoProductionLoaded = 90405;
inline constexpr MessageId kMsgProductionLoaded = 90406;

// Whether a load leaves the totals on the scales: the general setup's "Do not delete production totals
// after loading". Every load asks the scales to delete their totals only when it does not.
bool KeepsTotalsOnScales();

// The Comms menu's production load as the menu shows it now, without its shortcut mark.
std::string LoadProductionCommandText();

// After the production database did not open for a report or a command over the totals: says why and
// returns the message shown. Where no production file was ever made, nothing has been loaded yet, and
// 90405 names the command that loads it; a file that is there but does not open is 61295.
MessageId ShowProdOpenFailure(const CVrn3Doc& document);

// Whether the department's scales may be read now (CheckProdScalesOnline); none lets every load go on.
using ProdScalesOnline = std::function<bool(const CMasterScale* department)>;

// Each returns the result it showed (0 when none); 61225 after a cancel.
MessageId LoadAndDeleteProduction(CVrn3Doc& document, IProductionServices& services, const CMasterScale* department,
                                  const ProdScalesOnline& scalesOnline = {});
MessageId LoadAndDeleteAllDepartments(CVrn3Doc& document, IProductionServices& services,
                                      const std::vector<const CMasterScale*>& departments,
                                      const ProdScalesOnline& scalesOnline = {});
MessageId DeleteScaleProduction(CVrn3Doc& document, IProductionServices& services, const CMasterScale* department,
                                const CIdEnqLinkList& links);
MessageId DeletePcProduction(CVrn3Doc& document);
MessageId LoadMeatTest(CVrn3Doc& document, IProductionServices& services);
MessageId RunMeatCutTest(CVrn3Doc& document, IProductionServices& services);
MessageId AdjustProduction(CVrn3Doc& document, IProductionServices& services, ProdAdjust totals);

}  // namespace varnel
