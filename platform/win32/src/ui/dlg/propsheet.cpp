// Property sheets and pages: a dialog with a tab control (or the wizard's
// buttons) that shows one page at a time; pages are child dialogs from their
// templates, told what happens by PSN_ notifications.
#include "win32/afxdlgs.h"
#include "win32/encoding.h"

#include <cstdio>

namespace {

// Chooses the language of the built-in texts: code page CP_GB2312 gets the simplified ones, any
// other the traditional ones.
bool Cn() { return win32::GetACP() == CP_GB2312; }

// These sizes are dialog units, not pixels. They go into templates or through MapDialogRect, so
// they scale with the dialog font.
constexpr int kMargin = 7;
constexpr int kButtonW = 50;
constexpr int kButtonH = 14;
constexpr int kTabExtraH = 20;  // room for the tabs above the page
constexpr int kTabExtraW = 8;

} // namespace

// ---------------------------------------------------------------------------
// CPropertyPage

IMPLEMENT_DYNAMIC(CPropertyPage, CDialog)

CPropertyPage::CPropertyPage() = default;
CPropertyPage::CPropertyPage(UINT nIDTemplate, UINT nIDCaption) { Construct(nIDTemplate, nIDCaption); }
CPropertyPage::CPropertyPage(LPCSTR lpszTemplateName, UINT nIDCaption) : CDialog(lpszTemplateName, nullptr) {
    m_nIDCaption = nIDCaption;
    if (nIDCaption) m_strCaption.LoadString(nIDCaption);
}

void CPropertyPage::Construct(UINT nIDTemplate, UINT nIDCaption) {
    m_nIDTemplate = nIDTemplate;
    m_nIDCaption = nIDCaption;
    // A caption id of 0 leaves m_strCaption empty, and the sheet then labels the tab with the
    // caption from the page's template.
    if (nIDCaption) m_strCaption.LoadString(nIDCaption);
}

BOOL CPropertyPage::LoadDialogTemplate(DlgTemplateEx& out) { return CDialog::LoadDialogTemplate(out); }

// The flag must be set before the message goes out, because the sheet's handler ignores the
// message's arguments and reads m_bChanged of its pages again. Before the sheet has a window only
// the flag is kept.
void CPropertyPage::SetModified(BOOL bChanged) {
    m_bChanged = bChanged;
    if (m_pSheet && m_pSheet->GetSafeHwnd())
        ::SendMessage(m_pSheet->GetSafeHwnd(), bChanged ? PSM_CHANGED : PSM_UNCHANGED, reinterpret_cast<WPARAM>(m_hWnd), 0);
}

// For a page that has made changes Cancel can no longer undo: Cancel is greyed and OK is
// relabelled as "close". A button the sheet does not have is skipped.
void CPropertyPage::CancelToClose() {
    if (!m_pSheet || !m_pSheet->GetSafeHwnd()) return;
    HWND sheet = m_pSheet->GetSafeHwnd();
    if (HWND c = ::GetDlgItem(sheet, IDCANCEL)) ::EnableWindow(c, FALSE);
    if (HWND ok = ::GetDlgItem(sheet, IDOK)) ::SetWindowText(ok, Cn() ? "关闭" : "關閉");
}

// Asks the other pages in sheet order and stops at the first nonzero answer, so later pages may
// not hear the query. Pages not yet shown have no window and are passed over.
LRESULT CPropertyPage::QuerySiblings(WPARAM wParam, LPARAM lParam) {
    if (!m_pSheet) return 0;
    for (int i = 0; i < m_pSheet->GetPageCount(); ++i) {
        CPropertyPage* p = m_pSheet->GetPage(i);
        if (p == this || !p->GetSafeHwnd()) continue;
        LRESULT r = ::SendMessage(p->GetSafeHwnd(), 0x0400 + 108 /*PSM_QUERYSIBLINGS*/, wParam, lParam);
        if (r) return r;
    }
    return 0;
}

