// Ends the program cleanly on SIGTERM, SIGINT or SIGHUP: the signal only writes a byte to a
// pipe, and the GUI thread then closes the main window as the user's Exit would (placement,
// settings and document saved).
#pragma once

#include <QObject>

#include <functional>

class QSocketNotifier;

namespace tickora {

class CQuitSignals : public QObject {
    Q_OBJECT
public:
    explicit CQuitSignals(std::function<void()> onQuit, QObject* parent = nullptr);
    ~CQuitSignals() override;

private:
    std::function<void()> m_onQuit;
    QSocketNotifier* m_notifier = nullptr;
};

}  // namespace tickora
