/*
 * Puts the scheduler on screen. CSchedView shows SchedViewForm's rows in a tree and passes Add,
 * Edit, Delete, Start/Stop and timer ticks to the form, rebuilding the rows after each one and
 * restoring a selection. CSchedItemDlg edits one SchedItemForm in a fixed cycle: TakeFields copies
 * the typed widgets into the form's public fields, a form method runs, and ShowForm redraws every
 * check state, enabling and text from the form. SchedItemEditor wraps the dialog as the view's
 * EditItem and applies the form to the item only on OK. When no ISchedTimer is given, the view
 * owns a single-shot QtSchedTimer that calls OnTimer.
 */
#include "tools/ui/SchedViewDlgs.h"

#include "platform/ui/DialogParts.h"
#include "platform/ui/EntryButtons.h"
#include "tools/ScheduleItem.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace varnel {
namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

QDate ToQDate(const DateTimeParts& parts) { return {parts.year, parts.month, parts.day}; }
QTime ToQTime(const DateTimeParts& parts) { return {parts.hour, parts.minute, parts.second}; }
DateTimeParts FromQDate(const QDate& date) { return {date.year(), date.month(), date.day(), 0, 0, 0}; }
// The date part is always the fixed 1899-12-30, and only hour, minute and second come from the
// widget. FromQDate does the reverse and zeroes the time.
DateTimeParts FromQTime(const QTime& time) { return {1899, 12, 30, time.hour(), time.minute(), time.second()}; }

// Returns the same pointer it was given, so widgets can be created and named inside
// member-initializer lists.
template <class Widget>
Widget* Named(Widget* widget, const char* name)
{
    widget->setObjectName(name);
    return widget;
}

// The QIntValidator is parented to the edit, so it is deleted with it. Only whole numbers from 0
// to `max` count as acceptable input; for "hours" that range is 0 to 23. The width fits about
// eight average characters.
QLineEdit* NumberEdit(const char* name, int max, QWidget* parent)
{
    auto* edit = Named(new QLineEdit(parent), name);
    edit->setValidator(new QIntValidator(0, max, edit));
    edit->setMaximumWidth(edit->fontMetrics().averageCharWidth() * 8);
    return edit;
}

}  // namespace

QtSchedTimer::QtSchedTimer(std::function<void()> tick)
{
    // The timer is single-shot, so each Set arms exactly one tick. The form must call Set again to
    // get the next one.
    m_timer.setSingleShot(true);
    QObject::connect(&m_timer, &QTimer::timeout, std::move(tick));
}

bool QtSchedTimer::Set(std::chrono::milliseconds after)
{
    // Starting the timer while it runs restarts it from `after`. The result reports whether the
    // timer is now running.
    m_timer.start(after);
    return m_timer.isActive();
}

CSchedView::CSchedView(CMainFrame& frame, CVrn3Doc& document, SchedViewForm::EditItem editItem, ISchedTimer* timer,
                       QWidget* parent)
    : QWidget(parent), m_editItem(std::move(editItem)), m_list(Named(new QTreeWidget(this), "scheduleList")),
      m_add(Named(new QPushButton("&Add Operation", this), "addButton")),
      m_edit(Named(new QPushButton("&Edit Operation", this), "editButton")),
      m_delete(Named(new QPushButton("&Delete Operation", this), "deleteButton")),
      m_startStop(Named(new QPushButton(this), "startStopButton")), m_status(Named(new QLabel(this), "status"))
{
    setObjectName("schedView");
    // Without a given timer, the view owns one. m_ownTimer is declared before m_form, so the form
    // is destroyed first and its timer reference stays valid for the form's whole life.
    if (timer == nullptr) {
        m_ownTimer = std::make_unique<QtSchedTimer>([this] { OnTimer(); });
        timer = m_ownTimer.get();
    }
    // The form is built in the body, not the initializer list, because it needs the timer chosen
    // just above.
    m_form = std::make_unique<SchedViewForm>(frame, document, *timer);
    m_list->setHeaderLabels({"Status", "Next Run Time", "Operation", "Name"});
    m_list->setRootIsDecorated(false);
    m_list->setAllColumnsShowFocus(true);
    m_list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_list->header()->setStretchLastSection(true);
    m_list->setMinimumSize(m_list->fontMetrics().averageCharWidth() * 90, m_list->fontMetrics().height() * 12);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {m_add, m_edit, m_delete}) buttons->addWidget(button);
    buttons->addStretch(1);
    auto* state = new QGroupBox("Scheduler status", this);
    auto* stateLayout = new QHBoxLayout(state);
    stateLayout->addWidget(m_status);
    buttons->addWidget(state);
    buttons->addWidget(m_startStop);
    layout->addLayout(buttons);

    connect(m_add, &QPushButton::clicked, this, &CSchedView::OnAdd);
    connect(m_edit, &QPushButton::clicked, this, &CSchedView::OnEdit);
    connect(m_delete, &QPushButton::clicked, this, &CSchedView::OnDelete);
    connect(m_startStop, &QPushButton::clicked, this, &CSchedView::OnStartStop);
    // A double-click edits only when the Edit button would be enabled, so it cannot get around the
    // form's rule.
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (AreEntryCommandsEnabled()) OnEdit();
    });
    // Edit and Delete depend on having a selected row, so their enabling is checked again whenever
    // the current row changes.
    connect(m_list, &QTreeWidget::currentItemChanged, this, &CSchedView::ShowItemButtons);
    // Rows and status are filled before the first show. showEvent refreshes again after the form's
    // initial update.
    Refresh();
    ShowState();
}

