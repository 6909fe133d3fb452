#pragma once
// CPaneWnd: the base window of every content pane of a page (tick pane,
// K-line chart pane, quote list, ... and the unassigned pane of an area
// without a mode).
//
// A pane is a child of a pane frame (CPaneFrame, one area of a page) and
// shows the current mode of its pane record. The base
//   - registers the window with the stock manager while it exists, so quote
//     and session notifications reach it;
//   - keeps the life-cycle flags: ready after InitialUpdate, closing after
//     PrepareClose (IsReady is ready and not closing);
//   - holds repainting while a split bar of the page is dragged;
//   - answers the mouse and menu messages every pane shares (the mode menu,
//     the mode chooser on a double click);
//   - offers the services panes use to reach the page: their frame, page
//     view, document, records, the symbol of the pane and its group, menu
//     items and forwards to the main frame (see the second half below).
// Panes are created with `new` by their frame and die with their window.
#include "pages/view/paneservices.h"
#include "win32/afxwin.h"

class CPaneFrame;
class CPageViewWnd;
class CPaneRecord;
class CPaneAreaRecord;
class CPageRecord;
class CPageSetRecord;
class CModeData;
class CListID;
class CStockAttr;
class CStockKey;
class CToolMgr;
class IPageDocument;

class CPaneWnd : public CWnd {
    DECLARE_DYNCREATE(CPaneWnd)
public:
    CPaneWnd();
    ~CPaneWnd() override;

    // ---- CWnd ----
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void PostNcDestroy() override;

    // ---- virtual operations every pane may override ----
    virtual CPageViewWnd* GetPageView() const;
    virtual CPaneRecord* GetPaneRecord() const;
    // Start-up done: sets the ready flag. Overrides call the base last.
    virtual void InitialUpdate();
    virtual int OnPageViewNotify(int value);
    // A text the page view hands to its active pane; 0 (not taken) in the base.
    virtual int HandlePageText(const char* text);
    // A value the page view hands to its active pane; nothing in the base.
    virtual void TakePageValue(int* value);
    virtual int CancelDrawingTool(int value);
    virtual void OnPrePaint(CDC* pDC);
    virtual void OnPostPaint(CDC* pDC);
    virtual void DrawBackground(CDC* pDC);
    // Printing: a pane that paginates itself answers TRUE from
    // GetPrintScale with its scale, gives its page count from PreparePrint
    // (scale and the printable area's left, top, right and bottom) and
    // prints each page (from 1) in PrintInRect; any other pane prints its
    // picture (DrawContent).
    virtual void PrintInRect(CDC* pDC, int scale, int page, RECT rect, int dx, int dy);
    virtual void DrawContent(CDC* pDC, int scale);
    virtual void PrintOwnContent();
    // A pane that prints itself shows the same pages in its own preview;
    // FALSE when it has none (the base).
    virtual BOOL PreviewOwnContent();
    virtual BOOL PreparePrint(int a, int b, int c, int d, int e, int f, int g);
    virtual BOOL GetPrintScale(int* scale);
    // The size of the pane's picture saved alone, when it is larger than
    // the window (a whole document); FALSE for the window's size (the base).
    // A TRUE answer also makes the next DrawContent draw that whole picture.
    virtual BOOL GetPictureSize(CSize* size);
    virtual BOOL FindSymbolTarget(const char* symbol, CPaneWnd** target);
    virtual BOOL CopyOwnSelection();
    virtual BOOL CanOpenSettings(BOOL proposed);
    virtual void ApplyModeData(CModeData* data);
    // The drawing-tool hand-over when the pane's tab becomes (in)active.
    virtual void OnPaneActivate(BOOL active);
    virtual void OnViewShow(BOOL shown);
    virtual BOOL GetSymbolID(CString& id);
    virtual CListID* GetSymbolList();
    virtual BOOL GetListIDText(CString& text);
    virtual BOOL WantsMessage(MSG* pMsg);
    // The pane that takes the symbol (this pane, or the one FindSymbolTarget
    // names), or null.
    virtual CPaneWnd* AcceptsSymbol(const char* symbol);
    virtual CWnd* GetToolWnd();
    // Held painting while a split bar is dragged: with FALSE a pane whose
    // repaint was skipped invalidates itself and its children once.
    virtual void HoldRepaint(BOOL hold);
    virtual BOOL RunQuickCode(const CString& code);
    virtual BOOL HandleHotKey(UINT key, int* pDefault);
    virtual BOOL RunCommandId(UINT id);
    virtual void GetPaneTitle(CString* out, BOOL withSymbol);
    virtual BOOL PrepareClose();
    virtual void SetSubscribed(BOOL subscribed);
    virtual void TrimMenuForSimpleMode(CMenu* menu);
    // The symbol-add dialog for `symbol`, offering the settings' list first
    // (after the dialog gate's check).
    void AddSymbolToList(const CString& symbol, CModeData* settings);
    // The symbol search of the pane menus (8995): the chosen symbol goes to
    // the pane's group and to the pane itself (0x601).
    void SearchSymbolForPane();
    // Command 6121 of the pane menus: the page goes back to its delivered
    // version (command 6122 through the main frame).
    void PostRestorePage();
    virtual BOOL HasModeToolBar();
    virtual void OnFontChanged();
    virtual void OnViewActivate(BOOL shown);

