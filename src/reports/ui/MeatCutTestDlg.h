// "Meat Cut Test" on screen over MeatCutTestForm: "date" (the day), "store" (the family-9 scales),
// "buyList" and "sellList" (full-row lists, their columns shared out by the fields' widths),
// "print" (closes the dialog for printing), "export" and "close".
#pragma once

#include "reports/MeatCutTestForm.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class QPushButton;
class QTableWidget;

namespace varnel {

class CMeatCutTestDlg final : public QDialog {
    Q_OBJECT
public:
    explicit CMeatCutTestDlg(MeatCutTestForm& form, QWidget* parent = nullptr);

    // Whether "&Print" closed the dialog.
    bool PrintChosen() const { return m_print; }

protected:
    // The columns are shared out again whenever a list's width changes.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowBuyRows();
    void ShowSellRows();
    void ShareColumns();

    MeatCutTestForm& m_form;
    QDateEdit* m_date;
    QComboBox* m_store;
    QTableWidget* m_buyList;
    QTableWidget* m_sellList;
    QPushButton* m_printButton;
    QPushButton* m_exportButton;
    bool m_print = false;
};

}  // namespace varnel
