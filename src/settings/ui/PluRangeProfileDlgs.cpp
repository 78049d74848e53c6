// The PLU range profile dialogs.
#include "settings/ui/PluRangeProfileDlgs.h"

#include "platform/ui/DialogParts.h"
#include "platform/ui/EntryButtons.h"
#include "platform/ui/NumberEdits.h"
#include "settings/PluRangeProfileForm.h"
#include "settings/SetPluRangeForm.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace varnel {
namespace {

// Comments longer than this are cut off as they are typed, both here and when the form's comment
// first fills the entry.
constexpr int kCommentLength = 80;

QLineEdit* NumberEntry(QWidget& parent, const std::string& text, std::size_t digits, const char* objectName)
{
    auto* entry = new QLineEdit(QString::fromStdString(text), &parent);
    entry->setObjectName(objectName);
    LimitToDigits(*entry, digits);
    return entry;
}

// "From", "To" and "Comment" over the columns of the rows.
QString Headings(const PluRangeProfileForm& form)
{
    // A range of 0 to 0 with an empty comment gives the row layout bare. The From heading is
    // padded up to where the second column's text starts, and the To heading up to the row's end,
    // so "Comment" starts where a row's comment would. For a row reading "0     0     " (12
    // characters), firstEnd is 1 and secondStart is 6, so "From" is padded to 6 and "To" to 6.
    const std::string row = form.RowText(CPluRange(0, 0, ""));
    const std::size_t firstEnd = row.find(' ');
    const std::size_t secondStart = row.find_first_not_of(' ', firstEnd);
    return QString("From").leftJustified(static_cast<int>(secondStart)) +
           QString("To").leftJustified(static_cast<int>(row.size() - secondStart)) + "Comment";
}

}  // namespace

CSetPluRangeDlg::CSetPluRangeDlg(SetPluRangeForm& form, PluRangePicker pickPlu, QWidget* parent)
    : QDialog(parent), m_form(form), m_pickPlu(std::move(pickPlu))
{
    setObjectName("setPluRangeDialog");
    setWindowTitle("Set PLU Range");
    m_from = NumberEntry(*this, form.m_from, form.GetDigits(), "from");
    m_to = NumberEntry(*this, form.m_to, form.GetDigits(), "to");
    m_comment = new QLineEdit(QString::fromStdString(form.m_comment), this);
    m_comment->setObjectName("comment");
    m_comment->setMaxLength(kCommentLength);
    // Each number entry with its "Select..." button after it.
    const auto withSelect = [this](QLineEdit* entry, const char* buttonName) {
        QPushButton* select = MakeButton(*this, "Select...", buttonName);
        // Without this, a Select button that has had the focus would become the default button,
        // and Enter would open the picker instead of pressing OK.
        select->setAutoDefault(false);
        select->setEnabled(static_cast<bool>(m_pickPlu));
        // The entry is a child of this dialog, so the captured pointer lives as long as the button
        // does.
        connect(select, &QPushButton::clicked, this, [this, entry] { Pick(*entry); });
        auto* row = new QHBoxLayout;
        row->addWidget(entry, 1);
        row->addWidget(select);
        return row;
    };
    auto* fields = new QFormLayout;
    fields->addRow("From PLU No.", withSelect(m_from, "selectFrom"));
    fields->addRow("To PLU No.", withSelect(m_to, "selectTo"));
    fields->addRow("Comment", m_comment);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(MakeOkCancel(*this));
}

void CSetPluRangeDlg::Pick(QLineEdit& entry)
{
    // Empty or non-numeric text reads as 0, so the picker opens on 0. After Cancel the entry keeps
    // its text.
    if (const std::optional<std::uint32_t> picked = m_pickPlu(entry.text().toUInt()))
        entry.setText(QString::number(*picked));
}

void CSetPluRangeDlg::accept()
{
    // The texts go into the form first, so OnOK checks what is typed now.
    m_form.m_from = m_from->text().toStdString();
    m_form.m_to = m_to->text().toStdString();
    m_form.m_comment = m_comment->text().toStdString();
    if (const std::optional<SetPluRangeForm::Entry> refused = m_form.OnOK()) {
        (*refused == SetPluRangeForm::Entry::From ? m_from : m_to)->setFocus();
        return;
    }
    QDialog::accept();
}

