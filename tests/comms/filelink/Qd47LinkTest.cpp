// The file link against a scale played by the test on the master side of a pseudo-terminal, in both
// modes: the replies to each command, the Data Save file received and sent, the served directory and
// the names a scale may not use, time-outs, and the end of a run.
#include "DataSaveFixture.h"
#include "PseudoTerminal.h"

#include "comms/filelink/Qd47ComLink.h"
#include "platform/Archive.h"
#include "support/FakeClock.h"
#include "support/FaultInjectingFileSystem.h"
#include "support/PowerCutLoop.h"

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>

namespace varnel::test {
namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;

// kEnd is the byte the scale sends to finish a run; each script that expects the run to end
// normally sends it last.
constexpr std::uint8_t kEnd = 1;

// A name as the scale sends it: 8 characters and a 3-character extension, padded with blanks.
Bytes WireName(std::string_view name, std::string_view extension)
{
    Bytes bytes;
    // The name is cut or padded to 8 bytes, so "ITEM" goes out as "ITEM" followed by four blanks.
    for (std::size_t i = 0; i < 8; ++i) bytes.push_back(i < name.size() ? name[i] : ' ');
    // An empty extension becomes three blanks, as for "FOMT" with "".
    for (std::size_t i = 0; i < 3; ++i) bytes.push_back(i < extension.size() ? extension[i] : ' ');
    return bytes;
}

// A command with a name among its parameters: the bytes before the name, the name, 9 more bytes
// (5 and the DOS date and time for 'A').
Bytes NamedCommand(Bytes head, std::string_view name, std::string_view extension)
{
    const Bytes wire = WireName(name, extension);
    head.insert(head.end(), wire.begin(), wire.end());
    // resize zero-fills the 9 trailing bytes, so their date and time are all zero; OpenCommand(0,
    // "ITEM", "001") comes to 2 + 11 + 9 = 22 bytes.
    head.resize(head.size() + 9, 0);
    return head;
}

Bytes OpenCommand(std::uint8_t access, std::string_view name, std::string_view extension)
{
    // In these tests access 0 opens a file the scale then writes with 'W', and access 1 one it
    // reads with 'R'.
    return NamedCommand({'O', access}, name, extension);
}
// A listing is started with 2; the tests ask for the next entry by sending {'L', 1} alone.
Bytes ListCommand(std::string_view name, std::string_view extension) { return NamedCommand({'L', 2}, name, extension); }
Bytes DeleteCommand(std::string_view name, std::string_view extension)
{
    return NamedCommand({'D'}, name, extension);
}

// The progress dialog: it starts the run, plays the scale's side and waits for the run's end.
class ScriptedDialog final : public IQd47Dialog {
public:
    // `untilEnd`: the dialog stays open until the run's end; else it closes when the scale's part is done.
    explicit ScriptedDialog(std::function<void()> scale, bool untilEnd = true)
        : m_scale(std::move(scale)), m_untilEnd(untilEnd)
    {
    }

    // Post may run on a thread other than RunModal's, so each notice is stored under the mutex and
    // every waiter is woken to check for the end.
    void Post(std::uint32_t message, std::uintptr_t code, std::intptr_t value) override
    {
        const std::lock_guard lock(m_mutex);
        EXPECT_EQ(message, kQd47Notice);
        m_notices.emplace_back(code, value);
        m_changed.notify_all();
    }
    void RunModal(CQd47ComLink& link) override
    {
        // StartRun comes before the scale's script, so the link is already running when the first
        // command goes out.
        link.StartRun();
        if (m_scale) m_scale();
        // With untilEnd false the dialog returns as soon as the script is done and waits for no
        // end notice; the Close test depends on this, because its run ends through Close.
        if (!m_untilEnd) return link.ClearNotifyWindow();
        std::unique_lock lock(m_mutex);
        // The wait is in real time, up to 20 s; the predicate also catches an end notice posted
        // before the wait began.
        m_changed.wait_for(lock, 20s, [&] { return Ended(); });
        EXPECT_TRUE(Ended()) << "the run did not end";
    }
    // Ended reads m_notices without locking; every caller in this file holds m_mutex.
    bool Ended() const { return !m_notices.empty() && m_notices.back().first == Qd47RunEnded; }
    // A copy is returned, so a test can search the notices while the link is still able to post
    // more.
    std::vector<std::pair<std::uintptr_t, std::intptr_t>> Notices()
    {
        const std::lock_guard lock(m_mutex);
        return m_notices;
    }
    // WaitEnded lets another thread poll for the end with a short limit between moves of the fake
    // clock.
    bool WaitEnded(std::chrono::milliseconds limit)
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, limit, [&] { return Ended(); });
    }

