#pragma once
// The option contract comparison window: the middle window of the option
// pane's detail strip. Ten values of the chosen call contract and of the
// chosen put contract beside a column of labels: delta, gamma, theta, vega,
// intrinsic value, rho and theoretical value from the quote library's option
// calculator (against the contract's underlying and its volatility, field
// 219), the last price less the theoretical value, and the inner and time
// values of the quote (fields 114 and 151).
//
// The window keeps its own subscription pool with at most the two contracts
// (and their underlyings), recomputes a side when a quote notification
// concerns its contract and repaints. It shows both sides (mode 1: call
// values, labels, put values), the call side (mode 2: labels, call values) or
// the put side (mode 3: labels, put values).
//
// The option pane names the contracts with messages 0x65c (call) and 0x65d
// (put), wParam a pointer to the id text (a CString, null for none) and
// lParam the message number; 0x605 reloads the contracts' quotes, 0x604
// repaints in the new colours.
#include "common/paint/texttablepainter.h"
#include "qvstock/stockkey.h"
#include "win32/afxwin.h"

#include <vector>

class CColorSet;

// The comparison grid: the label column keeps at least three wide characters
// while the value columns share the rest of the width equally.
class COptContractTable : public CTextTablePainter {
public:
    // The painter's equal-width layout.
    void LayoutEqualColumns(const CRect& rect) override { CTextTablePainter::LayoutEqualColumns(rect); }
    // 2 or 3 columns: the label column (0 of 2, 1 of 3) at its measured
    // width, shrunk when the rectangle is too narrow but not below three
    // "國"; the value columns share what is left. Other counts lay nothing out.
    void LayoutColumns(const CRect& rect) override;
    // The last layout's column rectangles (one row high).
    const std::vector<CRect>& GetColumnRects() const { return m_columnRects; }
    // For layouts computed outside a paint.
    void SetMeasures(const std::vector<int>& widths, int wideCharWidth, int rowHeight) {
        m_measured = widths;
        m_wideCharWidth = wideCharWidth;
        m_rowHeight = rowHeight;
    }
};

class COptCallPutContractWnd : public CWnd {
    DECLARE_DYNAMIC(COptCallPutContractWnd)
public:
    static constexpr UINT kMsgSetCallContract = 0x65c;
    static constexpr UINT kMsgSetPutContract = 0x65d;
    static constexpr int kRows = 10;

    COptCallPutContractWnd();
    ~COptCallPutContractWnd() override;

    // The subscription pool under the program-wide pool name.
    virtual void InitPool();
    virtual void Reserved(int, int, int) {}
    // Draws the window's content into `dc` (the option pane's print and
    // snapshot); nothing without a DC.
    virtual void Draw(CDC* dc);
    virtual void DrawContent(CDC* dc);

    // 1 both sides, 2 the call side, 3 the put side.
    void SetMode(int mode) { m_nMode = mode; }
    int GetMode() const { return m_nMode; }
    // Copies of the label font and of the value font (the label font when
    // no value font is given); FALSE without a label font or when the fonts
    // could not be replaced.
    BOOL SetFonts(CFont* label, CFont* value);

    CStockKey* GetCallKey() const { return m_pCallKey; }
    CStockKey* GetPutKey() const { return m_pPutKey; }
    // The text of a row (0..9) of one side as shown; the label of a row.
    CString GetValueText(BOOL callSide, int row) const;
    CString GetLabelText(int row) const;
    // The texts of the grid of the current mode in row order, and its size.
    std::vector<CString> GetGridTexts(int* rows, int* columns) const;
    COptContractTable& GetTable() { return m_table; }

    LRESULT OnSetCallContract(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetPutContract(WPARAM wParam, LPARAM lParam);
    LRESULT OnQuoteNotify(WPARAM kind, LPARAM data);
    LRESULT OnColorSchemeChanged(WPARAM, LPARAM);
    LRESULT OnRefresh(WPARAM, LPARAM);

    // The calculator's text of field `fid` for a side: "%.4f" for 138,
    // "%.2f" for the others, "--" without a value.
    CString FormatOptionValue(int fid, BOOL callSide);
    void UpdateCallValues();
    void UpdatePutValues();

protected:
    int OnCreate(LPCREATESTRUCT lpcs);
    void OnDestroy();
    void OnSize(UINT type, int cx, int cy);
    void OnPaint();
    BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    DECLARE_MESSAGE_MAP()

private:
    LRESULT SetContract(const CString* id, BOOL callSide);
    void UpdateValues(BOOL callSide);
    void DropContract(BOOL callSide);
    CStockKey* Underlying(CStockKey* contract);
    void Repaint();

    CStringArray m_arrBoth;   // 30: call values, labels, put values (column by column)
    CStringArray m_arrCall;   // 20: labels, call values
    CStringArray m_arrPut;    // 20: labels, put values
    std::vector<COLORREF> m_colours;
    std::vector<CFont*> m_cellFonts;
    CFont m_fontA;            // labels
    CFont m_fontB;            // values
    CStockkeyPoolMgr m_pool;
    COptContractTable m_table;
    CStockKey* m_pCallKey = nullptr;
    CStockKey* m_pPutKey = nullptr;
    CString m_strCallSpot, m_strPutSpot;
    int m_nMode = 1;
    BOOL m_bRegistered = FALSE;
};
