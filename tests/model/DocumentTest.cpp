// The document: the symbol list and its constant-time index, deleting and renaming symbols,
// the portfolio and category lists, view notification and the save prompt on close.
#include "model/QuotewellDoc.h"

#include "model/Settings.h"
#include "model/Strings.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <random>

using namespace tickora;

namespace {

// The pointer is kept only to be compared. After a deletion it no longer points to a living
// record, so a test must not dereference it then.
struct RecordedHint {
    std::uint32_t lHint;
    CStockInfo* pSymbol;
};

class RecordingView : public IDocumentView {
public:
    // Drops the sender and reduces the payload to its symbol, so the tests can compare plain
    // values after the call.
    void OnUpdate(IDocumentView*, std::uint32_t lHint, const HintPayload& payload) override
    {
        hints.push_back({lHint, HintSymbol(payload)});
    }
    std::vector<RecordedHint> hints;
};

// Hands out answers in the order a test queued them and keeps each question for later checks. The
// using-declaration keeps the base class's other Ask overloads visible, which the override below
// would otherwise hide.
class ScriptedPrompt : public IPromptPort {
public:
    using IPromptPort::Ask;
    PromptAnswer Ask(std::string_view text, PromptButtons, PromptIcon) override
    {
        asked.emplace_back(text);
        // A question the test did not plan for is answered with Cancel, and it still shows up in
        // asked.
        if (answers.empty())
            return PromptAnswer::Cancel;
        const PromptAnswer a = answers.front();
        answers.pop_front();
        return a;
    }
    std::optional<std::string> AskSavePath(std::string_view) override { return savePath; }
    std::deque<PromptAnswer> answers;
    std::vector<std::string> asked;
    std::optional<std::string> savePath;
};

class FakeSaver : public IDocumentSaver {
public:
    // The path is recorded before the result is known, so saves counts attempts, not successes. A
    // failing save adds an entry too.
    bool SaveDocument(CQuotewellDoc&, const std::string& path) override
    {
        saves.push_back(path);
        return succeed;
    }
    void SaveEndOfDayHistory(CQuotewellDoc&) override { ++endOfDaySaves; }
    bool succeed = true;
    std::vector<std::string> saves;
    int endOfDaySaves = 0;
};

class FakeRequests : public IQuoteRequestPort {
public:
    void RemoveFromQueue(CStockInfo* p) override { removed.push_back(p); }
    void CancelAllRequests() override { ++cancels; }
    std::vector<CStockInfo*> removed;
    int cancels = 0;
};

// The document is declared last, so it is destroyed first, while the settings, ports and view it
// was given pointers to still exist. Keep that order when adding members.
class Document : public ::testing::Test {
protected:
    void SetUp() override
    {
        ports.pPrompt = &prompt;
        ports.pSaver = &saver;
        ports.pRequests = &requests;
        doc.SetPorts(ports);
        doc.SetSettings(&settings);
        doc.AddView(&view);
    }
    // AddSymbol returns the index of an existing symbol as well, so calling this twice with the
    // same text yields the same record.
    CStockInfo* Add(const char* symbol) { return doc.GetSymbol(doc.AddSymbol(symbol)); }
    static std::unique_ptr<CPurchaseLot> Shares(double d)
    {
        auto p = std::make_unique<CPurchaseLot>();
        p->m_dShares = d;
        return p;
    }
    // Every symbol is found at its own index, and the index knows nothing more.
    void ExpectIndexInStep()
    {
        for (int i = 0; i < doc.GetSymbolCount(); ++i) {
            CStockInfo* p = doc.GetSymbol(i);
            EXPECT_EQ(doc.GetSymbolIndex(p), i);
            // With duplicate texts the lookup must give the first one. In a list S1, S2, S1 the
            // record at index 2 is looked up as S1 and must yield 0, hence "not greater than i"
            // instead of "equal to i".
            const int nFirst = doc.FindSymbol(p->m_strSymbol);
            // A fatal check, because a result of -1 would make GetSymbol return null on the next
            // lines. It leaves only this helper, so a caller that must stop has to test HasFailure
            // itself.
            ASSERT_GE(nFirst, 0) << p->m_strSymbol;
            EXPECT_LE(nFirst, i);
            EXPECT_EQ(doc.GetSymbol(nFirst)->m_strSymbol, p->m_strSymbol);
            for (int j = 0; j < nFirst; ++j)
                EXPECT_NE(doc.GetSymbol(j)->m_strSymbol, p->m_strSymbol) << "not the first";
        }
    }

