// The automation client vrnctl against a server the test plays on a private session bus: the calls it
// makes (member, D-Bus types, values) for the words it is given, what it prints of the answers and its
// exit status, and how it fails when an answer is an error, or there is no server or no bus.
#include "PrivateBusDaemon.h"
#include "support/TempDir.h"
#include "support/ui/GuiTest.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QProcess>
#include <QTest>

#include <climits>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace varnel::test {
namespace {

// The service name, object path and interface the played server answers under. Properties are
// reached through the standard D-Bus properties interface named last.
const QString kService = "com.norvik.Varnel";
const QString kObject = "/Document";
const QString kInterface = "com.norvik.Varnel.Automation";
const QString kProperties = "org.freedesktop.DBus.Properties";

// A 16-bit argument as the bus gives it.
QVariant Short(int value) { return QVariant::fromValue(static_cast<short>(value)); }
// The value is wrapped in a QDBusVariant so it travels as D-Bus type v, the form Get replies and
// Set arguments take.
QVariant Variant(const QVariant& value) { return QVariant::fromValue(QDBusVariant(value)); }

// The automation server's object as the test plays it: each call is kept and answered by Answer,
// which by default answers a method TRUE, ErrorCode 0 and GetErrorMessage an empty text.
class PlayedServer final : public QDBusVirtualObject {
public:
    // Get answers a variant 0 whichever property is asked, Set gets an empty reply, and every
    // other member gets true. A test replaces Answer to script other replies.
    std::function<QDBusMessage(const QDBusMessage& call)> Answer = [](const QDBusMessage& call) {
        if (call.member() == "Get") return call.createReply(Variant(0));
        if (call.member() == "Set") return call.createReply();
        if (call.member() == "GetErrorMessage") return call.createReply(QString());
        return call.createReply(true);
    };

    // A copy is returned under the mutex because handleMessage appends from whichever thread
    // delivers the message.
    std::vector<QDBusMessage> Calls() const
    {
        const std::lock_guard lock(m_mutex);
        return m_calls;
    }

    // The empty introspection means the client must build its calls without asking the object what
    // it offers.
    QString introspect(const QString&) const override { return {}; }
    // Each message is recorded before it is answered, so Calls() also lists calls whose reply is
    // an error. The return value is whether sending the reply succeeded.
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        {
            const std::lock_guard lock(m_mutex);
            m_calls.push_back(message);
        }
        return connection.send(Answer(message));
    }

private:
    // The mutex is mutable so the const Calls() can lock it.
    mutable std::mutex m_mutex;
    std::vector<QDBusMessage> m_calls;
};

struct ClientRun {
    // An exitCode of -1 marks a client that did not exit normally.
    int exitCode = -1;
    std::string output;
    std::string errors;
};

class AutomationClientTest : public GuiTest {
protected:
    AutomationClientTest() { m_environment.insert("DBUS_SESSION_BUS_ADDRESS", m_bus.Address()); }
    // Dropping the named connection means the next test's connectToBus under "played" opens a
    // fresh connection to its own bus, not the one left here.
    ~AutomationClientTest() override { QDBusConnection::disconnectFromBus("played"); }

    // Serves the played object under the automation service's name.
    void Serve()
    {
        // A fatal assertion here returns only from Serve, not from the test, so later expectations
        // in the test still run.
        QDBusConnection connection = QDBusConnection::connectToBus(m_bus.Address(), "played");
        ASSERT_TRUE(connection.isConnected());
        ASSERT_TRUE(connection.registerVirtualObject(kObject, &m_server));
        ASSERT_TRUE(connection.registerService(kService));
    }

    // Runs the client while the test's own calls are answered.
    ClientRun RunClient(const QStringList& arguments, const QProcessEnvironment& environment)
    {
        QProcess client;
        client.setProcessEnvironment(environment);
        client.start(VARNEL_CLIENT, arguments);
        EXPECT_TRUE(client.waitForStarted(10000));
        // qWaitFor keeps this process's event loop turning, so the played server can answer the
        // client's calls while the test waits, for up to 60 seconds.
        EXPECT_TRUE(QTest::qWaitFor([&client] { return client.state() == QProcess::NotRunning; }, 60000));
        // The exit code is used only for a normal exit; output and errors are read once the
        // process has stopped.
        return {client.exitStatus() == QProcess::NormalExit ? client.exitCode() : -1,
                client.readAllStandardOutput().toStdString(), client.readAllStandardError().toStdString()};
    }
    ClientRun RunClient(const QStringList& arguments) { return RunClient(arguments, m_environment); }

