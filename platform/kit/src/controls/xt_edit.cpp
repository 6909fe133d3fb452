// The kit's edit control.
#include "kit/xtpedit.h"

IMPLEMENT_DYNAMIC(CXTPEdit, CEdit)

CXTPEdit::CXTPEdit() = default;

CXTPEdit::~CXTPEdit() = default;

BOOL CXTPEdit::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CEdit::Create(dwStyle, rect, pParentWnd, nID);
}

// Looks the handle up in the permanent map alone, so a window without a lasting C++ object, or a
// null handle, gives FALSE.
BOOL CXTPEdit::IsKitEdit(HWND hWnd) {
    CWnd* w = CWnd::FromHandlePermanent(hWnd);
    return w && w->IsKindOf(RUNTIME_CLASS(CXTPEdit));
}