private:
    std::function<void()> m_scale;
    bool m_untilEnd;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::pair<std::uintptr_t, std::intptr_t>> m_notices;
};

// The link's port is the slave side of a pseudo-terminal, the test plays the scale on the master
// side, and the fake clock drives every time-out the link counts.
class Qd47LinkTest : public DataSaveFixture {
protected:
    void SetUp() override
    {
        DataSaveFixture::SetUp();
        auto pty = PseudoTerminal::Open();
        ASSERT_TRUE(pty.HasValue());
        m_pty = std::move(*pty);
        m_link.m_portName = m_pty.SlaveName();
        m_link.m_traceDirectory = m_dir.Path();
        // The served directory sits inside the temporary directory, so a test can put a file
        // beside it, as secret.txt, that the scale must not reach.
        std::filesystem::create_directory(Served());
    }

    std::string Served() const { return m_dir.File("served"); }

    // The scale's side.
    void Send(const Bytes& bytes) { ASSERT_TRUE(m_pty.Write(bytes).HasValue()); }
    // Expect reads until count bytes have come, with at most 500 tries of 20 ms each, and records
    // a failure if fewer arrive; it never reads past count, so later bytes are left for the next
    // call.
    Bytes Expect(std::size_t count)
    {
        Bytes got;
        for (int tries = 0; got.size() < count && tries < 500; ++tries) {
            std::array<std::uint8_t, 512> buffer{};
            // Each read is capped at the bytes still missing; with count 21 and 5 already read, at
            // most 16 are asked for.
            const auto read = m_pty.Read(std::span(buffer).first(std::min(buffer.size(), count - got.size())), 20ms);
            if (read) got.insert(got.end(), buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(*read));
        }
        EXPECT_EQ(got.size(), count);
        return got;
    }
    // at throws if no byte arrived, so a silent link fails the script and not only the count
    // check.
    std::uint8_t Reply() { return Expect(1).at(0); }
    // The 256 bytes of a block the file server sends once its pause is over.
    Bytes PausedBlock()
    {
        for (int tries = 0; tries < 500; ++tries) {
            // The file server holds a block back until the fake clock has moved, so the clock
            // advances 1 s per try until the port has data waiting.
            m_clock.Advance(1s);
            // The 5 ms wait checks that the call itself succeeded, and the 0 ms call reads whether
            // data is waiting.
            if (m_pty.WaitReadable(5ms).HasValue() && *m_pty.WaitReadable(0ms)) break;
        }
        return Expect(256);
    }
    // Moves time on until the run has ended.
    void RunOutTheClock(ScriptedDialog& dialog)
    {
        // Between 2 ms waits for the end, the fake clock moves 1 s, up to 1000 times, so a link
        // waiting on a silent scale reaches its time-out; it runs on its own thread because
        // TransferFile blocks the test.
        for (int tries = 0; tries < 1000 && !dialog.WaitEnded(2ms); ++tries) m_clock.Advance(1s);
    }

    // Members are built in declaration order, so m_clock exists before m_link takes it by
    // reference.
    FakeClock m_clock;
    PseudoTerminal m_pty;
    CQd47ComLink m_link{m_clock, RealFileSystem()};
};

TEST_F(Qd47LinkTest, DiskInformationIsThatOfADisketteAndTheEndByteEndsTheRunWell)
{
    ScriptedDialog dialog([&] {
        Send({'I'});
        EXPECT_EQ(Expect(9), (Bytes{0x00, 0x1F, 0x0B, 0x1F, 0x0B, 0x00, 0x02, 0x01, 0x00}));
        Send({kEnd});
    });
    // In file server mode the run serves the directory named here and returns true when the scale
    // ends it with kEnd.
    EXPECT_TRUE(m_link.RunSerialComms(Served(), dialog));
    EXPECT_EQ(m_prompt.m_ids, std::vector<MessageId>{61220});
    // The trace file is written in m_traceDirectory and logs each command with its code in hex,
    // 0x49 for 'I'.
    EXPECT_NE(ReadWholeFile(m_dir.File("QD47Dump.txt")).find("Received command I (49)"), std::string::npos);
}

