// The report window's view: the first and a later page of a report of 120 PLUs with the dialog bar
// of the range reports (154), and a short report with the small bar (218).
#include "ScreenShots.h"

#include "DocumentFixture.h"
#include "reports/ui/PrintView.h"
#include "support/RowsTestReport.h"

#include <QVBoxLayout>

namespace varnel::screens {
namespace {

class ReportSite {
public:
    ReportSite() { m_frame.m_setup.m_onlineComms = 0; }

    // The view of a test report of `items` items in a window with its bar above it.
    QWidget* Window(std::uint32_t items, std::uint32_t type, int bar, CPrintView** view)
    {
        auto report = std::make_unique<test::RowsTestReport>(ReportContext{m_document, ReportSettings{}, {}}, items);
        (void)report->Init(type);
        auto* window = new QWidget;
        window->resize(800, 560);
        auto* layout = new QVBoxLayout(window);
        layout->setContentsMargins(0, 0, 0, 0);
        *view = new CPrintView(std::move(report), kDefaultReportPage, m_clock, ReportLook{QFont(), CodePage::Western});
        layout->addWidget((*view)->MakeDialogBar(bar));
        layout->addWidget(*view, 1);
        return window;
    }

private:
    test::TestMainFrame m_frame;
    test::FakeClock m_clock{DateTimeParts{2024, 3, 9, 10, 0, 0}};
    test::TestDocumentHost m_host{m_frame, m_clock};
    CVrn3Doc m_document{m_host, RealFileSystem(), m_clock};
};

}  // namespace

void AddReportScreens(ScreenShots& shots)
{
    ReportSite site;
    CPrintView* view = nullptr;
    std::unique_ptr<QWidget> window(site.Window(120, 0, 154, &view));
    shots.Take("report-window", *window);
    view->OnCommand(ReportCommand::kNextPage);
    shots.Take("report-window-page-2", *window);
    std::unique_ptr<QWidget> small(site.Window(20, 2, 218, &view));
    shots.Take("report-window-small-bar", *small);
}

}  // namespace varnel::screens
