// Export, and the symbol-list and history imports.
#include "model/ImportExport.h"

#include "model/CharClass.h"
#include "model/FileIo.h"
#include "model/FileName.h"
#include "model/HistoryFile.h"
#include "model/LineSplitter.h"
#include "model/Settings.h"
#include "model/Strings.h"
#include "model/TextParse.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace tickora {
namespace importexport {

// ---- export ----

bool ExportSymbols(const CQuotewellDoc& doc, const std::string& path, const SymbolList* pSymbols,
                   const CExportFormat* pFormat, bool bAppend, std::string* pError)
{
    if (!pFormat) {
        if (pError)
            *pError = "No export format";
        return false;
    }
    const SymbolList& symbols = pSymbols ? *pSymbols : doc.GetSymbols();
    std::string text;
    if (!symbols.empty()) {
        if (pFormat->m_bDateLine)
            text.append(FormatLocalTime(doc.Now(), "%m/%d/%y")).append("\r\n");
        for (const CStockInfo* s : symbols)
            doc.WriteFormattedRecord(text, s, pFormat->m_columns, pFormat->m_bQuote,
                                     pFormat->m_chSeparator, pFormat->m_bDecimals);
    }
    // Without append the file holds exactly this export afterwards; replacing it in one
    // rename keeps the old export when the new one cannot be written.
    if (bAppend)
        return AppendToFile(path, text, pError);
    return WriteFileAtomic(path, text, pError);
}

// ---- symbol list import ----

bool IsSymbolLine(std::string_view text)
{
    if (text.empty())
        return false;
    if (IsAsciiAlnum(text[0]))
        return true;
    return text.size() >= 2 && IsAsciiAlnum(text[1]) &&
           std::string_view("$#/@.^").find(text[0]) != std::string_view::npos;
}

bool ImportSymbolList(CQuotewellDoc& doc, const std::string& path)
{
    std::string text;
    if (!ReadWholeFile(path, text, nullptr, kMaxImportFileBytes))
        return false;
    ImportSymbolLines(doc, text);
    return true;
}

int ImportSymbolLines(CQuotewellDoc& doc, std::string_view text)
{
    int nUnique = 0, nDuplicates = 0;
    // Into a category view every line joins the category as AddToCategory would, but its
    // search of the member list is made once, into a set: a long list imported into a large
    // category would otherwise search the growing list once per line.
    const bool bIntoCategory = IsCategoryView(static_cast<unsigned>(doc.m_nCurrentView));
    const auto nCategory = static_cast<std::uint16_t>(doc.m_nCurrentView);
    std::unordered_set<const CStockInfo*> members;
    if (bIntoCategory)
        if (const SymbolList* list = doc.GetViewSymbols(nCategory))
            members.insert(list->begin(), list->end());
    ForEachLine(text, [&](std::string_view line) {
        if (!IsSymbolLine(line))
            return;
        std::string_view symbol = line.substr(0, line.find_first_of(" \r\n\t,"));
        while (!symbol.empty() && IsAsciiSpace(symbol.back()))
            symbol.remove_suffix(1);
        if (symbol.empty())
            return;
        if (doc.FindSymbol(symbol) < 0)
            ++nUnique;
        else
            ++nDuplicates;
        CStockInfo* pSymbol = doc.GetSymbol(doc.AddSymbol(symbol));
        if (bIntoCategory && members.insert(pSymbol).second)
            doc.AppendCategoryMember(pSymbol, nCategory);
        doc.UpdateAllViews(nullptr, HINT_SYMBOL_ALL, pSymbol);
    });
    doc.SetStatusText(SubstituteArgs(kImportSymbolsDoneText,
                                     {std::to_string(nUnique), std::to_string(nDuplicates)}));
    return nUnique + nDuplicates;
}

// ---- history imports ----

namespace {

// The records an import adds to one symbol's end-of-day series. They are merged into the
// series once at the end, so each line costs a binary search instead of an insertion into
// a long series; a day already added by an earlier line counts as present.
struct PendingHistory {
    CStockInfo* pSymbol = nullptr;
    HistoryList added;
    std::unordered_set<Time64> days;