// While m_bFirstSetActive is set, activation just clears it. Later activations copy the members to
// the controls again, so values changed while the page was hidden show up.
BOOL CPropertyPage::OnSetActive() {
    if (m_bFirstSetActive)
        m_bFirstSetActive = FALSE;
    else
        UpdateData(FALSE);
    return TRUE;
}
// Copies the controls into the members. Failed validation returns FALSE, which OnNotify turns into
// a veto that keeps the page in front.
BOOL CPropertyPage::OnKillActive() { return UpdateData(TRUE); }
// Runs for both OK and Apply. The sheet sends PSN_KILLACTIVE to the active page beforehand, so
// with the default OnKillActive the members already hold the user's input when OnOK is called.
BOOL CPropertyPage::OnApply() {
    OnOK();
    return TRUE;
}
void CPropertyPage::OnReset() { OnCancel(); }
// OnOK and OnCancel are empty on purpose of their role here: CDialog's versions end a dialog,
// whereas a page is a child window and closing is up to the sheet.
void CPropertyPage::OnOK() {}
void CPropertyPage::OnCancel() {}
BOOL CPropertyPage::OnQueryCancel() { return TRUE; }
// For OnWizardBack and OnWizardNext, 0 moves to the neighbouring page, -1 stays, and any other
// value is taken as the template id of the page to go to.
LRESULT CPropertyPage::OnWizardBack() { return 0; }
LRESULT CPropertyPage::OnWizardNext() { return 0; }
BOOL CPropertyPage::OnWizardFinish() { return TRUE; }

// Translates the virtual methods' answers into what the sheet tests for. The sense flips for
// PSN_KILLACTIVE, PSN_QUERYCANCEL and PSN_WIZFINISH: the methods return TRUE to agree, while a
// nonzero result tells the sheet to stop. A null header falls to the default case.
BOOL CPropertyPage::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    auto* hdr = reinterpret_cast<NMHDR*>(lParam);
    LRESULT r = 0;
    switch (hdr ? hdr->code : 0) {
    case PSN_SETACTIVE: r = OnSetActive() ? 0 : -1; break;
    case PSN_KILLACTIVE: r = OnKillActive() ? FALSE : TRUE; break;
    case PSN_APPLY: r = OnApply() ? PSNRET_NOERROR : PSNRET_INVALID_NOCHANGEPAGE; break;
    case PSN_RESET: OnReset(); break;
    case PSN_QUERYCANCEL: r = OnQueryCancel() ? FALSE : TRUE; break;
    case PSN_WIZBACK: r = OnWizardBack(); break;
    case PSN_WIZNEXT: r = OnWizardNext(); break;
    case PSN_WIZFINISH: r = OnWizardFinish() ? FALSE : TRUE; break;
    case PSN_HELP: break;
    default: return CDialog::OnNotify(wParam, lParam, pResult);
    }
    if (pResult) *pResult = r;
    return TRUE;
}

BOOL CPropertyPage::PreTranslateMessage(MSG* pMsg) { return CDialog::PreTranslateMessage(pMsg); }

// ---------------------------------------------------------------------------
// CPropertySheet

IMPLEMENT_DYNAMIC(CPropertySheet, CDialog)

BEGIN_MESSAGE_MAP(CPropertySheet, CDialog)
    ON_MESSAGE(PSM_CHANGED, OnPageChanged)
    ON_MESSAGE(PSM_UNCHANGED, OnPageUnchanged)
END_MESSAGE_MAP()

CPropertySheet::CPropertySheet() = default;
CPropertySheet::CPropertySheet(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage) {
    Construct(nIDCaption, pParentWnd, iSelectPage);
}
CPropertySheet::CPropertySheet(LPCSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage) {
    Construct(pszCaption, pParentWnd, iSelectPage);
}
CPropertySheet::~CPropertySheet() {
    // m_tab only borrows the handle of a control that belongs to the sheet's window, so it lets go
    // of the handle before its own destructor runs.
    if (m_tab.GetSafeHwnd()) m_tab.Detach();
}

