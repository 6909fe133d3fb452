#pragma once
// The news bar: a strip of the newest headlines docked at the bottom of the
// main frame. It lists at most the 10 newest headlines that pass its provider
// and category choices, newest first, a few rows high; the user scrolls
// through them and opens one, which the main frame's message window shows
// with links to its related symbols. The bar keeps itself current from the
// quote notifications the stock manager relays.
//
// CNewsBarWnd (the bar, owned settings and headline list) holds
// CNewsBarTitleWnd (id 8000), which holds the headline grid CNewsBarGrid
// (id 9075), a flat scroll bar (9074) and a first-headline button (9073).
// The grid reaches the list and the settings through its parents.
#include "common/controls/gridbasewnd.h"
#include "info/headlinetip.h"
#include "info/newsbarmodedata.h"
#include "common/stock/newscage.h"

#include <string>
#include <vector>

class CNewsTitleList;
class CNewsFilterList;
class CNewsBarWnd;
class CNewsBarTitleWnd;
class CFlatScrollbar;
class CQVIconButton;
class CQVToolTip;
class CToolTipCtrl;
class CColorSet;

inline constexpr int kNewsBarMaxHeadlines = 10;

// Whether the rows in view differ between two lists: either list missing,
// `visible` not below either count, or the headline at `top` or at
// top + visible - 1 titled differently.
BOOL NewsBarViewChanged(const CNewsTitleList* before, const CNewsTitleList* after, int top, int visible);

class CNewsBarGrid : public CGridBaseWnd {
public:
    enum : UINT { kHoverTimer = 9083 };
    CNewsBarGrid() = default;
    ~CNewsBarGrid() override;

    CNewsBarWnd* GetBar() const;
    int Count() const;
    int GetSelected() const { return m_selected; }
    int GetTop() const { return m_top; }
    int GetHover() const { return m_hover; }
    // Navigation commands of NewsNavigate; only the remembered selected
    // record follows, nothing is opened.
    void Navigate(int command, int pos = 0);
    void KeepPosition();
    void FitSelection(int height);
    // S = T = 0, no hover, records cleared, hit areas emptied.
    void ResetView();
    void UpdateRowHeight();
    void SetColumnWidthsFor(int width);
    void ShowInMessageWindow(int index);
    CString BuildSymbolLinks(int index) const;
    int RowFromPoint(CPoint point);
    int HitTestHeadline(CPoint point) const;
    CString TipText(int index) const;
    void EmptyHitAreas();
    void Repaint();
    // The row colour entry of row r: 58 when T + r is even, else the
    // background 20 (entry 59 of the scheme is the grey of hovered texts, on
    // which the row texts cannot be read).
    int RowColourEntry(int row) const { return (m_top + row) % 2 == 0 ? 58 : 20; }
    BOOL IsBare() { return IsInBareFullScreen(); }

    // The tool under a point: the headline there (below N) with its whole
    // row as the tool's rectangle and its index as the tool's id; -1 for none.
    INT_PTR OnToolHitTest(CPoint point, TOOLINFO* pTI) const override;
    // The id of the tip's present tool (-1 when none).
    INT_PTR GetTipTool() const { return m_rowTip.Tool(); }

    void DrawBackground(CDC* pDC, const RECT* area) override;
    int GetTextHeight() override;
    int GetRowHeight() override;
    void DrawRowCells(int row, const RECT* rowRect, CDC* pDC) override;

protected:
    int OnCreate(LPCREATESTRUCT cs);
    void OnTimer(UINT_PTR id);
    void OnSize(UINT type, int cx, int cy);
    void OnMouseMove(UINT flags, CPoint point);
    BOOL OnSetCursor(CWnd* wnd, UINT hit, UINT message);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnShowWindow(BOOL show, UINT status);
    // The tip's text for the tool id of the notification (ANSI or wide).
    BOOL OnToolTipText(UINT id, NMHDR* hdr, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    CFont* RowFont() const;
    // Makes the headline under the point the tip's only tool.
    void UpdateTipTool(CPoint point);
    COLORREF Colour(int entry, COLORREF fallback) const;
    void SetTop(int top);
    void RememberSelected();
    void RememberTop();
    void UpdateHover(CPoint point);
    void PopTip();

    int m_selected = 0;
    int m_top = 0;
    int m_hover = -1;
    NewsHeadlineRecord m_selectedRecord{};
    NewsHeadlineRecord m_topRecord{};
    std::vector<CRect> m_markerAreas, m_timeAreas, m_titleAreas;
    CToolTipCtrl* m_tip = nullptr;
    CHeadlineRowTip m_rowTip;
};

class CNewsBarTitleWnd : public CWnd {
    DECLARE_DYNCREATE(CNewsBarTitleWnd)
public:
    enum : UINT { kId = 8000, kFirstId = 9073, kScrollId = 9074, kGridId = 9075 };
    CNewsBarTitleWnd() = default;
    ~CNewsBarTitleWnd() override;

