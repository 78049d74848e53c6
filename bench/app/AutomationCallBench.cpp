// A property read through the automation client as a host system's script makes one (`vrnctl
// ErrorCode`: a process that connects to the session bus, asks the server and prints the value),
// beside the barest call a process can make on the same bus (`dbus-send` asking the bus for its id).
// The bus is a private one of the run's own, which starts the real server through the user's service
// file and launcher on the first call; that call is not timed.
//   PropertyReadThroughClient: the two commands run in turn, each timed from its start to its end;
//   "reference_s" and "vrnctl_s" are the medians of their wall times, "vrnctl/reference" their ratio
//   (the goal is at most 1.5). "reference_cpu_s" and "vrnctl_cpu_s" are the medians of the processor
//   time each command took itself, which the machine's load weighs on less.
#include "AgainstReference.h"
#include "CommandRun.h"
#include "support/TempDir.h"

#include <benchmark/benchmark.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace varnel;

constexpr int kRuns = 41;

// A private session bus whose service directory names the user's launcher of the server, in a site
// of its own; the clients started while it lives use it. The server it started and the bus are ended
// with it.
class PrivateBus {
public:
    PrivateBus()
    {
        const std::string services = m_dir.File("data/dbus-1/services");
        std::filesystem::create_directories(services);
        std::filesystem::create_directories(m_dir.File("config"));
        // The service file the user gets from scripts/setup.
        std::string service = test::ReadWholeFile(VARNEL_SOURCE_DIR "/share/dbus-1/services/com.norvik.Varnel.service.in");
        service.replace(service.find("@LAUNCHER@"), 10, VARNEL_SOURCE_DIR "/scripts/automation");
        test::WriteWholeFile(services + "/com.norvik.Varnel.service", service);
        ::setenv("XDG_DATA_HOME", m_dir.File("data").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", m_dir.File("config").c_str(), 1);
        ::setenv("VARNEL_VRN3", VARNEL_PROGRAM, 1);
        ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
        int output = -1;
        const std::optional<pid_t> pid = bench::StartCommand({"dbus-daemon", "--session", "--nofork", "--print-address=1"}, output);
        if (!pid) return;
        m_daemon = *pid;
        std::string address;
        for (char c = 0; ::read(output, &c, 1) == 1 && c != '\n';) address += c;
        ::close(output);
        ::setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
    }
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;
    ~PrivateBus()
    {
        if (m_daemon <= 0) return;
        StopServer();
        ::kill(m_daemon, SIGTERM);
        ::waitpid(m_daemon, nullptr, 0);
        ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    }

    bool Running() const { return m_daemon > 0; }

private:
    // The server the bus started, ended as the session ends it; it is the bus's child, not ours, so
    // its end is awaited by its process entry.
    static void StopServer()
    {
        const bench::CommandRun owner = bench::RunCommand({"dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
                                      "/org/freedesktop/DBus", "org.freedesktop.DBus.GetConnectionUnixProcessID",
                                      "string:com.norvik.Varnel"});
        const std::size_t at = owner.output.find("uint32 ");
        if (owner.status != 0 || at == std::string::npos) return;
        const pid_t server = std::atoi(owner.output.c_str() + at + 7);
        if (server <= 0 || ::kill(server, SIGTERM) != 0) return;
        const std::string entry = "/proc/" + std::to_string(server);
        for (int i = 0; i < 300 && std::filesystem::exists(entry); ++i) ::usleep(100000);
    }

    test::TempDir m_dir;
    pid_t m_daemon = -1;
};

void PropertyReadThroughClient(benchmark::State& state)
{
    const PrivateBus bus;
    const std::vector<std::string> reference = {"dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
                                                "/org/freedesktop/DBus", "org.freedesktop.DBus.GetId"};
    const std::vector<std::string> client = {VARNEL_CLIENT, "ErrorCode"};
    // The first call starts the server.
    if (!bus.Running() || bench::RunCommand(client).output != "0\n") return state.SkipWithError("the server did not answer");
    std::vector<double> references, clients, referenceCpu, clientCpu;
    for (auto _ : state) {
        for (int i = 0; i < kRuns; ++i) {
            const bench::CommandRun bare = bench::RunCommand(reference);
            const bench::CommandRun read = bench::RunCommand(client);
            if (bare.status != 0 || read.status != 0 || read.output != "0\n")
                return state.SkipWithError("a call failed");
            references.push_back(bare.wall);
            clients.push_back(read.wall);
            referenceCpu.push_back(bare.cpu);
            clientCpu.push_back(read.cpu);
        }
    }
    bench::ReportAgainstReference(state, "vrnctl", bench::Median(references), bench::Median(clients), "a call failed");
    state.counters["reference_cpu_s"] = bench::Median(referenceCpu);
    state.counters["vrnctl_cpu_s"] = bench::Median(clientCpu);
}

}  // namespace

BENCHMARK(PropertyReadThroughClient)->Iterations(1)->Unit(benchmark::kMillisecond);
