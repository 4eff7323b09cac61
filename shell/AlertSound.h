// The wave file of the "play a sound" alert, played without waiting; a file that cannot be
// played stays silent. Without Qt Multimedia the alert beeps instead.
#pragma once

#include <QString>

#include <memory>

namespace tickora {

class CAlertSound {
public:
    CAlertSound();
    ~CAlertSound();
    void Play(const QString& file);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace tickora
