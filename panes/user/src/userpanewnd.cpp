// The user pane: its page window, navigation, settings and context menu.
#include "panes/user/userpanewnd.h"

#include "common/base/appwnd.h"
#include "kit/xtpcommandbars.h"
#include "pages/view/paneactivator.h"
#include "pages/records/pagerecord.h"
#include "pages/view/pageviewwnd.h"
#include "pages/view/paneservices.h"
#include "pages/modes/userpanemodedata.h"
#include "panes/user/userhtmlsink.h"
#include "panes/user/userhtmlsinkex.h"
#include "panes/user/userpanesheet.h"
#include "zirevu/dbchecker.h"

#include <exception>

// Hosts one child page window, m_sink, that fills the client area, and steers it from the pane's
// settings and the page's record. OnCreate makes the child, InitialUpdate passes it the scroll
// state and link addresses and then navigates, and later messages are forwarded to it. Settings
// are edited on the sheet's own record and come back through ApplySettings, which navigates again.
IMPLEMENT_DYNCREATE(CUserPaneWnd, CPaneWnd)

BEGIN_MESSAGE_MAP(CUserPaneWnd, CPaneWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_DESTROY()
    ON_WM_LBUTTONDOWN()
    ON_WM_CONTEXTMENU()
    ON_COMMAND(6115, OnSettings)
    ON_COMMAND(kCmdPanePageDefaults, PostRestorePage)
    ON_COMMAND(kCmdPaneResetFonts, OnResetFontsCmd)
    ON_MESSAGE(kMsgPaneSymbolList, OnSetList)
    ON_MESSAGE(kMsgPaneColorsChanged, OnColorSchemeChanged)
    ON_MESSAGE(kMsgPaneReloadQuote, OnRefresh)
    ON_MESSAGE(CUserPaneWnd::kMsgListsChanged, OnListNotify)
END_MESSAGE_MAP()

CUserPaneWnd::CUserPaneWnd() = default;

// Covers a pane whose OnDestroy never ran; after OnDestroy m_sink is already empty and the call
// does nothing.
CUserPaneWnd::~CUserPaneWnd() { DeleteSink(); }

CUserPaneModeData* CUserPaneWnd::GetUserModeData() const
{
    return dynamic_cast<CUserPaneModeData*>(GetModeData(13));
}

// ---- the page window ----

void CUserPaneWnd::DeleteSink()
{
    // The window goes while its C++ object is still whole, so messages sent during destruction
    // still find their handlers.
    if (m_sink && m_sink->GetSafeHwnd())
        m_sink->DestroyWindow();
    m_sink.reset();
}

BOOL CUserPaneWnd::CreateSink()
{
    // The old child is dropped first, so any failure below leaves m_sink empty, not pointing at
    // the previous page window.
    DeleteSink();
    CPageViewWnd* view = GetPageView();
    CPageRecord* page = view ? view->GetPageRecord() : nullptr;
    if (!page)
        return FALSE;
    // Warrant pages have the page window with the shortcut bar.
    const CString& content = page->GetContent();
    std::unique_ptr<CUserHtmlSink> sink;
    try {
        // Find returns a position, so 0 is a match too, and the text may stand anywhere. Content
        // "Warrant_HK" creates CUserHtmlSinkEx with 1, "Warrant" alone creates it with 0, and
        // content with neither gets the plain CUserHtmlSink.
        if (content.Find("Warrant") >= 0)
            sink = std::make_unique<CUserHtmlSinkEx>(content.Find("Warrant_HK") >= 0 ? 1 : 0);
        else
            sink = std::make_unique<CUserHtmlSink>();
    } catch (const std::exception&) {
        // a page window that cannot be made leaves the pane without one
        return FALSE;
    }
    // The child starts with an empty rectangle and gets its real size from OnSize or FitSink. It
    // stays in the local pointer until Create succeeds, so m_sink never receives a child whose
    // creation failed.
    if (!sink->Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), this,
                      CUserHtmlSink::kControlId))
        return FALSE;
    m_sink = std::move(sink);
    return TRUE;
}

void CUserPaneWnd::FitSink()
{
    if (!m_sink || !m_sink->GetSafeHwnd())
        return;
    CRect client;
    GetClientRect(&client);
    m_sink->MoveWindow(0, 0, client.Width(), client.Height(), TRUE);
}

int CUserPaneWnd::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CPaneWnd::OnCreate(lpcs) == -1)
        return -1;
    // Returning -1 makes Windows abandon the creation, so a pane does not come up without its page
    // window.
    return CreateSink() ? 0 : -1;
}

void CUserPaneWnd::OnDestroy()
{
    DeleteSink();
    CPaneWnd::OnDestroy();
}

void CUserPaneWnd::OnSize(UINT type, int cx, int cy)
{
    CPaneWnd::OnSize(type, cx, cy);
    // Minimized and zero sizes are skipped, which keeps the child at its last useful size.
    if (type == SIZE_MINIMIZED || cx == 0 || cy == 0 || !m_sink || !m_sink->GetSafeHwnd())
        return;
    m_sink->MoveWindow(0, 0, cx, cy, TRUE);
}

BOOL CUserPaneWnd::PreTranslateMessage(MSG* pMsg)
{
    if (CPaneWnd::PreTranslateMessage(pMsg))
        return TRUE;
    return m_sink && m_sink->GetSafeHwnd() ? m_sink->PreTranslateMessage(pMsg) : FALSE;
}

