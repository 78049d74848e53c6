// The automation server as other programs meet it: a private session bus of the test's own, which
// starts the real vrn3 --automation through the service file and launcher the user gets, in a site
// of the test's own whose link reaches a simulated scale on loopback TCP; the calls are made with the
// client vrnctl and with two or three bus connections of the test.
#include "AutomationSite.h"
#include "PrivateBusDaemon.h"
#include "ScaleProduction.h"
#include "ScheduleFrames.h"
#include "SimulatedSite.h"
#include "app/AutomationMembers.h"
#include "app/MainFrame.h"
#include "app/MainFrameModel.h"
#include "app/ProdDatabase.h"
#include "app/Vrn3Doc.h"
#include "db/plu/PluDefRec.h"
#include "db/plu/PluDefTb.h"
#include "db/store/BatchJournalFormat.h"
#include "support/InstalledFrameRoles.h"
#include "support/TempDir.h"
#include "support/ui/GuiTest.h"
#include "tools/SaleWizList.h"
#include "tools/SchedOps.h"
#include "tools/TextDefinitionLists.h"
#include "tools/TextImport.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusPendingCall>
#include <QDBusPendingReply>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace varnel::test {
namespace {

const QString kService = "com.norvik.Varnel";
const QString kObject = "/Document";
const QString kInterface = "com.norvik.Varnel.Automation";

QString QtType(char type)
{
    switch (type) {
    case 's': return "QString";
    case 'n': return "short";
    case 'i': return "int";
    case 'b': return "bool";
    default: return "?";
    }
}

// A 16-bit argument (a plain number would go as a 32-bit one).
QVariant Short(int value) { return QVariant::fromValue(static_cast<short>(value)); }

// What a run of the client printed and its exit status.
struct ClientRun {
    int exitCode = -1;
    std::string output;
    std::string errors;
};

class AutomationProgramTest : public GuiTest {
protected:
    AutomationProgramTest()
    {
        std::filesystem::create_directories(Site());
        std::filesystem::create_directories(m_dir.File("config"));
        // The service file the user gets from scripts/setup, in the bus's own search path.
        const std::string services = m_dir.File("data/dbus-1/services");
        std::filesystem::create_directories(services);
        std::string service = ReadWholeFile(VARNEL_SOURCE_DIR "/share/dbus-1/services/com.norvik.Varnel.service.in");
        service.replace(service.find("@LAUNCHER@"), 10, VARNEL_SOURCE_DIR "/scripts/automation");
        WriteWholeFile(services + "/com.norvik.Varnel.service", service);

        m_environment = QProcessEnvironment::systemEnvironment();
        m_environment.insert("XDG_DATA_HOME", QString::fromStdString(m_dir.File("data")));
        m_environment.insert("XDG_CONFIG_HOME", QString::fromStdString(m_dir.File("config")));
        // The program the launcher starts, through a link a test may take away or replace.
        std::filesystem::create_symlink(VARNEL_PROGRAM, Program());
        m_environment.insert("VARNEL_VRN3", QString::fromStdString(Program()));
        m_environment.remove("DBUS_SESSION_BUS_ADDRESS");
        // The server's complaints go to its log in the site.
        m_bus.emplace(m_environment);
        m_address = m_bus->Address();
        m_environment.insert("DBUS_SESSION_BUS_ADDRESS", m_address);
    }
    ~AutomationProgramTest() override
    {
        StopServer();
        for (const QString& name : m_connections) QDBusConnection::disconnectFromBus(name);
    }

    std::string Site() const { return m_dir.File("data/Norvik/Varnel"); }
    std::string Program() const { return m_dir.File("vrn3"); }
    std::string ImportSummaryLog() const { return Site() + "/ImportSummary.txt"; }

    // A connection of its own to the private bus.
    QDBusConnection Connect(const QString& name)
    {
        m_connections.push_back(name);
        QDBusConnection connection = QDBusConnection::connectToBus(m_address, name);
        EXPECT_TRUE(connection.isConnected()) << connection.lastError().message().toStdString();
        return connection;
    }
    std::unique_ptr<QDBusInterface> Document(const QDBusConnection& connection)
    {
        auto document = std::make_unique<QDBusInterface>(kService, kObject, kInterface, connection);
        document->setTimeout(120000);
        return document;
    }

    // `output`: a file the client's standard output goes to instead of the run's output.
    ClientRun RunClient(const QStringList& arguments, const QString& output = {}) const
    {
        QProcess client;
        client.setProcessEnvironment(m_environment);
        if (!output.isEmpty()) client.setStandardOutputFile(output);
        client.start(VARNEL_CLIENT, arguments);
        EXPECT_TRUE(client.waitForFinished(120000));
        return {client.exitStatus() == QProcess::NormalExit ? client.exitCode() : -1,
                client.readAllStandardOutput().toStdString(), client.readAllStandardError().toStdString()};
    }

