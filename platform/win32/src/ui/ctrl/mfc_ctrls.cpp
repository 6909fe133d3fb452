// MFC's control classes: creation and the members that are more than one
// message; owner-draw reflection to DrawItem / MeasureItem.
#include "ctrl/ctrl_internal.h"
#include "win32/ctrl.h"

#include <cstring>
#include <vector>

namespace {

// Set by the base DrawItem / MeasureItem: the class did not draw, so the
// parent's own handler runs.
thread_local bool t_notDrawn = false;

// Registers the window classes before asking for one, because CreateEx fails when the class name
// is not known to the system. WS_CHILD is added here, so the styles passed in need not carry it.
// Callers without an extended style leave ex at 0; CListCtrl::CreateEx is the one that passes its
// own.
BOOL CreateControl(CWnd* w, LPCSTR cls, LPCSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id, DWORD ex = 0) {
    win32ui::ctrl::RegisterControlClasses();
    return w->CreateEx(ex, cls, text, style | WS_CHILD, rect, parent, id);
}

// Runs the class's own DrawItem or MeasureItem for a reflected message. TRUE ends the handling;
// FALSE sends the caller on to CWnd::OnChildNotify. FALSE comes back for other messages, for a
// message whose callback is null, and when the base member ran and left t_notDrawn set. The
// callbacks are plain function pointers, so the lambdas passed in must not capture anything.
BOOL ReflectOwnerDraw(CWnd* self, UINT message, LPARAM lParam, LRESULT* pResult,
                      void (*draw)(CWnd*, LPDRAWITEMSTRUCT), void (*measure)(CWnd*, LPMEASUREITEMSTRUCT)) {
    // Cleared before the call, so a flag left by a base DrawItem that ran outside this function
    // cannot be mistaken for the answer to this message.
    t_notDrawn = false;
    if (message == WM_DRAWITEM && draw) {
        // For WM_DRAWITEM and WM_MEASUREITEM lParam carries a pointer to the structure, which is
        // valid during the message and must not be kept.
        draw(self, reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    } else if (message == WM_MEASUREITEM && measure) {
        measure(self, reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
    } else {
        return FALSE;
    }
    // The flag is the return channel of the void members called above: it is set when the call
    // ended up in the base version. It is reset again so that it does not outlive this message.
    if (t_notDrawn) {
        t_notDrawn = false;
        return FALSE;
    }
    // TRUE is the reply Windows expects from a handler that processed either message. pResult may
    // be null when the caller does not want the reply.
    if (pResult) *pResult = TRUE;
    return TRUE;
}

} // namespace

// Each line supplies the runtime class data behind IsKindOf. The second name must be the base
// class given in the declaration: CBitmapButton names CButton, so a bitmap button also answers to
// IsKindOf for CButton.
IMPLEMENT_DYNAMIC(CStatic, CWnd)
IMPLEMENT_DYNAMIC(CButton, CWnd)
IMPLEMENT_DYNAMIC(CBitmapButton, CButton)
IMPLEMENT_DYNAMIC(CEdit, CWnd)
IMPLEMENT_DYNAMIC(CListBox, CWnd)
IMPLEMENT_DYNAMIC(CComboBox, CWnd)
IMPLEMENT_DYNAMIC(CScrollBar, CWnd)
IMPLEMENT_DYNAMIC(CHeaderCtrl, CWnd)
IMPLEMENT_DYNAMIC(CListCtrl, CWnd)
IMPLEMENT_DYNAMIC(CTreeCtrl, CWnd)
IMPLEMENT_DYNAMIC(CTabCtrl, CWnd)
IMPLEMENT_DYNAMIC(CSpinButtonCtrl, CWnd)
IMPLEMENT_DYNAMIC(CSliderCtrl, CWnd)
IMPLEMENT_DYNAMIC(CProgressCtrl, CWnd)
IMPLEMENT_DYNAMIC(CDateTimeCtrl, CWnd)
IMPLEMENT_DYNAMIC(CIPAddressCtrl, CWnd)
IMPLEMENT_DYNAMIC(CRichEditCtrl, CWnd)

// ---------------------------------------------------------------------------
// Static, button

BOOL CStatic::Create(LPCSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CreateControl(this, WC_STATIC, lpszText, dwStyle, rect, pParentWnd, nID);
}
// An override that also calls this base version is reported as not drawn, and the parent's handler
// then runs after it.
void CStatic::DrawItem(LPDRAWITEMSTRUCT) { t_notDrawn = true; }
BOOL CStatic::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    // The lambda casts back to CStatic and calls DrawItem through the object, so an override in a
    // derived class is the one that runs. No measure callback is given, so WM_MEASUREITEM goes
    // straight to CWnd.
    if (ReflectOwnerDraw(this, message, lParam, pResult, [](CWnd* w, LPDRAWITEMSTRUCT d) { static_cast<CStatic*>(w)->DrawItem(d); }, nullptr))
        return TRUE;
    return CWnd::OnChildNotify(message, wParam, lParam, pResult);
}

BOOL CButton::Create(LPCSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CreateControl(this, WC_BUTTON, lpszCaption, dwStyle, rect, pParentWnd, nID);
}
void CButton::DrawItem(LPDRAWITEMSTRUCT) { t_notDrawn = true; }
BOOL CButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    // A null measure callback makes WM_MEASUREITEM fall through to CWnd; WM_DRAWITEM is consumed
    // just when a derived class draws the button.
    if (ReflectOwnerDraw(this, message, lParam, pResult, [](CWnd* w, LPDRAWITEMSTRUCT d) { static_cast<CButton*>(w)->DrawItem(d); }, nullptr))
        return TRUE;
    return CWnd::OnChildNotify(message, wParam, lParam, pResult);
}

