// Tree view (QTreeWidget).
#include "ctrl/ctrl_internal.h"
#include "gdi/dc_backend.h"
#include "win32/gdi_defs.h"
#include "win32/wnddc.h"
#include "win32/commctrlex.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QStyle>
#include <QTreeWidget>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <unordered_set>

namespace win32ui::ctrl {

namespace {

// Runs a QTreeWidget behind a Win32 tree view window. Messages go through TreeMessage first, then
// CommonProc, then DefWindowProc, while Qt's signals come back as TVN_ notifications to the
// parent. An HTREEITEM is the item's own pointer, and the live set in the window's state decides
// whether a handle is still good. A notification can run parent code that deletes items or the
// whole window, so the state is looked up again after one before it is used further. Changes made
// by message hold Suppress, which silences the signal handlers.
constexpr int kDataRole = Qt::UserRole + 1;
constexpr int kStateRole = Qt::UserRole + 2;
constexpr int kImageRole = Qt::UserRole + 3;
constexpr int kSelImageRole = Qt::UserRole + 4;

// Rows of one set height (TVM_SETITEMHEIGHT); 0 keeps the style's own.
class RowHeightDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    int height = 0;
    // Just the height is replaced; the width still comes from the style, so long rows keep their
    // full extent.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize s = QStyledItemDelegate::sizeHint(option, index);
        if (height > 0) s.setHeight(height);
        return s;
    }
};

// The live set holds each inserted item until just before its deletion. lastAction remembers
// whether the mouse or the keyboard was used last, for the action field of selection
// notifications. The image list handles are stored and handed back here but not destroyed.
struct TreeState : ControlState {
    QTreeWidget* tree = nullptr;
    RowHeightDelegate* rows = nullptr;
    std::unordered_set<QTreeWidgetItem*> live;
    UINT lastAction = TVC_UNKNOWN;
    HIMAGELIST images = nullptr;
    HIMAGELIST stateImages = nullptr;
};

// The item's icon from the normal image list (its image, and its selected
// image when selected).
void ApplyIcon(TreeState* st, QTreeWidgetItem* it) {
    QIcon icon;
    // The roles stay unset until an image is given, so -1 stands for no image. The selected image
    // falls back to the normal one: with image 2 and no selected image, both states use 2.
    int img = it->data(0, kImageRole).isValid() ? it->data(0, kImageRole).toInt() : -1;
    int sel = it->data(0, kSelImageRole).isValid() ? it->data(0, kSelImageRole).toInt() : img;
    if (st->images) {
        if (const QImage* q = ImageListImage(st->images, img)) icon.addPixmap(QPixmap::fromImage(*q), QIcon::Normal);
        if (const QImage* q = ImageListImage(st->images, sel)) icon.addPixmap(QPixmap::fromImage(*q), QIcon::Selected);
    }
    // With no image list the icon is empty, so this also clears an icon left from an earlier list.
    it->setIcon(0, icon);
}

// A null parent means the top level. The call then recurses with each item as the parent, so the
// whole tree below is covered.
void ApplyAllIcons(TreeState* st, QTreeWidgetItem* parent) {
    int n = parent ? parent->childCount() : st->tree->topLevelItemCount();
    for (int i = 0; i < n; ++i) {
        QTreeWidgetItem* it = parent ? parent->child(i) : st->tree->topLevelItem(i);
        ApplyIcon(st, it);
        ApplyAllIcons(st, it);
    }
}

HTREEITEM HandleOf(QTreeWidgetItem* it) { return reinterpret_cast<HTREEITEM>(it); }

// The pointer is just looked up, not followed, so a handle to a deleted item gives null instead of
// a read of freed memory. Null and the TVI_ special values are not in the set and give null as
// well.
QTreeWidgetItem* ItemOf(TreeState* st, HTREEITEM h) {
    auto* it = reinterpret_cast<QTreeWidgetItem*>(h);
    return (it && st->live.count(it)) ? it : nullptr;
}

void Forget(TreeState* st, QTreeWidgetItem* it) {
    for (int i = 0; i < it->childCount(); ++i) Forget(st, it->child(i));
    st->live.erase(it);
}

