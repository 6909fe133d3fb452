#pragma once
// The split layout of one page tab: up to 32 areas (pane frames) with bars
// between them. On top of CQVSplitWnd it zooms one area over the whole split,
// keeps the last 10 layouts from before a bar drag for undo, ignores the mouse
// while its page is locked or an area is zoomed, and reports every layout
// action to its page view (its parent).
#include "dizi/qvsplitwnd.h"

#include <vector>

class CPageViewWnd;
class CPageSetRecord;

constexpr int kMaxLayoutUndo = 10;

class CPageSplitWnd : public CQVSplitWnd {
    DECLARE_DYNCREATE(CPageSplitWnd)

public:
    CPageSplitWnd();
    ~CPageSplitWnd() override;

    // Zooms the area window over the split (TRUE) or puts it back (FALSE).
    void ZoomPane(CWnd* area, BOOL zoom);
    BOOL IsZoomed() const { return m_pZoomWnd != nullptr; }
    CWnd* GetZoomedWnd() const { return m_pZoomWnd; }

    // Restores the layout from before the last bar drag not yet undone.
    void UndoLayout();
    BOOL CanUndoLayout() const { return m_nUndoDepth > 0; }
    void ClearLayoutUndo();
    int GetUndoDepth() const { return m_nUndoDepth; }

    int IsTracking() const { return m_bTracking; }
    // Moves the vertical border at x = from->right to x = to->right.
    void MoveVerticalBorder(const RECT* from, const RECT* to, int keepA, int keepB);
    // Destroys every area window.
    void DestroyAreaWindows();

    // Set once the areas of the tab have been created.
    BOOL IsBuilt() const { return m_bBuilt; }
    void SetBuilt(BOOL built) { m_bBuilt = built; }

    CPageViewWnd* GetPageView() const;

protected:
    void OnAction(ActionType action) override;
    void OnDrawPaneBorder(CDC* dc, CWnd* area, const CRect& rect) override;

    void OnSize(UINT type, int cx, int cy);
    BOOL OnEraseBkgnd(CDC* dc);
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    struct Snapshot {
        CWnd* wnd[kMaxAreaPanes];
        RECT rect[kMaxAreaPanes];
        int marker;
    };
    CPageSetRecord* GetPageSetRecord() const;
    BOOL MouseBlocked(BOOL zoomBlocks) const;
    void PushSnapshot();
    void TellPanesTracking(int tracking);
    CRect ZoomRect() const;

    CWnd* m_pZoomWnd = nullptr;
    CRect m_rcBeforeZoom;
    std::vector<Snapshot*> m_undo;  // owned
    int m_nUndoDepth = 0;
    BOOL m_bBuilt = FALSE;
};
