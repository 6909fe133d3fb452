#pragma once
// The key rules that the symbol boxes' drop-down lists share.
#include "win32/afxwin.h"

namespace symbolbox {

inline bool HasFocus(CWnd* wnd) { return wnd && wnd->GetSafeHwnd() && ::GetFocus() == wnd->GetSafeHwnd(); }

// Keys an open drop-down leaves to the focused edit window: everything but
// the list's own (moving, choosing, closing).
inline bool IsTypingKey(UINT nChar) {
    switch (nChar) {
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_RETURN:
    case VK_ESCAPE:
    case VK_TAB:
    case VK_F4:
    case VK_MENU:
    case VK_F10: return false;
    default: return true;
    }
}

} // namespace symbolbox
