// The floating basket dialog and the two tab dialogs of the basket window.
#include "trade/quick/buckethostdlg.h"
#include "trade/quick/datbucketwnd.h"

#include "common/base/appwnd.h"
#include "dizi/qvtooltip.h"
#include "qvtrade/dealmgr.h"
#include "qvtrade/tradebar.h"
#include "win32/encoding.h"
#include "zirevu/textutil.h"

#include <algorithm>

namespace {

enum : UINT {
    IDS_BASKET_TITLE = 64905,
    IDS_MENU_PIN = 63515,
    IDS_TIP_PIN_OFF = 62721,
    IDS_TIP_PIN_ON = 62722,
    IDS_NAME_EMPTY = 38871,
    IDS_NAME_TOO_LONG = 38872,
    IDB_PIN = 25147,
    IDB_ARROWS = 55,
    IDC_NAME_EDIT = 1121,
    IDC_NAME_PROMPT = 1151,
    IDC_ORDER_LIST = 1225,
    IDC_ORDER_UP = 1101,
    IDC_ORDER_DOWN = 1102,
    IDC_ORDER_RENAME = 1103,
};

// Id of the pin's tool in the caption tooltip, handed to AddRectTool with the pin's rectangle.
constexpr UINT_PTR kTipPin = 0xE201;
// Pixels left free between the pin and the right end of the caption.
constexpr int kPinRightGap = 3;

CString Text(UINT id) {
    CString s;
    s.LoadString(id);
    return s;
}

} // namespace

// ---- the host dialog ----------------------------------------------------------------

IMPLEMENT_DYNAMIC(CBucketHostDlg, COwnerDrawCaptionDlg)

CBucketHostDlg::CBucketHostDlg(HICON icon, CWnd* pParent) : COwnerDrawCaptionDlg(icon, kTemplateId, pParent) {}

// The window has to go while this object is still whole: DestroyWindow runs WM_DESTROY through
// this class's WindowProc, which releases the basket. Once the base destructor has begun, that
// override is no longer reached.
CBucketHostDlg::~CBucketHostDlg() {
    if (GetSafeHwnd())
        DestroyWindow();
}

// Create runs OnInitDialog before it returns, so on TRUE the basket has already been set up, or
// has been given up. A store of the caller's own must be in m_pStore before this call, since
// OnInitDialog hands it on.
BOOL CBucketHostDlg::CreateHost(CWnd* pParent) {
    if (!Create(kTemplateId, pParent))
        return FALSE;
    ShowWindow(SW_HIDE);
    return TRUE;
}

// The steps build on each other: the basket gets its store, then its window, then its registration
// and size, and its first tabs last.
BOOL CBucketHostDlg::OnInitDialog() {
    COwnerDrawCaptionDlg::OnInitDialog();
    SetWindowText(Text(IDS_BASKET_TITLE));
    auto* basket = new CDatBucketWnd;
    basket->SetStore(m_pStore);
    // Without a basket window the dialog still opens. m_pBasket is assigned after this test, which
    // is why the other handlers check it before use.
    if (!basket->Create(this, kBasketId)) {
        delete basket;
        return TRUE;
    }
    m_pBasket = basket;
    if (m_hIcon) {
        SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hIcon));
        SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_hIcon));
    }
    // WM_DESTROY takes this registration back with the same handle, so the two have to stay
    // paired.
    if (CBucketOrderMgr* store = m_pBasket->GetBucketOrderMgr())
        store->RegisterWnd(m_pBasket->GetSafeHwnd());
    PlaceBasket();
    // The store's tabs are looked up by instance and kind, so the instance has to be set before
    // SwitchKind reads them.
    m_pBasket->SetInst("X");
    m_pBasket->SwitchKind(BUCKET_SET_STOCK);
    // GetSystemMenu(FALSE) gives this window's own copy of the menu, so the added entry shows in
    // no other window. It must exist before ApplyPinned, which sets its check mark.
    if (CMenu* menu = GetSystemMenu(FALSE)) {
        menu->AppendMenu(MF_SEPARATOR);
        menu->AppendMenu(MF_STRING, kCmdPin, Text(IDS_MENU_PIN));
    }
    ApplyPinned();
    return TRUE;
}

