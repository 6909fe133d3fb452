#pragma once
// The data window tool (13): it follows the cursor over a chart (while the
// left button is held, with Shift, or always where the page shows a cross
// line), marks the chosen bar with an inverted cross-hair and hands the
// bar's values to the main frame's data bar and to the window itself
// (a K-line pane's data panel follows them). The left and right arrow
// keys step the chosen bar; putting the tool away hides the bar.
#include "chart/datawindowitem.h"
#include "chart/tool.h"

#include <vector>

class CInspectorTool : public CBaseTool {
    DECLARE_DYNAMIC(CInspectorTool)

public:
    // Most lines one reading shows.
    static constexpr int kMaxItems = 172;

    explicit CInspectorTool(BOOL showBar = TRUE);
    int GetToolFlags() override { return 0x3007; }
    int GetToolID() override { return 13; }
    BOOL Init() override;
    int OnMouseMessage(CToolPaneBase* pane, UINT msg, UINT keyFlags, int x, int y) override;
    int OnKeyMessage(CToolPaneBase* pane, UINT msg, UINT key, UINT repeat, UINT flags) override;
    void OnCancelMode(CToolPaneBase* pane) override;
    BOOL DrawRubberBand(CToolPaneBase* pane, CDC* dc, BOOL erase) override;
    void TrackCursor(CToolPaneBase*, POINT*) override {}
    void Activate(BOOL on) override;
    void AttachPane(CToolPaneBase* pane, BOOL attach) override;
    // The inspected window going: its marker and point go with it (nothing
    // is drawn on it any more).
    void OnPaneGone(CToolPaneBase* pane) override;
    BOOL IsAttachedTo(CToolPaneBase* pane) override { return pane && pane == m_pInspectPane; }
    int GetCurrentArea(CToolPaneBase* pane) override;
    // The chart's own cursor line feeds the data window tool: with `active` the bar
    // of (date, time) at `value` becomes the chosen one (the cross-hair
    // goes until EndUpdate); without, the chosen bar's point is kept for
    // EndUpdate. Only the manager's tool pane is followed.
    void UpdateValue(CToolPaneBase* pane, BOOL active, double value, int date, int time) override;
    // Ends a feed: with `flag` the cross-hair, caption and bar move to the
    // bar fed by UpdateValue; without, to the bar at the kept point (none:
    // the reading ends).
    BOOL EndUpdate(CToolPaneBase* pane, BOOL flag) override;
    // Reads a stored figure's first anchor on the pane.
    void BeginEdit(CToolPaneBase* pane, ToolDrawObject* obj) override;
    void CancelCapture() override;
    // The chosen position when `pane` is the chosen pane.
    BOOL GetAnchor(CToolPaneBase* pane, ToolAnchor* out) const override;
    // The data bar refreshed over the pane: it shows the chosen bar again.
    void OnOptionBarShown(CToolPaneBase* pane) override;
    BOOL IsUpdating() const { return m_bUpdating; }

    // Reads the bar under a client point of the pane: marks it, fills
    // the data bar and tells the pane. FALSE when the point lies on no
    // bar of an area.
    BOOL InspectPoint(CToolPaneBase* pane, POINT pt);
    // Fills the data bar with the values of the chosen point; FALSE
    // when the pane gives no lines.
    BOOL ShowInspect(CToolPaneBase* pane, BOOL show);
    // Hides the data bar and forgets the pane.
    void CloseInspect();

    CToolPaneBase* GetInspectPane() const { return m_pInspectPane; }
    const ToolPoint& GetInspected() const { return m_chosenPoint; }
    int GetInspectedArea() const { return m_nChosenArea; }
    BOOL HasInspected() const { return m_bHasPoint; }
    POINT GetMarker() const { return m_ptMarker; }
    // Whether the cursor is followed without a button or Shift: the pane's
    // page shows a cross line.
    static BOOL IsCrossLineMode(CToolPaneBase* pane);

private:
    // The inverted cross-hair over the pane's chart rectangle at `pt`.
    void DrawMarker(CToolPaneBase* pane, CDC* dc, POINT pt);
    void MoveMarker(CToolPaneBase* pane, POINT to);
    void EraseMarker(CToolPaneBase* pane);
    BOOL ShowFrameFlag(CToolPaneBase* pane);
    // The chosen bar's value caption beside the scale (`last` while the
    // cross-hair shows it).
    void ShowCaption(CToolPaneBase* pane, BOOL last);
    // The cross-hair onto the chosen bar's column at `y` (-1: the bar's value).
    void MarkChosenBar(CToolPaneBase* pane, int y);

    CToolPaneBase* m_pInspectPane = nullptr;
    ToolPoint m_chosenPoint{};
    int m_nChosenArea = -1;
    BOOL m_bHasPoint = FALSE;
    POINT m_ptMarker{-1, -1};
    BOOL m_bMarkerShown = FALSE;
    BOOL m_bShowBar = TRUE;
    BOOL m_bUpdating = FALSE;
    POINT m_ptUpdate{-1, -1};
    int m_nUpdateArea = 0;
    std::vector<InspectItem> m_items;
};