TEST_F(Qd47LinkTest, AReadBeforeAnyOpenIsRefusedAndEndsTheRunWithAnError)
{
    const std::string file = Write("send.dsv", DataSaveBytes({{"ITEM", "x"}}));
    // A read before any open is refused in both modes with the same status byte and the same
    // single message.
    for (const bool fileServer : {false, true}) {
        m_prompt.m_ids.clear();
        ScriptedDialog dialog([&] {
            Send({'R'});
            EXPECT_EQ(Reply(), 0x02);
        });
        // TransferFile with false sends the file to the scale; the tests that receive from the
        // scale pass true.
        EXPECT_FALSE(fileServer ? m_link.RunSerialComms(Served(), dialog) : m_link.TransferFile(false, file, dialog));
        EXPECT_EQ(m_prompt.m_ids, std::vector<MessageId>{31491});
    }
}

TEST_F(Qd47LinkTest, AReceivedDataSaveFileHoldsTheScalesFilesAndTheirIndex)
{
    const Bytes block(256, 0xA5);
    const std::string path = m_dir.File("received.dsv");
    ScriptedDialog dialog([&] {
        // An extension of "" gives a file name of blanks only after the name, and the file is
        // still taken in.
        for (const auto& [name, extension] : {std::pair{"ITEM", "001"}, std::pair{"FOMT", ""}}) {
            Send(OpenCommand(0, name, extension));
            EXPECT_EQ(Reply(), 0x00);
            Bytes write{'W'};
            write.insert(write.end(), block.begin(), block.end());
            Send(write);
            EXPECT_EQ(Reply(), 0x00);
            Send({'C'});
            EXPECT_EQ(Reply(), 0x00);
        }
        Send({kEnd});
    });
    ASSERT_TRUE(m_link.TransferFile(true, path, dialog));
    EXPECT_TRUE(m_link.HasImportableData());
    EXPECT_EQ(m_prompt.m_ids, std::vector<MessageId>{61220});
    const std::string bytes = ReadWholeFile(path);
    // The received file holds the two 256-byte sections, one index entry for each file, and a
    // 2-byte count.
    ASSERT_EQ(bytes.size(), 512u + 2 * kDataSaveEntrySize + 2);
    ASSERT_TRUE(m_files.LoadDataSaveFile(path));
    const auto notices = dialog.Notices();
    // Among the block notices is one whose value is 512, the bytes received once both blocks are
    // in.
    EXPECT_NE(std::ranges::find(notices, std::pair<std::uintptr_t, std::intptr_t>{Qd47BlockReceived, 512}),
              notices.end());
}

TEST_F(Qd47LinkTest, AFileReceivedForTheDatabaseTakesTheChosenNameAndIsOpenedWhenTheUserWantsIt)
{
    m_frame.m_scaleDataDirectory = m_dir.Path();
    const auto scale = [&] {
        Send(OpenCommand(0, "ITEM", ""));
        EXPECT_EQ(Reply(), 0x00);
        Send({'C'});
        EXPECT_EQ(Reply(), 0x00);
        Send({kEnd});
    };
    const std::string chosen = m_dir.File("shop.dsv");
    WriteWholeFile(chosen, "an older file of that name");
    // The save dialog is answered with a file that already exists, and the receive replaces it.
    m_prompt.QueueSaveName(chosen);
    ScriptedDialog dialog(scale);
    ASSERT_TRUE(m_files.ReceiveDataSaveFile(m_link, dialog));
    EXPECT_EQ(m_prompt.m_ids, (std::vector<MessageId>{61220, 61245}));
    EXPECT_EQ(m_frame.m_currentDataSaveFile, chosen);
    EXPECT_EQ(m_frame.m_openDataSaveRequests, 1);
    // ITEM was opened and closed without a write, so the file holds only its index entry and the
    // count.
    EXPECT_EQ(ReadWholeFile(chosen).size(), kDataSaveEntrySize + 2);
    // The directory holds the served directory, the trace and the chosen file, so no temporary
    // file was left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_dir.Path()), {}), 3)
        << "the served directory, the trace and the file: nothing left beside it";

    // No save name is queued this time, so the save dialog is cancelled, the receive returns false
    // and no file is added.
    ScriptedDialog again(scale);
    EXPECT_FALSE(m_files.ReceiveDataSaveFile(m_link, again)) << "the save dialog is cancelled";
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_dir.Path()), {}), 3);
}

