#include "controls/NotifyBitmapButton.h"

#include <QPointer>

namespace tickora {

CNotifyBitmapButton::CNotifyBitmapButton(QWidget* parent) : QToolButton(parent)
{
    setArrowType(Qt::DownArrow);
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(kImageSize, kImageSize);
    // QAbstractButton emits clicked only for a release inside the button, which is exactly
    // when the receiver is to hear of it.
    connect(this, &QToolButton::clicked, this, &CNotifyBitmapButton::OnClicked);
}

bool CNotifyBitmapButton::Create(const QRect& rect, QWidget* parent,
                                 std::function<void(unsigned)> notify, unsigned nId)
{
    if (!parent)
        return false;
    setParent(parent);
    move(rect.topLeft());
    SetNotify(std::move(notify), nId);
    show();
    return true;
}

void CNotifyBitmapButton::SetNotify(std::function<void(unsigned)> notify, unsigned nId)
{
    m_notify = std::move(notify);
    m_nId = nId;
}

void CNotifyBitmapButton::OnClicked()
{
    // The receiver may close the window that holds the button.
    const QPointer<CNotifyBitmapButton> self(this);
    if (m_notify)
        m_notify(m_nId);
    if (self)
        emit commandSent(m_nId);
}

}  // namespace tickora