// Fills the handle, data, state and child fields whatever the mask says; text and images are left
// to the caller. For a null item just the mask and a null handle are written, so the caller should
// pass a zeroed struct.
void FillTvItem(TreeState* st, QTreeWidgetItem* it, TVITEM& out, UINT mask) {
    out.mask = mask;
    out.hItem = HandleOf(it);
    if (!it) return;
    out.lParam = static_cast<LPARAM>(it->data(0, kDataRole).toLongLong());
    // The stored bits are joined with what the widget shows now, since the user can expand or
    // select without a message.
    UINT s = it->data(0, kStateRole).toUInt();
    if (it->isExpanded()) s |= TVIS_EXPANDED;
    if (it->isSelected()) s |= TVIS_SELECTED;
    // The check box replaces any stored state image index: 1 is unchecked and 2 is checked, so a
    // checked item reports 0x2000 in these bits.
    if (it->flags() & Qt::ItemIsUserCheckable) s = (s & ~TVIS_STATEIMAGEMASK) | INDEXTOSTATEIMAGEMASK(it->checkState(0) == Qt::Checked ? 2 : 1);
    out.state = s;
    out.stateMask = 0xFFFF;
    out.cChildren = it->childCount() > 0 ? 1 : 0;
    (void)st;
}

// Returns the parent's answer, which the TVN_SELCHANGING and TVN_ITEMEXPANDING callers take as a
// veto when it is nonzero. The struct lives on the stack, so the parent may use it just during the
// call. After the call st may be dangling for the caller.
LRESULT NotifyTree(HWND h, UINT code, UINT action, QTreeWidgetItem* oldItem, QTreeWidgetItem* newItem, TreeState* st) {
    NMTREEVIEW nm{};
    nm.action = action;
    FillTvItem(st, oldItem, nm.itemOld, TVIF_HANDLE | TVIF_PARAM | TVIF_STATE);
    FillTvItem(st, newItem, nm.itemNew, TVIF_HANDLE | TVIF_PARAM | TVIF_STATE);
    return NotifyParent(h, &nm.hdr, code);
}

// Changes just the bits named in mask, both in the widget and in the stored state. Expanding emits
// a signal, so callers hold Suppress unless the item is already in that state.
void ApplyState(QTreeWidgetItem* it, UINT state, UINT mask) {
    if (mask & TVIS_EXPANDED) it->setExpanded((state & TVIS_EXPANDED) != 0);
    if (mask & TVIS_BOLD) {
        QFont f = it->font(0);
        f.setBold((state & TVIS_BOLD) != 0);
        it->setFont(0, f);
    }
    if ((mask & TVIS_STATEIMAGEMASK) && (it->flags() & Qt::ItemIsUserCheckable)) {
        // The state image index sits in bits 12 to 15: 0x2000 gives 2, which is checked. Index 0
        // means no image and leaves the check box as it was.
        UINT img = (state & TVIS_STATEIMAGEMASK) >> 12;
        if (img) it->setCheckState(0, img == 2 ? Qt::Checked : Qt::Unchecked);
    }
    UINT keep = it->data(0, kStateRole).toUInt();
    // With bold (0x10) stored, and state and mask both 0x20, the result is 0x30: bits outside the
    // mask survive.
    keep = (keep & ~mask) | (state & mask);
    it->setData(0, kStateRole, keep);
}

// Qt emits this signal after the current item has moved, so TVN_SELCHANGING is sent late and a
// veto has to move it back. Suppress keeps that step back from being reported as another change.
void TreeCurrentChanged(HWND h, QTreeWidgetItem* now, QTreeWidgetItem* before) {
    auto* st = StateAs<TreeState>(h);
    if (!st || st->suppress) return;
    // An item no longer in live must not be read by FillTvItem, so the old side is sent as empty.
    if (before && !st->live.count(before)) before = nullptr;
    UINT action = st->lastAction;
    if (NotifyTree(h, TVN_SELCHANGING, action, before, now, st)) {
        if ((st = StateAs<TreeState>(h))) {
            Suppress s(st);
            st->tree->setCurrentItem(before);
        }
        return;
    }
    if ((st = StateAs<TreeState>(h))) NotifyTree(h, TVN_SELCHANGED, action, before, now, st);
}

