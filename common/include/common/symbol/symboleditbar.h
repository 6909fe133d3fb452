#pragma once
// The symbol edit bar: a small tool bar holding one searching symbol box
// (control 5030). While the user types, the drop-down lists the recent
// symbols whose code, exchange and name hold what was typed, and a search on
// the thread pool (CSymbolSearchRequest) appends matching symbols of the
// quote service. The box never turns the text into a symbol: executing it
// (Enter, a chosen entry, or losing the focus) sends the control's execute
// notice to the bar's owner, which reads GetSymbolText and resolves it.
#include "kit/xtpcommandbarsbar.h"
#include "kit/xtpcommandbarscontrols.h"
#include "common/symbol/symbolcombo.h"
#include "common/symbol/symbolsearch.h"

#include <list>
#include <memory>

#define WM_SHOW_SYMBOL_BAR 1639   // timer 1 of the bar to its owner: fill and show me

inline constexpr int kSymbolEditControlId = 5030;

class CQVSymbolEditComboBox;
class CQVSymbolEditComboBoxEdit;
class CXTPCommandBars;

class CQVSymbolEditToolBar : public CXTPToolBar {
    DECLARE_DYNCREATE(CQVSymbolEditToolBar)
public:
    static constexpr DWORD kStyle = 0x50010010;   // WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBRS_TOOLTIPS
    static constexpr UINT_PTR kShowTimer = 1;
    static constexpr UINT kShowDelayMs = 2000;

    CQVSymbolEditToolBar();
    ~CQVSymbolEditToolBar() override;

    // Replaces the bar's controls by the symbol box of the width and makes
    // its edit window at once.
    virtual void CreateSymbolCombo(int width);
    void SetSymbolText(const CString& text);
    CString GetSymbolText() const;
    // The box's edit window or its drop-down list.
    BOOL IsOwnWindow(CWnd* pWnd) const;
    CFont* SetBarFont(CFont* pFont);
    void SetBackColor(COLORREF colour);
    void SetTextColor(COLORREF colour);
    COLORREF GetBackColor() const { return m_crBack; }
    int GetComboHeight();
    int GetTextWidth(const CString& text);
    void SetComboWidth(int width);
    // Lays the bar out over a chart's caption: the box as wide as the caption,
    // or as the symbol's text beside its drop-down button when that is wider,
    // the bar on one row from the caption's top left corner.
    void PlaceOverCaption(const CRect& caption, const CString& symbol);
    // With delay: timer 1 (2 s, once until HideBar with its flag) asks the
    // owner to show the bar; without: shown now, with the focus in the box.
    void ShowDelayed(BOOL bDelay, BOOL bFocus);
    void HideBar(BOOL bStopTimer);
    BOOL IsDelayArmed() const { return m_bDelayArmed; }
    void SetExecuteOnKillFocus(BOOL bExecute);
    void SetExchangeOrder(const CString& text);
    void SetAllowedExchanges(const CString& text);
    void SetUseHistory(BOOL bUse);
    CQVSymbolEditComboBox* GetCombo() const { return m_pCombo; }

    // Tab and Shift+Tab are used up, and Escape outside the box's edit
    // window; Enter goes on to an input method that is composing.
    BOOL ProcessSpecialKey(XTPSpecialKey key) override;
    // No tool tip over control 9400.
    INT_PTR OnToolHitTest(CPoint point, TOOLINFO* pTI) const override;
    // One pixel on every side.
    virtual CRect GetToolBarBorder() const { return CRect(1, 1, 1, 1); }
    // Lays the controls out for the available width (horizontal, committed)
    // and gives the union of the border and every control's rectangle.
    virtual void CalcControlsRect(const CRect& available, CRect& out);

protected:
    // A bar that stands in a pane or a dialog has no frame's command bars:
    // it gets command bars of its own, whose pop-up tracking runs its box's
    // drop-down (keys, clicks, the drag of its bottom edge).
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnDestroy();
    void OnPaint();
    void OnTimer(UINT_PTR nIDEvent);
    LRESULT OnSizeParent(WPARAM, LPARAM) { return 0; }
    // The box's edit window and the bar sit on white, the text in light
    // blue, until the bar is given colours of its own.
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    CBrush m_backBrush;
    std::unique_ptr<CXTPCommandBars> m_pOwnBars;
    CQVSymbolEditComboBox* m_pCombo = nullptr;
    BOOL m_bDelayArmed = FALSE;
    COLORREF m_crBack = RGB(255, 255, 255);
    COLORREF m_crEditText = RGB(68, 162, 255);
    DECLARE_MESSAGE_MAP()
};

class CQVSymbolEditComboBox : public CXTPControlComboBox {
    DECLARE_DYNCREATE(CQVSymbolEditComboBox)
public:
    static constexpr int kMaxResults = 50;
    static constexpr int kSearchLimit = 51;

