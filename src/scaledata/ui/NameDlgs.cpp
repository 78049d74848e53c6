// "Edit Category" and "Edit Free Message Names".
#include "scaledata/ui/NameDlgs.h"

#include "platform/ui/CodePageText.h"
#include "platform/ui/DialogParts.h"
#include "platform/ui/NumberEdits.h"
#include "scaledata/EditCategoryForm.h"
#include "scaledata/EditFreeMsgNamesForm.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace varnel {

// The number and name are shown from the form, with the name converted from the code page into
// display text.
CEditCategoryDlg::CEditCategoryDlg(EditCategoryForm& form, CodePage codePage, QWidget* parent)
    : QDialog(parent), m_form(form), m_codePage(codePage),
      m_number(new QLineEdit(QString::fromStdString(form.GetNumberText()), this)),
      m_name(new QLineEdit(ToDisplayText(form.GetName(), codePage), this))
{
    setObjectName("editCategoryDialog");
    setWindowTitle(ToDisplayText(form.GetTitle(), codePage));
    m_number->setObjectName("1151");
    // The number uses LimitTyping, while the name below uses a hard setMaxLength taken from the
    // form.
    LimitTyping(*m_number, EditCategoryForm::kNumberChars);
    m_name->setObjectName("1004");
    m_name->setMaxLength(static_cast<int>(form.GetMaxLength()));
    // Gives the name edit a minimum width of about thirty average characters.
    m_name->setMinimumWidth(m_name->fontMetrics().averageCharWidth() * 30);
    auto* fields = new QFormLayout;
    fields->addRow("Dept/Group No.", m_number);
    fields->addRow("Name", m_name);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(MakeOkCancel(*this));
}

// Both fields go to the form before OnOK. On any refusal focus returns to the number with its text
// selected, whichever field the form objected to.
void CEditCategoryDlg::accept()
{
    m_form.SetNumberText(m_number->text().toStdString());
    m_form.SetName(FromDisplayText(m_name->text(), m_codePage));
    if (m_form.OnOK()) {
        QDialog::accept();
        return;
    }
    m_number->setFocus(Qt::OtherFocusReason);
    m_number->selectAll();
}

// Builds one edit per set, numbered from 1. Each object name is 1149 plus the set, so set 1
// becomes "1150" and set 2 becomes "1151".
CEditFreeMsgNamesDlg::CEditFreeMsgNamesDlg(CEditFreeMsgNamesForm& form, CodePage codePage, QWidget* parent)
    : QDialog(parent), m_form(form), m_codePage(codePage)
{
    setObjectName("editFreeMsgNamesDialog");
    setWindowTitle("Edit Free Message Names");
    auto* fields = new QFormLayout;
    for (std::size_t set = 1; set <= CEditFreeMsgNamesForm::kSets; ++set) {
        auto* edit = new QLineEdit(ToDisplayText(form.GetName(set), codePage), this);
        edit->setObjectName(QString::number(1149 + set));
        edit->setMaxLength(static_cast<int>(form.GetMaxLength()));
        edit->setMinimumWidth(edit->fontMetrics().averageCharWidth() * 20);
        fields->addRow(QString("Free Messages #%1").arg(set), edit);
        // m_names is zero-based while sets count from 1, hence set - 1.
        m_names[set - 1] = edit;
    }
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(MakeOkCancel(*this));
}

void CEditFreeMsgNamesDlg::accept()
{
    for (std::size_t set = 1; set <= CEditFreeMsgNamesForm::kSets; ++set)
        m_form.SetName(set, FromDisplayText(m_names[set - 1]->text(), m_codePage));
    // If the form refuses, the dialog stays open and focus is not moved.
    if (m_form.OnOK()) QDialog::accept();
}

}  // namespace varnel
