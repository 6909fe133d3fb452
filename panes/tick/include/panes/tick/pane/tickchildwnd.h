#pragma once
// The base of every child window of a tick pane (CTickPaneWnd): the tick
// chart, the quote table, the time-and-sales lists, the bid/ask tables and
// the other per-symbol windows a tick pane lays out.
//
// A child does nothing on its own. The pane makes one object per child kind
// from the kind's run-time class, hands it the pane (SetParentPane) and the
// shared HTML sink (SetHtmlSink), creates its window the first time the kind
// is shown (EnsureCreated, control id = kind) and then drives it through the
// virtual operations below: quote notifications, symbol, font, colour and
// visibility changes, deferred repainting, drawing-tool activation.
//
// The base also gives the drawing helpers many children share: line heights
// and text widths in the pane's fonts, the layout metrics of the tick pane,
// the notices for an unavailable sub-mode and a closed market, and the
// trade-side volume sums with their ratio bar.
//
// Children never erase their background and paint their whole client area
// in OnDraw, normally through the program's shared memory DC (GetMemDC).
//
// Every child is a drawing-tool host window (CToolPaneBase). The base takes
// no tool (no tool carries its kind bit 0x08); the chart children widen the
// tool flags and implement the host operations. A left press goes to the
// tools only on a child that is a tool target (IsToolTarget).
#include "chart/toolpanebase.h"
#include "panes/tick/pane/ticknoticefilter.h"
#include "win32/afxwin.h"

#include <cstdint>
#include <set>
#include <vector>

class CColorSet;
class CFontRef;
class CLinkLabel;
class CStockKey;
class CTickModeData;
class CTickPaneWnd;

class CTickChildWnd : public CToolPaneBase {
    DECLARE_DYNCREATE(CTickChildWnd)
public:
    CTickChildWnd();
    ~CTickChildWnd() override;
    CTickChildWnd(const CTickChildWnd&) = delete;
    CTickChildWnd& operator=(const CTickChildWnd&) = delete;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    // The tick kind bit and the plain-chart flag.
    int GetSupportedToolFlags() override { return 0x1008; }