// The basket fills the whole client area. WM_SIZE can arrive while the dialog is being created,
// before there is a basket, so the call has to do nothing then.
void CBucketHostDlg::PlaceBasket() {
    if (!m_pBasket || !m_pBasket->GetSafeHwnd())
        return;
    CRect rc;
    GetClientRect(&rc);
    m_pBasket->MoveWindow(rc);
}

// Can be called before the window exists: the flag is kept and OnInitDialog applies it through
// ApplyPinned. The tooltip and caption are refreshed because both show the pin's state.
void CBucketHostDlg::SetPinned(BOOL bPinned) {
    m_bPinned = bPinned ? TRUE : FALSE;
    ApplyPinned();
    if (GetSafeHwnd()) {
        SetToolTips();
        RedrawCaption();
    }
}

// Brings the window's z-order and the menu's check mark into line with m_bPinned. Neither branch
// moves, resizes or activates the window, so pinning does not take the focus from where the user
// is working.
void CBucketHostDlg::ApplyPinned() {
    if (!GetSafeHwnd())
        return;
    if (m_bPinned)
        SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    else if (GetExStyle() & WS_EX_TOPMOST)
        SetWindowPos(&CWnd::wndNoTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
    if (CMenu* menu = GetSystemMenu(FALSE))
        menu->CheckMenuItem(kCmdPin, MF_BYCOMMAND | (m_bPinned ? MF_CHECKED : MF_UNCHECKED));
}

// Gives the pin's place in window coordinates, the same that the mouse handlers compute, or an
// empty rectangle when there is no window, no caption or too little width. The pin is centred in
// height: a caption 6 pixels higher than kPinSize puts it 3 below the caption's top. A lower
// caption gives offset 0 instead of a negative one.
CRect CBucketHostDlg::GetPinRect() const {
    if (!GetSafeHwnd())
        return CRect(0, 0, 0, 0);
    CCaptionRect caption(*this);
    if (caption.IsRectEmpty())
        return CRect(0, 0, 0, 0);
    const int top = caption.top + std::max(0, (caption.Height() - kPinSize) / 2);
    const int right = caption.right - kPinRightGap;
    if (right - kPinSize < caption.left)
        return CRect(0, 0, 0, 0);
    return CRect(right - kPinSize, top, right, top + kPinSize);
}

// The base class draws first so that the pin lies on top. If the bitmap or the memory context
// can't be had, the caption just stays without a pin.
void CBucketHostDlg::DrawTitleBarDetail(CDC* pDC) {
    COwnerDrawCaptionDlg::DrawTitleBarDetail(pDC);
    const CRect rc = GetPinRect();
    if (!pDC || rc.IsRectEmpty())
        return;
    CBitmap bitmap;
    if (!bitmap.LoadBitmap(IDB_PIN))
        return;
    CDC mem;
    if (!mem.CreateCompatibleDC(pDC))
        return;
    CBitmap* old = mem.SelectObject(&bitmap);
    // The bitmap holds its pictures side by side, 16 pixels apart: at rest from 0, under the mouse
    // from 16, pinned from 32. Pinned wins over hot.
    const int cell = m_bPinned ? 32 : m_bPinHot ? 16 : 0;
    pDC->BitBlt(rc.left, rc.top, rc.Width(), rc.Height(), &mem, cell, 0, SRCCOPY);
    // The old bitmap goes back in before mem and bitmap are destroyed at the end of the scope; GDI
    // does not delete a bitmap that is still selected.
    mem.SelectObject(old);
}

// Ends the title 4 pixels before the pin so that a long title doesn't run under it. With no pin
// the base class decides.
int CBucketHostDlg::GetTitleRight(const CRect& caption) const {
    const CRect pin = GetPinRect();
    if (!pin.IsRectEmpty())
        return pin.left - 4;
    return COwnerDrawCaptionDlg::GetTitleRight(caption);
}

// The tip's text is picked when the tool is added, so each change of m_bPinned has to be followed
// by another call.
void CBucketHostDlg::SetToolTips() {
    COwnerDrawCaptionDlg::SetToolTips();
    CQVToolTip* tip = GetCaptionToolTip();
    if (!tip || !GetSafeHwnd())
        return;
    CRect rc = GetPinRect();
    if (rc.IsRectEmpty())
        return;
    CRect wr, cr;
    GetWindowRect(&wr);
    GetClientRect(&cr);
    ClientToScreen(&cr);
    // The pin's rectangle is relative to the window, the tool's to the client area. With the
    // window at (100, 100) and the client area at (104, 130) it moves by (-4, -30), which puts it
    // above the client area, where the caption is.
    rc.OffsetRect(wr.left - cr.left, wr.top - cr.top);
    tip->AddRectTool(this, Text(m_bPinned ? IDS_TIP_PIN_ON : IDS_TIP_PIN_OFF), &rc, kTipPin);
}

// The host is hidden on login and logout alike. On login the current kind is built anew, or the
// stock kind when none was chosen yet, and EnableDeal comes last so that it reaches the views just
// created.
void CBucketHostDlg::ApplyLoginState(LPCTSTR lpszTSID, BOOL bLoggedIn) {
    if (GetSafeHwnd())
        ShowWindow(SW_HIDE);
    if (!m_pBasket || !m_pBasket->GetSafeHwnd())
        return;
    if (bLoggedIn)
        m_pBasket->SwitchKind(m_pBasket->GetCurrentKind() < 0 ? BUCKET_SET_STOCK : m_pBasket->GetCurrentKind());
    m_pBasket->EnableDeal(lpszTSID, bLoggedIn);
}

LRESULT CBucketHostDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SYSCOMMAND: {
        // Windows uses the low four bits of a system command itself, so they are masked off before
        // the test for SC_MINIMIZE. Minimizing hides the window instead of leaving an icon.
        const UINT command = static_cast<UINT>(wParam & 0xFFF0);
        if (command == SC_MINIMIZE) {
            ShowWindow(SW_HIDE);
            return 0;
        }
        if (static_cast<UINT>(wParam) == kCmdPin) {
            m_bPinned = !m_bPinned;
            ApplyPinned();
            SetToolTips();
            // With 1 as wParam the whole frame is repainted, and the pin with it.
            SendMessage(WM_NCPAINT, 1, 0);
        }
        break;
    }
    // The mouse position comes in screen coordinates and is made relative to the window to match
    // GetPinRect. A pinned pin is not shown hot, and the caption is redrawn only when the state
    // changes, which keeps it from flickering as the mouse moves.
    case WM_NCMOUSEMOVE: {
        const LRESULT r = COwnerDrawCaptionDlg::WindowProc(message, wParam, lParam);
        CRect wr;
        GetWindowRect(&wr);
        const CPoint p(GET_X_LPARAM(lParam) - wr.left, GET_Y_LPARAM(lParam) - wr.top);
        const BOOL hot = !m_bPinned && GetPinRect().PtInRect(p);
        if (hot != m_bPinHot) {
            m_bPinHot = hot;
            RedrawCaption();
        }
        return r;
    }
    case WM_NCLBUTTONDOWN: {
        CRect wr;
        GetWindowRect(&wr);
        const CPoint p(GET_X_LPARAM(lParam) - wr.left, GET_Y_LPARAM(lParam) - wr.top);
        if (GetPinRect().PtInRect(p)) {
            m_bPinned = !m_bPinned;
            // The hot look is dropped on a click, so a pin just released is drawn at rest until
            // the mouse moves again.
            m_bPinHot = FALSE;
            ApplyPinned();
            SetToolTips();
            RedrawCaption();
        }
        break;
    }
    // The base class handles the new size before the basket is fitted to it. A minimized window
    // has no client area worth fitting to.
    case WM_SIZE: {
        const LRESULT r = COwnerDrawCaptionDlg::WindowProc(message, wParam, lParam);
        if (wParam != SIZE_MINIMIZED)
            PlaceBasket();
        return r;
    }
    case WM_PAINT:
        if (IsIconic()) {
            // The icon is centred by hand: in a client area 100 wide, a 32-pixel icon starts at
            // (100 - 32 + 1) / 2 = 34.
            CPaintDC dc(this);
            CRect rc;
            GetClientRect(&rc);
            if (m_hIcon)
                dc.DrawIcon((rc.Width() - ::GetSystemMetrics(SM_CXICON) + 1) / 2,
                            (rc.Height() - ::GetSystemMetrics(SM_CYICON) + 1) / 2, m_hIcon);
            return 0;
        }
        break;
    case WM_VT_TRADE_CONTEXT:
        return m_pBasket && m_pBasket->GetSafeHwnd() ? m_pBasket->SendMessage(message, wParam, lParam) : 1;
    // The basket is enabled when wParam is 1 and disabled for any other value.
    case 0x70A:
        if (m_pBasket && m_pBasket->GetSafeHwnd())
            m_pBasket->EnableWindow(wParam == 1);
        return 1;
    // The order matters. The basket leaves the store's list while its handle is still valid, then
    // its window goes, saving its state to the store on the way, and then the object. Clearing the
    // pointer keeps later messages from reaching it.
    case WM_DESTROY:
        if (m_pBasket) {
            if (CBucketOrderMgr* store = m_pBasket->GetBucketOrderMgr())
                store->UnregisterWnd(m_pBasket->GetSafeHwnd());
            if (m_pBasket->GetSafeHwnd())
                m_pBasket->DestroyWindow();
            delete m_pBasket;
            m_pBasket = nullptr;
        }
        break;
    default: break;
    }
    return COwnerDrawCaptionDlg::WindowProc(message, wParam, lParam);
}

