#pragma once
// The tick pane (mode 1): one symbol at a time, shown by up to three child
// windows over the client area: the tick chart, the quote table and one
// sub-mode child chosen from 49 child kinds (kind numbers are the sub-mode
// numbers of the settings record, the tab texts 39050 + kind and the menu
// commands 7515 + kind).
//
// Layouts (CTickModeData::GetLayout):
//   1  the sub-mode child alone
//   2  tick chart over the sub-mode child
//   3  tick chart beside the sub-mode child
//   4  tick chart left; quote table over the sub-mode child right
//   5  tick chart over quote table and sub-mode child side by side
// The positions and the split of lengths are the rules of tickpanerules.h.
//
// Every child reads the pane's one CStockKey, which the pane keeps in a
// subscription pool of its own. The pane is registered for quote
// notifications by the content pane base; each notification is passed to the
// key, and then to every shown child with whether it concerned the symbol.
//
// A title strip above the children shows the symbol's caption and a compact
// quote line (time, price with a status mark, change, change in percent,
// volume).
#include "pages/view/panewnd.h"
#include "panes/tick/pane/tickchildwnd.h"
#include "panes/tick/pane/ticknoticefilter.h"
#include "panes/tick/pane/tickpanerules.h"
#include "win32/afxwin.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class ChartQuickCodeMap;
class CFontRef;
class CImageList;
class CMenu;
class CToolTipCtrl;
class CQVIconButton;
class CQVSymbolEditToolBar;
class CQVColorTabCtrl;
class CTickSubModeTabCtrl;
class CStockKey;
class CStockTable;
class CStockList;
class CSpecialList;
class CStockkeyPoolMgr;
class CTickChildWnd;
class CTickHtmlSink;
class CTickModeData;

// A pane starts on a cache line: what a quote notification about another
// symbol reads (the object's first bytes, the base's ready state, the kept
// answer, the key and its filter) then lies on three lines, not four.
class alignas(64) CTickPaneWnd : public CPaneWnd {
    DECLARE_DYNCREATE(CTickPaneWnd)
public:
    // One child object per child kind (kind k at index k - 1).
    using ChildTable = std::array<CTickChildWnd*, tickpane::kKindCount>;

    CTickPaneWnd();
    ~CTickPaneWnd() override;

    // ---- base operations ----
    void InitialUpdate() override;
    void DrawBackground(CDC* pDC) override;
    void DrawContent(CDC* pDC, int scale) override;
    void ApplyModeData(CModeData* modeData) override;
    void OnPaneActivate(BOOL active) override;
    void OnViewShow(BOOL shown) override;
    BOOL GetSymbolID(CString& out) override;
    // The key's read id, else its id; FALSE when both are empty.
    BOOL GetDisplayId(CString& out);
    // The settings record's watch-list id.
    CListID* GetSymbolList() override;
    CPaneWnd* AcceptsSymbol(const char* symbol) override;
    // The drawing tools' window: the tool target (GetToolTarget).
    CWnd* GetToolWnd() override;
    void HoldRepaint(BOOL hold) override;
    void SetSubscribed(BOOL active) override;
    void OnFontChanged() override;
    void OnViewActivate(BOOL shown) override;
    BOOL WantsMessage(MSG* pMsg) override;
    BOOL RunQuickCode(const CString& code) override;
    BOOL HandleHotKey(UINT key, int* pDefault) override;
    void GetPaneTitle(CString* out, BOOL withSymbol) override;
    // The tab text of the kind of the selected tab, or of the settings
    // record's sub-chart when no tab is selected; empty without a record.
    CString GetSubchartTitle();

    // ---- operations of the tick pane ----
    virtual void DrawToDC(CDC* pDC, int scale);
    virtual BOOL IsPaintHeld();
    // Index 1: the pane's settings record (null before it has one).
    virtual CTickModeData* GetTickModeData(int index = 1);
    // The browser view the pane lends to its web-page children (its window
    // is made when the first of them is shown).
    CTickHtmlSink* GetHtmlSink() const { return m_htmlSink.get(); }
    // The pane's character filter for its web pages: TRUE (swallowed) for a
    // space while the keyboard setting is 0, for '*' while it is set.
    BOOL FilterChar(const MSG* msg) const;
    virtual void MarkPageModified(int level);
    virtual void ArrangeChildren(CDC* pDC, int layout);
    // The run-time class of a child kind (1..49); null outside.
    virtual CRuntimeClass* GetChildClass(int kind);
    virtual BOOL CreateChildObjects();
    virtual void SelectChildren(int layout);
    // Whether a window is one of the drawing tools' panes (a child that can
    // carry drawn objects, or a window inside one that is such a pane).
    virtual BOOL IsToolPaneWindow(CWnd* window);

