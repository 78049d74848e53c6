// The PLU field selection dialog.
#include "settings/ui/FieldSetupDlg.h"

#include "platform/ui/CodePageText.h"
#include "platform/ui/DialogParts.h"
#include "settings/FieldSelectionForm.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace varnel {
namespace {

// The most rows a column ever takes; RowsPerColumn can only lower it.
constexpr int kRowsPerColumn = 26;

// The rows of a column: 26, or as many as the screen holds where a large font makes 26 too tall for it,
// room kept for the window's title, margins and buttons.
int RowsPerColumn(const QDialog& dialog, int boxHeight, int buttonHeight)
{
    const QStyle& style = *dialog.style();
    const int spacing = style.pixelMetric(QStyle::PM_LayoutVerticalSpacing);
    // The height used outside the rows: the title bar, the top and bottom margins, the button row
    // and the spacing above that row.
    const int around = style.pixelMetric(QStyle::PM_TitleBarHeight) + style.pixelMetric(QStyle::PM_LayoutTopMargin) +
                       style.pixelMetric(QStyle::PM_LayoutBottomMargin) + buttonHeight + spacing;
    const int room = dialog.screen()->availableGeometry().height() - around;
    // n rows need n box heights plus n-1 spacings, so one spacing is added to room before
    // dividing. With room 600, box 20 and spacing 6, 606/26 gives 23 rows. A screen too small for
    // one row still gets 1.
    return std::clamp((room + spacing) / (boxHeight + spacing), 1, kRowsPerColumn);
}

}  // namespace

CFieldSetupDlg::CFieldSetupDlg(FieldSelectionForm& form, CodePage codePage, QWidget* parent)
    : QDialog(parent), m_form(form)
{
    setObjectName("fieldSetupDialog");
    setWindowTitle(QString::fromStdString(form.GetTitle()));
    for (const std::size_t index : form.GetShown()) {
        QCheckBox* box = MakeCheckBox(*this, ToDisplayText(form.GetLabel(index), codePage),
                                      QString("field%1").arg(1000 + index).toLatin1().constData(), form.IsOn(index));
        box->setEnabled(!form.IsFixed(index));
        // The form index is kept with its box, so OK and Clear All reach the form's field and not
        // the box's place in the grid.
        m_boxes.emplace_back(index, box);
    }
    auto* buttons = new QHBoxLayout;
    if (form.OffersClearAll()) {
        QPushButton* clearAll = MakeButton(*this, "Clear All", "clearAll");
        connect(clearAll, &QPushButton::clicked, this, [this] {
            // Each box is set to IsFixed, so fixed fields stay ticked and all others are cleared.
            // The form itself changes only on OK.
            for (const auto& [index, box] : m_boxes) box->setChecked(m_form.IsFixed(index));
        });
        buttons->addWidget(clearAll);
    }
    buttons->addStretch();
    buttons->addWidget(MakeOkCancel(*this));
    auto* grid = new QGridLayout;
    const int rows =
        m_boxes.empty() ? kRowsPerColumn
                        : RowsPerColumn(*this, m_boxes.front().second->sizeHint().height(), buttons->sizeHint().height());
    for (int place = 0; place < static_cast<int>(m_boxes.size()); ++place) {
        // Boxes fill each column top to bottom before the next. With 26 rows, place 30 goes to row
        // 4 of column 1.
        grid->addWidget(m_boxes[static_cast<std::size_t>(place)].second, place % rows, place / rows);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
}

void CFieldSetupDlg::accept()
{
    // Every box is written back, disabled ones included; Cancel writes nothing to the form.
    for (const auto& [index, box] : m_boxes) m_form.Set(index, box->isChecked());
    QDialog::accept();
}

}  // namespace varnel
