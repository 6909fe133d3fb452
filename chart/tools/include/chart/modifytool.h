#pragma once
// The select-and-edit tool (tool id 0, current when no drawing tool is
// chosen): it selects a stored figure under the mouse, offers its line
// colour and style menu, restyles it and deletes it. Every kind is hit
// tested by the tool that draws it.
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
    void CancelCapture() override;

    BOOL HasSelection() override { return m_nSelected >= 0; }
    BOOL GetSelectedPen(CToolPaneBase* pane, ToolPen* pen, int* kind) override;
    BOOL SetSelectedPen(CToolPaneBase* pane, const ToolPen& pen) override;

    // Selects the figure at the client point: the last drawn of the point's
    // area that its kind's tool hits. TRUE when one is selected.
    BOOL SelectAt(CToolPaneBase* pane, POINT pt);
    // Position of the selected figure in the pane's list; -1 none.
    int GetSelected() const { return m_nSelected; }

private:
    // The selected figure in the list of the pane it was selected on.
    ToolDrawObject* SelectedFigure(CToolPaneBase* pane);
    void ForgetSelection();

    int m_nSelected = -1;
    CToolPaneBase* m_pSelectedOn = nullptr;
};
