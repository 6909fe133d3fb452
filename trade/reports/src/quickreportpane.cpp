// The quick report's dialog pane and the mini trade's quick-report tab window.
#include "trade/reports/quickreportpane.h"

#include "common/base/appwnd.h"
#include "common/frame/framepages.h"
#include "common/paint/colorset.h"
#include "kit/xtpreportpaintmanager.h"
#include "kit/xtpreportrow.h"
#include "qvreport/qvreport.h"
#include "qvreport/stocktraderec.h"
#include "reportrowlook.h"
#include "reportcolours.h"
#include "qvreport/reportdefs.h"
#include "qvtrade/dealmgr.h"
#include "qvtrade/stockmgr.h"
#include "trade/mini/keymsgrelay.h"
#include "trade/mini/minitradequotetab.h"
#include "trade/connection/tradepanes.h"
#include "trade/reports/quickreportmodedata.h"
#include "trade/reports/tradereportcore.h"
#include "win32/dlgtemplate.h"

#include <memory>

// Hosts the report core in a dialog and wraps that dialog in a window that serves as a mini trade
// tab. The pane owns the core and turns window messages, commands and notifications into calls on
// it; what the core does not take goes on to the dialog base. The tab window creates the pane in
// WM_CREATE, keeps it at the size of its client area, passes colour and requery messages down, and
// destroys it in WM_DESTROY. RegisterQuickReportTabs supplies the factory that builds these
// windows for tabs 4 and 5.
IMPLEMENT_DYNAMIC(CQuickReportPane, CXTResizeDialog)
IMPLEMENT_DYNAMIC(CQuickReportWnd, CMiniTradeBaseWnd)

namespace {

constexpr UINT kMsgColours = 0x604;
constexpr UINT kMsgRefresh = 0x605;
constexpr UINT kMsgSession = 0x46E;

// Has to run before the dialog is created, since creation looks the template up by its id. If the
// lookup already finds one, nothing is registered.
void EnsureTemplate() {
    DlgTemplateEx t;
    if (!AfxFindDialogTemplate(CQuickReportPane::kTemplate, t))
        AfxRegisterDialogTemplate("<dialog id=\"390\" name=\"IDD_QUICKREPORT\" caption=\"\" size=\"9\" width=\"300\" "
                                  "height=\"120\" style=\"WS_CHILD|WS_CLIPCHILDREN|WS_CLIPSIBLINGS\"></dialog>");
}

} // namespace

// ---- CQuickReportPane ---------------------------------------------------------------------------------

CQuickReportPane::CQuickReportPane(CWnd* parent) : CXTResizeDialog(kTemplate, parent) {
    // The core receives a pointer to a pane that has no window yet, so work that needs the window
    // waits for OnInit, called from OnInitDialog.
    m_core = std::make_shared<CQuickReportCore>(this);
    m_core->CreateLayoutStyles();
}

CQuickReportPane::~CQuickReportPane() {
    // The window goes first, while m_core still exists, so that WM_DESTROY reaches
    // m_core->OnDestroy. WindowProc skips the core once the pointer is empty, so resetting it
    // earlier would lose that call.
    if (GetSafeHwnd())
        DestroyWindow();
    m_core.reset();
}

BOOL CQuickReportPane::Create(CWnd* parent) {
    EnsureTemplate();
    return CXTResizeDialog::Create(kTemplate, parent);
}

BOOL CQuickReportPane::OnInitDialog() {
    CXTResizeDialog::OnInitDialog();
    // The grids are set up and coloured only after OnInit has succeeded.
    if (!m_core || !m_core->OnInit())
        return FALSE;
    // The grids follow the colour scheme and ask the pane for each cell's look.
    for (CDatReportCtrl* grid : {&m_core->GetOrdersGrid(), &m_core->GetFillsGrid()})
        grid->SetItemMetricsNotify(TRUE);
    ApplyColours();
    return TRUE;
}

