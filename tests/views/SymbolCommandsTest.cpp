// The symbol list's commands over a real document and a shown list: the enabling table, delete
// with each answer, rename with the history files on disk, paste, copy, Find Next, the context
// menu from the mouse and the keyboard, properties of a busy symbol, the history download.
#include "views/SymbolCommands.h"

#include "controls/InPlaceEdit.h"
#include "dialogs/DateRangeDlg.h"
#include "dialogs/SetValueDlg.h"
#include "model/FieldIds.h"
#include "model/Hints.h"
#include "model/PurchaseLot.h"
#include "model/QuotewellDoc.h"
#include "model/Settings.h"
#include "model/StockInfo.h"
#include "quotes/QuoteScraper.h"
#include "res/CommandIds.h"
#include "symbolsheet/SymGeneralPage.h"
#include "symbolsheet/SymPropertySheet.h"
#include "tests/dialogs/DialogTestSupport.h"
#include "tests/fakes/DocumentFakes.h"
#include "tests/model/FileTestSupport.h"
#include "tests/support/FakeHostResolver.h"
#include "tests/support/TestQuoteServer.h"
#include "views/BaseReportView.h"
#include "views/SymbolDownload.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

using namespace tickora;
using namespace tickora::filetest;

namespace {

// The fixture puts the command object over a real document, a shown list and temporary folders,
// and replaces what lies outside them with fakes and recorders. A test adds its symbols, calls
// Open to build the view and the commands, selects rows, and then runs a command by id, by key or
// by mouse. Questions are answered from the prompt's queue and dialogs by scripts queued
// beforehand, so the answers must be in place before the command runs. Results are read from the
// document, the files on disk, the list and the recorded calls.
class SymbolCommandsTest : public NewYorkTime {
protected:
    void SetUp() override
    {
        // The base set-up comes first and its tear-down last, so the local times made in a test
        // fall between the two.
        NewYorkTime::SetUp();
        clock.now = MakeLocalDateTime(2025, 3, 5, 14, 0);
        // Two separate real folders let a test tell an intraday file from an end of day file, and
        // see renames and deletions on disk.
        std::filesystem::create_directories(dir / "intraday");
        std::filesystem::create_directories(dir / "endofday");
        settings.m_strAutoExportDirDaily = dir / "intraday";
        settings.m_strAutoExportDirEndDay = dir / "endofday";
        ports.pPrompt = &prompt;
        ports.pClock = &clock;
        ports.pStatus = &status;
        doc.SetPorts(ports);
        doc.SetSettings(&settings);
        doc.SetFileLocations(dir.Path(), dir.Path());
    }
    void TearDown() override
    {
        // The commands hold a raw pointer to the view, so they go first.
        commands.reset();
        view.reset();
        NewYorkTime::TearDown();
    }

    // The document owns the symbol; the returned pointer is good until the symbol is deleted from
    // it.
    CStockInfo* Add(const char* name, double last = 10)
    {
        CStockInfo* s = doc.GetSymbol(doc.AddSymbol(name));
        s->m_dLast = last;
        return s;
    }
    // The lot passes to the symbol. The portfolio does not learn of it here: Open rebuilds it, and
    // a test that adds a lot later must do so itself.
    void Hold(CStockInfo* s, double shares, double price)
    {
        auto lot = std::make_unique<CPurchaseLot>();
        lot->m_dShares = shares;
        lot->m_dPrice = price;
        s->AddLot(std::move(lot));
    }
    // Call it after the symbols and lots are in place, since it rebuilds the portfolio and fills
    // the list from them. It returns nothing because the ASSERT inside needs a void function.
    void Open()
    {
        doc.RebuildPortfolio();
        view = std::make_unique<CBaseReportView>(&doc);
        view->resize(900, 400);
        view->show();
        view->OnInitialUpdate();
        // Key and mouse tests need a window that is really on screen, with rows laid out.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        CSymbolCommandsContext ctx;
        ctx.pView = view.get();
        ctx.pDoc = &doc;
        ctx.pSettings = &settings;
        ctx.host = scripted.host;
        // Instead of starting requests, the callbacks note what was asked for: a symbol's name for
        // one, "*" for the whole list.
        ctx.queueSymbol = [this](CStockInfo* s) { queued.push_back(s->m_strSymbol); };
        ctx.queueAll = [this] { queued.push_back("*"); };
        // This callback and those for the download and the template read the members when called,
        // so a test can change the answers after Open.
        ctx.isRequestActive = [this] { return requestActive; };
        ctx.lookup = [this] { ++lookups; };
        // Records the address and hands back the prepared answer; an empty optional plays a failed
        // or cancelled download.
        ctx.download = [this](const std::string& url) {
            urls.push_back(url);
            return downloadAnswer;
        };
        ctx.historyTemplate = [this] { return historyTemplate; };
        commands = std::make_unique<CSymbolCommands>(ctx);
    }
    // Rows are looked up at the time of the call because they shift as symbols come and go, and
    // the old selection is cleared so that it cannot add to the new one.
    void Select(std::initializer_list<const CStockInfo*> symbols)
    {
        std::vector<int> rows;
        for (const CStockInfo* s : symbols)
            rows.push_back(view->FindSymbolRow(s));
        view->clearSelection();
        view->SelectRows(rows);
    }
    // Checks two things: that the commands recognise the id at all, and whether they enable it.
    bool Enabled(unsigned id)
    {
        CCmdUI ui;
        ui.id = id;
        EXPECT_TRUE(commands->OnUpdateCommand(ui));
        return ui.enabled;
    }
    std::vector<std::string> Symbols() const
    {
        std::vector<std::string> out;
        for (const auto& s : doc.GetSymbols())
            out.push_back(s->m_strSymbol);
        return out;
    }

