// The menu bar's trade button.
#include "trade/orderentry/trademenubutton.h"

#include "trade/orderentry/tradepanemanager.h"
#include "win32/wnddc.h"

IMPLEMENT_DYNCREATE(CTradeMenuButton, CXTButton)

BEGIN_MESSAGE_MAP(CTradeMenuButton, CXTButton)
    ON_CONTROL_REFLECT(BN_CLICKED, OnClicked)
END_MESSAGE_MAP()

namespace {
constexpr int kPadding = 6;   // left and right of the content
constexpr int kHeight = 22;
} // namespace

BOOL CTradeMenuButton::CreateButton(CWnd* parent, UINT bitmapId, LPCSTR caption) {
    if (!parent || !Create(caption, WS_CHILD | BS_PUSHBUTTON | BS_OWNERDRAW, CRect(0, 0, 0, 0), parent,
                           kCmdTradeMenuButton))
        return FALSE;
    SetXButtonStyle(BS_XT_FLAT);
    CSize image(0, 0);
    if (m_bitmap.LoadBitmap(bitmapId)) {
        BITMAP bm{};
        m_bitmap.GetBitmap(&bm);
        image = CSize(bm.bmWidth, bm.bmHeight);
        SetBitmap(image, static_cast<HBITMAP>(m_bitmap.GetSafeHandle()), RGB(255, 0, 255), FALSE);
    }
    // The picture's size; a text button as wide as its caption without one.
    CSize size = image;
    if (size.cx == 0) {
        CClientDC dc(this);
        CFont* old = dc.SelectObject(parent->GetFont());
        const CSize text = caption && *caption ? dc.GetTextExtent(caption) : CSize(0, 0);
        if (old) dc.SelectObject(old);
        size = CSize(kPadding + text.cx + kPadding, kHeight);
    }
    SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return TRUE;
}

void CTradeMenuButton::OnClicked() {
    CWnd* target = GetOwner();
    if (!target) target = GetParent();
    if (target && target->GetSafeHwnd())
        target->PostMessage(WM_COMMAND, MAKEWPARAM(kCmdTradeMenuButton, BN_CLICKED), reinterpret_cast<LPARAM>(m_hWnd));
}
