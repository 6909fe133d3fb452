// The content pane base: life-cycle flags, registration for quote
// notifications, held painting, the messages every pane shares and the
// default answers of the virtual operations.
#include "pages/view/panewnd.h"
#include "pages/view/panetools.h"

#include "common/base/appwnd.h"
#include "common/frame/framemgrservices.h"
#include "pages/view/pagedocument.h"
#include "common/base/appservices.h"
#include "common/stock/stockmgr.h"
#include "common/symbol/symbolinput.h"
#include "kit/xtpcommandbars.h"
#include "pages/modes/modeclasstable.h"
#include "pages/modes/modedata.h"
#include "common/menu/modehidden.h"

#include <memory>
#include "pages/records/pagerecord.h"
#include "pages/records/pagesetrecord.h"
#include "pages/view/paneframe.h"
#include "pages/view/pageviewwnd.h"
#include "pages/records/panerecord.h"
#include "panelink.h"
#include "qvsymbol/qvsymbol.h"
#include "zirevu/dbchecker.h"

IMPLEMENT_DYNCREATE(CPaneWnd, CWnd)

namespace {
// The data window (inspector) drawing tool.
constexpr int kDataWindowToolId = 13;
} // namespace

BEGIN_MESSAGE_MAP(CPaneWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_PAINT()
    ON_WM_CANCELMODE()
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_WM_CONTEXTMENU()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_KEYDOWN()
    ON_WM_SETCURSOR()
    ON_UPDATE_COMMAND_UI(6118, OnUpdateModeSettings)
    ON_UPDATE_COMMAND_UI_RANGE(kCmdModeMenuFirst, kCmdModeMenuLast, OnUpdateModeMenu)
    ON_COMMAND_RANGE(kCmdOpenSymbolPage, kCmdOpenSymbolPageBeside, OnSendSymbolCmd)
    ON_COMMAND(kCmdPanePreferences, OnPanePreferences)
    ON_COMMAND(kCmdPaneResetFonts, OnResetFonts)
    ON_COMMAND_RANGE(kCmdCompanionTick, kCmdCompanionChart, OnCompanionCmd)
END_MESSAGE_MAP()

CPaneWnd::CPaneWnd() = default;
CPaneWnd::~CPaneWnd() = default;

BOOL CPaneWnd::PreCreateWindow(CREATESTRUCT& cs) { return CWnd::PreCreateWindow(cs); }

void CPaneWnd::PostNcDestroy() { delete this; }

BOOL CPaneWnd::PreTranslateMessage(MSG* pMsg)
{
    const UINT m = pMsg->message;
    if (m == WM_RBUTTONDOWN || m == WM_RBUTTONUP || m == WM_CONTEXTMENU || m == WM_LBUTTONDBLCLK) {
        // Menus and the mode chooser are not offered while the area or the
        // page turns its tabs.
        CPageViewWnd* view = GetPageView();
        if (!GetPaneFrame() || IsAreaRotating() || !view)
            return TRUE;
        // A view that keeps the right click for itself (the split-page view)
        // gets the context menu message, at the release's screen point.
        if (m == WM_RBUTTONUP && view->TakesPaneRightClick()) {
            POINT pt{static_cast<short>(LOWORD(pMsg->lParam)), static_cast<short>(HIWORD(pMsg->lParam))};
            ::ClientToScreen(pMsg->hwnd, &pt);
            view->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(pMsg->hwnd),
                              MAKELPARAM(static_cast<WORD>(pt.x), static_cast<WORD>(pt.y)));
            return TRUE;
        }
        if (!GetPageSet() || IsPageRotating())
            return TRUE;
    }
    return CWnd::PreTranslateMessage(pMsg);
}

// ---- virtual operations ----

CPageViewWnd* CPaneWnd::GetPageView() const
{
    CPaneFrame* frame = GetPaneFrame();
    return frame ? frame->GetPageView() : nullptr;
}

CPaneRecord* CPaneWnd::GetPaneRecord() const
{
    CPaneFrame* frame = GetPaneFrame();
    return frame ? frame->FindPaneRecord(this) : nullptr;
}

