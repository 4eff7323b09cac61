// The named properties of a chart, by value kind and number of indices, written once: the
// chart window stores them, CGraphObject binds one property object to each. X(name, writable).
#pragma once

// Properties without an index: the chart gets 0 and 0, even if an index was given to the property
// object. Each entry becomes an enumerator, a CGraphObject member and a binding in its
// constructor, so X must bring its own comma or semicolon. A name must be unique over the nine
// lists, because they all become members of one class. A // comment inside a list would swallow
// the entries after it, since the backslashes join the lines first. A 0 leaves out the setter:
// SetValue on HitSet returns the value given and changes nothing.
#define TK_GRAPH_INT0(X)                                                                           \
    X(BackdropStyle, 1)                                                                            \
    X(CageEdgeColor, 1) X(CageFlip, 1) X(CageStyle, 1) X(CageWallColor, 1) X(CurveOrder, 1)        \
        X(CurveSteps, 1) X(CurveType, 1) X(DataLabels, 1) X(DataReset, 1) X(DrawMode, 1) X(        \
            DrawStyle, 1) X(Elevation, 1) X(GraphStyle, 1) X(GraphType, 1) X(GridLineStyle, 1)     \
            X(GridStyle, 1) X(Hot, 1) X(LabelEvery, 1) X(Labels, 1) X(LabelStyle, 1)               \
                X(LeftTitleStyle, 1) X(LegendPos, 1) X(LegendSize, 1) X(LegendStyle, 1) X(         \
                    LineStats, 1) X(MousePointer, 1) X(NumPoints, 1) X(NumSets, 1) X(NWin, 1)      \
                    X(OverlayGraph, 1) X(OverlayGraphStyle,                                        \
                                         1) X(OverlayGraphType, 1) X(OverlayNumSets, 0)            \
                        X(OverlayColor, 1) X(OverlayPattern, 1) X(OverlaySymbol, 1) X(             \
                            OverlayPatternedLines,                                                 \
                            1) X(OverlayThickLines,                                                \
                                 1) X(Palette, 1)                                                  \
                            X(PatternedLines, 1) X(Perspective, 1) X(PrintStyle, 1) X(             \
                                PropertyPages,                                                     \
                                1) X(RandomData, 1)                                                \
                                X(RightTitleStyle, 1) X(Rotation, 1) X(RunTime, 1) X(SDKMouse, 1)  \
                                    X(SDKPaint, 1) X(StatusBar, 1) X(SurfaceColorMax, 1) X(        \
                                        SurfaceColorMin,                                           \
                                        1) X(SurfaceWallColor,                                     \
                                             1) X(SymbolSize, 1)                                   \
                                        X(ThickLines, 1) X(TickEvery, 1) X(Ticks, 1) X(Toolbar, 1) \
                                            X(True3D, 1) X(True3DDepth, 1) X(True3DXGap, 1) X(     \
                                                True3DZGap,                                        \
                                                1) X(XAxisMinorTicks,                              \
                                                     1) X(XAxisPos, 1)                             \
                                                X(XAxisStyle, 1) X(XAxisTicks, 1) X(ZAxisStyle, 1) \
                                                    X(ZAxisTicks, 1) X(RangeMin, 1)                \
                                                        X(RangeMax, 1) X(Bar2DGap, 1) X(           \
                                                            ClipGraph,                             \
                                                            1) X(NewLineChar, 1)                   \
                                                            X(SmartLabels, 1) X(LimitLines, 1) X(  \
                                                                LimitLinePattern,                  \
                                                                1) X(LimitFillPattern, 1)          \
                                                                X(MissingData, 1) X(MapFormat, 1)  \
                                                                    X(MissingLineMode,             \
                                                                      1) X(TickStyle,              \
                                                                           1) X(LabelXType, 1)     \
                                                                        X(HitStatus,               \
                                                                          0) X(HitRegion,          \
                                                                               0) X(HitPoint, 0)   \
                                                                            X(HitSet, 0)           \
                                                                                X(HotButton, 0)

// The single index travels as the second number, with 0 in front: Foreground[12] reaches the chart
// as (0, 12), which is where the renderer looks up the colour of the average curve. At run time
// the number of indices comes from PropertyInfo, so its nArity must agree with the list a name
// stands in.
#define TK_GRAPH_INT1(X)                                                                          \
    X(Background, 1)                                                                              \
    X(BackgroundStyle, 1) X(ColorData, 1) X(EBarSource, 1) X(EBarStyle, 1) X(FontFamily, 1)       \
        X(FontSize, 1) X(FontStyle, 1) X(Foreground, 1) X(PatternData, 1) X(PrintInfo, 1)         \
            X(SymbolData, 1) X(ToolStat, 1) X(YAxisMinorTicks, 1) X(YAxisPos, 1) X(YAxisStyle, 1) \
                X(YAxisTicks, 1) X(TrendSets, 1) X(OverlayTrendSets, 1)

// The first [] fixes the first index and the second [] the other, so ExtraData[1][4] passes (1,
// 4). After a single [] the second index is still 0.
#define TK_GRAPH_INT2(X) X(ExtraData, 1) X(OverlayExtraData, 1)

