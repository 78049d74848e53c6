// CCompanionTb: a table whose rows another table's scale records carry (the campaign lines inside a
// campaign's record, the price masters inside the comma-separated PLU records, the price-zone values
// inside a PLU's records) or turn into (the old campaign records). Its rows have no builders of their own: the reader table's encoders read them
// under the reader's build lock (BuildLock.h). So each change of this table's rows or index holds the
// reader table's build lock alone, as a change of the reader's own rows does, and an edit made of
// several changes takes the same lock by holding a RowChange of this table throughout.
#pragma once

#include "db/plu/BuildLock.h"
#include "db/store/ObjDBTable.h"

#include <cstdint>
#include <string>

namespace varnel {

class CCompanionTb : public CObjDBTable {
protected:
    CCompanionTb(std::uint16_t tableNo, CObjDatabase* database, std::string name, std::uint16_t readerTableNo);

private:
    void BeginRowChange() override;
    void EndRowChange() override;

    std::uint16_t m_readerTableNo;
    BuildLockHolds m_rowChangeHolds;
};

}  // namespace varnel
