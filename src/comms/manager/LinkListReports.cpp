// What the link manager writes of its links: the setup report, the event-log lines of off-line scales,
// link status and results, the compare report, and the PLU lines of jobs not delivered.
#include "comms/manager/IdEnqLinkList.h"

#include "platform/TextFormat.h"
#include "settings/AppEventLog.h"

#include <algorithm>

namespace varnel {
namespace {

constexpr MessageId kMsgScaleOffline = 20598;  // "Scale [%s] offline"
constexpr MessageId kMsgCompareFileNotWritten = 91101;

}  // namespace

void CIdEnqLinkList::WriteSetupReport(std::string& out, const CGeneralSetup& setup) const
{
    // With no links not even the heading is written; otherwise the heading, each link's dump, then
    // two blank CRLF lines.
    if (m_links.empty()) return;
    out += "Scale Comms Setup:\r\n";
    for (const auto& link : m_links) link->WriteSetupDump(out, setup);
    out += "\r\n\r\n";
}

void CIdEnqLinkList::LogOfflineScales(const ScaleDefs* scales)
{
    // Jobs are reset first. Then one event is written per enabled, selected scale that is not
    // online, on an enabled, selected link.
    for (const auto& link : m_links) link->ResetJob();
    const IEventLog& events = Roles().log;
    for (const auto& link : m_links) {
        if (!link->m_enabled || !link->IsLinkSelected(scales)) continue;
        for (const auto& scale : link->m_scales)
            if (scale->m_enabled && link->IsScaleSelected(*scale, scales) && !scale->IsOnline())
                events.WriteEvent(EventGeneral, FormatMessage(kMsgScaleOffline, scale->m_name.c_str()));
    }
}

void CIdEnqLinkList::LogLinkStatus(const CAppEventLog& log) const
{
    log.StartScaleStatusLog();
    int offline = 0;
    int disabled = 0;
    // Every link logs its own status, disabled ones too. A disabled link counts only as disabled,
    // and an enabled one as offline only when none of its scales is online: three links, one
    // disabled and one with every scale offline, give totals 3, 1, 1.
    for (const auto& link : m_links) {
        link->LogScaleStatus(log);
        if (!link->m_enabled)
            ++disabled;
        else if (!link->IsAnyScaleOnline())
            ++offline;
    }
    log.LogScaleStatusTotals(static_cast<int>(m_links.size()), offline, disabled);
}

void CIdEnqLinkList::LogUnsentPlus(const CAppEventLog& log)
{
    for (const auto& link : m_links) link->LogUnsentPlus(log);
}

void CIdEnqLinkList::LogCommsResults(const IEventLog& log) const
{
    // Only enabled links log their results, as in the two writes below.
    for (const auto& link : m_links)
        if (link->m_enabled) link->LogCommsResults(log);
}

void CIdEnqLinkList::WriteCommsLog(std::string& out, std::string_view a, std::string_view b, std::uint32_t value,
                                   std::uint32_t count) const
{
    for (const auto& link : m_links)
        if (link->m_enabled) link->WriteCommsLog(out, a, b, value, count);
}

void CIdEnqLinkList::WritePluLogLines(const CAppEventLog& log, std::string& out, const PluLogImport& import) const
{
    for (const auto& link : m_links)
        if (link->m_enabled) link->WritePluLogLines(log, out, import);
}

void CIdEnqLinkList::WriteCompareResultFiles(const ScaleDefs* scales, const CGeneralSetup& setup,
                                             std::string_view directory)
{
    // Any nonzero setting titles each result "link - scale"; otherwise the link name alone is the
    // title.
    const bool severalScalesPerLink = setup.m_daisyChainedComms != 0;
    for (const auto& link : m_links) {
        if (!link->m_enabled) continue;
        for (const auto& scale : link->m_scales) {
            // On enabled links, unselected scales have their compare lists cleared; scales of
            // disabled links are left untouched.
            if (!link->IsScaleSelected(*scale, scales)) {
                scale->ClearCompareLists();
                continue;
            }
            const std::string title = severalScalesPerLink
                                          ? FormatText("%s - %s", link->m_name.c_str(), scale->m_name.c_str())
                                          : link->m_name;
            scale->StartCompareResults(title, directory, m_fs, m_clock);
        }
    }
}

std::vector<const CLinkScale*> CIdEnqLinkList::ComparedScales(const ScaleDefs* scales) const
{
    std::vector<const CLinkScale*> compared;
    // The link's enabled flag is not checked here: only the scale's own flag, whether it is
    // online, and whether it is selected.
    for (const auto& link : m_links)
        for (const auto& scale : link->m_scales)
            if (scale->m_enabled && scale->IsOnline() && link->IsScaleSelected(*scale, scales))
                compared.push_back(scale.get());
    return compared;
}

void CIdEnqLinkList::WriteCompareReport(const ScaleDefs* scales, std::string_view directory,
                                        const CAppEventLog& log) const
{
    // With no links, not even the heading is written.
    if (m_links.empty()) return;
    log.WriteEvent(EventGeneral, "Scale vs. Database Compare Results");
    log.WriteEvent(EventContinuation, "Scale                : Not in DB  Not on Scale  Different");
    const std::vector<const CLinkScale*> compared = ComparedScales(scales);
    // Sizes are cast to int to match %d, and each count takes a 9-wide column under the heading.
    for (const CLinkScale* scale : compared)
        log.WriteEvent(EventContinuation,
                       FormatText("%-20s : %9d     %9d  %9d", scale->m_name.c_str(),
                                  static_cast<int>(scale->m_notInDatabase.size()),
                                  static_cast<int>(scale->m_notOnScale.size()),
                                  static_cast<int>(scale->m_different.size())));
    // A file the compare could not write whole is an earlier compare's, or part of this one's.
    for (const CLinkScale* scale : compared) {
        // Scales without differences add nothing. Otherwise the result file is appended when there
        // is no failure text, or else a line with the scale name and the failure.
        if (!scale->HasCompareDifferences()) continue;
        if (scale->GetCompareFileFailure().empty())
            log.AppendFile(scale->GetCompareResultFileName(directory));
        else
            log.WriteEvent(EventContinuation, FormatMessage(kMsgCompareFileNotWritten, scale->m_name.c_str(),
                                                            scale->GetCompareFileFailure().c_str()));
    }
}

bool CIdEnqLinkList::ReportCompareResults(const ScaleDefs* scales, std::string_view directory,
                                          const CAppEventLog& log) const
{
    WriteCompareReport(scales, directory, log);
    // The compared set is built again after the report. The result is true when any compared scale
    // has differences, whether or not its file was written.
    return std::ranges::any_of(ComparedScales(scales),
                               [](const CLinkScale* scale) { return scale->HasCompareDifferences(); });
}

}  // namespace varnel
