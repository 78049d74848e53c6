// The real program run as a store user meets it, for the program tests: the user's session started
// from the program's own event loop once its main window shows, a guard that ends a session left
// hanging, and a site of the test's own, where the program finds it.
#pragma once

#include "app/MainFrame.h"
#include "app/Vrn3Doc.h"
#include "app/ui/CommandTable.h"
#include "app/ui/MainFrameWindow.h"
#include "app/ui/Vrn3App.h"
#include "comms/idenq/LinkScale.h"
#include "comms/sorrel/SorrelSocketLink.h"
#include "db/plu/PluDefTb.h"
#include "db/site/MainFrame.h"
#include "platform/Profile.h"
#include "support/TempDir.h"
#include "support/ViewerPrograms.h"
#include "support/ui/GuiTest.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace varnel::test {

// Runs the user's session once the program's main window shows, from the program's event loop.
class OnMainWindowShown final : public QObject {
public:
    explicit OnMainWindowShown(std::function<void(MainFrameWindow&)> session) : m_session(std::move(session))
    {
        qApp->installEventFilter(this);
    }
    ~OnMainWindowShown() override { qApp->removeEventFilter(this); }
    OnMainWindowShown(const OnMainWindowShown&) = delete;
    OnMainWindowShown& operator=(const OnMainWindowShown&) = delete;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* window = qobject_cast<MainFrameWindow*>(watched);
        if (window != nullptr && event->type() == QEvent::Show && !m_started) {
            m_started = true;
            QMetaObject::invokeMethod(
                qApp, [this, window] { m_session(*window); }, Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(MainFrameWindow&)> m_session;
    bool m_started = false;
};

// Ends the program, failing the test, when the session has not ended it in time: a window left up
// or a loop that never returns shows as a failure instead of a test that never ends.
class SessionGuard final {
public:
    explicit SessionGuard(int seconds)
    {
        m_timer.setSingleShot(true);
        QObject::connect(&m_timer, &QTimer::timeout, [seconds] {
            const QWidget* modal = QApplication::activeModalWidget();
            ADD_FAILURE() << "the session did not end the program within " << seconds << " s"
                          << (modal != nullptr ? "; modal window up: " + DescribeWindow(*modal) : std::string());
            for (QWidget* window : QApplication::topLevelWidgets()) window->close();
            QCoreApplication::exit(2);
        });
        m_timer.start(seconds * 1000);
    }

private:
    QTimer m_timer;
};

// Ends the test program, failing, when it is still alive after `seconds`: a start whose window's
// thread waits forever on work that waits for it never runs SessionGuard's timer, and would otherwise
// leave a test that never ends.
class StuckProgramGuard final {
public:
    explicit StuckProgramGuard(int seconds)
        : m_watch([this, seconds] {
              std::unique_lock lock(m_mutex);
              if (m_ended.wait_for(lock, std::chrono::seconds(seconds), [this] { return m_done; })) return;
              std::fprintf(stderr, "the program was still stuck after %d s: the test program ends here\n", seconds);
              std::fflush(stderr);
              std::_Exit(EXIT_FAILURE);
          })
    {
    }
    ~StuckProgramGuard()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_done = true;
        }
        m_ended.notify_one();
        m_watch.join();
    }
    StuckProgramGuard(const StuckProgramGuard&) = delete;
    StuckProgramGuard& operator=(const StuckProgramGuard&) = delete;

private:
    std::mutex m_mutex;
    std::condition_variable m_ended;
    bool m_done = false;
    std::thread m_watch;  // last: it starts once the rest is made
};

// A fresh site of the test's own where the program looks for it: "Norvik/Varnel" in a temporary folder
// that XDG_DATA_HOME names while the test runs.
class TestSite {
public:
    TestSite() { std::filesystem::create_directories(m_path); }

    const std::string& Path() const { return m_path; }
    std::string File(const std::string& name) const { return m_path + "/" + name; }

private:
    TempDir m_dataHome;
    ScopedEnvironment m_environment{{"XDG_DATA_HOME", m_dataHome.Path()}};
    std::string m_path = m_dataHome.File("Norvik/Varnel");
};


// A test of the real program on a fresh site of its own, and what its user does there.
class ProgramTest : public GuiTest {
protected:
    // vrn3's own start-up (CVrn3App, as main() runs it) in the site, on the database; its exit code.
    // The session and its guard are set up by the test before.
    int RunProgram(const std::string& database) { return RunProgramWith({database}); }
    // The same with no database named, as scripts/run starts it once a database has been used.
    int RunProgram() { return RunProgramWith({}); }
    // The same on the database, the user logged in from the command line with that password.
    int RunProgramAs(const std::string& user, const std::string& password, const std::string& database)
    {
        return RunProgramWith({"/U" + user, "/P" + password, database});
    }

