// Spreadsheet exports: workbooks written with libxlsxwriter, saved beside
// their final name and renamed into place, then opened with the desktop's
// spreadsheet program.
#include "qvexcelap/qvexcelap.h"

#include "qvstock/stockkey.h"
#include "win32/encoding.h"
#include "win32/files.h"
#include "win32/process.h"

#include <xlsxwriter.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <map>
#include <sstream>

namespace qvexcel {
namespace {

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
    if (intLen == 0 || (intLen > 1 && s[digits] == '0') || intLen > 15) return false;
    if (i < s.size() && s[i] == '.') {
        ++i;
        const size_t frac = i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
        if (i == frac) return false;
    }
    if (i != s.size()) return false;
    *value = std::strtod(s.c_str(), nullptr);
    return true;
}

std::string SafeName(std::string_view name) {
    std::string out;
    for (unsigned char c : name) {
        if (c < 0x20 || std::string_view("\\/:*?\"<>|[]").find(static_cast<char>(c)) != std::string_view::npos)
            out.push_back('_');
        else
            out.push_back(static_cast<char>(c));
    }
    while (!out.empty() && (out.front() == '.' || out.front() == ' ')) out.erase(0, 1);
    if (out.size() > 80) out.resize(80);
    return out.empty() ? std::string("Export") : out;
}

// Sheet names: at most 31 characters (cut on a UTF-8 boundary).
std::string SheetName(const std::string& safe) {
    std::string s = safe;
    int chars = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80 && ++chars > 31) {
            s.resize(i);
            break;
        }
    }
    return s;
}

std::string Stamp() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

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

bool Finish(const std::string& path) {
    S().lastPath = path;
    S().lastError.clear();
    if (S().open) {
        const auto r = reinterpret_cast<intptr_t>(ShellExecute(nullptr, "open", path.c_str(), nullptr, nullptr, 1));
        if (r <= 32) std::fprintf(stderr, "spreadsheet export: no program opened %s\n", path.c_str());
    }
    return true;
}

} // namespace

void StringTable::Create(int rows, int cols) {
    rows_ = rows > 0 && cols > 0 ? rows : 0;
    cols_ = rows_ ? cols : 0;
    cells_.assign(static_cast<size_t>(rows_) * static_cast<size_t>(cols_), std::string());
}

void StringTable::Put(int row, int col, const std::string& text) {
    if (row < 0 || col < 0 || row >= rows_ || col >= cols_) return;
    cells_[static_cast<size_t>(row) * static_cast<size_t>(cols_) + static_cast<size_t>(col)] = text;
}

const std::string& StringTable::Get(int row, int col) const {
    static const std::string empty;
    if (row < 0 || col < 0 || row >= rows_ || col >= cols_) return empty;
    return cells_[static_cast<size_t>(row) * static_cast<size_t>(cols_) + static_cast<size_t>(col)];
}

std::string ExportFolder() {
    std::string dir = win32::HomeFolder() + "/Export";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return dir;
}

std::string LastExportPath() { return S().lastPath; }
std::string LastError() { return S().lastError; }
void SetOpenAfterExport(bool open) { S().open = open; }

