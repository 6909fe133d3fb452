// The floating web page window of a chart period.
#include "app/mainframe/timesectionbar.h"

#include "common/frame/framemgrservices.h"
#include "app/mainframe/mainframe.h"
#include "common/base/appwnd.h"
#include "common/base/appservices.h"
#include "common/base/startupsettings.h"
#include "common/paint/colorset.h"
#include "common/stock/stockmgr.h"
#include "resources/strings.h"

#include "web/qvhtmlctrl.h"

#include <algorithm>

namespace {
// Lower limits for the floating size, applied both to the share of the monitor taken in Create and
// to sizes the user drags.
constexpr int kMinFloatWidth = 160;
constexpr int kMinFloatHeight = 40;
// The frame manager's mini-mode state in which the main frames are hidden.
constexpr int kMiniMini = 1;
}

BEGIN_MESSAGE_MAP(CTimeSectionBar, CFloatDialogBar)
    ON_WM_SIZE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CTimeSectionBar::CTimeSectionBar()
{
    // Starting sizes; Create replaces the floating one when the monitor can be queried.
    m_dockSize = CSize(200, 100);
    m_floatSize = CSize(640, 480);
    m_dynamicSize = TRUE;
}

CTimeSectionBar::~CTimeSectionBar()
{
    // The bar owns the page control, which is still null if no period was opened.
    delete m_html;
}

BOOL CTimeSectionBar::Create(CFrameWnd* frame, UINT titleId, UINT barId, CFontSet* fonts)
{
    if (!frame || !frame->GetSafeHwnd())
        return FALSE;
    m_host = frame;
    if (!CDialogBar::Create(frame, kTemplateId, WS_CHILD | CBRS_TOP | CBRS_SIZE_DYNAMIC, barId))
        return FALSE;
    SetWindowText(CStrUtil::LoadResourceString(titleId));
    // Never docked: it floats in a frame of its own, off screen until shown.
    EnableDocking(0);
    if (!CQvDockFrame::FloatBar(frame, this, CPoint(3000, 3000), CBRS_ALIGN_TOP))
        return FALSE;

    // The page control (a browser engine) is made when the first period is
    // opened: a frame whose time-section window is never used does without it.
    frame->ShowControlBar(this, FALSE, FALSE);
    // Puts the frame at its place over the main frame while it stays hidden.
    PlaceFrame(FALSE);
    ModifyStyleEx(0, WS_EX_TRANSPARENT);

    // Floating: four fifths of the width and two thirds of the height of the
    // monitor nearest to the frame.
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (HMONITOR monitor = ::MonitorFromWindow(frame->m_hWnd, MONITOR_DEFAULTTONEAREST);
        monitor && ::GetMonitorInfo(monitor, &info)) {
        // A monitor of 1920 by 1080 gives 1536 by 720.
        const CRect area(info.rcMonitor);
        if (area.Width() > 0 && area.Height() > 0)
            m_floatSize = CSize(std::max(area.Width() * 4 / 5, kMinFloatWidth),
                                std::max(area.Height() * 2 / 3, kMinFloatHeight));
    }
    if (m_pMiniFrame)
        m_pMiniFrame->RecalcLayout();
    if (fonts)
        m_fonts = *fonts;
    if (g_pStockMgr)
        m_registered = g_pStockMgr->AddNotifyWnd(m_hWnd);
    ApplyStyle();
    return TRUE;
}

// Keeps a live control and replaces one whose window is gone. After a failure the pointer is null
// again, so the next Open can retry.
BOOL CTimeSectionBar::CreatePageControl()
{
    if (m_html && m_html->GetSafeHwnd())
        return TRUE;
    if (!GetSafeHwnd())
        return FALSE;
    delete m_html;
    CColorSet* scheme = GetColorSetOfWnd(this);
    m_html = new CQVHtmlCtrl;
    CRect client;
    GetClientRect(&client);
    // At least 10 by 10 pixels, since the bar may have no size yet; OnSize and ShowWithTitle fit
    // it to the client area later.
    if (!m_html->Create(CRect(0, 0, std::max<int>(client.right, 10), std::max<int>(client.bottom, 10)), this, kHtmlId,
                        3, scheme ? scheme->GetStyle() : 0, WS_CHILD | WS_VISIBLE)) {
        delete m_html;
        m_html = nullptr;
        return FALSE;
    }
    m_html->SetContextMenu(FALSE);
    m_html->Set3DBorder(FALSE);
    m_html->Navigate2("about:blank");
    return TRUE;
}

// Does nothing until the page control has been made. Otherwise the page is told of the style
// change through an event, while the scroll bars are coloured from here.
void CTimeSectionBar::ApplyStyle()
{
    if (!m_html)
        return;
    m_html->FireEvent("OnSetCSS", CStringArray());
    if (CColorSet* scheme = GetColorSetOfWnd(this))
        m_html->SetScrollBarColor(scheme->GetStyle());
    if (m_html->GetSafeHwnd())
        m_html->Invalidate();
}

