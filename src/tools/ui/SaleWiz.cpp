// The sale wizard on screen.
#include "tools/ui/SaleWiz.h"

#include "platform/Messages.h"
#include "platform/ui/CodePageText.h"
#include "platform/ui/DialogParts.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <utility>

namespace varnel {
namespace {

// Object names of the start-day check boxes, indexed Sunday through Saturday like kDayNames and
// the schedule's day arrays.
constexpr std::array<int, 7> kStartDayIds{1095, 1076, 1090, 1091, 1092, 1093, 1094};  // Sunday first
constexpr std::array<int, 7> kEndDayIds{1101, 1089, 1096, 1097, 1098, 1099, 1100};
constexpr std::array<const char*, 7> kDayNames{"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday",
                                               "Saturday"};
// Index of the zone column in the price list; it is hidden unless the form shows zones.
constexpr int kZoneColumn = 2;

QLabel* Caption(QWidget* parent, const QString& text, const QString& name = {})
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

// Seconds are dropped here, and PartsOf writes zero seconds, so a round trip through the edits
// clears them.
QDate DateOf(const DateTimeParts& parts) { return {parts.year, parts.month, parts.day}; }
QTime TimeOf(const DateTimeParts& parts) { return {parts.hour, parts.minute}; }

// The fields go in the order year, month, day, hour, minute, then zero seconds; for example 14:30
// on a date gives hour 14 and minute 30.
DateTimeParts PartsOf(const QDate& date, const QTime& time)
{
    return {date.year(), date.month(), date.day(), time.hour(), time.minute(), 0};
}

}  // namespace

CSaleWiz1::CSaleWiz1(SaleWiz1Form& form, CodePage codePage, QWidget* parent)
    : QWizardPage(parent), m_form(form), m_codePage(codePage), m_name(new QLineEdit(this)),
      m_zone(Caption(this, {}, "1393"))
{
    setObjectName("241");
    setTitle("Sale name");
    setSubTitle("Enter a name for the sale. Its timers are named after it.");
    m_name->setObjectName("1441");
    auto* layout = new QGridLayout(this);
    layout->addWidget(Caption(this, "Sale name:"), 0, 0);
    layout->addWidget(m_name, 0, 1);
    layout->addWidget(Caption(this, QString::fromStdString(SaleWiz1Form::GetZoneCaption()), "1399"), 1, 0);
    layout->addWidget(m_zone, 1, 1);
    layout->setRowStretch(2, 1);
}

// Reloads the name and zone from the form whenever the wizard moves forward onto this page.
void CSaleWiz1::initializePage()
{
    m_name->setText(ToDisplayText(m_form.GetName(), m_codePage));
    m_zone->setText(ToDisplayText(m_form.GetZoneName(), m_codePage));
}

bool CSaleWiz1::validatePage()
{
    // The name goes back to the form on Next. The page never blocks moving on.
    m_form.SetName(FromDisplayText(m_name->text(), m_codePage));
    return true;
}

CSaleWiz2::CSaleWiz2(SaleWiz2Form& form, SaleWiz2Form::PriceDialog priceDialog, CodePage codePage, QWidget* parent)
    : QWizardPage(parent), m_form(form), m_priceDialog(std::move(priceDialog)), m_codePage(codePage),
      m_prices(new QTreeWidget(this))
{
    setObjectName("242");
    setTitle("Sale prices");
    setSubTitle("Add the PLUs of the sale with their sale prices.");
    m_prices->setObjectName("1003");
    m_prices->setRootIsDecorated(false);
    m_prices->setSelectionMode(QAbstractItemView::SingleSelection);
    m_prices->setAllColumnsShowFocus(true);
    m_prices->setUniformRowHeights(true);
    QStringList titles;
    for (const std::string& title : SaleWiz2Form::GetColumnTitles()) titles << QString::fromStdString(title);
    m_prices->setHeaderLabels(titles);
    // With the last section not stretched, column 1 takes the spare width and the other columns
    // fit their contents.
    m_prices->header()->setStretchLastSection(false);
    m_prices->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_prices->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_prices->setColumnHidden(kZoneColumn, !form.ShowsZoneColumn());
    auto* buttons = new QHBoxLayout;
    QPushButton* add = MakeButton(*this, "Add Items", "122");
    QPushButton* edit = MakeButton(*this, "Edit", "1006");
    QPushButton* remove = MakeButton(*this, "Delete", "1007");
    buttons->addWidget(add);
    buttons->addWidget(edit);
    buttons->addWidget(remove);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_prices, 1);
    layout->addLayout(buttons);
    connect(add, &QPushButton::clicked, this, [this] { Run(&SaleWiz2Form::OnAddItems); });
    connect(edit, &QPushButton::clicked, this, [this] { Run(&SaleWiz2Form::OnEdit); });
    connect(m_prices, &QTreeWidget::itemDoubleClicked, this, [this] { Run(&SaleWiz2Form::OnEdit); });
    // Delete needs no price dialog, so it calls the form directly and then redraws.
    connect(remove, &QPushButton::clicked, this, [this] {
        m_form.OnDelete();
        Refill();
    });
    // clear() and the refill emit selection changes. Without the m_filling guard, the form's
    // selection would drop to -1 mid-rebuild, and Refill would lose the row to reselect.
    connect(m_prices, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (m_filling) return;
        const QList<QTreeWidgetItem*> selected = m_prices->selectedItems();
        // The row index equals the form's price index because Refill adds the rows in the form's
        // order.
        m_form.SetSelected(selected.isEmpty() ? -1 : m_prices->indexOfTopLevelItem(selected.front()));
        ShowPriceButtons();
    });
    // Only Edit and Delete follow ArePriceCommandsEnabled; Add Items stays enabled.
    m_priceButtons = {edit, remove};
    ShowPriceButtons();
}

