// Spreadsheet exports: workbooks written with libxlsxwriter, saved beside
// their final name and renamed into place, then opened with the desktop's
// spreadsheet program.
#include "qvexcelap/qvexcelap.h"

#include "quote/vdapi.h"
#include "qvstock/source.h"
#include "qvstock/stockkey.h"
#include "win32/encoding.h"
#include "win32/files.h"
#include "win32/process.h"

#include <xlsxwriter.h>

#include <dlfcn.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <cstring>
#include <map>
#include <set>
#include <sstream>

namespace qvexcel {
namespace {

// Turns quote data and chart tables into .xlsx workbooks. Each export first gathers its cells as
// texts in a StringTable; WriteTableWorkbook then decides per cell between number and text and
// writes the file, and Finish records the path and opens it. Failures go through Fail, which
// stores the reason that LastError returns. Paths, errors and the open flag live in one
// process-wide State without a lock, so calls must stay on one thread.
struct State {
    std::string lastPath;
    std::string lastError;
    bool open = true;
    bool ready = false;
    int tradeLogin = 0;
};
State& S() {
    static State s;
    return s;
}

// Returns false so that callers can write "return Fail(...)"; in the BOOL functions that converts
// to FALSE.
bool Fail(const std::string& why) {
    S().lastError = why;
    std::fprintf(stderr, "spreadsheet export: %s\n", why.c_str());
    return false;
}

bool Simplified() { return win32::GetACP() == 936; }

// A plain decimal number without leading zeros (codes such as "0050" stay texts).
bool LooksNumeric(const std::string& s, double* value) {
    size_t i = 0;
    if (i < s.size() && s[i] == '-') ++i;
    const size_t digits = i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
    const size_t intLen = i - digits;
    // More than one integer digit with a leading zero is a code, not a number: "0050" has intLen 4
    // and starts with '0', so it is refused, while "0.5" has intLen 1 and passes. Above 15 digits
    // a double could no longer hold every integer exactly, so such texts stay texts.
    if (intLen == 0 || (intLen > 1 && s[digits] == '0') || intLen > 15) return false;
    if (i < s.size() && s[i] == '.') {
        ++i;
        const size_t frac = i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
        // A point needs digits after it, so "12." stays a text.
        if (i == frac) return false;
    }
    // Anything left over, such as the '%' of "1.5%" or the ':' of "09:01", makes the cell a text.
    if (i != s.size()) return false;
    *value = std::strtod(s.c_str(), nullptr);
    return true;
}

// Makes a name usable both as a file name and as a sheet name: path separators, wildcards,
// brackets and control characters become '_'. Leading dots and blanks are dropped afterwards, so
// "../x" first becomes ".._x" and then "_x", which can neither leave the export folder nor be a
// hidden file. A name with nothing left becomes "Export".
std::string SafeName(std::string_view name) {
    std::string out;
    for (unsigned char c : name) {
        if (c < 0x20 || std::string_view("\\/:*?\"<>|[]").find(static_cast<char>(c)) != std::string_view::npos)
            out.push_back('_');
        else
            out.push_back(static_cast<char>(c));
    }
    while (!out.empty() && (out.front() == '.' || out.front() == ' ')) out.erase(0, 1);
    // The cut follows a UTF-8 boundary because a split character would make the name invalid text.
    out.resize(win32::Utf8Boundary(out, 80));
    return out.empty() ? std::string("Export") : out;
}

// Sheet names: at most 31 characters (cut on a UTF-8 boundary).
std::string SheetName(const std::string& safe) {
    std::string s = safe;
    int chars = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        // Bytes of the form 10xxxxxx continue a character and are not counted. The cut falls on
        // the first byte of the 32nd character, so 40 ASCII letters are cut to 31 bytes and a
        // Chinese name keeps whole characters.
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80 && ++chars > 31) {
            s.resize(i);
            break;
        }
    }
    return s;
}

// Local time to the second, as in "20240105-093000"; names made this way sort by time. Two exports
// within one second get the same stamp, which WriteTableWorkbook resolves with a counter.
std::string Stamp() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

