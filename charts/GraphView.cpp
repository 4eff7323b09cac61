/*
 * Turns a document's price histories or holdings into property values of a chart control, and
 * answers the chart's mouse events and commands. Update hints reach OnUpdate, which picks a
 * builder; the builder clears the old data, writes points and type, and ends in Finish, which sets
 * styling, date range and value axis before DrawMode draws. The origin, shift, unit and first
 * record kept from the build later lead from a mouse position back to its history record. A chart
 * hidden for its range keeps its points and built type, so another range can bring it back.
 */
#include "charts/GraphView.h"

#include "charts/GraphDialogs.h"
#include "charts/GraphPrint.h"
#include "model/ChartMath.h"
#include "model/ChartText.h"
#include "model/FieldIds.h"
#include "model/FileName.h"
#include "model/Hints.h"
#include "model/QuotewellDoc.h"
#include "model/Settings.h"
#include "model/Strings.h"
#include "platform/Codec.h"
#include "res/CommandIds.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QMenu>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>

namespace tickora {

namespace {

constexpr const char* kNoData = "No Data Available";
constexpr const char* kHistoryNotEnabled = "History Not Enabled";
constexpr const char* kExported = "Data exported to '%s'";
constexpr const char* kExportFailed = "Unable to export the graph to '%s'";
constexpr const char* kNoDataForRange = "No data is available for selected range of dates";
constexpr const char* kSelectDateTitle = "Select date to graph";
constexpr const char* kDoubleClickHint = "Double click for symbol details";
constexpr const char* kSeparators = "\t ";

// Restores the wait cursor when a build ends, however it ends.
class WaitCursor {
public:
    WaitCursor()
    {
        // The override cursor needs a QApplication. Without one nothing is set, and m_bSet keeps
        // the destructor from popping a cursor that was never pushed.
        if (qobject_cast<QApplication*>(QCoreApplication::instance()))
            QApplication::setOverrideCursor(Qt::WaitCursor), m_bSet = true;
    }
    ~WaitCursor()
    {
        if (m_bSet)
            QApplication::restoreOverrideCursor();
    }

private:
    bool m_bSet = false;
};

// Marks the symbol busy for the update queue while a chart is built from it.
class PendingGuard {
public:
    // Remembers whether the flag was already set, so a build that runs while someone else holds
    // the symbol busy does not release it for them. The symbol must outlive the guard.
    explicit PendingGuard(CStockInfo* s) : m_s(s), m_bWasSet(s->m_bRequestPending)
    {
        s->m_bRequestPending = true;
    }
    ~PendingGuard()
    {
        if (!m_bWasSet)
            m_s->m_bRequestPending = false;
    }

private:
    CStockInfo* m_s;
    bool m_bWasSet;
};

}  // namespace

CGraphView::CGraphView(const CGraphContext& context, QWidget* parent)
    : QWidget(parent), m_ctx(context), m_tip(this)
{
    // The chart control is a child filling this widget, and resizeEvent keeps it at full size.
    // Registering with the document comes last, when the chart and the tip window exist.
    m_graph.Create(0, this, rect(), 1);
    m_tip.SetWindow(std::make_unique<CBubbleTipWindow>(this));
    if (m_ctx.pDoc)
        m_ctx.pDoc->AddView(this);
}

CGraphView::~CGraphView()
{
    m_tip.Stop();
    if (m_ctx.pDoc)
        m_ctx.pDoc->RemoveView(this);
}

// Cuts the tie when the document goes before the view. With pDoc null the destructor does not
// unregister a second time, and m_pShown is dropped because it points at a symbol of that
// document.
void CGraphView::DetachDocument()
{
    m_tip.Stop();
    if (m_ctx.pDoc)
        m_ctx.pDoc->RemoveView(this);
    m_ctx.pDoc = nullptr;
    m_pShown = nullptr;
}

// Without a clock in the context the time is 0.
Time64 CGraphView::Now() const
{
    return m_ctx.now ? m_ctx.now() : 0;
}

void CGraphView::SetStatus(const std::string& text) const
{
    if (m_ctx.setStatusText)
        m_ctx.setStatusText(text);
}

void CGraphView::resizeEvent(QResizeEvent*)
{
    if (CGraphWnd* h = m_graph.GetHandle())
        h->setGeometry(0, 0, width(), height());
}

void CGraphView::contextMenuEvent(QContextMenuEvent* event)
{
    event->accept();  // the menu opens from the chart's own events
}

void CGraphView::OnInitialUpdate()
{
    // Hint 0 makes OnUpdate return at once, so no chart is built here. The settings below prepare
    // the control for the first real hint.
    OnUpdate(nullptr, 0, {});
    m_graph.FontStyle[0].SetValue(0);
    m_graph.FontSize[0].SetValue(100);
    m_graph.FontStyle[1].SetValue(2);
    m_graph.LeftTitleStyle.SetValue(1);
    m_graph.Background[0].SetValue(15);
    m_graph.RunTime.SetValue(1);
    m_graph.Toolbar.SetValue(0);
    m_graph.Hot.SetValue(1);
    m_graph.SDKMouse.SetValue(1);
    m_graph.RandomData.SetValue(0);
    // With automatic export off there is no history to wait for, so the caption names that instead
    // of missing data.
    m_graph.GraphCaption.SetValue(Settings().m_bAutoExport ? kNoData : kHistoryNotEnabled);
    m_graph.GridLineStyle.SetValue(2);
    m_graph.Foreground[7].SetValue(13);
    // Writing DrawMode draws with the values set so far, so it comes last. Mode 1 shows only the
    // caption.
    m_graph.DrawMode.SetValue(1);
}

bool CGraphView::IsIntradayKind() const
{
    // The cast lets a const method reach the property object; the value is only read.
    const int t = const_cast<CGraphObject&>(m_graph).GraphType.GetValue();
    return t == 6 || t == 13;
}

bool CGraphView::IsEndOfDayKind() const
{
    const int t = const_cast<CGraphObject&>(m_graph).GraphType.GetValue();
    return t == 11 || t == 18;
}

bool CGraphView::IsPieKind() const
{
    const int t = const_cast<CGraphObject&>(m_graph).GraphType.GetValue();
    return t == 1 || t == 2;
}

// Dispatches a hint to a builder. Hint 0 or a detached document does nothing. The deleted, all and
// history hints are compared as whole values before the graph hints are tested as bits, and a hint
// whose symbol has no history file for the asked kind leaves the chart as it is.
void CGraphView::OnUpdate(IDocumentView*, std::uint32_t lHint, const HintPayload& payload)
{
    CStockInfo* s = HintSymbol(payload);
    if (lHint == 0 || !m_ctx.pDoc)
        return;
    WaitCursor wait;
    auto rebuild = [&](CStockInfo* sym) {
        // A chart hidden for its range rebuilds as the kind it was built as.
        const bool bIntraday =
            IsIntradayKind() || (m_graph.GraphType.GetValue() == 0 && m_nChartTypeBuilt == 6);
        const bool bEod =
            IsEndOfDayKind() || (m_graph.GraphType.GetValue() == 0 && m_nChartTypeBuilt == 11);
        // Going back through OnUpdate applies the history file test again before anything is
        // cleared. A pie is neither kind, so a symbol hint handled here leaves it alone.
        if (bIntraday)
            OnUpdate(nullptr, HINT_GRAPH_INTRADAY, sym);
        else if (bEod)
            OnUpdate(nullptr, HINT_GRAPH_ENDOFDAY, sym);
    };
    // A deletion without a symbol clears the chart too. m_pShown has to be dropped at once, since
    // tips, clicks and commands read through it.
    if (lHint == HINT_SYMBOL_DELETED && (!s || s == m_pShown)) {
        ClearGraphData();
        m_pShown = nullptr;
        m_tip.Stop();
        Finish(false);
    } else if (lHint == HINT_SYMBOL_ALL && s && s == m_pShown) {
        rebuild(s);
    } else if (lHint == HINT_HISTORY_CHANGED && s) {
        rebuild(s);
    } else if ((lHint & HINT_GRAPH_INTRADAY) && s && !s->m_strIntradayFile.empty()) {
        BuildIntraday(s, (lHint & HINT_GRAPH_SELECTDAY) != 0);
    } else if ((lHint & HINT_GRAPH_ENDOFDAY) && s && !s->m_strEodFile.empty()) {
        BuildEndOfDay(s);
    } else if ((lHint & HINT_GRAPH_ALLOCATION) ||
               ((lHint & HINT_REBUILD_MODIFIED) && IsPieKind())) {
        BuildAllocation();
    }
}

// The point map goes together with the data because its entries are record numbers for those
// points. NumPoints keeps its old value until the builder or Finish writes it.
void CGraphView::ClearGraphData()
{
    m_pointMap.clear();
    m_graph.DataReset.SetValue(9);
}

// Builds the price line of one day. The history is read from its file only when the symbol holds
// none in memory. Type and built type are written even without data, so a later hint still knows
// which kind of chart to rebuild.
void CGraphView::BuildIntraday(CStockInfo* s, bool bSelectDay)
{
    PendingGuard pending(s);
    // The chosen day belongs to one symbol. A rebuild of the same symbol keeps it, while another
    // symbol starts at 0, for which the series picks the day.
    if (s != m_pShown) {
        m_tSelectedDay = 0;
        m_pShown = s;
    }
    const std::string path = MakeFilePath(m_ctx.pDoc->GetIntradayDirectory(), s->m_strIntradayFile);
    ClearGraphData();
    if (s->m_intraday.empty() && !path.empty())
        m_ctx.pDoc->ReadHistoryFile(path, s->m_intraday, kSeparators, false);

    bool bData = false;
    IntradaySeries series;
    if (!s->m_intraday.empty()) {
        // The result is not needed: when the user cancels, m_tSelectedDay is untouched and the
        // chart is built for the day it had.
        if (bSelectDay)
            SelectIntradayDay(&m_tSelectedDay);
        bData = BuildIntradaySeries(s->m_intraday, m_tSelectedDay, series);
    }
    if (bData) {
        // Records the day the series picked, so the title names it and the next rebuild or day
        // selection starts from it.
        if (m_tSelectedDay == 0)
            m_tSelectedDay = series.tDay;
        // One x unit is 60 seconds from the origin: with an origin of 9:00, x = 90 is 10:30.
        // OnGraphMouseMove hands these three values to HitTime, so they must match the positions
        // written below.
        m_tOrigin = series.tOrigin;
        m_nSecondsPerUnit = 60;
        m_nXShift = 0;
        const int n = series.Count();
        m_graph.NumPoints.SetValue(n);
        m_graph.NumSets.SetValue(1);
        // Maps each charted point to its record number in m_intraday, which clicks and tips use to
        // find the record.
        m_pointMap = series.pointMap;
        for (int k = 0; k < n; ++k) {
            m_graph.GraphData[0][k].SetValue(series.close[k]);
            m_graph.XPosData[0][k].SetValue(series.xpos[k]);
        }
        m_graph.LabelXType.SetValue(2);
        m_graph.LabelXDateStart.SetValue(FormatLocalTime(series.tOrigin, "%H:%M:00"));
        m_graph.LabelXFormat.SetValue("hh:nn");
        m_graph.LabelXDateInc.SetValue("01:00:00");
        m_graph.LabelEvery.SetValue(1);
        m_graph.LabelStyle.SetValue(1);
        m_graph.XAxisStyle.SetValue(2);
        m_graph.XAxisMin.SetValue(0.0);
        m_graph.XAxisMax.SetValue(series.dXAxisMax);
        m_graph.XAxisTicks.SetValue(series.nXAxisTicks);
        m_graph.XAxisMinorTicks.SetValue(-3);
        m_graph.OverlayGraph.SetValue(0);
        m_graph.GraphTitle.SetValue(s->m_strSymbol + ", " +
                                    FormatLocalTime(m_tSelectedDay, "%m/%d/%y"));
    }
    m_graph.GraphType.SetValue(6);
    m_graph.GraphStyle.SetValue(0);
    m_nChartTypeBuilt = 6;
    Finish(bData);
}

// Builds the daily chart from three sets, high, low and close, with the volume as overlay data.
// The date axis is not set here: Finish does that from the stored range, using the origin and date
// span kept below.
void CGraphView::BuildEndOfDay(CStockInfo* s)
{
    PendingGuard pending(s);
    m_pShown = s;
    const std::string path = MakeFilePath(m_ctx.pDoc->GetEndOfDayDirectory(), s->m_strEodFile);
    ClearGraphData();
    if (s->m_endOfDay.empty() && !path.empty())
        m_ctx.pDoc->ReadHistoryFile(path, s->m_endOfDay, kSeparators, true);

    EndOfDaySeries series;
    const bool bData = BuildEndOfDaySeries(s->m_endOfDay, series);
    if (bData) {
        m_tOrigin = series.tOrigin;
        // One x unit is a day here. The shift restarts at 0 because the positions written below
        // are fresh and unshifted.
        m_nSecondsPerUnit = kSecondsPerDay;
        m_nXShift = 0;
        // Point p stands for record p + m_nFirstRecord: with a first record of 10, point 3 is
        // record 13. Click and tip handling rely on this.
        m_nFirstRecord = series.nFirstRecord;
        m_nDateSpan = series.nDateSpan;
        const int n = series.Count();
        m_graph.NumPoints.SetValue(n);
        m_graph.NumSets.SetValue(3);
        for (int i = 0; i < n; ++i) {
            m_graph.GraphData[0][i].SetValue(series.high[i]);
            m_graph.GraphData[1][i].SetValue(series.low[i]);
            m_graph.GraphData[2][i].SetValue(series.close[i]);
            m_graph.XPosData[0][i].SetValue(series.xpos[i]);
            m_graph.OverlayData[0][i].SetValue(series.volume[i]);
        }
    }
    m_graph.GraphType.SetValue(11);
    m_graph.GraphStyle.SetValue(2);
    m_nChartTypeBuilt = 11;
    Finish(bData);
}

// Builds the pie from the symbols of the document's current view. A null or empty list, or one
// that yields no slices, ends as a chart without data. The caller must have checked that a
// document is attached.
void CGraphView::BuildAllocation()
{
    ClearGraphData();
    const SymbolList* list =
        m_ctx.pDoc->GetViewSymbols(static_cast<std::uint16_t>(m_ctx.pDoc->m_nCurrentView));
    bool bData = false;
    if (list && !list->empty()) {
        // A pie shows many symbols, but the export and its menu state need one, so the last in the
        // list stands in.
        m_pShown = list->back();
        const std::vector<AllocationSlice> slices = BuildAllocationSlices(*list);
        // Slices past kMaxChartPoints are left out, so the point count and both writing loops stay
        // within that limit.
        const int m = static_cast<int>(std::min<size_t>(slices.size(), kMaxChartPoints));
        m_graph.NumPoints.SetValue(m);
        m_graph.NumSets.SetValue(1);
        bData = m > 0;
        for (int k = 0; k < m; ++k) {
            m_graph.GraphData[0][k].SetValue(slices[k].dValue);
            m_graph.LabelText[k].SetValue(slices[k].strLabel);
        }
        m_graph.GraphTitle.SetValue("Asset Allocation");
    }
    m_graph.GraphType.SetValue(2);
    m_nChartTypeBuilt = 2;
    Finish(bData);
}

// Common end of the builds. The builder must have written GraphType first, because the styling
// depends on it. Without data only the caption is drawn, and the point count of 0 keeps old points
// from being used.
void CGraphView::Finish(bool bData)
{
    if (!bData) {
        m_graph.GraphCaption.SetValue(kNoData);
        m_graph.DrawMode.SetValue(1);
        m_graph.NumPoints.SetValue(0);
        return;
    }
    m_graph.ThickLines.SetValue(0);
    m_graph.MissingData.SetValue(1);
    m_graph.SmartLabels.SetValue(1);
    const int type = m_graph.GraphType.GetValue();
    if (type == 11 || type == 18 || type == 6) {
        const CSettings& st = Settings();
        // The two grid settings are separate bits: horizontal alone gives 1, vertical alone 2,
        // both 3.
        m_graph.GridStyle.SetValue((st.m_bGraphHGrid ? 1 : 0) | (st.m_bGraphVGrid ? 2 : 0));
        m_graph.LabelYFormat[0].SetValue(MakeValueLabelFormat(st.m_bThousands, st.m_nPrecision));
        m_graph.SymbolSize.SetValue(50);
        m_graph.CurveType.SetValue(st.m_nGraphCurveType);
        // Curve type 12 is the moving average, with its length taken from the settings.
        // OnUpdateCommand later reads LineStats, 16 or 0, to decide on the menu's check mark.
        if (m_graph.CurveType.GetValue() == 12) {
            m_graph.Foreground[12].SetValue(4);
            m_graph.CurveOrder.SetValue(st.m_nGraphAvgPoints);
            m_graph.CurveSteps.SetValue(50);
            m_graph.LineStats.SetValue(16);
        } else {
            m_graph.LineStats.SetValue(0);
        }
        m_graph.ClipGraph.SetValue(1);
        m_graph.TickStyle.SetValue(2);
    } else {
        m_graph.GridStyle.SetValue(0);
    }
    // The range must come before the value axis, because AutoScaleValueAxis reads the ends of the
    // x axis that the range sets.
    if (type == 11 || type == 18)
        SetGraphRange(Settings().m_nGraphRange);
    // A false result means the no-data state has already been drawn, and drawing in mode 3 would
    // replace an intraday caption.
    if (AutoScaleValueAxis())
        m_graph.DrawMode.SetValue(3);
}

// Hides the chart through type 0 but leaves points, positions and m_nChartTypeBuilt in place, so
// ScaleDateAxis can restore it without a rebuild.
void CGraphView::ShowNoChart()
{
    m_graph.GraphCaption.SetValue(kNoData);
    m_graph.GraphType.SetValue(0);
    m_graph.DrawMode.SetValue(3);
}

// Sets title and date axis for a range in days, where 0 is all data and -1 the custom range from
// the settings. The choice is stored, so the next end-of-day build uses it again. It does not
// draw; callers scale the value axis and then set DrawMode.
void CGraphView::SetGraphRange(int nDays)
{
    if (!m_pShown)
        return;
    const CSettings& st = Settings();
    const GraphRange r = ComputeGraphRange(nDays, m_pShown->m_strSymbol, m_tOrigin, m_nDateSpan,
                                           st.m_tGraphRangeLow, st.m_tGraphRangeHigh, Now());
    m_graph.GraphTitle.SetValue(r.strTitle);
    Settings().m_nGraphRange = nDays;
    ScaleDateAxis(r.tStart, r.tEnd);
}

void CGraphView::ScaleDateAxis(Time64 tStart, Time64 tEnd)
{
    DateAxis axis;
    switch (tickora::ScaleDateAxis(tStart, tEnd, m_tOrigin, Now(), axis)) {
    case AxisScale::Unchanged:
        return;
    case AxisScale::Hidden:
        ShowNoChart();
        return;
    case AxisScale::Scaled:
        break;
    }
    // An earlier range may have hidden the chart. This one has an axis again, so the built type
    // returns.
    if (m_graph.GraphType.GetValue() == 0)
        m_graph.GraphType.SetValue(m_nChartTypeBuilt);
    m_graph.XAxisStyle.SetValue(2);
    m_graph.LabelXType.SetValue(1);
    m_graph.LabelXFormat.SetValue(axis.strLabelFormat);
    m_graph.LabelXDateStart.SetValue(axis.strLabelStart);
    m_graph.LabelEvery.SetValue(1);
    m_graph.LabelStyle.SetValue(1);
    m_graph.LabelXDateInc.SetValue(axis.strLabelInc);
    m_graph.XAxisTicks.SetValue(axis.nTicks);
    m_graph.XAxisMinorTicks.SetValue(axis.nMinorTicks);
    m_graph.XAxisMin.SetValue(axis.dMin);
    m_graph.XAxisMax.SetValue(axis.dMax);
    // The first call takes the old shift back and the second applies the new one. With an old
    // shift of 5 and a new one of 3, the positions move by -5 and then +3, and m_nXShift goes from
    // 5 to 0 to 3.
    ShiftXPositions(-m_nXShift);
    ShiftXPositions(axis.nShift);
}

// Moves every charted position and adds the same amount to m_nXShift. The two must change
// together, since HitTime uses the shift to get from a position back to a date.
int CGraphView::ShiftXPositions(int nDays)
{
    if (nDays == 0)
        return 0;
    const int n = m_graph.NumPoints.GetValue();
    for (int i = 0; i < n; ++i) {
        auto x = m_graph.XPosData[0][i];
        x.SetValue(x.GetValue() + nDays);
    }
    m_nXShift += nDays;
    return nDays;
}

// Fits the value axis to the charted data and sets the volume overlay and limit lines. Returns
// true when the caller should draw, and false when nothing usable was found and that state is
// already drawn. Pies and hidden charts have no axis to fit and return true at once.
bool CGraphView::AutoScaleValueAxis()
{
    CGraphWnd* h = m_graph.GetHandle();
    const int type = m_graph.GraphType.GetValue();
    if (!h || type == 1 || type == 2 || type == 0)
        return true;
    const bool bEod = type == 11 || type == 18;
    const CGraphStore& store = h->Store();
    const int n = m_graph.NumPoints.GetValue();
    // The spans borrow the store's vectors without copying, so no data set may be written while
    // they are in use. They stop at NumPoints or at the stored values, whichever is fewer; a
    // negative count gives an empty span.
    auto set = [&](GraphDouble p, int i) {
        const std::vector<double>& v = store.Set(p, i);
        return std::span<const double>(v.data(), std::min<size_t>(v.size(), std::max(n, 0)));
    };
    // End-of-day passes highs and lows as separate sets, with volumes, positions and the current
    // ends of the x axis. Intraday has only closes, so the same set serves as both high and low.
    const ValueAxis a =
        bEod ? tickora::AutoScaleValueAxis(ChartKind::EndOfDay, set(GraphDouble::GraphData, 0),
                                           set(GraphDouble::GraphData, 1),
                                           set(GraphDouble::OverlayData, 0),
                                           set(GraphDouble::XPosData, 0),
                                           m_graph.XAxisMin.GetValue(), m_graph.XAxisMax.GetValue())
             : tickora::AutoScaleValueAxis(ChartKind::Intraday, set(GraphDouble::GraphData, 0),
                                           set(GraphDouble::GraphData, 0), {}, {}, 0, 0);
    if (!a.bHaveData) {
        // Nothing usable: never an axis scaled by garbage. An end-of-day range without data
        // hides the chart until another range is chosen; an intraday day shows the caption.
        m_graph.LimitLines.SetValue(0);
        if (bEod) {
            ShowNoChart();
        } else {
            m_graph.GraphCaption.SetValue(kNoData);
            m_graph.DrawMode.SetValue(1);
        }
        return false;
    }
    m_graph.YAxisMinorTicks[0].SetValue(1);
    m_graph.YAxisMax[0].SetValue(a.dMax);
    m_graph.YAxisMin[0].SetValue(a.dMin);
    m_graph.YAxisStyle[0].SetValue(2);
    m_graph.YAxisTicks[0].SetValue(5);
    const CDisplayFormat fmt = CDisplayFormat::FromSettings(Settings(), Now());
    if (bEod) {
        m_graph.YAxisMinorTicks[1].SetValue(1);
        m_graph.YAxisMax[1].SetValue(a.dVolumeAxisMax);
        m_graph.YAxisMin[1].SetValue(0.0);
        m_graph.YAxisStyle[1].SetValue(2);
        m_graph.YAxisTicks[1].SetValue(5);
        // An empty symbol serves as a formatter, so the volume labels look like the same field
        // elsewhere. The lower label is for volume 0, the upper for the highest volume, which is a
        // separate value from the end of the axis.
        CStockInfo scratch;
        scratch.Init();
        scratch.m_dVolume = 0;
        m_graph.YLabelText[1][0].SetValue(scratch.GetFieldText(FIELD_VOLUME, false, fmt));
        scratch.m_dVolume = a.dVolumeMax;
        m_graph.YLabelText[1][1].SetValue(scratch.GetFieldText(FIELD_VOLUME, false, fmt));
        // Funds of these two kinds get no volume overlay.
        if (m_pShown && (m_pShown->IsMutualFund() || m_pShown->IsMoneyMarketFund())) {
            m_graph.OverlayGraph.SetValue(0);
        } else {
            m_graph.OverlayGraph.SetValue(2);
            m_graph.OverlayGraphStyle.SetValue(2);
            m_graph.OverlayThickLines.SetValue(0);
            m_graph.OverlayColor.SetValue(8);
        }
    } else {
        m_graph.OverlayGraph.SetValue(0);
    }
    if (!Settings().m_bGraphLimitLines) {
        m_graph.LimitLines.SetValue(0);
        return true;
    }
    CStockInfo scratch;
    scratch.Init();
    // High and low pass through the 52-week fields only to get their text format; the values are
    // those of the charted data.
    scratch.m_d52WeekHigh = a.dHigh;
    scratch.m_d52WeekLow = a.dLow;
    m_graph.LimitHighLabel.SetValue(scratch.GetFieldText(FIELD_52WEEK_HIGH, false, fmt));
    m_graph.LimitLowLabel.SetValue(scratch.GetFieldText(FIELD_52WEEK_LOW, false, fmt));
    m_graph.LimitHighValue.SetValue(a.dHigh);
    m_graph.LimitLowValue.SetValue(a.dLow);
    m_graph.LimitLines.SetValue(3);
    m_graph.LimitLinePattern.SetValue(1);
    return true;
}

// ---- commands ----

void CGraphView::OnRange(int nDays)
{
    // A range that hides the chart sets type 0. AutoScaleValueAxis then returns true, and the
    // drawing below shows no chart.
    SetGraphRange(nDays);
    if (AutoScaleValueAxis())
        m_graph.DrawMode.SetValue(3);
}

void CGraphView::OnRangeCustom()
{
    if (!m_ctx.pDialogs)
        return;
    CSettings& st = Settings();
    // A stored limit of 0 means none was entered, so the dialog starts from the end of the axis,
    // turned from days into a time: x = 30 is 30 days after the origin.
    Time64 tStart =
        st.m_tGraphRangeLow != 0
            ? st.m_tGraphRangeLow
            : m_tOrigin + static_cast<Time64>(m_graph.XAxisMin.GetValue()) * kSecondsPerDay;
    Time64 tEnd =
        st.m_tGraphRangeHigh != 0
            ? st.m_tGraphRangeHigh
            : m_tOrigin + static_cast<Time64>(m_graph.XAxisMax.GetValue()) * kSecondsPerDay;
    // The dialog opens again with what was entered until the range holds data or the user
    // cancels.
    while (m_ctx.pDialogs->DefineRange(tStart, tEnd)) {
        if (IsCustomRangeValid(tStart, tEnd, m_tOrigin, Now())) {
            // Both limits must be stored before OnRange(-1), because SetGraphRange reads them from
            // the settings.
            st.m_tGraphRangeLow = tStart;
            st.m_tGraphRangeHigh = tEnd;
            OnRange(-1);
            return;
        }
        m_ctx.pDialogs->Warn(kNoDataForRange);
    }
}

// Lets the user pick one of the days found in the shown symbol's intraday history. Returns false,
// with *pDay unchanged, when there is no dialog, no symbol, no record or no valid choice.
bool CGraphView::SelectIntradayDay(Time64* pDay)
{
    if (!m_ctx.pDialogs || !m_pShown)
        return false;
    std::vector<std::string> entries;
    std::vector<Time64> days;
    for (const auto& r : m_pShown->m_intraday) {
        std::string text = FormatLocalTime(r->m_tTime, "%m/%d/%y");
        // Only neighbours are compared, which is enough because the records are in time order.
        // Each day keeps the time of its first record, so entries and days stay parallel.
        if (entries.empty() || entries.back() != text) {
            entries.push_back(std::move(text));
            days.push_back(r->m_tTime);
        }
    }
    if (entries.empty())
        return false;
    // The last day is preselected unless the current one is in the list: of three days, index 2.
    int pre = static_cast<int>(entries.size()) - 1;
    if (*pDay != 0) {
        const auto it =
            std::find(entries.begin(), entries.end(), FormatLocalTime(*pDay, "%m/%d/%y"));
        if (it != entries.end())
            pre = static_cast<int>(it - entries.begin());
    }
    const std::optional<int> chosen = m_ctx.pDialogs->SelectEntry(kSelectDateTitle, entries, pre);
    if (!chosen || *chosen < 0 || *chosen >= static_cast<int>(days.size()))
        return false;
    *pDay = GetDayStart(days[*chosen]);
    return true;
}

// Writes the shown chart to a bitmap file. An empty export path falls back to the document's
// folder, so /data/a/b proposes /data/a. Relies on OnCommand having checked the document.
void CGraphView::OnFileExport()
{
    if (!m_ctx.pDialogs || !m_pShown)
        return;
    std::string dir = Settings().m_strExportPath;
    if (dir.empty()) {
        const std::string& doc = m_ctx.pDoc->GetPathName();
        const size_t slash = doc.find_last_of('/');
        dir = slash == std::string::npos ? std::string() : doc.substr(0, slash);
    }
    std::string name = m_pShown->m_strSymbol;
    for (char& c : name)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::optional<std::string> chosen =
        m_ctx.pDialogs->ExportPath(dir, MakeSafeFileName(name + ".bmp"));
    if (!chosen || chosen->empty())
        return;
    std::string path = *chosen;
    std::string tail = path.size() >= 4 ? path.substr(path.size() - 4) : std::string();
    for (char& c : tail)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The extension test ignores case and wants at least one character before it: x.BMP stays as
    // it is, while .bmp alone becomes .bmp.bmp. It runs before the existence test, so the question
    // about replacing concerns the final name.
    if (path.size() < 5 || tail != ".bmp")
        path += ".bmp";
    std::error_code ec;
    // The error code overload does not throw on a file system error. A failed test counts as no
    // existing file, and the write then decides the outcome.
    if (std::filesystem::exists(FromAnsi(path).toStdString(), ec) &&
        !m_ctx.pDialogs->ConfirmReplace(path))
        return;
    m_graph.ImageFile.SetValue(path);
    // Mode 6 writes the image, so the file name must be set before it and the result read after
    // it.
    m_graph.DrawMode.SetValue(6);
    const bool bWritten = m_graph.GetHandle() && m_graph.GetHandle()->LastImageWritten();
    SetStatus(SubstituteArgs(bWritten ? kExported : kExportFailed, {path}));
}

// Prints header, footer and chart on one page through a painter the caller has already started.
// The chart control takes only property values, so the painter is registered and passed as a
// number.
void CGraphView::PrintPage(QPainter& painter, int nPage)
{
    const QRect page = painter.viewport();
    CGraphPageText text;
    text.strTitle = m_ctx.pDoc ? m_ctx.pDoc->GetTitle() : std::string();
    text.strTime = FormatLocalTime(Now(), "%a %b %d, %Y   %H:%M");
    text.strFooter = MakeGraphFooter(m_ctx.strAppTitle, m_ctx.strVersion);
    PrintGraphHeader(painter, page, text, nPage, 1);
    PrintGraphFooter(painter, page, text);

    const int id = CGraphWnd::RegisterPrintTarget(&painter);
    const double mmW = painter.device()->widthMM(), mmH = painter.device()->heightMM();
    m_graph.PrintInfo[0].SetValue(0);
    // The id travels as two 16-bit halves: 70000 becomes 4464 and 1, and 1 * 65536 + 4464 gives
    // 70000 again.
    m_graph.PrintInfo[12].SetValue(id & 0xFFFF);
    m_graph.PrintInfo[13].SetValue(id >> 16);
    m_graph.PrintInfo[5].SetValue(0);
    m_graph.PrintInfo[6].SetValue(0);
    // Millimetres times 1000 / 254 are hundredths of an inch: a 215.9 mm page is 850 wide. The
    // chart is 800 by 600, that is 8 by 6 inches.
    m_graph.PrintInfo[7].SetValue(static_cast<int>(std::lround(mmW * 1000 / 254)));
    m_graph.PrintInfo[8].SetValue(static_cast<int>(std::lround(mmH * 1000 / 254)));
    m_graph.PrintInfo[3].SetValue(800);
    m_graph.PrintInfo[4].SetValue(600);
    // Centres the chart across the page, so width and chart size must be set first: (850 - 800) /
    // 2 leaves 25 on each side.
    m_graph.PrintInfo[1].SetValue(
        (m_graph.PrintInfo[7].GetValue() - m_graph.PrintInfo[3].GetValue()) / 2);
    m_graph.PrintInfo[2].SetValue(100);
    m_graph.PrintStyle.SetValue(1);
    // Mode 5 prints during this call. The id is released right after it, so it cannot outlast the
    // painter.
    m_graph.DrawMode.SetValue(5);
    CGraphWnd::UnregisterPrintTarget(id);
}

void CGraphView::OnFilePrint(bool bPreview)
{
    // Holds the fallback printer until the method ends. It is declared before the dialogs, which
    // use the printer by pointer, and so is destroyed after them.
    std::unique_ptr<QPrinter> own;
    QPrinter* printer = m_ctx.printer ? m_ctx.printer() : nullptr;
    if (!printer) {
        own = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer = own.get();
    }
    // The chart is one page.
    printer->setFromTo(1, 1);
    auto modal = [this](const std::function<int()>& dialog) {
        return m_ctx.runModal ? m_ctx.runModal(dialog) : dialog();
    };
    // The painter ends with the lambda, which completes the output. When painting could not start,
    // the page is skipped.
    auto print = [this](QPrinter* p) {
        QPainter painter(p);
        if (painter.isActive())
            PrintPage(painter, 1);
    };
    if (bPreview) {
        QPrintPreviewDialog dlg(printer, this);
        // The preview asks for the page through this signal whenever it needs it, so the chart may
        // be printed more than once while the dialog is open.
        connect(&dlg, &QPrintPreviewDialog::paintRequested, this, print);
        modal([&] { return dlg.exec(); });
        return;
    }
    QPrintDialog dlg(printer, this);
    if (modal([&] { return dlg.exec(); }) == QDialog::Accepted)
        print(printer);
}

// Runs a command and returns true when the id is handled here, even if it had nothing to do. With
// no document nothing is handled, which lets the called methods use pDoc.
bool CGraphView::OnCommand(unsigned id)
{
    if (!m_ctx.pDoc)
        return false;
    switch (id) {
    case ID_RANGE_ALLDATA:
        OnRange(0);
        return true;
    case ID_RANGE_52WEEKS:
        // Ranges are whole weeks in days: 52 * 7 = 364, 26 * 7 = 182 and 13 * 7 = 91.
        OnRange(364);
        return true;
    case ID_RANGE_26WEEKS:
        OnRange(182);
        return true;
    case ID_RANGE_13WEEKS:
        OnRange(91);
        return true;
    case ID_RANGE_CUSTOM:
        OnRangeCustom();
        return true;
    case ID_GRAPH_MOVINGAVERAGE: {
        const int curve = m_graph.CurveType.GetValue() == 12 ? 0 : 12;
        m_graph.CurveType.SetValue(curve);
        // The setting must change before the update, because the rebuild ends in Finish, which
        // takes the curve type from the settings.
        Settings().m_nGraphCurveType = curve;
        OnUpdate(nullptr, HINT_SYMBOL_ALL, m_pShown);
        return true;
    }
    case ID_GRAPH_LIMITLINES:
        Settings().m_bGraphLimitLines = !Settings().m_bGraphLimitLines;
        // Limit lines need no rebuild: scaling the value axis again sets or clears them from the
        // setting.
        if (AutoScaleValueAxis())
            m_graph.DrawMode.SetValue(3);
        return true;
    case ID_GRAPH_SELECTDAY:
        OnUpdate(nullptr, HINT_GRAPH_INTRADAY | HINT_GRAPH_SELECTDAY, m_pShown);
        return true;
    case ID_VIEW_PROPERTIES:
        if (m_ctx.pDialogs && m_ctx.pDialogs->EditGraphProperties(Settings()))
            OnUpdate(nullptr, HINT_SYMBOL_ALL, m_pShown);
        return true;
    case ID_FILE_EXPORT:
        OnFileExport();
        return true;
    case ID_FILE_PRINT:
        OnFilePrint(false);
        return true;
    case ID_FILE_PRINT_PREVIEW:
        OnFilePrint(true);
        return true;
    default:
        return false;
    }
}

bool CGraphView::OnUpdateCommand(CCmdUI& ui)
{
    const int range = Settings().m_nGraphRange;
    const int type = m_graph.GraphType.GetValue();
    // A chart hidden for its range is still the end-of-day kind for choosing another range.
    const bool bEod = IsEndOfDayKind() || (type == 0 && m_nChartTypeBuilt == 11 && m_pShown);
    switch (ui.id) {
    case ID_RANGE_ALLDATA:
    case ID_RANGE_52WEEKS:
    case ID_RANGE_26WEEKS:
    case ID_RANGE_13WEEKS:
    case ID_RANGE_CUSTOM: {
        // Indexed by the distance from ID_RANGE_ALLDATA, so the five ids must be consecutive and
        // in this order. The values are those OnCommand passes to OnRange.
        static constexpr int kDays[] = {0, 364, 182, 91, -1};
        ui.Enable(bEod);
        ui.SetCheck(range == kDays[ui.id - ID_RANGE_ALLDATA]);
        return true;
    }
    case ID_GRAPH_MOVINGAVERAGE:
        ui.Enable(true);
        ui.SetCheck(m_graph.LineStats.GetValue() == 16);
        return true;
    case ID_GRAPH_LIMITLINES:
        ui.Enable(true);
        ui.SetCheck(Settings().m_bGraphLimitLines);
        return true;
    case ID_GRAPH_SELECTDAY:
        ui.Enable(type == 6);
        return true;
    case ID_VIEW_PROPERTIES:
        ui.Enable(true);
        return true;
    case ID_FILE_EXPORT:
        ui.Enable(m_pShown &&
                  (type == 11 || type == 18 || type == 6 || type == 13 || type == 1 || type == 2));
        return true;
    case ID_FILE_PRINT:
    case ID_FILE_PRINT_PREVIEW:
        ui.Enable(true);
        return true;
    default:
        return false;
    }
}

// ---- the chart's events ----

void CGraphView::StartDataTip(bool bNow)
{
    // Tips appear only while the application is in front. The context's own focus test, when
    // given, replaces the one for an active window.
    if (m_ctx.hasFocus ? !m_ctx.hasFocus() : !QApplication::activeWindow())
        return;
    m_tip.Start(FromAnsi(m_strTip), bNow);
}

void CGraphView::OnGraphMouseMove()
{
    const double x = m_graph.HitDataX.GetValue();
    const double y = m_graph.HitDataY.GetValue();
    // Written as a negated test so that NaN is turned away along with negative positions.
    if (!(x >= 0 && y >= 0) || !m_pShown)
        return;
    const Time64 t = HitTime(x, m_nXShift, m_nSecondsPerUnit, m_tOrigin);
    const CDisplayFormat fmt = CDisplayFormat::FromSettings(Settings(), Now());
    if (IsIntradayKind()) {
        // The first charted record in the minute under the pointer. The charted records are
        // one run of the series in time order, so the search is a binary one.
        const HistoryList& list = m_pShown->m_intraday;
        // The map dates from the last build, while the list is the live history. If the list has
        // become shorter, the mapped range would reach past its end.
        if (m_pointMap.empty() || m_pointMap.back() >= list.size())
            return;
        // Rounds down to the full minute, also for negative times: 125 gives 120, and -10 gives
        // -60, where plain % would give 0.
        const Time64 minute = t - ((t % 60) + 60) % 60;
        const auto first = list.begin() + m_pointMap.front();
        const auto last = list.begin() + m_pointMap.back() + 1;
        const auto it = std::lower_bound(first, last, minute,
                                         [](const auto& r, Time64 m) { return r->m_tTime < m; });
        // The search may stop at a later minute when the one under the pointer has no record; then
        // there is no tip.
        if (it != last && (*it)->m_tTime < minute + 60) {
            m_strTip = BuildDataTipText(TipKind::Intraday, **it, nullptr, *m_pShown, fmt);
            StartDataTip(false);
        }
    } else if (IsEndOfDayKind()) {
        const HistoryList& list = m_pShown->m_endOfDay;
        // End of the charted records, limited by the list in case it has become shorter since the
        // build.
        const int n = std::min<int>(m_graph.NumPoints.GetValue() + m_nFirstRecord,
                                    static_cast<int>(list.size()));
        const int i = CStockInfo::FindFirstRecordOfDay(list, t);
        if (i >= m_nFirstRecord && i < n) {
            // The previous record may lie before the charted range; only the very first record of
            // the history has none.
            const CHistoryRecord* prev = i > 0 ? list[i - 1].get() : nullptr;
            m_strTip = BuildDataTipText(TipKind::EndOfDay, *list[i], prev, *m_pShown, fmt);
            StartDataTip(false);
        }
    }
}

void CGraphView::OnGraphButton()
{
    const int status = m_graph.HitStatus.GetValue();
    // The menu opens on the change from status 4 to 0, not on 4 itself, so the last status has to
    // be remembered between events.
    if (m_nLastHitStatus == 4 && status == 0)
        ShowGraphMenu(QCursor::pos());
    m_nLastHitStatus = status;
}

// Shows the tip of the clicked point at once, without the delay of a mouse move. A negative point
// means that none was hit. The menu test at the end applies to all kinds, except after a double
// click on a slice, which returns early.
void CGraphView::OnGraphClick()
{
    const int p = m_graph.HitPoint.GetValue();
    const CDisplayFormat fmt = CDisplayFormat::FromSettings(Settings(), Now());
    if (IsEndOfDayKind() && m_pShown) {
        const HistoryList& list = m_pShown->m_endOfDay;
        const int i = p + m_nFirstRecord;
        if (p >= 0 && i < static_cast<int>(list.size())) {
            m_strTip = BuildDataTipText(TipKind::EndOfDay, *list[i],
                                        i > 0 ? list[i - 1].get() : nullptr, *m_pShown, fmt);
            StartDataTip(true);
        }
    } else if (IsIntradayKind() && m_pShown) {
        if (p >= 0 && p < static_cast<int>(m_pointMap.size())) {
            const CHistoryRecord* r =
                CStockInfo::GetArrayItem(m_pShown->m_intraday, static_cast<int>(m_pointMap[p]));
            if (r) {
                m_strTip = BuildDataTipText(TipKind::Intraday, *r, nullptr, *m_pShown, fmt);
                StartDataTip(true);
            }
        }
    } else if (IsPieKind() && p >= 0) {
        const std::string label = m_graph.LabelText[p].GetValue();
        m_strTip = BuildSliceTipText(label, m_graph.GraphData[0][p].GetValue());
        // Two slice clicks with the same clock value count as a double click. The stored time is
        // cleared first, so the next click starts a new pair.
        if (Now() == m_tLastSliceClick) {
            m_tLastSliceClick = 0;
            m_tip.Stop();
            ShowSymbolDetails(SliceLabelSymbol(label));
            return;
        }
        m_tLastSliceClick = Now();
        StartDataTip(true);
        SetStatus(kDoubleClickHint);
    }
    if (m_graph.HotButton.GetValue() == 3)
        ShowGraphMenu(QCursor::pos());
}

void CGraphView::ShowGraphMenu(const QPoint& globalPos)
{
    QMenu menu(this);
    auto item = [&](QMenu* into, unsigned id, const char* text) {
        // A shared action brings its own state and handler. Otherwise a local item takes its state
        // from OnUpdateCommand and runs OnCommand, which does not handle the Type and Close ids,
        // so those depend on shared actions.
        QAction* shared = m_ctx.actionFor ? m_ctx.actionFor(id) : nullptr;
        if (shared) {
            into->addAction(shared);
            return;
        }
        CCmdUI ui;
        ui.id = id;
        OnUpdateCommand(ui);
        QAction* a = into->addAction(QString::fromLatin1(text));
        a->setEnabled(ui.enabled);
        // Checkable only while checked, so an item that is off shows no empty box.
        a->setCheckable(ui.checked);
        a->setChecked(ui.checked);
        connect(a, &QAction::triggered, this, [this, id] { OnCommand(id); });
    };
    QMenu* type = menu.addMenu(QStringLiteral("&Type"));
    item(type, ID_GRAPH_INTRADAY, "&Intraday");
    item(type, ID_GRAPH_ENDOFDAY, "&End of Day");
    item(type, ID_GRAPH_ALLOCATION, "&Portfolio");
    QMenu* range = menu.addMenu(QStringLiteral("&Range"));
    item(range, ID_RANGE_ALLDATA, "&All Data");
    item(range, ID_RANGE_52WEEKS, "Last &52 Weeks");
    item(range, ID_RANGE_26WEEKS, "Last &26 Weeks");
    item(range, ID_RANGE_13WEEKS, "Last &13 Weeks");
    range->addSeparator();
    item(range, ID_RANGE_CUSTOM, "&Custom...");
    item(&menu, ID_GRAPH_SELECTDAY, "Select &Day...");
    item(&menu, ID_GRAPH_MOVINGAVERAGE, "Moving &Average");
    item(&menu, ID_GRAPH_LIMITLINES, "&Limit Lines");
    menu.addSeparator();
    item(&menu, ID_VIEW_CLOSEGRAPH, "&Close");
    menu.exec(globalPos);
}

// Opens the editor for the symbol of a slice. Unknown symbols, cash and symbols already busy are
// ignored, and the busy test also stops a second editor from opening for the same symbol.
void CGraphView::ShowSymbolDetails(const std::string& symbol)
{
    if (!m_ctx.pDoc)
        return;
    const int index = m_ctx.pDoc->FindSymbol(symbol);
    CStockInfo* s = index >= 0 ? m_ctx.pDoc->GetSymbol(index) : nullptr;
    if (!s || s->IsCash() || s->m_bRequestPending || !m_ctx.editSymbol)
        return;
    // Stays set while the editor is open, and the views are told both when it is set and when it
    // is cleared.
    s->m_bRequestPending = true;
    m_ctx.pDoc->UpdateAllViews(nullptr, HINT_SYMBOL_STATE, s);
    CStockInfo copy;
    copy.CopyFrom(*s);
    const bool bOk = m_ctx.editSymbol(s);
    // The copy taken before editing reveals changes that were made even though the editor did not
    // report success. Either way the portfolio is rebuilt before the views are told, so they read
    // the new totals.
    if (bOk || !s->IsEqual(copy)) {
        m_ctx.pDoc->RebuildPortfolio();
        m_ctx.pDoc->UpdateAllViews(nullptr, HINT_HOLDING_CHANGED, s);
        m_ctx.pDoc->SetModifiedFlag();
    }
    s->m_bRequestPending = false;
    m_ctx.pDoc->UpdateAllViews(nullptr, HINT_SYMBOL_STATE, s);
}

}  // namespace tickora
