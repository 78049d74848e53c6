// A site for the production reports run through the real document: a shop with PLUs in
// departments 1, 2 and 6, value columns for quantity and value (weight not printed), the department
// codes "Dept 1" to "Dept 6", production received from scales on the injected clock, the setup
// dialogs answered through their forms and the production field definitions a report adds kept in
// the frame's settings.
#pragma once

#include "DocumentFixture.h"
#include "FormWindowUi.h"
#include "ProdFixture.h"
#include "app/DefaultFieldDefs.h"
#include "ReportSetupSiteFixture.h"
#include "db/plu/PluDefTb.h"
#include "reports/PrintViewForm.h"
#include "reports/ReportMaker.h"
#include "reports/ReportSetupForm.h"
#include "support/RecordingReportCanvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace varnel::test {

// The setup dialog as the user fills it: the form over the query, changed by the test, then OK.
class FormSetup final : public IProdQuerySetup {
public:
    explicit FormSetup(const ReportSetupSite& site) : m_site(site) {}
    bool Run(std::uint16_t dialogNo, ProdQuery& query) override
    {
        dialogs.push_back(dialogNo);
        if (cancel) return false;
        switch (dialogNo) {
        case PluProdReportForm::kDialogNo: return Answer(query, fill);
        case DeptGroupReportForm::kDialogNo: return Answer(query, fillDeptGroup);
        case ScaleReportForm::kDialogNo: return Answer(query, fillScale);
        case PeriodReportForm::kDialogNo: return Answer(query, fillPeriod);
        case OperatorReportForm::kDialogNo: return Answer(query, fillOperator);
        default: return false;
        }
    }
    std::function<void(PluProdReportForm&)> fill;
    std::function<void(DeptGroupReportForm&)> fillDeptGroup;
    std::function<void(ScaleReportForm&)> fillScale;
    std::function<void(PeriodReportForm&)> fillPeriod;
    std::function<void(OperatorReportForm&)> fillOperator;
    bool cancel = false;
    std::vector<std::uint16_t> dialogs;

private:
    template <class Form>
    bool Answer(ProdQuery& query, const std::function<void(Form&)>& fillForm) const
    {
        Form form(m_site, query);
        if (fillForm) fillForm(form);
        return form.Apply();
    }

    const ReportSetupSite& m_site;
};

class ProdReportTest : public DocumentTest {
protected:
    ProdReportTest()
    {
        doc = std::make_unique<CVrn3Doc>(host, RealFileSystem(), clock,
                                         std::make_unique<CProdDatabase>(ProdSite{frame, frame, clock}));
        doc->SetUi(&ui);
        host.m_switches.retentionDays = {60, 60, 60, 60, 60};
        WriteWholeFile(dir.File("Shop.pld"), PldImage(327, {}));
        EXPECT_TRUE(doc->OpenDatabase(dir.File("Shop.pld")));
        AddPlu(123, 1, 1, "\x1B" "C1Beef mince\x1B" "C2500 g");
        AddPlu(5, 1, 2, "\x1B" "C1Lamb chops");
        AddPlu(7, 2, 1, "\x1B" "C1Ham \"sliced\"");
        AddPlu(40, 6, 1, "\x1B" "C1Scones");
        AddColumn(1601, "Production Quantity", 8, 0);
        AddColumn(1603, "Production Value", 10, 2);
        AddColumn(1602, "Production Weight", 8, 3).m_print = 0;
        lists.deptCodes.RemoveAll();
        for (std::uint16_t id = 1; id <= 6; ++id)
            lists.deptCodes.Add(MakeDeptCode(id, ("Dept " + std::to_string(id)).c_str(), {}));
    }
    ~ProdReportTest() override { doc->SetUi(nullptr); }