    CStockKey* GetStockKey() const { return m_stockKey; }
    BOOL IsPaneReady() { return IsReady(); }
    CTickChildWnd* GetChild(int kind) const;
    // The child shown at a position (0..7), or null.
    // The chart child that takes the drawing tools: in layout 1 the child
    // at position 0 when it is a chart; else the stored target while it is
    // still a child of the pane, else the first chart child (positions 0-2)
    // with the cursor over it, else the last chart child found; null when
    // the pane shows no chart.
    virtual CTickChildWnd* GetToolTarget();
    // Makes a child the tool target: a different previous target gets
    // WM_CANCELMODE and is detached from the current tool; nothing when the
    // child already is the target and the tool is on it.
    void SetToolTarget(CTickChildWnd* child);
    // A child's window was shown or hidden (its WM_SHOWWINDOW). Only for
    // the tools' target (or the chart inside the target's Hong Kong view):
    // shown, the running tool is cancelled and the current tool attached to
    // it; the data window tool stays current when the child takes it, else
    // tool 0 is chosen, and the main frame hears of the choice (0x603, the
    // tool and 1). Hidden, the tool lets go of it and the main frame's
    // inspection bar is hidden.
    void OnChildShow(CTickChildWnd* child, BOOL shown);
    CTickChildWnd* GetChildAt(int position) const;
    int GetPositionKind(int position) const;
    // The tick chart's cursor (the data inspector's tick) stands on a trade:
    // every shown child except the one at the first position (the chart
    // itself) gets SyncToTickIndex, so the lists follow it.
    virtual void BroadcastCursorTick(int tick);

    void RebuildSubModeList();
    int ResolveSubMode(int kind, int layout);
    BOOL SetSubMode(int kind);
    int GetAllowedKindCount() const { return static_cast<int>(m_allowedKinds.size()); }
    // The allowed kind at i (i itself when past the end).
    int GetAllowedKind(int i) const;
    int FindAllowedKind(int kind) const;
    const std::vector<UINT>& GetAllowedKinds() const { return m_allowedKinds; }
    void UpdateTabCtrl();
    void ShowKindAtSubModePosition(int kind);
    // ---- the sub-mode tab strip's questions ----
    int GetSubModeCount() const { return GetAllowedKindCount(); }
    // The kind at an index (the index itself outside the list).
    int GetSubModeAt(int index) const { return GetAllowedKind(index); }
    int FindSubModeIndex(int kind) const { return FindAllowedKind(kind); }
    // The first offered kind, the layout's own without any.
    int GetDefaultSubMode(int layout) const;
    // Shows the kind in the sub-chart place unless it stands there already.
    void ShowSubChart(int kind);
    CTickSubModeTabCtrl* GetSubModeTabs() const { return m_tabStrip.get(); }
    void SetTabStripFlag(int value);
    // The tab strip's pictures for the side TabAlignType puts it on.
    void ApplyTabPictureSide();
    void InvalidateTabStrip();
    // Whether the symbol is a type-16 symbol of exchange 7 without the
    // user's real-time right for exchange 7.
    BOOL IsRestrictedSymbol() const;
    // The menu configuration's "TickMode" text for the symbol (the entry of
    // its type and sub type, else the first of its type, else "1,2,3");
    // FALSE and empty without a menu configuration.
    BOOL GetTickModeText(CString& text) const;
    // Whether a kind is one of the numbers of that text.
    BOOL IsKindInTickModeList(int kind) const;

    void SendToChildren(UINT message, WPARAM wParam, LPARAM lParam);
    void SendToChildAt(int position, UINT message, WPARAM wParam, LPARAM lParam);

