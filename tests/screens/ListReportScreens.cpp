// The list reports in the report window: the extra message list in full text over a shop's messages.
#include "ScreenShots.h"

#include "DocumentFixture.h"
#include "reports/MsgListReport.h"
#include "reports/ui/PrintView.h"
#include "scaledata/ExMsgTb.h"
#include "support/ScaleDataRegistration.h"
#include "support/TempDir.h"

#include <QVBoxLayout>

#include <memory>
#include <string>
#include <tuple>

namespace varnel::screens {
namespace {

// A shop's new database, opened, with the scale-data tables.
class ListReportSite {
public:
    ListReportSite()
    {
        m_frame.m_setup.m_onlineComms = 0;
        test::RegisterScaleDataTablesForTests();
        const std::string path = m_dir.File("Shop.pld");
        CPluDatabase made;
        made.CreateAllTables();
        m_open = made.Create(path) && m_document.OpenDatabase(path);
    }
    bool IsOpen() const { return m_open; }
    CVrn3Doc& Document() { return m_document; }

    void AddMessage(std::uint16_t tableNo, std::uint32_t number, const std::string& text)
    {
        auto* table = dynamic_cast<CExMsgTb*>(m_document.GetCachedTable(tableNo));
        if (table == nullptr) return;
        auto row = std::make_unique<CExMsgRec>(0);
        row->SetText(text);
        row->MakeNameFromText(CurrentTextRules().chars);
        const std::uint16_t size = row->CalcDataSize();
        (void)table->AddRecord(number, size, std::move(row));
    }

    // The report in a window with the range bar above it.
    void Take(ScreenShots& shots, const char* name, std::unique_ptr<CReportBase> report, std::uint32_t type)
    {
        if (!report->Init(type)) return;
        QWidget window;
        window.resize(800, 560);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* view =
            new CPrintView(std::move(report), kDefaultReportPage, m_clock, ReportLook{QFont(), CodePage::Western});
        layout->addWidget(view->MakeDialogBar(154));
        layout->addWidget(view, 1);
        shots.Take(name, window);
    }

private:
    test::TestMainFrame m_frame;
    test::FakeClock m_clock{DateTimeParts{2024, 3, 9, 10, 0, 0}};
    test::TestDocumentHost m_host{m_frame, m_clock};
    test::TempDir m_dir;
    CVrn3Doc m_document{m_host, RealFileSystem(), m_clock};
    bool m_open = false;
};

void AddMessageListScreen(ScreenShots& shots)
{
    ListReportSite site;
    if (!site.IsOpen()) return;
    const std::tuple<std::uint32_t, const char*, const char*> messages[] = {
        {1, "Keep refrigerated", "below 5 degrees C"},
        {2, "Best served warm", ""},
        {7, "Contains nuts", "Made in a kitchen that handles peanuts"},
        {12, "Product of New Zealand", ""},
        {40, "Freshly sliced in store", "today"}};
    for (const auto& [number, first, second] : messages) {
        std::string text = std::string("\x1B" "C1") + first;
        if (*second != '\0') text += std::string("\x1B" "C2") + second;
        site.AddMessage(4, number, text);
    }
    site.Take(shots, "report-extra-message-list",
              std::make_unique<CMsgListReport>(ReportContext{site.Document(), ReportSettings{}, {}}), 12);
}

}  // namespace

void AddListReportScreens(ScreenShots& shots)
{
    AddMessageListScreen(shots);
}

}  // namespace varnel::screens
