/*
 * Shows a CommCenterForm as a two-tab dialog and keeps it in step with the form. Each user action
 * goes to the form and is followed by Update, which re-reads the rows, the enabled states, the
 * status text, the timer interval and the outcome. Widgets whose enabled state depends on the form
 * are registered in m_enabling with a predicate, so Update enables them all in one pass. Refreshes
 * come from two sources: the form's wake, which queues Dispatch and then Update, and m_timer,
 * whose tick calls OnTimer and then Update.
 */
#include "comms/ui/CommCenterDlg.h"

#include "comms/center/CommCenterForm.h"
#include "comms/ui/CommsViewParts.h"
#include "platform/ui/CodePageText.h"
#include "platform/ui/EntryButtons.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace varnel {

// Builds both pages first, because Update writes into widgets they create. Then it builds the
// bottom row and the refresh sources, and ends with Update, which also starts the timer.
CCommCenterDlg::CCommCenterDlg(CommCenterForm& form, CodePage codePage, QWidget* parent)
    : QDialog(parent), m_form(form), m_codePage(codePage), m_tabs(new QTabWidget(this)), m_status(new QLabel(this))
{
    setObjectName("commCenterDialog");
    setWindowTitle("Communication Center");
    m_tabs->setObjectName("tabs");
    m_tabs->addTab(MakeStatusPage(), QString::fromUtf8(GetMessageText(CommCenterForm::kMsgStatusTab).data()));
    m_tabs->addTab(MakeSendReceivePage(), QString::fromUtf8(GetMessageText(CommCenterForm::kMsgSendReceiveTab).data()));
    // Tab index 0 is the status page and 1 is the send/receive page, matching the order of addTab
    // above; the handler below maps the index back the same way.
    m_tabs->setCurrentIndex(m_form.GetTab() == CommCenterForm::Tab::Status ? 0 : 1);
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int index) {
        m_form.ChooseTab(index == 0 ? CommCenterForm::Tab::Status : CommCenterForm::Tab::SendReceive);
        Update();
    });
    m_status->setObjectName("status");
    m_status->setFrameShape(QFrame::StyledPanel);

    m_continue = MakeButton(*this, "&Continue", "continue");
    m_cancelComms = MakeButton(*this, "Cancel Comms", "cancelComms");
    m_close = MakeButton(*this, "Close", "close");
    m_close->setDefault(true);
    // Whether Continue is shown is decided once, here; its enabled state is still re-read on each
    // Update.
    m_continue->setVisible(m_form.IsContinueMode());
    connect(m_continue, &QPushButton::clicked, this, [this] { Act(&CommCenterForm::Continue); });
    connect(m_cancelComms, &QPushButton::clicked, this, [this] { Act(&CommCenterForm::CancelComms); });
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);
    // Each entry pairs a widget with a predicate on the form; Update calls every predicate and
    // enables the widget by its result, so a new form-driven control needs only one entry here.
    m_enabling.emplace_back(m_continue, [this] { return m_form.IsContinueEnabled(); });
    m_enabling.emplace_back(m_cancelComms, [this] { return m_form.IsCancelCommsEnabled(); });
    m_enabling.emplace_back(m_close, [this] { return m_form.IsEnabled(CommControl::Close); });

    auto* bottom = new QHBoxLayout;
    // Stretch factor 1 lets the status line take all the width the buttons do not need.
    bottom->addWidget(m_status, 1);
    bottom->addWidget(m_continue);
    bottom->addWidget(m_cancelComms);
    bottom->addWidget(m_close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs, 1);
    layout->addLayout(bottom);

    // QueuedWake turns the form's wake into a queued call, so Dispatch and the following Update
    // run later in this dialog's event loop rather than inside the caller.
    m_form.SetWake(QueuedWake(this, [this] {
        m_form.Dispatch();
        Update();
    }));
    // The timer is not started here; Update starts it with the interval the form asks for.
    connect(&m_timer, &QTimer::timeout, this, [this] {
        m_form.OnTimer();
        Update();
    });
    Update();
}