    // No service files where the bus looks: nothing starts a server the test does not play.
    static QProcessEnvironment WithoutServiceFiles(const TempDir& dir)
    {
        // Starting from the system environment keeps PATH and the rest. The session bus address is
        // dropped so the client sees only the address inserted later, by the constructor or by a
        // test.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove("DBUS_SESSION_BUS_ADDRESS");
        environment.insert("XDG_DATA_HOME", QString::fromStdString(dir.File("data")));
        return environment;
    }

    // Members initialise in declaration order. The environment needs m_dir and the bus daemon
    // needs the environment, so this order must stay.
    TempDir m_dir;
    QProcessEnvironment m_environment = WithoutServiceFiles(m_dir);
    PrivateBusDaemon m_bus{m_environment};
    PlayedServer m_server;
};

TEST_F(AutomationClientTest, EachWordGoesAsTheArgumentOfTheInterfacesType)
{
    Serve();
    struct Case {
        QStringList words;
        QString member;
        QString signature;
        QVariantList arguments;
    };
    // The signature shows the client turns integer words into 16-bit n or 32-bit i by position. "
    // +1 " with spaces and a plus sign is read as 1, and the 16-bit and 32-bit limits are
    // accepted. Property words become a Set with ssv, or a Get with ss when no value follows, and
    // "0" sets the bool false.
    const Case cases[] = {
        {{"SendToScales", "2", " +1 ", "-2147483648"}, "SendToScales", "nii", {Short(2), 1, INT_MIN}},
        {{"DeleteRecords", "-32768", "0", "2147483647"}, "DeleteRecords", "nii", {Short(-32768), 0, INT_MAX}},
        {{"ImportTextFileEx", "Preise \u00fc 1.csv", "32767", "0", "2", "0", "0", "0", "0", "1"},
         "ImportTextFileEx",
         "snnnnnnnn",
         {"Preise \u00fc 1.csv", Short(32767), Short(0), Short(2), Short(0), Short(0), Short(0), Short(0), Short(1)}},
        {{"AddRecords", "2", "Plu_No,HostPrice", "2,150\n40,abc\n"}, "AddRecords", "iss", {2, "Plu_No,HostPrice", "2,150\n40,abc\n"}},
        {{"DatabaseClose"}, "DatabaseClose", "", {}},
        // A property is set through the properties interface, its value in a variant of its type.
        {{"ShowErrors", "true"}, "Set", "ssv", {kInterface, "ShowErrors", Variant(true)}},
        {{"ShowErrors", "0"}, "Set", "ssv", {kInterface, "ShowErrors", Variant(false)}},
        {{"ErrorCode", "-5"}, "Set", "ssv", {kInterface, "ErrorCode", Variant(-5)}},
        {{"ScalesWithUnsentData"}, "Get", "ss", {kInterface, "ScalesWithUnsentData"}},
    };
    for (const Case& each : cases) {
        // The index taken before the run picks the first call of this run; the ErrorCode and
        // GetErrorMessage calls that may follow are not compared.
        const std::size_t before = m_server.Calls().size();
        const ClientRun run = RunClient(each.words);
        const std::string words = each.words.join(' ').toStdString();
        EXPECT_EQ(run.exitCode, 0) << words << ": " << run.errors;
        const std::vector<QDBusMessage> calls = m_server.Calls();
        ASSERT_GT(calls.size(), before) << words;
        const QDBusMessage& call = calls[before];
        EXPECT_EQ(call.path(), kObject) << words;
        EXPECT_EQ(call.interface(), each.member == "Set" || each.member == "Get" ? kProperties : kInterface) << words;
        EXPECT_EQ(call.member(), each.member) << words;
        EXPECT_EQ(call.signature(), each.signature) << words;
        ASSERT_EQ(call.arguments().size(), each.arguments.size()) << words;
        for (qsizetype i = 0; i < each.arguments.size(); ++i) {
            const QVariant got = call.arguments()[i];
            const QVariant& expected = each.arguments[i];
            // The type id is compared too, so the variant must carry the expected type and not
            // just an equal value, for example a bool rather than an int.
            if (expected.userType() == qMetaTypeId<QDBusVariant>()) {
                ASSERT_EQ(got.userType(), qMetaTypeId<QDBusVariant>()) << words;
                EXPECT_EQ(got.value<QDBusVariant>().variant(), expected.value<QDBusVariant>().variant()) << words;
                EXPECT_EQ(got.value<QDBusVariant>().variant().typeId(), expected.value<QDBusVariant>().variant().typeId())
                    << words;
            } else {
                // A plain argument compares as its own type, so Short(2) only matches a 16-bit
                // value.
                EXPECT_EQ(got, expected) << words << " argument " << i + 1;
            }
        }
    }
}

