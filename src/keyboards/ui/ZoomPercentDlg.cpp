/*
 * Offers the layout editor's fixed zoom steps in an editable combo box. It starts with the current
 * zoom typed in and hands back whatever text the box holds, without parsing it.
 */
#include "keyboards/ui/ZoomPercentDlg.h"

#include "keyboards/edit/KbdViewForm.h"
#include "platform/ui/DialogParts.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QVBoxLayout>

namespace varnel {

CZoomPercentDlg::CZoomPercentDlg(int zoom, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("zoomPercentDialog"));
    setWindowTitle(QStringLiteral("Set Zoom Percentage"));
    m_zoom = new QComboBox(this);
    m_zoom->setObjectName(QStringLiteral("1000"));
    m_zoom->setEditable(true);
    for (const int step : KbdViewForm::kZoomSteps) m_zoom->addItem(QStringLiteral("%1%").arg(step));
    // This is set as edit text rather than chosen as an item, so 100 shows as "100" with no
    // percent sign.
    m_zoom->setEditText(QString::number(zoom));
    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Zoom %"), m_zoom);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(MakeOkCancel(*this));
}

// Returns the raw text, such as "85%", "85" or anything else the user typed.
QString CZoomPercentDlg::GetText() const { return m_zoom->currentText(); }

}  // namespace varnel
