#pragma once
// The rows behind a tick pane's news window: the news service's headlines (a
// CNewsTitleList snapshot) and one symbol's news of the quote service (a
// CStockNewsList) joined in one list of rows of a single shape. A window
// rebuilds the list whenever its news changes (headlines first, then the
// symbol's news), reads rows by index, finds a row again after a rebuild and
// puts newly arrived headlines in front. A headline row (kind 0) is opened by
// its own index, a symbol-news row (kind 1) by its index less that of the
// first symbol-news row (FindFirstOfKind(0)).
//
// Row texts are zero-terminated single-byte texts in fields of fixed width; a
// longer source text is cut to the field's width less one. The headline mark,
// headline text, third key and the four headline numbers are the headline
// record's own and carried unchanged; a symbol-news row has them empty or 0.
#include "win32/afxcoll.h"
#include "win32/types.h"

#include <cstdint>

class CNewsTitleList;
class CStockNewsList;
struct QVNewsHeadline;
struct QVStockNews;

struct TickNewsRow {
    char symbol[20];       // symbol-news rows only
    char key1[5];          // the provider's code
    char key2[9];          // the date, "YYYYMMDD"
    char key3[7];          // the time, "HHMMSS"
    char title[121];
    uint8_t mark;          // headline rows: the record's byte at offset 21
    char text[33];         // headline rows: the record's text at offset 22
    int16_t serial;
    uint16_t number1;      // headline rows: the related-code count
    uintptr_t number2;     // headline rows: the record's value there (pointer width on this machine)
    uint16_t number3;      // headline rows: the second array's count
    uintptr_t number4;     // headline rows: the record's value there (pointer width on this machine)
    int16_t kind;          // 0 headline, 1 symbol news
};

class CTickNewsList {
public:
    enum : int16_t { kHeadline = 0, kStockNews = 1 };

    CTickNewsList() = default;
    CTickNewsList(const CTickNewsList&) = delete;
    CTickNewsList& operator=(const CTickNewsList&) = delete;
    virtual ~CTickNewsList();

    // Appends one row per headline of the snapshot, in its order (kind 0).
    // FALSE without a snapshot, or when memory runs out (the rows made
    // before stay).
    BOOL AddHeadlines(const CNewsTitleList* titles);
    // Appends one row per item of the symbol's news, in its order (kind 1).
    BOOL AddStockNews(const CStockNewsList* news);
    // Puts rows for the snapshot's first `count` headlines in front of the
    // rows there, in the snapshot's order. FALSE without a snapshot or when
    // it holds fewer than `count`; a count of 0 or less inserts nothing.
    BOOL InsertHeadlines(const CNewsTitleList* titles, int count);

    int GetCount() const { return static_cast<int>(m_rows.GetSize()); }
    // Copies row `index` out; FALSE (the output untouched) for a bad index,
    // an empty slot or no output.
    BOOL GetAt(int index, TickNewsRow* out) const;
    // The first row whose three keys and title equal those of `row`, -1
    // when none (an empty slot ends the search).
    int Find(const TickNewsRow* row) const;
    // The first symbol-news row with flag 0, the first headline row
    // otherwise; -1 when there is none.
    int FindFirstOfKind(int flag) const;
    // Frees every row and empties the list.
    void RemoveAll();
    // Asks the quote service to update its news, then empties the list.
    void Refresh();

    // The row of one source record: a headline (kind 0) or one item of a
    // symbol's news (kind 1).
    static void RowFromHeadline(const QVNewsHeadline& record, TickNewsRow* row);
    static void RowFromStockNews(const QVStockNews& record, TickNewsRow* row);

private:
    CPtrArray m_rows;
};