// ---- the name dialog ------------------------------------------------------------------

CBucketNameDlg::CBucketNameDlg(CWnd* pOwner, const CString& title, const CString& prompt)
    : CDialog(kTemplateId, pOwner), m_strTitle(title), m_strPrompt(prompt) {}

// An empty title or prompt leaves the text of the dialog template in place.
BOOL CBucketNameDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    if (!m_strTitle.IsEmpty())
        SetWindowText(m_strTitle);
    if (CWnd* prompt = GetDlgItem(IDC_NAME_PROMPT); prompt && !m_strPrompt.IsEmpty())
        prompt->SetWindowText(m_strPrompt);
    if (CWnd* edit = GetDlgItem(IDC_NAME_EDIT)) {
        if (!m_strInitial.IsEmpty())
            edit->SetWindowText(m_strInitial);
        // The limit holds back typing only; an initial text that is longer stays, so AcceptName
        // checks the length again.
        edit->SendMessage(EM_LIMITTEXT, kMaxName, 0);
    }
    return TRUE;
}

// Runs the checks in turn and returns FALSE at the first that fails. The text is read as UTF-8,
// where a Chinese character takes three bytes, and is converted before counting: four such
// characters count 8, not 12. Without the edit control it returns TRUE and leaves m_strName alone.
BOOL CBucketNameDlg::AcceptName() {
    CWnd* edit = GetDlgItem(IDC_NAME_EDIT);
    if (!edit)
        return TRUE;
    CString text;
    edit->GetWindowText(text);
    text.Trim();
    if (text.IsEmpty()) {
        ShowMessageId(this, IDS_NAME_EMPTY, MB_OK | MB_ICONINFORMATION);
        return FALSE;
    }
    // The limit counts the bytes of the edition's code page, in which the
    // basket file holds the name (two for a Chinese character).
    if (win32::FromUtf8(std::string_view(text.GetString(), static_cast<size_t>(text.GetLength()))).size() >
        static_cast<size_t>(kMaxName)) {
        ShowMessageId(this, IDS_NAME_TOO_LONG, MB_OK | MB_ICONINFORMATION);
        return FALSE;
    }
    if (m_bCheckFileName && !CCheckFileName::IsValidName(this, text, 0))
        return FALSE;
    // Reached only when all checks have passed, so m_strName does not take a refused text.
    m_strName = text;
    return TRUE;
}

