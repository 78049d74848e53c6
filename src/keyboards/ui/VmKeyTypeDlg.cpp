// Preset Key Type Definition.
#include "keyboards/ui/VmKeyTypeDlg.h"

#include "keyboards/KeyMeanings.h"
#include "platform/NumberEntry.h"
#include "platform/ui/CodePageText.h"
#include "platform/ui/DialogParts.h"
#include "platform/ui/NumberEdits.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace varnel {

// m_ok stays null until the button box exists further down.
CVmKeyTypeDlg::CVmKeyTypeDlg(VmKeyTypeForm& form, std::uint16_t market, CodePage codePage, QWidget* parent)
    : QDialog(parent), m_form(form), m_codePage(codePage), m_name(new QLineEdit(this)),
      m_meaning(new QComboBox(this)), m_scaleCode(new QLineEdit(this)), m_ok(nullptr)
{
    setObjectName("vmKeyTypeDialog");
    setWindowTitle("Preset Key Type Definition");
    m_name->setObjectName("1004");
    m_name->setMaxLength(static_cast<int>(VmKeyTypeForm::kMaxName));
    m_name->setText(ToDisplayText(m_form.GetName(), m_codePage));
    m_meaning->setObjectName("1218");
    // There is one entry for each meaning from 0 to kKeyMeanings-1, so the combo index is the
    // meaning value. The names come from the market.
    for (std::uint16_t meaning = 0; meaning < kKeyMeanings; ++meaning) {
        const std::string_view name = GetKeyFunctionName(meaning, market);
        m_meaning->addItem(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())));
    }
    // A form with no meaning leaves the combo blank (index -1). Because this runs before the
    // connect, it does not call SetMeaning.
    m_meaning->setCurrentIndex(m_form.GetMeaning() ? *m_form.GetMeaning() : -1);
    m_scaleCode->setObjectName("1219");
    // The edit only limits the text to three digits. The range itself is checked when OK is
    // pressed.
    LimitToDigits(*m_scaleCode, 3);
    m_scaleCode->setText(QString::number(m_form.GetScaleCode()));

    auto* fields = new QFormLayout;
    fields->addRow("&Name", m_name);
    fields->addRow("&Meaning", m_meaning);
    fields->addRow("&Scale Code", m_scaleCode);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    QDialogButtonBox* buttons = MakeOkCancel(*this);
    layout->addWidget(buttons);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    // OK starts enabled only when the form can already accept, and the meaning handler
    // re-evaluates this on every change.
    m_ok->setEnabled(m_form.CanAccept());
    connect(m_meaning, &QComboBox::currentIndexChanged, this, [this](int index) {
        // An index of -1 becomes no meaning, which keeps OK disabled through CanAccept.
        m_form.SetMeaning(index < 0 ? std::nullopt : std::optional(static_cast<std::uint16_t>(index)));
        m_ok->setEnabled(m_form.CanAccept());
    });
}

void CVmKeyTypeDlg::accept()
{
    // If the text does not read as a number from 0 to kMaxScaleCode, the edit gets focus with its
    // text selected and the dialog stays open.
    const std::optional<std::uint32_t> code =
        ReadNumberInRange(m_scaleCode->text().toStdString(), 0, VmKeyTypeForm::kMaxScaleCode);
    if (!code) {
        m_scaleCode->setFocus();
        m_scaleCode->selectAll();
        return;
    }
    // CanAccept is checked again so that any call to accept() needs a meaning. The scale code and
    // the name reach the form only after both checks pass, so a refused OK leaves them unchanged.
    if (!m_form.CanAccept()) return;
    (void)m_form.SetScaleCode(*code);
    m_form.SetName(FromDisplayText(m_name->text(), m_codePage));
    QDialog::accept();
}

}  // namespace varnel
