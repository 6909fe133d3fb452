#pragma once
// The drawing-tool interface (CTool) and the shared machinery of the tools
// (CBaseTool): placing a figure with one or two anchors by mouse or keys,
// point mapping with keyboard snapping to the bar's prices, the inverted
// cross-hair and rubber band, the status-bar read-out and the commit of a
// finished figure into the pane record. One tool object serves every chart
// window; the window it works on is the manager's tool pane.
#include "pages/records/tooldraw.h"
#include "win32/afxwin.h"

#include <functional>

class CToolMgr;
class CToolPaneBase;

class CTool : public CObject {
    DECLARE_DYNAMIC(CTool)

public:
    CTool();
    ~CTool() override;

    virtual int GetToolFlags() { return 0; }
    virtual int GetToolID() { return 0; }
    virtual BOOL Init() { return TRUE; }
    virtual int OnMouseMessage(CToolPaneBase* pane, UINT msg, UINT keyFlags, int x, int y);
    virtual int OnKeyMessage(CToolPaneBase* pane, UINT msg, UINT key, UINT repeat, UINT flags);
    virtual void OnCancelMode(CToolPaneBase* pane) { (void)pane; }
    virtual BOOL OnSetCursor(CToolPaneBase* pane, UINT hitTest, UINT msg);
    virtual BOOL DrawRubberBand(CToolPaneBase* pane, CDC* dc, BOOL erase);
    virtual void DrawObject(CToolPaneBase* pane, CDC* dc, ToolDrawObject* obj, CRgn* clip);
    // TRUE when the point lies on the stored figure; the point (-1, -1)
    // only redraws the figure.
    virtual BOOL HitTest(CToolPaneBase* pane, POINT* pt, ToolDrawObject* obj, BOOL anyFrequency, BOOL keyFlag);
    virtual void TrackCursor(CToolPaneBase* pane, POINT* clientPt) { (void)pane; (void)clientPt; }
    virtual void Activate(BOOL on) { (void)on; }
    virtual void AttachPane(CToolPaneBase* pane, BOOL attach) { (void)pane; (void)attach; }
    // The window is being destroyed: a tool that keeps it forgets it.
    virtual void OnPaneGone(CToolPaneBase* pane) { (void)pane; }
    virtual BOOL Refresh() { return TRUE; }
    virtual BOOL IsAttachedTo(CToolPaneBase* pane);
    virtual int GetCurrentArea(CToolPaneBase* pane) { (void)pane; return m_nArea; }
    // The position the tool shows on the pane (the data window tool's chosen
    // bar); FALSE when it shows none there.
    virtual BOOL GetAnchor(CToolPaneBase* pane, ToolAnchor* out) const { (void)pane; (void)out; return FALSE; }
    virtual void UpdateValue(CToolPaneBase* pane, BOOL active, double value, int date, int time) {
        (void)pane; (void)active; (void)value; (void)date; (void)time;
    }
    virtual BOOL EndUpdate(CToolPaneBase* pane, BOOL flag) { (void)pane; (void)flag; return TRUE; }
    virtual void BeginEdit(CToolPaneBase* pane, ToolDrawObject* obj) { (void)pane; (void)obj; }
    // The main frame's tool option bar was refreshed over the pane.
    virtual void OnOptionBarShown(CToolPaneBase* pane) { (void)pane; }
    virtual BOOL HasAnchorPoints(CToolPaneBase* pane, BOOL firstOnly) { (void)pane; (void)firstOnly; return TRUE; }
    virtual void CancelCapture() {}

    // The select-and-edit tool's figure: whether one is selected, its pen
    // and kind, a new pen for it, and the default colours of a kind (-1:
    // none). Other tools select nothing.
    virtual BOOL HasSelection() { return FALSE; }
    virtual BOOL GetSelectedPen(CToolPaneBase* pane, ToolPen* pen, int* kind) {
        (void)pane; (void)pen; (void)kind; return FALSE;
    }
    virtual BOOL SetSelectedPen(CToolPaneBase* pane, const ToolPen& pen) { (void)pane; (void)pen; return FALSE; }
    virtual COLORREF GetKindLineColor(CToolPaneBase* pane, int kind) { (void)pane; (void)kind; return CLR_INVALID_PEN; }
    virtual COLORREF GetKindFillColor(CToolPaneBase* pane, int kind) { (void)pane; (void)kind; return CLR_INVALID_PEN; }
    static constexpr COLORREF CLR_INVALID_PEN = static_cast<COLORREF>(-1);

