// Small shared controls of the command bars (see barcontrols.h).
#include "common/controls/barcontrols.h"

#include "kit/xtpcommandbars.h"
#include "kit/xtpimagemanager.h"
#include "kit/xtptheme.h"
#include "resources/strings.h"
#include "win32/app.h"
#include "win32/wnddc.h"

#include <algorithm>
#include <cstdio>

// ---------------------------------------------------------------- tip drop-down

IMPLEMENT_DYNCREATE(CQVControlTipComboBoxList, CXTPControlComboBoxList)

BEGIN_MESSAGE_MAP(CQVControlTipComboBoxList, CXTPControlComboBoxList)
    ON_WM_TIMER()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CQVControlTipComboBoxList::~CQVControlTipComboBoxList() {
    if (m_tip.GetSafeHwnd()) m_tip.DestroyWindow();
}

BOOL CQVControlTipComboBoxList::EnsureTip() {
    if (m_tip.GetSafeHwnd()) return TRUE;
    if (!GetSafeHwnd() || !m_tip.CreateEx(this, TTS_ALWAYSTIP | TTS_NOPREFIX, WS_EX_TOPMOST)) return FALSE;
    m_tool = TOOLINFO{};
    m_tool.cbSize = sizeof(TOOLINFO);
    m_tool.uFlags = TTF_TRACK | TTF_TRANSPARENT;
    m_tool.hwnd = m_hWnd;
    m_tool.lpszText = const_cast<LPSTR>("");
    m_tip.SendMessage(TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&m_tool));
    m_tip.SetMaxTipWidth(0x7FFF);
    m_tip.SetTipBkColor(::GetSysColor(COLOR_HIGHLIGHT));
    m_tip.SetTipTextColor(::GetSysColor(COLOR_HIGHLIGHTTEXT));
    RECT margin{0, 0, 0, -3};
    m_tip.SetMargin(&margin);
    m_tip.SetFont(GetPaintManager()->GetRegularFont(), FALSE);
    m_tip.ModifyStyle(WS_BORDER, 0);
    return TRUE;
}

BOOL CQVControlTipComboBoxList::NeedsTip(int item) {
    if (!m_pCombo || item < 0 || item >= m_pCombo->GetCount()) return FALSE;
    CDC dc;
    if (!dc.CreateCompatibleDC(nullptr)) return FALSE;
    CFont* old = dc.SelectObject(GetPaintManager()->GetRegularFont());
    const int width = dc.GetTextExtent(m_pCombo->GetListBoxText(item)).cx;
    dc.SelectObject(old);
    CRect rc;
    if (GetSafeHwnd()) GetClientRect(&rc);
    else rc.SetRect(0, 0, m_pCombo->GetDropDownWidth() > 0 ? m_pCombo->GetDropDownWidth() : m_pCombo->GetWidth(), 0);
    // The text starts 6 pixels in (the kit's list margin) and ends 6 before.
    return width > rc.Width() - 12 - 3;
}

void CQVControlTipComboBoxList::HideTip() {
    if (m_bTipShown && m_tip.GetSafeHwnd()) m_tip.TrackActivate(&m_tool, FALSE);
    m_bTipShown = FALSE;
    m_strTip.Empty();
}

void CQVControlTipComboBoxList::OnTrackMouseMove(CPoint point) {
    CRect client;
    if (GetSafeHwnd()) GetClientRect(&client);
    const int item = client.PtInRect(point) ? ItemFromPoint(point) : -1;
    if (item >= 0 && NeedsTip(item) && EnsureTip()) {
        const int h = ItemHeight();
        CPoint corner(client.left + 1, client.top + 1 + (item - m_nTop) * h);
        ClientToScreen(&corner);
        m_strTip = m_pCombo->GetListBoxText(item);
        m_tool.lpszText = const_cast<LPSTR>(m_strTip.GetString());
        m_tip.SendMessage(TTM_UPDATETIPTEXT, 0, reinterpret_cast<LPARAM>(&m_tool));
        m_tip.TrackPosition(corner.x, corner.y);
        m_tip.TrackActivate(&m_tool, TRUE);
        m_tip.SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        m_bTipShown = TRUE;
        SetTimer(kTipTimer, kTipTimerMs, nullptr);
    } else {
        HideTip();
    }
    CXTPControlComboBoxList::OnTrackMouseMove(point);
}

void CQVControlTipComboBoxList::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent != kTipTimer) {
        CXTPControlComboBoxList::OnTimer(nIDEvent);
        return;
    }
    CPoint cursor;
    ::GetCursorPos(&cursor);
    ScreenToClient(&cursor);
    CRect client;
    GetClientRect(&client);
    if (!client.PtInRect(cursor) || !IsWindowVisible()) {
        KillTimer(kTipTimer);
        HideTip();
    }
}

void CQVControlTipComboBoxList::SetTrackingMode(int bMode, BOOL bSelectFirst, BOOL bKeyboard) {
    if (!bMode) HideTip();
    CXTPControlComboBoxList::SetTrackingMode(bMode, bSelectFirst, bKeyboard);
}

