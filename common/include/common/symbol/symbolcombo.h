#pragma once
// The symbol-entry controls of the command bars: a plain symbol edit box, a
// combo box whose drop-down lists the recent symbols that hold the typed code
// and exchange, and the searching combo box (CGLNSymbolComboBox) that also
// asks the quote service in the background and appends its matches. None of
// them turns the text into a symbol: choosing an entry or pressing Enter puts
// the text into the edit field and runs the control, so the bar's owner (the
// main frame) gets the control's execute notice and resolves the text.
//
// Keys answer as the kit's key hooks do: 1 used, 0 not used, 2 left to the
// focused window (so Insert, F7, F8 and F9 reach the owner's shortcuts).
#include "common/symbol/symbolsearch.h"
#include "kit/xtpcommandbarsbar.h"
#include "kit/xtpcommandbarscontrols.h"

#include <list>
#include <memory>

class CSymbolComboBox;
class CSymbolComboBoxList;
class CGLNSymbolComboBox;

// The entries of the searching box that are not symbols: the line between
// the recent symbols and the search results, and the "more" entry after the
// fiftieth result.
inline constexpr const char* kSymbolComboSeparator = "-";
inline constexpr const char* kSymbolComboMore = ">";

// Filling rules shared by the boxes (the recent symbols that hold a typed
// text); exposed for the boxes' owners and their tests.
namespace symbolcombo {
// The recent symbols (most recent first, empty ones skipped) whose match
// text holds the key of `text`; all of them for an empty text.
void MatchingRecent(const CString& text, CStringArray& out);
// The rows of the searching box: the matching recent symbols ordered by
// code, then "-" (only when both parts have rows), then the results that
// hold the key, at most 50, then ">" when a result follows the fiftieth.
void SearchRows(const CString& text, const CStringArray* results, CStringArray& out);
// The first height of a drop-down: the stored height when it lies in
// 0..65535, else the recent symbols' rows (within 10 and the box's rows)
// times the row height plus 4; never below the minimum.
int FirstDropHeight(int stored, int recentCount, int visibleItems, int itemHeight, int minimum);
} // namespace symbolcombo

// An edit field for a symbol: Escape, Insert, F7, F8 and F9 give the focus
// back to the main frame (the latter four reach its shortcuts).
class CSymbolEditBox : public CXTPControlEdit {
    DECLARE_DYNCREATE(CSymbolEditBox)
public:
    CSymbolEditBox() = default;
    BOOL OnHookKeyDown(UINT nChar, LPARAM lParam) override;
    CXTPControlEditCtrl* CreateEditControl() override;
    BOOL IsComposing() const;
};

// The edit window of a symbol box: knows whether an input-method
// composition is open.
class CSymbolEditCtrl : public CXTPControlEditCtrl {
public:
    BOOL m_bComposing = FALSE;

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnSetFocus(CWnd* pOldWnd);
    void OnKillFocus(CWnd* pNewWnd);
    LRESULT OnStartComposition(WPARAM, LPARAM);
    LRESULT OnEndComposition(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()
};

// The combo edit of the symbol combo boxes.
class CSymbolComboEdit : public CXTPControlComboBoxEditCtrl {
public:
    BOOL m_bComposing = FALSE;
    CSymbolComboBox* Combo() const;

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnSetFocus(CWnd* pOldWnd);
    void OnKillFocus(CWnd* pNewWnd);
    LRESULT OnStartComposition(WPARAM, LPARAM);
    LRESULT OnEndComposition(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()
};

// A combo box of recent symbols.
class CSymbolComboBox : public CXTPControlComboBox {
    DECLARE_DYNCREATE(CSymbolComboBox)
public:
    CSymbolComboBox();
    // Made for an owner window (the main frame): the drop-down is a
    // CSymbolComboBoxList of that owner.
    explicit CSymbolComboBox(CWnd* pOwner);

    // The list takes the recent symbols that hold the text (blanks trimmed).
    virtual void FillFromHistory(const CString& text);
    BOOL IsComposing() const;
    CWnd* GetOwnerWnd() const { return m_pOwner; }
    // The text the control had when it took the focus (Escape puts it back).
    const CString& GetSavedText() const { return m_strSaved; }