// Like the selection, the row has already opened or closed when this runs, so a veto is carried
// out by reversing it.
void TreeExpandChanged(HWND h, QTreeWidgetItem* it, bool expanded) {
    auto* st = StateAs<TreeState>(h);
    if (!st || st->suppress) return;
    UINT action = expanded ? TVE_EXPAND : TVE_COLLAPSE;
    if (NotifyTree(h, TVN_ITEMEXPANDING, action, nullptr, it, st)) {
        // The parent may have deleted the item while handling the notification, so both the state
        // and the item are checked before use.
        if ((st = StateAs<TreeState>(h)) && st->live.count(it)) {
            Suppress s(st);
            it->setExpanded(!expanded);
        }
        return;
    }
    if ((st = StateAs<TreeState>(h)) && st->live.count(it)) {
        // TVIS_EXPANDEDONCE is set on expanding but is not in the mask on collapsing, so it stays
        // set after the item closes.
        ApplyState(it, expanded ? (TVIS_EXPANDED | TVIS_EXPANDEDONCE) : 0, expanded ? (TVIS_EXPANDED | TVIS_EXPANDEDONCE) : TVIS_EXPANDED);
        NotifyTree(h, TVN_ITEMEXPANDED, action, nullptr, it, st);
    }
}

// Builds the item completely, works out its index among its siblings, and then links it in.
// Returns null when a parent is given but is not a live item; a null parent or TVI_ROOT means the
// top level.
QTreeWidgetItem* InsertTreeItem(TreeState* st, HWND h, const TVINSERTSTRUCT* in) {
    QTreeWidgetItem* parent = nullptr;
    if (in->hParent && in->hParent != TVI_ROOT) {
        parent = ItemOf(st, in->hParent);
        if (!parent) return nullptr;
    }
    auto* it = new QTreeWidgetItem;
    const TVITEM& ti = in->item;
    // LPSTR_TEXTCALLBACK is a marker value and not a string, so it must be ruled out before the
    // pointer is read.
    if ((ti.mask & TVIF_TEXT) && ti.pszText && ti.pszText != LPSTR_TEXTCALLBACK) it->setText(0, Q(ti.pszText));
    it->setData(0, kDataRole, QVariant::fromValue<qlonglong>((ti.mask & TVIF_PARAM) ? ti.lParam : 0));
    it->setData(0, kStateRole, 0u);
    if (StyleOf(h) & TVS_CHECKBOXES) {
        // The checkable flag has to be set before ApplyState runs below, which ignores the state
        // image of an item without it.
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        it->setCheckState(0, Qt::Unchecked);
    }
    if ((ti.mask & TVIF_CHILDREN) && ti.cChildren)
        it->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    if (ti.mask & TVIF_IMAGE) it->setData(0, kImageRole, ti.iImage);
    if (ti.mask & TVIF_SELECTEDIMAGE) it->setData(0, kSelImageRole, ti.iSelectedImage);
    if (st->images) ApplyIcon(st, it);
    int count = parent ? parent->childCount() : st->tree->topLevelItemCount();
    // Appending is the default. It also serves a null hInsertAfter, and a sibling handle that is
    // unknown or belongs to another parent.
    int index = count;
    if (in->hInsertAfter == TVI_FIRST) {
        index = 0;
    } else if (in->hInsertAfter == TVI_SORT) {
        index = 0;
        while (index < count) {
            QTreeWidgetItem* o = parent ? parent->child(index) : st->tree->topLevelItem(index);
            // Stops at the first sibling that sorts after the new text, ignoring case. Between "a"
            // and "C", a new "b" gets index 1; an equal text goes after the existing one. This
            // relies on the siblings being in order already.
            if (o->text(0).compare(it->text(0), Qt::CaseInsensitive) > 0) break;
            ++index;
        }
    } else if (in->hInsertAfter != TVI_LAST && in->hInsertAfter) {
        QTreeWidgetItem* after = ItemOf(st, in->hInsertAfter);
        if (after && after->parent() == parent) index = (parent ? parent->indexOfChild(after) : st->tree->indexOfTopLevelItem(after)) + 1;
    }
    Suppress s(st);
    if (parent) {
        parent->insertChild(index, it);
        // A forced expand button was needed while the parent had no children. Now that it has one,
        // the button can depend on real children again, and goes away if they are all deleted.
        if (parent->childIndicatorPolicy() == QTreeWidgetItem::ShowIndicator)
            parent->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
    } else {
        st->tree->insertTopLevelItem(index, it);
    }
    // From here on ItemOf accepts the handle.
    st->live.insert(it);
    // Must follow the insertion, because setExpanded has no effect on an item that is not in a
    // tree. The Suppress above still holds, so expanding here tells the parent nothing.
    if (ti.mask & TVIF_STATE) ApplyState(it, ti.state, ti.stateMask);
    return it;
}

