// The control strip above a bills-rate chart (see ctrlwnd.h).
#include "common/controls/ctrlwnd.h"

#include "common/paint/dccopy.h"
#include "resources/strings.h"
#include "ridaravir/drawfunc.h"

#include <algorithm>

namespace {

constexpr UINT kStrTitle = 60201;
constexpr UINT kStrDate = 60202;
constexpr UINT kStrCaption = 60203;
constexpr UINT kStrFirstChoice = 60204;
constexpr UINT kStrFontFace = 36021;

CSize Measure(CWnd* wnd, CFont* font, const CString& text) {
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CFont* old = font && font->GetSafeHandle() ? dc.SelectObject(font) : nullptr;
    CRect r(0, 0, 0, 0);
    dc.DrawText(text, &r, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    if (old) dc.SelectObject(old);
    (void)wnd;
    return r.Size();
}

void CopyFont(CFont* from, CFont& to) {
    LOGFONT lf{};
    if (!from || !from->GetLogFont(&lf)) return;
    to.DeleteObject();
    to.CreateFontIndirect(&lf);
}

} // namespace

IMPLEMENT_DYNCREATE(CCtrlWnd, CWnd)

BEGIN_MESSAGE_MAP(CCtrlWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CCtrlWnd::CCtrlWnd() = default;
CCtrlWnd::~CCtrlWnd() = default;

int CCtrlWnd::OnCreate(LPCREATESTRUCT lpcs) {
    if (CWnd::OnCreate(lpcs) == -1) return -1;
    const CRect none(0, 0, 0, 0);
    if (!m_title.Create(CStrUtil::LoadResourceString(kStrTitle), WS_CHILD | WS_VISIBLE, none, this, kTitleId) ||
        !m_date.Create(CStrUtil::LoadResourceString(kStrDate), WS_CHILD | WS_VISIBLE | 0x4000, none, this, kDateId) ||
        !m_caption.Create(CStrUtil::LoadResourceString(kStrCaption), WS_CHILD | WS_VISIBLE, none, this, kCaptionId))
        return -1;
    for (int i = 0; i < kChoices; ++i) {
        const DWORD style = WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON | (i == 0 ? WS_GROUP : 0);
        if (!m_choices[i].Create(CStrUtil::LoadResourceString(kStrFirstChoice + static_cast<UINT>(i)), style, none, this,
                                 kFirstChoiceId + static_cast<UINT>(i)))
            return -1;
    }
    m_crBack = RGB(255, 255, 255);
    m_crText = RGB(0, 0, 0);
    m_backBrush.CreateSolidBrush(m_crBack);
    const CString face = CStrUtil::LoadResourceString(kStrFontFace);
    m_titleFont.CreatePointFont(120, face);
    m_textFont.CreatePointFont(120, face);
    m_title.SetFont(&m_titleFont, FALSE);
    m_date.SetFont(&m_textFont, FALSE);
    m_caption.SetFont(&m_textFont, FALSE);
    for (CButton& choice : m_choices) choice.SetFont(&m_textFont, FALSE);
    m_choices[0].SetCheck(BST_CHECKED);
    m_choice = 0;
    return 0;
}

void CCtrlWnd::SetTitleFont(CFont* font) {
    CopyFont(font, m_titleFont);
    if (m_title.GetSafeHwnd()) m_title.SetFont(&m_titleFont, TRUE);
}

void CCtrlWnd::SetTextFont(CFont* font) {
    CopyFont(font, m_textFont);
    if (!m_date.GetSafeHwnd()) return;
    m_date.SetFont(&m_textFont, TRUE);
    m_caption.SetFont(&m_textFont, TRUE);
    for (CButton& choice : m_choices) choice.SetFont(&m_textFont, TRUE);
}

void CCtrlWnd::SetBackColour(COLORREF colour) {
    m_crBack = colour;
    m_backBrush.DeleteObject();
    m_backBrush.CreateSolidBrush(colour);
    if (GetSafeHwnd()) Invalidate(TRUE);
}

void CCtrlWnd::SetTextColour(COLORREF colour) {
    m_crText = colour;
    if (GetSafeHwnd()) Invalidate(TRUE);
}

void CCtrlWnd::SetDate(const CString& text) {
    if (m_date.GetSafeHwnd()) m_date.SetWindowText(CStrUtil::LoadResourceString(kStrDate) + text);
}

CString CCtrlWnd::GetDateText() const {
    CString text;
    if (m_date.GetSafeHwnd()) m_date.GetWindowText(text);
    return text;
}

void CCtrlWnd::Layout() {
    if (!GetSafeHwnd() || !m_title.GetSafeHwnd()) return;
    CRect client;
    GetClientRect(&client);
    CString text;
    m_title.GetWindowText(text);
    const CSize title = Measure(this, &m_titleFont, text);
    // Static texts get a few pixels more than their measure, which this
    // platform's statics draw below their top edge.
    constexpr int kStaticRoom = 6;
    m_title.MoveWindow((client.Width() - title.cx) / 2, 20, title.cx + kStaticRoom, title.cy + kStaticRoom, FALSE);
    const CSize date = Measure(this, &m_textFont, CStrUtil::LoadResourceString(kStrDate) + "9999/99/99");
    m_date.MoveWindow(client.right - 20 - date.cx, title.cy + 30, date.cx + kStaticRoom, date.cy + kStaticRoom, FALSE);
    // The caption and the choices flow from the left into lines.
    int x = 20, y = title.cy + date.cy + 40, lineHeight = 0;
    CWnd* flow[kChoices + 1] = {&m_caption};
    for (int i = 0; i < kChoices; ++i) flow[i + 1] = &m_choices[i];
    for (CWnd* control : flow) {
        control->GetWindowText(text);
        const CSize size = Measure(this, &m_textFont, text);
        const int width = size.cx + 25, height = size.cy + (control == &m_caption ? kStaticRoom : 2);
        if (x > 20 && x + width > client.right) {
            x = 20;
            y += lineHeight;
            lineHeight = 0;
        }
        control->MoveWindow(x, y, width, height, FALSE);
        x += width;
        lineHeight = std::max(lineHeight, height);
    }
    m_used = CRect(client.left, client.top, client.right, y + lineHeight + 10);
    Invalidate(TRUE);
}

void CCtrlWnd::OnSize(UINT nType, int cx, int cy) {
    CWnd::OnSize(nType, cx, cy);
    Layout();
}

void CCtrlWnd::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    // Drawn off screen first, then copied in one step.
    CDC memory;
    CBitmap bitmap;
    if (memory.CreateCompatibleDC(&dc) && bitmap.CreateCompatibleBitmap(&dc, client.Width(), client.Height())) {
        CBitmap* old = memory.SelectObject(&bitmap);
        memory.FillSolidRect(&client, m_crBack);
        dc.BitBlt(0, 0, client.Width(), client.Height(), &memory, 0, 0, SRCCOPY);
        memory.SelectObject(old);
    } else {
        dc.FillSolidRect(&client, m_crBack);
    }
}

HBRUSH CCtrlWnd::OnCtlColor(CDC* pDC, CWnd*, UINT) {
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(m_crText);
    return static_cast<HBRUSH>(m_backBrush.GetSafeHandle());
}

void CCtrlWnd::Choose(int index) {
    if (index < 0 || index >= kChoices) return;
    m_choice = index;
    for (int i = 0; i < kChoices; ++i) m_choices[i].SetCheck(i == index ? BST_CHECKED : BST_UNCHECKED);
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_COMMAND, MAKEWPARAM(kFirstChoiceId + static_cast<UINT>(index), BN_CLICKED),
                            reinterpret_cast<LPARAM>(m_choices[index].GetSafeHwnd()));
}

