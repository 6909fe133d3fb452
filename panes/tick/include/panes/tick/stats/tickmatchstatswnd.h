#pragma once
// The match statistics child of a tick pane (kind 42): for an index (symbol
// type 2) a fixed table of the day's trade statistics. One column of quote
// fields (total volume, the accumulated ask and bid volumes, the regular and
// the other volume) and two columns of the statistics rows of tick kinds 33
// to 37 (field 97 shown in ten-thousands, field 98 as a count):
//
//   row 1  the whole market   quote field 52    kind 33 (kind 2 while 33 has none)
//   row 2  at the ask         quote field 348   kind 35
//   row 3  at the bid         quote field 347   kind 34
//   row 4  the two parts      fields 349 + 350  rows 5 + 6
//   row 5    first part       quote field 349   kind 36
//   row 6    second part      quote field 350   kind 37
//
// Other symbols show one line saying the table is for indexes. It keeps the
// bid/ask detail table's window, scroll bar and keys and draws its own table.
#include "panes/tick/bidask/tickbatablewnd.h"

#include <array>

class CTickMatchStatisticsWnd : public CTickBATableWnd {
    DECLARE_DYNCREATE(CTickMatchStatisticsWnd)
public:
    static constexpr int kKind = 42;
    static constexpr int kRows = 7;     // the header row and six rows of figures
    static constexpr int kColumns = 4;  // the labels and three columns of figures
    static constexpr UINT kStrHeader = 63550;   // 63550..63552 the three column headers
    static constexpr UINT kStrRowLabel = 63553; // 63553..63558 the labels of rows 1..6
    static constexpr UINT kStrIndexOnly = 63563;

    // ---- rules that need no window ----
    // A tick column's text of field 97 (scaled by 0.0001: "%.4f" below 1000,
    // "%.2f" to 99999, "%.0f" from 100000) or 98 (a count); "--" when missing.
    static CString TickValueText(int field, int value);
    // The places of the four columns of natural widths in a table from
    // `left` to `right`: all as wide as the widest when four of them fit,
    // else their own widths; the gap shares what is left (1 pixel when they
    // do not fit). A column starting at or beyond the right is empty, and
    // no column follows one that ends exactly at the right.
    static std::array<CRect, kColumns> PlaceColumns(const std::array<int, kColumns>& widths, int left, int right);

    CTickMatchStatisticsWnd();

    // The value text of a cell of rows 1..6 and columns 1..3; *value (when
    // given) receives the value (the missing marker when there is none).
    CString CellText(int row, int column, int* value = nullptr);

    void OnDraw(CDC* pDC) override;
    void DrawToDC(CDC* pDC, int scale) override;
    void OnSymbolChanged() override;
    void OnVDDataNotify(WPARAM kind, LPARAM data, BOOL forThisSymbol) override;
    BOOL IsAvailable() override { return TRUE; }

protected:
    // Takes the new rows of the statistics kinds; TRUE when any had some.
    BOOL TakeStatistics(BOOL always);
    // The newest row's field of a tick kind (the missing marker without rows).
    int LatestTickField(int kind, int field);
    void DrawTable(CDC* pDC, const CRect& area);
    void DrawIndexOnlyMessage(CDC* pDC, const CRect& area);
    int OnCreate(LPCREATESTRUCT lpcs);
    DECLARE_MESSAGE_MAP()
};