CSchedView::~CSchedView() = default;

void CSchedView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Only the first show runs OnInitialUpdate; later shows just pass the event through.
    if (m_shown) return;
    m_shown = true;
    m_form->OnInitialUpdate();
    Refresh();
}

// Remembers the selected index, not the item, because clear() deletes every item. Example: with
// row 5 selected and 3 rows left after the rebuild, Select clamps to row 2. With nothing selected,
// row 0 is chosen.
void CSchedView::Refresh()
{
    const std::optional<std::size_t> selected = SelectedRow();
    m_list->clear();
    for (const SchedViewForm::Row& row : m_form->GetRows())
        m_list->addTopLevelItem(new QTreeWidgetItem({Q(row.status), Q(row.nextRun), Q(row.operation), Q(row.name)}));
    Select(selected ? selected : std::optional<std::size_t>(0));
}

void CSchedView::Select(std::optional<std::size_t> row)
{
    const int count = m_list->topLevelItemCount();
    // A missing row or an empty list clears the current item, which also disables Edit and Delete
    // through currentItemChanged.
    if (!row || count == 0) {
        m_list->setCurrentItem(nullptr);
        return;
    }
    m_list->setCurrentItem(m_list->topLevelItem(std::min(static_cast<int>(*row), count - 1)));
}

std::optional<std::size_t> CSchedView::SelectedRow() const
{
    // The qualified name is needed because this member hides the free SelectedRow function.
    return varnel::SelectedRow(*m_list);
}

void CSchedView::ShowState()
{
    m_status->setText(Q(m_form->GetStatusText()));
    m_startStop->setText(Q(m_form->GetStartStopText()));
    // Start/Stop can change whether Add is allowed, so the buttons are checked again with the
    // status.
    ShowItemButtons();
}

void CSchedView::ShowItemButtons()
{
    // Add depends only on the form's state; Edit and Delete also need a selected row.
    m_add->setEnabled(m_form->AreItemCommandsEnabled());
    for (QPushButton* button : {m_edit, m_delete}) button->setEnabled(AreEntryCommandsEnabled());
}

void CSchedView::OnAdd()
{
    // The form's Add runs the edit callback. When it reports a new row index, that row is selected
    // after the rebuild; otherwise Refresh's kept selection stands.
    const std::optional<std::size_t> added = m_form->Add(m_editItem);
    Refresh();
    if (added) Select(added);
}

void CSchedView::OnEdit()
{
    const std::optional<std::size_t> row = SelectedRow();
    // Without a selection, or when the form reports no change, nothing is rebuilt.
    if (!row || !m_form->Edit(*row, m_editItem)) return;
    Refresh();
    Select(row);
}

void CSchedView::OnDelete()
{
    const std::optional<std::size_t> row = SelectedRow();
    if (!row) return;
    // The form says which row to select after the delete. A null result leaves nothing selected.
    const std::optional<std::size_t> next = m_form->Delete(*row);
    Refresh();
    Select(next);
}

void CSchedView::OnStartStop()
{
    // Both the rows and the status are refreshed, because starting or stopping can change both.
    m_form->StartStop();
    Refresh();
    ShowState();
}

void CSchedView::OnTimer()
{
    // Runs on each tick of the owned QtSchedTimer, or on whatever calls OnTimer when an outside
    // timer is used.
    m_form->OnTimer();
    Refresh();
    ShowState();
}

