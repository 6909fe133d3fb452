#pragma once
// CToolMgr: owns one object of every drawing tool, knows the current and
// the default tool and the chart window the current tool works on (the tool
// pane), and is the single door through which chart windows hand mouse, key,
// cursor and drawing requests to the tools. The main frame creates one; the
// pane frames reach it as IPaneToolMgr (pages/view/panetools.h).
#include "pages/records/tooldraw.h"
#include "pages/view/panetools.h"
#include "win32/afxwin.h"

#include <map>
#include <memory>

class CTool;
class CToolPaneBase;

class CToolMgr : public CObject, public IPaneToolMgr {
    DECLARE_DYNAMIC(CToolMgr)

public:
    // Tool ids.
    enum { kModify = 0, kTrend = 1, kVert = 2, kHorz = 3, kParallel = 4, kInspector = 13, kComment = 19 };

    CToolMgr();
    ~CToolMgr() override;

    // Builds the tools and initialises them in id order; FALSE when one
    // refuses.
    BOOL Create(CWnd* mainFrame);

    BOOL SetCurrentTool(int id) override;
    BOOL SetDefaultTool(int id);
    std::shared_ptr<CTool> GetCurrentTool() const { return GetTool(m_current); }
    std::shared_ptr<CTool> GetDefaultTool() const { return GetTool(m_default); }
    std::shared_ptr<CTool> GetTool(int id) const;
    // The id the current tool reports; 0 without one.
    int GetCurrentToolID() const override;
    int GetDefaultToolID() const { return m_default; }

    int OnMouseMessage(CToolPaneBase* pane, UINT msg, UINT keyFlags, int x, int y);
    int OnKeyMessage(CToolPaneBase* pane, UINT msg, UINT key, UINT repeat, UINT flags);
    void OnCancelMode(CToolPaneBase* pane);
    BOOL OnSetCursor(CToolPaneBase* pane, UINT hitTest, UINT msg);
    BOOL DrawRubberBand(CToolPaneBase* pane, CDC* dc, BOOL erase);
    // The tool of `kind` draws the figure.
    void DrawObject(int kind, CToolPaneBase* pane, CDC* dc, ToolDrawObject* obj, CRgn* clip);
    BOOL AttachPane(CToolPaneBase* pane);
    void SetPaneAttached(CToolPaneBase* pane, BOOL attach);
    void CancelTool(CToolPaneBase* pane);
    // The pane frame's calls: CancelTool and SetPaneAttached(TRUE) on a tool
    // window (a CToolPaneBase).
    void CancelToolOn(IPaneToolWnd* wnd) override;
    void AttachToolTo(IPaneToolWnd* wnd) override;
    // The tool pane is forgotten and the current tool's anchors reset.
    void ClearToolState() override;
    // OnKeyMessage on a tool window (a CToolPaneBase); 0 for any other.
    int OnToolKeyMessage(IPaneToolWnd* wnd, UINT msg, UINT key) override;
    BOOL IsToolOn(CToolPaneBase* pane);
    int GetCurrentArea(CToolPaneBase* pane);
    void UpdateValue(CToolPaneBase* pane, BOOL active, double value, int date, int time);
    BOOL EndUpdate(CToolPaneBase* pane, BOOL flag);
    // On the main frame's idle update: the current tool follows the cursor
    // over the focused chart of the active page's active pane (not while
    // that chart tracks a figure).
    void TrackCursorOnActivePage();

    CToolPaneBase* GetToolPane() const { return m_pane; }
    void SetToolPane(CToolPaneBase* pane) { m_pane = pane; }
    CWnd* GetMainFrame() const { return m_mainFrame; }
    // Forgets the pane when its window goes.
    void OnPaneDestroyed(CToolPaneBase* pane);

    // The characters whose keys the manager asks for around a mouse button,
    // in the order asked; the first held one is handed to the tool.
    static const int kHeldChars[16];
    // Whether the keys that type `ch` are held now.
    static BOOL IsCharHeld(int ch);

private:
    int m_current = 0;
    int m_default = 0;
    std::map<int, std::shared_ptr<CTool>> m_tools;
    CToolPaneBase* m_pane = nullptr;
    CWnd* m_mainFrame = nullptr;
};

// Sets the pane frames' look-up of a tool manager's IPaneToolMgr; called at
// start-up with the pane modes (app/doc/panemodes.h) and by the tests' set-up.
void RegisterChartToolsPaneTools();
