// The offscreen application object and the modal-window helper.
#include "support/ui/GuiTest.h"

#include <QClipboard>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <string_view>
#include <utility>

namespace varnel::test {

QApplication& GuiApplication()
{
    static int argc = 1;
    static char name[] = "varnel_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* application = [] {
        // An offscreen platform the caller configured (scripts/screens' larger screen) is kept.
        const char* platform = std::getenv("QT_QPA_PLATFORM");
        if (platform == nullptr || std::string_view(platform).substr(0, 9) != "offscreen") {
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
        }
        // The offscreen platform says for every window that it cannot pass size hints on.
        static const QtMessageHandler defaultHandler = qInstallMessageHandler(nullptr);
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& message) {
            if (!message.contains("propagateSizeHints")) defaultHandler(type, context, message);
        });
        return new QApplication(argc, argv);
    }();
    return *application;
}

namespace {

// The WhenModalShows actions still waiting for their window, as children.
QObject& WaitingModalActions()
{
    static auto* waiting = new QObject(qApp);
    return *waiting;
}

// Runs an action once its modal window is the active window, or at once when the window was hidden
// before that; the window system's activation sets the focus after the window's own activation
// events, so the action is queued behind them.
class WhenActive final : public QObject {
public:
    WhenActive(QWidget& modal, std::function<void()> action) : QObject(&modal), m_modal(modal), m_action(std::move(action))
    {
        modal.installEventFilter(this);
        QueueRun();
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::WindowActivate || event->type() == QEvent::Hide) QueueRun();
        return QObject::eventFilter(watched, event);
    }

private:
    void QueueRun()
    {
        QMetaObject::invokeMethod(this, [this] { RunWhenReady(); }, Qt::QueuedConnection);
    }
    void RunWhenReady()
    {
        if (!m_action || (m_modal.isVisible() && !m_modal.isActiveWindow())) return;
        m_modal.removeEventFilter(this);
        const std::function<void()> action = std::move(m_action);
        m_action = nullptr;
        deleteLater();
        action();
    }

    QWidget& m_modal;
    std::function<void()> m_action;
};

// Message boxes and file choosers close as the button their answer presses is handled; one still up
// after its answer was left unanswered, and would hold the test until some guard ends it.
void ExpectClosedByItsAnswer(const QPointer<QWidget>& modal)
{
    const bool closesAtOnce = qobject_cast<QMessageBox*>(modal) != nullptr || qobject_cast<QFileDialog*>(modal) != nullptr;
    if (modal == nullptr || !closesAtOnce || !modal->isVisible()) return;
    ADD_FAILURE() << "the answer left the modal window open: " << DescribeWindow(*modal);
    if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
    else modal->close();
}

// Answers the modal window with `answer`, or fails on it and closes it when there is none.
void AnswerModal(const QPointer<QWidget>& modal, const ModalAnswers::Answer& answer)
{
    if (modal == nullptr) return;
    if (!answer) {
        ADD_FAILURE() << "unexpected modal window " << DescribeWindow(*modal);
        modal->close();
        return;
    }
    answer(*modal);
    ExpectClosedByItsAnswer(modal);
}

}  // namespace

GuiTest::~GuiTest()
{
    for (QObject* waiting : WaitingModalActions().children()) {
        ADD_FAILURE() << "no modal window showed for an action waiting for one";
        delete waiting;
    }
    for (QWidget* window : QApplication::topLevelWidgets()) window->close();
    ProcessEvents();
}

void WhenModalShows(std::function<void(QWidget& modal)> action)
{
    // The poll also finds a modal window that shows before the test's own loop runs again.
    auto* poll = new QTimer(&WaitingModalActions());
    QObject::connect(poll, &QTimer::timeout, poll, [poll, action = std::move(action)] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || !modal->isActiveWindow()) return;
        // The action outlives the poll, which goes once control is back in this loop.
        const ModalAnswers::Answer answer = action;
        poll->stop();
        poll->setParent(nullptr);
        poll->deleteLater();
        AnswerModal(modal, answer);
    });
    poll->start(10);
}

ModalAnswers::ModalAnswers()
{
    qApp->installEventFilter(this);
}

ModalAnswers::~ModalAnswers()
{
    qApp->removeEventFilter(this);
    EXPECT_TRUE(m_answers.empty()) << m_answers.size() << " expected modal windows never showed";
}

bool ModalAnswers::eventFilter(QObject* watched, QEvent* event)
{
    auto* modal = qobject_cast<QWidget*>(watched);
    if (event->type() != QEvent::Show || modal == nullptr || !modal->isWindow() || !modal->isModal()) {
        return QObject::eventFilter(watched, event);
    }
    Answer answer;
    if (!m_answers.empty()) {
        answer = std::move(m_answers.front());
        m_answers.pop_front();
    }
    new WhenActive(*modal, [modal = QPointer<QWidget>(modal), answer = std::move(answer)] {
        AnswerModal(modal, answer);
    });
    return QObject::eventFilter(watched, event);
}

void ChooseInFileDialog(QFileDialog& chooser, const QString& path)
{
    auto* name = chooser.findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(name, nullptr) << "no file name field in " << DescribeWindow(chooser);
    // Set whole, not typed key by key: typing would open the field's completion list over the chooser.
    name->setFocus(Qt::MouseFocusReason);
    name->setText(path);
    QTest::keyClick(name, Qt::Key_Return);
}

std::string DescribeWindow(const QWidget& window)
{
    QString text = QString("%1 \"%2\" titled \"%3\"")
                       .arg(window.metaObject()->className(), window.objectName(), window.windowTitle());
    if (const auto* box = qobject_cast<const QMessageBox*>(&window)) text += QString(", text \"%1\"").arg(box->text());
    if (const auto* chooser = qobject_cast<const QFileDialog*>(&window)) {
        const auto* name = chooser->findChild<QLineEdit*>("fileNameEdit");
        text += QString(", folder \"%1\", name field \"%2\", selected \"%3\"")
                    .arg(chooser->directory().path(), name != nullptr ? name->text() : QString(),
                         chooser->selectedFiles().join("\", \""));
    }
    const QWidget* focus = QApplication::focusWidget();
    text += QString(", focus on %1").arg(focus == nullptr ? QString("nothing")
                                                          : QString("%1 \"%2\"").arg(focus->metaObject()->className(),
                                                                                      focus->objectName()));
    return text.toStdString();
}

void ProcessEvents()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

void PasteOver(QLineEdit& edit, const QString& text)
{
    QApplication::clipboard()->setText(text);
    edit.selectAll();
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
}

void ExpectNumberTooLongRefusedWhole(QDialog& dialog, const char* editName, const QString& number, const char* okName)
{
    auto* edit = Child<QLineEdit>(dialog, editName);
    if (edit == nullptr) return;
    edit->selectAll();
    QTest::keyClicks(edit, number);
    EXPECT_EQ(edit->text(), number.chopped(1)) << "typing stops a digit short";
    PasteOver(*edit, number);
    EXPECT_EQ(edit->text(), number) << "a paste goes in whole";
    QTest::mouseClick(Child<QPushButton>(dialog, okName), Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible()) << "OK refuses it";
}

}  // namespace varnel::test
