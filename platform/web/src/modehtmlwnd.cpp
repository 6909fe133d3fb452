// The HTML control of the message windows.
#include "web/modehtmlwnd.h"

IMPLEMENT_DYNAMIC(CModeHtmlWnd, CQVHtmlCtrl)

CModeHtmlWnd::CModeHtmlWnd() = default;
CModeHtmlWnd::~CModeHtmlWnd() = default;

// Keeps the handle and not the object, so IsWindow can later tell that the owner is gone.
void CModeHtmlWnd::SetOwnerWnd(CWnd* owner) { m_hOwner = owner ? owner->GetSafeHwnd() : nullptr; }

CWnd* CModeHtmlWnd::GetOwnerWnd() const { return m_hOwner && ::IsWindow(m_hOwner) ? CWnd::FromHandle(m_hOwner) : nullptr; }

HWND CModeHtmlWnd::NotifyTarget() const {
    // A live owner takes the notifications; otherwise they go to the parent.
    if (m_hOwner && ::IsWindow(m_hOwner)) return m_hOwner;
    return CQVHtmlCtrl::NotifyTarget();
}
