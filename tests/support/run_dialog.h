#pragma once
// Runs a dialog modally with `respond` acting in it as its user would; any
// other modal window that opens meanwhile goes to `other`, or is cancelled.
#include "win32/afxdlgs.h"
#include "win32/dlg.h"

#include <functional>

namespace sorvik::test {

inline INT_PTR RunDialog(CDialog& dlg, const std::function<void(HWND)>& respond,
                         const std::function<void(const win32ui::DialogEvent&)>& other = {})
{
    win32ui::SetDialogResponder([&](const win32ui::DialogEvent& ev) {
        if (ev.dialog == &dlg)
            respond(ev.hDlg);
        else if (other)
            other(ev);
        else
            win32ui::ClickDlgItem(ev.hDlg, IDCANCEL);
    });
    const INT_PTR result = qvDoModal(&dlg, 0, 1, 0);
    win32ui::SetDialogResponder(nullptr);
    return result;
}

} // namespace sorvik::test