    // ---- the protocol through which the pane drives its children ----
    virtual BOOL IsParentReady();
    virtual void OnPrePaint(CDC* pDC);
    virtual void OnPostPaint(CDC* pDC);
    virtual void OnDraw(CDC* pDC);
    virtual void OnSymbolChanged();
    // The quote notifications the pane receives: all that concerned the
    // pane's symbol (forThisSymbol), symbol tables and exchanges' symbol
    // changes, those of other symbols that HearsOtherSymbol lets through and
    // those about no symbol while HearsAllSymbols.
    virtual void OnVDDataNotify(WPARAM kind, LPARAM data, BOOL forThisSymbol);
    // Whether the pane tells this child of a notification about another
    // symbol than its own, the record's symbol head being `head`
    // (CTickNoticeFilter::HeadOf). A child hears them all unless it says
    // otherwise (SetHearsAllSymbols).
    bool HearsOtherSymbol(uint64_t head) const { return m_hearsAllSymbols || m_otherSymbols.MayConcern(head); }
    // Whether the child hears every notification, those about no symbol
    // too (but for symbol tables and exchanges' symbol changes, which every
    // child hears).
    bool HearsAllSymbols() const { return m_hearsAllSymbols; }
    // Whether the child hears its pane's symbol only (with symbol tables and
    // exchanges' symbol changes): neither all symbols nor other keys.
    bool HearsOwnSymbolOnly() const { return !m_hearsAllSymbols && m_otherSymbols.IsEmpty(); }
    // A count that moves whenever a child may have changed what it hears
    // (SetHearsAllSymbols, OtherSymbols), for those who keep the answers.
    static uint32_t HearingChanges() { return s_hearingChanges; }
    virtual void OnFontChanged();
    virtual void OnColorChanged();
    virtual void OnShowChild(BOOL shown);
    virtual void OnDataReload();
    virtual BOOL IsMouseOver();
    // Draws the whole content into a DC that is not the window's (printing,
    // the pane's picture); the caller moved the viewport to the child.
    virtual void DrawToDC(CDC* pDC, int scale);
    // The child's picture inside its host's picture: DrawToDC at the scale.
    void DrawBackground(CDC* pDC, int scale) { DrawToDC(pDC, scale); }
    // Whether the pane may offer this kind for the current symbol.
    virtual BOOL IsAvailable();
    virtual void OnViewShow(BOOL shown);
    virtual void OnLineWidthChanged();
    virtual void OnDeferredRepaint();
    virtual void SetPaneRepaintPending(BOOL pending);
    virtual BOOL IsPaneRepaintDeferred();
    virtual void SetParentPane(CWnd* pane);
    virtual CWnd* GetParentPane();
    virtual void SetHtmlSink(CWnd* sink);
    virtual BOOL DrawUnavailableText(CDC* pDC);
    virtual void OnPaneActivate(BOOL active);
    // Nine reserved slots of the protocol, with 1, 1, 3, 3, 2, 3, 0, 9 and 1
    // values: nothing in the base, the pane calls none of them on a tick
    // child, and the chart children keep them empty.
    virtual void ReservedHook1(LPARAM) {}
    virtual void ReservedHook2(LPARAM) {}
    virtual void ReservedHook3(LPARAM, LPARAM, LPARAM) {}
    virtual void ReservedHook4(LPARAM, LPARAM, LPARAM) {}
    virtual void ReservedHook5(LPARAM, LPARAM) {}
    virtual void ReservedHook6(LPARAM, LPARAM, LPARAM) {}
    virtual void ReservedHook7() {}
    virtual void ReservedHook8(LPARAM, LPARAM, LPARAM, LPARAM, LPARAM, LPARAM, LPARAM, LPARAM, LPARAM) {}
    virtual void ReservedHook9(LPARAM) {}
    virtual BOOL DrawClosedNotice(CDC* pDC, CStockKey* key);
    virtual int GetQuoteAreaHeight(CDC* pDC);
    virtual BOOL IsToolTarget();
    virtual void OnToolActivate(BOOL active);
    // The tick chart's cursor (the data inspector's tick) stands on a trade
    // of the pane's symbol: a child that lists trades brings its row into
    // view. The pane calls it through CTickPaneWnd::BroadcastCursorTick.
    virtual void SyncToTickIndex(int tick);
    virtual CStockKey* GetStockKey();
    virtual CDC* GetMemDC(int cx, int cy, BOOL flag);
    virtual CTickModeData* GetHostModeData();
    // The tick pane above this child; *direct (when given) receives the
    // window on the way whose parent is the pane.
    virtual CTickPaneWnd* FindHostTickPane(CWnd** direct);
    // Makes this child the tools' target of its tick pane; the current tool's
    // figure on the former target is painted away. The pane, or null.
    CTickPaneWnd* TakeToolTarget();

    // ---- helpers for subclasses and the pane ----
    // Creates the window unless it exists (control id index + 1).
    BOOL EnsureCreated(CWnd* parent, int index);
    CColorSet* GetColorScheme() const { return m_pColorSet; }
    // A colour of the scheme (black without a scheme).
    COLORREF SchemeColor(int entry) const;
    // Height of a line in the record's font of a kind (0 text, 1 digit);
    // -1 without a host settings record.
    int GetLineHeight(CDC* pDC, int fontKind, BOOL smaller, BOOL addOne);
    // Width of a text in that font; 10 without a host settings record.
    int GetTextWidth(CDC* pDC, int fontKind, const CString& text, BOOL smaller);
    // The pitch of label lines for a text height (108 %, in whole pixels).
    static int LineSpacing(int textHeight) { return textHeight * 108 / 100; }
    void DrawCellText(CDC* pDC, const CString& text, int x, int y, const RECT* clip, CFontRef* font,
                      COLORREF textColour, COLORREF backColour, UINT options);
    // The "V1" entry of an extended attribute as a number; -1 when missing.
    int GetExtAttrInt(int attribute, CStockKey* key, CString& raw);

