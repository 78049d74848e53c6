// A bitmap drawn stretched over the whole widget (the view's stretch of CDib::Draw): the image
// dialog's preview. An empty bitmap leaves the widget blank.
#pragma once

#include "keyboards/Dib.h"

#include <QImage>
#include <QWidget>

namespace varnel {

class CDibPreview final : public QWidget {
    Q_OBJECT
public:
    explicit CDibPreview(QWidget* parent = nullptr);

    void SetBitmap(const CDib& dib);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_image;
};

}  // namespace varnel
