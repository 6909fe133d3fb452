#pragma once
// Keys and clicks of a dialog embedded in another window, passed on to that
// window: the dialog's PreTranslateMessage builds a relay towards its parent
// and returns the relay's answer unless it is kTranslate, in which case the
// dialog translates the message itself.
//
//   F5 key-down                 0x605 (0, 0) to the target     kTranslate
//   other key-downs, key-ups,   the same message to the target kForwarded
//     characters
//   Alt+F10 (system key F10)    WM_COMMAND 6206 to the target  kEaten
//   left or right press         the same message to the target kTranslate
//   right release               the same message to the target kEaten
//   anything else               nothing                        kTranslate
#include "win32/afxwin.h"

class CKeyMsgRelay {
public:
    enum : int { kTranslate = -1, kForwarded = 0, kEaten = 1 };
    static constexpr UINT kMsgRefresh = 0x605;
    static constexpr UINT kCmdF10 = 6206;

    explicit CKeyMsgRelay(CWnd* target) : m_pTarget(target) {}
    int Relay(const MSG* msg);

private:
    CWnd* m_pTarget;
};
