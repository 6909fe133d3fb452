// The tick pane's company-profile child (kind 27) and its profile view.
#include "panes/tick/info/tickf10wnd.h"

#include "common/paint/colorset.h"
#include "common/paint/fontmgr.h"
#include "common/stock/stockmgr.h"
#include "pages/view/pageviewwnd.h"
#include "panes/tick/pane/tickmodedata.h"
#include "panes/tick/pane/tickpanewnd.h"
#include "qvstock/qvstock.h"
#include "web/qvhtmlctrl.h"

#include <algorithm>

namespace {

// Embeds a browser-based profile page in the tick pane and ties it to the pane's symbol, fonts and
// key handling. The child window owns the view as a member, creates it in OnCreate, sizes it in
// OnSize and turns the pane's hooks into calls or messages on it. The view reaches back through
// its parent child to the host pane, so it reads the symbol and mode data afresh on each use and
// keeps no pane pointer. Hooks that touch the view test HasView first, since they can arrive while
// no view window exists.
constexpr UINT kMsgBrowserNotice = 0x52E;
constexpr UINT kMsgColors = 0x604;
constexpr UINT kMsgRefresh = 0x605;

} // namespace

// ---- the profile view inside the child -----------------------------------------------------

IMPLEMENT_DYNCREATE(CTickF10ProfileView, CF10ProfileView)

BEGIN_MESSAGE_MAP(CTickF10ProfileView, CF10ProfileView)
    ON_WM_VSCROLL()
    ON_MESSAGE(kMsgBrowserNotice, OnBrowserNotice)
END_MESSAGE_MAP()

CTickPaneWnd* CTickF10ProfileView::GetHostPane() const {
    // The window test comes first because GetParent needs a live handle; without one the cast
    // yields null and the caller sees no pane.
    auto* child = dynamic_cast<CTickChildWnd*>(GetSafeHwnd() ? GetParent() : nullptr);
    return child ? child->FindHostTickPane(nullptr) : nullptr;
}

// Both outputs stay untouched when FALSE is returned. On success listId is either empty or the
// list's type and id joined by a comma, so type 3 with id "A1" gives "3,A1".
BOOL CTickF10ProfileView::HostSymbol(CString& symbol, CString& listId) {
    CTickPaneWnd* pane = GetHostPane();
    CStockKey* key = pane ? pane->GetStockKey() : nullptr;
    if (!key) return FALSE;
    symbol = key->GetID();
    listId.Empty();
    if (CTickModeData* data = pane->GetTickModeData(1); data && !data->GetWatchListID().GetID().IsEmpty())
        listId.Format("%d,%s", data->GetWatchListID().GetType(), data->GetWatchListID().GetID().GetString());
    return TRUE;
}

BOOL CTickF10ProfileView::IsHostVisible() {
    CTickPaneWnd* pane = GetHostPane();
    return pane && pane->IsVisibleInPage();
}

// Without mode data the fonts keep their earlier values. The caches are cleared last, once size
// and both faces are in place, so nothing built from the former fonts is used again.
void CTickF10ProfileView::TakeHostFonts() {
    CTickPaneWnd* pane = GetHostPane();
    CTickModeData* data = pane ? pane->GetTickModeData(1) : nullptr;
    if (!data) return;
    m_fonts.SetSize(data->GetFontSize());
    m_fonts.SetTextFace(data->GetTextFontFace());
    m_fonts.SetDigitFace(data->GetDigitFontFace());
    m_fonts.ClearCaches();
}

CWnd* CTickF10ProfileView::GetFocusHost() {
    if (CTickPaneWnd* pane = GetHostPane()) return pane;
    return CF10ProfileView::GetFocusHost();
}

// Offers three keys to the pane and returns TRUE only if the pane took the key; otherwise
// PreTranslateMessage lets the base class handle it.
BOOL CTickF10ProfileView::OnHostKey(UINT key) {
    if (key != VK_BACK && key != VK_SPACE && key != VK_UP) return FALSE;
    CTickPaneWnd* pane = GetHostPane();
    return pane && pane->OnChildKey(key);
}

BOOL CTickF10ProfileView::PreTranslateMessage(MSG* pMsg) {
    if (pMsg && pMsg->message == WM_KEYDOWN && OnHostKey(static_cast<UINT>(pMsg->wParam))) return TRUE;
    return CF10ProfileView::PreTranslateMessage(pMsg);
}

void CTickF10ProfileView::Reload() {
    if (!GetSafeHwnd()) return;
    Load();   // registers for the relayed notifications once, then loads
    CRect rect;
    GetClientRect(&rect);
    ResizeBrowser(rect.Width(), rect.Height());
}

// The fonts must be taken before the style texts are built from them, and the texts must be ready
// before the event tells the page that its style sheet changed.
void CTickF10ProfileView::ApplyHostFont() {
    CTickPaneWnd* pane = GetHostPane();
    if (!pane || !pane->GetTickModeData(1)) return;
    TakeHostFonts();
    CRect rect;
    GetClientRect(&rect);
    ResizeBrowser(rect.Width(), rect.Height());
    BuildStyleTexts();
    FireEvent("OnSetCSS", CStringArray());
}

