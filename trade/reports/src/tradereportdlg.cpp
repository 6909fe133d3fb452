// The hosts of the trade report: the floating window and the docking pane's
// content.
#include "trade/reports/tradereportdlg.h"

#include "common/base/appwnd.h"
#include "dizi/qvtooltip.h"
#include "kit/xtpreportpaintmanager.h"
#include "kit/xtpreportrow.h"
#include "qvreport/reportdefs.h"
#include "qvreport/stocktraderec.h"
#include "reportrowlook.h"
#include "win32/dlgtemplate.h"
#include "qvtrade/tradebar.h"
#include "qvtrade/dealmgr.h"
#include "zirevu/regconfig.h"

#include <algorithm>

namespace {
constexpr UINT kMsgSessionNotice = 0x46E;
constexpr const char* kPlacementSection = "ReportDlgProp";
constexpr UINT kMsgEnableTrade = 0x70A;

CString LoadText(UINT id) {
    CString s;
    s.LoadString(id);
    return s;
}

CString Title() {
    CString s;
    s.LoadString(50017);
    return s;
}
} // namespace

// The core's share of a host's messages; TRUE when the core took it (the
// host then returns *result), FALSE to let the host's base go on.
static BOOL ForwardToCore(CTradeReportCore& core, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    *result = 0;
    switch (message) {
    case WM_DATREPORT_COMMAND: *result = core.OnRecordIndexQuery(wParam, lParam); return TRUE;
    case WM_TRADEREPORT_SORTCOLUMN: *result = core.OnSortColumn(wParam, lParam); return TRUE;
    case WM_TRADEREPORT_DONE: core.OnRequestDone(static_cast<int>(lParam)); return TRUE;
    case WM_TRADEREPORT_REQUERY: {
        // Another report's request (its window and market) counts only for a
        // shown report of that market; a request without them always does.
        HWND host = core.GetHostWnd() ? core.GetHostWnd()->GetSafeHwnd() : nullptr;
        *result = 1;
        if (wParam && lParam &&
            (!::IsWindowVisible(host) || reinterpret_cast<HWND>(wParam) == host || lParam != core.GetMarketCode()))
            return TRUE;
        core.Refresh(TRUE);
        return TRUE;
    }
    case WM_TRADEREPORT_NOTICE: {
        // A hidden report drops trade notices; showing it queries again.
        HWND host = core.GetHostWnd() ? core.GetHostWnd()->GetSafeHwnd() : nullptr;
        *result = ::IsWindowVisible(host)
                      ? core.OnTradeNotify(static_cast<int>(wParam), reinterpret_cast<const TradeNotice*>(lParam))
                      : 1;
        return TRUE;
    }
    case kMsgSessionNotice: core.OnLoginNotify(wParam, reinterpret_cast<const void*>(lParam)); return FALSE;
    case WM_VT_ORDER_RESULT: core.OnOrderResult(reinterpret_cast<const VTOrderResult*>(lParam)); return TRUE;
    case WM_TIMER:
        if (wParam != REPORT_TIMER_ORDERS_FLAGS && wParam != REPORT_TIMER_FILLS_FLAGS && wParam != REPORT_TIMER_PENDING)
            return FALSE;
        core.OnTimer(static_cast<UINT_PTR>(wParam));
        return TRUE;
    case WM_DATREPORT_ROWHIT:
        *result = core.OnRowHit(static_cast<int>(wParam), reinterpret_cast<const POINT*>(lParam));
        return TRUE;
    case WM_DATREPORT_TOOLTIP: {
        const auto* hit = reinterpret_cast<const DAT_TOOLHIT*>(wParam);
        *result = hit ? core.OnToolTip(ReportGridUnderCursor(), hit->pPoint, reinterpret_cast<TOOLINFO*>(lParam)) : -1;
        return TRUE;
    }
    case WM_DESTROY: core.OnDestroy(); return FALSE;
    default: return FALSE;
    }
}

