// The keysheet of the layout editor drawn to scale, on screen and on paper alike: the sheet's outline
// (type 6's shape with its rounded corners and the cut beside the extra key; the black frame of the
// other types round the key area, its label box and the two pieces that join them), and each key that
// no joined key covers, as its printed face (on paper and in the keysheet display) or as its
// function (the upper and lower key displays). Twips of the sheet (y upwards from its top-left
// corner) become device pixels by one scale and one origin.
#pragma once

#include "keyboards/edit/KbdViewForm.h"
#include "platform/CodePage.h"

#include <QColor>
#include <QPoint>
#include <QPointF>
#include <QRectF>

#include <optional>

class QPainter;

namespace varnel {

struct KeysheetLook {
    CodePage codePage = CodePage::Western;
    int moneyDecimals = 2;
    // The general setup's "Bypass bug in print driver (Keysheet print)?": a sheet turned to fit the
    // page prints with its text running upwards instead of downwards.
    bool printTextUpwards = false;
};

struct SheetMapping {
    double pixelsPerTwip = 1;
    QPointF origin;  // the device point of the sheet's top-left corner

    QPointF ToDevice(int x, int y) const { return origin + QPointF(x * pixelsPerTwip, -y * pixelsPerTwip); }
    QRectF ToDevice(const IntRect& twips) const;
    QPoint ToTwips(QPointF device) const;
};

class KeysheetPainter {
public:
    // The focused key's colours on screen; none on paper, where every key shows its printed face.
    struct Highlight {
        QColor background;
        QColor text;
    };

    KeysheetPainter(const KbdViewForm& form, const KeysheetLook& look, const SheetMapping& mapping,
                    std::optional<Highlight> focus);

    // The sheet and every key whose drawing reaches into `dirty` (device pixels); the painter's clip
    // keeps the rest as it was.
    void Paint(QPainter& painter, const QRectF& dirty) const;

    // The device pixels a key's drawing may cover: its cell with the cells to its right and below,
    // which a join can take, and a pixel's margin for smoothing.
    QRectF KeyArea(std::size_t position) const;

private:
    void PaintOutline(QPainter& painter) const;
    void PaintType6Outline(QPainter& painter) const;
    void PaintFrame(QPainter& painter) const;
    void PaintKeysheetKey(QPainter& painter, std::size_t position) const;
    void PaintFunctionKey(QPainter& painter, std::size_t position) const;
    bool IsFocused(std::size_t position) const { return m_focus && position == m_form.GetFocus(); }

    const KbdViewForm& m_form;
    const KeysheetLook& m_look;
    SheetMapping m_map;
    std::optional<Highlight> m_focus;
};

}  // namespace varnel