// Null for a field without a title here; QuoteSheet then heads the column with "#" and the number.
const char* FieldTitle(int fid) {
    static const std::map<int, std::pair<const char*, const char*>> names = {
        {1, {"代碼", "代码"}},   {2, {"名稱", "名称"}},   {6, {"參考價", "参考价"}},
        {7, {"開盤", "开盘"}},   {8, {"最高", "最高"}},   {9, {"最低", "最低"}},
        {47, {"時間", "时间"}},  {48, {"成交", "成交"}},  {49, {"買進", "买进"}},
        {50, {"賣出", "卖出"}},  {51, {"單量", "单量"}},  {52, {"總量", "总量"}},
        {78, {"漲跌", "涨跌"}},  {79, {"幅度", "幅度"}},  {104, {"更新時間", "更新时间"}},
    };
    auto it = names.find(fid);
    if (it == names.end()) return nullptr;
    return Simplified() ? it->second.second : it->second.first;
}

// Blanks around a part are trimmed and empty parts dropped, so "2330.TW, 2317.TW," gives two
// entries and a null text gives none. Order and duplicates are kept.
std::vector<std::string> SplitList(const char* text) {
    std::vector<std::string> out;
    std::stringstream ss(text ? text : "");
    std::string part;
    while (std::getline(ss, part, ',')) {
        while (!part.empty() && part.front() == ' ') part.erase(0, 1);
        while (!part.empty() && part.back() == ' ') part.pop_back();
        if (!part.empty()) out.push_back(part);
    }
    return out;
}

// Called only after the workbook is in place. It clears the previous error, so LastError is empty
// after a successful export.
bool Finish(const std::string& path) {
    S().lastPath = path;
    S().lastError.clear();
    if (S().open) {
        const auto r = reinterpret_cast<intptr_t>(ShellExecute(nullptr, "open", path.c_str(), nullptr, nullptr, 1));
        // ShellExecute reports success with a value above 32. A failure to open is only logged:
        // the workbook exists, so the export still counts as done.
        if (r <= 32) std::fprintf(stderr, "spreadsheet export: no program opened %s\n", path.c_str());
    }
    return true;
}

} // namespace

void StringTable::Create(int rows, int cols) {
    // If either size is zero or negative, both become 0, so Rows() and Cols() never describe a
    // table without cells.
    rows_ = rows > 0 && cols > 0 ? rows : 0;
    cols_ = rows_ ? cols : 0;
    cells_.assign(static_cast<size_t>(rows_) * static_cast<size_t>(cols_), std::string());
}

void StringTable::Put(int row, int col, const std::string& text) {
    if (row < 0 || col < 0 || row >= rows_ || col >= cols_) return;
    // Cells lie row by row: in a table of 6 columns, row 2 and column 1 are at index 2 * 6 + 1 =
    // 13. The product is taken in size_t so that it does not overflow int.
    cells_[static_cast<size_t>(row) * static_cast<size_t>(cols_) + static_cast<size_t>(col)] = text;
}

// The reference points into the table, or to a shared empty string when out of range; Create and
// Clear invalidate references into the table.
const std::string& StringTable::Get(int row, int col) const {
    static const std::string empty;
    if (row < 0 || col < 0 || row >= rows_ || col >= cols_) return empty;
    return cells_[static_cast<size_t>(row) * static_cast<size_t>(cols_) + static_cast<size_t>(col)];
}

std::string ExportFolder() {
    std::string dir = win32::HomeFolder() + "/Export";
    std::error_code ec;
    // The error is not reported here. Callers that need the folder test it with is_directory
    // afterwards, which also covers a plain file of that name.
    std::filesystem::create_directories(dir, ec);
    return dir;
}

std::string LastExportPath() { return S().lastPath; }
std::string LastError() { return S().lastError; }
void SetOpenAfterExport(bool open) { S().open = open; }

