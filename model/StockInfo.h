// The record of one stock symbol in the portfolio: the last quote as a service delivered it,
// the user's alert limits and per-symbol overrides, the purchase tranches of the holding, the
// categories it belongs to and its two price-history series. The document owns every record;
// views, dialogs, the ticker, the file code and the quote machinery read and set the members
// directly.
#pragma once

#include "model/DisplayFormat.h"
#include "model/FieldIds.h"
#include "model/HistoryRecord.h"
#include "model/ObjectPool.h"
#include "model/PurchaseLot.h"
#include "model/TimeUtil.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tickora {

enum : int {
    SYMKIND_OTHER = 0,
    SYMKIND_MUTUAL_FUND = 1,
    SYMKIND_MONEY_MARKET = 2,
    SYMKIND_HASH = 3,
    SYMKIND_INDEX = 4,
    SYMKIND_CASH = 8,
};

enum : std::uint16_t {
    STOCKINFO_SCHEMA = 10
};

using LotList = std::vector<std::unique_ptr<CPurchaseLot>>;

class CStockInfo {
public:
    CStockInfo() = default;
    // Taken from the pool of records: a large portfolio holds them by the thousand.
    static void* operator new(std::size_t n) { return PooledStorage<CStockInfo>::Allocate(n); }
    static void operator delete(void* p, std::size_t n) { PooledStorage<CStockInfo>::Free(p, n); }

    explicit CStockInfo(std::string_view symbol) { Init(symbol); }
    CStockInfo(const CStockInfo&) = delete;  // owned lists: copy with CopyFrom
    CStockInfo& operator=(const CStockInfo&) = delete;

    static std::uint16_t GetSchema() { return STOCKINFO_SCHEMA; }

    // ---- stored quote and user data (declaration order of the record) ----
    std::string m_strCompany;
    std::string m_strSymbol;
    std::string m_strNotes;
    std::string m_strExchange;
    double m_dLast = 0;  // for a cash symbol, the cash balance
    double m_dChange = 0;
    int m_nTick = 0;  // direction of the last price change: +1, -1, 0
    double m_dPercentChange = 0;
    double m_dVolume = 0;
    Time64 m_tLastUpdate = 0;  // 0 = never
    Time64 m_tLastTrade = 0;   // 0 or -1 = none
    int m_nLastTradeSize = 0;
    double m_dOpen = 0;
    double m_dOpenInterest = 0;
    double m_dPrevClose = 0;
    double m_dBid = 0;
    int m_nBidSize = 0;
    double m_dAsk = 0;
    int m_nAskSize = 0;
    double m_dHigh = 0;
    double m_dLow = 0;
    double m_d52WeekHigh = 0;
    double m_d52WeekLow = 0;
    double m_dPERatio = 0;
    double m_dEPS = 0;
    double m_dDividend = 0;
    double m_dYield = 0;
    double m_dAlertHigh = 0;  // 0 = off
    double m_dAlertLow = 0;   // 0 = off
    bool m_bAlert = false;    // run time: in alert now
    int m_nQuoteServer = -1;  // -1 = the current default service
    int m_nReserved1 = -1;
    int m_nUpdateMode = -1;  // -1 global settings, 0 no automatic updates, 1 own interval
    int m_nReserved2 = 0;
    int m_nUpdateInterval = 0;  // minutes, with update mode 1
    int m_nRetryCount = 0;      // run time
    bool m_bError = false;      // run time
    Time64 m_tError = 0;        // run time
    Time64 m_tQueued = 0;       // run time: when it last entered the update queue
    LotList m_lots;             // the holding, in list order
    std::vector<std::uint16_t> m_categoryIds;
    HistoryList m_intraday;  // loaded on demand, time order
    HistoryList m_endOfDay;  // loaded on demand, time order
    bool m_bHistoryOverride = false;
    bool m_bSaveIntraday = false;
    std::string m_strIntradayFile;  // file name inside the intraday directory
    bool m_bSaveEndOfDay = false;
    std::string m_strEodFile;        // file name inside the end-of-day directory
    bool m_bRequestPending = false;  // run time: being fetched or edited ("locked")
    int m_nReserved3 = 0;

    // ---- construction and copy ----
    // Sets the symbol and resets every value that a new record starts with; notes, tranches,
    // categories, history lists and file names are kept.
    void Init(std::string_view symbol = {});
    // Every stored member, the tranches pairwise; not the categories, history or run time.
    bool IsEqual(const CStockInfo& other) const;
    // Copies what IsEqual compares (tranches deep), then replaces both history lists with
    // deep copies of the other's.
    void CopyFrom(const CStockInfo& other);
    void SetQuoteFromHistory(const CHistoryRecord& rec);

