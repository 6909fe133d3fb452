// The notice window of a main frame: the broker's announced page in a
// floating frame with a "do not show again" check box.
#include "app/mainframe/noticebar.h"

#include "common/base/appwnd.h"
#include "common/base/appservices.h"
#include "qvlog/qvlog.h"
#include "resources/strings.h"
#include "web/qvhtmlctrl.h"
#include "win32/monitor.h"
#include "zirevu/regconfig.h"

#include <algorithm>

// Shows an announced web page in a floating window with a check box under it that stops the same
// notice from coming back. Create builds the hidden bar, its floating frame and the check box, and
// reads the stored box state and last notice; the page control waits until ShowNotice needs it.
// ShowNotice filters the request, sizes and places the window, shows it and navigates. m_lastUrl
// and m_lastCookie identify the last notice, and SaveSettings writes them with the box for the
// next Create to read. Layout places both children, and the sizing methods keep m_dockSize and
// m_floatSize apart.
IMPLEMENT_DYNAMIC(CNoticeBar, CFloatDialogBar)

namespace {

constexpr int kPreset = 2;
constexpr int kFloatAway = 3000;   // floating bars start off screen
constexpr int kCheckHeight = 20;

// The log object is a function-local static, so it is built at the first message and shared by all
// methods here.
CQVLog& NoticeLog() {
    static CQVLog log("NoticeBar");
    return log;
}

} // namespace

BEGIN_MESSAGE_MAP(CNoticeBar, CFloatDialogBar)
    ON_WM_SIZE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CNoticeBar::CNoticeBar() = default;

// The bar owns the page control; the pointer is null when no notice was ever shown, and deleting
// null does nothing.
CNoticeBar::~CNoticeBar() { delete m_html; }

BOOL CNoticeBar::Create(CFrameWnd* frame, UINT titleId, UINT barId, CFontSet* fonts) {
    if (!frame || !frame->GetSafeHwnd()) return FALSE;
    m_host = frame;
    if (!CDialogBar::Create(frame, kTemplateId, WS_CHILD | CBRS_TOP | CBRS_FLYBY | CBRS_SIZE_DYNAMIC, barId))
        return FALSE;
    SetWindowText(CStrUtil::LoadResourceString(titleId));
    // Never docked: it floats in a frame of its own, off screen until shown.
    EnableDocking(0);
    // A bar without a floating frame has nowhere to appear, so a null result fails the whole
    // creation.
    m_dock = CQvDockFrame::FloatBar(frame, this, CPoint(kFloatAway, kFloatAway), CBRS_ALIGN_TOP);
    if (!m_dock) {
        NoticeLog().Write(QVLOG_ERROR, "notice window: no floating frame");
        return FALSE;
    }

    // The page control (a browser engine) is made for the first notice: a
    // frame that is never told of one does without it.
    if (!m_check.Create(CStrUtil::LoadResourceString(kStrNotAgain), WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX,
                        CRect(0, 0, 150, kCheckHeight), this, kCheckId)) {
        NoticeLog().Write(QVLOG_ERROR, "notice window: no check box");
        return FALSE;
    }
    if (CFont* font = GetFont()) m_check.SetFont(font, FALSE);

    // The stored box and the notice last shown.
    CQvcRegMgr reg(KEY_READ);
    DWORD notAgain = 0;
    // A missing value counts as an unchecked box, so a first run shows its notices.
    if (!reg.GetProfileDword(kSection, kNotNoticeValue, &notAgain)) notAgain = 0;
    m_check.SetCheck(notAgain ? BST_CHECKED : BST_UNCHECKED);
    if (!reg.GetProfileString(kSection, kUrlValue, m_lastUrl)) m_lastUrl.Empty();
    if (!reg.GetProfileString(kSection, kCookieValue, m_lastCookie)) m_lastCookie.Empty();

    // Hidden, a tenth of the frame's width in and a quarter of its height down.
    CRect main;
    frame->GetWindowRect(&main);
    // The flag is set just for the duration of this call, marking the move as the program's own
    // and not a drag by the user.
    m_dock->m_bMovingByCode = TRUE;
    // SWP_NOSIZE makes the two zero sizes irrelevant. A frame at left 100 that is 1000 wide gives
    // x = 200.
    m_dock->SetWindowPos(nullptr, main.left + main.Width() / 10, main.top + main.Height() / 4, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW);
    m_dock->m_bMovingByCode = FALSE;
    frame->ShowControlBar(this, FALSE, FALSE);
    ModifyStyleEx(0, WS_EX_TRANSPARENT);

    // Docked: the template's size; floating: a third of each side of the
    // monitor nearest to the frame.
    m_dockSize = m_sizeDefault;
    m_dynamicSize = TRUE;
    // Fallback for when no monitor can be queried: the template's size, raised to the dock frame's
    // minimum.
    m_floatSize = CSize(std::max(m_sizeDefault.cx, static_cast<LONG>(CQvDockFrame::kMinBarWidth)),
                        std::max(m_sizeDefault.cy, static_cast<LONG>(CQvDockFrame::kMinBarHeight)));
    MONITORINFO info{};
    // GetMonitorInfo fails unless cbSize is filled in first.
    info.cbSize = sizeof info;
    if (HMONITOR monitor = ::MonitorFromWindow(frame->m_hWnd, MONITOR_DEFAULTTONEAREST);
        monitor && ::GetMonitorInfo(monitor, &info)) {
        const CRect area(info.rcMonitor);
        // A monitor of 1920 by 1080 gives a floating size of 640 by 360.
        if (area.Width() > 0 && area.Height() > 0) m_floatSize = CSize(area.Width() / 3, area.Height() / 3);
    }

    if (fonts) m_fonts = *fonts;
    m_scheme.SetPreset(kPreset);
    CColorSet::LoadPresets(kColorSetResourceId);
    m_scheme.SelectPreset(kPreset);
    if (m_pMiniFrame) m_pMiniFrame->RecalcLayout();
    CRect client;
    GetClientRect(&client);
    Layout(client.Width(), client.Height());
    return TRUE;
}