    // Destruction runs from the bottom up, so the folder, the fakes and the settings outlive the
    // document that points to them, and the document outlives the view.
    TempDir dir;
    FakeClock clock;
    FakePrompt prompt;
    FakeStatus status;
    CDocumentPorts ports;
    CSettings settings;
    CQuotewellDoc doc;
    // Dialogs opened through this host take the queued scripts in order; a script left over means
    // a dialog did not appear.
    dialogtest::ScriptedHost scripted;
    std::unique_ptr<CBaseReportView> view;
    std::unique_ptr<CSymbolCommands> commands;
    std::vector<std::string> queued;
    bool requestActive = false;
    int lookups = 0;
    std::vector<std::string> urls;
    std::optional<std::string> downloadAnswer;
    std::string historyTemplate = "http://127.0.0.1:1/h?s=%s&d=%d";
};

}  // namespace

// Each case asks about the same ten commands and compares sets of short names, so a failure shows
// both what is missing and what is too much.
TEST_F(SymbolCommandsTest, EnablingTable)
{
    CStockInfo* ibm = Add("IBM");
    CStockInfo* cash = Add("@CASH", 100);
    CStockInfo* index = Add("^DJI");
    CStockInfo* busy = Add("BUSY");
    // The lot gives the list a holding, and with it the TOTAL row that the last case selects.
    Hold(ibm, 10, 5);
    Open();
    // Marked after the list was built; enabling reads the symbol's current state, so no refresh is
    // needed.
    busy->m_bRequestPending = true;
    const unsigned ids[] = {ID_SYMBOL_UPDATESELECTED, ID_SYMBOL_DELETE,   ID_SYMBOL_RENAME,
                            ID_SYMBOL_ENTERPURCHASE,  ID_SYMBOL_SETVALUE, ID_SYMBOL_CATEGORIES,
                            ID_SYMBOL_PROPERTIES,     ID_EDIT_COPY,       ID_EDIT_CUT,
                            ID_SYMBOL_GETHISTORY};
    // Matched to the ids by position, and the loop runs over the length of the ids: a new id needs
    // its name at the same place.
    const char* names[] = {"UpdSel", "Del",  "Ren",  "Buy", "SetV",
                           "Cat",    "Prop", "Copy", "Cut", "Hist"};
    // Read the cases against plain IBM, which has all ten. A running request takes away Delete
    // alone; cash loses Update, Purchase, Properties and History; an index loses Purchase; a busy
    // symbol loses Update, Rename, Properties and Cut. With IBM and cash together, Rename,
    // Purchase, Set Value and History go, but Update and Properties stay although cash alone has
    // neither.
    struct Case {
        const char* situation;
        std::vector<const CStockInfo*> selection;
        bool bTotalRow;
        bool bRequestActive;
        std::set<std::string> enabled;
    } cases[] = {
        {"nothing", {}, false, false, {}},
        {"a symbol",
         {ibm},
         false,
         false,
         {"UpdSel", "Del", "Ren", "Buy", "SetV", "Cat", "Prop", "Copy", "Cut", "Hist"}},
        {"a symbol, request running",
         {ibm},
         false,
         true,
         {"UpdSel", "Ren", "Buy", "SetV", "Cat", "Prop", "Copy", "Cut", "Hist"}},
        {"cash", {cash}, false, false, {"Del", "Ren", "SetV", "Cat", "Copy", "Cut"}},
        {"an index",
         {index},
         false,
         false,
         {"UpdSel", "Del", "Ren", "SetV", "Cat", "Prop", "Copy", "Cut", "Hist"}},
        {"busy", {busy}, false, false, {"Del", "Buy", "SetV", "Cat", "Copy", "Hist"}},
        {"two with cash",
         {ibm, cash},
         false,
         false,
         {"UpdSel", "Del", "Cat", "Prop", "Copy", "Cut"}},
        {"the TOTAL row", {}, true, false, {"Del", "Copy", "Cut"}},
    };
    for (const Case& c : cases) {
        view->clearSelection();
        std::vector<int> rows;
        for (const CStockInfo* s : c.selection)
            rows.push_back(view->FindSymbolRow(s));
        // A null symbol stands for the TOTAL row in the row lookup.
        if (c.bTotalRow)
            rows.push_back(view->FindSymbolRow(nullptr));
        view->SelectRows(rows);
        requestActive = c.bRequestActive;
        std::set<std::string> got;
        for (std::size_t i = 0; i < std::size(ids); ++i)
            if (Enabled(ids[i]))
                got.insert(names[i]);
        EXPECT_EQ(got, c.enabled) << c.situation;
    }
    // Commands of the whole list.
    EXPECT_TRUE(Enabled(ID_SYMBOL_UPDATEALL));
    // The TOTAL row is still selected from the last case, so these commands are shown to need no
    // selected symbol.
    EXPECT_TRUE(Enabled(ID_EDIT_SELECTALL));
    EXPECT_TRUE(Enabled(ID_FILE_EXPORT));
    EXPECT_TRUE(Enabled(ID_SYMBOL_NEW));
    EXPECT_TRUE(Enabled(ID_EDIT_FIND));
    EXPECT_FALSE(Enabled(ID_EDIT_FINDNEXT)) << "no search text yet";
    EXPECT_TRUE(Enabled(ID_SYMBOL_LOOKUP));
    // The view number is set directly, without switching views; the command reads it when asked,
    // and New is off in the portfolio.
    doc.m_nCurrentView = VIEW_PORTFOLIO;
    EXPECT_FALSE(Enabled(ID_SYMBOL_NEW));
}

