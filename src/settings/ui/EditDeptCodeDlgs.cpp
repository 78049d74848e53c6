// The department code dialogs.
#include "settings/ui/EditDeptCodeDlgs.h"

#include "platform/ui/CodePageText.h"
#include "platform/ui/DialogParts.h"
#include "settings/ui/EntryFields.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace varnel {
namespace {

// Digit limit for the PLU From and To edits of a department code.
constexpr std::size_t kPluDigits = 6;

// The code and name fields of both entries.
std::pair<QLineEdit*, QLineEdit*> AddCodeFields(QFormLayout& fields, const CodeEntry& entry, CodePage codePage)
{
    // Shared by the department and group entry dialogs: the code edit takes as many digits as the
    // entry's GetCodeDigits allows, and the name is limited to CodeEntry::kNameLimit after
    // conversion from the code page.
    return {AddNumberEdit(fields, "Code", "code", QString::fromStdString(entry.m_code), entry.GetCodeDigits()),
            AddTextEdit(fields, "Name", "name", ToDisplayText(entry.m_name, codePage), CodeEntry::kNameLimit)};
}

}  // namespace

// The department code list, with an extra button for generating the list.
CEditDeptCodesDlg::CEditDeptCodesDlg(EditDeptCodesForm& form, CodePage codePage, QWidget* parent)
    : CSettingsListDlg(form, codePage, "Edit Department Codes", "editDeptCodesDialog", parent)
{
    // Gives the form this dialog as its interface; department entries are then edited through
    // RunDeptCodeEntry.
    form.SetUi(*this);
    QPushButton* generate = MakeButton(*this, "Auto-Generate List", "autoGenerate");
    // Enabled once, from the form's state when the dialog opens.
    generate->setEnabled(form.IsAutoGenerateEnabled());
    // Placed at index 3 of the list panel's button column.
    Panel().ButtonColumn()->insertWidget(3, generate);
    connect(generate, &QPushButton::clicked, this, [this, &form] {
        form.AutoGenerate();
        // Refresh redraws the list so that the generated codes show.
        Panel().Refresh();
    });
}

bool CEditDeptCodesDlg::RunDeptCodeEntry(EditDeptCodeForm& entry)
{
    // Modal; true only when the entry dialog ends with OK.
    return CEditDeptCodeDlg(entry, GetCodePage(), this).exec() == QDialog::Accepted;
}

CEditDeptCodeDlg::CEditDeptCodeDlg(EditDeptCodeForm& form, CodePage codePage, QWidget* parent)
    : QDialog(parent), m_form(form), m_codePage(codePage)
{
    setObjectName("editDeptCodeDialog");
    setWindowTitle("Edit Department Code");
    // The group list's form gets this dialog as its interface, so group entries open through
    // RunGroupCodeEntry as children of this dialog.
    form.Groups().SetUi(*this);
    auto* fields = new QFormLayout;
    std::tie(m_code, m_name) = AddCodeFields(*fields, form, codePage);
    m_from = AddNumberEdit(*fields, "From", "from", QString::fromStdString(form.m_from), kPluDigits);
    m_to = AddNumberEdit(*fields, "To", "to", QString::fromStdString(form.m_to), kPluDigits);
    auto* groups = new QGroupBox("Group Codes", this);
    // The same list panel as the outer dialog, here showing the department's group codes inside
    // the group box.
    auto* panel = new CSettingsListPanel(form.Groups(), codePage, groups);
    panel->setObjectName("groups");
    (new QVBoxLayout(groups))->addWidget(panel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    // A stretch of 1 lets the group list take any extra height.
    layout->addWidget(groups, 1);
    layout->addWidget(MakeOkCancel(*this));
}

bool CEditDeptCodeDlg::RunGroupCodeEntry(EditGroupCodeForm& entry)
{
    return CEditGroupCodeDlg(entry, m_codePage, this).exec() == QDialog::Accepted;
}

// All four fields are written to the form before Accept checks them; when Accept refuses, the
// dialog stays open with the typed text, but the form already holds the new values.
void CEditDeptCodeDlg::accept()
{
    m_form.m_code = m_code->text().toStdString();
    m_form.m_name = FromDisplayText(m_name->text(), m_codePage);
    m_form.m_from = m_from->text().toStdString();
    m_form.m_to = m_to->text().toStdString();
    if (m_form.Accept()) QDialog::accept();
}

CEditGroupCodeDlg::CEditGroupCodeDlg(EditGroupCodeForm& form, CodePage codePage, QWidget* parent)
    : QDialog(parent), m_form(form), m_codePage(codePage)
{
    setObjectName("editGroupCodeDialog");
    setWindowTitle("Edit Group Code");
    auto* fields = new QFormLayout;
    std::tie(m_code, m_name) = AddCodeFields(*fields, form, codePage);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(MakeOkCancel(*this));
}

// Same pattern as the department entry: copy code and name into the form, close only when Accept
// agrees.
void CEditGroupCodeDlg::accept()
{
    m_form.m_code = m_code->text().toStdString();
    m_form.m_name = FromDisplayText(m_name->text(), m_codePage);
    if (m_form.Accept()) QDialog::accept();
}

}  // namespace varnel
