// The Select, Set Value and category dialogs, driven by real keys and clicks.
#include "dialogs/CategoriesDlg.h"
#include "dialogs/CategoryNameDlg.h"
#include "dialogs/SelectDlg.h"
#include "dialogs/SetValueDlg.h"
#include "tests/dialogs/DialogTestSupport.h"

#include "model/QuotewellDoc.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace tickora;
using dialogtest::ScriptedHost;

namespace {

// The rectangle is in the coordinates of the list's viewport, so clicks at this point must be sent
// to the viewport and not to the list. The row must exist and the list must be laid out.
QPoint RowCentre(QListWidget* list, int row)
{
    return list->visualItemRect(list->item(row)).center();
}

// ---- Select ----

TEST(SelectDlg, ListsNamesThenStringsAndPreselects)
{
    // An index of -1 stands for no preset, and a wantRow of -1 for no selection.
    struct Case {
        int index;
        const char* preselect;
        int wantRow;
        const char* why;
    };
    // The rows show how the preset is found: by index if there is one, otherwise by the text.
    // "@ms" finds "@MSFT" by its beginning in any case, while "zz" finds nothing and does not fall
    // back to the first entry.
    const Case cases[] = {
        {-1, "", 0, "nothing preset: the first entry"},
        {2, "", 2, "the preset index"},
        {-1, "@ms", 1, "the first entry beginning with the text, any case"},
        {-1, "zz", -1, "no entry matches: nothing selected"},
    };
    for (const Case& c : cases) {
        CSelectDlg dlg;
        // Names are listed before strings and share one numbering, so with two names the first
        // string has index 2.
        dlg.m_names = {"@CASH", "@MSFT"};
        dlg.m_strings = {"3/5/97 (100 @ 10)", "<b>bold</b>"};
        dlg.m_nIndex = c.index;
        dlg.m_strPreselect = c.preselect;
        dlg.show();
        QListWidget* list = dlg.GetList();
        ASSERT_EQ(list->count(), 4);
        EXPECT_EQ(list->item(0)->text(), QStringLiteral("@CASH"));
        EXPECT_EQ(list->item(2)->text(), QStringLiteral("3/5/97 (100 @ 10)"));
        EXPECT_EQ(list->item(3)->text(), QStringLiteral("<b>bold</b>")) << "plain text";
        const int row = list->selectedItems().isEmpty() ? -1 : list->row(list->selectedItems()[0]);
        EXPECT_EQ(row, c.wantRow) << c.why;
        // OK follows the selection, so a dialog that opens without one cannot be confirmed.
        EXPECT_EQ(dlg.GetOkButton()->isEnabled(), c.wantRow >= 0) << c.why;
        dlg.reject();
    }
}

// Without a selection there is nothing to return, so neither the button nor the Enter key may
// close the dialog.
TEST(SelectDlg, OkIsEnabledOnlyWithASelectionAndDoubleClickChooses)
{
    CSelectDlg dlg;
    dlg.m_strTitle = "Select date to graph";
    dlg.m_strings = {"1/2/97", "1/3/97", "1/6/97"};
    // No entry begins with 9, which makes the dialog open with nothing selected.
    dlg.m_strPreselect = "9";
    dlg.show();
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Select date to graph"));
    EXPECT_FALSE(dlg.GetOkButton()->isEnabled());
    QTest::keyClick(dlg.GetList(), Qt::Key_Return);
    EXPECT_TRUE(dlg.isVisible()) << "Enter without a selection does not choose";

    QListWidget* list = dlg.GetList();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, RowCentre(list, 1));
    EXPECT_TRUE(dlg.GetOkButton()->isEnabled());
    // A double click is a press and a release followed by the double-click event.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, RowCentre(list, 2));
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, RowCentre(list, 2));
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    // With no names in the list, the third string has index 2.
    EXPECT_EQ(dlg.m_nIndex, 2);
    EXPECT_EQ(dlg.m_strResult, "1/6/97");
}

// A first entry is selected when the dialog opens, so an empty result shows that the selection is
// copied out on acceptance and not before.
TEST(SelectDlg, CancelLeavesTheResultEmpty)
{
    ScriptedHost sh;
    sh.scripts.push_back([](QDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); });
    CSelectDlg dlg;
    dlg.m_names = {"@A", "@B"};
    EXPECT_EQ(dlg.DoModal(sh.host), QDialog::Rejected);
    EXPECT_TRUE(dlg.m_strResult.empty());
}

// ---- Set Value ----