    CToolPaneBase* GetToolPane() const;
    void SetToolPane(CToolPaneBase* pane);
    void SetToolMgr(CToolMgr* mgr) { m_pToolMgr = mgr; }
    CToolMgr* GetToolMgr() const { return m_pToolMgr; }
    CWnd* GetMainFrame() const;
    void SetLastPoint(POINT pt) { m_ptLast = pt; }
    POINT GetLastPoint() const { return m_ptLast; }
    void SetCurrentArea(int area) { m_nArea = area; }
    void ResetAnchors();
    void SetHeldKey(int key) { m_nHeldKey = key; }
    int GetHeldKey() const { return m_nHeldKey; }
    const ToolDrawObject& GetObject() const { return m_obj; }

protected:
    POINT m_ptFirst;
    ToolPoint m_tpFirst{};
    POINT m_ptSecond;
    ToolPoint m_tpSecond{};
    int m_nHeldKey = 0;
    BOOL m_bTrackDrag = TRUE;
    CToolMgr* m_pToolMgr = nullptr;
    ToolDrawObject m_obj;
    POINT m_ptLast;          // screen coordinates
    int m_nArea = -1;
    int m_nFrequency = -2147483647 - 1;
    BOOL m_bErase = FALSE;
    BOOL m_bCrossHairOff = FALSE;
    BOOL m_bResetOnRedraw = FALSE;
    BOOL m_bSecondPhase = FALSE;
    BOOL m_bWasInArea = FALSE;
    BOOL m_bEraseLabels = FALSE;
};

class CBaseTool : public CTool {
    DECLARE_DYNAMIC(CBaseTool)

public:
    CBaseTool();

    int GetToolFlags() override { return 0x3417; }
    BOOL Init() override;
    int OnMouseMessage(CToolPaneBase* pane, UINT msg, UINT keyFlags, int x, int y) override;
    int OnKeyMessage(CToolPaneBase* pane, UINT msg, UINT key, UINT repeat, UINT flags) override;
    void OnCancelMode(CToolPaneBase* pane) override;
    BOOL OnSetCursor(CToolPaneBase* pane, UINT hitTest, UINT msg) override;
    BOOL DrawRubberBand(CToolPaneBase* pane, CDC* dc, BOOL erase) override;
    void Activate(BOOL on) override;
    void AttachPane(CToolPaneBase* pane, BOOL attach) override;
    BOOL Refresh() override;
    BOOL EndUpdate(CToolPaneBase* pane, BOOL flag) override;
    void BeginEdit(CToolPaneBase* pane, ToolDrawObject* obj) override;
    // 268 + kind for kinds 1-12, 288 rectangles (17), 289 circles (18).
    COLORREF GetKindLineColor(CToolPaneBase* pane, int kind) override;
    // 292 rectangles (17), 291 circles (18).
    COLORREF GetKindFillColor(CToolPaneBase* pane, int kind) override;

    // Colour entry of the scheme that applies to the pane.
    virtual COLORREF GetColor(CToolPaneBase* pane, int index);
    // Whether the pane already holds such a figure (one-point tools).
    virtual BOOL HasDuplicate(CToolPaneBase* pane, ToolDrawObject* obj) { (void)pane; (void)obj; return FALSE; }
    // Draws the figure between two points: inverted while placing
    // (xorPass), for good at the end (final).
    virtual BOOL DrawSegment(CToolPaneBase* pane, ToolDrawObject* obj, CDC* dc, int x1, int y1, int x2, int y2,
                             const RECT* clip, BOOL xorPass, BOOL final);