    CSettings settings;
    ScriptedPrompt prompt;
    FakeSaver saver;
    FakeRequests requests;
    CDocumentPorts ports;
    RecordingView view;
    CQuotewellDoc doc;
};

TEST_F(Document, AddSymbolFindsExistingTextCaseSensitively)
{
    EXPECT_EQ(doc.AddSymbol("MSFT"), 0);
    EXPECT_TRUE(doc.IsModified());
    // Clearing the flag first lets the next check tell whether the repeated add set it again.
    doc.SetModifiedFlag(false);
    EXPECT_EQ(doc.AddSymbol("MSFT"), 0);
    EXPECT_FALSE(doc.IsModified()) << "an existing symbol is no change";
    EXPECT_EQ(doc.AddSymbol("msft"), 1) << "the comparison is case-sensitive";
    EXPECT_EQ(doc.FindSymbol("msft"), 1);
    EXPECT_EQ(doc.FindSymbol("IBM"), -1);
    EXPECT_TRUE(view.hints.empty()) << "AddSymbol tells no view";
    EXPECT_EQ(doc.GetSymbol(2), nullptr);
    EXPECT_EQ(doc.GetSymbol(-1), nullptr);
    CStockInfo stranger("X");
    EXPECT_EQ(doc.GetSymbolIndex(&stranger), -1);
}

// The generator has a fixed seed and its raw output is reduced with the remainder operator, so a
// failing step comes back at the same number on each run.
TEST_F(Document, IndexStaysInStepWithTheOrderedList)
{
    // Random adds, duplicates (a reader adopts records as they are), renames, deletes and
    // sorts, checking the index after each step against the list.
    std::mt19937 rng(7);
    for (int step = 0; step < 300; ++step) {
        const int op = static_cast<int>(rng() % 5);
        // Only 40 texts for 300 steps, so adds, adoptions and renames often hit a text that is
        // already in the list.
        const std::string text = "S" + std::to_string(rng() % 40);
        // Below three symbols the step is turned into an add, whatever was drawn. This also keeps
        // the remainder by the symbol count further down from dividing by zero.
        if (op == 0 || doc.GetSymbolCount() < 3) {
            doc.AddSymbol(text);
        } else if (op == 1) {
            doc.AdoptSymbol(std::make_unique<CStockInfo>(text));
        } else if (op == 2) {
            // The new text may belong to another record, which creates a duplicate, or be the
            // symbol's own, which changes nothing. Both are legal here, so the result is not
            // checked.
            doc.RenameSymbol(doc.GetSymbol(static_cast<int>(rng() % doc.GetSymbolCount())), text);
        } else if (op == 3) {
            // No symbol in this test has a request pending, so a deletion has no reason to be
            // refused.
            EXPECT_TRUE(doc.DeleteSymbol(
                doc.GetSymbol(static_cast<int>(rng() % doc.GetSymbolCount())), false));
        } else {
            // Descending order moves nearly every record after a few adds. Equal texts compare as
            // equivalent and may end up in either order, yet the lookup must still return the
            // first.
            doc.SortViewSymbols(VIEW_ALL_SYMBOLS, [](const CStockInfo* a, const CStockInfo* b) {
                return a->m_strSymbol > b->m_strSymbol;
            });
        }
        ExpectIndexInStep();
        // Stops at the first broken step, since later steps would only repeat the failure and hide
        // which operation caused it.
        if (HasFailure())
            FAIL() << "after step " << step << " (operation " << op << ")";
    }
}

TEST_F(Document, DeleteSymbolRefusesALockedSymbol)
{
    CStockInfo* p = Add("MSFT");
    // A pending request is what locks the symbol. The refusal has to come before any side effect:
    // the checks below want no hint, no queue removal and no modified flag.
    p->m_bRequestPending = true;
    doc.SetModifiedFlag(false);
    EXPECT_FALSE(doc.DeleteSymbol(p, false));
    EXPECT_EQ(doc.GetSymbolCount(), 1);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_TRUE(view.hints.empty());
    EXPECT_TRUE(requests.removed.empty());
    EXPECT_FALSE(doc.DeleteSymbol(nullptr, false));
    // It carries the same text as the listed symbol, so the refusal shows that the record itself
    // is looked for, not its name.
    CStockInfo stranger("MSFT");
    EXPECT_FALSE(doc.DeleteSymbol(&stranger, false)) << "not in the list";
    EXPECT_EQ(SubstituteArgs(LoadString(IDS_SYMBOL_LOCKED), {"MSFT"}),
              "Can not perform operation; symbol MSFT is locked");
}

TEST_F(Document, DeletedSymbolLeavesEveryList)
{
    CStockInfo* keep = Add("IBM");
    CStockInfo* p = Add("MSFT");
    p->AddLot(Shares(10));
    keep->AddLot(Shares(5));
    // The portfolio list is derived from the lots and must be rebuilt after they are added.
    // Category 150 was never created, but its id is in range, so it can hold members.
    doc.RebuildPortfolio();
    doc.AddToCategory(p, 150);
    doc.AddToCategory(keep, 150);
    ASSERT_EQ(doc.GetViewSymbolCount(VIEW_PORTFOLIO), 2);

    EXPECT_TRUE(doc.DeleteSymbol(p, false));
    ASSERT_EQ(view.hints.size(), 1u);
    EXPECT_EQ(view.hints[0].lHint, HINT_SYMBOL_DELETED);
    // Only the address is compared; the record is already gone at this point.
    EXPECT_EQ(view.hints[0].pSymbol, p) << "told before it is deleted";
    EXPECT_EQ(requests.removed, std::vector<CStockInfo*>{p}) << "it leaves the update queue";
    EXPECT_EQ(*doc.GetViewSymbols(VIEW_PORTFOLIO), SymbolList{keep});
    EXPECT_EQ(*doc.GetViewSymbols(150), SymbolList{keep});
    EXPECT_EQ(doc.FindSymbol("MSFT"), -1);
    EXPECT_EQ(doc.FindSymbol("IBM"), 0);
}

TEST_F(Document, DeleteSymbolDeletesOnlyItsOwnHistoryFiles)
{
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / "tickora-doc-delete";
    // Clears what an interrupted earlier run may have left behind, so that the existence checks
    // start from a known state.
    fs::remove_all(root);
    fs::create_directories(root / "day");
    fs::create_directories(root / "eod");
    // Each stream is a temporary that closes at the end of its statement, so the files are
    // complete before the document tries to delete them.
    for (const fs::path& p :
         {root / "day" / "MSFT.txt", root / "eod" / "MSFT.txt", root / "outside.txt"})
        std::ofstream(p) << "x";
    settings.m_strAutoExportDirDaily = (root / "day").string();
    settings.m_strAutoExportDirEndDay = (root / "eod").string();

    CStockInfo* p = Add("MSFT");
    p->m_strIntradayFile = "MSFT.txt";
    p->m_strEodFile = "MSFT.txt";
    CStockInfo* hostile = Add("EVIL");
    // Seen from the "day" directory this leads to outside.txt in the root, which does exist. Its
    // survival therefore shows that the name was not followed out of the export directory.
    hostile->m_strIntradayFile = "../outside.txt";  // as a damaged document may carry it
    EXPECT_TRUE(doc.DeleteSymbol(p, true));
    EXPECT_FALSE(fs::exists(root / "day" / "MSFT.txt"));
    EXPECT_FALSE(fs::exists(root / "eod" / "MSFT.txt"));
    EXPECT_TRUE(doc.DeleteSymbol(hostile, true)) << "a missing file is no failure";
    EXPECT_TRUE(fs::exists(root / "outside.txt"));
    fs::remove_all(root);
}

TEST_F(Document, RenameSymbol)
{
    CStockInfo* p = Add("MSFT");
    p->m_strCompany = "Microsoft";
    doc.SetModifiedFlag(false);
    EXPECT_FALSE(doc.RenameSymbol(p, "MSFT"));
    EXPECT_FALSE(doc.RenameSymbol(nullptr, "X"));
    EXPECT_TRUE(view.hints.empty()) << "an unchanged name sends no hint";
    EXPECT_FALSE(doc.IsModified());

    // With this setting "msq" is stored as "MSQ", and the index must know the stored form, not the
    // typed one.
    settings.m_bForceUpper = true;
    EXPECT_TRUE(doc.RenameSymbol(p, "msq"));
    EXPECT_EQ(p->m_strSymbol, "MSQ");
    EXPECT_EQ(p->m_strCompany, "") << "the old company name no longer applies";
    EXPECT_EQ(doc.FindSymbol("MSQ"), 0);
    EXPECT_EQ(doc.FindSymbol("MSFT"), -1);
    ASSERT_EQ(view.hints.size(), 1u);
    EXPECT_EQ(view.hints[0].lHint, 10u);
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(Document, ViewSymbolLists)
{
    CStockInfo* a = Add("A");
    CStockInfo* b = Add("B");
    b->AddLot(Shares(3));
    a->AddLot(Shares(1));
    // The lots add up to 1 + (-1) = 0 shares, so the symbol stays out of the portfolio although it
    // has two lots.
    a->AddLot(Shares(-1));  // tranches, but no shares
    doc.RebuildPortfolio();
    EXPECT_EQ(*doc.GetViewSymbols(VIEW_PORTFOLIO), SymbolList{b});
    EXPECT_EQ(doc.GetViewSymbolCount(VIEW_ALL_SYMBOLS), 2);
    // An empty category yields a null list, not an empty one, so a caller must test the pointer
    // before using it; the count is 0 in that case.
    EXPECT_EQ(doc.GetViewSymbols(150), nullptr) << "a category without members";
    EXPECT_EQ(doc.GetViewSymbolCount(150), 0);
    EXPECT_EQ(doc.GetViewSymbols(3), nullptr) << "no such view";
    EXPECT_EQ(doc.GetViewSymbols(200), nullptr);

    doc.SortViewSymbols(VIEW_ALL_SYMBOLS, [](const CStockInfo* x, const CStockInfo* y) {
        return x->m_strSymbol > y->m_strSymbol;
    });
    // The view of all symbols is the document's own list, so sorting it changes the indexes: A
    // moves from 0 to 1, and FindSymbol must follow.
    EXPECT_EQ(doc.GetSymbols(), (SymbolList{b, a})) << "sorting reorders the stored list";
    EXPECT_EQ(doc.FindSymbol("A"), 1);
}

TEST_F(Document, AddSymbolToCurrentCategoryView)
{
    doc.m_nCurrentView = 120;
    CStockInfo* p = doc.GetSymbol(doc.AddSymbolToCurrentView("IBM"));
    EXPECT_EQ(p->m_categoryIds, std::vector<std::uint16_t>{120});
    EXPECT_EQ(*doc.GetViewSymbols(120), SymbolList{p});
    // The braces make both elements int, which the deduced list type requires. On the second pass
    // HPQ already exists, so the same record comes back and must still have no category.
    for (int view : {int{VIEW_PORTFOLIO}, 250}) {
        doc.m_nCurrentView = view;
        CStockInfo* q = doc.GetSymbol(doc.AddSymbolToCurrentView("HPQ"));
        EXPECT_TRUE(q->m_categoryIds.empty()) << view << " is no category";
    }
}

TEST_F(Document, OnlyCategoryIdsBecomeMemberships)
{
    // The document reader refuses a symbol with any other id, so none may be stored.
    CStockInfo* p = Add("MSFT");
    // 99 and 200 are the neighbours of the valid range 100 to 199, and 65535 is the largest value
    // the id type can hold.
    for (std::uint16_t id : {0, 1, 2, 99, 200, 65535})
        EXPECT_FALSE(doc.AddToCategory(p, id)) << id;
    EXPECT_TRUE(p->m_categoryIds.empty());
    EXPECT_TRUE(doc.AddToCategory(p, 100));
    EXPECT_TRUE(doc.AddToCategory(p, 199));
    EXPECT_EQ(p->m_categoryIds, (std::vector<std::uint16_t>{100, 199}));
}

TEST_F(Document, CategoryIdsAreTheLowestFree)
{
    EXPECT_EQ(doc.AddCategory("Tech"), 100);
    EXPECT_EQ(doc.AddCategory("Oil"), 101);
    EXPECT_EQ(doc.AddCategory("Banks"), 102);
    // 0 means that nothing was added. The refused name uses up no id either, as the next category
    // gets 103.
    EXPECT_EQ(doc.AddCategory("Tech"), 0) << "a name that exists";
    EXPECT_EQ(doc.AddCategory("tech"), 103) << "names are case-sensitive";
    // Opens a gap below the highest id in use; the next category must fill 101 instead of taking
    // 104.
    doc.RemoveCategory(101);
    EXPECT_EQ(doc.AddCategory("Gold"), 101);
    EXPECT_EQ(doc.FindCategory("Gold"), 101);
    EXPECT_EQ(doc.FindCategory("gold"), 0);

    // Four categories exist here, so 96 more fill the ids 100 to 199. GetFreeCategoryId then
    // returns 0, which ends the loop.
    for (int i = 0; doc.GetFreeCategoryId() != 0; ++i)
        doc.AddCategory(("C" + std::to_string(i)).c_str());
    EXPECT_EQ(doc.GetCategories().size(), 100u);
    doc.SetModifiedFlag(false);
    EXPECT_EQ(doc.AddCategory("One too many"), 0);
    EXPECT_FALSE(doc.IsModified());
    for (std::uint16_t id : {99, 200}) {
        doc.RemoveCategory(id);
        EXPECT_FALSE(doc.IsModified()) << id;
    }
}

TEST_F(Document, RemoveCategoryClearsMembership)
{
    const std::uint16_t id = doc.AddCategory("Tech");
    CStockInfo* p = Add("MSFT");
    EXPECT_TRUE(doc.AddToCategory(p, id));
    EXPECT_FALSE(doc.AddToCategory(p, id)) << "already a member";
    doc.m_nCurrentView = id;
    // Membership is held twice, as ids in the symbol and as a member list in the document. Both
    // must be cleared, or a new category given the same id would inherit old members.
    doc.RemoveCategory(id);
    EXPECT_EQ(doc.GetCategory(id), nullptr);
    EXPECT_TRUE(p->m_categoryIds.empty());
    EXPECT_EQ(doc.GetViewSymbols(id), nullptr);
    EXPECT_EQ(doc.m_nCurrentView, id) << "the frame switches the view, not the document";
}

TEST_F(Document, RebuildCategoryMembersFromStoredIds)
{
    CStockInfo* a = Add("A");
    CStockInfo* b = Add("B");
    // The ids are written directly, bypassing AddToCategory, so no member list exists until the
    // rebuild.
    a->m_categoryIds = {150, 100};
    b->m_categoryIds = {150};
    doc.RebuildCategoryMembers();
    // Members come out in symbol list order.
    EXPECT_EQ(*doc.GetViewSymbols(150), (SymbolList{a, b})) << "an id without a category";
    EXPECT_EQ(*doc.GetViewSymbols(100), SymbolList{a});
    EXPECT_EQ(a->m_categoryIds, (std::vector<std::uint16_t>{150, 100})) << "ids unchanged";
}

TEST_F(Document, ViewChoicesAndKeepingTheSelection)
{
    doc.AddCategory("Tech");
    doc.AddCategory("Oil");
    const auto choices = doc.GetViewChoices();
    ASSERT_EQ(choices.size(), 4u);
    EXPECT_EQ(choices[0].strText, "All Symbols");
    EXPECT_EQ(choices[0].nViewId, VIEW_ALL_SYMBOLS);
    EXPECT_EQ(choices[1].strText, "Portfolio");
    EXPECT_EQ(choices[1].nViewId, VIEW_PORTFOLIO);
    EXPECT_EQ(choices[2].nViewId, 100);
    // The result is a position in the choices, not a view id: the two fixed entries come first, so
    // Oil is at 3 while its id is 101.
    EXPECT_EQ(CQuotewellDoc::FindViewChoice(choices, "oil"), 3) << "case-insensitive";
    EXPECT_EQ(CQuotewellDoc::FindViewChoice(choices, "Te"), 2) << "a prefix";
    // The typed text must be a prefix of the entry, not the reverse. "Technology" is longer than
    // "Tech", so nothing matches and position 0 is returned.
    EXPECT_EQ(CQuotewellDoc::FindViewChoice(choices, "Technology"), 0) << "else the first";
}

TEST_F(Document, DeleteContentsEmptiesAllButTheCredentials)
{
    ports.pTicker = nullptr;
    CStockInfo* p = Add("MSFT");
    // AddCategory returns 100 here, the id that the current view is set to below.
    doc.AddToCategory(p, doc.AddCategory("Tech"));
    doc.AddTransaction(std::make_unique<CTransaction>());
    doc.SetCurrentViewProfile(doc.NewViewProfile("All Symbols"));
    doc.m_nCurrentView = 100;
    doc.m_dwReserved = 7;
    doc.m_strExportFile = "out.csv";
    doc.m_strCredentials = "guard";
    doc.DeleteContents();
    EXPECT_EQ(doc.GetSymbolCount(), 0);
    EXPECT_EQ(doc.FindSymbol("MSFT"), -1);
    EXPECT_TRUE(doc.GetCategories().empty());
    EXPECT_EQ(doc.GetViewSymbols(100), nullptr);
    EXPECT_EQ(doc.GetTransactionCount(), 0);
    EXPECT_EQ(doc.GetViewProfileCount(), 0);
    EXPECT_EQ(doc.GetCurrentViewProfile(), nullptr);
    EXPECT_EQ(doc.m_nCurrentView, VIEW_ALL_SYMBOLS);
    EXPECT_EQ(doc.m_dwReserved, 0u);
    EXPECT_EQ(doc.m_strExportFile, "");
    EXPECT_EQ(doc.m_strCredentials, "guard");
    // Read while the document still exists, so the count covers DeleteContents alone and nothing
    // its destructor may do.
    EXPECT_EQ(requests.cancels, 1);
}

TEST_F(Document, UpdateAllViewsSkipsTheSender)
{
    RecordingView other;
    doc.AddView(&other);
    doc.AddView(&other);  // registering twice is once
    doc.UpdateAllViews(&view, HINT_RESORT);
    EXPECT_TRUE(view.hints.empty());
    ASSERT_EQ(other.hints.size(), 1u);
    EXPECT_EQ(other.hints[0].lHint, HINT_RESORT);
    // This view is a local destroyed before the document, so it has to be unregistered here. The
    // null sender on the next line excludes nobody, and only the view still registered gets the
    // second hint.
    doc.RemoveView(&other);
    doc.UpdateAllViews(nullptr, HINT_FULL_REBUILD);
    EXPECT_EQ(other.hints.size(), 1u);
    EXPECT_EQ(view.hints.size(), 1u);
}

// ---- closing: SaveModified ----

struct CloseCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    bool bSaveOnExit;
    bool bEndOfDay;  // "autoexport" and "save_onexit_endofday"
    bool bTitled;
    // Applies to each save attempt in the case, the silent one and the one after a Yes alike.
    bool bSaveSucceeds;
    std::vector<PromptAnswer> answers;
    bool wantResult;
    int wantSaves;
    int wantEndOfDay;
    int wantPrompts;
};

class DocumentClose : public Document, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(DocumentClose, SaveModified)
{
    const CloseCase& c = GetParam();
    settings.m_bSaveOnExit = c.bSaveOnExit;
    settings.m_bAutoExport = c.bEndOfDay;
    settings.m_bSaveOnExitEndOfDay = c.bEndOfDay;
    saver.succeed = c.bSaveSucceeds;
    prompt.answers.assign(c.answers.begin(), c.answers.end());
    // Set in each case, but it matters only when an untitled document has to ask for a path.
    prompt.savePath = "/tmp/chosen.stk";
    // Makes the document modified and also gives it the symbol without which the end-of-day
    // question is not asked.
    Add("MSFT");
    if (c.bTitled)
        doc.SetPathName("/tmp/portfolio.stk");
    EXPECT_EQ(doc.SaveModified(), c.wantResult);
    EXPECT_EQ(static_cast<int>(saver.saves.size()), c.wantSaves);
    EXPECT_EQ(saver.endOfDaySaves, c.wantEndOfDay);
    EXPECT_EQ(static_cast<int>(prompt.asked.size()), c.wantPrompts);
    // The flag is checked only after a successful save. Closing with No also returns true, but
    // nothing was written then.
    if (c.wantResult && c.wantSaves > 0 && c.bSaveSucceeds) {
        EXPECT_FALSE(doc.IsModified());
    }
}

using A = PromptAnswer;
INSTANTIATE_TEST_SUITE_P(
    Cases, DocumentClose,
    ::testing::Values(
        CloseCase{"SaveOnExitSavesWithoutAsking", true, false, true, true, {}, true, 1, 0, 0},
        CloseCase{"FailedSilentSaveAsksAndCancelKeepsTheDocumentOpen",
                  true,
                  false,
                  true,
                  false,
                  {A::Cancel},
                  false,
                  1,
                  0,
                  1},
        CloseCase{
            "FailedSilentSaveAsksAndNoDiscards", true, false, true, false, {A::No}, true, 1, 0, 1},
        CloseCase{
            "FailedSaveAfterYesIsNoSuccess", true, false, true, false, {A::Yes}, false, 2, 0, 1},
        CloseCase{
            "UntitledFallsBackToThePrompt", true, false, false, true, {A::Yes}, true, 1, 0, 1},
        CloseCase{"PromptNoClosesWithoutSaving", false, false, true, true, {A::No}, true, 0, 0, 1},
        CloseCase{"PromptCancelKeepsItOpen", false, false, true, true, {A::Cancel}, false, 0, 0, 1},
        CloseCase{
            "EndOfDayYesWritesHistoryThenSaves", true, true, true, true, {A::Yes}, true, 1, 1, 1},
        CloseCase{
            "EndOfDayCancelAbandonsTheClose", true, true, true, true, {A::Cancel}, false, 0, 0, 1},
        CloseCase{"EndOfDayNoStillSaves", true, true, true, true, {A::No}, true, 1, 0, 1}),
    [](const ::testing::TestParamInfo<CloseCase>& p) { return std::string(p.param.name); });

TEST_F(Document, UnmodifiedDocumentClosesWithoutAPrompt)
{
    Add("MSFT");
    doc.SetModifiedFlag(false);
    EXPECT_TRUE(doc.SaveModified());
    EXPECT_TRUE(prompt.asked.empty());
}

TEST_F(Document, EndOfDayQuestionOnlyWithSymbols)
{
    settings.m_bAutoExport = true;
    settings.m_bSaveOnExitEndOfDay = true;
    // One answer serves both closes. The first must not use it up, or the second would find the
    // script empty and get Cancel.
    prompt.answers = {A::No};
    EXPECT_TRUE(doc.SaveModified()) << "an empty, unmodified document";
    EXPECT_TRUE(prompt.asked.empty()) << "nothing to save for the end of the day";

    Add("MSFT");
    // With the flag cleared, the one question asked must come from the end-of-day setting and not
    // from unsaved changes.
    doc.SetModifiedFlag(false);
    EXPECT_TRUE(doc.SaveModified());
    ASSERT_EQ(prompt.asked.size(), 1u);
    EXPECT_EQ(prompt.asked[0], "Save data for end of day?");
}

TEST_F(Document, SavePromptNamesTheDocument)
{
    Add("MSFT");
    // The prompt shows only the last part of the path, with its extension and the space kept.
    doc.SetPathName("/home/u/My Stocks.stk");
    prompt.answers = {A::No};
    doc.SaveModified();
    ASSERT_EQ(prompt.asked.size(), 1u);
    EXPECT_EQ(prompt.asked[0], "Save changes to My Stocks.stk?");
}

}  // namespace
