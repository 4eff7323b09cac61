// The chart window: a child widget driven only through its named properties. Setting
// DrawMode acts: 1 shows the caption alone, 3 draws the data, 5 prints on the device that
// PrintInfo names, 6 writes the chart as a Windows bitmap to ImageFile. Mouse moves,
// changes of the hit status and clicks are reported to the receiver given to
// EnableEnhancedEvents, which reads the Hit* properties.
#pragma once

#include "charts/GraphRenderer.h"
#include "charts/GraphStore.h"

#include <QWidget>

namespace tickora {

// The parent's side of the chart's events (the window messages of a chart window).
class IGraphEvents {
public:
    virtual ~IGraphEvents() = default;
    virtual void OnGraphMouseMove() = 0;  // HitDataX, HitDataY
    virtual void OnGraphButton() = 0;     // HitStatus changed
    virtual void OnGraphClick() = 0;      // HitPoint, HotButton
};

class CGraphWnd : public QWidget {
    Q_OBJECT
public:
    explicit CGraphWnd(QWidget* parent = nullptr);
    ~CGraphWnd() override;

    int GetInt(GraphInt p, int i, int j) const { return m_store.GetInt(p, i, j); }
    void SetInt(GraphInt p, int i, int j, int v);
    double GetDouble(GraphDouble p, int i, int j) const { return m_store.GetDouble(p, i, j); }
    void SetDouble(GraphDouble p, int i, int j, double v)
    {
        m_store.SetDouble(p, i, j, v);
        m_bLayoutValid = false;
    }
    std::string GetString(GraphString p, int i, int j) const { return m_store.GetString(p, i, j); }
    void SetString(GraphString p, int i, int j, std::string v)
    {
        m_store.SetString(p, i, j, std::move(v));
        m_bLayoutValid = false;
    }
    const CGraphStore& Store() const { return m_store; }

    void EnableEnhancedEvents(IGraphEvents* pReceiver) { m_events = pReceiver; }

    // The same drawing the window shows, into any painter.
    void Render(QPainter& painter, const QRectF& area) const;
    // The layout in the window (kept until a property or the size changes: hit tests ask
    // for it at every mouse move).
    const GraphLayout& Layout() const;

    // A printer (or any paint device's painter) that DrawMode 5 can reach through PrintInfo
    // [12] (low 16 bits) and [13] (high 16 bits) of the id. Unregister when done.
    static int RegisterPrintTarget(QPainter* painter);
    static void UnregisterPrintTarget(int id);

    // Whether the last DrawMode 6 wrote its file.
    bool LastImageWritten() const { return m_bImageWritten; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void UpdateHits(const QPointF& pos);
    void SetHitStatus(int status);
    void Print();
    void WriteImage();

    CGraphStore m_store;
    IGraphEvents* m_events = nullptr;
    bool m_bImageWritten = false;
    mutable GraphLayout m_layout;
    mutable bool m_bLayoutValid = false;
};

}  // namespace tickora
