// The capture control of windows that draw their own keys, driven offscreen: which keys reach the
// sink and how, Tab kept from the focus chain, Escape and function keys passed on to the host, and
// the host's focus handed to the capture.
#include "pluedit/ui/KeyCaptureEdit.h"

#include "pluedit/KeyInputSink.h"
#include "support/ui/GuiTest.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <string>
#include <vector>

namespace varnel {
namespace {

// Records each sink call as one string in arrival order, so a test can compare the whole sequence
// with a single vector. Key-downs keep the key and the flags, characters keep only the character,
// and the middle argument of every call is dropped.
class RecordingSink final : public CKeyInputSink {
public:
    void OnSinkKeyDown(std::uint32_t key, std::uint32_t, std::uint32_t flags) override
    {
        calls.push_back("key " + std::to_string(key) + "/" + std::to_string(flags));
    }
    void OnSinkChar(std::uint32_t ch, std::uint32_t, std::uint32_t) override { calls.push_back("char " + std::to_string(ch)); }
    void OnSinkCtrlChar(std::uint32_t ch, std::uint32_t, std::uint32_t) override
    {
        calls.push_back("ctrl " + std::to_string(ch));
    }
    // Focus calls are recorded too, so the focus test can check that leaving and returning gives
    // exactly "focus out" then "focus in".
    void OnSinkSetFocus() override { calls.emplace_back("focus in"); }
    void OnSinkKillFocus() override { calls.emplace_back("focus out"); }

    std::vector<std::string> calls;
};

// A host that draws itself, with the capture inside it and a line edit after it; it counts the keys
// that come through to it.
class Host final : public QWidget {
public:
    // StrongFocus lets the fixture focus the host with setFocus. The capture, a child given the
    // host's own sink, is expected to end up holding that focus.
    Host()
    {
        setFocusPolicy(Qt::StrongFocus);
        capture = new CKeyCaptureEdit(sink, CodePage::Western, this);
    }
    RecordingSink sink;
    CKeyCaptureEdit* capture = nullptr;
    std::vector<int> passedOn;

protected:
    // Keeps the Qt key of every press that reaches the host. Nothing is forwarded on, so a key
    // recorded here went to the host and stopped there.
    void keyPressEvent(QKeyEvent* event) override { passedOn.push_back(event->key()); }
};

class KeyCaptureEditTest : public test::GuiTest {
protected:
    // The host comes before the line edit in the layout. Events are processed after focusing so
    // that the setup's focus calls arrive, then they are cleared so each test starts from an empty
    // record.
    KeyCaptureEditTest()
    {
        auto* layout = new QVBoxLayout(&m_window);
        m_host = new Host;
        m_next = new QLineEdit;
        layout->addWidget(m_host);
        layout->addWidget(m_next);
        m_window.show();
        m_window.activateWindow();
        m_host->setFocus();
        test::ProcessEvents();
        m_host->sink.calls.clear();
    }
    QWidget m_window;
    Host* m_host = nullptr;
    QLineEdit* m_next = nullptr;
};

// The fixture focused the host, yet the capture holds the focus. A round trip through the line
// edit must give one focus-out and then one focus-in, in that order.
TEST_F(KeyCaptureEditTest, TheHostsFocusGoesToTheCaptureAndTheSinkHearsItComeAndGo)
{
    EXPECT_TRUE(m_host->capture->hasFocus());
    m_next->setFocus();
    m_host->setFocus();
    EXPECT_EQ(m_host->sink.calls, (std::vector<std::string>{"focus out", "focus in"}));
}

TEST_F(KeyCaptureEditTest, KeysReachTheSinkAsVirtualKeysControlCharactersAndBytes)
{
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        const char* text;
        const char* call;
    };
    // The text matters as much as the key. Return carries "\r" but still arrives as key 13. Ctrl+C
    // carries control code 3 and arrives as a ctrl call. Only printable text arrives as char.
    const std::vector<Case> cases{
        {Qt::Key_Tab, Qt::NoModifier, "", "key 9/0"},
        {Qt::Key_Backtab, Qt::ShiftModifier, "", "key 9/1"},
        {Qt::Key_Delete, Qt::NoModifier, "", "key 46/0"},
        {Qt::Key_Down, Qt::NoModifier, "", "key 40/0"},
        {Qt::Key_Return, Qt::NoModifier, "\r", "key 13/0"},
        {Qt::Key_C, Qt::ControlModifier, "\x03", "ctrl 3"},
        {Qt::Key_A, Qt::NoModifier, "a", "char 97"},
        {Qt::Key_Space, Qt::NoModifier, " ", "char 32"},
    };
    QSignalSpy delivered(m_host->capture, &CKeyCaptureEdit::delivered);
    for (const Case& c : cases) {
        m_host->sink.calls.clear();
        // sendEvent delivers the press straight to the capture, whatever holds the focus, so each
        // case is judged on the capture alone.
        QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers, QString::fromLatin1(c.text));
        QApplication::sendEvent(m_host->capture, &press);
        EXPECT_EQ(m_host->sink.calls, std::vector<std::string>{c.call}) << c.call;
    }
    // The capture emits delivered once for each key the sink gets, so eight cases give eight
    // signals.
    EXPECT_EQ(delivered.size(), static_cast<qsizetype>(cases.size()));
    EXPECT_TRUE(m_host->passedOn.empty());
    EXPECT_TRUE(m_host->capture->hasFocus());  // Tab never left the host
}

TEST_F(KeyCaptureEditTest, EscapeGoesToTheSinkAndOnToTheHostAndFunctionKeysToTheHostAlone)
{
    // Escape is the only key here that goes both ways. The sink gets it as key 27 and the host
    // records it as well. F5 reaches only the host.
    QTest::keyClick(m_host->capture, Qt::Key_Escape);
    QTest::keyClick(m_host->capture, Qt::Key_F5);
    EXPECT_EQ(m_host->sink.calls, std::vector<std::string>{"key 27/0"});
    EXPECT_EQ(m_host->passedOn, (std::vector<int>{Qt::Key_Escape, Qt::Key_F5}));
}

TEST_F(KeyCaptureEditTest, ComposedTextArrivesAsTheStoresBytes)
{
    QInputMethodEvent composed;
    // In the Western code page this committed character is the single byte 233, which the sink
    // receives as one char call.
    composed.setCommitString(QStringLiteral("\u00e9"));
    QApplication::sendEvent(m_host->capture, &composed);
    EXPECT_EQ(m_host->sink.calls, std::vector<std::string>{"char 233"});
}

}  // namespace
}  // namespace varnel