// ---------------------------------------------------------------------------
// Edit

BOOL CEdit::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CreateControl(this, WC_EDIT, "", dwStyle, rect, pParentWnd, nID);
}

// Passes pointers instead of using the message's return value, which packs both positions into 16
// bits each. A selection starting at 70000 would not fit there but comes back whole through s and
// e.
void CEdit::GetSel(int& nStartChar, int& nEndChar) const {
    DWORD s = 0, e = 0;
    SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&e));
    nStartChar = static_cast<int>(s);
    nEndChar = static_cast<int>(e);
}

int CEdit::GetLine(int nIndex, LPSTR lpszBuffer, int nMaxLength) const {
    // EM_GETLINE takes the buffer size from the first WORD of the buffer itself, so at least two
    // bytes must be writable. Smaller sizes return 0 without touching the buffer.
    if (!lpszBuffer || nMaxLength < 2) return 0;
    // The size field is 16 bits wide. A length of 70000 is limited to 65535; a bare cast would
    // have turned it into 4464.
    WORD max = static_cast<WORD>(std::min(nMaxLength, 0xFFFF));
    std::memcpy(lpszBuffer, &max, sizeof(max));
    // Returns the number of characters copied. EM_GETLINE does not add a terminating null, so the
    // caller has to end the string using this count.
    return static_cast<int>(SendMessage(EM_GETLINE, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpszBuffer)));
}

// ---------------------------------------------------------------------------
// List box, combo box

BOOL CListBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CreateControl(this, WC_LISTBOX, "", dwStyle, rect, pParentWnd, nID);
}
void CListBox::GetText(int nIndex, CString& rString) const {
    int n = GetTextLen(nIndex);
    // GetTextLen gives LB_ERR, which is -1, for a bad index. Leaving here also keeps the negative
    // value out of the size_t cast below, where it would become a huge size.
    if (n < 0) {
        rString.Empty();
        return;
    }
    // One byte more than the reported length, for the terminating null: a text of 5 characters
    // gets a buffer of 6.
    std::vector<char> buf(static_cast<size_t>(n) + 1);
    GetText(nIndex, buf.data());
    rString = buf.data();
}
UINT CListBox::ItemFromPoint(CPoint pt, BOOL& bOutside) const {
    // The reply packs two values: the low word is the index of the nearest item, and the high word
    // is nonzero when the point lies outside the client area. The index is filled in either way,
    // so callers must look at bOutside before treating it as a hit.
    DWORD r = static_cast<DWORD>(SendMessage(LB_ITEMFROMPOINT, 0, MAKELPARAM(pt.x, pt.y)));
    bOutside = HIWORD(r);
    return LOWORD(r);
}
// Default for lists that leave drawing to the parent: the flag makes ReflectOwnerDraw return
// FALSE. MeasureItem below works the same way, so a class may override one of the two and leave
// the other to the parent.
void CListBox::DrawItem(LPDRAWITEMSTRUCT) { t_notDrawn = true; }
void CListBox::MeasureItem(LPMEASUREITEMSTRUCT) { t_notDrawn = true; }
BOOL CListBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    // Both callbacks are given, because an owner-draw list asks for item sizes as well as for
    // drawing.
    if (ReflectOwnerDraw(this, message, lParam, pResult, [](CWnd* w, LPDRAWITEMSTRUCT d) { static_cast<CListBox*>(w)->DrawItem(d); },
                         [](CWnd* w, LPMEASUREITEMSTRUCT m) { static_cast<CListBox*>(w)->MeasureItem(m); }))
        return TRUE;
    return CWnd::OnChildNotify(message, wParam, lParam, pResult);
}

