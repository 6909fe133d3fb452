// Edit, combo-box and gallery controls of command bars.
#include "bars/barsinternal.h"
#include "theme/themeinternal.h"

#include <algorithm>

using namespace xtpkit_internal;

IMPLEMENT_DYNCREATE(CXTPControlEdit, CXTPControl)
IMPLEMENT_DYNCREATE(CXTPControlComboBox, CXTPControl)
IMPLEMENT_DYNCREATE(CXTPControlGallery, CXTPControl)
IMPLEMENT_DYNAMIC(CXTPControlGalleryItem, CCmdTarget)
IMPLEMENT_DYNAMIC(CXTPControlGalleryItems, CCmdTarget)

namespace {
constexpr UINT kEditId = 0xE8F0;   // id of the edit windows inside bars
constexpr int kComboButton = 16;

// Offers a key pressed in an edit window of a bar to the bar; returns the
// bar's answer (xtpSpecialKeyUnused when the key is no special key).
int OfferSpecialKey(CXTPControl* c, const MSG* pMsg) {
    CXTPCommandBar* bar = c ? c->GetParent() : nullptr;
    if (!bar) return xtpSpecialKeyUnused;
    const int key = CXTPCommandBar::SpecialKeyOf(static_cast<UINT>(pMsg->wParam));
    if (key < 0) return xtpSpecialKeyUnused;
    return bar->ProcessSpecialKey(static_cast<XTPSpecialKey>(key));
}

bool WindowsAllowed(CXTPControl* c) {
    CXTPCommandBar* bar = c->GetParent();
    return bar && bar->GetSafeHwnd() && c->IsVisible() && !c->GetRect().IsRectEmpty();
}
} // namespace

// ----------------------------------------------------------------------------
// Edit windows

BEGIN_MESSAGE_MAP(CXTPControlEditCtrl, CEdit)
    ON_CONTROL_REFLECT(EN_CHANGE, OnChange)
    ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

BOOL CXTPControlEditCtrl::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message == WM_KEYDOWN && m_pControl) {
        const int answer = OfferSpecialKey(m_pControl, pMsg);
        if (answer == xtpSpecialKeyHandled) return TRUE;
        if (answer == xtpSpecialKeyPassThrough) return CEdit::PreTranslateMessage(pMsg);
        // The control's own keys first: 1 used, 2 left to the edit window.
        const BOOL hook = m_pControl->OnHookKeyDown(static_cast<UINT>(pMsg->wParam), pMsg->lParam);
        if (hook == 2) return CEdit::PreTranslateMessage(pMsg);
        if (hook) return TRUE;
        if (pMsg->wParam == VK_RETURN) {
            m_pControl->OnExecute();
            return TRUE;
        }
        if (pMsg->wParam == VK_ESCAPE) {
            SetWindowText(m_pControl->m_strEditText.GetString());
            if (CWnd* site = m_pControl->GetParent() ? m_pControl->GetParent()->GetSite() : nullptr) site->SetFocus();
            return TRUE;
        }
    }
    return CEdit::PreTranslateMessage(pMsg);
}

void CXTPControlEditCtrl::OnChange() {
    if (!m_pControl) return;
    CString text;
    GetWindowText(text);
    if (text == m_pControl->m_strEditText) return;
    m_pControl->m_strEditText = text;
    m_pControl->OnEditChanged();
}

void CXTPControlEditCtrl::OnKillFocus(CWnd* pNewWnd) {
    CEdit::OnKillFocus(pNewWnd);
    if (m_pControl) m_pControl->RedrawParent();
}

BEGIN_MESSAGE_MAP(CXTPControlComboBoxEditCtrl, CEdit)
    ON_CONTROL_REFLECT(EN_CHANGE, OnChange)
END_MESSAGE_MAP()

BOOL CXTPControlComboBoxEditCtrl::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message == WM_KEYDOWN && m_pControl) {
        const int answer = OfferSpecialKey(m_pControl, pMsg);
        if (answer == xtpSpecialKeyHandled) return TRUE;
        if (answer == xtpSpecialKeyPassThrough) return CEdit::PreTranslateMessage(pMsg);
        // 1 used, 2 left to the edit window, 0 not used.
        const BOOL hook = m_pControl->OnHookKeyDown(static_cast<UINT>(pMsg->wParam), pMsg->lParam);
        if (hook == 1) return TRUE;
    }
    return CEdit::PreTranslateMessage(pMsg);
}

