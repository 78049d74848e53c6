/*
 * Holds the five free-message set names in memory and writes them back in one store operation. The
 * constructor loads each set's stored name. SetName trims typed text. OnOK runs StoreName for
 * every set inside StoreAsOneOperation and, only once that is kept, queues each set for sending.
 */
#include "scaledata/EditFreeMsgNamesForm.h"

#include "db/store/ObjDatabase.h"
#include "db/store/StoreFailure.h"
#include "db/store/StoreTransaction.h"
#include "db/text/EscapeCodes.h"
#include "pluedit/PluEditMessages.h"

namespace varnel {
namespace {

const std::string kNameOpening = MakeEscCode('C', '0');

}  // namespace

CEditFreeMsgNamesForm::CEditFreeMsgNamesForm(CFreeMsgNameTb& table)
    : m_table(table), m_maxLength(CFreeMsgNameTb::GetFreeMsgNameLength(table.GetRoles().Setup().m_defaultScaleFamily))
{
    for (std::size_t set = 1; set <= kSets; ++set) {
        const CFreeMsgNameRec* row = table.FindName(static_cast<std::uint32_t>(set));
        if (row && row->GetArea().starts_with(std::string_view("\x1B" "C")))
            m_names[set - 1] = CFreeMsgNameTb::GetFreeMsgName(*row);
    }
}

void CEditFreeMsgNamesForm::SetName(std::size_t set, std::string_view name)
{
    // The cut counts bytes: with a longest name of 16, a 20-byte name keeps its first 16; at()
    // throws for a set outside 1 to 5.
    m_names.at(set - 1) = name.substr(0, std::min(name.size(), m_maxLength));
}

bool CEditFreeMsgNamesForm::OnOK()
{
    CObjDatabase* database = m_table.GetDatabase();
    const auto storeAll = [this] {
        for (std::uint32_t set = 1; set <= kSets; ++set)
            if (!StoreName(set)) return false;
        return true;
    };
    // A table without a database is treated like a refused store: the failure is shown and false
    // keeps the dialog open.
    if (database == nullptr || !StoreAsOneOperation(*database, storeAll)) {
        ShowStoreFailure(m_table);
        return false;
    }
    // Every set is queued, changed or not, and the queue results are not checked.
    for (std::uint32_t set = 1; set <= kSets; ++set) (void)m_table.QueueKeySend(set, false);
    return true;
}

bool CEditFreeMsgNamesForm::StoreName(std::uint32_t set)
{
    // GetOrAddRecord makes the row when it is absent; a record of another type fails the cast and
    // counts as a refusal.
    auto* row = dynamic_cast<CFreeMsgNameRec*>(m_table.GetOrAddRecord(set, CFreeMsgNameRec::kSize));
    if (row == nullptr) return false;
    const std::string& name = m_names[set - 1];
    // An unchanged name writes and logs nothing, so only edited sets reach the log.
    if (CFreeMsgNameTb::GetFreeMsgName(*row) == name) return true;
    // A name the store refuses is not kept in memory either, where the next send would take it.
    const CFreeMsgNameRec saved = *row;
    row->SetArea(kNameOpening + name);
    if (!m_table.UpdateRecord(row, CFreeMsgNameRec::kSize)) {
        *row = saved;
        return false;
    }
    m_table.LogRecordUpdated(set, kMsgUserEditOperation, {}, false);
    return true;
}

}  // namespace varnel