IMPLEMENT_DYNAMIC(CCheckListBox, CListBox)

BOOL CCheckListBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    if (!CListBox::Create(dwStyle, rect, pParentWnd, nID)) return FALSE;
    // Check mode is switched on by messages, which need an existing window, so this comes after
    // the successful creation. When creation fails nothing is sent.
    PreSubclassWindow();
    return TRUE;
}

// Turns the plain list box behind m_hWnd into a check list, then hands over the style held in
// m_nStyle. A style chosen before the window existed therefore takes effect here.
void CCheckListBox::PreSubclassWindow() {
    using namespace win32ui::ctrl;
    SendMessage(CheckListMessage(), kCheckOn, 0);
    SendMessage(CheckListMessage(), kCheckStyle, static_cast<LPARAM>(m_nStyle));
}

// Stores the style first, so the call also works before creation; PreSubclassWindow sends the
// stored value later. With a window present the change is sent at once.
void CCheckListBox::SetCheckStyle(UINT nStyle) {
    m_nStyle = nStyle;
    if (m_hWnd) SendMessage(win32ui::ctrl::CheckListMessage(), win32ui::ctrl::kCheckStyle, static_cast<LPARAM>(nStyle));
}

void CCheckListBox::SetCheck(int nIndex, int nCheck) {
    // The low word of wParam selects the operation and the high word holds the item index, which
    // leaves 16 bits for the index. The new check value travels in lParam. GetCheck, Enable and
    // IsEnabled pack wParam the same way.
    SendMessage(win32ui::ctrl::CheckListMessage(), MAKEWPARAM(win32ui::ctrl::kSetCheck, nIndex), nCheck);
}

int CCheckListBox::GetCheck(int nIndex) const {
    return static_cast<int>(SendMessage(win32ui::ctrl::CheckListMessage(), MAKEWPARAM(win32ui::ctrl::kGetCheck, nIndex), 0));
}

void CCheckListBox::Enable(int nIndex, BOOL bEnabled) {
    SendMessage(win32ui::ctrl::CheckListMessage(), MAKEWPARAM(win32ui::ctrl::kEnable, nIndex), bEnabled);
}

BOOL CCheckListBox::IsEnabled(int nIndex) const {
    return static_cast<BOOL>(SendMessage(win32ui::ctrl::CheckListMessage(), MAKEWPARAM(win32ui::ctrl::kIsEnabled, nIndex), 0));
}

BOOL CComboBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CreateControl(this, WC_COMBOBOX, "", dwStyle, rect, pParentWnd, nID);
}
void CComboBox::GetLBText(int nIndex, CString& rString) const {
    int n = GetLBTextLen(nIndex);
    // CB_ERR is negative, so a bad index empties rString instead of leaving the previous text in
    // it.
    if (n < 0) {
        rString.Empty();
        return;
    }
    // GetLBText copies with a terminating null, which needs the extra byte.
    std::vector<char> buf(static_cast<size_t>(n) + 1);
    GetLBText(nIndex, buf.data());
    rString = buf.data();
}
void CComboBox::DrawItem(LPDRAWITEMSTRUCT) { t_notDrawn = true; }
void CComboBox::MeasureItem(LPMEASUREITEMSTRUCT) { t_notDrawn = true; }
BOOL CComboBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    // A combo box can be owner-drawn with variable heights, so both messages are offered to the
    // class before the parent sees them.
    if (ReflectOwnerDraw(this, message, lParam, pResult, [](CWnd* w, LPDRAWITEMSTRUCT d) { static_cast<CComboBox*>(w)->DrawItem(d); },
                         [](CWnd* w, LPMEASUREITEMSTRUCT m) { static_cast<CComboBox*>(w)->MeasureItem(m); }))
        return TRUE;
    return CWnd::OnChildNotify(message, wParam, lParam, pResult);
}

// ---------------------------------------------------------------------------
// Scroll bar, header

BOOL CScrollBar::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CreateControl(this, WC_SCROLLBAR, "", dwStyle, rect, pParentWnd, nID);
}
// Largest position the thumb can reach. A bar with a page stops before nMax: with a maximum of 99
// and a page of 10 the limit is 99 - 9 = 90. With a page of 0 the inner value is -1, the max turns
// it into 0, and the limit is nMax itself.
int CScrollBar::GetScrollLimit() {
    SCROLLINFO si{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE, 0, 0, 0, 0, 0};
    ::GetScrollInfo(m_hWnd, SB_CTL, &si);
    return si.nMax - std::max<int>(static_cast<int>(si.nPage) - 1, 0);
}