    void AddPlu(std::uint32_t number, std::uint16_t dept, std::uint16_t group, std::string_view desc)
    {
        auto row = std::make_unique<CPluDefRec>();
        doc->GetPluTable()->InitNewPlu(number, *row);
        row->Set(PluCol::Dept, dept);
        row->Set(PluCol::Group, group);
        row->SetDesc(desc, CurrentTextRules().chars);
        const std::uint16_t size = row->CalcDataSize();
        ASSERT_TRUE(doc->GetPluTable()->AddPlu(number, size, std::move(row)));
    }
    CLabProp& AddColumn(std::uint16_t fieldNo, const char* name, std::uint16_t width, std::uint16_t decimals)
    {
        CLabProp& column = frame.AddFieldDef(FieldDefMap::Production, fieldNo);
        column.m_name = name;
        column.m_width = width;
        column.m_decimals = decimals;
        column.m_print = 1;
        return column;
    }
    // Totals records of `kind` from a family-9 scale, received on the day given.
    void Receive(std::uint16_t kind, int day, const std::vector<std::string>& records, std::uint16_t scaleNo = 3)
    {
        clock.SetWallBy(std::chrono::duration_cast<std::chrono::seconds>(
            FromLocalParts({2024, 3, day, 9, 0, 0}) - clock.WallNow()));
        CLinkScale scale;
        scale.m_scaleNo = scaleNo;
        scale.m_scaleType = 9;
        ASSERT_TRUE(doc->OpenProdDatabase(ProdFileMissing::CreateEmpty));
        for (const std::string& record : records) ASSERT_TRUE(doc->StoreReceivedRecord(kind, scale, Bytes(record)));
        ASSERT_TRUE(doc->CloseProdDatabase());
        clock.SetWallBy(std::chrono::duration_cast<std::chrono::seconds>(
            FromLocalParts({2024, 3, 9, 10, 0, 0}) - clock.WallNow()));
    }
    // Runs report `type` through the document's maker; the report window's form when it opened.
    PrintViewForm* Run(int type)
    {
        ui.form.reset();
        maker = std::make_unique<ReportMaker>(
            BuiltReports(), [this] { return settings; }, PluPicker{}, std::make_unique<ReportSetupSite>(site),
            std::make_unique<ForwardingSetup>(setup), [this](const CLabProp& definition) {
                (void)AddFieldDef(frame.m_fieldDefs[static_cast<std::size_t>(FieldDefMap::Production)], definition);
                ++settingsSaves;
                if (!failSettingsSave) return true;
                ShowMessage(kMsgSetupSaveError);
                return false;
            });
        doc->SetReportMaker(maker.get());
        const bool ran = doc->RunReport(type);
        doc->SetReportMaker(nullptr);
        EXPECT_EQ(ran, ui.form != nullptr);
        return ui.form.get();
    }
    std::vector<std::string> Events()
    {
        std::vector<std::string> texts;
        for (const auto& [kind, text] : frame.m_events)
            if (text.starts_with("Report")) texts.push_back(std::to_string(kind) + " " + text);
        return texts;
    }
    std::vector<std::string> DrawnTexts(std::size_t page)
    {
        RecordingReportCanvas canvas;
        ui.form->Draw(canvas, page, DrawTarget::Printer);
        return canvas.Texts();
    }
    // The texts drawn on a page that end with " <text>".
    std::size_t CountDrawn(std::size_t page, const std::string& text)
    {
        const std::vector<std::string> texts = DrawnTexts(page);
        return static_cast<std::size_t>(
            std::ranges::count_if(texts, [&text](const std::string& t) { return t.ends_with(" " + text); }));
    }
    // The report window's export, written to a file the save dialog is answered with.
    std::string Exported()
    {
        const std::string path = dir.File("report.txt");
        prompt.QueueSaveName(path);
        (void)ui.form->Run(ReportCommand::kExport);
        return ReadWholeFile(path);
    }

    // The setup the maker owns forwards to the test's.
    class ForwardingSetup final : public IProdQuerySetup {
    public:
        explicit ForwardingSetup(IProdQuerySetup& to) : m_to(to) {}
        bool Run(std::uint16_t dialogNo, ProdQuery& query) override { return m_to.Run(dialogNo, query); }

    private:
        IProdQuerySetup& m_to;
    };

    ReportSetupLists lists;
    ReportSetupSite site = lists.Site();
    FormWindowUi ui{doc, clock};
    FormSetup setup{site};
    ReportSettings settings;
    std::unique_ptr<ReportMaker> maker;
    // The saves of the settings a report asked for, and whether they fail (as the program's, with
    // its message).
    static constexpr MessageId kMsgSetupSaveError = 61265;
    int settingsSaves = 0;
    bool failSettingsSave = false;
};

}  // namespace varnel::test