    BOOL IsReady() const { return m_bClosing ? FALSE : m_bReady; }
    BOOL IsClosing() const { return m_bClosing; }
    BOOL IsSubscribed() const { return m_bSubscribed; }
    BOOL IsHoldingRepaint() const { return m_bHoldRepaint; }

    // Posts command 6102 to the frame when the pane may choose a mode (the
    // application is initialised, the area and page do not rotate, the
    // frame's active pane has no mode and the frame is the active area).
    void OpenModeChooser();
    // The mode menu (resource 8475, modes the availability check refuses
    // removed), or null when the pane may not show one now. The caller owns it.
    CMenu* BuildModeMenu();

    // ---- finding things (null, 0 or FALSE when a link is missing) ----
    // The frame a pane was made in is its parent, and a pane is never moved
    // to another parent: that frame is kept for as long as the pane's
    // window lives (a frame further up is looked for each time).
    CPaneFrame* GetPaneFrame() const;
    IPageDocument* GetDocument() const;
    CPageSetRecord* GetPageSet() const;
    CPageRecord* GetPageRecord() const;
    CPaneAreaRecord* GetAreaRecord() const;
    CModeData* GetCurrentModeData() const;
    CModeData* GetModeData(int mode) const;
    int GetCurrentModeNo() const;
    CString GetModeName() const;
    CString GetPaneNameText() const;
    void GetCaption(CString* out, BOOL withSymbol);
    BOOL IsPageLocked() const;
    BOOL IsAreaRotating() const;
    BOOL IsPageRotating() const;
    BOOL IsOnCurrentPageTab() const;
    BOOL IsVisibleInPage() const;
    // Whether a split bar of the pane's page is being dragged (a pane that
    // stands inside another pane answers for that pane's page).
    virtual BOOL GetPageSplitState() const;
    BOOL HasSeveralAreas() const;
    CPaneWnd* GetActivePaneOfPage() const;
    CToolMgr* GetToolMgr() const;
    CWnd* GetActiveChildView() const;
    BOOL IsInActiveChildFrame(CWnd* wnd) const;
    BOOL GetDragCursor(HCURSOR* cursor) const;
    // Sets the page's drag cursor when it has one (a pane's or its child's
    // WM_SETCURSOR then returns TRUE).
    BOOL ShowDragCursor() const;
    BOOL IsRepaintPending() const { return m_bRepaintPending; }
    BOOL SetRepaintPending(BOOL pending) { return m_bRepaintPending = pending; }
    // The main frame of the pane (its interfaces: common/frame/framepages.h
    // and the others GetMainFrameOfWnd names), or null.
    CWnd* GetMainFrame() const;

    // ---- acting on the page ----
    BOOL ActivateInPage();
    void RefreshFrameTabs();
    void SetPageModified(int level, int force, int refresh);
    void ShareAreaSymbol();
    void SendListToMainFrame(int kind, CListID* list);
    BOOL QueryCommandText(const char* text, int* result);

