// The mini-trade content base and its gradient tool strip.
#include "trade/mini/minitradebasewnd.h"

#include "common/base/appwnd.h"
#include "ridaravir/drawfunc.h"

// Provides the base window for mini-trade pages and a strip that paints a gradient behind its
// buttons. The strip takes its own two colours if set, otherwise those of a CMiniTradeBaseWnd
// parent, and passes its controls' messages up to that parent.
IMPLEMENT_DYNAMIC(CMiniTradeBaseWnd, CWnd)
IMPLEMENT_DYNAMIC(CMiniTradeToolBar, CWnd)

CMiniTradeBaseWnd::CMiniTradeBaseWnd() = default;
CMiniTradeBaseWnd::~CMiniTradeBaseWnd() = default;

// The first main frame's; before there is one, what applies to the parent
// (never this window again: the walk starts above it).
CColorSet* CMiniTradeBaseWnd::GetColorSet() {
    if (CColorSet* scheme = GetColorSetOfWnd(nullptr)) return scheme;
    return GetSafeHwnd() ? GetColorSetOfWnd(GetParent()) : nullptr;
}

BOOL CMiniTradeBaseWnd::CreateContent(CWnd* parent, UINT id) {
    if (!parent) return FALSE;
    // Created visible but with no size, so nothing shows until the owner moves it into place.
    return CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS), "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                    CRect(0, 0, 0, 0), parent, id);
}

BOOL CMiniTradeToolBar::CreateBar(CWnd* parent, UINT id) {
    if (!parent) return FALSE;
    return CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS,
                    CRect(0, 0, 0, 0), parent, id);
}

void CMiniTradeToolBar::GetColors(COLORREF& top, COLORREF& bottom) {
    if (m_bOwnColors) {
        top = m_clrLight;
        bottom = m_clrDark;
        return;
    }
    if (auto* base = dynamic_cast<CMiniTradeBaseWnd*>(GetParent())) {
        top = base->GetLightColor();
        bottom = base->GetDarkColor();
        return;
    }
    // Without own colours or a parent of the expected class, both ends are black, which gives a
    // plain fill.
    top = bottom = RGB(0, 0, 0);
}

LRESULT CMiniTradeToolBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ERASEBKGND:
        // WM_PAINT covers the whole client area, so erasing first would only add flicker.
        return 1;
    case WM_PAINT: {
        CPaintDC dc(this);
        CRect rc;
        GetClientRect(&rc);
        COLORREF top = 0, bottom = 0;
        GetColors(top, bottom);
        CDrawFunc::DrawGradientFill(&dc, rc, top, bottom, 0);
        return 0;
    }
    case WM_COMMAND:
    case WM_NOTIFY:
        // The strip's buttons and boxes are its owner's.
        if (CWnd* parent = GetParent()) return parent->SendMessage(message, wParam, lParam);
        return 0;
    default: break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
