// The Category menu's commands in the main window: New (a name in use is refused by the
// dialog), Delete (the question only for a category with members; Cancel keeps it; its
// column layout goes with it) and Rename (its column layout follows when there is one; the
// combo stays on it), their enabling, and the category combo usable only while the symbol list
// is shown.
#include "tests/shell/FrameCommandsFixture.h"

#include "dialogs/CategoryNameDlg.h"
#include "model/ColumnProfile.h"
#include "res/CommandIds.h"
#include "views/BaseReportView.h"

#include <QComboBox>
#include <QLineEdit>

using namespace tickora;

namespace {

constexpr const char* kRemoveMembers = "Category is not empty; Remove all members?";

class CategoryCommandsTest : public FrameCommandsTest {
protected:
    // A frame with IBM and MSFT, the category Tech (IBM a member when asked) shown in the list,
    // and the category Banks.
    void MakeWithTech(bool withMember)
    {
        Make();
        CQuotewellDoc& doc = Doc();
        ibm = doc.GetSymbol(doc.AddSymbol("IBM"));
        doc.AddSymbol("MSFT");
        tech = doc.AddCategory("Tech");
        banks = doc.AddCategory("Banks");
        if (withMember)
            doc.AddToCategory(ibm, tech);
        frame->RefreshCategoryCombo();
        Combo()->setCurrentIndex(Combo()->findData(uint(tech)));
        ASSERT_EQ(doc.m_nCurrentView, tech);
        ASSERT_NE(doc.FindViewProfile("Tech"), nullptr) << "the list made Tech's layout";
        doc.SetModifiedFlag(false);
    }
    QComboBox* Combo() { return frame->CategoryCombo(); }
    std::vector<std::string> CategoryNames()
    {
        std::vector<std::string> names;
        for (const auto& [id, c] : Doc().GetCategories())
            names.push_back(c->m_strName);
        return names;
    }

    CStockInfo* ibm = nullptr;
    std::uint16_t tech = 0, banks = 0;
};

// Types the name into the name dialog and presses OK, or Cancel for a null name.
auto TypeName(const char* name)
{
    return [name](CCategoryNameDlg& dlg) {
        if (!name) {
            dlg.reject();
            return;
        }
        dlg.GetEdit()->setText(QString::fromLatin1(name));
        dlg.accept();
    };
}

}  // namespace

