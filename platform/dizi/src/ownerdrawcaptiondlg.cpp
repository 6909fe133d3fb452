// The dialog with its own caption: non-client layout, painting, hit tests,
// caption buttons, system menu and the caption's tool tips.
#include "dizi/ownerdrawcaptiondlg.h"

#include "dizi/qvtooltip.h"
#include "dizi/variantbutton.h"
#include "edition.h"

#include <algorithm>

namespace {

// Gives a top-level dialog a caption and frame drawn in its own non-client area.
// LoadDialogTemplate decides this before the window exists and sets m_bOwnCaption, which the later
// handlers test so that other dialogs keep the default behaviour. GetFrameWidth and GetCaptionBand
// fix the geometry in window coordinates, and painting, hit testing and tool tips take their
// places from them. The hot and pressed button codes, set by the mouse handlers, decide how the
// buttons are painted; a click ends as a WM_SYSCOMMAND message to the dialog itself.
constexpr COLORREF kActiveCaption = RGB(0, 84, 153);
constexpr COLORREF kInactiveCaption = RGB(160, 174, 190);
constexpr COLORREF kCaptionText = RGB(255, 255, 255);

bool HasSizingFrame(const CWnd& wnd) { return (wnd.GetStyle() & WS_THICKFRAME) != 0; }

}  // namespace

// The part of the caption band left for icon and title: the right end moves in to the leftmost
// button that exists. It stays empty for a window of another class or one without a handle, and
// its right edge is held at or beyond its left.
CCaptionRect::CCaptionRect(const CWnd& wnd) : CRect(0, 0, 0, 0) {
    const auto* dlg = dynamic_cast<const COwnerDrawCaptionDlg*>(&wnd);
    if (!dlg || !::IsWindow(wnd.GetSafeHwnd())) return;
    CRect band = dlg->GetCaptionBand();
    int right = band.right;
    for (UINT hit : {HTCLOSE, HTMAXBUTTON, HTMINBUTTON}) {
        CRect b = dlg->GetButtonRect(hit);
        if (!b.IsRectEmpty()) right = std::min(right, static_cast<int>(b.left));
    }
    SetRect(band.left, band.top, std::max(static_cast<int>(band.left), right), band.bottom);
}

IMPLEMENT_DYNAMIC(COwnerDrawCaptionDlg, CXTResizeDialog)

BEGIN_MESSAGE_MAP(COwnerDrawCaptionDlg, CXTResizeDialog)
    ON_WM_CREATE()
    ON_WM_NCCALCSIZE()
    ON_WM_NCPAINT()
    ON_WM_NCHITTEST()
    ON_WM_NCMOUSEMOVE()
    ON_WM_NCLBUTTONDOWN()
    ON_WM_NCLBUTTONUP()
    ON_WM_ACTIVATE()
    ON_WM_SIZE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

COwnerDrawCaptionDlg::COwnerDrawCaptionDlg(HICON icon, UINT nIDTemplate, CWnd* pParentWnd)
    : CXTResizeDialog(nIDTemplate, pParentWnd), m_hIcon(icon) {}

COwnerDrawCaptionDlg::COwnerDrawCaptionDlg(UINT nIDTemplate, CWnd* pParentWnd)
    : CXTResizeDialog(nIDTemplate, pParentWnd) {}

COwnerDrawCaptionDlg::~COwnerDrawCaptionDlg() {
    delete m_pCaptionTip;
    m_pCaptionTip = nullptr;
}

BOOL COwnerDrawCaptionDlg::LoadDialogTemplate(DlgTemplateEx& out) {
    if (!CXTResizeDialog::LoadDialogTemplate(out)) return FALSE;
    // A top-level dialog with a caption gets ours instead of the window
    // system's: the window is made without WS_CAPTION, so it is frameless.
    if (!(out.style & WS_CHILD) && (out.style & WS_CAPTION) == WS_CAPTION) {
        out.style &= ~static_cast<DWORD>(WS_CAPTION);
        out.style |= WS_POPUP;
        // Has to be set this early: WM_NCCALCSIZE and WM_CREATE arrive while the window is being
        // created and already depend on it.
        m_bOwnCaption = TRUE;
    }
    return TRUE;
}