    // ---- symbol and settings ----
    BOOL SubscribeSymbol(BOOL cancelTool);
    // Refreshes the record's two benchmark lists from the quote service's
    // candidates for the symbol, keeping the user's check marks (from the
    // lists stored with the symbol when `reload` or when the record's list is
    // empty, else from the record's), and stores them with the symbol.
    // TRUE when both lists were refreshed.
    virtual BOOL LoadBenchmarkLists(CTickModeData* data, CStockKey* key, BOOL reload);
    // A symbol of the active benchmark list, while benchmarks are shown.
    BOOL IsBenchmarkSymbol(const CString& id);
    // The benchmark dialog; what it changes is stored with the symbol.
    void EditBenchmarks();
    // Keeps the record's tick-chart indicator valid for the key's symbol
    // type: the record's when the type allows it, else the one stored for
    // the type, else the type's default (0 when the type has none); the
    // choice is stored for the type and in the record.
    BOOL SyncIndicatorForSymbolType(CTickModeData* data, CStockKey* key);
    // The indicator dialog (command 7512); a change is stored for the
    // symbol type and the tick chart takes the new indicator.
    void EditIndicator();
    BOOL SetSymbol(const CString& text, BOOL force, BOOL always);
    // The symbol after or before `current` in the list's ids (wrapping);
    // the first when current is not in it; current for an empty list.
    static CString NeighbourSymbol(const std::vector<CString>& ids, const CString& current, BOOL forward);
    BOOL ApplySettings(CTickModeData* current, CTickModeData* edited);
    // Binds the record's watch list (one reference held); TRUE when bound.
    BOOL ReloadWatchList();
    CStockList* GetWatchList() const { return m_watchList; }
    // The bound special list's symbol ids with their positions (empty for
    // other lists), refilled with each binding.
    const CStockTable* GetSymbolTable() const { return m_symbolTable.get(); }

    // ---- commands, keys and timers (tickpanewnd_cmd.cpp) ----
    // Previous (6204) or next (6205) symbol of the bound watch list.
    BOOL StepSymbol(UINT commandId, BOOL fromUser);
    // One tab back (backspace) or forward (space, or numeric * with the
    // "/" keyboard); TRUE when the key was handled.
    BOOL StepSubModeTab(UINT key);
    // The sub-mode rotation's next kind (timer 1).
    void StepRotation();
    // Switches between the saved layout and the temporary layout 1.
    void ToggleTempLayout();
    // Keys a child hands back to the pane: Ctrl+Up toggles the temporary
    // layout; Backspace and Space (not in a Hong Kong page) cancel the
    // drawing tool on the tool target and step the tab strip. TRUE when used.
    BOOL OnChildKey(UINT key);
    void StartRotateTimer();
    void StartSymbolRotateTimer();
    // Trims the pane menu's popup: kinds not offered leave the sub-mode
    // list, the percentage scale item is inserted into the scale list.
    void PrepareContextMenu(CMenu* popup);
    // Quick code 99: the symbol's profile page (the menu configuration's
    // address of type 8); FALSE without the configuration or the main frame.
    BOOL OpenSymbolProfile();
    // The number of a quick code of the tick pane's set, or 0.
    static int LookUpQuickCode(const CString& code);

    // ---- the title's symbol menu (tickpanewnd_titlemenu.cpp) ----
    // A right click on a group entry of the band or on the group button
    // (client point; `from` the window the click came from) opens no menu.
    BOOL IsOnGroupBand(CWnd* from, CPoint point) const;
    // Whether a client point lies on the title's symbol text (with a key).
    BOOL IsOnTitleSymbol(CPoint point);
    // The symbol menu of the title: the main frame's menu of the symbol
    // (which becomes the page's current symbol), then adding it to a list
    // and sending its code; null without a key. The caller owns it.
    std::unique_ptr<CMenu> BuildTitleSymbolMenu();
    // Where the symbol menu opens: the bottom-left corner of the symbol
    // text, in screen coordinates.
    CPoint TitleSymbolMenuCorner();
    // The symbol menu for a right click that the page view received at
    // screen point (x, y); its command arrives by the frame's route. FALSE
    // (and no menu) off the symbol text or without a record or key.
    BOOL ShowTitleSymbolMenu(int x, int y);
    const CString& GetMenuSymbol() const { return m_menuSymbol; }
    // The symbol a child's context menu is about: the pane's menu commands
    // (adding to a list, 6118) act on it.
    void SetMenuSymbol(const CString& id) { m_menuSymbol = id; }
    // A symbol chosen inside a child goes to the page's symbol link with this
    // pane as the sender (a double click opens its page); an empty id does
    // nothing.
    void LinkSymbol(const CString& id, BOOL doubleClick);
    // The layout shape for the hot keys: 2 or 3 children shown, 0 for a
    // chart alone at position 0, 1 for any other child alone.
    int GetLayoutShape() const;
    BOOL IsMenuBusy() const { return m_menuBusy; }
    // Set while a menu of the pane (or of a pane built on it) is open.
    void SetMenuBusy(BOOL busy) { m_menuBusy = busy; }
    BOOL IsRotateOn() const { return m_rotateOn; }

