// What the automation tests of the document share: the real main frame, document and link manager in a
// temporary site, a recording double for the subsystems the interface hands its work to, and a simulated
// scale on loopback TCP for the members that reach the scales.
#pragma once

#include "app/DocumentAutomation.h"

#include "AutomationSite.h"
#include "LinkWaits.h"
#include "SimulatedSite.h"
#include "app/MainFrame.h"
#include "app/MainFrameModel.h"
#include "app/Vrn3Doc.h"
#include "support/FakeClock.h"
#include "support/FaultInjectingFileSystem.h"
#include "support/InstalledFrameRoles.h"
#include "support/ReadOnlyFolderFileSystem.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace varnel::test {

// Answers with the results a test sets and records what it was asked.
class RecordingServices final : public IAutomationServices {
public:
    bool RunScheduleItem(CVrn3Doc&, const std::string& name) override { return Record("item " + name) == 0; }
    bool RunDueScheduleItems(CVrn3Doc&) override { return Record("due items") == 0; }
    bool HasImportDefinition(const std::string& name) const override { return name == "Prices"; }
    MessageId RunImportDefinition(CVrn3Doc&, const std::string& name, const std::string& file, bool) override
    {
        return Record("import " + name + " " + file);
    }
    bool HasExportDefinition(const std::string& name) const override { return name == "Prices"; }
    MessageId RunExportDefinition(CVrn3Doc&, const std::string& name, const std::string& file, bool) override
    {
        return Record("export " + name + " " + file);
    }
    MessageId RunImport(CVrn3Doc&, const TextImportRun& run, bool) override
    {
        m_import = run;
        return Record("import run");
    }
    std::string GetImportFailureText() const override { return m_importFailure; }
    bool IsImportFailureStamped() const override { return m_importStamped; }
    MessageId RunExport(CVrn3Doc&, const TextExportRun& run, bool) override
    {
        m_export = run;
        return Record("export run");
    }
    MessageId ImportHostFile(int format, const std::string& file) override
    {
        return Record("host file " + std::to_string(format) + " " + file);
    }
    MessageId AddRecords(CVrn3Doc&, int type, const std::string&, const std::string&, bool,
                         std::vector<std::uint32_t>& failedPlus) override
    {
        failedPlus = m_failedPlus;
        return Record("add records " + std::to_string(type));
    }
    MessageId LoadProduction(CVrn3Doc&) override { return Record("production"); }
    MessageId LoadBatch(CVrn3Doc&, const std::string& file, bool send) override
    {
        if (m_duringBatch) m_duringBatch();
        return Record("batch " + file + (send ? " sent" : ""));
    }
    MessageId StartSale(CVrn3Doc&, const std::string& sale) override { return Record("start " + sale); }
    MessageId EndSale(CVrn3Doc&, const std::string& sale) override { return Record("end " + sale); }
    MessageId ImportSales(CVrn3Doc&, const std::string& file, const std::string& second, bool) override
    {
        return Record("sales " + file + " " + second);
    }
    MessageId SendToOtherMakersScales(CVrn3Doc& document, std::int32_t from, std::int32_t to, bool show) override
    {
        const MessageId result = Record("other maker " + std::to_string(from) + ".." + std::to_string(to));
        return m_writeSendFile ? UnbuiltAutomationServices().SendToOtherMakersScales(document, from, to, show) : result;
    }

    MessageId m_result = 0;
    std::string m_importFailure;
    bool m_importStamped = false;
    std::vector<std::uint32_t> m_failedPlus;
    std::function<void()> m_duringBatch;
    bool m_writeSendFile =
        false;  // the document writes the other maker's send file, as the program's does  // what a batch's sections do to the document meanwhile
    std::vector<std::string> m_calls;
    TextImportRun m_import;
    TextExportRun m_export;

private:
    MessageId Record(std::string call)
    {
        m_calls.push_back(std::move(call));
        return m_result;
    }
};

class AutomationTest : public ::testing::Test {
protected:
    AutomationTest()
    {
        m_previous = SetMainFrame(&frame);
        RegisterPluTablesForTests();
        frame.GetRun().options.mode = RunMode::Automation;
        frame.GeneralSetup().m_onlineComms = 0;
        frame.GeneralSetup().m_usePing = 0;
        databaseFolder.SetWritable(true);
        (void)doc.OnNewDocument();
        automation.OnErrorCodeChanged([this](std::int32_t code) { codesSignalled.push_back(code); });
    }
    ~AutomationTest() override
    {
        (void)frame.Links().StopLinks(false);
        SetMainFrame(m_previous);
    }

    std::string MakeDatabase(const std::string& name, const std::vector<std::uint32_t>& plus)
    {
        MakePluDatabase(dir.File(name), plus, clock);
        return dir.File(name);
    }
    void ExpectSuccessLeftNoError() const
    {
        EXPECT_EQ(automation.GetErrorCode(), 0);
        EXPECT_EQ(automation.GetErrorMessage(), "");
    }
    void ExpectFailure(MessageId code, std::string_view text) const
    {
        EXPECT_EQ(automation.GetErrorCode(), static_cast<std::int32_t>(code));
        EXPECT_EQ(automation.GetErrorMessage(), text);
    }

    TempDir dir;
    FakeClock clock{DateTimeParts{2024, 3, 9, 14, 5, 7}};
    CMainFrame frame{dir.Path() + "/", RealFileSystem(), clock};
    MainFrameModel model{frame};
    // The document's files, where another program can act in the middle of an operation, in a folder
    // a test can make one that cannot be written.
    ReadOnlyFolderFileSystem databaseFolder{dir.Path()};
    FaultInjectingFileSystem files{databaseFolder};
    CVrn3Doc doc{model, files, clock};
    RecordingServices services;
    DocumentAutomation automation{frame, model, doc, services};
    std::vector<std::int32_t> codesSignalled;

private:
    IMainFrame* m_previous = nullptr;
};

// The same with a scale on a link.
class AutomationCommsTest : public AutomationTest {
protected:
    void SetUp() override
    {
        AddPluFieldDefs(frame);
        frame.Links().Add(scale.MakeLink(1, 11, clock, pinger));
        const std::string path = MakeDatabase("Shop.pld", {2, 3, 9});
        frame.GeneralSetup().m_onlineComms = 1;
        ASSERT_TRUE(automation.DatabaseOpen(path));
        ASSERT_TRUE(WaitUntilIdle(frame.Links()));  // the start polls the scale
    }

    std::vector<Bytes> PacketsSince(std::size_t first) const
    {
        const std::vector<Bytes> all = scale.Sim().Packets(1);
        return {all.begin() + static_cast<std::ptrdiff_t>(std::min(first, all.size())), all.end()};
    }
    // The packets the document's own send of these requests gives.
    std::vector<Bytes> PacketsOf(const SendRequests& requests)
    {
        const std::size_t before = scale.Sim().Packets(1).size();
        EXPECT_EQ(doc.SendDataNow(IDocument::kDataType, false, requests, nullptr), 0u);
        return PacketsSince(before);
    }

    ScriptedPinger pinger;
    mutable SimulatedScale scale{Transport::Tcp, &clock};
};

}  // namespace varnel::test