    // Scale 1 of the family, named, alone on network link 1; what is queued for it waits, as on-line
    // communication is off.
    static void AddOfflineScale(std::uint16_t family, const std::string& name = {})
    {
        auto& frame = dynamic_cast<CMainFrame&>(*GetMainFrame());
        auto link = std::make_unique<CSorrelSocketLink>();
        link->m_linkId = 1;
        auto scale = std::make_unique<CLinkScale>();
        scale->m_scaleNo = 1;
        scale->m_name = name;
        scale->m_scaleType = family;
        link->m_scales.push_back(std::move(scale));
        frame.Links().Add(std::move(link));
        frame.GeneralSetup().m_onlineComms = 0;
        frame.RecalcSetupFlags();
    }

    // The PLU of that number as the program's document holds it; null when there is none.
    static const CPluDefRec* StoredPlu(std::uint32_t plu)
    {
        const auto* document = dynamic_cast<const CVrn3Doc*>(GetMainFrame()->GetDocument());
        return document == nullptr ? nullptr : dynamic_cast<const CPluDefRec*>(document->GetPluTable()->FindRecord(plu));
    }
    // The file chooser's answer: this file, typed into its name field and taken with Enter.
    static ModalAnswers::Answer ChooseFile(const std::string& path)
    {
        return [path](QWidget& chooser) {
            auto* files = qobject_cast<QFileDialog*>(&chooser);
            ASSERT_NE(files, nullptr) << DescribeWindow(chooser);
            ChooseInFileDialog(*files, QString::fromStdString(path));
        };
    }
    // The top-level menu `name` (its object name) as the user opens it; null, failing the test, when the
    // menu bar has none.
    static QMenu* OpenMenu(const MainFrameWindow& window, const QString& name)
    {
        auto* menu = window.menuBar()->findChild<QMenu*>(name, Qt::FindDirectChildrenOnly);
        EXPECT_NE(menu, nullptr) << name.toStdString();
        if (menu != nullptr) emit menu->aboutToShow();
        return menu;
    }
    // The command as the user picks it from a menu: it must be on.
    static void RunCommand(MainFrameWindow& window, std::uint32_t command)
    {
        window.Commands().UpdateActions();
        QAction* action = window.Commands().Action(command);
        ASSERT_TRUE(action->isEnabled()) << command;
        action->trigger();
    }
    static void Click(const QWidget& root, const char* name)
    {
        QTest::mouseClick(Child<QPushButton>(root, name), Qt::LeftButton);
    }
    // Brings the widget's window and child frame forward and gives it the focus, as the user's click
    // into it does.
    static void BringForward(QWidget& widget)
    {
        QApplication::setActiveWindow(widget.window());
        for (QWidget* parent = &widget; parent != nullptr; parent = parent->parentWidget()) {
            if (auto* frame = qobject_cast<QMdiSubWindow*>(parent)) frame->mdiArea()->setActiveSubWindow(frame);
        }
        widget.setFocus();
    }
    static void TypeInto(const QWidget& root, const char* name, const char* text)
    {
        QLineEdit* edit = Child<QLineEdit>(root, name);
        BringForward(*edit);
        ASSERT_EQ(QApplication::focusWidget(), edit) << name << " takes no focus";
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    // Types the price in the PLU edit window and saves.
    static void SavePrice(const MainFrameWindow& window, const char* price)
    {
        const auto* editor = window.findChild<QWidget*>("pluEditor");
        ASSERT_NE(editor, nullptr);
        TypeInto(*editor, "field1005", price);
        Click(*editor, "1115");
    }

    // A new PLU made in the PLU list window with its price, the PLU edit window closed again.
    static void AddPluFromList(const MainFrameWindow& window, const char* number, const char* price)
    {
        SavePriceFromList(window, number, "122", price);
    }
    // A PLU of the PLU list window opened with Edit, given the price and saved, the PLU edit window
    // closed again.
    static void EditPriceFromList(const MainFrameWindow& window, const char* number, const char* price)
    {
        SavePriceFromList(window, number, "1006", price);
    }

    // The number typed in the PLU list window, the button that opens the PLU edit window on it pressed,
    // the price saved and the edit window closed.
    static void SavePriceFromList(const MainFrameWindow& window, const char* number, const char* button,
                                  const char* price)
    {
        const auto* view = window.findChild<QWidget*>("vrn3View");
        ASSERT_NE(view, nullptr);
        TypeInto(*view, "103", number);
        Click(*view, button);
        SavePrice(window, price);
        Click(*window.findChild<QWidget*>("pluEditor"), "1116");
        ProcessEvents();
    }

    // vrn3's own start-up in the site with these words on its command line; its exit code.
    int RunProgramWith(std::vector<std::string> words)
    {
        CProfile profile(RealFileSystem(), m_site.File("Varnel.ini"));
        CVrn3App program(std::move(words), profile);
        return program.Run();
    }

    TestSite m_site;
};

}  // namespace varnel::test