void CQuickReportPane::RefreshAccounts() {
    CDealMgr* mgr = DealMgr();
    if (!mgr || !m_core)
        return;
    // The active trade pane's service; without a trade pane the deal
    // manager's active service.
    const CString tsid = GetMainFrameTradeTSID(this);
    // An empty service id is passed as a null pointer, not as an empty string. Any state other
    // than 0 reaches ReloadAccounts as true.
    const int state = mgr->TradeConnState(tsid.IsEmpty() ? nullptr : tsid.GetString());
    m_core->ReloadAccounts(tsid, state != 0);
}

LRESULT CQuickReportPane::ApplyColours() {
    CColorSet* scheme = GetColorSetOfWnd(this);
    if (!m_core || !scheme)
        return 0;
    const QvReportColors colours = ReportColoursOf(*scheme);
    // ApplyColours can run on a colour message at any time, so a grid without a window is passed
    // over. Populate follows SetColors so that the rows are built again with the new colours.
    for (CDatReportCtrl* grid : {&m_core->GetOrdersGrid(), &m_core->GetFillsGrid()})
        if (grid->GetSafeHwnd()) {
            grid->SetColors(&colours);
            grid->Populate();
        }
    return 0;
}

// Serves two kinds of call. With both a sender and a market code it is another report's query, and
// the pane follows only if the tests below pass. If either is zero the pane is asked directly, and
// it reads its accounts first when it has none. TRUE means that a refresh or an account read was
// started.
BOOL CQuickReportPane::OnRequery(HWND sender, int marketCode) {
    if (!m_core)
        return FALSE;
    if (sender && marketCode) {
        // Another report's query: only a shown pane of the same market
        // follows, and only while the main frame's active child frame is
        // one of its page screens (number 3 or less).
        if (!IsWindowVisible() || sender == GetSafeHwnd() || marketCode != m_core->GetMarketCode())
            return FALSE;
        if (auto* frame = dynamic_cast<IFramePages*>(GetMainFrameOfWnd(this)))
            if (frame->GetCurrentScreen() > 3)
                return FALSE;
    } else if (m_core->GetAccountCount() == 0) {
        // Shown again without accounts (the service may have logged in since):
        // the accounts are read first, and that queries.
        RefreshAccounts();
        return TRUE;
    }
    m_core->Refresh(TRUE);
    return TRUE;
}

// The relay sees each message before the dialog does. Any answer other than kTranslate is final
// and is returned as it is; kTranslate lets the normal dialog key handling go on.
BOOL CQuickReportPane::PreTranslateMessage(MSG* pMsg) {
    CKeyMsgRelay relay(GetParent());
    const int r = relay.Relay(pMsg);
    if (r != CKeyMsgRelay::kTranslate)
        return r;
    return CXTResizeDialog::PreTranslateMessage(pMsg);
}