    // ---- title (tickpanewnd_title.cpp) ----
    int GetTitleHeight(CDC* pDC);
    CRect GetTitleRect() const { return m_titleRect; }
    // The title strip of a layout (its right edge short of the right column
    // in layouts 3 and 4), or with symbolOnly the caption's rectangle in it,
    // right of the continuous-trade icon; empty without a title.
    CRect GetTitleRect(int layout, BOOL symbolOnly);
    void DrawTitle(CDC* pDC, const CRect& rect);
    // Draws one item of the quote line (fields 47, 48, 52, 78, 79) at x, the
    // volume's unit in unitFont; returns its width. With measureOnly nothing
    // is drawn.
    int DrawQuoteItem(CDC* pDC, CFontRef* font, CFontRef* unitFont, int x, const CRect& line, BOOL measureOnly,
                      int fieldId);
    // The continuous-trade icon's rectangle of the last title drawn (empty
    // when none was due or it did not fit) and its tip text.
    CRect GetTradeIconRect() const { return m_tradeIconRect; }
    CString GetTradeIconTip() const;
    BOOL IsTitleHover() const { return m_titleHover; }

    // ---- the title's symbol box (tickpanewnd_titlebox.cpp) ----
    // Hovering over the caption of the page's active pane arms the box; when
    // it is due it takes the caption's place with the symbol as its text, and
    // a symbol confirmed in it becomes the pane's. A pane outside a page is
    // its own active pane.
    BOOL IsActivePaneOfPage();
    // Text, colours and font of the box from the pane's symbol and settings.
    void UpdateTitleBox();
    // The box's text, colours and font again, when the box was made.
    void RefreshTitleBox();
    // Places the box at the top-left corner, as wide as the larger of its own
    // text width for the symbol and the caption's width.
    void PlaceTitleBox();
    void ShowTitleBox(BOOL show);
    // The box is gone: it is hidden, and while it stood over the title the
    // title gets its caption back.
    void HideTitleBox();
    CQVSymbolEditToolBar* GetTitleBox() const { return m_titleBox.get(); }
    BOOL IsTitleBoxShown() const { return m_titleBoxShown; }
    CRect GetTitleBoxRect() const { return m_titleBoxRect; }
    LRESULT OnTitleBoxDue(WPARAM wParam, LPARAM lParam);
    LRESULT OnTitleBoxGone(WPARAM wParam, LPARAM lParam);
    void OnTitleBoxSymbol(NMHDR* pNMHDR, LRESULT* pResult);
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // ---- the group button's pictures (tickpanewnd.cpp) ----
    // Two lists of 13 x 13 pictures, one picture per colour preset: the
    // button's normal picture (bitmap 84) and its picture under the mouse
    // (bitmap 85).
    CImageList* GetGroupIcons(int list) const {
        return list == 0 || list == 1 ? m_groupIcons[static_cast<size_t>(list)].get() : nullptr;
    }
    // Gives the group button the pictures of the scheme's current preset.
    void ApplyGroupButtonIcons();
    CQVIconButton* GetGroupButton() const { return m_groupButton.get(); }
    // The pane's tool tip control (made with the window).
    CToolTipCtrl* GetPaneToolTip() const { return m_tooltip.get(); }
    // The quick codes of the tick pane's set in the keyboard variant of the
    // system parameters, made with the window and made again when the
    // system parameters change (session event 12); null before.
    ChartQuickCodeMap* GetQuickCodes() const { return m_quickCodes.get(); }
    void ReloadQuickCodes();

