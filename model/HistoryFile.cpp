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
#include <bit>
#include <cstring>
#include <filesystem>
#include <set>

namespace tickora {

namespace fs = std::filesystem;

namespace {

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

// Up to nMax digits at p followed by the character after (0: a separator or the end).
bool ReadPart(const char*& p, const char* end, const CFieldSplitter& sep, int nMax, char after,
              int& value)
{
    int v = 0, n = 0;
    for (; p < end && n <= nMax && *p >= '0' && *p <= '9'; ++p, ++n)
        v = v * 10 + (*p - '0');
    if (n == 0 || n > nMax)
        return false;
    if (after != 0) {
        if (p == end || *p != after)
            return false;
        ++p;
    } else if (p < end && !sep.IsSeparator(*p)) {
        return false;
    }
    value = v;
    return true;
}

void SetHistoryDate(std::tm& tm, int month, int day, int year)
{
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    const int nYear = ExpandTwoDigitYear(year);
    tm.tm_year = nYear >= 1900 ? nYear - 1900 : nYear;
}

// The date and time fields as the program writes them ("12/17/97", "16:30") are read here at
// once; they give exactly what ScanDateTime gives them. Anything else goes to ScanDateTime.
void ScanHistoryDate(std::string_view field, const CFieldSplitter& sep, std::tm& tm)
{
    const char* p = field.data();
    const char* const end = p + field.size();
    int month = 0, day = 0, year = 0;
    if (ReadPart(p, end, sep, 2, '/', month) && ReadPart(p, end, sep, 2, '/', day) &&
        ReadPart(p, end, sep, 4, 0, year) && p == end) {
        SetHistoryDate(tm, month, day, year);
        return;
    }
    ScanDateTime(field, 0, &tm);
}

void ScanHistoryTime(std::string_view field, const CFieldSplitter& sep, std::tm& tm)
{
    const char* p = field.data();
    const char* const end = p + field.size();
    int hour = 0, minute = 0;
    if (ReadPart(p, end, sep, 2, ':', hour) && ReadPart(p, end, sep, 2, 0, minute) && p == end) {
        tm.tm_hour = hour;
        tm.tm_min = minute;
        return;
    }
    ScanDateTime(field, 0, &tm);
}

// Eight characters at p as one little-endian word: the first character in the lowest byte.
std::uint64_t Load8(const char* p)
{
    std::uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// A mask with the top bit of every byte of the word that is no ASCII digit, each byte on its
// own: with the top bits cleared first, no subtraction borrows and no addition carries
// across bytes.
std::uint64_t NonDigits(std::uint64_t v)
{
    const std::uint64_t low = v & 0x7F7F7F7F7F7F7F7F;
    return ((0xAFAFAFAFAFAFAFAF - low) | (low + 0x4646464646464646) | v) & 0x8080808080808080;
}

int LeadingDigits(std::uint64_t v)
{
    const std::uint64_t nonDigit = NonDigits(v);
    return nonDigit == 0 ? 8 : std::countr_zero(nonDigit) / 8;
}

// The value of the first n (1-8) digit characters of the word.
std::uint64_t DigitsValue(std::uint64_t v, int n)
{
    v = (v ^ 0x3030303030303030) << (64 - 8 * n);  // the digits' values, leading zeros below
    v = v * 10 + (v >> 8);
    return (((v & 0x000000FF000000FF) * (100 + (1000000ULL << 32))) +
            (((v >> 16) & 0x000000FF000000FF) * (1 + (10000ULL << 32)))) >>
           32;
}

constexpr double kPow10[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};
// The low n bytes of a word set.
constexpr std::uint64_t kLowBytes[] = {0,
                                       0xFF,
                                       0xFFFF,
                                       0xFFFFFF,
                                       0xFFFFFFFF,
                                       0xFFFFFFFFFF,
                                       0xFFFFFFFFFFFF,
                                       0xFFFFFFFFFFFFFF,
                                       0xFFFFFFFFFFFFFFFF};
constexpr std::uint64_t kPow10Int[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000};

bool EndsField(const char* q, const char* end, const CFieldSplitter& sep)
{
    return q == end || (q < end && sep.IsSeparator(*q));
}

// A plain decimal ("95.5000", "-3", "1234567") at p, ending at a separator or the line's
// end; false for anything else. Gives what HistoryNumber gives the same field. Reads whole
// words while eight characters of the text remain (textEnd: where the text itself ends);
// the digits stop at the line's end at the latest, which is a line break or the text's end.
bool ReadPlainNumber(const char*& p, const char* end, const char* textEnd,
                     const CFieldSplitter& sep, double& value)
{
    const bool bNegative = p < end && *p == '-';
    const char* s = p + bNegative;
    if (textEnd - s < 8)
        return false;
    const std::uint64_t w = Load8(s);
    const std::uint64_t nonDigit = NonDigits(w);
    std::uint64_t mantissa = 0;
    int decimals = 0;
    const char* q = nullptr;
    const int i1 = nonDigit == 0 ? 8 : std::countr_zero(nonDigit) / 8;
    const std::uint64_t rest = nonDigit & (nonDigit - 1);
    if (i1 < 8 && s[i1] == '.' && rest != 0) {
        // Number, point and fraction in one word: the point is dropped by moving the bytes
        // after it down one place.
        const int i2 = std::countr_zero(rest) / 8;
        const std::uint64_t below = kLowBytes[i1];
        const int nDigits = i2 - 1;
        if (nDigits == 0)
            return false;
        mantissa = DigitsValue((w & below) | ((w >> 8) & ~below), nDigits);
        decimals = i2 - i1 - 1;
        q = s + i2;
    } else if (i1 < 8 && s[i1] != '.') {
        if (i1 == 0)
            return false;
        mantissa = DigitsValue(w, i1);
        q = s + i1;
    } else {
        // Longer: a whole part of up to fifteen digits in two words, a fraction in a word.
        int nWhole = i1;
        if (nWhole > 0)
            mantissa = DigitsValue(w, nWhole);
        q = s + nWhole;
        if (nWhole == 8) {
            if (textEnd - q < 8)
                return false;
            const std::uint64_t more = Load8(q);
            const int k = LeadingDigits(more);
            if (k == 8)
                return false;
            if (k > 0)
                mantissa = mantissa * kPow10Int[k] + DigitsValue(more, k);
            q += k;
            nWhole += k;
        }
        if (q < end && *q == '.') {
            ++q;
            if (textEnd - q < 8)
                return false;
            const std::uint64_t fraction = Load8(q);
            decimals = LeadingDigits(fraction);
            if (decimals == 8 || nWhole + decimals == 0 || nWhole + decimals > 19)
                return false;
            if (decimals > 0)
                mantissa = mantissa * kPow10Int[decimals] + DigitsValue(fraction, decimals);
            q += decimals;
        } else if (nWhole == 0) {
            return false;
        }
        if (mantissa > (std::uint64_t{1} << 53))
            return false;
    }
    if (!EndsField(q, end, sep))
        return false;
    const double v = static_cast<double>(mantissa) / kPow10[decimals];
    value = bNegative ? -v : v;
    p = q;
    return true;
}

// "MM/DD/YY" and "HH:MM" as the program writes them, each checked and read from one word.
bool ReadWrittenDate(const char*& p, const char* end, const char* textEnd,
                     const CFieldSplitter& sep, int& month, int& day, int& year)
{
    if (textEnd - p < 8)
        return false;
    const std::uint64_t w = Load8(p);
    if (NonDigits(w) != 0x0000800000800000 || (w & 0x0000FF0000FF0000) != 0x00002F00002F0000 ||
        !EndsField(p + 8, end, sep))
        return false;
    const std::uint64_t d = w ^ 0x3030303030303030;
    auto pair = [d](int i) {
        return static_cast<int>((d >> (8 * i)) & 0xF) * 10 +
               static_cast<int>((d >> (8 * i + 8)) & 0xF);
    };
    month = pair(0);
    day = pair(3);
    year = pair(6);
    p += 8;
    return true;
}

bool ReadWrittenTime(const char*& p, const char* end, const char* textEnd,
                     const CFieldSplitter& sep, int& hour, int& minute)
{
    if (textEnd - p < 8)
        return false;
    const std::uint64_t w = Load8(p);
    if ((NonDigits(w) & 0xFFFFFFFFFF) != 0x0000000000800000 || ((w >> 16) & 0xFF) != ':' ||
        !EndsField(p + 5, end, sep))
        return false;
    const std::uint64_t d = w ^ 0x3030303030303030;
    hour = static_cast<int>(d & 0xF) * 10 + static_cast<int>((d >> 8) & 0xF);
    minute = static_cast<int>((d >> 24) & 0xF) * 10 + static_cast<int>((d >> 32) & 0xF);
    p += 5;
    return true;
}

// A line as the program writes it, read in one pass: "M/D/Y", "H:M", then four or seven plain
// decimals, between runs of separators. false for any other line, which then takes the
// general way through the field splitter with the same result.
struct QuickLine {
    int month = 0, day = 0, year = 0, hour = 0, minute = 0;
    int nNumbers = 0;
    double numbers[7] = {};
};

bool ReadQuickLine(std::string_view line, const char* textEnd, const CFieldSplitter& sep,
                   QuickLine& q)
{
    const char* p = line.data();
    const char* const end = p + line.size();
    auto skip = [&] {
        while (p < end && sep.IsSeparator(*p))
            ++p;
    };
    skip();
    if (!ReadWrittenDate(p, end, textEnd, sep, q.month, q.day, q.year) &&
        (!ReadPart(p, end, sep, 2, '/', q.month) || !ReadPart(p, end, sep, 2, '/', q.day) ||
         !ReadPart(p, end, sep, 4, 0, q.year)))
        return false;
    skip();
    if (!ReadWrittenTime(p, end, textEnd, sep, q.hour, q.minute) &&
        (!ReadPart(p, end, sep, 2, ':', q.hour) || !ReadPart(p, end, sep, 2, 0, q.minute)))
        return false;
    // Each field ends at a separator or the line's end, so after one the next character is
    // passed without a look; a run of separators takes the loop.
    for (skip(); p < end;) {
        if (q.nNumbers == 7 || !ReadPlainNumber(p, end, textEnd, sep, q.numbers[q.nNumbers]))
            return false;
        ++q.nNumbers;
        if (p < end)
            ++p;
        skip();
    }
    return q.nNumbers >= 4;
}

}  // namespace

void ParseHistoryText(std::string_view text, HistoryList& records, std::string_view separators,
                      bool bMergeDays, Time64 tNow)
{
    std::tm buffer = LocalTm(tNow);
    std::vector<std::string_view> fields;
    std::int64_t nPreviousDay = 0;
    bool bHavePrevious = false;
    const CFieldSplitter splitter(separators);
    COffsetSpan span;
    QuickLine q;
    double* const numbers = q.numbers;  // the general way fills the same place
    const char* const textEnd = text.data() + text.size();

    ForEachLine(text, [&](std::string_view line) {
        int nNumbers = 0;
        q.nNumbers = 0;
        if (ReadQuickLine(line, textEnd, splitter, q)) {
            SetHistoryDate(buffer, q.month, q.day, q.year);
            buffer.tm_hour = q.hour;
            buffer.tm_min = q.minute;
            nNumbers = q.nNumbers;
        } else {
            const int n = splitter.Split(line, fields);
            if (n < 6)
                return;
            ScanHistoryDate(fields[0], splitter, buffer);
            ScanHistoryTime(fields[1], splitter, buffer);
            nNumbers = n == 9 ? 7 : 4;
            for (int i = 0; i < nNumbers; ++i)
                numbers[i] = HistoryNumber(fields[static_cast<std::size_t>(i) + 2]);
        }
        // Consecutive lines nearly always lie in the stretch of one offset the last line fell
        // in; only outside it is the zone asked.
        const Time64 local = FieldsAsUtc(buffer);
        Time64 t = 0;
        std::int64_t nDay = 0;
        if (span.Places(local, t)) {
            nDay = FloorDiv(local, 86400);
        } else {
            t = MakeLocalTime(buffer);
            nDay = LocalDayNumber(t);
            if (!GetOffsetSpan(t, span))
                span = COffsetSpan();
        }
        const bool bSameDay = bHavePrevious && nDay == nPreviousDay;
        nPreviousDay = nDay;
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
        rec->m_dClose = numbers[0];
        rec->m_dHigh = numbers[1];
        rec->m_dLow = numbers[2];
        rec->m_dVolume = numbers[3];
        if (nNumbers == 7) {
            rec->m_dOpen = numbers[4];
            rec->m_dBid = numbers[5];
            rec->m_dAsk = numbers[6];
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
