// The HBKU and scale number picker.
#include "app/ui/SelectLinkScaleIdDlg.h"

#include "app/SelectLinkScaleIdForm.h"
#include "platform/ui/DialogParts.h"
#include "platform/ui/NumberEdits.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace varnel {

// The link list is filled from the form's names in their order, so a combo index equals the form's
// link index; a selection the form already holds becomes the current row.
CSelectLinkScaleIdDlg::CSelectLinkScaleIdDlg(SelectLinkScaleIdForm& form, QWidget* parent)
    : QDialog(parent), m_form(form), m_link(new QComboBox(this)), m_scaleId(new QLineEdit(this))
{
    setObjectName("selectLinkScaleIdDialog");
    setWindowTitle("Select HBKU and Scale ID");
    m_link->setObjectName("hbku");
    for (const std::string& name : form.GetLinkNames()) m_link->addItem(QString::fromStdString(name));
    if (const auto selection = form.GetSelection()) m_link->setCurrentIndex(static_cast<int>(*selection));
    m_scaleId->setObjectName("scaleId");
    // Typing is limited to six characters; the form still judges the text when it is submitted.
    LimitTyping(*m_scaleId, 6);
    auto* fields = new QFormLayout;
    fields->addRow("HBKU", m_link);
    fields->addRow("Scale ID", m_scaleId);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(MakeOkCancel(*this));
    setMinimumWidth(fontMetrics().averageCharWidth() * 50);
}

void CSelectLinkScaleIdDlg::accept()
{
    // currentIndex is -1 when no row is chosen, for example with an empty list; that is handed to
    // the form as no link.
    const int link = m_link->currentIndex();
    m_form.SelectLink(link >= 0 ? std::optional<std::size_t>(static_cast<std::size_t>(link)) : std::nullopt);
    // The form decides the outcome. StayOpen keeps the dialog up and puts the focus back on the
    // scale ID so it can be corrected. Cancelled closes the dialog as rejected.
    switch (m_form.Submit(m_scaleId->text().toStdString())) {
    case SelectLinkScaleIdForm::Outcome::Chosen: QDialog::accept(); break;
    case SelectLinkScaleIdForm::Outcome::StayOpen: m_scaleId->setFocus(); break;
    case SelectLinkScaleIdForm::Outcome::Cancelled: reject(); break;
    }
}

}  // namespace varnel
