/*
 * Checks a wave file's header, then starts it on one QSoundEffect that is kept and reused. Play
 * and Test share Start and differ in the callback they pass: Play's callback beeps, Test's goes to
 * the caller. A problem found by CheckPlayable reaches that callback before Start returns, while
 * one met during loading comes later through the effect's status signal. The callback is therefore
 * stored in Impl, where each new start replaces the one before.
 */
#include "platform/AlertSound.h"

#include "model/WaveHeader.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#ifdef TICKORA_HAVE_MULTIMEDIA
#include <QSoundEffect>
#endif

namespace tickora {

struct CAlertSound::Impl {
#ifdef TICKORA_HAVE_MULTIMEDIA
    std::unique_ptr<QSoundEffect> effect;
    QString source;
#endif
    // Who hears of a failure of the sound being loaded now.
    std::function<void(const QString&)> onProblem;
};

CAlertSound::CAlertSound() : m_impl(std::make_unique<Impl>())
{
    beep = [] { QApplication::beep(); };
}

CAlertSound::~CAlertSound() = default;

QString CAlertSound::CheckPlayable(const QString& file)
{
    // The checks run from cheap to costly, and the first that fails gives the text.
    if (file.isEmpty())
        return QStringLiteral("No sound file is chosen.");
    const QFileInfo info(file);
    if (!info.isFile())
        return QStringLiteral("The sound file '%1' does not exist.").arg(file);
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("The sound file '%1' cannot be read.").arg(file);
    // A shorter file gives fewer bytes, and the real count is passed on.
    const QByteArray head = f.read(static_cast<qint64>(kWaveHeaderBytes));
    const WaveProblem problem =
        CheckWaveHeader(std::string_view(head.constData(), static_cast<std::size_t>(head.size())));
    if (problem != WaveProblem::None)
        return QString::fromLatin1(WaveProblemText(problem).data(),
                                   static_cast<qsizetype>(WaveProblemText(problem).size()));
#ifndef TICKORA_HAVE_MULTIMEDIA
    // Never empty in this build, so Start reports it and stops there.
    return QStringLiteral("This build of the program has no sound output; sound alerts beep.");
#else
    return {};
#endif
}

void CAlertSound::Play(const QString& file)
{
    Start(file, [this](const QString&) {
        if (beep)
            beep();
    });
}

void CAlertSound::Test(const QString& file, std::function<void(const QString& problem)> onProblem)
{
    Start(file, std::move(onProblem));
}

void CAlertSound::Start(const QString& file, std::function<void(const QString&)> onProblem)
{
    const QString problem = CheckPlayable(file);
    if (!problem.isEmpty()) {
        if (onProblem)
            onProblem(problem);
        return;
    }
#ifdef TICKORA_HAVE_MULTIMEDIA
    // Set before setSource, since the status handler reads it when loading fails.
    m_impl->onProblem = std::move(onProblem);
    // One effect, made on first use: a sound device is opened only by a user who asked for
    // sound alerts.
    if (!m_impl->effect) {
        m_impl->effect = std::make_unique<QSoundEffect>();
        QObject::connect(m_impl->effect.get(), &QSoundEffect::statusChanged, m_impl->effect.get(),
                         [impl = m_impl.get()] {
                             if (impl->effect->status() == QSoundEffect::Error && impl->onProblem)
                                 impl->onProblem(
                                     QStringLiteral("The sound output could not play the file."));
                         });
    }
    // Setting the source only when the path differs lets a repeated alert reuse the loaded sound.
    if (m_impl->source != file) {
        m_impl->source = file;
        m_impl->effect->setSource(QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()));
    } else if (m_impl->effect->status() == QSoundEffect::Error) {
        // Loaded before and refused: the status will not change again.
        if (m_impl->onProblem)
            m_impl->onProblem(QStringLiteral("The sound output could not play the file."));
        return;
    }
    m_impl->effect->play();
#endif
}

}  // namespace tickora