    // ---- symbols ----
    // A symbol chosen inside the pane: tells the page and sets the main
    // frame's current symbol text.
    void SetCurrentSymbol(CStockAttr* attr, CListID* list, const CString& text);
    CString BuildSymbolText(CStockAttr* attr, CListID* list, BOOL skipType5) const;
    // Asks the main frame for a symbol action on a symbol text (51 and 52
    // open the symbol's first and second page); FALSE without a main frame
    // or for an action it does not know.
    BOOL RequestMainFrameAction(int kind, const CString& text) const;
    // Hands a symbol to the page view with this pane as sender: the page's
    // active pane and the panes of its group follow.
    void NotifyPageSymbol(const CString& id, BOOL openPage, BOOL link, const CString& text, int extra);
    // The active pane of its frame passes its symbol (or `text`) to its
    // group on the current page tab.
    void SyncSymbol(CString text);
    void SyncListToGroup();
    void SyncListToGroupOf(int syncID, WPARAM value);
    // Sends the list (message 0x602) to the active panes of the page's other
    // areas whose records share this pane's SyncID; nothing outside a group.
    void SendListToSyncGroup(CListID* list);
    BOOL GetSymbolAndListText(CString& out);
    BOOL LookUpSymbol(const char* text, int* out);
    void GetSymbolEditText(CString* out);

    // ---- menus and commands ----
    void AppendPanePrefMenuItem(CMenu* menu);
    void AppendSymbolCmdMenuItem(CMenu* menu);
    // The main frame's pop-up menu of a symbol, or of a symbol type (the
    // caller owns it and deletes it); null without a main frame or a menu.
    CMenu* BuildSymbolMenu(CStockAttr* attr);
    CMenu* CreateSymbolMenu(int symbolType, int subType, LPCSTR symbolId);
    void AppendCompanionMenuItems(CMenu* menu);
    // The companion program's items are offered for a symbol whose
    // exchange is seen at end of day here while the companion shows it.
    static BOOL WantsCompanionItems(CStockKey* key);
    void FilterContextMenu(CMenu* menu);
    BOOL DispatchSymbolCommand(UINT id, CStockAttr* attr);
    // A command chosen in one of the pane's own context menus: the pane
    // carries it out when it takes it (OnCommand answers TRUE), else it goes
    // to the main frame (or frame manager) that holds the pane, where the
    // page's and the program's commands are routed. Nothing for 0.
    void RunMenuCommand(UINT chosen);
    // The symbol menu of a list pane's row: the main frame's menu of the
    // symbol (an empty pop-up without one), a separator, `addCommand` (add
    // the symbol to a list, string 40031), the symbol-id item 6426 and, where
    // the companion shows the symbol, its two items. The caller owns it; null
    // only when no pop-up can be made.
    CMenu* BuildRowSymbolMenu(CStockKey* key, UINT addCommand);
    BOOL SendSymbolIdToMainFrame(CStockAttr* attr);
    void PostPageCommand();
    BOOL OnUpdatePaneCmd(CCmdUI* pCmdUI);

    // ---- message handlers ----
    int OnCreate(LPCREATESTRUCT lpcs);
    void OnDestroy();
    void OnPaint();
    void OnCancelMode();
    void OnSetFocus(CWnd* pOldWnd);
    void OnKillFocus(CWnd* pNewWnd);
    void OnContextMenu(CWnd* pWnd, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnKeyDown(UINT ch, UINT repeat, UINT flags);
    BOOL OnSetCursor(CWnd* pWnd, UINT hitTest, UINT message);
    void OnUpdateModeSettings(CCmdUI* pCmdUI);
    void OnUpdateModeMenu(CCmdUI* pCmdUI);
    void OnSendSymbolCmd(UINT id);
    void OnPanePreferences();
    void OnResetFonts();
    void OnCompanionCmd(UINT id);

protected:
    DECLARE_MESSAGE_MAP()

private:
    BOOL m_bReady = FALSE;
    BOOL m_bRepaintPending = FALSE;
    BOOL m_bClosing = FALSE;
    BOOL m_bSubscribed = FALSE;
    BOOL m_bHoldRepaint = FALSE;
    mutable HWND m_hFrameOf = nullptr;          // the window the frame below was found for
    mutable CPaneFrame* m_pParentFrame = nullptr;   // its parent as a frame
};