BOOL CHeaderCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CreateControl(this, WC_HEADER, "", dwStyle, rect, pParentWnd, nID);
}
void CHeaderCtrl::DrawItem(LPDRAWITEMSTRUCT) { t_notDrawn = true; }
BOOL CHeaderCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    // Header items have no measure step here, so just WM_DRAWITEM can reach the class.
    if (ReflectOwnerDraw(this, message, lParam, pResult, [](CWnd* w, LPDRAWITEMSTRUCT d) { static_cast<CHeaderCtrl*>(w)->DrawItem(d); }, nullptr))
        return TRUE;
    return CWnd::OnChildNotify(message, wParam, lParam, pResult);
}

// ---------------------------------------------------------------------------
// List view

BOOL CListCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CreateControl(this, WC_LISTVIEW, "", dwStyle, rect, pParentWnd, nID);
}
BOOL CListCtrl::CreateEx(DWORD dwExStyle, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CreateControl(this, WC_LISTVIEW, "", dwStyle, rect, pParentWnd, nID, dwExStyle);
}

// Returns the wrapper of the header inside the list view, or null when there is no header window.
// A CHeaderCtrl that the program attached itself takes precedence. Otherwise the member
// m_headerCtrl is attached once; later calls then find it in the permanent map and return it from
// the first test. The pointer belongs to this object and must not be deleted.
CHeaderCtrl* CListCtrl::GetHeaderCtrl() const {
    HWND h = reinterpret_cast<HWND>(SendMessage(LVM_GETHEADER));
    if (!h) return nullptr;
    if (auto* attached = dynamic_cast<CHeaderCtrl*>(CWnd::FromHandlePermanent(h))) return attached;
    // Attaching a second object to a handle that already has one would break the one-to-one map
    // between windows and CWnd objects.
    if (CWnd::FromHandlePermanent(h)) return nullptr;  // attached to some other class
    m_headerCtrl.Attach(h);
    return &m_headerCtrl;
}

BOOL CListCtrl::SetItem(int nItem, int nSubItem, UINT nMask, LPCSTR lpszItem, int nImage, UINT nState, UINT nStateMask,
                        LPARAM lParam) {
    LVITEM it{};
    // The mask tells the control which fields to read. Arguments whose flag is absent are copied
    // into the structure but have no effect, so callers can pass 0 for them.
    it.mask = nMask;
    it.iItem = nItem;
    it.iSubItem = nSubItem;
    // The structure serves reading and writing alike, hence the non-const pointer. For setting,
    // the text is input.
    it.pszText = const_cast<LPSTR>(lpszItem);
    it.iImage = nImage;
    it.state = nState;
    it.stateMask = nStateMask;
    it.lParam = lParam;
    return SetItem(&it);
}

// The shorter overloads end in the seven-argument one. The mask decides what counts, so the zeros
// for state, image and lParam here are not applied to the item.
int CListCtrl::InsertItem(int nItem, LPCSTR lpszItem) { return InsertItem(LVIF_TEXT, nItem, lpszItem, 0, 0, 0, 0); }
int CListCtrl::InsertItem(int nItem, LPCSTR lpszItem, int nImage) {
    return InsertItem(LVIF_TEXT | LVIF_IMAGE, nItem, lpszItem, 0, 0, nImage, 0);
}
int CListCtrl::InsertItem(UINT nMask, int nItem, LPCSTR lpszItem, UINT nState, UINT nStateMask, int nImage, LPARAM lParam) {
    LVITEM it{};
    it.mask = nMask;
    it.iItem = nItem;
    it.pszText = const_cast<LPSTR>(lpszItem);
    it.state = nState;
    it.stateMask = nStateMask;
    it.iImage = nImage;
    it.lParam = lParam;
    return InsertItem(&it);
}

// The message does not tell how long the full text is, so the buffer grows until the result
// clearly fits. With 1024 bytes a result of up to 1019 is accepted; from 1020 on the text may have
// been cut and is read again with 4096.
CString CListCtrl::GetItemText(int nItem, int nSubItem) const {
    std::vector<char> buf(1024);
    for (;;) {
        LVITEM it{};
        it.iSubItem = nSubItem;
        it.pszText = buf.data();
        it.cchTextMax = static_cast<int>(buf.size());
        int n = static_cast<int>(SendMessage(LVM_GETITEMTEXT, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(&it)));
        // The second test bounds the loop. The sizes run 1024, 4096 and so on to 1048576, which is
        // not above the limit, and then to 4194304, where the result is returned even if it fills
        // the buffer.
        if (n < static_cast<int>(buf.size()) - 4 || buf.size() > (1u << 20)) return CString(buf.data());
        buf.resize(buf.size() * 4);
    }
}

