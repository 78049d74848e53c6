/*
 * Converts a bitmap to a QImage once when it is set, then on each paint fills the window colour
 * and stretches that image over the whole widget; a null image leaves only the fill.
 */
#include "keyboards/ui/DibPreview.h"

#include "platform/ui/RgbImageQt.h"

#include <QPainter>

namespace varnel {

CDibPreview::CDibPreview(QWidget* parent) : QWidget(parent)
{
    setObjectName("preview");
    setMinimumSize(135 * 2, 101 * 2);
}

void CDibPreview::SetBitmap(const CDib& dib)
{
    m_image = ToQImage(dib.ToRgbImage());
    update();
}

void CDibPreview::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    if (!m_image.isNull()) painter.drawImage(rect(), m_image);
}

}  // namespace varnel