BOOL CCtrlWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    if (id >= kFirstChoiceId && id < kFirstChoiceId + kChoices && HIWORD(wParam) == BN_CLICKED) {
        Choose(static_cast<int>(id - kFirstChoiceId));
        return TRUE;
    }
    return CWnd::OnCommand(wParam, lParam);
}

BOOL CCtrlWnd::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_TAB) {
        // The next choice, after the fifth the first, clicked as by the
        // mouse (its click notice runs the same choice handling).
        m_choices[(m_choice + 1) % kChoices].SendMessage(BM_CLICK, 0, 0);
        return TRUE;
    }
    return CWnd::PreTranslateMessage(pMsg);
}

void CCtrlWnd::PrintTo(CDC* dc) {
    if (!dc || !GetSafeHwnd()) return;
    CRect client;
    GetClientRect(&client);
    // While the active view prints or previews, the copy goes tile by tile
    // through device-independent bits, which a printer takes.
    const BOOL tiled = GetActiveViewPrintState(this) != 0;
    // One memory context for every strip, made on first use.
    static CMemDC s_memory;
    CDC* memory = s_memory.GetDC(client.Size(), !tiled);
    if (!memory) return;
    memory->FillSolidRect(&client, m_crBack);
    SendMessage(WM_PRINT, reinterpret_cast<WPARAM>(memory->GetSafeHdc()), PRF_CLIENT | PRF_CHILDREN | PRF_OWNED);
    CopyDCRegion(dc, memory, client.left, client.top, client.right, client.bottom, !tiled);
}
