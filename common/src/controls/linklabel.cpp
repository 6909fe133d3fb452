// The self-drawn link label.
#include "common/controls/linklabel.h"

// Paints a static control itself, as plain text or as a link, and tells its parent of clicks.
// Mouse movement over a link sets the hover flag and leaving clears it; both invalidate the label,
// and the next paint goes through DrawTo, which reads the flag to show or hide the underline. A
// click posts the label's own message in link mode and a plain button-down otherwise.
IMPLEMENT_DYNAMIC(CLinkLabel, CStatic)

BEGIN_MESSAGE_MAP(CLinkLabel, CStatic)
    ON_WM_CREATE()
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
END_MESSAGE_MAP()

int CLinkLabel::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CStatic::OnCreate(lpcs) == -1)
        return -1;
    // Mouse messages reach a static control only with the notify style.
    ModifyStyle(0, SS_NOTIFY);
    return 0;
}

void CLinkLabel::OnMouseMove(UINT flags, CPoint point)
{
    CStatic::OnMouseMove(flags, point);
    if (!m_bLink)
        return;
    if (!m_bHovered) {
        // A leave request is used up once its message arrives, so each new entry makes another.
        // The flag is set only on success; after a failure the next move tries again.
        TRACKMOUSEEVENT tme{};
        tme.cbSize = sizeof tme;
        tme.dwFlags = TME_LEAVE | TME_HOVER;
        tme.hwndTrack = m_hWnd;
        tme.dwHoverTime = 50;
        if (::TrackMouseEvent(&tme))
            m_bHovered = true;
    }
    ::SetCursor(::LoadCursor(nullptr, IDC_HAND));
    Invalidate();
}

void CLinkLabel::OnMouseLeave()
{
    if (!m_bLink)
        return;
    m_bHovered = false;
    ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
    Invalidate();
}

void CLinkLabel::OnLButtonDown(UINT flags, CPoint point)
{
    CStatic::OnLButtonDown(flags, point);
    CWnd* parent = GetParent();
    if (!parent)
        return;
    // Posted, not sent: the parent acts after this handler has returned.
    if (m_bLink)
        parent->PostMessage(kLinkClicked, static_cast<WPARAM>(GetDlgCtrlID()), reinterpret_cast<LPARAM>(this));
    else
        parent->PostMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(point.x, point.y));
}

void CLinkLabel::OnPaint()
{
    CPaintDC dc(this);
    DrawTo(&dc);
}

void CLinkLabel::DrawTo(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    if (!pDC || client.IsRectEmpty())
        return;
    pDC->FillSolidRect(&client, m_crBack);
    CFont* font = GetFont();
    CFont* oldFont = font ? pDC->SelectObject(font) : nullptr;
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    const COLORREF oldColour = pDC->SetTextColor(m_bLink ? m_crLink : m_crText);
    const CSize size = m_text.IsEmpty() ? CSize(0, 0) : pDC->GetTextExtent(m_text);
    // This box places the underline; DrawText centres the text by itself. In a client 100 wide,
    // text 60 wide gives left 20 and right 80.
    CRect text(client.left + (client.Width() - size.cx) / 2, client.top + (client.Height() - size.cy) / 2, 0, 0);
    text.right = text.left + size.cx;
    text.bottom = text.top + size.cy;
    if (!m_text.IsEmpty())
        pDC->DrawText(m_text, &client, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    // The underline: the link colour while hovered in link mode, else hidden
    // in the background colour.
    pDC->FillSolidRect(text.left, text.bottom + 1, size.cx, 1, m_bHovered && m_bLink ? m_crLink : m_crBack);
    pDC->SetTextColor(oldColour);
    pDC->SetBkMode(oldMode);
    if (oldFont)
        pDC->SelectObject(oldFont);
}