// A power cut at every sync point of a receive into a file the user names: a fresh read finds the
// file of that name as it was or as received, as the receive answered.
TEST_F(Qd47LinkTest, APowerCutLeavesTheChosenFileAsItWasOrAsReceivedAsTheReceiveAnswered)
{
    // The site directory lives on the power-cut disk, not on the real file system.
    const std::string site = "/site";
    const std::string chosen = site + "/shop.dsv";
    const std::string older = "an older file of that name";
    m_frame.m_scaleDataDirectory = site;
    PowerCutDisk disk;
    disk.MakeFolder(site);
    // Each call gets a fresh link and CDataSaveFiles on the file system it is given; the shared
    // pointers keep both alive for as long as the returned function is kept.
    const auto open = [&](IFileSystem& fs) {
        auto link = std::make_shared<CQd47ComLink>(m_clock, fs);
        link->m_portName = m_pty.SlaveName();
        link->m_traceDirectory = site;
        auto files = std::make_shared<CDataSaveFiles>(m_store, LinkRoles::Of(m_frame), fs);
        return std::function<PowerCutAnswer()>([this, link, files, chosen] {
            m_prompt.m_ids.clear();
            m_prompt.QueueSaveName(chosen);
            ScriptedDialog dialog([&] {
                Send(OpenCommand(0, "ITEM", ""));
                EXPECT_EQ(Reply(), 0x00);
                Send({'C'});
                EXPECT_EQ(Reply(), 0x00);
                Send({kEnd});
            });
            const bool received = files->ReceiveDataSaveFile(*link, dialog);
            return AnswerOf(received, ToldNotConfirmed(m_prompt));
        });
    };
    // makeFiles puts the older contents in place before each run, and read returns what a fresh
    // read of the chosen file finds.
    CutAtEverySyncPoint(disk, {.makeFiles = [&](IFileSystem& fs) { PutFileOn(fs, chosen, older); },
                               .open = open,
                               .read = [&](IFileSystem& fs) { return WholeFileOn(fs, chosen); }});
}

TEST_F(Qd47LinkTest, AReceivedFileOfLabelFormatsCouponsAndOtherFilesHasNothingToImport)
{
    ScriptedDialog dialog([&] {
        for (const char* name : {"FOMT", "COUP", "LOGO"}) {
            Send(OpenCommand(0, name, ""));
            EXPECT_EQ(Reply(), 0x00);
            Send({'C'});
            EXPECT_EQ(Reply(), 0x00);
        }
        Send({kEnd});
    });
    // The scale sends three files, each opened and closed, and the receive still returns false
    // because none of them has data to import.
    EXPECT_FALSE(m_link.TransferFile(true, m_dir.File("received.dsv"), dialog));
    EXPECT_FALSE(m_link.HasImportableData());
    EXPECT_EQ(m_prompt.m_ids, std::vector<MessageId>{61226});
}

