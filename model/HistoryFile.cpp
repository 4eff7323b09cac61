// The history-file reader and writers: intraday lines after each quote, end-of-day lines at
// market close, the daily purge of intraday files, and reading a file back into a series.
#include "model/HistoryFile.h"

#include "model/ExportFormat.h"
#include "model/FileIo.h"
#include "model/FileName.h"
#include "model/LineSplitter.h"
#include "model/NumberText.h"
#include "model/Settings.h"
#include "model/Strings.h"
#include "model/TextParse.h"

#include <algorithm>
#include <filesystem>
#include <set>

namespace tickora {

namespace fs = std::filesystem;

namespace {

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar.
constexpr Time64 DaysFromCivil(Time64 y, int m, int d)
{
    y -= m <= 2;
    const Time64 era = (y >= 0 ? y : y - 399) / 400;
    const Time64 yoe = y - era * 400;
    const Time64 doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const Time64 doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

Time64 AsIfUtc(const std::tm& tm)
{
    return DaysFromCivil(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday) * 86400 + tm.tm_hour * 3600 +
           tm.tm_min * 60 + tm.tm_sec;
}

bool SameFields(const std::tm& a, const std::tm& b)
{
    return a.tm_year == b.tm_year && a.tm_mon == b.tm_mon && a.tm_mday == b.tm_mday &&
           a.tm_hour == b.tm_hour && a.tm_min == b.tm_min && a.tm_sec == b.tm_sec;
}

// Local time to Time64 as MakeLocalTime does, for many lines in a row. Consecutive lines
// nearly always share the previous line's UTC offset, so the time that offset gives is
// checked with one localtime_r; only when the check fails (a change of daylight saving, a
// field out of range) does mktime search. The normalised local fields come back with it.
class LocalTimeReader {
public:
    Time64 Convert(const std::tm& tm, std::tm& normalised)
    {
        const bool bPlain = tm.tm_year >= 0 && tm.tm_year <= 1100 && tm.tm_mon >= 0 &&
                            tm.tm_mon <= 11 && tm.tm_mday >= 1 && tm.tm_mday <= 31 &&
                            tm.tm_hour >= 0 && tm.tm_hour <= 23 && tm.tm_min >= 0 &&
                            tm.tm_min <= 59 && tm.tm_sec >= 0 && tm.tm_sec <= 59;
        if (bPlain && m_bHaveOffset) {
            const Time64 t = AsIfUtc(tm) - m_offset;
            normalised = LocalTm(t);
            if (SameFields(normalised, tm))
                return t;
        }
        const Time64 t = MakeLocalTime(tm);
        normalised = LocalTm(t);
        if (t != -1 && bPlain) {
            m_offset = AsIfUtc(normalised) - t;
            m_bHaveOffset = true;
        }
        return t;
    }

private:
    Time64 m_offset = 0;
    bool m_bHaveOffset = false;
};

// atof of a history field. Nearly every field is a plain decimal such as "95.5000": with its
// digits below 2^53 and at most 22 decimals, one division of two exact doubles gives the
// correctly rounded value, as atof would. Anything else goes to ParseDoubleC.
double HistoryNumber(std::string_view s)
{
    static constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                        1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    std::size_t i = 0;
    const bool bNegative = !s.empty() && s[0] == '-';
    i += bNegative;
    std::uint64_t mantissa = 0;
    int digits = 0, decimals = 0;
    bool bPoint = false;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (c >= '0' && c <= '9') {
            if (++digits > 19)
                return ParseDoubleC(s);
            mantissa = mantissa * 10 + static_cast<std::uint64_t>(c - '0');
            decimals += bPoint;
        } else if (c == '.' && !bPoint) {
            bPoint = true;
        } else {
            break;
        }
    }
    if (digits == 0 || (i < s.size() && (s[i] == 'e' || s[i] == 'E')) ||
        mantissa > (std::uint64_t{1} << 53) || decimals > 22)
        return ParseDoubleC(s);
    const double v = static_cast<double>(mantissa) / kPow10[decimals];
    return bNegative ? -v : v;
}

// Up to nMax digits at text[pos], as a number; false when there are none or more.
bool ReadDigits(std::string_view text, std::size_t& pos, std::size_t nMax, int& value)
{
    const std::size_t start = pos;
    int v = 0;
    while (pos < text.size() && pos - start < nMax + 1 && text[pos] >= '0' && text[pos] <= '9')
        v = v * 10 + (text[pos++] - '0');
    if (pos == start || pos - start > nMax)
        return false;
    value = v;
    return true;
}

// The date and time fields as the program writes them ("12/17/97", "16:30") are read here at
// once; they give exactly what ScanDateTime gives them. Anything else goes to ScanDateTime.
void ScanHistoryDate(std::string_view field, std::tm& tm)
{
    std::size_t pos = 0;
    int month = 0, day = 0, year = 0;
    if (ReadDigits(field, pos, 2, month) && pos < field.size() && field[pos++] == '/' &&
        ReadDigits(field, pos, 2, day) && pos < field.size() && field[pos++] == '/' &&
        ReadDigits(field, pos, 4, year) && pos == field.size()) {
        tm.tm_mon = month - 1;
        tm.tm_mday = day;
        const int nYear = ExpandTwoDigitYear(year);
        tm.tm_year = nYear >= 1900 ? nYear - 1900 : nYear;
        return;
    }
    ScanDateTime(field, 0, &tm);
}

void ScanHistoryTime(std::string_view field, std::tm& tm)
{
    std::size_t pos = 0;
    int hour = 0, minute = 0;
    if (ReadDigits(field, pos, 2, hour) && pos < field.size() && field[pos++] == ':' &&
        ReadDigits(field, pos, 2, minute) && pos == field.size()) {
        tm.tm_hour = hour;
        tm.tm_min = minute;
        return;
    }
    ScanDateTime(field, 0, &tm);
}

}  // namespace

void ParseHistoryText(std::string_view text, HistoryList& records, std::string_view separators,
                      bool bMergeDays, Time64 tNow)
{
    std::tm buffer = LocalTm(tNow);
    std::vector<std::string_view> fields;
    LocalTimeReader clock;
    std::tm day{};
    bool bHavePrevious = false;
    const CFieldSplitter splitter(separators);

    ForEachLine(text, [&](std::string_view line) {
        const int n = splitter.Split(line, fields);
        if (n < 6)
            return;
        ScanHistoryDate(fields[0], buffer);
        ScanHistoryTime(fields[1], buffer);
        std::tm local;
        const Time64 t = clock.Convert(buffer, local);
        const bool bSameDay = bHavePrevious && local.tm_year == day.tm_year &&
                              local.tm_mon == day.tm_mon && local.tm_mday == day.tm_mday;
        day = local;
        bHavePrevious = true;

        CHistoryRecord* rec = nullptr;
        if (bMergeDays && bSameDay && !records.empty()) {
            rec = records.back().get();
            *rec = CHistoryRecord{};
        } else {
            records.push_back(std::make_unique<CHistoryRecord>());
            rec = records.back().get();
        }
        rec->m_tTime = t;
        rec->m_dClose = HistoryNumber(fields[2]);
        rec->m_dHigh = HistoryNumber(fields[3]);
        rec->m_dLow = HistoryNumber(fields[4]);
        rec->m_dVolume = HistoryNumber(fields[5]);
        if (n == 9) {
            rec->m_dOpen = HistoryNumber(fields[6]);
            rec->m_dBid = HistoryNumber(fields[7]);
            rec->m_dAsk = HistoryNumber(fields[8]);
        }
    });
}

std::string MakeHistoryDirectory(std::string_view setting, std::string_view dataDirectory)
{
    std::string dir;
    if (!setting.empty() && setting.front() == '/') {
        dir.assign(setting);
    } else {
        dir.assign(dataDirectory.empty() ? std::string_view(".") : dataDirectory);
        if (!setting.empty()) {
            if (dir.back() != '/')
                dir.push_back('/');
            dir.append(setting);
        }
    }
    if (dir.back() != '/')
        dir.push_back('/');
    return dir;
}

bool IsSameDirectory(const std::string& a, const std::string& b)
{
    if (a.empty() || b.empty())
        return false;
    std::error_code ec;
    if (fs::equivalent(a, b, ec) && !ec)
        return true;
    const fs::path pa = fs::weakly_canonical(a, ec);
    if (ec)
        return false;
    const fs::path pb = fs::weakly_canonical(b, ec);
    if (ec)
        return false;
    auto strip = [](std::string s) {
        while (s.size() > 1 && s.back() == '/')
            s.pop_back();
        return s;
    };
    return strip(pa.string()) == strip(pb.string());
}

std::string HistoryDirectory(const CSettings& settings, HistoryFolder folder,
                             std::string_view dataDirectory)
{
    // Both empty would put the intraday and the end-of-day file of a symbol, which share a
    // name, into one file: each empty setting takes the folder the History page proposes.
    const bool bIntraday = folder == HistoryFolder::Intraday;
    const std::string& setting =
        bIntraday ? settings.m_strAutoExportDirDaily : settings.m_strAutoExportDirEndDay;
    const std::string_view dir = !setting.empty() ? std::string_view(setting)
                                 : bIntraday      ? kDefaultIntradayDirectory
                                                  : kDefaultEndOfDayDirectory;
    return MakeHistoryDirectory(dir, dataDirectory);
}

// ---- the document's history files ----

namespace history {

bool WriteHistoryFile(const CQuotewellDoc& doc, const std::string& path, const HistoryList& records,
                      const CExportFormat* pFormat, bool bRewrite)
{
    const CExportFormat& f = pFormat ? *pFormat : doc.GetHistoryFormat();
    const CDisplayFormat fmt = CDisplayFormat::FromSettings(doc.GetSettings(), doc.Now());
    CStockInfo scratch;
    scratch.Init();
    std::string text;
    text.reserve(records.size() * 64);
    for (const auto& rec : records) {
        scratch.SetQuoteFromHistory(*rec);
        AppendRecordLine(text, scratch, f.m_columns, f.m_bQuote, f.m_chSeparator, f.m_bDecimals,
                         fmt);
    }
    if (bRewrite)
        return WriteFileAtomic(path, text, nullptr);
    return AppendToFile(path, text);
}

bool ReadHistoryFile(const CQuotewellDoc& doc, const std::string& path, HistoryList& records,
                     std::string_view separators, bool bMergeDays)
{
    std::string text;
    if (!ReadWholeFile(path, text, nullptr))
        return false;
    ParseHistoryText(text, records, separators, bMergeDays, doc.Now());
    // Every search over a series (day lookups, inserts, imports) is a binary search, so a file
    // that was edited or merged by hand out of time order is put in order here, once.
    auto byTime = [](const auto& a, const auto& b) { return a->m_tTime < b->m_tTime; };
    if (!std::is_sorted(records.begin(), records.end(), byTime))
        std::stable_sort(records.begin(), records.end(), byTime);
    return true;
}

namespace {

// One line of the symbol's current quote appended to its history file, and the quote added to
// the series when that is loaded. A quote without a price has no line: the file is not touched.
// The folder is made when the first line needs it; the status bar says so when the file cannot
// be written.
void AppendQuoteLine(CQuotewellDoc& doc, CStockInfo& s, const std::string& directory,
                     std::string& fileName, HistoryList& series)
{
    if (fileName.empty())
        fileName = MakeSafeFileName(s.m_strSymbol + ".txt");
    if (s.m_dLast != 0) {
        const std::string path = MakeFilePath(directory, fileName);
        std::string line;
        const CExportFormat& f = doc.GetHistoryFormat();
        AppendRecordLine(line, s, f.m_columns, f.m_bQuote, f.m_chSeparator, f.m_bDecimals,
                         CDisplayFormat::FromSettings(doc.GetSettings(), doc.Now()));
        if (path.empty() || !MakePrivateDirectories(directory) || !AppendToFile(path, line)) {
            doc.SetStatusText(SubstituteArgs(kHistoryWriteFailedText, {path}));
            return;
        }
    }
    if (!series.empty())
        CStockInfo::InsertHistoryRecord(series, s.NewHistoryRecord());
}

}  // namespace

void AppendIntradayHistory(CQuotewellDoc& doc, CStockInfo* pSymbol)
{
    const IFramePort* pFrame = doc.GetPorts().pFrame;
    if (!doc.GetSettings().m_bAutoExport || !pSymbol || !pFrame || !pFrame->IsMarketOpen())
        return;
    if (pSymbol->m_bHistoryOverride && !pSymbol->m_bSaveIntraday)
        return;
    AppendQuoteLine(doc, *pSymbol, doc.GetIntradayDirectory(), pSymbol->m_strIntradayFile,
                    pSymbol->m_intraday);
}

void SaveEndOfDayHistory(CQuotewellDoc& doc)
{
    if (!doc.GetSettings().m_bAutoExport)
        return;
    const std::string directory = doc.GetEndOfDayDirectory();
    for (CStockInfo* s : doc.GetSymbols()) {
        if (s->IsCash() || (s->m_bHistoryOverride && !s->m_bSaveEndOfDay))
            continue;
        AppendQuoteLine(doc, *s, directory, s->m_strEodFile, s->m_endOfDay);
    }
}

bool PurgeIntradayHistory(CQuotewellDoc& doc, CSettings& settings)
{
    if (!settings.m_bAutoExport || !settings.m_bAutoExportPurgeDaily)
        return false;
    const Time64 tNow = doc.Now();
    if (GetDayStart(tNow) == GetDayStart(settings.m_tLastPurge))
        return false;

    const std::string& data = doc.GetDataDirectory();
    const std::string dir = HistoryDirectory(settings, HistoryFolder::Intraday, data);
    const std::string eodDir = HistoryDirectory(settings, HistoryFolder::EndOfDay, data);
    const std::string dataRoot = data.empty() ? "." : data;
    // Deleting in a directory that also holds other files would delete those too.
    if (IsSameDirectory(dir, eodDir) || IsSameDirectory(dir, dataRoot) ||
        IsSameDirectory(dir, doc.GetProgramDirectory())) {
        doc.SetStatusText(SubstituteArgs(kPurgeRefusedText, {dir}));
        return false;
    }

    // Only the intraday files of this document's symbols are deleted: the directory may hold
    // anything else the user put there.
    std::set<std::string> names;
    for (const CStockInfo* s : doc.GetSymbols())
        if (!s->m_strIntradayFile.empty())
            names.insert(MakeSafeFileName(s->m_strIntradayFile));

    // A folder no quote has needed yet is made now: it holds nothing to purge.
    MakePrivateDirectories(dir);
    std::error_code ec;
    fs::directory_iterator it(dir, ec);
    if (ec) {
        doc.SetStatusText(kPurgeFailedText);
        return false;
    }
    std::vector<fs::path> doomed;
    for (const fs::directory_iterator end; it != end; it.increment(ec)) {
        if (ec)
            break;
        const fs::path& p = it->path();
        if (!names.count(p.filename().string()))
            continue;
        std::error_code sec;
        if (fs::is_regular_file(fs::symlink_status(p, sec)) && !sec)
            doomed.push_back(p);
    }
    if (ec) {
        doc.SetStatusText(kPurgeFailedText);
        return false;
    }
    for (const auto& p : doomed)
        fs::remove(p, ec);  // a file that cannot be deleted stays

    settings.m_tLastPurge = tNow;
    if (IFramePort* pFrame = doc.GetPorts().pFrame)
        pFrame->SaveSettings();
    return true;
}

}  // namespace history

}  // namespace tickora
