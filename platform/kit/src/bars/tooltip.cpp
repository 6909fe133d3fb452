// Tool tips of the kit's windows.
#include "kit/xtpcommandbars.h"
#include "kit/xtpstatusbar.h"
#include "kit/xtptabcontrol.h"
#include "theme/themeinternal.h"
#include "win32/frame.h"
#include "win32/wnddc.h"

#include <cstdlib>
#include <cstring>

using namespace xtpkit_internal;

namespace {

// One popup window shows the tips for command bars, status bars and tab controls.
// FilterToolTipMessage looks at a host's mouse and key messages, asks the host which tool is under
// the mouse and starts the show timer when that changes. The show timer leads to Show, which
// starts the pop timer, which leads to Hide. The texts travel as one allocated string that
// FillInToolInfo packs and TakeTexts splits and frees, so both must agree on the separator. Texts,
// current tool and visibility are kept in Impl.
constexpr UINT_PTR kShowTimer = 1;
constexpr UINT_PTR kPopTimer = 2;
constexpr char kSep = '\x01';

// Asks the host for the tool at a point; any other kind of window gives -1, meaning no tool. The
// host may leave an allocated text in ti, which the caller then has to free.
INT_PTR HostHitTest(CWnd* host, CPoint pt, TOOLINFO* ti) {
    if (auto* bar = dynamic_cast<CXTPCommandBar*>(host)) return bar->OnToolHitTest(pt, ti);
    if (auto* status = dynamic_cast<CXTPStatusBar*>(host)) return status->OnToolHitTest(pt, ti);
    if (auto* tab = dynamic_cast<CXTPTabControl*>(host)) return tab->OnToolHitTest(pt, ti);
    return -1;
}

} // namespace

struct CXTPToolTipContext::Impl {
    class TipWnd : public CWnd {
    public:
        Impl* impl = nullptr;
        void OnPaint() {
            CPaintDC dc(this);
            if (impl) impl->Paint(&dc);
        }
        BOOL OnEraseBkgnd(CDC*) { return TRUE; }
        void OnTimer(UINT_PTR id) {
            if (impl) impl->OnTimer(id);
        }
        DECLARE_MESSAGE_MAP()
    };

    CXTPToolTipContext* ctx = nullptr;
    TipWnd wnd;
    HWND host = nullptr;
    // The current tool is this number together with host, because two windows can use the same hit
    // number.
    INT_PTR tool = -1;
    BOOL suppressed = FALSE;   // clicked: no tip until another tool
    CString title;
    CString text;
    CPoint ptScreen;
    BOOL visible = FALSE;