    int GetHalfWidth(CDC* pDC, const RECT& rect);
    int GetHalfHeight(CDC* pDC, const RECT& rect);
    int GetSideColumnWidth(CDC* pDC);
    int GetSideTableWidth(CDC* pDC);
    int GetExtraLinesHeight(CDC* pDC);
    // The quote area's height for symbol types 1 and 16 (first offset a, 9
    // or 8): e the exchange's extra line (2 on exchange 7, else 1), m 0 when
    // the ratio bar is hidden, else 1, n the order book's depth, c the line
    // height, d the digit line height; oneRowSymbol for the symbol of
    // string 60085.
    static int DepthQuoteAreaHeight(int a, int e, int m, int n, int c, int d, bool oneRowSymbol);

    BOOL IsSubchartAvailable();
    // The same, with the parent pane already looked up (null when the parent
    // is no tick pane).
    BOOL IsSubchartAvailableIn(CTickPaneWnd* parent);
    BOOL IsMarketClosed();
    // Hands a key of a child to the tick pane above it (Ctrl+Up, backspace
    // and space step the layout and the sub-mode tabs); FALSE when no tick
    // pane is found or the pane does not take the key.
    BOOL ForwardCharToHostPane(UINT character);
    // The child view of the main frame's active view, through the host tick
    // pane; null without one.
    CWnd* GetHostActiveView(CWnd* from);

    // The trade rows (kind 1) that a note (kind 28) marks as a trial match
    // of the pre-opening session: listed among the trades, not trades of
    // the day.
    static std::set<int> TrialMatchRows(CStockKey* key);

    // ---- trade-side volumes of the pane's symbol ----
    static int GetTradeTickKind(const CStockKey* key);
    static BOOL HasTradeSideVolumes(const CStockKey* key);
    static void GetTradeSideTotals(const CStockKey* key, int& side1, int& side2);
    // The two sides' volumes of the last `minutes` minutes of trades.
    static void GetTradeSideVolumesInMinutes(const CStockKey* key, int minutes, int& side1, int& side2);
    // Totals and the last 15 minutes' volumes, in this order.
    static BOOL GetTradeSideStats(const CStockKey* key, std::vector<int>* values);
    static void DrawRatioBar(CDC* pDC, CColorSet* scheme, int a, int b, int c, int d, const RECT& rect);
    static void DrawTradeSideBar(CDC* pDC, CColorSet* scheme, const RECT& rect, const CStockKey* key,
                                 CFontRef* font, CString& side1Text, CString& side2Text,
                                 const std::vector<int>& values);

    // Invalidates `rect` of a window (the client when null) unless a repaint
    // of it is already pending: a busy second brings many notifications
    // before one paint.
    static void InvalidateUnlessPending(CWnd* wnd, const RECT* rect, BOOL erase = TRUE);
    // Whether the union of `outer` and `inner` is `outer`, without making it
    // (inner lies inside, or is empty while outer is not).
    static bool Covers(const RECT& outer, const RECT& inner) {
        const bool innerEmpty = inner.left >= inner.right || inner.top >= inner.bottom;
        const bool outerEmpty = outer.left >= outer.right || outer.top >= outer.bottom;
        if (innerEmpty != outerEmpty) return innerEmpty;
        if (innerEmpty)
            return inner.left == outer.left && inner.top == outer.top && inner.right == outer.right &&
                   inner.bottom == outer.bottom;
        return outer.left <= inner.left && outer.top <= inner.top && inner.right <= outer.right &&
               inner.bottom <= outer.bottom;
    }

    // ---- helpers of the children with a scroll bar and controls ----
    // The scroll code a key sends to the scroll bar (Page Up/Down, Up,
    // Down); -1 for other keys.
    static int ScrollCodeOfKey(UINT key);
    // The position a scroll code moves to from `info` (pages of `pageStep`
    // rows, `track` the thumb position), held within the range.
    static int ScrollTarget(const SCROLLINFO& info, UINT code, UINT track, int pageStep);
    // Moves a control to `rect` and shows it, or hides it for an empty one.
    static void PlaceControl(CWnd& control, const CRect& rect);