void CSaleWiz2::initializePage()
{
    Refill();
    // Once the page shows, so that the picker opens over the price list and not over the name.
    QTimer::singleShot(0, this, [this] { Run(&SaleWiz2Form::OnSetActive); });
}

// Refill emits completeChanged, so Qt asks this again after every change and Next follows
// CanGoNext.
bool CSaleWiz2::isComplete() const { return m_form.CanGoNext(); }

// Every step that may open the price dialog is given it, and the list is rebuilt afterwards,
// whether or not the step changed anything.
void CSaleWiz2::Run(void (SaleWiz2Form::*step)(const SaleWiz2Form::PriceDialog&))
{
    (m_form.*step)(m_priceDialog);
    Refill();
}

void CSaleWiz2::Refill()
{
    m_filling = true;
    m_prices->clear();
    for (std::size_t index = 0; index < m_form.GetPriceCount(); ++index) {
        auto* item = new QTreeWidgetItem;
        const std::vector<std::string> texts = m_form.GetPriceTexts(index);
        for (std::size_t column = 0; column < texts.size(); ++column) {
            // Column 1, the stretched one, stays left-aligned; every other column is
            // right-aligned.
            item->setText(static_cast<int>(column), ToDisplayText(texts[column], m_codePage));
            if (column != 1) item->setTextAlignment(static_cast<int>(column), Qt::AlignRight | Qt::AlignVCenter);
        }
        m_prices->addTopLevelItem(item);
    }
    // topLevelItem returns null for an index out of range, such as -1, so then nothing is
    // selected.
    if (QTreeWidgetItem* selected = m_prices->topLevelItem(m_form.GetSelected())) {
        m_prices->setCurrentItem(selected);
        selected->setSelected(true);
    }
    m_filling = false;
    ShowPriceButtons();
    emit completeChanged();
}

void CSaleWiz2::ShowPriceButtons()
{
    for (QPushButton* button : m_priceButtons) button->setEnabled(m_form.ArePriceCommandsEnabled());
}

