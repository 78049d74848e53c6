// Where a user works, kept across starts of the real program, offscreen: a user free to move logs in,
// works in a database (or a department), and the program ends; the next time that user logs in the
// program opens that database (and department) again, whichever the last user left. A user tied to a
// database keeps the one the site gave them.
#include "AutomationSite.h"
#include "app/MainFrame.h"
#include "app/Vrn3Doc.h"
#include "settings/MasterScale.h"
#include "ui/ProgramSession.h"

#include <QListWidget>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace varnel::test {
namespace {

class WorkplaceProgramTest : public ProgramTest {
protected:
    static constexpr std::uint32_t kChangeDepartment = 32873;

    static CMainFrame& Frame() { return dynamic_cast<CMainFrame&>(*GetMainFrame()); }

    // What one start saw once its main window showed.
    struct Seen {
        std::string user;
        std::string database;  // the open one; empty when none is open
        std::uint16_t department = 0;
        bool operator==(const Seen&) const = default;
    };
    friend std::ostream& operator<<(std::ostream& out, const Seen& seen)
    {
        return out << "{" << seen.user << ", " << seen.database << ", department " << seen.department << "}";
    }

    // A start of the program with these words; `work` is what the user does before ending it.
    Seen Start(std::vector<std::string> words, const std::function<void(MainFrameWindow&)>& work = {})
    {
        Seen seen;
        const OnMainWindowShown session([&](MainFrameWindow& window) {
            const CMainFrame& frame = Frame();
            const CUserSetup* user = frame.Access().m_users.GetCurrentUser();
            seen.user = user != nullptr ? user->m_name : "";
            const auto* document = dynamic_cast<const CVrn3Doc*>(frame.GetDocument());
            seen.database = document != nullptr && document->IsDatabaseOpen() ? document->GetPathName() : "";
            seen.department = frame.Departments().GetCurrentId();
            if (work) work(window);
            window.close();
        });
        const SessionGuard guard(120);
        EXPECT_EQ(RunProgramWith(std::move(words)), 0);
        return seen;
    }

    // The site's users, and its departments, as the store's administrator set them up in a first run.
    void SetUpSite(bool withDepartments)
    {
        (void)Start({}, [this, withDepartments](MainFrameWindow&) {
            CMainFrame& frame = Frame();
            frame.Access().m_users.Add(User("Ann", "ann", ""));
            frame.Access().m_users.Add(User("Bob", "bob", m_site.File("bob.pld"))).m_rights[RightTiedToDatabase] = 1;
            frame.Access().m_users.Add(User("Cay", "cay", ""));
            if (!withDepartments) return;
            frame.Departments().Add(Department(1, "Deli", m_site.File("deli.pld")));
            frame.Departments().Add(Department(2, "Bakery", m_site.File("bakery.pld")));
        });
    }
    static std::unique_ptr<CUserSetup> User(const std::string& name, const std::string& password,
                                            const std::string& database)
    {
        auto user = std::make_unique<CUserSetup>();
        user->m_name = name;
        user->m_password = password;
        user->m_database = database;
        return user;
    }
    static std::unique_ptr<CMasterScale> Department(std::uint16_t id, const std::string& name,
                                                    const std::string& database)
    {
        auto department = std::make_unique<CMasterScale>();
        department->m_id = id;
        department->m_name = name;
        department->m_database = database;
        return department;
    }
    // The user's work: "Change Department" to the department of that name, whose database then opens.
    static std::function<void(MainFrameWindow&)> ChangeDepartmentTo(const QString& name)
    {
        return [name](MainFrameWindow& window) {
            ModalAnswers modals;
            modals.Expect([name](QWidget& departments) {
                auto* list = Child<QListWidget>(departments, "list");
                const QList<QListWidgetItem*> rows = list->findItems(name, Qt::MatchExactly);
                ASSERT_EQ(rows.size(), 1) << name.toStdString();
                list->setCurrentItem(rows.front());
                Click(departments, "select");
            });
            RunCommand(window, kChangeDepartment);
            const CMasterScale* current = Frame().Departments().GetCurrent();
            ASSERT_NE(current, nullptr);
            const auto* document = dynamic_cast<const CVrn3Doc*>(Frame().GetDocument());
            ASSERT_NE(document, nullptr);
            EXPECT_EQ(document->GetPathName(), current->m_database);
        };
    }
    void MakeDatabases(const std::vector<std::string>& names)
    {
        for (const std::string& name : names) MakePluDatabase(m_site.File(name), {1}, SystemClock());
    }
};

TEST_F(WorkplaceProgramTest, AUserFreeToMoveComesBackToTheDatabaseTheyLeftATiedUserToTheirOwn)
{
    MakeDatabases({"mine.pld", "bob.pld"});
    SetUpSite(false);

    EXPECT_EQ(Start({"/UAnn", "/Pann", m_site.File("mine.pld")}), (Seen{"Ann", m_site.File("mine.pld"), 0}));
    // Bob, tied to his database, opens it whatever Ann left; his own stays his.
    EXPECT_EQ(Start({"/UBob", "/Pbob"}), (Seen{"Bob", m_site.File("bob.pld"), 0}));
    EXPECT_EQ(Start({"/UAnn", "/Pann"}), (Seen{"Ann", m_site.File("mine.pld"), 0}));
    EXPECT_EQ(Start({"/UBob", "/Pbob"}), (Seen{"Bob", m_site.File("bob.pld"), 0}));
}

// Ann and Cay, both free to move, each change to a department; the site's current department is the
// last one chosen, but each of them comes back to their own.
TEST_F(WorkplaceProgramTest, AUserFreeToMoveComesBackToTheDepartmentTheyLeft)
{
    MakeDatabases({"deli.pld", "bakery.pld"});
    SetUpSite(true);

    EXPECT_EQ(Start({"/UAnn", "/Pann", m_site.File("deli.pld")}, ChangeDepartmentTo("Bakery")),
              (Seen{"Ann", m_site.File("deli.pld"), 0}));
    EXPECT_EQ(Start({"/UCay", "/Pcay"}, ChangeDepartmentTo("Deli")), (Seen{"Cay", m_site.File("bakery.pld"), 2}));
    EXPECT_EQ(Start({"/UAnn", "/Pann"}), (Seen{"Ann", m_site.File("bakery.pld"), 2}));
    EXPECT_EQ(Start({"/UCay", "/Pcay"}), (Seen{"Cay", m_site.File("deli.pld"), 1}));
}

}  // namespace
}  // namespace varnel::test