class SetValue : public ::testing::Test {
protected:
    // The modified flag is cleared last, so that a set flag in a test comes from the dialog and
    // not from this preparation.
    void SetUp() override
    {
        cash = doc.GetSymbol(doc.AddSymbol("@CASH"));
        cash->m_dLast = 1500.25;
        doc.SetModifiedFlag(false);
    }
    // A null text presses Escape; any other text, an empty one included, replaces the value and
    // presses Enter. The text the dialog opened with is kept in shown for the caller to check.
    bool RunTyping(const char* text)
    {
        // The script is queued before the dialog runs and captures the bare pointer, so the text
        // has to live until RunSetValue returns. String literals do.
        sh.scripts.push_back([text, this](QDialog& d) {
            auto* edit = d.findChild<QLineEdit*>(QStringLiteral("value"));
            // Read before anything is typed, as the preset would be gone afterwards.
            shown = edit->text().toStdString();
            if (!text) {
                QTest::keyClick(edit, Qt::Key_Escape);
                return;
            }
            edit->selectAll();
            QTest::keyClick(edit, Qt::Key_Backspace);
            QTest::keyClicks(edit, text);
            QTest::keyClick(edit, Qt::Key_Return);
        });
        return RunSetValue(sh.host, doc, *cash, CDisplayFormat{});
    }
    ScriptedHost sh;
    CQuotewellDoc doc;
    CStockInfo* cash = nullptr;
    std::string shown;
};

// Setting a balance changes two things together: the last price and the price of the account's
// tranche.
TEST_F(SetValue, ANewBalanceIsSetAndMarksTheDocumentModified)
{
    // The thousands comma is accepted on input, just as it is shown in the preset.
    EXPECT_TRUE(RunTyping("2,000.50"));
    EXPECT_EQ(shown, "1,500.2500") << "preset with the price text with decimals";
    EXPECT_DOUBLE_EQ(cash->m_dLast, 2000.5);
    EXPECT_TRUE(doc.IsModified()) << "the change must reach the saved file";
    // The setup gives the account no tranche, so the one found here was made by setting the value.
    ASSERT_EQ(cash->GetLotCount(), 1);
    EXPECT_DOUBLE_EQ(cash->GetLot(0)->m_dPrice, 2000.5);
}

TEST_F(SetValue, CancelAndAnEmptyTextChangeNothing)
{
    EXPECT_FALSE(RunTyping(nullptr));
    // Enter on an empty field counts as no input and returns false, and does not set the balance
    // to 0.
    EXPECT_FALSE(RunTyping(""));
    EXPECT_DOUBLE_EQ(cash->m_dLast, 1500.25);
    EXPECT_FALSE(doc.IsModified());
}

// ---- category name ----

class CategoryName : public ::testing::Test {
protected:
    void SetUp() override { doc.AddCategory("Tech"); }
    // An empty current name asks for a new category, any other renames that one. A null typed text
    // leaves the preset alone and just presses Enter. The result is empty when no name was
    // accepted.
    std::optional<std::string> Ask(const std::string& current, const char* typed,
                                   bool* pStayedOpen = nullptr)
    {
        // The arguments are captured by value, since the script runs later, inside
        // AskCategoryName. The flag is captured as a pointer, so its target must still exist then.
        sh.scripts.push_back([=, this](QDialog& d) {
            caption = d.windowTitle().toStdString();
            auto* edit = d.findChild<QLineEdit*>(QStringLiteral("name"));
            if (typed) {
                edit->selectAll();
                QTest::keyClicks(edit, typed);
            }
            QTest::keyClick(edit, Qt::Key_Return);
            // Taken from the field after Enter, so it shows both what a refused dialog keeps and
            // what the length limit let through.
            typedText = edit->text().toStdString();
            // An accepted name has closed the dialog by now, while a refused one leaves it
            // visible.
            if (pStayedOpen)
                *pStayedOpen = d.isVisible();
        });
        return AskCategoryName(sh.host, doc, current);
    }
    ScriptedHost sh;
    CQuotewellDoc doc;
    std::string caption;
    std::string typedText;
};

// A duplicate is an exact match with an existing category, so "tech" passes beside "Tech".
TEST_F(CategoryName, ADuplicateIsRefusedAndTheInputKept)
{
    bool bOpen = false;
    EXPECT_FALSE(Ask("", "Tech", &bOpen));
    EXPECT_TRUE(bOpen) << "the dialog stays for a correction";
    ASSERT_EQ(sh.warnings.size(), 1u);
    EXPECT_EQ(sh.warnings[0], "Category already exists");
    EXPECT_EQ(caption, "New Category");

    EXPECT_EQ(Ask("", "tech"), std::optional<std::string>("tech")) << "case-sensitive";
    // The optional holds an empty string here, which is an accepted name and not the same as no
    // result.
    EXPECT_EQ(Ask("", ""), std::optional<std::string>("")) << "an empty name is no duplicate";
}

