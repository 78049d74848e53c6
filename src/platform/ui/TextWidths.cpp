// Widths from the font in use.
#include "platform/ui/TextWidths.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>

namespace varnel {

namespace {

// The edit's width for `textWidth` pixels of text, with its frame and margins.
int LineEditWidthForText(const QLineEdit& edit, int textWidth)
{
    const QFontMetrics metrics = edit.fontMetrics();
    const QMargins margins = edit.textMargins();
    // One character more leaves room for the edit's inner margins and the cursor.
    const int text = textWidth + metrics.averageCharWidth() + margins.left() + margins.right();
    QStyleOptionFrame option;
    option.initFrom(&edit);
    option.lineWidth = edit.hasFrame() ? edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &edit) : 0;
    return edit.style()->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(text, edit.sizeHint().height()), &edit).width();
}

}  // namespace

int LineEditWidth(const QLineEdit& edit, int characters)
{
    const QFontMetrics metrics = edit.fontMetrics();
    return LineEditWidthForText(
        edit, std::max(metrics.averageCharWidth() * characters, metrics.horizontalAdvance(edit.text())));
}

int LabelTextWidth(const QFontMetrics& metrics, const QString& text)
{
    // No mnemonic flag: a label without a buddy shows an '&' as it stands.
    return metrics.size(0, text).width();
}

int ButtonWidthForText(const QPushButton& button)
{
    QStyleOptionButton option;
    option.initFrom(&button);
    const QStyle& style = *button.style();
    return button.fontMetrics().size(Qt::TextShowMnemonic, button.text()).width() +
           style.pixelMetric(QStyle::PM_ButtonMargin, &option, &button) +
           2 * style.pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &button);
}

void FitToDigits(QLineEdit& edit, int digits)
{
    edit.setFixedWidth(LineEditWidthForText(edit, edit.fontMetrics().horizontalAdvance(QLatin1Char('0')) * digits));
}

void KeepListWideForItems(QListWidget& list, int characters)
{
    const int items = std::max(list.sizeHintForColumn(0), list.fontMetrics().averageCharWidth() * characters);
    list.setMinimumWidth(items + 2 * list.frameWidth() + list.verticalScrollBar()->sizeHint().width());
}

}  // namespace varnel
