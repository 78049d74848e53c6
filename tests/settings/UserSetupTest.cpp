// Users in the archive, the list with its current user, and the rights it answers.
#include "SettingsArchive.h"
#include "platform/ArchiveBytes.h"
#include "settings/MasterScaleList.h"
#include "settings/PriceZone.h"
#include "settings/UserSetupList.h"
#include "support/RecordingPrompt.h"
#include "support/TestMainFrame.h"

#include <gtest/gtest.h>

namespace varnel::test {
namespace {

// Builds a heap-owned user with only the name and password set, so every other field keeps its
// default; a list's Add takes the pointer over.
std::unique_ptr<CUserSetup> MakeUser(std::string name, std::string password)
{
    auto user = std::make_unique<CUserSetup>();
    user->m_name = std::move(name);
    user->m_password = std::move(password);
    return user;
}

// Gives every stored field a value other than its default, so a round trip that drops or misplaces
// any field changes the stored bytes; permissions cycle 0 to 7 and each third right is set (rights
// 0, 3, 6 and so on).
CUserSetup FilledUser()
{
    CUserSetup user;
    user.m_name = "Ann";
    user.m_password = "pw";
    user.m_profileFile = "ann.prf";
    user.m_database = "/data/store.pld";
    user.m_department = 3;
    for (std::size_t i = 0; i < kPermissionTables; ++i) user.m_tablePermission[i] = static_cast<std::uint8_t>(i % 8);
    for (std::size_t i = 0; i < kUserRights; ++i) user.m_rights[i] = static_cast<std::uint8_t>(i % 3 == 0);
    user.m_useProfile = 1;
    user.m_fieldFlags = {1, 0, 1};
    user.m_priceZone = 4;
    return user;
}

// A user record up to its permission bytes, rights 0 to 15 all set except right 1 (tied to a database).
ArchiveBytes& UserHead(ArchiveBytes& bytes)
{
    // Name, password and profile file; later tests check "Bob" and "secret" after loading.
    bytes.Short("Bob").Short("secret").Short("bob.prf");
    // The first rights block carries fourteen bytes: these ten plus the four ones below, for
    // rights 0 to 9 and 12 to 15.
    for (int i = 0; i < 10; ++i) bytes.U8(i == 1 ? 0 : 1);
    // The U16(2) is the department and the string after it is the database, as the oldest-format
    // test reads them back as 2 and "/db.pld".
    return bytes.U8(1).U8(1).U8(1).U8(1).U16(0).U8(0).U16(2).Short("/db.pld");
}

// Writes the later rights block as a count and that many bytes, the first eight set; in stored
// order those eight are rights 16 to 19, 10, 11, 20 and 21, and any bytes past them are zero.
ArchiveBytes& LaterRights(ArchiveBytes& bytes, std::uint16_t count)
{
    bytes.U16(count);
    for (std::uint16_t i = 0; i < count; ++i) bytes.U8(i < 8 ? 1 : 0);
    return bytes;
}

TEST(UserSetupTest, StoredUsersLoadBackEqual)
{
    CUserSetup user = FilledUser();
    CUserSetup loaded;
    // Starts with four stale flags, so equal bytes after loading show Load replaced the flag list
    // rather than keeping or appending to it.
    loaded.m_fieldFlags = {9, 9, 9, 9};
    ASSERT_TRUE(Load(loaded, Store(user)));
    // Comparing the stored bytes checks every archived field at once instead of field by field.
    EXPECT_EQ(Store(loaded), Store(user));
}

TEST(UserSetupTest, TheStoredFormPutsTheRightsInTheirBlocks)
{
    CUserSetup user;
    user.m_name = "A";
    // Each right holds its own index, so every byte in the output names the right stored there.
    for (std::size_t i = 0; i < kUserRights; ++i) user.m_rights[i] = static_cast<std::uint8_t>(i);
    const std::vector<std::uint8_t> bytes = Store(user);
    ArchiveBytes expected;
    // The leading 102 is absent only in the oldest-format test, which passes kOldestSetupFormat to
    // Load instead; the two zero bytes are the empty password and profile strings.
    expected.U16(102).Short("A").U8(0).U8(0);
    // Rights 10 and 11 are left out here and stored in the later block.
    for (int right : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 13, 14, 15}) expected.U8(static_cast<std::uint8_t>(right));
    expected.U16(0).U8(1).U16(0).U8(0).U16(92);
    // A user whose permissions were never set stores all 92 tables as 0xFF.
    for (int i = 0; i < 92; ++i) expected.U8(0xFF);
    expected.U16(15);
    for (int right : {16, 17, 18, 19, 10, 11, 20, 21}) expected.U8(static_cast<std::uint8_t>(right));
    // Of the block's count of 15, these seven bytes after the first eight are zero.
    for (int i = 0; i < 7; ++i) expected.U8(0);
    // An empty field flag list (count 0) and price zone 0; the tolerance test writes count 2,
    // flags 1 and 0, then zone 7 in these places.
    expected.U16(0).U16(0);
    EXPECT_EQ(bytes, expected.Get());
}

TEST(UserSetupTest, AnOldestFormatUserGainsPriceChangesAndTheSerialLinks)
{
    ArchiveBytes bytes;
    // No leading 102 here, because this record is read with kOldestSetupFormat.
    UserHead(bytes).U16(92);
    // Only table 2 gets 0x03; the checks below expect that value on both the PLU and price change
    // tables, so the upgrade copies it to the price change table.
    for (int table = 0; table < 92; ++table) bytes.U8(table == 2 ? 0x03 : 0x01);
    LaterRights(bytes, 15);
    // The later rights block gave rights 10 and 11 as 1 already; clear them to see the upgrade set them.
    auto raw = bytes.Get();
    // The oldest format stops after the later rights block, so its 15 bytes are the archive's
    // last; offsets 4 and 5 in stored order (16, 17, 18, 19, 10, 11) are rights 10 and 11.
    const std::size_t laterRights = raw.size() - 15;
    raw[laterRights + 4] = raw[laterRights + 5] = 0;

    CUserSetup loaded;
    ASSERT_TRUE(Load(loaded, raw, kOldestSetupFormat));
    EXPECT_EQ(loaded.m_name, "Bob");
    EXPECT_EQ(loaded.m_database, "/db.pld");
    EXPECT_EQ(loaded.m_department, 2);
    EXPECT_EQ(loaded.m_tablePermission[kPriceChangeTable], 0x03);
    EXPECT_EQ(loaded.m_tablePermission[kPluTable], 0x03);
    EXPECT_TRUE(loaded.HasRight(RightLumenComms));
    EXPECT_TRUE(loaded.HasRight(RightTr5400SerialComms));
    // Right 1 was written as zero in the head, and the upgrade leaves it off.
    EXPECT_FALSE(loaded.HasRight(RightTiedToDatabase));
    // The oldest format has no field flag block, so the list stays empty.
    EXPECT_TRUE(loaded.m_fieldFlags.empty());
}

TEST(UserSetupTest, OtherPermissionCountsAreTolerated)
{
    // Counts below the table total leave tables unread, and 120 has extra bytes to pass over.
    for (const std::uint16_t count : {std::uint16_t{0}, std::uint16_t{10}, std::uint16_t{92}, std::uint16_t{120}}) {
        SCOPED_TRACE(count);
        ArchiveBytes bytes;
        bytes.U16(102);
        UserHead(bytes).U16(count);
        for (std::uint16_t table = 0; table < count; ++table) bytes.U8(0x05);
        // Twenty later rights, then a flag count of 2 with flags 1 and 0, then price zone 7;
        // reading these values back proves the load stayed aligned past odd permission counts.
        LaterRights(bytes, 20).U16(2).U16(1).U16(0).U16(7);

        CUserSetup loaded;
        ASSERT_TRUE(Load(loaded, bytes));
        for (std::size_t table = 0; table < kPermissionTables; ++table)
            ASSERT_EQ(loaded.m_tablePermission[table], table < count ? 0x05 : 0x00) << table;
        EXPECT_TRUE(loaded.HasRight(RightRestrictedAccess));
        EXPECT_EQ(loaded.m_fieldFlags, (std::vector<std::uint16_t>{1, 0}));
        EXPECT_EQ(loaded.m_priceZone, 7);
    }
}

TEST(UserSetupTest, ATruncatedUserIsAnError)
{
    CUserSetup user = FilledUser();
    const std::vector<std::uint8_t> bytes = Store(user);
    // Cuts at 0, 7, 14 and so on, all shorter than the whole record, including the empty input at
    // 0; each must be refused.
    for (std::size_t cut = 0; cut < bytes.size(); cut += 7) {
        CUserSetup loaded;
        EXPECT_FALSE(Load(loaded, std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + cut))) << cut;
    }
}

