// The portfolio document: the symbol records in their stored order, the portfolio list
// (symbols with shares), categories and their member lists, transactions in date order and
// the view profiles. It reaches the outside only through its ports (DocumentPorts.h); the
// request machinery lives in quotes/ and the file formats in the file code.
#pragma once

#include "model/Category.h"
#include "model/ColumnProfile.h"
#include "model/DocumentPorts.h"
#include "model/ExportFormat.h"
#include "model/FileIo.h"
#include "model/Hints.h"
#include "model/StockInfo.h"
#include "model/SymbolIndex.h"
#include "model/Transaction.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tickora {

struct CSettings;

// One entry of a view chooser (combo box, list box or the category menu).
struct CViewChoice {
    std::string strText;
    std::uint16_t nViewId;
};

using SymbolList = std::vector<CStockInfo*>;
using SymbolLess = std::function<bool(const CStockInfo*, const CStockInfo*)>;

class CQuotewellDoc {
public:
    CQuotewellDoc();
    ~CQuotewellDoc();
    CQuotewellDoc(const CQuotewellDoc&) = delete;
    CQuotewellDoc& operator=(const CQuotewellDoc&) = delete;

    // ---- outside world ----
    void SetPorts(const CDocumentPorts& ports) { m_ports = ports; }
    const CDocumentPorts& GetPorts() const { return m_ports; }
    // The settings the document reads ("forceupper", "save_onexit", ...); owned by the frame.
    // Without settings the documented defaults apply.
    void SetSettings(const CSettings* pSettings) { m_pSettings = pSettings; }
    const CSettings& GetSettings() const;
    Time64 Now() const;  // the clock port's time; 0 without a clock
    void SetStatusText(std::string_view text) const;

    // ---- views ----
    void AddView(IDocumentView* pView);
    void RemoveView(IDocumentView* pView);
    // Tells every registered view but the sender. lHint 0 with no payload rebuilds all.
    void UpdateAllViews(IDocumentView* pSender, std::uint32_t lHint,
                        const HintPayload& payload = {});

    // ---- document state ----
    bool IsModified() const { return m_bModified; }
    void SetModifiedFlag(bool bModified = true) { m_bModified = bModified; }
    const std::string& GetPathName() const { return m_strPathName; }
    void SetPathName(std::string path) { m_strPathName = std::move(path); }
    std::string GetTitle() const;  // the file name, or "Untitled"

    int m_nCurrentView = VIEW_ALL_SYMBOLS;  // stored
    std::uint32_t m_dwReserved = 0;         // read and written back unchanged
    std::string m_strCredentials;           // guards the file; empty = unguarded
    std::string m_strExportFile;            // last Export To File name; stored

    // The file as this document last read or wrote it (links resolved), so that a save can
    // tell that someone else has written it since; emptied with the contents.
    struct CDiskState {
        std::string strPath;
        CFileStamp stamp;
    };
    std::optional<CDiskState> m_diskState;

    // ---- symbols (the ordered list is the order of truth; an index beside it makes
    //      FindSymbol and GetSymbolIndex constant time) ----
    int GetSymbolCount() const { return static_cast<int>(m_symbols.size()); }
    const SymbolList& GetSymbols() const { return m_symbols; }
    CStockInfo* GetSymbol(int nIndex) const;
    int GetSymbolIndex(const CStockInfo* pSymbol) const;
    // Index of the first symbol whose text equals symbol (case-sensitive); -1 when none.
    int FindSymbol(std::string_view symbol) const;
    // The index of an existing symbol with that text, else a new record appended (the
    // document is marked modified). The case is kept.
    int AddSymbol(std::string_view symbol);
    int AddSymbolToCurrentView(std::string_view symbol);
    // Appends a record as it is, without looking for its text (document readers); the
    // document is not marked modified.
    CStockInfo* AdoptSymbol(std::unique_ptr<CStockInfo> pSymbol);
    // Room for that many symbols in the list and its indexes (document readers).
    void ReserveSymbols(std::size_t nSymbols);
    bool DeleteSymbol(CStockInfo* pSymbol, bool bDeleteHistoryFiles);
    // Deletes each symbol that no request holds, telling the views of each, in one pass over
    // the document's lists; the held ones go to *pRefused. Returns how many were deleted.
    int DeleteSymbols(const std::vector<CStockInfo*>& symbols, bool bDeleteHistoryFiles,
                      std::vector<CStockInfo*>* pRefused = nullptr);
    bool RenameSymbol(CStockInfo* pSymbol, std::string_view newText);
    // Tells the views first: HINT_SYMBOL_DELETED without a record, every symbol is going.
    void DeleteAllSymbols();
    // After code changed m_strSymbol of a record directly.
    void ReindexSymbols();

