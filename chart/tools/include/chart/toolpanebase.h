#pragma once
// CToolPaneBase: the window base of every chart-like window that hosts the
// drawing tools. It routes the window's mouse, key, cursor and cancel
// messages to the tool manager's current tool and turns the tool's answers
// into mouse capture; it declares the host operations through which the
// tools ask the window about its areas and coordinates (harmless defaults,
// the chart windows override them); and it draws the figures kept in the
// pane record of its parent pane. The pane frame's drawing-tool commands
// reach it as IPaneToolWnd (pages/view/panetools.h).
#include "pages/records/tooldraw.h"
#include "pages/view/panetools.h"
#include "win32/afxwin.h"

#include <vector>

class CToolMgr;
class CTool;
class CPaneRecord;
class CFont;
class CColorSet;
class CFontSet;
struct InspectItem;

// Message sent to every window of the main frame after the figures of a
// tool-data key changed (wParam the key text, lParam the sending window).
inline constexpr UINT kToolObjectsChangedMsg = 0x607;
// Message announcing the window that became the tools' target.
inline constexpr UINT kToolTargetMsg = 0x606;
// Commands of the select-and-edit menu: line colour, line style and width.
inline constexpr UINT kToolLineColourCmd = 25153;
inline constexpr UINT kToolLineStyleCmd = 25154;

// Result codes of routed mouse and key messages.
enum ToolResult { kToolIgnored = 0, kToolConsumed = 1, kToolStartTracking = 2, kToolEndTracking = 3 };

class CToolPaneBase : public CWnd, public IPaneToolWnd {
    DECLARE_DYNCREATE(CToolPaneBase)

public:
    CToolPaneBase();
    ~CToolPaneBase() override;