BOOL CNoticeBar::CreatePageControl() {
    // Repeated calls are cheap: a live control is kept, so each notice can ask for it without
    // checking first.
    if (m_html && m_html->GetSafeHwnd()) return TRUE;
    if (!GetSafeHwnd()) return FALSE;
    // Reached with a non-null pointer when the object outlived its window; the old object goes
    // before a new one takes its place.
    delete m_html;
    CColorSet* scheme = GetColorSetOfWnd(this);
    m_html = new CQVHtmlCtrl;
    CRect client;
    GetClientRect(&client);
    // The limits keep the control at least 10 by 10 pixels even when the bar has no size yet;
    // Layout below gives it its real place.
    if (!m_html->Create(CRect(2, 0, std::max<int>(client.right - 2, 12), std::max<int>(client.bottom - 24, 10)), this,
                        kHtmlId, 0, scheme ? scheme->GetStyle() : 0, WS_CHILD | WS_VISIBLE)) {
        NoticeLog().Write(QVLOG_ERROR, "notice window: no page control");
        // Resetting the pointer lets the next notice try again from the start.
        delete m_html;
        m_html = nullptr;
        return FALSE;
    }
    m_html->SetNoKeyDown(TRUE);
    m_html->Set3DBorder(FALSE);
    m_html->Navigate2("about:blank");
    m_html->SetScrollBarColor(m_scheme.GetStyle());
    CRect now;
    GetClientRect(&now);
    Layout(now.Width(), now.Height());
    return TRUE;
}

// Without a check box window the answer is FALSE, so nothing is suppressed.
BOOL CNoticeBar::IsNotAgainChecked() const {
    return m_check.GetSafeHwnd() && m_check.GetCheck() == BST_CHECKED;
}

// Both the floating frame and the bar inside it must be visible.
BOOL CNoticeBar::IsShown() const {
    return m_pMiniFrame && m_pMiniFrame->GetSafeHwnd() && m_pMiniFrame->IsWindowVisible() && IsWindowVisible();
}

// Macros are expanded before the scheme is tested, so the test sees the text that will be
// navigated to. An empty result means the address was refused.
CString CNoticeBar::PageAddress(const CString& url) {
    IAppServices* app = GetAppServices();
    CString address = app ? app->ExpandUrlMacros(url) : url;
    address.Trim();
    // Only web pages: the server's text never opens files or scripts here.
    CString lower = address;
    // Lower case serves the comparison alone; the returned address keeps its case, which may
    // matter in the path.
    lower.MakeLower();
    if (lower.Left(7) != "http://" && lower.Left(8) != "https://") return CString();
    return address;
}

