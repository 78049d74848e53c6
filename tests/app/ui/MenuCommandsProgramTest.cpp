// The File, Help and report window commands and the pane keys in the real program, as a store user
// meets them on a fresh site: the user's guide in the program's help window; the database saved under
// a new name in its own format, which the program goes on with; a report window as tall as the main
// window lets it be, F6 and Shift+F6 between it and the PLU list, and a page chosen in Print Setup
// that the report is paged and printed on.
#include "app/MainFrame.h"
#include "app/Vrn3Doc.h"
#include "app/ui/ChildFrameWindows.h"
#include "app/ui/CommandTable.h"
#include "app/ui/HelpCommands.h"
#include "db/plu/PluDatabase.h"
#include "db/plu/PluDefTb.h"
#include "reports/ui/PrintView.h"
#include "settings/ui/EditPluedProps.h"
#include "support/ScaleDataRegistration.h"
#include "support/TestMainFrame.h"
#include "support/ui/ScriptedPageSetup.h"
#include "ui/ProgramSession.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFileDialog>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QScrollBar>
#include <QTabWidget>
#include <QTextBrowser>
#include <QToolBar>

#include <algorithm>

namespace varnel::test {
namespace {

class MenuCommandsProgramTest : public ProgramTest {
protected:
    // The item `label` of the top-level menu `menu` (its object name), as the user opens the menu.
    static QAction* MenuItem(const MainFrameWindow& window, const char* menu, const char* label)
    {
        const QMenu* popup = OpenMenu(window, menu);
        if (popup == nullptr) return nullptr;
        const QList<QAction*> items = popup->actions();
        const auto item = std::ranges::find(items, QString(label), &QAction::text);
        EXPECT_NE(item, items.end()) << label;
        if (item == items.end()) return nullptr;
        EXPECT_TRUE((*item)->isEnabled()) << label;
        return *item;
    }
    static std::size_t StoredPluCount(const std::string& path)
    {
        const TestMainFrame site;
        RegisterScaleDataTablesForTests();
        CPluDatabase stored;
        stored.CreateAllTables();
        if (!stored.Open(path) || stored.GetPluTable() == nullptr) return 0;
        return stored.GetPluTable()->GetRecordCount();
    }
};

// The guide shows in the program's own help window, not as a file in a text viewer.
TEST_F(MenuCommandsProgramTest, F1ShowsTheGuideInTheProgramsHelpWindow)
{
    QString title;
    QString text;
    bool fileShown = true;
    const OnMainWindowShown session([&](MainFrameWindow& window) {
        QApplication::setActiveWindow(&window);
        QTest::keyClick(&window, Qt::Key_F1);
        if (const auto* help = window.findChild<QTextBrowser*>("helpWindow"); help != nullptr && help->isVisible()) {
            title = help->windowTitle();
            text = help->toPlainText();
        }
        fileShown = window.findChild<QWidget*>("textFileWindow") != nullptr;
        window.close();
    });
    const SessionGuard guard(120);
    ASSERT_EQ(RunProgram(m_site.File("Varnel.pld")), 0);
    EXPECT_EQ(title, "Varnel Help");
    EXPECT_TRUE(text.startsWith("Varnel user's guide\n")) << text.left(80).toStdString();
    EXPECT_FALSE(fileShown);
}

// File > Save As: the chooser starts on the open database's format, though new databases are SQLite
// files on a fresh site, so a name typed bare makes a copy of the same format; the copy is the
// database from then on, in the windows' titles, for the changes made and for the next start.
TEST_F(MenuCommandsProgramTest, SaveAsGoesOnWithACopyOfTheSameFormat)
{
    const std::string original = m_site.File("Varnel.pld");
    const std::string copy = m_site.File("Copy.pld");
    std::string listTitle;
    QString chooserTitle;
    QString startFilter;
    ModalAnswers modals;
    const OnMainWindowShown session([&](MainFrameWindow& window) {
        modals.Expect([&](QWidget& modal) {
            chooserTitle = modal.windowTitle();
            startFilter = dynamic_cast<QFileDialog&>(modal).selectedNameFilter();
            auto* name = modal.findChild<QLineEdit*>("fileNameEdit");
            ASSERT_NE(name, nullptr);
            QApplication::setActiveWindow(&modal);
            name->setFocus();
            name->selectAll();
            QTest::keyClicks(name, "Copy");
            QTest::keyClick(name, Qt::Key_Return);
        });
        if (QAction* saveAs = MenuItem(window, "fileMenu", "Save &As")) saveAs->trigger();
        if (const auto* list = window.findChild<CChildFrame*>("pluListFrame"))
            listTitle = list->windowTitle().toStdString();
        AddPluFromList(window, "7", "1.00");
        window.close();
    });
    const SessionGuard guard(120);
    ASSERT_EQ(RunProgram(original), 0);
    EXPECT_EQ(chooserTitle, "Save Database As");
    EXPECT_EQ(startFilter, "Norvik format (*.pld)");
    EXPECT_EQ(listTitle, "PLU Search - Copy.pld");
    EXPECT_EQ(StoredPluCount(copy), 1u);
    EXPECT_EQ(StoredPluCount(original), 0u);
    EXPECT_NE(ReadWholeFile(m_site.File("Varnel.ini")).find("DbFile=" + copy), std::string::npos);
}

// What a database chooser shows as it opens: its title, the filter it starts on and, once it has read
// the site's folder, the files it lists there.
struct ChooserAtStart {
    QString title;
    QString filter;
    QStringList listed;
};

// On a fresh site, where new databases are SQLite files, the database choosers start on the format of
// the database the site has, Varnel.pld: Change Database while it is open and, when the next start
// opens none (auto-load turned off in the Options), Open Database, which lists it to be opened.
TEST_F(MenuCommandsProgramTest, TheDatabaseChoosersStartOnTheFormatOfTheSitesDatabase)
{
    const std::string database = m_site.File("Varnel.pld");
    const auto seeChooser = [this](QWidget& modal, ChooserAtStart& seen) {
        auto& chooser = dynamic_cast<QFileDialog&>(modal);
        seen.title = chooser.windowTitle();
        seen.filter = chooser.selectedNameFilter();
        // The folder it starts in is the last one a chooser of the process visited.
        chooser.setDirectory(QString::fromStdString(m_site.Path()));
        const auto* files = modal.findChild<QListView*>("listView");
        ASSERT_NE(files, nullptr);
        const auto listed = [files, &seen] {
            seen.listed.clear();
            const QModelIndex folder = files->rootIndex();
            for (int row = 0; row < files->model()->rowCount(folder); ++row)
                seen.listed << files->model()->index(row, 0, folder).data().toString();
            return seen.listed.contains("Varnel.pld");
        };
        (void)QTest::qWaitFor(listed, 60000);
    };

    ChooserAtStart change;
    {
        ModalAnswers modals;
        const OnMainWindowShown session([&](MainFrameWindow& window) {
            modals.Expect([&](QWidget& modal) {
                seeChooser(modal, change);
                dynamic_cast<QDialog&>(modal).reject();
            });
            if (QAction* item = MenuItem(window, "fileMenu", "&Change Database")) item->trigger();
            modals.Expect([](QWidget& sheet) {
                ASSERT_EQ(sheet.objectName(), "optionsSheet");
                dynamic_cast<CEditPluedProps&>(sheet).Tabs()->setCurrentWidget(Child<QWidget>(sheet, "general2"));
                auto* autoLoad = Child<QCheckBox>(sheet, "autoLoad");
                ASSERT_TRUE(autoLoad->isChecked());
                QTest::mouseClick(autoLoad, Qt::LeftButton);
                Click(sheet, "ok");
            });
            modals.Expect([](QWidget& message) {
                auto* box = qobject_cast<QMessageBox*>(&message);
                ASSERT_NE(box, nullptr);
                box->button(QMessageBox::Ok)->click();
            });
            if (QAction* item = MenuItem(window, "setupMenu", "&Options")) item->trigger();
            window.close();
        });
        const SessionGuard guard(120);
        ASSERT_EQ(RunProgram(database), 0);
    }
    EXPECT_EQ(change.title, "Change Database");
    EXPECT_EQ(change.filter, "Norvik format (*.pld)");
    EXPECT_TRUE(change.listed.contains("Varnel.pld")) << change.listed.join(", ").toStdString();

    ChooserAtStart open;
    bool openedNone = false;
    std::string opened;
    {
        ModalAnswers modals;
        const OnMainWindowShown session([&](MainFrameWindow& window) {
            openedNone = GetMainFrame()->GetDocument() == nullptr;
            modals.Expect([&](QWidget& modal) {
                seeChooser(modal, open);
                ChooseFile(database)(modal);
            });
            if (QAction* item = MenuItem(window, "fileMenu", "Open &Database")) item->trigger();
            if (const IDocument* document = GetMainFrame()->GetDocument()) opened = document->GetPathName();
            window.close();
        });
        const SessionGuard guard(120);
        ASSERT_EQ(RunProgram(), 0);
    }
    EXPECT_TRUE(openedNone);
    EXPECT_EQ(open.title, "Open Database");
    EXPECT_EQ(open.filter, "Norvik format (*.pld)");
    EXPECT_TRUE(open.listed.contains("Varnel.pld")) << open.listed.join(", ").toStdString();
    EXPECT_EQ(opened, database);
}

// A report opens as tall as the main window lets it; F6 and Shift+F6 go between it and the PLU list;
// Print Setup in its File menu chooses a landscape page, on which the report is paged again and
// printed (to the PDF that stands for paper where no printer is set up).
TEST_F(MenuCommandsProgramTest, AReportFillsTheMainWindowAndPrintsOnThePageChosenInPrintSetup)
{
    ScriptedPageSetup setup(ScriptedPageSetup::Page(QPageSize::Letter, QPageLayout::Landscape));
    const std::string pdf = m_site.File("report.pdf");
    int reportHeight = 0;
    int areaHeight = 0;
    std::vector<std::string> panes;
    std::pair<std::size_t, std::size_t> pages;
    ModalAnswers modals;
    const OnMainWindowShown session([&](MainFrameWindow& window) {
        auto* document = dynamic_cast<CVrn3Doc*>(GetMainFrame()->GetDocument());
        ASSERT_NE(document, nullptr);
        CPluDefTb& plus = *document->GetPluTable();
        for (std::uint32_t number = 1; number <= 80; ++number) {
            auto row = std::make_unique<CPluDefRec>();
            plus.InitNewPlu(number, *row);
            row->SetDesc("\x1B" "C1Beef mince", CurrentTextRules().chars);
            const std::uint16_t size = row->CalcDataSize();
            ASSERT_TRUE(plus.AddPlu(number, size, std::move(row)));
        }
        // The offscreen screen is narrow, so the PLU list opens maximised, and a report opened over it
        // would be too: the list is brought back to its normal size, as it opens on a wide screen.
        QMdiArea& area = *window.GetMdiArea();
        ASSERT_NE(area.activeSubWindow(), nullptr);
        area.activeSubWindow()->showNormal();
        modals.Expect([](QWidget& range) {
            EXPECT_EQ(range.objectName(), "pluListReportDialog");
            Click(range, "ok");
        });
        if (QAction* list = MenuItem(window, "reportsMenu", "PLU &List")) list->trigger();
        auto* report = qobject_cast<CPrntChildWnd*>(area.activeSubWindow());
        ASSERT_NE(report, nullptr);
        ASSERT_FALSE(report->isMaximized());
        reportHeight = report->height();
        areaHeight = area.viewport()->height();

        QApplication::setActiveWindow(&window);
        for (const auto modifiers : {Qt::NoModifier, Qt::NoModifier, Qt::ShiftModifier}) {
            QTest::keyClick(&window, Qt::Key_F6, modifiers);
            panes.push_back(area.activeSubWindow()->objectName().toStdString());
        }

        const auto* view = report->findChild<CPrintView*>();
        ASSERT_NE(view, nullptr);
        area.setActiveSubWindow(report);
        pages.first = view->Form().PageCount();
        if (QAction* printSetup = MenuItem(window, "fileMenu", "P&rint Setup...")) printSetup->trigger();
        pages.second = view->Form().PageCount();
        if (!HasPrinter()) {
            modals.Expect(ChooseFile(pdf));
            QTest::keyClick(&window, Qt::Key_P, Qt::ControlModifier);
        }
        window.close();
    });
    const SessionGuard guard(120);
    ASSERT_EQ(RunProgram(m_site.File("Varnel.pld")), 0);

    EXPECT_GT(reportHeight, 360);
    EXPECT_EQ(reportHeight, areaHeight) << "a page is taller than the offscreen screen";
    EXPECT_EQ(panes, (std::vector<std::string>{"pluListFrame", "reportFrame", "pluListFrame"}));
    EXPECT_EQ(setup.m_shown, 1);
    EXPECT_GT(pages.second, pages.first);
    if (!HasPrinter()) {
        EXPECT_NE(ReadWholeFile(pdf).find("/MediaBox [0 0 792"), std::string::npos) << "11 x 8.5 inches";
    }
}

}  // namespace
}  // namespace varnel::test