    // ---- messages ----
    int OnCreate(LPCREATESTRUCT lpcs);
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnSysColorChange();
    void OnLButtonDblClk(UINT flags, CPoint point);
    // A left press goes to the drawing tools on a tool target only.
    void OnLButtonDown(UINT flags, CPoint point);
    // The page view's drag cursor while a pane is dragged; the move does not
    // go to the drawing tools.
    void OnMouseMove(UINT flags, CPoint point);
    // The drag cursor, else the current drawing tool's, else the arrow.
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    // A click on the end-of-day notice's link: the companion program opens
    // the tick view of the pane's symbol. Always 0.
    LRESULT OnExecTickLink(WPARAM wParam, LPARAM lParam);
    // The link under the end-of-day notice while it is shown, else null.
    CLinkLabel* GetNoticeLink() const { return m_pNoticeLink; }

protected:
    // The end-of-day notice `text` in `rect` while the companion program
    // serves the symbol's after-hours data: centred in `rect` when the user
    // holds no US-market right, else on the line above the middle with the
    // companion's link under it for the companion's exchange (no link for
    // the others). FALSE, with nothing drawn, without the companion bridge.
    BOOL DrawEndOfDayNotice(CDC* pDC, const CRect& rect, const CString& text, int exchange, CFontRef* font);
    // Takes the link of the end-of-day notice away.
    void DropNoticeLink() { DeleteNoticeLink(); }
    // Repaints now unless the pane defers painting (then remembers it).
    void Repaint();
    // Paints the clip box of pDC: through the pane's memory DC when there
    // is one (clipped to the box, then copied), else straight; the box is
    // filled with the background colour and `draw` paints the rest.
    template <class Draw>
    void PaintClipBox(CDC* pDC, Draw&& draw) {
        if (!pDC) return;
        CRect client;
        GetClientRect(&client);
        CRect clip;
        pDC->GetClipBox(&clip);
        CDC* mem = GetMemDC(client.Width(), client.Height(), FALSE);
        CDC* dc = mem ? mem : pDC;
        const int saved = dc->SaveDC();
        if (mem) mem->IntersectClipRect(clip.left, clip.top, clip.right, clip.bottom);
        dc->FillSolidRect(&clip, SchemeColor(20));
        draw(dc, clip);
        dc->RestoreDC(saved);
        if (mem) pDC->BitBlt(clip.left, clip.top, clip.Width(), clip.Height(), mem, clip.left, clip.top, SRCCOPY);
    }
    // The tick pane when it is this window's parent, else null. A pane makes
    // and owns its children and never moves them to another parent, so the
    // pane found is kept for as long as the window lives: the lookups made
    // for every quote notification cost no window query.
    CTickPaneWnd* GetDirectHostPane() {
        if (m_hWnd && m_hWnd == m_hHostOf) return m_pDirectHost;
        return FindDirectHostPane();
    }
    // A child that reacts to its pane's symbol only, and to the keys it puts
    // in OtherSymbols, passes FALSE; TRUE brings back every notification
    // (for as long as it has something to do on any of them).
    void SetHearsAllSymbols(bool all) {
        if (all != m_hearsAllSymbols) ++s_hearingChanges;
        m_hearsAllSymbols = all;
    }
    CTickNoticeFilter& OtherSymbols() {
        ++s_hearingChanges;
        return m_otherSymbols;
    }

    DECLARE_MESSAGE_MAP()

private:
    CTickPaneWnd* FindDirectHostPane();
    static inline uint32_t s_hearingChanges = 0;   // the user-interface thread's
    CWnd* m_pParentBeforeCreate = nullptr;
    HWND m_hHostOf = nullptr;                 // the window GetDirectHostPane looked up for
    CTickPaneWnd* m_pDirectHost = nullptr;    // its parent as a tick pane, or null
    bool m_hearsAllSymbols = true;
    CTickNoticeFilter m_otherSymbols;
    CColorSet* m_pColorSet = nullptr;
    CFontRef* m_pTextFont = nullptr;    // owned references taken at creation
    CFontRef* m_pDigitFont = nullptr;
    CLinkLabel* m_pNoticeLink = nullptr;  // owned; see DrawClosedNotice
    void DeleteNoticeLink();
};

// A child kind whose window is still to come: it is never offered, and when
// a saved page still asks for its place it shows the "not available" notice.
class CTickPendingChildWnd : public CTickChildWnd {
    DECLARE_DYNCREATE(CTickPendingChildWnd)
public:
    BOOL IsAvailable() override { return FALSE; }
    void OnDraw(CDC* pDC) override;
    void DrawToDC(CDC* pDC, int scale) override;
};
