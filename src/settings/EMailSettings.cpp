/*
 * Reads or writes the store's e-mail settings as a version number and then each field in stored
 * order, with Cc only from version 101.
 */
#include "settings/EMailSettings.h"

#include "platform/ArchiveExchange.h"

namespace varnel {

VARNEL_IMPLEMENT_SERIAL(CEMailSettings, 1)

void CEMailSettings::Serialize(CArchive& ar)
{
    std::uint16_t version = kVersion;
    Exchange(ar, version, m_from, m_smtpServer, m_reserved, m_bodyText1, m_bodyText2, m_bodyText3, m_to, m_storeId,
             m_smtpPassword, m_smtpUserName);
    if (version >= 101) Exchange(ar, m_cc);
}

}  // namespace varnel
