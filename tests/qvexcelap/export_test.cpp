// Spreadsheet exports: the workbook is read back (unzip, then the cells of
// the first sheet) and compared with the quote layer's values.
#include "feed_fixture.h"

#include "qvexcelap/qvexcelap.h"
#include "qvstock/stockkey.h"
#include "win32/encoding.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <cctype>
#include <regex>

using feedtest::FeedFixture;

namespace {

// The path is put between single quotes for the shell, so it may hold spaces but no single quote.
// A missing file or member gives an empty string, because the error output is discarded; the
// callers then fail on their cell comparisons.
std::string Unzip(const std::string& path, const char* member) {
    std::string cmd = "unzip -p '" + path + "' " + member + " 2>/dev/null";
    std::string out;
    if (FILE* p = ::popen(cmd.c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        ::pclose(p);
    }
    return out;
}

std::string Unescape(std::string s) {
    // The ampersand entity comes last: "&amp;lt;" must become "&lt;", and with the ampersand first
    // it would go on to become "<".
    const std::pair<const char*, const char*> ents[] = {{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&amp;", "&"}};
    for (auto [from, to] : ents)
        for (size_t p; (p = s.find(from)) != std::string::npos;) s.replace(p, std::strlen(from), to);
    return s;
}

// Cell reference ("B2") -> text: shared strings resolved, numbers as written.
std::map<std::string, std::string> ReadCells(const std::string& path) {
    std::vector<std::string> shared;
    const std::string ss = Unzip(path, "xl/sharedStrings.xml");
    // The n-th match is the string with index n, counted from 0, so the order of the matches must
    // be kept.
    const std::regex si("<si><t[^>]*>([^<]*)</t></si>");
    for (auto it = std::sregex_iterator(ss.begin(), ss.end(), si); it != std::sregex_iterator(); ++it)
        shared.push_back(Unescape((*it)[1]));
    std::map<std::string, std::string> cells;
    const std::string sheet = Unzip(path, "xl/worksheets/sheet1.xml");
    // Only cells with a value element match. An empty cell is absent from the map, which lets
    // tests ask for its absence with count().
    const std::regex c("<c r=\"([A-Z]+[0-9]+)\"([^>]*)><v>([^<]*)</v></c>");
    for (auto it = std::sregex_iterator(sheet.begin(), sheet.end(), c); it != std::sregex_iterator(); ++it) {
        const std::string attrs = (*it)[2];
        const std::string v = (*it)[3];
        // The attribute t="s" marks the value as an index into the shared strings. An index past
        // their end gives "?", so a broken reference shows up as a mismatch.
        if (attrs.find("t=\"s\"") != std::string::npos) {
            const size_t i = std::stoul(v);
            cells[(*it)[1]] = i < shared.size() ? shared[i] : "?";
        } else {
            cells[(*it)[1]] = v;
        }
    }
    return cells;
}

// Asks the quote layer for the text of a field, which gives the tests an expected value that does
// not come from the export.
std::string ExportFieldText(const char* id, int fid) {
    CStockKey key(id);
    CString s;
    key.GetFieldString(fid, s);
    return s.GetString();
}

class ExportTest : public FeedFixture {
protected:
    void SetUp() override {
        FeedFixture::SetUp();
        qvexcel::SetOpenAfterExport(false);
    }
};

TEST_F(ExportTest, QuoteSheetHoldsTheSymbolsAndFields) {
    ASSERT_TRUE(InitExcelServer(0, 0));
    Run(5000);
    // The four field ids fill columns A to D in the order given. The unknown symbol is asked for
    // on purpose and must keep a row of its own.
    ASSERT_TRUE(ddeQuoteSeltitle(nullptr, "Quotes", "item", "2330.TW,2317.TW,NOSUCH.XX,", "1,2,48,52,", 1))
        << qvexcel::LastError();
    const std::string path = qvexcel::LastExportPath();
    ASSERT_EQ(path.rfind(home.str(), 0), 0u) << path;
    ASSERT_TRUE(std::filesystem::exists(path));
    // No ".part" file may remain beside the finished workbook.
    EXPECT_FALSE(std::filesystem::exists(path + ".part"));

    auto cells = ReadCells(path);
    EXPECT_EQ(cells["A1"], "Quotes");
    EXPECT_EQ(cells["A2"], "代碼");
    EXPECT_EQ(cells["D2"], "總量");
    const char* ids[] = {"2330.TW", "2317.TW"};
    for (int r = 0; r < 2; ++r) {
        // The title is in row 1 and the headers in row 2, so symbol r stands in row r + 3.
        const std::string row = std::to_string(r + 3);
        EXPECT_EQ(cells["A" + row], ExportFieldText(ids[r], 1));
        EXPECT_EQ(cells["B" + row], ExportFieldText(ids[r], 2));
        // Numbers are compared by value, since the cell and the field text may write the same
        // number differently, as with 612.5 and 612.50.
        EXPECT_DOUBLE_EQ(std::stod(cells["C" + row]), std::stod(ExportFieldText(ids[r], 48)));
        EXPECT_DOUBLE_EQ(std::stod(cells["D" + row]), std::stod(ExportFieldText(ids[r], 52)));
    }
    EXPECT_EQ(cells["A5"], "NOSUCH.XX");
    EXPECT_EQ(cells["C5"], "--");
    FiniExcelServer();
}

TEST_F(ExportTest, ChartBarsAreWrittenAsTheyCame) {
    qvexcel::StringTable table(3, 3);
    const char* data[3][3] = {{"Date", "Close", "Code"}, {"20240604", "612.50", "0050"}, {"20240605", "-3.25", "x<&>"}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) table.Put(r, c, data[r][c]);
    // The title takes row 1, so table row r lands in sheet row r + 2: "612.50" from row 1, column
    // 1 is found in B3, as the number 612.5. The slash of the name becomes an underscore in the
    // file name but stays in the title cell.
    ASSERT_TRUE(DDETA("Title", "TA/Bars", table, 3, 2)) << qvexcel::LastError();   // the third column is left out
    auto cells = ReadCells(qvexcel::LastExportPath());
    EXPECT_NE(qvexcel::LastExportPath().find("TA_Bars"), std::string::npos);
    EXPECT_EQ(cells["A1"], "TA/Bars");
    EXPECT_EQ(cells["A2"], "Date");
    EXPECT_EQ(cells["B3"], "612.5");
    EXPECT_EQ(cells["A4"], "20240605");
    EXPECT_EQ(cells["B4"], "-3.25");
    // count() is used because operator[] would add the missing cell to the map.
    EXPECT_EQ(cells.count("C3"), 0u);
}

TEST_F(ExportTest, LongChineseNamesAreCutBetweenCharacters) {
    qvexcel::StringTable table(1, 1);
    table.Put(0, 0, "x");
    // 27 characters of three bytes: 81 bytes, one more than a file name keeps.
    std::string name;
    for (int i = 0; i < 27; ++i) name += "台";
    ASSERT_TRUE(DDETA("t", name.c_str(), table, 1, 1)) << qvexcel::LastError();
    const std::string file = std::filesystem::path(qvexcel::LastExportPath()).filename().string();
    // A plain cut at 80 bytes would keep two bytes of the 27th character. The whole character has
    // to go, which leaves 26 * 3 = 78 bytes before the dash.
    EXPECT_EQ(file.rfind(name.substr(0, 78) + "-", 0), 0u) << file;   // 26 whole characters
    std::string checked;
    EXPECT_TRUE(win32::ToUtf8(file, CP_UTF8, checked)) << "not UTF-8: " << file;
}

TEST_F(ExportTest, TextsThatLookLikeCodesStayTexts) {
    qvexcel::StringTable table(1, 4);
    // As numbers these would change: "0050" would lose its zeros and "1e5" would turn into 100000.
    const char* row[] = {"0050", "1e5", "12.", "x<&>"};
    for (int c = 0; c < 4; ++c) table.Put(0, c, row[c]);
    std::string path;
    ASSERT_TRUE(qvexcel::WriteTableWorkbook("codes", "", table, &path));
    const std::string sheet = Unzip(path, "xl/worksheets/sheet1.xml");
    auto cells = ReadCells(path);
    for (int c = 0; c < 4; ++c) {
        const std::string ref = std::string(1, static_cast<char>('A' + c)) + "1";
        EXPECT_EQ(cells[ref], row[c]) << ref;
        // ReadCells returns plain text for both kinds of cell, so the raw sheet is searched for
        // the string type. The search expects t="s" right after the reference.
        EXPECT_NE(sheet.find("r=\"" + ref + "\" t=\"s\""), std::string::npos) << ref;
    }
}

// Counts the filled cells of a one-letter column. The digit test keeps "AA1" out of column A. The
// result equals the last row number only when the column has no gaps.
int CountRows(const std::map<std::string, std::string>& cells, char column) {
    int n = 0;
    for (const auto& [ref, text] : cells)
        if (ref[0] == column && ref.size() > 1 && std::isdigit(static_cast<unsigned char>(ref[1]))) ++n;
    return n;
}

TEST_F(ExportTest, MainFrameExportsWriteTheirSheets) {
    Run(3570 * 1000);   // 10:59:30
    ASSERT_TRUE(DDEQuote("T", "I", home.str().c_str())) << qvexcel::LastError();
    // LastExportPath names the newest export, so a workbook is read before the next export is
    // started.
    auto quote = ReadCells(qvexcel::LastExportPath());
    EXPECT_EQ(quote["A1"], "T Quote");
    EXPECT_GT(CountRows(quote, 'A'), 100);   // title, header and every stock
    bool found = false;
    for (const auto& [ref, text] : quote) {
        // The code column holds "2330" without the market suffix. The row is searched for, not
        // assumed, and ref.substr(1) turns "A57" into "57" to reach the name in column B.
        if (ref[0] != 'A' || text != "2330") continue;
        found = true;
        EXPECT_EQ(quote["B" + ref.substr(1)], ExportFieldText("2330.TW", 2));
    }
    EXPECT_TRUE(found);

    ASSERT_TRUE(DDEMacroIndustry("T", "I")) << qvexcel::LastError();
    auto industry = ReadCells(qvexcel::LastExportPath());
    EXPECT_EQ(industry["B2"], "代碼");
    // The title stands in column A, so column B starts with the header: 1 + 3 + 16 = 20 cells.
    EXPECT_EQ(CountRows(industry, 'B'), 1 + 3 + 16);   // header, the market indexes, the sector indexes

    ASSERT_TRUE(DDEKLine("T", "I")) << qvexcel::LastError();
    auto days = ReadCells(qvexcel::LastExportPath());
    // Column A is filled from row 1 down, so its cell count is also the number of the last row,
    // where the newest bar stands.
    const int dayRows = CountRows(days, 'A');
    ASSERT_GT(dayRows, 200);
    // The newest daily bar is the last closed day: its close is today's reference.
    const std::string last = std::to_string(dayRows);
    EXPECT_DOUBLE_EQ(std::stod(days["E" + last]), std::stod(ExportFieldText("TSE.TW", 6)));
    EXPECT_LT(std::stoi(days["A" + last]), feedtest::kDate);

    ASSERT_TRUE(DDEHist("T", "I")) << qvexcel::LastError();
    auto minutes = ReadCells(qvexcel::LastExportPath());
    EXPECT_EQ(minutes["A3"], "09:00");
    // The title and the header make 2 rows; the minutes 09:00 to 09:59 and 10:00 to 10:59 make 60
    // + 60 = 120.
    EXPECT_EQ(CountRows(minutes, 'A'), 2 + 120);   // 09:00 to 10:59
    const double high = std::stod(minutes["C3"]), low = std::stod(minutes["D3"]);
    // The value in column E of the first minute must lie between that bar's low and high.
    EXPECT_LE(low, std::stod(minutes["E3"]));
    EXPECT_GE(high, std::stod(minutes["E3"]));
}

TEST_F(ExportTest, BadRequestsFailClearly) {
    qvexcel::StringTable empty;
    EXPECT_FALSE(DDETA("t", "n", empty, 3, 3));
    // The error text has to point at the cause: the empty table here, and below the field id that
    // is not a number.
    EXPECT_NE(qvexcel::LastError().find("nothing"), std::string::npos);
    EXPECT_FALSE(ddeQuoteSeltitle(nullptr, "t", "i", "2330.TW", "48,abc", 1));
    EXPECT_NE(qvexcel::LastError().find("abc"), std::string::npos);
    EXPECT_FALSE(ddeQuoteSeltitle(nullptr, "t", "i", "2330.TW", "", 1));
    // A refused request must leave no file behind. The folder may also not exist at all, and
    // is_empty is asked only when it does, because it throws on a missing path.
    EXPECT_FALSE(std::filesystem::exists(qvexcel::ExportFolder()) &&
                 !std::filesystem::is_empty(qvexcel::ExportFolder()));
}

} // namespace
