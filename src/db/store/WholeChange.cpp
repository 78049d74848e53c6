#include "db/store/WholeChange.h"

#include "db/store/ObjDatabase.h"
#include "platform/Result.h"

#include <string>

namespace varnel {

WholeChange::WholeChange(CObjDatabase& database)
    : m_database(database), m_transaction(database),
      // An outer change has made the database read-only already: this one is part of it.
      m_inMemory(!database.IsDaoMode() && !database.IsBatchMode() && !database.IsReadOnly())
{
    if (m_inMemory) m_database.SetReadOnly(true);
}

WholeChange::~WholeChange()  // NOLINT(bugprone-exception-escape): see the declaration
{
    if (m_ended || !m_inMemory) return;
    // What memory holds is no longer the file's: the file is read again.
    m_database.SetReadOnly(false);
    (void)m_database.ReloadPldFile(m_database.GetPath());
}

bool WholeChange::Commit()
{
    if (!m_inMemory) return m_transaction.Commit();
    m_database.SetReadOnly(false);
    m_ended = m_database.SaveAs(m_database.GetPath());
    if (!m_ended) {
        const std::string error = m_database.GetLastErrorText();
        m_ended = true;
        (void)m_database.ReloadPldFile(m_database.GetPath());
        m_database.SetLastError(MakeError(Errc::Io, error));
        return false;
    }
    return true;
}

}  // namespace varnel