TEST_F(AutomationClientTest, WordsThatDoNotFitTheirTypeAreRefusedBeforeAnyCall)
{
    Serve();
    // The words are refused for being out of 16-bit or 32-bit range, hexadecimal, exponent form,
    // empty, a doubled sign, two numbers in one word, a missing argument, a non-bool "yes", two
    // values for one property, or a fraction for an integer. The last two word lists are refused
    // as well.
    const QStringList cases[] = {
        {"SendToScales", "32768", "1", "2"},         {"SendToScales", "2", "1", "2147483648"},
        {"SendToScales", "2", "0x10", "2"},          {"SendToScales", "2", "1e3", "2"},
        {"SendToScales", "2", "", "2"},              {"SendToScales", "2", "+-1", "2"},
        {"SendToScales", "2", "1 2", "2"},           {"SendToScales", "2", "1"},
        {"ShowErrors", "yes"},                       {"ShowErrors", "TRUE", "FALSE"},
        {"ErrorCode", "1.5"},                        {"FailedImportPlus", "1"},
        {"Launch"},
    };
    for (const QStringList& words : cases) {
        const ClientRun run = RunClient(words);
        // Exit status 2, nothing on standard output and a "vrnctl: " message hold for every
        // refused word list.
        EXPECT_EQ(run.exitCode, 2) << words.join(' ').toStdString();
        EXPECT_EQ(run.output, "");
        EXPECT_NE(run.errors.find("vrnctl: "), std::string::npos) << run.errors;
    }
    // Across all the cases the server saw no call, so every refusal comes before the bus is used.
    EXPECT_TRUE(m_server.Calls().empty());

    // A file name whose bytes are not UTF-8 cannot go as a bus string: the client says so.
    QProcess client;
    client.setProcessEnvironment(m_environment);
    client.setProgram("/bin/sh");
    // The shell builds the name with printf, whose octal escape yields one byte that is not valid
    // UTF-8. The client's path goes as $0, and exec replaces the shell, so the exit code read is
    // the client's own.
    client.setArguments({"-c", "exec \"$0\" DatabaseOpen \"$(printf 'caf\\351.pld')\"", VARNEL_CLIENT});
    client.start();
    ASSERT_TRUE(QTest::qWaitFor([&client] { return client.state() == QProcess::NotRunning; }, 60000));
    EXPECT_EQ(client.exitCode(), 2);
    EXPECT_NE(client.readAllStandardError().indexOf("is not of the type s (UTF-8 text)"), -1);
    EXPECT_TRUE(m_server.Calls().empty());
}

TEST_F(AutomationClientTest, TheAnswerIsPrintedWithTheCodeAndTextTheCallLeft)
{
    Serve();
    // The reply values are captured by reference, so changing them between runs changes what the
    // next client is told.
    QString text = "File open error";
    QVariant result = false;
    QVariant property = 61216;
    m_server.Answer = [&](const QDBusMessage& call) {
        if (call.member() == "Get") return call.createReply(Variant(property));
        if (call.member() == "GetErrorMessage") return call.createReply(text);
        return call.createReply(result);
    };
    ClientRun run = RunClient({"DatabaseOpen", "/tmp/none.pld"});
    // A FALSE result gives exit status 1: the client printed the answer but the call reported
    // failure.
    EXPECT_EQ(run.exitCode, 1) << run.errors;
    // The output is three lines: the result, the ErrorCode property's value, then the error text.
    EXPECT_EQ(run.output, "FALSE\n61216\nFile open error\n");
    // The call, then the code and the text it left.
    const std::vector<QDBusMessage> calls = m_server.Calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].member(), "DatabaseOpen");
    EXPECT_EQ(calls[1].member(), "Get");
    EXPECT_EQ(calls[1].arguments().value(1).toString(), "ErrorCode");
    EXPECT_EQ(calls[2].member(), "GetErrorMessage");

    result = true;
    property = 0;
    text = "";
    run = RunClient({"DatabaseClose"});
    EXPECT_EQ(run.exitCode, 0);
    // An empty error text still prints its line, so the output always has three lines for a method
    // call.
    EXPECT_EQ(run.output, "TRUE\n0\n\n");

    // GetErrorMessage's own answer is the text; it is asked once.
    text = "Scale comms is offline \u00e9";
    property = 31509;
    run = RunClient({"GetErrorMessage"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.output, "Scale comms is offline \u00e9\n31509\nScale comms is offline \u00e9\n");
    // Calling GetErrorMessage itself makes only two calls: its answer serves as the text, and the
    // ErrorCode Get gives the code. That adds 2 to the 3 + 3 of the earlier runs.
    EXPECT_EQ(m_server.Calls().size(), 3u + 3u + 2u);

    // A property prints its value as its type shows it.
    for (const auto& [value, shown] : std::vector<std::pair<QVariant, std::string>>{
             {true, "TRUE\n"}, {false, "FALSE\n"}, {-3, "-3\n"}, {"Scale 1, Scale 2", "Scale 1, Scale 2\n"}}) {
        property = value;
        // ShowErrors without a value is a Get, and its output is the value alone on one line, with
        // no code or text after it.
        run = RunClient({"ShowErrors"});
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.output, shown);
    }
}

