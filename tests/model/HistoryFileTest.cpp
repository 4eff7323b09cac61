// History files: the line format, the intraday and end-of-day writers, the purge, and reading
// files back into a series.
#include "model/HistoryFile.h"
#include "model/NumberText.h"
#include "model/TextParse.h"
#include "tests/model/FileTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <random>

using namespace tickora;

using namespace filetest;

namespace {

// Checks history files in both directions: quotes go through the document's writers and are
// compared byte for byte with the files, and hand-written text is read back into lists of
// CHistoryRecord. Tests steer the document through the shared settings, clock and frame, and read
// its messages from status.texts. Intraday and end-of-day files sit in separate folders under dir,
// which the purge tests rely on to show what may be deleted. Later tests call ParseHistoryText
// directly where the exact reading of dates, times and numbers matters.
class HistoryFile : public FileTest {
protected:
    void SetUp() override
    {
        FileTest::SetUp();
        UseContraryDisplaySettings();
    }
    // Gives a symbol fixed values, with only the price left to the caller, so the expected lines
    // differ just in the third field. The update time is clock.now, which is where their
    // "12/17/97" and "16:30" come from.
    CStockInfo* Quote(std::string_view symbol, double price)
    {
        CStockInfo* s = Add(symbol);
        s->m_dLast = price;
        s->m_dHigh = 1234.5;
        s->m_dLow = 94;
        s->m_dVolume = 1234567;
        s->m_dOpen = 94.5;
        s->m_dBid = 0;
        s->m_dAsk = 95.6;
        s->m_tLastUpdate = clock.now;
        return s;
    }
    std::string Intraday(const std::string& name) { return ReadFile(dir / ("intraday/" + name)); }
    std::string EndOfDay(const std::string& name) { return ReadFile(dir / ("endofday/" + name)); }
};

// Sets only time and close. The other values stay at zero, which the write test further down shows
// as "0.0000" and, for the volume, "0".
std::unique_ptr<CHistoryRecord> Record(Time64 t, double close)
{
    auto r = std::make_unique<CHistoryRecord>();
    r->m_tTime = t;
    r->m_dClose = close;
    return r;
}

}  // namespace

TEST_F(HistoryFile, IntradayLineHasTheHistoryFormatWhateverTheDisplaySettings)
{
    CStockInfo* s = Quote("MSFT", 95.5);
    doc.AppendIntradayHistory(s);
    EXPECT_EQ(
        Intraday("MSFT.txt"),
        "12/17/97\t16:30\t95.5000\t1234.5000\t94.0000\t1234567\t94.5000\t0.0000\t95.6000\r\n");
    EXPECT_EQ(s->m_strIntradayFile, "MSFT.txt");  // the empty name became the symbol's
    EXPECT_TRUE(status.texts.empty());
}

TEST_F(HistoryFile, WhenAnIntradayLineIsWritten)
{
    struct Case {
        const char* why;
        bool autoexport, marketOpen, override, saveIntraday;
        double price;
        int lines;
    };
    // The first row has saveIntraday false and still writes a line: that flag counts only when
    // override is set. The last row differs from the first in price alone.
    const Case cases[] = {
        {"a quote in market hours", true, true, false, false, 95.5, 1},
        {"recording off", false, true, false, false, 95.5, 0},
        {"outside market hours", true, false, false, false, 95.5, 0},
        {"own settings without intraday", true, true, true, false, 95.5, 0},
        {"own settings with intraday", true, true, true, true, 95.5, 1},
        {"price 0", true, true, false, false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // The writer appends, so a line left from the previous case would be counted again.
        std::filesystem::remove(dir / "intraday/X.txt");
        // A new document per case starts with a new "X", so neither its series nor its stored file
        // name carries over.
        CQuotewellDoc d;
        d.SetPorts(ports);
        d.SetSettings(&settings);
        d.SetFileLocations(dir.Path(), dir / "program");
        settings.m_bAutoExport = c.autoexport;
        frame.marketOpen = c.marketOpen;
        CStockInfo* s = d.GetSymbol(d.AddSymbol("X"));
        s->m_dLast = c.price;
        s->m_tLastUpdate = clock.now;
        s->m_bHistoryOverride = c.override;
        s->m_bSaveIntraday = c.saveIntraday;
        // One record must be there beforehand, since quotes are added only to a series that is not
        // empty.
        s->m_intraday.push_back(Record(clock.now - 60, 1));  // a loaded series
        d.AppendIntradayHistory(s);
        const std::string text = ReadFile(dir / "intraday/X.txt");
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), c.lines);
        EXPECT_EQ(Exists(dir / "intraday/X.txt"), c.lines > 0);  // no line, no file
        // A quote that is handled is added to the loaded series, also at price 0.
        const bool bHandled = c.autoexport && c.marketOpen && (!c.override || c.saveIntraday);
        // The price 0 row gives 0 lines but 2 records: the price decides about the file, not about
        // the series in memory.
        EXPECT_EQ(s->m_intraday.size(), bHandled ? 2u : 1u);
    }
}

