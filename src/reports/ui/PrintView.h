// CPrintView, the report window's view: one page of the report at its printed size, at the screen's
// nominal resolution, in a scrolling area, paged again for each page Print Setup chooses; the report
// window's commands (menu 155 and the dialog bar) run through it. Its dialog bar, 154 (From and To with
// their "Select..." buttons and number fields 1113 and 1114, the page buttons, print, close, the
// description modes and export) or 218 (the page buttons, print, close and export), shows the
// commands' states after each of them.
#pragma once

#include "reports/PrintViewForm.h"
#include "reports/ui/QtReportCanvas.h"

#include <QScrollArea>

#include <cstdint>
#include <map>
#include <memory>

class QAbstractButton;
class QLineEdit;

namespace varnel {

class CPrintView final : public QScrollArea {
    Q_OBJECT
public:
    CPrintView(std::unique_ptr<CReportBase> report, ReportPageSize page, const IClock& clock, ReportLook look,
               QWidget* parent = nullptr);
    ~CPrintView() override;

    PrintViewForm& Form() { return m_form; }
    const PrintViewForm& Form() const { return m_form; }
    const ReportLook& Look() const { return m_look; }
    // The dialog bar for bar resource 154 or 218; made once, owned by whoever places it.
    QWidget* MakeDialogBar(int resource);

    ReportCommandState StateOf(std::uint32_t command) const { return m_form.StateOf(command); }
    // Runs a command of menu 155 or the dialog bar.
    void OnCommand(std::uint32_t command);

signals:
    // "&Close": the window around the view closes.
    void closeRequested();

private:
    // The page widget at the page's size on the screen.
    void SizePage();
    void OnRangeTyped();
    void UpdatePage();
    void UpdateBar();

    PrintViewForm m_form;
    ReportLook m_look;
    QWidget* m_page;
    std::map<std::uint32_t, QAbstractButton*> m_barButtons;
    QLineEdit* m_from = nullptr;
    QLineEdit* m_to = nullptr;
};

}  // namespace varnel