    // A site whose link reaches the scale, with the database `Shop.pld` of these PLUs; `adjust` changes
    // its general setup further.
    std::string MakeSite(const SimulatedScale& scale, const std::vector<std::uint32_t>& plus,
                         const std::function<void(CMainFrame&)>& adjust = {})
    {
        CMainFrame site(Site() + "/");
        IMainFrame* previous = SetMainFrame(&site);
        RegisterTextDefinitionLists(site);
        AddPluFieldDefs(site);
        if (adjust) adjust(site);
        site.GeneralSetup().m_onlineComms = 1;
        site.GeneralSetup().m_usePing = 0;
        site.Links().Add(scale.MakeLink(1, 11, SystemClock(), m_pinger));
        site.EventLog().ImportLogsOn = 1;
        site.EventLog().ImportSummaryLogFile = ImportSummaryLog();
        EXPECT_TRUE(site.SaveGeneralSetup(site.GetGeneralSetupPath()));
        EXPECT_TRUE(site.SaveSiteSetup(site.GetSiteSetupPath()));
        SetMainFrame(previous);
        const std::string database = Site() + "/Shop.pld";
        MakePluDatabase(database, plus, SystemClock());
        return database;
    }

    // With the database open: the scales' production read, its PLU totals exported and the database
    // closed; the export.
    std::string ReadExportAndClose() const
    {
        ClientRun run = RunClient({"ReadProdFromScales"});
        EXPECT_EQ(run.output, "TRUE\n0\n\n") << run.errors;
        const std::string totals = Site() + "/totals.csv";
        run = RunClient(
            {"ExportTextFileEx", QString::fromStdString(totals), "0", "18", "1", "0", "0", "0", "1", "0", "1"});
        EXPECT_EQ(run.output, "TRUE\n0\n\n") << run.errors;
        EXPECT_EQ(RunClient({"DatabaseClose"}).exitCode, 0);
        return ReadWholeFile(totals);
    }
    // The site's own site setup without its link.
    void SaveSiteSetupWithoutLinks() const
    {
        CMainFrame site(Site() + "/");
        EXPECT_TRUE(site.SaveSiteSetup(site.GetSiteSetupPath()));
    }

    qint64 ServerPid(const QDBusConnection& connection) const
    {
        const QDBusReply<uint> pid = connection.interface()->servicePid(kService);
        return pid.isValid() ? static_cast<qint64>(pid.value()) : 0;
    }

    // Ends the server as the session does and waits until it is gone.
    void StopServer()
    {
        if (m_connections.empty()) return;
        const qint64 pid = ServerPid(QDBusConnection(m_connections.front()));
        if (pid <= 0) return;
        ::kill(static_cast<pid_t>(pid), SIGTERM);
        (void)WaitUntilGone(pid);
    }

    // Whether the process ended (or is a zombie) within half a minute.
    static bool WaitUntilGone(qint64 pid)
    {
        const std::string proc = "/proc/" + std::to_string(pid) + "/status";
        const auto gone = [&proc] {
            return !std::filesystem::exists(proc) || ReadWholeFile(proc).find("State:\tZ") != std::string::npos;
        };
        for (int wait = 0; wait < 600 && !gone(); ++wait) QTest::qWait(50);
        return gone();
    }

