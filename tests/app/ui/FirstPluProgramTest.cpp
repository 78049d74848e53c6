// A store's first hour with the program: vrn3's own start-up on a fresh site and a new database,
// offscreen. The store sets up a link to its one scale of the default family (a simulated ID-ENQ
// scale on loopback TCP), creates a PLU in the PLU edit window and sends it from the Communication
// Center; the scale receives its record and every send says truly what happened.
#include "SimulatedSite.h"
#include "app/MainFrame.h"
#include "app/Vrn3Doc.h"
#include "app/ui/CommandTable.h"
#include "app/ui/Vrn3View.h"
#include "db/plu/PluFieldAccess.h"
#include "db/site/LinkRoles.h"
#include "pluedit/ui/LabelTextEdit.h"
#include "ui/ProgramSession.h"

#include <QLabel>
#include <QMessageBox>
#include <QTabWidget>

#include <algorithm>
#include <chrono>
#include <future>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace varnel::test {
namespace {

constexpr int kTransmitReceive = 32952;
constexpr const char* kCompletedOk = "Scale operation completed OK";
constexpr const char* kUnsuccessful = "Scale operation unsuccessful";

class FirstPluProgramTest : public ProgramTest {
protected:
    // The link the store sets up in "Communication Links": one TCP link to the scale, whose family is
    // the site's default; the links then start again as that dialog starts them.
    void AddScaleLink()
    {
        auto& frame = dynamic_cast<CMainFrame&>(*GetMainFrame());
        auto* document = dynamic_cast<CVrn3Doc*>(frame.GetDocument());
        ASSERT_NE(document, nullptr);
        (void)frame.Links().StopLinks(true);
        auto link = m_scale.MakeLink(1, 11, SystemClock(), m_pinger);
        link->m_scales.front()->m_scaleType = kDefaultFamily;
        frame.Links().Add(std::move(link));
        frame.GeneralSetup().m_usePing = 0;
        EXPECT_TRUE(frame.Links().StartLinks(document, LinkRoles::Of(frame), true));
    }

    // A new PLU made in the PLU list window: its number typed, "New", its description typed into
    // the PLU edit window's label text editor and its price, then saved.
    static void CreatePlu(MainFrameWindow& window, const char* number, const char* description, const char* price)
    {
        const auto* view = window.findChild<CVrn3View*>("vrn3View");
        ASSERT_NE(view, nullptr);
        TypeInto(*view, "103", number);
        Click(*view, "122");
        auto* editor = window.findChild<CLabelTextEdit*>();
        ASSERT_NE(editor, nullptr);
        BringForward(*editor);
        QTest::keyClicks(editor, description);
        SavePrice(window, price);
    }

    // The Communication Center's send of PLUs `from` to `to` to every scale, run to its end; the
    // status it ends with. `answers` answer what it asks meanwhile.
    static std::string SendFromCommunicationCenter(QWidget& center, const char* from, const char* to)
    {
        Child<QTabWidget>(center, "tabs")->setCurrentIndex(1);
        TypeInto(center, "from", from);
        TypeInto(center, "to", to);
        Click(center, "sendToScale");
        const auto* status = Child<QLabel>(center, "status");
        const auto ended = [status] {
            return status->text() == kCompletedOk || status->text() == kUnsuccessful;
        };
        EXPECT_TRUE(QTest::qWaitFor(ended, 60000)) << status->text().toStdString();
        return status->text().toStdString();
    }

    // How many packets the scale received that hold all the texts.
    std::size_t PacketsHolding(std::initializer_list<std::string_view> texts)
    {
        const std::vector<Bytes> packets = m_scale.Sim().Packets(1);
        return static_cast<std::size_t>(std::ranges::count_if(packets, [texts](const Bytes& packet) {
            const std::string_view bytes(reinterpret_cast<const char*>(packet.data()), packet.size());
            return std::ranges::all_of(texts, [bytes](std::string_view text) {
                return bytes.find(text) != std::string_view::npos;
            });
        }));
    }

