// E-mail settings: the round trip and the record without Cc.
#include "SettingsArchive.h"
#include "platform/ArchiveBytes.h"
#include "settings/EMailSettings.h"

#include <gtest/gtest.h>

namespace varnel::test {
namespace {

// Every field gets a distinct value, so a field stored in the wrong slot would change the bytes.
CEMailSettings Filled()
{
    CEMailSettings mail;
    mail.m_from = "store@example.org";
    mail.m_smtpServer = "smtp.example.org";
    mail.m_smtpUserName = "user";
    mail.m_smtpPassword = "secret";
    mail.m_reserved = "r";
    mail.m_bodyText1 = "one";
    mail.m_bodyText2 = "two";
    mail.m_bodyText3 = "three";
    mail.m_to = "hq@example.org";
    mail.m_storeId = "17";
    mail.m_cc = "cc@example.org";
    return mail;
}

TEST(EMailSettingsTest, StoredSettingsLoadBackEqual)
{
    CEMailSettings mail = Filled();
    CEMailSettings loaded;
    // Comparing the stored bytes, rather than the fields, checks every field at once, including
    // any not exposed by an accessor.
    const std::vector<std::uint8_t> stored = Store(mail);
    ASSERT_TRUE(Load(loaded, stored));
    EXPECT_EQ(Store(loaded), stored);
}

TEST(EMailSettingsTest, TheStoredOrderIsFixed)
{
    CEMailSettings mail = Filled();
    // After version 101, the order is: sender, server, reserved, the three body texts, recipient,
    // store id, then the password before the user name, with Cc last.
    const std::vector<std::uint8_t> expected = ArchiveBytes()
                                                   .U16(101)
                                                   .Short("store@example.org")
                                                   .Short("smtp.example.org")
                                                   .Short("r")
                                                   .Short("one")
                                                   .Short("two")
                                                   .Short("three")
                                                   .Short("hq@example.org")
                                                   .Short("17")
                                                   .Short("secret")
                                                   .Short("user")
                                                   .Short("cc@example.org");
    EXPECT_EQ(Store(mail), expected);
}

TEST(EMailSettingsTest, AVersion100RecordHasNoCc)
{
    ArchiveBytes bytes;
    bytes.U16(100);
    // Ten strings follow version 100: the same order as version 101 without the final Cc.
    for (const char* text : {"f", "s", "r", "b1", "b2", "b3", "t", "id", "pw", "u"}) bytes.Short(text);
    CEMailSettings loaded;
    ASSERT_TRUE(Load(loaded, bytes));
    EXPECT_EQ(loaded.m_from, "f");
    EXPECT_EQ(loaded.m_smtpUserName, "u");
    EXPECT_EQ(loaded.m_smtpPassword, "pw");
    // A version-100 record leaves Cc empty.
    EXPECT_EQ(loaded.m_cc, "");

    bytes.Short("trailing");  // a version-100 record never reads further
    CEMailSettings again;
    ASSERT_TRUE(Load(again, bytes));
    // Storing both records gives the same bytes, which shows the trailing string was ignored.
    EXPECT_EQ(Store(again), Store(loaded));
}

TEST(EMailSettingsTest, ATruncatedRecordIsAnError)
{
    CEMailSettings mail = Filled();
    std::vector<std::uint8_t> bytes = Store(mail);
    // Cutting three bytes from the end leaves the last string short, so the load must fail.
    bytes.resize(bytes.size() - 3);
    CEMailSettings loaded;
    EXPECT_FALSE(Load(loaded, bytes));
}

}  // namespace
}  // namespace varnel::test
