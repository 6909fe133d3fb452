#pragma once
// Tool tips whose tools feed themselves.
//
// A CQVToolTip is a tool-tip control whose tools watch the mouse of their own
// window, so a page only adds them: AddWindowTool makes a whole control a
// tool with a fixed text, AddRectTool a rectangle of a window's client area
// (a window may have many, told apart by their ids). ClearAllToolTip removes
// the tools of one window, or every tool.
#include "win32/afxwin.h"
#include "win32/tooltip.h"

class CQVToolTip : public CToolTipCtrl {
    DECLARE_DYNAMIC(CQVToolTip)

public:
    CQVToolTip();
    ~CQVToolTip() override;

    // Creates the control on pParentWnd when it is not created yet.
    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = TTS_ALWAYSTIP) override;

    // The whole window pWnd shows `text`. A window already added gets the new
    // text. FALSE without a window or text, or when the control has none.
    BOOL AddWindowTool(CWnd* pWnd, LPCSTR text);
    // The rectangle (client coordinates of pWnd) shows `text`; nIDTool tells
    // a window's rectangles apart. An id already added is moved and retexted.
    BOOL AddRectTool(CWnd* pWnd, LPCSTR text, LPCRECT rect, UINT_PTR nIDTool);
    // Removes the tools of pWnd (its rectangles, and the window itself as a
    // tool), or every tool when pWnd is null.
    void ClearAllToolTip(CWnd* pWnd = nullptr);
};
