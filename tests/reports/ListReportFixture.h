// A site for the list reports run through the real document: a new database (".pld" or ".mdb") with
// every table, message texts and PLUs put in through its tables, and the report window's form.
#pragma once

#include "DocumentFixture.h"
#include "FormWindowUi.h"
#include "ReportSetupSiteFixture.h"
#include "db/plu/PluDefRec.h"
#include "db/plu/PluDefTb.h"
#include "reports/PrintViewForm.h"
#include "reports/ReportMaker.h"
#include "scaledata/ExMsgTb.h"
#include "support/RecordingReportCanvas.h"
#include "support/ScaleDataRegistration.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace varnel::test {

class ListReportTest : public DocumentTest {
protected:
    ~ListReportTest() override { doc->SetUi(nullptr); }

    // A new database of every table, opened by the document.
    void OpenNewDatabase(std::string_view extension = ".pld")
    {
        RegisterScaleDataTablesForTests();
        const std::string path = dir.File("Shop" + std::string(extension));
        {
            CPluDatabase created;
            created.CreateAllTables();
            ASSERT_TRUE(created.Create(path));
        }
        doc->SetUi(&ui);
        ASSERT_TRUE(doc->OpenDatabase(path));
    }
    // A message of a message table (escape-coded text).
    void AddMessage(std::uint16_t tableNo, std::uint32_t number, std::string_view text)
    {
        auto* table = dynamic_cast<CExMsgTb*>(doc->GetCachedTable(tableNo));
        ASSERT_NE(table, nullptr) << tableNo;
        auto row = std::make_unique<CExMsgRec>(0);
        row->SetText(text);
        row->MakeNameFromText(CurrentTextRules().chars);
        const std::uint16_t size = row->CalcDataSize();
        ASSERT_TRUE(table->AddRecord(number, size, std::move(row)));
    }
    // Runs report `type` through the document's maker; the report window's form when it opened.
    PrintViewForm* Run(int type)
    {
        ui.form.reset();
        maker = std::make_unique<ReportMaker>(BuiltReports(images), [this] { return settings; }, PluPicker{},
                                              std::make_unique<ReportSetupSite>(site), nullptr,
                                              std::function<bool(const CLabProp&)>{}, &options);
        doc->SetReportMaker(maker.get());
        const bool ran = doc->RunReport(type);
        doc->SetReportMaker(nullptr);
        EXPECT_EQ(ran, ui.form != nullptr);
        return ui.form.get();
    }
    // The texts page `page` draws, without the rectangles: "L text" or "R text".
    std::vector<std::string> DrawnTexts(std::size_t page)
    {
        RecordingReportCanvas canvas;
        ui.form->Draw(canvas, page, DrawTarget::Printer);
        std::vector<std::string> texts;
        for (const std::string& call : canvas.Texts()) {
            std::size_t at = call.find(' ', 7);  // past "text A "
            for (int skip = 0; skip < 3 && at != std::string::npos; ++skip) at = call.find(' ', at + 1);
            texts.push_back(call.substr(5, 2) + (at != std::string::npos ? call.substr(at + 1) : std::string()));
        }
        return texts;
    }
    bool Drew(std::size_t page, std::string_view text)
    {
        const std::vector<std::string> texts = DrawnTexts(page);
        return std::ranges::find(texts, text) != texts.end();
    }
    std::string Export()
    {
        const std::string path = dir.File("list.txt");
        prompt.QueueSaveName(path);
        (void)ui.form->Run(ReportCommand::kExport);
        return ReadWholeFile(path);
    }

    ReportSetupLists lists;
    ReportSetupSite site = lists.Site();
    FormWindowUi ui{doc, clock};
    ReportSettings settings;
    ListReportOptions options;
    std::function<CNorImageList::Images()> images;  // the image list report's, when set
    std::unique_ptr<ReportMaker> maker;
};

}  // namespace varnel::test
