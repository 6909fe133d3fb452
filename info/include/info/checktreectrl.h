#pragma once
// A tree of check marks drawn as item images: 0 unchecked, 1 checked, 2 a
// parent some of whose children are checked (the image is the item's check
// state). A click on an item, or the space key on the selected one, checks
// an unchecked item and unchecks a checked or partly checked one, gives every
// child the same mark, marks the parent by its children, and tells the
// parent window with WM_LBUTTONDOWN:
// wParam the tree's control id, lParam 1 when any top-level item is checked,
// else 0. Expanded items stay expanded.
#include "win32/afxwin.h"
#include "win32/ctrl.h"

class CCheckTreeCtrl : public CTreeCtrl {
public:
    static constexpr UINT kImagesBitmap = 30996;
    static constexpr int kUnchecked = 0;
    static constexpr int kChecked = 1;
    static constexpr int kPartial = 2;

    CCheckTreeCtrl();
    ~CCheckTreeCtrl() override;

    // The check images (bitmap 30996, 11-pixel cells) as the normal image list.
    BOOL LoadImages();
    // Every top-level item and child gets `image` and is unchecked.
    void ResetAllItems(int image);
    // Sets an item's mark as its image and selected image.
    void SetMark(HTREEITEM item, int image);
    // The item's image; -1 for no item.
    int GetMark(HTREEITEM item) const;
    // The user's toggle of one item (click or space), with its notice.
    void ToggleItem(HTREEITEM item);
    // Every child of `item` checked or unchecked; nothing without children.
    void SetChildrenChecked(HTREEITEM item, BOOL checked);
    // The parent of `item` marked by its children: none checked 0, all 1,
    // some 2; nothing for a top-level item.
    void UpdateParentState(HTREEITEM item);
    // Whether the item is checked or partly checked (its mark).
    BOOL IsItemChecked(HTREEITEM item) const;
    // Whether any top-level item is checked (or partly checked).
    BOOL HasCheckedRoot() const;
    BOOL AnyTopChecked() const { return HasCheckedRoot(); }

    // Lines, lines at the root and the selection kept visible for a tree the
    // program creates itself.
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

protected:
    void OnLButtonDown(UINT flags, CPoint point);
    void OnKeyDown(UINT ch, UINT repeat, UINT flags);
    void OnLButtonDblClk(UINT flags, CPoint point);
    BOOL OnItemExpanding(NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    CImageList m_images;
};
