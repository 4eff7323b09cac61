// Runs the event loop until a condition holds or a time limit passes; network tests use it
// instead of sleeps so they end as soon as the answer is in, and never hang.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

namespace tickora {

template <typename Condition>
bool WaitUntil(Condition condition, int timeoutMs = 5000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::usleep(200);
    }
    return true;
}

// Lets the event loop run for a while (to show that something does NOT happen).
inline void Pump(int ms)
{
    WaitUntil([] { return false; }, ms);
}

}  // namespace tickora