LRESULT CQuickReportPane::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (m_core) {
        switch (message) {
        case WM_DESTROY: m_core->OnDestroy(); break;
        case WM_SIZE: {
            // The base handles the size first, then the core lays out for the new client size. A
            // minimised pane skips the core, which would otherwise get a size that is of no use
            // for a layout.
            const LRESULT r = CXTResizeDialog::WindowProc(message, wParam, lParam);
            if (wParam != SIZE_MINIMIZED)
                m_core->OnSize(LOWORD(lParam), HIWORD(lParam));
            return r;
        }
        case WM_TIMER:
            // Only the three report timers end here. Other timer ids go on to the base class.
            if (wParam == REPORT_TIMER_ORDERS_FLAGS || wParam == REPORT_TIMER_FILLS_FLAGS || wParam == REPORT_TIMER_PENDING) {
                m_core->OnTimer(static_cast<UINT_PTR>(wParam));
                return 0;
            }
            break;
        case WM_TRADEREPORT_NOTICE:
            // A hidden pane catches up at its next query.
            if (IsWindowVisible())
                m_core->OnTradeNotify(static_cast<int>(wParam), reinterpret_cast<const TradeNotice*>(lParam));
            return 1;
        case kMsgSession: m_core->OnLoginNotify(wParam, reinterpret_cast<const void*>(lParam)); return 0;
        case WM_TRADEREPORT_DONE: m_core->OnRequestDone(static_cast<int>(lParam)); return 0;
        case WM_TRADEREPORT_REQUERY: OnRequery(reinterpret_cast<HWND>(wParam), static_cast<int>(lParam)); return 1;
        case WM_VT_ORDER_RESULT: m_core->OnOrderResult(reinterpret_cast<const VTOrderResult*>(lParam)); return 0;
        case WM_DATREPORT_TOOLTIP: {
            const auto* hit = reinterpret_cast<const DAT_TOOLHIT*>(wParam);
            return hit ? m_core->OnToolTip(ReportGridUnderCursor(), hit->pPoint, reinterpret_cast<TOOLINFO*>(lParam))
                       : -1;
        }
        case WM_DATREPORT_ROWHIT:
            return m_core->OnRowHit(static_cast<int>(wParam), reinterpret_cast<const POINT*>(lParam));
        case WM_DATREPORT_COMMAND: return m_core->OnRecordIndexQuery(wParam, lParam);
        case WM_QUICKREPORT_SORTCOLUMN: return m_core->OnSortColumn(wParam, lParam);
        case WM_LBUTTONUP: {
            // The quick layout drags nothing: a capture the pane holds ends here.
            const LRESULT r = CXTResizeDialog::WindowProc(message, wParam, lParam);
            if (::GetCapture() == GetSafeHwnd())
                ::ReleaseCapture();
            return r;
        }
        case kMsgColours: return ApplyColours();
        // Posted as the query button's command, so it passes through OnCommand, where a pane
        // without accounts reads them first. The sender gets its answer before the query runs.
        case kMsgRefresh: PostMessage(WM_COMMAND, IDC_REPORT_QUERY, 0); return 0;
        default: break;
        }
    }
    return CXTResizeDialog::WindowProc(message, wParam, lParam);
}

// The two tests before the core's call only prepare; the core still receives the same command
// afterwards. For a relayout the resize list has to be empty before the core adds its controls, or
// entries of the former layout would remain.
BOOL CQuickReportPane::OnCommand(WPARAM wParam, LPARAM lParam) {
    // The query button of a pane without accounts reads them first.
    if (m_core && LOWORD(wParam) == IDC_REPORT_QUERY && m_core->GetAccountCount() == 0)
        RefreshAccounts();
    // A new layout places its controls itself: the resize list starts empty.
    if (m_core && LOWORD(wParam) == WM_QUICKREPORT_RELAYOUT)
        RemoveAllControls();
    if (m_core && m_core->OnCommand(LOWORD(wParam), HIWORD(wParam)))
        return TRUE;
    return CXTResizeDialog::OnCommand(wParam, lParam);
}

// Row colours are tried first. A notification answered there does not reach the core, and one that
// neither takes goes to the dialog base.
BOOL CQuickReportPane::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    if (m_core && ApplyReportRowColours(*m_core, reinterpret_cast<NMHDR*>(lParam)))
        return TRUE;
    if (m_core && m_core->OnNotify(reinterpret_cast<NMHDR*>(lParam), pResult))
        return TRUE;
    return CXTResizeDialog::OnNotify(wParam, lParam, pResult);
}

// ---- CQuickReportWnd ------------------------------------------------------------------------------------

CQuickReportWnd::CQuickReportWnd() = default;

CQuickReportWnd::~CQuickReportWnd() {
    if (GetSafeHwnd())
        DestroyWindow();
}

// Replaces the whole settings object, so options other than the layout return to their defaults.
// Before the pane exists the layout is only stored; with a pane, the relayout command has been
// handled by the time this returns.
void CQuickReportWnd::SetLayout(int kind) {
    m_settings = std::make_unique<CQuickReportModeData>();
    m_settings->SetLayout(kind);
    if (m_pane && m_pane->GetSafeHwnd())
        m_pane->SendMessage(WM_COMMAND, WM_QUICKREPORT_RELAYOUT, 0);
}

void CQuickReportWnd::RefreshAccounts() {
    if (m_pane && m_pane->GetSafeHwnd())
        m_pane->RefreshAccounts();
}