void CQVControlTipComboBoxList::OnDestroy() {
    KillTimer(kTipTimer);
    HideTip();
    if (m_tip.GetSafeHwnd()) m_tip.DestroyWindow();
    CXTPControlComboBoxList::OnDestroy();
}

IMPLEMENT_DYNCREATE(CQVTipComboBox, CXTPControlComboBox)

// ---------------------------------------------------------------- image pop-up

IMPLEMENT_DYNCREATE(CImagePopupControl, CXTPControlPopup)

CImagePopupControl::~CImagePopupControl() { delete m_pImage; }

BOOL CImagePopupControl::SetImageFromResource(int width, int height, UINT nIDResource) {
    delete m_pImage;
    m_pImage = nullptr;
    HBITMAP bitmap = CXTPImageManager::IsAlphaBitmapResource(nIDResource)
                         ? CXTPImageManagerIcon::LoadAlphaBitmap(nIDResource)
                         : ::LoadBitmap(AfxGetResourceHandle(), MAKEINTRESOURCE(nIDResource));
    if (!bitmap) return FALSE;
    CXTPImageManagerIconHandle pixels;
    const BOOL loaded = CXTPImageManagerIcon::LoadPixelsFromBitmap(bitmap, CRect(0, 0, width, height),
                                                                   RGB(192, 192, 192), pixels);
    ::DeleteObject(bitmap);
    if (!loaded) return FALSE;
    m_pImage = new CXTPImageManagerIcon(0, width, height);
    m_pImage->SetImage(pixels);
    DelayLayoutParent();
    return TRUE;
}

CSize CImagePopupControl::GetSize(CDC* pDC) {
    if (m_pImage) return CSize(m_pImage->GetWidth() + 4, m_pImage->GetHeight() + 4);
    return CXTPControlPopup::GetSize(pDC);
}

void CImagePopupControl::Draw(CDC* pDC) {
    CXTPControlPopup::Draw(pDC);
    if (!m_pImage) return;
    CXTPPaintManager* pm = m_pParent ? m_pParent->GetPaintManager() : XTPPaintManager();
    const CRect rc = GetRect();
    const CPoint at(rc.left + 2, rc.top + (rc.Height() - m_pImage->GetHeight()) / 2);
    pm->DrawImage(pDC, at, m_pImage->GetExtent(), m_pImage, GetSelected(), GetPressed() != 0, GetEnabled(),
                  GetChecked(), GetPopuped());
}

void CImagePopupControl::Copy(CXTPControl* pControl, BOOL bRecursive) {
    CXTPControlPopup::Copy(pControl, bRecursive);
    auto* other = dynamic_cast<CImagePopupControl*>(pControl);
    if (!other || other == this) return;
    delete m_pImage;
    m_pImage = nullptr;
    if (other->m_pImage) {
        m_pImage = new CXTPImageManagerIcon(0, other->m_pImage->GetWidth(), other->m_pImage->GetHeight());
        m_pImage->SetImage(other->m_pImage->GetImage(xtpImageNormal));
    }
}

// ---------------------------------------------------------------- functions

void FitComboWidth(CXTPControlComboBox* pCombo, CDC* pDC, BOOL bWiden, int nMinWidth) {
    if (!pCombo || !pDC) return;
    int width = std::max(nMinWidth, 0);
    for (int i = 0; i < pCombo->GetCount(); ++i)
        width = std::max(width, static_cast<int>(pDC->GetTextExtent(pCombo->GetListBoxText(i)).cx));
    width += 2;
    if (pCombo->GetStyle() == xtpButtonCaption) width += pDC->GetTextExtent(pCombo->GetCaption()).cx;
    const int control = pCombo->GetWidth();
    if (width > control) {
        const int drop = width + (bWiden ? ::GetSystemMetrics(SM_CXHTHUMB) : 2);
        pCombo->SetDropDownWidth(drop);
        if (bWiden) pCombo->SetWidth(drop);
    } else if (pCombo->GetDropDownWidth() != control) {
        pCombo->SetDropDownWidth(control);
    }
}

BOOL CreateDefaultUIFont(CFont* pFont) {
    if (!pFont) return FALSE;
    pFont->DeleteObject();
    LOGFONT lf{};
    const CString face = CStrUtil::LoadResourceString(36021);
    std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", face.GetString());
    HDC screen = ::GetDC(nullptr);
    const int dpi = screen ? ::GetDeviceCaps(screen, LOGPIXELSY) : 96;
    if (screen) ::ReleaseDC(nullptr, screen);
    lf.lfHeight = -9 * dpi / 72;
    lf.lfWidth = 0;
    return pFont->CreateFontIndirect(&lf);
}

BOOL ReloadMenuBar(CXTPMenuBar* pMenuBar) {
    if (!pMenuBar) return FALSE;
    CMenu menu;
    if (!menu.LoadMenu(pMenuBar->GetCurrentMenuResource())) return FALSE;
    return pMenuBar->LoadMenu(&menu, TRUE);
}

BOOL IsComboDropped(CXTPControlComboBox* pCombo) {
    CXTPControlComboBoxList* list = pCombo ? pCombo->GetComboBoxList() : nullptr;
    return list && pCombo->GetDroppedState() && list->IsTrackingMode();
}