int COwnerDrawCaptionDlg::GetFrameWidth() const {
    if (!m_bOwnCaption) return 0;
    return HasSizingFrame(*this) ? 4 : 2;
}

int COwnerDrawCaptionDlg::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
    if (m_bOwnCaption) {
        // The template gives the client size: the frame and caption come on
        // top, around the same centre.
        const int f = GetFrameWidth();
        // A sizing frame gives f = 4, so the window grows by 8 in width and by 8 + kCaptionHeight
        // in height. OnNcCalcSize takes the same amounts off again, which leaves the template's
        // client size; the two have to agree.
        const int dx = 2 * f, dy = 2 * f + kCaptionHeight;
        CRect wr;
        GetWindowRect(&wr);
        SetWindowPos(nullptr, std::max(0, static_cast<int>(wr.left) - dx / 2), std::max(0, static_cast<int>(wr.top) - dy / 2),
                     wr.Width() + dx, wr.Height() + dy, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return 0;
}

BOOL COwnerDrawCaptionDlg::OnInitDialog() {
    const BOOL result = CXTResizeDialog::OnInitDialog();
    if (m_hIcon) {
        SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hIcon));
        SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_hIcon));
    }
    LocaliseSystemMenu();
    if (m_bOwnCaption && !m_pCaptionTip) {
        m_pCaptionTip = new CQVToolTip;
        if (!m_pCaptionTip->Create(this)) {
            // If the tip window cannot be made, the pointer goes back to null, which the other
            // methods take as having no tips.
            delete m_pCaptionTip;
            m_pCaptionTip = nullptr;
        }
    }
    SetToolTips();
    return result;
}

// Rewords the standard commands and deletes those the window's style does not support.
// GetSystemMenu(FALSE) returns this window's own copy of the menu, so the changes do not reach
// other windows.
void COwnerDrawCaptionDlg::LocaliseSystemMenu() {
    CMenu* menu = GetSystemMenu(FALSE);
    if (!menu) return;
    struct Item {
        UINT id;
        const char* traditional;
        const char* simplified;
    };
    static const Item kItems[] = {{SC_RESTORE, "還原(&R)", "还原(&R)"},      {SC_MOVE, "移動(&M)", "移动(&M)"},
                                  {SC_SIZE, "大小(&S)", "大小(&S)"},         {SC_MINIMIZE, "最小化(&N)", "最小化(&N)"},
                                  {SC_MAXIMIZE, "最大化(&X)", "最大化(&X)"}, {SC_CLOSE, "關閉(&C)\tAlt+F4", "关闭(&C)\tAlt+F4"}};
    const DWORD style = GetStyle();
    for (const Item& item : kItems) {
        const bool keep = (item.id != SC_MINIMIZE || (style & WS_MINIMIZEBOX)) &&
                          (item.id != SC_MAXIMIZE || (style & WS_MAXIMIZEBOX)) &&
                          (item.id != SC_RESTORE || (style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX))) &&
                          (item.id != SC_SIZE || (style & WS_THICKFRAME));
        if (keep)
            menu->ModifyMenu(item.id, MF_BYCOMMAND | MF_STRING, item.id, dizi::EditionText(item.traditional, item.simplified));
        else
            menu->DeleteMenu(item.id, MF_BYCOMMAND);
    }
}

void COwnerDrawCaptionDlg::OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp) {
    if (!m_bOwnCaption || !lpncsp) {
        Default();
        return;
    }
    // With bCalcValidRects the first rectangle of the structure is the proposed window; otherwise
    // lParam points to a bare RECT, in spite of the parameter's type. Either way it goes in as the
    // window and comes out as the client area.
    RECT* rc = bCalcValidRects ? &lpncsp->rgrc[0] : reinterpret_cast<RECT*>(lpncsp);
    const int f = GetFrameWidth();
    rc->left += f;
    rc->right = std::max(rc->left, rc->right - f);
    rc->top += f + kCaptionHeight;
    rc->bottom = std::max(rc->top, rc->bottom - f);
}

