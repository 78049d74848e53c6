// A preset key grid on screen (any KeyGridForm): its cells drawn black-edged and white, the focus cell
// in the highlight colours (grey while the grid lacks the keyboard focus), each label centred and
// word-wrapped in the dialog's font; the mouse and the keyboard (through a capture edit, object name
// "keyCapture") handed to the form. The widget covers the grid's rectangle; its font decides the
// rectangle's size in dialog units.
#pragma once

#include "keyboards/edit/KeyGridForm.h"
#include "platform/CodePage.h"
#include "pluedit/KeyInputSink.h"

#include <QColor>
#include <QWidget>

class QPainter;

namespace varnel {

class KeyGridWidget : public QWidget, private CKeyInputSink {
    Q_OBJECT
public:
    KeyGridWidget(KeyGridForm& form, CodePage codePage, QWidget* parent);
    // The capture edit goes first: losing the focus as it goes, it tells the grid.
    ~KeyGridWidget() override;

    // The centre of a cell, in the widget's pixels.
    QPoint CellCentre(std::size_t cell) const;
    // After something outside the grid changed its keys: redraw and take the keyboard focus back.
    void Refresh();
    // Keeps the grid at most `width` pixels wide, narrowing its cells where its font would make it
    // wider, so that a large font does not push the window past the screen.
    void KeepWithin(int width);

signals:
    // After the form took a key or a mouse action (the dialog may show more than the grid).
    void changed();

protected:
    // The cells; by default each cell's label in the dialog's font, black on white.
    virtual void PaintCells(QPainter& painter);
    // The grid's colours of the focus cell: the highlight while the grid has the keyboard focus, else
    // grey.
    QColor FocusFill() const;
    // A rectangle of the form's window pixels in the widget's.
    QRect ToWidget(const IntRect& rect) const;

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void OnSinkKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) override;
    void OnSinkChar(std::uint32_t /*ch*/, std::uint32_t /*repeat*/, std::uint32_t /*flags*/) override {}
    void OnSinkCtrlChar(std::uint32_t /*ch*/, std::uint32_t /*repeat*/, std::uint32_t /*flags*/) override {}
    void OnSinkSetFocus() override { update(); }
    void OnSinkKillFocus() override { update(); }

    // The grid laid out in the widget's font (within the width it is kept to), the widget sized to it.
    void LayOut();
    // Widget points as the form's window points, and back.
    QPoint ToForm(QPointF point) const;
    QString LabelText(std::size_t cell, int width) const;

    KeyGridForm& m_form;
    CodePage m_codePage;
    QWidget* m_capture;
    int m_widest = 0;  // no limit
};

}  // namespace varnel
