// Work that only the user-interface thread may do (showing a window), asked for from any thread.
#pragma once

#include <QApplication>
#include <QThread>

namespace varnel {

// Runs `work` on the user-interface thread, the caller waiting, and returns what it gives.
template <class Work>
auto OnGuiThread(Work work)
{
    if (QThread::currentThread() == qApp->thread()) return work();
    decltype(work()) result{};
    QMetaObject::invokeMethod(
        qApp, [&] { result = work(); }, Qt::BlockingQueuedConnection);
    return result;
}

}  // namespace varnel
