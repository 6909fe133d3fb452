// CScreenTabCtrl: screen tabs of the main status bar.
#include "app/mainframe/screentabs.h"
#include "common/controls/qvthemes.h"

#include "common/base/appwnd.h"
#include "app/mainframe/mainstatusbar.h"
#include "common/base/appservices.h"
#include "resources/strings.h"
#include "win32/encoding.h"

// Keeps the strip of screen tabs in the status bar and maps each tab to a screen number and a
// kind. m_entries runs parallel to the tab items: entry i describes item i, so each insertion or
// removal must touch both. Tabs are found by screen number, since positions shift as report and
// extra tabs come and go. After such a change AfterTabsChanged corrects the selection, measures
// the strip again and has the status bar lay itself out.
IMPLEMENT_DYNAMIC(CScreenTabCtrl, CXTPTabControl)

namespace {

// "This function is not offered here."
constexpr UINT kStrNotProvided = 37382;

// The look of the strip: flat buttons at the bottom, tight margins.
class CScreenTabAppearance : public CXTPTabPaintManagerAppearanceSet {
public:
    CScreenTabAppearance() { m_rcHeaderMargin = CRect(0, 1, 0, 0); }
};

// A single screen gets the bare name; with several, the zero-based screen is shown from 1, so
// screen 1 of 3 reads as the name followed by 2.
CString StandardCaption(int screen, int count) {
    CString name = CStrUtil::LoadResourceString(37373);
    if (count == 1) return name;
    CString caption;
    caption.Format(" %s %d ", name.GetString(), screen + 1);
    return caption;
}

} // namespace

// Returns 0 when there are no application services, which callers treat as having no report
// screen.
int GetAccountQueryKind() {
    IAppServices* app = GetAppServices();
    return app ? app->GetQueryLoginKind() : 0;
}

CScreenTabCtrl::CScreenTabCtrl() {
    // Ribbon tabs draw as the main frames' context tabs.
    auto* paint = new CQVContextTabPaintManager;
    paint->SetAppearance(xtpTabAppearancePropertyPage2003);
    paint->SetAppearanceSet(new CScreenTabAppearance);
    paint->SetLayout(xtpTabLayoutAutoSize);
    paint->SetColor(xtpTabColorOffice2007);
    paint->DisableLunaColors(FALSE);
    paint->SetPosition(xtpTabPositionBottom);
    paint->m_bHotTracking = TRUE;
    paint->m_bBoldSelected = TRUE;
    SetPaintManager(paint);
    // The scroll arrows are switched off; the pane is made as wide as the whole strip instead.
    if (CXTPTabManagerNavigateButton* b = FindNavigateButton(xtpTabNavigateButtonLeft)) b->SetFlags(xtpTabNavigateButtonNone);
    if (CXTPTabManagerNavigateButton* b = FindNavigateButton(xtpTabNavigateButtonRight)) b->SetFlags(xtpTabNavigateButtonNone);
}

CScreenTabCtrl::~CScreenTabCtrl() = default;

// The control's window must exist already. For three screens the tabs stand for screens 0, 1, 2
// and 4: the standard ones are of kind 1 and the last is of kind 3.
BOOL CScreenTabCtrl::CreateScreenTabs(int nScreens) {
    auto* bar = dynamic_cast<CXTPStatusBar*>(GetParent());
    CWnd* parent = bar ? static_cast<CWnd*>(bar) : nullptr;
    if (!m_hWnd) return FALSE;
    if (parent && parent->GetFont()) SetFont(parent->GetFont());
    for (int i = 0; i < nScreens; ++i) AddTab(GetItemCount(), StandardCaption(i, nScreens), i, 1);
    AddTab(GetItemCount(), CStrUtil::LoadResourceString(38230), 4, 3);
    SetCurSel(0);
    if (bar) {
        if (CXTPStatusBarPane* pane = bar->FindPane(kControlId)) {
            // The width is measured after all tabs are in, otherwise the pane would be too narrow
            // for them.
            pane->SetWidth(GetStripWidth());
            pane->SetStyle(pane->GetStyle() | SBPS_NOBORDERS);
            pane->SetText("");
        }
        bar->AddControl(this, kControlId, FALSE);
    }
    return TRUE;
}

