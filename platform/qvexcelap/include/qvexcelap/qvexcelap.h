#pragma once
// Spreadsheet exports: each writes an .xlsx workbook into <home>/Export and
// opens it with the desktop's spreadsheet program (ShellExecute). Values come
// from the quote layer; every call is made on the thread that owns it.
// A spreadsheet does not stay linked to the live feed: the workbook holds the
// values at the time of the export.
#include "win32/types.h"

#include <string>
#include <vector>

class CWnd;

namespace qvexcel {

// A two-dimensional table of texts (rows of cells), what a chart hands over
// for export. Cells that read as numbers are written as numbers.
class StringTable {
public:
    StringTable() = default;
    StringTable(int rows, int cols) { Create(rows, cols); }
    void Create(int rows, int cols);
    void Clear() { cells_.clear(); rows_ = cols_ = 0; }
    int Rows() const { return rows_; }
    int Cols() const { return cols_; }
    // Out-of-range positions are ignored (Put) or read as empty (Get).
    void Put(int row, int col, const std::string& text);
    const std::string& Get(int row, int col) const;
private:
    int rows_ = 0, cols_ = 0;
    std::vector<std::string> cells_;
};

// The folder the exports are written to (<home>/Export), created on demand.
std::string ExportFolder();
// The path of the last workbook written by this process (empty before one).
std::string LastExportPath();
// The reason of the last failure.
std::string LastError();
// Whether exports open the written file (on by default; tests turn it off).
void SetOpenAfterExport(bool open);

// Writes `table` as one sheet: a title row, then the table's rows. Exposed
// for the calls below and for tests; the path is chosen from `name`.
bool WriteTableWorkbook(const std::string& name, const std::string& title, const StringTable& table,
                        std::string* path);

} // namespace qvexcel

// Readies the spreadsheet server: the export folder is made; `tradeLogin`
// is remembered. FALSE when the export folder cannot be made.
BOOL InitExcelServer(int tradeLogin, int reserved);
void FiniExcelServer();

// Exports of the main frame: a quote sheet of the Taiwan listed and OTC
// stocks (DDEQuote; the data folder is not used), daily bars of the weighted
// index (DDEKLine), its one-minute bars of the trade date (DDEHist) and the
// sector indexes' quotes (DDEMacroIndustry). TRUE when the workbook was
// written; FALSE (LastError says why) without a quote service.
BOOL DDEQuote(const char* title, const char* item, const char* userDataFolder);
BOOL DDEKLine(const char* title, const char* item);
BOOL DDEHist(const char* title, const char* item);
BOOL DDEMacroIndustry(const char* title, const char* item);
// A chart's bars: `name` names the sheet and the file, `rows` x `cols` cells
// of `table` are written (at most what the table holds).
BOOL DDETA(const char* title, const char* name, const qvexcel::StringTable& table, int rows, int cols);
// A quote sheet of comma-joined symbol ids and field numbers (each list may
// end with a comma; field 1 is the code and 2 the name).
BOOL ddeQuoteSeltitle(CWnd* owner, const char* title, const char* item, const char* symbols,
                      const char* fields, int flag);
