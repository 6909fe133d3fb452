#pragma once
// The call and put quote panes of the option pane's detail strip: tick panes
// cut down to one child, the quote table of one option contract (the call or
// the put contract the option pane has chosen).
//
// They are member objects of the option pane, created as its child windows
// (9140 call, 9141 put) and fed by it: message 0x601 names the contract (an
// empty text leaves the pane without one), 0x605 reloads, 0x60b re-applies
// the colour scheme, SetPaneFont passes the option pane's font size and
// faces. Their settings record is their own, rewritten to fixed values at
// every initial update and never saved with the page; questions about the
// page (mode, lock) go to the option pane's record. Changes in these panes
// never mark the page changed.
//
// A right click on the title's symbol text opens the symbol's menu (symbol
// commands and "add to list"); anywhere else it goes to the option pane's
// menu. Over the quote table the cursor is the order cursor on cells that
// order entry accepts and the arrow elsewhere.
#include "panes/tick/pane/tickmodedata.h"
#include "panes/tick/pane/tickpanewnd.h"
#include "panes/tick/quote/tickquotewnd.h"

class CCallQuotePaneWnd : public CTickPaneWnd {
    DECLARE_DYNCREATE(CCallQuotePaneWnd)
public:
    static constexpr UINT kCallPaneId = 9140;
    static constexpr UINT kPutPaneId = 9141;

    CCallQuotePaneWnd();
    ~CCallQuotePaneWnd() override;

    // The call pane and the put pane differ only in their quote table's
    // class and in the separator of the symbol menu.
    virtual BOOL IsCallSide() const { return TRUE; }

    // ---- replaced operations ----
    void PostNcDestroy() override {}
    CPaneRecord* GetPaneRecord() const override;
    void InitialUpdate() override;
    CTickModeData* GetTickModeData(int index = 1) override;
    void MarkPageModified(int) override {}
    // The panes never hold their painting for a split bar of the page.
    BOOL GetPageSplitState() const override { return FALSE; }
    CRuntimeClass* GetChildClass(int kind) override;
    BOOL CreateChildObjects() override;
    BOOL LoadBenchmarkLists(CTickModeData* data, CStockKey* key, BOOL reload) override;

    // ---- what the option pane calls ----
    // Stores the font size and faces; a size above 0 takes effect in the
    // settings record, else the record uses the default faces.
    void SetPaneFont(int size, const CString& textFace, const CString& digitFace);
    void ApplyPaneFont();
    // Layout 1 with the quote table alone, no tab strip, indicator or
    // benchmark; the list id of type 5 that accepts an empty symbol.
    void ApplyFixedSettings();
    CTickModeData& GetOwnSettings() { return m_modeData; }
    int GetPaneFontSize() const { return m_nFontSize; }
    // The rectangle of the title's symbol text (client coordinates).
    CRect GetTitleTextRect();
    // The symbol menu of the title: the main frame's menu of the symbol, a
    // separator (call pane only) and "add to list"; null without a stock key
    // or a main frame. The caller owns it.
    CMenu* BuildTitleMenu();

protected:
    void OnPaint();
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    void OnContextMenu(CWnd* wnd, CPoint point);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnMainFrameCommand(UINT id);
    void OnAddToSymbolList();
    LRESULT OnApplyColorScheme(WPARAM, LPARAM);
    LRESULT OnSetContract(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    // Hands the title's symbol to the main frame when the point is on it.
    BOOL OpenTitleSymbol(CPoint point);

    CTickModeData m_modeData;
    int m_nFontSize = 0;
    CString m_strTextFace;
    CString m_strDigitFace;
};

class CPutQuotePaneWnd : public CCallQuotePaneWnd {
    DECLARE_DYNCREATE(CPutQuotePaneWnd)
public:
    BOOL IsCallSide() const override { return FALSE; }
};

// The quote table of the call pane: the order cursor over the cells order
// entry accepts, no hover and no drawing-tool cursor.
class CCallReportTickQuoteWnd : public CTickQuoteWnd {
    DECLARE_DYNCREATE(CCallReportTickQuoteWnd)
public:
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    // Whether the cell under a client point orders; the cursor was set then.
    BOOL SetCursorAt(CPoint point);

protected:
    void OnMouseMove(UINT, CPoint) {}
    DECLARE_MESSAGE_MAP()
};

class CPutReportTickQuoteWnd : public CCallReportTickQuoteWnd {
    DECLARE_DYNCREATE(CPutReportTickQuoteWnd)
};
