// The timing of the chart's data tip: started at a point, it shows half a second after the
// pointer came to rest there (at once after a click) and goes as soon as the pointer moves.
// A 100 ms timer watches the pointer only between a start and the first move.
#pragma once

#include <QObject>
#include <QPoint>
#include <QString>

#include <functional>
#include <memory>

class QTimer;

namespace tickora {

// The window that shows the tip's lines near a screen point.
class ITipWindow {
public:
    virtual ~ITipWindow() = default;
    virtual void Show(int x, int y, const QString& text) = 0;
    virtual void Hide() = 0;
};

class CGraphDataTip : public QObject {
    Q_OBJECT
public:
    explicit CGraphDataTip(QObject* parent = nullptr);
    ~CGraphDataTip() override;

    // The tip window (the balloon tip by default); tests give their own.
    void SetWindow(std::unique_ptr<ITipWindow> window);
    // Where the pointer is and what time it is (milliseconds); tests drive both.
    void SetPointer(std::function<QPoint()> pointer) { m_pointer = std::move(pointer); }
    void SetClock(std::function<qint64()> msNow) { m_msNow = std::move(msNow); }

    // Starts watching the pointer for the text.
    void Start(const QString& text, bool bNow);
    // One timer tick (the timer calls it).
    void OnTimer();
    void Stop();

    bool IsShown() const { return m_bShown; }
    bool IsWatching() const;
    const QString& Text() const { return m_text; }

private:
    std::unique_ptr<ITipWindow> m_window;
    std::function<QPoint()> m_pointer;
    std::function<qint64()> m_msNow;
    QTimer* m_timer;
    QString m_text;
    QPoint m_pos;
    qint64 m_restStart = 0;
    bool m_bShown = false;
};

}  // namespace tickora
