#include "shell/AlertSound.h"

#include <QApplication>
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
};

CAlertSound::CAlertSound() : m_impl(std::make_unique<Impl>()) {}

CAlertSound::~CAlertSound() = default;

void CAlertSound::Play(const QString& file)
{
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return;
#ifdef TICKORA_HAVE_MULTIMEDIA
    // One effect, made on first use: a sound device is opened only by a user who asked for
    // sound alerts.
    if (!m_impl->effect)
        m_impl->effect = std::make_unique<QSoundEffect>();
    if (m_impl->source != file) {
        m_impl->source = file;
        m_impl->effect->setSource(QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()));
    }
    m_impl->effect->play();
#else
    QApplication::beep();
#endif
}

}  // namespace tickora