    // ---- group band (tickpanewnd_groups.cpp) ----
    // One of the symbol's groups: its id and name, its items (id, name)
    // sorted by id, the offset of its last item among the menu commands, and
    // where the band shows it (empty when it does not fit).
    struct GroupEntry {
        int lastCommand = -1;
        bool hover = false;
        CRect rect;
        CString id;
        CString name;
        std::vector<std::pair<CString, CString>> items;
    };
    // Asks the quote service for the symbol's groups (while ShowGroupInfo is
    // on), orders them by the exchange's list and numbers their items.
    void RebuildGroups();
    void AddGroup(const CString& id, const CString& name);
    void AddGroupItem(const CString& previousId, const CString& id, const CString& name);
    // The listed ids that are present first, in list order, then the others
    // in their order of arrival.
    void OrderGroups(const CString& priorityIds);
    void AssignGroupCommands();
    // Places the band's button and entries in `rect` (the band).
    void LayoutGroupBand(CDC* pDC, CRect& rect);
    void HideGroupBand();
    void DrawGroups(CDC* pDC);
    void DrawGroupBorder(CDC* pDC);
    // The entry under the point gets the hover mark; TRUE with its id and
    // first item when there is one.
    BOOL HitTestGroups(CPoint point, CString& id, CString& firstItem);
    // Opens the group page (the menu configuration's address of type 9 for
    // the group and item).
    void OpenGroupLink(const CString& id, const CString& item);
    // The group item of a menu command 1..100 (FALSE outside).
    BOOL FindGroupCommand(int command, CString& id, CString& item) const;
    void OnGroupMenu();
    // Commands 1..100: the group item of the band's menu opens its page.
    BOOL OnGroupLinkCmd(UINT id);
    // A scroll message to the pane itself is dropped (the wheel pages the
    // children, which take their own).
    void OnVScroll(UINT, UINT, CScrollBar*) {}
    const std::vector<GroupEntry>& GetGroups() const { return m_groups; }
    CRect GetGroupBandRect() const { return m_groupBandRect; }
    // The group ids an exchange lists first (empty for the others).
    static CString GroupPriorityIds(int exchange);
    // The group page's address: "%1$s" of the pattern becomes the group id
    // and "%2$s" the item; else its first two "%s" take them in order.
    static CString GroupLinkUrl(const CString& pattern, const CString& id, const CString& item);
    // The band's line height: "國" in the text font and "0" in the digit
    // font, the larger, * 108 / 100 + 2.
    int GetGroupLineHeight(CDC* pDC);
    // The colours the title's price item takes for a value: back is
    // CLR_INVALID when the text is not boxed.
    static void GetTitlePriceColors(int value, int upLimit, int downLimit, int reference, int& textEntry,
                                    int& backEntry);

    // ---- messages ----
    int OnCreate(LPCREATESTRUCT lpcs);
    void OnDestroy();
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnSize(UINT type, int cx, int cy);
    void OnSysColorChange();
    LRESULT OnQuoteNotify(WPARAM wParam, LPARAM lParam);
    // OnQuoteNotify past its straight way for a record of another symbol.
    [[gnu::noinline]] LRESULT TakeQuoteNotify(WPARAM wParam, LPARAM lParam);
    // Quote notifications, the pane's busiest message by far (every
    // symbol's, most of them about others), go to OnQuoteNotify before the
    // message map is searched (in a kind of pane without a map of its own);
    // the rest take the map's way.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnListNotify(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetSymbolText(WPARAM wParam, LPARAM lParam);
    LRESULT OnColorSchemeChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnReloadData(WPARAM wParam, LPARAM lParam);
    LRESULT OnForceSymbol(WPARAM wParam, LPARAM lParam);
    // The main frame's drawing tool changed (message 0x603: wParam the tool,
    // lParam 1 when it is chosen): the shown chart child that takes the
    // tools becomes the target, or the target lets go of it.
    LRESULT OnToolChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetWatchList(WPARAM wParam, LPARAM lParam);
    void OnTabChosen();
    void OnRotationSwitched();
    void OnContextMenu(CWnd* pWnd, CPoint point);
    void OnKeyDown(UINT ch, UINT repeat, UINT flags);
    void OnKeyUp(UINT ch, UINT repeat, UINT flags);
    void OnChar(UINT ch, UINT repeat, UINT flags);
    void OnTimer(UINT_PTR id);
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    void OnFontSize(UINT id);
    void OnSymbolSearch();
    void OnUpdateSymbolSearch(CCmdUI* pCmdUI);
    void OnStepSymbol(UINT id);
    void OnUpdateStepSymbol(CCmdUI* pCmdUI);
    void OnToggleTitle();
    void OnUpdateToggleTitle(CCmdUI* pCmdUI);
    void OnSubModeCmd(UINT id);
    void OnUpdateSubModeCmd(CCmdUI* pCmdUI);
    void OnYScaleCmd(UINT id);
    void OnUpdateYScaleCmd(CCmdUI* pCmdUI);
    void OnAddSymbolCmd();
    void OnUpdateAddSymbolCmd(CCmdUI* pCmdUI);
    void OnRestorePageCmd() { PostPageCommand(); }
    void OnBenchmarks() { EditBenchmarks(); }
    // 6115: the settings sheet edits a copy; OK applies it.
    void OnSettings();
    void OnUpdateBenchmarks(CCmdUI* pCmdUI);
    void OnIndicator() { EditIndicator(); }
    void OnUpdateIndicator(CCmdUI* pCmdUI);
    void OnMouseMove(UINT flags, CPoint point);
    BOOL OnSetCursor(CWnd* pWnd, UINT hitTest, UINT message);
    LRESULT OnMouseLeave(WPARAM wParam, LPARAM lParam);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    BOOL OnTitleTipText(UINT id, NMHDR* pNMHDR, LRESULT* pResult);
    INT_PTR OnToolHitTest(CPoint point, TOOLINFO* pTI) const override;

protected:
    // The initial update; without `pageSteps` the steps that stand on a
    // page are left out: the caption from the page's record, the groups of
    // the key's information data, the tab picture and the last repaint of
    // the sub-mode child.
    void RunInitialUpdate(BOOL pageSteps);
    // Puts a table of new child objects (by kind - 1) in place of the
    // pane's: any of them that already has a window is hidden and made
    // inactive, the former children are destroyed and the layout positions
    // cleared. `made` comes back empty.
    void ReplaceChildObjects(ChildTable& made);

