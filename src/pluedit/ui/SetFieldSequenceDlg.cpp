// "Set Field Sequence" on screen.
#include "pluedit/ui/SetFieldSequenceDlg.h"

#include "platform/ui/CodePageText.h"
#include "platform/ui/EntryButtons.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace varnel {

// The list (1095) shows the form's field names in order. Up (1093) and Down (1094) move the
// selected name, and OK (1) and Cancel (2) end the dialog.
CSetFieldSequenceDlg::CSetFieldSequenceDlg(SetFieldSequenceForm& form, CodePage codePage, QWidget* parent)
    : QDialog(parent), m_form(form), m_codePage(codePage), m_list(new QListWidget(this))
{
    setObjectName("setFieldSequenceDialog");
    setWindowTitle("Set Field Sequence");
    m_list->setObjectName("1095");
    m_list->setMinimumSize(fontMetrics().averageCharWidth() * 36, fontMetrics().height() * 14);
    // A change of row by the user is passed to the form, then Up and Down are enabled to match.
    connect(m_list, &QListWidget::currentRowChanged, this, [this] {
        m_form.Select(SelectedRow(*m_list));
        ShowButtons();
    });
    m_up = new QPushButton("&Up", this);
    m_up->setObjectName("1093");
    m_down = new QPushButton("&Down", this);
    m_down->setObjectName("1094");
    // Neither button is auto-default, so Enter still triggers OK while Up or Down has the focus.
    for (QPushButton* button : {m_up, m_down}) button->setAutoDefault(false);
    // A move changes both the order and the selected row, so the whole list is rebuilt from the
    // form.
    connect(m_up, &QPushButton::clicked, this, [this] {
        m_form.OnUp();
        ShowFields();
    });
    connect(m_down, &QPushButton::clicked, this, [this] {
        m_form.OnDown();
        ShowFields();
    });
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Vertical, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName("1");
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    buttons->button(QDialogButtonBox::Cancel)->setObjectName("2");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* side = new QVBoxLayout;
    side->addWidget(buttons);
    side->addStretch(1);
    side->addWidget(m_up);
    side->addWidget(m_down);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addLayout(side);
    ShowFields();
}

void CSetFieldSequenceDlg::ShowFields()
{
    // Signals are blocked while the list is rebuilt, so clear and setCurrentRow do not call the
    // form's Select during the rebuild.
    const QSignalBlocker quiet(m_list);
    m_list->clear();
    for (const std::string& name : m_form.GetNames()) m_list->addItem(ToDisplayText(name, m_codePage));
    // When the form has no selection, no row is made current.
    if (const std::optional<std::size_t> selection = m_form.GetSelection())
        m_list->setCurrentRow(static_cast<int>(*selection));
    ShowButtons();
}

void CSetFieldSequenceDlg::ShowButtons()
{
    // The form alone decides whether Up and Down are enabled, for example at the first or last
    // name.
    m_up->setEnabled(m_form.IsUpEnabled());
    m_down->setEnabled(m_form.IsDownEnabled());
}

}  // namespace varnel
