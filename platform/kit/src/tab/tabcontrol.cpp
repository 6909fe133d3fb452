// Tab strips: items, layout, drawing and the tab control window.
#include "kit/xtptabcontrol.h"

#include "kit/xtpbufferdc.h"
#include "theme/themeinternal.h"
#include "win32/commctrl.h"
#include "win32/wnddc.h"

#include <algorithm>
#include <cstring>

using namespace xtpkit_internal;

IMPLEMENT_DYNAMIC(CXTPTabManagerItem, CCmdTarget)
IMPLEMENT_DYNCREATE(CXTPRibbonTab, CXTPTabManagerItem)
IMPLEMENT_DYNAMIC(CXTPTabPaintManager, CCmdTarget)
IMPLEMENT_DYNAMIC(CXTPTabControl, CWnd)

// ----------------------------------------------------------------------------
// Items

CXTPTabManagerItem::CXTPTabManagerItem() = default;
CXTPTabManagerItem::~CXTPTabManagerItem() = default;

void CXTPTabManagerItem::SetCaption(LPCSTR lpszCaption) {
    CString c = lpszCaption ? lpszCaption : "";
    if (c == m_strCaption) return;
    m_strCaption = c;
    if (m_pTabManager) m_pTabManager->OnItemsChanged();
}

void CXTPTabManagerItem::SetImageIndex(int nImage) {
    m_nImage = nImage;
    if (m_pTabManager) m_pTabManager->OnItemsChanged();
}

BOOL CXTPTabManagerItem::IsSelected() const { return m_pTabManager && m_pTabManager->GetSelectedItem() == this; }

void CXTPTabManagerItem::Select() {
    if (m_pTabManager) m_pTabManager->SetCurSel(m_nIndex);
}

void CXTPTabManagerItem::SetVisible(BOOL bVisible) {
    if (m_bVisible == bVisible) return;
    m_bVisible = bVisible;
    if (m_pTabManager) m_pTabManager->OnItemsChanged();
}

void CXTPTabManagerItem::SetEnabled(BOOL bEnabled) {
    m_bEnabled = bEnabled;
    Redraw();
}

BOOL CXTPTabManagerItem::IsHighlighted() const { return m_pTabManager && m_pTabManager->GetHighlighted() == this; }

BOOL CXTPTabManagerItem::IsPressed() const { return m_pTabManager && m_pTabManager->GetPressed() == this; }

void CXTPTabManagerItem::Remove() {
    if (m_pTabManager) m_pTabManager->DeleteItem(m_nIndex);
}

void CXTPTabManagerItem::Redraw() const {
    if (m_pTabManager) m_pTabManager->RedrawControl(&m_rcItem);
}

// ----------------------------------------------------------------------------
// Paint manager

void CXTPTabPaintManagerColorSet::RefreshMetrics() {
    m_clrHeaderFace.SetStandardValue(GetXtremeColor(XPCOLOR_STATUSBAR_FACE));
    m_clrButtonNormal.SetStandardValue(GetXtremeColor(XPCOLOR_TAB_FACE));
    m_clrButtonPressed.SetStandardValue(GetXtremeColor(XPCOLOR_HIGHLIGHT_PUSHED));
    m_clrButtonHighlighted.SetStandardValue(GetXtremeColor(XPCOLOR_HIGHLIGHT));
    m_clrButtonSelected.SetStandardValue(GetXtremeColor(XPCOLOR_TAB_SELECTED_FACE));
    m_clrTextNormal.SetStandardValue(GetXtremeColor(XPCOLOR_TAB_INACTIVE_TEXT));
    m_clrTextSelected.SetStandardValue(GetXtremeColor(XPCOLOR_TAB_SELECTED_TEXT));
    m_clrTextDisabled.SetStandardValue(GetXtremeColor(XPCOLOR_DISABLED));
    m_clrFrameBorder.SetStandardValue(GetXtremeColor(XPCOLOR_TAB_BORDER));
    m_clrAccent.SetStandardValue(GetXtremeColor(XPCOLOR_ACCENT));
}

CXTPTabPaintManager::CXTPTabPaintManager()
    : m_pAppearanceSet(std::make_unique<CXTPTabPaintManagerAppearanceSet>()),
      m_pColorSet(std::make_unique<CXTPTabPaintManagerColorSet>()) {
    m_pAppearanceSet->m_rcButtonMargin = CRect(2, 1, 2, 1);
    m_pAppearanceSet->m_rcHeaderMargin = CRect(2, 2, 2, 0);
    XTPPaintManager()->GetRegularFont()->GetLogFont(&m_lfNormal);
    RefreshMetrics();
}

