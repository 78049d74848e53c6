// The dialog around a preset key grid (CKeyGridDlg): the scale's name after "Scale" (1038), the grid,
// "&Edit" (1006) and "&Delete" (1003) on the focus key, "Copy Kbd." (1181) where the editor offers it,
// OK and Cancel. The editors put their own controls above the grid and further buttons below Delete.
#pragma once

#include "keyboards/edit/KeyGridForm.h"
#include "keyboards/edit/PresetEditorSite.h"
#include "keyboards/ui/KeyGridWidget.h"
#include "platform/CodePage.h"

#include <QDialog>

#include <functional>

class QPushButton;
class QVBoxLayout;

namespace varnel {

class CKeyGridDlg : public QDialog {
    Q_OBJECT
public:
    KeyGridWidget& Grid() const { return *m_grid; }

protected:
    // `copyKeyboard` runs "Copy Kbd." (true when the keys changed); the button shows only where the
    // site offers it.
    CKeyGridDlg(KeyGridForm& form, const PresetEditorSite& site, CodePage codePage, const QString& title,
                std::function<bool()> copyKeyboard, QWidget* parent);

    void AddAboveGrid(QWidget* widget);
    CodePage GetCodePage() const { return m_codePage; }

    void showEvent(QShowEvent* event) override;

private:
    KeyGridForm& m_form;
    CodePage m_codePage;
    KeyGridWidget* m_grid;
    QVBoxLayout* m_gridColumn;
};

}  // namespace varnel