// A refused name leaves the dialog open for another try.
void CBucketNameDlg::OnOK() {
    if (AcceptName())
        EndDialog(IDOK);
}

// ---- the tab-order dialog ----------------------------------------------------------------

CBucketTabOrderDlg::CBucketTabOrderDlg(std::vector<CBucketTab*>& tabs, CWnd* pOwner)
    : CDialog(kTemplateId, pOwner), m_tabs(tabs) {}

BOOL CBucketTabOrderDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_list.SubclassDlgItem(IDC_ORDER_LIST, this);
    m_btnUp.SubclassDlgItem(IDC_ORDER_UP, this);
    m_btnDown.SubclassDlgItem(IDC_ORDER_DOWN, this);
    m_btnUp.SetBitmap(IDB_ARROWS, 16, 16, 3, RGB(192, 192, 192));
    m_btnDown.SetBitmap(IDB_ARROWS, 16, 16, 4, RGB(192, 192, 192));
    for (CBucketTab* tab : m_tabs) {
        if (!tab || tab->GetName().IsEmpty())
            return TRUE;
        const int index = m_list.AddString(tab->GetName());
        // The item carries its tab as data. OnOK builds the new order from this pointer, not from
        // the text, so equal names do no harm.
        m_list.SetItemDataPtr(index, tab);
    }
    if (CWnd* rename = GetDlgItem(IDC_ORDER_RENAME))
        rename->ShowWindow(SW_HIDE);
    SetButtonStates();
    return TRUE;
}

