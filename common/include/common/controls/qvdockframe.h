#pragma once
// The floating windows of the main frame and the frame manager that never
// dock (the message window, the notice window, the time-section window, the
// trade book bar) are dialog bars on CFloatDialogBar, each floating in a
// CQvDockFrame: a small frame whose borders the user drags to size the bar
// and whose close box only hides the bar.
#include "win32/afxext.h"

// The base of the floating dialog bars: the docked size, the floating size
// and the dynamic-size flag, and the three operations the floating frame
// asks of the bar it carries. Never created by itself.
class CFloatDialogBar : public CDialogBar {
    DECLARE_DYNAMIC(CFloatDialogBar)
public:
    // The floating width and height.
    virtual CSize GetFloatingSize() const { return m_floatSize; }
    virtual void SetFloatingSize(CSize size) { m_floatSize = size; }
    // Called before the floating frame hides the bar; the frame ignores the
    // answer.
    virtual BOOL OnFloatingClose() { return TRUE; }

    CSize GetDockedSize() const { return m_dockSize; }
    BOOL IsDynamicSize() const { return m_dynamicSize; }

protected:
    // A floating size request of the frame (CalcDynamicLayout): a given
    // length sets the floating height (LM_LENGTHY) or width, and with the
    // dynamic-size flag the docked one too; a request for the most recent
    // size changes nothing. A bar without a floating size yet starts from its
    // docked size (at least the smallest). Answers the floating size.
    CSize FloatingSizeRequest(int nLength, DWORD nMode);

    CSize m_dockSize{0, 0};
    CSize m_floatSize{0, 0};
    BOOL m_dynamicSize = FALSE;
};

class CQvDockFrame : public CMiniDockFrameWnd {
    DECLARE_DYNCREATE(CQvDockFrame)
public:
    // The smallest size a border drag leaves the bar.
    static constexpr int kMinBarWidth = 160;
    static constexpr int kMinBarHeight = 40;

    CQvDockFrame();
    ~CQvDockFrame() override;

    // The bar floating in this frame (null: none). Every bar on the floating
    // base sets it right after floating itself and clears it when its window
    // goes.
    void SetBar(CFloatDialogBar* bar) { m_carriedBar = bar; }
    CFloatDialogBar* GetCarriedBar() const { return m_carriedBar; }

    // Floats `bar` of `frame` at `point` in a frame of this class (the
    // frame's floating-frame class is switched for this one call) and tells
    // the frame its bar. Null when the bar could not float.
    static CQvDockFrame* FloatBar(CFrameWnd* frame, CFloatDialogBar* bar, CPoint point, DWORD style);

    // ---- the border drag (also read by tests)
    BOOL IsDragging() const { return m_dragging; }
    int GetHitCode() const { return m_hitCode; }
    const CRect& GetBarRect() const { return m_barRect; }
    const CRect& GetFrameRect() const { return m_frameRect; }

    void OnNcLButtonDown(UINT nHitTest, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnClose();
    void OnDestroy();

protected:
    // Applies one step of the pointer (screen coordinates) to the edges the
    // hit code names, cut so the bar stays at least kMinBarWidth by
    // kMinBarHeight; the last point advances by the step applied.
    void DragStep(CPoint screen);
    // Draws the outline of the frame rectangle with borders of `border`
    // (zero: erases it).
    void DrawDragRect(const CRect& rect, CSize border);
    DECLARE_MESSAGE_MAP()

private:
    BOOL m_dragging = FALSE;
    int m_hitCode = -1;
    CRect m_barRect;
    CRect m_frameRect;
    CPoint m_lastPoint;
    CFloatDialogBar* m_carriedBar = nullptr;
    CRect m_lastDragRect;
    CSize m_lastBorder{0, 0};
    BOOL m_drawn = FALSE;
    HWND m_outline = nullptr;
};