// The first question is about the symbols and the second about their history files. Nothing may be
// removed until both are answered.
TEST_F(SymbolCommandsTest, DeleteWithEachAnswer)
{
    settings.m_bConfirmSymDelete = true;
    CStockInfo* a = Add("AAA");
    CStockInfo* b = Add("BBB");
    CStockInfo* c = Add("CCC");
    // Of the three symbols this one alone has a history file, which is what brings up the second
    // question.
    a->m_strEodFile = "AAA.txt";
    WriteFile(dir / "endofday/AAA.txt", "x");
    Open();
    // In the third case Yes is followed by Cancel: the cancel at the file question takes back the
    // whole deletion, so all three symbols stay.
    struct Case {
        std::deque<PromptAnswer> answers;
        std::vector<std::string> left;
    } cases[] = {
        {{PromptAnswer::No}, {"AAA", "BBB", "CCC"}},
        {{PromptAnswer::Cancel}, {"AAA", "BBB", "CCC"}},
        {{PromptAnswer::Yes, PromptAnswer::Cancel}, {"AAA", "BBB", "CCC"}},
    };
    for (const Case& cs : cases) {
        Select({a, b});
        prompt.answers = cs.answers;
        EXPECT_TRUE(commands->OnCommand(ID_SYMBOL_DELETE));
        EXPECT_EQ(Symbols(), cs.left);
    }
    // Yes and Yes: the history file goes too; a locked symbol is reported and the rest go.
    c->m_bRequestPending = true;
    // The locked symbol is given between the other two, so stopping at it would leave one of them
    // behind.
    Select({a, c, b});
    prompt.asked.clear();
    // One answer each for the deletion, the history file and the message about the locked symbol,
    // which makes that message the third entry, index 2.
    prompt.answers = {PromptAnswer::Yes, PromptAnswer::Yes, PromptAnswer::Ok};
    // Delete from the keyboard.
    view->setFocus();
    // Sent to the view as a key press, so the way from the key to the command is tested along with
    // the deletion.
    QTest::keyClick(view.get(), Qt::Key_Delete);
    EXPECT_EQ(Symbols(), std::vector<std::string>{"CCC"});
    EXPECT_FALSE(Exists(dir / "endofday/AAA.txt"));
    ASSERT_EQ(prompt.asked.size(), 3u);
    EXPECT_EQ(prompt.asked[2], "Can not perform operation; symbol CCC is locked");
    // The list has dropped its rows too; with no holdings there is no TOTAL row to count.
    EXPECT_EQ(view->RowCount(), 1);
}

