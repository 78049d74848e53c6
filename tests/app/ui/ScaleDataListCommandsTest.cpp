// The commands of the scale-data list editors: enabled with a database, each opens its list, the
// message lists after the off-line question; these lists, the store settings and the trays offer Add
// and Delete as the user's rights to their table allow.
#include "app/ui/ScaleDataListCommands.h"

#include "FrameCommandsFixture.h"
#include "app/ui/MainFrameWindow.h"
#include "app/ui/StoreCommands.h"
#include "scaledata/ExMsgRec.h"
#include "scaledata/PopMsgTb.h"
#include "scaledata/RuxDeptTb.h"
#include "scaledata/ScaleDataListCommands.h"
#include "scaledata/ShortMsgTb.h"
#include "scaledata/StoreSetupRec.h"
#include "scaledata/StoreSetupTb.h"
#include "scaledata/TrayRec.h"
#include "scaledata/TrayTb.h"
#include "settings/UserSetupList.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QTest>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace varnel {
namespace {

using ScaleDataListCommandsTest = test::FrameCommandsFixture;

TEST_F(ScaleDataListCommandsTest, EachCommandOpensItsListOnceADatabaseIsOpen)
{
    MainFrameWindow window(m_model, m_commands);
    RegisterScaleDataListCommands(m_frame, window, m_document);
    m_commands.UpdateActions();
    EXPECT_FALSE(m_commands.Action(32787)->isEnabled());
    OpenNewDatabase();
    m_commands.UpdateActions();

    struct Case {
        std::uint32_t command;
        const char* dialog;
        const char* title;
    };
    const Case cases[] = {{32787, "exMsgListDialog", "Select Extra Message"},
                          {32965, "exMsgListDialog", "Comments"},
                          {32892, "popMsgListDialog", "Origin"},
                          {32894, "shortMsgListDialog", "Storage Instructions"},
                          {32897, "ruxDeptListDialog", "Group"},
                          {32890, "editFreeMsgNamesDialog", "Edit Free Message Names"}};
    for (const Case& c : cases) {
        ASSERT_TRUE(m_commands.Action(c.command)->isEnabled()) << c.command;
        std::string shown, title;
        test::WhenModalShows([&](QWidget& modal) {
            shown = modal.objectName().toStdString();
            title = modal.windowTitle().toStdString();
            QTest::keyClick(&modal, Qt::Key_Escape);
        });
        m_commands.Action(c.command)->trigger();
        EXPECT_EQ(shown, c.dialog) << c.command;
        EXPECT_EQ(title, c.title) << c.command;
    }
    EXPECT_TRUE(m_prompt.m_ids.empty());  // on-line comms are not in use
}

TEST_F(ScaleDataListCommandsTest, WhileTheLinksWaitToStartTheMessageListsAskFirstAndOpenNothingWhenRefused)
{
    MainFrameWindow window(m_model, m_commands);
    RegisterScaleDataListCommands(m_frame, window, m_document);
    OpenNewDatabase();
    AddLoopbackBlockScale(1, 1, 0);  // on-line comms on
    m_frame.GetRun().linksStarted = false;
    m_commands.UpdateActions();

    struct Case {
        std::uint32_t command;
        bool asks;
    };
    // Comments, free messages, ingredients and origin ask; storage temperature and the free message
    // names do not.
    const Case cases[] = {{32887, true}, {32886, true}, {32904, true}, {32892, true}, {32893, false}, {32890, false}};
    for (const Case& c : cases) {
        for (const MessageAnswer answer : {MessageAnswer::Cancel, MessageAnswer::Ok}) {
            if (!c.asks && answer == MessageAnswer::Cancel) continue;
            m_prompt.m_ids.clear();
            const bool opens = !c.asks || answer == MessageAnswer::Ok;
            if (c.asks) m_prompt.QueueAnswer(answer);
            bool shown = false;
            {
                test::ModalAnswers modals;
                if (opens) {
                    modals.Expect([&shown](QWidget& modal) {
                        shown = true;
                        QTest::keyClick(&modal, Qt::Key_Escape);
                    });
                }
                m_commands.Action(c.command)->trigger();
            }
            EXPECT_EQ(shown, opens) << c.command;
            EXPECT_EQ(m_prompt.m_ids, c.asks ? std::vector<MessageId>{31460} : std::vector<MessageId>{}) << c.command;
        }
    }
}

// A list editor whose table holds rows the user may add and delete, and the size of one row.
struct ListOfRows {
    std::uint32_t command;
    std::uint16_t table;
    std::size_t rowSize;
};

std::size_t RowSize(ScaleDataList list)
{
    switch (list) {
    case ScaleDataList::Messages: return CExMsgRec::kMaxSize;
    case ScaleDataList::PopMessages: return CPopMsgRec::kSize;
    case ScaleDataList::StorageMessages: return CShortMsgRec::kSize;
    case ScaleDataList::Categories: return CRuxDeptRec::kSize;
    case ScaleDataList::FreeMessageNames: break;
    }
    return 0;
}

// The scale-data lists (but the free message names, fixed rows whose names alone change), the store
// settings and the trays.
std::vector<ListOfRows> ListsOfRows()
{
    std::vector<ListOfRows> lists;
    for (const ScaleDataListCommand& entry : kScaleDataListCommands)
        if (entry.list != ScaleDataList::FreeMessageNames)
            lists.push_back({entry.command, entry.table, RowSize(entry.list)});
    lists.push_back({32905, CStoreSetupTb::kTableNo, CStoreSetupRec::kSize});
    lists.push_back({32929, CTrayTb::kTableNo, CTrayRec::kSize});
    return lists;
}

// Each list with a row offers Add to a user who may update its table and Delete to one who may
// delete in it; Edit stays, as a viewer may look at a row.
TEST_F(ScaleDataListCommandsTest, AddAndDeleteFollowTheUsersUpdateAndDeleteRightsOnTheListsTable)
{
    MainFrameWindow window(m_model, m_commands);
    RegisterScaleDataListCommands(m_frame, window, m_document);
    RegisterStoreCommands(m_frame, window, m_document);
    OpenNewDatabase();
    struct User {
        const char* name;
        std::uint8_t bits;
    };
    const User users[] = {
        {"viewer", AccessView}, {"updater", AccessView | AccessUpdate}, {"deleter", AccessView | AccessDelete}};
    CUserSetupList& list = m_frame.Access().m_users;
    for (const User& user : users) {
        auto added = std::make_unique<CUserSetup>();
        added->m_name = user.name;
        added->m_tablePermission.fill(user.bits);
        list.Add(std::move(added));
    }

    for (const ListOfRows& listed : ListsOfRows()) {
        auto* table = dynamic_cast<CDBComTb*>(m_document.GetDatabase().GetTable(listed.table));
        ASSERT_NE(table, nullptr) << listed.command;
        CDBRecord* row = table->GetOrAddRecord(std::max<std::uint32_t>(1, table->GetMinKey()),
                                               static_cast<std::uint16_t>(listed.rowSize));
        ASSERT_NE(row, nullptr) << listed.command;
        // A department or group is listed once named.
        if (auto* category = dynamic_cast<CRuxDeptRec*>(row)) category->SetName("\033C0Bakery");
        for (const User& user : users) {
            SCOPED_TRACE(std::to_string(listed.command) + " " + user.name);
            ASSERT_TRUE(list.LogInAs(user.name, ""));
            m_commands.UpdateActions();
            bool opened = false;
            test::WhenModalShows([&](QWidget& dialog) {
                opened = true;
                auto* rows = test::Child<QAbstractItemView>(dialog, "1009");
                rows->setCurrentIndex(rows->model()->index(0, 0));
                EXPECT_EQ(test::Child<QAbstractButton>(dialog, "122")->isEnabled(), (user.bits & AccessUpdate) != 0);
                EXPECT_EQ(test::Child<QAbstractButton>(dialog, "1003")->isEnabled(), (user.bits & AccessDelete) != 0);
                EXPECT_TRUE(test::Child<QAbstractButton>(dialog, "1006")->isEnabled());
                QTest::keyClick(&dialog, Qt::Key_Escape);
            });
            m_commands.Action(listed.command)->trigger();
            EXPECT_TRUE(opened);
        }
    }
}

}  // namespace
}  // namespace varnel
