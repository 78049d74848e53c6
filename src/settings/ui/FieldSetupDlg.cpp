// The PLU field selection dialog.
#include "settings/ui/FieldSetupDlg.h"

#include "platform/ui/CodePageText.h"
#include "platform/ui/DialogParts.h"
#include "settings/FieldSelectionForm.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace varnel {
namespace {

constexpr std::size_t kRowsPerColumn = 26;

}  // namespace

CFieldSetupDlg::CFieldSetupDlg(FieldSelectionForm& form, CodePage codePage, QWidget* parent)
    : QDialog(parent), m_form(form)
{
    setObjectName("fieldSetupDialog");
    setWindowTitle(QString::fromStdString(form.GetTitle()));
    auto* grid = new QGridLayout;
    for (const std::size_t index : form.GetShown()) {
        QCheckBox* box = MakeCheckBox(*this, ToDisplayText(form.GetLabel(index), codePage),
                                      QString("field%1").arg(1000 + index).toLatin1().constData(), form.IsOn(index));
        box->setEnabled(!form.IsFixed(index));
        const auto place = m_boxes.size();
        grid->addWidget(box, static_cast<int>(place % kRowsPerColumn), static_cast<int>(place / kRowsPerColumn));
        m_boxes.emplace_back(index, box);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    if (form.OffersClearAll()) {
        QPushButton* clearAll = MakeButton(*this, "Clear All", "clearAll");
        connect(clearAll, &QPushButton::clicked, this, [this] {
            for (const auto& [index, box] : m_boxes) box->setChecked(m_form.IsFixed(index));
        });
        buttons->addWidget(clearAll);
    }
    buttons->addStretch();
    buttons->addWidget(MakeOkCancel(*this));
    layout->addLayout(buttons);
}

void CFieldSetupDlg::accept()
{
    for (const auto& [index, box] : m_boxes) m_form.Set(index, box->isChecked());
    QDialog::accept();
}

}  // namespace varnel
