// The message edit dialogs.
#include "scaledata/ui/MessageTextEditDlgs.h"

#include "platform/ui/CodePageText.h"
#include "platform/ui/DialogParts.h"
#include "platform/ui/NumberEdits.h"
#include "platform/ui/TextWidths.h"
#include "pluedit/ui/LabelTextEdit.h"
#include "pluedit/ui/LabelTextStrip.h"
#include "scaledata/EditExMsgForm.h"
#include "scaledata/EditPopMsgForm.h"
#include "scaledata/EditShortMsgForm.h"
#include "pluedit/ui/SunkenFrame.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace varnel {
namespace {

// Creates a line edit owned by `parent` and gives it an object name, so the control can be looked
// up by that name later.
QLineEdit* MakeEdit(QWidget& parent, const char* objectName, const QString& text)
{
    auto* edit = new QLineEdit(text, &parent);
    edit->setObjectName(objectName);
    return edit;
}

}  // namespace

// The constructor reads the number, caption, name and offered label widths from the form only
// once. After that, only the length label follows the editor, and it is refreshed whenever the
// editor emits linesRecounted.
CMessageTextEditDlg::CMessageTextEditDlg(MessageTextEditForm& form, CodePage codePage, QWidget* parent)
    : QDialog(parent), m_form(form), m_codePage(codePage),
      m_number(MakeEdit(*this, "1177", QString::fromStdString(form.GetNumberText()))),
      m_editor(new CLabelTextEdit(form.Editor(), codePage, this)), m_strip(new CLabelTextStrip(*m_editor, this)),
      m_length(new QLabel(this))
{
    setWindowTitle(ToDisplayText(form.GetTitle(), codePage));
    LimitTyping(*m_number, form.GetNumberLimit());
    m_number->setEnabled(form.IsNumberEnabled());
    auto* caption = new QLabel(ToDisplayText(form.GetCaption(), codePage), this);
    caption->setObjectName("1057");
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);

    auto* fields = new QHBoxLayout;
    fields->addWidget(new QLabel("Number", this));
    fields->addWidget(m_number);
    // The name edit is built only when the form has a name. accept reads m_name only when it is
    // set, so forms without a name never touch it.
    if (form.HasName()) {
        m_name = MakeEdit(*this, "1047", ToDisplayText(form.GetName(), codePage));
        m_name->setMaxLength(static_cast<int>(MessageTextEditForm::kNameMax));
        fields->addWidget(new QLabel("Name", this));
        fields->addWidget(m_name, 1);
        // Qt's default tab order follows the order in which widgets are created. The editor is
        // created in the initializer list, before the name edit, so without these calls Tab would
        // go number, editor, name instead of number, name, editor.
        QWidget::setTabOrder(m_number, m_name);
        QWidget::setTabOrder(m_name, m_editor);
    } else {
        fields->addStretch(1);
    }
    FitToDigits(*m_number, 10);

    m_strip->SetOfferedWidths(form.GetLabelWidths());
    m_length->setObjectName("1058");
    m_editor->setMinimumSize(560, 220);
    connect(m_editor, &CLabelTextEdit::linesRecounted, this, &CMessageTextEditDlg::ShowLength);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_length, 1);
    bottom->addWidget(MakeOkCancel(*this));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(caption);
    layout->addLayout(fields);
    layout->addWidget(m_strip);
    layout->addWidget(new SunkenFrame(*m_editor, this), 1);
    layout->addLayout(bottom);
    // Fills the length label once up front, so it shows a value before the first linesRecounted
    // signal arrives.
    ShowLength();
}

void CMessageTextEditDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The base show runs first, then focus goes to the text editor rather than to the number edit,
    // which comes earlier in the tab order.
    m_editor->setFocus(Qt::OtherFocusReason);
}

void CMessageTextEditDlg::ShowLength() { m_length->setText(QString::fromStdString(m_form.GetLengthText())); }

// The number and name are written into the form before OnOK judges them. On refusal the dialog
// stays open and focus moves to the control the form reports; Focus::None leaves focus where it
// was.
void CMessageTextEditDlg::accept()
{
    m_form.SetNumberText(m_number->text().toStdString());
    if (m_name) m_form.SetName(FromDisplayText(m_name->text(), m_codePage));
    if (m_form.OnOK()) {
        QDialog::accept();
        return;
    }
    switch (m_form.GetRefusedFocus()) {
    case MessageTextEditForm::Focus::Number:
        m_number->setFocus(Qt::OtherFocusReason);
        m_number->selectAll();
        break;
    case MessageTextEditForm::Focus::Editor: m_editor->setFocus(Qt::OtherFocusReason); break;
    case MessageTextEditForm::Focus::None: break;
    }
}

CEditExMsg::CEditExMsg(EditExMsgForm& form, CodePage codePage, QWidget* parent)
    : CMessageTextEditDlg(form, codePage, parent)
{
    setObjectName("editMessageDialog");
    // Of the three message dialogs here, only this one connects Escape in the editor, and it
    // closes the dialog as if Cancel were pressed.
    connect(&Editor(), &CLabelTextEdit::escapePressed, this, &QDialog::reject);
}

CEditPopMsgDlg::CEditPopMsgDlg(EditPopMsgForm& form, CodePage codePage, QWidget* parent)
    : CMessageTextEditDlg(form, codePage, parent)
{
    setObjectName("editPopMessageDialog");
}

CEditShortMsgDlg::CEditShortMsgDlg(EditShortMsgForm& form, CodePage codePage, QWidget* parent)
    : CMessageTextEditDlg(form, codePage, parent)
{
    setObjectName("editShortMessageDialog");
}

}  // namespace varnel
