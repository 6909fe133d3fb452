// Page view: commands on whole page tabs (insert, delete, tab strip, next
// tab, the shared symbol) and page rotation.
#include "pages/pageviewwnd.h"

#include "pages/modedata.h"
#include "pages/pagelayout.h"
#include "pages/pagerecord.h"
#include "pages/pagesetrecord.h"
#include "pages/pagesplitwnd.h"
#include "pages/paneframe.h"
#include "pages/panerecord.h"
#include "pages/panewnd.h"

#include "app/appwnd.h"
#include "app/mainframe.h"
#include "app/qvdoc.h"
#include "app/qvview.h"
#include "dizi/multidoctabctrl.h"
#include "qvlog/qvlog.h"
#include "win32/msgbox.h"

#include <memory>

namespace {

// Untitled names tried for a new tab before giving up on a free one.
constexpr int kMaxNameTries = 9999;

CString LoadText(UINT id)
{
    CString text;
    text.LoadString(id);
    return text;
}

} // namespace

BOOL CPageViewWnd::CanEditTabs() const
{
    CPageSetRecord* set = GetPageSetRecord();
    return set && !set->IsSystem() && !set->IsLocked() && !set->m_nRotate;
}

void CPageViewWnd::StopAreaRotation(int tab)
{
    CPageSplitWnd* split = GetSplit(tab);
    for (int i = 0; split && i < split->GetAreaCount(); ++i)
        if (auto* frame = dynamic_cast<CPaneFrame*>(split->GetAreaWnd(i)))
            frame->SetTabRotation(FALSE);
}

// ------------------------------------------------------------------ insert

BOOL CPageViewWnd::InsertEmptyTab()
{
    CqvDoc* doc = GetDocument();
    CPageSetRecord* set = GetPageSetRecord();
    if (!doc || !set || set->m_nTabCount >= kMaxPageTabs)
        return FALSE;
    if (set->CheckPaneLimit(1))
        return FALSE;
    const int a = m_nCurrentTab;
    if (a < 0 || a >= static_cast<int>(m_splits.size()))
        return FALSE;
    CString name;
    for (int tries = 0; tries < kMaxNameTries; ++tries) {
        name = CqvDoc::NextUntitledTitle();
        if (!set->HasPageName(name))
            break;
    }
    auto split = std::unique_ptr<CPageSplitWnd>(
        dynamic_cast<CPageSplitWnd*>(RUNTIME_CLASS(CPageSplitWnd)->CreateObject()));
    if (!split || !split->Create(nullptr, nullptr, WS_CHILD, CRect(0, 0, 0, 0), this, static_cast<UINT>(a + 1)))
        return FALSE;
    CPageLayout layout;
    layout.SetSize(1000, 1000);
    layout.SetPaneCount(1);
    layout.SetPaneRect(0, CRect(0, 0, 1000, 1000));
    auto* page = new CPageRecord;
    page->InitFromLayout(layout);
    page->SetName(name);
    const int tabsBefore = set->m_nTabCount;
    StopAreaRotation(a);
    SetPanesActive(FALSE);
    if (!set->InsertPage(a, page))
        return FALSE;
    if (m_pActiveFrame)
        m_pActiveFrame->SetActive(FALSE);
    m_splits[static_cast<size_t>(a)]->ShowWindow(SW_HIDE);
    m_splits.insert(m_splits.begin() + a + 1, split.release());
    set->m_nActive = a + 1;
    m_nCurrentTab = a + 1;
    m_splits[static_cast<size_t>(a + 1)]->ShowWindow(SW_SHOW);
    if (tabsBefore == 1)
        set->m_nShowTab = 1;
    CRect client;
    GetClientRect(&client);
    RecalcLayout(client.Width(), client.Height());
    BuildTab(a + 1);
    SetPanesActive(TRUE);
    if (m_pTabStrip && m_pTabStrip->GetSafeHwnd()) {
        m_pTabStrip->InsertItem(a + 1, name);
        m_pTabStrip->SetCurSel(a + 1);
        m_pTabStrip->RecalcLayout();
    }
    if (CWnd* parent = GetParent()) {
        CRect rc;
        parent->GetClientRect(&rc);
        parent->PostMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(rc.Width(), rc.Height()));
    }
    doc->SetPageModified(2, TRUE, FALSE);
    return TRUE;
}

// ------------------------------------------------------------------ delete

BOOL CPageViewWnd::DeleteCurrentTab(BOOL ask)
{
    CqvDoc* doc = GetDocument();
    CPageSetRecord* set = GetPageSetRecord();
    if (!doc || !set)
        return FALSE;
    if (ask && ShowMessageStr(this, LoadText(59010), MB_OKCANCEL) != IDOK)
        return FALSE;
    const int a = m_nCurrentTab;
    if (set->m_nTabCount <= 1 || !set->GetPage(a) || a < 0 || a >= static_cast<int>(m_splits.size()))
        return FALSE;
    StopAreaRotation(a);
    SetPanesActive(FALSE);
    CPageSplitWnd* split = m_splits[static_cast<size_t>(a)];
    m_pActiveFrame = nullptr;
    split->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW);
    split->DestroyWindow();
    delete split;
    m_splits.erase(m_splits.begin() + a);
    const int next = a <= 1 ? 0 : a - 1;
    set->RemovePage(a);
    set->m_nActive = next;
    set->m_nTabCount = static_cast<int>(m_splits.size());
    m_nCurrentTab = next;
    if (m_pTabStrip && m_pTabStrip->GetSafeHwnd())
        m_pTabStrip->DeleteItem(a);
    SwitchTab(-1, next);
    if (m_pTabStrip && m_pTabStrip->GetSafeHwnd()) {
        m_pTabStrip->SetCurSel(next);
        m_pTabStrip->RecalcLayout();
    }
    // One tab left: the strip goes (only a one-tab page can hide it).
    if (set->m_nTabCount == 1 && set->m_nShowTab)
        ToggleTabStrip();
    doc->SetPageModified(2, TRUE, FALSE);
    return TRUE;
}

