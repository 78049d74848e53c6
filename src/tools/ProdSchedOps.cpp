// The operations that read the scales' production: the totals and the meat cut tests.
#include "app/AppMessages.h"
#include "app/MainFrame.h"
#include "app/ProductionCommands.h"
#include "app/ProductionServices.h"
#include "app/Vrn3Doc.h"
#include "comms/dialogs/LinkMessages.h"
#include "platform/UserPrompt.h"
#include "reports/ReportMessages.h"
#include "tools/ArchiveExchange.h"
#include "tools/SchedOpSite.h"
#include "tools/SchedOps.h"

#include <array>

namespace varnel {

VARNEL_IMPLEMENT_SERIAL(CLoadProd, 1)
VARNEL_IMPLEMENT_SERIAL(CLoadBuyTestOp, 1)

namespace {

constexpr std::uint16_t kBuyTestVersion = 100;
// The totals an unattended load reads, in order; operator overrides and batch totals are left to the
// menu's load.
constexpr std::array<ProdLoad, 5> kUnattendedLoads = {ProdLoad::Plu, ProdLoad::Hourly, ProdLoad::Operator,
                                                     ProdLoad::Rewrap, ProdLoad::NextDay};

}  // namespace

MessageId CLoadProd::Execute(CVrn3Doc& document)
{
    SchedOpSite* site = GetSchedOpSite();
    if (site == nullptr || site->production == nullptr) return kNotRun;
    // Whoever started the links (a schedule, automation, the user), they must run to be read.
    if (!site->frame.IsOnlineCommsActive() || !site->frame.GetRun().linksStarted) return kMsgLinkNotOpened;
    if (!document.OpenProdDatabase(ProdFileMissing::CreateEmpty)) return kMsgProdFileError;
    IProductionServices& production = *site->production;
    const ScaleDefs scales = production.ChooseScales(document, nullptr).value_or(ScaleDefs{});
    MessageId result = 0;
    for (const ProdLoad load : kUnattendedLoads)
        if ((result = production.Load(document, load, scales)) != 0) break;
    // Totals left on a scale whose delete did not reach it are loaded again by the next run: the
    // caller hears of it, though the totals read are stored. A setup that keeps the totals on the
    // scales keeps them there, as the menu's load does.
    if (result == 0 && !KeepsTotalsOnScales())
        result = production.ClearScaleTotals(document, scales, ProdClear::AfterLoad);
    (void)document.CloseProdDatabase();
    return result;
}

void CLoadBuyTestOp::Serialize(CArchive& ar)
{
    std::uint16_t version = kBuyTestVersion;
    Exchange(ar, version);
    Exchange(ar, m_folder);
}

bool CLoadBuyTestOp::Edit()
{
    FileRequest request;
    request.kind = FileRequest::Kind::Open;
    request.title = kName;
    request.fileName = "MeatCutBuyItem.txt";
    request.filter = "text file (*.txt)|*.txt|All files (*.*) |*.*||";
    request.initialDirectory = m_folder;
    const std::optional<std::string> chosen = AskFileName(request);
    if (!chosen) return false;
    const std::size_t separator = chosen->find_last_of('/');
    m_folder = separator == std::string::npos ? std::string() : chosen->substr(0, separator + 1);
    return true;
}

MessageId CLoadBuyTestOp::Execute(CVrn3Doc& document)
{
    SchedOpSite* site = GetSchedOpSite();
    if (site == nullptr || site->production == nullptr) return kNotRun;
    return site->production->LoadMeatTestData(document, m_folder);
}

std::string CLoadBuyTestOp::GetDescription() const { return std::string(GetMessageText(kMsgMeatCutTest)); }

}  // namespace varnel