// A position out of range means the end of the strip.
void CScreenTabCtrl::AddTab(int position, LPCSTR caption, int screen, int kind) {
    if (position < 0 || position > GetItemCount()) position = GetItemCount();
    CXTPTabManagerItem* item = nullptr;
    if (XTPPaintManager()->GetCurrentTheme() == 6) {
        auto* ribbon = new CXTPRibbonTab;
        // The ribbon tab carries the screen number as its data, in addition to the entry kept
        // here.
        ribbon->SetData(static_cast<DWORD_PTR>(screen));
        item = InsertItem(position, caption, nullptr, -1, ribbon);
    } else {
        item = InsertItem(position, caption);
    }
    // No entry is stored for a tab that could not be inserted, which keeps the two lists in step.
    if (!item) return;
    m_entries.InsertAt(position, ScreenEntry{screen, kind});
}

BOOL CScreenTabCtrl::DeleteScreenTab(int screen) {
    BOOL result = FALSE;
    // Going backwards lets entries be removed without skipping the one that moves into the gap.
    for (int i = GetEntryCount() - 1; i >= 0; --i) {
        if (m_entries[i].screen != screen) continue;
        result = DeleteItem(i);
        m_entries.RemoveAt(i);
    }
    return result;
}

int CScreenTabCtrl::GetScreenKind(int screen) const {
    for (int i = 0; i < GetEntryCount(); ++i)
        if (m_entries[i].screen == screen) return m_entries[i].kind;
    // 0 means that no tab stands for this screen.
    return 0;
}

// Gives -1 when nothing is selected or the selection has no entry.
int CScreenTabCtrl::GetCurrentScreen() const {
    int sel = GetCurSel();
    return sel >= 0 && sel < GetEntryCount() ? m_entries[sel].screen : -1;
}

// A screen without a tab leaves the selection as it is.
void CScreenTabCtrl::SelectScreen(int screen) {
    if (screen == GetCurrentScreen()) return;
    for (int i = 0; i < GetEntryCount(); ++i) {
        if (m_entries[i].screen == screen) {
            SetCurSel(i);
            return;
        }
    }
}

int CScreenTabCtrl::FindKindScreen() const {
    for (int i = 0; i < GetEntryCount(); ++i)
        if (m_entries[i].kind == 3) return m_entries[i].screen;
    return -1;
}

// TRUE means that a tab was added. With a query kind of 0 any report tab is taken away instead,
// and the answer is FALSE.
BOOL CScreenTabCtrl::AddReportScreenTab() {
    if (!GetAppServices()) return FALSE;
    if (GetAccountQueryKind() == 0) {
        for (int i = GetEntryCount() - 1; i >= 0; --i)
            if (m_entries[i].screen == 3 && m_entries[i].kind == 2) {
                DeleteItem(i);
                m_entries.RemoveAt(i);
            }
        return FALSE;
    }
    for (int i = 0; i < GetEntryCount(); ++i)
        if (m_entries[i].screen == 3 && m_entries[i].kind == 2) return FALSE;
    // A tab of another kind may hold screen 3; it is dropped so that the screen has one tab.
    DeleteScreenTab(3);
    // With three standard tabs, position 3 puts the report tab between them and the kind 3 tab. A
    // strip with fewer tabs gets it at the end.
    AddTab(3, CStrUtil::LoadResourceString(47451), 3, 2);
    AfterTabsChanged();
    return TRUE;
}

BOOL CScreenTabCtrl::RemoveReportScreenTab() {
    if (GetAccountQueryKind() == 0) return FALSE;
    if (!DeleteScreenTab(3)) return FALSE;
    AfterTabsChanged();
    return TRUE;
}

// Screens 5 to 7 map to kinds 4 to 6 and to three consecutive captions: screen 6 gets string 47602
// and kind 5.
BOOL CScreenTabCtrl::AddExtraScreenTab(int screen) {
    if (!GetAppServices()) return FALSE;
    if (screen < 5 || screen > 7) return FALSE;
    int kind = GetScreenKind(screen);
    // The tab is already there in its extra form, so nothing changes.
    if (kind >= 4 && kind <= 6) return FALSE;
    DeleteScreenTab(screen);
    AddTab(GetItemCount(), CStrUtil::LoadResourceString(47601 + (screen - 5)), screen, 4 + (screen - 5));
    AfterTabsChanged();
    return TRUE;
}

