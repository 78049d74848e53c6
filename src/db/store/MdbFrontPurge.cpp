#include "db/store/MdbFrontPurge.h"

#include "db/store/MdbRecordset.h"
#include "db/store/ObjDBTable.h"
#include "db/store/ObjDatabase.h"

namespace varnel {

bool DaoDropFrontRows(CObjDBTable& table, std::uint32_t count, std::uint32_t rows)
{
    CObjDatabase& database = *table.GetDatabase();
    // The record set is taken for the one change and given back whatever it answers.
    CObjDBTable::DaoBinding binding = table.TakeDaoBinding();
    Result<void> changed;
    if (binding.recordset != nullptr && !database.IsReadOnly()) {
        changed = database.CheckMirrorWritable();
        if (changed) changed = binding.recordset->DropFrontKeys(count);
        // A rollback brings back every row of the table as it was.
        if (changed)
            for (std::uint32_t key = 1; key <= rows; ++key) database.NoteMirroredChange(table, key);
    }
    table.RestoreDaoBinding(std::move(binding));
    if (!changed) database.SetLastError(changed.GetError());
    return static_cast<bool>(changed);
}

}  // namespace varnel