void CPropertySheet::Construct(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage) {
    m_strCaption.LoadString(nIDCaption);
    m_pParentWnd = pParentWnd;
    // The start page is stored unchecked, as pages are added later; OnInitDialog limits it to the
    // last page.
    m_psh.nStartPage = iSelectPage;
}

void CPropertySheet::Construct(LPCSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage) {
    m_strCaption = pszCaption ? pszCaption : "";
    m_pParentWnd = pParentWnd;
    m_psh.nStartPage = iSelectPage;
}

// The sheet stores the bare pointer and does not delete the page, so the page must live as long as
// the sheet uses it. Before the window exists no tab is made here; OnInitDialog adds them.
void CPropertySheet::AddPage(CPropertyPage* pPage) {
    if (!pPage) return;
    pPage->m_pSheet = this;
    m_pages.push_back(pPage);
    if (m_hWnd) {
        DlgTemplateEx t;
        std::string caption = pPage->m_strCaption.GetString();
        if (caption.empty() && pPage->LoadDialogTemplate(t)) caption = t.caption;
        if (CTabCtrl* tab = GetTabControl()) tab->InsertItem(static_cast<int>(m_pages.size()) - 1, caption.c_str());
    }
}

void CPropertySheet::RemovePage(CPropertyPage* pPage) {
    int i = GetPageIndex(pPage);
    if (i >= 0) RemovePage(i);
}

void CPropertySheet::RemovePage(int nPage) {
    if (nPage < 0 || nPage >= GetPageCount()) return;
    CPropertyPage* p = m_pages[static_cast<size_t>(nPage)];
    if (m_hWnd && nPage == m_nActive) {
        int other = nPage + 1 < GetPageCount() ? nPage + 1 : nPage - 1;
        // The neighbour takes over while the page is still in the list, so the indexes and tabs
        // still agree. Passing false skips PSN_KILLACTIVE, so the page being removed cannot
        // refuse.
        if (other >= 0) ActivatePage(other, false);
    }
    if (p->GetSafeHwnd()) p->DestroyWindow();
    m_pages.erase(m_pages.begin() + nPage);
    if (m_nActive > nPage) --m_nActive;
    if (m_nActive == nPage) m_nActive = -1;
    if (CTabCtrl* tab = m_hWnd ? GetTabControl() : nullptr) tab->DeleteItem(nPage);
}

CPropertyPage* CPropertySheet::GetPage(int nPage) const {
    return (nPage >= 0 && nPage < GetPageCount()) ? m_pages[static_cast<size_t>(nPage)] : nullptr;
}

// Gives -1 for a page that is not in the sheet, which RemovePage ignores and SetActivePage answers
// with FALSE.
int CPropertySheet::GetPageIndex(CPropertyPage* pPage) const {
    for (size_t i = 0; i < m_pages.size(); ++i)
        if (m_pages[i] == pPage) return static_cast<int>(i);
    return -1;
}

// Until a page has been activated, the page due to open first is reported.
CPropertyPage* CPropertySheet::GetActivePage() const { return GetPage(m_nActive >= 0 ? m_nActive : static_cast<int>(m_psh.nStartPage)); }

BOOL CPropertySheet::SetActivePage(int nPage) {
    if (nPage < 0 || nPage >= GetPageCount()) return FALSE;
    // Without a window the index is just remembered for OnInitDialog. With one, the current page
    // is asked first, so the call can return FALSE on a veto.
    if (!m_hWnd) {
        m_psh.nStartPage = static_cast<UINT>(nPage);
        return TRUE;
    }
    return ActivatePage(nPage, true);
}

BOOL CPropertySheet::SetActivePage(CPropertyPage* pPage) { return SetActivePage(GetPageIndex(pPage)); }

void CPropertySheet::SetTitle(LPCSTR lpszText, UINT nStyle) {
    m_strCaption = lpszText ? lpszText : "";
    if (nStyle & PSH_PROPTITLE) m_strCaption = (Cn() ? CString(m_strCaption) + " 属性" : CString(m_strCaption) + " 內容");
    if (m_hWnd) SetWindowText(m_strCaption.GetString());
}

