// The name and file controls of a named definition's settings dialog: the name edit ("name"),
// "Specify File" ("specifyFile") or the run-time choice ("fileAtRunTime"), "&Select File..."
// ("selectFile") and the chosen path ("filePath"). The form is a settings form with a name, a
// run-time switch and a file it chooses itself (ChooseFile, GetFileText, GetFileButtonText).
#pragma once

#include "platform/CodePage.h"
#include "platform/ui/CodePageText.h"
#include "platform/ui/DialogParts.h"
#include "settings/ui/EntryFields.h"

#include <QButtonGroup>
#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <functional>

namespace varnel {

template <class Form>
class DefinitionFileChoice {
public:
    static constexpr std::size_t kNameLimit = 64;

    // Adds the controls to `fields`; around a choice, `takeValues` brings the dialog's values into
    // the form before it and `showState` shows the form after it.
    DefinitionFileChoice(QDialog& dialog, QFormLayout& fields, Form& form, CodePage codePage,
                         const QString& runTimeText, const std::function<void()>& takeValues,
                         const std::function<void()>& showState)
        : m_form(form), m_codePage(codePage)
    {
        m_name = AddTextEdit(fields, "Name", "name", ToDisplayText(form.m_name, codePage), kNameLimit);
        m_specifyFile = new QRadioButton("Specify File", &dialog);
        m_specifyFile->setObjectName("specifyFile");
        m_atRunTime = new QRadioButton(runTimeText, &dialog);
        m_atRunTime->setObjectName("fileAtRunTime");
        auto* group = new QButtonGroup(&dialog);
        group->addButton(m_specifyFile);
        group->addButton(m_atRunTime);
        (form.m_selectAtRunTime ? m_atRunTime : m_specifyFile)->setChecked(true);
        m_selectFile = MakeButton(dialog, QString(), "selectFile");
        m_path = new QLabel(&dialog);
        m_path->setObjectName("filePath");
        auto* file = new QHBoxLayout;
        file->addWidget(m_selectFile);
        file->addWidget(m_path, 1);
        fields.addRow(m_specifyFile);
        fields.addRow(file);
        fields.addRow(m_atRunTime);
        QObject::connect(m_specifyFile, &QRadioButton::toggled, &dialog, [this, takeValues, showState](bool on) {
            if (!on) return;
            takeValues();
            // Choosing to name the file asks for one at once when there is none yet.
            if (m_form.GetFileText().empty()) (void)m_form.ChooseFile();
            showState();
        });
        QObject::connect(m_atRunTime, &QRadioButton::toggled, &dialog, [takeValues, showState] {
            takeValues();
            showState();
        });
        QObject::connect(m_selectFile, &QPushButton::clicked, &dialog, [this, takeValues, showState] {
            takeValues();
            (void)m_form.ChooseFile();
            showState();
        });
    }

    void TakeValues()
    {
        m_form.m_name = FromDisplayText(m_name->text(), m_codePage);
        m_form.m_selectAtRunTime = m_atRunTime->isChecked();
    }

    void ShowState()
    {
        m_selectFile->setText(QString::fromStdString(m_form.GetFileButtonText()));
        m_selectFile->setEnabled(m_form.IsFileChoiceEnabled());
        m_path->setText(ToDisplayText(m_form.GetFileText(), m_codePage));
        m_path->setEnabled(m_form.IsFileChoiceEnabled());
    }

private:
    Form& m_form;
    CodePage m_codePage;
    QLineEdit* m_name;
    QRadioButton* m_specifyFile;
    QRadioButton* m_atRunTime;
    QPushButton* m_selectFile;
    QLabel* m_path;
};

}  // namespace varnel
