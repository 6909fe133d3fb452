#pragma once
// The foreign-exchange cross-rate table: a view of its own in an MDI child
// (module 6, "module://6?<list>"), CFXTableViewWnd, whose one child
// CFXTableWnd shows a square table of the rates between a base currency and
// the currencies of a numbered item list of the menu configuration (each
// item a symbol id and its direction text "t" or "f"). Cells whose rate
// changed flash in colour entry 346 for one to two and a half seconds.
//
// Lines and columns: index 0 the header, 1 the base currency, k >= 2 the
// symbol k - 2; scrolled, the first data line shows currency m_nFirstRow and
// the first data column currency m_nFirstCol.
#include "pages/view/childviewwnd.h"
#include "panes/quotelist/fxtablemodel.h"
#include "common/paint/fontmgr.h"
#include "dizi/flatscrollbar.h"
#include "win32/ctrl.h"

#include <memory>
#include <vector>

class CStockKey;

class CFXTableWnd : public CWnd {
    DECLARE_DYNAMIC(CFXTableWnd)
public:
    enum : UINT {
        IDC_VSCROLL = 9575,
        IDC_HSCROLL = 9576,
        IDC_CORNER = 9578,
        TIMER_FLASH = 9577,
        IDS_TITLE = 40561,
        IDS_BASE_CURRENCY = 40562,
        IDS_PAGE_OF = 47021,
    };
    static constexpr int kScrollBarSize = 16;
    static constexpr int kMargin = 8;

    CFXTableWnd();
    ~CFXTableWnd() override;

    // The item list's number (the view's document parameter); -1 for none.
    void SetListNumber(int number) { m_nListNumber = number; }
    int GetListNumber() const { return m_nListNumber; }

    // Loads the list and the keys again (an empty table without the list).
    void LoadList();
    void RebuildModel();
    void ComputeColumnWidth();
    void Layout();
    void UpdateScrollRanges();
    // Paints the whole table on `dc` (background, title, border, grid,
    // headers, cells).
    void PaintTable(CDC* dc, const CRect& clip);
    // Ends the flash of cells changed more than a second ago.
    void EndFlashes();
    // The print of the view: the table scaled onto the page, with page header
    // and footer when the job has a page count.
    void PrintTable(CDC* dc, int orientation, CPrintInfo* info);

    // The screen rectangle of a cell by currency (row, column); empty when
    // not shown.
    CRect GetCellRect(int row, int column) const;
    CString GetHeaderText(int currency) const;
    int GetCurrencyCount() const { return m_nCurrencyCount; }
    int GetFirstRow() const { return m_nFirstRow; }
    int GetFirstCol() const { return m_nFirstCol; }
    int GetRowHeight();
    int GetColumnWidth() const { return m_nColWidth; }
    const CRect& GetTableRect() const { return m_rcTable; }
    CFXTableModel* GetModel() const { return m_pModel.get(); }
    CFontSet& GetFonts() { return m_fonts; }
    const std::vector<CStockKey*>& GetKeys() const { return m_keys; }
    const std::vector<CString>& GetDirections() const { return m_directions; }
    BOOL IsVScrollShown() const;
    BOOL IsHScrollShown() const;

    int OnCreate(LPCREATESTRUCT lpcs);
    void OnDestroy();
    void OnSize(UINT type, int cx, int cy);
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
    void OnTimer(UINT_PTR id);
    void OnDrawItem(int id, LPDRAWITEMSTRUCT item);
    LRESULT OnQuoteNotify(WPARAM wParam, LPARAM lParam);
    LRESULT OnColorChange(WPARAM wParam, LPARAM lParam);
    LRESULT OnReload(WPARAM wParam, LPARAM lParam);
    LRESULT OnRelayout(WPARAM wParam, LPARAM lParam);
    void OnFontLarger();
    void OnFontSmaller();
    void OnFontDefault();
    void OnUpdateFontLarger(CCmdUI* cmd);
    void OnUpdateFontSmaller(CCmdUI* cmd);
    void OnUpdateRefresh(CCmdUI* cmd);

protected:
    DECLARE_MESSAGE_MAP()

private:
    void DeleteKeys();
    // The item list's second texts again (a direction may change with the list).
    void ReadDirections();
    void AfterFontChange();
    // Shrinks a copy of the fitting fonts while a scroll bar would be needed;
    // the drawn fonts stay as they are.
    void FitFonts();
    BOOL NeedsVScroll(int rowHeight) const;
    BOOL NeedsHScroll() const;
    void Scroll(bool vertical, UINT code, UINT pos);
    void RepaintCurrency(int currency);
    void RepaintCell(int row, int column);
    COLORREF Color(int index);

    int m_nListNumber = -1;
    int m_nCurrencyCount = 0;
    int m_nFirstRow = 0;
    int m_nFirstCol = 0;
    int m_cxClient = 0;
    int m_cyClient = 0;
    CFontSet m_fonts;
    CFontSet m_fitFonts;
    int m_nColWidth = 80;
    CRect m_rcTable;
    std::vector<CStockKey*> m_keys;
    std::vector<CString> m_directions;
    std::vector<CString> m_names;
    CFlatScrollbar m_vScroll;
    CFlatScrollbar m_hScroll;
    CButton m_corner;
    std::unique_ptr<CFXTableModel> m_pModel;
    BOOL m_registered = FALSE;
    BOOL m_bVScroll = FALSE;
    BOOL m_bHScroll = FALSE;
};

class CFXTableViewWnd : public CChildViewWnd {
    DECLARE_DYNCREATE(CFXTableViewWnd)
public:
    enum : UINT { IDC_TABLE = 5000 };
    CFXTableViewWnd();
    ~CFXTableViewWnd() override;

    CFXTableWnd& GetTable() { return m_table; }
    void PrintContent(CDC* pDC, int nPrintMode, int nOrientation, CPrintInfo* pInfo) override;

    int OnCreate(LPCREATESTRUCT lpcs);
    void OnSize(UINT type, int cx, int cy);

protected:
    DECLARE_MESSAGE_MAP()

private:
    CFXTableWnd m_table;
};