TEST(UserSetupListTest, TheListKeepsItsUsersAndWhoIsLoggedIn)
{
    CUserSetupList users;
    users.Add(MakeUser("Ann", "a"));
    users.Add(MakeUser("Bob", "b"));
    users.SetCurrentUser(1);
    CUserSetupList loaded;
    ASSERT_TRUE(Load(loaded, Store(users)));
    ASSERT_EQ(loaded.GetCount(), 2u);
    EXPECT_EQ(loaded.GetAt(1).m_name, "Bob");
    EXPECT_EQ(Store(loaded), Store(users));
    // The list archive keeps who was logged in, here index 1.
    EXPECT_EQ(loaded.GetCurrentIndex(), std::optional<std::size_t>(1));
}

TEST(UserSetupListTest, AnArchiveThatFailsToLoadLeavesTheUsersAndWhoIsLoggedInAsTheyWere)
{
    CUserSetupList stored;
    stored.Add(MakeUser("Cat", "c"));
    stored.Add(MakeUser("Dan", "d"));
    stored.SetCurrentUser(1);
    const std::vector<std::uint8_t> bytes = Store(stored);
    CUserSetupList users;
    users.Add(MakeUser("Ann", "a"));
    users.SetCurrentUser(0);
    // Cut inside the second user, and cut in the name of the current user.
    for (const std::size_t cut : {bytes.size() / 2, bytes.size() - 1}) {
        // Both attempts load into the same list, so the second also shows the first left it
        // untouched.
        EXPECT_FALSE(Load(users, std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut))));
        ASSERT_EQ(users.GetCount(), 1u) << cut;
        EXPECT_EQ(users.GetAt(0).m_name, "Ann") << cut;
        EXPECT_EQ(users.GetCurrentIndex(), std::optional<std::size_t>(0)) << cut;
    }
}