    TempDir m_dir;
    ScriptedPinger m_pinger;
    std::optional<PrivateBusDaemon> m_bus;  // made once the environment it needs is known
    QString m_address;
    QProcessEnvironment m_environment;
    std::vector<QString> m_connections;
};

TEST_F(AutomationProgramTest, TheBusStartsTheServerOnTheFirstCallAndItServesTheInterfaceAsDeclared)
{
    QDBusConnection connection = Connect("declared");
    const auto document = Document(connection);
    ASSERT_TRUE(document->isValid()) << document->lastError().message().toStdString();

    const QMetaObject& declared = *document->metaObject();
    for (const AutomationMethod& method : kAutomationMethods) {
        QStringList types;
        for (const char type : method.arguments) types << QtType(type);
        const QString signature = QString::fromUtf8(method.name.data(), static_cast<qsizetype>(method.name.size())) +
                                  "(" + types.join(',') + ")";
        const int index = declared.indexOfMethod(signature.toUtf8().constData());
        ASSERT_GE(index, 0) << signature.toStdString();
        EXPECT_EQ(QString(declared.method(index).typeName()), QtType(method.result.front())) << signature.toStdString();
    }
    for (const AutomationProperty& property : kAutomationProperties) {
        const int index = declared.indexOfProperty(std::string(property.name).c_str());
        ASSERT_GE(index, 0) << property.name;
        EXPECT_EQ(QString(declared.property(index).typeName()), QtType(property.type.front())) << property.name;
        EXPECT_EQ(declared.property(index).isWritable(), property.writable) << property.name;
    }

    // The client: result, code and text, and its exit status.
    const ClientRun refused = RunClient({"DatabaseOpen", QString::fromStdString(Site() + "/none.pld")});
    EXPECT_EQ(refused.exitCode, 1) << refused.errors;
    EXPECT_EQ(refused.output, "FALSE\n61216\nFile open error\n");
    const ClientRun closed = RunClient({"DatabaseClose"});
    EXPECT_EQ(closed.exitCode, 0) << closed.errors;
    EXPECT_EQ(closed.output, "TRUE\n0\n\n");
    for (const QStringList& wrong : {QStringList{"SendToScales", "2", "1"}, QStringList{"SendToScales", "40000", "1", "2"},
                                     QStringList{"ShowErrors", "maybe"}, QStringList{"FailedImportPlus", "1"},
                                     QStringList{"Launch"}}) {
        const ClientRun run = RunClient(wrong);
        EXPECT_EQ(run.exitCode, 2) << wrong.join(' ').toStdString();
        EXPECT_EQ(run.output, "");
    }
    ASSERT_EQ(RunClient({"ShowErrors", "FALSE"}).exitCode, 0);
    EXPECT_EQ(RunClient({"ShowErrors"}).output, "FALSE\n");

    // A change of ErrorCode is signalled; writing it changes nothing else.
    QDBusInterface properties(kService, kObject, "org.freedesktop.DBus.Properties", connection);
    QSignalSpy changes(&properties, SIGNAL(PropertiesChanged(QString, QVariantMap, QStringList)));
    ASSERT_TRUE(changes.isValid());
    ASSERT_TRUE(document->setProperty("ErrorCode", 42));
    ASSERT_TRUE(changes.wait(10000));
    EXPECT_EQ(changes.front().at(1).toMap().value("ErrorCode").toInt(), 42);
    EXPECT_EQ(RunClient({"ErrorCode"}).output, "42\n");
    // Reading the text clears nothing; the text is the last call's (DatabaseClose's, none).
    EXPECT_EQ(RunClient({"GetErrorMessage"}).output, "\n42\n\n");

    // A second server on the same bus is turned away and ends.
    QProcess second;
    second.setProcessEnvironment(m_environment);
    second.setWorkingDirectory(QString::fromStdString(Site()));
    second.start(VARNEL_PROGRAM, {"--automation"});
    ASSERT_TRUE(second.waitForFinished(120000));
    EXPECT_EQ(second.exitCode(), 1);
    EXPECT_NE(second.readAllStandardError().indexOf("already runs on this session bus"), -1);
    EXPECT_EQ(RunClient({"DatabaseClose"}).exitCode, 0);
}

TEST_F(AutomationProgramTest, WhenTheBusCannotStartTheServerTheClientSaysWhy)
{
    std::filesystem::remove(Program());
    const ClientRun unbuilt = RunClient({"ErrorCode"});
    EXPECT_EQ(unbuilt.exitCode, 2);
    EXPECT_NE(unbuilt.errors.find("vrn3 is not built yet: run scripts/run once"), std::string::npos) << unbuilt.errors;

    // A server that ends at once: its own first complaint, not a note of the framework's before it.
    WriteWholeFile(Program(), "#!/bin/sh\necho 'QStandardPaths: a note' >&2\n"
                              "echo 'vrn3: the site setup cannot be read' >&2\necho 'vrn3: a second line' >&2\nexit 1\n");
    std::filesystem::permissions(Program(), std::filesystem::perms::owner_all);
    const ClientRun ended = RunClient({"ErrorCode"});
    EXPECT_EQ(ended.exitCode, 2);
    EXPECT_NE(ended.errors.find("could not start the automation server: vrn3: the site setup cannot be read"),
              std::string::npos)
        << ended.errors;
}

TEST_F(AutomationProgramTest, TheClientsHelpSaysWhatEachMemberAndItsArgumentsMean)
{
    const ClientRun help = RunClient({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.errors, "");
    for (const char* expected : {"usage: vrnctl <Method> [arguments...]", "SendToScales <dataType> <from> <to>\n",
                                 "2 the PLUs", "DatabaseOpen <file>\n", "ChangePrice <pluNo> <price> <zone>\n",
                                 "ShowErrors [TRUE|FALSE]\n", "ScalesWithUnsentData (read only)\n",
                                 "Exit status: 0 for TRUE"})
        EXPECT_NE(help.output.find(expected), std::string::npos) << expected;
    for (const AutomationMethod& method : kAutomationMethods)
        EXPECT_NE(help.output.find("\n  " + std::string(method.name)), std::string::npos) << method.name;
    // Without a member the client says how it is used, and fails.
    const ClientRun bare = RunClient({});
    EXPECT_EQ(bare.exitCode, 2);
    EXPECT_EQ(bare.output, "");
    EXPECT_NE(bare.errors.find("usage: vrnctl"), std::string::npos);
}

// An answer the standard output cannot take (a full disk) fails the call: a script would read an
// empty text, or no result, as the answer.
TEST_F(AutomationProgramTest, AnAnswerTheClientCannotWriteFailsTheCall)
{
    Connect("full");
    for (const QStringList& call : {QStringList{"--help"}, QStringList{"ScalesWithUnsentData"}}) {
        const ClientRun run = RunClient(call, "/dev/full");
        EXPECT_EQ(run.exitCode, 2) << call.front().toStdString();
        EXPECT_NE(run.errors.find("vrnctl: the answer could not be written to the standard output: "),
                  std::string::npos)
            << run.errors;
    }
}

TEST_F(AutomationProgramTest, TheServerEndsClosingItsDatabaseWhenItsSessionBusGoes)
{
    SimulatedScale scale(Transport::Tcp, nullptr);
    const std::string database = MakeSite(scale, {2, 3});
    const QDBusConnection connection = Connect("going");
    ASSERT_EQ(RunClient({"DatabaseOpen", QString::fromStdString(database)}).exitCode, 0);
    ASSERT_EQ(RunClient({"ChangePrice", "3", "777", "0"}).exitCode, 0);
    const qint64 pid = ServerPid(connection);
    ASSERT_GT(pid, 0);

    ASSERT_TRUE(m_bus->End());
    const bool ended = WaitUntilGone(pid);
    if (!ended) ::kill(static_cast<pid_t>(pid), SIGKILL);
    ASSERT_TRUE(ended);
    // The database is free again and holds the change.
    EXPECT_EQ(StoredUnitPrices(database), (std::map<std::uint32_t, std::int32_t>{{2, 200}, {3, 777}}));
}

// A server ended with its database open closes it as it goes; data waiting for a scale off line that
// the unsent-data file cannot keep (a folder stands in its place) is named in the server's log, where
// no client is left to hear of it.
TEST_F(AutomationProgramTest, AServerEndedWithDataItCannotKeepSaysSoInItsLog)
{
    std::optional<SimulatedScale> scale(std::in_place, Transport::Tcp, nullptr);
    const std::string database = MakeSite(*scale, {2, 3});
    scale.reset();  // the scale's port is closed: the scale is off line
    Connect("ending");
    ASSERT_EQ(RunClient({"DatabaseOpen", QString::fromStdString(database)}).exitCode, 0);
    EXPECT_EQ(RunClient({"SendToScales", "2", "2", "3"}).exitCode, 1);
    ASSERT_EQ(RunClient({"IsUnsentDataWaiting"}).output.rfind("TRUE\n", 0), 0u);
    const std::string unsent = database + ".usd";
    std::filesystem::create_directory(unsent);

    StopServer();
    const std::string log = ReadWholeFile(Site() + "/automation.log");
    EXPECT_NE(log.find("could not be saved in \"" + unsent + "\""), std::string::npos) << log;
}

TEST_F(AutomationProgramTest, AScriptOpensADatabaseSendsChangesAPriceAndClosesIt)
{
    SimulatedScale scale(Transport::Tcp, nullptr);
    const std::string database = MakeSite(scale, {2, 3, 9});
    Connect("script");
    const QString path = QString::fromStdString(database);

    ClientRun run = RunClient({"DatabaseOpen", path});
    ASSERT_EQ(run.exitCode, 0) << run.output << run.errors;
    run = RunClient({"SendToScales", "2", "1", "100"});
    EXPECT_EQ(run.output, "TRUE\n0\n\n") << run.errors;
    EXPECT_TRUE(scale.Sim().WaitForPackets(1, 3));
    run = RunClient({"SendToScales", "14", "1", "100"});
    EXPECT_EQ(run.output, "TRUE\n0\n\n") << run.errors;
    EXPECT_TRUE(scale.Sim().WaitForPackets(1, 6));
    // Price change records are shorter than the PLUs' own.
    const std::vector<Bytes> packets = scale.Sim().Packets(1);
    ASSERT_GE(packets.size(), 6u);
    EXPECT_LT(packets[5].size(), packets[2].size());

    run = RunClient({"DeleteRecords", "2", "10", "5"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.output, "FALSE\n31510\nInvalid parameter specified\n");
    run = RunClient({"ChangePrice", "3", "555", "0"});
    EXPECT_EQ(run.output, "TRUE\n0\n\n") << run.errors;
    run = RunClient({"DatabaseOpen", path});
    EXPECT_EQ(run.output, "FALSE\n31514\nA database file is already open\n");
    run = RunClient({"LoadSetup", QString::fromStdString(Site() + "/GENSETUP.DEF")});
    EXPECT_EQ(run.output, "FALSE\n31514\nA database file is already open\n");
    // A file that is not there fails at once. A comma-delimited update of the PLUs stores the prices
    // and sends the scale the two PLUs that changed, through the links of the server.
    run = RunClient({"ImportTextFileEx", "in.csv", "0", "0", "2", "0", "0", "0", "0", "0"});
    EXPECT_EQ(run.output, "FALSE\n61216\nFile open error\n");
    const std::size_t sentBefore = scale.Sim().Packets(1).size();
    const std::string prices = Site() + "/prices.csv";
    WriteWholeFile(prices, "Plu_No,UnitPrice\r\n2,222\r\n3,555\r\n9,999\r\n");
    run = RunClient({"ImportTextFileEx", QString::fromStdString(prices), "0", "1", "2", "0", "1", "0", "0", "0"});
    EXPECT_EQ(run.output, "TRUE\n0\n\n") << run.errors;
    EXPECT_TRUE(scale.Sim().WaitForPackets(1, sentBefore + 2));
    // The import summary log has the scale's line: the file, the database, 3 imported and 2 sent.
    const std::string summary = ReadWholeFile(ImportSummaryLog());
    EXPECT_NE(summary.find(prices), std::string::npos) << summary;
    EXPECT_NE(summary.find(database), std::string::npos) << summary;
    EXPECT_NE(summary.find("              3\t              2\t              0"), std::string::npos) << summary;
    // A line that does not read ends the import with its message.
    WriteWholeFile(prices, "Cmd,Plu_No,UnitPrice\r\nX,2,1\r\n");
    run = RunClient({"ImportTextFileEx", QString::fromStdString(prices), "0", "1", "2", "0", "1", "0", "0", "0"});
    EXPECT_EQ(run.output, "FALSE\n61319\nUnrecognized format in file!\nImport aborted.\n");
    ASSERT_EQ(RunClient({"DatabaseClose"}).exitCode, 0);

    EXPECT_EQ(StoredUnitPrices(database), (std::map<std::uint32_t, std::int32_t>{{2, 222}, {3, 555}, {9, 999}}));
}

// A script hands the server a ".f25" price file (format 51) and a numbered-record host file (format
// 50), whose PLUs reach the scale and "PLUSEND.GEN", and adds records, which go in only when every line
// reads.
TEST_F(AutomationProgramTest, AScriptImportsHostFilesAndAddsRecords)
{
    SimulatedScale scale(Transport::Tcp, nullptr);
    const std::string database = MakeSite(scale, {2, 3}, [](CMainFrame& site) {
        site.GeneralSetup().m_market = MarketAustralia;
        site.GeneralSetup().m_nutritionInUse = 1;
    });
    // In this market the link asks the scale for room after it sent PLUs: needed 1, 9999 left.
    scale.Sim().SetReply(ToBytes("9001"), {ToBytes("9001000199990")});
    Connect("script");
    ASSERT_EQ(RunClient({"DatabaseOpen", QString::fromStdString(database)}).exitCode, 0);

    std::string line(60, ' ');
    line.replace(0, 1, "3").replace(7, 5, "00003").replace(27, 4, "Pork").replace(43, 8, "00000777");
    const std::string f25 = Site() + "/prices.f25";
    WriteWholeFile(f25, line + "\r\n");
    std::size_t sentBefore = scale.Sim().Packets(1).size();
    ClientRun run = RunClient({"ImportTextFileEx", QString::fromStdString(f25), "51", "0", "0", "0", "0", "0", "0", "0"});
    EXPECT_EQ(run.output, "TRUE\n0\n\n") << run.errors;
    EXPECT_TRUE(scale.Sim().WaitForPackets(1, sentBefore + 1));
    const std::string sendFile = ReadWholeFile(Site() + "/ScalesData/PLUSEND.GEN");
    EXPECT_EQ(sendFile.substr(0, 3), "NAA") << sendFile;

    std::string record(640, ' ');
    record.replace(0, 3, "001").replace(6, 5, "00002").replace(31, 7, "Chicken").replace(161, 3, "005");
    const std::string numbered = Site() + "/host.plu";
    WriteWholeFile(numbered, record + "\r\n" + record.substr(0, 639) + "\r\n");
    run = RunClient({"ImportTextFileEx", QString::fromStdString(numbered), "50", "0", "0", "0", "0", "0", "0", "0"});
    EXPECT_EQ(run.output, "FALSE\n61319\nUnrecognized format in file!\nImport aborted.\n") << run.errors;
    sentBefore = scale.Sim().Packets(1).size();
    WriteWholeFile(numbered, record + "\r\n");
    run = RunClient({"ImportTextFileEx", QString::fromStdString(numbered), "50", "0", "0", "0", "0", "0", "0", "0"});
    EXPECT_EQ(run.output, "TRUE\n0\n\n") << run.errors;
    EXPECT_TRUE(scale.Sim().WaitForPackets(1, sentBefore + 1));

    run = RunClient({"AddRecords", "2", "Plu_No,HostPrice", "2,150\n40,abc\n"});
    EXPECT_EQ(run.output, "FALSE\n61319\nUnrecognized format in file!\nImport aborted.\n") << run.errors;
    EXPECT_EQ(RunClient({"FailedImportPlus"}).output, "2,40\n");
    run = RunClient({"AddRecords", "2", "Plu_No,HostPrice", "2,150\r\n9,225"});
    EXPECT_EQ(run.output, "TRUE\n0\n\n") << run.errors;
    ASSERT_EQ(RunClient({"DatabaseClose"}).exitCode, 0);

    EXPECT_EQ(StoredUnitPrices(database), (std::map<std::uint32_t, std::int32_t>{{2, 150}, {3, 777}, {9, 225}}));
}

// A script reads the scale's production totals through the server's running links and exports them,
// by its own settings and by the site's definition, then loads a batch file made at another store and sends its PLU to the scale.
TEST_F(AutomationProgramTest, AScriptReadsTheScalesProductionExportsItAndLoadsABatchFile)
{
    SimulatedScale scale(Transport::Tcp, nullptr);
    // The site's own definition of the PLU totals export, tab-delimited and summed over the scales.
    const std::string database = MakeSite(scale, {2, 3}, [](CMainFrame& site) {
        auto totals = std::make_unique<CTextExport>();
        totals->m_name = "Daily totals";
        totals->m_dataType = 18;
        totals->m_format = CTextExport::TabDelimited;
        totals->m_eachScale = 0;
        TextExportsOf(site).Add(std::move(totals));
    });
    // Link 1's scale 11 of family 0, as MakeSite makes it.
    HoldPlu123Totals(scale.Sim(), 11);
    Connect("script");

    ASSERT_EQ(RunClient({"DatabaseOpen", QString::fromStdString(database)}).exitCode, 0);
    // Before the first load there are no totals on file: the export says so and makes no file.
    const std::string totals = Site() + "/totals.csv";
    ClientRun run =
        RunClient({"ExportTextFileEx", QString::fromStdString(totals), "0", "18", "1", "0", "0", "0", "1", "0", "1"});
    EXPECT_EQ(run.output, "FALSE\n61295\nError opening production data file.\n") << run.errors;
    EXPECT_FALSE(std::filesystem::exists(GetProdDatabaseName(database)));
    EXPECT_FALSE(std::filesystem::exists(totals));
    run = RunClient({"ReadProdFromScales"});
    EXPECT_EQ(run.output, "TRUE\n0\n\n") << run.errors;
    EXPECT_TRUE(std::filesystem::exists(GetProdDatabaseName(database)));
    // The scale that delivered its totals is told to delete them.
    const std::vector<Bytes> packets = scale.Sim().Packets(1);
    EXPECT_EQ(std::ranges::count(packets, ToBytes("17")), 1);
    run = RunClient({"ExportTextFileEx", QString::fromStdString(totals), "0", "18", "1", "0", "0", "0", "1", "0", "1"});
    EXPECT_EQ(run.output, "TRUE\n0\n\n") << run.errors;
    const std::string exported = ReadWholeFile(totals);
    EXPECT_EQ(exported.substr(0, exported.find("\r\n")),
              "Date,Link ID,PLU No.,Production Quantity,Production Weight,Production Value");
    EXPECT_NE(exported.find(",Scale 11,123,2,500,599\r\n"), std::string::npos) << exported;
    // The same totals through the definition the server read from the site's general setup.
    const std::string daily = Site() + "/daily.txt";
    run = RunClient({"ExportTextFile", "Daily totals", QString::fromStdString(daily)});
    EXPECT_EQ(run.output, "TRUE\n0\n\n") << run.errors;
    const std::string summed = ReadWholeFile(daily);
    EXPECT_EQ(summed.substr(0, summed.find("\r\n")),
              "Date\tPLU No.\tProduction Quantity\tProduction Weight\tProduction Value");
    EXPECT_NE(summed.find("\t123\t2\t500\t599\r\n"), std::string::npos) << summed;
    EXPECT_EQ(RunClient({"ExportTextFile", "Weekly totals", QString::fromStdString(daily)}).exitCode, 1);

    // PLU 9 as the other store's batch file carries it.
    const std::string other = Site() + "/other.pld";
    MakePluDatabase(other, {9}, SystemClock());
    Bytes batch;
    {
        CMainFrame reader(Site() + "/");
        IMainFrame* previous = SetMainFrame(&reader);
        RegisterPluTablesForTests();
        MainFrameModel model(reader);
        CVrn3Doc document(model);
        EXPECT_TRUE(document.OpenDatabaseFile(other));
        batch = EncodeBatchVersion(document.GetDatabase().GetFileVersion());
        const std::vector<std::uint8_t> chunk = EncodeRecordChunk(kBatchAdded, *document.GetPluTable()->FindRecord(9));
        batch.insert(batch.end(), chunk.begin(), chunk.end());
        document.CloseDatabase();
        SetMainFrame(previous);
    }
    const std::string batchFile = Site() + "/night.bch";
    WriteWholeFile(batchFile, std::string(batch.begin(), batch.end()));
    const std::size_t sentBefore = scale.Sim().Packets(1).size();
    run = RunClient({"LoadBatch", QString::fromStdString(batchFile), "1"});
    EXPECT_EQ(run.output, "TRUE\n0\n\n") << run.errors;
    EXPECT_TRUE(scale.Sim().WaitForPackets(1, sentBefore + 1));
    run = RunClient({"LoadBatch", QString::fromStdString(Site() + "/none.bch"), "0"});
    EXPECT_EQ(run.exitCode, 1) << run.output;
    ASSERT_EQ(RunClient({"DatabaseClose"}).exitCode, 0);

    EXPECT_EQ(StoredUnitPrices(database), (std::map<std::uint32_t, std::int32_t>{{2, 200}, {3, 300}, {9, 900}}));
}

// A script loads a copy of the site setup that names the scale (the site's own names none): the
// sends, the compare, the production read and its export all go through the links of the file loaded.
TEST_F(AutomationProgramTest, AScriptThatLoadsASiteSetupReachesTheScaleItNames)
{
    SimulatedScale scale(Transport::Tcp, nullptr);
    const std::string database = MakeSite(scale, {2, 3});
    const std::string copy = Site() + "/mysite.sit";
    std::filesystem::rename(Site() + "/SITESETUP.DEF", copy);
    SaveSiteSetupWithoutLinks();
    HoldPlu123Totals(scale.Sim(), 11);
    Connect("script");

    ClientRun run = RunClient({"LoadSiteSetup", QString::fromStdString(copy)});
    EXPECT_EQ(run.output, "TRUE\n0\n\n") << run.errors;
    ASSERT_EQ(RunClient({"DatabaseOpen", QString::fromStdString(database)}).exitCode, 0);
    run = RunClient({"SendToScales", "2", "1", "100"});
    EXPECT_EQ(run.output, "TRUE\n0\n\n") << run.errors;
    ASSERT_TRUE(scale.Sim().WaitForPackets(1, 2));
    // The scale answers a request for its PLUs with the two it was sent: the compare finds them the same.
    const std::vector<Bytes> sent = scale.Sim().Packets(1);
    scale.Sim().SetReply(ToBytes("50000000"), sent);
    run = RunClient({"CompareScalesVsDb", "0"});
    EXPECT_EQ(run.output, "TRUE\n0\n\n") << run.errors;
    const std::string exported = ReadExportAndClose();

    std::vector<Bytes> asked = scale.Sim().Packets(1);
    asked.erase(asked.begin(), asked.begin() + static_cast<std::ptrdiff_t>(sent.size()));
    std::vector<Bytes> expected{ToBytes("50000000")};
    std::ranges::copy(ProductionLoadRequests(), std::back_inserter(expected));
    EXPECT_EQ(asked, expected);
    EXPECT_NE(exported.find(",Scale 11,123,2,500,599\r\n"), std::string::npos) << exported;
}

// The same with a general setup of the old kind, which holds the site's links.
TEST_F(AutomationProgramTest, AScriptThatLoadsAnOldGeneralSetupReachesTheScaleItNames)
{
    SimulatedScale scale(Transport::Tcp, nullptr);
    const std::string database = MakeSite(scale, {2, 3});
    SaveSiteSetupWithoutLinks();
    const std::string old = Site() + "/old.set";
    const std::unique_ptr<CIdEnqLink> link = scale.MakeLink(2, 12, SystemClock(), m_pinger);
    WriteOldGeneralSetup(old, dynamic_cast<CIdEnqSocketLink&>(*link));
    HoldPlu123Totals(scale.Sim(), 12);
    Connect("script");

    ClientRun run = RunClient({"LoadSetup", QString::fromStdString(old)});
    EXPECT_EQ(run.output, "TRUE\n0\n\n") << run.errors;
    ASSERT_EQ(RunClient({"DatabaseOpen", QString::fromStdString(database)}).exitCode, 0);
    const std::string exported = ReadExportAndClose();

    EXPECT_EQ(scale.Sim().Packets(1), ProductionLoadRequests());
    EXPECT_NE(exported.find(",Scale 12,123,2,500,599\r\n"), std::string::npos) << exported;
}

// A script runs a schedule through the server: the due items, then items by name, each on the
// database it names, the changes sent through the links to the scale; the runs are kept in the file.
TEST_F(AutomationProgramTest, AScriptRunsTheDueScheduleItemsAndItemsByName)
{
    SimulatedScale scale(Transport::Tcp, nullptr);
    const std::string database = MakeSite(scale, {2, 3, 9});
    const std::string prices = Site() + "/prices.csv";
    WriteWholeFile(prices, "Plu_No,UnitPrice\r\n2,222\r\n3,333\r\n9,900\r\n");
    const std::string schedule = Site() + "/night.sch";
    WithScheduleFrame(Site(), [&](CMainFrame& site) {
        auto import = std::make_unique<CTextImport>();
        import->m_operation = CTextImport::Updates;
        import->m_selectAtRunTime = 0;
        import->m_fileName = prices;
        ScheduleOf(site).Add(DailyItem("Prices", std::move(import), database, 2020));
        ScheduleOf(site).Add(DailyItem("Compact", std::make_unique<CCompactDbOp>(), database, 2999));
        ScheduleOf(site).Add(DailyItem("Elsewhere", std::make_unique<CCompactDbOp>(), Site() + "/none.pld", 2999));
        EXPECT_TRUE(site.SaveSchedule(schedule));
    });
    Connect("script");

    ClientRun run = RunClient({"ScheduleExecSched"});
    EXPECT_EQ(run.output, "FALSE\n31516\nNo schedule file is open\n");
    run = RunClient({"ScheduleOpen", QString::fromStdString(schedule)});
    EXPECT_EQ(run.output, "TRUE\n0\n\n") << run.errors;
    run = RunClient({"ScheduleOpen", QString::fromStdString(schedule)});
    EXPECT_EQ(run.output, "FALSE\n31514\nA database file is already open\n");

    // Only "Prices" is due: its import stores the two new prices and sends those PLUs to the scale.
    run = RunClient({"ScheduleExecSched"});
    EXPECT_EQ(run.output, "TRUE\n0\n\n") << run.errors;
    ASSERT_TRUE(scale.Sim().WaitForPackets(1, 2));
    std::set<std::string> sent;
    for (const Bytes& packet : scale.Sim().Packets(1))
        sent.insert(std::string(packet.begin(), packet.end()).substr(0, 8));
    EXPECT_EQ(sent, (std::set<std::string>{"65000002", "65000003"}));  // the PLU records of 2 and 3

    run = RunClient({"ScheduleExecOp", "Elsewhere"});
    EXPECT_EQ(run.output, "FALSE\n31523\nError executing schedule item: Elsewhere\n");
    run = RunClient({"ScheduleExecOp", "Nobody"});
    EXPECT_EQ(run.output, "FALSE\n31523\nError executing schedule item: Nobody\n");
    run = RunClient({"ScheduleExecOp", "Compact"});
    EXPECT_EQ(run.output, "TRUE\n0\n\n") << run.errors;
    EXPECT_EQ(RunClient({"ScheduleClose"}).output, "TRUE\n0\n\n");

    // The file holds each item's run: the due one moved on to its next day, the one run by name done
    // and waiting for its time, the one whose database is not there to be tried again.
    WithScheduleFrame(Site(), [&](CMainFrame& site) {
        bool inUse = false;
        ASSERT_EQ(site.LoadSchedule(schedule, inUse, false), 0u);
        std::map<std::string, std::uint16_t> states;
        for (const auto& item : ScheduleOf(site).GetItems()) {
            states[item->m_name] = item->m_state;
            if (item->m_name == "Prices") {
                EXPECT_GT(item->m_nextRun.value, ScheduleNow(site).value);
            }
        }
        EXPECT_EQ(states, (std::map<std::string, std::uint16_t>{{"Prices", CScheduleItem::Waiting},
                                                                {"Compact", CScheduleItem::Waiting},
                                                                {"Elsewhere", CScheduleItem::Retrying}}));
    });
    EXPECT_EQ(StoredUnitPrices(database), (std::map<std::uint32_t, std::int32_t>{{2, 222}, {3, 333}, {9, 900}}));
}

// What a sale's timer runs: the sale started, then ended, in the database it names, and the database
// closed again each time; a sale that is not there fails the command.
TEST_F(AutomationProgramTest, TheSaleCommandOfTheTimersStartsAndEndsASale)
{
    SimulatedScale scale(Transport::Tcp, nullptr);
    const std::string database = MakeSite(scale, {2, 3});
    Connect("timer");
    const std::string name = "Spring 50% \"best\"";
    CSaleWizList sales;
    auto sale = std::make_unique<CSaleWizSale>();
    sale->m_name = name;
    sale->m_prices.push_back(std::make_unique<CSalePrice>(3, 0, 150, 300));
    sale->m_prices.push_back(std::make_unique<CSalePrice>(4, 0, 150, 400));
    sales.GetSales().push_back(std::move(sale));
    const std::vector<std::uint8_t> bytes = sales.SaveToBytes();
    WriteWholeFile(Site() + "/SaleWiz.def", std::string(bytes.begin(), bytes.end()));
    const QString path = QString::fromStdString(database);

    ClientRun run = RunClient({"--sale", path, "1", QString::fromStdString(name)});
    EXPECT_EQ(run.exitCode, 0) << run.output << run.errors;
    EXPECT_EQ(StoredUnitPrices(database), (std::map<std::uint32_t, std::int32_t>{{2, 200}, {3, 150}}));
    run = RunClient({"--sale", path, "0", QString::fromStdString(name)});
    EXPECT_EQ(run.exitCode, 0) << run.output << run.errors;
    EXPECT_EQ(StoredUnitPrices(database), (std::map<std::uint32_t, std::int32_t>{{2, 200}, {3, 300}}));
    const std::string log = ReadWholeFile(Site() + "/SaleWizLog.txt");
    EXPECT_EQ(log.rfind("Sales_Name,Runtime,Result\r\n" + name + ",", 0), 0U) << log;

    run = RunClient({"--sale", path, "1", "Summer"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.output.find("31484\nThe specified sale does not exist!\n"), std::string::npos) << run.output;
    EXPECT_EQ(RunClient({"--sale", path, "2", "Summer"}).exitCode, 2);
}

TEST_F(AutomationProgramTest, TwoClientsCallingAtOnceAreEachAnsweredAndTheDatabaseStaysConsistent)
{
    SimulatedScale scale(Transport::Tcp, nullptr);
    const std::string database = MakeSite(scale, {2, 3, 9});
    const auto first = Document(Connect("first"));
    const auto second = Document(Connect("second"));
    ASSERT_TRUE(first->call("DatabaseOpen", QString::fromStdString(database)).arguments().value(0).toBool());

    // A client that leaves while its long call runs (the scale is slow to answer, once): the server
    // goes on and answers the next.
    auto slowOnce = std::make_shared<std::atomic<bool>>(true);
    scale.Sim().SetFaults([slowOnce](ScaleFaults& faults) {
        faults.beforeAnswer = [slowOnce] {
            if (slowOnce->exchange(false)) std::this_thread::sleep_for(std::chrono::seconds(1));
        };
    });
    {
        QDBusConnection leaving = Connect("leaving");
        QDBusInterface document(kService, kObject, kInterface, leaving);
        (void)document.asyncCall("SendToScales", Short(2), 1, 100);
        QDBusConnection::disconnectFromBus("leaving");
    }

    // 100 calls from each client, all sent before any answer is awaited.
    struct Sent {
        QDBusPendingCall call;
        bool expected;
    };
    std::vector<Sent> sent;
    std::map<std::uint32_t, std::int32_t> lastPrice;
    for (int i = 0; i < 20; ++i) {
        for (const auto& [client, plu] : {std::pair{first.get(), 2}, std::pair{second.get(), 3}}) {
            const int price = 1000 * plu + i;
            lastPrice[static_cast<std::uint32_t>(plu)] = price;
            sent.push_back({client->asyncCall("ChangePrice", plu, price, 0), true});
            sent.push_back({client->asyncCall("DeleteRecords", Short(2), 10, 5), false});
            sent.push_back({client->asyncCall("SendToScales", Short(2), plu, plu), true});
            sent.push_back({client->asyncCall("IsUnsentDataWaiting"), false});
            sent.push_back({client->asyncCall("GetErrorMessage"), true});
        }
    }
    ASSERT_EQ(sent.size(), 200u);
    for (std::size_t i = 0; i < sent.size(); ++i) {
        sent[i].call.waitForFinished();
        const QDBusMessage reply = sent[i].call.reply();
        ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << i << " " << reply.errorMessage().toStdString();
        const QVariant result = reply.arguments().value(0);
        if (result.typeId() == QMetaType::Bool) {
            EXPECT_EQ(result.toBool(), sent[i].expected) << i;
        }
    }
    ASSERT_TRUE(second->call("DatabaseClose").arguments().value(0).toBool());
    lastPrice[9] = 900;
    EXPECT_EQ(StoredUnitPrices(database), lastPrice);
}

}  // namespace
}  // namespace varnel::test