    BOOL OnHookKeyDown(UINT nChar, LPARAM lParam) override;
    void OnClick(BOOL bKeyboard = FALSE, CPoint pt = CPoint(0, 0)) override;
    void OnEditChanged() override;
    void Copy(CXTPControl* pControl, BOOL bRecursive = FALSE) override;
    CXTPControlComboBoxEditCtrl* CreateEditControl() override;
    CXTPControlComboBoxList* CreateComboBoxList() override;
    // Makes the edit window now (the bar shows it).
    void CreateEditNow() { EnsureEdit(); }
    // Typing opens the drop-down (while the system parameter
    // RemRecentSymbol is on, the edit has the focus and is not composing);
    // an open one shows the new rows from the top.
    void OpenWhileTyping(BOOL needRows);
    // Runs the control (the owner resolves the text), or gives the focus to
    // the owner with the text kept (Tab). Asked for while the drop-down's
    // loop runs, either takes place once the loop has ended, so that the
    // focus the loop gives back does not undo where it went.
    void ExecuteWhenClosed();
    void LeaveWhenClosed();

protected:
    // Refills the list for a click or Up and Down (the recent symbols here,
    // a search in the searching box).
    virtual void RefillForDropDown();
    // Ends the drop-down and gives the focus to the owner; with bRestore the
    // text from before the editing comes back.
    void LeaveToOwner(BOOL bRestore);
    virtual void FocusOwner();
    // Opens the drop-down and runs its loop; then what was asked for while
    // it ran.
    void DropDownNow();
    enum class AfterDrop { None, Execute, Leave };
    CWnd* m_pOwner = nullptr;
    CString m_strSaved;
    BOOL m_bInDropLoop = FALSE;
    AfterDrop m_afterDrop = AfterDrop::None;
    friend class CSymbolComboEdit;
};

// The drop-down of the symbol combo boxes: as high as the user left it
// ("SymbolWindowHeight") on its first opening, else as the recent symbols;
// names in blue beside the ids.
class CSymbolComboBoxList : public CXTPControlComboBoxList {
    DECLARE_DYNCREATE(CSymbolComboBoxList)
public:
    CSymbolComboBoxList() = default;
    explicit CSymbolComboBoxList(CWnd* pOwner) : m_pOwner(pOwner) {}
    CWnd* GetOwnerWnd() const { return m_pOwner; }
    int GetMinimumHeight();
    BOOL IsSizedOnce() const { return m_bSizedOnce; }
    void ResetSized() { m_bSizedOnce = FALSE; }

    CSize CalcDynamicLayout(int nLength, DWORD dwMode) override;
    void DrawCommandBar(CDC* pDC, CRect rcClipBox) override;
    BOOL OnHookKeyDown(UINT nChar, LPARAM lParam) override;
    void SetTrackingMode(int bMode, BOOL bSelectFirst = TRUE, BOOL bKeyboard = FALSE) override;
    // The bottom edge drags the list's height; its release stores it as
    // "SymbolWindowHeight" for the next first opening.
    void OnTrackLButtonDown(CPoint point) override;
    void OnTrackMouseMove(CPoint point) override;
    void OnTrackLButtonUp(CPoint point) override;
    BOOL IsTrackDragging() const override { return m_bResizing; }
    BOOL IsResizing() const { return m_bResizing; }
    // The grip strip along the bottom edge (client coordinates).
    CRect GetGripRect() const;
    // New rows: shown from the first, none marked.
    void ShowNewRows();
    // Ends a drag of the bottom edge, storing the height.
    void EndResize();

protected:
    // A press on the grip strip starts the drag; TRUE then.
    BOOL BeginResize(CPoint point);
    CSymbolComboBox* Combo() const { return dynamic_cast<CSymbolComboBox*>(m_pCombo); }
    // Draws one entry; the searching list adds its own entries.
    virtual void DrawEntry(CDC* pDC, int item, const CRect& row, BOOL selected);
    CWnd* m_pOwner = nullptr;
    BOOL m_bResizing = FALSE;
    int m_nGripOffset = 0;   // from the pointer to the bottom edge while dragging
    BOOL m_bSizedOnce = FALSE;
    int m_nHeight = 0;
    int m_nMinHeight = 0;
    DECLARE_MESSAGE_MAP()
};

// The edit window of the searching box: a search on the thread pool at most
// every 500 ms of changed text while focused (timer 1001).
class CGLNSymbolEdit : public CSymbolComboEdit {
public:
    static constexpr UINT_PTR kSearchTimer = 1001;
    static constexpr UINT kSearchMs = 500;
    static constexpr int kSearchLimit = 51;

