// Lumen transfers against a simulated Lumen scale over the in-memory line, where the protocol's read
// limits run their course at once: the frames of a send and of a receive, refusals, bad block checks,
// silence, the dialog's handshake and Cancel, the questions before the line opens, and the trace.
#include "InMemoryLine.h"
#include "LumenScaleSimulator.h"
#include "LumenTestDocument.h"
#include "MemoryLumenLink.h"
#include "ScriptedLumenUi.h"
#include "comms/dialogs/LinkMessages.h"
#include "comms/lumen/LumenFrames.h"
#include "support/RecordingPrompt.h"
#include "support/TempDir.h"
#include "support/TestMainFrame.h"

#include <gtest/gtest.h>

#include <thread>
#include <utility>

namespace varnel::test {
namespace {

using Record = LumenTestDocument::Record;

// Each int is cut to its low byte, so Of({250 & 0xFF}) is the single byte 250.
Bytes Of(std::initializer_list<int> values)
{
    Bytes bytes;
    for (const int value : values) bytes.push_back(static_cast<std::uint8_t>(value));
    return bytes;
}

// Filled(250, 9) runs from 9 to 258, so its last three bytes wrap to 0, 1 and 2.
Bytes Filled(std::size_t size, std::uint8_t first = 0)
{
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(first + i);
    return bytes;
}

// The scale's acceptance of an 'I' command frame.
const Bytes kAccepted = lumen::ReplyFrame(true, 'I');
// A refusal reply. The check byte is the XOR of every byte after STX up to and including ETX; in
// the send frame 02 31 49 03 7B, 31 ^ 49 ^ 03 = 7B.
const Bytes kRefusal = Of({0x02, '1', '0', '0', 0x03, '1' ^ '0' ^ '0' ^ 0x03});

// How many of the frames are this one.
std::size_t CountOf(const std::vector<Bytes>& frames, const Bytes& frame) { return std::ranges::count(frames, frame); }

class LumenTransfer : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Tracing is on for every test; the trace test turns it off later.
        link.m_logging = 1;
        link.m_logFile = dir.File("lumen.log");
    }

    // Starts the simulated scale before the transfer begins.
    MessageId Send()
    {
        sim.Start();
        return link.SendToScale(document, frame.m_setup.m_market, ui);
    }
    // Loads the batch the scale will send, then runs the receive.
    MessageId Receive(const std::vector<LumenRecord>& batch)
    {
        sim.SetBatch(batch);
        return ReceiveFrames();
    }
    // Runs a receive on frames already set, for tests that script raw frames with SetFrames.
    MessageId ReceiveFrames()
    {
        sim.Start();
        return link.ReceiveFromScale(document, frame.m_setup.m_market, ui);
    }
    std::string Trace() const { return ReadWholeFile(dir.File("lumen.log")); }
    bool Traced(std::string_view text) const { return Trace().find(text) != std::string::npos; }

    TestMainFrame frame;
    RecordingPrompt prompt;
    TempDir dir;
    FakeClock clock;
    // Built before sim and link, which both hold it.
    InMemoryLine line{clock};
    LumenScaleSimulator sim{line};
    MemoryLumenLink link{line};
    LumenTestDocument document;
    ScriptedLumenUi ui;
};