namespace {

// libxlsxwriter, loaded when the first workbook is written: the library and
// the OpenSSL crypto library it brings would otherwise be mapped and
// relocated before the program's first window shows.
struct XlsxApi {
    // Taking the pointer types from the library's header keeps each call's signature in step with
    // the declarations this file is compiled against.
    decltype(&::workbook_new_opt) new_opt;
    decltype(&::workbook_add_worksheet) add_worksheet;
    decltype(&::workbook_add_format) add_format;
    decltype(&::format_set_bold) set_bold;
    decltype(&::worksheet_write_string) write_string;
    decltype(&::worksheet_write_number) write_number;
    decltype(&::workbook_close) close;
    decltype(&::lxw_strerror) strerror;
};

// Fn is deduced from the member passed in, so the untyped address from dlsym gets that member's
// exact function type.
template <class Fn>
bool ResolveXlsx(void* lib, const char* name, Fn& fn) {
    fn = reinterpret_cast<Fn>(::dlsym(lib, name));
    return fn != nullptr;
}

// Null when the library or one of its functions cannot be loaded.
const XlsxApi* LoadXlsx() {
    static XlsxApi api{};
    // Runs once per process, and its result is kept: after a failed load, later exports fail at
    // once without trying again. The && chain stops at the first missing function, so the table is
    // handed out only when every pointer is set.
    static const bool loaded = [] {
        void* lib = ::dlopen("libxlsxwriter.so.4", RTLD_NOW | RTLD_LOCAL);
        // The library stays loaded for the life of the process.
        return lib && ResolveXlsx(lib, "workbook_new_opt", api.new_opt) &&
               ResolveXlsx(lib, "workbook_add_worksheet", api.add_worksheet) &&
               ResolveXlsx(lib, "workbook_add_format", api.add_format) &&
               ResolveXlsx(lib, "format_set_bold", api.set_bold) &&
               ResolveXlsx(lib, "worksheet_write_string", api.write_string) &&
               ResolveXlsx(lib, "worksheet_write_number", api.write_number) &&
               ResolveXlsx(lib, "workbook_close", api.close) && ResolveXlsx(lib, "lxw_strerror", api.strerror);
    }();
    return loaded ? &api : nullptr;
}

} // namespace

// Writes under a temporary name, closes, then renames, so the final name never shows a
// half-written workbook. The path is given to the caller only on success; recording it in State
// and opening the file are left to Finish.
bool WriteTableWorkbook(const std::string& name, const std::string& title, const StringTable& table,
                        std::string* pathOut) {
    const XlsxApi* xlsx = LoadXlsx();
    if (!xlsx) return Fail("the spreadsheet library (libxlsxwriter) cannot be loaded");
    const std::string safe = SafeName(name);
    const std::string dir = ExportFolder();
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) return Fail("cannot make the export folder " + dir);
    std::string path = dir + "/" + safe + "-" + Stamp() + ".xlsx";
    // A name already taken, for instance by an export in the same second, gets " (2)", then "
    // (3)", until one is free.
    for (int n = 2; std::filesystem::exists(path, ec); ++n)
        path = dir + "/" + safe + "-" + Stamp() + " (" + std::to_string(n) + ").xlsx";
    // In the same folder as the final file, so the rename stays within one file system and needs
    // no copying.
    const std::string temp = path + ".part";

    // The library's scratch files go beside the workbook, not to the system's /tmp.
    std::string scratch = dir;
    lxw_workbook_options options{};
    // The option takes a writable char pointer, which is why the folder is copied into a non-const
    // string.
    options.tmpdir = scratch.data();
    lxw_workbook* wb = xlsx->new_opt(temp.c_str(), &options);
    if (!wb) return Fail("cannot create " + temp);
    lxw_worksheet* ws = xlsx->add_worksheet(wb, SheetName(safe).c_str());
    // The library refuses some names that SafeName lets through, such as one beginning with an
    // apostrophe. A null name makes it choose a default sheet name, so the export goes on.
    if (!ws) ws = xlsx->add_worksheet(wb, nullptr);
    lxw_format* bold = xlsx->add_format(wb);
    xlsx->set_bold(bold);
    int row = 0;
    // The title takes row 0 and moves the table down by one; with an empty title the table starts
    // at row 0.
    if (!title.empty()) xlsx->write_string(ws, static_cast<lxw_row_t>(row++), 0, title.c_str(), bold);
    for (int r = 0; r < table.Rows(); ++r, ++row) {
        for (int c = 0; c < table.Cols(); ++c) {
            const std::string& cell = table.Get(r, c);
            // An empty cell is left out of the sheet, but its neighbours keep their columns
            // because c still advances.
            if (cell.empty()) continue;
            double v = 0;
            if (LooksNumeric(cell, &v))
                xlsx->write_number(ws, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(c), v, nullptr);
            else
                xlsx->write_string(ws, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(c), cell.c_str(), nullptr);
        }
    }
    // Closing is what writes the file, so most output errors first appear here. It also frees the
    // workbook with its sheets and formats, even on failure; wb, ws and bold must not be used
    // after it.
    const lxw_error err = xlsx->close(wb);
    if (err != LXW_NO_ERROR) {
        // Removes what was written of the temporary file, so failed exports do not pile up in the
        // folder.
        std::filesystem::remove(temp, ec);
        return Fail(std::string("cannot write the workbook: ") + xlsx->strerror(err));
    }
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        return Fail("cannot move the workbook into place: " + path);
    }
    if (pathOut) *pathOut = path;
    return true;
}

} // namespace qvexcel