// The wrapper is attached on first use and moved when the sheet has a new window. A wizard's
// template has no tab control, so null comes back and callers must test for it.
CTabCtrl* CPropertySheet::GetTabControl() const {
    if (!m_hWnd) return nullptr;
    HWND h = ::GetDlgItem(m_hWnd, AFX_IDC_TAB_CONTROL);
    if (!h) return nullptr;
    if (m_tab.GetSafeHwnd() != h) {
        if (m_tab.GetSafeHwnd()) m_tab.Detach();
        // If another CTabCtrl object is already bound to this window, that one is returned, since
        // a handle has one permanent object.
        if (auto* other = dynamic_cast<CTabCtrl*>(CWnd::FromHandlePermanent(h))) return other;
        m_tab.Attach(h);
    }
    return &m_tab;
}

// Builds the sheet's template from its pages, taking the largest width and height among them.
// Pages of 200x100 and 180x120 need 200x120; with tabs the area becomes 208x140 and the sheet
// 222x175. One page without a template makes the whole sheet fail.
BOOL CPropertySheet::LoadDialogTemplate(DlgTemplateEx& out) {
    out = DlgTemplateEx{};
    int pw = 0, ph = 0;
    for (CPropertyPage* p : m_pages) {
        DlgTemplateEx t;
        if (!p->LoadDialogTemplate(t)) {
            std::fprintf(stderr, "property sheet: no template for page %u\n", p->m_nIDTemplate);
            return FALSE;
        }
        pw = std::max(pw, t.cx);
        ph = std::max(ph, t.cy);
        // The first page that names a font sets the sheet's font and point size; later ones are
        // ignored.
        if (out.font.empty()) {
            out.font = t.font;
            out.pointSize = t.pointSize;
        }
    }
    if (m_pages.empty()) {
        pw = 200;
        ph = 120;
    }
    out.caption = m_strCaption.GetString();
    out.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;
    bool wizard = IsWizard();
    int top = kMargin, areaW, areaH;
    if (wizard) {
        areaW = pw;
        areaH = ph;
    } else {
        areaW = pw + kTabExtraW;
        areaH = ph + kTabExtraH;
        DlgItemTemplateEx tab;
        tab.className = WC_TABCONTROL;
        tab.id = AFX_IDC_TAB_CONTROL;
        tab.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS;
        tab.x = kMargin;
        tab.y = top;
        tab.cx = areaW;
        tab.cy = areaH;
        out.items.push_back(tab);
    }
    int by = top + areaH + kMargin;
    out.cx = areaW + 2 * kMargin;
    out.cy = by + kButtonH + kMargin;
    struct B {
        int id;
        const char* tw;
        const char* cn;
        DWORD extra;
    };
    std::vector<B> buttons;
    if (wizard) {
        buttons = {{ID_WIZBACK, "< 上一步(&B)", "< 上一步(&B)", 0},
                   {ID_WIZNEXT, "下一步(&N) >", "下一步(&N) >", BS_DEFPUSHBUTTON},
                   {ID_WIZFINISH, "完成", "完成", 0},
                   {IDCANCEL, "取消", "取消", 0}};
    } else {
        buttons = {{IDOK, "確定", "确定", BS_DEFPUSHBUTTON}, {IDCANCEL, "取消", "取消", 0}};
        // Apply starts greyed, and UpdateButtons enables it once a page reports a change.
        if (!(m_psh.dwFlags & PSH_NOAPPLYNOW)) buttons.push_back({ID_APPLY_NOW, "套用(&A)", "应用(&A)", WS_DISABLED});
        if (m_psh.dwFlags & PSH_HASHELP) buttons.push_back({IDHELP, "說明", "帮助", 0});
    }
    // The row is right-aligned: each button takes 54 units including its gap, and the last gap is
    // given back. Three buttons in a sheet 222 wide start at 57, 111 and 165, and the last ends at
    // 215, one margin from the edge.
    int x = out.cx - kMargin - static_cast<int>(buttons.size()) * (kButtonW + 4) + 4;
    for (const B& b : buttons) {
        DlgItemTemplateEx it;
        it.className = WC_BUTTON;
        it.id = b.id;
        it.text = Cn() ? b.cn : b.tw;
        it.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | b.extra;
        if (b.id == ID_WIZFINISH) {
            // Finish shares Next's place; SetWizardButtons shows one of them.
            it.style &= ~static_cast<DWORD>(WS_VISIBLE);
            // x has already moved past Next, so one step back lands on it. Finish must therefore
            // come right after Next in the list; x stays put, so Cancel takes the following slot.
            it.x = x - (kButtonW + 4);
        } else {
            it.x = x;
            x += kButtonW + 4;
        }
        it.y = by;
        it.cx = kButtonW;
        it.cy = kButtonH;
        out.items.push_back(it);
    }
    return TRUE;
}