TEST_F(LumenTransfer, ASendGoesAsCommandsAndBlocksNumberedDownToZero)
{
    document.toSend = {{0, Filled(251)}, {0, Of({7})}, {2, Filled(250, 9)}};
    ASSERT_EQ(Send(), 0u);
    EXPECT_EQ(prompt.m_ids, std::vector<MessageId>{CLumenLink::kMsgDataSent});

    // A new command only when it changes; 251 bytes as 250 in block 1 and 1 in block 0.
    const std::vector<Bytes> frames = sim.Received();
    ASSERT_EQ(frames.size(), 7u);
    // The first command frame: STX, '1', 'I', ETX and the check 31 ^ 49 ^ 03 = 7B.
    EXPECT_EQ(frames[0], Of({0x02, 0x31, 0x49, 0x03, 0x7B}));
    // A block frame puts its block number at index 2 and its length at index 3. The 251-byte
    // record goes as block 1 with 250 bytes, then block 0 with the last byte, whose value is 250.
    EXPECT_EQ(frames[1][2], 1);
    EXPECT_EQ(frames[1][3], 250);
    EXPECT_EQ(frames[2][2], 0);
    EXPECT_EQ(frames[2], lumen::DataBlockFrame(0, Of({250 & 0xFF})));
    // The second record has the same command, so no new 'I' frame comes before it.
    EXPECT_EQ(frames[3], lumen::DataBlockFrame(0, Of({7})));
    EXPECT_EQ(frames[4], lumen::CommandFrame('S'));
    // 250 bytes fit one block, so the 'S' record goes as block 0 alone.
    EXPECT_EQ(frames[5], lumen::DataBlockFrame(0, Filled(250, 9)));
    // An 'E' command closes the batch.
    EXPECT_EQ(frames[6], lumen::CommandFrame('E'));
    EXPECT_EQ(sim.Records(), (std::vector<LumenRecord>{{'I', Filled(251)}, {'I', Of({7})}, {'S', Filled(250, 9)}}));

    // The dialog counted each record fetched, the end of the batch too.
    EXPECT_EQ(ui.caption, "Communicating with Scales");
    EXPECT_EQ(ui.shownAddMode, false);
    EXPECT_EQ(ui.instructionsFor, CLumenLink::kLumenXt);
    // Four fetches for three records: the last fetch reports the end of the batch.
    EXPECT_EQ(document.fetches, 4u);
    EXPECT_EQ(ui.statusTexts.back(), "Sent 3 records");
}

TEST_F(LumenTransfer, OverwritingSendsSomeLettersInLowerCaseAndMarketFiveSendsO)
{
    struct Case {
        bool addMode;
        std::uint16_t market;
        std::uint32_t command;
        Bytes frame;
    };
    // Command 0 sends lower-case 'i' when overwriting (check 31 ^ 69 ^ 03 = 5B) and 'I' when
    // adding. Command 4 stays 'F' when overwriting. Command 6 sends 'o' under market 5 when
    // overwriting and 'N' when adding.
    for (const Case& c : {Case{false, 0, 0, Of({0x02, 0x31, 0x69, 0x03, 0x5B})}, Case{true, 0, 0, Of({0x02, 0x31, 0x49, 0x03, 0x7B})},
                          Case{false, 0, 4, lumen::CommandFrame('F')}, Case{false, 5, 6, lumen::CommandFrame('o')},
                          Case{true, 0, 6, lumen::CommandFrame('N')}}) {
        SCOPED_TRACE(c.command);
        // Each case gets its own clock, line, scale, link and document, so no frames carry over;
        // only the frame's market and the ui's answer are shared.
        FakeClock caseClock;
        InMemoryLine caseLine{caseClock};
        LumenScaleSimulator scale{caseLine};
        MemoryLumenLink caseLink{caseLine};
        LumenTestDocument caseDocument;
        caseDocument.toSend = {{c.command, Of({1})}};
        frame.m_setup.m_market = c.market;
        ui.addModeAnswer = c.addMode;
        scale.Start();
        ASSERT_EQ(caseLink.SendToScale(caseDocument, frame.m_setup.m_market, ui), 0u);
        EXPECT_EQ(scale.Received().front(), c.frame);
    }
}

