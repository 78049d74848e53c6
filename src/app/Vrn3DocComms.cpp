// Sending to and receiving from the scales through the document.
#include "app/AppMessages.h"
#include "app/Vrn3Doc.h"

#include "comms/center/ScaleCommsForm.h"
#include "app/DateTimeRecord.h"
#include "comms/manager/IdEnqLinkList.h"
#include "comms/idenq/LinkScale.h"
#include "comms/idenq/ScaleFamily.h"
#include "db/site/MainFrame.h"
#include "db/plu/PluDefRec.h"
#include "db/plu/PluDefTb.h"
#include "db/plu/PosUpdateRequests.h"
#include "platform/LocalTime.h"
#include "platform/Messages.h"
#include "settings/AppEventLog.h"
#include "settings/MasterScale.h"

#include <chrono>
#include <optional>

namespace varnel {
namespace {

// Kinds from kFirstTextKind to kLastTextKind, both included, map one to one onto tables counted up
// from kFirstTextTable: 14 kinds, so tables 70 to 83.
constexpr std::uint16_t kFirstTextKind = 22;
constexpr std::uint16_t kLastTextKind = 35;
constexpr std::uint16_t kFirstTextTable = 70;

// A scale's clock is set to the time its record should arrive by.
constexpr std::chrono::seconds kClockLead{30};

// The production table that received totals of a data kind go into; none for the other kinds.
std::optional<std::uint16_t> ProdTableOfKind(std::uint16_t dataKind)
{
    // StoreReceivedRecord tries this mapping before TableOfReceivedKind, so a kind listed here
    // always goes to production totals. NoteScaleAnswered counts an answer only for these kinds.
    switch (dataKind) {
    case 14: return 1;  // PLU totals
    case 15: return 5;  // next day
    case 16: return 4;  // rewrap
    case 17: return 2;  // hourly
    case 18: return 3;  // operator
    case 19: return 6;  // operator overrides
    case 39: return 7;
    case 41: return 8;
    case 42: return 9;
    default: return std::nullopt;
    }
}

// The table of the PLU database that received records of a data kind go into; none for the other kinds.
// The Australian/New Zealand nutrition layout puts nutrition elsewhere.
std::optional<std::uint16_t> TableOfReceivedKind(std::uint16_t dataKind, bool ausNzLayout)
{
    // Text kinds are tested before the switch. For example, kind 25 goes to table 70 + 25 - 22 =
    // 73.
    if (dataKind >= kFirstTextKind && dataKind <= kLastTextKind)
        return static_cast<std::uint16_t>(kFirstTextTable + dataKind - kFirstTextKind);
    switch (dataKind) {
    case 0: return 2;
    case 1: return 7;
    case 2: return 4;
    // With the Australian/New Zealand layout, kinds 3 and 4 land in tables 8 and 9, the same
    // tables that kinds 5 and 11 use. Without that layout they go to 29 and 30.
    case 3: return ausNzLayout ? 8 : 29;
    case 4: return ausNzLayout ? 9 : 30;
    case 5: return 8;
    case 11: return 9;
    case 12: return 3;
    case 20: return 10;
    case 21: return 37;
    case 38: return 53;
    default: return std::nullopt;
    }
}

// The kinds kept in the frame's lists.
bool IsListKind(std::uint16_t dataKind)
{
    // This is consulted only after both table mappings found nothing. These kinds go to the host's
    // StoreListRecord instead of a table.
    return dataKind == 6 || dataKind == 13 || dataKind == 36 || dataKind == 37 || dataKind == 40;
}

}  // namespace

// Any non-zero m_onlineComms in the current general setup counts as on.
bool CVrn3Doc::IsOnlineCommsOn() const { return CurrentGeneralSetup().m_onlineComms != 0; }

bool CVrn3Doc::CanUseOnlineComms() const
{
    // Batch mode blocks all scale traffic, and so does the setup switch. Past those checks, at
    // least one enabled scale must lie in the current department's selection, because the null
    // argument makes SelectScales fall back to the current department.
    if (m_pluDatabase.IsBatchMode() || !IsOnlineCommsOn()) return false;
    const auto scales = SelectScales(nullptr);
    return m_host.GetLinks().AnyScaleEnabled(Selection(scales));
}

std::optional<ScaleDefs> CVrn3Doc::SelectScales(const CMasterScale* department) const
{
    // A null department means the host's current one. With no current department either, the
    // result is empty rather than an empty list.
    if (!department) department = m_host.GetCurrentDepartment();
    if (!department) return std::nullopt;
    return department->GetScaleDefs();
}

// The first argument is ignored. Outside unattended running, the requests are queued for the links
// and true is returned. Unattended, the send dialog runs now, and success means it returned status
// 0.
bool CVrn3Doc::SendData(std::uint32_t, bool showResult, const SendRequests& requests, const CMasterScale* department)
{
    const auto scales = SelectScales(department);
    if (!IsUnattended()) return QueueSendData(showResult, requests, Selection(scales));
    return RunSendDialog(showResult, requests, Selection(scales)) == 0;
}

// This runs the dialog whatever the running mode, and hands back its status instead of a flag.
MessageId CVrn3Doc::SendDataNow(std::uint32_t, bool showResult, const SendRequests& requests,
                                const CMasterScale* department)
{
    const auto scales = SelectScales(department);
    return RunSendDialog(showResult, requests, Selection(scales));
}

bool CVrn3Doc::SendDataToScale(std::uint32_t, bool showResult, const SendRequests& requests,
                               const CLinkScaleSettings& scale)
{
    // A scale number that no link knows gives false before anything is queued or sent.
    const CIdEnqLink* link = m_host.GetLinks().FindLinkOfScale(scale.m_scaleNo);
    if (!link) return false;
    // The one-scale selection is built from the owning link's id, so only that scale is addressed.
    const ScaleDefs one{CScaleDef(link->m_linkId, scale.m_scaleNo)};
    if (!IsUnattended()) return QueueSendData(showResult, requests, &one);
    return RunSendDialog(showResult, requests, &one) == 0;
}

bool CVrn3Doc::QueueSendData(bool, const SendRequests& requests, const ScaleDefs* scales)
{
    // This returns true, not false, when online comms cannot be used, so callers see no failure.
    // QueueSend's own result is dropped as well.
    if (!CanUseOnlineComms()) return true;
    // Send records are refreshed from the requests before the links take them.
    m_pluDatabase.RefreshSendRecords(requests);
    (void)m_host.GetLinks().QueueSend(scales, requests);
    return true;
}

MessageId CVrn3Doc::RunSendDialog(bool showErrors, const SendRequests& requests, const ScaleDefs* scales)
{
    // The result text is cleared first, so a caller reading it after an early return sees nothing
    // from an earlier run.
    m_commsResultText.clear();
    // Only the unattended case with the setup switch off reports kMsgCommsOffline. Batch mode, no
    // enabled scale, or interactive use all yield 0.
    if (!CanUseOnlineComms()) {
        // Unattended, a send that cannot go out is a failure, never a success with nothing sent.
        return IsUnattended() && !IsOnlineCommsOn() ? kMsgCommsOffline : 0;
    }
    m_pluDatabase.RefreshSendRecords(requests);
    return RunScaleComms({ScaleCommsForm::Mode::Send, scales, &requests, kNoDataKind, showErrors});
}

// This gathers what the comms form needs from the document, then leaves the run to the free
// RunScaleComms. It hands that function pointers to m_commsErrorText and m_commsResultText.
MessageId CVrn3Doc::RunScaleComms(const ScaleCommsForm::Request& request)
{
    ScaleCommsForm::Site site;
    site.document = this;
    site.market = CurrentGeneralSetup().m_market;
    site.clock = &m_clock;
    site.fs = &m_fs;
    site.scaleDataDirectory = m_host.GetLinkRoles().site.GetScaleDataDirectory();
    return varnel::RunScaleComms(m_host.GetLinks(), request, site, &m_commsErrorText, &m_commsResultText);
}

bool CVrn3Doc::DoSendUnsentData(bool showErrors, const CMasterScale* department)
{
    // Nothing to send counts as success. The result is true both when comms cannot be used and
    // when no selected link has data waiting; only a real run can fail.
    if (!CanUseOnlineComms()) return true;
    const auto scales = SelectScales(department);
    if (!m_host.GetLinks().IsDataWaiting(Selection(scales))) return true;
    return RunScaleComms({ScaleCommsForm::Mode::SendUnsent, Selection(scales), nullptr, kNoDataKind, showErrors}) == 0;
}

bool CVrn3Doc::SendDateAndTime()
{
    // Nothing would go out: the log must not say it was sent.
    if (!CanUseOnlineComms()) return false;
    const SendRequests requests{CSendDataLog(SendDateTime, 0, 0, 0)};
    if (!SendData(kDataType, true, requests, nullptr)) return false;
    FrameEventLog().WriteEvent(EventGeneral, GetMessageText(kMsgDateTimeSent));
    return true;
}

MessageId CVrn3Doc::RequestScaleData(std::uint16_t dataKind, bool showErrors, const ScaleDefs& scales)
{
    if (!CanUseOnlineComms()) return 0;
    return RunScaleComms({ScaleCommsForm::Mode::Receive, &scales, nullptr, dataKind, showErrors});
}

bool CVrn3Doc::NextJobRecord(std::uint32_t kind, const CLinkScaleSettings& scale, IEventLog& log, KeyCursor& cursor,
                             std::uint32_t last, ScaleRecordOut& out, KeyCursor& key)
{
    // Kinds other than SendDateTime are listed by the host. The date and time kind yields a single
    // record per job.
    if (kind != SendDateTime) return m_host.NextListJobRecord(kind, scale, log, cursor, last, out, key);
    if (cursor > KeyCursor{last}) return false;
    key = cursor;
    // Example: cursor 0 and last 0 give key 0 and leave cursor at 1. The next call finds 1 > 0 and
    // returns false.
    cursor = KeyCursor{last} + 1;  // one record a job
    // On a link's worker the default family is that of the settings pinned for its pass.
    const std::uint16_t family = scale.GetScaleType(CurrentGeneralSetup().m_defaultScaleFamily);
    // The record carries the local time kClockLead ahead of now. It is built for the family
    // GetScaleType returns when given the setup's default family.
    return BuildDateTimeRecord(family, ToLocalParts(m_clock.WallNow() + kClockLead), out);
}

MessageId CVrn3Doc::UpdateScaleLog(bool showErrors)
{
    // Status 1 marks that polling never ran because online comms cannot be used, and
    // WriteScaleStatusLog relies on that value.
    if (!CanUseOnlineComms()) return 1;
    const auto scales = SelectScales(nullptr);
    return RunScaleComms({ScaleCommsForm::Mode::Poll, Selection(scales), nullptr, kNoDataKind, showErrors});
}

MessageId CVrn3Doc::WriteScaleStatusLog(const CAppEventLog& log, bool showErrors)
{
    const MessageId status = UpdateScaleLog(showErrors);
    // Link status is logged unless the poll was skipped with status 1.
    if (status != 1) m_host.GetLinks().LogLinkStatus(log);
    return status;
}

MessageId CVrn3Doc::RunCompareScales(std::uint16_t tableNo, bool showErrors, const CMasterScale* department)
{
    const auto scales = SelectScales(department);
    const ISiteRules& site = m_host.GetLinkRoles().site;
    // Compare result files are written for the selection before any scale record is received.
    m_host.GetLinks().WriteCompareResultFiles(Selection(scales), site.GetGeneralSetup(), site.GetScaleDataDirectory());
    // The scales' records are compared as each link ends its part (the "Scale Comms" dialog).
    m_receivedRecordMode = 0;
    const MessageId status = RunScaleComms(
        {ScaleCommsForm::Mode::Receive, Selection(scales), nullptr, GetDataKindOfTable(tableNo), showErrors});
    // Records received later (production loads, the Communication Center) are stored again.
    m_receivedRecordMode = 1;
    return status;
}

bool CVrn3Doc::HasCompareDifferences(const CMasterScale* department)
{
    const auto scales = SelectScales(department);
    bool differs = false;
    // Every selected, enabled, online scale is asked. The |= keeps the loop going past the first
    // difference found.
    for (const auto& link : m_host.GetLinks().GetLinks())
        for (const auto& scale : link->m_scales)
            if (scale->m_enabled && scale->IsOnline() && link->IsScaleSelected(*scale, Selection(scales)))
                differs |= scale->HasCompareDifferences();
    return differs;
}

MessageId CVrn3Doc::SynchronizeScale(bool showErrors, std::uint16_t linkNo, CLinkScale& scale)
{
    SendRequests requests;
    // Each PLU number becomes a one-key range. PLUs missing from the database get deletes, and
    // those missing from the scale or differing get record sends.
    for (const std::uint32_t plu : scale.m_notInDatabase)
        requests.emplace_back(SendKeyDeletes, CPluDefTb::kTableNo, plu, plu);
    for (const std::uint32_t plu : scale.m_notOnScale) requests.emplace_back(SendRecords, CPluDefTb::kTableNo, plu, plu);
    for (const std::uint32_t plu : scale.m_different) requests.emplace_back(SendRecords, CPluDefTb::kTableNo, plu, plu);
    // Status 1 means nothing needed sending. SynchronizeAllScales counts it as success alongside
    // 0.
    if (requests.empty()) return 1;
    const ScaleDefs one{CScaleDef(linkNo, scale.m_scaleNo)};
    return RunSendDialog(showErrors, requests, &one);
}

bool CVrn3Doc::SynchronizeAllScales(bool showErrors, const CMasterScale* department)
{
    const auto scales = SelectScales(department);
    bool allSent = true;
    for (const auto& link : m_host.GetLinks().GetLinks())
        for (const auto& scale : link->m_scales)
            if (link->IsScaleSelected(*scale, Selection(scales)) && scale->m_enabled && scale->HasCompareDifferences()) {
                const MessageId status = SynchronizeScale(showErrors, link->m_linkId, *scale);
                // Once any scale fails, allSent stays false, but the remaining scales are still
                // synchronized.
                allSent = allSent && (status == 0 || status == 1);
            }
    return allSent;
}

void CVrn3Doc::QueuePosUpdatesForSend(const SendRequests& requests)
{
    // With no PLU table the requests are dropped without a message.
    if (CPluDefTb* plus = GetPluTable()) varnel::QueuePosUpdatesForSend(*plus, requests);
}

bool CVrn3Doc::StoreInTable(std::uint16_t tableNo, CLinkScale& scale, std::span<const std::uint8_t> packet)
{
    // A table number that is not cached, or a table that is not a CDBComTb, refuses the record.
    auto* table = dynamic_cast<CDBComTb*>(GetCachedTable(tableNo));
    return table != nullptr && table->ReceiveScaleRecord(scale, packet);
}

bool CVrn3Doc::StoreProdRecord(std::uint16_t prodTableNo, CLinkScale& scale, std::span<const std::uint8_t> packet)
{
    // Totals that arrive while the production database is closed are refused, so the scale keeps them.
    if (GetProdTable(prodTableNo) == nullptr) return false;
    // The loaded item and the count are added before parsing, so they grow even when
    // ParseScaleRecord returns false.
    AddLoadedProdItem(scale);
    ++m_loadedProdRecords;
    return m_prodDatabase->ParseScaleRecord(prodTableNo, scale, packet);
}

bool CVrn3Doc::StoreReceivedRecord(std::uint16_t dataKind, CLinkScale& scale, std::span<const std::uint8_t> packet)
{
    // Mode 0 is the compare pass set by RunCompareScales. Only PLU records (kind 0) are compared
    // and none are stored; any other kind is refused, as is everything when there is no PLU table.
    if (m_receivedRecordMode == 0) {
        CPluDefTb* plus = GetPluTable();
        if (dataKind != 0 || !plus) return false;
        CScaleCompareResults results(scale, m_host.GetLinkRoles().site.GetScaleDataDirectory(), m_fs);
        return plus->ComparePluRecord(scale, packet, results);
    }
    // Order matters: production kinds come first, then table kinds, then list kinds. A kind in
    // none of them is refused.
    if (const std::optional<std::uint16_t> prodTableNo = ProdTableOfKind(dataKind))
        return StoreProdRecord(*prodTableNo, scale, packet);
    const DocumentSwitches switches = m_host.GetDocumentSwitches();
    // The alternate layout needs both the switch and a scale family of 10 or more. For example,
    // family 9 with the switch on still uses tables 29 and 30 for kinds 3 and 4.
    const bool ausNzLayout = switches.ausNzNutrition && scale.GetScaleType(switches.defaultFamily) >= 10;
    if (const std::optional<std::uint16_t> tableNo = TableOfReceivedKind(dataKind, ausNzLayout))
        return StoreInTable(*tableNo, scale, packet);
    if (IsListKind(dataKind)) return m_host.StoreListRecord(dataKind, scale, packet);
    return false;  // kinds 7 to 10 are not stored
}

CObjDatabase* CVrn3Doc::GetReceivingDatabase(std::uint16_t dataKind)
{
    // The layout flag decides only which table a kind uses, not whether it has one, so passing
    // false gives the same answer as either layout would.
    const bool stored = m_receivedRecordMode != 0 && TableOfReceivedKind(dataKind, false).has_value();
    // The result is null during the compare pass, for kinds with no PLU-database table, and while
    // the PLU database is closed.
    return stored && m_pluDatabase.IsOpen() ? &m_pluDatabase : nullptr;
}

void CVrn3Doc::NoteScaleAnswered(std::uint16_t dataKind, CLinkScale& scale)
{
    const std::optional<std::uint16_t> prodTableNo = ProdTableOfKind(dataKind);
    // Answers count only for production kinds whose table is open, matching the cases in which
    // StoreProdRecord accepts records.
    if (prodTableNo && GetProdTable(*prodTableNo) != nullptr) AddProdKindAnswered(scale, dataKind);
}

bool CVrn3Doc::SavePluRecord(CPluDefRec& row, std::uint32_t pluNumber, bool isNew)
{
    CPluDefTb* plus = GetPluTable();
    if (!plus) return false;
    // The row's PLU number is set from the argument, so the stored key always matches pluNumber.
    row.Set(PluCol::PluNo1, static_cast<std::int32_t>(pluNumber));
    // The size is taken after the number is set, and is used by both the add and the update.
    const std::uint16_t size = row.CalcDataSize();
    // The POS update file hears of the row once the store keeps it: the editor's save is one operation,
    // which its later writes may yet see refused.
    const auto writePosLineWhenKept = [this, plus, pluNumber](char kind) {
        // The row is looked up again when the callback runs, so the POS line describes the stored
        // row as it is then, not the editor's copy.
        GetDatabase().WhenKept([plus, pluNumber, kind] {
            plus->WritePosUpdateLine(dynamic_cast<const CPluDefRec*>(plus->FindRecord(pluNumber)), kind, false);
        });
    };
    if (isNew) {
        // The store gets its own copy of row, and the POS line is queued only if the add
        // succeeded.
        if (!plus->AddPlu(pluNumber, size, std::make_unique<CPluDefRec>(row))) return false;
        writePosLineWhenKept('N');
        return true;
    }
    auto* stored = dynamic_cast<CPluDefRec*>(plus->FindRecord(pluNumber));
    if (!stored) return false;
    if (stored != &row) {
        // The editor's copy: its bytes become the stored row's, kept only once the store took them, so
        // that the row the links send never differs from the one the file holds.
        const CPluDefRec previous = *stored;
        stored->CopyDataFrom(row);
        if (!plus->UpdatePlu(*stored, size)) {
            // On refusal the earlier bytes are put back, so the stored row again matches what the
            // file holds.
            stored->CopyDataFrom(previous);
            return false;
        }
    } else if (!plus->UpdatePlu(*stored, size)) {
        return false;
    }
    // The POS line is marked 'C' for a changed row, against 'N' for a new one.
    writePosLineWhenKept('C');
    return true;
}

}  // namespace varnel