CSaleWiz3::CSaleWiz3(SaleWiz3Form& form, QWidget* parent)
    : QWizardPage(parent), m_form(form), m_timers(MakeCheckBox(*this, "Create scheduler tasks", "1444", false)),
      m_startDate(new QDateEdit(this)), m_startTime(new QTimeEdit(this)), m_endDate(new QDateEdit(this)),
      m_endTime(new QTimeEdit(this)), m_customNote(Caption(this, SaleWiz3Form::kCustomNote, "1079"))
{
    setObjectName("245");
    setTitle("Sale schedule");
    setSubTitle("Choose when the sale starts and ends by itself.");
    auto* types = new QButtonGroup(this);
    const std::array<const char*, 4> typeNames{"One-time sale", "Daily sale", "Weekly sale", "Custom schedule"};
    auto* typeRow = new QHBoxLayout;
    // Each radio's group id and index equal its schedule type, 0 to 3. Its object name is 1072
    // plus the type, so "Custom schedule" is named 1075.
    for (std::size_t type = 0; type < m_types.size(); ++type) {
        m_types[type] = new QRadioButton(typeNames[type], this);
        m_types[type]->setObjectName(QString::number(1072 + static_cast<int>(type)));
        types->addButton(m_types[type], static_cast<int>(type));
        typeRow->addWidget(m_types[type]);
    }
    typeRow->addStretch(1);
    for (QDateEdit* date : {m_startDate, m_endDate}) {
        date->setCalendarPopup(true);
        date->setDisplayFormat("MM/dd/yyyy");
    }
    for (QTimeEdit* time : {m_startTime, m_endTime}) time->setDisplayFormat("HH:mm");
    m_startDate->setObjectName("1372");
    m_startTime->setObjectName("1373");
    m_endDate->setObjectName("1374");
    m_endTime->setObjectName("1375");
    m_customNote->setWordWrap(true);

    auto* times = new QGridLayout;
    const std::array<QString, 2> which{"Start", "End"};
    const std::array<QDateEdit*, 2> dates{m_startDate, m_endDate};
    const std::array<QTimeEdit*, 2> clocks{m_startTime, m_endTime};
    for (int row = 0; row < 2; ++row) {
        const auto at = static_cast<std::size_t>(row);
        m_dateCaptions[at] = Caption(this, which[at] + " date:");
        m_timeCaptions[at] = Caption(this, which[at] + " time:");
        times->addWidget(m_dateCaptions[at], row, 0);
        times->addWidget(dates[at], row, 1);
        times->addWidget(m_timeCaptions[at], row, 2);
        times->addWidget(clocks[at], row, 3);
    }
    times->setColumnStretch(4, 1);

    auto* days = new QGridLayout;
    for (int row = 0; row < 2; ++row) {
        const auto at = static_cast<std::size_t>(row);
        m_dayCaptions[at] = Caption(this, which[at] + " days:");
        days->addWidget(m_dayCaptions[at], row, 0);
        // Row 0 holds the start days and row 1 the end days, with the boxes in columns 1 to 7,
        // Sunday first.
        auto& boxes = row == 0 ? m_startDays : m_endDays;
        const auto& ids = row == 0 ? kStartDayIds : kEndDayIds;
        for (std::size_t day = 0; day < boxes.size(); ++day) {
            // The box text is the day's first three letters, such as "Wed".
            boxes[day] = MakeCheckBox(*this, QString(kDayNames[day]).left(3),
                                      QString::number(ids[day]).toLatin1().constData(), false);
            days->addWidget(boxes[day], row, static_cast<int>(day) + 1);
        }
    }
    days->setColumnStretch(8, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_timers);
    layout->addLayout(typeRow);
    layout->addLayout(times);
    layout->addLayout(days);
    layout->addWidget(m_customNote);
    layout->addStretch(1);

    // Only the tasks box and the type radios trigger this. The date, time and day edits are read
    // at the next such change, or on Finish.
    const auto changed = [this] {
        if (m_filling) return;
        HandOver();
        ShowControls();
    };
    connect(m_timers, &QCheckBox::toggled, this, changed);
    // HandOver sets the type only from a checked radio, so a moment with no radio checked keeps
    // the old type.
    connect(types, &QButtonGroup::idToggled, this, changed);
}

void CSaleWiz3::initializePage()
{
    // Filling the widgets hands nothing over until they all hold the form's values.
    const SaleSchedule schedule = m_form.Schedule();
    m_filling = true;
    m_timers->setChecked(schedule.createTasks);
    // With a schedule type of 4 or more, no radio ends up checked.
    for (std::size_t type = 0; type < m_types.size(); ++type) m_types[type]->setChecked(type == schedule.type);
    m_startDate->setDate(DateOf(schedule.start));
    m_startTime->setTime(TimeOf(schedule.start));
    m_endDate->setDate(DateOf(schedule.end));
    m_endTime->setTime(TimeOf(schedule.end));
    for (std::size_t day = 0; day < m_startDays.size(); ++day) {
        // Any nonzero day entry shows as checked.
        m_startDays[day]->setChecked(schedule.startDays[day] != 0);
        m_endDays[day]->setChecked(schedule.endDays[day] != 0);
    }
    m_filling = false;
    // Needed here because the guarded signals above skipped ShowControls while filling.
    ShowControls();
}