CSchedItemDlg::CSchedItemDlg(SchedItemForm& form, QWidget* parent)
    : QDialog(parent), m_form(form), m_name(Named(new QLineEdit(this), "name")),
      m_operation(Named(new QComboBox(this), "operation")),
      m_operationSettings(Named(new QPushButton("&Operation Settings...", this), "operationSettings")),
      m_description(Named(new QLabel(this), "description")), m_date(Named(new QDateEdit(this), "date")),
      m_time(Named(new QTimeEdit(this), "time")), m_enabled(Named(new QCheckBox("Enable?", this), "enabled")),
      m_repeat(Named(new QCheckBox("Repeat?", this), "repeat")),
      m_deleteWhenFinished(Named(new QCheckBox("Delete operation when finished?", this), "deleteWhenFinished")),
      m_days(NumberEdit("days", 99999, this)), m_hours(NumberEdit("hours", 23, this)),
      m_minutes(NumberEdit("minutes", 59, this)), m_windowStart(Named(new QTimeEdit(this), "windowStart")),
      m_windowEnd(Named(new QTimeEdit(this), "windowEnd")),
      m_logErrors(Named(new QCheckBox("Log errors in file?", this), "logErrors")),
      m_selectLogFile(Named(new QPushButton("Select File...", this), "selectLogFile")),
      m_logFile(Named(new QLabel(this), "logFile")),
      m_currentDatabase(Named(new QRadioButton("Use current database", this), "currentDatabase")),
      m_databaseFile(Named(new QRadioButton("Specify database file", this), "databaseFile")),
      m_selectDatabaseFile(Named(new QPushButton("Select File...", this), "selectDatabaseFile")),
      m_databaseFileName(Named(new QLabel(this), "databaseFileName")),
      m_department(Named(new QRadioButton("Specify department", this), "department")),
      m_selectDepartment(Named(new QPushButton("Select Department...", this), "selectDepartment")),
      m_departmentName(Named(new QLabel(this), "departmentName")), m_status(Named(new QLabel(this), "status")),
      m_resetStatus(Named(new QPushButton("&Reset Status", this), "resetStatus"))
{
    setObjectName("schedItemDialog");
    setWindowTitle("Edit Scheduler Operation");
    m_name->setMaxLength(static_cast<int>(CScheduleItem::kMaxNameLength));
    // Entries are added in code order from 0, so a combo index equals an operation code; ShowForm
    // relies on this when it calls setCurrentIndex(code).
    for (int code = 0; code < SchedItemForm::kOperationCount; ++code) m_operation->addItem(Q(SchedItemForm::ComboText(code)));
    m_date->setCalendarPopup(true);
    m_date->setDisplayFormat("MM/dd/yyyy");
    for (QTimeEdit* time : {m_time, m_windowStart, m_windowEnd}) time->setDisplayFormat("HH:mm");
    m_logFile->setWordWrap(true);
    m_databaseFileName->setWordWrap(true);
    m_databaseFileName->setMinimumWidth(fontMetrics().averageCharWidth() * 36);

    auto* layout = new QVBoxLayout(this);
    auto* top = new QFormLayout;
    top->addRow("&Name:", m_name);
    auto* operation = new QHBoxLayout;
    operation->addWidget(m_operation, 1);
    operation->addWidget(m_operationSettings);
    top->addRow("Operation:", operation);
    top->addRow("", m_description);
    auto* when = new QHBoxLayout;
    when->addWidget(m_date);
    when->addWidget(m_time);
    when->addStretch(1);
    top->addRow("Execute at:", when);
    layout->addLayout(top);

    auto* flags = new QHBoxLayout;
    for (QCheckBox* box : {m_enabled, m_repeat, m_deleteWhenFinished}) flags->addWidget(box);
    flags->addStretch(1);
    layout->addLayout(flags);

    auto* repeat = new QGroupBox("Repeat interval", this);
    auto* repeatLayout = new QGridLayout(repeat);
    auto* daysLabel = new QLabel("Days", repeat);
    auto* hoursLabel = new QLabel("Hours", repeat);
    auto* minutesLabel = new QLabel("Minutes", repeat);
    auto* betweenLabel = new QLabel("Between", repeat);
    auto* andLabel = new QLabel("and", repeat);
    repeatLayout->addWidget(m_days, 0, 0);
    repeatLayout->addWidget(daysLabel, 0, 1);
    repeatLayout->addWidget(m_hours, 0, 2);
    repeatLayout->addWidget(hoursLabel, 0, 3);
    repeatLayout->addWidget(m_minutes, 0, 4);
    repeatLayout->addWidget(minutesLabel, 0, 5);
    repeatLayout->addWidget(betweenLabel, 1, 0);
    repeatLayout->addWidget(m_windowStart, 1, 1, 1, 2);
    repeatLayout->addWidget(andLabel, 1, 3);
    repeatLayout->addWidget(m_windowEnd, 1, 4, 1, 2);
    // The interval edits and their labels are kept together so ShowForm can enable or disable them
    // as one group.
    m_repeatControls = {m_days, m_hours, m_minutes, m_windowStart, m_windowEnd, daysLabel, hoursLabel, minutesLabel,
                        betweenLabel, andLabel};
    layout->addWidget(repeat);

    auto* log = new QHBoxLayout;
    log->addWidget(m_logErrors);
    log->addWidget(m_selectLogFile);
    log->addWidget(m_logFile, 1);
    layout->addLayout(log);

    auto* database = new QGroupBox("Database", this);
    auto* databaseLayout = new QGridLayout(database);
    databaseLayout->addWidget(m_currentDatabase, 0, 0);
    databaseLayout->addWidget(m_databaseFile, 1, 0);
    databaseLayout->addWidget(m_selectDatabaseFile, 1, 1);
    databaseLayout->addWidget(m_databaseFileName, 1, 2);
    databaseLayout->addWidget(m_department, 2, 0);
    databaseLayout->addWidget(m_selectDepartment, 2, 1);
    databaseLayout->addWidget(m_departmentName, 2, 2);
    databaseLayout->setColumnStretch(2, 1);
    // The button ids are the CScheduleItem database choices, so idClicked hands the choice
    // straight to TakeDatabaseChoice.
    auto* choices = new QButtonGroup(this);
    choices->addButton(m_currentDatabase, CScheduleItem::CurrentDatabase);
    choices->addButton(m_databaseFile, CScheduleItem::DatabaseFile);
    choices->addButton(m_department, CScheduleItem::Department);
    layout->addWidget(database);

    auto* status = new QHBoxLayout;
    status->addWidget(new QLabel("Current status:", this));
    status->addWidget(m_status);
    status->addStretch(1);
    status->addWidget(m_resetStatus);
    layout->addLayout(status);
    layout->addWidget(MakeOkCancel(*this));

    // Wraps a form action in the take, change, show cycle. TakeFields runs first so the action
    // sees the values typed so far.
    const auto act = [this](auto change) {
        return [this, change] {
            TakeFields();
            change();
            ShowForm();
        };
    };
    // The handlers use `clicked`, which only user clicks emit. ShowForm's setChecked calls
    // therefore do not feed back into these handlers.
    connect(m_enabled, &QCheckBox::clicked, this, act([this] { m_form.ToggleEnabled(); }));
    connect(m_repeat, &QCheckBox::clicked, this, act([this] { m_form.ToggleRepeat(); }));
    connect(m_deleteWhenFinished, &QCheckBox::clicked, this, act([this] { m_form.ToggleDeleteWhenFinished(); }));
    connect(m_logErrors, &QCheckBox::clicked, this, act([this] { m_form.ToggleLogErrors(); }));
    connect(m_selectLogFile, &QPushButton::clicked, this, act([this] { m_form.ChooseLogFile(); }));
    connect(m_operationSettings, &QPushButton::clicked, this, act([this] { m_form.EditOperationSettings(); }));
    connect(m_selectDatabaseFile, &QPushButton::clicked, this, act([this] { m_form.ChooseDatabaseFile(); }));
    connect(m_selectDepartment, &QPushButton::clicked, this, act([this] { m_form.ChooseDepartment(); }));
    connect(m_resetStatus, &QPushButton::clicked, this, [this] {
        TakeFields();
        // The reset gets the frame's current scheduling time. When the form returns true, focus
        // moves to the date so the user can set it.
        const bool dateWanted = m_form.ResetStatus(ScheduleNow(m_form.Frame()));
        ShowForm();
        if (dateWanted) m_date->setFocus();
    });
    // `activated` fires only for user choices. The result is ignored because ShowForm sets the
    // combo back to the form's code, so a refused choice is undone on screen.
    connect(m_operation, &QComboBox::activated, this, [this](int code) {
        TakeFields();
        (void)m_form.ChooseOperation(code);
        ShowForm();
    });
    connect(choices, &QButtonGroup::idClicked, this, [this](int choice) { TakeDatabaseChoice(choice); });

    // The text, date and time fields are loaded only here. ShowForm never writes them, so
    // afterwards they flow only from widget to form through TakeFields.
    m_name->setText(Q(form.m_name));
    m_date->setDate(ToQDate(form.m_date));
    m_time->setTime(ToQTime(form.m_time));
    m_days->setText(Q(form.m_days));
    m_hours->setText(Q(form.m_hours));
    m_minutes->setText(Q(form.m_minutes));
    m_windowStart->setTime(ToQTime(form.m_windowStart));
    m_windowEnd->setTime(ToQTime(form.m_windowEnd));
    ShowForm();
}

