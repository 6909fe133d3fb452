// A tree of check marks (news filter pages).
#include "info/checktreectrl.h"

BEGIN_MESSAGE_MAP(CCheckTreeCtrl, CTreeCtrl)
    ON_WM_LBUTTONDOWN()
    ON_WM_KEYDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_NOTIFY_REFLECT_EX(TVN_ITEMEXPANDING, OnItemExpanding)
END_MESSAGE_MAP()

CCheckTreeCtrl::CCheckTreeCtrl() = default;

CCheckTreeCtrl::~CCheckTreeCtrl() = default;

BOOL CCheckTreeCtrl::LoadImages()
{
    // A fresh list from the bitmap each time (three 11-pixel cells).
    if (m_images.GetSafeHandle())
        m_images.DeleteImageList();
    if (!m_images.Create(kImagesBitmap, 11, 3, RGB(255, 255, 255)))
        return FALSE;
    SetImageList(&m_images, TVSIL_NORMAL);
    return TRUE;
}

void CCheckTreeCtrl::SetMark(HTREEITEM item, int image)
{
    if (!item)
        return;
    // The image is the check mark and holds the item's check state: no
    // state image is set, which the tree would draw as a second mark.
    SetItemImage(item, image, image);
}

BOOL CCheckTreeCtrl::IsItemChecked(HTREEITEM item) const
{
    return item && GetMark(item) != kUnchecked ? TRUE : FALSE;
}

int CCheckTreeCtrl::GetMark(HTREEITEM item) const
{
    int image = -1, selected = -1;
    if (!item || !GetItemImage(item, image, selected))
        return -1;
    return image;
}

void CCheckTreeCtrl::ResetAllItems(int image)
{
    for (HTREEITEM top = GetRootItem(); top; top = GetNextSiblingItem(top)) {
        SetItemImage(top, image, image);
        for (HTREEITEM child = GetChildItem(top); child; child = GetNextSiblingItem(child)) {
            SetItemImage(child, image, image);
        }
    }
}

BOOL CCheckTreeCtrl::HasCheckedRoot() const
{
    for (HTREEITEM top = GetRootItem(); top; top = GetNextSiblingItem(top))
        if (IsItemChecked(top))
            return TRUE;
    return FALSE;
}

void CCheckTreeCtrl::SetChildrenChecked(HTREEITEM item, BOOL checked)
{
    if (!item)
        return;
    for (HTREEITEM child = GetChildItem(item); child; child = GetNextSiblingItem(child))
        SetMark(child, checked ? kChecked : kUnchecked);
}

void CCheckTreeCtrl::UpdateParentState(HTREEITEM item)
{
    HTREEITEM parent = item ? GetParentItem(item) : nullptr;
    if (!parent)
        return;
    int children = 0, checked = 0;
    for (HTREEITEM child = GetChildItem(parent); child; child = GetNextSiblingItem(child)) {
        ++children;
        checked += IsItemChecked(child) ? 1 : 0;
    }
    SetMark(parent, checked == 0 ? kUnchecked : (checked == children ? kChecked : kPartial));
}

void CCheckTreeCtrl::ToggleItem(HTREEITEM item)
{
    if (!item)
        return;
    // Only an unchecked item becomes checked; a partly checked one is cleared.
    const BOOL check = GetMark(item) == kUnchecked;
    SetMark(item, check ? kChecked : kUnchecked);
    SetChildrenChecked(item, check);
    UpdateParentState(item);
    if (CWnd* owner = GetParent())
        owner->SendMessage(WM_LBUTTONDOWN, GetDlgCtrlID(), HasCheckedRoot() ? 1 : 0);
}

BOOL CCheckTreeCtrl::PreCreateWindow(CREATESTRUCT& cs)
{
    // The check marks are the item images: the tree's own check boxes would
    // be a second box beside them.
    cs.style |= TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS;
    return CTreeCtrl::PreCreateWindow(cs);
}

void CCheckTreeCtrl::OnLButtonDown(UINT flags, CPoint point)
{
    UINT where = 0;
    HTREEITEM item = HitTest(point, &where);
    if (item && (where & TVHT_ONITEM)) {
        SelectItem(item);
        ToggleItem(item);
    }
    CTreeCtrl::OnLButtonDown(flags, point);
}

void CCheckTreeCtrl::OnKeyDown(UINT ch, UINT repeat, UINT flags)
{
    // Space toggles the selected item; the key then goes on as any other.
    if (ch == VK_SPACE)
        ToggleItem(GetSelectedItem());
    CTreeCtrl::OnKeyDown(ch, repeat, flags);
}

BOOL CCheckTreeCtrl::OnItemExpanding(NMHDR* header, LRESULT* result)
{
    const auto* tree = reinterpret_cast<const NMTREEVIEW*>(header);
    // An open item stays open: collapsing is refused. The tree tells of the
    // change as it happens (the item already shows its new state), so the
    // asked action says whether an expanded item would close.
    if (result)
        *result = tree && tree->action == TVE_COLLAPSE ? 1 : 0;
    return TRUE;
}

void CCheckTreeCtrl::OnLButtonDblClk(UINT flags, CPoint point)
{
    // The second click of a double click changes no mark.
    CTreeCtrl::OnLButtonDblClk(flags, point);
}