    CQVSymbolEditComboBox();
    // An input-method composition is open in the edit window.
    BOOL IsComposing() const;
    // Refills the list with the recent symbols that hold the text; the
    // number added.
    int FillFromHistory(const CString& text);
    // The recent symbols, "-" and up to 50 results, then ">" when more came.
    void FillWithResults(const CString& text, const CStringArray& ids);
    CQVSymbolEditComboBoxEdit* GetSymbolEdit() const;
    const CString& GetHighlightText() const { return m_strHighlight; }
    COLORREF GetTextColor() const { return m_crText; }
    void SetTextColor(COLORREF colour) { m_crText = colour; }
    BOOL GetUseHistory() const { return m_bUseHistory; }
    void SetUseHistory(BOOL bUse) { m_bUseHistory = bUse; }
    // The allowed-exchanges test of the box's edit window.
    BOOL IsExchangeAllowed(const CString& exchange) const;
    // Runs the control (the execute notice to the bar's owner).
    void Execute() { OnExecute(); }
    // Once at a time: the loss of focus while the owner resolves the text
    // (a search dialog, the bar hidden) does not run it a second time.
    void OnExecute() override;

    BOOL OnHookKeyDown(UINT nChar, LPARAM lParam) override;
    void OnClick(BOOL bKeyboard = FALSE, CPoint pt = CPoint(0, 0)) override;
    // Typing opens the drop-down (while RemRecentSymbol is on); the search
    // fills it.
    void OnEditChanged() override;
    void DrawEditText(CDC* pDC, CRect rcText) override;
    void Copy(CXTPControl* pControl, BOOL bRecursive = FALSE) override;
    CXTPControlComboBoxEditCtrl* CreateEditControl() override;
    CXTPControlComboBoxList* CreateComboBoxList() override;
    void CreateEditNow() { EnsureEdit(); }

protected:
    COLORREF m_crText;
    BOOL m_bUseHistory = TRUE;
    BOOL m_bExecuting = FALSE;
    CString m_strHighlight;
    CString m_strSaved;   // the text when the edit window took the focus
    friend class CQVSymbolEditComboBoxEdit;
};

class CQVSymbolEditComboBoxEdit : public CXTPControlComboBoxEditCtrl {
public:
    static constexpr UINT_PTR kSearchTimer = 1001;
    static constexpr UINT kSearchMs = 500;

    CQVSymbolEditComboBoxEdit() = default;
    ~CQVSymbolEditComboBoxEdit() override;
    // Refills the list from the history and asks the pool for the symbols of
    // the text, unless its exchange is not allowed.
    void StartSearch(CQVSymbolEditComboBox* pCombo, const CString& text);
    const CString& GetLastSearched() const { return m_strLastSearched; }
    int GetPendingCount() const { return static_cast<int>(m_pending.size()); }

    BOOL m_bComposing = FALSE;
    BOOL m_bExecuteOnKillFocus = TRUE;
    BOOL m_bSkipNextExecute = FALSE;
    CString m_strExchOrder;
    CString m_strAllowed;

protected:
    void OnSetFocus(CWnd* pOldWnd);
    void OnKillFocus(CWnd* pNewWnd);
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    void OnTimer(UINT_PTR nIDEvent);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnDestroy();
    LRESULT OnSearchResult(WPARAM wParam, LPARAM lParam);
    LRESULT OnStartComposition(WPARAM, LPARAM);
    LRESULT OnEndComposition(WPARAM, LPARAM);
    CQVSymbolEditComboBox* Combo() const { return static_cast<CQVSymbolEditComboBox*>(m_pControl); }
    // Shared with the pool's job, so that a request outlives its run when the
    // window goes first.
    std::list<std::shared_ptr<CSymbolSearchRequest>> m_pending;
    CString m_strLastSearched;
    DECLARE_MESSAGE_MAP()
};

class CQVSymbolEditComboBoxList : public CSymbolComboBoxList {
    DECLARE_DYNCREATE(CQVSymbolEditComboBoxList)
public:
    CQVSymbolEditComboBoxList() = default;
    // The drop-down of the searching box of the main frame, but: Enter on
    // "-" is left to the edit window, ">" asks the main frame of the list
    // for the full search without running the control. Its first height,
    // the bottom edge that drags the height ("SymbolWindowHeight") and the
    // minimum of five rows are those of CSymbolComboBoxList.
    BOOL OnHookKeyDown(UINT nChar, LPARAM lParam) override;
    void OnTrackLButtonDown(CPoint point) override;
    // The entry under the hot item, or -1.
    int GetSelection() const { return m_nHot; }
    void SetSelection(int item) { SetHotItem(item); }
protected:
    // Enter or a click on an entry: ">" asks the owner for the full search,
    // "-" does nothing, another entry becomes the text; the control runs.
    BOOL TakeEntry(int item, bool byKey);
    CQVSymbolEditComboBox* EditCombo() const { return dynamic_cast<CQVSymbolEditComboBox*>(m_pCombo); }
    void DrawEntry(CDC* pDC, int item, const CRect& row, BOOL selected) override;
    DECLARE_MESSAGE_MAP()
};