// New adds a real symbol under a placeholder name and opens the editor on it, so finishing the
// entry is a rename of that symbol.
TEST_F(SymbolCommandsTest, NewAndRenameTypedInTheList)
{
    Open();
    ASSERT_TRUE(commands->OnCommand(ID_SYMBOL_NEW));
    CInPlaceEdit* editor = view->ActiveEditor();
    ASSERT_TRUE(editor);
    // The same pointer is read again after the entry: the rename changes this object in place and
    // does not replace it.
    CStockInfo* s = doc.GetSymbol(doc.FindSymbol("New..."));
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->m_bRequestPending) << "busy while it is edited";
    // Selects the placeholder text so that the typed name replaces it instead of being added to
    // it.
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, "msft");
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(Symbols(), std::vector<std::string>{"MSFT"}) << "symbols are upper case";
    EXPECT_FALSE(s->m_bRequestPending);
    EXPECT_TRUE(prompt.asked.empty()) << "a new symbol's rename asks nothing";
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(SymbolCommandsTest, RenameMovesDefaultAndAsksForCustomHistoryNames)
{
    settings.m_bConfirmSymRename = true;
    CStockInfo* ibm = Add("IBM");
    // This name is the symbol plus ".txt", so it follows the rename without a question; the end of
    // day name below was chosen freely and needs the user's decision.
    ibm->m_strIntradayFile = "IBM.txt";
    ibm->m_strEodFile = "big blue.txt";
    // Set so that the test can see a successful rename clear it.
    ibm->m_bError = true;
    WriteFile(dir / "intraday/IBM.txt", "i");
    WriteFile(dir / "endofday/big blue.txt", "e");
    Open();
    Select({ibm});
    prompt.answers = {PromptAnswer::Yes};
    // The name dialog: a name reaching outside is refused, then a plain one is taken.
    scripted.scripts.push_back([](QDialog& dlg) {
        auto& d = static_cast<CSetValueDlg&>(dlg);
        // The title already carries the new symbol, so the file names are settled after the new
        // name has been typed and confirmed.
        EXPECT_EQ(d.windowTitle(), "End of day file for IBMX");
        EXPECT_EQ(d.GetEdit()->text(), "big blue.txt");
        d.GetEdit()->setText(QStringLiteral("../../etc/x"));
        d.accept();
    });
    // The refused name costs one warning and brings the dialog up again, which takes this second
    // script.
    scripted.scripts.push_back([](QDialog& dlg) {
        auto& d = static_cast<CSetValueDlg&>(dlg);
        d.GetEdit()->setText(QStringLiteral("ibmx-eod.txt"));
        d.accept();
    });
    ASSERT_TRUE(commands->OnCommand(ID_SYMBOL_RENAME));
    CInPlaceEdit* editor = view->ActiveEditor();
    ASSERT_TRUE(editor);
    // The cursor goes to the end first, so "X" is added to "IBM" and gives "IBMX".
    QTest::keyClick(editor, Qt::Key_End);
    QTest::keyClicks(editor, "X");
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(ibm->m_strSymbol, "IBMX");
    EXPECT_TRUE(Exists(dir / "intraday/IBMX.txt"));
    EXPECT_FALSE(Exists(dir / "intraday/IBM.txt"));
    // Comparing the content shows that the old file was moved, not that an empty one was made
    // under the new name.
    EXPECT_EQ(ReadFile(dir / "endofday/ibmx-eod.txt"), "e");
    EXPECT_EQ(ibm->m_strEodFile, "ibmx-eod.txt");
    EXPECT_EQ(scripted.warnings.size(), 1u);
    EXPECT_FALSE(ibm->m_bError);
    EXPECT_TRUE(scripted.scripts.empty());

    // A rename that only changes the case is a change; No keeps the name.
    prompt.answers = {PromptAnswer::No};
    ASSERT_TRUE(commands->OnCommand(ID_SYMBOL_RENAME));
    editor = view->ActiveEditor();
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, "ibmx");
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(ibm->m_strSymbol, "IBMX");
    EXPECT_EQ(prompt.asked.back(), "Are you sure you want to rename the selected stock symbol?");
}

