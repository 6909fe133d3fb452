// The user pane's page window: a quiet browser view inside the pane.
#include "panes/user/userhtmlsink.h"

#include "common/base/appwnd.h"
#include "common/base/appservices.h"
#include "common/paint/colorset.h"
#include "common/paint/dccopy.h"
#include "common/stock/stockmgr.h"
#include "pages/view/pageviewwnd.h"
#include "pages/view/panewnd.h"
#include "pages/modes/userpanemodedata.h"
#include "qvsymbol/qvsymbol.h"
#include "ridaravir/drawfunc.h"
#include "resources/strings.h"
#include "web/qvhtmlctrl.h"

#include <algorithm>

// Hosts a browser control inside a pane and passes most of its interaction outward. OnCreate
// builds the control and registers for stock manager notices, OnSize keeps the control filling the
// window, and OnDestroy undoes both in a fixed order. The control calls back through the host
// operations, which read or write the pane's settings found by climbing the parent chain. Printing
// runs from PrintContent through PrintView and DrawForPrint to DrawImage, which a derived page
// replaces to draw more than the control.
IMPLEMENT_DYNCREATE(CUserHtmlSink, CHtmlViewWnd)

BEGIN_MESSAGE_MAP(CUserHtmlSink, CHtmlViewWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_DESTROY()
    ON_WM_CONTEXTMENU()
    ON_MESSAGE(CUserHtmlSink::kMsgActivatePane, OnActivatePane)
END_MESSAGE_MAP()

CUserHtmlSink::CUserHtmlSink() = default;
CUserHtmlSink::~CUserHtmlSink() = default;

CPaneWnd* CUserHtmlSink::ParentPane() const
{
    // Climbs the whole parent chain, because the pane need not be the direct parent. A window
    // outside a pane gets null, so callers must check.
    for (CWnd* w = GetParent(); w; w = w->GetParent())
        if (auto* pane = dynamic_cast<CPaneWnd*>(w))
            return pane;
    return nullptr;
}

CUserPaneModeData* CUserHtmlSink::PaneSettings() const
{
    CPaneWnd* pane = ParentPane();
    // The cast also gives null when the pane's record for mode 13 has another type, so one null
    // check covers both cases.
    return pane ? dynamic_cast<CUserPaneModeData*>(pane->GetModeData(13)) : nullptr;
}

int CUserHtmlSink::OnCreate(LPCREATESTRUCT lpcs)
{
    // Calls CChildViewWnd directly and skips the create handler of CHtmlViewWnd, so the control,
    // the fonts and the notice registration are all set up here. Returning -1 makes the window
    // creation fail.
    if (CChildViewWnd::OnCreate(lpcs) == -1)
        return -1;
    m_fonts.ResetSize();
    m_pCtrl = std::make_unique<CQVHtmlCtrl>();
    CColorSet* colors = GetColorSetOfWnd(this);
    if (!m_pCtrl->Create(CRect(0, 0, 0, 0), this, 1, 3, colors ? colors->GetStyle() : 0, WS_CHILD | WS_VISIBLE)) {
        m_pCtrl.reset();
        return -1;
    }
    m_pCtrl->SetHtmlExternal(this);
    if (!g_pStockMgr || !g_pStockMgr->AddNotifyWnd(GetSafeHwnd()))
        return -1;
    // Set after the registration has succeeded, so that OnDestroy removes this window from the
    // stock manager just when it was added.
    m_bNotifyRegistered = TRUE;
    m_pCtrl->Set3DBorder(FALSE);
    m_pCtrl->SetNoticeParent(TRUE);
    m_pCtrl->SetContextMenu(FALSE);
    // The page's right clicks come to this window as WM_CONTEXTMENU (they do
    // not pass the message loop), and go on to the pane from here.
    m_pCtrl->SetMenuToParent(TRUE);
    BuildStyleTexts();
    m_pCtrl->Navigate2("about:blank");
    return 0;
}

void CUserHtmlSink::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    if (type == SIZE_MINIMIZED || cx <= 0 || cy <= 0 || !m_pCtrl || !m_pCtrl->GetSafeHwnd())
        return;
    m_pCtrl->MoveWindow(0, 0, cx, cy, TRUE);
    // MoveWindow raises WM_SIZE only when the size really changes; the explicit message makes the
    // control lay itself out even at an unchanged size.
    m_pCtrl->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(cx, cy));
}

