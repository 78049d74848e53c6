/*
 * Builds the controls shared by the report setup dialogs, each bound to a piece of a setup form
 * that it reads when made. The date edits keep their dates until Store copies them out. The scale
 * combo, the department and group combos and the PLU edits push each change into their form object
 * as it happens. The department and group box redraws all four combos from the range after every
 * user choice, since the range decides what each list offers and whether groups may be chosen.
 */
#include "reports/ui/ReportSetupWidgets.h"

#include "platform/ui/DateEntry.h"
#include "platform/ui/DialogParts.h"
#include "platform/ui/NumberEdits.h"
#include "pluedit/ui/FieldEdits.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace varnel {
namespace {

// The form takes the start of each day chosen; the query moves To to the next midnight.
QDateEdit* DateEdit(QWidget& parent, const char* objectName, double date)
{
    QDateEdit* edit = MakeDateEntry(parent, objectName);
    edit->setDate(ToQDate(date));
    return edit;
}

}  // namespace

ReportDateEdits::ReportDateEdits(QWidget& parent, QFormLayout& layout, const ReportDates& dates)
    : m_from(DateEdit(parent, "1229", dates.From())), m_to(DateEdit(parent, "1230", dates.To()))
{
    layout.addRow("From:", m_from);
    layout.addRow("To:", m_to);
}

void ReportDateEdits::Store(ReportDates& dates) const
{
    // Both ends are stored as the start of their day.
    dates.SetFrom(StartOfQDate(m_from->date()));
    dates.SetTo(StartOfQDate(m_to->date()));
}

QComboBox* MakeScaleCombo(QWidget& parent, ScaleChoice& scales, CodePage codePage)
{
    auto* combo = new QComboBox(&parent);
    combo->setObjectName("1284");
    ShowChoices(*combo, {{}, scales.Items(), scales.Selected()}, codePage);
    // The combo is the connection's context object, so the connection ends with it; the
    // ScaleChoice must outlive the combo.
    QObject::connect(combo, &QComboBox::currentIndexChanged, combo,
                     [combo, &scales] { scales.Select(ChosenIndex(*combo)); });
    return combo;
}

DeptGroupRangeBox::DeptGroupRangeBox(DeptGroupRange& range, CodePage codePage, QWidget* parent)
    : QGroupBox("Department/Group", parent), m_range(range), m_codePage(codePage)
{
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel("Department", this), 0, 1);
    layout->addWidget(new QLabel("Group", this), 0, 2);
    const char* const departmentIds[] = {"1497", "1498"};
    const char* const groupIds[] = {"1499", "1500"};
    const char* const labels[] = {"From:", "To:"};
    for (int i = 0; i < 2; ++i) {
        const auto side = i == 0 ? DeptGroupRange::Side::From : DeptGroupRange::Side::To;
        m_departments[i] = new QComboBox(this);
        m_departments[i]->setObjectName(departmentIds[i]);
        m_groups[i] = new QComboBox(this);
        m_groups[i]->setObjectName(groupIds[i]);
        // Room for 14 characters keeps the columns from shrinking to the shortest names.
        m_departments[i]->setMinimumContentsLength(14);
        m_groups[i]->setMinimumContentsLength(14);
        layout->addWidget(new QLabel(labels[i], this), i + 1, 0);
        layout->addWidget(m_departments[i], i + 1, 1);
        layout->addWidget(m_groups[i], i + 1, 2);
        // activated fires only on a user's choice, not when Show refills the list, so the redraw
        // does not feed back into the range. After each choice the whole box is redrawn so every
        // list follows the range's new state.
        connect(m_departments[i], &QComboBox::activated, this, [this, i, side] {
            m_range.ChooseDepartment(side, ChosenIndex(*m_departments[i]));
            Show();
        });
        connect(m_groups[i], &QComboBox::activated, this, [this, i, side] {
            m_range.ChooseGroup(side, ChosenIndex(*m_groups[i]));
            Show();
        });
    }
    Show();
}

void DeptGroupRangeBox::Show()
{
    for (int i = 0; i < 2; ++i) {
        const auto side = i == 0 ? DeptGroupRange::Side::From : DeptGroupRange::Side::To;
        ShowChoices(*m_departments[i], m_range.Departments(side), m_codePage);
        ShowChoices(*m_groups[i], m_range.Groups(side), m_codePage);
        // A side's group combo is disabled whenever the range says that side's group is not
        // enabled.
        m_groups[i]->setEnabled(m_range.GroupEnabled(side));
    }
}

PluEntryEdit::PluEntryEdit(QWidget& parent, PluEntry& entry, std::function<bool(PluEntry&)> select,
                           const char* editId, const char* buttonId)
    : m_edit(new QLineEdit(QString::fromStdString(entry.Text()), &parent)),
      m_button(MakeButton(parent, "Select...", buttonId))
{
    m_edit->setObjectName(editId);
    // Typing is limited to 10 characters.
    LimitTyping(*m_edit, 10);
    QLineEdit* edit = m_edit;
    // Every change to the text is written into the entry at once. The edit is the context object,
    // so both connections end with the widget, and the entry must outlive it.
    QObject::connect(edit, &QLineEdit::textChanged, edit,
                     [&entry](const QString& text) { entry.SetText(text.toStdString()); });
    QObject::connect(m_button, &QPushButton::clicked, edit, [edit, &entry, select = std::move(select)] {
        // Only a successful selection rewrites the field, and that rewrite reaches the entry again
        // through textChanged.
        if (select(entry)) edit->setText(QString::fromStdString(entry.Text()));
    });
}

// The edit and its button are enabled separately, so a caller can allow one without the other.
void PluEntryEdit::SetEnabled(bool edit, bool button)
{
    m_edit->setEnabled(edit);
    m_button->setEnabled(button);
}

}  // namespace varnel