TEST_F(HistoryFile, TwoQuotesInOneMinuteGiveTwoLinesAndAnUnloadedSeriesStaysEmpty)
{
    CStockInfo* s = Quote("MSFT", 95.5);
    doc.AppendIntradayHistory(s);
    // Only the price changes and the clock stands still. The writer must not replace or drop a
    // line because its minute is already in the file.
    s->m_dLast = 95.75;
    doc.AppendIntradayHistory(s);
    EXPECT_EQ(
        Intraday("MSFT.txt"),
        "12/17/97\t16:30\t95.5000\t1234.5000\t94.0000\t1234567\t94.5000\t0.0000\t95.6000\r\n"
        "12/17/97\t16:30\t95.7500\t1234.5000\t94.0000\t1234567\t94.5000\t0.0000\t95.6000\r\n");
    EXPECT_TRUE(s->m_intraday.empty());
}

TEST_F(HistoryFile, AFileThatCannotBeWrittenIsReportedInTheStatusBar)
{
    settings.m_strAutoExportDirDaily = "missing";
    // A plain file takes the folder's name, so creating the folder fails whatever rights the test
    // runs with.
    WriteFile(dir / "missing", "a file where the folder would be made");
    CStockInfo* s = Quote("MSFT", 95.5);
    s->m_intraday.push_back(Record(clock.now - 60, 1));
    doc.AppendIntradayHistory(s);
    ASSERT_EQ(status.texts.size(), 1u);
    EXPECT_EQ(status.texts[0], "Can not write history file '" + dir.Path() + "/missing/MSFT.txt'");
    // A quote that did not reach the file is not added in memory either, so the two stay in step.
    EXPECT_EQ(s->m_intraday.size(), 1u);  // nothing else happens
}

TEST_F(HistoryFile, EndOfDaySkipsCashAndSymbolsWithoutEndOfDay)
{
    Quote("MSFT", 95.5);
    Quote("@CASH", 1000);
    CStockInfo* off = Quote("OFF", 10);
    // With the override on, the symbol's own flag decides, so OFF is skipped although MSFT, which
    // has no settings of its own, is written.
    off->m_bHistoryOverride = true;
    off->m_bSaveEndOfDay = false;
    CStockInfo* on = Quote("ON", 20);
    on->m_bHistoryOverride = true;
    on->m_bSaveEndOfDay = true;
    // A stored name wins over the one made from the symbol, so the line must land in this file and
    // not in "ON.txt".
    on->m_strEodFile = "on-daily.txt";
    on->m_endOfDay.push_back(Record(clock.now - 86400, 19));
    frame.marketOpen = false;  // the market-hours test does not apply
    doc.SaveEndOfDayHistory();
    EXPECT_FALSE(EndOfDay("MSFT.txt").empty());
    EXPECT_FALSE(Exists(dir / "endofday/@CASH.txt"));
    EXPECT_FALSE(Exists(dir / "endofday/OFF.txt"));
    EXPECT_EQ(
        EndOfDay("on-daily.txt"),
        "12/17/97\t16:30\t20.0000\t1234.5000\t94.0000\t1234567\t94.5000\t0.0000\t95.6000\r\n");
    // The loaded end-of-day series grows along with the file, from yesterday's record to two.
    EXPECT_EQ(on->m_endOfDay.size(), 2u);

    // MSFT follows the general setting. With recording off, the second save adds nothing and its
    // file still has one line.
    settings.m_bAutoExport = false;
    doc.SaveEndOfDayHistory();
    const std::string msft = EndOfDay("MSFT.txt");
    EXPECT_EQ(std::count(msft.begin(), msft.end(), '\n'), 1);
}