TEST_F(LumenTransfer, DecliningTheQuestionOrTheInstructionsEndsBeforeTheLineOpens)
{
    // A line that would not open answers 61326: the transfers end before they try it.
    line.RefuseConnections(true);
    // No answer to the add-mode question cancels the send, and the instructions are never shown.
    ui.addModeAnswer = std::nullopt;
    EXPECT_EQ(link.SendToScale(document, frame.m_setup.m_market, ui), kMsgCancelledByUser);
    EXPECT_FALSE(ui.instructionsFor);
    ui.addModeAnswer = true;
    // Declining the start also cancels, with no fetch and no message.
    ui.startAnswer = false;
    EXPECT_EQ(link.SendToScale(document, frame.m_setup.m_market, ui), kMsgCancelledByUser);
    EXPECT_EQ(document.fetches, 0u);
    EXPECT_TRUE(prompt.m_ids.empty());
    ui.startAnswer = true;
    // Agreeing reaches the line, which refuses, so the earlier cancels ended before the open.
    EXPECT_EQ(link.SendToScale(document, frame.m_setup.m_market, ui), kMsgLinkNotOpened);
}

TEST_F(LumenTransfer, ARefusedFrameGoesAgainAtMostThreeTimes)
{
    document.toSend = {{0, Of({1, 2})}};
    // The command is refused once, then the block twice: each gets through.
    sim.SetFaults([](LumenScaleFaults& f) { f.refuse = [](std::size_t index) { return index == 0 || index == 2 || index == 3; }; });
    ASSERT_EQ(Send(), 0u);
    EXPECT_EQ(CountOf(sim.Received(), lumen::CommandFrame('I')), 2u);
    EXPECT_EQ(CountOf(sim.Received(), lumen::DataBlockFrame(0, Of({1, 2}))), 3u);
    EXPECT_EQ(sim.Records(), (std::vector<LumenRecord>{{'I', Of({1, 2})}}));

    // Always refused: three sends, then 31491.
    sim.SetFaults([](LumenScaleFaults& f) { f.refuse = [](std::size_t index) { return index >= 6; }; });
    // Rewinds the document, so the second send takes the same record again.
    document.next = 0;
    EXPECT_EQ(link.SendToScale(document, frame.m_setup.m_market, ui), kMsgCommsAborted);
    // The first send's six frames, then the command three times, each refused, before the send
    // aborts.
    EXPECT_EQ(sim.Received().size(), 6u + 3u);
    EXPECT_TRUE(Traced("Error : Max. retries exceeded"));
    EXPECT_TRUE(Traced("Error : Error sending scale command"));
}

TEST_F(LumenTransfer, AScaleThatNeverAnswersIsAskedThreeTimesOverAThousandReadsEach)
{
    document.toSend = {{0, Of({1})}};
    // The scale takes every frame but never replies.
    sim.SetFaults([](LumenScaleFaults& f) { f.ignore = [](std::size_t) { return true; }; });
    const auto start = clock.MonotonicNow();
    EXPECT_EQ(Send(), kMsgCommsAborted);
    EXPECT_EQ(sim.Received().size(), 3u);
    // Each empty read of the in-memory line is a second.
    EXPECT_EQ(std::chrono::duration_cast<std::chrono::seconds>(clock.MonotonicNow() - start).count(), 3000);
    const std::string trace = Trace();
    std::size_t timeouts = 0;
    // Counts the occurrences, starting each search one past the last hit.
    for (std::size_t at = 0; (at = trace.find("Receive Timeout waiting for ACK", at)) != std::string::npos; ++at) ++timeouts;
    EXPECT_EQ(timeouts, 3u);
}