    bool HasSeries() const { return !pSymbol->m_endOfDay.empty() || !added.empty(); }
    bool HasDay(Time64 t) const
    {
        return days.count(GetDayStart(t)) != 0 ||
               CStockInfo::FindFirstRecordOfDay(pSymbol->m_endOfDay, t) >= 0;
    }
    void Add(std::unique_ptr<CHistoryRecord> rec)
    {
        days.insert(GetDayStart(rec->m_tTime));
        added.push_back(std::move(rec));
    }
    // The same order as inserting each record by time as it came: after every record of an
    // equal or earlier time.
    void MergeIntoSeries()
    {
        HistoryList& series = pSymbol->m_endOfDay;
        auto byTime = [](const std::unique_ptr<CHistoryRecord>& a,
                         const std::unique_ptr<CHistoryRecord>& b) {
            return a->m_tTime < b->m_tTime;
        };
        std::stable_sort(added.begin(), added.end(), byTime);
        const auto middle = static_cast<std::ptrdiff_t>(series.size());
        // A series read from a file that is out of order is put in order as a whole.
        const bool bSorted = std::is_sorted(series.begin(), series.end(), byTime);
        series.reserve(series.size() + added.size());
        for (auto& r : added)
            series.push_back(std::move(r));
        added.clear();
        if (bSorted)
            std::inplace_merge(series.begin(), series.begin() + middle, series.end(), byTime);
        else
            std::stable_sort(series.begin(), series.end(), byTime);
    }
};

// A symbol that has not had an end-of-day file yet gets the name the writers would give it.
const std::string& EodFileName(CStockInfo& s)
{
    if (s.m_strEodFile.empty())
        s.m_strEodFile = MakeSafeFileName(s.m_strSymbol + ".txt");
    return s.m_strEodFile;
}

// An import's merged series written anew to the symbol's end-of-day file, its folder made when
// missing. A file that cannot be written is reported: the records would otherwise live only in
// memory and be gone at exit.
bool RewriteEndOfDayFile(const CQuotewellDoc& doc, const std::string& eodDir, CStockInfo& s)
{
    const std::string path = MakeFilePath(eodDir, EodFileName(s));
    if (!path.empty() && MakePrivateDirectories(eodDir) &&
        history::WriteHistoryFile(doc, path, s.m_endOfDay, nullptr, true))
        return true;
    if (IPromptPort* pPrompt = doc.GetPorts().pPrompt)
        pPrompt->Ask(SubstituteArgs(kHistoryWriteFailedText, {path}), PromptButtons::Ok);
    return false;
}

// Field i of a line into the scratch record for every column code that names a field.
void StoreFields(CStockInfo& scratch, const std::vector<std::string>& fields,
                 const std::vector<std::uint32_t>& columns)
{
    const std::size_t n = std::min(fields.size(), columns.size());
    for (std::size_t i = 0; i < n; ++i)
        if (!IsLiteralCode(columns[i]))
            scratch.SetFieldFromText(CodeFieldId(columns[i]), fields[i]);
}

}  // namespace

bool ImportHistoryData(CQuotewellDoc& doc, const std::string& path, const CExportFormat* pFormat)
{
    std::string text;
    if (!pFormat || !ReadWholeFile(path, text, nullptr, kMaxImportFileBytes))
        return false;
    return ImportHistoryLines(doc, text, pFormat);
}

bool ImportHistoryLines(CQuotewellDoc& doc, std::string_view text, const CExportFormat* pFormat,
                        int* pSymbolLines)
{
    if (pSymbolLines)
        *pSymbolLines = 0;
    if (!pFormat)
        return false;
    const std::string eodDir = doc.GetEndOfDayDirectory();
    std::string separators;
    if (pFormat->m_chSeparator != 0)
        separators.push_back(pFormat->m_chSeparator);
    if (pFormat->m_bQuote)
        separators.push_back('"');

    std::vector<PendingHistory> touched;
    std::unordered_map<const CStockInfo*, std::size_t> touchedIndex;
    auto pendingFor = [&](CStockInfo* p) -> PendingHistory& {
        const auto [it, added] = touchedIndex.try_emplace(p, touched.size());
        if (added)
            touched.push_back(PendingHistory{p, {}, {}});
        return touched[it->second];
    };

    CStockInfo scratch;
    scratch.Init();
    std::vector<std::string> fields;
    ForEachLine(text, [&](std::string_view line) {
        SplitFields(line, fields, separators);
        StoreFields(scratch, fields, pFormat->m_columns);
        // A line without a symbol names nothing to import into.
        if (scratch.m_strSymbol.empty()) {
            scratch.Init();
            return;
        }
        if (pSymbolLines)
            ++*pSymbolLines;
        const int nIndex = doc.FindSymbol(scratch.m_strSymbol);
        if (nIndex < 0) {
            const std::string question =
                SubstituteArgs(kCreateImportedSymbolText, {scratch.m_strSymbol});
            IPromptPort* pPrompt = doc.GetPorts().pPrompt;
            if (!pPrompt || pPrompt->Ask(question, PromptButtons::YesNo) != PromptAnswer::Yes) {
                scratch.Init();
                return;
            }
            CStockInfo* pNew = doc.GetSymbol(doc.AddSymbolToCurrentView(scratch.m_strSymbol));
            doc.UpdateAllViews(nullptr, HINT_SYMBOL_ALL, pNew);
            pNew->RenameEodFile(eodDir, pNew->m_strSymbol + ".txt");
            pendingFor(pNew).Add(scratch.NewHistoryRecord());
        } else {
            PendingHistory& pending = pendingFor(doc.GetSymbol(nIndex));
            CStockInfo& s = *pending.pSymbol;
            if (!pending.HasSeries())
                history::ReadHistoryFile(doc, MakeFilePath(eodDir, EodFileName(s)), s.m_endOfDay,
                                         "\t ", true);
            if (!pending.HasDay(scratch.m_tLastUpdate))
                pending.Add(scratch.NewHistoryRecord());
        }
        scratch.Init();
    });

    bool bOk = true;
    for (PendingHistory& p : touched) {
        p.MergeIntoSeries();
        if (!RewriteEndOfDayFile(doc, eodDir, *p.pSymbol))
            bOk = false;
    }
    return bOk;
}

bool ImportSymbolHistory(CQuotewellDoc& doc, CStockInfo* pSymbol, std::string_view source,
                         const CExportFormat* pFormat)
{
    if (!pSymbol || !pFormat)
        return false;
    const std::string eodDir = doc.GetEndOfDayDirectory();
    if (pSymbol->m_endOfDay.empty())
        history::ReadHistoryFile(doc, MakeFilePath(eodDir, EodFileName(*pSymbol)),
                                 pSymbol->m_endOfDay, "\t ", true);
    CStockInfo scratch;
    scratch.CopyFrom(*pSymbol);
    PendingHistory pending{pSymbol, {}, {}};
    bool bAnyLine = false;
    std::vector<std::string> fields;
    ForEachLine(source, [&](std::string_view line) {
        if (static_cast<std::size_t>(ExtractQuotedFields(line, fields)) !=
            pFormat->m_columns.size())
            return;
        bAnyLine = true;
        StoreFields(scratch, fields, pFormat->m_columns);
        if (!pending.HasDay(scratch.m_tLastUpdate))
            pending.Add(scratch.NewHistoryRecord());
    });
    if (!bAnyLine)
        return true;
    pending.MergeIntoSeries();
    return RewriteEndOfDayFile(doc, eodDir, *pSymbol);
}

}  // namespace importexport
}  // namespace tickora
