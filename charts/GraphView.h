// The chart pane: one chart at a time (a symbol's intraday prices, its end-of-day high, low
// and close with volume, or the asset allocation of the current view), built entirely from
// the document's update hints. It handles the chart's range, moving-average, limit-line,
// select-day, properties, export and print commands while it is the active pane, and shows
// a data tip for the point under the resting pointer.
#pragma once

#include "charts/GraphContext.h"
#include "charts/GraphDataTip.h"
#include "charts/GraphObject.h"
#include "model/DocumentPorts.h"
#include "platform/CmdTarget.h"

#include <QWidget>

#include <cstdint>
#include <string>
#include <vector>

class QPainter;
class QPrinter;

namespace tickora {

class CGraphView : public QWidget, public IDocumentView, public ICmdTarget, public IGraphEvents {
    Q_OBJECT
public:
    // Registers with the document.
    explicit CGraphView(const CGraphContext& context, QWidget* parent = nullptr);
    ~CGraphView() override;

    void OnInitialUpdate();
    // Stops talking to the document (the pane is closing; the view may go later).
    void DetachDocument();
    void OnUpdate(IDocumentView* pSender, std::uint32_t lHint, const HintPayload& payload) override;

    // ---- state read by the frame's graph commands and by tests ----
    CGraphObject& Graph() { return m_graph; }
    CStockInfo* ShownSymbol() const { return m_pShown; }
    int ChartTypeBuilt() const { return m_nChartTypeBuilt; }
    int XShift() const { return m_nXShift; }
    Time64 TimeOrigin() const { return m_tOrigin; }
    Time64 SelectedDay() const { return m_tSelectedDay; }
    const std::vector<std::uint32_t>& PointMap() const { return m_pointMap; }
    CGraphDataTip& DataTip() { return m_tip; }
    const std::string& DataTipText() const { return m_strTip; }

    // ---- chart arithmetic on the chart's properties ----
    void ClearGraphData();
    void SetGraphRange(int nDays);
    void ScaleDateAxis(Time64 tStart, Time64 tEnd);
    // false when no point has a usable value (the chart then shows no data).
    bool AutoScaleValueAxis();
    int ShiftXPositions(int nDays);

    // ---- printing: header, footer and the chart 8 by 6 inches, one inch from the top ----
    void PrintPage(QPainter& painter, int nPage);

    // ---- ICmdTarget ----
    bool OnCommand(unsigned id) override;
    bool OnUpdateCommand(CCmdUI& ui) override;

    // ---- IGraphEvents ----
    void OnGraphMouseMove() override;
    void OnGraphButton() override;
    void OnGraphClick() override;

    // The chart's context menu at a screen point.
    void ShowGraphMenu(const QPoint& globalPos);
    void ShowSymbolDetails(const std::string& symbol);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void BuildIntraday(CStockInfo* pSymbol, bool bSelectDay);
    void BuildEndOfDay(CStockInfo* pSymbol);
    void BuildAllocation();
    void Finish(bool bData);
    void ShowNoChart();
    bool SelectIntradayDay(Time64* pDay);
    void OnRange(int nDays);
    void OnRangeCustom();
    void OnFileExport();
    void OnFilePrint(bool bPreview);
    bool IsIntradayKind() const;
    bool IsEndOfDayKind() const;
    bool IsPieKind() const;
    void StartDataTip(bool bNow);
    Time64 Now() const;
    void SetStatus(const std::string& text) const;
    CSettings& Settings() const { return *m_ctx.pSettings; }

    CGraphContext m_ctx;
    CGraphObject m_graph;
    CStockInfo* m_pShown = nullptr;
    int m_nLastHitStatus = 0;
    std::vector<std::uint32_t> m_pointMap;
    int m_nDateSpan = 0;
    int m_nFirstRecord = 0;  // the end-of-day record that point 0 shows
    int m_nXShift = 0;
    Time64 m_tSelectedDay = 0;
    Time64 m_tOrigin = 0;
    int m_nSecondsPerUnit = 86400;
    Time64 m_tLastSliceClick = 0;
    int m_nChartTypeBuilt = 0;
    CGraphDataTip m_tip;
    std::string m_strTip;
};

}  // namespace tickora