// Gives the page's place in client pixels. With tabs, TCM_ADJUSTRECT shrinks the control's
// rectangle to the area inside it; otherwise the largest page size, offset by the margin, is
// converted from dialog units.
RECT CPropertySheet::PageRect() {
    RECT r{};
    if (!IsWizard()) {
        HWND tab = ::GetDlgItem(m_hWnd, AFX_IDC_TAB_CONTROL);
        if (tab) {
            ::GetWindowRect(tab, &r);
            ScreenToClient(&r);
            ::SendMessage(tab, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&r));
            return r;
        }
    }
    r = RECT{kMargin, kMargin, 0, 0};
    int pw = 0, ph = 0;
    for (CPropertyPage* p : m_pages) {
        DlgTemplateEx t;
        if (p->LoadDialogTemplate(t)) {
            pw = std::max(pw, t.cx);
            ph = std::max(ph, t.cy);
        }
    }
    r.right = r.left + pw;
    r.bottom = r.top + ph;
    MapDialogRect(&r);
    return r;
}

// Delivers a notification and returns the page's answer. A page without a window gives 0, which
// callers read as consent. SendMessage returns only after the page has handled it, so the
// structure can live on the stack.
LRESULT CPropertySheet::SendPage(CPropertyPage* page, UINT code, LPARAM lParam) {
    if (!page || !page->GetSafeHwnd()) return 0;
    PSHNOTIFY nm{};
    nm.hdr.hwndFrom = m_hWnd;
    nm.hdr.idFrom = 0;
    nm.hdr.code = code;
    nm.lParam = lParam;
    return ::SendMessage(page->GetSafeHwnd(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&nm));
}