void CTickF10ProfileView::PrintTo(CDC* pDC, int scale) {
    CQVHtmlCtrl* browser = GetHtmlCtrl();
    if (!pDC || !browser || !browser->GetSafeHwnd()) return;
    CRect client;
    browser->GetClientRect(&client);
    if (client.IsRectEmpty()) return;
    // The page as it stands, drawn into a bitmap of the browser's size, then
    // stretched to the scale.
    CDC mem;
    // Declared after the memory DC, so it is destroyed before it; it must therefore be deselected
    // by hand, as GDI does not delete a bitmap that is still selected into a DC.
    CBitmap bitmap;
    if (mem.CreateCompatibleDC(pDC) && bitmap.CreateCompatibleBitmap(pDC, client.Width(), client.Height())) {
        CBitmap* old = mem.SelectObject(&bitmap);
        browser->Printing(&mem, 1.0);
        // A scale below 1 counts as 1. A 400 by 300 browser at scale 2 fills 800 by 600 on the
        // target.
        const int s = std::max(scale, 1);
        pDC->StretchBlt(0, 0, client.Width() * s, client.Height() * s, &mem, 0, 0, client.Width(), client.Height(),
                        SRCCOPY);
        mem.SelectObject(old);
        return;
    }
    // Reached only when the memory DC or the bitmap could not be made; the browser then draws
    // straight to the target at the scale.
    browser->Printing(pDC, std::max(scale, 1));
}

void CTickF10ProfileView::ReleaseQuotes(int flag) {
    CF10ProfileView::ReleaseQuotes(flag);
    // The key is given up only for flag 0, and the pointer is cleared so that a second call
    // deletes nothing.
    if (flag != 0) return;
    delete m_pKey;
    m_pKey = nullptr;
}

void CTickF10ProfileView::OnVScroll(UINT code, UINT pos, CScrollBar*) {
    if (CQVHtmlCtrl* browser = GetHtmlCtrl(); browser && browser->GetSafeHwnd())
        browser->SendMessage(WM_VSCROLL, MAKEWPARAM(code, pos), 0);
}

LRESULT CTickF10ProfileView::OnBrowserNotice(WPARAM, LPARAM) {
    // A click in the page makes the host pane the active one of its page.
    if (CTickPaneWnd* pane = GetHostPane())
        if (CPageViewWnd* page = pane->GetPageView()) page->ActivatePaneFrame(pane);
    return 1;
}

// ---- the child ---------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CF10QuickWatchWnd, CTickChildWnd)

BEGIN_MESSAGE_MAP(CF10QuickWatchWnd, CTickChildWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_VSCROLL()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CF10QuickWatchWnd::CF10QuickWatchWnd() = default;

CF10QuickWatchWnd::~CF10QuickWatchWnd() {
    // Covers a view that outlived OnDestroy; after a normal teardown its handle is already null
    // and this does nothing.
    if (m_view.GetSafeHwnd()) m_view.DestroyWindow();
}

int CF10QuickWatchWnd::OnCreate(LPCREATESTRUCT lpcs) {
    if (CTickChildWnd::OnCreate(lpcs) == -1) return -1;
    if (!m_view.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), this, kViewId))
        return -1;
    return 0;
}

void CF10QuickWatchWnd::OnDestroy() {
    // The view goes before the base handler runs, while its parent window is still whole.
    if (m_view.GetSafeHwnd()) m_view.DestroyWindow();
    CTickChildWnd::OnDestroy();
}

void CF10QuickWatchWnd::OnSize(UINT type, int cx, int cy) {
    CTickChildWnd::OnSize(type, cx, cy);
    // Minimized or empty sizes are skipped, so the view keeps its last usable rectangle.
    if (type == SIZE_MINIMIZED || cx == 0 || cy == 0 || !HasView()) return;
    m_view.MoveWindow(0, 0, cx, cy, TRUE);
}

void CF10QuickWatchWnd::OnVScroll(UINT code, UINT pos, CScrollBar*) {
    if (HasView()) m_view.SendMessage(WM_VSCROLL, MAKEWPARAM(code, pos), 0);
}

BOOL CF10QuickWatchWnd::OnEraseBkgnd(CDC* pDC) {
    CRect rect;
    GetClientRect(&rect);
    if (pDC) pDC->FillSolidRect(&rect, SchemeColor(20));
    return TRUE;
}

void CF10QuickWatchWnd::FillBackground() {
    CClientDC dc(this);
    OnEraseBkgnd(&dc);
}

// The background is painted at once, so the previous symbol's area is covered while the new page
// loads.
void CF10QuickWatchWnd::OnSymbolChanged() {
    if (!HasView()) return;
    FillBackground();
    m_view.Reload();
}

void CF10QuickWatchWnd::OnVDDataNotify(WPARAM, LPARAM, BOOL) {}

void CF10QuickWatchWnd::OnFontChanged() {
    if (!HasView()) return;
    m_view.ApplyHostFont();
    m_view.Invalidate();
}

void CF10QuickWatchWnd::OnColorChanged() {
    // Posted rather than sent, so the caller does not wait for the view to restyle.
    if (HasView()) m_view.PostMessage(kMsgColors, 0, 0);
}

void CF10QuickWatchWnd::OnShowChild(BOOL shown) {
    if (!HasView()) return;
    if (shown) {
        // Showing the child loads the page again, but only once the host has mode data; hiding it
        // merely stops the browser from taking focus.
        if (GetHostModeData()) OnSymbolChanged();
        return;
    }
    if (CQVHtmlCtrl* browser = m_view.GetHtmlCtrl()) browser->SetNoFocus(TRUE);
}

void CF10QuickWatchWnd::OnDataReload() {
    if (HasView()) m_view.PostMessage(kMsgRefresh, 0, 0);
}

void CF10QuickWatchWnd::DrawToDC(CDC* pDC, int scale) {
    if (HasView()) m_view.PrintTo(pDC, scale);
}

void CF10QuickWatchWnd::OnPaneActivate(BOOL active) {
    // Losing activation releases the view's quotes with flag 0, which also deletes its stock key.
    if (!active && HasView()) m_view.ReleaseQuotes(0);
}