// ---- the purge ----

TEST_F(HistoryFile, PurgeDeletesOnlyTheIntradayFilesItWrites)
{
    Quote("MSFT", 95.5)->m_strIntradayFile = "MSFT.txt";
    // The name differs from the symbol on purpose: the purge must go by the stored intraday name,
    // not by "IBM.txt".
    Quote("IBM", 100)->m_strIntradayFile = "ibm-intraday.txt";
    WriteFile(dir / "intraday/MSFT.txt", "x");
    WriteFile(dir / "intraday/ibm-intraday.txt", "x");
    WriteFile(dir / "intraday/notes.doc", "mine");
    std::filesystem::create_directories(dir / "intraday/sub");
    WriteFile(dir / "endofday/MSFT.txt", "keep");
    // A last purge one day back makes this one due.
    settings.m_tLastPurge = clock.now - 86400;

    EXPECT_TRUE(doc.PurgeIntradayHistory(settings));
    EXPECT_FALSE(Exists(dir / "intraday/MSFT.txt"));
    EXPECT_FALSE(Exists(dir / "intraday/ibm-intraday.txt"));
    EXPECT_TRUE(Exists(dir / "intraday/notes.doc"));
    EXPECT_TRUE(Exists(dir / "intraday/sub"));
    EXPECT_TRUE(Exists(dir / "endofday/MSFT.txt"));
    // The time of the purge is stored and the settings are saved once, which is what holds back
    // the second call below.
    EXPECT_EQ(settings.m_tLastPurge, clock.now);
    EXPECT_EQ(frame.settingsSaves, 1);

    // Once a day only.
    WriteFile(dir / "intraday/MSFT.txt", "x");
    EXPECT_FALSE(doc.PurgeIntradayHistory(settings));
    EXPECT_TRUE(Exists(dir / "intraday/MSFT.txt"));
}

