// The browser document view and the browser window.
#include "web/htmlview.h"

#include "engine.h"
#include "qvlog/qvlog.h"
#include "win32/print.h"

namespace web_detail {

// Both owners below give their control this child id; it cannot clash, as each owner window holds
// just one such control.
constexpr UINT kBrowserId = 1;

// The control of a view or window: its title changes reach the owner.
class OwnedCtrl : public CQVHtmlCtrl {
public:
    // An empty function is allowed and drops the title.
    std::function<void(LPCSTR)> onTitle;

protected:
    void OnTitleChanged(LPCSTR title) override {
        if (onTitle) onTitle(title);
    }
};

// Browser events for an owner, through the host interface's event slots.
class EventHost : public CHtmlExternal {
public:
    // Each slot may stay empty. CWebBrowserWnd fills only onComplete, so its control never has a
    // navigation cancelled: the cancel flag keeps the FALSE it came with.
    std::function<void(LPCSTR)> onComplete;
    std::function<void(LPCSTR, DWORD, BOOL*)> onBefore;
    std::function<void(int, int)> onProgress;

    void OnDocumentComplete(CString& url) override {
        if (onComplete) onComplete(url);
    }
    // The cancel pointer is passed through as it is, so what the owner writes there gets back to
    // the control. The three unnamed texts are dropped.
    void OnBeforeNavigate(CString& url, int flags, CString&, CString&, CString&, BOOL* cancel) override {
        if (onBefore) onBefore(url, static_cast<DWORD>(flags), cancel);
    }
    void OnProgress(int progress, int maximum) override {
        if (onProgress) onProgress(progress, maximum);
    }
};

} // namespace web_detail

using web_detail::EventHost;
using web_detail::kBrowserId;
using web_detail::OwnedCtrl;

// ---- CHtmlView -------------------------------------------------------------------------

struct CHtmlView::Impl {
    OwnedCtrl ctrl;
    EventHost events;
};

IMPLEMENT_DYNCREATE(CHtmlView, CView)

BEGIN_MESSAGE_MAP(CHtmlView, CView)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_SETFOCUS()
END_MESSAGE_MAP()

CHtmlView::CHtmlView() : m_impl(std::make_unique<Impl>()) {
    // The hooks are set before the window exists, so the first page already finds them. They
    // capture the bare this pointer, which holds because the view owns m_impl and with it the
    // hooks.
    m_impl->events.onComplete = [this](LPCSTR url) { OnDocumentComplete(url); };
    m_impl->events.onBefore = [this](LPCSTR url, DWORD flags, BOOL* cancel) {
        // The event host passes on neither target frame nor headers, so the handler gets empty
        // texts for them, not null.
        OnBeforeNavigate2(url, flags, "", "", cancel);
    };
    m_impl->events.onProgress = [this](int p, int m) { OnProgressChange(p, m); };
    m_impl->ctrl.onTitle = [this](LPCSTR title) { OnTitleChange(title); };
}

// Defined here and not in the header because unique_ptr can delete Impl only where the type is
// complete.
CHtmlView::~CHtmlView() = default;

int CHtmlView::OnCreate(LPCREATESTRUCT cs) {
    if (CView::OnCreate(cs) == -1) return -1;
    CRect client;
    GetClientRect(&client);
    // Returning -1 from here makes the creation of the view fail, so a view that is up has its
    // control.
    if (!m_impl->ctrl.Create(client, this, kBrowserId)) return -1;
    m_impl->ctrl.SetHtmlExternal(&m_impl->events);
    return 0;
}

void CHtmlView::OnSize(UINT type, int cx, int cy) {
    CView::OnSize(type, cx, cy);
    // A minimized window reports 0 by 0; the control then keeps its last size.
    if (m_impl->ctrl.GetSafeHwnd() && cx > 0 && cy > 0) m_impl->ctrl.MoveWindow(0, 0, cx, cy);
}

void CHtmlView::OnSetFocus(CWnd*) {
    // The frame gives the focus to the view, which has nothing to type into, so it goes on to the
    // page.
    if (m_impl->ctrl.GetSafeHwnd()) m_impl->ctrl.SetFocusToDocument();
}

// Nothing to draw: the control fills the client area and paints itself.
void CHtmlView::OnDraw(CDC*) {}

void CHtmlView::OnPrint(CDC* dc, CPrintInfo*) {
    if (!dc || !m_impl->ctrl.GetSafeHwnd()) return;
    CRect client;
    m_impl->ctrl.GetClientRect(&client);
    const int pageWidth = dc->GetDeviceCaps(HORZRES);
    // The view's width is stretched to the printable width, and the same factor serves for the
    // height. With 4800 device pixels across and a client width of 800 the scale is 6.0; a client
    // width of 0 gives 1.0 instead of a division by zero.
    const double scale = client.Width() > 0 ? static_cast<double>(pageWidth) / client.Width() : 1.0;
    m_impl->ctrl.Printing(dc, scale);
}

BOOL CHtmlView::Navigate(LPCSTR url, DWORD flags, LPCSTR target, LPCSTR headers, const void* post, DWORD len) {
    return m_impl->ctrl.Navigate(url, flags, target, headers, post, len);
}