TEST(UserSetupListTest, TheListIsReadFromHandBuiltBytesAndItsUserMatchedExactly)
{
    for (const char* stored : {"Bob", "bob", ""}) {
        SCOPED_TRACE(stored);
        ArchiveBytes bytes;
        // A count of two entries, then a class tag before the first record and its leading 102.
        bytes.U16(2).NewClass("CUserSetup").U16(102);
        UserHead(bytes).U16(92);
        for (int table = 0; table < 92; ++table) bytes.U8(0x07);
        LaterRights(bytes, 15).U16(0).U16(0);
        // The null entry is dropped, so a count of 2 yields one user.
        bytes.U16(0x0000);  // a null entry, left out
        bytes.Short(stored);
        CUserSetupList users;
        ASSERT_TRUE(Load(users, bytes));
        ASSERT_EQ(users.GetCount(), 1u);
        EXPECT_EQ(users.GetAt(0).m_password, "secret");
        // The current user is found by exact name: "Bob" logs in, while "bob" and an empty name
        // leave nobody current.
        EXPECT_EQ(users.GetCurrentUser() != nullptr, std::string(stored) == "Bob");
    }
}

TEST(UserSetupListTest, NobodyLoggedInIsAllowedEverythingButRestrictedAccess)
{
    CUserSetupList users;
    users.Add(MakeUser("Ann", "a"));
    EXPECT_TRUE(users.HasTableAccess(1, AccessUpdate));
    // With nobody logged in even a table beyond the 92 is allowed.
    EXPECT_TRUE(users.HasTableAccess(500, AccessView));
    EXPECT_TRUE(users.AllowBatchMode());
    EXPECT_TRUE(users.CanChangeDatabase());
    EXPECT_FALSE(users.IsRestrictedAccess());
    EXPECT_FALSE(users.HasPluProfile());
    EXPECT_EQ(users.GetFieldList(), nullptr);
}