using qvexcel::StringTable;

BOOL InitExcelServer(int tradeLogin, int) {
    std::error_code ec;
    // ExportFolder has just tried to create the folder, so this tests the outcome. State is
    // changed only when the folder exists.
    if (!std::filesystem::is_directory(qvexcel::ExportFolder(), ec)) return FALSE;
    qvexcel::S().tradeLogin = tradeLogin;
    qvexcel::S().ready = true;
    return TRUE;
}

void FiniExcelServer() { qvexcel::S().ready = false; }

BOOL DDETA(const char* title, const char* name, const StringTable& table, int rows, int cols) {
    if (rows <= 0 || cols <= 0 || table.Rows() == 0) return qvexcel::Fail("nothing to export");
    // The caller's counts are upper limits. Asking for 100 x 8 cells of a 60 x 6 table exports 60
    // x 6.
    rows = std::min(rows, table.Rows());
    cols = std::min(cols, table.Cols());
    StringTable part(rows, cols);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) part.Put(r, c, table.Get(r, c));
    std::string path;
    // The name falls back to the title when null or empty. The same text then serves as file name,
    // sheet name and title row; if both are missing, the file is called "Export" and has no title
    // row.
    const std::string sheet = name && *name ? name : (title ? title : "");
    if (!qvexcel::WriteTableWorkbook(sheet, sheet, part, &path)) return FALSE;
    return qvexcel::Finish(path);
}

