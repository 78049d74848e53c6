// The window of a definition picker ("Select Text Export", "Select Text Import", "Select Database
// Import"): the list of its definitions ("list") beside "&Select" ("select"), "&Customize..."
// ("customize") and "Cancel" ("cancel"); a double click or "&Select" takes the selected definition
// and accepts the dialog. "&Customize..." makes a definition in the kind's settings dialog and, on
// OK, ends the dialog with it; with nothing to choose from, the dialog starts there.
#pragma once

#include "platform/CodePage.h"
#include "platform/ui/CodePageText.h"
#include "platform/ui/DialogParts.h"
#include "platform/ui/EntryButtons.h"
#include "tools/DefinitionPicker.h"
#include "tools/EditDefinitionsForm.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace varnel {

// Builds the picker into `dialog`; the customize button is the caller's to connect.
template <class Definition>
QPushButton* BuildPickerDialog(QDialog& dialog, DefinitionPicker<Definition>& form, CodePage codePage)
{
    auto* list = new QListWidget(&dialog);
    list->setObjectName("list");
    for (const std::string& row : form.GetRows()) list->addItem(ToDisplayText(row, codePage));
    if (form.m_selection) list->setCurrentRow(static_cast<int>(*form.m_selection));
    QPushButton* select = MakeButton(dialog, "&Select", "select");
    select->setDefault(true);
    QPushButton* customize = MakeButton(dialog, "&Customize...", "customize");
    QPushButton* cancel = MakeButton(dialog, "Cancel", "cancel");
    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : {select, customize, cancel}) buttons->addWidget(button);
    buttons->addStretch();
    auto* layout = new QHBoxLayout(&dialog);
    layout->addWidget(list, 1);
    layout->addLayout(buttons);
    const auto showSelection = [&form, list, select] {
        form.m_selection = SelectedRow(*list);
        select->setEnabled(form.IsSelectEnabled());
    };
    const auto take = [&form, &dialog] {
        if (form.Select()) dialog.accept();
    };
    QObject::connect(list, &QListWidget::currentRowChanged, &dialog, showSelection);
    QObject::connect(list, &QListWidget::itemDoubleClicked, &dialog, take);
    QObject::connect(select, &QPushButton::clicked, &dialog, take);
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    showSelection();
    return customize;
}

// The dialog over a picker form (Customize, CustomizesAtOnce) whose definitions are made in
// `SettingsDialog` over `SettingsForm`.
template <class PickerForm, class SettingsForm, class SettingsDialog>
class CDefinitionPickerDlg : public QDialog, private ISettingsDialogUi<SettingsForm> {
public:
    int exec() override
    {
        if (m_form.CustomizesAtOnce() && m_form.Customize(*this)) return QDialog::Accepted;
        return QDialog::exec();
    }

protected:
    CDefinitionPickerDlg(PickerForm& form, CodePage codePage, const char* objectName, const QString& title,
                         QWidget* parent)
        : QDialog(parent), m_form(form), m_codePage(codePage)
    {
        setObjectName(objectName);
        setWindowTitle(title);
        QPushButton* customize = BuildPickerDialog(*this, form, codePage);
        QObject::connect(customize, &QPushButton::clicked, this, [this] {
            if (m_form.Customize(*this)) QDialog::accept();
        });
    }

private:
    bool RunSettings(SettingsForm& form) override
    {
        return SettingsDialog(form, m_codePage, this).exec() == QDialog::Accepted;
    }

    PickerForm& m_form;
    CodePage m_codePage;
};

}  // namespace varnel