// Deletes depth first and from the last child back, so the parent gets TVN_DELETEITEM for each
// child before its owner, while the item still exists and its data can be read.
void DeleteTreeItem(TreeState* st, HWND h, QTreeWidgetItem* it) {
    while (it->childCount() > 0) {
        DeleteTreeItem(st, h, it->child(it->childCount() - 1));
        // The recursive call notified the parent, so the window may be gone; then nothing here may
        // be touched any more.
        if (!(st = StateAs<TreeState>(h))) return;
    }
    NotifyTree(h, TVN_DELETEITEM, 0, it, nullptr, st);
    if (!(st = StateAs<TreeState>(h))) return;
    Suppress s(st);
    // The item leaves live before it is freed, so the set does not hold a dead pointer. Deleting
    // can also move the current item, which Suppress keeps quiet.
    st->live.erase(it);
    delete it;
}

// The right edge (viewport coordinates) of what an item draws: its icon and
// its text. Right of it lies the blank part of the row, which is not the item
// (TVHT_ONITEMRIGHT) unless the tree selects whole rows.
int ItemContentRight(TreeState* st, QTreeWidgetItem* it, const QRect& vr) {
    QTreeWidget* t = st->tree;
    if (StyleOf(st->hwnd) & TVS_FULLROWSELECT) return vr.right();
    // Follows the spacing of Qt's own item drawing: the focus margin plus one, on both sides of
    // the icon and of the text. With a margin of 3, a 16 pixel icon and 40 pixels of text, the
    // width is 22 + 46 = 68.
    const int margin = t->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, t) + 1;
    int width = 0;
    if (!it->icon(0).isNull()) width += t->iconSize().width() + 2 * margin;
    // Bold items carry their own font from ApplyState and are wider, so the tree's font is just
    // the fallback.
    const QVariant font = it->data(0, Qt::FontRole);
    const QFontMetrics metrics(font.isValid() ? font.value<QFont>() : t->font());
    width += metrics.horizontalAdvance(it->text(0)) + 2 * margin;
    return std::min(vr.right(), vr.left() + width);
}

// visualItemRect answers in viewport coordinates, while callers want them relative to the control,
// so the rectangle is moved by the viewport's offset. Without textOnly it spans the whole viewport
// width.
RECT ItemRectOf(TreeState* st, QTreeWidgetItem* it, bool textOnly) {
    QRect r = st->tree->visualItemRect(it);
    if (textOnly) r.setRight(ItemContentRight(st, it, r));
    QPoint o = st->tree->viewport()->mapTo(st->tree, QPoint(0, 0));
    r.translate(o);
    if (!textOnly) r = QRect(o.x(), r.top(), st->tree->viewport()->width(), r.height());
    // QRect's right and bottom are the last pixels inside, while a RECT's are one past them: left
    // 10 and width 5 give right() 14 and a RECT right of 15.
    return RECT{r.left(), r.top(), r.right() + 1, r.bottom() + 1};
}