    // ---- views of symbols ----
    void RebuildPortfolio();
    // The symbol list, the portfolio list or a category's member list; null for other ids
    // and for a category without members.
    const SymbolList* GetViewSymbols(std::uint16_t nViewId) const;
    int GetViewSymbolCount(std::uint16_t nViewId) const;
    // Sorting a view reorders that view's list (for All Symbols, the stored order).
    void SortViewSymbols(std::uint16_t nViewId, const SymbolLess& less);

    // ---- categories ----
    const std::map<std::uint16_t, std::unique_ptr<CCategory>>& GetCategories() const
    {
        return m_categories;
    }
    CCategory* GetCategory(std::uint16_t nId) const;
    std::uint16_t FindCategory(std::string_view name) const;
    std::uint16_t GetFreeCategoryId() const;
    std::uint16_t AddCategory(std::string_view name);
    // Puts a category under a given id, replacing one there (document readers); false for an
    // id outside 100-199.
    bool SetCategory(std::uint16_t nId, std::unique_ptr<CCategory> pCategory);
    int RemoveCategory(std::uint16_t nId);
    // false for an id outside 100-199 and for a symbol already in the list; the category
    // itself need not exist.
    bool AddToCategory(CStockInfo* pSymbol, std::uint16_t nId);
    // AddToCategory for a caller that knows the symbol is not a member yet (an import keeps a
    // set of the members, so a long list is not searched once per line).
    void AppendCategoryMember(CStockInfo* pSymbol, std::uint16_t nId);
    void AddToCategories(CStockInfo* pSymbol, const std::vector<std::uint16_t>& ids);
    void RebuildCategoryMembers();
    void DeleteAllCategories();
    // "All Symbols", "Portfolio", then every category in id order.
    std::vector<CViewChoice> GetViewChoices() const;
    // The choice to select after refilling a chooser: the first whose text starts with the
    // previously selected text (case-insensitive); 0 when none does.
    static int FindViewChoice(const std::vector<CViewChoice>& choices, std::string_view text);

    // ---- transactions (date order) ----
    int GetTransactionCount() const { return static_cast<int>(m_transactions.size()); }
    CTransaction* AddTransaction(std::unique_ptr<CTransaction> pTransaction);
    // Many at once (document readers): the same order as adding each in turn, in one pass
    // when the list is in date order already. Null entries are dropped. bInDateOrder: the
    // caller saw the dates as it made the list and they never went back, so the list is not
    // walked again to find that out.
    void AddTransactions(std::vector<std::unique_ptr<CTransaction>> list,
                         bool bInDateOrder = false);
    CTransaction* GetTransaction(int nIndex) const;
    int GetTransactionIndex(const CTransaction* pTransaction) const;
    int FindTransactionOnDay(std::string_view symbol, int nType, Time64 day) const;
    CTransaction* FindLotTransaction(std::string_view symbol, int nType,
                                     const CPurchaseLot* pLot) const;
    bool RemoveTransaction(const CTransaction* pTransaction);
    // After a change of its date: the transaction moves to its place in the date order, after
    // the others of its new date. Nothing for one that is not in the list.
    void ReorderTransaction(const CTransaction* pTransaction);
    // The views let go of every transaction first (HINT_SYMBOL_DELETED without a record, as
    // when every symbol goes).
    void DeleteAllTransactions();
    // Older files: every tranche becomes a Buy (or Short) transaction stamped "now", and the
    // tranche takes the same stamp (tranches of one symbol and type: now, now - 1, ...).
    void ConvertLotsToTransactions();

    // ---- view profiles ----
    int GetViewProfileCount() const { return static_cast<int>(m_profiles.size()); }
    CColumnProfile* GetViewProfile(int nIndex) const;
    CColumnProfile* NewViewProfile(const char* pszName);
    CColumnProfile* AdoptViewProfile(std::unique_ptr<CColumnProfile> pProfile);
    static void ApplyDefaultColumns(CColumnProfile* pProfile);
    void SetCurrentViewProfile(CColumnProfile* pProfile) { m_pCurrentProfile = pProfile; }
    CColumnProfile* GetCurrentViewProfile() const { return m_pCurrentProfile; }
    CColumnProfile* FindViewProfile(std::string_view name) const;
    void RemoveViewProfile(CColumnProfile* pProfile);
    void DeleteViewProfiles();

    // ---- document protocol ----
    // Empties the document; the credentials stay.
    void DeleteContents();
    // Exchanges everything a file holds (records, categories, transactions, profiles,
    // formats, credentials, path, modified flag and the file's stamp) with another document;
    // ports, settings, views and file locations stay with each. An open reads into a fresh
    // document and takes its contents only when the read succeeded.
    void SwapContents(CQuotewellDoc& other);
    // Before the document closes: offers the end-of-day save, saves without asking with
    // "save_onexit", else asks. false abandons the close. Never true after a failed save.
    bool SaveModified();
    // Saves to the document's path (Save As when it has none); false when not saved.
    bool DoFileSave();