// A host's new size: the host's base first, then the report lays itself
// out (not while minimised or without a size).
static void TradeReportHostSized(CTradeReportCore& core, WPARAM wParam, LPARAM lParam) {
    if (wParam != SIZE_MINIMIZED && LOWORD(lParam) > 0 && HIWORD(lParam) > 0)
        core.OnSize(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
}

// The splitter's mouse: after the host's default processing, the report's
// layout takes the button and the moves.
static void TradeReportHostMouse(CTradeReportCore& core, UINT message, LPARAM lParam) {
    const CPoint pt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    if (message == WM_LBUTTONDOWN)
        core.OnLButtonDown(pt);
    else if (message == WM_MOUSEMOVE)
        core.OnMouseMove(pt);
    else if (message == WM_LBUTTONUP)
        core.OnLButtonUp(pt);
}

static bool IsTradeReportHostMouse(UINT message) {
    return message == WM_LBUTTONDOWN || message == WM_MOUSEMOVE || message == WM_LBUTTONUP;
}

// The grids ask their host for each cell's look.
static void AskTradeReportRowColours(CTradeReportCore& core) {
    for (CDatReportCtrl* grid : {&core.GetOrdersGrid(), &core.GetFillsGrid()})
        if (grid->GetSafeHwnd())
            grid->SetItemMetricsNotify(TRUE);
}

CTradeReportDlg::CTradeReportDlg(CTradeReportModeData* modeData)
    : COwnerDrawCaptionDlg(::LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(2)), kTemplateId),
      m_pModeData(modeData) {
    // The report places its controls itself: the window may become as small
    // as the user likes, and the grids cover the corner a size grip takes.
    SetFlag(xtResizeNoMinsize | xtResizeNoSizeIcon);
    m_core = std::make_shared<CTradeReportCore>(this, m_pModeData);
    m_core->CreateLayoutStyles();
}

CTradeReportDlg::~CTradeReportDlg() {
    if (GetSafeHwnd())
        DestroyWindow();
}

BOOL CTradeReportDlg::Create(CWnd* parent, const CRect& rect) {
    const CRect desktop = DesktopRect();
    m_nWidth = static_cast<int>(desktop.Width() * 0.8);
    m_nVHeight = static_cast<int>(desktop.Height() * 0.8);
    // Without the resource module's template (no loader) the window is
    // made from the same template built here.
    DlgTemplateEx t;
    if (!AfxFindDialogTemplate(kTemplateId, t)) {
        t.id = kTemplateId;
        t.caption = Title().GetString();
        t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
        t.cx = 560;
        t.cy = 160;
        InitModalIndirect(t, parent);
    }
    if (!COwnerDrawCaptionDlg::Create(kTemplateId, parent))
        return FALSE;
    if (!rect.IsRectEmpty())
        MoveWindow(rect);
    return m_core && m_core->GetOrdersGrid().GetSafeHwnd();
}

BOOL CTradeReportDlg::OnInitDialog() {
    COwnerDrawCaptionDlg::OnInitDialog();
    SetWindowText(Title());
    // The pin in the system menu, checked while the window stays on top.
    if (CMenu* menu = GetSystemMenu(FALSE)) {
        menu->AppendMenu(MF_SEPARATOR);
        menu->AppendMenu(MF_STRING, kPinCommand, LoadText(63515));
    }
    ApplyPin();
    // The floating window has no close button of its own: its caption has one.
    if (!m_core->Create(FALSE))
        return TRUE;
    AskTradeReportRowColours(*m_core);
    PlaceWindow();
    SetToolTips();
    return TRUE;
}

CRect CTradeReportDlg::DesktopRect() const {
    CRect rc;
    ::GetWindowRect(::GetDesktopWindow(), &rc);
    return rc;
}

void CTradeReportDlg::ReloadAccounts(const char* tsid, BOOL connected) {
    if (m_core)
        m_core->ReloadAccounts(tsid, connected);
}