TEST_F(CategoryCommandsTest, DeleteAndRenameOfTheSelectedCategory)
{
    struct Case {
        const char* name;
        unsigned command;
        bool member;          // IBM is in Tech
        bool keepProfile;     // Tech's column layout exists
        PromptAnswer answer;  // to the question
        const char* newName;  // typed into the rename dialog; null: Cancel
        bool asked;
        std::vector<std::string> categories;
        std::vector<std::string> profilesNamed;  // of "Tech" and "Fintech", those that exist
        int view;                                // the document's current view afterwards
        const char* comboText;
    };
    const std::uint16_t kTech = 100;  // Tech is made first
    const std::vector<Case> cases = {
        {"delete empty asks nothing",
         ID_CATEGORY_DELETE,
         false,
         true,
         PromptAnswer::Cancel,
         nullptr,
         false,
         {"Banks"},
         {},
         VIEW_ALL_SYMBOLS,
         "All Symbols"},
        {"delete with members, Cancel keeps it",
         ID_CATEGORY_DELETE,
         true,
         true,
         PromptAnswer::Cancel,
         nullptr,
         true,
         {"Tech", "Banks"},
         {"Tech"},
         kTech,
         "Tech"},
        {"delete with members, OK",
         ID_CATEGORY_DELETE,
         true,
         true,
         PromptAnswer::Ok,
         nullptr,
         true,
         {"Banks"},
         {},
         VIEW_ALL_SYMBOLS,
         "All Symbols"},
        {"rename takes the layout along",
         ID_CATEGORY_RENAME,
         true,
         true,
         PromptAnswer::Cancel,
         "Fintech",
         false,
         {"Fintech", "Banks"},
         {"Fintech"},
         kTech,
         "Fintech"},
        {"rename without a layout renames only the category",
         ID_CATEGORY_RENAME,
         true,
         false,
         PromptAnswer::Cancel,
         "Fintech",
         false,
         {"Fintech", "Banks"},
         {},
         kTech,
         "Fintech"},
        {"rename cancelled",
         ID_CATEGORY_RENAME,
         false,
         true,
         PromptAnswer::Cancel,
         nullptr,
         false,
         {"Tech", "Banks"},
         {"Tech"},
         kTech,
         "Tech"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        told.clear();
        MakeWithTech(c.member);
        ASSERT_EQ(tech, kTech);
        CQuotewellDoc& doc = Doc();
        if (!c.keepProfile)
            doc.RemoveViewProfile(doc.FindViewProfile("Tech"));
        const int profiles = doc.GetViewProfileCount();
        const int comboPos = Combo()->currentIndex();
        answer = c.answer;
        AnswerNext<CCategoryNameDlg> dialog(TypeName(c.newName));

        ASSERT_TRUE(Enabled(c.command));
        Run(c.command);

        EXPECT_EQ(CategoryNames(), c.categories);
        EXPECT_EQ(told.size(), c.asked ? 1u : 0u);
        if (c.asked && !told.empty()) {
            EXPECT_EQ(told[0], kRemoveMembers);
        }
        std::vector<std::string> named;
        for (const char* n : {"Tech", "Fintech"})
            if (doc.FindViewProfile(n))
                named.push_back(n);
        EXPECT_EQ(named, c.profilesNamed);
        EXPECT_EQ(doc.m_nCurrentView, c.view);
        EXPECT_EQ(Combo()->currentText().toStdString(), c.comboText);
        if (c.command == ID_CATEGORY_RENAME) {
            EXPECT_EQ(dialog.calls, 1);
            EXPECT_EQ(Combo()->currentIndex(), comboPos) << "the combo stays on the category";
            EXPECT_EQ(doc.GetViewProfileCount(), profiles) << "no layout made or lost";
            EXPECT_EQ(doc.IsModified(), c.newName != nullptr);
        }
        // Deleting takes the category's id from its members; the symbols stay.
        EXPECT_EQ(doc.GetSymbolCount(), 2);
        const bool techGone = doc.GetCategory(kTech) == nullptr;
        EXPECT_EQ(ibm->IsInView(kTech), c.member && !techGone);
        frame.reset();
    }
}

TEST_F(CategoryCommandsTest, NewAddsTheCategoryAndRefusesANameInUse)
{
    MakeWithTech(false);
    CQuotewellDoc& doc = Doc();
    {
        AnswerNext<CCategoryNameDlg> dialog(TypeName("Energy"));
        Run(ID_CATEGORY_NEW);
    }
    EXPECT_EQ(CategoryNames(), (std::vector<std::string>{"Tech", "Banks", "Energy"}));
    EXPECT_NE(Combo()->findText("Energy"), -1) << "the combo lists it";
    EXPECT_EQ(Combo()->currentText(), "Tech") << "the choice stays";
    EXPECT_EQ(doc.m_nCurrentView, tech);

    // A name in use: the message, the dialog stays open with the name; Cancel adds nothing.
    told.clear();
    {
        int step = 0;
        AnswerNext<CCategoryNameDlg> dialog([&step](CCategoryNameDlg& dlg) {
            if (step++ == 0) {
                dlg.GetEdit()->setText("Tech");
                dlg.accept();
            } else {
                EXPECT_TRUE(dlg.isVisible());
                EXPECT_EQ(dlg.GetEdit()->text(), "Tech");
                dlg.reject();
            }
        });
        Run(ID_CATEGORY_NEW);
        EXPECT_EQ(dialog.calls, 2);
    }
    EXPECT_EQ(told, (std::vector<std::string>{"Category already exists"}));
    EXPECT_EQ(CategoryNames().size(), 3u);

    // With every id taken the failure is told, not passed over.
    for (int i = 0; doc.GetFreeCategoryId() != 0; ++i)
        doc.AddCategory("c" + std::to_string(i));
    told.clear();
    {
        AnswerNext<CCategoryNameDlg> dialog(TypeName("One more"));
        Run(ID_CATEGORY_NEW);
    }
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("at most 100 categories"), std::string::npos);
    EXPECT_EQ(doc.FindCategory("One more"), 0);
}

TEST_F(CategoryCommandsTest, EnablingFollowsTheListAndTheSelection)
{
    MakeWithTech(true);
    // A category is selected: all three.
    for (unsigned id : {ID_CATEGORY_NEW, ID_CATEGORY_DELETE, ID_CATEGORY_RENAME})
        EXPECT_TRUE(Enabled(id)) << id;
    EXPECT_TRUE(Combo()->isEnabled());

    // All Symbols and Portfolio cannot be deleted or renamed.
    for (int pos : {0, 1}) {
        Combo()->setCurrentIndex(pos);
        EXPECT_TRUE(Enabled(ID_CATEGORY_NEW));
        EXPECT_FALSE(Enabled(ID_CATEGORY_DELETE)) << pos;
        EXPECT_FALSE(Enabled(ID_CATEGORY_RENAME)) << pos;
    }

    // The transactions list in the symbol list's place: no category command, no combo; the
    // symbol list back: both again.
    Combo()->setCurrentIndex(Combo()->findData(uint(tech)));
    ASSERT_TRUE(Run(ID_VIEW_TRANSACTIONS));
    for (unsigned id : {ID_CATEGORY_NEW, ID_CATEGORY_DELETE, ID_CATEGORY_RENAME})
        EXPECT_FALSE(Enabled(id)) << id;
    EXPECT_FALSE(Combo()->isEnabled());
    ASSERT_TRUE(Run(ID_VIEW_SECURITIES));
    EXPECT_TRUE(Enabled(ID_CATEGORY_DELETE));
    EXPECT_TRUE(Combo()->isEnabled());
}

TEST_F(CategoryCommandsTest, ChoosingTheCurrentCategoryAgainDoesNothing)
{
    MakeWithTech(true);
    CQuotewellDoc& doc = Doc();
    ASSERT_FALSE(doc.IsModified());
    // From the Category menu and from the combo: no rebuild, which would mark the document.
    Run(ID_CATEGORY_FIRST + tech);
    frame->SelectCategory(tech);
    frame->OnSelChangeCategoryCombo();
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.m_nCurrentView, tech);
    // Another one does switch.
    Run(ID_CATEGORY_FIRST + banks);
    EXPECT_EQ(doc.m_nCurrentView, banks);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(Combo()->currentText(), "Banks");
}