namespace qvexcel {
namespace {

// One row per symbol id, one column per field, below a row of field titles.
bool QuoteSheet(const std::string& name, const std::vector<std::string>& ids, const std::vector<int>& fids,
                const std::vector<std::string>* firstColumn = nullptr) {
    if (fids.empty()) return Fail("no fields to export");
    // With a first column, every field moves one place to the right. Two symbols, three fields and
    // names give a table of 3 rows by 4 columns, whose top left cell stays empty.
    const int extra = firstColumn ? 1 : 0;
    StringTable table(static_cast<int>(ids.size()) + 1, static_cast<int>(fids.size()) + extra);
    for (size_t c = 0; c < fids.size(); ++c) {
        const char* t = FieldTitle(fids[c]);
        table.Put(0, static_cast<int>(c) + extra, t ? std::string(t) : "#" + std::to_string(fids[c]));
    }
    for (size_t r = 0; r < ids.size(); ++r) {
        // Matched to ids by index, so both lists must be built in the same order.
        if (firstColumn && r < firstColumn->size()) table.Put(static_cast<int>(r) + 1, 0, (*firstColumn)[r]);
        CStockKey key;
        const bool known = key.Setup(ids[r].c_str()) != FALSE;
        for (size_t c = 0; c < fids.size(); ++c) {
            // A symbol that Setup does not accept still gets its row: dashes in every field except
            // field 1, which shows the id as it was given.
            std::string text = "--";
            if (known) {
                CString s;
                key.GetFieldString(fids[c], s);
                text = s.GetString();
            } else if (fids[c] == 1) {
                text = ids[r];
            }
            table.Put(static_cast<int>(r) + 1, static_cast<int>(c) + extra, text);
        }
    }
    std::string path;
    if (!WriteTableWorkbook(name, name, table, &path)) return false;
    return Finish(path);
}

// Puts the caller's title before the export's own word, as in "Daily Quote", or uses that word
// alone when the title is null or empty.
std::string Name(const char* title, const char* fallback) {
    return title && *title ? std::string(title) + " " + fallback : std::string(fallback);
}

// Prices are integers scaled by a power of ten: 58550 with 2 decimals gives "585.50". A missing
// price becomes "--", which LooksNumeric refuses, so it is written as a text and not as a false
// zero.
std::string Price(int32_t v, int decimals) {
    if (v == QV_MISSING) return "--";
    char buf[32];
    double d = v;
    for (int i = 0; i < decimals; ++i) d /= 10.0;
    std::snprintf(buf, sizeof buf, "%.*f", decimals, d);
    return buf;
}

// The weighted index, whose bars the K-line and history exports hold.
constexpr const char* kMarketIndex = "TSE.TW";

std::vector<std::string> Related(const char* id, int kind) {
    std::vector<std::string> out;
    void* records = nullptr;
    int count = 0;
    // A failed lookup gives an empty list, the same as a market without members.
    if (!VDGetSymbolRelation(id, kind, &records, &count)) return out;
    const auto* infos = static_cast<const SymbolInfo*>(records);
    // The ids are copied before the records are freed. strnlen stops at the end of the array, so
    // an id that fills it without a terminator is still read correctly.
    for (int i = 0; i < count; ++i) out.emplace_back(infos[i].id, strnlen(infos[i].id, sizeof infos[i].id));
    VDFree(records);
    return out;
}

} // namespace
} // namespace qvexcel

BOOL ddeQuoteSeltitle(CWnd*, const char* title, const char* item, const char* symbols, const char* fields, int) {
    (void)item;
    std::vector<int> fids;
    for (const std::string& f : qvexcel::SplitList(fields)) {
        char* end = nullptr;
        const long v = std::strtol(f.c_str(), &end, 10);
        // A non-zero *end means characters after the number, as in "48x". One bad entry refuses
        // the whole export; a number too large for long is clamped by strtol and then fails the
        // range test.
        if (*end || v < 1 || v > 1023) return qvexcel::Fail("not a field number: " + f);
        fids.push_back(static_cast<int>(v));
    }
    // An empty symbol list still produces a workbook with only the title and heading rows, whereas
    // an empty field list is refused in QuoteSheet.
    return qvexcel::QuoteSheet(title && *title ? title : "Quote", qvexcel::SplitList(symbols), fids);
}

// The listed and OTC stocks (members of the two market indexes).
BOOL DDEQuote(const char* title, const char* item, const char* userDataFolder) {
    (void)item;
    (void)userDataFolder;
    if (!qv::GetQuoteSource()) return qvexcel::Fail("the quote service is not running");
    std::vector<std::string> ids = qvexcel::Related("TSE.TW", 4);
    // OTC stocks follow the listed ones, each group in the order the relation gives.
    for (std::string& id : qvexcel::Related("OTC.TW", 4)) ids.push_back(std::move(id));
    if (ids.empty()) return qvexcel::Fail("no stocks to export");
    return qvexcel::QuoteSheet(qvexcel::Name(title, "Quote"), ids, {1, 2, 6, 7, 8, 9, 48, 78, 79, 49, 50, 52});
}

// The sector indexes, each after its industry's name.
BOOL DDEMacroIndustry(const char* title, const char* item) {
    (void)item;
    qv::IQuoteSource* source = qv::GetQuoteSource();
    if (!source) return qvexcel::Fail("the quote service is not running");
    std::vector<CStringArray> rows;
    if (!source->InfoTable(26, rows)) return qvexcel::Fail("no sector classification");
    std::vector<std::string> ids, names;
    std::set<std::string> seen;
    for (const CStringArray& r : rows) {
        // group name, group id, sub-groups flag, sub-group name, sub-group id,
        // sector index id, sector display name
        if (r.GetSize() < 7) continue;
        const std::string id = r[5].GetString();
        // A sector index can appear in several rows of the table. Only its first appearance is
        // exported, so the display name of that row is the one shown.
        if (id.empty() || !seen.insert(id).second) continue;
        ids.push_back(id);
        // Added together with the id and never alone: QuoteSheet pairs the two lists by index.
        names.emplace_back(r[6].GetString());
    }
    if (ids.empty()) return qvexcel::Fail("no sector indexes");
    return qvexcel::QuoteSheet(qvexcel::Name(title, "Industry"), ids, {1, 2, 48, 78, 79, 52}, &names);
}