CXTPTabPaintManager::~CXTPTabPaintManager() = default;

void CXTPTabPaintManager::InternalRelease() {
    if (--m_nRefs <= 0 && this != XTPTabPaintManager()) delete this;
}

void CXTPTabPaintManager::SetAppearance(XTPTabAppearanceStyle tabAppearance) {
    m_tabAppearance = tabAppearance;
    m_pAppearanceSet->RefreshMetrics();
}

void CXTPTabPaintManager::SetColor(XTPTabColorStyle tabColor) {
    m_tabColor = tabColor;
    m_pColorSet->RefreshMetrics();
}

void CXTPTabPaintManager::SetFontIndirect(const LOGFONT* pLogFont, BOOL bUseStandardFont) {
    if (pLogFont && !bUseStandardFont)
        m_lfNormal = *pLogFont;
    else
        XTPPaintManager()->GetRegularFont()->GetLogFont(&m_lfNormal);
    RefreshMetrics();
}

void CXTPTabPaintManager::SetVerticalFont(const LOGFONT* pLogFont) {
    if (!pLogFont) return;
    m_fntVertical.DeleteObject();
    m_fntVertical.CreateFontIndirect(pLogFont);
    m_bCustomVertical = TRUE;
}

void CXTPTabPaintManager::RefreshMetrics() {
    m_fntNormal.DeleteObject();
    m_fntBold.DeleteObject();
    m_fntNormal.CreateFontIndirect(&m_lfNormal);
    LOGFONT bold = m_lfNormal;
    bold.lfWeight = FW_BOLD;
    m_fntBold.CreateFontIndirect(&bold);
    if (!m_bCustomVertical) {
        m_fntVertical.DeleteObject();
        LOGFONT vert = m_lfNormal;
        vert.lfEscapement = 2700;
        vert.lfOrientation = 2700;
        m_fntVertical.CreateFontIndirect(&vert);
    }
    m_pColorSet->RefreshMetrics();
    m_pAppearanceSet->RefreshMetrics();
}

int CXTPTabPaintManager::GetHeaderHeight(CXTPTabManager*) {
    TEXTMETRIC tm{};
    CDC* dc = MeasureDC();
    CFont* old = dc->SelectObject(&m_fntNormal);
    dc->GetTextMetrics(&tm);
    dc->SelectObject(old);
    int h = m_pAppearanceSet->m_nButtonHeight > 0 ? m_pAppearanceSet->m_nButtonHeight
                                                  : std::max<int>(tm.tmHeight + 8, m_szIcon.cy + 6);
    return h + m_pAppearanceSet->m_rcButtonMargin.top + m_pAppearanceSet->m_rcButtonMargin.bottom;
}

CSize CXTPTabPaintManager::GetItemSize(CDC* pDC, CXTPTabManager* pManager, CXTPTabManagerItem* pItem) {
    CFont* font = (m_bBoldSelected && pItem->IsSelected()) ? &m_fntBold : &m_fntNormal;
    CFont* old = pDC->SelectObject(font);
    CSize text = pItem->GetCaption().IsEmpty() ? CSize(0, 0) : pDC->GetTextExtent(pItem->GetCaption());
    pDC->SelectObject(old);
    int len = text.cx + 2 * m_nItemPadding;
    if (m_bShowIcons && pItem->GetImageIndex() >= 0 && pManager->GetImageManager()->GetImage(static_cast<UINT>(pItem->GetImageIndex())))
        len += m_szIcon.cx + 4;
    len += m_pAppearanceSet->m_rcButtonMargin.left + m_pAppearanceSet->m_rcButtonMargin.right;
    return CSize(std::max(len, m_nMinTabWidth), GetHeaderHeight(pManager));
}