TEST(UserSetupListTest, ALoggedInUserHasTheRightsOfTheirRecord)
{
    CUserSetupList users;
    CUserSetup& ann = users.Add(MakeUser("Ann", "a"));
    ann.m_tablePermission[1] = AccessView;
    ann.m_rights[RightBatchMode] = 0;
    ann.m_rights[RightTiedToDatabase] = 1;
    ann.m_rights[RightRestrictedAccess] = 1;
    ann.m_profileFile = "ann.prf";
    // Both the password and the name are compared case-sensitively.
    EXPECT_FALSE(users.LogInAs("Ann", "A"));
    EXPECT_FALSE(users.LogInAs("ann", "a"));
    ASSERT_TRUE(users.LogInAs("Ann", "a"));

    // Access passes when any requested bit is held, so View alone satisfies View or Update while
    // Update alone is refused.
    EXPECT_TRUE(users.HasTableAccess(1, AccessView | AccessUpdate));
    EXPECT_FALSE(users.HasTableAccess(1, AccessUpdate));
    // Tables left at a fresh user's 0xFF allow everything, but table 92, past the last, is refused
    // once someone is logged in.
    EXPECT_TRUE(users.HasTableAccess(91, AccessDelete));
    EXPECT_FALSE(users.HasTableAccess(92, AccessView));
    EXPECT_FALSE(users.AllowBatchMode());
    EXPECT_TRUE(users.AllowTextImport());
    // Being tied to a database takes away changing it.
    EXPECT_FALSE(users.CanChangeDatabase());
    EXPECT_TRUE(users.IsRestrictedAccess());
    EXPECT_FALSE(users.HasPluProfile());  // the profile is not in use
    // Add returned a reference into the list, so this edits the logged-in record itself.
    ann.m_useProfile = 1;
    EXPECT_TRUE(users.HasPluProfile());
    EXPECT_EQ(users.GetPluProfile(), "ann.prf");
}

TEST(UserSetupListTest, TheSiteRulesAnswerRightsAndTheRefusalIsShown)
{
    RecordingPrompt prompt;
    TestMainFrame frame;
    // With nobody logged in the check passes without asking the user anything.
    EXPECT_TRUE(CheckUserPermission(frame, 1, AccessUpdate, true));  // nobody logged in
    CUserSetup& ann = frame.m_access.m_users.Add(MakeUser("Ann", ""));
    ann.m_tablePermission[1] = AccessView;
    frame.m_access.m_users.SetCurrentUser(0);
    EXPECT_FALSE(CheckUserPermission(frame, 1, AccessUpdate, false));
    EXPECT_FALSE(CheckUserPermission(frame, 1, AccessUpdate, true));
    // Only the call with the last argument true records the refusal, so one message id is logged
    // for the two refusals.
    EXPECT_EQ(prompt.m_ids, std::vector<MessageId>{61328});
}