    DECLARE_MESSAGE_MAP()

private:
    tickpane::LayoutMetrics MeasureLayout(CDC* pDC);
    void RepaintRect(const CRect* rect);
    // A notification that does not concern the pane: about another symbol
    // (a record whose symbol head is `head`) or about none, neither a symbol
    // table nor an exchange's symbol changes, while some shown child hears
    // more than the pane's symbol. Told to the shown children that hear it,
    // if any; FALSE.
    LRESULT TellOthers(WPARAM wParam, LPARAM lParam, bool symbolRecord, uint64_t head);
    // Whether every shown child hears the pane's symbol only; the answer is
    // kept until the shown children or what any child hears change.
    bool ChildrenHearOwnSymbolOnly() {
        if (m_ownOnlyKnown && m_ownOnlySeen == CTickChildWnd::HearingChanges()) return m_ownOnly;
        return CheckChildrenHearOwnSymbolOnly();
    }
    bool CheckChildrenHearOwnSymbolOnly();
    // Tells the shown children that hear a notification (ChildHears).
    void NotifyChildren(WPARAM wParam, LPARAM lParam, BOOL concerns, bool symbolRecord, uint64_t head);
    // The whole handling of a notification that may concern the pane.
    LRESULT HandleQuoteNotify(WPARAM wParam, LPARAM lParam, bool symbolRecord, uint64_t head);
    // Its rarer parts, out of the trade's way: the groups' information
    // table changed, a symbol table or a list changed, whether a reload the
    // key did not take concerns the pane (its symbol or a benchmark), an
    // exchange's symbol changes, and a child's notification timed for the
    // performance log.
    [[gnu::cold, gnu::noinline]] void OnGroupTableChanged();
    [[gnu::noinline]] void OnSymbolTableOrGroup(int kind, LPARAM lParam);
    [[gnu::noinline]] BOOL ReloadConcerns(LPARAM lParam);
    [[gnu::noinline]] void OnExchangeSymbolChange();
    [[gnu::cold, gnu::noinline]] void NotifyChildTimed(int position, CTickChildWnd* child, WPARAM wParam, LPARAM lParam,
                                                       BOOL concerns);
    // Whether a child hears a notification: every one that concerns the
    // pane's symbol, others by what the child follows.
    static bool ChildHears(const CTickChildWnd& child, int kind, BOOL concerns, bool symbolRecord, uint64_t head) {
        if (concerns) return true;
        if (symbolRecord) return child.HearsOtherSymbol(head);
        // A symbol table or an exchange's symbol changes may concern any key.
        return kind == VDS_SYMBOL_TABLE || kind == VDS_EXCH_SYMBOL_CHANGE || child.HearsAllSymbols();
    }
    // Keeps m_shown in step with the positions; after every change of them.
    void RememberShownChildren();
    void InvalidateShownChildren();
    int SubModePosition(int layout) const;
    void DestroyChildObjects(ChildTable& table);
    // The pane's picture (DrawToDC and the content pane base's DrawContent,
    // which adds the group button and the title's symbol box).
    void DrawPicture(CDC* pDC, int scale, BOOL content);
    void DrawTitleBoxPicture(CDC* pDC, const CRect& rect);
    // Takes the shared browser view back from the child that borrows it.
    void DetachHtmlSink();