void CPaneWnd::InitialUpdate() { m_bReady = TRUE; }
int CPaneWnd::OnPageViewNotify(int) { return 0; }
int CPaneWnd::HandlePageText(const char*) { return 0; }
void CPaneWnd::TakePageValue(int*) {}
int CPaneWnd::CancelDrawingTool(int) { return 0; }
void CPaneWnd::OnPrePaint(CDC*) {}
void CPaneWnd::OnPostPaint(CDC*) {}
void CPaneWnd::DrawBackground(CDC*) {}
void CPaneWnd::PrintInRect(CDC* pDC, int scale, int, RECT, int, int) { DrawContent(pDC, scale); }
void CPaneWnd::DrawContent(CDC* pDC, int) { DrawBackground(pDC); }
void CPaneWnd::PrintOwnContent() {}
BOOL CPaneWnd::PreviewOwnContent() { return FALSE; }
BOOL CPaneWnd::PreparePrint(int, int, int, int, int, int, int) { return TRUE; }

BOOL CPaneWnd::GetPictureSize(CSize*) { return FALSE; }

BOOL CPaneWnd::GetPrintScale(int* scale)
{
    if (scale)
        *scale = 1;
    return FALSE;
}

BOOL CPaneWnd::FindSymbolTarget(const char*, CPaneWnd** target)
{
    if (target)
        *target = nullptr;
    return FALSE;
}

BOOL CPaneWnd::CopyOwnSelection() { return FALSE; }
BOOL CPaneWnd::CanOpenSettings(BOOL proposed) { return proposed; }
void CPaneWnd::ApplyModeData(CModeData*) {}

