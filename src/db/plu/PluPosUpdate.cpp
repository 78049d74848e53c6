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
    // The setup in force at the change decides whether it has a line: a host import turns the output
    // off for its own run only, and the run's commit may come once that is over.
    const bool output = GetRoles().Setup().m_posUpdateFileOutput != 0;
    const auto write = [this, pluNumber, output] {
        const auto* row = dynamic_cast<const CPluDefRec*>(FindRecord(pluNumber));
        if (output) WritePosUpdateLine(row, 'C', false);
        else if (row) RememberPluValue(row->GetKey(), row->GetDept());
    };
    if (database == nullptr) return write();
    database->WhenKept(write);
}

}  // namespace varnel