void CSaleWiz3::HandOver()
{
    // The schedule is the form's own, taken by reference and changed in place.
    SaleSchedule& schedule = m_form.Schedule();
    schedule.createTasks = m_timers->isChecked();
    for (std::size_t type = 0; type < m_types.size(); ++type)
        if (m_types[type]->isChecked()) schedule.type = static_cast<std::uint32_t>(type);
    schedule.start = PartsOf(m_startDate->date(), m_startTime->time());
    schedule.end = PartsOf(m_endDate->date(), m_endTime->time());
    for (std::size_t day = 0; day < m_startDays.size(); ++day) {
        // Days are stored as 1 for checked and 0 otherwise.
        schedule.startDays[day] = m_startDays[day]->isChecked() ? 1 : 0;
        schedule.endDays[day] = m_endDays[day]->isChecked() ? 1 : 0;
    }
}

void CSaleWiz3::ShowControls()
{
    // The form decides everything shown. typesEnabled also governs the time edits and the custom
    // note.
    const SaleScheduleControls controls = m_form.GetControls();
    for (QRadioButton* type : m_types) type->setEnabled(controls.typesEnabled);
    m_customNote->setEnabled(controls.typesEnabled);
    m_customNote->setVisible(controls.customNoteShown);
    for (QWidget* time : {static_cast<QWidget*>(m_startTime), static_cast<QWidget*>(m_endTime)}) {
        time->setEnabled(controls.typesEnabled);
        time->setVisible(controls.timesShown);
    }
    for (QWidget* date : {static_cast<QWidget*>(m_startDate), static_cast<QWidget*>(m_endDate)}) {
        date->setEnabled(controls.datesEnabled);
        date->setVisible(controls.datesShown);
    }
    for (QWidget* caption : m_timeCaptions) caption->setVisible(controls.timesShown);
    for (QWidget* caption : m_dateCaptions) caption->setVisible(controls.datesShown);
    for (QWidget* caption : m_dayCaptions) caption->setVisible(controls.weekdaysShown);
    // The day boxes are shown together with their captions.
    for (const auto* boxes : {&m_startDays, &m_endDays})
        for (QCheckBox* box : *boxes) box->setVisible(controls.weekdaysShown);
}

bool CSaleWiz3::validatePage()
{
    // HandOver first, so edits to dates, times or days made since the last type or tasks change
    // reach the form. The wizard finishes only if OnFinish returns true.
    HandOver();
    return m_form.OnFinish();
}

CSaleWiz::CSaleWiz(SaleWizForm& form, SaleWiz2Form::PriceDialog priceDialog, CodePage codePage, QWidget* parent)
    : QWizard(parent)
{
    setObjectName("saleWizard");
    // The message text is copied into a std::string before conversion to QString.
    setWindowTitle(QString::fromStdString(std::string(GetMessageText(SaleWizForm::kMsgTitle))));
    setWizardStyle(QWizard::ClassicStyle);
    setOption(QWizard::NoBackButtonOnStartPage);
    setMinimumSize(fontMetrics().averageCharWidth() * 90, fontMetrics().height() * 26);
    addPage(new CSaleWiz1(form.Page1(), codePage, this));
    addPage(new CSaleWiz2(form.Page2(), std::move(priceDialog), codePage, this));
    addPage(new CSaleWiz3(form.Page3(), this));
    const std::array<std::pair<WizardButton, const char*>, 4> names{
        {{BackButton, "back"}, {NextButton, "next"}, {FinishButton, "finish"}, {CancelButton, "cancel"}}};
    // Gives the standard wizard buttons fixed object names so they can be found by name.
    for (const auto& [which, name] : names) button(which)->setObjectName(name);
}

}  // namespace varnel