// ------------------------------------------------------------------ strip, next, rotation

void CPageViewWnd::ToggleTabStrip()
{
    CPageSetRecord* set = GetPageSetRecord();
    if (!set)
        return;
    set->m_nShowTab = set->m_nShowTab ? 0 : 1;
    CRect client;
    GetClientRect(&client);
    RecalcLayout(client.Width(), client.Height());
    if (CWnd* parent = GetParent()) {
        CRect rc;
        parent->GetClientRect(&rc);
        parent->PostMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(rc.Width(), rc.Height()));
    }
}

BOOL CPageViewWnd::ShowNextTab()
{
    CPageSetRecord* set = GetPageSetRecord();
    if (CMainFrame* main = GetMainFrame())
        if (auto* active = dynamic_cast<CqvView*>(main->GetActiveViewWnd()))
            if (active->GetPrintMode())
                return FALSE;
    if (!set || set->m_nTabCount <= 1 || !set->GetPage(m_nCurrentTab))
        return FALSE;
    const int from = m_nCurrentTab;
    const int to = from + 1 >= set->m_nTabCount ? 0 : from + 1;
    if (!GetSplit(to))
        return FALSE;
    StopAreaRotation(from);
    if (!SwitchTab(from, to))
        return FALSE;
    if (CqvDoc* doc = GetDocument())
        doc->SetPageModified(2, TRUE, FALSE);
    return TRUE;
}

void CPageViewWnd::RestartPageRotation()
{
    CPageSetRecord* set = GetPageSetRecord();
    if (!GetSafeHwnd())
        return;
    if (set && set->m_nRotate && set->m_nRotateTimer > 0)
        SetTimer(kPageRotateTimer, static_cast<UINT>(set->m_nRotateTimer) * 1000u, nullptr);
    else
        KillTimer(kPageRotateTimer);
}

void CPageViewWnd::OnTimer(UINT_PTR id)
{
    if (id == kPageRotateTimer)
        ShowNextTab();
}

// ------------------------------------------------------------------ shared symbol

BOOL CPageViewWnd::ToggleSyncSymbol(BOOL ask)
{
    CPageSetRecord* set = GetPageSetRecord();
    if (!set)
        return FALSE;
    const BOOL on = set->m_nSyncSymbol ? FALSE : TRUE;
    if (ask) {
        const CString text = LoadText(on ? 59007 : 59009);
        if (ShowMessageStr(this, text, MB_OKCANCEL) != IDOK)
            return FALSE;
    }
    set->m_nSyncSymbol = on;
    if (on) {
        CPaneWnd* pane = GetActivePane();
        CString symbol;
        if (pane && !pane->GetSymbolID(symbol))
            if (CModeData* data = pane->GetCurrentModeData())
                data->GetSymbol(symbol);
        if (pane && !symbol.IsEmpty())
            SendMessage(kMsgPageSymbol, reinterpret_cast<WPARAM>(symbol.GetString()), 0);
    }
    return TRUE;
}

// ------------------------------------------------------------------ command handlers

void CPageViewWnd::OnInsertTab()
{
    if (CanEditTabs())
        InsertEmptyTab();
}

void CPageViewWnd::OnDeleteTab()
{
    if (CanEditTabs())
        DeleteCurrentTab(TRUE);
}

void CPageViewWnd::OnShowTabs()
{
    CPageSetRecord* set = GetPageSetRecord();
    if (set && !set->IsSystem() && !set->IsLocked())
        ToggleTabStrip();
}

void CPageViewWnd::OnSyncSymbol()
{
    if (CanEditTabs())
        ToggleSyncSymbol(TRUE);
}

void CPageViewWnd::OnNextTab() { ShowNextTab(); }

void CPageViewWnd::OnUpdateInsertTab(CCmdUI* pCmdUI)
{
    CPageSetRecord* set = GetPageSetRecord();
    pCmdUI->Enable(CanEditTabs() && set->m_nTabCount < kMaxPageTabs);
}

void CPageViewWnd::OnUpdateDeleteTab(CCmdUI* pCmdUI) { pCmdUI->Enable(CanEditTabs() && m_splits.size() != 1); }

void CPageViewWnd::OnUpdateShowTabs(CCmdUI* pCmdUI)
{
    CPageSetRecord* set = GetPageSetRecord();
    pCmdUI->Enable(CanEditTabs() && m_splits.size() == 1);
    pCmdUI->SetCheck(set && set->m_nShowTab ? 1 : 0);
}

void CPageViewWnd::OnUpdateSyncSymbol(CCmdUI* pCmdUI)
{
    CPageSetRecord* set = GetPageSetRecord();
    pCmdUI->Enable(CanEditTabs());
    pCmdUI->SetCheck(set && set->m_nSyncSymbol ? 1 : 0);
}