TEST_F(LumenTransfer, AReceiveStoresEachRecordUnderItsCommand)
{
    // 'I' maps to command 0, lower-case 'm' to 1 and 'K' to 8. The 300-byte record comes in
    // several blocks, and the 2048-byte record is the longest the buffer takes.
    const std::vector<LumenRecord> batch{{'I', Filled(300)}, {'I', Of({5})}, {'m', Of({1, 2})}, {'K', Filled(2048)}};
    ASSERT_EQ(Receive(batch), 0u);
    EXPECT_EQ(document.stored, (std::vector<Record>{{0, Filled(300)}, {0, Of({5})}, {1, Of({1, 2})}, {8, Filled(2048)}}));
    EXPECT_TRUE(prompt.m_ids.empty());
    ASSERT_TRUE(sim.WaitExchanges(1));
    // Each frame accepted: a command with its own letter (a lower-case one too), a block with the command's.
    const std::vector<Bytes> replies = sim.Received();
    // The first reply accepts the first 'I' command.
    EXPECT_EQ(replies.front(), kAccepted);
    EXPECT_EQ(CountOf(replies, lumen::ReplyFrame(true, 'm')), 1u);
    EXPECT_EQ(CountOf(replies, lumen::ReplyFrame(true, 'M')), 1u);
    EXPECT_EQ(CountOf(replies, kRefusal), 0u);

    // The receive caption names the scale type.
    EXPECT_EQ(ui.caption, "Communicating with Scale (LumenXT)");
    EXPECT_EQ(ui.statusTexts.back(), "Received 3 records");
    EXPECT_FALSE(ui.instructionsShown.back());
    EXPECT_FALSE(ui.shownAddMode);
    EXPECT_FALSE(ui.instructionsFor);
}

TEST_F(LumenTransfer, ARecordLongerThanTheBufferEndsTheReceiveUnstored)
{
    // 2049 bytes is one more than the 2048 the buffer takes. The first record is already stored;
    // the long one and the rest are not.
    EXPECT_EQ(Receive({{'I', Of({1})}, {'I', Filled(2049)}, {'I', Of({2})}}), kMsgCommsAborted);
    EXPECT_EQ(document.stored, (std::vector<Record>{{0, Of({1})}}));
    EXPECT_TRUE(Traced("Error : Received record too long"));
}

TEST_F(LumenTransfer, ABadBlockCheckIsRefusedAndTheFrameAwaitedAgain)
{
    // The first block comes twice with a bad check, then sound; a bad command is simply refused.
    sim.SetFaults([](LumenScaleFaults& f) { f.badCheck = [](std::size_t index) { return index == 0 || index == 2 || index == 3; }; });
    ASSERT_EQ(Receive({{'S', Of({1, 2, 3})}}), 0u);
    EXPECT_EQ(document.stored, (std::vector<Record>{{2, Of({1, 2, 3})}}));
    ASSERT_TRUE(sim.WaitExchanges(1));
    EXPECT_EQ(CountOf(sim.Received(), kRefusal), 3u);
}

TEST_F(LumenTransfer, ABlockThatNeverComesSoundEndsTheReceive)
{
    // From index 1 every frame is bad: the command gets through, the block never does, and the
    // retries run out.
    sim.SetFaults([](LumenScaleFaults& f) { f.badCheck = [](std::size_t index) { return index >= 1; }; });
    EXPECT_EQ(Receive({{'S', Of({1, 2, 3})}}), kMsgCommsAborted);
    EXPECT_TRUE(document.stored.empty());
    EXPECT_TRUE(Traced("Error : Max. retries exceeded"));
}

TEST_F(LumenTransfer, AScaleFallingSilentInsideTheBatchTimesOut)
{
    // The command and the first of two blocks come, then nothing.
    sim.SetFaults([](LumenScaleFaults& f) { f.silentAfter = 2; });
    const auto start = clock.MonotonicNow();
    // 300 bytes need a second block that never comes. After 1000 empty reads of one second the
    // receive gives up, with the record unstored.
    EXPECT_EQ(Receive({{'I', Filled(300)}}), kMsgCommsTimedOut);
    EXPECT_TRUE(document.stored.empty());
    EXPECT_TRUE(Traced("Error : Receive Timeout"));
    EXPECT_EQ(std::chrono::duration_cast<std::chrono::seconds>(clock.MonotonicNow() - start).count(), 1000);
}

