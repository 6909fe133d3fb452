#pragma once
// The select-and-edit tool (tool id 0, current when no drawing tool is
// chosen): it selects a stored figure under the mouse, shows its handles,
// moves the whole figure or one handle by dragging, offers its line colour
// and style menu, restyles it and deletes it. Every kind is hit tested and
// drawn by the tool that draws it.
#include "chart/tool.h"

class CModifyTool : public CBaseTool {
    DECLARE_DYNAMIC(CModifyTool)

public:
    // The context menu of a selected figure; its first sub-menu holds the
    // line colour and line style commands.
    enum { kFigureMenu = 25152 };

    CModifyTool();

    int GetToolFlags() override { return 0x3417; }
    int GetToolID() override { return 0; }
    BOOL Init() override;
    int OnMouseMessage(CToolPaneBase* pane, UINT msg, UINT keyFlags, int x, int y) override;
    int OnKeyMessage(CToolPaneBase* pane, UINT msg, UINT key, UINT repeat, UINT flags) override;
    void OnCancelMode(CToolPaneBase* pane) override;
    void Activate(BOOL on) override;
    void AttachPane(CToolPaneBase* pane, BOOL attach) override;
    void OnPaneGone(CToolPaneBase* pane) override {
        if (pane == m_pSelectedOn) ForgetSelection();
    }
    void CancelCapture() override;
    BOOL OnSetCursor(CToolPaneBase* pane, UINT hitTest, UINT msg) override;
    // The handles of the selected figure (and, while it is dragged, the
    // figure where it would land); `obj` is not used.
    void DrawObject(CToolPaneBase* pane, CDC* dc, ToolDrawObject* obj, CRgn* clip) override;
    // While a handle is dragged: the cross-hair at the point the handle
    // takes, over the freshly painted chart.
    BOOL DrawRubberBand(CToolPaneBase* pane, CDC* dc, BOOL erase) override;
    // The handles of `obj` for anchor points (x1, y1) and (x2, y2), clipped
    // to `clip`: inverted (R2_NOT) in an XOR pass, else in colour entry 21.
    // FALSE without a pane or figure or for a kind without handles.
    BOOL DrawSegment(CToolPaneBase* pane, ToolDrawObject* obj, CDC* dc, int x1, int y1, int x2, int y2,
                     const RECT* clip, BOOL xorPass, BOOL final) override;

    BOOL HasSelection() override { return m_nSelected >= 0; }
    BOOL GetSelectedPen(CToolPaneBase* pane, ToolPen* pen, int* kind) override;
    BOOL SetSelectedPen(CToolPaneBase* pane, const ToolPen& pen) override;

    // Selects the figure at the client point: the last drawn of the point's
    // area that its kind's tool hits. TRUE when one is selected.
    BOOL SelectAt(CToolPaneBase* pane, POINT pt);
    // Position of the selected figure in the pane's list; -1 none.
    int GetSelected() const { return m_nSelected; }
    // What the press on the selected figure drags: 0 nothing, 1 the whole
    // figure, 2 to 9 one handle (2 and 6 the first and second anchor; a
    // box's edges 3, 5, 7, 9 and its other corners 4, 8).
    int GetDragMode() const { return m_nDragMode; }
    // The handle code of the figure at the client point; 0 none, 1 a box's
    // centre.
    int HitHandle(CToolPaneBase* pane, POINT pt, const ToolDrawObject& obj);

private:
    // The selected figure in the list of the pane it was selected on.
    ToolDrawObject* SelectedFigure(CToolPaneBase* pane);
    void ForgetSelection();
    // One drag step to the client point: changes the working copy.
    void ApplyDrag(CToolPaneBase* pane, POINT pt);
    // Moves every anchor of the figure's move class by the offset between
    // two client points, in bars (from the bar the figure last followed)
    // and in value; FALSE when a point lies outside the area.
    BOOL MoveFigure(CToolPaneBase* pane, ToolDrawObject* obj, POINT* from, POINT to);
    // A figure moved by a window that moves anchors by the offset of two
    // client points itself; FALSE when the window does not.
    BOOL MoveFigureByOffset(CToolPaneBase* pane, ToolDrawObject* obj, POINT* from, POINT to);
    // Ends a drag: the working copy replaces the stored figure (keep) or is
    // dropped (cancel). The tracking result.
    int EndDrag(CToolPaneBase* pane, BOOL keep);
    void SetHandleCursor(int code, const ToolDrawObject& obj, CToolPaneBase* pane);
    // Whether the selected figure shows its handles: its anchors that the
    // figure moves by lie on shown bars.
    BOOL HandlesShown(CToolPaneBase* pane, const ToolDrawObject& obj);
    void DrawHandles(CToolPaneBase* pane, CDC* dc, const ToolDrawObject& obj, const RECT& clip);
    BOOL DrawHandlesAt(CToolPaneBase* pane, CDC* dc, const ToolDrawObject& obj, POINT p1, POINT p2,
                       const RECT& clip, BOOL invert);
    // The point a dragged handle takes for the cursor (the cursor's chart
    // values mapped back); the cross-hair stands there.
    void FollowCrossHair(CToolPaneBase* pane, POINT cursor);

    int m_nSelected = -1;
    CToolPaneBase* m_pSelectedOn = nullptr;
    int m_nDragMode = 0;
    POINT m_ptPress{};           // client point of the press that began the drag
    POINT m_ptLastMouse{};       // client point of the previous drag step
    int m_nLastBar = 0;          // bar the moved figure last followed
    BOOL m_bDragging = FALSE;    // the mouse went past the drag threshold
    ToolDrawObject m_objStored;  // the figure as stored when the drag began
    POINT m_ptCross{kToolNoPos, kToolNoPos};   // cross-hair of a handle drag (client)
};
