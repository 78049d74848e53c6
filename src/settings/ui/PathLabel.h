// A label that shows a file's path in the room its window gives it: the path whole where it fits, else
// its folders shortened in the middle so that the file's name stays whole ("/home/ann/.../Varnel/Deli.pld"),
// where a plain label cuts the end, the name, away. The whole path is its tool tip.
#pragma once

#include <QLabel>
#include <QString>

namespace varnel {

class PathLabel final : public QLabel {
public:
    explicit PathLabel(QWidget* parent = nullptr);

    void SetPath(const QString& path);

    // As wide as the whole path wishes, but content with room for a short one.
    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void ShowInRoom();

    QString m_path;
};

}  // namespace varnel
