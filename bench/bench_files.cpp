// bench-deps: tk_model
// The portfolio files at the sizes a large user reaches: opening and saving a document of
// 5,000 symbols and 50,000 transactions, reading a 10,000-line end-of-day file, importing a
// 10,000-line history file into a symbol that already has 10,000 days, and importing a
// 10,000-line symbol list into a category view of 10,000 members (linear, not a search of the
// member list per line).
//
// Each of the first three has a floor beside it: copying and scanning the same bytes (and,
// for the import, writing the file it writes). Targets: open within 10 times its floor, the
// end-of-day read within 5 times, the import within 10 times.
#include "model/DocumentFile.h"
#include "model/FileIo.h"
#include "model/HistoryFile.h"
#include "model/QuotewellDoc.h"
#include "model/Settings.h"
#include "model/TimeUtil.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

using namespace tickora;

namespace {

void NewYork()
{
    setenv("TZ", "America/New_York", 1);
    tickora::ApplyZoneChange();
}

void FillLargeDocument(CQuotewellDoc& doc)
{
    for (int i = 0; i < 5000; ++i) {
        CStockInfo* s = doc.GetSymbol(doc.AddSymbol("SYM" + std::to_string(i)));
        s->m_strCompany = "Company number " + std::to_string(i);
        s->m_dLast = 10 + i * 0.01;
        s->m_tLastUpdate = 882396000 + i;
        s->m_strIntradayFile = s->m_strEodFile = s->m_strSymbol + ".txt";
        for (int l = 0; l < 2; ++l) {
            auto lot = std::make_unique<CPurchaseLot>();
            lot->m_dShares = 100;
            lot->m_dPrice = 10 + l;
            lot->m_tPurchaseDate = 880000000 + l * 86400;
            s->AddLot(std::move(lot));
        }
        if (i % 3 == 0)
            s->m_categoryIds.push_back(100);
    }
    doc.AddCategory("Tech");
    CQuotewellDoc::ApplyDefaultColumns(doc.NewViewProfile("All Symbols"));
    for (int i = 0; i < 50000; ++i) {
        auto t = std::make_unique<CTransaction>();
        t->m_tDate = 880000000 + i * 600;
        t->m_strSymbol = "SYM" + std::to_string(i % 5000);
        t->m_nType = TRANS_BUY;
        t->m_dShares = 100;
        t->m_dPrice = 12.5;
        t->m_tCreated = t->m_tDate;
        doc.AddTransaction(std::move(t));
    }
    doc.RebuildPortfolio();
    doc.RebuildCategoryMembers();
}

std::string TempPath(const std::string& name)
{
    return (std::filesystem::temp_directory_path() / ("tickora-bench-" + name)).string();
}

void BM_OpenDocumentImage(benchmark::State& state)
{
    CQuotewellDoc source;
    FillLargeDocument(source);
    const std::string image = *WriteStkImage(source);
    CQuotewellDoc doc;
    for (auto _ : state) {
        std::string error;
        if (!OpenStkImage(doc, image, &error))
            state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(doc.GetSymbolCount());
    }
    state.counters["bytes"] = static_cast<double>(image.size());
}
BENCHMARK(BM_OpenDocumentImage)->Unit(benchmark::kMillisecond);

// A copy of the bytes and one pass over them (memchr for every line break): what no reader
// of these bytes can beat.
std::size_t CopyAndScan(std::string_view bytes)
{
    const std::string copy(bytes);
    std::size_t lines = 0;
    const char* p = copy.data();
    const char* const end = p + copy.size();
    while (p < end) {
        const void* hit = std::memchr(p, '\n', static_cast<std::size_t>(end - p));
        if (!hit)
            break;
        p = static_cast<const char*>(hit) + 1;
        ++lines;
    }
    return lines;
}

void BM_OpenDocumentImageFloor(benchmark::State& state)
{
    CQuotewellDoc source;
    FillLargeDocument(source);
    const std::string image = *WriteStkImage(source);
    for (auto _ : state)
        benchmark::DoNotOptimize(CopyAndScan(image));
}
BENCHMARK(BM_OpenDocumentImageFloor)->Unit(benchmark::kMillisecond);

void BM_OpenDocumentFile(benchmark::State& state)
{
    CQuotewellDoc source;
    FillLargeDocument(source);
    const std::string path = TempPath("open.stk");
    source.OnSaveDocument(path);
    CQuotewellDoc doc;
    for (auto _ : state)
        if (!doc.OnOpenDocument(path))
            state.SkipWithError("open failed");
    std::filesystem::remove(path);
}
BENCHMARK(BM_OpenDocumentFile)->Unit(benchmark::kMillisecond);

void BM_SaveDocumentImage(benchmark::State& state)
{
    CQuotewellDoc doc;
    FillLargeDocument(doc);
    for (auto _ : state)
        benchmark::DoNotOptimize(WriteStkImage(doc));
}
BENCHMARK(BM_SaveDocumentImage)->Unit(benchmark::kMillisecond);

// The whole save: image, temporary file, flush to disk, rename.
void BM_SaveDocumentFile(benchmark::State& state)
{
    CQuotewellDoc doc;
    FillLargeDocument(doc);
    const std::string path = TempPath("save.stk");
    for (auto _ : state)
        if (!doc.OnSaveDocument(path))
            state.SkipWithError("save failed");
    std::filesystem::remove(path);
}
BENCHMARK(BM_SaveDocumentFile)->Unit(benchmark::kMillisecond);

std::string EndOfDayLines(int n, Time64 tFirst, int nDayStep)
{
    std::string text;
    for (int i = 0; i < n; ++i) {
        const Time64 t = tFirst + static_cast<Time64>(i) * nDayStep * 86400;
        text += FormatLocalTime(t, "%m/%d/%y\t%H:%M") +
                "\t95.5000\t96.0000\t94.0000\t1234567\t94.5000\t95.4000\t95.6000\r\n";
    }
    return text;
}

void BM_ReadEndOfDayFile(benchmark::State& state)
{
    NewYork();
    CQuotewellDoc doc;
    const std::string path = TempPath("eod.txt");
    std::ofstream(path, std::ios::binary) << EndOfDayLines(10000, 631213200, 1);
    for (auto _ : state) {
        HistoryList list;
        doc.ReadHistoryFile(path, list, "\t ", true);
        if (list.size() != 10000)
            state.SkipWithError("wrong record count");
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_ReadEndOfDayFile)->Unit(benchmark::kMillisecond);

void BM_ReadEndOfDayFileFloor(benchmark::State& state)
{
    const std::string path = TempPath("eod-floor.txt");
    std::ofstream(path, std::ios::binary) << EndOfDayLines(10000, 631213200, 1);
    for (auto _ : state) {
        std::string text;
        ReadWholeFile(path, text, nullptr);
        benchmark::DoNotOptimize(CopyAndScan(text));
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_ReadEndOfDayFileFloor)->Unit(benchmark::kMillisecond);

// 10,000 import lines, one per day, interleaved with the 10,000 days of the series: every
// other line is a day the series has, the rest are new days between them.
void BM_ImportHistory(benchmark::State& state)
{
    NewYork();
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / "tickora-bench-import";
    std::filesystem::create_directories(data / "eod");
    CSettings settings;
    settings.m_strAutoExportDirEndDay = "eod";
    CQuotewellDoc doc;
    doc.SetSettings(&settings);
    doc.SetFileLocations(data.string(), "");
    CStockInfo* s = doc.GetSymbol(doc.AddSymbol("MSFT"));
    s->m_strEodFile = "MSFT.txt";

    const Time64 tFirst = 631213200;  // 1990-01-01 12:00 New York
    std::string lines;
    for (int i = 0; i < 10000; ++i) {
        const Time64 t = tFirst + static_cast<Time64>(i) * 86400;
        lines += "MSFT,d," + FormatLocalTime(t, "%m/%d/%y") + ",94.5,96,94,95.5,12346,0\n";
    }
    const CExportFormat* metaStock = doc.FindExportFormat("MetaStock");
    for (auto _ : state) {
        state.PauseTiming();
        s->m_endOfDay.clear();
        for (int i = 0; i < 10000; ++i) {  // every other day over 20,000 days
            auto r = std::make_unique<CHistoryRecord>();
            r->m_tTime = tFirst + static_cast<Time64>(2 * i) * 86400;
            r->m_dClose = 1;
            s->m_endOfDay.push_back(std::move(r));
        }
        state.ResumeTiming();
        doc.ImportHistoryLines(lines, metaStock);
        if (s->m_endOfDay.size() != 15000)
            state.SkipWithError("wrong merge");
    }
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_ImportHistory)->Unit(benchmark::kMillisecond);

// The import's input copied and scanned, and the end-of-day file it writes (15,000 lines)
// written the same way.
void BM_ImportHistoryFloor(benchmark::State& state)
{
    NewYork();
    std::string lines;
    for (int i = 0; i < 10000; ++i)
        lines += "MSFT,d," +
                 FormatLocalTime(631213200 + static_cast<Time64>(i) * 86400, "%m/%d/%y") +
                 ",94.5,96,94,95.5,12346,0\n";
    const std::string output = EndOfDayLines(15000, 631213200, 1);
    const std::string path = TempPath("import-floor.txt");
    for (auto _ : state) {
        benchmark::DoNotOptimize(CopyAndScan(lines));
        WriteFileAtomic(path, output, nullptr);
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_ImportHistoryFloor)->Unit(benchmark::kMillisecond);

// Half the lines name members already in the category, half are new symbols.
void BM_ImportSymbolListIntoCategory(benchmark::State& state)
{
    std::string lines;
    for (int i = 5000; i < 15000; ++i)
        lines += "SYM" + std::to_string(i) + "\r\n";
    std::unique_ptr<CQuotewellDoc> doc;
    for (auto _ : state) {
        state.PauseTiming();
        doc = std::make_unique<CQuotewellDoc>();  // the last one's destruction is not timed
        const std::uint16_t id = doc->AddCategory("Imported");
        for (int i = 0; i < 10000; ++i)
            doc->AddToCategory(doc->GetSymbol(doc->AddSymbol("SYM" + std::to_string(i))), id);
        doc->m_nCurrentView = id;
        state.ResumeTiming();
        doc->ImportSymbolLines(lines);
        if (doc->GetViewSymbolCount(id) != 15000)
            state.SkipWithError("wrong member count");
    }
}
BENCHMARK(BM_ImportSymbolListIntoCategory)->Unit(benchmark::kMillisecond);

}  // namespace