// Reads into the caller's buffer in one attempt. nLen is the whole buffer size including the
// terminating null, so longer text is cut.
int CListCtrl::GetItemText(int nItem, int nSubItem, LPSTR lpszText, int nLen) const {
    LVITEM it{};
    it.iSubItem = nSubItem;
    it.pszText = lpszText;
    it.cchTextMax = nLen;
    return static_cast<int>(SendMessage(LVM_GETITEMTEXT, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(&it)));
}

BOOL CListCtrl::SetItemText(int nItem, int nSubItem, LPCSTR lpszText) {
    LVITEM it{};
    // The item index goes in wParam for this message; the structure carries the column and the
    // text.
    it.iSubItem = nSubItem;
    it.pszText = const_cast<LPSTR>(lpszText);
    return static_cast<BOOL>(SendMessage(LVM_SETITEMTEXT, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(&it)));
}

DWORD_PTR CListCtrl::GetItemData(int nItem) const {
    // Starts zeroed, so the result stays 0 when the control supplies no value. A return of 0
    // therefore does not tell a missing item from stored data of 0.
    LVITEM it{};
    it.mask = LVIF_PARAM;
    it.iItem = nItem;
    GetItem(&it);
    return static_cast<DWORD_PTR>(it.lParam);
}

BOOL CListCtrl::SetItemData(int nItem, DWORD_PTR dwData) {
    // LVIF_PARAM alone in the mask keeps text, image and state of the item unchanged, although
    // zeros are passed for them.
    return SetItem(nItem, 0, LVIF_PARAM, nullptr, 0, 0, 0, static_cast<LPARAM>(dwData));
}

BOOL CListCtrl::SetItemState(int nItem, UINT nState, UINT nMask) {
    LVITEM it{};
    it.state = nState;
    // Bits outside the mask keep their value. Selecting an item without moving the focus means
    // passing LVIS_SELECTED in both arguments.
    it.stateMask = nMask;
    return static_cast<BOOL>(SendMessage(LVM_SETITEMSTATE, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(&it)));
}

POSITION CListCtrl::GetFirstSelectedItemPosition() const {
    int i = GetNextItem(-1, LVNI_SELECTED);
    // The position holds the index plus one, because null means the end and index 0 would
    // otherwise look the same. Item 0 becomes 1 and item 4 becomes 5.
    return i < 0 ? nullptr : reinterpret_cast<POSITION>(static_cast<intptr_t>(i) + 1);
}

// Returns the item pos stands for and moves pos to the next selected one. With items 0 and 4
// selected, pos starts at 1; the first call returns 0 and sets pos to 5, the second returns 4 and
// sets it to null. The search continues from the returned index, so changing the selection inside
// the loop changes what follows.
int CListCtrl::GetNextSelectedItem(POSITION& pos) const {
    int cur = static_cast<int>(reinterpret_cast<intptr_t>(pos)) - 1;
    int next = GetNextItem(cur, LVNI_SELECTED);
    pos = next < 0 ? nullptr : reinterpret_cast<POSITION>(static_cast<intptr_t>(next) + 1);
    return cur;
}

BOOL CListCtrl::GetItemRect(int nItem, LPRECT lpRect, UINT nCode) const {
    if (!lpRect) return FALSE;
    // LVM_GETITEMRECT reads the wanted part of the item from the left field before it overwrites
    // the rectangle, so nCode has to be stored there first.
    lpRect->left = static_cast<LONG>(nCode);
    return static_cast<BOOL>(SendMessage(LVM_GETITEMRECT, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(lpRect)));
}

BOOL CListCtrl::GetSubItemRect(int iItem, int iSubItem, int nArea, CRect& ref) const {
    // On input, left is the wanted area and top is the column index; both are replaced by
    // coordinates in the reply.
    RECT r{nArea, iSubItem, 0, 0};
    BOOL ok = static_cast<BOOL>(SendMessage(LVM_GETSUBITEMRECT, static_cast<WPARAM>(iItem), reinterpret_cast<LPARAM>(&r)));
    // ref keeps its old value on failure.
    if (ok) ref = CRect(r);
    return ok;
}

int CListCtrl::HitTest(CPoint pt, UINT* pFlags) const {
    LVHITTESTINFO hi{};
    hi.pt = pt;
    int i = HitTest(&hi);
    // The flags are copied after the call, since the control fills them in along with the item
    // index.
    if (pFlags) *pFlags = hi.flags;
    return i;
}