    // Creates the tip window at first need. The back pointer is set before CreateEx, since
    // messages already arrive while the window is being created.
    bool EnsureWindow() {
        if (wnd.GetSafeHwnd()) return true;
        wnd.impl = this;
        static LPCSTR cls = AfxRegisterWndClass(0, nullptr, nullptr, nullptr);
        return wnd.CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, cls, nullptr, WS_POPUP, 0, 0, 10, 10, nullptr, nullptr) != FALSE;
    }

    // Computes the window size and hands back the title size. The extra 8 and 6 pixels are the 4
    // and 3 that Paint leaves on each side, so the two must change together. With no margins, a
    // text of 100 x 13 under a title of 60 x 13 gives 108 x 36, including the 4 pixel gap.
    CSize Measure(CSize& titleSize) {
        CFont* font = ctx->GetFont();
        CRect margin = ctx->GetMargin();
        CDC* dc = MeasureDC();
        CFont* old = dc->SelectObject(font);
        CRect rcText(0, 0, ctx->GetMaxTipWidth(), 0);
        if (!text.IsEmpty()) dc->DrawText(text, &rcText, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
        else rcText.SetRect(0, 0, 0, 0);
        titleSize = CSize(0, 0);
        if (!title.IsEmpty()) {
            dc->SelectObject(XTPPaintManager()->GetRegularBoldFont());
            CRect rcTitle(0, 0, ctx->GetMaxTipWidth(), 0);
            dc->DrawText(title, &rcTitle, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
            titleSize = rcTitle.Size();
        }
        // The DC is not owned here, so it gets its former font back.
        dc->SelectObject(old);
        int w = std::max<int>(rcText.Width(), titleSize.cx);
        int h = rcText.Height() + titleSize.cy + (titleSize.cy && rcText.Height() ? 4 : 0);
        return CSize(w + margin.left + margin.right + 8, h + margin.top + margin.bottom + 6);
    }

    void Show() {
        if (text.IsEmpty() && title.IsEmpty()) return;
        if (!EnsureWindow()) return;
        CSize titleSize;
        CSize sz = Measure(titleSize);
        // The tip opens 20 pixels below the point so that the pointer does not cover it, and
        // without activation so that the host keeps the focus.
        wnd.SetWindowPos(&CWnd::wndTopMost, ptScreen.x, ptScreen.y + 20, sz.cx, sz.cy, SWP_NOACTIVATE);
        wnd.ShowWindow(SW_SHOWNA);
        wnd.Invalidate(FALSE);
        visible = TRUE;
        wnd.SetTimer(kPopTimer, ctx->m_nAutoPop, nullptr);
    }

    void Hide() {
        if (wnd.GetSafeHwnd()) {
            // Stopping the show timer too lets Hide cancel a tip that is still waiting to appear.
            wnd.KillTimer(kShowTimer);
            wnd.KillTimer(kPopTimer);
            wnd.ShowWindow(SW_HIDE);
        }
        visible = FALSE;
    }

    void OnTimer(UINT_PTR id) {
        // Windows timers repeat, so each is stopped on its first tick. This has to come before
        // Show, which starts the pop timer.
        wnd.KillTimer(id);
        if (id == kShowTimer)
            Show();
        else if (id == kPopTimer)
            Hide();
    }

    void Paint(CDC* pDC) {
        CRect rc;
        wnd.GetClientRect(&rc);
        pDC->FillSolidRect(rc, RGB(255, 255, 255));
        FrameRect(pDC, rc, GetXtremeColor(XPCOLOR_MENUBAR_BORDER));
        CRect margin = ctx->GetMargin();
        rc.DeflateRect(margin.left + 4, margin.top + 3, margin.right + 4, margin.bottom + 3);
        pDC->SetBkMode(TRANSPARENT);
        pDC->SetTextColor(GetXtremeColor(XPCOLOR_TOOLBAR_TEXT));
        if (!title.IsEmpty()) {
            CFont* old = pDC->SelectObject(XTPPaintManager()->GetRegularBoldFont());
            CRect rcTitle = rc;
            // The first call only shrinks the rectangle to the title's size; its bottom then tells
            // where the text begins.
            pDC->DrawText(title, &rcTitle, DT_SINGLELINE | DT_NOPREFIX | DT_CALCRECT);
            pDC->DrawText(title, &rcTitle, DT_SINGLELINE | DT_NOPREFIX);
            pDC->SelectObject(old);
            rc.top = rcTitle.bottom + 4;
        }
        if (!text.IsEmpty()) {
            CFont* old = pDC->SelectObject(ctx->GetFont());
            pDC->DrawText(text, &rc, DT_WORDBREAK | DT_NOPREFIX);
            pDC->SelectObject(old);
        }
    }

    // The tip's texts from a tool record (asking the owner for callback texts).
    void TakeTexts(CWnd* pHost, TOOLINFO& ti) {
        title.Empty();
        text.Empty();
        CString raw;
        // The marker means that the owner supplies the text. The parent frame is asked, or the
        // parent if there is no frame, and it may answer with a pointer or by filling szText.
        if (ti.lpszText == LPSTR_TEXTCALLBACK) {
            NMTTDISPINFO nm{};
            nm.hdr.hwndFrom = wnd.GetSafeHwnd();
            nm.hdr.idFrom = ti.uId;
            nm.hdr.code = TTN_GETDISPINFO;
            nm.uFlags = ti.uFlags;
            nm.lParam = ti.lParam;
            CWnd* owner = pHost->GetParentFrame();
            if (!owner) owner = pHost->GetParent();
            if (owner) owner->SendMessage(WM_NOTIFY, ti.uId, reinterpret_cast<LPARAM>(&nm));
            if (nm.lpszText && nm.lpszText != LPSTR_TEXTCALLBACK)
                raw = nm.lpszText;
            else {
                nm.szText[sizeof(nm.szText) - 1] = 0;
                raw = nm.szText;
            }
        } else if (ti.lpszText) {
            raw = ti.lpszText;
            // The string was allocated for this record, so it is freed once raw has its copy.
            // Clearing the pointer prevents a second free.
            std::free(ti.lpszText);
            ti.lpszText = nullptr;
        }
        // "tip<sep>title<sep>description" from FillInToolInfo.
        int a = raw.Find(kSep);
        if (a < 0) {
            text = raw;
            return;
        }
        // For the parts "Open", "Open file" and "Opens a document", the tip shows the last two as
        // title and text if descriptions are switched on, and just "Open" if not. An empty title
        // is replaced by the tip.
        CString tip = raw.Left(a);
        CString rest = raw.Mid(a + 1);
        int b = rest.Find(kSep);
        CString t = b < 0 ? rest : rest.Left(b);
        CString d = b < 0 ? CString() : rest.Mid(b + 1);
        if (ctx->IsShowTitleAndDescription() && !d.IsEmpty()) {
            title = t.IsEmpty() ? tip : t;
            text = d;
        } else {
            text = tip;
        }
    }
};

BEGIN_MESSAGE_MAP(CXTPToolTipContext::Impl::TipWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_TIMER()
END_MESSAGE_MAP()

IMPLEMENT_DYNAMIC(CXTPToolTipContext, CCmdTarget)

CXTPToolTipContext::CXTPToolTipContext() : m_pImpl(std::make_unique<Impl>()) { m_pImpl->ctx = this; }

CXTPToolTipContext::~CXTPToolTipContext() {
    if (m_pImpl->wnd.GetSafeHwnd()) m_pImpl->wnd.DestroyWindow();
}

// Builds an own font from the description of the given one, so the caller may destroy his. Null
// leaves no font, and GetFont falls back to the paint manager's.
void CXTPToolTipContext::SetFont(CFont* pFont) {
    m_font.DeleteObject();
    LOGFONT lf{};
    if (pFont && pFont->GetLogFont(&lf)) m_font.CreateFontIndirect(&lf);
}

CFont* CXTPToolTipContext::GetFont() {
    if (m_font.GetSafeHandle()) return &m_font;
    return XTPPaintManager()->GetRegularFont();
}

// Times are in milliseconds and negative ones count as 0. TTDT_AUTOMATIC changes only the initial
// delay here; the time until the tip closes needs TTDT_AUTOPOP.
void CXTPToolTipContext::SetDelayTime(DWORD dwDuration, int nTime) {
    if (nTime < 0) nTime = 0;
    if (dwDuration == TTDT_INITIAL || dwDuration == TTDT_AUTOMATIC) m_nInitialDelay = static_cast<DWORD>(nTime);
    if (dwDuration == TTDT_AUTOPOP) m_nAutoPop = static_cast<DWORD>(nTime);
}

void CXTPToolTipContext::FilterToolTipMessage(CWnd* pWndHost, UINT message, WPARAM, LPARAM lParam) {
    if (!m_bEnabled || !pWndHost) return;
    Impl& d = *m_pImpl;
    switch (message) {
    case WM_MOUSEMOVE: {
        if (!m_bShowAlways && !CXTPDrawHelpers::IsTopParentActive(pWndHost->GetSafeHwnd()) &&
            !IsOffscreenPlatform())
            return;
        // The casts to short keep the sign, since the mouse can be left of or above the client
        // area while captured.
        CPoint pt(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        TOOLINFO ti{};
        ti.cbSize = sizeof(ti);
        INT_PTR hit = HostHitTest(pWndHost, pt, &ti);
        // Still over the same tool, so a running timer or an open tip goes on undisturbed. The
        // text made by this hit test is not needed and must be freed, except for the callback
        // marker, which is no real pointer.
        if (hit == d.tool && d.host == pWndHost->GetSafeHwnd()) {
            if (ti.lpszText && ti.lpszText != LPSTR_TEXTCALLBACK) std::free(ti.lpszText);
            return;
        }
        d.Hide();
        d.host = pWndHost->GetSafeHwnd();
        d.tool = hit;
        d.suppressed = FALSE;
        if (hit < 0) {
            if (ti.lpszText && ti.lpszText != LPSTR_TEXTCALLBACK) std::free(ti.lpszText);
            return;
        }
        d.TakeTexts(pWndHost, ti);
        d.ptScreen = pt;
        pWndHost->ClientToScreen(&d.ptScreen);
        // The timer belongs to the tip window, so the window has to exist before the tip is due.
        if (d.EnsureWindow()) d.wnd.SetTimer(kShowTimer, m_nInitialDelay, nullptr);
        break;
    }
    case WM_MOUSELEAVE:
        d.Hide();
        // Forgetting the tool lets a tip appear again when the mouse returns to the same one.
        d.tool = -1;
        break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        // The tool number is kept, so further moves over the same tool take the early return and
        // bring no new tip.
        d.Hide();
        d.suppressed = TRUE;
        break;
    default:
        break;
    }
}

// Shows the given texts at once, without hit test or delay. Null texts count as empty, and if both
// are empty nothing opens.
void CXTPToolTipContext::ShowTip(CWnd*, CPoint ptScreen, LPCSTR lpszTitle, LPCSTR lpszText) {
    Impl& d = *m_pImpl;
    d.Hide();
    d.title = lpszTitle ? lpszTitle : "";
    d.text = lpszText ? lpszText : "";
    d.ptScreen = ptScreen;
    d.Show();
}

void CXTPToolTipContext::CancelToolTips() {
    m_pImpl->Hide();
    m_pImpl->tool = -1;
}

BOOL CXTPToolTipContext::IsVisible() const { return m_pImpl->visible; }

CString CXTPToolTipContext::GetVisibleTitle() const { return m_pImpl->visible ? m_pImpl->title : CString(); }

CString CXTPToolTipContext::GetVisibleText() const { return m_pImpl->visible ? m_pImpl->text : CString(); }

// Fills a tool record for a host's hit test. The text is allocated with strdup, and whoever
// receives the record must free it, as FilterToolTipMessage and TakeTexts do.
void CXTPToolTipContext::FillInToolInfo(TOOLINFO* pTI, HWND hWnd, const CRect& rect, INT_PTR nHit, const CString& strTip,
                                        const CString& strTitle, const CString& strDescription, CXTPImageManager*) {
    if (!pTI) return;
    pTI->hwnd = hWnd;
    pTI->uId = static_cast<UINT_PTR>(nHit);
    pTI->rect = rect;
    // The id is a hit number and not a window handle.
    pTI->uFlags &= ~static_cast<UINT>(TTF_IDISHWND);
    CString packed = strTip;
    // A plain tip carries no separator. The tip "Save" with an empty title and a description still
    // gets both separators, so the parts keep their positions.
    if (!strTitle.IsEmpty() || !strDescription.IsEmpty()) {
        packed += kSep;
        packed += strTitle;
        packed += kSep;
        packed += strDescription;
    }
    pTI->lpszText = ::strdup(packed.GetString());
}
