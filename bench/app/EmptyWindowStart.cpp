// An empty main window started with the program's libraries, to its first painted frame: the least a
// start of the program can take on this machine, which the start benchmark reports beside its own.
// Its end is the program's own (a paint of a panel named as the PLU list's, that frame flushed).
#include "app/ui/FirstFrameReport.h"

#include <QApplication>
#include <QMainWindow>
#include <QPainter>
#include <QWidget>

namespace {

// One line of text, where the program's list paints its rows.
class Panel final : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).drawText(rect(), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("PLU"));
    }
};

}  // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    const varnel::FirstFrameReport report([] { QCoreApplication::quit(); });
    QMainWindow window;
    auto* panel = new Panel;
    panel->setObjectName(QStringLiteral("pluListPanel"));
    window.setCentralWidget(panel);
    window.resize(800, 600);
    window.show();
    return QApplication::exec();
}