void CXTPControlComboBoxEditCtrl::OnChange() {
    if (!m_pControl) return;
    CString text;
    GetWindowText(text);
    if (text == m_pControl->m_strEditText) return;
    m_pControl->m_strEditText = text;
    m_pControl->OnEditChanged();
}

namespace {
// The text of a bar's edit window drawn into a DC in the window's font.
void DrawEditWindowText(CDC* pDC, CEdit* edit, const CString& fallback, CRect rcText) {
    CString text = fallback;
    CFont* font = nullptr;
    if (edit && edit->GetSafeHwnd()) {
        edit->GetWindowText(text);
        font = edit->GetFont();
    }
    CFont* old = font ? pDC->SelectObject(font) : nullptr;
    pDC->DrawText(text, &rcText, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    if (old) pDC->SelectObject(old);
}
} // namespace

// ----------------------------------------------------------------------------
// CXTPControlEdit

void CXTPControlEdit::DrawEditText(CDC* pDC, CRect rcText) {
    DrawEditWindowText(pDC, m_pEdit.get(), m_strEditText, rcText);
}

CXTPControlEdit::CXTPControlEdit() {
    m_controlType = xtpControlEdit;
    m_nWidth = 100;
}

CXTPControlEdit::~CXTPControlEdit() {
    if (m_pEdit && m_pEdit->GetSafeHwnd()) m_pEdit->DestroyWindow();
}

CString CXTPControlEdit::GetEditText() const {
    if (m_pEdit && m_pEdit->GetSafeHwnd()) {
        CString s;
        m_pEdit->GetWindowText(s);
        return s;
    }
    return m_strEditText;
}

void CXTPControlEdit::SetEditText(LPCSTR lpszText) {
    m_strEditText = lpszText ? lpszText : "";
    if (m_pEdit && m_pEdit->GetSafeHwnd()) {
        CString cur;
        m_pEdit->GetWindowText(cur);
        if (cur != m_strEditText) m_pEdit->SetWindowText(m_strEditText.GetString());
    }
    RedrawParent();
}

void CXTPControlEdit::SetReadOnly(BOOL bReadOnly) {
    m_bReadOnly = bReadOnly;
    if (m_pEdit && m_pEdit->GetSafeHwnd()) m_pEdit->SetReadOnly(bReadOnly);
}

CRect CXTPControlEdit::GetEditRect() const {
    CRect rc = m_rcControl;
    int width = m_nWidth > 0 ? m_nWidth : 100;
    rc.left = rc.right - width;
    rc.DeflateRect(4, 3, 3, 3);
    return rc;
}

void CXTPControlEdit::EnsureEdit() {
    if (!WindowsAllowed(this)) return;
    if (!m_pEdit) {
        m_pEdit.reset(CreateEditControl());
        if (!m_pEdit) return;
        m_pEdit->m_pControl = this;
    }
    if (!m_pEdit->GetSafeHwnd()) {
        DWORD style = WS_CHILD | ES_AUTOHSCROLL | (m_bReadOnly ? ES_READONLY : 0);
        if (!m_pEdit->Create(style, GetEditRect(), m_pParent, kEditId)) return;
        CXTPPaintManager* pm = m_pParent->GetPaintManager();
        m_pEdit->SetFont(pm->GetRegularFont(), FALSE);
        m_pEdit->SetWindowText(m_strEditText.GetString());
    }
}

CSize CXTPControlEdit::GetSize(CDC* pDC) {
    CXTPPaintManager* pm = m_pParent ? m_pParent->GetPaintManager() : XTPPaintManager();
    return pm->DrawControlEdit(pDC, this, FALSE);
}

void CXTPControlEdit::Draw(CDC* pDC) {
    CXTPPaintManager* pm = m_pParent ? m_pParent->GetPaintManager() : XTPPaintManager();
    pm->DrawControlEdit(pDC, this, TRUE);
}

void CXTPControlEdit::SetRect(CRect rcControl) {
    CXTPControl::SetRect(rcControl);
    OnShowWindowsInBar(TRUE);
}

void CXTPControlEdit::OnShowWindowsInBar(BOOL bShow) {
    if (bShow && WindowsAllowed(this)) {
        EnsureEdit();
        if (m_pEdit && m_pEdit->GetSafeHwnd()) {
            CRect rc = GetEditRect();
            m_pEdit->SetWindowPos(nullptr, rc.left, rc.top, rc.Width(), rc.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
            m_pEdit->EnableWindow(m_bEnabled);
            m_pEdit->ShowWindow(SW_SHOWNA);
        }
    } else if (m_pEdit && m_pEdit->GetSafeHwnd()) {
        m_pEdit->ShowWindow(SW_HIDE);
    }
}

void CXTPControlEdit::OnRemoved() {
    if (m_pEdit && m_pEdit->GetSafeHwnd()) {
        m_strEditText = GetEditText();
        m_pEdit->DestroyWindow();
    }
}

void CXTPControlEdit::SetEnabled(BOOL bEnabled) {
    CXTPControl::SetEnabled(bEnabled);
    if (m_pEdit && m_pEdit->GetSafeHwnd()) m_pEdit->EnableWindow(bEnabled);
}

void CXTPControlEdit::OnClick(BOOL, CPoint) {
    if (!m_bEnabled) return;
    EnsureEdit();
    if (m_pEdit && m_pEdit->GetSafeHwnd()) {
        m_pEdit->SetFocus();
        m_pEdit->SetSel(0, -1);
    }
}

void CXTPControlEdit::Copy(CXTPControl* pControl, BOOL bRecursive) {
    CXTPControl::Copy(pControl, bRecursive);
    if (auto* other = dynamic_cast<CXTPControlEdit*>(pControl)) {
        m_strEditText = other->GetEditText();
        m_bLabel = other->m_bLabel;
        m_bReadOnly = other->m_bReadOnly;
    }
}

CXTPControlEditCtrl* CXTPControlEdit::CreateEditControl() { return new CXTPControlEditCtrl; }

void CXTPControlEdit::OnEditChanged() {
    // The edit's text is the control's value; owners that need every change
    // derive from the control.
}

// ----------------------------------------------------------------------------
// CXTPControlComboBox

CXTPControlComboBox::CXTPControlComboBox() {
    m_controlType = xtpControlComboBox;
    m_nWidth = 120;
}

CXTPControlComboBox::~CXTPControlComboBox() {
    if (m_pEdit && m_pEdit->GetSafeHwnd()) m_pEdit->DestroyWindow();
    if (m_pList) {
        m_pList->m_pCombo = nullptr;
        m_pList->InternalRelease();
        m_pList = nullptr;
    }
}

int CXTPControlComboBox::AddString(LPCSTR lpszString) {
    m_items.push_back(Item{CString(lpszString ? lpszString : ""), 0});
    return GetCount() - 1;
}

int CXTPControlComboBox::InsertString(int nIndex, LPCSTR lpszString) {
    if (nIndex < 0 || nIndex > GetCount()) nIndex = GetCount();
    m_items.insert(m_items.begin() + nIndex, Item{CString(lpszString ? lpszString : ""), 0});
    if (m_nCurSel >= nIndex) ++m_nCurSel;
    return nIndex;
}

int CXTPControlComboBox::DeleteItem(int nIndex) {
    if (nIndex < 0 || nIndex >= GetCount()) return CB_ERR;
    m_items.erase(m_items.begin() + nIndex);
    if (m_nCurSel == nIndex)
        m_nCurSel = -1;
    else if (m_nCurSel > nIndex)
        --m_nCurSel;
    return GetCount();
}

void CXTPControlComboBox::ResetContent() {
    m_items.clear();
    m_nCurSel = -1;
    if (m_bDropDownList) m_strEditText.Empty();
    RedrawParent();
}

int CXTPControlComboBox::SetCurSel(int nIndex) {
    if (nIndex >= GetCount() || nIndex < -1) nIndex = -1;
    m_nCurSel = nIndex;
    SetEditText(nIndex >= 0 ? m_items[static_cast<size_t>(nIndex)].text.GetString() : "");
    return nIndex >= 0 ? nIndex : CB_ERR;
}

CString CXTPControlComboBox::GetListBoxText(int nIndex) const {
    if (nIndex < 0 || nIndex >= GetCount()) return CString();
    return m_items[static_cast<size_t>(nIndex)].text;
}

int CXTPControlComboBox::FindStringExact(int nStart, LPCSTR lpszFind) const {
    if (!lpszFind) return CB_ERR;
    int n = GetCount();
    for (int k = 0; k < n; ++k) {
        int i = (nStart + 1 + k) % std::max(n, 1);
        if (m_items[static_cast<size_t>(i)].text.CompareNoCase(lpszFind) == 0) return i;
    }
    return CB_ERR;
}

int CXTPControlComboBox::FindString(int nStart, LPCSTR lpszFind) const {
    if (!lpszFind) return CB_ERR;
    CString prefix = lpszFind;
    prefix.MakeLower();
    int n = GetCount();
    for (int k = 0; k < n; ++k) {
        int i = (nStart + 1 + k) % std::max(n, 1);
        CString t = m_items[static_cast<size_t>(i)].text;
        t.MakeLower();
        if (t.Left(prefix.GetLength()) == prefix) return i;
    }
    return CB_ERR;
}

DWORD_PTR CXTPControlComboBox::GetItemData(int nIndex) const {
    if (nIndex < 0 || nIndex >= GetCount()) return static_cast<DWORD_PTR>(CB_ERR);
    return m_items[static_cast<size_t>(nIndex)].data;
}

int CXTPControlComboBox::SetItemData(int nIndex, DWORD_PTR dwItemData) {
    if (nIndex < 0 || nIndex >= GetCount()) return CB_ERR;
    m_items[static_cast<size_t>(nIndex)].data = dwItemData;
    return 0;
}

void CXTPControlComboBox::SetDropDownListStyle(BOOL bDropDownList) {
    m_bDropDownList = bDropDownList;
    if (m_bDropDownList && m_pEdit && m_pEdit->GetSafeHwnd()) m_pEdit->DestroyWindow();
    OnShowWindowsInBar(TRUE);
    RedrawParent();
}

CString CXTPControlComboBox::GetEditText() const {
    if (!m_bDropDownList && m_pEdit && m_pEdit->GetSafeHwnd()) {
        CString s;
        m_pEdit->GetWindowText(s);
        return s;
    }
    return m_strEditText;
}

void CXTPControlComboBox::SetEditText(LPCSTR lpszText) {
    m_strEditText = lpszText ? lpszText : "";
    if (m_pEdit && m_pEdit->GetSafeHwnd()) {
        CString cur;
        m_pEdit->GetWindowText(cur);
        if (cur != m_strEditText) m_pEdit->SetWindowText(m_strEditText.GetString());
    }
    RedrawParent();
}

int CXTPControlComboBox::GetMaxItemWidth() {
    CXTPPaintManager* pm = m_pParent ? m_pParent->GetPaintManager() : XTPPaintManager();
    int w = 0;
    for (const Item& it : m_items) w = std::max<int>(w, TextExtent(pm->GetRegularFont(), it.text).cx);
    return w + 12;
}

CRect CXTPControlComboBox::GetDropDownButtonRect() const {
    CRect rc = m_rcControl;
    return CRect(rc.right - kComboButton - 1, rc.top + 2, rc.right - 1, rc.bottom - 2);
}

CRect CXTPControlComboBox::GetEditRect() const {
    CRect rc = m_rcControl;
    int width = m_nWidth > 0 ? m_nWidth : 120;
    rc.left = rc.right - width;
    rc.DeflateRect(5, 3, kComboButton + 2, 3);
    return rc;
}

void CXTPControlComboBox::EnsureEdit() {
    if (m_bDropDownList || !WindowsAllowed(this)) return;
    if (!m_pEdit) {
        m_pEdit.reset(CreateEditControl());
        if (!m_pEdit) return;
        m_pEdit->m_pControl = this;
    }
    if (!m_pEdit->GetSafeHwnd()) {
        if (!m_pEdit->Create(WS_CHILD | ES_AUTOHSCROLL, GetEditRect(), m_pParent, kEditId + 1)) return;
        m_pEdit->SetFont(m_pParent->GetPaintManager()->GetRegularFont(), FALSE);
        m_pEdit->SetWindowText(m_strEditText.GetString());
    }
}

CSize CXTPControlComboBox::GetSize(CDC* pDC) {
    CXTPPaintManager* pm = m_pParent ? m_pParent->GetPaintManager() : XTPPaintManager();
    return pm->DrawControlComboBox(pDC, this, FALSE);
}

void CXTPControlComboBox::Draw(CDC* pDC) {
    CXTPPaintManager* pm = m_pParent ? m_pParent->GetPaintManager() : XTPPaintManager();
    pm->DrawControlComboBox(pDC, this, TRUE);
}

void CXTPControlComboBox::SetRect(CRect rcControl) {
    CXTPControl::SetRect(rcControl);
    OnShowWindowsInBar(TRUE);
}

void CXTPControlComboBox::OnShowWindowsInBar(BOOL bShow) {
    if (bShow && !m_bDropDownList && WindowsAllowed(this)) {
        EnsureEdit();
        if (m_pEdit && m_pEdit->GetSafeHwnd()) {
            CRect rc = GetEditRect();
            m_pEdit->SetWindowPos(nullptr, rc.left, rc.top, rc.Width(), rc.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
            m_pEdit->EnableWindow(m_bEnabled);
            m_pEdit->ShowWindow(SW_SHOWNA);
        }
    } else if (m_pEdit && m_pEdit->GetSafeHwnd()) {
        m_pEdit->ShowWindow(SW_HIDE);
    }
}

void CXTPControlComboBox::OnRemoved() {
    ShowDropDown(FALSE);
    if (m_pEdit && m_pEdit->GetSafeHwnd()) {
        m_strEditText = GetEditText();
        m_pEdit->DestroyWindow();
    }
}

void CXTPControlComboBox::SetEnabled(BOOL bEnabled) {
    CXTPControl::SetEnabled(bEnabled);
    if (m_pEdit && m_pEdit->GetSafeHwnd()) m_pEdit->EnableWindow(bEnabled);
}

void CXTPControlComboBox::ShowDropDown(BOOL bShow) {
    if (!bShow) {
        if (m_bDropped && m_pList) m_pList->SetPopuped(FALSE);
        m_bDropped = FALSE;
        RedrawParent();
        return;
    }
    if (m_bDropped || !m_bEnabled || !m_pParent || !m_pParent->GetSafeHwnd()) return;
    if (!m_pList) {
        m_pList = CreateComboBoxList();
        if (!m_pList) return;
        m_pList->m_pCombo = this;
        m_pList->SetCommandBars(GetCommandBars());
    }
    m_pList->m_nHot = m_nCurSel;
    m_pList->m_nChosen = -1;
    m_pList->m_nTop = std::max(0, m_nCurSel - m_nDropDownItemCount + 1);
    CRect rc = m_rcControl;
    rc.left = rc.right - (m_nWidth > 0 ? m_nWidth : 120);
    m_pParent->ClientToScreen(&rc);
    m_bDropped = TRUE;
    RedrawParent();
    if (!m_pList->Popup(rc.left, rc.bottom, &rc)) {
        m_bDropped = FALSE;
        RedrawParent();
        return;
    }
    CXTPCommandBars* bars = GetCommandBars();
    CXTPPopupTracker* tracker = bars ? bars->GetTracker() : nullptr;
    if (tracker && !tracker->IsTracking()) {
        tracker->Run(m_pList, m_pParent, m_pParent->GetSite(), TRUE, FALSE);
        m_bDropped = FALSE;
        RedrawParent();
        int chosen = m_pList ? m_pList->m_nChosen : -1;
        if (chosen >= 0 && chosen < GetCount()) {
            SetCurSel(chosen);
            OnSelChanged();
        }
    }
}

void CXTPControlComboBox::OnClick(BOOL bKeyboard, CPoint) {
    if (!m_bEnabled) return;
    // A click on the text of an editable combo box goes to its edit window;
    // anywhere else it opens or closes the list.
    ShowDropDown(!m_bDropped);
}

void CXTPControlComboBox::DrawEditText(CDC* pDC, CRect rcText) {
    DrawEditWindowText(pDC, m_pEdit.get(), m_strEditText, rcText);
}

BOOL CXTPControlComboBox::OnHookKeyDown(UINT nChar, LPARAM) {
    switch (nChar) {
    case VK_F4:
        ShowDropDown(!m_bDropped);
        return TRUE;
    case VK_DOWN:
    case VK_UP: {
        if (m_bDropped) return FALSE;
        int n = GetCount();
        if (n == 0) return TRUE;
        int sel = m_nCurSel < 0 ? 0 : std::clamp(m_nCurSel + (nChar == VK_DOWN ? 1 : -1), 0, n - 1);
        if (sel != m_nCurSel) {
            SetCurSel(sel);
            OnSelChanged();
        }
        return TRUE;
    }
    case VK_RETURN:
        if (!m_bDropped) {
            OnExecute();
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

void CXTPControlComboBox::OnSelChanged() {
    // The selection is the control's value: run it so that the site hears of
    // the choice (the execute notification, then WM_COMMAND).
    OnExecute();
}

void CXTPControlComboBox::OnEditChanged() {}

CXTPControlComboBoxEditCtrl* CXTPControlComboBox::CreateEditControl() { return new CXTPControlComboBoxEditCtrl; }

CXTPControlComboBoxList* CXTPControlComboBox::CreateComboBoxList() { return new CXTPControlComboBoxList; }

void CXTPControlComboBox::Copy(CXTPControl* pControl, BOOL bRecursive) {
    CXTPControl::Copy(pControl, bRecursive);
    if (auto* other = dynamic_cast<CXTPControlComboBox*>(pControl)) {
        m_items = other->m_items;
        m_nCurSel = other->m_nCurSel;
        m_bDropDownList = other->m_bDropDownList;
        m_nDropDownWidth = other->m_nDropDownWidth;
        m_nDropDownItemCount = other->m_nDropDownItemCount;
        m_strEditText = other->GetEditText();
    }
}

// ----------------------------------------------------------------------------
// Gallery items

CSize CXTPControlGalleryItem::GetSize() const {
    if (m_szItem.cx > 0 && m_szItem.cy > 0) return m_szItem;
    return m_pItems ? m_pItems->GetItemSize() : CSize(20, 20);
}

CXTPImageManagerIcon* CXTPControlGalleryItem::GetImage() const {
    if (m_nImage < 0 || !m_pItems) return nullptr;
    return m_pItems->GetImageManager()->GetImage(static_cast<UINT>(m_nImage));
}

void CXTPControlGalleryItem::Draw(CDC* pDC, CXTPControlGallery* pGallery, CRect rcItem, BOOL bEnabled, BOOL bSelected,
                                  BOOL bPressed, BOOL bChecked) {
    CXTPPaintManager* pm = pGallery && pGallery->GetParent() ? pGallery->GetParent()->GetPaintManager() : XTPPaintManager();
    if (m_bLabel) {
        if (pGallery) pGallery->DrawLabel(pDC, this, rcItem);
        return;
    }
    pm->DrawRectangle(pDC, rcItem, bSelected, bPressed, bEnabled, bChecked, FALSE, xtpBarTypeNormal, xtpBarPopup);
    if (CXTPImageManagerIcon* image = GetImage()) {
        CPoint pt(rcItem.CenterPoint().x - image->GetWidth() / 2, rcItem.CenterPoint().y - image->GetHeight() / 2);
        image->Draw(pDC, pt, bEnabled ? xtpImageNormal : xtpImageDisabled);
        return;
    }
    CRect rcText = rcItem;
    rcText.DeflateRect(2, 2);
    CFont* old = pDC->SelectObject(pm->GetRegularFont());
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(bEnabled ? GetXtremeColor(XPCOLOR_TOOLBAR_TEXT) : GetXtremeColor(XPCOLOR_DISABLED));
    pDC->DrawText(m_strCaption, &rcText, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
    pDC->SelectObject(old);
}

CXTPControlGalleryItems* CXTPControlGalleryItems::CreateItems(CXTPCommandBars* pCommandBars, int nId) {
    auto* items = new CXTPControlGalleryItems;
    items->m_pCommandBars = pCommandBars;
    items->m_nId = nId;
    return items;
}

CXTPControlGalleryItems::~CXTPControlGalleryItems() = default;

void CXTPControlGalleryItems::InternalRelease() {
    if (--m_nRefs <= 0) delete this;
}

CXTPImageManager* CXTPControlGalleryItems::GetImageManager() const {
    return m_pCommandBars ? m_pCommandBars->GetImageManager() : XTPImageManager();
}

CXTPControlGalleryItem* CXTPControlGalleryItems::AddItem(CXTPControlGalleryItem* pItem, int nId, int nImage) {
    if (!pItem) return nullptr;
    if (nId != -1) pItem->m_nId = nId;
    pItem->m_nImage = nImage;
    pItem->m_pItems = this;
    m_items.emplace_back(pItem);
    return pItem;
}

CXTPControlGalleryItem* CXTPControlGalleryItems::AddItem(int nId, int nImage) {
    return AddItem(new CXTPControlGalleryItem, nId, nImage);
}

CXTPControlGalleryItem* CXTPControlGalleryItems::AddItem(LPCSTR lpszCaption, int nId, int nImage) {
    CXTPControlGalleryItem* item = AddItem(new CXTPControlGalleryItem, nId, nImage);
    item->SetCaption(lpszCaption);
    return item;
}

CXTPControlGalleryItem* CXTPControlGalleryItems::AddLabel(LPCSTR lpszCaption) {
    auto* item = new CXTPControlGalleryItem;
    item->m_bLabel = TRUE;
    item->SetCaption(lpszCaption);
    return AddItem(item, -1, -1);
}

void CXTPControlGalleryItems::RemoveAll() { m_items.clear(); }

CXTPControlGalleryItem* CXTPControlGalleryItems::GetItem(int nIndex) const {
    if (nIndex < 0 || nIndex >= GetItemCount()) return nullptr;
    return m_items[static_cast<size_t>(nIndex)].get();
}

// ----------------------------------------------------------------------------
// CXTPControlGallery

CXTPControlGallery::CXTPControlGallery() { m_controlType = xtpControlGallery; }

CXTPControlGallery::~CXTPControlGallery() {
    if (m_pItems) m_pItems->InternalRelease();
}

void CXTPControlGallery::SetItems(CXTPControlGalleryItems* pItems) {
    if (pItems == m_pItems) return;
    if (pItems) pItems->InternalAddRef();
    if (m_pItems) m_pItems->InternalRelease();
    m_pItems = pItems;
    DelayLayoutParent();
}

int CXTPControlGallery::GetItemCount() const { return m_pItems ? m_pItems->GetItemCount() : 0; }

CXTPControlGalleryItem* CXTPControlGallery::GetItem(int nIndex) const { return m_pItems ? m_pItems->GetItem(nIndex) : nullptr; }

void CXTPControlGallery::SetSelectedItem(int nItem) {
    if (nItem == m_nSelected) return;
    m_nSelected = nItem;
    RedrawParent();
}

void CXTPControlGallery::LayoutItems() const {
    m_rcItems.assign(static_cast<size_t>(GetItemCount()), CRect());
    CRect rc = m_rcControl;
    rc.DeflateRect(2, 2);
    int x = rc.left, y = rc.top, rowHeight = 0;
    for (int i = 0; i < GetItemCount(); ++i) {
        CXTPControlGalleryItem* item = GetItem(i);
        if (item->IsLabel()) {
            if (!m_bShowLabels) continue;
            if (x != rc.left) {
                y += rowHeight;
                x = rc.left;
                rowHeight = 0;
            }
            int h = XTPPaintManager()->GetTextHeight() + 6;
            m_rcItems[static_cast<size_t>(i)] = CRect(rc.left, y, rc.right, y + h);
            y += h;
            continue;
        }
        CSize sz = item->GetSize();
        if (x + sz.cx > rc.right && x != rc.left) {
            y += rowHeight;
            x = rc.left;
            rowHeight = 0;
        }
        m_rcItems[static_cast<size_t>(i)] = CRect(x, y, x + sz.cx, y + sz.cy);
        x += sz.cx;
        rowHeight = std::max<int>(rowHeight, sz.cy);
    }
}

CRect CXTPControlGallery::GetItemDrawRect(int nIndex) const {
    LayoutItems();
    if (nIndex < 0 || nIndex >= static_cast<int>(m_rcItems.size())) return CRect();
    return m_rcItems[static_cast<size_t>(nIndex)];
}

int CXTPControlGallery::HitTestItem(CPoint point, CRect* pRect) const {
    LayoutItems();
    for (int i = 0; i < static_cast<int>(m_rcItems.size()); ++i) {
        CXTPControlGalleryItem* item = GetItem(i);
        if (!item || item->IsLabel()) continue;
        if (m_rcItems[static_cast<size_t>(i)].PtInRect(point)) {
            if (pRect) *pRect = m_rcItems[static_cast<size_t>(i)];
            return i;
        }
    }
    return -1;
}

void CXTPControlGallery::DrawLabel(CDC* pDC, CXTPControlGalleryItem* pLabel, CRect rc) {
    CXTPPaintManager* pm = m_pParent ? m_pParent->GetPaintManager() : XTPPaintManager();
    pDC->FillSolidRect(rc, GetXtremeColor(XPCOLOR_LABEL));
    CRect rcText = rc;
    rcText.DeflateRect(6, 0);
    CFont* old = pDC->SelectObject(pm->GetRegularBoldFont());
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(GetXtremeColor(XPCOLOR_TOOLBAR_TEXT));
    pDC->DrawText(pLabel->GetCaption(), &rcText, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    pDC->SelectObject(old);
}

CSize CXTPControlGallery::GetSize(CDC*) {
    if (m_szControl.cx > 0 && m_szControl.cy > 0) return m_szControl;
    CSize item = m_pItems ? m_pItems->GetItemSize() : CSize(20, 20);
    int width = m_nWidth > 0 ? m_nWidth : item.cx * 4 + 4;
    int perRow = std::max(1, (width - 4) / std::max<int>(1, item.cx));
    int rows = 0, col = 0;
    int labels = 0;
    for (int i = 0; i < GetItemCount(); ++i) {
        if (GetItem(i)->IsLabel()) {
            if (col) ++rows;
            col = 0;
            if (m_bShowLabels) ++labels;
            continue;
        }
        if (col == 0) ++rows;
        if (++col == perRow) col = 0;
    }
    return CSize(width, rows * item.cy + labels * (XTPPaintManager()->GetTextHeight() + 6) + 4);
}

void CXTPControlGallery::Draw(CDC* pDC) {
    LayoutItems();
    for (int i = 0; i < static_cast<int>(m_rcItems.size()); ++i) {
        CXTPControlGalleryItem* item = GetItem(i);
        CRect rc = m_rcItems[static_cast<size_t>(i)];
        if (!item || rc.IsRectEmpty()) continue;
        item->Draw(pDC, this, rc, m_bEnabled && item->IsEnabled(), i == m_nSelected, FALSE, item->GetID() == m_nChecked);
    }
}

void CXTPControlGallery::OnClick(BOOL bKeyboard, CPoint pt) {
    if (!m_bEnabled) return;
    if (!bKeyboard) {
        int hit = HitTestItem(pt);
        if (hit < 0) return;
        m_nSelected = hit;
    }
    if (m_nSelected < 0) return;
    CXTPControlGalleryItem* item = GetItem(m_nSelected);
    if (!item || !item->IsEnabled()) return;
    CXTPControl::OnClick(TRUE, pt);
}

void CXTPControlGallery::OnMouseMove(CPoint point) { SetSelectedItem(HitTestItem(point)); }

void CXTPControlGallery::OnLButtonUp(CPoint) {}

BOOL CXTPControlGallery::OnHookKeyDown(UINT nChar, LPARAM) {
    int n = GetItemCount();
    if (n == 0) return FALSE;
    int step = 0;
    if (nChar == VK_RIGHT) step = 1;
    else if (nChar == VK_LEFT) step = -1;
    else if (nChar == VK_RETURN) {
        if (m_nSelected >= 0) {
            OnClick(TRUE, CPoint());
            return TRUE;
        }
        return FALSE;
    } else
        return FALSE;
    int i = m_nSelected;
    for (int k = 0; k < n; ++k) {
        i = (i + step + n) % n;
        if (!GetItem(i)->IsLabel()) break;
    }
    SetSelectedItem(i);
    return TRUE;
}

void CXTPControlGallery::Copy(CXTPControl* pControl, BOOL bRecursive) {
    CXTPControl::Copy(pControl, bRecursive);
    if (auto* other = dynamic_cast<CXTPControlGallery*>(pControl)) {
        SetItems(other->m_pItems);
        m_szControl = other->m_szControl;
        m_bShowLabels = other->m_bShowLabels;
        m_nChecked = other->m_nChecked;
    }
}