TEST_F(Qd47LinkTest, ASectionIsSentInBlocksZeroFilledPastItsEnd)
{
    // The ITEM section is 300 bytes, longer than one 256-byte block, so it needs a second block
    // that ends partway.
    const std::string items(300, 'i');
    // 345 bytes: the sections, two index entries and the count.
    const std::string path = Write("send.dsv", DataSaveBytes({{"ITEM", items}, {"COUP", "coupons"}}));
    ScriptedDialog dialog([&] {
        Send(OpenCommand(1, "ITEM", "001"));
        EXPECT_EQ(Reply(), 0x00);
        Send({'R'});
        EXPECT_EQ(Expect(257), [] {
            Bytes b{0x00};
            b.resize(257, 'i');
            return b;
        }());
        Send({'R'});
        Bytes second = Expect(257);
        EXPECT_EQ(second[0], 0x00);
        // The second block holds the last 300 - 256 = 44 bytes of the section after its status
        // byte, and zeros from there on.
        EXPECT_TRUE(std::all_of(second.begin() + 1, second.begin() + 45, [](std::uint8_t c) { return c == 'i'; }));
        EXPECT_TRUE(std::all_of(second.begin() + 45, second.end(), [](std::uint8_t c) { return c == 0; }))
            << "the next section's bytes never go out with this one";
        Send({'R'});
        // A read past the section's end still answers with status 0 and a block that is all zeros.
        EXPECT_EQ(Expect(257), Bytes(257, 0x00));
        Send({'C'});
        EXPECT_EQ(Reply(), 0x00);
        Send(OpenCommand(1, "MESG", ""));
        // MESG is not in the file, so opening it is answered with 0x20.
        EXPECT_EQ(Reply(), 0x20);
        Send({kEnd});
    });
    EXPECT_TRUE(m_link.TransferFile(false, path, dialog));
    EXPECT_EQ(m_prompt.m_ids, std::vector<MessageId>{61220});
    const auto notices = dialog.Notices();
    // The sent-block notice carries the share of the whole file sent, in percent: 256 * 100 / 345
    // = 74 after the first block, by integer division.
    EXPECT_NE(std::ranges::find(notices, std::pair<std::uintptr_t, std::intptr_t>{Qd47BlockSent, 256 * 100 / 345}),
              notices.end());
}

TEST_F(Qd47LinkTest, TheFileServerServesOnlyStrictNamesOfItsDirectory)
{
    WriteWholeFile(m_dir.File("secret.txt"), "outside");
    // ITEM.001 is 300 bytes, so a read gets the first 256 of them, and the listing reports 300.
    WriteWholeFile(Served() + "/ITEM.001", std::string(300, 'x'));
    WriteWholeFile(Served() + "/LONGERNAME.TXT", "long");
    WriteWholeFile(Served() + "/two words.txt", "blank");
    const Bytes write = [] {
        Bytes w{'W'};
        w.resize(257, 'n');
        return w;
    }();
    ScriptedDialog dialog([&] {
        Send(ListCommand("????????", "???"));
        EXPECT_EQ(Reply(), 0x00);
        // A listing entry is 21 bytes: the name as WireName pads it at bytes 1 to 11, and the size
        // as a little-endian 32-bit value from byte 17.
        const Bytes entry = Expect(21);
        // LONGERNAME.TXT and the name with a blank are never listed, so ITEM.001 is the only
        // entry.
        EXPECT_EQ(std::string(entry.begin() + 1, entry.begin() + 12), "ITEM    001");
        EXPECT_EQ(LoadLe32(entry.data() + 17), 300u);
        Send({'L', 1});
        // With no names left, the next-entry request is answered with 0x20 and still followed by a
        // 21-byte entry.
        EXPECT_EQ(Reply(), 0x20);
        EXPECT_EQ(Expect(21).at(0), 1) << "the request comes back";

        Send(OpenCommand(1, "item", "001"));
        EXPECT_EQ(Reply(), 0x00) << "names compare without case";
        Send({'R'});
        EXPECT_EQ(Reply(), 0x00);
        // The read's status byte comes at once, but its block only after the fake clock has moved.
        EXPECT_EQ(PausedBlock(), Bytes(256, 'x'));
        Send({'C'});
        EXPECT_EQ(Reply(), 0x00);

        Send(OpenCommand(0, "NEW", "DAT"));
        EXPECT_EQ(Reply(), 0x00);
        Send(write);
        EXPECT_EQ(Reply(), 0x00);
        Send({'C'});
        EXPECT_EQ(Reply(), 0x00);

        // For reading, a name that climbs out of the directory, a file that exists only outside
        // it, and a name with a slash are all answered as not found.
        for (const auto& [name, extension] : {std::pair{"..", ""}, std::pair{"SECRET", "TXT"}, std::pair{"A/B", "C"}}) {
            Send(OpenCommand(1, name, extension));
            EXPECT_EQ(Reply(), 0x20) << name;
        }
        // The same kind of names opened for writing are refused with 0x02, as is a name with a
        // blank in it.
        Send(OpenCommand(0, "..", "DAT"));
        EXPECT_EQ(Reply(), 0x02);
        Send(OpenCommand(0, "A B", ""));
        EXPECT_EQ(Reply(), 0x02);

        Send(DeleteCommand("ITEM", "001"));
        EXPECT_EQ(Reply(), 0x00);
        Send(DeleteCommand("..", ""));
        // A delete of ".." is answered as not found, and secret.txt beside the served directory is
        // left unchanged.
        EXPECT_EQ(Reply(), 0x20);
        Send({kEnd});
    });
    EXPECT_TRUE(m_link.RunSerialComms(Served(), dialog));
    EXPECT_EQ(ReadWholeFile(Served() + "/NEW.DAT"), std::string(256, 'n'));
    EXPECT_FALSE(std::filesystem::exists(Served() + "/ITEM.001"));
    EXPECT_EQ(ReadWholeFile(m_dir.File("secret.txt")), "outside");
    EXPECT_TRUE(m_link.HasImportableData() == false) << "NEW.DAT is of no importable kind";
}

