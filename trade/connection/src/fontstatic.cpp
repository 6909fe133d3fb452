// The static text with a derived font of its own.
#include "trade/connection/fontstatic.h"

#include "win32/afxwin.h"

IMPLEMENT_DYNAMIC(CFontStatic, CStatic)

BEGIN_MESSAGE_MAP(CFontStatic, CStatic)
    ON_WM_CREATE()
END_MESSAGE_MAP()

CFontStatic::~CFontStatic() = default;

void CFontStatic::DeriveLogFont(LOGFONT& lf) const {
    if (m_styleOn & kBold)
        lf.lfWeight = FW_BOLD;
    if (m_styleOn & kItalic)
        lf.lfItalic = TRUE;
    if (m_styleOn & kUnderline)
        lf.lfUnderline = TRUE;
    if (m_styleOn & kStrikeOut)
        lf.lfStrikeOut = TRUE;
    if (m_styleOff & kBold)
        lf.lfWeight = FW_NORMAL;
    if (m_styleOff & kItalic)
        lf.lfItalic = FALSE;
    if (m_styleOff & kUnderline)
        lf.lfUnderline = FALSE;
    if (m_styleOff & kStrikeOut)
        lf.lfStrikeOut = FALSE;
    if (m_nHeight != 0) {
        lf.lfHeight = -m_nHeight;
        lf.lfWidth = 0;
    }
}

void CFontStatic::SetBaseFont(CFont* pFont) {
    LOGFONT lf{};
    if (!pFont || !pFont->GetLogFont(&lf))
        return;
    m_font.DeleteObject();
    m_font.CreateFontIndirect(&lf);
    if (m_hWnd)
        ApplyFont();
}

void CFontStatic::ApplyFont() {
    const bool change = m_styleOn || m_styleOff || m_nHeight;
    if (!change) {
        if (m_font.GetSafeHandle() && m_hWnd)
            SetFont(&m_font, FALSE);
        return;
    }
    LOGFONT lf{};
    if (m_font.GetSafeHandle()) {
        m_font.GetLogFont(&lf);
        m_font.DeleteObject();
    } else {
        // The window's font; a control made without one takes its parent's,
        // else the system's dialog font.
        HFONT used = m_hWnd ? reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)) : nullptr;
        CWnd* parent = m_hWnd ? GetParent() : nullptr;
        if (used)
            ::GetObject(used, sizeof lf, &lf);
        else if (parent && parent->GetFont())
            parent->GetFont()->GetLogFont(&lf);
        else
            ::GetObject(::GetStockObject(DEFAULT_GUI_FONT), sizeof lf, &lf);
    }
    DeriveLogFont(lf);
    m_font.CreateFontIndirect(&lf);
    if (m_hWnd)
        SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_font.GetSafeHandle()), FALSE);
}

void CFontStatic::PreSubclassWindow() {
    ApplyFont();
    CStatic::PreSubclassWindow();
}

int CFontStatic::OnCreate(LPCREATESTRUCT lpcs) {
    if (CStatic::OnCreate(lpcs) == -1)
        return -1;
    ApplyFont();
    return 0;
}

void SetLabelText(CStatic& label, LPCTSTR text) {
    if (!label.GetSafeHwnd())
        return;
    label.SetWindowText(text ? text : "");
    label.UpdateWindow();
    if (CWnd* parent = label.GetParent()) {
        CRect rc;
        label.GetWindowRect(&rc);
        parent->ScreenToClient(&rc);
        parent->InvalidateRect(&rc, TRUE);
        parent->UpdateWindow();
    }
}
