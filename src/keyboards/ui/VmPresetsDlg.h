// "Edit VM-8100b/QF Presets" (dialog 323) over VmPresetsForm: the page list (1215), the page's 40 slots
// drawn in the key setup's colours with each key's text in its font and its image, the scale's name
// (1038), "&Edit" (1006), "&Delete" (1003), "Delete &All" (1033), "Default Key" (1263), "Add Page"
// (1183), "Copy Page..." (1182), "Copy Kbd." (1181), "Save" (3), OK and Cancel. Cancel and closing
// the window ask first while the keyboard has unsaved changes.
#pragma once

#include "keyboards/edit/VmPresetsForm.h"
#include "keyboards/ui/KeyGridWidget.h"
#include "platform/CodePage.h"

#include <QDialog>

#include <functional>

class QListWidget;
class QPushButton;

namespace varnel {

class CVmPresetsDlg final : public QDialog {
    Q_OBJECT
public:
    CVmPresetsDlg(VmPresetsForm& form, CodePage codePage, QWidget* parent = nullptr);

    KeyGridWidget& Grid() const { return *m_grid; }

    void accept() override;
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The page list and the buttons again from the form, and the grid.
    void Refresh();
    QPushButton* AddButton(const char* text, const char* id, std::function<void(VmPresetsForm&)> action);

    VmPresetsForm& m_form;
    KeyGridWidget* m_grid;
    QListWidget* m_pages;
    QPushButton* m_addPage = nullptr;
    QPushButton* m_copyPage = nullptr;
};

}  // namespace varnel
