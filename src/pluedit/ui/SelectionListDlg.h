// CSelectionListDlg, "Selection List": the list dialog on screen over a SelectionListForm, whose
// subclass names the columns and supplies the rows and the add, edit, delete and pick operations.
// A report list (1009) with full-row selection and columns in percent of its width (widened where a
// title or an entry needs more in the window's font, see ListColumns.h), "Add" (122),
// "Edit" (1006), "Delete" (1003), OK (1, reading "Close" or "Select" by the mode) and Cancel (2).
// The form sets the dialog up when it first shows, as the list then has its width.
#pragma once

#include "platform/CodePage.h"
#include "pluedit/SelectionListForm.h"

#include <QDialog>

class QPushButton;
class QTreeWidget;
class QVBoxLayout;

namespace varnel {

class CSelectionListDlg : public QDialog, private ISelectionListSurface {
    Q_OBJECT
public:
    CSelectionListDlg(SelectionListForm& form, CodePage codePage, QWidget* parent = nullptr);

    // OK and Enter; Enter in the list edits its row instead (outside pick mode).
    void accept() override;

protected:
    // Dialogs on a template of their own put more controls above the list (tabs, a sort choice) and
    // more buttons below Delete, named by their ids.
    void AddAboveList(QWidget* widget);
    QPushButton* AddButton(int id, const QString& text);

    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void End(ListDlgEnd end);
    QPushButton* Button(ListButton button) const { return Button(static_cast<int>(button)); }
    QPushButton* Button(int id) const;
    // Fits the columns to their texts, at once or once the rows in hand have changed.
    void FitColumnsLater();
    void FitColumns();

    // ISelectionListSurface.
    void InsertRow(int index, const std::vector<std::string>& texts) override;
    void SetRowTexts(int index, const std::vector<std::string>& texts) override;
    void DeleteRow(int index) override;
    void DeleteAllRows() override;
    int GetRowCount() const override;
    void SetRowSelected(int index, bool selected) override;
    int GetSelectedRow() const override;
    bool ListHasFocus() const override;
    int GetListWidth() const override;
    void SetColumns(const std::vector<std::string>& titles, const std::vector<int>& widths) override;
    void SetTitle(std::string_view title) override;
    void SetButtonText(ListButton button, std::string_view text) override;
    void ShowButton(ListButton button, bool show) override;
    void EnableButton(int id, bool enable) override;

    SelectionListForm& m_form;
    CodePage m_codePage;
    QTreeWidget* m_list;
    QVBoxLayout* m_listColumn;
    QVBoxLayout* m_buttons;
    int m_nextButton = 0;  // where the next added button goes
    std::vector<int> m_columnWidths;  // as the form gave them
    bool m_initialised = false;
    bool m_fitQueued = false;
};

}  // namespace varnel