// Renaming starts from the current name, and that name is itself in the list. Enter without a
// change is therefore refused as a duplicate, with one warning.
TEST_F(CategoryName, RenameShowsItsCaptionAndRefusesTheOwnName)
{
    bool bOpen = false;
    EXPECT_FALSE(Ask("Tech", nullptr, &bOpen));
    EXPECT_EQ(caption, "Rename Category");
    EXPECT_TRUE(bOpen);
    EXPECT_EQ(sh.warnings.size(), 1u);

    // The text has 21 characters with the exclamation mark, one more than the field takes, so the
    // last key press is lost and the other 20 come back as the name.
    const auto name = Ask("Tech", "A name of 21 letters!");
    EXPECT_EQ(typedText, "A name of 21 letters") << "the 21st character cannot be typed";
    EXPECT_EQ(name, std::optional<std::string>("A name of 21 letters"));
}

// ---- Symbol Categories ----

class Categories : public ::testing::Test {
protected:
    // One symbol is put in Tech and the other in no category, which makes Tech mixed and Food
    // clear when both are selected. The member lists are rebuilt before the flag is cleared, so
    // each test starts unmodified.
    void SetUp() override
    {
        a = doc.GetSymbol(doc.AddSymbol("IBM"));
        b = doc.GetSymbol(doc.AddSymbol("KO"));
        tech = doc.AddCategory("Tech");
        food = doc.AddCategory("Food");
        doc.AddToCategory(a, tech);
        doc.RebuildCategoryMembers();
        doc.SetModifiedFlag(false);
    }
    ScriptedHost sh;
    CQuotewellDoc doc;
    CStockInfo* a = nullptr;
    CStockInfo* b = nullptr;
    std::uint16_t tech = 0;
    std::uint16_t food = 0;
};

// A partly checked category means leave each symbol as it is. Writing it back as checked or
// unchecked would change one of the two symbols.
TEST_F(Categories, MixedSelectionShowsIndeterminateAndOkUntouchedKeepsIt)
{
    std::vector<Qt::CheckState> states;
    std::vector<bool> enabled;
    sh.scripts.push_back([&](QDialog& d) {
        auto* list = d.findChild<QListWidget*>(QStringLiteral("categories"));
        for (int i = 0; i < list->count(); ++i) {
            states.push_back(list->item(i)->checkState());
            enabled.push_back(list->item(i)->flags() & Qt::ItemIsEnabled);
        }
        QTest::keyClick(list, Qt::Key_Return);
    });
    EXPECT_TRUE(RunCategoriesDlg(sh.host, doc, {a, b}));
    // All Symbols, Portfolio, Tech, Food.
    ASSERT_EQ(states.size(), 4u);
    EXPECT_EQ(states[0], Qt::Checked);
    EXPECT_EQ(states[1], Qt::Unchecked) << "the selection holds no shares";
    EXPECT_EQ(states[2], Qt::PartiallyChecked);
    EXPECT_EQ(states[3], Qt::Unchecked);
    // The first two rows are built in and can't be changed here; the user's own categories can.
    EXPECT_EQ(enabled, (std::vector<bool>{false, false, true, true}));
    EXPECT_TRUE(a->IsInView(tech));
    EXPECT_FALSE(b->IsInView(tech));
    // OK marks the document modified even though no membership has changed.
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(Categories, ClicksOnTheChecksChangeMembershipOnlyOnOk)
{
    // The same key presses are used for both runs, so the single difference between them is the
    // final Enter or Escape.
    auto toggle = [&](QDialog& d, bool ok) {
        auto* list = d.findChild<QListWidget*>(QStringLiteral("categories"));
        // Rows 0 and 1 are All Symbols and Portfolio, which are disabled, so the user's categories
        // start at 2.
        for (int row : {2, 3}) {  // Tech: mixed -> checked; Food: clear -> checked
            list->setCurrentRow(row);
            QTest::keyClick(list, Qt::Key_Space);
        }
        QTest::keyClick(list, ok ? Qt::Key_Return : Qt::Key_Escape);
    };
    sh.scripts.push_back([&](QDialog& d) { toggle(d, false); });
    EXPECT_FALSE(RunCategoriesDlg(sh.host, doc, {a, b}));
    EXPECT_FALSE(b->IsInView(food)) << "Cancel changes nothing";
    EXPECT_FALSE(doc.IsModified());

    // The cancelled run has left the memberships alone, so Tech is mixed and Food clear again, and
    // the same two toggles lead to checked.
    sh.scripts.push_back([&](QDialog& d) { toggle(d, true); });
    EXPECT_TRUE(RunCategoriesDlg(sh.host, doc, {a, b}));
    EXPECT_TRUE(a->IsInView(food) && b->IsInView(food));
    EXPECT_TRUE(b->IsInView(tech));
    // Membership is kept per symbol and also as a list per category, so the count shows that the
    // list was brought up to date with both symbols.
    EXPECT_EQ(doc.GetViewSymbolCount(food), 2) << "member lists rebuilt";
}

}  // namespace