TEST_F(SymbolCommandsTest, PriceEditedInPlace)
{
    CStockInfo* cash = Add("@CASH", 1);
    Open();
    const int row = view->FindSymbolRow(cash);
    // The position of the price column depends on the profile, so it is found by field; -1 stays
    // if the column is not shown.
    int priceCol = -1;
    for (int c = 0; c < view->model()->columnCount(); ++c)
        if (view->SubItemAt(c) == FIELD_PRICE)
            priceCol = c;
    ASSERT_GE(priceCol, 0);
    ASSERT_TRUE(commands->BeginLabelEdit(row, priceCol));
    CInPlaceEdit* editor = view->ActiveEditor();
    ASSERT_TRUE(editor);
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    // The comma is read as a thousands separator, giving 1250.5 and not 1.
    QTest::keyClicks(editor, "1,250.5");
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(cash->m_dLast, 1250.5);
    // The symbol had no lot before. Pricing cash in place gives it one, at the same price as the
    // symbol.
    ASSERT_EQ(cash->GetLotCount(), 1);
    EXPECT_EQ(cash->GetLot(0)->m_dPrice, 1250.5);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_FALSE(cash->m_bRequestPending);
    // Another column abandons the edit and frees the symbol.
    int otherCol = -1;
    // Starts at 1 to pass over the symbol column, which has an edit of its own.
    for (int c = 1; c < view->model()->columnCount(); ++c)
        if (view->SubItemAt(c) != FIELD_PRICE)
            otherCol = c;
    ASSERT_GT(otherCol, 0);
    EXPECT_FALSE(commands->BeginLabelEdit(row, otherCol));
    EXPECT_FALSE(cash->m_bRequestPending);
}

TEST_F(SymbolCommandsTest, PasteEveryLineEndAndCopyRowsAndTotal)
{
    Add("AAA");
    Open();
    // Four lines with the ends LF, CRLF, CR and LF. "IBM, Intl" counts up to its comma, "-bad" is
    // dropped without being counted, and AAA is already there: 2 added, 1 duplicate.
    QApplication::clipboard()->setText(QStringLiteral("IBM, Intl\nMSFT\r\n-bad\rAAA\n"));
    ASSERT_TRUE(Enabled(ID_EDIT_PASTE));
    ASSERT_TRUE(commands->OnCommand(ID_EDIT_PASTE));
    EXPECT_EQ(Symbols(), (std::vector<std::string>{"AAA", "IBM", "MSFT"}));
    EXPECT_EQ(status.texts.back(), "Added 2 unique symbols; 1 duplicates not added");
    EXPECT_TRUE(queued.empty()) << "pasted symbols are not queued";

    CStockInfo* ibm = doc.GetSymbol(doc.FindSymbol("IBM"));
    // The order matters: the lot first, then the portfolio built from it, then the hint to the
    // views, then the totals, so that the TOTAL row exists when it is looked up.
    Hold(ibm, 2, 5);
    doc.RebuildPortfolio();
    doc.UpdateAllViews(nullptr, HINT_HOLDING_CHANGED, ibm);
    view->FlushTotals();
    view->clearSelection();
    view->SelectRows({view->FindSymbolRow(nullptr)});
    ASSERT_TRUE(commands->OnCommand(ID_EDIT_COPY));
    const QString total = QApplication::clipboard()->text();
    EXPECT_TRUE(total.startsWith(QStringLiteral("TOTAL"))) << total.toStdString();
    // Exactly one line end means the TOTAL row was copied by itself.
    EXPECT_EQ(total.count(QStringLiteral("\r\n")), 1);

    Select({ibm, doc.GetSymbol(doc.FindSymbol("AAA"))});
    const std::string text = commands->CopyText();
    const auto firstLine = text.substr(0, text.find("\r\n"));
    // Rows are copied in list order, not in the order they were selected, so the expected symbol
    // is taken from the first selected row. Four characters cover a three-letter symbol and its
    // tab.
    EXPECT_EQ(firstLine.substr(0, 4),
              view->GetSelectedRows().front() == view->FindSymbolRow(ibm) ? "IBM\t" : "AAA\t");
    // Two rows give two line ends, so the last row is ended as well.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2);
    // Nothing selected: the clipboard stays as it was.
    view->clearSelection();
    QApplication::clipboard()->setText(QStringLiteral("keep"));
    commands->OnEditCopy();
    EXPECT_EQ(QApplication::clipboard()->text(), "keep");
}