TEST_F(HistoryFile, PurgeRefusesDirectoriesThatHoldOtherFiles)
{
    // The symbol owns a file name that also exists in each directory of the table, so a purge that
    // went ahead there would delete it.
    Quote("MSFT", 95.5)->m_strIntradayFile = "MSFT.txt";
    struct Case {
        const char* why;
        std::string daily, endday;
        const char* expectFile;
    };
    // The second row shows that directories must be compared after resolving them: "./endofday/"
    // and "endofday" differ as text but are one folder.
    const Case cases[] = {
        {"the end-of-day directory", "endofday", "endofday", "endofday/MSFT.txt"},
        {"the same directory spelled differently", "./endofday/", "endofday", "endofday/MSFT.txt"},
        {"the data directory", ".", "endofday", "MSFT.txt"},
        {"the program directory", dir / "program", "endofday", "program/MSFT.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        status.texts.clear();
        settings.m_strAutoExportDirDaily = c.daily;
        settings.m_strAutoExportDirEndDay = c.endday;
        // With 0 the purge is due by date, so a refusal can come only from the directory.
        settings.m_tLastPurge = 0;
        WriteFile(dir / c.expectFile, "keep");
        EXPECT_FALSE(doc.PurgeIntradayHistory(settings));
        EXPECT_TRUE(Exists(dir / c.expectFile));
        // A refused purge does not count as done, so it stays due once the setting names another
        // folder.
        EXPECT_EQ(settings.m_tLastPurge, 0);
        ASSERT_EQ(status.texts.size(), 1u);
        EXPECT_NE(status.texts[0].find("was not purged"), std::string::npos);
    }
}

TEST_F(HistoryFile, PurgeOfADirectoryThatCannotBeListedFailsAndKeepsTheLastPurge)
{
    settings.m_strAutoExportDirDaily = "gone";
    WriteFile(dir / "gone", "a file, not a folder");
    settings.m_tLastPurge = 5;
    EXPECT_FALSE(doc.PurgeIntradayHistory(settings));
    // The whole list is compared, so the failure must be reported once and with no other message.
    EXPECT_EQ(status.texts, (std::vector<std::string>{
                                "Purge of intraday data has failed due to filesystem error"}));
    EXPECT_EQ(settings.m_tLastPurge, 5);

    settings.m_strAutoExportDirDaily = "intraday";
    // The directory is valid again, so only this switch can stop the purge, and the stored time
    // must stay at 5.
    settings.m_bAutoExportPurgeDaily = false;  // the files grow across days
    EXPECT_FALSE(doc.PurgeIntradayHistory(settings));
    EXPECT_EQ(settings.m_tLastPurge, 5);
}

// ---- reading ----

TEST_F(HistoryFile, ReadingTakesLfOrCrLfAndFieldsByCount)
{
    const std::string path = dir / "read.txt";
    WriteFile(path,
              "12/17/97\t16:30\t95.5\t96\t94\t1000\t94.5\t95.4\t95.6\r\n"  // 9 fields, CR LF
              "12/18/97\t10:00\t1\t2\t3\t4\t5\t6\t7\t8\n"                  // 10 fields, LF
              "12/18/97\t11:00\t1\t2\t3\t4\t5\t6\n"                        // 8 fields
              "12/18/97\t12:00\t1\t2\t3\n"                                 // too few: skipped
              "13:00\t9\t8\t7\t6\t5\n"                                     // no date
              "12/19/97 14:00 7 6 5 4");                                   // blanks, no end
    HistoryList list;
    // Both tab and blank are separators here, which the last line of the text needs.
    ASSERT_TRUE(doc.ReadHistoryFile(path, list, "\t ", false));
    // Of six lines only the one with five fields is dropped. The last line counts although no line
    // end follows it.
    ASSERT_EQ(list.size(), 5u);
    EXPECT_EQ(list[0]->m_tTime, MakeLocalDateTime(1997, 12, 17, 16, 30, 0));
    EXPECT_EQ(list[0]->m_dClose, 95.5);
    EXPECT_EQ(list[0]->m_dVolume, 1000);
    EXPECT_EQ(list[0]->m_dOpen, 94.5);
    EXPECT_EQ(list[0]->m_dAsk, 95.6);
    EXPECT_EQ(list[1]->m_dClose, 1);
    EXPECT_EQ(list[1]->m_dOpen, 0);  // only a line of exactly 9 fields sets open, bid, ask
    EXPECT_EQ(list[2]->m_dOpen, 0);
    EXPECT_EQ(list[2]->m_dVolume, 4);
    // A line with only a time keeps the previous line's date (here in the time field, so the
    // values start one field early).
    EXPECT_EQ(FieldsOf(list[3]->m_tTime), (LocalFields{1997, 12, 18, 13, 0, 0}));
    EXPECT_EQ(list[4]->m_tTime, MakeLocalDateTime(1997, 12, 19, 14, 0, 0));
    EXPECT_EQ(list[4]->m_dVolume, 4);
}

TEST_F(HistoryFile, TheFirstLineWithoutADateIsToday)
{
    clock.now = MakeLocalDateTime(2005, 3, 4, 11, 22, 33);
    // Both leading fields are times. 09:45 stands in the date's place and is read first, then
    // 12:00 replaces it, so the hour is 12 and not 9.
    WriteFile(dir / "t.txt", "09:45\t12:00\t1\t2\t3\t4\n");
    HistoryList list;
    ASSERT_TRUE(doc.ReadHistoryFile(dir / "t.txt", list, "\t", false));
    ASSERT_EQ(list.size(), 1u);
    // The date and the seconds are those of now; hour and minute from the line.
    EXPECT_EQ(FieldsOf(list[0]->m_tTime), (LocalFields{2005, 3, 4, 12, 0, 33}));
}

TEST_F(HistoryFile, MergingDaysKeepsTheLastLineOfEachDay)
{
    WriteFile(dir / "m.txt", "12/17/97\t10:00\t1\t1\t1\t1\t1\t1\t1\n"
                             "12/17/97\t12:00\t2\t2\t2\t2\t2\t2\t2\n"
                             "12/17/97\t16:00\t3\t3\t3\t3\n"
                             "12/18/97\t10:00\t4\t4\t4\t4\n"
                             "12/18/97\t16:00\t5\t5\t5\t5\t5\t5\t5\n");
    HistoryList list;
    // This record is on the same day as the first lines of the file. It proves that merging looks
    // only at records added by this read.
    list.push_back(Record(MakeLocalDateTime(1997, 12, 17, 9, 0), 99));  // already there
    ASSERT_TRUE(doc.ReadHistoryFile(dir / "m.txt", list, "\t", true));
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0]->m_dClose, 99);  // a record before the file's lines is not merged into
    // The three lines of 12/17 have closes 1, 2 and 3, and the last in the file wins.
    EXPECT_EQ(list[1]->m_dClose, 3);
    EXPECT_EQ(list[1]->m_dOpen, 0);  // overwritten whole, not only the fields of the line
    EXPECT_EQ(list[2]->m_dClose, 5);
    EXPECT_EQ(list[2]->m_tTime, MakeLocalDateTime(1997, 12, 18, 16, 0));
}