void CUserHtmlSink::OnDestroy()
{
    if (m_pCtrl && m_pCtrl->GetSafeHwnd()) {
        // The control holds a plain pointer to this window. It is cleared first, so that stopping
        // and destroying the control cannot call back into a page being torn down.
        m_pCtrl->SetHtmlExternal(nullptr);
        m_pCtrl->ShowWindow(SW_HIDE);
        m_pCtrl->Stop();
        m_pCtrl->DestroyWindow();
    }
    m_pCtrl.reset();
    DropDataChannels();
    ReleaseQuotes(0);
    if (m_bNotifyRegistered && g_pStockMgr)
        g_pStockMgr->RemoveNotifyWnd(GetSafeHwnd());
    m_bNotifyRegistered = FALSE;
    CChildViewWnd::OnDestroy();
}

namespace {
BOOL CtrlKeyDown()
{
    // The high bit of GetKeyState means the key is down, as of the message being handled rather
    // than at this very instant.
    return (::GetKeyState(VK_LCONTROL) & 0x8000) || (::GetKeyState(VK_RCONTROL) & 0x8000) ||
           (::GetKeyState(VK_CONTROL) & 0x8000);
}
} // namespace

BOOL CUserHtmlSink::PreTranslateMessage(MSG* pMsg)
{
    const UINT m = pMsg->message;
    const BOOL ctrl = CtrlKeyDown();
    CWnd* parent = GetParent();
    if ((m == WM_CONTEXTMENU || m == WM_RBUTTONDOWN || m == WM_RBUTTONUP || m == WM_RBUTTONDBLCLK) && !ctrl &&
        parent) {
        // Returning TRUE ends the message here, so the browser never sees this right click. With
        // Ctrl down the test fails and the click goes on to the page.
        parent->SendMessage(m, pMsg->wParam, pMsg->lParam);
        return TRUE;
    }
    // The left click is told to the parent and still dispatched to the browser, since the method
    // then returns FALSE.
    if (m == WM_LBUTTONDOWN && parent)
        parent->SendMessage(m, pMsg->wParam, pMsg->lParam);
    return FALSE;
}

void CUserHtmlSink::OnContextMenu(CWnd*, CPoint point)
{
    if (CtrlKeyDown())
        return;  // the page's own handling
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(GetSafeHwnd()), MAKELPARAM(point.x, point.y));
}

LRESULT CUserHtmlSink::OnActivatePane(WPARAM, LPARAM)
{
    if (CPaneWnd* pane = ParentPane())
        pane->ActivateInPage();
    return 1;
}

void CUserHtmlSink::SetScroll(BOOL on)
{
    if (m_pCtrl)
        m_pCtrl->SetScroll(on);
}

void CUserHtmlSink::Navigate(const CString& address)
{
    if (!m_pCtrl)
        return;
    IAppServices* app = GetAppServices();
    // The macros are expanded first because the headers are built for the final address. Without
    // application services the address is used as given and no headers are sent.
    const CString url = app ? app->ExpandUrlMacros(address) : address;
    CString headers;
    if (app)
        app->BuildWebHeaders(url, headers);
    m_strPageAddress = url;
    m_pCtrl->Navigate(url, 0, nullptr, headers.IsEmpty() ? nullptr : headers.GetString());
}

void CUserHtmlSink::SetLinkAddrs(const CString&) {}

void CUserHtmlSink::SendListToPageView(const CString& text)
{
    CPaneWnd* pane = ParentPane();
    CPageViewWnd* view = pane ? pane->GetPageView() : nullptr;
    if (!view)
        return;
    // The list and the text are passed as bare pointers, one of them to a local. That holds
    // because SendMessage returns after the receiver is done; a posted message would leave them
    // dangling.
    CListID list;
    list.SetData(5, "", TRUE);
    view->SendMessage(0x602, reinterpret_cast<WPARAM>(&list), reinterpret_cast<LPARAM>(text.GetString()));
}

void CUserHtmlSink::LinkSymbolList(const CString& symbols) { SendListToPageView(symbols); }

// ---- host operations ----

void CUserHtmlSink::OnDocumentComplete(CString&)
{
    if (m_pCtrl)
        m_pCtrl->SetFocusToDocument();
}

void CUserHtmlSink::SetPageInfo(CString&, CString&) {}

void CUserHtmlSink::GetBrowserSize(CString&) {}

void CUserHtmlSink::OnProgress(int, int) {}