CCommCenterDlg::~CCommCenterDlg()
{
    // The wake is cleared before Close so that no further wake queues work onto this dialog while
    // it is being destroyed.
    m_form.SetWake(nullptr);
    m_form.Close();
}

QWidget* CCommCenterDlg::MakeStatusPage()
{
    auto* page = new QWidget(this);
    page->setObjectName("statusPage");
    std::vector<QString> headers;
    for (const char* title : CommCenterForm::kColumnTitles) headers.emplace_back(title);
    // Update reads and fills m_list, so this page has to exist before the constructor's first
    // Update.
    m_list = MakeReportList(*page, "scaleList", headers, CommCenterForm::kColumnPercents, CommCenterForm::kListWidthUnits);
    connect(m_list, &QTreeWidget::currentItemChanged, this, [this] {
        // The selection goes to the form first and Update runs after, because the enabled states
        // of the link buttons are re-read from the form there.
        m_form.SelectRow(SelectedRow(*m_list));
        Update();
    });
    // Bundles a button's label, its object name, the form operation it runs and the form predicate
    // that enables it.
    struct Button {
        const char* text;
        const char* name;
        void (CommCenterForm::*operation)();
        bool (CommCenterForm::*enabled)() const;
    };
    // Enable All Links and Disable All Links share IsEnableAllEnabled, so they are always enabled
    // together.
    const Button buttons[] = {
        {"&Clear Waiting Data", "clearWaitingData", &CommCenterForm::ClearWaitingData, &CommCenterForm::IsClearWaitingEnabled},
        {"Test &All Links", "testAllLinks", &CommCenterForm::TestAllLinks, &CommCenterForm::IsTestAllEnabled},
        {"&Test Link", "testLink", &CommCenterForm::TestLink, &CommCenterForm::IsTestLinkEnabled},
        {"&Enable/Disable", "enableDisable", &CommCenterForm::EnableDisable, &CommCenterForm::IsEnableDisableEnabled},
        {"Enable All Links", "enableAllLinks", &CommCenterForm::EnableAllLinks, &CommCenterForm::IsEnableAllEnabled},
        {"Disable All Links", "disableAllLinks", &CommCenterForm::DisableAllLinks, &CommCenterForm::IsEnableAllEnabled},
    };
    auto* column = new QVBoxLayout;
    for (const Button& button : buttons) {
        QPushButton* widget = MakeButton(*page, button.text, button.name);
        // The member pointers are captured by value, because `button` refers into a local array
        // that is gone once this function returns.
        connect(widget, &QPushButton::clicked, this, [this, operation = button.operation] { Act(operation); });
        m_enabling.emplace_back(widget, [this, enabled = button.enabled] { return (m_form.*enabled)(); });
        column->addWidget(widget);
    }
    column->addStretch(1);
    auto* layout = new QHBoxLayout(page);
    layout->addWidget(m_list, 1);
    layout->addLayout(column);
    return page;
}