// With three tabs, the first can only go down and the last (index 2) only up. A single tab can do
// neither, since last is 0, and no selection (-1) turns both buttons off.
void CBucketTabOrderDlg::SetButtonStates() {
    const int sel = m_list.GetCurSel();
    const int last = m_list.GetCount() - 1;
    if (sel == 0) {
        m_btnUp.EnableWindow(FALSE);
        m_btnDown.EnableWindow(last > 0);
    } else if (sel > 0) {
        m_btnUp.EnableWindow(TRUE);
        m_btnDown.EnableWindow(sel != last);
    } else {
        m_btnUp.EnableWindow(FALSE);
        m_btnDown.EnableWindow(FALSE);
    }
}

// Takes both items out and puts them back exchanged, text and tab pointer together; a and b must
// differ. The higher one is deleted first so that the lower index still holds, and inserted last
// so that its index exists again. With A, B, C and Swap(1, 2) the list shrinks to A, then grows to
// A, C and A, C, B. The selection is lost, so the callers set it again.
void CBucketTabOrderDlg::Swap(int a, int b) {
    CString textA, textB;
    m_list.GetText(a, textA);
    m_list.GetText(b, textB);
    void* dataA = m_list.GetItemDataPtr(a);
    void* dataB = m_list.GetItemDataPtr(b);
    const int low = std::min(a, b);
    const int high = std::max(a, b);
    const CString lowText = low == a ? textB : textA;
    const CString highText = high == a ? textB : textA;
    void* lowData = low == a ? dataB : dataA;
    void* highData = high == a ? dataB : dataA;
    m_list.DeleteString(static_cast<UINT>(high));
    m_list.DeleteString(static_cast<UINT>(low));
    m_list.InsertString(low, lowText);
    m_list.SetItemDataPtr(low, lowData);
    m_list.InsertString(high, highText);
    m_list.SetItemDataPtr(high, highData);
}

// No selection (-1) and the first item both end here without a change. SetCurSel sends no
// LBN_SELCHANGE, so the buttons are updated by hand afterwards.
void CBucketTabOrderDlg::MoveUp() {
    const int sel = m_list.GetCurSel();
    if (sel <= 0 || sel >= m_list.GetCount())
        return;
    Swap(sel, sel - 1);
    m_list.SetFocus();
    m_list.SetCurSel(sel - 1);
    SetButtonStates();
}

// The mirror of MoveUp. In an empty list both the selection and the last index are -1, and nothing
// happens.
void CBucketTabOrderDlg::MoveDown() {
    const int sel = m_list.GetCurSel();
    if (sel < 0 || sel >= m_list.GetCount() - 1)
        return;
    Swap(sel, sel + 1);
    m_list.SetFocus();
    m_list.SetCurSel(sel + 1);
    SetButtonStates();
}

BOOL CBucketTabOrderDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
    case IDC_ORDER_UP: MoveUp(); return TRUE;
    case IDC_ORDER_DOWN: MoveDown(); return TRUE;
    case IDC_ORDER_LIST:
        if (HIWORD(wParam) == LBN_SELCHANGE)
            SetButtonStates();
        break;
    default: break;
    }
    return CDialog::OnCommand(wParam, lParam);
}

void CBucketTabOrderDlg::OnOK() {
    // The list offers the tabs up to the first one without a name; those
    // from there on keep their places after the listed ones, so the order
    // handed back still holds every tab of the kind.
    std::vector<CBucketTab*> order;
    // With tabs A, B, a nameless one and C, the list shows A and B. If the user swaps them, the
    // result is B, A, the nameless one, C.
    for (int i = 0; i < m_list.GetCount(); ++i)
        order.push_back(static_cast<CBucketTab*>(m_list.GetItemDataPtr(i)));
    for (CBucketTab* tab : m_tabs)
        if (std::find(order.begin(), order.end(), tab) == order.end())
            order.push_back(tab);
    // The tabs are written back here alone, so a cancelled dialog leaves their order as it was.
    m_tabs = order;
    EndDialog(IDOK);
}
