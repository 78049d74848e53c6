// "Edit Campaign": the store of what the dialog holds. As one operation on the store, under the campaign
// table's build lock: the campaign row, then each stored line, in key order, deleted when the dialog no
// longer holds its PLU, kept when unchanged, else rewritten, and each dialog line left added. Only once
// the store kept all of it are the row and each changed line logged and the campaign queued for the
// scales; a refusal logs and queues nothing.
#include "pluedit/PluEditMessages.h"
#include "scaledata/EditCampaignForm.h"

#include "db/site/EventLog.h"
#include "db/store/ObjDatabase.h"
#include "db/store/StoreTransaction.h"
#include "platform/TextFormat.h"
#include "scaledata/CampaignTb.h"
#include "scaledata/UserEdits.h"

#include <string>
#include <string_view>
#include <vector>

namespace varnel {
namespace {

// " Op: <User edit> : <Added|Updated|Deleted> Campaign PLU No. <plu>", then " : " and `detail`.
void LogLine(const IEventLog& log, EventKind kind, std::uint32_t plu, std::string_view detail)
{
    const MessageId format = kind == EventAdded     ? CDBComTb::kMsgLogAdded
                             : kind == EventDeleted ? CDBComTb::kMsgLogDeleted
                                                    : CDBComTb::kMsgLogUpdated;
    std::string line(GetMessageText(kMsgUserEditOperation));
    line += FormatMessage(format, EditCampaignForm::kLineCaption, static_cast<unsigned>(plu));
    if (!detail.empty()) line.append(" : ").append(detail);
    log.WriteEvent(kind, line);
}

bool SameValues(const CCampDataRec& stored, const CampaignLine& line)
{
    return stored.GetPrice() == line.price && stored.GetOldPrice() == line.oldPrice &&
           stored.GetSalesMode() == line.salesMode;
}

}  // namespace

bool EditCampaignForm::Store()
{
    CObjDatabase* database = m_campaigns.GetDatabase();
    if (database == nullptr) return false;
    bool created = false;
    std::vector<LineChange> changes;
    {
        StoreTransaction operation(*database);
        // The row and its lines change in place and one after another: a link builds the campaign
        // before them or after them all. The lock goes before a refused operation is rolled back.
        const BuildLock lock = m_campaigns.LockRecordBuild();
        if (!StoreRow(created) || !StoreLines(changes) || !operation.Commit()) return false;
    }
    LogUserEdit(m_campaigns, m_number, created);
    for (const LineChange& change : changes)
        LogLine(m_campaigns.GetRoles().log, change.kind, change.plu, change.detail);
    (void)m_campaigns.QueueKeySend(m_number, false);
    return true;
}

bool EditCampaignForm::StoreRow(bool& created)
{
    const auto fill = [this](CCampaignRec& row) {
        row.SetName(m_name);
        (void)row.SetStart(m_start);
        (void)row.SetEnd(m_end);
        row.SetDayOfWeek(m_dayOfWeek);
        return static_cast<std::uint16_t>(CCampaignRec::kSize);
    };
    return StoreRowChange<CCampaignRec>(m_campaigns, m_number, CCampaignRec::kSize, fill, created);
}

bool EditCampaignForm::StoreLines(std::vector<LineChange>& changes)
{
    CObjDBTable* table = m_campaigns.GetLineTable();
    if (!table) return false;
    std::vector<bool> done(m_lines.size(), false);
    for (CCampDataRec* stored : m_campaigns.GetCampaignLines(m_number)) {
        std::size_t match = 0;
        while (match < m_lines.size() && (done[match] || m_lines[match].plu != stored->GetPluNo())) ++match;
        if (match == m_lines.size()) {
            const std::uint32_t plu = stored->GetPluNo();
            if (!table->DeleteKey(stored->GetKey())) return false;
            changes.push_back({EventDeleted, plu, {}});
            continue;
        }
        done[match] = true;
        if (!UpdateLine(*stored, m_lines[match], changes)) return false;
    }
    for (std::size_t place = 0; place < m_lines.size() && place < kFamily11LineLimit; ++place)
        if (!done[place] && !AddLine(place, m_lines[place], changes)) return false;
    return true;
}

bool EditCampaignForm::UpdateLine(CCampDataRec& stored, const CampaignLine& line, std::vector<LineChange>& changes)
{
    if (SameValues(stored, line)) return true;
    const CCampDataRec saved = stored;
    stored.SetPrice(line.price);
    stored.SetOldPrice(line.oldPrice);
    stored.SetSalesMode(static_cast<std::uint16_t>(line.salesMode));
    if (!m_campaigns.GetLineTable()->UpdateRecord(&stored, CCampDataRec::kSize)) {
        stored = saved;
        return false;
    }
    changes.push_back({EventUpdated, line.plu,
                       FormatMessage(kMsgLineChange, static_cast<int>(saved.GetPrice()), static_cast<int>(line.price),
                                     static_cast<int>(saved.GetSalesMode()), static_cast<int>(line.salesMode))});
    return true;
}

bool EditCampaignForm::AddLine(std::size_t place, const CampaignLine& line, std::vector<LineChange>& changes)
{
    const CObjDBTable& table = *m_campaigns.GetLineTable();
    const auto taken = [&](std::size_t at) { return table.FindRecord(static_cast<std::uint32_t>(
                                                 FirstCampaignLineKey(m_number) + at)) != nullptr; };
    // The place's key may be held by a kept line that stood elsewhere in the dialog: the first free
    // place of the campaign serves instead.
    if (taken(place))
        for (place = 0; taken(place);) ++place;
    if (!m_campaigns.AddCampaignLine(m_number, place, line)) return false;
    changes.push_back({EventAdded, line.plu, {}});
    return true;
}

}  // namespace varnel