void CXTPTabPaintManager::RepositionTabControl(CXTPTabManager* pManager, CDC* pDC, CRect rcControl) {
    const CRect margin = m_pAppearanceSet->m_rcHeaderMargin;
    const BOOL horz = pManager->IsHorizontalPosition();
    CRect rc = rcControl;
    rc.DeflateRect(margin.left, margin.top, margin.right, margin.bottom);
    const int avail = horz ? rc.Width() : rc.Height();
    std::vector<int> lengths;
    int total = 0, visible = 0;
    for (int i = 0; i < pManager->GetItemCount(); ++i) {
        CXTPTabManagerItem* item = pManager->GetItem(i);
        int len = 0;
        if (item->IsVisible()) {
            ++visible;
            len = m_tabLayout == xtpTabLayoutFixed ? m_nFixedTabWidth : GetItemSize(pDC, pManager, item).cx;
        }
        lengths.push_back(len);
        total += len;
    }
    if ((m_tabLayout == xtpTabLayoutSizeToFit || m_tabLayout == xtpTabLayoutCompressed) && total > avail && total > 0) {
        for (int& l : lengths) l = std::max(m_nMinTabWidth, l * avail / total);
    } else if (m_tabLayout == xtpTabLayoutSizeToFit && visible > 0 && total < avail) {
        int extra = (avail - total) / visible;
        for (size_t i = 0; i < lengths.size(); ++i)
            if (lengths[i]) lengths[i] += extra;
    }
    const int thickness = GetHeaderHeight(pManager);
    // The strip's band: at the side the position names.
    CRect band = rc;
    switch (pManager->GetPosition()) {
    case xtpTabPositionTop: band.bottom = std::min<int>(rc.bottom, rc.top + thickness); break;
    case xtpTabPositionBottom: band.top = std::max<int>(rc.top, rc.bottom - thickness); break;
    case xtpTabPositionLeft: band.right = std::min<int>(rc.right, rc.left + thickness); break;
    default: band.left = std::max<int>(rc.left, rc.right - thickness); break;
    }
    // Items that do not fit scroll behind the two navigate buttons.
    int total2 = 0;
    for (int l : lengths) total2 += l;
    CXTPTabManagerNavigateButton* left = pManager->FindNavigateButton(xtpTabNavigateButtonLeft);
    CXTPTabManagerNavigateButton* right = pManager->FindNavigateButton(xtpTabNavigateButtonRight);
    const bool wantArrows = left && right &&
                            (left->GetFlags() == xtpTabNavigateButtonAlways ||
                             (left->GetFlags() == xtpTabNavigateButtonAutomatic && total2 > avail));
    const int arrow = std::max(12, thickness * 2 / 3);
    CRect area = band;
    if (wantArrows) {
        if (horz) {
            area.right = std::max<int>(area.left, area.right - 2 * arrow);
            left->SetRect(CRect(area.right, band.top, area.right + arrow, band.bottom));
            right->SetRect(CRect(area.right + arrow, band.top, area.right + 2 * arrow, band.bottom));
        } else {
            area.bottom = std::max<int>(area.top, area.bottom - 2 * arrow);
            left->SetRect(CRect(band.left, area.bottom, band.right, area.bottom + arrow));
            right->SetRect(CRect(band.left, area.bottom + arrow, band.right, area.bottom + 2 * arrow));
        }
    } else {
        if (left) left->SetRect(CRect());
        if (right) right->SetRect(CRect());
    }
    pManager->SetItemsArea(area);
    const int room = horz ? area.Width() : area.Height();
    const int maxOffset = std::max(0, total2 - room);
    if (pManager->GetScrollOffset() > maxOffset) pManager->SetScrollOffset(maxOffset);
    if (!wantArrows) pManager->SetScrollOffset(0);
    int pos = (horz ? area.left : area.top) - pManager->GetScrollOffset();
    for (int i = 0; i < pManager->GetItemCount(); ++i) {
        CXTPTabManagerItem* item = pManager->GetItem(i);
        if (!lengths[static_cast<size_t>(i)]) {
            item->SetRect(CRect());
            continue;
        }
        int len = lengths[static_cast<size_t>(i)];
        CRect r = horz ? CRect(pos, band.top, pos + len, band.bottom) : CRect(band.left, pos, band.right, pos + len);
        item->SetRect(r);
        pos += len;
    }
}