TEST(UserSetupListTest, AWorkplaceIsRememberedOnlyForAUserFreeToMove)
{
    CUserSetupList users;
    users.Add(MakeUser("Ann", ""));
    // With nobody logged in, nothing is stored on any user.
    users.RememberWorkplace(5, "/nobody.pld");  // nobody logged in
    EXPECT_EQ(users.GetAt(0).m_database, "");
    users.SetCurrentUser(0);
    users.RememberWorkplace(5, "/now.pld");
    EXPECT_EQ(users.GetAt(0).m_department, 5);
    EXPECT_EQ(users.GetAt(0).m_database, "/now.pld");
    users.GetAt(0).m_rights[RightTiedToDatabase] = 1;
    // Once the user is tied to a database, a new path no longer replaces it.
    users.RememberWorkplace(std::nullopt, "/elsewhere.pld");
    EXPECT_EQ(users.GetAt(0).m_database, "/now.pld");
}

TEST(UserSetupListTest, TheDatabaseAtLoginComesFromTheUsersDepartmentWhenThereAreDepartments)
{
    auto department = [](std::uint16_t id, std::string database) {
        auto made = std::make_unique<CMasterScale>();
        made->m_id = id;
        made->m_name = "Dept " + std::to_string(id);
        made->m_database = std::move(database);
        return made;
    };
    struct Case {
        bool loggedIn;
        bool withDepartments;
        std::uint16_t userDepartment;
        std::string database;
        std::uint16_t current;  // the current department afterwards
    };
    const Case cases[] = {
        {false, true, 2, "", 1},            // nobody logged in: nothing changes
        {true, false, 2, "/own.pld", 0},    // no departments: the user's own database
        {true, true, 2, "/meat.pld", 2},    // the user's department becomes current
        {true, true, 0, "", 1},             // a user without a department: none, the current one stays
        {true, true, 9, "", 0},             // a department that no longer exists: none current
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.loggedIn << c.withDepartments << " " << c.userDepartment);
        CMasterScaleList departments;
        if (c.withDepartments) {
            departments.Add(department(1, "/deli.pld"));
            departments.Add(department(2, "/meat.pld"));
            // SetCurrent takes an id here, since the untouched case reads id 1 back as current.
            departments.SetCurrent(1);
        }
        CUserSetupList users;
        CUserSetup& ann = users.Add(MakeUser("Ann", ""));
        ann.m_database = "/own.pld";
        ann.m_department = c.userDepartment;
        if (c.loggedIn) users.SetCurrentUser(0);
        // GetDatabase both answers and may move the current department: user department 2 gives
        // "/meat.pld" and makes 2 current, while the missing 9 gives "" and leaves none current
        // (0).
        EXPECT_EQ(users.GetDatabase(departments), c.database);
        EXPECT_EQ(departments.GetCurrentId(), c.current);
    }
}

