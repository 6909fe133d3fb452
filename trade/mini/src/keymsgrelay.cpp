// The key and click relay of embedded dialogs.
#include "trade/mini/keymsgrelay.h"

// Decides which messages the target window gets a copy of, through a SendMessage that returns only
// once handled, and tells the caller the outcome as kTranslate, kForwarded or kEaten. With no
// message, no target or no live target window, nothing is sent and the answer is kTranslate.
int CKeyMsgRelay::Relay(const MSG* msg) {
    if (!msg || !m_pTarget || !m_pTarget->GetSafeHwnd()) return kTranslate;
    HWND target = m_pTarget->GetSafeHwnd();
    switch (msg->message) {
    case WM_KEYDOWN:
        // F5 reaches the target as kMsgRefresh instead of a key press.
        if (msg->wParam == VK_F5) {
            ::SendMessage(target, kMsgRefresh, 0, 0);
            return kTranslate;
        }
        ::SendMessage(target, msg->message, msg->wParam, msg->lParam);
        return kForwarded;
    case WM_KEYUP:
    case WM_CHAR:
        ::SendMessage(target, msg->message, msg->wParam, msg->lParam);
        return kForwarded;
    case WM_SYSKEYDOWN:
        if (msg->wParam == VK_F10) {
            ::SendMessage(target, WM_COMMAND, kCmdF10, 0);
            return kEaten;
        }
        return kTranslate;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
        ::SendMessage(target, msg->message, msg->wParam, msg->lParam);
        return kTranslate;
    case WM_RBUTTONUP:
        ::SendMessage(target, msg->message, msg->wParam, msg->lParam);
        return kEaten;
    default:
        return kTranslate;
    }
}