BOOL CPropertySheet::ActivatePage(int nPage, bool notifyOld) {
    if (nPage < 0 || nPage >= GetPageCount()) return FALSE;
    CPropertyPage* old = m_nActive >= 0 ? GetPage(m_nActive) : nullptr;
    // The outgoing page can veto the change by a nonzero answer. Callers pass false when it has
    // already been asked or must not be able to refuse.
    if (old && notifyOld && nPage != m_nActive && SendPage(old, PSN_KILLACTIVE)) return FALSE;
    CPropertyPage* page = m_pages[static_cast<size_t>(nPage)];
    // A page gets its window when it is first activated, so a page the user never visits is never
    // created and receives no PSN_APPLY or PSN_RESET.
    if (!page->GetSafeHwnd()) {
        DlgTemplateEx t;
        if (!page->LoadDialogTemplate(t)) return FALSE;
        // The page's template may describe a stand-alone dialog, so frame and popup styles are
        // removed and child styles added. WS_VISIBLE goes too, keeping a new page hidden until it
        // has handled PSN_SETACTIVE.
        t.style = (t.style & ~static_cast<DWORD>(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE | WS_THICKFRAME |
                                                  WS_BORDER | DS_CENTER)) |
                  WS_CHILD | DS_CONTROL;
        t.x = t.y = 0;
        page->m_pSheet = this;
        page->m_pParentWnd = this;
        if (!page->CreateFromTemplate(t, this, false)) return FALSE;
        RECT r = PageRect();
        ::SetWindowPos(page->GetSafeHwnd(), HWND_TOP, r.left, r.top, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    }
    // Sent before the old page is hidden and the new one shown, so OnSetActive can refill the
    // controls or set the wizard buttons out of sight.
    LRESULT r = SendPage(page, PSN_SETACTIVE);
    (void)r;
    if (old && old != page && old->GetSafeHwnd()) old->ShowWindow(SW_HIDE);
    ::SetWindowPos(page->GetSafeHwnd(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    m_nActive = nPage;
    if (CTabCtrl* tab = GetTabControl())
        if (tab->GetCurSel() != nPage) tab->SetCurSel(nPage);
    UpdateButtons();
    return TRUE;
}

BOOL CPropertySheet::OnInitDialog() {
    CDialog::OnInitDialog();
    if (CTabCtrl* tab = GetTabControl()) {
        for (size_t i = 0; i < m_pages.size(); ++i) {
            DlgTemplateEx t;
            std::string caption = m_pages[i]->m_strCaption.GetString();
            if (caption.empty() && m_pages[i]->LoadDialogTemplate(t)) caption = t.caption;
            tab->InsertItem(static_cast<int>(i), caption.c_str());
        }
    }
    // A start index past the end opens the last page: 5 in a sheet of three becomes 2. With no
    // pages it is -1 and nothing is activated.
    int start = std::min<int>(static_cast<int>(m_psh.nStartPage), GetPageCount() - 1);
    if (start >= 0) ActivatePage(start, false);
    if (CPropertyPage* p = GetActivePage())
        if (p->GetSafeHwnd()) {
            if (HWND f = ::GetNextDlgTabItem(m_hWnd, nullptr, FALSE)) ::SetFocus(f);
            // FALSE tells the dialog manager that the focus has been set here, so it does not move
            // it.
            return FALSE;
        }
    return TRUE;
}

void CPropertySheet::UpdateButtons() {
    if (!m_hWnd) return;
    if (IsWizard()) {
        HWND back = ::GetDlgItem(m_hWnd, ID_WIZBACK), next = ::GetDlgItem(m_hWnd, ID_WIZNEXT), fin = ::GetDlgItem(m_hWnd, ID_WIZFINISH);
        // Finish replaces Next for either flag; PSWIZB_DISABLEDFINISH alone shows it greyed,
        // because enabling tests PSWIZB_FINISH by itself.
        bool finish = (m_wizButtons & (PSWIZB_FINISH | PSWIZB_DISABLEDFINISH)) != 0;
        if (back) ::EnableWindow(back, (m_wizButtons & PSWIZB_BACK) != 0);
        if (next) {
            ::EnableWindow(next, (m_wizButtons & PSWIZB_NEXT) != 0);
            ::ShowWindow(next, finish ? SW_HIDE : SW_SHOWNA);
        }
        if (fin) {
            ::ShowWindow(fin, finish ? SW_SHOWNA : SW_HIDE);
            ::EnableWindow(fin, (m_wizButtons & PSWIZB_FINISH) != 0);
            if (!m_strFinish.IsEmpty()) ::SetWindowText(fin, m_strFinish.GetString());
        }
        // The default button follows the swap, so Enter does not go to the hidden one.
        SetDefID(finish ? ID_WIZFINISH : ID_WIZNEXT);
        return;
    }
    bool changed = false;
    // One changed page is enough to keep Apply enabled, so a page that takes back its own change
    // does not grey it for the others.
    for (CPropertyPage* p : m_pages) changed = changed || p->m_bChanged;
    if (HWND apply = ::GetDlgItem(m_hWnd, ID_APPLY_NOW)) ::EnableWindow(apply, changed);
}

// The flags replace the earlier set as a whole: passing PSWIZB_NEXT alone also disables Back.
void CPropertySheet::SetWizardButtons(DWORD dwFlags) {
    m_wizButtons = dwFlags;
    UpdateButtons();
}

void CPropertySheet::SetFinishText(LPCSTR lpszText) {
    m_strFinish = lpszText ? lpszText : "";
    // Finish takes over from Next, and Back stays enabled only if it was before.
    m_wizButtons = PSWIZB_FINISH | (m_wizButtons & PSWIZB_BACK);
    UpdateButtons();
}

LRESULT CPropertySheet::OnPageChanged(WPARAM, LPARAM) {
    UpdateButtons();
    return 0;
}

LRESULT CPropertySheet::OnPageUnchanged(WPARAM, LPARAM) {
    UpdateButtons();
    return 0;
}

// Asks the created pages in order and stops at the first refusal; pages before it have already
// applied by then. PSNRET_INVALID also brings the refusing page to the front, while
// PSNRET_INVALID_NOCHANGEPAGE leaves the current one.
bool CPropertySheet::ApplyAll() {
    for (size_t i = 0; i < m_pages.size(); ++i) {
        CPropertyPage* p = m_pages[i];
        if (!p->GetSafeHwnd()) continue;
        LRESULT r = SendPage(p, PSN_APPLY, TRUE);
        if (r == PSNRET_INVALID) {
            ActivatePage(static_cast<int>(i), false);
            return false;
        }
        if (r == PSNRET_INVALID_NOCHANGEPAGE) return false;
    }
    // The flags are cleared only after every page asked has accepted, so a refusal leaves Apply
    // enabled for another try.
    for (CPropertyPage* p : m_pages) p->m_bChanged = FALSE;
    UpdateButtons();
    return true;
}

BOOL CPropertySheet::PressButton(int nButton) {
    int id;
    switch (nButton) {
    case PSBTN_BACK: id = ID_WIZBACK; break;
    case PSBTN_NEXT: id = ID_WIZNEXT; break;
    case PSBTN_FINISH: id = ID_WIZFINISH; break;
    case PSBTN_OK: id = IDOK; break;
    case PSBTN_APPLYNOW: id = ID_APPLY_NOW; break;
    case PSBTN_CANCEL: id = IDCANCEL; break;
    case PSBTN_HELP: id = IDHELP; break;
    default: return FALSE;
    }
    // The click is posted, not sent, so a page can call this from inside a notification: OnCommand
    // runs only after that handler has returned.
    PostMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(m_hWnd, id)));
    return TRUE;
}

void CPropertySheet::EndDialog(int nEndID) {
    // A modeless sheet has no modal loop to leave, so the window is destroyed directly. The result
    // is stored first, and no member is used after DestroyWindow.
    if (m_bModeless) {
        m_nModalResult = nEndID;
        m_bEnded = TRUE;
        DestroyWindow();
        return;
    }
    CDialog::EndDialog(nEndID);
}

BOOL CPropertySheet::OnCommand(WPARAM wParam, LPARAM lParam) {
    UINT id = LOWORD(wParam);
    if (HIWORD(wParam) != BN_CLICKED) return CDialog::OnCommand(wParam, lParam);
    CPropertyPage* active = m_nActive >= 0 ? GetPage(m_nActive) : nullptr;
    switch (id) {
    case IDOK:
        // PSN_KILLACTIVE comes before PSN_APPLY so that the active page's input is validated and
        // in its members when it applies. A veto from either step keeps the sheet open.
        if (active && SendPage(active, PSN_KILLACTIVE)) return TRUE;
        if (!ApplyAll()) return TRUE;
        EndDialog(IDOK);
        return TRUE;
    case ID_APPLY_NOW:
        if (active && SendPage(active, PSN_KILLACTIVE)) return TRUE;
        ApplyAll();
        return TRUE;
    case IDCANCEL:
        // Just the active page can stop the cancel, but each page with a window is then told to
        // reset.
        if (active && SendPage(active, PSN_QUERYCANCEL)) return TRUE;
        for (CPropertyPage* p : m_pages)
            if (p->GetSafeHwnd()) SendPage(p, PSN_RESET);
        EndDialog(IDCANCEL);
        return TRUE;
    case ID_WIZNEXT:
    case ID_WIZBACK: {
        if (!active) return TRUE;
        LRESULT r = SendPage(active, id == ID_WIZNEXT ? PSN_WIZNEXT : PSN_WIZBACK);
        if (r == -1) return TRUE;
        int target = m_nActive + (id == ID_WIZNEXT ? 1 : -1);
        // A nonzero answer is looked up as a template id. On page 1, an answer of 0 to Next leads
        // to page 2, and the id of page 3 skips page 2. An id that no page has leaves the
        // neighbour as the target.
        if (r != 0)
            for (int i = 0; i < GetPageCount(); ++i)
                if (m_pages[static_cast<size_t>(i)]->m_nIDTemplate == static_cast<UINT>(r)) target = i;
        // Next on the last page and Back on the first do nothing. Passing true sends
        // PSN_KILLACTIVE as well, so validation can still hold the page after it agreed to move.
        if (target >= 0 && target < GetPageCount()) ActivatePage(target, true);
        return TRUE;
    }
    case ID_WIZFINISH:
        // Only PSN_WIZFINISH is sent here, with no PSN_KILLACTIVE, so a last page that needs its
        // controls read does so in OnWizardFinish. The result is ID_WIZFINISH, not IDOK.
        if (active && SendPage(active, PSN_WIZFINISH)) return TRUE;
        EndDialog(ID_WIZFINISH);
        return TRUE;
    case IDHELP:
        if (active) SendPage(active, PSN_HELP);
        return TRUE;
    default: return CDialog::OnCommand(wParam, lParam);
    }
}

BOOL CPropertySheet::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    auto* hdr = reinterpret_cast<NMHDR*>(lParam);
    if (hdr && hdr->idFrom == AFX_IDC_TAB_CONTROL) {
        if (hdr->code == TCN_SELCHANGING) {
            CPropertyPage* active = m_nActive >= 0 ? GetPage(m_nActive) : nullptr;
            // The tab control asks before it switches, and TRUE as the result keeps the old tab
            // selected.
            LRESULT veto = active ? SendPage(active, PSN_KILLACTIVE) : 0;
            if (pResult) *pResult = veto ? TRUE : FALSE;
            return TRUE;
        }
        if (hdr->code == TCN_SELCHANGE) {
            // The selection has already moved and the old page agreed during TCN_SELCHANGING, so
            // false avoids asking it a second time.
            if (CTabCtrl* tab = GetTabControl()) ActivatePage(tab->GetCurSel(), false);
            if (pResult) *pResult = 0;
            return TRUE;
        }
    }
    return CDialog::OnNotify(wParam, lParam, pResult);
}

INT_PTR CPropertySheet::DoModal() {
    m_bModeless = FALSE;
    // An index from an earlier run would make ActivatePage treat that page as the outgoing one, so
    // each run starts with none active.
    m_nActive = -1;
    return CDialog::DoModal();
}

BOOL CPropertySheet::Create(CWnd* pParentWnd, DWORD dwStyle, DWORD dwExStyle) {
    m_bModeless = TRUE;
    m_nActive = -1;
    if (pParentWnd) m_pParentWnd = pParentWnd;
    DlgTemplateEx t;
    if (!LoadDialogTemplate(t)) return FALSE;
    // A style of -1 keeps the one built by LoadDialogTemplate; any other value replaces it
    // completely. WS_VISIBLE is added either way, while the extended style is merged.
    if (dwStyle != static_cast<DWORD>(-1)) t.style = dwStyle;
    t.style |= WS_VISIBLE;
    t.exStyle |= dwExStyle;
    return CreateFromTemplate(t, m_pParentWnd, false);
}

int qvDoModal(CDialog* pDlg, int, int, int) { return pDlg ? static_cast<int>(pDlg->DoModal()) : -1; }
