// The colour pop-up answering its opener by message number.
#include "dizi/mycolorpopup.h"

namespace {

// A hidden child of the opener that hears the kit pop-up's result and passes
// it on as the message the opener handles. It outlives the pop-up (the result
// comes after the pop-up's window is gone) and goes after passing the result
// on, or with the opener.
class CColorResultRelay : public CWnd {
public:
    BOOL Make(CWnd* parent) {
        return CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD, 0, 0, 0, 0, parent->GetSafeHwnd(), nullptr);
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == XTWM_COLORPOPUP_RESULT) {
            if (HWND parent = ::GetParent(m_hWnd))
                ::SendMessage(parent, static_cast<UINT>(wParam), static_cast<WPARAM>(lParam), 0);
            PostMessage(WM_CLOSE);
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
    void PostNcDestroy() override { delete this; }
};

}  // namespace

IMPLEMENT_DYNAMIC(CMyXTColorPopup, CXTColorPopup)

CMyXTColorPopup::CMyXTColorPopup(BOOL bAutoDelete, int flags) : CXTColorPopup(bAutoDelete), m_nFlags(flags) {}
CMyXTColorPopup::~CMyXTColorPopup() = default;

BOOL CMyXTColorPopup::Create(const CRect& rect, CWnd* pParentWnd, int count, const COLORREF* colors, COLORREF current,
                             COLORREF defaultColor) {
    if (!pParentWnd || !::IsWindow(pParentWnd->GetSafeHwnd()) || !colors || count <= 0) return FALSE;
    auto* relay = new CColorResultRelay;
    if (!relay->Make(pParentWnd)) {
        delete relay;
        return FALSE;
    }
    if (!CXTColorPopup::Create(rect, relay, CPS_XT_SHOW3DSELECTION, current, defaultColor, colors, count)) {
        relay->DestroyWindow();
        return FALSE;
    }
    return TRUE;
}
