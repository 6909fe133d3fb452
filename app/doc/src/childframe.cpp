// MDI child frame of one screen.
#include "app/doc/childframe.h"

#include "app/doc/pagedoctemplate.h"
#include "common/frame/framestatusbar.h"
#include "mainframeof.h"
#include "pages/records/pageurl.h"
#include "app/doc/qvdoc.h"
#include "pages/view/qvview.h"
#include "pages/records/pagerecord.h"
#include "qvtradeview/datviewinterface.h"
#include "qvtradeview/viewbase.h"
#include "trade/orderentry/datviewwnd.h"
#include "trade/orderentry/tradeviewwnd.h"
#include "pages/records/panerecord.h"
#include "pages/records/pagesetrecord.h"
#include "common/base/appservices.h"
#include "common/base/appwnd.h"

// Ties one MDI child window to one numbered screen of a main frame. OnCreate takes the screen
// number and main frame from the template that is creating the window and enters the frame in the
// main frame's list; OnDestroy takes it out again. In between, activation messages keep the main
// frame's active screen and side pane in step, UpdateTitle writes the window text and the screen
// tab, and the working-copy command hands a copy of the page set back to the template.
IMPLEMENT_DYNCREATE(CChildFrame, CMDIChildWnd)

namespace {
CString g_richPageMarker = "RichPage";
} // namespace

BEGIN_MESSAGE_MAP(CChildFrame, CMDIChildWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_MDIACTIVATE()
    ON_WM_SYSCOMMAND()
    ON_WM_SIZE()
    ON_COMMAND(kCmdWorkingCopy, OnWorkingCopy)
    ON_UPDATE_COMMAND_UI(kCmdWorkingCopy, OnUpdateWorkingCopy)
END_MESSAGE_MAP()

CChildFrame::CChildFrame() = default;
CChildFrame::~CChildFrame() = default;

// A null marker is stored as empty text, which turns off the marker test in UpdateTitle. All child
// frames share the one marker.
void CChildFrame::SetRichPageMarker(LPCSTR marker) { g_richPageMarker = marker ? marker : ""; }
CString CChildFrame::GetRichPageMarker() { return g_richPageMarker; }

CMDIFrameWnd* CChildFrame::GetMainFrame() const
{
    if (m_pMainFrame)
        return m_pMainFrame;
    // With no main frame from the template the MDI frame is asked, which needs a window handle;
    // one that does not implement IDocMainFrame counts as none.
    CMDIFrameWnd* frame = GetSafeHwnd() ? GetMDIFrame() : nullptr;
    return DocFrame(frame) ? frame : nullptr;
}

CWnd* CChildFrame::GetMainFrameWnd() const { return GetMainFrame(); }

BOOL CChildFrame::PreCreateWindow(CREATESTRUCT& cs)
{
    cs.style = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN;
    if (!cs.lpszClass)
        cs.lpszClass = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW), nullptr, nullptr);
    return CMDIChildWnd::PreCreateWindow(cs);
}

int CChildFrame::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CMDIChildWnd::OnCreate(lpcs) == -1)
        return -1;
    // For an MDI child the create parameter points to an MDICREATESTRUCT, whose lParam carries the
    // CCreateContext filled by CPageDocTemplate::CreateNewFrame. The pending screen is set only
    // during that call, so it must be copied here. A frame made without such a template keeps
    // screen -1.
    auto* mcs = static_cast<MDICREATESTRUCT*>(lpcs->lpCreateParams);
    auto* context = mcs ? reinterpret_cast<CCreateContext*>(mcs->lParam) : nullptr;
    auto* pageTemplate = context ? dynamic_cast<CPageDocTemplate*>(context->m_pNewDocTemplate) : nullptr;
    if (pageTemplate) {
        m_nScreen = pageTemplate->GetPendingScreen();
        m_pMainFrame = pageTemplate->GetMainFrame();
        if (IDocMainFrame* main = DocFrame(m_pMainFrame))
            main->AddScreenChildFrame(this);
    }
    return 0;
}

void CChildFrame::OnDestroy()
{
    if (IDocMainFrame* main = DocFrame(GetMainFrame()))
        main->RemoveScreenChildFrame(this);
}

void CChildFrame::OnMDIActivate(BOOL bActivate, CWnd* pActivateWnd, CWnd* pDeactivateWnd)
{
    if (m_nScreen >= 0) {
        CMDIFrameWnd* frame = GetMainFrame();
        IDocMainFrame* main = DocFrame(frame);
        IFramePages* pages = FramePages(frame);
        if (main && pages) {
            // On deactivation the active screen is reset to -1 only while this screen is still the
            // current one. If a switch from screen 2 to 4 has already made 4 current, the message
            // for 2 resets nothing.
            if (bActivate) {
                main->SetActiveChildScreen(m_nScreen);
                // The side pane follows the document that became active.
                if (auto* doc = dynamic_cast<CqvDoc*>(GetActiveDocument())) main->ShowSidePaneForAddress(doc->GetUrlText());
            }
            else if (pages->GetCurrentScreen() == m_nScreen)
                main->SetActiveChildScreen(-1);
        }
        if (auto* view = dynamic_cast<CqvView*>(GetActiveView()))
            view->OnFrameActivate(bActivate);
        m_bActive = bActivate;
    }
    CMDIChildWnd::OnMDIActivate(bActivate, pActivateWnd, pDeactivateWnd);
}

void CChildFrame::OnSysCommand(UINT nID, LPARAM lParam)
{
    // Windows uses the low four bits of the command internally, so they are masked off before
    // comparing: 0xF063 counts as SC_CLOSE (0xF060).
    switch (nID & 0xFFF0) {
    case SC_NEXTWINDOW:
    case SC_PREVWINDOW:
    case SC_CLOSE:
        return;  // a screen closes only through the program's own commands
    default:
        Default();
    }
    (void)lParam;
}