TEST(UserSetupListTest, TheSetupListShowsEachUsersWorkplaceRightsAndTablePermissions)
{
    CPriceZoneList zones;
    ASSERT_TRUE(zones.SetZone(3, "North"));
    CUserSetupList users;
    std::string out;
    // An empty list prints nothing, not even the "Users:" heading.
    users.Print(out, zones);
    EXPECT_EQ(out, "");

    CUserSetup& ann = users.Add(MakeUser("Ann", "a"));
    ann.m_database = "/data/ann.pld";
    ann.m_rights[RightTiedToDatabase] = 1;
    ann.m_useProfile = 1;
    ann.m_profileFile = "ann.prf";
    ann.m_priceZone = 3;
    ann.m_rights[RightLumenComms] = 0;
    ann.m_rights[RightRestrictedAccess] = 1;
    ann.m_tablePermission.fill(0);
    ann.m_tablePermission[2] = AccessView | AccessUpdate;
    ann.m_tablePermission[7] = AccessDelete;
    CUserSetup& bob = users.Add(MakeUser("Bob", "b"));
    // Bob prints no database line, no profile line and no blank line; only a tied database and a
    // profile in use show them.
    bob.m_database = "/data/bob.pld";  // not tied to it: not shown
    users.Print(out, zones);

    // Every line ends in CR LF, the rule included.
    const std::string rule = " -------------------------------------------\r\n";
    const std::string heading = "  Data access permissions:\r\n" + rule +
                                "               Table   View   Delete  Update\r\n" + rule;
    // Twenty-one right lines, all "Yes" except the Lumen and restricted access answers passed in;
    // fresh users have every right on except restricted access.
    auto rights = [](bool lumen, bool restricted) {
        const char* on = "Yes";
        const std::pair<const char*, const char*> lines[] = {
            {"  Allow batch mode?                   : ", on},
            {"  Allow transmit to scales?           : ", on},
            {"  Allow load from scales?             : ", on},
            {"  Allow read prod. from scales?       : ", on},
            {"  Allow TR-5400/LumenXT RS-232C comms?: ", on},
            {"  Allow Lumen comms?                  : ", lumen ? "Yes" : "No"},
            {"  Allow PZ-6602 comms?                : ", on},
            {"  Allow QD47 import/export?           : ", on},
            {"  Allow scheduler use?                : ", on},
            {"  Allow text file export?             : ", on},
            {"  Allow text file import?             : ", on},
            {"  Allow database import?              : ", on},
            {"  Allow PLU list report?              : ", on},
            {"  Allow PLU prod. report?             : ", on},
            {"  Allow PLU prod. daily report?       : ", on},
            {"  Allow operator prod. report?        : ", on},
            {"  Allow rewrap prod. report?          : ", on},
            {"  Allow next day prod. report?        : ", on},
            {"  Allow batch production report?      : ", on},
            {"  Allow adjust prod. totals?          : ", on},
            {"  Restricted access?                  : ", restricted ? "Yes" : "No"},
        };
        std::string text;
        for (const auto& [label, value] : lines) text += std::string(label) + value + "\r\n";
        return text;
    };
    // Columns are View, Delete and Update: Ann's View and Update on table 2 read "Yes No Yes" on
    // the PLU row, and her Delete on table 7 reads "No Yes No" on the Store row. Bob's untouched
    // 0xFF tables read Yes everywhere, and zone 0 prints "Use Defaults". Each user ends with the
    // rule and a blank line, and the listing adds one more line break.
    const std::string expected =
        "Users:\r\n"
        "User Name: Ann\r\n"
        "  Database                            : /data/ann.pld\r\n"
        "  Profile                             : ann.prf\r\n"
        "\r\n"
        "  Price zone                          : North\r\n" +
        rights(false, true) + heading +
        "               Setup    No       No      No\r\n"
        "                 PLU   Yes       No     Yes\r\n"
        "  Advertising Message    No       No      No\r\n"
        "       Extra Message    No       No      No\r\n"
        "              Coupon    No       No      No\r\n"
        "  Store (TR-5300/LumenXT)    No      Yes      No\r\n"
        "            Campaign    No       No      No\r\n"
        "           Keyboards    No       No      No\r\n"
        "           Nutrition    No       No      No\r\n" +
        rule + "\r\n" +
        "User Name: Bob\r\n"
        "  Price zone                          : Use Defaults\r\n" +
        rights(true, false) + heading +
        "               Setup   Yes      Yes     Yes\r\n"
        "                 PLU   Yes      Yes     Yes\r\n"
        "  Advertising Message   Yes      Yes     Yes\r\n"
        "       Extra Message   Yes      Yes     Yes\r\n"
        "              Coupon   Yes      Yes     Yes\r\n"
        "  Store (TR-5300/LumenXT)   Yes      Yes     Yes\r\n"
        "            Campaign   Yes      Yes     Yes\r\n"
        "           Keyboards   Yes      Yes     Yes\r\n"
        "           Nutrition   Yes      Yes     Yes\r\n" +
        rule + "\r\n" + "\r\n";
    EXPECT_EQ(out, expected);
}

}  // namespace
}  // namespace varnel::test