void CSchedItemDlg::TakeDatabaseChoice(int choice)
{
    TakeFields();
    // Any id other than CurrentDatabase or DatabaseFile goes to ChooseDepartment.
    if (choice == CScheduleItem::CurrentDatabase)
        m_form.UseCurrentDatabase();
    else if (choice == CScheduleItem::DatabaseFile)
        m_form.ChooseDatabaseFile();
    else
        m_form.ChooseDepartment();
    ShowForm();
}

void CSchedItemDlg::TakeFields()
{
    m_form.m_name = m_name->text().toStdString();
    m_form.m_date = FromQDate(m_date->date());
    m_form.m_time = FromQTime(m_time->time());
    m_form.m_days = m_days->text().toStdString();
    m_form.m_hours = m_hours->text().toStdString();
    m_form.m_minutes = m_minutes->text().toStdString();
    m_form.m_windowStart = FromQTime(m_windowStart->time());
    m_form.m_windowEnd = FromQTime(m_windowEnd->time());
}

void CSchedItemDlg::ShowForm()
{
    const int code = m_form.GetOperationCode();
    m_operation->setCurrentIndex(code);
    m_operationSettings->setEnabled(m_form.IsOperationSettingsEnabled());
    m_description->setText(Q(m_form.GetDescription()));
    m_enabled->setChecked(m_form.m_enabled);
    m_repeat->setChecked(m_form.m_repeat);
    m_repeat->setEnabled(m_form.IsRepeatCheckEnabled());
    m_deleteWhenFinished->setChecked(m_form.m_deleteWhenFinished);
    for (QWidget* control : m_repeatControls) control->setEnabled(m_form.AreRepeatControlsEnabled());
    m_logErrors->setChecked(m_form.m_logErrors);
    m_selectLogFile->setEnabled(m_form.IsLogFileButtonEnabled());
    m_logFile->setText(Q(m_form.GetLogFileText()));
    // The radio states always come from the form, so a choice the form did not take is unchecked
    // again.
    m_currentDatabase->setChecked(m_form.m_databaseChoice == CScheduleItem::CurrentDatabase);
    m_databaseFile->setChecked(m_form.m_databaseChoice == CScheduleItem::DatabaseFile);
    m_department->setChecked(m_form.m_databaseChoice == CScheduleItem::Department);
    m_selectDatabaseFile->setEnabled(m_form.IsDatabaseFileButtonEnabled());
    m_databaseFileName->setText(Q(m_form.GetDatabaseFileText()));
    m_selectDepartment->setEnabled(m_form.IsDepartmentButtonEnabled());
    m_departmentName->setText(Q(m_form.GetDepartmentText()));
    // The whole department row is hidden when the form has no departments.
    for (QWidget* control : {static_cast<QWidget*>(m_department), static_cast<QWidget*>(m_selectDepartment),
                             static_cast<QWidget*>(m_departmentName)})
        control->setVisible(m_form.HasDepartments());
    m_status->setText(Q(m_form.GetStatusText()));
    m_resetStatus->setEnabled(m_form.IsResetEnabled());
}

void CSchedItemDlg::accept()
{
    TakeFields();
    // When the form refuses the values, the dialog stays open.
    if (!m_form.Accept()) return;
    QDialog::accept();
}

SchedViewForm::EditItem SchedItemEditor(CMainFrame& frame, SchedItemForm::Choosers choosers, QWidget* parent)
{
    // `frame` is captured by reference and must outlive the returned callback. Cancel returns
    // false and leaves the item untouched; OK applies the form to the item.
    return [&frame, choosers = std::move(choosers), parent](CScheduleItem& item) {
        SchedItemForm form(item, frame, choosers);
        CSchedItemDlg dialog(form, parent);
        if (dialog.exec() != QDialog::Accepted) return false;
        form.ApplyTo(item);
        return true;
    };
}

}  // namespace varnel