// The caption strip inside the frame, counted from the window's top-left corner and not the
// client's. It is empty without an own caption or a window, and GetButtonRect then returns empty
// rectangles too.
CRect COwnerDrawCaptionDlg::GetCaptionBand() const {
    if (!m_bOwnCaption || !m_hWnd) return CRect(0, 0, 0, 0);
    CRect wr;
    GetWindowRect(&wr);
    const int f = GetFrameWidth();
    return CRect(f, f, std::max(f, static_cast<int>(wr.Width()) - f), f + kCaptionHeight);
}

CRect COwnerDrawCaptionDlg::GetButtonRect(UINT hit) const {
    CRect band = GetCaptionBand();
    if (band.IsRectEmpty()) return CRect(0, 0, 0, 0);
    const DWORD style = GetStyle();
    // From the right: close, maximise, minimise.
    int slot = -1;
    if (hit == HTCLOSE) slot = (style & WS_SYSMENU) ? 0 : -1;
    if (hit == HTMAXBUTTON) slot = (style & WS_MAXIMIZEBOX) ? 1 : -1;
    // Slots count from the right edge. Minimise takes slot 2 beside a maximise box and moves up to
    // slot 1 without one. A slot of -1 ends in an empty rectangle, which callers read as "no such
    // button".
    if (hit == HTMINBUTTON) slot = (style & WS_MINIMIZEBOX) ? ((style & WS_MAXIMIZEBOX) ? 2 : 1) : -1;
    if (slot < 0) return CRect(0, 0, 0, 0);
    const int right = band.right - slot * kButtonWidth;
    return CRect(std::max(static_cast<int>(band.left), right - kButtonWidth), band.top, right, band.bottom);
}

void COwnerDrawCaptionDlg::OnNcPaint() {
    if (!m_bOwnCaption) {
        Default();
        return;
    }
    // A window DC has its origin at the window's corner, as do the rectangles from GetCaptionBand
    // and GetButtonRect, so they are used unshifted.
    CWindowDC dc(this);
    CRect wr;
    GetWindowRect(&wr);
    CRect all(0, 0, wr.Width(), wr.Height());
    const COLORREF back = m_bActive ? kActiveCaption : kInactiveCaption;
    // The frame in the caption's colour, a dark line outside.
    const int f = GetFrameWidth();
    dc.FillSolidRect(0, 0, all.right, f, back);
    dc.FillSolidRect(0, all.bottom - f, all.right, f, back);
    dc.FillSolidRect(0, 0, f, all.bottom, back);
    dc.FillSolidRect(all.right - f, 0, f, all.bottom, back);
    dc.Draw3dRect(&all, RGB(60, 60, 60), RGB(60, 60, 60));
    CRect band = GetCaptionBand();
    dc.FillSolidRect(&band, back);
    for (UINT hit : {HTMINBUTTON, HTMAXBUTTON, HTCLOSE}) {
        CRect b = GetButtonRect(hit);
        if (b.IsRectEmpty()) continue;
        const auto variant = hit == HTCLOSE      ? CVariantButton::Close
                             : hit == HTMINBUTTON ? CVariantButton::Minimize
                             : IsZoomed()         ? CVariantButton::Restore
                                                  : CVariantButton::Maximize;
        // Pressed needs both codes: a held button whose hot mark is gone is drawn as normal, in
        // keeping with OnNcLButtonUp, which ignores a release elsewhere.
        const auto state = m_nPressedButton == hit && m_nHotButton == hit ? CVariantButton::Pressed
                           : m_nHotButton == hit                          ? CVariantButton::Hot
                                                                          : CVariantButton::Normal;
        const COLORREF hot = hit == HTCLOSE ? RGB(232, 17, 35) : RGB(40, 120, 190);
        CVariantButton::DrawVariantGlyph(&dc, b, variant, state, back, kCaptionText, hot);
    }
    DrawTitleBarDetail(&dc);
}