TEST_F(HistoryFile, AFileOutOfTimeOrderReadsAsATimeOrderedSeries)
{
    // Lines edited by hand or pasted from elsewhere: the series must still be in time order,
    // or the day lookups (binary searches) miss days that are there.
    WriteFile(dir / "o.txt", "12/19/97\t16:00\t3\t3\t3\t3\n"
                             "12/17/97\t16:00\t1\t1\t1\t1\n"
                             "12/18/97\t16:00\t2\t2\t2\t2\n"
                             "12/17/97\t16:00\t4\t4\t4\t4\n");
    HistoryList list;
    // Merging is off, so both lines of 12/17 survive, and the sort has to keep them in file order.
    ASSERT_TRUE(doc.ReadHistoryFile(dir / "o.txt", list, "\t", false));
    ASSERT_EQ(list.size(), 4u);
    const double closes[] = {1, 4, 2, 3};  // equal times keep the file's order
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(list[i]->m_dClose, closes[i]) << i;
    // The lookup asks for 9:00 while the records are at 16:00, so it must match by day. A negative
    // result means the day was not found.
    for (int day : {17, 18, 19})
        EXPECT_GE(CStockInfo::FindFirstRecordOfDay(list, MakeLocalDateTime(1997, 12, day, 9, 0)), 0)
            << day;
}

TEST_F(HistoryFile, YearsWrittenByTheProgramReadBackInTheirCentury)
{
    HistoryList written;
    // The file holds two-digit years, so 97 must come back as 1997 while 05 and 25 come back as
    // 2005 and 2025.
    const Time64 times[] = {MakeLocalDateTime(1997, 12, 17, 16, 30),
                            MakeLocalDateTime(2005, 1, 2, 16, 30),
                            MakeLocalDateTime(2025, 6, 30, 16, 30)};
    for (Time64 t : times)
        written.push_back(Record(t, 10));
    ASSERT_TRUE(doc.WriteHistoryFile(dir / "y.txt", written, nullptr, true));
    HistoryList back;
    ASSERT_TRUE(doc.ReadHistoryFile(dir / "y.txt", back, "\t ", true));
    ASSERT_EQ(back.size(), 3u);
    // Lines carry no seconds and reading takes them from clock.now, so equality holds only while
    // the test clock stands at a full minute.
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(back[i]->m_tTime, times[i]) << i;
}