void CUserHtmlSink::ShowSymbolList(CString& symbols)
{
    // The page's text is acted on only when it equals the resource string. An empty resource is
    // ruled out first, or an empty text from the page would match it.
    const CString request = CStrUtil::LoadResourceString(kStrListRequest);
    if (!request.IsEmpty() && symbols == request)
        SendListToPageView(request);
}

void CUserHtmlSink::SetParamsFromPage(CString& page, CString& value, CString&)
{
    if (page != "WarrantSearch" && page != "WarrantSearchHK")
        return;
    if (CUserPaneModeData* settings = PaneSettings())
        settings->SetFilterParam(value);
}

void CUserHtmlSink::GetParamsForPage(CString& page, CString&, CString&, CString& out)
{
    if (page != "WarrantSearch" && page != "WarrantSearchHK")
        return;
    // Emptied before the settings are looked up, so a search page without settings gets an empty
    // parameter. For other page names the text is left untouched.
    out.Empty();
    if (CUserPaneModeData* settings = PaneSettings())
        out = settings->GetFilterParam();
}

// ---- printing ----

int CUserHtmlSink::PrintScale(int horzRes, int vertRes, int w, int h)
{
    if (w <= 0 || h <= 0)
        return 1;
    // The tighter side decides, less a margin in device pixels. For 4800 x 6800 and a client of
    // 1000 x 800 the ratios are 8.5 high and 4.8 wide, so the width rules: (4800 - 300) / 1000
    // gives 4. The integer division rounds down, and an area too small for even one step ends at
    // 1.
    const bool heightTighter = static_cast<double>(vertRes) / h < static_cast<double>(horzRes) / w;
    const int scale = heightTighter ? (vertRes - 400) / h : (horzRes - 300) / w;
    return std::max(scale, 1);
}

void CUserHtmlSink::PrintView(CDC* pDC, int printKind)
{
    if (!pDC)
        return;
    CRect client;
    GetClientRect(&client);
    const int horz = pDC->GetDeviceCaps(HORZRES), vert = pDC->GetDeviceCaps(VERTRES);
    const int scale = PrintScale(horz, vert, client.Width(), client.Height());
    // These two kinds centre the image across the page, 200 device units from the top. With 4800
    // across and a client of 1000 at scale 4, the left edge is (4800 - 4000) / 2 = 400.
    if (printKind == 1 || printKind == 2)
        pDC->SetViewportOrg((horz - client.Width() * scale) / 2, 200);
    pDC->SetMapMode(MM_ISOTROPIC);
    // In the isotropic mode the window extent must be set before the viewport extent, because GDI
    // adjusts the latter to keep the proportions.
    pDC->SetWindowExt(client.Width(), client.Height());
    pDC->SetViewportExt(client.Width() * scale, client.Height() * scale);
    DrawForPrint(pDC, scale);
}

void CUserHtmlSink::PrintContent(CDC* pDC, int nPrintMode, int, CPrintInfo*) { PrintView(pDC, nPrintMode); }

void CUserHtmlSink::DrawForPrint(CDC* pDC, int scale)
{
    if (!pDC || !GetSafeHwnd())
        return;
    CRect client;
    GetClientRect(&client);
    // While the active view prints or previews, the copy goes tile by tile.
    const BOOL tiled = GetActiveViewPrintState(this) != 0;
    // One memory DC serves every window of this class, so its picture is good only until the next
    // draw. The image is made at 1:1 here and the scale argument goes unused; any enlarging comes
    // from the mapping of the target DC, as set by PrintView.
    static CMemDC s_memory;
    if (CDC* memory = client.IsRectEmpty() ? nullptr : s_memory.GetDC(client.Size(), true)) {
        DrawImage(memory, 1.0);
        CopyDCRegion(pDC, memory, client.left, client.top, client.right, client.bottom, !tiled);
        return;
    }
    DrawImage(pDC, static_cast<double>(std::max(1, scale)));
}

void CUserHtmlSink::DrawImage(CDC* pDC, double scale)
{
    if (!pDC || !m_pCtrl || !m_pCtrl->GetSafeHwnd())
        return;
    CRect r;
    m_pCtrl->GetWindowRect(&r);
    ScreenToClient(&r);
    // The viewport origin is in device units, so the control's offset is multiplied by the scale
    // by hand. The old origin is put back for whatever the caller draws next.
    const CPoint origin = pDC->GetViewportOrg();
    const int f = static_cast<int>(scale);
    pDC->SetViewportOrg(origin.x + f * r.left, origin.y + f * r.top);
    m_pCtrl->Printing(pDC, scale);
    pDC->SetViewportOrg(origin);
}