// A served directory whose file system refuses every change: the scale's delete is answered as
// refused, as it knows it, and not as done; the file stays and the run goes on.
TEST_F(Qd47LinkTest, ADeleteTheFileSystemRefusesIsAnsweredAsRefused)
{
    WriteWholeFile(Served() + "/ITEM.001", "kept");
    FaultInjectingFileSystem refusing;
    // The file system is set to refuse changes, so the delete of the file that exists must fail
    // and the file must keep its contents.
    refusing.FailAt(1, true);
    CQd47ComLink link{m_clock, refusing};
    link.m_portName = m_pty.SlaveName();
    ScriptedDialog dialog([&] {
        Send(DeleteCommand("ITEM", "001"));
        EXPECT_EQ(Reply(), 0x02);
        Send(DeleteCommand("GONE", "001"));
        EXPECT_EQ(Reply(), 0x00) << "a file that is not there is no failure";
        Send({'I'});
        EXPECT_EQ(Reply(), 0x00) << "the run goes on";
        // After its status byte, 'I' sends 8 more bytes, the same 9 bytes in all as in the first
        // test.
        Expect(8);
        Send({kEnd});
    });
    EXPECT_TRUE(link.RunSerialComms(Served(), dialog));
    EXPECT_EQ(ReadWholeFile(Served() + "/ITEM.001"), "kept");
}

TEST_F(Qd47LinkTest, AListingStartedWhileOneIsOpenIsRefusedAndClosesIt)
{
    for (const char* name : {"A.1", "B.1"}) WriteWholeFile(Served() + "/" + name, "a");
    ScriptedDialog dialog([&] {
        Send(ListCommand("*", "*"));
        EXPECT_EQ(Reply(), 0x00);
        // The entry at byte 1 starts with 'A', so A.1 is listed before B.1.
        EXPECT_EQ(Expect(21).at(1), 'A');
        Send(ListCommand("*", "*"));
        // A second listing while one is open is refused, and the open listing is closed, so the
        // next-entry request that follows is refused too.
        EXPECT_EQ(Reply(), 0x02);
        Send({'L', 1});
        EXPECT_EQ(Reply(), 0x02) << "no listing is open any more";
        Send({kEnd});
    });
    EXPECT_TRUE(m_link.RunSerialComms(Served(), dialog));
}

TEST_F(Qd47LinkTest, AScaleThatFallsSilentWithAFileOpenEndsTheRunWithATimeOut)
{
    ScriptedDialog dialog([&] {
        Send(OpenCommand(0, "ITEM", ""));
        EXPECT_EQ(Reply(), 0x00);
    });
    // The scale falls silent after the open, so only the clock thread can bring the link to its
    // time-out.
    std::thread clock([&] { RunOutTheClock(dialog); });
    EXPECT_FALSE(m_link.TransferFile(true, m_dir.File("received.dsv"), dialog));
    clock.join();
    EXPECT_EQ(m_prompt.m_ids, std::vector<MessageId>{61219});
}