void CChildFrame::OnSize(UINT nType, int cx, int cy)
{
    // The base class lays out the frame's contents on a size message; a restored size is kept from
    // it because the frame is shown maximised.
    if (nType != SIZE_RESTORED)
        CMDIChildWnd::OnSize(nType, cx, cy);
}

void CChildFrame::ActivateFrame(int)
{
    CMDIChildWnd::ActivateFrame(SW_SHOWMAXIMIZED);
}

void CChildFrame::OnUpdateFrameTitle(BOOL)
{
    UpdateTitle(FALSE);
}

void CChildFrame::UpdateTitle(BOOL bAddMode)
{
    auto* doc = dynamic_cast<CqvDoc*>(GetActiveDocument());
    if (!doc)
        return;
    CString title = doc->GetTitle();
    if (doc->GetModifiedLevel() == 1)
        title += "*";
    else if (doc->GetModifiedLevel() == 2)
        title += "**";
    const CPageRecord* page = doc->GetPageInfo();
    if (bAddMode && page) {
        const CPaneRecord* pane = page->GetActivePaneRecord(page->GetActiveArea());
        CString mode;
        // Mode names are strings from 36001 upwards, by mode number: mode 5 loads 36006, and a
        // page without an active pane record uses mode 0.
        mode.LoadString(36001 + static_cast<UINT>(pane ? pane->GetModeNo() : 0));
        title += "-" + mode;
    }
    SetWindowText(title);

    const CString plain = doc->GetTitle();
    // Modules 0 and 8 to 16 never name the tab. Page and web documents get -1, which passes this
    // test, as module 7 does.
    const int module = doc->IsModuleDoc() ? doc->GetModuleNo() : -1;
    const BOOL moduleWithoutTab = module == 0 || (module >= 8 && module <= 16);
    IFrameBars* bars = FrameBars(GetMainFrame());
    CWnd* barWnd = bars ? bars->GetStatusBarWnd() : nullptr;
    auto* bar = dynamic_cast<IFrameStatusBar*>(barWnd);
    if (plain.IsEmpty() || !m_bActive || moduleWithoutTab || !bar || !barWnd->GetSafeHwnd())
        return;
    if (!g_richPageMarker.IsEmpty() && doc->GetAddress().Find(g_richPageMarker) >= 0)
        return;
    // Only the screen whose tab is selected names it: a hidden screen made
    // or loaded meanwhile (it has no tab of its own) leaves the tab alone.
    bar->NameScreenTab(GetScreenNo(), plain);
}

void CChildFrame::NotifyTradeView(int nFlag)
{
    // A trade-view module's window shows its views in a trade-view host; the
    // host's active view is the trade view that hears the flag.
    auto* view = dynamic_cast<CqvView*>(GetActiveView());
    CWnd* child = view && view->HasChildWindow() ? view->GetChildWnd() : nullptr;
    if (!child)
        return;
    // Starts with the child itself, so a child that is a CViewBase is told directly.
    // FromHandlePermanent gives null for a window without a lasting CWnd object, and the cast
    // below then ends the call without effect.
    CWnd* active = child;
    if (auto* trade = dynamic_cast<CTradeViewWnd*>(child); trade && trade->GetHost())
        active = CWnd::FromHandlePermanent(trade->GetHost()->GetActiveViewWnd());
    else if (auto* host = dynamic_cast<CDatViewInterface*>(child))
        active = CWnd::FromHandlePermanent(host->GetActiveViewWnd());
    if (auto* base = dynamic_cast<CViewBase*>(active); base && base->GetSafeHwnd())
        base->DoActive(nFlag ? TRUE : FALSE);
}

BOOL CChildFrame::CanMakeWorkingCopy() const
{
    // A page (not a web page or a module view) with a current page record
    // that is no system page's, unless system pages may be edited.
    auto* doc = dynamic_cast<CqvDoc*>(const_cast<CChildFrame*>(this)->GetActiveDocument());
    const CPageRecord* page = doc && doc->IsPageDoc() ? doc->GetPageInfo() : nullptr;
    if (!page)
        return FALSE;
    const IAppServices* app = GetAppServices();
    return (app && app->GetEditSystemPage()) || page->GetContent().IsEmpty();
}

void CChildFrame::OnUpdateWorkingCopy(CCmdUI* pCmdUI) { pCmdUI->Enable(CanMakeWorkingCopy()); }

void CChildFrame::OnWorkingCopy()
{
    // The page shown becomes a new untitled page of its own, unlocked and
    // no system page, in the same frame; the page before stays in the history.
    if (!CanMakeWorkingCopy())
        return;
    auto* doc = dynamic_cast<CqvDoc*>(GetActiveDocument());
    auto* tmpl = doc ? dynamic_cast<CPageDocTemplate*>(doc->GetDocTemplate()) : nullptr;
    const CPageSetRecord* set = doc ? doc->GetPageSet() : nullptr;
    if (!tmpl || !set)
        return;
    // The template puts the copy into the current screen's document, normally this same one, whose
    // set is replaced on the way. A reference to that set might not outlive the call.
    const CPageSetRecord copy(*set);
    CqvDoc* made = tmpl->OpenCopyOfPageSet(copy);
    if (made && made->GetPageSet()) {
        // Cleared on the set the document now holds, because the copy was made with the source
        // page's system and lock values.
        made->GetPageSet()->m_nSystem = 0;
        made->GetPageSet()->m_nLock = 0;
        return;
    }
    ShowMessageId(GetMainFrame(), 35041);
    doc->PushHistoryIfNew();
}