void COwnerDrawCaptionDlg::DrawTitleBarDetail(CDC* pDC) {
    if (!pDC || !m_bOwnCaption) return;
    CCaptionRect caption(*this);
    // Layout from the left: 6 pixels, the 16-pixel icon, 6 pixels, then the title, which starts at
    // 28 with an icon and at 6 without. OnNcHitTest repeats the 6 and the 16 for its system menu
    // area.
    int x = caption.left + 6;
    HICON icon = m_hIcon ? m_hIcon : reinterpret_cast<HICON>(SendMessage(WM_GETICON, ICON_SMALL, 0));
    if (icon) {
        ::DrawIconEx(pDC->GetSafeHdc(), x, caption.top + (caption.Height() - 16) / 2, icon, 16, 16, 0, nullptr, DI_NORMAL);
        x += 16 + 6;
    }
    CString title;
    GetWindowText(title);
    CFont font;
    LOGFONT lf{};
    ::GetObject(::GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
    lf.lfWeight = FW_BOLD;
    font.CreateFontIndirect(&lf);
    CFont* old = pDC->SelectObject(&font);
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(kCaptionText);
    CRect text(x, caption.top, std::max(x, GetTitleRight(caption)), caption.bottom);
    pDC->DrawText(title.GetString(), title.GetLength(), &text, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_END_ELLIPSIS | DT_NOPREFIX);
    // The local font has to leave the DC before it is destroyed at the end of the function.
    pDC->SelectObject(old);
}

int COwnerDrawCaptionDlg::GetTitleRight(const CRect& caption) const { return caption.right - 4; }

void COwnerDrawCaptionDlg::SetToolTips() {
    if (!m_pCaptionTip) return;
    // This runs again whenever the size changes, so the old tools go first; otherwise they would
    // pile up under the same ids.
    m_pCaptionTip->ClearAllToolTip(this);
    CRect wr, cr;
    GetWindowRect(&wr);
    GetClientRect(&cr);
    ClientToScreen(&cr);
    // Window to client coordinates.
    const CPoint shift(wr.left - cr.left, wr.top - cr.top);
    struct Tip {
        UINT hit;
        UINT_PTR id;
        const char* traditional;
        const char* simplified;
    };
    const Tip tips[] = {{HTCLOSE, kTipClose, "關閉", "关闭"},
                        {HTMAXBUTTON, kTipMaximize, IsZoomed() ? "還原" : "最大化", IsZoomed() ? "还原" : "最大化"},
                        {HTMINBUTTON, kTipMinimize, "最小化", "最小化"}};
    for (const Tip& t : tips) {
        CRect r = GetButtonRect(t.hit);
        if (r.IsRectEmpty()) continue;
        r.OffsetRect(shift);
        m_pCaptionTip->AddRectTool(this, dizi::EditionText(t.traditional, t.simplified), &r, t.id);
    }
}

LRESULT COwnerDrawCaptionDlg::OnNcHitTest(CPoint point) {
    if (!m_bOwnCaption) return CXTResizeDialog::OnNcHitTest(point);
    CRect wr;
    GetWindowRect(&wr);
    if (!wr.PtInRect(point)) return HTNOWHERE;
    const CPoint p(point.x - wr.left, point.y - wr.top);
    if (HasSizingFrame(*this) && !IsZoomed()) {
        // Corners reach 12 pixels along the edges although the frame is 4 thick, and are tested
        // before the plain sides. In a large window the point (2, 10) lies in the left frame and
        // near the top, so it is HTTOPLEFT, while (2, 50) is HTLEFT. A maximised window skips this
        // block.
        const int f = GetFrameWidth(), corner = 12;
        const bool left = p.x < f, right = p.x >= wr.Width() - f, top = p.y < f, bottom = p.y >= wr.Height() - f;
        const bool nearLeft = p.x < corner, nearRight = p.x >= wr.Width() - corner;
        const bool nearTop = p.y < corner, nearBottom = p.y >= wr.Height() - corner;
        if ((top && nearLeft) || (left && nearTop)) return HTTOPLEFT;
        if ((top && nearRight) || (right && nearTop)) return HTTOPRIGHT;
        if ((bottom && nearLeft) || (left && nearBottom)) return HTBOTTOMLEFT;
        if ((bottom && nearRight) || (right && nearBottom)) return HTBOTTOMRIGHT;
        if (left) return HTLEFT;
        if (right) return HTRIGHT;
        if (top) return HTTOP;
        if (bottom) return HTBOTTOM;
    }
    for (UINT hit : {HTCLOSE, HTMAXBUTTON, HTMINBUTTON})
        if (GetButtonRect(hit).PtInRect(p)) return hit;
    CRect band = GetCaptionBand();
    // The condition is the whole && expression. The system menu area is 25 pixels wide, made of
    // the margin, the icon and half of the gap after it, and exists when m_hIcon is set; the rest
    // of the band is HTCAPTION, which lets the window be dragged.
    if (band.PtInRect(p)) return p.x < band.left + 6 + 16 + 3 && m_hIcon ? HTSYSMENU : HTCAPTION;
    const LRESULT inner = CXTResizeDialog::OnNcHitTest(point);  // the size grip
    return inner == HTNOWHERE ? HTBORDER : inner;
}

void COwnerDrawCaptionDlg::OnNcMouseMove(UINT nHitTest, CPoint point) {
    const UINT hot = nHitTest == HTCLOSE || nHitTest == HTMAXBUTTON || nHitTest == HTMINBUTTON ? nHitTest : 0;
    if (hot != m_nHotButton) {
        m_nHotButton = hot;
        RedrawCaption();
    }
    if (m_pCaptionTip && ::IsWindow(m_pCaptionTip->m_hWnd)) {
        // The caption lies outside the client area the tools watch: hand the
        // move on in client coordinates.
        CPoint client = point;
        ScreenToClient(&client);
        MSG msg{m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(client.x, client.y), ::GetTickCount(), {point.x, point.y}};
        m_pCaptionTip->RelayEvent(&msg);
    }
    Default();
}

void COwnerDrawCaptionDlg::OnNcLButtonDown(UINT nHitTest, CPoint point) {
    if (nHitTest == HTCLOSE || nHitTest == HTMAXBUTTON || nHitTest == HTMINBUTTON) {
        m_nPressedButton = m_nHotButton = nHitTest;
        RedrawCaption();
        // Default() is not called for the buttons: the system's handling would track the press in
        // a loop of its own and take the release that OnNcLButtonUp waits for.
        return;
    }
    if (nHitTest == HTSYSMENU) {
        CRect wr;
        GetWindowRect(&wr);
        CRect band = GetCaptionBand();
        ShowSystemMenu(CPoint(wr.left + band.left, wr.top + band.bottom));
        return;
    }
    (void)point;
    Default();
}

void COwnerDrawCaptionDlg::OnNcLButtonUp(UINT nHitTest, CPoint point) {
    const UINT pressed = m_nPressedButton;
    // Cleared before a command is sent, because SC_CLOSE can destroy the dialog during
    // SendMessage; the code lives on in the local variable.
    m_nPressedButton = 0;
    if (pressed) RedrawCaption();
    if (!pressed || pressed != nHitTest) {
        (void)point;
        Default();
        return;
    }
    if (pressed == HTCLOSE) SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
    else if (pressed == HTMINBUTTON) SendMessage(WM_SYSCOMMAND, SC_MINIMIZE, 0);
    else SendMessage(WM_SYSCOMMAND, IsZoomed() ? SC_RESTORE : SC_MAXIMIZE, 0);
}

void COwnerDrawCaptionDlg::ShowSystemMenu(CPoint screen) {
    CMenu* menu = GetSystemMenu(FALSE);
    if (!menu || !m_hWnd) return;
    // TPM_RETURNCMD hands the choice back as the return value, 0 when the menu is dismissed. The
    // menu runs its own message loop, so the window is checked again before the command is sent.
    const UINT chosen = menu->TrackPopupMenu(TPM_RETURNCMD | TPM_NONOTIFY | TPM_LEFTALIGN, screen.x, screen.y, this);
    if (chosen && ::IsWindow(m_hWnd)) SendMessage(WM_SYSCOMMAND, chosen, MAKELPARAM(screen.x, screen.y));
}

// The key message is addressed to the control with the focus, hence the test for child windows;
// returning TRUE keeps it from being dispatched any further.
BOOL COwnerDrawCaptionDlg::PreTranslateMessage(MSG* pMsg) {
    // Alt+Space anywhere in the dialog opens its system menu.
    if (m_bOwnCaption && pMsg && pMsg->message == WM_SYSKEYDOWN && pMsg->wParam == VK_SPACE &&
        (pMsg->hwnd == m_hWnd || ::IsChild(m_hWnd, pMsg->hwnd))) {
        CRect wr;
        GetWindowRect(&wr);
        CRect band = GetCaptionBand();
        ShowSystemMenu(CPoint(wr.left + band.left, wr.top + band.bottom));
        return TRUE;
    }
    return CXTResizeDialog::PreTranslateMessage(pMsg);
}

LRESULT COwnerDrawCaptionDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (m_bOwnCaption) {
        switch (message) {
        case WM_NCRBUTTONUP:
            if (wParam == HTCAPTION || wParam == HTSYSMENU) {
                // lParam holds signed screen coordinates, which are negative on a monitor to the
                // left of the primary one; LOWORD would turn them into large positive numbers.
                ShowSystemMenu(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
                return 0;
            }
            break;
        case WM_MOUSEMOVE:
            if (m_nHotButton && !m_nPressedButton) {  // the mouse went from the caption into the client area
                m_nHotButton = 0;
                RedrawCaption();
            }
            break;
        case WM_SETTEXT:
        case WM_SETICON: {
            // The new title or icon has to be stored before the caption is painted from it.
            const LRESULT r = CXTResizeDialog::WindowProc(message, wParam, lParam);
            RedrawCaption();
            return r;
        }
        default: break;
        }
    }
    return CXTResizeDialog::WindowProc(message, wParam, lParam);
}

void COwnerDrawCaptionDlg::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized) {
    CXTResizeDialog::OnActivate(nState, pWndOther, bMinimized);
    const BOOL active = nState != WA_INACTIVE;
    if (active != m_bActive) {
        m_bActive = active;
        RedrawCaption();
    }
}

void COwnerDrawCaptionDlg::OnSize(UINT nType, int cx, int cy) {
    CXTResizeDialog::OnSize(nType, cx, cy);
    if (m_bOwnCaption) {
        RedrawCaption();
        // The buttons hang on the right edge, so their tip areas move with the size, and the
        // maximise tip changes its wording. Before OnInitDialog there is no tip object yet.
        if (m_pCaptionTip) SetToolTips();
    }
}

void COwnerDrawCaptionDlg::OnDestroy() {
    // The tip's window goes here, while its owner still exists; the object stays until the
    // destructor.
    if (m_pCaptionTip && ::IsWindow(m_pCaptionTip->m_hWnd)) m_pCaptionTip->DestroyWindow();
    CXTResizeDialog::OnDestroy();
}

void COwnerDrawCaptionDlg::RedrawCaption() {
    // RDW_FRAME is what brings WM_NCPAINT about, and RDW_UPDATENOW has it handled before the call
    // returns, so m_nHotButton, m_nPressedButton and m_bActive have to be set beforehand.
    if (m_bOwnCaption && m_hWnd) ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW | RDW_NOCHILDREN);
}