CEditPluRangeProfileDlg::CEditPluRangeProfileDlg(PluRangeProfileForm& form, std::size_t digits,
                                                 PluRangePicker pickPlu, QWidget* parent)
    : QDialog(parent), m_form(form), m_digits(digits), m_pickPlu(std::move(pickPlu))
{
    setObjectName("editPluRangeProfileDialog");
    setWindowTitle("Edit PLU Range Profile");
    // The headings and the list share one fixed-pitch font, so the padded headings line up over
    // the rows' columns.
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    auto* headings = new QLabel(Headings(form), this);
    headings->setFont(fixed);
    m_list = new QListWidget(this);
    m_list->setObjectName("ranges");
    m_list->setFont(fixed);
    m_list->setMinimumWidth(m_list->fontMetrics().averageCharWidth() * 50);
    // Refill() blocks this signal, so only the user's own moves reach the form's selection.
    connect(m_list, &QListWidget::currentRowChanged, this, [this] {
        m_form.Select(SelectedRow(*m_list));
        ShowEntryButtons();
    });
    connect(m_list, &QListWidget::itemDoubleClicked, this, &CEditPluRangeProfileDlg::OnEdit);

    auto* buttons = new QVBoxLayout;
    const auto add = [&](const char* text, const char* name, void (CEditPluRangeProfileDlg::*slot)()) {
        QPushButton* button = MakeButton(*this, text, name);
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, slot);
        buttons->addWidget(button);
        return button;
    };
    add("&Add", "add", &CEditPluRangeProfileDlg::OnAdd);
    m_edit = add("&Edit", "edit", &CEditPluRangeProfileDlg::OnEdit);
    m_delete = add("&Delete", "delete", &CEditPluRangeProfileDlg::OnDelete);
    buttons->addStretch();
    buttons->addWidget(MakeOkCancel(*this, Qt::Vertical));

    auto* listColumn = new QVBoxLayout;
    listColumn->addWidget(headings);
    listColumn->addWidget(m_list, 1);
    auto* note = new QLabel("* PLU ranges are inclusive (i.e. the \"from\" and \"to\" PLU No.s are also excluded).", this);
    note->setWordWrap(true);
    listColumn->addWidget(note);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(listColumn, 1);
    layout->addLayout(buttons);
    // Until now the list is empty, so the selection handler cannot have run while m_edit and
    // m_delete were still null.
    Refill();
}

void CEditPluRangeProfileDlg::Refill()
{
    // Without the blocker, clear() would report row -1 and wipe the form's selection before it is
    // shown again. ShowEntryButtons() is called directly instead.
    const QSignalBlocker quiet(m_list);
    m_list->clear();
    for (const std::string& row : m_form.GetRows()) m_list->addItem(QString::fromStdString(row));
    if (const auto selected = m_form.GetSelection()) m_list->setCurrentRow(static_cast<int>(*selected));
    ShowEntryButtons();
}

void CEditPluRangeProfileDlg::ShowEntryButtons()
{
    for (QPushButton* button : {m_edit, m_delete}) button->setEnabled(m_form.AreEntryCommandsEnabled());
}

std::optional<CPluRange> CEditPluRangeProfileDlg::RunEntry(const CPluRange& range)
{
    // The entry dialog edits its own SetPluRangeForm. The profile form changes only after OK,
    // through the caller's Add or EditSelected.
    SetPluRangeForm entry(range, m_digits);
    if (CSetPluRangeDlg(entry, m_pickPlu, this).exec() != QDialog::Accepted) return std::nullopt;
    return entry.GetRange();
}

void CEditPluRangeProfileDlg::OnAdd()
{
    // A new range starts as 1 to 1 with no comment.
    const std::optional<CPluRange> added = RunEntry(CPluRange(1, 1, ""));
    if (!added) return;
    m_form.Add(added->m_from, added->m_to, added->m_comment);
    Refill();
}

void CEditPluRangeProfileDlg::OnEdit()
{
    const auto selected = m_form.GetSelection();
    if (!selected) return;
    // The selected range is the starting point, and the range entered replaces it.
    const std::optional<CPluRange> edited = RunEntry(m_form.GetRanges().GetAt(*selected));
    if (!edited) return;
    m_form.EditSelected(edited->m_from, edited->m_to, edited->m_comment);
    Refill();
}

void CEditPluRangeProfileDlg::OnDelete()
{
    // Without a selection there is nothing to delete.
    if (!m_form.GetSelection()) return;
    m_form.DeleteSelected();
    Refill();
}

}  // namespace varnel