void CTradeReportDlg::LoadPlacement(const CRegConfig* config) {
    if (m_bPlacementLoaded)
        return;
    m_bPlacementLoaded = TRUE;
    const CRect desktop = DesktopRect();
    int visible = 0;
    if (config) {
        m_nHeight = config->LoadInt(kPlacementSection, "Height", 240);
        m_nWidth = config->LoadInt(kPlacementSection, "Width", static_cast<int>(desktop.Width() * 0.8));
        m_nVHeight = config->LoadInt(kPlacementSection, "VHeight", static_cast<int>(desktop.Height() * 0.8));
        m_nVWidth = config->LoadInt(kPlacementSection, "VWidth", 240);
        visible = config->LoadInt(kPlacementSection, "Visible", 0);
    }
    // A size stored by hand that is no size falls back to the default.
    if (m_nWidth < 100 || m_nWidth > 10000)
        m_nWidth = static_cast<int>(desktop.Width() * 0.8);
    if (m_nHeight < 60 || m_nHeight > 10000)
        m_nHeight = 240;
    if (m_nVWidth < 100 || m_nVWidth > 10000)
        m_nVWidth = 240;
    if (m_nVHeight < 60 || m_nVHeight > 10000)
        m_nVHeight = static_cast<int>(desktop.Height() * 0.8);
    PlaceWindow();
    if (GetSafeHwnd())
        ShowWindow(visible ? SW_SHOW : SW_HIDE);
}

void CTradeReportDlg::SavePlacement(CRegConfig* config) const {
    if (!config)
        return;
    config->Save(kPlacementSection, "Height", m_nHeight);
    config->Save(kPlacementSection, "Width", m_nWidth);
    config->Save(kPlacementSection, "VHeight", m_nVHeight);
    config->Save(kPlacementSection, "VWidth", m_nVWidth);
    config->Save(kPlacementSection, "Visible", GetSafeHwnd() && IsWindowVisible() ? 1 : 0);
}

void CTradeReportDlg::RememberSize() {
    if (!m_pModeData || !GetSafeHwnd())
        return;
    CRect rc;
    GetWindowRect(&rc);
    const BOOL minimised = IsIconic();
    const CRect desktop = DesktopRect();
    switch (m_pModeData->GetLayout()) {
    case 0:
    case 2:
        m_nWidth = minimised ? static_cast<int>(desktop.Width() * 0.8) : rc.Width();
        m_nHeight = minimised ? 240 : rc.Height();
        break;
    case 1:
        m_nVWidth = minimised ? 240 : rc.Width();
        m_nVHeight = minimised ? static_cast<int>(desktop.Height() * 0.8) : rc.Height();
        break;
    default: break;
    }
}

void CTradeReportDlg::PlaceWindow() {
    if (!m_pModeData || !GetSafeHwnd())
        return;
    const CRect d = DesktopRect();
    switch (m_pModeData->GetLayout()) {
    case 0:
    case 2:
        MoveWindow((d.left + d.right) / 2 - m_nWidth / 2, d.bottom - m_nHeight - 50, m_nWidth, m_nHeight);
        break;
    case 1:
        MoveWindow(d.right - m_nVWidth - 50, (d.top + d.bottom) / 2 - m_nVHeight / 2, m_nVWidth, m_nVHeight);
        break;
    default: break;
    }
    if (m_core)
        m_core->OnCommand(ID_REPORT_RELAYOUT, 0);
}

int CTradeReportDlg::OnFrameCommand(int code) {
    if (code == -8 && GetSafeHwnd())
        ShowWindow(SW_HIDE);
    return 1;
}

