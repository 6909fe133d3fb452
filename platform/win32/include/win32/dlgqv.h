#pragma once
// Shows the common library's message boxes (qvShowMessage, qvShowErrMessage,
// qvShowMessageStr) as the window layer's message boxes. Include where both
// platform_qvcommon and platform_win32ui are linked (the program, tests) and
// call once at start-up; test responders installed with
// win32ui::SetMessageBoxResponder then answer those boxes too.
#include "qvcommon/qvcommon.h"
#include "win32/msgbox.h"

namespace win32ui {

inline void UseWindowMessageBoxesForQv() {
    qvSetMessageResponder([](const QvMessageBox& box) {
        return ::MessageBox(box.owner, box.text.c_str(), box.caption.empty() ? nullptr : box.caption.c_str(), box.type);
    });
}

} // namespace win32ui
