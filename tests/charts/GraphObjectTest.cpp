// The chart's property binding: indices by arity and 16 bits, read-only properties, reading
// before the chart exists, and the actions of DrawMode and DataReset.
#include "charts/GraphObject.h"

#include <gtest/gtest.h>

#include <QWidget>

using namespace tickora;

namespace {

// SetValue hands its argument back whether or not it was stored, so the echo of 11 proves nothing
// by itself. The GetValue after it shows that the write was dropped: without a window, numbers
// read as zero and texts as empty.
TEST(GraphObject, PropertiesBeforeTheChartExistReadAsNothing)
{
    CGraphObject g;
    EXPECT_EQ(g.GetHandle(), nullptr);
    EXPECT_EQ(g.GraphType.SetValue(11), 11);  // the value given comes back
    EXPECT_EQ(g.GraphType.GetValue(), 0);
    EXPECT_EQ(g.XAxisMax.GetValue(), 0.0);
    EXPECT_EQ(g.GraphTitle.GetValue(), "");
}

TEST(GraphObject, IndicesReachTheChartByArity)
{
    QWidget parent;
    CGraphObject g;
    ASSERT_TRUE(g.Create(0, &parent, QRect(0, 0, 200, 100), 1));
    CGraphWnd& h = *g.GetHandle();

    g.GraphData[2][7].SetValue(12.5);
    // Reads the chart's own store directly, so that a binding which swapped the indices both when
    // writing and when reading would still be caught.
    EXPECT_EQ(h.GetDouble(GraphDouble::GraphData, 2, 7), 12.5);  // element (2, 7)
    EXPECT_EQ(g.GraphData[2][7].GetValue(), 12.5);
    EXPECT_EQ(g.GraphData[7][2].GetValue(), 0.0);
    // A property with one index passes it as the second of the chart's two indices and leaves the
    // first at 0, so YAxisMax[1] is element (0, 1).
    g.YAxisMax[1].SetValue(99.0);
    EXPECT_EQ(h.GetDouble(GraphDouble::YAxisMax, 0, 1), 99.0);
    EXPECT_EQ(g.YAxisMax[0].GetValue(), 0.0);
    // Only the low 16 bits of an index count.
    g.LabelText[0x10003].SetValue("ABC(1.0%)");
    // 0x10003 is 65539. Its low 16 bits are 3, so both spellings name the same element.
    EXPECT_EQ(g.LabelText[3].GetValue(), "ABC(1.0%)");
    g.YLabelText[1][1].SetValue(std::string("1,000"));
    EXPECT_EQ(g.YLabelText[1][1].GetValue(), "1,000");
    EXPECT_EQ(g.YLabelText[1][0].GetValue(), "");
    // A text comes back as from a buffer of 84 bytes.
    g.GraphTitle.SetValue(std::string(200, 'x'));
    // One of the 84 bytes goes to the terminating zero, which leaves 83 of the 200 characters.
    EXPECT_EQ(g.GraphTitle.GetValue().size(), 83u);

    EXPECT_EQ(g.GraphData.Arity(), 2);
    EXPECT_EQ(g.GraphData[2].FirstIndex(), 2);
    EXPECT_EQ(g.GraphData[2][9].SecondIndex(), 9);
    EXPECT_EQ(g.Background[5].SecondIndex(), 5);
}

TEST(GraphObject, ReadOnlyPropertiesIgnoreSetting)
{
    QWidget parent;
    CGraphObject g;
    g.Create(0, &parent, QRect(0, 0, 200, 100), 1);
    EXPECT_TRUE(g.HitStatus.IsReadOnly());
    EXPECT_TRUE(g.OverlayNumSets.IsReadOnly());
    EXPECT_TRUE(g.HitDataX.IsReadOnly());
    EXPECT_FALSE(g.GraphType.IsReadOnly());
    // A refused write still echoes its argument and raises no error. The caller has to read the
    // value back to learn that nothing changed.
    EXPECT_EQ(g.HitStatus.SetValue(4), 4);
    EXPECT_EQ(g.HitStatus.GetValue(), 0);
    EXPECT_EQ(g.OverlayNumSets.SetValue(3), 3);
    EXPECT_EQ(g.OverlayNumSets.GetValue(), 0);
    EXPECT_EQ(g.SDKInfo[0].SetValue(1.5), 1.5);
    EXPECT_EQ(g.SDKInfo[0].GetValue(), 0.0);
}

TEST(GraphObject, EveryPropertyIsBoundOnce)
{
    // 109 int, 23 double and 34 text properties.
    EXPECT_EQ(static_cast<int>(GraphInt::Count) + static_cast<int>(GraphDouble::Count) +
                  static_cast<int>(GraphString::Count),
              166);
    // Name and arity are looked up by enumerator, so an entry that slipped against its enumeration
    // shows up here.
    EXPECT_STREQ(PropertyInfo(GraphInt::HotButton).pszName, "HotButton");
    EXPECT_EQ(PropertyInfo(GraphInt::PrintInfo).nArity, 1);
    EXPECT_EQ(PropertyInfo(GraphDouble::OverlayXPosData).nArity, 2);
    EXPECT_EQ(PropertyInfo(GraphString::MapRefStringsText).nArity, 2);
}

TEST(GraphObject, DataResetDiscardsTheDataButNotTheSettings)
{
    QWidget parent;
    CGraphObject g;
    g.Create(0, &parent, QRect(0, 0, 200, 100), 1);
    g.GraphData[0][0].SetValue(5.0);
    g.XPosData[0][0].SetValue(1.0);
    g.LabelText[0].SetValue("A");
    g.GraphType.SetValue(11);
    g.YAxisMax[0].SetValue(10.0);
    // Writing this property performs the reset at once. Values, X positions and labels go, while
    // the type and the axis limit stay as they were set.
    g.DataReset.SetValue(9);
    EXPECT_EQ(g.GraphData[0][0].GetValue(), 0.0);
    EXPECT_EQ(g.XPosData[0][0].GetValue(), 0.0);
    EXPECT_EQ(g.LabelText[0].GetValue(), "");
    EXPECT_EQ(g.GraphType.GetValue(), 11);
    EXPECT_EQ(g.YAxisMax[0].GetValue(), 10.0);
}

}  // namespace