namespace {

BOOL BarsSheet(const std::string& name, bool minutes) {
    qv::IQuoteSource* source = qv::GetQuoteSource();
    if (!source) return qvexcel::Fail("the quote service is not running");
    std::shared_ptr<qv::SymbolData> data = source->Acquire(qvexcel::kMarketIndex);
    if (!data) return qvexcel::Fail("no market index");
    // Gives the symbol back on every way out, including the early returns below. It is declared
    // after data and so destroyed before it, which keeps the raw pointer valid during Release.
    struct Releaser {
        qv::IQuoteSource* s;
        qv::SymbolData* d;
        ~Releaser() { s->Release(d); }
    } releaser{source, data.get()};
    const int dec = data->Static().decimals;
    const bool trad = win32::GetACP() != 936;
    std::vector<std::vector<std::string>> rows;
    // The heading is row 0 of the table. Every row must have six cells, since the copy loop below
    // reads rows[r][0] to rows[r][5] unchecked.
    rows.push_back({minutes ? (trad ? "時間" : "时间") : (trad ? "日期" : "日期"), trad ? "開盤" : "开盘", "最高", "最低",
                    trad ? "收盤" : "收盘", trad ? "成交量" : "成交量"});
    if (minutes) {
        std::vector<QVMinTick> bars;
        source->DayMinutes(*data, source->TradingDate(*data), bars);
        for (const QVMinTick& b : bars) {
            char t[16];
            // Seconds since midnight to hours and minutes: 32460 / 3600 = 9 and 32460 / 60 % 60 =
            // 541 % 60 = 1, so "09:01". The colon keeps the cell a text.
            std::snprintf(t, sizeof t, "%02d:%02d", b.secs / 3600, b.secs / 60 % 60);
            rows.push_back({t, qvexcel::Price(b.open, dec), qvexcel::Price(b.high, dec), qvexcel::Price(b.low, dec),
                            qvexcel::Price(b.close, dec), std::to_string(b.volume)});
        }
    } else {
        std::vector<QVHistData> bars;
        source->HistBars(*data, FREQ_DAY, -1, -1, 250, 0, bars);
        for (const QVHistData& b : bars) {
            char v[32];
            // The volume is a floating-point value; this prints it without fraction or exponent,
            // so it is still recognised as a number.
            std::snprintf(v, sizeof v, "%.0f", b.volume);
            rows.push_back({std::to_string(b.tradeDate), qvexcel::Price(b.open, dec), qvexcel::Price(b.high, dec),
                            qvexcel::Price(b.low, dec), qvexcel::Price(b.close, dec), v});
        }
    }
    // One row means only the heading, so no workbook is made.
    if (rows.size() < 2) return qvexcel::Fail("no bars to export");
    StringTable table(static_cast<int>(rows.size()), 6);
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < 6; ++c) table.Put(static_cast<int>(r), static_cast<int>(c), rows[r][c]);
    std::string path;
    const std::string title = name + " " + qvexcel::kMarketIndex;
    if (!qvexcel::WriteTableWorkbook(name, title, table, &path)) return FALSE;
    return qvexcel::Finish(path);
}

} // namespace

// Daily bars of the weighted index (about a year).
BOOL DDEKLine(const char* title, const char* item) {
    (void)item;
    return BarsSheet(qvexcel::Name(title, "KLine"), false);
}

// One-minute bars of the weighted index's trade date.
BOOL DDEHist(const char* title, const char* item) {
    (void)item;
    return BarsSheet(qvexcel::Name(title, "Hist"), true);
}
