// The PLU table's POS update lines.
#include "db/plu/PluDefTb.h"

#include "db/store/ObjDatabase.h"

namespace varnel {

void CPluDefTb::WritePosUpdateLine(const CPluDefRec* row, char kind, bool noQueue)
{
    if (row) RememberPluValue(row->GetKey(), row->GetDept());
    const CGeneralSetup& setup = GetRoles().Setup();
    if (setup.m_posUpdateFileOutput == 0) return;
    const auto find = [this](std::uint32_t pluNumber) {
        return dynamic_cast<const CPluDefRec*>(FindRecord(pluNumber));
    };
    m_posUpdate.Write(GetRoles().log.GetPosUpdateFile(), GetRoles().Text().chars, row, kind, noQueue, find);
}

void CPluDefTb::WritePosUpdateLineWhenKept(std::uint32_t pluNumber)
{
    CObjDatabase* database = GetDatabase();
    const auto write = [this, pluNumber] {
        WritePosUpdateLine(dynamic_cast<const CPluDefRec*>(FindRecord(pluNumber)), 'C', false);
    };
    if (database == nullptr) return write();
    database->WhenKept(write);
}

}  // namespace varnel
