#pragma once
// The option series of one product, as the T-quote pane shows them.
//
// Every contract of the product comes with a description in its extended
// attribute group 3: "V1" year, "V2" month text, "V3" strike text, "V4" C or
// P, "V5" and "V6" the week code of a weekly series (both present) - the
// standard monthly series has none and is coded "W6". The series model
// groups the contracts by month (one group per month and week code, rows are
// strikes) and by strike (one group per strike, rows are months), lines the
// calls and puts of a group up row by row (placeholders without a symbol
// where one side lacks a strike) and picks the row nearest the money.
#include "win32/afxcoll.h"
#include "win32/cstring.h"

#include <memory>
#include <vector>

// The parsed description of one contract (text fields cut to their width).
struct COptContractKey {
    int nYear = 0;
    char szMonth[3] = {};
    char szStrike[9] = {};
    char szWeek[5] = {};
    int bCall = 0;
};

// One contract; a placeholder has no symbol and list index -1.
struct COptContract {
    static constexpr int kValueSlots = 46;
    int nIndex = -1;                 // position in the product's list, then the row in its group
    char szSymbolID[19] = {};
    CString strSpotID;
    COptContractKey key;
    double adValues[kValueSlots] = {};
    int abChanged[kValueSlots] = {};
    int abChanged2[kValueSlots] = {};

    bool IsPlaceholder() const { return szSymbolID[0] == 0; }
    // The strike as a number; -2147483648.0 without one.
    double Strike() const;
};

// A month group (one expiry month and week code; rows are strikes).
struct COptionMonth {
    bool bSorted = false;
    char szMonth[10] = {};           // "2024/05"
    int nTopRow = 0;
    char szWeek[5] = {};
    std::vector<COptContract*> arrCalls, arrPuts;

    // "2024/05W2"; the month label alone for the monthly series.
    CString Label() const;
    bool IsStandard() const;
};

// A strike group (one strike; rows are months).
struct COptionStrikeGroup {
    bool bSorted = false;
    char szStrike[9] = {};
    int nTopRow = 0;
    std::vector<COptContract*> arrCalls, arrPuts;
};

// The rows on show: copies of the chosen group's lists.
struct COptionRowSet {
    CString strLabel;
    int nTopRow = -1;
    std::vector<COptContract*> arrCalls, arrPuts;
    int GetRowCount() const { return static_cast<int>(std::min(arrCalls.size(), arrPuts.size())); }
};

class COptionSeries {
public:
    COptionSeries() = default;
    COptionSeries(const COptionSeries&) = delete;
    COptionSeries& operator=(const COptionSeries&) = delete;

    // ---- descriptions ----
    // FALSE (no contract) when "V1" to "V4" are not all present.
    static BOOL ParseContract(const CString& text, COptContractKey& key);
    // Strike texts compared at the larger of their decimal counts:
    // negative, 0 or positive.
    static int CompareStrike(const char* a, const char* b);

    // ---- building ----
    // Every id's description from the quote service (extended attribute
    // group 3); ids without one, or with an incomplete one, are left out.
    void BuildContracts(const CStringArray& ids);
    // One contract from its description; FALSE when the text does not parse.
    BOOL AddContract(int index, const CString& id, const CString& description);
    void FreeSeries();

    const std::vector<std::unique_ptr<COptionMonth>>& Months() const { return m_months; }
    const std::vector<std::unique_ptr<COptionStrikeGroup>>& Strikes() const { return m_strikes; }
    COptionMonth* MonthAt(int i) const;
    COptionStrikeGroup* StrikeAt(int i) const;

    // ---- choosing ----
    // The first monthly ("W6") series from `index` on when the month at
    // `index` is weekly; otherwise (or when none follows) `index`.
    int FindStandardMonth(int index) const;
    // The index of the month whose label equals `label` (any case), or -1.
    int FindMonth(const CString& label) const;
    // The index of the strike group whose text equals `strike`, or -1.
    int FindStrike(const CString& strike) const;

    // ---- ordering ----
    // Lines up the two lists: placeholders with the counterpart's key for
    // strikes (months) that only one side has.
    void MergeSides(std::vector<COptContract*>& calls, std::vector<COptContract*>& puts);
    // Sorts a month's lists by strike (after lining them up).
    void SortMonth(COptionMonth& month, bool ascending);
    // Sorts a strike group's lists by year and month (after lining them up).
    void SortStrikeGroup(COptionStrikeGroup& group);
    // Whether a sorted month's calls rise from row to row.
    static bool IsMonthAscending(const COptionMonth& month);
    // Each contract's list index becomes its row; placeholders stay -1.
    static void RenumberRows(std::vector<COptContract*>& calls, std::vector<COptContract*>& puts);

    // ---- rows ----
    // The row of `rows` whose strike is nearest `reference` (distance cut
    // to a whole number; the lower row wins a tie); -1 without one.
    static int GetATMRow(const COptionRowSet& rows, double reference);
    // The top row that puts `atm` in the middle of a page.
    static int CentredTop(int atm, int pageRows, int rowCount);
    // The next top row of page rotation: one page on, then the last full
    // page, then back to 0. `top` unchanged when all rows fit.
    static int NextRotationTop(int top, int pageRows, int rowCount);

private:
    COptionMonth* MonthFor(const COptContract& c);
    COptionStrikeGroup* StrikeFor(const COptContract& c);
    COptContract* NewContract();

    std::vector<std::unique_ptr<COptContract>> m_contracts;   // every contract and placeholder
    std::vector<std::unique_ptr<COptionMonth>> m_months;
    std::vector<std::unique_ptr<COptionStrikeGroup>> m_strikes;
};

// ---- the sort cycle of a column header ----
// A click on (side, column): another column or side, or no sort, starts at
// 2 (descending); 2 becomes 1 (ascending), 1 becomes 0 (natural order).
int NextSortState(int state, int sortColumn, int sortSide, int column, int side);

// ---- arbitrage values (quote texts; "--" means no value) ----
inline constexpr double kNoOptionValue = -2147483648.0;
// 1000: strike + call ask - put bid; 1002: strike + call bid - put ask.
// `atmFlagged`: no value while the at-the-money contract is flagged.
double SyntheticFuturesPrice(const CString& callPrice, const CString& putPrice, double strike, bool atmFlagged);
// 1001: futures bid - synthetic(1000); 1003: synthetic(1002) - futures ask.
double ConversionValue(double synthetic, const CString& futuresBid);
double ReversalValue(double synthetic, const CString& futuresAsk);
