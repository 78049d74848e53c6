#include "db/plu/CompanionTb.h"

#include "db/plu/DBComTb.h"
#include "db/store/ObjDatabase.h"

#include <utility>

namespace varnel {

CCompanionTb::CCompanionTb(std::uint16_t tableNo, CObjDatabase* database, std::string name, std::uint16_t readerTableNo)
    : CObjDBTable(tableNo, database, std::move(name)), m_readerTableNo(readerTableNo)
{
}

void CCompanionTb::BeginRowChange()
{
    // A database without the reader table has no encoder to keep out.
    const auto* reader = GetDatabase() ? dynamic_cast<const CDBComTb*>(GetDatabase()->GetTable(m_readerTableNo)) : nullptr;
    m_rowChangeHolds.Push(reader ? reader->LockRecordBuild() : BuildLock{});
}

void CCompanionTb::EndRowChange() { m_rowChangeHolds.Pop(); }

}  // namespace varnel
