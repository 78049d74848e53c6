// Select Preset Key Page.
#include "keyboards/ui/SelectPresetPageDlg.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace varnel {

CSelectPresetPageDlg::CSelectPresetPageDlg(SelectPresetPageForm& form, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("selectPresetPageDialog"));
    setWindowTitle(QStringLiteral("Select Preset Key Page"));
    auto* list = new QListWidget(this);
    list->setObjectName(QStringLiteral("1215"));
    for (const std::string& entry : form.GetEntries()) list->addItem(QString::fromStdString(entry));
    // The row is set before the signal is connected, so this first selection does not call
    // ChooseEntry.
    list->setCurrentRow(static_cast<int>(form.GetChosenEntry()));
    // The lambda holds the form by reference, so the form must outlive the dialog. A row that
    // becomes current is written into the form at once, whichever button later closes the dialog.
    connect(list, &QListWidget::currentRowChanged, this, [&form](int row) {
        // currentRowChanged reports -1 when no row is current. The guard stops that -1 from being
        // cast to a huge size_t index.
        if (row >= 0) form.ChooseEntry(static_cast<std::size_t>(row));
    });
    // The first click of a double click already makes the row current, so the form holds that
    // entry when the dialog accepts.
    connect(list, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    QPushButton* select = buttons->addButton(QStringLiteral("Select"), QDialogButtonBox::AcceptRole);
    select->setObjectName(QStringLiteral("select"));
    // As the default button, Select is what Enter presses.
    select->setDefault(true);
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list);
    layout->addWidget(buttons);
}

}  // namespace varnel