    // ---- host operations (the tools call them) ----
    // Pane kinds in the low byte, 0x400, 0x1000, 0x2000.
    virtual int GetSupportedToolFlags() { return 0; }
    // Area -1: the whole chart rectangle.
    virtual BOOL GetAreaRect(RECT* out, int area) { (void)out; (void)area; return FALSE; }
    virtual int GetAreaCount() { return 0; }
    virtual BOOL GetAreaKey(int area, CString* out) { (void)area; (void)out; return FALSE; }
    virtual int FindAreaByKey(const char* key, BOOL flag) { (void)key; (void)flag; return -1; }
    virtual int GetDefaultArea() { return -1; }
    virtual void NormaliseKey(CString* key) { (void)key; }
    virtual int HitTestArea(POINT* pt, ChartAreaInfo* out, BOOL byYOnly) {
        (void)pt; (void)out; (void)byYOnly;
        return -1;
    }
    virtual BOOL GetAreaInfo(int area, ChartAreaInfo* out) { (void)area; (void)out; return FALSE; }
    virtual BOOL PointToToolPoint(int area, POINT* pt, ToolPoint* out) { (void)area; (void)pt; (void)out; return FALSE; }
    virtual BOOL FormatValue(int area, double value, CString* out) { (void)area; (void)value; (void)out; return FALSE; }
    virtual BOOL ToolPointToClient(int area, POINT* out, ToolPoint* in, BOOL flag, BOOL* found) {
        (void)area; (void)out; (void)in; (void)flag; (void)found;
        return FALSE;
    }
    virtual BOOL ToolPointToPoint(int area, ToolPoint* in, POINT* out) { (void)area; (void)in; (void)out; return FALSE; }
    virtual BOOL AnchorToToolPoint(int area, int frequency, int date, int time, double value, ToolPoint* out,
                                   BOOL* found) {
        (void)area; (void)frequency; (void)date; (void)time; (void)value; (void)out; (void)found;
        return FALSE;
    }
    // A host operation no tool calls; it answers nothing here.
    virtual BOOL ToolHook6(LPARAM a, LPARAM b, LPARAM c, LPARAM d, LPARAM e, LPARAM f) {
        (void)a; (void)b; (void)c; (void)d; (void)e; (void)f;
        return FALSE;
    }
    // Moves a point by bars or, in value, by pixels.
    virtual BOOL MoveToolPoint(int area, ToolPoint* in, ToolPoint* out, int barStep, int pixelStep) {
        (void)area; (void)in; (void)out; (void)barStep; (void)pixelStep;
        return FALSE;
    }
    // Where a stepped point ended: the area it asks for and whether it
    // crossed into the area below or above the one it started in.
    struct ToolStepArea {
        int area = -1;
        BOOL intoBelow = FALSE;
        BOOL intoAbove = FALSE;
    };
    // MoveToolPoint that also says where the point went: a window whose
    // areas are stacked reports a vertical step past an area's edge as a
    // move into the neighbouring area. By default the point stays in its
    // area.
    virtual BOOL MoveToolPointAcross(int area, ToolPoint* in, ToolPoint* out, int barStep, int pixelStep,
                                     ToolStepArea* where) {
        if (where) *where = ToolStepArea{area, FALSE, FALSE};
        return MoveToolPoint(area, in, out, barStep, pixelStep);
    }
    // Moves a point sideways by bars for a figure being moved: no further
    // than the first and the last shown bar, the value kept, the chart not
    // scrolled. The window's arrow-key step serves unless a window scrolls
    // or snaps in it.
    virtual BOOL ShiftToolPoint(int area, ToolPoint* in, ToolPoint* out, int barStep) {
        return MoveToolPoint(area, in, out, barStep, 0);
    }
    // The mapping of an anchor that lies outside the chart's bars.
    virtual BOOL AnchorToPointExt(int area, ToolDrawObject* obj, ToolAnchor* anchor, POINT* out, BOOL* found,
                                  BOOL flag) {
        (void)area; (void)obj; (void)anchor; (void)out; (void)found; (void)flag;
        return FALSE;
    }
    virtual BOOL UpdateAnchorIndex(int delta, ToolPoint* pt, ToolAnchor* anchor) {
        (void)delta; (void)pt; (void)anchor;
        return FALSE;
    }
    // A whole figure dragged from one client point to another: *out is the
    // anchor moved by that offset in chart terms (a window may pull to->x
    // back to where the anchor stopped); *state gathers what the window
    // reports over the anchors of one step. FALSE when the window does not
    // move anchors this way.
    virtual BOOL MoveAnchorByOffset(int area, const ToolAnchor& in, ToolAnchor* out, POINT from, POINT* to,
                                    int* state) {
        (void)area; (void)in; (void)out; (void)from; (void)to; (void)state;
        return FALSE;
    }
    // A whole figure dragged from one client point to another, moved by the
    // window itself (every anchor together, each held inside the shown
    // window; *from is the point the drag continues from). FALSE when the
    // window leaves the move to the tool.
    virtual BOOL MoveObjectAnchors(int area, ToolDrawObject* obj, POINT* from, POINT to) {
        (void)area; (void)obj; (void)from; (void)to;
        return FALSE;
    }
    // Completes an anchor moved by MoveAnchorByOffset (its date and time
    // from where it now lies).
    virtual BOOL SettleMovedAnchor(int area, ToolAnchor* anchor) {
        (void)area; (void)anchor;
        return FALSE;
    }
    // Whether the chart shows a bar at the point now.
    virtual BOOL IsToolPointVisible(ToolPoint* pt, int frequency, int area) {
        (void)pt; (void)frequency; (void)area;
        return FALSE;
    }
    virtual void FormatToolPoint(int area, ToolPoint* pt, CString* out) { (void)area; (void)pt; (void)out; }
    virtual void OnToolObjectChanged(int area, const char* key) { (void)area; (void)key; }
    // The news marks of the chart shown again (a chart with a news area
    // answers it).
    virtual void RefreshNews() {}
    // Tool id -1: the current tool.
    BOOL CanUseTool(int toolId) override;
    // The font of the value labels (null: the font of the set that
    // PrepareValueFormat fills).
    virtual CFont* GetToolValueFont() { return nullptr; }
    // Fills the font set of the value texts the tools write (the line
    // tools' date and price labels); answers its size. By default the set
    // takes 10 points.
    virtual int PrepareValueFormat(CFontSet* fonts);
    // Shows the value and time under a tool's point next to the axes; area
    // -1 removes the captions.
    virtual void ShowValueCaption(double value, int area, const ToolPoint& pt, COLORREF colour, BOOL flag) {
        (void)value; (void)area; (void)pt; (void)colour; (void)flag;
    }
    // A host operation no tool calls; it does nothing here.
    virtual void ToolHook1(LPARAM a) { (void)a; }
    virtual int GetBarWidth() { return 1; }
    // The bar width in pixels of the K-line chart settings that the pane
    // keeps (mode 10), which sizes the arrows; 0 without such settings.
    virtual int GetKLineBarWidth();
    // The colour scheme the tools draw with (the main frame's by default).
    virtual CColorSet* GetToolColorSet();
    virtual BOOL SupportsInspector() { return FALSE; }
    // The data inspector's lines for a point of an area, at most `max` of
    // them into `items`; the count (0: nothing to show).
    virtual int InspectAt(int area, const ToolPoint& pt, InspectItem* items, int max) {
        (void)area; (void)pt; (void)items; (void)max;
        return 0;
    }
    // Whether the inspector may show the main frame's inspection bar over
    // this window (a window that shows the values itself answers FALSE).
    virtual BOOL ToolQueryFlag() { return TRUE; }
    // The inspector's position moved to this point of an area. A window
    // that follows the newest bar sets the follow-latest flag from it; by
    // default the flag goes.
    virtual void OnToolObjectSelect(int area, int frequency, int date, int time, double value) {
        (void)area; (void)frequency; (void)date; (void)time; (void)value;
        SetFollowLatest(FALSE);
    }
    virtual CPaneRecord* GetPaneData();
    virtual CWnd* GetParentWnd();
    virtual std::vector<ToolPoint> GetBarsBetween(int date1, int time1, int date2, int time2) {
        (void)date1; (void)time1; (void)date2; (void)time2;
        return {};
    }
    virtual CToolMgr* GetToolMgr();
    virtual BOOL OnToolMouse(UINT msg, UINT keyFlags, int x, int y);
    // The strip in which the window writes its dates (the vertical line's
    // label); empty for windows without one.
    virtual RECT GetDateScaleRect() { return RECT{}; }
    // The main chart's type of the shown frequency (0 the close line, 1 the
    // candles, ...).
    virtual int GetToolMainChartType() { return 1; }