// Returns 1 when the notice was put up and 0 when it was ignored, suppressed or could not be
// shown. A request needs both an address and a cookie.
int CNoticeBar::ShowNotice(const CNoticeRequest* request) {
    if (!request || request->url.IsEmpty() || request->cookie.IsEmpty()) return 0;
    // The notice is held back only if the box is checked and both values match the last one. A new
    // cookie for the same address therefore shows the page again.
    if (IsNotAgainChecked() && request->url == m_lastUrl && request->cookie == m_lastCookie) return 0;
    const CString address = PageAddress(request->url);
    if (address.IsEmpty()) {
        NoticeLog().Write(QVLOG_ERROR, "notice window: the announced address is not a web page");
        return 0;
    }
    if (!CreatePageControl()) return 0;
    // The tick belonged to the previous notice, so a new one starts unticked. This comes after the
    // checks above, so a refused notice leaves the box alone.
    m_check.SetCheck(BST_UNCHECKED);
    m_html->SetScrollBarColor(m_scheme.GetStyle());

    // Near the frame's top: at its right edge for a given width, else two
    // thirds of the way across.
    CRect main;
    if (m_host && m_host->GetSafeHwnd()) m_host->GetWindowRect(&main);
    int left = main.left + main.Width() * 2 / 3;
    if (request->width > 0) {
        m_floatSize.cx = request->width;
        // A frame whose right edge is at 1200 and a requested width of 400 give 1200 - 400 - 20 =
        // 780; the result is never below 0.
        left = std::max(0, static_cast<int>(main.right) - request->width - 20);
    }
    if (request->height > 0) m_floatSize.cy = request->height;
    // A window that is already visible stays where it is; only a hidden one is moved.
    if (m_pMiniFrame && m_pMiniFrame->GetSafeHwnd() && !m_pMiniFrame->IsWindowVisible()) {
        m_pMiniFrame->m_bMovingByCode = TRUE;
        m_pMiniFrame->SetWindowPos(nullptr, left, main.top + 20, 0, 0,
                                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW);
        m_pMiniFrame->m_bMovingByCode = FALSE;
        m_pMiniFrame->m_ptPlaced = CPoint(left, main.top + 20);
    }

    if (m_host && m_host->GetSafeHwnd()) {
        m_host->ShowControlBar(this, TRUE, FALSE);
        m_host->RecalcLayout();
    }
    CRect client;
    GetClientRect(&client);
    Layout(client.Width(), client.Height());
    Invalidate();

    // The unexpanded address is remembered, because the comparison at the top of this method uses
    // the request's raw text.
    m_lastUrl = request->url;
    m_lastCookie = request->cookie;
    m_shownAddress = address;
    m_html->Navigate2(address);
    return 1;
}

// Writes the same three values that Create reads back.
void CNoticeBar::SaveSettings() {
    CQvcRegMgr reg(KEY_WRITE);
    reg.WriteProfileDword(kSection, kNotNoticeValue, IsNotAgainChecked() ? 1 : 0);
    reg.WriteProfileString(kSection, kUrlValue, m_lastUrl);
    reg.WriteProfileString(kSection, kCookieValue, m_lastCookie);
}

BOOL CNoticeBar::OnFloatingClose() {
    SaveSettings();
    return TRUE;
}

void CNoticeBar::ReapplyColors() {
    m_scheme.SelectPreset(kPreset);
    if (m_html && m_html->GetSafeHwnd()) {
        m_html->SetScrollBarColor(m_scheme.GetStyle());
        m_html->Invalidate(FALSE);
    }
}

// For 640 by 360 the page gets 636 by 336 and the check box starts at y = 338, leaving 2 pixels
// below it. An empty size is ignored.
void CNoticeBar::Layout(int cx, int cy) {
    if (cx <= 0 || cy <= 0) return;
    if (m_html && m_html->GetSafeHwnd()) m_html->MoveWindow(2, 0, std::max(cx - 4, 0), std::max(cy - 24, 0), TRUE);
    if (!m_check.GetSafeHwnd()) return;
    int width = 150;
    // The text is measured in the check box's own font so that the translated caption fits; 20
    // pixels are added for the box itself. The width of 150 stands if there is no font or no text
    // extent.
    if (CFont* font = m_check.GetFont()) {
        CClientDC dc(&m_check);
        CFont* old = dc.SelectObject(font);
        const CSize text = dc.GetTextExtent(CStrUtil::LoadResourceString(kStrNotAgain));
        dc.SelectObject(old);
        if (text.cx > 0) width = text.cx + 20;
    }
    m_check.MoveWindow(7, cy - 22, width, kCheckHeight, TRUE);
}

void CNoticeBar::OnSize(UINT nType, int cx, int cy) {
    CFloatDialogBar::OnSize(nType, cx, cy);
    // A minimised window reports no useful size, so the children keep their places.
    if (nType != SIZE_MINIMIZED && cx > 0 && cy > 0) Layout(cx, cy);
}

// For docked modes 32767 stands for "as long as the row or column allows", the MFC convention for
// stretched bars. In other modes m_floatSize is read after FloatingSizeRequest, so a change made
// there counts at once.
CSize CNoticeBar::CalcDynamicLayout(int nLength, DWORD nMode) {
    if (nMode & (LM_HORZDOCK | LM_VERTDOCK)) {
        if (nMode & LM_STRETCH)
            return (nMode & LM_HORZ) ? CSize(32767, m_dockSize.cy) : CSize(m_dockSize.cx, 32767);
        return m_dockSize;
    }
    FloatingSizeRequest(nLength, nMode);
    Layout(m_floatSize.cx, m_floatSize.cy);
    return m_floatSize;
}

CSize CNoticeBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
    if (IsFloating()) return m_floatSize;
    return CDialogBar::CalcFixedLayout(bStretch, bHorz);
}

void CNoticeBar::OnDestroy() {
    // The frame is told to forget this bar before the base class tears the window down, so it
    // keeps no pointer to a bar that is going away.
    if (auto* dock = dynamic_cast<CQvDockFrame*>(m_pMiniFrame)) dock->SetBar(nullptr);
    m_dock = nullptr;
    CFloatDialogBar::OnDestroy();
}