TEST_F(SymbolCommandsTest, FindNextWrapsAndSaysWhenNothingMatches)
{
    // The company names do the matching here: "alpha" is in "Alpha" and in "alphabet soup"
    // whatever the case, and not in "Beta".
    Add("AAA")->m_strCompany = "Alpha";
    Add("BBB")->m_strCompany = "Beta";
    Add("CCC")->m_strCompany = "alphabet soup";
    Open();
    commands->SetFindText("alpha");
    view->clearSelection();
    // With nothing selected the search starts at the top. Each hit becomes the selection and the
    // next search starts after it, so the rows come out as 0, 2 and then 0 again.
    EXPECT_EQ(commands->FindNextSymbol(), 0);
    EXPECT_EQ(commands->FindNextSymbol(), 2);
    EXPECT_EQ(commands->FindNextSymbol(), 0) << "wraps to the first row";
    commands->SetFindText("zzz");
    view->clearSelection();
    EXPECT_EQ(commands->FindNextSymbol(), -1);
    EXPECT_EQ(prompt.asked.back(), "Search string not found");

    // The Find dialog: typed text, Find Next; it goes away and the next Find may open one.
    ASSERT_TRUE(commands->OnCommand(ID_EDIT_FIND));
    CSymbolFindDlg* dlg = commands->FindDialog();
    ASSERT_TRUE(dlg);
    EXPECT_FALSE(Enabled(ID_EDIT_FIND)) << "one Find dialog at a time";
    // The box may open with the earlier search text in it, so it is emptied before typing.
    dlg->Edit()->clear();
    // "bet" is in "Beta" and also in "alphabet soup"; starting from the top, row 1 is reached
    // first.
    QTest::keyClicks(dlg->Edit(), "bet");
    QTest::mouseClick(dlg->FindNextButton(), Qt::LeftButton);
    EXPECT_EQ(view->GetSelectedRows(), std::vector<int>{1});
    // The dialog is gone after Find Next, so the pointer to it must not be used from here on.
    EXPECT_FALSE(commands->FindDialog());
    EXPECT_TRUE(Enabled(ID_EDIT_FINDNEXT));
}

TEST_F(SymbolCommandsTest, ContextMenuFromMouseAndKeyboard)
{
    CStockInfo* ibm = Add("IBM");
    Open();
    // Separators are left out, so the counts below are of real commands; with no menu the result
    // is empty.
    auto menuTexts = [this] {
        std::vector<QString> out;
        QMenu* m = commands->LastContextMenu();
        if (m)
            for (QAction* a : m->actions())
                if (!a->isSeparator())
                    out.push_back(a->text());
        return out;
    };
    // The events are run after closing, so one menu is finished with before the next one opens.
    auto closeMenu = [this] {
        if (QMenu* m = commands->LastContextMenu())
            m->close();
        QApplication::processEvents();
    };
    // A right click on a row selects it and shows the row menu.
    const QRect r = view->visualRect(view->model()->index(view->FindSymbolRow(ibm), 0));
    QTest::mouseClick(view->viewport(), Qt::RightButton, {}, r.center());
    // The simulated click brings no context menu event with it, so the second half of a right
    // click is sent by hand, at the same point in local and global coordinates.
    QContextMenuEvent click(QContextMenuEvent::Mouse, r.center(),
                            view->viewport()->mapToGlobal(r.center()));
    QApplication::sendEvent(view->viewport(), &click);
    EXPECT_EQ(menuTexts().front(), "&New Symbol...");
    EXPECT_EQ(menuTexts().size(), 11u);
    closeMenu();
    // Shift+F10 and the Menu key, with nothing selected: the short menu.
    view->clearSelection();
    view->setFocus();
    QTest::keyClick(view.get(), Qt::Key_F10, Qt::ShiftModifier);
    // Without a selection just the two commands that need no symbol are offered; with IBM selected
    // the Menu key gives the same 11 as the mouse.
    EXPECT_EQ(menuTexts(), (std::vector<QString>{"&New Symbol...", "View P&roperties..."}));
    closeMenu();
    Select({ibm});
    QTest::keyClick(view.get(), Qt::Key_Menu);
    EXPECT_EQ(menuTexts().size(), 11u);
    closeMenu();
}