BOOL CHtmlView::Navigate2(LPCSTR url, DWORD flags, LPCSTR target, LPCSTR headers, const void* post, DWORD len) {
    return m_impl->ctrl.Navigate2(url, flags, target, headers, post, len);
}

BOOL CHtmlView::LoadFromHtml(LPCSTR html, LPCSTR baseUrl) { return m_impl->ctrl.SetHTML(html, 1, baseUrl); }
CString CHtmlView::GetLocationURL() const { return m_impl->ctrl.GetLocationURL(); }
CString CHtmlView::GetLocationName() const { return m_impl->ctrl.GetLocationName(); }
// A control without a page never counts as complete, so this is TRUE before the window is made and
// when the engine is absent, too.
BOOL CHtmlView::GetBusy() const { return !m_impl->ctrl.IsDocumentComplete(); }
void CHtmlView::Stop() { m_impl->ctrl.Stop(); }
void CHtmlView::Refresh() { m_impl->ctrl.Refresh(); }
CQVHtmlCtrl& CHtmlView::GetHtmlCtrl() { return m_impl->ctrl; }

void CHtmlView::OnBeforeNavigate2(LPCSTR, DWORD, LPCSTR, LPCSTR, BOOL*) {}
void CHtmlView::OnDocumentComplete(LPCSTR) {}

void CHtmlView::OnTitleChange(LPCSTR title) {
    // An empty title leaves the document's name as it is, and a view without a document ignores
    // titles.
    if (CDocument* doc = GetDocument(); doc && title && *title) doc->SetTitle(title);
}

void CHtmlView::OnProgressChange(long, long) {}

// ---- CWebBrowserWnd --------------------------------------------------------------------

struct CWebBrowserWnd::Impl {
    OwnedCtrl ctrl;
    EventHost events;
    // Keeps onQuit to one call for each opened window; Open clears it again.
    bool quitSent = false;
};

BEGIN_MESSAGE_MAP(CWebBrowserWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CWebBrowserWnd::CWebBrowserWnd() : m_impl(std::make_unique<Impl>()) {
    m_impl->events.onComplete = [this](LPCSTR url) {
        if (onDocumentComplete) onDocumentComplete(CString(url));
    };
    m_impl->ctrl.onTitle = [this](LPCSTR title) {
        if (m_hWnd && title && *title) SetWindowText(title);
    };
}

CWebBrowserWnd::~CWebBrowserWnd() {
    // The window must go while m_impl is still there, since OnDestroy reads it. An open window
    // therefore calls onQuit from within this destructor.
    if (m_hWnd) DestroyWindow();
}

BOOL CWebBrowserWnd::Open(LPCSTR title, int width, int height) {
    // A second call succeeds but ignores the new title and size.
    if (m_hWnd) return TRUE;
    m_impl->quitSent = false;
    // Each measure falls back on its own: a width of 0 with a height of 400 gives 800 by 400.
    const int w = width > 0 ? width : 800, h = height > 0 ? height : 600;
    LPCSTR cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW));
    if (!CreateEx(0, cls, title ? title : "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, w, h), nullptr, 0))
        return FALSE;
    CenterWindow();
    return TRUE;
}

int CWebBrowserWnd::OnCreate(LPCREATESTRUCT cs) {
    if (CWnd::OnCreate(cs) == -1) return -1;
    CRect client;
    GetClientRect(&client);
    if (!m_impl->ctrl.Create(client, this, kBrowserId)) {
        web_detail::Log().Write(QVLOG_ERROR, "CWebBrowserWnd::OnCreate: the HTML control could not be made");
        return -1;
    }
    m_impl->ctrl.SetHtmlExternal(&m_impl->events);
    return 0;
}

void CWebBrowserWnd::OnSize(UINT type, int cx, int cy) {
    CWnd::OnSize(type, cx, cy);
    if (m_impl->ctrl.GetSafeHwnd() && cx > 0 && cy > 0) m_impl->ctrl.MoveWindow(0, 0, cx, cy);
}

void CWebBrowserWnd::OnDestroy() {
    CWnd::OnDestroy();
    // The flag is set before the call, so a handler that comes back here cannot set off a second
    // onQuit.
    if (!m_impl->quitSent) {
        m_impl->quitSent = true;
        if (onQuit) onQuit();
    }
}

BOOL CWebBrowserWnd::Navigate2(LPCSTR url, LPCSTR headers, const void* postData, DWORD postLength) {
    if (!m_hWnd) return FALSE;
    return m_impl->ctrl.Navigate2(url, 0, nullptr, headers, postData, postLength);
}

void CWebBrowserWnd::Quit() {
    // OnDestroy does the reporting, so Quit and a window closed by the user end in the same
    // onQuit.
    if (m_hWnd) DestroyWindow();
}

BOOL CWebBrowserWnd::IsOpen() const { return m_hWnd && ::IsWindow(m_hWnd); }
CQVHtmlCtrl& CWebBrowserWnd::GetHtmlCtrl() { return m_impl->ctrl; }