TEST_F(LumenTransfer, TheFirstFrameIsAwaitedUntilTheUserCancels)
{
    // The scale sends nothing at all.
    sim.SetFaults([](LumenScaleFaults& f) { f.silentAfter = 0; });
    // The dialog stays up while the link waits through five read limits, then the user cancels.
    ui.afterShown = [this](LumenProgressForm&) {
        while (clock.MonotonicNow() < std::chrono::steady_clock::time_point(std::chrono::seconds(5000)))
            std::this_thread::yield();
        return false;
    };
    EXPECT_EQ(Receive({{'I', Of({1})}}), kMsgCancelledByUser);
    EXPECT_TRUE(document.stored.empty());
    // Waiting for the first frame through five limits traces no time-out.
    EXPECT_FALSE(Traced("Receive Timeout"));
}

TEST_F(LumenTransfer, ABlockBeforeAnyCommandIsAProtocolError)
{
    // A block with no command before it.
    sim.SetFrames({lumen::DataBlockFrame(0, Of({1})), lumen::CommandFrame('E')});
    EXPECT_EQ(ReceiveFrames(), kMsgCommsAborted);
    EXPECT_TRUE(Traced("Error : Packet received but no command"));
    EXPECT_TRUE(document.stored.empty());
}

TEST_F(LumenTransfer, ACommandInsideARecordEndsTheReceiveWithoutStoringIt)
{
    // A command frame arrives after block 1, while the 'I' record still has block 0 to come.
    sim.SetFrames({lumen::CommandFrame('I'), lumen::DataBlockFrame(1, Of({1})), lumen::CommandFrame('M'),
                   lumen::CommandFrame('E')});
    EXPECT_EQ(ReceiveFrames(), kMsgCommsAborted);
    EXPECT_TRUE(Traced("Error : Command received inside a record"));
    EXPECT_TRUE(document.stored.empty());
}

TEST_F(LumenTransfer, ARecordTheDocumentRefusesEndsTheReceiveAsNotStored)
{
    // The document refuses every record it is given.
    document.storeAnswer = false;
    EXPECT_EQ(Receive({{'I', Of({1})}, {'I', Of({2})}}), kMsgReceivedNotStored);
    // The receive stops at the first refused record, so the second never reaches the document.
    EXPECT_EQ(document.stored.size(), 1u);
    EXPECT_TRUE(Traced("Error : Error processing received record"));
}

TEST_F(LumenTransfer, AFetchTheDialogDoesNotAnswerInFiveSecondsEndsTheSend)
{
    document.toSend = {{0, Of({1})}, {0, Of({2})}};
    // The first fetch waits past its five seconds; the dialog answers it only after the link gave up,
    // when the answer must no longer reach the document. Decided before the dialog handles anything,
    // so that no later fetch can slip in between.
    bool waited = false;
    // Runs before the dialog handles its posts; std::exchange makes only the first call wait.
    ui.beforePosts = [this, &waited](LumenProgressForm& form) {
        if (!std::exchange(waited, true)) {
            // Moves the fake clock the full five seconds, so the link gives up on the fetch.
            clock.Advance(std::chrono::seconds(5));
            form.WaitForPost(2);
        }
        return true;
    };
    EXPECT_EQ(Send(), kMsgCommsAborted);
    // The late answer is not passed to the document, so it records no fetch.
    EXPECT_EQ(document.fetches, 0u);
    EXPECT_TRUE(sim.Records().empty());
    EXPECT_TRUE(Traced("Error : Error getting data to send"));
}

TEST_F(LumenTransfer, CancelEndsTheTransferAtOnceEvenWhileTheLinkAwaitsTheDialog)
{
    document.toSend = {{0, Of({1})}, {0, Of({2})}, {0, Of({3})}};
    // Cancel with the second fetch unanswered: the link is waiting for the dialog and the clock stands still.
    ui.beforePosts = [](LumenProgressForm& form) { return form.GetStatusText().empty(); };
    EXPECT_EQ(Send(), kMsgCancelledByUser);
    // One record reached the scale before the cancel.
    EXPECT_EQ(sim.Records().size(), 1u);
    EXPECT_EQ(link.GetResult(), CLumenLink::ResultCancelled);
    EXPECT_TRUE(prompt.m_ids.empty());
}