// The renderer checks XAxisMin and XAxisMax as a pair and replaces an unusable range, so they may
// be set one after the other in either order.
#define TK_GRAPH_DOUBLE0(X)                                                               \
    X(XAxisMax, 1)                                                                        \
    X(XAxisMin, 1) X(ZAxisMax, 1) X(ZAxisMin, 1) X(LimitHighValue, 1) X(LimitLowValue, 1) \
        X(HitX, 0) X(HitY, 0) X(HitDataX, 0) X(HitDataY, 0)

// For YAxisMin and YAxisMax, index 0 is the left axis and index 1 the second axis, against which
// the volume bars are drawn.
#define TK_GRAPH_DOUBLE1(X) X(EBarValue, 1) X(SDKInfo, 0) X(YAxisMax, 1) X(YAxisMin, 1)

// The first index is the set and the second the point. In a high-low-close chart, sets 0, 1 and 2
// of GraphData are high, low and close, so GraphData[2][5] is the close of the sixth point. Set 0
// of XPosData gives the x positions for all three.
#define TK_GRAPH_DOUBLE2(X)                                                                \
    X(EBarGraphDataMinus, 1)                                                               \
    X(EBarGraphDataPlus, 1) X(EBarXPosDataMinus, 1) X(EBarXPosDataPlus, 1) X(GraphData, 1) \
        X(OverlayData, 1) X(XPosData, 1) X(ZPosData, 1) X(OverlayXPosData, 1)

// Reading one of these through CGraphObject cuts the text at 83 characters, while setting passes
// it on whole. GraphCaption is the text drawn in place of a chart that has nothing to show, and an
// empty GraphTitle takes no room on the chart.
#define TK_GRAPH_STRING0(X)                                                                    \
    X(Backdrop, 1)                                                                             \
    X(BottomTitle, 1) X(GraphCaption, 1) X(GraphTitle, 1) X(HelpFile, 1) X(ImageFile, 1)       \
        X(LeftTitle, 1) X(PropertyCaption, 1) X(QuickData, 1) X(RightTitle, 1) X(GraphName, 1) \
            X(GraphFile, 1) X(LabelXFormat, 1) X(LabelZFormat, 1) X(DataLabelFormat, 1)        \
                X(LimitHighLabel, 1) X(LimitLowLabel, 1) X(MapFile, 1) X(MapName, 1)           \
                    X(LabelXDateStart, 1) X(LabelXDateInc, 1) X(DataSourceName, 1)             \
                        X(LegendField, 1) X(LabelField, 1)

// LabelText[k] is the label of pie slice k. LabelYFormat[0] formats the values on the left axis,
// where an empty text stands for "0.00".
#define TK_GRAPH_STRING1(X)                                                               \
    X(FontName, 1)                                                                        \
    X(LabelText, 1) X(LegendText, 1) X(ZLabelText, 1) X(LabelYFormat, 1) X(DataFields, 1) \
        X(XPosFields, 1)

// The renderer takes the two labels of the volume axis from YLabelText[1][0], at the bottom, and
// YLabelText[1][1], above it.
#define TK_GRAPH_STRING2(X) X(DataLabelText, 1) X(YLabelText, 1) X(MapRefStringsText, 1)

namespace tickora {

enum class GraphKind {
    Int,
    Double,
    String
};

// One enumerator per property, numbered from 0 within its kind.
#define TK_GRAPH_ENUM(name, w) name,
// The numbers follow the order of the lists, so a new entry shifts those after it, and a number
// kept outside the program would then mean another property. Count comes last and therefore equals
// the number of properties of the kind.
enum class GraphInt {
    TK_GRAPH_INT0(TK_GRAPH_ENUM) TK_GRAPH_INT1(TK_GRAPH_ENUM) TK_GRAPH_INT2(TK_GRAPH_ENUM) Count
};
// The ten names without an index take 0 to 9, so EBarValue is 10, GraphData is 18 and Count is 23.
enum class GraphDouble {
    TK_GRAPH_DOUBLE0(TK_GRAPH_ENUM)
    TK_GRAPH_DOUBLE1(TK_GRAPH_ENUM) TK_GRAPH_DOUBLE2(TK_GRAPH_ENUM) Count
};
// Being a separate enum class per kind lets PropertyInfo be overloaded on it and stops a text
// property from being passed where a number is expected.
enum class GraphString {
    TK_GRAPH_STRING0(TK_GRAPH_ENUM)
    TK_GRAPH_STRING1(TK_GRAPH_ENUM) TK_GRAPH_STRING2(TK_GRAPH_ENUM) Count
};
#undef TK_GRAPH_ENUM

// What the property objects bind: the name, the number of indices and whether a setter exists.
struct GraphPropertyInfo {
    const char* pszName;
    // From 0 to 2. It decides which of the given indices GetValue and SetValue pass on; the others
    // go out as 0.
    int nArity;
    bool bWritable;
};

// Count is a number of entries and not a property, so it has no place as an argument here.
const GraphPropertyInfo& PropertyInfo(GraphInt p);
const GraphPropertyInfo& PropertyInfo(GraphDouble p);
const GraphPropertyInfo& PropertyInfo(GraphString p);

}  // namespace tickora
