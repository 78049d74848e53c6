// CFieldSetupDlg, "Field Setup": one check box per field the form shows ("field1000" ...), in
// columns, under the form's title, a fixed field's box ticked and off; "Clear All" ("clearAll")
// where the form offers it; OK keeps the boxes in the form.
#pragma once

#include "platform/CodePage.h"

#include <QDialog>

#include <utility>
#include <vector>

class QCheckBox;

namespace varnel {

class FieldSelectionForm;

class CFieldSetupDlg final : public QDialog {
    Q_OBJECT
public:
    CFieldSetupDlg(FieldSelectionForm& form, CodePage codePage, QWidget* parent = nullptr);

    void accept() override;

private:
    FieldSelectionForm& m_form;
    std::vector<std::pair<std::size_t, QCheckBox*>> m_boxes;  // the switch each box shows
};

}  // namespace varnel