TEST_F(SymbolCommandsTest, PropertiesRefuseABusySymbolAndKeepEditsAgainstAnAnswer)
{
    CStockInfo* ibm = Add("IBM", 100);
    Open();
    Select({ibm});
    ibm->m_bRequestPending = true;
    EXPECT_FALSE(Enabled(ID_SYMBOL_PROPERTIES));
    // Called directly, past the disabled command: the handler must refuse a busy symbol on its own
    // account.
    commands->OnSymbolProperties();
    EXPECT_TRUE(scripted.scripts.empty());
    ibm->m_bRequestPending = false;

    // While the sheet is open the symbol is busy; a quote answer stored for it meanwhile (by a
    // request that ignored the mark) neither crashes nor replaces what the user typed.
    CSymPropertySheet::SetRememberedPage(0);
    // Runs while the sheet is open. It types an alert, lets a quote come in for the same symbol,
    // and then accepts, which is the order in which the two could overwrite each other.
    scripted.scripts.push_back([this, ibm](QDialog& dlg) {
        EXPECT_TRUE(ibm->m_bRequestPending);
        auto& sheet = static_cast<CSymPropertySheet&>(dlg);
        QLineEdit* high = sheet.GeneralPage()->HighEdit();
        high->setText(QStringLiteral("150"));
        // Setting the text from code does not count as typing in Qt, so the page is marked as
        // changed by hand.
        sheet.GeneralPage()->SetModified();
        QuoteScrapeContext qc;
        SetQuotePrice(*ibm, 101, qc);
        doc.UpdateAllViews(nullptr, HINT_SYMBOL_ALL, ibm);
        sheet.accept();
    });
    doc.SetModifiedFlag(false);
    commands->OnSymbolProperties();
    // Both changes survive: 150 from the sheet and 101 from the quote. A sheet that wrote back
    // everything it had read at the start would put the price back to 100.
    EXPECT_EQ(ibm->m_dAlertHigh, 150);
    EXPECT_EQ(ibm->m_dLast, 101);
    EXPECT_FALSE(ibm->m_bRequestPending);
    EXPECT_TRUE(doc.IsModified());

    // A single cash symbol opens Set Value instead (double click), which marks the change.
    CStockInfo* cash = Add("@CASH", 5);
    // The symbol was added after the list was built, so the views are told of it before its row is
    // looked up.
    doc.UpdateAllViews(nullptr, HINT_SYMBOL_ALL, cash);
    Select({cash});
    // Properties is off for cash, yet the double click below still leads somewhere: to the value
    // dialog.
    EXPECT_FALSE(Enabled(ID_SYMBOL_PROPERTIES));
    scripted.scripts.push_back([](QDialog& dlg) {
        auto& d = static_cast<CSetValueDlg&>(dlg);
        d.GetEdit()->setText(QStringLiteral("42"));
        d.accept();
    });
    doc.SetModifiedFlag(false);
    const QRect r = view->visualRect(view->model()->index(view->FindSymbolRow(cash), 0));
    // A real double click begins with a single one, so both are sent.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_EQ(cash->m_dLast, 42);
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(SymbolCommandsTest, HistoryDownloadMergesOnlyWhatParses)
{
    // The "&" would split the query string if it went into the address as it is; the test expects
    // it as "%26".
    CStockInfo* ibm = Add("A&B");
    ibm->m_strEodFile = "ab.txt";
    Open();
    Select({ibm});
    auto acceptRange = [](QDialog& dlg) { dlg.accept(); };

    std::string body;
    for (int d = 0; d < 300; ++d) {
        // Days are added as 86400 seconds. When the clocks go forward in spring the time becomes
        // 01:00 instead of midnight, but the date still moves on by one, so the 300 lines carry
        // 300 different dates.
        const Time64 t = MakeLocalDateTime(2024, 1, 2) + d * 86400;
        std::string date;
        CStockInfo::FormatDate(t, date);
        body += date + ",10." + std::to_string(d % 10) + ",10,11,9,1000\r\n";
    }
    // A failed or cancelled download changes nothing.
    scripted.scripts = {acceptRange};
    downloadAnswer = std::nullopt;
    commands->OnGetHistory();
    // The address was built and asked for, so the empty series below comes from the missing answer
    // and not from a command that never ran.
    ASSERT_EQ(urls.size(), 1u);
    // The day count comes from the range dialog, accepted as it opened.
    EXPECT_EQ(urls[0], "http://127.0.0.1:1/h?s=A%26B&d=365");
    EXPECT_TRUE(ibm->m_endOfDay.empty());
    // A page that is no history changes nothing either and says so.
    scripted.scripts = {acceptRange};
    downloadAnswer = "<html>Service unavailable</html>";
    commands->OnGetHistory();
    // No line of the page reads as a price record, so neither the series nor a file is started.
    EXPECT_TRUE(ibm->m_endOfDay.empty());
    EXPECT_FALSE(Exists(dir / "endofday/ab.txt"));
    // 300 days merge into the series and its file.
    scripted.scripts = {acceptRange};
    downloadAnswer = body;
    commands->OnGetHistory();
    EXPECT_EQ(ibm->m_endOfDay.size(), 300u);
    EXPECT_TRUE(Exists(dir / "endofday/ab.txt"));
    // A template that is no web address is never fetched.
    historyTemplate = "file:///etc/%s";
    scripted.scripts = {acceptRange};
    commands->OnGetHistory();
    // The three earlier downloads are still the whole count, so the refusal came before the
    // download callback was reached.
    EXPECT_EQ(urls.size(), 3u);
}

// Here the download callback goes through the real fetch and its dialog, where the other history
// test hands back prepared answers.
TEST_F(SymbolCommandsTest, HistoryDownloadEndToEndFromALocalServer)
{
    CTestQuoteServer server;
    ASSERT_TRUE(server.Listen());
    CFakeHostResolver resolver;
    // The made-up host name leads to this machine, so the whole address, name included, goes
    // through the fetch without outside traffic.
    resolver.names[QStringLiteral("history.test")] = QHostAddress(QHostAddress::LocalHost);
    CFetchContext fetch;
    fetch.resolver = &resolver;
    std::string body;
    for (int d = 0; d < 300; ++d) {
        std::string date;
        CStockInfo::FormatDate(MakeLocalDateTime(2024, 1, 2) + d * 86400, date);
        body += date + ",20.5,20,21,19,5000\n";
    }
    // The route is the path alone; a request for "/h?s=IBM&d=365" still finds it.
    server.SetRoute("/h", CTestQuoteServer::TextReply(QByteArray::fromStdString(body)));
    server.SetRoute("/missing", CTestQuoteServer::TextReply("gone", 404, "Not Found"));

    CStockInfo* ibm = Add("IBM");
    ibm->m_strEodFile = "ibm.txt";
    Open();
    // The command with the real download dialog over the local server.
    CSymbolCommandsContext ctx;
    // This context takes the place of the one from Open. The callbacks for queueing and lookup are
    // left unset because the test runs nothing but the history command.
    ctx.pView = view.get();
    ctx.pDoc = &doc;
    ctx.pSettings = &settings;
    ctx.host = scripted.host;
    ctx.download = [&](const std::string& url) { return DownloadBody(fetch, url, nullptr); };
    std::string tmpl = "http://history.test:" + std::to_string(server.Port()) + "/missing?s=%s";
    // Read by reference at each call, so changing the text later is enough to send the same
    // commands to another address.
    ctx.historyTemplate = [&] { return tmpl; };
    commands = std::make_unique<CSymbolCommands>(ctx);
    Select({ibm});
    auto acceptRange = [](QDialog& dlg) { dlg.accept(); };
    // 404: the download dialog shows the answer and never ends with OK; Cancel it.
    scripted.scripts = {acceptRange};
    // Started before the command because that call does not return while the dialog is open; the
    // timer fires inside the dialog's own event loop. The delay leaves time for the 404 to arrive.
    QTimer::singleShot(1500, [] {
        if (QWidget* w = QApplication::activeModalWidget())
            static_cast<QDialog*>(w)->reject();
    });
    commands->OnGetHistory();
    EXPECT_TRUE(ibm->m_endOfDay.empty());
    // The request did reach the server, so the series is empty because of the 404 and not for want
    // of a connection.
    EXPECT_EQ(server.Requests().size(), 1);

    tmpl = "http://history.test:" + std::to_string(server.Port()) + "/h?s=%s&d=%d";
    scripted.scripts = {acceptRange};
    commands->OnGetHistory();
    // Stops the test before the second request is read by index.
    ASSERT_EQ(server.Requests().size(), 2);
    EXPECT_EQ(server.Requests()[1].target, "/h?s=IBM&d=365");
    EXPECT_EQ(ibm->m_endOfDay.size(), 300u);
    // The closing price is the first number after the date in each line, here 20.5.
    EXPECT_EQ(ibm->m_endOfDay.back()->m_dClose, 20.5);
    EXPECT_TRUE(Exists(dir / "endofday/ibm.txt"));
}
