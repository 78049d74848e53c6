// FirstFrameReport: the end of a start measured as a user meets it. Once a frame has been painted with
// the PLU list in it (the list panel's paint, and the rest of that frame drawn and flushed), it prints
// the monotonic clock's seconds on the standard output and calls its end. The start benchmark reads
// the clock against the moment it started the program.
#pragma once

#include <QObject>

#include <functional>

namespace varnel {

class FirstFrameReport final : public QObject {
public:
    // Watches the whole application's paints from now on.
    explicit FirstFrameReport(std::function<void()> end);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> m_end;
    bool m_seen = false;
};

}  // namespace varnel