    // What a quote notification about another symbol reads, first and side
    // by side (next to the base's ready state): sixteen panes hear every
    // symbol's notifications, and each then touches few cache lines.
    bool m_ownOnlyKnown = false;    // ChildrenHearOwnSymbolOnly's kept answer
    bool m_ownOnly = false;
    // Whether the object's message map is the tick pane's own (WindowProc):
    // 0 not asked yet, 1 yes, 2 no. An object's kind does not change.
    uint8_t m_ownMessageMap = 0;
    uint32_t m_ownOnlySeen = 0;     // CTickChildWnd::HearingChanges() then
    CStockKey* m_stockKey = nullptr;
    CTickNoticeFilter m_keySymbols;   // the ids of m_stockKey, for quote notifications

    std::unique_ptr<CTickSubModeTabCtrl> m_tabStrip;
    std::unique_ptr<CTickHtmlSink> m_htmlSink;
    std::unique_ptr<CStockTable> m_symbolTable;
    std::vector<UINT> m_allowedKinds;
    std::vector<UINT> m_rotationKinds;
    std::array<int, tickpane::kPositionCount> m_position{};
    ChildTable m_children{};
    // The children at the positions in use, in order of position: what a
    // quote notification walks.
    struct ShownChild {
        int position = 0;
        CTickChildWnd* child = nullptr;
    };
    std::array<ShownChild, tickpane::kPositionCount> m_shown{};
    int m_shownCount = 0;
    CTickChildWnd* m_toolTarget = nullptr;
    CStockList* m_watchList = nullptr;
    CString m_menuSymbol;
    std::unique_ptr<CStockkeyPoolMgr> m_pool;
    CString m_poolSymbol;
    CRect m_titleRect;
    CRect m_tradeIconRect;
    BOOL m_titleHover = FALSE;
    bool m_trackingLeave = false;
    std::vector<GroupEntry> m_groups;
    std::map<CString, int> m_groupIndex;
    CRect m_groupBandRect;
    std::unique_ptr<CQVIconButton> m_groupButton;
    std::unique_ptr<CQVSymbolEditToolBar> m_titleBox;
    BOOL m_titleBoxShown = FALSE;
    CRect m_titleBoxRect;
    // Makes the box on first use (hidden); null when it cannot be made.
    CQVSymbolEditToolBar* EnsureTitleBox();
    BOOL IsTitleBoxWindow(HWND hWnd) const;
    // Sets the caption hover mark from the point; TRUE when it changed.
    BOOL UpdateTitleHover(CPoint point);
    CRect m_tabRect;
    int m_tabStripFlag = 1;
    bool m_rebuildingTabs = false;
    BOOL m_menuBusy = FALSE;
    BOOL m_rotateOn = FALSE;
    // While a quote notification is handled the pane's settings record and
    // the page's split-drag state cannot change: the first lookup of each is
    // kept for the rest of it (the children ask many times).
    struct NotifyScope;
    int m_notifyDepth = 0;
    bool m_notifyDataKnown = false;
    CTickModeData* m_notifyData = nullptr;
    bool m_notifySplitKnown = false;
    BOOL m_notifySplit = FALSE;
    std::unique_ptr<ChartQuickCodeMap> m_quickCodes;
    std::array<std::unique_ptr<CImageList>, 2> m_groupIcons;
    std::array<HICON, 2> m_groupIconHandles{};
    std::unique_ptr<CToolTipCtrl> m_tooltip;
    // The watch list when it is a special list (a server-side pseudo-symbol
    // names its members), else null; set with m_watchList.
    CSpecialList* m_specialList = nullptr;
    // Repaints the title's quote line: from the right edge of the symbol
    // box on while the box stands over the title.
    void RepaintTitleQuote();
};

// Whether the "TickMode" text of a symbol type and sub type holds kind 27.
BOOL IsKind27InTickModeList(int symbolType, int subType);
// TRUE for type 16 with sub type 2, 201, 203, 204 or 205.
BOOL IsType16SpecialSubType(int symbolType, int subType);