void CTradeReportDlg::ApplyPin() {
    if (!GetSafeHwnd())
        return;
    if (m_bPinned)
        SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    else if (GetExStyle() & WS_EX_TOPMOST)
        SetWindowPos(&CWnd::wndNoTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
    if (CMenu* menu = GetSystemMenu(FALSE))
        menu->CheckMenuItem(kPinCommand, MF_BYCOMMAND | (m_bPinned ? MF_CHECKED : MF_UNCHECKED));
}

void CTradeReportDlg::TogglePin() {
    m_bPinned = !m_bPinned;
    ApplyPin();
    if (GetSafeHwnd()) {
        SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        SetToolTips();
        RedrawCaption();
    }
}

void CTradeReportDlg::DrawPin(CDC* pDC, int cell) {
    if (!pDC || m_rcPin.IsRectEmpty())
        return;
    CBitmap bitmap;
    if (!bitmap.LoadBitmap(25147))
        return;
    CDC mem;
    if (!mem.CreateCompatibleDC(pDC))
        return;
    CBitmap* old = mem.SelectObject(&bitmap);
    pDC->BitBlt(m_rcPin.left, m_rcPin.top, kPinSize, kPinSize, &mem, cell, 0, SRCCOPY);
    mem.SelectObject(old);
}

void CTradeReportDlg::DrawTitleBarDetail(CDC* pDC) {
    COwnerDrawCaptionDlg::DrawTitleBarDetail(pDC);
    // The pin at the right end of the free caption, centred in its height.
    const CCaptionRect caption(*this);
    if (caption.IsRectEmpty() || caption.Width() < kPinSize + 3) {
        m_rcPin.SetRectEmpty();
        return;
    }
    const int top = std::max(0, (caption.Height() - kPinSize) / 2);
    CRect pin(caption.Width() - 19, top, caption.Width() - 3, top + kPinSize);
    pin.OffsetRect(caption.left, caption.top);
    const BOOL moved = pin != m_rcPin;
    m_rcPin = pin;
    DrawPin(pDC, m_bPinned ? 32 : 0);
    // The pin's tip follows the pin (first drawn, or the window resized).
    if (moved)
        SetToolTips();
}

void CTradeReportDlg::SetToolTips() {
    COwnerDrawCaptionDlg::SetToolTips();
    CQVToolTip* tip = GetCaptionToolTip();
    if (!tip || !GetSafeHwnd() || m_rcPin.IsRectEmpty())
        return;
    // The tool lies in the caption: window coordinates taken to the client's.
    CRect rc = m_rcPin, wr, cr;
    GetWindowRect(&wr);
    GetClientRect(&cr);
    ClientToScreen(&cr);
    rc.OffsetRect(wr.left - cr.left, wr.top - cr.top);
    tip->AddRectTool(this, LoadText(m_bPinned ? 62722 : 62721), &rc, kPinTipId);
}

void CTradeReportDlg::CloseRequest() {
    // The main frame closes the report (-8 with pane 6703): it hides the
    // window, which stays for the next showing; without one it is hidden.
    if (CWnd* frame = GetMainFrameOfWnd(CWnd::FromHandle(::GetWindow(m_hWnd, GW_OWNER)));
        frame && frame->GetSafeHwnd()) {
        RememberSize();
        frame->SendMessage(WM_VT_TRADE_CONTEXT, static_cast<WPARAM>(-8), kTradeReportPaneId);
    } else {
        ShowWindow(SW_HIDE);
    }
}

void CTradeReportDlg::OnCancel() { CloseRequest(); }

LRESULT CTradeReportDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    // The main frame enables or disables the trade windows (wParam 1 enables).
    if (message == kMsgEnableTrade && m_core) {
        m_core->EnableControls(wParam == 1);
        return 0;
    }
    switch (message) {
    case WM_CONTEXTMENU: {
        // A right click on the window (not on a grid) offers the pin.
        if (!m_core)
            break;
        const HWND from = reinterpret_cast<HWND>(wParam);
        if (from != m_hWnd)
            break;
        CPoint pt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        if (pt.x == -1 && pt.y == -1) {
            pt = CPoint(0, 0);
            ClientToScreen(&pt);
        }
        CRect client;
        GetClientRect(&client);
        ClientToScreen(&client);
        if (!client.PtInRect(pt))
            break;   // the caption's own menu
        CMenu menu;
        menu.CreatePopupMenu();
        menu.AppendMenu(MF_STRING | (m_bPinned ? MF_CHECKED : MF_UNCHECKED), kPinCommand, LoadText(63515));
        const UINT chosen = static_cast<UINT>(::TrackPopupMenu(menu.GetSafeHmenu(),
                                                               TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON, pt.x,
                                                               pt.y, 0, m_hWnd, nullptr));
        menu.DestroyMenu();
        if (chosen == kPinCommand) {
            TogglePin();
            SendMessage(WM_NCPAINT, 1, 0);
        }
        return 0;
    }
    case WM_SIZE:
        // Minimised by the window frame: hidden instead, as the minimise command does.
        if (wParam == SIZE_MINIMIZED) {
            ShowWindow(SW_HIDE);
            return 0;
        }
        result = COwnerDrawCaptionDlg::WindowProc(message, wParam, lParam);
        if (m_core)
            TradeReportHostSized(*m_core, wParam, lParam);
        return result;
    case WM_SYSCOMMAND:
        // Minimising hides the window; the pin item toggles staying on top.
        if ((wParam & 0xFFF0) == SC_MINIMIZE) {
            ShowWindow(SW_HIDE);
            return 0;
        }
        if (wParam >= kPinCommand && wParam <= kPinCommand + 15) {
            TogglePin();
            SendMessage(WM_NCPAINT, 1, 0);
        }
        break;
    case WM_NCMOUSEMOVE: {
        result = COwnerDrawCaptionDlg::WindowProc(message, wParam, lParam);
        // The pin lights up under the mouse (the pinned picture stays).
        if (!m_rcPin.IsRectEmpty()) {
            CRect wr;
            GetWindowRect(&wr);
            const CPoint p(GET_X_LPARAM(lParam) - wr.left, GET_Y_LPARAM(lParam) - wr.top);
            const BOOL over = m_rcPin.PtInRect(p);
            CWindowDC dc(this);
            DrawPin(&dc, m_bPinned ? 32 : over ? 16 : 0);
        }
        return result;
    }
    case WM_NCLBUTTONDOWN: {
        CRect wr;
        GetWindowRect(&wr);
        const CPoint p(GET_X_LPARAM(lParam) - wr.left, GET_Y_LPARAM(lParam) - wr.top);
        if (!m_rcPin.IsRectEmpty() && m_rcPin.PtInRect(p))
            TogglePin();
        break;
    }
    case WM_CLOSE:
        // The caption's close button: the close request.
        CloseRequest();
        return 0;
    default: break;
    }
    if (m_core && IsTradeReportHostMouse(message)) {
        result = COwnerDrawCaptionDlg::WindowProc(message, wParam, lParam);
        TradeReportHostMouse(*m_core, message, lParam);
        return result;
    }
    if (m_core && ForwardToCore(*m_core, message, wParam, lParam, &result))
        return result;
    if (message == WM_PAINT && m_core) {
        // The window paints, then the layout draws its splitter over it.
        result = COwnerDrawCaptionDlg::WindowProc(message, wParam, lParam);
        m_core->OnPaint();
        return result;
    }
    return COwnerDrawCaptionDlg::WindowProc(message, wParam, lParam);
}