    static constexpr std::uint16_t kDefaultFamily = 0xFFFF;
    ScriptedPinger m_pinger;
    SimulatedScale m_scale{Transport::Tcp, nullptr};
    ModalAnswers m_modals;
};

TEST_F(FirstPluProgramTest, ANewPluIsNamedAndReachesTheScaleFromTheCommunicationCenter)
{
    std::string name;
    std::string noRangeMessage;
    std::string sendStatus;
    std::size_t recordsBefore = 0;
    const OnMainWindowShown session([&](MainFrameWindow& window) {
        AddScaleLink();
        CreatePlu(window, "123", "BANANAS", "2.50");
        const CPluDefRec* stored = StoredPlu(123);
        ASSERT_NE(stored, nullptr);
        name = std::string(stored->Get(PluCol::Name));
        // The save queued the PLU for the scale already; the send below sends it once more.
        ASSERT_TRUE(m_scale.Sim().WaitForPackets(1, 1));
        recordsBefore = PacketsHolding({"000123", "BANANAS"});

        m_modals.Expect([&](QWidget& center) {
            EXPECT_EQ(center.objectName(), "commCenterDialog");
            // The range it opens with, 0 to 0, chooses nothing: it says so and sends nothing.
            m_modals.Expect([&noRangeMessage](QWidget& message) {
                auto* box = qobject_cast<QMessageBox*>(&message);
                ASSERT_NE(box, nullptr);
                noRangeMessage = box->text().toStdString();
                box->button(QMessageBox::Ok)->click();
            });
            Child<QTabWidget>(center, "tabs")->setCurrentIndex(1);
            Click(center, "sendToScale");
            sendStatus = SendFromCommunicationCenter(center, "123", "123");
            Click(center, "close");
        });
        window.Commands().UpdateActions();
        window.Commands().Action(kTransmitReceive)->trigger();
        window.close();
    });
    const SessionGuard guard(120);
    ASSERT_EQ(RunProgram(m_site.File("Varnel.pld")), 0);

    EXPECT_EQ(name, "BANANAS");
    EXPECT_EQ(noRangeMessage,
              "No records were chosen: enter the numbers of the first and last records to send in From and To.");
    EXPECT_EQ(sendStatus, kCompletedOk);
    // The family-0 record of PLU 123: its number, and the description at its end.
    EXPECT_EQ(PacketsHolding({"000123", "BANANAS"}), recordsBefore + 1);
}

TEST_F(FirstPluProgramTest, ARefusedRecordEndsTheSendAsAFailureThatSaysWhy)
{
    std::string failure;
    std::string sendStatus;
    const OnMainWindowShown session([&](MainFrameWindow& window) {
        // A department too wide for the record's department-group-item code, as an older site's
        // definitions may have it: the PLU cannot go to the scale. In place before the link starts,
        // whose passes build their records with the definitions of the moment each pass began.
        auto& frame = dynamic_cast<CMainFrame&>(*GetMainFrame());
        for (auto& [key, definition] : frame.FieldDefs(FieldDefMap::Plu))
            if (definition->m_fieldNo == 1014) definition->m_width = 9;
        // The scale answers the link's first poll only once the PLU is saved, as on a busy machine:
        // the save's send then goes out in that poll's pass.
        std::promise<void> saved;
        m_scale.Sim().SetFaults([held = saved.get_future().share()](ScaleFaults& faults) {
            faults.beforeAnswer = [held, first = true]() mutable {
                if (std::exchange(first, false)) (void)held.wait_for(std::chrono::seconds(60));
            };
        });
        AddScaleLink();
        CreatePlu(window, "7", "APPLES", "1.20");
        saved.set_value();

        m_modals.Expect([&](QWidget& center) {
            m_modals.Expect([&failure](QWidget& message) {
                auto* box = qobject_cast<QMessageBox*>(&message);
                ASSERT_NE(box, nullptr);
                failure = box->text().toStdString();
                box->button(QMessageBox::Ok)->click();
            });
            sendStatus = SendFromCommunicationCenter(center, "7", "7");
            Click(center, "close");
        });
        window.Commands().UpdateActions();
        window.Commands().Action(kTransmitReceive)->trigger();
        window.close();
    });
    const SessionGuard guard(120);
    ASSERT_EQ(RunProgram(m_site.File("Varnel.pld")), 0);

    EXPECT_EQ(sendStatus, kUnsuccessful);
    EXPECT_EQ(failure, "1 record(s) were not sent to the scales. The first:\n"
                       "Scale [Scale 11] : record 7 was not sent: its department-group-item code does not fit the "
                       "scale's record");
    EXPECT_EQ(PacketsHolding({"APPLES"}), 0u);
}

}  // namespace
}  // namespace varnel::test