void CPaneWnd::OnPaneActivate(BOOL active)
{
    // The current drawing tool follows the pane whose tab is in front.
    CWnd* wnd = GetToolWnd();
    auto* tool = dynamic_cast<IPaneToolWnd*>(wnd);
    IPaneToolMgr* mgr = PaneToolMgrOf(GetToolMgr());
    if (!tool || !wnd->GetSafeHwnd() || !mgr)
        return;
    const int current = mgr->GetCurrentToolID();
    if (!active) {
        // The tool lets go of the window; the data window tool's bar goes
        // with it (the manager hides it when that tool is let go).
        mgr->CancelToolOn(tool);
        return;
    }
    if (current == 0 || !tool->CanUseTool(current))
        return;
    mgr->AttachToolTo(tool);
    if (current != kDataWindowToolId)
        return;
    // The data window tool starts again on this window and its bar comes
    // back (message 0x603 through the main frame, which hands it on to the
    // active pane).
    mgr->CancelToolOn(tool);
    mgr->SetCurrentTool(kDataWindowToolId);
    if (CWnd* main = GetMainFrame())
        main->SendMessage(kMsgPaneToolState, static_cast<WPARAM>(kDataWindowToolId), 1);
    wnd->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void CPaneWnd::OnViewShow(BOOL) {}
BOOL CPaneWnd::GetSymbolID(CString&) { return FALSE; }
CListID* CPaneWnd::GetSymbolList() { return nullptr; }

BOOL CPaneWnd::GetListIDText(CString& text)
{
    CListID* list = GetSymbolList();
    if (!list)
        return FALSE;
    text = list->ToString();
    return !text.IsEmpty();
}

BOOL CPaneWnd::WantsMessage(MSG* pMsg)
{
    if (!pMsg || !GetToolWnd() || !GetToolMgr())
        return FALSE;
    // A tool window asks for the keys while a drawing tool is current.
    if (pMsg->message != WM_KEYDOWN && pMsg->message != WM_KEYUP && pMsg->message != WM_CHAR)
        return FALSE;
    const IPaneToolMgr* mgr = PaneToolMgrOf(GetToolMgr());
    return mgr && mgr->GetCurrentToolID() != 0;
}

CPaneWnd* CPaneWnd::AcceptsSymbol(const char* symbol)
{
    CPaneWnd* target = nullptr;
    if (FindSymbolTarget(symbol, &target))
        return target;
    CPaneRecord* record = GetPaneRecord();
    if (!record)
        return nullptr;
    return record->AcceptsSymbol(CString(symbol ? symbol : "")) ? this : nullptr;
}

CWnd* CPaneWnd::GetToolWnd() { return nullptr; }

void CPaneWnd::HoldRepaint(BOOL hold)
{
    m_bHoldRepaint = hold;
    if (hold || !m_bRepaintPending)
        return;
    m_bRepaintPending = FALSE;
    if (m_hWnd)
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
}

BOOL CPaneWnd::RunQuickCode(const CString&) { return FALSE; }

BOOL CPaneWnd::HandleHotKey(UINT, int* pDefault)
{
    if (pDefault)
        *pDefault = 1;
    return FALSE;
}

BOOL CPaneWnd::RunCommandId(UINT) { return FALSE; }

void CPaneWnd::GetPaneTitle(CString* out, BOOL)
{
    if (!out)
        return;
    CPaneRecord* record = GetPaneRecord();
    const int mode = record ? record->GetModeNo() : 0;
    if (mode <= 0 || mode > kMaxPaneMode)
        out->LoadString(kStrPaneNoMode);
    else
        out->LoadString(kStrModeNameFirst + static_cast<UINT>(mode));
}

BOOL CPaneWnd::PrepareClose()
{
    m_bClosing = TRUE;
    return TRUE;
}

void CPaneWnd::SetSubscribed(BOOL subscribed) { m_bSubscribed = subscribed; }

void CPaneWnd::TrimMenuForSimpleMode(CMenu* menu)
{
    IFrameMgrServices* mgr = GetFrameMgrServices();
    if (!menu || !mgr || mgr->IsSimpleMode() != 1)
        return;
    static constexpr UINT kAdvanced[] = {6113, 6114, 6116, 6124};
    for (int pos = 0; pos < menu->GetMenuItemCount();) {
        const UINT id = menu->GetMenuItemID(pos);
        bool advanced = false;
        for (UINT a : kAdvanced)
            advanced = advanced || id == a;
        if (!advanced) {
            ++pos;
            continue;
        }
        // An item alone between two separators takes the following one along.
        const bool lone = pos > 0 && pos + 1 < menu->GetMenuItemCount() && menu->GetMenuItemID(pos - 1) == 0 &&
                          menu->GetMenuItemID(pos + 1) == 0;
        menu->RemoveMenu(pos, MF_BYPOSITION);
        if (lone)
            menu->RemoveMenu(pos, MF_BYPOSITION);
    }
}

void CPaneWnd::AddSymbolToList(const CString& symbol, CModeData* settings)
{
    if (!settings || !g_pStockMgr || symbol.IsEmpty())
        return;
    CSingleDBChecker checker;
    if (!checker.Check())
        return;
    CString listText;
    if (CListID* id = settings->GetListID(1))
        listText.Format("%d,%s", id->GetType(), id->GetID().GetString());
    CQVSymbolListMgr::DoSymbolAddUI(g_pStockMgr->GetSymbolListMgr(), g_pStockMgr->GetSymbolTableMgr(), m_hWnd,
                                    symbol.GetString(), listText.GetString());
}

void CPaneWnd::SearchSymbolForPane()
{
    CSingleDBChecker checker;
    if (!checker.Check(this))
        return;
    CString symbol;
    if (!ResolveSymbolInput(m_hWnd, CString(), symbol) || symbol.IsEmpty())
        return;
    SyncSymbol(symbol);
    SendMessage(kMsgPaneSymbol, reinterpret_cast<WPARAM>(symbol.GetString()), 0);
}

void CPaneWnd::PostRestorePage()
{
    if (CWnd* main = GetMainFrameOfWnd(this))
        main->PostMessage(WM_COMMAND, kCmdPageRestoreSystem, 0);
}

BOOL CPaneWnd::HasModeToolBar() { return FALSE; }
void CPaneWnd::OnFontChanged() {}
void CPaneWnd::OnViewActivate(BOOL) {}

// ---- mode menu and mode chooser ----

CMenu* CPaneWnd::BuildModeMenu()
{
    CPaneFrame* frame = GetPaneFrame();
    if (!frame || IsAreaRotating() || !GetPageView() || !GetPageSet() || IsPageRotating())
        return nullptr;
    // The first pop-up of menu 8475: one item per mode (8475 + mode).
    CMenu holder;
    if (!holder.LoadMenu(kMenuPaneModes))
        return nullptr;
    HMENU popup = ::GetSubMenu(holder.m_hMenu, 0);
    if (popup)
        ::RemoveMenu(holder.m_hMenu, 0, MF_BYPOSITION);   // the pop-up outlives its holder
    holder.DestroyMenu();
    if (!popup)
        return nullptr;
    auto* menu = new CMenu;
    menu->Attach(popup);
    // Modes the availability rule hides and modes whose pane window is not
    // part of the program are left out.
    for (int mode = 1; mode <= kMaxPaneMode; ++mode)
        if (IsModeHidden(mode) || !frame->PaneClassOf(mode))
            menu->DeleteMenu(kMenuPaneModes + static_cast<UINT>(mode), MF_BYCOMMAND);
    TrimMenuForSimpleMode(menu);
    return menu;
}

void CPaneWnd::OnContextMenu(CWnd*, CPoint point)
{
    CPaneFrame* frame = GetPaneFrame();
    if (!frame)
        return;
    std::unique_ptr<CMenu> menu(BuildModeMenu());
    if (!menu)
        return;
    // The pane's area comes forward first, so the chosen command reaches it.
    ActivateInPage();
    if (point.x == -1 && point.y == -1) {
        CRect r;
        GetWindowRect(&r);
        point = r.TopLeft();
    }
    const UINT id = CXTPCommandBars::TrackPopupMenu(menu.get(), TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY,
                                                    point.x, point.y, this);
    menu->DestroyMenu();
    if (id >= kCmdModeMenuFirst && id <= kMenuPaneModes + kMaxPaneMode && ::IsWindow(frame->m_hWnd))
        frame->SendMessage(WM_COMMAND, id, 0);
}

void CPaneWnd::OnLButtonDblClk(UINT, CPoint) { OpenModeChooser(); }

void CPaneWnd::OpenModeChooser()
{
    IAppServices* app = GetAppServices();
    CPaneFrame* frame = GetPaneFrame();
    if (!app || !app->IsAppStartStateReady() || !frame || IsAreaRotating() || !GetPageView() || !GetPageSet() ||
        IsPageRotating())
        return;
    CPaneRecord* active = frame->GetActivePaneRecord();
    if (!active || active->GetModeNo() != 0 || !frame->IsActiveFrame())
        return;
    frame->PostMessage(WM_COMMAND, kCmdPaneModeChooser, 0);
}

// ---- messages ----

int CPaneWnd::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CWnd::OnCreate(lpcs) == -1)
        return -1;
    if (g_pStockMgr)
        g_pStockMgr->AddNotifyWnd(m_hWnd);
    return 0;
}