    // ---- purchase tranches ----
    CPurchaseLot* GetLot(int nIndex) const;
    int GetLotCount() const { return static_cast<int>(m_lots.size()); }
    CPurchaseLot* AddLot(std::unique_ptr<CPurchaseLot> lot);
    void RemoveLot(const CPurchaseLot* pLot);  // nothing when it is not one of ours
    void DeleteAllLots() { m_lots.clear(); }
    void CopyLotsFrom(const CStockInfo& other);
    void ApplySplit(double dNew, double dOld);

    // ---- holding values (tranches summed in list order) ----
    double GetShares() const;
    double GetTotalBasis() const;
    double GetTotalCommission() const;
    double GetCurrentValue() const;
    double GetAverageBasis() const;
    double GetTotalCost() const;
    double GetGain() const;
    double GetPercentGain() const;
    double GetVolume100() const { return m_dVolume * 0.01; }
    void SetVolume100(double v) { m_dVolume = v * 100; }

    // ---- categories and views ----
    bool AddCategoryId(std::uint16_t nId);
    bool RemoveCategoryId(std::uint16_t nId);
    bool IsInView(std::uint16_t nViewId) const;

    // ---- symbol kind ----
    static int GetSymbolKind(std::string_view symbol);
    int GetSymbolKind() const { return GetSymbolKind(m_strSymbol); }
    bool IsMutualFund() const;
    bool IsMoneyMarketFund() const;
    // Quicker than GetSymbolKind: a fund text never begins with '@', '$' or '^'.
    bool IsCash() const { return m_strSymbol.size() >= 2 && m_strSymbol[0] == '@'; }
    bool IsIndex() const
    {
        return m_strSymbol.size() >= 2 && (m_strSymbol[0] == '$' || m_strSymbol[0] == '^');
    }
    int GetSymbolTypeCode() const;

    // ---- history lists (intraday and end of day alike) ----
    std::unique_ptr<CHistoryRecord> NewHistoryRecord() const;
    // Inserts by time after every record of an equal or earlier time; O(log n) search.
    static CHistoryRecord* InsertHistoryRecord(HistoryList& list,
                                               std::unique_ptr<CHistoryRecord> rec);
    // Index of the first record later than rec; -1 when none (the record goes last).
    static int FindHistoryInsertIndex(const HistoryList& list, const CHistoryRecord& rec);
    static int FindFirstRecordOfDay(const HistoryList& list, Time64 t);
    static int FindLastRecordOfDay(const HistoryList& list, Time64 t);
    template <class T>
    static T* GetArrayItem(const std::vector<std::unique_ptr<T>>& list, int nIndex)
    {
        return nIndex >= 0 && static_cast<size_t>(nIndex) < list.size() ? list[nIndex].get()
                                                                        : nullptr;
    }
    static void DeleteHistory(HistoryList& list) { list.clear(); }
    void CopyHistoryFrom(const CStockInfo& other);
    static void ApplySplitToHistory(HistoryList& list, Time64 tBefore, double dNew, double dOld);

    // ---- history file names ----
    // A symbol-derived name as a plain file name inside its directory (see FileName.h).
    static void SanitizeFileName(std::string& name);
    // Renames directory + current name to directory + new name (both sanitised) and then
    // stores the new name. A missing old file is no failure; an existing target is never
    // overwritten (false, old name kept); a failed rename, or an empty new name while a name
    // is stored, keeps the old name. strDirectory ends with a path separator.
    bool RenameIntradayFile(const std::string& strDirectory, std::string_view newName);
    bool RenameEodFile(const std::string& strDirectory, std::string_view newName);

    // ---- field ids, field texts and number formatting ----
    static int FindStockField(int nFieldId);  // row of the field table, -1 when absent
    double GetFieldValue(int nFieldId) const;
    void GetFieldText(int nFieldId, std::string& strText, bool bDecimal,
                      const CDisplayFormat& fmt) const;
    std::string GetFieldText(int nFieldId, bool bDecimal, const CDisplayFormat& fmt) const
    {
        std::string s;
        GetFieldText(nFieldId, s, bDecimal, fmt);
        return s;
    }
    // nFormatId: FMT_INTEGER, FMT_DECIMAL2, FMT_DECIMAL4 or FMT_USER.
    void FormatNumber(double dValue, std::string& strText, unsigned nFormatId, bool bDecimal,
                      const CDisplayFormat& fmt) const;
    static bool SplitFraction(double dValue, double* pInt, double* pNum, double* pDen);
    static void InsertThousandsSeparators(std::string& strText);
    static void FormatInt(int n, std::string& strText);
    static void FormatDate(Time64 t, std::string& strText);      // "%m/%d/%y"
    static void FormatDateTime(Time64 t, std::string& strText);  // "%m/%d/%y %H:%M"
    static void FormatLongDate(Time64 t, std::string& strText);  // "%m/%d/%Y"
    static void FormatTime(Time64 t, std::string& strText);      // "%H:%M"
    bool SetFieldFromText(int nFieldId, std::string_view strText);

private:
    bool RenameHistoryFile(std::string& strCurrent, const std::string& strDirectory,
                           std::string_view newName);
};

}  // namespace tickora