bool WriteTableWorkbook(const std::string& name, const std::string& title, const StringTable& table,
                        std::string* pathOut) {
    const std::string safe = SafeName(name);
    const std::string dir = ExportFolder();
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) return Fail("cannot make the export folder " + dir);
    std::string path = dir + "/" + safe + "-" + Stamp() + ".xlsx";
    for (int n = 2; std::filesystem::exists(path, ec); ++n)
        path = dir + "/" + safe + "-" + Stamp() + " (" + std::to_string(n) + ").xlsx";
    const std::string temp = path + ".part";

    lxw_workbook* wb = workbook_new(temp.c_str());
    if (!wb) return Fail("cannot create " + temp);
    lxw_worksheet* ws = workbook_add_worksheet(wb, SheetName(safe).c_str());
    if (!ws) ws = workbook_add_worksheet(wb, nullptr);
    lxw_format* bold = workbook_add_format(wb);
    format_set_bold(bold);
    int row = 0;
    if (!title.empty()) worksheet_write_string(ws, static_cast<lxw_row_t>(row++), 0, title.c_str(), bold);
    for (int r = 0; r < table.Rows(); ++r, ++row) {
        for (int c = 0; c < table.Cols(); ++c) {
            const std::string& cell = table.Get(r, c);
            if (cell.empty()) continue;
            double v = 0;
            if (LooksNumeric(cell, &v))
                worksheet_write_number(ws, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(c), v, nullptr);
            else
                worksheet_write_string(ws, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(c), cell.c_str(), nullptr);
        }
    }
    const lxw_error err = workbook_close(wb);
    if (err != LXW_NO_ERROR) {
        std::filesystem::remove(temp, ec);
        return Fail(std::string("cannot write the workbook: ") + lxw_strerror(err));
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
    if (!std::filesystem::is_directory(qvexcel::ExportFolder(), ec)) return FALSE;
    qvexcel::S().tradeLogin = tradeLogin;
    qvexcel::S().ready = true;
    return TRUE;
}

void FiniExcelServer() { qvexcel::S().ready = false; }

BOOL DDETA(const char* title, const char* name, const StringTable& table, int rows, int cols) {
    if (rows <= 0 || cols <= 0 || table.Rows() == 0) return qvexcel::Fail("nothing to export");
    rows = std::min(rows, table.Rows());
    cols = std::min(cols, table.Cols());
    StringTable part(rows, cols);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) part.Put(r, c, table.Get(r, c));
    std::string path;
    const std::string sheet = name && *name ? name : (title ? title : "");
    if (!qvexcel::WriteTableWorkbook(sheet, sheet, part, &path)) return FALSE;
    return qvexcel::Finish(path);
}

BOOL ddeQuoteSeltitle(CWnd*, const char* title, const char* item, const char* symbols, const char* fields, int) {
    (void)item;
    std::vector<int> fids;
    for (const std::string& f : qvexcel::SplitList(fields)) {
        char* end = nullptr;
        const long v = std::strtol(f.c_str(), &end, 10);
        if (*end || v < 1 || v > 1023) return qvexcel::Fail("not a field number: " + f);
        fids.push_back(static_cast<int>(v));
    }
    if (fids.empty()) return qvexcel::Fail("no fields to export");
    const std::vector<std::string> ids = qvexcel::SplitList(symbols);
    StringTable table(static_cast<int>(ids.size()) + 1, static_cast<int>(fids.size()));
    for (size_t c = 0; c < fids.size(); ++c) {
        const char* t = qvexcel::FieldTitle(fids[c]);
        table.Put(0, static_cast<int>(c), t ? std::string(t) : "#" + std::to_string(fids[c]));
    }
    for (size_t r = 0; r < ids.size(); ++r) {
        CStockKey key;
        const bool known = key.Setup(ids[r].c_str()) != FALSE;
        for (size_t c = 0; c < fids.size(); ++c) {
            std::string text = "--";
            if (known) {
                CString s;
                key.GetFieldString(fids[c], s);
                text = s.GetString();
            } else if (fids[c] == 1) {
                text = ids[r];
            }
            table.Put(static_cast<int>(r) + 1, static_cast<int>(c), text);
        }
    }
    const std::string name = title && *title ? title : "Quote";
    std::string path;
    if (!qvexcel::WriteTableWorkbook(name, name, table, &path)) return FALSE;
    return qvexcel::Finish(path);
}

// The main frame's fixed exports need symbol sets that the quote layer does
// not list yet; they fail with a clear reason.
BOOL DDEQuote(const char*, const char*, const char*) { return qvexcel::Fail("quote sheet export is not available"); }
BOOL DDEKLine(const char*, const char*) { return qvexcel::Fail("K-line export is not available"); }
BOOL DDEHist(const char*, const char*) { return qvexcel::Fail("history export is not available"); }
BOOL DDEMacroIndustry(const char*, const char*) { return qvexcel::Fail("industry export is not available"); }