void CXTPTabPaintManager::DrawTabItem(CDC* pDC, CXTPTabManager* pManager, CXTPTabManagerItem* pItem) {
    CRect rc = pItem->GetRect();
    if (rc.IsRectEmpty()) return;
    CXTPTabPaintManagerColorSet* colors = m_pColorSet.get();
    const BOOL selected = pItem->IsSelected();
    const BOOL hot = pItem->IsHighlighted() && m_bHotTracking;
    const BOOL pressed = pItem->IsPressed();
    CRect rcFace = rc;
    rcFace.DeflateRect(m_pAppearanceSet->m_rcButtonMargin.left, m_pAppearanceSet->m_rcButtonMargin.top,
                       m_pAppearanceSet->m_rcButtonMargin.right, m_pAppearanceSet->m_rcButtonMargin.bottom);
    COLORREF face = selected ? colors->m_clrButtonSelected.GetValue()
                    : pressed ? colors->m_clrButtonPressed.GetValue()
                    : hot     ? colors->m_clrButtonHighlighted.GetValue()
                              : CLR_NONE;
    if (pItem->GetColor() != CLR_DEFAULT && !selected) face = pItem->GetColor();
    if (!colors->m_clrButtonNormal.IsDefaultValue() && face == CLR_NONE) face = colors->m_clrButtonNormal.GetValue();
    if (face != CLR_NONE) FillRoundRect(pDC, rcFace, face, selected ? colors->m_clrFrameBorder.GetValue() : CLR_NONE, 4);
    if (selected) {
        // An accent line on the side of the strip that faces the content.
        COLORREF accent = colors->m_clrAccent.GetValue();
        switch (pManager->GetPosition()) {
        case xtpTabPositionTop: pDC->FillSolidRect(rcFace.left + 3, rcFace.bottom - 2, rcFace.Width() - 6, 2, accent); break;
        case xtpTabPositionBottom: pDC->FillSolidRect(rcFace.left + 3, rcFace.top, rcFace.Width() - 6, 2, accent); break;
        case xtpTabPositionLeft: pDC->FillSolidRect(rcFace.right - 2, rcFace.top + 3, 2, rcFace.Height() - 6, accent); break;
        default: pDC->FillSolidRect(rcFace.left, rcFace.top + 3, 2, rcFace.Height() - 6, accent); break;
        }
    }
    const BOOL horz = pManager->IsHorizontalPosition();
    CRect rcText = rcFace;
    if (m_bShowIcons && pItem->GetImageIndex() >= 0) {
        if (CXTPImageManagerIcon* icon = pManager->GetImageManager()->GetImage(static_cast<UINT>(pItem->GetImageIndex()), m_szIcon.cx)) {
            CPoint pt = horz ? CPoint(rcText.left + m_nItemPadding / 2 + 2, rcText.CenterPoint().y - m_szIcon.cy / 2)
                             : CPoint(rcText.CenterPoint().x - m_szIcon.cx / 2, rcText.top + m_nItemPadding / 2 + 2);
            icon->Draw(pDC, pt, pItem->IsEnabled() ? xtpImageNormal : xtpImageDisabled, m_szIcon);
            if (horz) rcText.left = pt.x + m_szIcon.cx;
            else rcText.top = pt.y + m_szIcon.cy;
        }
    }
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(!pItem->IsEnabled() ? colors->m_clrTextDisabled.GetValue()
                      : selected          ? colors->m_clrTextSelected.GetValue()
                                          : colors->m_clrTextNormal.GetValue());
    if (horz) {
        CFont* old = pDC->SelectObject((m_bBoldSelected && selected) ? &m_fntBold : &m_fntNormal);
        pDC->DrawText(pItem->GetCaption(), &rcText, DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
        pDC->SelectObject(old);
    } else {
        // Vertical tabs: the caption runs top to bottom.
        CFont* old = pDC->SelectObject(&m_fntVertical);
        CSize ext = pDC->GetTextExtent(pItem->GetCaption());
        int x = rcText.CenterPoint().x + ext.cy / 2;
        int y = rcText.top + std::max<int>(0, (rcText.Height() - ext.cx) / 2);
        pDC->ExtTextOut(x, y, ETO_CLIPPED, &rcText, pItem->GetCaption(), nullptr);
        pDC->SelectObject(old);
    }
}

void CXTPTabPaintManager::DrawTabControl(CXTPTabManager* pManager, CDC* pDC, CRect rcControl) {
    if (m_bFillBackground) pDC->FillSolidRect(rcControl, m_pColorSet->m_clrHeaderFace.GetValue());
    const CRect area = pManager->GetItemsArea();
    const int saved = pDC->SaveDC();
    if (!area.IsRectEmpty()) pDC->IntersectClipRect(area);
    for (int i = 0; i < pManager->GetItemCount(); ++i) {
        CXTPTabManagerItem* item = pManager->GetItem(i);
        if (item->IsVisible()) DrawTabItem(pDC, pManager, item);
    }
    pDC->RestoreDC(saved);
    // The navigate arrows: a triangle each, grey when there is nothing more
    // to scroll to on its side.
    const BOOL horz = pManager->IsHorizontalPosition();
    const int offset = pManager->GetScrollOffset();
    const int length = pManager->GetItemsLength();
    const int room = horz ? area.Width() : area.Height();
    for (UINT id : {static_cast<UINT>(xtpTabNavigateButtonLeft), static_cast<UINT>(xtpTabNavigateButtonRight)}) {
        CXTPTabManagerNavigateButton* b = pManager->FindNavigateButton(id);
        if (!b || b->GetRect().IsRectEmpty()) continue;
        CRect r = b->GetRect();
        const bool back = id == xtpTabNavigateButtonLeft;
        const bool enabled = back ? offset > 0 : offset + room < length;
        COLORREF clr = enabled ? m_pColorSet->m_clrTextSelected.GetValue() : m_pColorSet->m_clrTextDisabled.GetValue();
        CPoint c = r.CenterPoint();
        const int k = std::max(3, std::min<int>(r.Width(), r.Height()) / 4);
        POINT tri[3];
        if (horz) {
            int d = back ? -1 : 1;
            tri[0] = {c.x + d * k / 2 + d, c.y};
            tri[1] = {c.x - d * k / 2, c.y - k};
            tri[2] = {c.x - d * k / 2, c.y + k};
        } else {
            int d = back ? -1 : 1;
            tri[0] = {c.x, c.y + d * k / 2 + d};
            tri[1] = {c.x - k, c.y - d * k / 2};
            tri[2] = {c.x + k, c.y - d * k / 2};
        }
        CBrush brush(clr);
        CPen pen(PS_SOLID, 1, clr);
        CBrush* oldBrush = pDC->SelectObject(&brush);
        CPen* oldPen = pDC->SelectObject(&pen);
        pDC->Polygon(tri, 3);
        pDC->SelectObject(oldPen);
        pDC->SelectObject(oldBrush);
    }
}

CXTPTabPaintManager* XTPTabPaintManager() {
    static CXTPTabPaintManager* manager = new CXTPTabPaintManager;
    return manager;
}

// ----------------------------------------------------------------------------
// CXTPTabManager

CXTPTabManager::CXTPTabManager() {
    m_buttons.emplace_back(xtpTabNavigateButtonLeft, xtpTabNavigateButtonAutomatic);
    m_buttons.emplace_back(xtpTabNavigateButtonRight, xtpTabNavigateButtonAutomatic);
    m_buttons.emplace_back(xtpTabNavigateButtonClose, xtpTabNavigateButtonNone);
}

CXTPTabManager::~CXTPTabManager() {
    if (m_pPaintManager) m_pPaintManager->InternalRelease();
    if (m_pImageManager) m_pImageManager->InternalRelease();
}

void CXTPTabManager::Renumber() {
    for (size_t i = 0; i < m_items.size(); ++i) m_items[i]->m_nIndex = static_cast<int>(i);
}

CXTPTabManagerItem* CXTPTabManager::InsertItem(int nItem, LPCSTR lpszItem, HWND hwndChild, int nImage,
                                               CXTPTabManagerItem* pItem) {
    if (!pItem) pItem = new CXTPTabManagerItem;
    pItem->m_strCaption = lpszItem ? lpszItem : "";
    pItem->m_hWnd = hwndChild;
    pItem->m_nImage = nImage;
    pItem->m_pTabManager = this;
    if (nItem < 0 || nItem > GetItemCount()) nItem = GetItemCount();
    m_items.insert(m_items.begin() + nItem, std::unique_ptr<CXTPTabManagerItem>(pItem));
    Renumber();
    if (hwndChild && pItem != m_pSelected) ::ShowWindow(hwndChild, SW_HIDE);
    if (!m_pSelected && pItem->IsVisible() && SelectsFirstItem()) {
        SetSelectedItem(pItem);
        return pItem;
    }
    OnItemsChanged();
    return pItem;
}

BOOL CXTPTabManager::DeleteItem(int nItem) {
    if (nItem < 0 || nItem >= GetItemCount()) return FALSE;
    CXTPTabManagerItem* item = m_items[static_cast<size_t>(nItem)].get();
    if (m_pHighlighted == item) m_pHighlighted = nullptr;
    if (m_pPressed == item) m_pPressed = nullptr;
    BOOL wasSelected = m_pSelected == item;
    if (wasSelected) m_pSelected = nullptr;
    m_items.erase(m_items.begin() + nItem);
    Renumber();
    if (wasSelected && GetItemCount() > 0) SetSelectedItem(GetItem(std::min(nItem, GetItemCount() - 1)));
    OnItemsChanged();
    return TRUE;
}

void CXTPTabManager::DeleteAllItems() {
    m_pSelected = m_pHighlighted = m_pPressed = nullptr;
    m_items.clear();
    OnItemsChanged();
}

CXTPTabManagerItem* CXTPTabManager::GetItem(int nIndex) const {
    if (nIndex < 0 || nIndex >= GetItemCount()) return nullptr;
    return m_items[static_cast<size_t>(nIndex)].get();
}

CXTPTabManagerItem* CXTPTabManager::FindItem(DWORD_PTR dwData) const {
    for (const auto& item : m_items)
        if (item->GetData() == dwData) return item.get();
    return nullptr;
}

int CXTPTabManager::GetCurSel() const { return m_pSelected ? m_pSelected->GetIndex() : -1; }

int CXTPTabManager::SetCurSel(int nIndex) {
    CXTPTabManagerItem* item = GetItem(nIndex);
    if (!item) return -1;
    int old = GetCurSel();
    SetSelectedItem(item);
    return old;
}

void CXTPTabManager::SetSelectedItem(CXTPTabManagerItem* pItem) {
    if (pItem == m_pSelected) return;
    CXTPTabManagerItem* old = m_pSelected;
    m_pSelected = pItem;
    if (old && old->GetHandle()) ::ShowWindow(old->GetHandle(), SW_HIDE);
    if (pItem && pItem->GetHandle()) ::ShowWindow(pItem->GetHandle(), SW_SHOW);
    Reposition();
    if (pItem) EnsureVisible(pItem);
    RedrawControl();
}

CXTPTabManagerItem* CXTPTabManager::HitTest(CPoint point) const {
    // Items scrolled behind the arrows or off the strip are not hit.
    if (!m_rcItemsArea.IsRectEmpty() && !m_rcItemsArea.PtInRect(point)) return nullptr;
    for (const auto& item : m_items)
        if (item->IsVisible() && item->GetRect().PtInRect(point)) return item.get();
    return nullptr;
}

void CXTPTabManager::EnsureVisible(CXTPTabManagerItem* pItem) {
    Reposition();
    if (!pItem || m_rcItemsArea.IsRectEmpty()) return;
    CRect rc = pItem->GetRect();
    if (rc.IsRectEmpty()) return;
    const BOOL horz = IsHorizontalPosition();
    const int start = horz ? m_rcItemsArea.left : m_rcItemsArea.top;
    const int end = horz ? m_rcItemsArea.right : m_rcItemsArea.bottom;
    const int a = horz ? rc.left : rc.top, b = horz ? rc.right : rc.bottom;
    int offset = m_nScrollOffset;
    if (a < start) offset -= start - a;
    else if (b > end) offset += std::min(b - end, a - start);
    if (offset != m_nScrollOffset) {
        SetScrollOffset(offset);
        Reposition();
        RedrawControl();
    }
}

CXTPTabManagerNavigateButton* CXTPTabManager::NavigateButtonAt(CPoint point) {
    for (auto& b : m_buttons)
        if (!b.GetRect().IsRectEmpty() && b.GetRect().PtInRect(point)) return &b;
    return nullptr;
}

void CXTPTabManager::ScrollItems(int nDirection) {
    const BOOL horz = IsHorizontalPosition();
    const int start = horz ? m_rcItemsArea.left : m_rcItemsArea.top;
    const int end = horz ? m_rcItemsArea.right : m_rcItemsArea.bottom;
    // The first item cut at the start (backwards) or at the end (forwards)
    // comes wholly into view.
    int offset = m_nScrollOffset;
    if (nDirection < 0) {
        for (auto it = m_items.rbegin(); it != m_items.rend(); ++it) {
            CRect rc = (*it)->GetRect();
            if (rc.IsRectEmpty()) continue;
            int a = horz ? rc.left : rc.top;
            if (a < start) {
                offset -= start - a;
                break;
            }
        }
    } else {
        for (const auto& item : m_items) {
            CRect rc = item->GetRect();
            if (rc.IsRectEmpty()) continue;
            int b = horz ? rc.right : rc.bottom;
            if (b > end) {
                offset += b - end;
                break;
            }
        }
    }
    if (offset == m_nScrollOffset) return;
    SetScrollOffset(offset);
    Reposition();
    RedrawControl();
}

CXTPTabPaintManager* CXTPTabManager::GetPaintManager() const {
    return m_pPaintManager ? m_pPaintManager : XTPTabPaintManager();
}

void CXTPTabManager::SetPaintManager(CXTPTabPaintManager* pPaintManager) {
    if (m_pPaintManager) m_pPaintManager->InternalRelease();
    m_pPaintManager = pPaintManager;
    if (m_pPaintManager) m_pPaintManager->RefreshMetrics();
    OnItemsChanged();
}

XTPTabPosition CXTPTabManager::GetPosition() const { return GetPaintManager()->GetPosition(); }

void CXTPTabManager::SetPosition(XTPTabPosition position) {
    GetPaintManager()->SetPosition(position);
    OnItemsChanged();
}

BOOL CXTPTabManager::IsHorizontalPosition() const {
    XTPTabPosition p = GetPosition();
    return p == xtpTabPositionTop || p == xtpTabPositionBottom;
}

CXTPTabManagerNavigateButton* CXTPTabManager::FindNavigateButton(UINT nID) {
    for (auto& b : m_buttons)
        if (b.GetID() == nID) return &b;
    return nullptr;
}

void CXTPTabManager::SetImageManager(CXTPImageManager* pImageManager) {
    if (m_pImageManager) m_pImageManager->InternalRelease();
    m_pImageManager = pImageManager;
    OnItemsChanged();
}

void CXTPTabManager::Reposition() { GetPaintManager()->RepositionTabControl(this, MeasureDC(), GetControlRect()); }

void CXTPTabManager::OnItemClick(CXTPTabManagerItem* pItem) {
    if (!pItem || !pItem->IsEnabled() || pItem == m_pSelected) return;
    if (!OnSelectionChanging(pItem)) return;
    SetSelectedItem(pItem);
    OnSelectionChanged(pItem);
}

void CXTPTabManager::OnItemsChanged() {
    Reposition();
    RedrawControl();
}

void CXTPTabManager::SetHighlighted(CXTPTabManagerItem* pItem) {
    if (pItem == m_pHighlighted) return;
    CXTPTabManagerItem* old = m_pHighlighted;
    m_pHighlighted = pItem;
    if (old) old->Redraw();
    if (pItem) pItem->Redraw();
}

int CXTPTabManager::GetItemsLength() const {
    int first = INT_MAX, last = INT_MIN;
    BOOL horz = IsHorizontalPosition();
    for (const auto& item : m_items) {
        CRect rc = item->GetRect();
        if (!item->IsVisible() || rc.IsRectEmpty()) continue;
        first = std::min<int>(first, horz ? rc.left : rc.top);
        last = std::max<int>(last, horz ? rc.right : rc.bottom);
    }
    return last > first ? last - first : 0;
}

// ----------------------------------------------------------------------------
// CXTPTabControl

BEGIN_MESSAGE_MAP(CXTPTabControl, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_MESSAGE(WM_SETFONT, OnSetFontMsg)
END_MESSAGE_MAP()

CXTPTabControl::CXTPTabControl() : m_pToolTipContext(std::make_unique<CXTPToolTipContext>()) {
    m_pPaintManager = new CXTPTabPaintManager;
}

CXTPTabControl::~CXTPTabControl() {
    if (m_hWnd) DestroyWindow();
}

BOOL CXTPTabControl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    static LPCSTR cls = AfxRegisterWndClass(CS_DBLCLKS, nullptr, nullptr, nullptr);
    if (!CWnd::Create(cls, nullptr, dwStyle | WS_CHILD | WS_CLIPCHILDREN, rect, pParentWnd, nID)) return FALSE;
    Reposition();
    return TRUE;
}

CRect CXTPTabControl::GetControlRect() const {
    CRect rc;
    if (m_hWnd) GetClientRect(&rc);
    return rc;
}

void CXTPTabControl::RedrawControl(LPCRECT lpRect) {
    if (!m_hWnd) return;
    if (lpRect && !CRect(lpRect).IsRectEmpty())
        InvalidateRect(lpRect, FALSE);
    else
        Invalidate(FALSE);
}

void CXTPTabControl::SetSelectedItem(CXTPTabManagerItem* pItem) {
    CXTPTabManager::SetSelectedItem(pItem);
    ShowSelectedWindow();
}

void CXTPTabControl::ShowSelectedWindow() {
    if (!m_pSelected || !m_pSelected->GetHandle() || !m_hWnd) return;
    CRect rc;
    GetClientRect(&rc);
    int header = GetPaintManager()->GetHeaderHeight(this);
    CRect margin = GetPaintManager()->GetAppearanceSet()->m_rcHeaderMargin;
    switch (GetPosition()) {
    case xtpTabPositionTop: rc.top += margin.top + header; break;
    case xtpTabPositionBottom: rc.bottom -= margin.bottom + header; break;
    case xtpTabPositionLeft: rc.left += margin.left + header; break;
    default: rc.right -= margin.right + header; break;
    }
    if (::GetParent(m_pSelected->GetHandle()) == m_hWnd)
        ::SetWindowPos(m_pSelected->GetHandle(), nullptr, rc.left, rc.top, rc.Width(), rc.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL CXTPTabControl::OnSelectionChanging(CXTPTabManagerItem*) {
    CWnd* parent = GetParent();
    if (!parent) return TRUE;
    NMHDR nm{m_hWnd, static_cast<UINT_PTR>(GetDlgCtrlID()), TCN_SELCHANGING};
    return parent->SendMessage(WM_NOTIFY, static_cast<WPARAM>(GetDlgCtrlID()), reinterpret_cast<LPARAM>(&nm)) == 0;
}

void CXTPTabControl::OnSelectionChanged(CXTPTabManagerItem*) {
    CWnd* parent = GetParent();
    if (!parent) return;
    NMHDR nm{m_hWnd, static_cast<UINT_PTR>(GetDlgCtrlID()), TCN_SELCHANGE};
    parent->SendMessage(WM_NOTIFY, static_cast<WPARAM>(GetDlgCtrlID()), reinterpret_cast<LPARAM>(&nm));
}

void CXTPTabControl::OnItemsChanged() {
    CXTPTabManager::OnItemsChanged();
    ShowSelectedWindow();
}

INT_PTR CXTPTabControl::OnToolHitTest(CPoint point, TOOLINFO* pTI) const {
    CXTPTabManagerItem* item = HitTest(point);
    if (!item) return -1;
    CString tip = item->GetTooltip();
    if (tip.IsEmpty()) return -1;
    if (pTI) CXTPToolTipContext::FillInToolInfo(pTI, m_hWnd, item->GetRect(), item->GetIndex() + 1, tip);
    return item->GetIndex() + 1;
}

BOOL CXTPTabControl::OnEraseBkgnd(CDC*) { return TRUE; }

void CXTPTabControl::OnPaint() {
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    if (rc.IsRectEmpty()) return;
    CXTPBufferDC buffer(&dc, rc);
    CDC* pDC = buffer.IsBuffered() ? static_cast<CDC*>(&buffer) : static_cast<CDC*>(&dc);
    GetPaintManager()->DrawTabControl(this, pDC, rc);
}

void CXTPTabControl::OnSize(UINT nType, int cx, int cy) {
    CWnd::OnSize(nType, cx, cy);
    Reposition();
    ShowSelectedWindow();
    Invalidate(FALSE);
}

void CXTPTabControl::OnLButtonDown(UINT, CPoint point) {
    if (m_bToolTips) m_pToolTipContext->FilterToolTipMessage(this, WM_LBUTTONDOWN, 0, MAKELPARAM(point.x, point.y));
    if (CXTPTabManagerNavigateButton* b = NavigateButtonAt(point)) {
        if (b->GetID() == xtpTabNavigateButtonLeft) ScrollItems(-1);
        else if (b->GetID() == xtpTabNavigateButtonRight) ScrollItems(1);
        return;
    }
    CXTPTabManagerItem* item = HitTest(point);
    if (!item) return;
    SetPressed(item);
    item->Redraw();
    if (OnBeforeItemClick(item)) OnItemClick(item);
    if (m_hWnd && GetPressed()) {
        CXTPTabManagerItem* pressed = GetPressed();
        SetPressed(nullptr);
        pressed->Redraw();
    }
}

void CXTPTabControl::OnLButtonUp(UINT nFlags, CPoint point) { CWnd::OnLButtonUp(nFlags, point); }

void CXTPTabControl::OnMouseMove(UINT nFlags, CPoint point) {
    if (!m_bMouseTracked) {
        TRACKMOUSEEVENT tme{sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_hWnd, 0};
        ::TrackMouseEvent(&tme);
        m_bMouseTracked = TRUE;
    }
    SetHighlighted(HitTest(point));
    if (m_bToolTips) m_pToolTipContext->FilterToolTipMessage(this, WM_MOUSEMOVE, nFlags, MAKELPARAM(point.x, point.y));
}

void CXTPTabControl::OnMouseLeave() {
    m_bMouseTracked = FALSE;
    SetHighlighted(nullptr);
    if (m_bToolTips) m_pToolTipContext->FilterToolTipMessage(this, WM_MOUSELEAVE, 0, 0);
}

LRESULT CXTPTabControl::OnSetFontMsg(WPARAM wParam, LPARAM lParam) {
    LOGFONT lf{};
    if (wParam && ::GetObject(reinterpret_cast<HGDIOBJ>(wParam), sizeof(lf), &lf)) {
        // A strip with the shared paint manager gets one of its own for its font.
        if (!m_pPaintManager) {
            auto* pm = new CXTPTabPaintManager;
            pm->SetPosition(GetPaintManager()->GetPosition());
            pm->SetLayout(GetPaintManager()->GetLayout());
            m_pPaintManager = pm;
        }
        m_pPaintManager->SetFontIndirect(&lf);
        OnItemsChanged();
    }
    if (lParam) Invalidate(FALSE);
    return Default();
}
