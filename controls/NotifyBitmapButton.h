// A small image button that tells a chosen receiver of its click, with its own command id,
// instead of only its parent. The date edit's drop button is one. The images follow the
// style: an arrow by default, or an icon whose normal, pressed and disabled forms QIcon gives.
#pragma once

#include <QToolButton>

#include <functional>

namespace tickora {

class CNotifyBitmapButton : public QToolButton {
    Q_OBJECT
public:
    // The size of the button's images, in device-independent pixels.
    static constexpr int kImageSize = 22;

    explicit CNotifyBitmapButton(QWidget* parent = nullptr);

    // Places the button at rect's top-left in parent, sized to its images, and sends each
    // click to notify with nId. False when there is no parent.
    bool Create(const QRect& rect, QWidget* parent, std::function<void(unsigned)> notify,
                unsigned nId);
    void SetNotify(std::function<void(unsigned)> notify, unsigned nId);
    unsigned GetCommandId() const { return m_nId; }

signals:
    // A press released inside the button (after the receiver was told).
    void commandSent(unsigned nId);

private:
    void OnClicked();

    std::function<void(unsigned)> m_notify;
    unsigned m_nId = 0;
};

}  // namespace tickora