    CGLNSymbolEdit() = default;
    ~CGLNSymbolEdit() override;
    // Records the text, fills the list from the history and queues a search.
    void StartSearch(const CString& text);
    const CString& GetLastSearched() const { return m_strLastSearched; }
    int GetPendingCount() const { return static_cast<int>(m_pending.size()); }
    CGLNSymbolComboBox* GlnCombo() const;

protected:
    void OnSetFocus(CWnd* pOldWnd);
    void OnKillFocus(CWnd* pNewWnd);
    void OnTimer(UINT_PTR nIDEvent);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnDestroy();
    LRESULT OnSearchResult(WPARAM wParam, LPARAM lParam);
    // Shared with the pool's job, so that a request outlives its run when
    // the window goes first.
    std::list<std::shared_ptr<CSymbolSearchRequest>> m_pending;
    CString m_strLastSearched;
    DECLARE_MESSAGE_MAP()
};

// The searching symbol box of the main frame's symbol group (control 5013).
class CGLNSymbolComboBox : public CSymbolComboBox {
    DECLARE_DYNCREATE(CGLNSymbolComboBox)
public:
    static constexpr int kMaxResults = 50;
    CGLNSymbolComboBox();
    explicit CGLNSymbolComboBox(CWnd* pOwner);

    // The matching recent symbols ordered by code; the text becomes the
    // list's highlight text.
    void FillFromHistory(const CString& text) override;
    // The same, then "-" and the matching results (at most 50, then ">").
    void FillWithResults(const CString& text, const CStringArray& ids);
    // The owning frame: the first main frame up the edit window's parents
    // (kind 1), else the main frame that holds it, else null.
    CWnd* FindOwner(int* pKind = nullptr) const;
    // The owner resolves the next text by the complete symbol search.
    void RequestFullSearch();
    void FocusOwner() override;
    CGLNSymbolEdit* GetSymbolEdit() const;
    const CString& GetHighlightText() const { return m_strHighlight; }

    void OnEditChanged() override;
    CXTPControlComboBoxEditCtrl* CreateEditControl() override;
    CXTPControlComboBoxList* CreateComboBoxList() override;

protected:
    void RefillForDropDown() override;
    CString m_strHighlight;
    friend class CGLNSymbolComboBoxList;
};

// The drop-down of the searching box: "-" as a line never chosen, ">" as
// string 60560 in bold underlined blue; the typed text in bold.
class CGLNSymbolComboBoxList : public CSymbolComboBoxList {
    DECLARE_DYNCREATE(CGLNSymbolComboBoxList)
public:
    CGLNSymbolComboBoxList() = default;
    explicit CGLNSymbolComboBoxList(CWnd* pOwner) : CSymbolComboBoxList(pOwner) {}
    // The combo box the list serves: the one it is popped up for, else the
    // owner's symbol box whose drop-down this list is.
    CGLNSymbolComboBox* FindCombo() const;
    // Enter or a click on an entry: ">" asks the owner for the full search,
    // "-" puts the edit text back, another entry becomes the text; the
    // control runs.
    BOOL TakeEntry(int item, BOOL byKey);

    BOOL OnHookKeyDown(UINT nChar, LPARAM lParam) override;
    void OnTrackLButtonDown(CPoint point) override;

protected:
    void DrawEntry(CDC* pDC, int item, const CRect& row, BOOL selected) override;
    DECLARE_MESSAGE_MAP()
};