// Puts the dates in place of the two markers after macro expansion. If expansion gave nothing, the
// template itself is used, with its other macros unexpanded.
CString CTimeSectionBar::BuildAddress(const CString& addressTemplate, const CString& expanded, const CString& firstDate,
                                      const CString& lastDate)
{
    CString address = expanded.IsEmpty() ? addressTemplate : expanded;
    address.Replace("[SORVIK.DATE1]", firstDate);
    address.Replace("[SORVIK.DATE2]", lastDate);
    return address;
}

// Appends with an ampersand, so the address is expected to have a query already: "p?a=1" with "7"
// becomes "p?a=1&Features=7".
CString CTimeSectionBar::WithFeatures(const CString& address, const CString& features)
{
    CString out;
    out.Format("%s&Features=%s", address.GetString(), features.GetString());
    return out;
}

// Gives 0 for an address on the exempt host or IP and 2 for the rest; Open passes the result to
// Navigate.
DWORD CTimeSectionBar::NavigationFlags(const CString& address, const CString& exemptHost, const CString& exemptIp)
{
    return CStartupSettings::IsAddressOnHost(address, exemptHost, exemptIp) ? 0 : 2;
}

// Loads the page for a symbol and a span of dates but does not show the window: that happens in
// ShowWithTitle, reached through SetPageInfo. Until then the frame's title says that it is
// loading.
void CTimeSectionBar::Open(const char* symbol, const char* firstDate, const char* lastDate)
{
    if (!CreatePageControl())
        return;
    if (m_pMiniFrame && m_pMiniFrame->GetSafeHwnd())
        m_pMiniFrame->SetWindowText(CStrUtil::LoadResourceString(kStrLoading));
    // Clears the previous period's page, so that it is not seen while the new one loads.
    m_html->Navigate2("about:blank");
    // The page's callbacks must be connected before the real navigation begins.
    m_html->SetHtmlExternal(this);
    if (CColorSet* scheme = GetColorSetOfWnd(this))
        m_html->SetScrollBarColor(scheme->GetStyle());
    IAppServices* app = GetAppServices();
    const CString format = CStrUtil::LoadResourceString(kStrAddress);
    const CString expanded = app ? app->ExpandUrlMacros(format, symbol) : format;
    // Null dates become empty text, which removes the markers from the address.
    const CString address = BuildAddress(format, expanded, firstDate ? firstDate : "", lastDate ? lastDate : "");
    CString headers;
    // The headers are built for the finished address, so this must follow the replacement of the
    // dates.
    if (app)
        app->BuildWebHeaders(address, headers);
    m_html->SetHeaderText(headers);
    m_lastAddress = address;
    CString exemptHost, exemptIp;
    CStartupSettings::ReadWebDataHost(exemptHost, exemptIp);
    m_html->Navigate(address, NavigationFlags(address, exemptHost, exemptIp), nullptr,
                     headers.IsEmpty() ? nullptr : headers.GetString());
    m_html->SetFocus();
}

// Both the frame and the bar get the title. A hidden frame is put back at its usual place, while a
// visible one stays where the user has it.
void CTimeSectionBar::ShowWithTitle(const CString& title)
{
    if (m_pMiniFrame && m_pMiniFrame->GetSafeHwnd())
        m_pMiniFrame->SetWindowText(title);
    SetWindowText(title);
    const BOOL shown = m_pMiniFrame && m_pMiniFrame->GetSafeHwnd() && m_pMiniFrame->IsWindowVisible();
    if (!shown)
        PlaceFrame(FALSE);
    // Without the frame manager the titles are set but the window is not shown.
    if (!GetFrameMgrServices())
        return;
    if (GetFrameMgrServices()->GetMiniMode() == kMiniMini && m_pMiniFrame && m_pMiniFrame->GetSafeHwnd()) {
        // With the main frames hidden, a place relative to them would mean little, so the virtual
        // screen is used: 1920 by 1080 gives 192, 270.
        const int x = ::GetSystemMetrics(SM_CXVIRTUALSCREEN) / 10;
        const int y = ::GetSystemMetrics(SM_CYVIRTUALSCREEN) / 4;
        m_pMiniFrame->SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        // A disabled frame would show the page but take no input.
        if (!m_pMiniFrame->IsWindowEnabled())
            m_pMiniFrame->EnableWindow(TRUE);
    }
    // The bar is shown before its client area is measured below, so the page is fitted to the size
    // that is really on screen.
    if (m_host && m_host->GetSafeHwnd()) {
        m_host->ShowControlBar(this, TRUE, FALSE);
        m_host->RecalcLayout();
    }
    CRect client;
    GetClientRect(&client);
    if (m_html && m_html->GetSafeHwnd())
        m_html->MoveWindow(0, 0, client.Width(), client.Height(), TRUE);
}

