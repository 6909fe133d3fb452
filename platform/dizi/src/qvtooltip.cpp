// Tool tips with self-feeding window and rectangle tools.
#include "dizi/qvtooltip.h"

#include "win32/commctrl.h"

#include <vector>

// Extends the common tool tip control with tools that watch the mouse themselves through
// TTF_SUBCLASS, so no owner has to relay messages. Adding a tool that is already known updates it
// instead of registering it twice. Create must succeed before tools can be added.
IMPLEMENT_DYNAMIC(CQVToolTip, CToolTipCtrl)

CQVToolTip::CQVToolTip() = default;
CQVToolTip::~CQVToolTip() = default;

BOOL CQVToolTip::Create(CWnd* pParentWnd, DWORD dwStyle) {
    // A repeated call succeeds and keeps the existing window, whatever parent or style it passes.
    if (m_hWnd) return TRUE;
    if (!CToolTipCtrl::Create(pParentWnd, dwStyle)) return FALSE;
    // Long texts wrap rather than run across the screen.
    SetMaxTipWidth(400);
    return TRUE;
}

BOOL CQVToolTip::AddWindowTool(CWnd* pWnd, LPCSTR text) {
    if (!m_hWnd || !text || !pWnd || !::IsWindow(pWnd->GetSafeHwnd())) return FALSE;
    TOOLINFO ti;
    // Id 0 makes MFC describe the whole window: uId holds its handle and hwnd its parent.
    FillInToolInfo(ti, pWnd, 0);
    ti.uFlags |= TTF_SUBCLASS;
    ti.lpszText = const_cast<LPSTR>(text);
    TOOLINFO known = ti;
    known.lpszText = nullptr;  // asks no copy of the text
    if (SendMessage(TTM_GETTOOLINFO, 0, reinterpret_cast<LPARAM>(&known))) {
        UpdateTipText(text, pWnd, 0);
        return TRUE;
    }
    return static_cast<BOOL>(SendMessage(TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&ti)));
}

// A tool is known by window and nIDTool together. The id must not be 0, which UpdateTipText takes
// for the whole window.
BOOL CQVToolTip::AddRectTool(CWnd* pWnd, LPCSTR text, LPCRECT rect, UINT_PTR nIDTool) {
    if (!m_hWnd || !text || !rect || !pWnd || !::IsWindow(pWnd->GetSafeHwnd())) return FALSE;
    TOOLINFO ti{};
    ti.cbSize = sizeof(ti);
    ti.hwnd = pWnd->GetSafeHwnd();
    ti.uId = nIDTool;
    ti.uFlags = TTF_SUBCLASS;
    ti.rect = *rect;
    ti.lpszText = const_cast<LPSTR>(text);
    TOOLINFO known = ti;
    known.lpszText = nullptr;  // asks no copy of the text
    if (SendMessage(TTM_GETTOOLINFO, 0, reinterpret_cast<LPARAM>(&known))) {
        SetToolRect(pWnd, nIDTool, rect);
        UpdateTipText(text, pWnd, nIDTool);
        return TRUE;
    }
    return static_cast<BOOL>(SendMessage(TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&ti)));
}

void CQVToolTip::ClearAllToolTip(CWnd* pWnd) {
    if (!m_hWnd) return;
    const HWND w = pWnd ? pWnd->GetSafeHwnd() : nullptr;
    // Gathered first and deleted afterwards, since deleting during the enumeration would shift the
    // indexes and skip tools.
    std::vector<TOOLINFO> gone;
    for (UINT i = 0;; ++i) {
        TOOLINFO ti{};
        ti.cbSize = sizeof(ti);
        if (!SendMessage(TTM_ENUMTOOLS, i, reinterpret_cast<LPARAM>(&ti))) break;
        // Whole-window tools carry their window in uId, rectangle tools in hwnd.
        const bool whole = (ti.uFlags & TTF_IDISHWND) != 0;
        if (!w || (whole ? reinterpret_cast<HWND>(ti.uId) == w : ti.hwnd == w)) gone.push_back(ti);
    }
    for (TOOLINFO& ti : gone) {
        ti.lpszText = nullptr;
        SendMessage(TTM_DELTOOL, 0, reinterpret_cast<LPARAM>(&ti));
    }
}