    // ==== Files: the .stk document, history files, export and import ====================
    // (the work is done in DocumentFile, HistoryFile and ImportExport; these forward)

    // Reads the file and converts an older version; a guarded file asks for its
    // credentials. On failure the document is left empty and the user is told why.
    bool OnOpenDocument(const std::string& path);
    // Writes the whole file atomically; on failure the old file is untouched, the user is
    // told why and false is returned.
    bool OnSaveDocument(const std::string& path);
    // Set Password: the credential text of the prompt (Base64 of "user:password"); the
    // document keeps only its salted hash. Empty removes the guard.
    void SetDocumentCredentials(std::string_view credentialText);
    bool HasDocumentCredentials() const { return !m_strCredentials.empty(); }

    // Where relative history directories live (the user's data directory) and the program's
    // own directory, which the purge never touches. Plain paths.
    void SetFileLocations(std::string dataDirectory, std::string programDirectory);
    const std::string& GetDataDirectory() const { return m_strDataDirectory; }
    const std::string& GetProgramDirectory() const { return m_strProgramDirectory; }
    // The history directories as full paths ending in '/'.
    std::string GetIntradayDirectory() const;
    std::string GetEndOfDayDirectory() const;

    // Export formats: the seven built-in formats, rebuilt with the document.
    void CreateDefaultFormats();
    CExportFormat* NewExportFormat();
    void DeleteExportFormats() { m_exportFormats.clear(); }
    int GetExportFormatCount() const { return static_cast<int>(m_exportFormats.size()); }
    CExportFormat* GetExportFormat(int nIndex) const;
    CExportFormat* FindExportFormat(std::string_view name) const;
    const CExportFormat& GetHistoryFormat() const { return m_historyFormat; }
    // The record line writer: appends one line (ended by CR LF) for the symbol.
    void WriteFormattedRecord(std::string& out, const CStockInfo* pSymbol,
                              const std::vector<std::uint32_t>& columns, bool bQuote,
                              char chSeparator, bool bDecimal) const;
    // Null symbols = every symbol. Appends with "export_append", else replaces the file in
    // one rename. true only when every byte was written; otherwise false with the reason, and
    // the file holds what it held before.
    bool ExportSymbols(const std::string& path, const SymbolList* pSymbols,
                       const CExportFormat* pFormat, std::string* pError = nullptr);
    static bool IsSymbolLine(std::string_view text);
    bool ImportSymbolList(const std::string& path);
    int ImportSymbolLines(std::string_view text);  // the text of a symbol list; lines taken
    // false when the file cannot be read or an end-of-day file cannot be written.
    bool ImportHistoryData(const std::string& path, const CExportFormat* pFormat);
    bool ImportHistoryLines(std::string_view text, const CExportFormat* pFormat,
                            int* pSymbolLines = nullptr);
    // One symbol's history lines from the text of a file.
    bool ImportSymbolHistory(CStockInfo* pSymbol, std::string_view source,
                             const CExportFormat* pFormat);

    // History files.
    bool WriteHistoryFile(const std::string& path, const HistoryList& records,
                          const CExportFormat* pFormat, bool bRewrite) const;
    bool ReadHistoryFile(const std::string& path, HistoryList& records, std::string_view separators,
                         bool bMergeDays) const;
    void AppendIntradayHistory(CStockInfo* pSymbol);
    void SaveEndOfDayHistory();
    // Needs the frame's settings to record "lastpurge"; false when nothing was purged.
    bool PurgeIntradayHistory(CSettings& settings);

private:
    void ResetExportFormats();
    std::vector<std::unique_ptr<CExportFormat>> m_exportFormats = MakeDefaultExportFormats();
    CExportFormat m_historyFormat = MakeHistoryFormat();
    std::string m_strDataDirectory;
    std::string m_strProgramDirectory;
    // ==== end of the file section ========================================================

private:
    void RebuildSymbolIndex();
    // DeleteAllSymbols but for deleting the records, which stay owned.
    void ForgetAllSymbols();
    SymbolList* FindViewList(std::uint16_t nViewId);

    CDocumentPorts m_ports;
    const CSettings* m_pSettings = nullptr;
    std::vector<IDocumentView*> m_views;
    bool m_bModified = false;
    std::string m_strPathName;

    SymbolList m_symbols;                                     // stored order
    std::vector<std::unique_ptr<CStockInfo>> m_ownedSymbols;  // in no particular order
    CSymbolIndex m_index;  // positions of the records and of the first of each text
    SymbolList m_portfolio;
    std::map<std::uint16_t, std::unique_ptr<CCategory>> m_categories;
    std::map<std::uint16_t, SymbolList> m_members;
    std::vector<std::unique_ptr<CTransaction>> m_transactions;
    std::vector<std::unique_ptr<CColumnProfile>> m_profiles;
    CColumnProfile* m_pCurrentProfile = nullptr;
};

}  // namespace tickora
