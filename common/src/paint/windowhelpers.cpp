// Small window and dialog drawing helpers (see windowhelpers.h).
#include "common/paint/windowhelpers.h"

#include "win32/dlg.h"
#include "win32/gdi.h"

BOOL IsWindowInShowState(CWnd* window, UINT showCommand, BOOL restore) {
    if (!window || !window->GetSafeHwnd()) return FALSE;
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    if (!window->GetWindowPlacement(&placement)) return FALSE;
    if (placement.showCmd != showCommand) return FALSE;
    if (restore) window->ShowWindow(SW_RESTORE);
    return TRUE;
}

void DrawDlgSeparatorLine(CDC* dc, CWnd* dialog, int controlId, int rightMargin) {
    if (!dc || !dialog || !dialog->GetSafeHwnd()) return;
    CWnd* control = dialog->GetDlgItem(controlId);
    if (!control) return;
    CRect item;
    control->GetWindowRect(&item);
    dialog->ScreenToClient(&item);
    CRect client;
    dialog->GetClientRect(&client);
    CRect margin(0, 0, rightMargin, 0);
    ::MapDialogRect(dialog->GetSafeHwnd(), &margin);
    const int top = item.top + item.Height() / 2 - 1;
    const int width = client.Width() - margin.right - item.left;
    if (width <= 0) return;
    dc->Draw3dRect(item.left, top, width, 2, ::GetSysColor(COLOR_BTNSHADOW), ::GetSysColor(COLOR_BTNHIGHLIGHT));
}
