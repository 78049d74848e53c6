// The price files of the "HPLU" system: "PLU,price" lines, the price with two decimals and '.'.
#include "app/AppMessages.h"
#include "db/store/StoreFailure.h"
#include "tools/TextImpFSAuck.h"

#include "db/plu/PluDefTb.h"
#include "db/plu/PriceChangeLog.h"
#include "db/site/GeneralSetup.h"
#include "db/site/MainFrame.h"
#include "db/site/SiteSettings.h"
#include "db/text/PriceText.h"
#include "tools/FieldCutters.h"
#include "tools/HostColumns.h"
#include "tools/HostImportRun.h"

#include <vector>

namespace varnel {
namespace {

constexpr unsigned kPriceDecimals = 2;
constexpr int kOwnZone = -1;

struct PriceLine {
    std::uint32_t plu = 0;
    std::int32_t price = 0;
};

// Needs at least two fields, the PLU number and the price; fields after the second are ignored,
// and an empty PLU field fails even where ReadHostNumber would accept it. Any failure returns
// nullopt, which the import loop turns into kMsgUnrecognizedFormat.
std::optional<PriceLine> ReadPriceLine(std::string_view line, const CharRule& chars)
{
    std::vector<std::string_view> fields;
    if (!SplitFields(line, fields, true, chars) || fields.size() < 2) return std::nullopt;
    const std::optional<long long> plu = ReadHostNumber(fields[0]);
    PriceLine read;
    if (!plu || fields[0].empty() || !ParsePrice(fields[1], kPriceDecimals, '.', read.price)) return std::nullopt;
    read.plu = static_cast<std::uint32_t>(*plu);
    return read;
}

// The site's settings with the POS update file output off: the host's own prices are not written back
// to the host as changes while they are taken in; the user's setting stands again after each change.
SiteSettingsPtr WithoutPosUpdateOutput(const IMainFrame& frame)
{
    CGeneralSetup setup = frame.GetGeneralSetup();
    setup.m_posUpdateFileOutput = 0;
    return MakeSiteSettings(frame, setup);
}

// A PLU that does not exist, or whose value already equals the new price, changes nothing and
// returns 0. The RRP target rewrites CostPrice in place, while the unit price goes through
// ChangePrice and is then logged and queued.
MessageId ApplyPrice(HostImportRun& run, const PriceLine& line, CTextImpFSAuck::PriceTarget target,
                     const SiteSettingsPtr& hostImportSettings)
{
    CPluDefTb& plus = run.Plus();
    auto* row = dynamic_cast<CPluDefRec*>(plus.GetRecord(line.plu));
    if (row == nullptr) return 0;
    if (target == CTextImpFSAuck::PriceTarget::Rrp) {
        if (row->Get(PluCol::CostPrice) == line.price) return 0;
        return run.RewritePlu(*row, [&line](CPluDefRec& rewritten) { rewritten.Set(PluCol::CostPrice, line.price); })
                   ? 0
                   : kMsgDatabaseError;
    }
    if (row->Get(PluCol::UnitPrice) == line.price) return 0;
    // The row as it was, copied before ChangePrice alters it, so that the log records the old
    // price.
    const CPluDefRec before = *row;
    bool changed = false;
    {
        // The scope lasts only for ChangePrice, so the user's settings apply again before the log
        // entry and the queue.
        const SiteSettingsScope held(hostImportSettings);
        changed = plus.ChangePrice(line.plu, line.price, kOwnZone, false, false);
    }
    if (!changed) return kMsgDatabaseError;
    LogPriceChange(plus, kMsgPriceChange, before, line.price, 0, run.Setup().GetLocalPriceZone(), true);
    run.QueuePriceChange(line.plu);
    return 0;
}

}  // namespace

MessageId CTextImpFSAuck::ImportPriceFile(CVrn3Doc& document, const std::string& path, PriceTarget target,
                                          bool showErrors)
{
    m_fileType = 2;
    HostImportRun run(document, m_sendTo);
    MessageId result = run.Open(path);
    // Built once for the whole run, not once per line.
    const SiteSettingsPtr hostImportSettings = WithoutPosUpdateOutput(run.Frame());
    // The loop stops at the first line whose result is not 0; the lines before it have already
    // been applied.
    while (result == 0) {
        const std::optional<std::string_view> line = run.ReadLine();
        if (!line) {
            result = run.EndOfLines();
            break;
        }
        const std::optional<PriceLine> read = ReadPriceLine(*line, run.Text().chars);
        result = read ? ApplyPrice(run, *read, target, hostImportSettings) : kMsgUnrecognizedFormat;
    }
    // Finish runs even when Open failed, so every way out of the run passes through it.
    result = run.Finish(result, showErrors);
    m_hostFailureText = result != 0 ? run.GetFailureText() : std::string();
    return result;
}

}  // namespace varnel
