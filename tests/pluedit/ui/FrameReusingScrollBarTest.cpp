// The scroll bar that shows its last frame again: after each change it must look exactly like a plain
// scroll bar in the same state, so a frame is never shown stale.
#include "pluedit/ui/FrameReusingScrollBar.h"

#include "support/ui/GuiTest.h"

#include <QImage>
#include <QPalette>

#include <functional>

namespace varnel {
namespace {

class FrameReusingScrollBarTest : public test::GuiTest {};

// Each bar drawn on its own, over the same background.
QImage Drawn(QScrollBar& bar)
{
    return bar.grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

TEST_F(FrameReusingScrollBarTest, EachChangeLooksAsOnAPlainBar)
{
    struct Change {
        const char* what;
        std::function<void(QScrollBar&)> apply;
    };
    const Change changes[] = {
        {"first frame", [](QScrollBar&) {}},
        {"same state again", [](QScrollBar&) {}},
        {"slider a page on", [](QScrollBar& bar) { bar.setValue(bar.value() + bar.pageStep()); }},
        {"slider by less than a pixel", [](QScrollBar& bar) { bar.setValue(bar.value() + 1); }},
        {"slider at the end", [](QScrollBar& bar) { bar.setValue(bar.maximum()); }},
        {"slider at the start", [](QScrollBar& bar) { bar.setValue(bar.minimum()); }},
        {"longer range", [](QScrollBar& bar) { bar.setRange(0, 40); }},
        {"taller", [](QScrollBar& bar) { bar.resize(bar.width(), 300); }},
        {"disabled", [](QScrollBar& bar) { bar.setEnabled(false); }},
        {"enabled again", [](QScrollBar& bar) { bar.setEnabled(true); }},
        {"other colours",
         [](QScrollBar& bar) {
             QPalette palette = bar.palette();
             palette.setColor(QPalette::Button, Qt::darkRed);
             palette.setColor(QPalette::Window, Qt::darkGreen);
             bar.setPalette(palette);
         }},
    };
    FrameReusingScrollBar reusing(Qt::Vertical);
    QScrollBar plain(Qt::Vertical);
    for (QScrollBar* bar : {static_cast<QScrollBar*>(&reusing), &plain}) {
        bar->setRange(0, 65535);
        bar->setPageStep(20);
        bar->resize(bar->sizeHint().width(), 400);
    }
    for (const Change& change : changes) {
        change.apply(reusing);
        change.apply(plain);
        EXPECT_TRUE(Drawn(reusing) == Drawn(plain)) << change.what;
    }
}

}  // namespace
}  // namespace varnel