    // ---- shared routines ----
    BOOL MapPoint(CToolPaneBase* pane, POINT* pt, ToolPoint* out, BOOL* outside, UINT msg, UINT key, UINT repeat,
                  UINT flags);
    BOOL TrySnap(int mode, UINT msg, UINT key, BOOL lettersNeedCtrl, ToolPoint* tp, CToolPaneBase* pane, POINT pt);
    BOOL IsSnapKey(CToolPaneBase* pane, UINT msg, UINT ch);
    BOOL TrackTo(int x, int y, POINT* out, ToolAnchor* anchor, BOOL useAnchor, BOOL final);
    BOOL AnchorToPoint(CToolPaneBase* pane, const ToolDrawObject* obj, const ToolAnchor& anchor, POINT* out,
                       BOOL* found, BOOL flag);
    void DrawCrossHair(CDC* dc, const RECT& chart, int x, int y, CToolPaneBase* pane, ToolDrawObject* obj,
                       ToolAnchor* anchor, BOOL removing);
    BOOL ToggleCrossHair(CToolPaneBase* pane, CDC* dc, POINT pt);
    void ShowAnchorCaption(CToolPaneBase* pane, ToolDrawObject* obj, ToolAnchor* anchor, BOOL removing);
    BOOL ShowPointInStatusBar(CToolPaneBase* pane, const ToolPoint& tp);
    static void StoreAnchor(const ToolPoint& tp, ToolAnchor* anchor);
    void StoreFinalAnchor(CToolPaneBase* pane, const ToolPoint& tp, ToolAnchor* anchor);
    BOOL CommitObject(CToolPaneBase* pane, const ToolDrawObject& obj);
    int HandleTwoPointMouse(CToolPaneBase* pane, UINT msg, UINT keyFlags, int x, int y, POINT* first, POINT* second);
    int HandleOnePointMouse(CToolPaneBase* pane, UINT msg, UINT keyFlags, int x, int y, POINT* mark,
                            BOOL allSymbols);
    int HandleTwoPointKey(CToolPaneBase* pane, UINT msg, UINT key, UINT repeat, UINT flags, POINT* first,
                          POINT* second);
    int HandleOnePointKey(CToolPaneBase* pane, UINT msg, UINT key, UINT repeat, UINT flags, POINT* mark,
                          BOOL allSymbols);
    // Space and Enter press and release at the cursor, arrow and snap keys
    // move it: each as the mouse message `mouse` handles.
    int RouteKeyAsMouse(CToolPaneBase* pane, UINT msg, UINT key, UINT repeat, UINT flags,
                        const std::function<int(UINT msg, int x, int y)>& mouse);
    // Redraws the tracker at the last point (after a repaint of the pane).
    BOOL RedrawTracker(CToolPaneBase* pane, CDC* dc);
    // The cursor of this tool over a chart of the pane.
    HCURSOR ToolCursor(CToolPaneBase* pane);
    // Whether the cross-hair follows the tracker now.
    BOOL CrossHairApplies(CToolPaneBase* pane) const;
    void ClearCaption(CToolPaneBase* pane);

    // ---- routines of the figure tools ----
    // The figure's area by its key and the area's geometry; FALSE when the
    // chart does not show it.
    static BOOL FindObjectArea(CToolPaneBase* pane, const ToolDrawObject& obj, BOOL keyFlag, int* area,
                               ChartAreaInfo* info);
    // Maps the first two anchors of a figure; FALSE unless both map. The
    // found flags tell whether each point is shown.
    BOOL MapTwoAnchors(CToolPaneBase* pane, const ToolDrawObject& obj, POINT* a, POINT* b, BOOL* fa, BOOL* fb,
                       BOOL flag);
    // Whether the first anchor (and, unless firstOnly, the second) of the
    // figure being placed maps to a shown point.
    BOOL PlacedAnchorsShown(CToolPaneBase* pane, BOOL firstOnly);
    // Repaints a figure once through DrawObject on a client DC, clipped to
    // the area widened to the chart's right edge (or the client's).
    BOOL RedrawObjectClipped(CToolPaneBase* pane, ToolDrawObject* obj, const RECT& area, BOOL toClientRight);
    // The second anchor of the figure being placed follows the drag point:
    // anchor 1 is mapped into *first, anchor 2 re-taken from the drag point
    // (the last one while it still equals anchor 2's point, else the cursor)
    // and mapped into *second. 0: an anchor does not map; 1: an anchor is not
    // shown; 2: both are shown.
    int FollowDragPoint(CToolPaneBase* pane, POINT* first, POINT* second);
    // The cursor in the pane's client coordinates.
    static POINT CursorInClient(CToolPaneBase* pane);

protected:
    BOOL m_bSnapped = FALSE;
    POINT m_ptSnap;
    int m_nSnapMode = 0;
    ToolDrawObject m_objShown;
};