void CPaneWnd::OnDestroy()
{
    if (g_pStockMgr)
        g_pStockMgr->RemoveNotifyWnd(m_hWnd);
    CWnd::OnDestroy();
}

void CPaneWnd::OnPaint()
{
    CPaintDC dc(this);
    if (m_bHoldRepaint) {
        // Painted once when the split bar is let go.
        m_bRepaintPending = TRUE;
        return;
    }
    OnPrePaint(&dc);
    DrawBackground(&dc);
    OnPostPaint(&dc);
}

void CPaneWnd::OnCancelMode()
{
    CWnd* tool = GetToolWnd();
    if (tool && ::IsWindow(tool->m_hWnd))
        tool->SendMessage(WM_CANCELMODE, 0, 0);
}

void CPaneWnd::OnSetFocus(CWnd*) {}
void CPaneWnd::OnKillFocus(CWnd*) {}
void CPaneWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }

BOOL CPaneWnd::OnSetCursor(CWnd*, UINT, UINT)
{
    HCURSOR cursor = ::LoadCursor(nullptr, IDC_ARROW);
    if (!cursor)
        return static_cast<BOOL>(Default());
    ::SetCursor(cursor);
    return TRUE;
}

void CPaneWnd::OnUpdateModeSettings(CCmdUI* pCmdUI)
{
    CPaneRecord* record = GetPaneRecord();
    const int mode = record ? record->GetModeNo() : 0;
    const bool withData = record && record->GetCurrentModeData();
    pCmdUI->Enable(withData && (mode == 1 || mode == 4 || mode == 10 || mode == 14 || mode == 16));
}

void CPaneWnd::OnUpdateModeMenu(CCmdUI* pCmdUI)
{
    CPageSetRecord* set = GetPageSet();
    pCmdUI->Enable(GetPaneFrame() && set && !set->m_nSystem && !set->m_nLock);
}

void CPaneWnd::SendListToSyncGroup(CListID* list)
{
    CPaneRecord* record = GetPaneRecord();
    if (!list || !record)
        return;
    SyncListToGroupOf(record->GetSyncID(), reinterpret_cast<WPARAM>(list));
}