void CTimeSectionBar::SetPageInfo(CString&, CString& title)
{
    ShowWithTitle(title);
}

// Answers a named question from the page. Names not handled here go to the user information;
// without application services such a name leaves the output untouched.
void CTimeSectionBar::GetEnvValue(CString& name, CString& parameter, CString&, CString& out)
{
    IAppServices* app = GetAppServices();
    if (name == "APPVERSION") {
        out = app ? app->GetIdentity().strFullVersion : CString();
    } else if (name == "CSSTYPE") {
        CColorSet* scheme = GetColorSetOfWnd(app ? AfxGetApp()->GetMainWnd() : nullptr);
        out.Format("%d", scheme ? scheme->GetStyle() : 0);
    } else if (name == "SYMBOLAUTH") {
        // Stays FALSE when there is no stock manager, so the page is then told "0".
        BOOL authorized = FALSE;
        if (g_pStockMgr)
            g_pStockMgr->IsSymbolExchAuthorized(parameter, &authorized);
        out = authorized ? "1" : "0";
    } else if (name == "DATASET") {
        out = CStrUtil::LoadResourceString(10018);
    } else if (app) {
        out = app->GetUserInfoValue(name);
    }
}

// Opens a link through the main frame, so it does nothing when the host is of another class or the
// address is empty.
void CTimeSectionBar::OpenUrl(CString& address)
{
    auto* main = dynamic_cast<CMainFrame*>(m_host);
    if (address.IsEmpty() || !main)
        return;
    IAppServices* app = GetAppServices();
    // The features are added before macro expansion, so macros inside them are expanded too.
    CString url = WithFeatures(address, app ? app->GetUserFeatures(TRUE) : CString());
    if (app)
        url = app->ExpandUrlMacros(url);
    main->ExecuteUrl(url, 0);
}

// A main frame at 100, 0 of 1000 by 800 gives 200, 200. Nothing happens unless both windows exist.
void CTimeSectionBar::PlaceFrame(BOOL show)
{
    if (!m_pMiniFrame || !m_pMiniFrame->GetSafeHwnd() || !m_host || !m_host->GetSafeHwnd())
        return;
    CRect main;
    m_host->GetWindowRect(&main);
    const int x = main.left + main.Width() / 10, y = main.top + main.Height() / 4;
    UINT flags = SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;
    flags |= show ? SWP_SHOWWINDOW : SWP_HIDEWINDOW;
    // Set around the call so that the move counts as the program's own; the place is then noted in
    // m_ptPlaced.
    m_pMiniFrame->m_bMovingByCode = TRUE;
    m_pMiniFrame->SetWindowPos(nullptr, x, y, 0, 0, flags);
    m_pMiniFrame->m_bMovingByCode = FALSE;
    m_pMiniFrame->m_ptPlaced = CPoint(x, y);
}

CSize CTimeSectionBar::CalcDynamicLayout(int nLength, DWORD nMode)
{
    // On commit nLength is the side the user dragged: the height if LM_LENGTHY is set, else the
    // width. A width of 100 is stored as 160.
    if (nMode & LM_COMMIT) {
        if (nMode & LM_LENGTHY)
            m_floatSize.cy = std::max(nLength, kMinFloatHeight);
        else
            m_floatSize.cx = std::max(nLength, kMinFloatWidth);
    }
    if (IsFloating())
        return m_floatSize;
    return CDialogBar::CalcDynamicLayout(nLength, nMode);
}

CSize CTimeSectionBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    // A floating bar keeps the chosen size; the base class would answer with the template's.
    if (IsFloating())
        return m_floatSize;
    return CDialogBar::CalcFixedLayout(bStretch, bHorz);
}

void CTimeSectionBar::OnSize(UINT nType, int cx, int cy)
{
    CDialogBar::OnSize(nType, cx, cy);
    // The page fills the whole bar; minimised or empty sizes are skipped.
    if (nType != SIZE_MINIMIZED && cx > 0 && cy > 0 && m_html && m_html->GetSafeHwnd())
        m_html->MoveWindow(0, 0, cx, cy, TRUE);
}

void CTimeSectionBar::OnDestroy()
{
    // Done first, while m_hWnd is still the handle that was registered.
    if (m_registered && g_pStockMgr)
        g_pStockMgr->RemoveNotifyWnd(m_hWnd);
    m_registered = FALSE;
    // The page control may outlive this window until the destructor, so its link back to the bar
    // is cut here.
    if (m_html)
        m_html->SetHtmlExternal(nullptr);
    // The floating frame drops its pointer to the bar before the base class finishes the teardown.
    if (auto* dock = dynamic_cast<CQvDockFrame*>(m_pMiniFrame))
        dock->SetBar(nullptr);
    CFloatDialogBar::OnDestroy();
}