LRESULT CQuickReportWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE: {
        const LRESULT r = CMiniTradeBaseWnd::WindowProc(message, wParam, lParam);
        // A result of -1 from WM_CREATE makes window creation fail. It is passed on here, and also
        // returned below when the pane cannot be created, so a tab window does not come up without
        // its pane.
        if (r == -1)
            return -1;
        m_pane = std::make_unique<CQuickReportPane>(nullptr);
        if (!m_pane->Create(this)) {
            m_pane.reset();
            return -1;
        }
        m_pane->ShowWindow(SW_SHOW);
        // The report colours of the window's scheme.
        if (CColorSet* scheme = GetColorSetOfWnd(this)) {
            // The window is registered with the address of this object, so m_colours has to live
            // as long as the registration. WM_DESTROY therefore passes nullptr to SetQvColorSet
            // before it resets the pointer.
            m_colours = std::make_unique<QvReportColors>(ReportColoursOf(*scheme));
            SetQvColorSet(m_hWnd, m_colours.get());
        }
        // Paired with RemoveNotifyWnd in WM_DESTROY; without that the manager would keep the
        // handle of a destroyed window.
        if (CStockMgr2* mgr = StockMgr())
            mgr->AddNotifyWnd(m_hWnd);
        return r;
    }
    case WM_DESTROY:
        if (m_pane) {
            // The pane's window is destroyed explicitly before its object, so the pane handles
            // WM_DESTROY while its core is still there.
            if (m_pane->GetSafeHwnd())
                m_pane->DestroyWindow();
            m_pane.reset();
        }
        m_settings.reset();
        if (m_colours) {
            SetQvColorSet(m_hWnd, nullptr);
            m_colours.reset();
        }
        if (CStockMgr2* mgr = StockMgr())
            mgr->RemoveNotifyWnd(m_hWnd);
        break;
    case WM_SIZE: {
        const LRESULT r = CMiniTradeBaseWnd::WindowProc(message, wParam, lParam);
        const int cx = LOWORD(lParam), cy = HIWORD(lParam);
        // An empty size, as when minimised, leaves the pane as it is. SWP_NOMOVE makes the two
        // zero coordinates count for nothing, so only the size changes.
        if (cx > 0 && cy > 0 && m_pane && m_pane->GetSafeHwnd())
            m_pane->SetWindowPos(nullptr, 0, 0, cx, cy, SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOZORDER);
        return r;
    }
    // Nothing is drawn here, but the update region must be cleared: without ValidateRect Windows
    // would keep sending WM_PAINT.
    case WM_PAINT: ValidateRect(nullptr); return 0;
    case WM_TRADEREPORT_REQUERY:
        // Posted, so the caller gets 1 before the pane has queried, whether or not the pane then
        // decides to follow.
        if (m_pane && m_pane->GetSafeHwnd())
            m_pane->PostMessage(message, wParam, lParam);
        return 1;
    case WM_TRADEREPORT_NOTICE:
        // The pane is registered for the same notice and takes it directly.
        return 1;
    case kMsgColours:
        if (m_pane && m_pane->GetSafeHwnd())
            m_pane->SendMessage(message, wParam, lParam);
        Invalidate();
        return 0;
    default: break;
    }
    return CMiniTradeBaseWnd::WindowProc(message, wParam, lParam);
}

// The factory hands the new window to its caller through release(), so the caller owns it. If
// CreateContent fails, the unique_ptr deletes the object and the caller gets nullptr. Tab 4 gets
// the orders id and layout 0, tab 5 the fills id and layout 1.
void RegisterQuickReportTabs() {
    for (int kind : {4, 5})
        minitrade::RegisterQuoteTabContent(kind, [](CMiniTradeTabQuoteBase* page, int tab) -> CMiniTradeBaseWnd* {
            // Stock orders and stock fills; the form toggle turns either to its other column set.
            auto report = std::make_unique<CQuickReportWnd>();
            if (!report->CreateContent(page, tab == 4 ? CQuickReportWnd::kOrdersTabId : CQuickReportWnd::kFillsTabId))
                return nullptr;
            report->SetLayout(tab == 4 ? 0 : 1);
            return report.release();
        });
}