// The pane is never marked ready: showing its tab runs this again.
void CUserPaneWnd::InitialUpdate()
{
    CPageViewWnd* view = GetPageView();
    CPageRecord* page = view ? view->GetPageRecord() : nullptr;
    CUserPaneModeData* settings = GetUserModeData();
    if (!page || !settings || !m_sink || !m_sink->GetSafeHwnd())
        return;
    // Scroll state, size and link addresses are set before Navigate, so they are in place when the
    // page is requested.
    m_sink->SetScroll(settings->GetShowScroll() ? TRUE : FALSE);
    FitSink();
    m_sink->SetLinkAddrs(page->GetWLinkAddrs());
    Navigate();
}

void CUserPaneWnd::Navigate()
{
    CPageViewWnd* view = GetPageView();
    if (!m_sink || !view || !view->GetPageRecord())
        return;
    if (auto* warrant = dynamic_cast<CUserHtmlSinkEx*>(m_sink.get())) {
        // This kind of child supplies its own link, and the address in the settings is not used.
        // An empty link leaves the current page showing.
        const CString link = warrant->GetCurrentLink();
        if (!link.IsEmpty())
            warrant->Navigate(link);
        return;
    }
    CUserPaneModeData* settings = GetUserModeData();
    m_sink->Navigate(settings ? settings->GetLinkAddr() : CString());
}

void CUserPaneWnd::SetSubscribed(BOOL subscribed)
{
    CPaneWnd::SetSubscribed(subscribed);
    // Only the change to unsubscribed needs work here; subscribing leaves the child alone.
    if (!subscribed && m_sink && m_sink->GetSafeHwnd())
        m_sink->ReleaseQuotes(0);
}

void CUserPaneWnd::DrawToDC(CDC* pDC, int scale)
{
    if (m_sink && m_sink->GetSafeHwnd())
        m_sink->DrawToDC(pDC, scale);
}

void CUserPaneWnd::DrawContent(CDC* pDC, int scale) { DrawToDC(pDC, scale); }

// ---- messages ----

void CUserPaneWnd::OnLButtonDown(UINT flags, CPoint point)
{
    ActivateInPage();
    CPaneWnd::OnLButtonDown(flags, point);
}

LRESULT CUserPaneWnd::OnSetList(WPARAM, LPARAM) { return 0; }

LRESULT CUserPaneWnd::OnColorSchemeChanged(WPARAM, LPARAM)
{
    if (m_sink && m_sink->GetSafeHwnd())
        m_sink->Invalidate(TRUE);
    return 0;
}

LRESULT CUserPaneWnd::OnRefresh(WPARAM, LPARAM)
{
    if (m_sink && m_sink->GetSafeHwnd())
        m_sink->SendMessage(kMsgPaneReloadQuote, 0, 0);
    return 0;
}

LRESULT CUserPaneWnd::OnListNotify(WPARAM, LPARAM)
{
    if (m_sink && m_sink->GetSafeHwnd())
        m_sink->FireEvent("OnUserListChange", CStringArray());
    return 0;
}

void CUserPaneWnd::OnResetFontsCmd()
{
    if (CWnd* main = GetMainFrameOfWnd(this))
        main->PostMessage(WM_COMMAND, kCmdMainResetFonts, 0);
}

// ---- settings ----

void CUserPaneWnd::OnSettings()
{
    CUserPaneModeData* settings = GetUserModeData();
    if (!settings || IsPageLocked())
        return;
    CSingleDBChecker gate;
    if (!gate.Check(this))
        return;
    CUserPaneModeSheet sheet(this);
    // The qualified call picks the base class's Assign for the part held there, and the next line
    // copies through the derived class. Both fill the sheet's own record, so closing it without
    // IDOK leaves the pane's settings unchanged.
    sheet.GetRecord().CModeData::Assign(*settings);
    sheet.GetRecord().Assign(*settings);
    if (qvDoModal(&sheet, 0, 1, 0) == IDOK)
        ApplySettings(sheet.GetRecord());
}

void CUserPaneWnd::ApplySettings(const CUserPaneModeData& edited)
{
    CUserPaneModeData* settings = GetUserModeData();
    if (!settings)
        return;
    // The old value is read before CopyFrom overwrites the settings. Going from 0 to 1 calls
    // SetScroll(TRUE) and refits the child; 1 to 1 skips both, but Navigate still runs.
    const int scroll = settings->GetShowScroll();
    settings->CopyFrom(edited);
    if (scroll != settings->GetShowScroll() && m_sink && m_sink->GetSafeHwnd()) {
        m_sink->SetScroll(settings->GetShowScroll() ? TRUE : FALSE);
        FitSink();
    }
    Navigate();
    SetPageModified(2, 1, 0);
}

// ---- context menu ----

CMenu* CUserPaneWnd::BuildContextMenu(CMenu& holder)
{
    // None while the area or the page turns its tabs, nor outside a page.
    if (IsAreaRotating() || !GetPageView() || !GetPageSet() || IsPageRotating())
        return nullptr;
    if (!holder.LoadMenu(kMenu))
        return nullptr;
    // The submenu belongs to holder, so the caller must keep holder alive for as long as it uses
    // the returned pointer.
    CMenu* popup = holder.GetSubMenu(0);
    if (popup) {
        FilterContextMenu(popup);
        TrimMenuForSimpleMode(popup);
    }
    return popup;
}

void CUserPaneWnd::OnContextMenu(CWnd*, CPoint point)
{
    CMenu menu;
    CMenu* popup = BuildContextMenu(menu);
    if (!popup)
        return;
    // The pane's area comes forward first, so the chosen command reaches it.
    CPaneActivator activator(this);
    // The menu runs its own message loop, in which the pane can be destroyed. The handle is kept
    // in a local so that the check afterwards needs no member of this object.
    HWND self = m_hWnd;
    const UINT chosen = CXTPCommandBars::TrackPopupMenu(popup, TPM_RIGHTBUTTON | TPM_RETURNCMD, point.x, point.y, this);
    if (::IsWindow(self))
        RunMenuCommand(chosen);
}
