// Putting selected symbols into categories and taking them out by three-state checks.
#include "model/CategoryChecks.h"

#include <gtest/gtest.h>

using namespace tickora;

namespace {

class HintCounter : public IDocumentView {
public:
    void OnUpdate(IDocumentView*, std::uint32_t lHint, const HintPayload&) override
    {
        // Other hints are ignored, so the count shows only how often the views were told to
        // refill.
        if (lHint == HINT_FULL_REBUILD)
            ++rebuilds;
    }
    int rebuilds = 0;
};

class CategoryChecks : public ::testing::Test {
protected:
    void SetUp() override
    {
        a = doc.GetSymbol(doc.AddSymbol("IBM"));
        b = doc.GetSymbol(doc.AddSymbol("KO"));
        tech = doc.AddCategory("Tech");
        food = doc.AddCategory("Food");
        doc.AddToCategory(a, tech);
        doc.RebuildCategoryMembers();
        // The view is added last, so the changes made during set-up are not counted and each test
        // starts at 0 rebuilds. At this point IBM is in Tech and KO is in no category.
        doc.AddView(&view);
    }
    // The view is declared after the document and so destroyed before it; removing it here keeps
    // the document from holding a pointer to a dead view.
    void TearDown() override { doc.RemoveView(&view); }
    int Members(std::uint16_t id) const { return doc.GetViewSymbolCount(id); }

    CQuotewellDoc doc;
    HintCounter view;
    CStockInfo* a = nullptr;
    CStockInfo* b = nullptr;
    std::uint16_t tech = 0;
    std::uint16_t food = 0;
};

TEST_F(CategoryChecks, ChecksShowWhetherTheSelectionAgrees)
{
    // IBM is in Tech and KO is not, so the pair disagrees; each alone gives a definite check.
    EXPECT_EQ(GetViewCheck({a, b}, tech), ViewCheck::Indeterminate);
    EXPECT_EQ(GetViewCheck({a}, tech), ViewCheck::Checked);
    EXPECT_EQ(GetViewCheck({b}, tech), ViewCheck::Clear);
    EXPECT_EQ(GetViewCheck({}, tech), ViewCheck::Clear) << "an empty selection is clear";
    EXPECT_EQ(GetViewCheck({a, b}, VIEW_PORTFOLIO), ViewCheck::Clear);
}

TEST_F(CategoryChecks, IndeterminateLeavesEachSymbolAsItWas)
{
    ApplyCategoryChecks(doc, {a, b},
                        {{tech, ViewCheck::Indeterminate}, {food, ViewCheck::Indeterminate}});
    EXPECT_TRUE(a->IsInView(tech));
    EXPECT_FALSE(b->IsInView(tech));
    EXPECT_EQ(view.rebuilds, 0);
}

TEST_F(CategoryChecks, CheckedAddsClearRemovesAndRemovalRefillsTheViews)
{
    // Tech goes from one member to none and Food from none to two, yet one call with several
    // changes sends a single rebuild.
    ApplyCategoryChecks(doc, {a, b},
                        {{tech, ViewCheck::Clear},
                         {food, ViewCheck::Checked},
                         {VIEW_PORTFOLIO, ViewCheck::Checked}});
    EXPECT_FALSE(a->IsInView(tech));
    EXPECT_EQ(Members(tech), 0);
    EXPECT_EQ(Members(food), 2);
    EXPECT_EQ(view.rebuilds, 1);
    EXPECT_FALSE(a->IsInView(VIEW_PORTFOLIO)) << "the portfolio is no category";

    // Clearing a category the symbols were never in still refills the views.
    ApplyCategoryChecks(doc, {b}, {{tech, ViewCheck::Clear}});
    // The count runs on from the first call, so 2 means one more rebuild.
    EXPECT_EQ(view.rebuilds, 2);
    EXPECT_EQ(Members(food), 2);
}

}  // namespace