    // After the headline list changed; `toFirst` when the newest headline
    // should come into view while the user has not scrolled.
    virtual void Refresh(BOOL toFirst);

    CNewsBarWnd* GetBar() const;
    CNewsBarGrid* GetGrid() const { return m_grid; }
    CFlatScrollbar* GetScrollBar() const { return m_scroll; }
    // Columns (marker, time, title), layout and scroll bar.
    void SetUpColumns();
    void Layout();
    // Row height, layout, column widths, selection kept in view, hit areas,
    // scroll bar, repaint.
    void Remeasure();
    void UpdateScrollBar();
    void GoToFirst();
    void Print(CDC* dc, double scale);
    void ApplyColors();
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

protected:
    int OnCreate(LPCREATESTRUCT cs);
    void OnDestroy();
    void OnSize(UINT type, int cx, int cy);
    void OnPaint();
    void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    void OnFirst();
    DECLARE_MESSAGE_MAP()

private:
    CNewsBarGrid* m_grid = nullptr;
    CFlatScrollbar* m_scroll = nullptr;
    CQVIconButton* m_first = nullptr;
    CQVToolTip* m_firstTip = nullptr;
};

class CNewsBarWnd : public CWnd {
    DECLARE_DYNCREATE(CNewsBarWnd)
public:
    enum : UINT { kId = 9230, kMenu = 9421, kReloadMessage = 0x605, kColorsMessage = 0x604, kStyleMessage = 0x60B };
    enum : UINT { kCmdShowBar = 6253, kCmdSettings = 6254, kCmdRefresh = 6203 };
    CNewsBarWnd() = default;
    ~CNewsBarWnd() override;

    // A new headline list by the settings' filter, replacing the old one;
    // columns, layout and scroll bar of the title window.
    virtual void Reload();
    // The space character is the bar's own (TRUE for its WM_CHAR).
    virtual BOOL IsSwallowedKey(const MSG* msg);
    virtual void PrintEx(CDC* dc, double scale, int reserved1, int reserved2);
    // Paints the bar into a device context; nothing without one.
    virtual void Print(CDC* dc, double scale);
    virtual void OnColorsChanged();

    // Rows times the grid's row height (the settings' Rows for rows <= 0).
    int GetBarHeight(int rows);
    CNewsBarModeData* GetModeData() { return &m_settings; }
    void SetModeData(const CNewsBarModeData& settings) { m_settings.CopyFrom(settings); }
    // After the providers or categories changed: a new list and a reset view.
    void ApplyFilterChange();
    void ApplyFontChange();

    CNewsTitleList* GetList() const { return m_list; }
    CNewsBarTitleWnd* GetTitleWnd() { return &m_title; }
    CColorSet* GetScheme();
    CFont* TextFont();

protected:
    int OnCreate(LPCREATESTRUCT cs);
    void OnDestroy();
    void OnSize(UINT type, int cx, int cy);
    void OnSetFocus(CWnd* old);
    void OnContextMenu(CWnd* wnd, CPoint point);
    void OnFontCommand(UINT id);
    void OnShowBar();
    void OnUpdateShowBar(CCmdUI* cmd);
    void OnSettings();
    void OnUpdateSettings(CCmdUI* cmd);
    // The bar's own refresh (its menu): the news reload of message 0x605,
    // which the frame's refresh command sends only into the active view.
    void OnRefresh();
    void OnUpdateRefresh(CCmdUI* cmd);
    LRESULT OnQuoteNotify(WPARAM wParam, LPARAM lParam);
    LRESULT OnNewsReload(WPARAM wParam, LPARAM lParam);
    LRESULT OnColors(WPARAM wParam, LPARAM lParam);
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    DECLARE_MESSAGE_MAP()

private:
    // The filter of the settings, filled from the news service; FALSE
    // without one.
    BOOL FillFilter(CNewsFilterList& filter, CStringArray& categories) const;
    CNewsTitleList* BuildList() const;
    void PostToMainFrame(UINT command);

    CNewsBarTitleWnd m_title;
    CNewsTitleList* m_list = nullptr;
    CNewsBarModeData m_settings;
};