TEST_F(HistoryFile, TimesAcrossDaylightSavingChangesAreLocalTimes)
{
    struct Case {
        const char* date;
        const char* time;
        int y, mo, d, h, mi;
    };
    // These rows assume a local zone with the United States rules of 2009, where clocks went
    // forward on March 8 at 2:00 and back on November 1 at 2:00.
    const Case cases[] = {
        {"03/07/09", "16:00", 2009, 3, 7, 16, 0},
        {"03/08/09", "01:59", 2009, 3, 8, 1, 59},  // the last minute of standard time
        {"03/08/09", "03:00", 2009, 3, 8, 3, 0},   // the first of daylight time
        {"03/08/09", "16:00", 2009, 3, 8, 16, 0},
        {"10/31/09", "16:00", 2009, 10, 31, 16, 0},
        {"11/01/09", "00:30", 2009, 11, 1, 0, 30},
        {"11/01/09", "03:00", 2009, 11, 1, 3, 0},  // after the repeated hour
        {"11/02/09", "16:00", 2009, 11, 2, 16, 0},
        {"02/29/12", "16:00", 2012, 2, 29, 16, 0},
    };
    std::string text;
    for (const auto& c : cases)
        text += std::string(c.date) + "\t" + c.time + "\t1\t1\t1\t1\n";
    text += "03/08/09\t02:30\t1\t1\t1\t1\n";  // a time the clock skipped
    text += "02/30/09\t16:00\t1\t1\t1\t1\n";  // a day the month lacks
    HistoryList list;
    // ParseHistoryText keeps the order of the lines, while ReadHistoryFile sorts. The index checks
    // below depend on that: the two extra lines are from 2009 but follow one from 2012.
    ParseHistoryText(text, list, "\t", false, clock.now);
    ASSERT_EQ(list.size(), std::size(cases) + 2);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(list[i]->m_tTime, MakeLocalDateTime(c.y, c.mo, c.d, c.h, c.mi, 0))
            << c.date << ' ' << c.time;
    }
    // Times that do not exist as written are placed as mktime places them.
    EXPECT_EQ(list[std::size(cases)]->m_tTime, MakeLocalDateTime(2009, 3, 8, 2, 30, 0));
    // February 2009 has 28 days, so day 30 runs on by two days to March 2.
    EXPECT_EQ(list[std::size(cases) + 1]->m_tTime, MakeLocalDateTime(2009, 3, 2, 16, 0, 0));
    // The seconds come from now; they are kept.
    clock.now = MakeLocalDateTime(2009, 11, 1, 12, 0, 42);
    HistoryList one;
    ParseHistoryText("11/01/09\t01:30\t1\t1\t1\t1\n", one, "\t", false, clock.now);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(FieldsOf(one[0]->m_tTime), (LocalFields{2009, 11, 1, 1, 30, 42}));  // either 1:30
}

TEST_F(HistoryFile, DateAndTimeFieldsReadAsTheGeneralScannerReadsThem)
{
    // The fields as the program writes them take a shorter way; every field must give what
    // ScanDateTime gives it.
    const char* dates[] = {"12/17/97",   "1/2/05",       "01/02/2005", "2/29/12",
                           "12/31/1999", "0/0/0",        "13/40/97",   "12/17/97p",
                           "12/17",      "12/17/123456", "1//97",      "x"};
    const char* times[] = {"16:30", "9:05",  "0:00", "23:59",    "4:05p", "12:30pm",
                           "99:99", "123:4", "16",   "16:30:15", ":30"};
    for (const char* date : dates) {
        for (const char* time : times) {
            // Expected values start from now, as the parser does, and scan the date before the
            // time into the same tm. Whatever a field such as "x" leaves unset therefore has the
            // same starting value on both sides.
            std::tm tm = LocalTm(clock.now);
            ScanDateTime(date, 0, &tm);
            ScanDateTime(time, 0, &tm);
            // A new list for every pair keeps the date of an earlier line from being carried into
            // this one.
            HistoryList list;
            ParseHistoryText(std::string(date) + "\t" + time + "\t1\t1\t1\t1\n", list, "\t", false,
                             clock.now);
            ASSERT_EQ(list.size(), 1u);
            EXPECT_EQ(list[0]->m_tTime, MakeLocalTime(tm)) << date << ' ' << time;
        }
    }
}