QWidget* CCommCenterDlg::MakeSendReceivePage()
{
    auto* page = new QWidget(this);
    page->setObjectName("sendReceivePage");
    m_scaleCombo = MakeCombo(*page, "scaleCombo", m_form.GetScaleChoices(), m_codePage);
    // The form's scale choice is an index into GetScaleChoices, which is the same order the combo
    // was filled in.
    m_scaleCombo->setCurrentIndex(static_cast<int>(m_form.GetScaleChoice()));
    connect(m_scaleCombo, &QComboBox::currentIndexChanged, this, [this](int index) {
        // The combo reports -1 when it has no current item; that index is not passed to the form,
        // but the dialog still updates.
        if (index >= 0) m_form.ChooseScale(static_cast<std::size_t>(index));
        Update();
    });
    std::vector<std::string> kinds;
    for (const auto& choice : m_form.GetKindChoices()) kinds.push_back(choice.name);
    m_kindCombo = MakeCombo(*page, "dataKind", kinds);
    // When the form has no kind chosen, the combo keeps the first item, which QComboBox makes
    // current when filled.
    if (const auto choice = m_form.GetKindChoice()) m_kindCombo->setCurrentIndex(static_cast<int>(*choice));
    connect(m_kindCombo, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0) m_form.ChooseKind(static_cast<std::size_t>(index));
        Update();
    });
    m_from = MakeLineEdit(*page, "from", QString::fromStdString(m_form.GetFromText()), 12);
    m_to = MakeLineEdit(*page, "to", QString::fromStdString(m_form.GetToText()), 12);
    // Either edit pushes both texts, so the form always holds the pair as last edited.
    connect(m_from, &QLineEdit::editingFinished, this, &CCommCenterDlg::ReadEdits);
    connect(m_to, &QLineEdit::editingFinished, this, &CCommCenterDlg::ReadEdits);
    QPushButton* selectFrom = MakeButton(*page, "Select...", "selectFrom");
    QPushButton* selectTo = MakeButton(*page, "Select...", "selectTo");
    // The edits are read before SelectRecord so the form starts from what is typed. Both are
    // rewritten afterwards from the form. `from` is true for the From button.
    const auto select = [this](bool from) {
        ReadEdits();
        m_form.SelectRecord(from);
        m_from->setText(QString::fromStdString(m_form.GetFromText()));
        m_to->setText(QString::fromStdString(m_form.GetToText()));
    };
    connect(selectFrom, &QPushButton::clicked, this, [select] { select(true); });
    connect(selectTo, &QPushButton::clicked, this, [select] { select(false); });
    const auto rangeEnabled = [this] { return m_form.IsEnabled(CommControl::RangeEdits); };
    // The Select buttons need the range edits to be enabled as well as the form's own select rule.
    const auto selectEnabled = [this, rangeEnabled] { return rangeEnabled() && m_form.IsSelectEnabled(); };
    m_enabling.emplace_back(m_from, rangeEnabled);
    m_enabling.emplace_back(m_to, rangeEnabled);
    m_enabling.emplace_back(selectFrom, selectEnabled);
    m_enabling.emplace_back(selectTo, selectEnabled);
    m_enabling.emplace_back(m_scaleCombo, [this] { return m_form.IsEnabled(CommControl::ScaleCombo); });
    // The kind combo follows the scale combo's control, so both turn on and off together.
    m_enabling.emplace_back(m_kindCombo, [this] { return m_form.IsEnabled(CommControl::ScaleCombo); });

    auto* choose = new QGroupBox("Send/Receive Data", page);
    auto* chooseGrid = new QGridLayout(choose);
    chooseGrid->addWidget(new QLabel("Scale:", choose), 0, 0);
    chooseGrid->addWidget(m_scaleCombo, 0, 1, 1, 2);
    chooseGrid->addWidget(new QLabel("Data:", choose), 1, 0);
    chooseGrid->addWidget(m_kindCombo, 1, 1, 1, 2);
    chooseGrid->addWidget(new QLabel("From:", choose), 2, 0);
    chooseGrid->addWidget(m_from, 2, 1);
    chooseGrid->addWidget(selectFrom, 2, 2);
    chooseGrid->addWidget(new QLabel("To:", choose), 3, 0);
    chooseGrid->addWidget(m_to, 3, 1);
    chooseGrid->addWidget(selectTo, 3, 2);

    struct Operation {
        const char* text;
        const char* name;
        void (CommCenterForm::*operation)();
        CommControl control;
    };
    const Operation operations[] = {
        {"Send to\n Scale", "sendToScale", &CommCenterForm::Send, CommControl::Send},
        {"Receive from\n     Scale", "receiveFromScale", &CommCenterForm::Receive, CommControl::Receive},
        {"   Compare\n(Scale vs DB)", "compare", &CommCenterForm::Compare, CommControl::Compare},
        {"DeleteRange\n  on Scale", "deleteRange", &CommCenterForm::DeleteRange, CommControl::DeleteRange},
        {"Delete All\n on Scale", "deleteAll", &CommCenterForm::DeleteAll, CommControl::DeleteAll},
    };
    auto* operationsBox = new QGroupBox("Scale Operation", page);
    auto* operationsRow = new QHBoxLayout(operationsBox);
    for (const Operation& operation : operations) {
        QPushButton* button = MakeButton(*operationsBox, operation.text, operation.name);
        // The labels contain a line break, so three font heights leave room for two text lines
        // plus the button's margins.
        button->setMinimumHeight(button->fontMetrics().height() * 3);
        connect(button, &QPushButton::clicked, this, [this, op = operation.operation] { Act(op); });
        m_enabling.emplace_back(button, [this, control = operation.control] { return m_form.IsEnabled(control); });
        operationsRow->addWidget(button);
    }
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(choose);
    layout->addWidget(operationsBox);
    layout->addStretch(1);
    return page;
}

