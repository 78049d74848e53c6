// "Communication Links" on screen over CommLinksForm, and "Specify New Scale" over NewScaleForm.
#pragma once

#include "platform/CodePage.h"

#include <QDialog>

#include <array>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace varnel {

class CommLinksForm;
class NewScaleForm;

class CCommLinksDlg final : public QDialog {
    Q_OBJECT
public:
    CCommLinksDlg(CommLinksForm& form, CodePage codePage, QWidget* parent = nullptr);

private:
    void Act(bool (CommLinksForm::*operation)());
    void Update();
    void ShowItemButtons();

    CommLinksForm& m_form;
    CodePage m_codePage;
    QListWidget* m_list;
    QPushButton* m_edit;
    QPushButton* m_delete;
    // Its label is taken from the form on every Update.
    QPushButton* m_close;
};

class CNewScaleDlg final : public QDialog {
    Q_OBJECT
public:
    explicit CNewScaleDlg(NewScaleForm& form, QWidget* parent = nullptr);

    void accept() override;

private:
    void Update();

    NewScaleForm& m_form;
    // Indexed in the constructor's kind order: 0 and 1 are the kinds with address rows, 2 and 3
    // the kinds with port combos.
    std::array<QRadioButton*, 4> m_kinds{};
    // The four octet boxes for m_kinds[0] and for m_kinds[1].
    std::array<std::array<QLineEdit*, 4>, 2> m_addresses{};
    // The port combos for m_kinds[2] and m_kinds[3].
    std::array<QComboBox*, 2> m_ports{};
};

}  // namespace varnel
