// "Select PLU" on screen.
#include "pluedit/ui/SelectPluDlg.h"

#include "pluedit/ui/PluListPanel.h"
#include "pluedit/ui/PluSearchControls.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace varnel {

// The panel is built over the form's panel, in the code page of the form's settings, before the
// body runs, so the search controls can be laid out around it.
CSelectPluDlg::CSelectPluDlg(SelectPluForm& form, QWidget* parent)
    : QDialog(parent), m_form(form),
      m_panel(new CPluListPanel(form.GetPanel(), form.GetSettings().chars.codePage, this))
{
    setObjectName("selectPluDialog");
    setWindowTitle("Select PLU");
    const PluSearchControls controls = MakePluSearchControls(*m_panel, this);
    auto* select = new QPushButton("Select", this);
    // Object names are the control ids: 1 for Select, 2 for Cancel.
    select->setObjectName("1");
    select->setDefault(true);
    auto* cancel = new QPushButton("&Cancel", this);
    cancel->setObjectName("2");
    // Select, Enter (Select is the default button) and a double click on the list all end in
    // accept(), so the form's OnOK runs for each.
    connect(select, &QPushButton::clicked, this, &CSelectPluDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_panel, &CPluListPanel::listDoubleClicked, this, &CSelectPluDlg::accept);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(select);
    buttons->addWidget(cancel);
    buttons->addStretch(1);
    LayOutPluListHost(*this, controls, buttons, *m_panel);
    // Tab order runs from the sort combo to Select, then to Cancel.
    setTabOrder(controls.sort, select);
    setTabOrder(select, cancel);

    // The order matters: the panel is created before the form's OnInitDialog, and Sync comes after
    // it so the list shows what the form set.
    m_panel->Create();
    // The caller's number in the PLU number edit makes the first PLU not below it current.
    m_form.OnInitDialog();
    m_panel->Sync();
    controls.sort->setCurrentIndex(0);
    controls.pluNo->setFocus(Qt::OtherFocusReason);
}

void CSelectPluDlg::accept()
{
    // The form reads its result while the dialog is still open, before it closes.
    m_form.OnOK();
    QDialog::accept();
}

namespace {

// "Select PLU" run on the number; what `result` reads of the form after OK, none after Cancel.
template <class Result>
std::function<std::optional<Result>(std::uint32_t)> MakePicker(
    CPluDefTb* plus, const CDeptCodeList& departments, const PluListSettings& settings, QWidget* parent,
    std::optional<Result> (*result)(const SelectPluForm&))
{
    // The lambda copies the table pointer, the settings, the parent and the result function, but
    // holds the department list by reference, so that list must outlive the picker. Each run
    // builds a fresh form and dialog on the number given.
    return [plus, &departments, settings, parent, result](std::uint32_t initialPlu) -> std::optional<Result> {
        SelectPluForm form(plus, departments, settings, initialPlu);
        CSelectPluDlg dialog(form, parent);
        // Cancel or closing the window gives none, and the form is not read.
        if (dialog.exec() != QDialog::Accepted) return std::nullopt;
        return result(form);
    };
}

}  // namespace

PluPicker MakePluPicker(CPluDefTb* plus, const CDeptCodeList& departments, const PluListSettings& settings,
                        QWidget* parent)
{
    return MakePicker<std::uint32_t>(plus, departments, settings, parent,
                                     [](const SelectPluForm& form) { return form.GetSelectedPluNumber(); });
}

TypedPluPicker MakeTypedPluPicker(CPluDefTb* plus, const CDeptCodeList& departments, const PluListSettings& settings,
                                  QWidget* parent)
{
    // The form's result is always wrapped here, so OK always yields a value, -1 included.
    return MakePicker<long>(plus, departments, settings, parent,
                            [](const SelectPluForm& form) { return std::optional<long>(form.GetResultPlu()); });
}

}  // namespace varnel
