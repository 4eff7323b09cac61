/*
 * Connects the named property objects of CGraphObject to the chart window. The constructor gives
 * each one its owner, its enumerator, its number of indices and a pair of plain functions that
 * forward to CGraphWnd. Create then supplies the window; reads and writes before that find no
 * handle.
 */
#include "charts/GraphObject.h"

#include <QWidget>

namespace tickora {

namespace {

int GetInt(const CGraphWnd& h, GraphInt p, int i, int j)
{
    return h.GetInt(p, i, j);
}
void SetInt(CGraphWnd& h, GraphInt p, int i, int j, const int& v)
{
    h.SetInt(p, i, j, v);
}
double GetDouble(const CGraphWnd& h, GraphDouble p, int i, int j)
{
    return h.GetDouble(p, i, j);
}
void SetDouble(CGraphWnd& h, GraphDouble p, int i, int j, const double& v)
{
    h.SetDouble(p, i, j, v);
}
std::string GetString(const CGraphWnd& h, GraphString p, int i, int j)
{
    // The chart hands back at most 83 characters, as into a buffer of 84 bytes.
    std::string s = h.GetString(p, i, j);
    if (s.size() > 83)
        s.resize(83);
    return s;
}
void SetString(CGraphWnd& h, GraphString p, int i, int j, const std::string& v)
{
    h.SetString(p, i, j, v);
}

}  // namespace

// Each expansion ends in a comma, so the constructor's list must close with a real initializer,
// m_hGraph(). A w of 0 binds a null setter, which makes IsReadOnly() true.
#define TK_GRAPH_BIND(kind, Kind, name, w)                                            \
    name(this, Graph##Kind::name, PropertyInfo(Graph##Kind::name).nArity, &Get##Kind, \
         (w) ? &Set##Kind : nullptr),
#define TK_GRAPH_BIND_INT(name, w) TK_GRAPH_BIND(int, Int, name, w)
#define TK_GRAPH_BIND_DOUBLE(name, w) TK_GRAPH_BIND(double, Double, name, w)
#define TK_GRAPH_BIND_STRING(name, w) TK_GRAPH_BIND(string, String, name, w)

CGraphObject::CGraphObject()
    : TK_GRAPH_INT0(TK_GRAPH_BIND_INT) TK_GRAPH_INT1(TK_GRAPH_BIND_INT)
          TK_GRAPH_INT2(TK_GRAPH_BIND_INT) TK_GRAPH_DOUBLE0(TK_GRAPH_BIND_DOUBLE)
              TK_GRAPH_DOUBLE1(TK_GRAPH_BIND_DOUBLE) TK_GRAPH_DOUBLE2(TK_GRAPH_BIND_DOUBLE)
                  TK_GRAPH_STRING0(TK_GRAPH_BIND_STRING) TK_GRAPH_STRING1(TK_GRAPH_BIND_STRING)
                      TK_GRAPH_STRING2(TK_GRAPH_BIND_STRING) m_hGraph()
{}

#undef TK_GRAPH_BIND
#undef TK_GRAPH_BIND_INT
#undef TK_GRAPH_BIND_DOUBLE
#undef TK_GRAPH_BIND_STRING

bool CGraphObject::Create(unsigned, QWidget* pParent, const QRect& rect, int nID)
{
    auto* wnd = new CGraphWnd(pParent);
    wnd->setObjectName(QStringLiteral("graph%1").arg(nID));
    wnd->setGeometry(rect);
    // The cast gives null when the parent is missing or is no IGraphEvents.
    wnd->EnableEnhancedEvents(dynamic_cast<IGraphEvents*>(pParent));
    wnd->show();
    // The handle is a QPointer: when the parent deletes the chart, it turns null and the
    // properties read defaults again.
    m_hGraph = wnd;
    return true;
}

}  // namespace tickora
