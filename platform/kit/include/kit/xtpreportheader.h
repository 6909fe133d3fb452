#pragma once
// The header of the report control: lays the visible columns out, draws their
// captions with the sort marks, the group-by area and the footer, and turns
// the mouse into column actions: a click sorts, a drag on an edge resizes, a
// drag of a caption moves the column (or groups by it when dropped on the
// group-by area), a right click is reported to the owner.
#include "kit/xtpreportcolumn.h"

class CXTPReportPaintManager;

class CXTPReportHeader : public CCmdTarget {
    DECLARE_DYNAMIC(CXTPReportHeader)
public:
    CXTPReportHeader(CXTPReportControl* pControl, CXTPReportColumns* pColumns);
    ~CXTPReportHeader() override;

    CXTPReportControl* GetControl() const { return m_pControl; }
    CXTPReportColumns* GetColumns() const { return m_pColumns; }
    CXTPReportPaintManager* GetPaintManager() const;

    // Sets the shown widths of the visible columns for a total width: with
    // automatic sizing the auto-size columns share what the fixed columns leave
    // (in the ratio of their widths, never below their minimum); without it
    // every column keeps its width.
    virtual void AdjustColumnsWidth(int nTotalWidth);
    // Sum of the shown widths of the visible columns.
    int GetWidth() const;

    // Draws the captions into rcHeader; columns after the frozen ones are moved
    // left by nLeftOffset.
    virtual void Draw(CDC* pDC, CRect rcHeader, int nLeftOffset = 0);
    virtual void DrawGroupByControl(CDC* pDC, CRect rcGroupBy);
    virtual void DrawFooter(CDC* pDC, CRect rcFooter, int nLeftOffset = 0);

    // The column whose caption lies under a client point of the header, or null.
    virtual CXTPReportColumn* HitTest(CPoint ptPoint) const;
    // The column whose right edge lies under the point (resize grip), or null.
    CXTPReportColumn* HitTestResizeGrip(CPoint ptPoint) const;
    // The grouped column whose box lies under a point of the group-by area.
    CXTPReportColumn* HitTestGroupByColumn(CPoint ptPoint) const;

    // Mouse, in client coordinates (the control forwards these).
    virtual void OnLButtonDown(CPoint ptClick);
    virtual void OnLButtonUp(UINT nFlags, CPoint ptClick);
    virtual void OnMouseMove(UINT nFlags, CPoint point);
    virtual void OnContextMenu(CPoint ptClick);
    // Ends a drag or resize without effect (capture lost).
    void CancelMouseMode();
    BOOL IsDragging() const { return m_mode != Mode::None; }
    BOOL IsResizing() const { return m_mode == Mode::Resize; }
    // A button is down on a caption that has not moved (a click so far).
    BOOL IsPressed() const { return m_mode == Mode::Press; }
    // The column position where a dragged column would land, or -1.
    int GetDropMarkerIndex() const { return m_nDropIndex; }

    // What the user may do
    void AllowColumnResize(BOOL bAllow) { m_bAllowColumnResize = bAllow; }
    void AllowColumnReorder(BOOL bAllow) { m_bAllowColumnReorder = bAllow; }
    void AllowColumnSort(BOOL bAllow) { m_bAllowColumnSort = bAllow; }
    void AllowColumnRemove(BOOL bAllow) { m_bAllowColumnRemove = bAllow; }
    BOOL IsAllowColumnResize() const { return m_bAllowColumnResize; }
    BOOL IsAllowColumnReorder() const { return m_bAllowColumnReorder; }
    BOOL IsAllowColumnSort() const { return m_bAllowColumnSort; }
    void SetAutoColumnSizing(BOOL bAutoColumnSizing);
    BOOL IsAutoColumnSizing() const { return m_bAutoColumnSizing; }

    // Rectangles of the grouped columns' boxes in the group-by area.
    CRect GetGroupByBoxRect(int nGroupIndex) const;

protected:
    // Sort by a clicked column: a click on the only sort column flips its
    // direction; otherwise the column becomes the sort (with Shift it is added
    // to the sort order). Populates (record mode) and notifies the owner.
    virtual void OnColumnClick(CXTPReportColumn* pColumn, BOOL bShift);
    void MoveColumn(CXTPReportColumn* pColumn, int nDropIndex);
    int CalcDropIndex(CPoint pt) const;

    enum class Mode { None, Resize, Press, Drag };
    CXTPReportControl* m_pControl;
    CXTPReportColumns* m_pColumns;
    Mode m_mode = Mode::None;
    CXTPReportColumn* m_pActiveColumn = nullptr;
    CPoint m_ptStart;
    int m_nStartWidth = 0;
    int m_nDropIndex = -1;
    BOOL m_bDropToGroupBy = FALSE;
    BOOL m_bAllowColumnResize = TRUE;
    BOOL m_bAllowColumnReorder = TRUE;
    BOOL m_bAllowColumnSort = TRUE;
    BOOL m_bAllowColumnRemove = TRUE;
    BOOL m_bAutoColumnSizing = TRUE;
};