int CListCtrl::InsertColumn(int nCol, LPCSTR lpszColumnHeading, int nFormat, int nWidth, int nSubItem) {
    LVCOLUMN c{};
    c.mask = LVCF_FMT | LVCF_TEXT;
    c.fmt = nFormat;
    c.pszText = const_cast<LPSTR>(lpszColumnHeading);
    // -1 means not given: the width or column index then stays out of the mask and the control
    // uses its own default. A width of 0 is a real value and is sent.
    if (nWidth != -1) {
        c.mask |= LVCF_WIDTH;
        c.cx = nWidth;
    }
    if (nSubItem != -1) {
        c.mask |= LVCF_SUBITEM;
        c.iSubItem = nSubItem;
    }
    return InsertColumn(nCol, &c);
}

void CListCtrl::DrawItem(LPDRAWITEMSTRUCT) { t_notDrawn = true; }
void CListCtrl::MeasureItem(LPMEASUREITEMSTRUCT) { t_notDrawn = true; }
BOOL CListCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    // Covers report lists drawn by a derived class as well as their item height; with neither
    // member overridden, both messages continue to the parent.
    if (ReflectOwnerDraw(this, message, lParam, pResult, [](CWnd* w, LPDRAWITEMSTRUCT d) { static_cast<CListCtrl*>(w)->DrawItem(d); },
                         [](CWnd* w, LPMEASUREITEMSTRUCT m) { static_cast<CListCtrl*>(w)->MeasureItem(m); }))
        return TRUE;
    return CWnd::OnChildNotify(message, wParam, lParam, pResult);
}

// ---------------------------------------------------------------------------
// Tree view

BOOL CTreeCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CreateControl(this, WC_TREEVIEW, "", dwStyle, rect, pParentWnd, nID);
}

// The overloads below differ just in the mask they pass to the long form, so an image argument
// counts only in the variant that sets TVIF_IMAGE and TVIF_SELECTEDIMAGE.
HTREEITEM CTreeCtrl::InsertItem(LPCSTR lpszItem, HTREEITEM hParent, HTREEITEM hInsertAfter) {
    return InsertItem(TVIF_TEXT, lpszItem, 0, 0, 0, 0, 0, hParent, hInsertAfter);
}
HTREEITEM CTreeCtrl::InsertItem(LPCSTR lpszItem, int nImage, int nSelectedImage, HTREEITEM hParent, HTREEITEM hInsertAfter) {
    return InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE, lpszItem, nImage, nSelectedImage, 0, 0, 0, hParent, hInsertAfter);
}
HTREEITEM CTreeCtrl::InsertItem(UINT nMask, LPCSTR lpszItem, int nImage, int nSelectedImage, UINT nState, UINT nStateMask,
                                LPARAM lParam, HTREEITEM hParent, HTREEITEM hInsertAfter) {
    TVINSERTSTRUCT is{};
    is.hParent = hParent;
    is.hInsertAfter = hInsertAfter;
    // As with list items, the mask decides which of the following fields are used.
    is.item.mask = nMask;
    is.item.pszText = const_cast<LPSTR>(lpszItem);
    is.item.iImage = nImage;
    is.item.iSelectedImage = nSelectedImage;
    is.item.state = nState;
    is.item.stateMask = nStateMask;
    is.item.lParam = lParam;
    return InsertItem(&is);
}

CString CTreeCtrl::GetItemText(HTREEITEM hItem) const {
    // Starts as an empty string, so a failed GetItem yields empty text. Text is limited to 1023
    // bytes plus the null; unlike the list view version there is no second try with a larger
    // buffer.
    char buf[1024] = "";
    TVITEM it{};
    it.mask = TVIF_TEXT;
    it.hItem = hItem;
    it.pszText = buf;
    it.cchTextMax = sizeof(buf);
    GetItem(&it);
    return CString(buf);
}

BOOL CTreeCtrl::SetItemText(HTREEITEM hItem, LPCSTR lpszItem) {
    TVITEM it{};
    it.mask = TVIF_TEXT;
    it.hItem = hItem;
    it.pszText = const_cast<LPSTR>(lpszItem);
    return SetItem(&it);
}

DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM hItem) const {
    // The zeroed structure makes 0 the answer for an item the control does not know.
    TVITEM it{};
    it.mask = TVIF_PARAM;
    it.hItem = hItem;
    GetItem(&it);
    return static_cast<DWORD_PTR>(it.lParam);
}

BOOL CTreeCtrl::SetItemData(HTREEITEM hItem, DWORD_PTR dwData) {
    TVITEM it{};
    it.mask = TVIF_PARAM;
    it.hItem = hItem;
    it.lParam = static_cast<LPARAM>(dwData);
    return SetItem(&it);
}