BOOL CTradeReportDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    // Command 743 (a close button) is the close request, as Esc is.
    if (LOWORD(wParam) == IDC_REPORT_CLOSE) {
        CloseRequest();
        return TRUE;
    }
    if (m_core && m_core->OnCommand(LOWORD(wParam), HIWORD(wParam))) {
        // A market button: the whole window is drawn anew.
        if (LOWORD(wParam) >= IDC_REPORT_MARKET_STOCK && LOWORD(wParam) <= IDC_REPORT_MARKET_OVERSEAS)
            Invalidate();
        return TRUE;
    }
    return COwnerDrawCaptionDlg::OnCommand(wParam, lParam);
}

BOOL CTradeReportDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    if (m_core && ApplyReportRowColours(*m_core, reinterpret_cast<NMHDR*>(lParam)))
        return TRUE;
    if (m_core && m_core->OnNotify(reinterpret_cast<NMHDR*>(lParam), pResult))
        return TRUE;
    return COwnerDrawCaptionDlg::OnNotify(wParam, lParam, pResult);
}

// ---- the docking pane's content --------------------------------------------------

CTradeReportPane::CTradeReportPane(CTradeReportModeData* modeData)
    : CXTResizeDialog(kTemplateId, nullptr, xtResizeNoMinsize | xtResizeNoSizeIcon), m_pModeData(modeData) {
    m_core = std::make_shared<CTradeReportCore>(this, m_pModeData);
    m_core->CreateLayoutStyles();
}