    // ---- tool state ----
    BOOL IsToolTracking() const { return m_tracking; }
    BOOL IsToolDragging() const override { return m_tracking; }
    void SetToolTracking(BOOL on) { m_tracking = on; }
    BOOL IsFollowLatest() const { return m_followLatest; }
    // Stores the follow-latest flag as 0 or 1 and answers what was stored.
    BOOL SetFollowLatest(BOOL on) { return m_followLatest = on ? TRUE : FALSE; }
    BOOL IsNoRubberBandAfterPaint() const { return m_noRubberBand; }
    void SetNoRubberBandAfterPaint(BOOL on) { m_noRubberBand = on; }

    void CancelTool();
    BOOL AttachTool();
    void AttachIfUsable(BOOL attach);
    int GetToolArea();
    // The chart's own cursor line hands its value to the current tool (the
    // mode is the chart's own; the tool does not get it) and ends the feed.
    void UpdateToolValue(BOOL active, int mode, double value, int date, int time);
    BOOL EndToolUpdate(BOOL flag);
    // With the data window tool current: the main frame's tool option bar
    // is repainted and, when shown, filled again for this window.
    void RefreshInspectorBar();
    // Tells every window of the main frame that the figures of `key` changed.
    void BroadcastObjectsChanged(const char* key);
    // Whether this window's pane is the active pane of the active page.
    virtual BOOL IsOnActivePage();
    // Removes the figures hit at the point (all of them, or all of the
    // area's key); answers how many went.
    int EraseObjectsAt(int area, POINT pt, BOOL all, BOOL allOfKey);
    // Draws the stored figures of the frequency whose key names this chart
    // (its first three fields), shapes in their own pass, and the figures
    // drawn for every symbol.
    void DrawToolObjects(CDC* dc, int frequency, const char* key, CRgn* clip);
    void DrawShapeObjects(CDC* dc, int frequency, const char* key, CRgn* clip);
    void DrawAllSymbolObjects(CDC* dc, int frequency, const char* key, CRgn* clip);
    // Result code of a tool -> whether the message was consumed.
    BOOL ApplyToolResult(int code);
    BOOL RouteKeyToTool(UINT msg, UINT key, UINT repeat, UINT flags);
    // The mouse routing of the message handlers: attaches the tool on a
    // left press, then OnToolMouse.
    BOOL RouteMouseToTool(UINT msg, UINT keyFlags, POINT pt);

protected:
    DECLARE_MESSAGE_MAP()
    int OnCreate(LPCREATESTRUCT cs);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnRButtonDown(UINT flags, CPoint point);
    void OnRButtonDblClk(UINT flags, CPoint point);
    void OnRButtonUp(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    // WM_KEYDOWN: the tool attached when it is on here, then the key routed
    // to it; default processing when it does not take the key.
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    void OnKeyUp(UINT key, UINT repeat, UINT flags);
    void OnChar(UINT key, UINT repeat, UINT flags);
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    void OnContextMenu(CWnd* wnd, CPoint point);
    void OnCancelMode();
    // The window going: the tool manager forgets it as the tools' window.
    void OnDestroy();
    // Line colour (25153) and line style and width (25154) of the figure
    // the select-and-edit tool has selected.
    void OnToolLineColour();
    void OnToolLineStyle();
    // The selected figure's pen and kind when the select-and-edit tool is
    // current and has one.
    CTool* SelectedFigurePen(ToolPen* pen, int* kind);
    LRESULT OnToolTarget(WPARAM wParam, LPARAM lParam);
    LRESULT OnToolObjectsChanged(WPARAM wParam, LPARAM lParam);
    // The part of WM_KEYDOWN that belongs to the tools: TRUE when consumed.
    BOOL RouteKeyDownToTool(UINT key, UINT repeat, UINT flags);
    // The part of WM_CANCELMODE that belongs to the tools.
    void CancelToolMode();

private:
    void DrawFigures(CDC* dc, int frequency, const char* key, CRgn* clip, int pass);

    BOOL m_tracking = FALSE;
    BOOL m_noRubberBand = FALSE;
    BOOL m_followLatest = FALSE;
};

// Whether the first three comma-separated fields of two keys agree (case
// does not matter).
bool ToolKeysMatch(const char* a, const char* b);