BOOL CTreeCtrl::SetItemState(HTREEITEM hItem, UINT nState, UINT nStateMask) {
    TVITEM it{};
    it.mask = TVIF_STATE;
    it.hItem = hItem;
    it.state = nState;
    it.stateMask = nStateMask;
    return SetItem(&it);
}

BOOL CTreeCtrl::GetItemRect(HTREEITEM hItem, LPRECT lpRect, BOOL bTextOnly) const {
    if (!lpRect) return FALSE;
    // TVM_GETITEMRECT expects the item handle in the first bytes of the rectangle it will fill.
    // With 64-bit handles these are left and top together, which is why the bytes are copied
    // instead of assigning one field.
    std::memcpy(lpRect, &hItem, sizeof(hItem));
    return static_cast<BOOL>(SendMessage(TVM_GETITEMRECT, static_cast<WPARAM>(bTextOnly), reinterpret_cast<LPARAM>(lpRect)));
}

BOOL CTreeCtrl::SetItemImage(HTREEITEM hItem, int nImage, int nSelectedImage) {
    TVITEM it{};
    it.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    it.hItem = hItem;
    it.iImage = nImage;
    it.iSelectedImage = nSelectedImage;
    return SetItem(&it);
}

BOOL CTreeCtrl::GetItemImage(HTREEITEM hItem, int& nImage, int& nSelectedImage) const {
    TVITEM it{};
    it.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    it.hItem = hItem;
    // Both output references stay untouched when the item cannot be read.
    if (!GetItem(&it)) return FALSE;
    nImage = it.iImage;
    nSelectedImage = it.iSelectedImage;
    return TRUE;
}

HTREEITEM CTreeCtrl::HitTest(CPoint pt, UINT* pFlags) const {
    TVHITTESTINFO hi{};
    hi.pt = pt;
    HTREEITEM r = HitTest(&hi);
    // pFlags is optional; the item handle alone tells whether something was hit.
    if (pFlags) *pFlags = hi.flags;
    return r;
}

// ---------------------------------------------------------------------------
// Tab, spin, slider, progress, date-time, IP address, rich edit

BOOL CTabCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CreateControl(this, WC_TABCONTROL, "", dwStyle, rect, pParentWnd, nID);
}
// Text-only variant: the zeros for image and lParam are not covered by the mask.
LONG CTabCtrl::InsertItem(int nItem, LPCSTR lpszItem) { return InsertItem(TCIF_TEXT, nItem, lpszItem, 0, 0); }
LONG CTabCtrl::InsertItem(int nItem, LPCSTR lpszItem, int nImage) {
    return InsertItem(TCIF_TEXT | TCIF_IMAGE, nItem, lpszItem, nImage, 0);
}
LONG CTabCtrl::InsertItem(UINT nMask, int nItem, LPCSTR lpszItem, int nImage, LPARAM lParam) {
    TCITEM it{};
    it.mask = nMask;
    it.pszText = const_cast<LPSTR>(lpszItem);
    it.iImage = nImage;
    it.lParam = lParam;
    return InsertItem(nItem, &it);
}

BOOL CSpinButtonCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CreateControl(this, UPDOWN_CLASS, "", dwStyle, rect, pParentWnd, nID);
}
// Packed as two 16-bit values, the upper limit in the low word and the lower limit in the high
// word.
DWORD CSpinButtonCtrl::GetRange() const { return static_cast<DWORD>(SendMessage(UDM_GETRANGE)); }

BOOL CSliderCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CreateControl(this, TRACKBAR_CLASS, "", dwStyle, rect, pParentWnd, nID);
}

BOOL CProgressCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CreateControl(this, PROGRESS_CLASS, "", dwStyle, rect, pParentWnd, nID);
}

BOOL CDateTimeCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CreateControl(this, DATETIMEPICK_CLASS, "", dwStyle, rect, pParentWnd, nID);
}

DWORD CDateTimeCtrl::GetTime(CTime& timeDest) const {
    SYSTEMTIME st{};
    DWORD r = GetTime(&st);
    // timeDest is assigned just for a real date. With GDT_NONE or an error it keeps its old value,
    // so the return code must be checked.
    if (r == GDT_VALID) timeDest = CTime(st);
    return r;
}

BOOL CDateTimeCtrl::GetTime(COleDateTime& timeDest) const {
    SYSTEMTIME st{};
    DWORD r = GetTime(&st);
    if (r == GDT_VALID) {
        timeDest = st;
        return TRUE;
    }
    // Keeps two cases apart in the status: null for a picker deliberately left without a date,
    // invalid for a failed query. Both return FALSE.
    timeDest.SetStatus(r == GDT_NONE ? COleDateTime::null : COleDateTime::invalid);
    return FALSE;
}