CTradeReportPane::~CTradeReportPane() {
    if (GetSafeHwnd())
        DestroyWindow();
}

BOOL CTradeReportPane::Create(CWnd* parent, const CRect& rect, UINT id) {
    if (!parent)
        return FALSE;
    // Without the resource module's template (no loader) the pane is made
    // from the same template built here.
    DlgTemplateEx t;
    if (!AfxFindDialogTemplate(kTemplateId, t)) {
        t.id = kTemplateId;
        t.style = WS_CHILD | WS_CLIPCHILDREN;
        t.cx = 320;
        t.cy = 120;
        InitModalIndirect(t, parent);
    }
    if (!CXTResizeDialog::Create(kTemplateId, parent))
        return FALSE;
    SetDlgCtrlID(static_cast<int>(id));
    MoveWindow(rect);
    return m_core && m_core->GetOrdersGrid().GetSafeHwnd();
}

BOOL CTradeReportPane::OnInitDialog() {
    CXTResizeDialog::OnInitDialog();
    // The pane closes from its own small button at the tool row's end.
    if (!m_core->Create(TRUE))
        return TRUE;
    AskTradeReportRowColours(*m_core);
    return TRUE;
}

void CTradeReportPane::ReloadAccounts(const char* tsid, BOOL connected) {
    if (m_core)
        m_core->ReloadAccounts(tsid, connected);
}

void CTradeReportPane::ApplyDockPosition(int direction) {
    if (!m_core || !m_pModeData)
        return;
    const int layout = m_core->GetLayout();
    if ((direction == 0 || direction == 1) && layout != 1)
        m_pModeData->SetLayout(1);
    else if ((direction == 2 || direction == 3) && layout == 1)
        m_pModeData->SetLayout(2);
    m_core->OnCommand(ID_REPORT_RELAYOUT, 0);
}

void CTradeReportPane::RefitGrids() {
    if (!m_core || !GetSafeHwnd())
        return;
    CRect rc;
    GetClientRect(&rc);
    m_core->OnSize(rc.Width(), rc.Height());
}

LRESULT CTradeReportPane::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (message == WM_SIZE) {
        result = CXTResizeDialog::WindowProc(message, wParam, lParam);
        if (m_core)
            TradeReportHostSized(*m_core, wParam, lParam);
        return result;
    }
    if (m_core && IsTradeReportHostMouse(message)) {
        result = CXTResizeDialog::WindowProc(message, wParam, lParam);
        TradeReportHostMouse(*m_core, message, lParam);
        return result;
    }
    if (m_core && ForwardToCore(*m_core, message, wParam, lParam, &result))
        return result;
    if (message == WM_PAINT && m_core) {
        result = CXTResizeDialog::WindowProc(message, wParam, lParam);
        m_core->OnPaint();
        return result;
    }
    return CXTResizeDialog::WindowProc(message, wParam, lParam);
}

BOOL CTradeReportPane::OnCommand(WPARAM wParam, LPARAM lParam) {
    // The close button asks the main frame to close the report pane.
    if (LOWORD(wParam) == IDC_REPORT_CLOSE) {
        if (CWnd* frame = GetMainFrameOfWnd(this); frame && frame->GetSafeHwnd())
            frame->SendMessage(WM_VT_TRADE_CONTEXT, static_cast<WPARAM>(-8), kTradeReportPaneId);
        return TRUE;
    }
    if (m_core && m_core->OnCommand(LOWORD(wParam), HIWORD(wParam)))
        return TRUE;
    return CXTResizeDialog::OnCommand(wParam, lParam);
}

BOOL CTradeReportPane::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    if (m_core && ApplyReportRowColours(*m_core, reinterpret_cast<NMHDR*>(lParam)))
        return TRUE;
    if (m_core && m_core->OnNotify(reinterpret_cast<NMHDR*>(lParam), pResult))
        return TRUE;
    return CXTResizeDialog::OnNotify(wParam, lParam, pResult);
}