TEST_F(AutomationClientTest, AnErrorAnswerOrOneWithoutAValueFailsTheCallAndSaysWhy)
{
    Serve();
    QString failing;
    m_server.Answer = [&failing](const QDBusMessage& call) {
        // For Get and Set the second argument, the property name, decides the reply; for every
        // other call the member name does.
        const QString asked = call.member() == "Get" || call.member() == "Set" ? call.arguments().value(1).toString()
                                                                               : call.member();
        if (asked == failing) return call.createErrorReply("com.norvik.Varnel.Error.Busy", "the server is busy");
        // A double for ShowErrors is a value the client has no way to show.
        if (asked == "ShowErrors") return call.createReply(Variant(2.5));
        if (call.member() == "Get") return call.createReply(Variant(0));
        if (call.member() == "Set") return call.createReply();
        return call.createReply(call.member() == "GetErrorMessage" ? QVariant(QString()) : QVariant(true));
    };
    struct Case {
        QString failing;
        QStringList words;
        const char* error;
    };
    // An error reply to any of a method's three calls fails the whole run, as does an error when
    // reading or setting ErrorCode.
    const Case cases[] = {
        {"ChangePrice", {"ChangePrice", "3", "250", "0"}, "vrnctl: com.norvik.Varnel.Error.Busy: the server is busy\n"},
        {"ErrorCode", {"ChangePrice", "3", "250", "0"}, "vrnctl: com.norvik.Varnel.Error.Busy: the server is busy\n"},
        {"GetErrorMessage", {"ChangePrice", "3", "250", "0"}, "vrnctl: com.norvik.Varnel.Error.Busy: the server is busy\n"},
        {"ErrorCode", {"ErrorCode"}, "vrnctl: com.norvik.Varnel.Error.Busy: the server is busy\n"},
        {"ErrorCode", {"ErrorCode", "7"}, "vrnctl: com.norvik.Varnel.Error.Busy: the server is busy\n"},
        {"", {"ShowErrors"}, "vrnctl: the server's answer to ShowErrors holds no value vrnctl can show\n"},
    };
    for (const Case& each : cases) {
        failing = each.failing;
        const ClientRun run = RunClient(each.words);
        EXPECT_EQ(run.exitCode, 2) << each.words.join(' ').toStdString();
        // Standard output stays empty even when the first call had already succeeded, so the
        // client prints nothing until every answer is in.
        EXPECT_EQ(run.output, "") << each.words.join(' ').toStdString();
        // The exact message is "vrnctl: " followed by the D-Bus error name and its text.
        EXPECT_EQ(run.errors, each.error);
    }
}

TEST_F(AutomationClientTest, WithoutAServerOrABusTheClientSaysSo)
{
    // Nothing serves the name and no service file starts anything.
    const ClientRun serverless = RunClient({"ErrorCode"});
    EXPECT_EQ(serverless.exitCode, 2);
    EXPECT_EQ(serverless.output, "");
    EXPECT_EQ(serverless.errors.rfind("vrnctl: org.freedesktop.DBus.Error.ServiceUnknown: ", 0), 0u) << serverless.errors;

    QProcessEnvironment busless = m_environment;
    // The address points at a socket file that does not exist in the test's temporary directory.
    busless.insert("DBUS_SESSION_BUS_ADDRESS", QString::fromStdString("unix:path=" + m_dir.File("no-bus")));
    const ClientRun run = RunClient({"DatabaseClose"}, busless);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(run.errors.rfind("vrnctl: no session bus: ", 0), 0u) << run.errors;

    // Help needs no bus.
    const ClientRun help = RunClient({"--help"}, busless);
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.output.find("usage: vrnctl"), std::string::npos);
}

}  // namespace
}  // namespace varnel::test