TEST_F(HistoryFile, NumbersReadAsAtofReadsThem)
{
    // Plain decimals stand beside forms that need the full number parser, such as exponents, "inf"
    // and leading blanks. Others press on precision: 9007199254740993 is 2^53 + 1, the first whole
    // number a double can't hold.
    std::vector<std::string> texts = {"95.5000",
                                      "0",
                                      "-0",
                                      "-12.25",
                                      ".5",
                                      "-.5",
                                      "1.",
                                      "007",
                                      "1.2.3",
                                      "12abc",
                                      "-",
                                      ".",
                                      " 5",
                                      "+5",
                                      "1e3",
                                      "2E-2",
                                      "5e",
                                      "inf",
                                      "nan",
                                      "0.1",
                                      "0.3",
                                      "1234567.8901",
                                      "9007199254740993",
                                      "123456789012345678901",
                                      "0.0000000000000000000001",
                                      "0.00000000000000000000001",
                                      "179769313486231570000000000000000000000.5"};
    // A fixed seed gives the same 2000 texts on every run, so a failure can be repeated.
    std::mt19937 rng(7);
    for (int i = 0; i < 2000; ++i) {
        std::string t = (rng() % 4 == 0) ? "-" : "";
        const int whole = static_cast<int>(rng() % 12), decimals = static_cast<int>(rng() % 25);
        for (int d = 0; d < whole; ++d)
            t += static_cast<char>('0' + rng() % 10);
        // The point is also added when there are no digits at all, so the shortest text is "." and
        // the field is never empty, which would change the field count.
        if (decimals > 0 || whole == 0)
            t += '.';
        for (int d = 0; d < decimals; ++d)
            t += static_cast<char>('0' + rng() % 10);
        texts.push_back(t);
    }
    for (const std::string& t : texts) {
        HistoryList list;
        // Only the tab separates here. With a blank as separator as well, " 5" would be split and
        // its leading blank never tested.
        ParseHistoryText("12/17/97\t16:00\t" + t + "\t1\t1\t1\n", list, "\t", false, clock.now);
        ASSERT_EQ(list.size(), 1u) << t;
        const double expected = ParseDoubleC(t);
        // NaN is unequal even to itself, so two NaN results need their own test.
        EXPECT_TRUE(list[0]->m_dClose == expected ||
                    (std::isnan(expected) && std::isnan(list[0]->m_dClose)))
            << '"' << t << "\" " << list[0]->m_dClose << " vs " << expected;
        // -0 equals 0 in the comparison above, so a lost minus sign in "-0" shows only in the sign
        // bit.
        EXPECT_EQ(std::signbit(list[0]->m_dClose), std::signbit(expected)) << t;
    }
}

TEST_F(HistoryFile, WriteRewritesOrAppendsAndAMissingFileReadsNothing)
{
    HistoryList recs;
    recs.push_back(Record(MakeLocalDateTime(1997, 12, 17, 16, 0), 1));
    const std::string path = dir / "w.txt";
    WriteFile(path, "old line\r\n");
    // The last argument chooses between the two ways of writing: false adds after the old line,
    // true below starts the file anew.
    ASSERT_TRUE(doc.WriteHistoryFile(path, recs, nullptr, false));
    EXPECT_EQ(ReadFile(path),
              "old line\r\n12/17/97\t16:00\t1.0000\t0.0000\t0.0000\t0\t0.0000\t0.0000\t0.0000\r\n");
    ASSERT_TRUE(doc.WriteHistoryFile(path, recs, nullptr, true));
    EXPECT_EQ(ReadFile(path),
              "12/17/97\t16:00\t1.0000\t0.0000\t0.0000\t0\t0.0000\t0.0000\t0.0000\r\n");
    EXPECT_FALSE(doc.WriteHistoryFile(dir / "no/such/dir.txt", recs, nullptr, false));

    HistoryList list;
    // A record put in first shows that a failed read leaves the caller's list as it was, rather
    // than clearing it.
    list.push_back(Record(1, 1));
    EXPECT_FALSE(doc.ReadHistoryFile(dir / "missing.txt", list, "\t", false));
    EXPECT_EQ(list.size(), 1u);
}

TEST_F(HistoryFile, EmptyDirectorySettingsKeepIntradayAndEndOfDayApart)
{
    // A symbol's intraday and end-of-day files share a name, so the two empty defaults must not
    // resolve to one folder.
    settings.m_strAutoExportDirDaily.clear();
    settings.m_strAutoExportDirEndDay.clear();
    EXPECT_EQ(doc.GetIntradayDirectory(), dir / "intraday/");
    EXPECT_EQ(doc.GetEndOfDayDirectory(), dir / "endofday/");
}

TEST(HistoryDirectory, RelativeSettingsResolveUnderTheDataDirectory)
{
    struct Case {
        const char* setting;
        const char* data;
        const char* expected;
    };
    // At this level an empty setting means the data directory itself; the separate intraday and
    // endofday defaults come from the document's getters. Results end in one slash, whether or not
    // the input had it, so a file name can follow directly. An empty data directory falls back to
    // "./".
    const Case cases[] = {
        {"", "/home/u/.local/share/Tickora", "/home/u/.local/share/Tickora/"},
        {"intraday", "/data", "/data/intraday/"},
        {"hist/eod/", "/data/", "/data/hist/eod/"},
        {"/var/quotes", "/data", "/var/quotes/"},
        {"/var/quotes/", "/data", "/var/quotes/"},
        {"intraday", "", "./intraday/"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MakeHistoryDirectory(c.setting, c.data), c.expected) << c.setting;
}
