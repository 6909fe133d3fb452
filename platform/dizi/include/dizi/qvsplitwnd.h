#pragma once
// A window divided into up to 32 areas, each holding one child window, with
// bars between them that the user drags.
//
// The layout is a CArea in the window's client coordinates. The layout as the
// user last left it (after creation, a split, a merge or a bar drag) is kept
// as the base that every resize lays out again, so the areas keep their shares
// of the width and height however often the window is resized. Dragging a bar
// moves the windows on both sides as the mouse moves. Derived windows learn of
// each layout change through OnAction.
#include "dizi/area.h"

class CQVSplitWnd : public CWnd {
    DECLARE_DYNCREATE(CQVSplitWnd)

public:
    enum ActionType { ActionResize = 0, ActionLayout = 1, ActionSplit = 2, ActionMerge = 3, ActionDrag = 4 };

    CQVSplitWnd();
    ~CQVSplitWnd() override;

    BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                UINT nID, CCreateContext* pContext = nullptr) override;

    // Creates one window of `paneClass` per area of `layout` (laid out at the
    // client size); infos[i] (may be null) is handed to area i's window as its
    // creation parameter. A layout that is not valid is replaced by one area.
    // FALSE when a window cannot be made (the ones made so far stay).
    virtual BOOL CreatePanes(const CArea& layout, void* const* infos, CRuntimeClass* paneClass);
    // Creates the window of area `pane` from m_pNextPaneClass at the rectangle.
    virtual CWnd* CreatePaneWindow(int pane, const RECT& rect, UINT id, void* info);
    UINT GetNextPaneID();

    BOOL CanSplit(int pane, int type) const;
    // As CanSplit, and the window is large enough to show the new areas.
    BOOL CheckCanSplit(int pane, int type) const;
    BOOL Split(int pane, int type, void* info);
    BOOL Split3(int pane, int type, void* info1, void* info2);
    BOOL CanMergedBy(int pane, int type) const;
    BOOL MergedBy(int pane, int type);

    // Takes the areas from the windows' present rectangles (after a caller
    // moved them) and makes that the base of later resizes.
    void ResortPanes();
    // Moves area `pane`'s window to its rectangle.
    void SetPaneWindowPos(int pane);
    // The present layout becomes the base of later resizes.
    void SaveLastArea();
    // Lays the base out again at the client size and moves the windows.
    void RecalcLayout();

    const CArea& GetArea() const { return m_area; }
    // The layout as it is saved with a page: the base layout in its text form.
    CString SaveLayout() const;
    // Applies a saved layout of the same number of areas; FALSE (and the
    // layout unchanged) for text that is not one.
    BOOL LoadLayout(LPCSTR text);
    int GetAreaCount() const { return m_nAreaCount; }
    CWnd* GetAreaWnd(int pane) const;
    int FindArea(const CWnd* wnd) const;
    BOOL IsTracking() const { return m_bTracking != 0; }
    // FALSE while no split window of the program drags a bar: then none of
    // them needs to be asked.
    static BOOL AnyTracking();
    // Largest share (per thousand) a bar drag may give the area before it.
    void SetMaxResize(int perMille) { m_nMaxResize = perMille; }

    // Bar drag by code, as the mouse would do it (client coordinates).
    BOOL StartTracking(POINT at);
    void TrackTo(POINT at);
    void StopTracking();

protected:
    virtual void OnAction(ActionType action);
    virtual void OnDrawPaneBorder(CDC* dc, CWnd* area, const CRect& rect);
    virtual void OnInvertTracker(const CRect& rect);

    void OnSize(UINT type, int cx, int cy);
    BOOL OnEraseBkgnd(CDC* dc);
    void OnPaint();
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    void OnCaptureChanged(CWnd* wnd);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

public:
    int m_nAreaCount = 0;
    RECT m_rcArea[kMaxAreaPanes] = {};
    CWnd* m_pAreaWnd[kMaxAreaPanes] = {};
    int m_nBorder = 1;
    int m_bTracking = 0;
    CRuntimeClass* m_pNextPaneClass = nullptr;

protected:
    void SyncTables();
    void MoveWindows(const int* panes, int count);
    void RemoveArea(int pane);
    BOOL DoSplit(int pane, int type, void* const* infos, int parts);

    CArea m_area;       // present layout, client coordinates
    CArea m_lastArea;   // base of resizes
    UINT m_nNextID = 0;
    int m_nMaxResize = 0;
    int m_nTrackOrientation = 0;
    CPoint m_ptTrack;

private:
    // Whether this window is counted among the dragging ones.
    void SetCounted(bool counted);
    bool m_bCounted = false;
};