TEST_F(Qd47LinkTest, APortThatCannotBeOpenedEndsTheRunAtOnce)
{
    m_link.m_portName = m_dir.File("no-such-port");
    // With no script, the run ends as soon as the port fails to open, and the single message is
    // the only thing the test checks.
    ScriptedDialog dialog(nullptr);
    EXPECT_FALSE(m_link.RunSerialComms(Served(), dialog));
    EXPECT_EQ(m_prompt.m_ids, std::vector<MessageId>{61217});
}

TEST_F(Qd47LinkTest, AFailedReceiveLeavesTheFileItWasToReplaceAsItWasAndNoTemporaryFileBesideIt)
{
    const std::string path = m_dir.File("kept.dsv");
    const std::string before(5000, 'k');
    struct Case {
        const char* name;
        bool portOpens;
        MessageId shown;
    };
    for (const Case& c : {Case{"the port cannot be opened", false, 61217},
                          Case{"the scale falls silent after a block", true, 61219}}) {
        WriteWholeFile(path, before);
        m_prompt.m_ids.clear();
        m_link.m_portName = c.portOpens ? m_pty.SlaveName() : m_dir.File("no-such-port");
        ScriptedDialog dialog([&] {
            if (!c.portOpens) return;
            Send(OpenCommand(0, "ITEM", ""));
            EXPECT_EQ(Reply(), 0x00);
            Bytes write{'W'};
            // The one written block is all 0x5A, and the scale then falls silent with the file
            // still open.
            write.resize(257, 0x5A);
            Send(write);
            EXPECT_EQ(Reply(), 0x00);
        });
        std::thread clock([&] { RunOutTheClock(dialog); });
        EXPECT_FALSE(m_link.TransferFile(true, path, dialog)) << c.name;
        clock.join();
        EXPECT_EQ(m_prompt.m_ids, std::vector<MessageId>{c.shown}) << c.name;
        // The file the receive was to replace still holds its 5000 bytes in both cases.
        EXPECT_EQ(ReadWholeFile(path), before) << c.name;
        std::vector<std::string> left;
        for (const auto& entry : std::filesystem::directory_iterator(m_dir.Path()))
            if (entry.path().filename().string().starts_with("kept.dsv.")) left.push_back(entry.path().filename());
        EXPECT_TRUE(left.empty()) << c.name << ": " << (left.empty() ? "" : left.front());
    }
}

TEST_F(Qd47LinkTest, ClosingTheLinkStopsAFileServerRunAndItsSettingsAreArchived)
{
    ScriptedDialog dialog(
        [&] {
            Send({'I'});
            Expect(9);
            // The worker's reads of the port end only as the clock moves.
            std::atomic<bool> closed = false;
            std::thread ticker([&] {
                while (!closed) {
                    m_clock.Advance(1s);
                    (void)m_pty.WaitReadable(1ms);
                }
            });
            // Close returns true here because the port was open; the second Close after the run
            // returns false.
            EXPECT_TRUE(m_link.Close()) << "the port was open";
            closed = true;
            ticker.join();
        },
        false);
    EXPECT_FALSE(m_link.RunSerialComms(Served(), dialog));
    // A run stopped by Close ends with false and shows no message.
    EXPECT_TRUE(m_prompt.m_ids.empty());
    EXPECT_FALSE(m_link.Close());

    m_link.m_baudRate = "19200";
    m_link.m_scaleType = CQd47ComLink::kFileServerMode;
    CArchive out = CArchive::Storing();
    // The settings written here are the baud rate, the port name and the scale type, and the
    // loaded link must get back all three.
    m_link.Serialize(out);
    const std::vector<std::uint8_t> bytes = out.TakeBytes();
    CArchive in = CArchive::Loading(bytes);
    CQd47ComLink loaded;
    loaded.Serialize(in);
    ASSERT_TRUE(in.Ok());
    EXPECT_EQ(loaded.m_baudRate, "19200");
    EXPECT_EQ(loaded.m_portName, m_pty.SlaveName());
    EXPECT_EQ(loaded.m_scaleType, CQd47ComLink::kFileServerMode);
}

}  // namespace
}  // namespace varnel::test
