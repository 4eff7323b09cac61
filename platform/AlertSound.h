// The wave file of the "play a sound" alert, played without waiting. A file that cannot be
// played (missing, unreadable, not an uncompressed wave file, refused by the sound output)
// beeps instead, so an alert is never silent; without Qt Multimedia every sound alert beeps.
// The Price Alerts page's Test plays through the same object and hears why a file fails.
#pragma once

#include <QString>

#include <functional>
#include <memory>

namespace tickora {

class CAlertSound {
public:
    CAlertSound();
    ~CAlertSound();

    // Plays the file, or beeps when it cannot be played.
    void Play(const QString& file);

    // Plays the file for a test: problems found at once or by the sound output later come to
    // onProblem with a text for the user (the beep is not used then).
    void Test(const QString& file, std::function<void(const QString& problem)> onProblem);

    // What stands in the way of playing the file, found without playing it; empty when
    // nothing is known to.
    static QString CheckPlayable(const QString& file);

    // The beep used in place of a sound; tests count it.
    std::function<void()> beep;

private:
    void Start(const QString& file, std::function<void(const QString&)> onProblem);

    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace tickora