TEST_F(LumenTransfer, TheTraceDumpsEveryFrameAndNamesEveryError)
{
    document.toSend = {{0, Of({0x41, 0x10, 0xE9})}};
    ASSERT_EQ(Send(), 0u);
    const std::string trace = Trace();
    // A dump line shows the length, then each byte as two hex digits padded to a fixed column,
    // then the bytes as text, with the control bytes here shown as dots.
    EXPECT_NE(trace.find("  Send: Data length = 5\r\n"
                         "02 31 49 03 7b                                    .1I.{\r\n\r\n"),
              std::string::npos);
    // The scale's reply frame: STX, '1', '1', 'I', ETX, with check 31 ^ 31 ^ 49 ^ 03 = 4A.
    EXPECT_NE(trace.find("  Received: Data length = 6\r\n"
                         "02 31 31 49 03 4a                                 .11I.J\r\n\r\n"),
              std::string::npos);
    // A block frame: STX, '1', block 0, length 3, the data, ETX and check 89. The bytes 0xE9 and
    // 0x89 go into the text column as they are.
    EXPECT_NE(trace.find("  Send: Data length = 9\r\n"
                         "02 31 00 03 41 10 e9 03 89                        .1..A.\xE9.\x89\r\n\r\n"),
              std::string::npos);

    // With tracing off, a whole send adds nothing to the file.
    link.m_logging = 0;
    const std::size_t before = Trace().size();
    document.next = 0;
    ASSERT_EQ(link.SendToScale(document, frame.m_setup.m_market, ui), 0u);
    EXPECT_EQ(Trace().size(), before);
}

TEST(LumenProgressForm, TheCaptionFollowsTheModeAndTheScaleAndAClosedDialogTakesNoMorePosts)
{
    MemoryLumenLink link;
    // The send caption is the same for every scale type; receive captions name the type.
    EXPECT_EQ(LumenProgressForm(link, CLumenLink::ModeSend, CLumenLink::kLumen).GetCaption(), "Communicating with Scales");
    EXPECT_EQ(LumenProgressForm(link, CLumenLink::ModeReceive, CLumenLink::kLumen).GetCaption(),
              "Communicating with Scale (Lumen)");
    LumenProgressForm form(link, CLumenLink::ModeReceive, CLumenLink::kLumenXt);
    EXPECT_EQ(form.GetCaption(), "Communicating with Scale (LumenXT)");
    EXPECT_EQ(form.GetStatusText(), "");
    // A new form shows the instructions and has no status.
    EXPECT_TRUE(form.ShowsInstructions());
    std::size_t wakes = 0;
    form.SetWake([&wakes] { ++wakes; });
    form.Post(CLumenLink::kProgressMessage, CLumenLink::ProgressStore, 0);
    // Only the link's message wakes the form: two posts give one wake.
    form.Post(CLumenLink::kProgressMessage + 1, CLumenLink::ProgressStore, 0);  // not the link's message
    form.Dispatch();
    EXPECT_EQ(wakes, 1u);
    // A store progress shows the received count and hides the instructions.
    EXPECT_EQ(form.GetStatusText(), "Received 0 records");
    EXPECT_FALSE(form.ShowsInstructions());
    form.Post(CLumenLink::kProgressMessage, CLumenLink::ProgressClose, 0);
    form.Post(CLumenLink::kProgressMessage, CLumenLink::ProgressStore, 0);
    // The close sets the outcome to true.
    form.Dispatch();
    EXPECT_EQ(form.GetOutcome(), true);
    EXPECT_EQ(form.GetStatusText(), "Received 0 records");  // the store after the close was not taken
}

}  // namespace
}  // namespace varnel::test
