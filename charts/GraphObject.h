// The binding to one chart window: its handle and one property object per chart property,
// named after it. A property object reads the handle at every call, so it may be bound before
// the chart exists; without a chart (or without a getter) it reads 0, 0.0 or an empty text,
// and setting a read-only property changes nothing and returns the value given. Indices keep
// their low 16 bits; GraphData[s][p] reaches the chart as (s, p).
#pragma once

#include "charts/GraphProperties.h"
#include "charts/GraphWnd.h"

#include <QPointer>
#include <QRect>

#include <string>
#include <string_view>

class QWidget;

namespace tickora {

class CGraphObject;

template <class T, class Id>
class CGraphProperty {
public:
    using Getter = T (*)(const CGraphWnd&, Id, int, int);
    using Setter = void (*)(CGraphWnd&, Id, int, int, const T&);

    CGraphProperty() = default;
    CGraphProperty(CGraphObject* pOwner, Id id, int nArity, Getter get, Setter set)
        : m_pOwner(pOwner), m_id(id), m_nArity(nArity), m_nIndices(nArity), m_get(get), m_set(set)
    {}

    T GetValue() const;
    T SetValue(const T& value) const;
    // One index: the element i. Two indices: the row i, to be indexed again.
    CGraphProperty operator[](unsigned i) const
    {
        CGraphProperty p = *this;
        const int idx = static_cast<int>(i & 0xFFFF);
        if (p.m_nIndices == 2) {
            p.m_nFirst = idx;
            p.m_nIndices = 1;
        } else {
            p.m_nSecond = idx;
        }
        return p;
    }

    int FirstIndex() const { return m_nFirst; }
    int SecondIndex() const { return m_nSecond; }
    int Arity() const { return m_nArity; }
    bool IsReadOnly() const { return m_set == nullptr; }

private:
    CGraphObject* m_pOwner = nullptr;
    Id m_id{};
    int m_nFirst = 0;
    int m_nSecond = 0;
    int m_nArity = 0;
    int m_nIndices = 0;  // indices still to give before an element is reached
    Getter m_get = nullptr;
    Setter m_set = nullptr;
};

using CGraphIntProperty = CGraphProperty<int, GraphInt>;
using CGraphDoubleProperty = CGraphProperty<double, GraphDouble>;

class CGraphStringProperty : public CGraphProperty<std::string, GraphString> {
public:
    using CGraphProperty::CGraphProperty;
    CGraphStringProperty(const CGraphProperty& p) : CGraphProperty(p) {}
    using CGraphProperty::SetValue;
    std::string SetValue(const char* psz) const { return SetValue(std::string(psz ? psz : "")); }
    std::string SetValue(std::string_view s) const { return SetValue(std::string(s)); }
    CGraphStringProperty operator[](unsigned i) const { return CGraphProperty::operator[](i); }
};

class CGraphObject {
public:
    CGraphObject();
    CGraphObject(const CGraphObject&) = delete;
    CGraphObject& operator=(const CGraphObject&) = delete;

    // Makes the chart a child of parent over rect; its events go to the parent when the
    // parent is an IGraphEvents. Returns true in every case.
    bool Create(unsigned nFirst, QWidget* pParent, const QRect& rect, int nID);
    CGraphWnd* GetHandle() const { return m_hGraph.data(); }

#define TK_GRAPH_MEMBER_INT(name, w) CGraphIntProperty name;
#define TK_GRAPH_MEMBER_DOUBLE(name, w) CGraphDoubleProperty name;
#define TK_GRAPH_MEMBER_STRING(name, w) CGraphStringProperty name;
    TK_GRAPH_INT0(TK_GRAPH_MEMBER_INT)
    TK_GRAPH_INT1(TK_GRAPH_MEMBER_INT)
    TK_GRAPH_INT2(TK_GRAPH_MEMBER_INT)
    TK_GRAPH_DOUBLE0(TK_GRAPH_MEMBER_DOUBLE)
    TK_GRAPH_DOUBLE1(TK_GRAPH_MEMBER_DOUBLE)
    TK_GRAPH_DOUBLE2(TK_GRAPH_MEMBER_DOUBLE)
    TK_GRAPH_STRING0(TK_GRAPH_MEMBER_STRING)
    TK_GRAPH_STRING1(TK_GRAPH_MEMBER_STRING)
    TK_GRAPH_STRING2(TK_GRAPH_MEMBER_STRING)
#undef TK_GRAPH_MEMBER_INT
#undef TK_GRAPH_MEMBER_DOUBLE
#undef TK_GRAPH_MEMBER_STRING

private:
    QPointer<CGraphWnd> m_hGraph;
};

template <class T, class Id>
T CGraphProperty<T, Id>::GetValue() const
{
    const CGraphWnd* h = m_pOwner ? m_pOwner->GetHandle() : nullptr;
    if (!h || !m_get)
        return T{};
    return m_get(*h, m_id, m_nArity == 2 ? m_nFirst : 0, m_nArity >= 1 ? m_nSecond : 0);
}

template <class T, class Id>
T CGraphProperty<T, Id>::SetValue(const T& value) const
{
    CGraphWnd* h = m_pOwner ? m_pOwner->GetHandle() : nullptr;
    if (h && m_set)
        m_set(*h, m_id, m_nArity == 2 ? m_nFirst : 0, m_nArity >= 1 ? m_nSecond : 0, value);
    return value;
}

}  // namespace tickora