BOOL CScreenTabCtrl::RemoveExtraScreenTab(int screen) {
    if (!DeleteScreenTab(screen)) return FALSE;
    AfterTabsChanged();
    return TRUE;
}

// Takes a tab position, not a screen number. The new caption changes the strip's width, so the
// pane and the bar's other panes are updated too.
BOOL CScreenTabCtrl::RenameScreenTab(int position, LPCSTR caption) {
    CXTPTabManagerItem* item = GetItem(position);
    if (!item) return FALSE;
    // At most eight double-byte characters.
    item->SetCaption(CStrUtil::GetShortText(CString(caption ? caption : ""), 16, CP_ACP));
    item->Redraw();
    UpdateStripPane();
    if (auto* bar = dynamic_cast<CMainStatusBar*>(GetParent())) {
        bar->UpdateStretchWidth();
        bar->UpdateAllPanes(TRUE, TRUE);
        bar->RepaintControls();
        bar->Invalidate();
    }
    return TRUE;
}

// Adds 3 pixels per tab to the span from the first to the last: four tabs spanning 300 give 312. A
// single tab gets 7 more, and an empty strip counts as 3.
int CScreenTabCtrl::GetStripWidth() {
    const int n = GetItemCount();
    if (n == 0) return 3;
    // Lay the items out along a strip long enough to hold them all, measure,
    // and give the strip its size back.
    CRect rc;
    if (m_hWnd) GetWindowRect(&rc);
    // In a narrow strip the items could be squeezed or cut off, and their rectangles would then
    // give too small a width.
    if (m_hWnd) SetWindowPos(nullptr, 0, 0, 4000, rc.Height() > 0 ? rc.Height() : 20, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    Reposition();
    int width = GetItem(n - 1)->GetRect().right - GetItem(0)->GetRect().left + 3 * n;
    if (m_hWnd) {
        SetWindowPos(nullptr, 0, 0, rc.Width(), rc.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        Reposition();
    }
    if (n == 1) width += 7;
    return width;
}

void CScreenTabCtrl::UpdateStripPane() {
    auto* bar = dynamic_cast<CMainStatusBar*>(GetParent());
    int width = GetStripWidth();
    if (!bar) return;
    if (CXTPStatusBarPane* pane = bar->FindPane(kControlId)) pane->SetWidth(width);
    bar->ShowTabsWhenRoom();
    bar->RepaintControls();
}

void CScreenTabCtrl::AfterTabsChanged() {
    int sel = GetCurSel();
    // The selection stays only on a standard tab, kind 1; on any other it returns to the first.
    if (sel < 0 || sel >= GetEntryCount() || m_entries[sel].kind != 1) SetCurSel(0);
    UpdateStripPane();
    if (auto* bar = dynamic_cast<CMainStatusBar*>(GetParent())) {
        bar->RecalcLayout();
        bar->ShowTabsWhenRoom();
    }
}

// FALSE cancels the click. A tab without an entry, or of kind 0, gets a message instead of a
// selection.
BOOL CScreenTabCtrl::OnBeforeItemClick(CXTPTabManagerItem* pItem) {
    int pos = pItem ? pItem->GetIndex() : -1;
    if (pos < 0 || pos >= GetEntryCount() || m_entries[pos].kind == 0) {
        ShowMessageStr(this, CStrUtil::LoadResourceString(kStrNotProvided), 0);
        return FALSE;
    }
    return TRUE;
}

INT_PTR CScreenTabCtrl::OnToolHitTest(CPoint point, TOOLINFO* pTI) const {
    const INT_PTR hit = CXTPTabControl::OnToolHitTest(point, pTI);
    // A tab's own tool tip goes first; the rest of the strip answers as one tool under the
    // control's id.
    if (hit != -1) return hit;
    CRect rc;
    GetClientRect(&rc);
    if (!rc.PtInRect(point)) return -1;
    if (pTI) {
        pTI->hwnd = m_hWnd;
        pTI->uId = kControlId;
        pTI->rect = rc;
        // uId holds an id here and not a window handle, so the flag that says otherwise is
        // cleared. The callback text makes the tip ask for its words when it is about to appear.
        pTI->uFlags &= ~static_cast<UINT>(TTF_IDISHWND);
        pTI->lpszText = LPSTR_TEXTCALLBACK;
    }
    return static_cast<INT_PTR>(kControlId);
}