BOOL CDateTimeCtrl::SetTime(const CTime* pTimeNew) {
    // A null pointer clears the date. The cast selects the SYSTEMTIME overload; passing pTimeNew
    // itself would call this function again without end.
    if (!pTimeNew) return SetTime(static_cast<const SYSTEMTIME*>(nullptr));
    SYSTEMTIME st{};
    if (!pTimeNew->GetAsSystemTime(st)) return FALSE;
    return SetTime(&st);
}

BOOL CDateTimeCtrl::SetTime(const COleDateTime& timeNew) {
    // Null status means no date and is passed on as a clear request. An invalid status is refused
    // below without sending anything.
    if (timeNew.GetStatus() == COleDateTime::null) return SetTime(static_cast<const SYSTEMTIME*>(nullptr));
    SYSTEMTIME st{};
    if (timeNew.GetStatus() != COleDateTime::valid || !timeNew.GetAsSystemTime(st)) return FALSE;
    return SetTime(&st);
}

BOOL CDateTimeCtrl::SetRange(const COleDateTime* pMinRange, const COleDateTime* pMaxRange) {
    SYSTEMTIME r[2]{};
    WPARAM flags = 0;
    // A bound gets its flag only if it was given and could be converted; && keeps the conversion
    // from running on a null pointer. r is sent whole, but DateTimeProc reads just the flagged
    // entries, so a zeroed one is not applied.
    if (pMinRange && pMinRange->GetAsSystemTime(r[0])) flags |= GDTR_MIN;
    if (pMaxRange && pMaxRange->GetAsSystemTime(r[1])) flags |= GDTR_MAX;
    return static_cast<BOOL>(SendMessage(DTM_SETRANGE, flags, reinterpret_cast<LPARAM>(r)));
}

BOOL CDateTimeCtrl::SetRange(const CTime* pMinRange, const CTime* pMaxRange) {
    SYSTEMTIME r[2]{};
    WPARAM flags = 0;
    // Same rule as the overload above: element 0 is the minimum, element 1 the maximum, and the
    // flags say which of them count.
    if (pMinRange && pMinRange->GetAsSystemTime(r[0])) flags |= GDTR_MIN;
    if (pMaxRange && pMaxRange->GetAsSystemTime(r[1])) flags |= GDTR_MAX;
    return static_cast<BOOL>(SendMessage(DTM_SETRANGE, flags, reinterpret_cast<LPARAM>(r)));
}

BOOL CIPAddressCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CreateControl(this, WC_IPADDRESS, "", dwStyle, rect, pParentWnd, nID);
}

int CIPAddressCtrl::GetAddress(BYTE& nField0, BYTE& nField1, BYTE& nField2, BYTE& nField3) const {
    // The first field is the highest byte. A value of 0x01020304 gives the fields 1, 2, 3 and 4.
    // Starting from 0 gives zero fields if the control writes nothing; the returned count tells
    // how many fields were filled in.
    DWORD a = 0;
    int n = GetAddress(a);
    nField0 = static_cast<BYTE>(FIRST_IPADDRESS(a));
    nField1 = static_cast<BYTE>(SECOND_IPADDRESS(a));
    nField2 = static_cast<BYTE>(THIRD_IPADDRESS(a));
    nField3 = static_cast<BYTE>(FOURTH_IPADDRESS(a));
    return n;
}

BOOL CRichEditCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CreateControl(this, RICHEDIT_CLASS, "", dwStyle, rect, pParentWnd, nID);
}

void CRichEditCtrl::GetSel(long& nStartChar, long& nEndChar) const {
    // Goes through the CHARRANGE overload, whose positions are 32 bits wide.
    CHARRANGE cr{0, 0};
    GetSel(cr);
    nStartChar = cr.cpMin;
    nEndChar = cr.cpMax;
}

CString CRichEditCtrl::GetSelText() const {
    CHARRANGE cr{0, 0};
    GetSel(cr);
    // A negative difference is raised to 0 before the cast, since as size_t it would ask for an
    // enormous buffer. A selection from 5 to 12 gives 7 + 8 = 15 zeroed bytes.
    std::vector<char> buf(static_cast<size_t>(std::max<LONG>(0, cr.cpMax - cr.cpMin)) + 8);
    SendMessage(EM_GETSELTEXT, 0, reinterpret_cast<LPARAM>(buf.data()));
    return CString(buf.data());
}