// Sets handled to true up front and clears it just in the default case, so a case that returns 0
// still counts as answered and the message goes no further.
LRESULT TreeMessage(TreeState* st, HWND h, UINT msg, WPARAM wp, LPARAM lp, bool* handled) {
    *handled = true;
    QTreeWidget* t = st->tree;
    switch (msg) {
    case TVM_INSERTITEM: {
        auto* in = reinterpret_cast<const TVINSERTSTRUCT*>(lp);
        return in ? reinterpret_cast<LRESULT>(HandleOf(InsertTreeItem(st, h, in))) : 0;
    }
    case TVM_DELETEITEM: {
        auto hi = reinterpret_cast<HTREEITEM>(lp);
        if (!hi || hi == TVI_ROOT) {
            // Takes the last top-level item each time and fetches the state and tree again, since
            // every deletion notifies the parent.
            while (t->topLevelItemCount() > 0) {
                DeleteTreeItem(st, h, t->topLevelItem(t->topLevelItemCount() - 1));
                if (!(st = StateAs<TreeState>(h))) return FALSE;
                t = st->tree;
            }
            return TRUE;
        }
        QTreeWidgetItem* it = ItemOf(st, hi);
        if (!it) return FALSE;
        DeleteTreeItem(st, h, it);
        return TRUE;
    }
    case TVM_EXPAND: {
        QTreeWidgetItem* it = ItemOf(st, reinterpret_cast<HTREEITEM>(lp));
        if (!it) return FALSE;
        Suppress s(st);
        // The low two bits hold the action: 1 collapses, 2 expands and 3 toggles. Masking drops
        // the higher flag bits.
        UINT code = static_cast<UINT>(wp) & 3;
        bool expand = code == TVE_EXPAND || (code == TVE_TOGGLE && !it->isExpanded());
        it->setExpanded(expand);
        ApplyState(it, expand ? (TVIS_EXPANDED | TVIS_EXPANDEDONCE) : 0, expand ? (TVIS_EXPANDED | TVIS_EXPANDEDONCE) : TVIS_EXPANDED);
        return TRUE;
    }
    case TVM_GETCOUNT: return static_cast<LRESULT>(st->live.size());
    case TVM_GETITEMHEIGHT: {
        if (st->rows && st->rows->height > 0) return st->rows->height;
        return t->topLevelItemCount() > 0 ? std::max(1, t->visualItemRect(t->topLevelItem(0)).height())
                                          : t->fontMetrics().height() + 2;
    }
    case TVM_SETITEMHEIGHT: {
        // The rows' height in pixels, even unless the style allows odd; -1
        // gives the rows back their own height. Answers the height before.
        const LRESULT before = TreeMessage(st, h, TVM_GETITEMHEIGHT, 0, 0, handled);
        // The word is read as signed, so 0xFFFF is -1 and becomes 0, the style's own height.
        // Without TVS_NONEVENHEIGHT, 17 is rounded down to 16, and 1 would become 0, so it is
        // raised to 2.
        int height = static_cast<int>(static_cast<short>(LOWORD(wp)));
        if (height < 0) height = 0;
        else if (height > 0 && !(StyleOf(h) & TVS_NONEVENHEIGHT)) height = std::max(2, height & ~1);
        if (st->rows) {
            st->rows->height = height;
            // The view keeps the row sizes it has measured, so it must lay out again to ask the
            // delegate for the new height.
            t->doItemsLayout();
        }
        return before;
    }
    case TVM_SETIMAGELIST: {
        // A reference, so the same lines swap whichever list wp names and return the old one.
        HIMAGELIST& slot = wp == TVSIL_STATE ? st->stateImages : st->images;
        HIMAGELIST old = slot;
        slot = reinterpret_cast<HIMAGELIST>(lp);
        if (wp != TVSIL_STATE) {
            QSize sz = ImageListSize(st->images);
            if (!sz.isEmpty()) t->setIconSize(sz);
            // Icons were copied into the items as pixmaps, so a new list shows up just after each
            // item's icon is rebuilt.
            ApplyAllIcons(st, nullptr);
        }
        return reinterpret_cast<LRESULT>(old);
    }
    case TVM_GETIMAGELIST: return reinterpret_cast<LRESULT>(wp == TVSIL_STATE ? st->stateImages : st->images);
    case TVM_GETVISIBLECOUNT: {
        int rh = t->topLevelItemCount() > 0 ? std::max(1, t->visualItemRect(t->topLevelItem(0)).height()) : t->fontMetrics().height() + 2;
        // Counts whole rows: a viewport of 300 pixels with rows of 18 gives 16.
        return t->viewport()->height() / std::max(1, rh);
    }
    case TVM_GETNEXTITEM: {
        QTreeWidgetItem* it = ItemOf(st, reinterpret_cast<HTREEITEM>(lp));
        QTreeWidgetItem* r = nullptr;
        switch (wp) {
        case TVGN_ROOT: r = t->topLevelItem(0); break;
        // Without a valid item, just null or TVI_ROOT mean the top level; a stale handle gives
        // null and not the first root.
        case TVGN_CHILD: r = it ? it->child(0) : (lp == 0 || reinterpret_cast<HTREEITEM>(lp) == TVI_ROOT ? t->topLevelItem(0) : nullptr); break;
        case TVGN_NEXT:
            if (it) {
                QTreeWidgetItem* p = it->parent();
                int i = p ? p->indexOfChild(it) : t->indexOfTopLevelItem(it);
                // Past the last sibling Qt returns null, so the end needs no check of its own.
                r = p ? p->child(i + 1) : t->topLevelItem(i + 1);
            }
            break;
        case TVGN_PREVIOUS:
            if (it) {
                QTreeWidgetItem* p = it->parent();
                int i = p ? p->indexOfChild(it) : t->indexOfTopLevelItem(it);
                r = i > 0 ? (p ? p->child(i - 1) : t->topLevelItem(i - 1)) : nullptr;
            }
            break;
        case TVGN_PARENT: r = it ? it->parent() : nullptr; break;
        // Probes a point just inside the top left corner, and falls back to the first root when no
        // row lies there.
        case TVGN_FIRSTVISIBLE: r = t->itemAt(2, 2); if (!r) r = t->topLevelItem(0); break;
        case TVGN_NEXTVISIBLE: r = it ? t->itemBelow(it) : nullptr; break;
        case TVGN_PREVIOUSVISIBLE: r = it ? t->itemAbove(it) : nullptr; break;
        case TVGN_CARET: r = t->currentItem(); break;
        default: r = nullptr; break;
        }
        return reinterpret_cast<LRESULT>(HandleOf(r && st->live.count(r) ? r : nullptr));
    }
    case TVM_SELECTITEM: {
        auto hi = reinterpret_cast<HTREEITEM>(lp);
        QTreeWidgetItem* it = ItemOf(st, hi);
        // A null handle is valid and clears the current item; a handle that is not live fails.
        if (hi && !it) return FALSE;
        if (wp == TVGN_FIRSTVISIBLE) {
            if (it) t->scrollToItem(it, QAbstractItemView::PositionAtTop);
            return TRUE;
        }
        if (wp != TVGN_CARET) return TRUE;
        QTreeWidgetItem* before = t->currentItem();
        if (before == it) return TRUE;
        // Here the parent is asked before anything changes, so a veto needs no undoing, unlike in
        // TreeCurrentChanged.
        if (NotifyTree(h, TVN_SELCHANGING, TVC_UNKNOWN, before, it, st)) return FALSE;
        if (!(st = StateAs<TreeState>(h))) return FALSE;
        {
            // setCurrentItem would otherwise reach TreeCurrentChanged and send both notifications
            // a second time. The block ends the suppression before TVN_SELCHANGED goes out.
            Suppress s(st);
            st->tree->setCurrentItem(it);
            if (it) st->tree->scrollToItem(it);
        }
        NotifyTree(h, TVN_SELCHANGED, TVC_UNKNOWN, before, it, st);
        return TRUE;
    }
    case TVM_GETITEM: {
        auto* out = reinterpret_cast<TVITEM*>(lp);
        if (!out) return FALSE;
        QTreeWidgetItem* it = ItemOf(st, out->hItem);
        if (!it) return FALSE;
        UINT mask = out->mask;
        // Filled apart from the caller's struct, so that just the fields asked for in the mask are
        // overwritten.
        TVITEM full{};
        FillTvItem(st, it, full, mask);
        if (mask & TVIF_PARAM) out->lParam = full.lParam;
        // A stateMask of 0 is taken as a request for all 16 state bits.
        if (mask & TVIF_STATE) out->state = full.state & (out->stateMask ? out->stateMask : 0xFFFF);
        if (mask & TVIF_CHILDREN) out->cChildren = full.cChildren;
        if ((mask & TVIF_TEXT) && out->pszText) CopyOut(U(it->text(0)), out->pszText, out->cchTextMax);
        if (mask & TVIF_IMAGE) out->iImage = it->data(0, kImageRole).isValid() ? it->data(0, kImageRole).toInt() : 0;
        if (mask & TVIF_SELECTEDIMAGE)
            out->iSelectedImage = it->data(0, kSelImageRole).isValid() ? it->data(0, kSelImageRole).toInt() : out->iImage;
        return TRUE;
    }
    case TVM_SETITEM: {
        auto* in = reinterpret_cast<const TVITEM*>(lp);
        if (!in) return FALSE;
        QTreeWidgetItem* it = ItemOf(st, in->hItem);
        if (!it) return FALSE;
        Suppress s(st);
        if ((in->mask & TVIF_TEXT) && in->pszText && in->pszText != LPSTR_TEXTCALLBACK) it->setText(0, Q(in->pszText));
        if (in->mask & TVIF_PARAM) it->setData(0, kDataRole, QVariant::fromValue<qlonglong>(in->lParam));
        if (in->mask & TVIF_STATE) ApplyState(it, in->state, in->stateMask);
        if (in->mask & TVIF_CHILDREN)
            it->setChildIndicatorPolicy(in->cChildren ? QTreeWidgetItem::ShowIndicator : QTreeWidgetItem::DontShowIndicatorWhenChildless);
        if (in->mask & TVIF_IMAGE) it->setData(0, kImageRole, in->iImage);
        if (in->mask & TVIF_SELECTEDIMAGE) it->setData(0, kSelImageRole, in->iSelectedImage);
        // Runs after both image roles are stored, since the icon is built from the two together.
        if (in->mask & (TVIF_IMAGE | TVIF_SELECTEDIMAGE)) ApplyIcon(st, it);
        return TRUE;
    }
    case TVM_GETITEMSTATE: {
        QTreeWidgetItem* it = ItemOf(st, reinterpret_cast<HTREEITEM>(wp));
        if (!it) return 0;
        TVITEM full{};
        FillTvItem(st, it, full, TVIF_STATE);
        return full.state & static_cast<UINT>(lp);
    }
    case TVM_GETITEMRECT: {
        auto* r = reinterpret_cast<RECT*>(lp);
        if (!r) return FALSE;
        HTREEITEM hi;
        // The caller passes the item handle in the first bytes of the RECT that receives the
        // answer. It must be read before the RECT is written, and memcpy avoids reading it through
        // a pointer of the wrong type.
        std::memcpy(&hi, r, sizeof(hi));
        QTreeWidgetItem* it = ItemOf(st, hi);
        if (!it) return FALSE;
        QRect vr = t->visualItemRect(it);
        // An item under a collapsed parent has no row, and so no rectangle.
        if (!vr.isValid()) return FALSE;
        *r = ItemRectOf(st, it, wp != 0);
        return TRUE;
    }
    case TVM_HITTEST: {
        auto* hi = reinterpret_cast<TVHITTESTINFO*>(lp);
        if (!hi) return 0;
        // The caller's point is relative to the control, while itemAt and visualItemRect work in
        // viewport coordinates.
        QPoint p = t->viewport()->mapFrom(t, QPoint(hi->pt.x, hi->pt.y));
        QTreeWidgetItem* it = t->itemAt(p);
        hi->hItem = HandleOf(it);
        if (!it) {
            hi->flags = TVHT_NOWHERE;
        } else {
            QRect vr = t->visualItemRect(it);
            // Left of the item's rectangle are the indent and the expand button; the icon and the
            // text both count as the label.
            hi->flags = p.x() < vr.left()                      ? TVHT_ONITEMINDENT
                        : p.x() > ItemContentRight(st, it, vr) ? TVHT_ONITEMRIGHT
                                                               : TVHT_ONITEMLABEL;
        }
        return reinterpret_cast<LRESULT>(hi->hItem);
    }
    case TVM_ENSUREVISIBLE: {
        QTreeWidgetItem* it = ItemOf(st, reinterpret_cast<HTREEITEM>(lp));
        if (!it) return FALSE;
        Suppress s(st);
        // An item under a closed ancestor cannot be scrolled to, so all of them are opened first.
        // Suppress keeps these expansions from being reported.
        for (QTreeWidgetItem* p = it->parent(); p; p = p->parent()) p->setExpanded(true);
        t->scrollToItem(it);
        return TRUE;
    }
    case TVM_SORTCHILDREN: {
        auto hi = reinterpret_cast<HTREEITEM>(lp);
        Suppress s(st);
        if (!hi || hi == TVI_ROOT) {
            t->sortItems(0, Qt::AscendingOrder);
            return TRUE;
        }
        QTreeWidgetItem* it = ItemOf(st, hi);
        if (!it) return FALSE;
        it->sortChildren(0, Qt::AscendingOrder);
        return TRUE;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN: {
        // Stored before the tree reacts, so a change of the current item caused by this press is
        // reported as TVC_BYMOUSE.
        st->lastAction = TVC_BYMOUSE;
        // A press on the blank part of a row takes the focus and selects
        // nothing (as the tree does without full-row selection).
        TVHITTESTINFO hit{};
        // The words are read as signed, since a captured mouse can report points left of or above
        // the control.
        hit.pt = {static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
        TreeMessage(st, h, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit), handled);
        *handled = true;
        // The blank part returns without MarkDefaultInput. With full-row selection
        // ItemContentRight gives the row's own right edge, so this branch is not taken within the
        // row.
        if (hit.hItem && (hit.flags & TVHT_ONITEMRIGHT)) {
            if (GetFocus() != h) SetFocus(h);
            return 0;
        }
        MarkDefaultInput();
        return 0;
    }
    case WM_LBUTTONUP: MarkDefaultInput(); NotifyParentCode(h, NM_CLICK); return 0;
    case WM_RBUTTONUP: MarkDefaultInput(); NotifyParentCode(h, NM_RCLICK); return 0;
    case WM_LBUTTONDBLCLK: MarkDefaultInput(); NotifyParentCode(h, NM_DBLCLK); return 0;
    case WM_RBUTTONDBLCLK: MarkDefaultInput(); NotifyParentCode(h, NM_RDBLCLK); return 0;
    case WM_KEYDOWN: {
        st->lastAction = TVC_BYKEYBOARD;
        NMTVKEYDOWN kd{};
        kd.wVKey = static_cast<WORD>(wp);
        NotifyParent(h, &kd.hdr, TVN_KEYDOWN);
        // The parent may destroy the window while handling TVN_KEYDOWN, so NM_RETURN is sent just
        // if it still exists.
        if (wp == VK_RETURN && IsWindow(h)) NotifyParentCode(h, NM_RETURN);
        MarkDefaultInput();
        return 0;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        // The default handling runs first and the parent is told afterwards. Both messages count
        // as handled, so CommonProc does not see them.
        DefWindowProc(h, msg, wp, lp);
        NotifyParentCode(h, msg == WM_SETFOCUS ? NM_SETFOCUS : NM_KILLFOCUS);
        return 0;
    default: *handled = false; return 0;
    }
}

} // namespace

// ----------------------------------------------------------------------------

LRESULT CALLBACK TreeViewProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    // Answering FALSE to WM_NCCREATE makes the window's creation fail.
    if (msg == WM_NCCREATE && NoWidgetsHere(h, "tree view")) return FALSE;
    auto* st = StateAs<TreeState>(h);
    if (msg == WM_NCCREATE) {
        auto* cs = reinterpret_cast<CREATESTRUCT*>(lp);
        auto state = std::make_unique<TreeState>();
        // The raw pointer is kept because state is moved into SetState before AdoptWidget needs
        // it.
        TreeState* s = state.get();
        auto* t = new QTreeWidget;
        s->tree = t;
        t->setHeaderHidden(true);
        t->setColumnCount(1);
        t->setRootIsDecorated((cs->style & TVS_LINESATROOT) != 0);
        // Lets Qt measure one row and use its height for all, which fits a delegate that gives
        // every row the same set height.
        t->setUniformRowHeights(true);
        // setItemDelegate does not take ownership, so the tree is made the parent and frees the
        // delegate with itself.
        s->rows = new RowHeightDelegate(t);
        t->setItemDelegate(s->rows);
        t->setFocusPolicy(Qt::StrongFocus);
        t->setFrameShape(((cs->style & WS_BORDER) || (cs->dwExStyle & WS_EX_CLIENTEDGE)) ? QFrame::StyledPanel : QFrame::NoFrame);
        t->setExpandsOnDoubleClick(true);
        s->ctlColorMsg = 0;
        SetState(h, std::move(state));
        AdoptWidget(h, s, t);
        // The tree is the context object, so these connections end with it. They capture the
        // window handle and not the state, which each handler looks up when it runs.
        QObject::connect(t, &QTreeWidget::currentItemChanged, t,
                         [h](QTreeWidgetItem* now, QTreeWidgetItem* before) { TreeCurrentChanged(h, now, before); });
        QObject::connect(t, &QTreeWidget::itemExpanded, t, [h](QTreeWidgetItem* it) { TreeExpandChanged(h, it, true); });
        QObject::connect(t, &QTreeWidget::itemCollapsed, t, [h](QTreeWidgetItem* it) { TreeExpandChanged(h, it, false); });
        return DefWindowProc(h, msg, wp, lp);
    }
    if (st) {
        bool handled = false;
        LRESULT r = TreeMessage(st, h, msg, wp, lp, &handled);
        if (handled) return r;
    }
    LRESULT result = 0;
    // Reached when there is no state yet or TreeMessage did not handle the message, so st may be
    // null here.
    if (CommonProc(st, h, msg, wp, lp, &result)) return result;
    return DefWindowProc(h, msg, wp, lp);
}

} // namespace win32ui::ctrl