void CCommCenterDlg::ReadEdits()
{
    m_form.SetFromText(m_from->text().toStdString());
    m_form.SetToText(m_to->text().toStdString());
}

void CCommCenterDlg::Act(void (CommCenterForm::*operation)())
{
    // Outside this call, an edit's text reaches the form only on editingFinished; reading the
    // edits first makes the operation see the range as typed.
    ReadEdits();
    (m_form.*operation)();
    Update();
}

void CCommCenterDlg::Update()
{
    // Each row's five cells are in column order: scale, model, enabled, status, data waiting.
    std::vector<std::vector<std::string>> rows;
    for (const auto& row : m_form.GetRows()) rows.push_back({row.scale, row.model, row.enabled, row.status, row.dataWaiting});
    // With an unchanged row count the texts are rewritten in place, which keeps the user's current
    // item and scroll position. Only a changed count rebuilds the list, with the form's selection.
    if (m_list->topLevelItemCount() == static_cast<int>(rows.size())) {
        for (std::size_t i = 0; i < rows.size(); ++i)
            for (std::size_t column = 0; column < rows[i].size(); ++column)
                m_list->topLevelItem(static_cast<int>(i))
                    ->setText(static_cast<int>(column), ToDisplayText(rows[i][column], m_codePage));
    } else {
        FillReportList(*m_list, rows, m_form.GetRowSelection(), m_codePage);
    }
    // Every registered widget, on both pages and in the bottom row, is enabled from its predicate.
    for (const auto& [widget, enabled] : m_enabling) widget->setEnabled(enabled());
    // The tab bar is locked in continue mode and whenever the form disables the Tab control.
    m_tabs->tabBar()->setEnabled(m_form.IsEnabled(CommControl::Tab) && !m_form.IsContinueMode());
    m_status->setText(ToDisplayText(m_form.GetStatusText(), m_codePage));
    const int interval = static_cast<int>(m_form.GetTimerInterval().count());
    // start restarts the countdown, so it is only called when the timer is idle or the form asks
    // for a new interval. Calling it on every Update would keep pushing the next tick back.
    if (!m_timer.isActive() || m_timer.interval() != interval) m_timer.start(interval);
    // The accept is queued so the dialog closes after the current handler returns rather than
    // inside it. isVisible stops the constructor's Update, which runs before the dialog is shown,
    // from accepting.
    if (m_form.GetOutcome() == true && isVisible())
        QMetaObject::invokeMethod(this, [this] { QDialog::accept(); }, Qt::QueuedConnection);
}

void CCommCenterDlg::reject()
{
    // In continue mode the dialog waits for the scales or "&Continue"; the Close button is off too.
    if (m_form.IsContinueMode()) return;
    // Outside continue mode, Escape and the window's close button behave as usual.
    QDialog::reject();
}

}  // namespace varnel
