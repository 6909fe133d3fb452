// Tree view (QTreeWidget), tab control (QTabBar on a framed panel), track bar
// (QSlider), progress bar (QProgressBar), date-time picker (QDateTimeEdit)
// and the up-down control (painted with GDI).
#include "ctrl/ctrl_internal.h"
#include "gdi/dc_backend.h"
#include "win32/gdi_defs.h"
#include "win32/wnddc.h"

#include <QDateTimeEdit>
#include <QHeaderView>
#include <QPainter>
#include <QProgressBar>
#include <QSlider>
#include <QStyleOption>
#include <QTabBar>
#include <QTreeWidget>

#include <cstdio>
#include <cstring>
#include <unordered_set>

namespace win32ui::ctrl {

namespace {

// Roles for the per-item values that QTreeWidgetItem has no field for, all kept on column 0. They
// start above Qt::UserRole, the range Qt leaves to applications. An unset role reads back as an
// invalid QVariant, which is how the code tells no image from image 0.
constexpr int kDataRole = Qt::UserRole + 1;
constexpr int kStateRole = Qt::UserRole + 2;
constexpr int kImageRole = Qt::UserRole + 3;
constexpr int kSelImageRole = Qt::UserRole + 4;

// ============================================================================
// Tree view

struct TreeState : ControlState {
    QTreeWidget* tree = nullptr;
    // Items that currently exist. Tree handles are raw item pointers supplied by the program, so a
    // handle is looked up here before it is dereferenced. An item enters on insertion and leaves
    // just before it is deleted; the size also answers TVM_GETCOUNT.
    std::unordered_set<QTreeWidgetItem*> live;
    // Cause of the latest input, set by the mouse and key messages in TreeMessage and reported
    // with the selection notifications.
    UINT lastAction = TVC_UNKNOWN;
    // Held by reference: replacing a list returns the old one to the caller, and nothing here
    // destroys either.
    HIMAGELIST images = nullptr;
    HIMAGELIST stateImages = nullptr;
};

// The item's icon from the normal image list (its image, and its selected
// image when selected).
void ApplyIcon(TreeState* st, QTreeWidgetItem* it) {
    QIcon icon;
    int img = it->data(0, kImageRole).isValid() ? it->data(0, kImageRole).toInt() : -1;
    // Without an image of its own the selected state uses the normal one, so setting one image is
    // enough for both.
    int sel = it->data(0, kSelImageRole).isValid() ? it->data(0, kSelImageRole).toInt() : img;
    if (st->images) {
        if (const QImage* q = ImageListImage(st->images, img)) icon.addPixmap(QPixmap::fromImage(*q), QIcon::Normal);
        if (const QImage* q = ImageListImage(st->images, sel)) icon.addPixmap(QPixmap::fromImage(*q), QIcon::Selected);
    }
    // Also reached without an image list; the empty icon then removes the one shown before.
    it->setIcon(0, icon);
}

// Walks the subtree below parent; null stands for the invisible root, so ApplyAllIcons(st,
// nullptr) covers the whole tree.
void ApplyAllIcons(TreeState* st, QTreeWidgetItem* parent) {
    int n = parent ? parent->childCount() : st->tree->topLevelItemCount();
    for (int i = 0; i < n; ++i) {
        QTreeWidgetItem* it = parent ? parent->child(i) : st->tree->topLevelItem(i);
        ApplyIcon(st, it);
        ApplyAllIcons(st, it);
    }
}

// The handle is the item pointer itself, and a null item becomes a null handle. The item must
// therefore not be replaced by another object while the program holds its handle.
HTREEITEM HandleOf(QTreeWidgetItem* it) { return reinterpret_cast<HTREEITEM>(it); }

// The set lookup compares the pointer value without reading through it, so a stale handle gives
// null instead of a crash. Special values such as TVI_ROOT are not in the set and give null as
// well; callers that accept them test for them first.
QTreeWidgetItem* ItemOf(TreeState* st, HTREEITEM h) {
    auto* it = reinterpret_cast<QTreeWidgetItem*>(h);
    return (it && st->live.count(it)) ? it : nullptr;
}

void Forget(TreeState* st, QTreeWidgetItem* it) {
    for (int i = 0; i < it->childCount(); ++i) Forget(st, it->child(i));
    st->live.erase(it);
}

// Describes an item for notifications and queries. Text and images are not filled in; TVM_GETITEM
// adds them itself. For a null item just the mask and a null handle are written, so out should
// start zeroed.
void FillTvItem(TreeState* st, QTreeWidgetItem* it, TVITEM& out, UINT mask) {
    out.mask = mask;
    out.hItem = HandleOf(it);
    if (!it) return;
    out.lParam = static_cast<LPARAM>(it->data(0, kDataRole).toLongLong());
    UINT s = it->data(0, kStateRole).toUInt();
    // Expansion and selection are taken from the widget, which is what the user sees, and added to
    // the stored bits.
    if (it->isExpanded()) s |= TVIS_EXPANDED;
    if (it->isSelected()) s |= TVIS_SELECTED;
    // A check box is reported as state image 1 for unchecked and 2 for checked, in the bits from
    // 12 upward: checked gives 0x2000. The old image bits are removed first, since combining 1 and
    // 2 would read as 3.
    if (it->flags() & Qt::ItemIsUserCheckable) s = (s & ~TVIS_STATEIMAGEMASK) | INDEXTOSTATEIMAGEMASK(it->checkState(0) == Qt::Checked ? 2 : 1);
    out.state = s;
    out.stateMask = 0xFFFF;
    out.cChildren = it->childCount() > 0 ? 1 : 0;
    (void)st;
}

// Sends one tree notification and returns the parent's reply, where nonzero refuses a
// TVN_SELCHANGING or TVN_ITEMEXPANDING. The parent may do anything in its handler, even destroy
// this control, so callers fetch the state again with StateAs before using it afterwards.
LRESULT NotifyTree(HWND h, UINT code, UINT action, QTreeWidgetItem* oldItem, QTreeWidgetItem* newItem, TreeState* st) {
    NMTREEVIEW nm{};
    nm.action = action;
    FillTvItem(st, oldItem, nm.itemOld, TVIF_HANDLE | TVIF_PARAM | TVIF_STATE);
    FillTvItem(st, newItem, nm.itemNew, TVIF_HANDLE | TVIF_PARAM | TVIF_STATE);
    return NotifyParent(h, &nm.hdr, code);
}

// Applies the bits named in mask and leaves the others alone. The item should already be in the
// tree, because Qt's expansion state belongs to the view and setExpanded has no effect on an
// unattached item.
void ApplyState(QTreeWidgetItem* it, UINT state, UINT mask) {
    if (mask & TVIS_EXPANDED) it->setExpanded((state & TVIS_EXPANDED) != 0);
    if (mask & TVIS_BOLD) {
        QFont f = it->font(0);
        f.setBold((state & TVIS_BOLD) != 0);
        it->setFont(0, f);
    }
    if ((mask & TVIS_STATEIMAGEMASK) && (it->flags() & Qt::ItemIsUserCheckable)) {
        // Undoes the shift by 12: 0x2000 gives 2, which checks the box, and 0x1000 gives 1, which
        // clears it. Image 0 means no state image and leaves the box as it is.
        UINT img = (state & TVIS_STATEIMAGEMASK) >> 12;
        if (img) it->setCheckState(0, img == 2 ? Qt::Checked : Qt::Unchecked);
    }
    UINT keep = it->data(0, kStateRole).toUInt();
    // Merges into the stored bits. With 0x10 stored, state 0x20 and mask 0x20, the result is 0x30.
    keep = (keep & ~mask) | (state & mask);
    it->setData(0, kStateRole, keep);
}

// Runs after Qt has already moved the current item, so a refusal has to be undone instead of
// prevented. Selections made by messages run under Suppress and return here at the first test;
// TVM_SELECTITEM sends its own notifications.
void TreeCurrentChanged(HWND h, QTreeWidgetItem* now, QTreeWidgetItem* before) {
    auto* st = StateAs<TreeState>(h);
    if (!st || st->suppress) return;
    // The previous item is described in the notification, which reads its data, so one that is no
    // longer in the live set is dropped.
    if (before && !st->live.count(before)) before = nullptr;
    UINT action = st->lastAction;
    if (NotifyTree(h, TVN_SELCHANGING, action, before, now, st)) {
        if ((st = StateAs<TreeState>(h))) {
            // Moving back raises the same signal again; suppression stops it from asking the
            // parent a second time.
            Suppress s(st);
            st->tree->setCurrentItem(before);
        }
        return;
    }
    if ((st = StateAs<TreeState>(h))) NotifyTree(h, TVN_SELCHANGED, action, before, now, st);
}

// Called for both directions after the widget has changed. TVN_ITEMEXPANDING may refuse, in which
// case the old state is put back under suppression. Otherwise the stored bits are updated before
// TVN_ITEMEXPANDED, so a parent that queries the item sees the final state.
void TreeExpandChanged(HWND h, QTreeWidgetItem* it, bool expanded) {
    auto* st = StateAs<TreeState>(h);
    if (!st || st->suppress) return;
    UINT action = expanded ? TVE_EXPAND : TVE_COLLAPSE;
    if (NotifyTree(h, TVN_ITEMEXPANDING, action, nullptr, it, st)) {
        // The handler may have deleted the item, for instance while refilling a branch, so
        // membership is tested again before the pointer is used.
        if ((st = StateAs<TreeState>(h)) && st->live.count(it)) {
            Suppress s(st);
            it->setExpanded(!expanded);
        }
        return;
    }
    if ((st = StateAs<TreeState>(h)) && st->live.count(it)) {
        // The mask for a collapse leaves out TVIS_EXPANDEDONCE. That bit therefore survives once
        // set and keeps telling that the branch has been open before.
        ApplyState(it, expanded ? (TVIS_EXPANDED | TVIS_EXPANDEDONCE) : 0, expanded ? (TVIS_EXPANDED | TVIS_EXPANDEDONCE) : TVIS_EXPANDED);
        NotifyTree(h, TVN_ITEMEXPANDED, action, nullptr, it, st);
    }
}

// Builds the item, finds its place among its siblings and registers it as live. Returns null for a
// parent handle that is not live, and this is checked before anything is allocated.
QTreeWidgetItem* InsertTreeItem(TreeState* st, HWND h, const TVINSERTSTRUCT* in) {
    QTreeWidgetItem* parent = nullptr;
    if (in->hParent && in->hParent != TVI_ROOT) {
        parent = ItemOf(st, in->hParent);
        if (!parent) return nullptr;
    }
    auto* it = new QTreeWidgetItem;
    const TVITEM& ti = in->item;
    // LPSTR_TEXTCALLBACK is a marker value and not a readable address, so it must be excluded
    // before the text is converted. Such an item starts with empty text.
    if ((ti.mask & TVIF_TEXT) && ti.pszText && ti.pszText != LPSTR_TEXTCALLBACK) it->setText(0, Q(ti.pszText));
    it->setData(0, kDataRole, QVariant::fromValue<qlonglong>((ti.mask & TVIF_PARAM) ? ti.lParam : 0));
    it->setData(0, kStateRole, 0u);
    // The check box has to exist before ApplyState runs at the end, since ApplyState ignores state
    // images on items that are not checkable.
    if (StyleOf(h) & TVS_CHECKBOXES) {
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        it->setCheckState(0, Qt::Unchecked);
    }
    // Lets a branch show its expand button before it has children, so a parent can fill it on
    // TVN_ITEMEXPANDING.
    if ((ti.mask & TVIF_CHILDREN) && ti.cChildren)
        it->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    if (ti.mask & TVIF_IMAGE) it->setData(0, kImageRole, ti.iImage);
    if (ti.mask & TVIF_SELECTEDIMAGE) it->setData(0, kSelImageRole, ti.iSelectedImage);
    if (st->images) ApplyIcon(st, it);
    int count = parent ? parent->childCount() : st->tree->topLevelItemCount();
    // Appending is the default; it also applies when the given sibling is unknown or belongs to
    // another parent.
    int index = count;
    if (in->hInsertAfter == TVI_FIRST) {
        index = 0;
    } else if (in->hInsertAfter == TVI_SORT) {
        index = 0;
        while (index < count) {
            QTreeWidgetItem* o = parent ? parent->child(index) : st->tree->topLevelItem(index);
            // Stops at the first sibling that sorts after the new text, ignoring case. Inserting
            // "b" between "a" and "C" stops at index 1. Equal texts are passed over, so a
            // duplicate goes behind those already there. The scan relies on the siblings being in
            // order.
            if (o->text(0).compare(it->text(0), Qt::CaseInsensitive) > 0) break;
            ++index;
        }
    } else if (in->hInsertAfter != TVI_LAST && in->hInsertAfter) {
        QTreeWidgetItem* after = ItemOf(st, in->hInsertAfter);
        if (after && after->parent() == parent) index = (parent ? parent->indexOfChild(after) : st->tree->indexOfTopLevelItem(after)) + 1;
    }
    // Inserting can change the current item in Qt; suppression keeps that from reaching the parent
    // as a user's selection.
    Suppress s(st);
    if (parent) {
        parent->insertChild(index, it);
        // The parent now has a real child, so the forced expand button is no longer needed. From
        // here on it disappears when the last child goes.
        if (parent->childIndicatorPolicy() == QTreeWidgetItem::ShowIndicator)
            parent->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
    } else {
        st->tree->insertTopLevelItem(index, it);
    }
    st->live.insert(it);
    // Comes after the insertion because expanding needs the item to be part of the tree.
    if (ti.mask & TVIF_STATE) ApplyState(it, ti.state, ti.stateMask);
    return it;
}

// Deletes depth first, so children are announced and freed before their parent. TVN_DELETEITEM
// goes out while the item still exists, which lets the program release what its lParam refers to.
// The last child is taken first, so no remaining sibling has to move.
void DeleteTreeItem(TreeState* st, HWND h, QTreeWidgetItem* it) {
    while (it->childCount() > 0) {
        DeleteTreeItem(st, h, it->child(it->childCount() - 1));
        // The child's notification may have destroyed the control, and the tree and its items with
        // it. Nothing may be touched after that.
        if (!(st = StateAs<TreeState>(h))) return;
    }
    NotifyTree(h, TVN_DELETEITEM, 0, it, nullptr, st);
    if (!(st = StateAs<TreeState>(h))) return;
    Suppress s(st);
    // Taken out of the set before the memory is freed, so there is no moment at which a handle to
    // freed memory passes ItemOf.
    st->live.erase(it);
    delete it;
}

// visualItemRect is relative to the viewport, so the viewport's offset inside the tree widget is
// added. Without textOnly the row is widened to the full viewport.
RECT ItemRectOf(TreeState* st, QTreeWidgetItem* it, bool textOnly) {
    QRect r = st->tree->visualItemRect(it);
    QPoint o = st->tree->viewport()->mapTo(st->tree, QPoint(0, 0));
    r.translate(o);
    if (!textOnly) r = QRect(o.x(), r.top(), st->tree->viewport()->width(), r.height());
    // QRect's right and bottom are the last pixels inside, while RECT's lie one beyond. A width of
    // 10 starting at 0 has right() 9 and becomes 10.
    return RECT{r.left(), r.top(), r.right() + 1, r.bottom() + 1};
}

// Handles the tree messages and those input messages that also notify the parent. handled is set
// first and cleared just in the default branch; TreeViewProc then passes the message on to
// CommonProc. The reinterpret_casts follow the parameter layout that each message defines.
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
        // A null handle or TVI_ROOT clears the tree. The loop asks for the count anew each time,
        // because notifications run between the deletions.
        if (!hi || hi == TVI_ROOT) {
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
        // Expansion by message runs suppressed, so the parent gets no TVN_ITEMEXPANDING or
        // TVN_ITEMEXPANDED for it.
        Suppress s(st);
        // The low two bits hold the action: 1 collapse, 2 expand, 3 toggle. Further flags in
        // wParam are dropped here.
        UINT code = static_cast<UINT>(wp) & 3;
        bool expand = code == TVE_EXPAND || (code == TVE_TOGGLE && !it->isExpanded());
        it->setExpanded(expand);
        ApplyState(it, expand ? (TVIS_EXPANDED | TVIS_EXPANDEDONCE) : 0, expand ? (TVIS_EXPANDED | TVIS_EXPANDEDONCE) : TVIS_EXPANDED);
        return TRUE;
    }
    case TVM_GETCOUNT: return static_cast<LRESULT>(st->live.size());
    case TVM_SETIMAGELIST: {
        // A reference, so one piece of code replaces either list. A wParam other than TVSIL_STATE
        // selects the normal list.
        HIMAGELIST& slot = wp == TVSIL_STATE ? st->stateImages : st->images;
        HIMAGELIST old = slot;
        slot = reinterpret_cast<HIMAGELIST>(lp);
        if (wp != TVSIL_STATE) {
            QSize sz = ImageListSize(st->images);
            if (!sz.isEmpty()) t->setIconSize(sz);
            // Icons are stored in the items as finished pixmaps, so a new list shows up only after
            // each item has been given its icon again.
            ApplyAllIcons(st, nullptr);
        }
        return reinterpret_cast<LRESULT>(old);
    }
    case TVM_GETIMAGELIST: return reinterpret_cast<LRESULT>(wp == TVSIL_STATE ? st->stateImages : st->images);
    case TVM_GETVISIBLECOUNT: {
        // One row stands for all, since the tree uses uniform row heights. An empty tree falls
        // back to the font height plus 2. The limit of 1 prevents a division by zero; a viewport
        // of 200 with rows of 18 gives 11 whole rows.
        int rh = t->topLevelItemCount() > 0 ? std::max(1, t->visualItemRect(t->topLevelItem(0)).height()) : t->fontMetrics().height() + 2;
        return t->viewport()->height() / std::max(1, rh);
    }
    case TVM_GETNEXTITEM: {
        // Null for a null or unknown handle, so the relations below test it. TVGN_ROOT,
        // TVGN_FIRSTVISIBLE and TVGN_CARET do not depend on it.
        QTreeWidgetItem* it = ItemOf(st, reinterpret_cast<HTREEITEM>(lp));
        QTreeWidgetItem* r = nullptr;
        switch (wp) {
        case TVGN_ROOT: r = t->topLevelItem(0); break;
        // Null and TVI_ROOT ask for the first top-level item. Another handle that is not live
        // gives null instead of being taken for the root.
        case TVGN_CHILD: r = it ? it->child(0) : (lp == 0 || reinterpret_cast<HTREEITEM>(lp) == TVI_ROOT ? t->topLevelItem(0) : nullptr); break;
        case TVGN_NEXT:
            if (it) {
                QTreeWidgetItem* p = it->parent();
                int i = p ? p->indexOfChild(it) : t->indexOfTopLevelItem(it);
                // Past the last sibling both calls return null, which is the end mark the caller's
                // loop waits for.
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
        case TVGN_FIRSTVISIBLE: r = t->itemAt(2, 2); if (!r) r = t->topLevelItem(0); break;
        case TVGN_NEXTVISIBLE: r = it ? t->itemBelow(it) : nullptr; break;
        case TVGN_PREVIOUSVISIBLE: r = it ? t->itemAbove(it) : nullptr; break;
        case TVGN_CARET: r = t->currentItem(); break;
        default: r = nullptr; break;
        }
        // Results pass through the live set too, so the program receives no handle that later
        // calls would reject.
        return reinterpret_cast<LRESULT>(HandleOf(r && st->live.count(r) ? r : nullptr));
    }
    case TVM_SELECTITEM: {
        auto hi = reinterpret_cast<HTREEITEM>(lp);
        QTreeWidgetItem* it = ItemOf(st, hi);
        // A null handle is valid here and clears the selection; a non-null handle must be live.
        if (hi && !it) return FALSE;
        if (wp == TVGN_FIRSTVISIBLE) {
            if (it) t->scrollToItem(it, QAbstractItemView::PositionAtTop);
            return TRUE;
        }
        if (wp != TVGN_CARET) return TRUE;
        QTreeWidgetItem* before = t->currentItem();
        // Selecting the current item again succeeds without notifications.
        if (before == it) return TRUE;
        // Here the parent is asked before the widget changes, so a refusal needs no undo. This
        // differs from TreeCurrentChanged, which learns of the change afterwards.
        if (NotifyTree(h, TVN_SELCHANGING, TVC_UNKNOWN, before, it, st)) return FALSE;
        if (!(st = StateAs<TreeState>(h))) return FALSE;
        {
            // Limited to this block, so the signal from setCurrentItem stays quiet and
            // TVN_SELCHANGED is sent once, by the line after it.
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
        // The mask is the caller's request. The answer is collected in a separate structure, so
        // fields that were not asked for keep the caller's values.
        UINT mask = out->mask;
        TVITEM full{};
        FillTvItem(st, it, full, mask);
        if (mask & TVIF_PARAM) out->lParam = full.lParam;
        // A state mask of 0 is read as a request for all 16 bits.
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
        // A new state can expand or collapse the item; that is not to be reported as a user
        // action.
        Suppress s(st);
        if ((in->mask & TVIF_TEXT) && in->pszText && in->pszText != LPSTR_TEXTCALLBACK) it->setText(0, Q(in->pszText));
        if (in->mask & TVIF_PARAM) it->setData(0, kDataRole, QVariant::fromValue<qlonglong>(in->lParam));
        if (in->mask & TVIF_STATE) ApplyState(it, in->state, in->stateMask);
        if (in->mask & TVIF_CHILDREN)
            it->setChildIndicatorPolicy(in->cChildren ? QTreeWidgetItem::ShowIndicator : QTreeWidgetItem::DontShowIndicatorWhenChildless);
        if (in->mask & TVIF_IMAGE) it->setData(0, kImageRole, in->iImage);
        if (in->mask & TVIF_SELECTEDIMAGE) it->setData(0, kSelImageRole, in->iSelectedImage);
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
        // The caller leaves the item handle in the first bytes of the rectangle. It must be read
        // before the result is written over it.
        std::memcpy(&hi, r, sizeof(hi));
        QTreeWidgetItem* it = ItemOf(st, hi);
        if (!it) return FALSE;
        QRect vr = t->visualItemRect(it);
        // An item hidden in a collapsed branch has no valid rectangle. FALSE tells the caller so,
        // and the rectangle is left as it was.
        if (!vr.isValid()) return FALSE;
        *r = ItemRectOf(st, it, wp != 0);
        return TRUE;
    }
    case TVM_HITTEST: {
        auto* hi = reinterpret_cast<TVHITTESTINFO*>(lp);
        if (!hi) return 0;
        // The point arrives relative to the control, while itemAt works in viewport coordinates.
        QPoint p = t->viewport()->mapFrom(t, QPoint(hi->pt.x, hi->pt.y));
        QTreeWidgetItem* it = t->itemAt(p);
        hi->hItem = HandleOf(it);
        if (!it) {
            hi->flags = TVHT_NOWHERE;
        } else {
            QRect vr = t->visualItemRect(it);
            // Points left of the item's rectangle lie in the indentation, where the lines and
            // expand buttons are; everything else on the row counts as the label.
            hi->flags = p.x() < vr.left() ? TVHT_ONITEMINDENT : TVHT_ONITEMLABEL;
        }
        return reinterpret_cast<LRESULT>(hi->hItem);
    }
    case TVM_ENSUREVISIBLE: {
        QTreeWidgetItem* it = ItemOf(st, reinterpret_cast<HTREEITEM>(lp));
        if (!it) return FALSE;
        Suppress s(st);
        // A row can be scrolled to only when all its ancestors are open. They are opened under
        // suppression, so no expand notifications go out.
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
    // Recorded before Qt processes the click, so that the selection change it causes is reported
    // as made by the mouse.
    case WM_RBUTTONDOWN: st->lastAction = TVC_BYMOUSE; MarkDefaultInput(); return 0;
    case WM_LBUTTONUP: MarkDefaultInput(); NotifyParentCode(h, NM_CLICK); return 0;
    case WM_RBUTTONUP: MarkDefaultInput(); NotifyParentCode(h, NM_RCLICK); return 0;
    case WM_LBUTTONDBLCLK: MarkDefaultInput(); NotifyParentCode(h, NM_DBLCLK); return 0;
    case WM_RBUTTONDBLCLK: MarkDefaultInput(); NotifyParentCode(h, NM_RDBLCLK); return 0;
    case WM_KEYDOWN: {
        st->lastAction = TVC_BYKEYBOARD;
        NMTVKEYDOWN kd{};
        kd.wVKey = static_cast<WORD>(wp);
        NotifyParent(h, &kd.hdr, TVN_KEYDOWN);
        // The TVN_KEYDOWN handler may have closed the window, so it is tested before the second
        // notification.
        if (wp == VK_RETURN && IsWindow(h)) NotifyParentCode(h, NM_RETURN);
        MarkDefaultInput();
        return 0;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        // Default handling comes first, so the parent is notified after the focus change has been
        // processed.
        DefWindowProc(h, msg, wp, lp);
        NotifyParentCode(h, msg == WM_SETFOCUS ? NM_SETFOCUS : NM_KILLFOCUS);
        return 0;
    default: *handled = false; return 0;
    }
}

// ============================================================================
// Tab control

class TabPanel : public QWidget {
public:
    explicit TabPanel(bool bottom) : bottom_(bottom) {
        bar = new QTabBar(this);
        bar->setExpanding(false);
        bar->setDrawBase(false);
        bar->setShape(bottom ? QTabBar::RoundedSouth : QTabBar::RoundedNorth);
    }
    QTabBar* bar;
    // An empty QTabBar gives no useful height, so the font height plus 10 stands in.
    // TCM_ADJUSTRECT then yields sensible results before the first tab is inserted.
    int barHeight() const { return bar->count() > 0 ? bar->sizeHint().height() : bar->fontMetrics().height() + 10; }

protected:
    void resizeEvent(QResizeEvent*) override { place(); }
    void paintEvent(QPaintEvent* e) override {
        if (PaintAdopted(this, e)) return;
        QPainter p(this);
        QStyleOptionTabWidgetFrame opt;
        opt.initFrom(this);
        int bh = barHeight();
        // Bar and frame share one pixel row, so the selected tab joins the frame. With a height of
        // 200 and a bar of 24 the upper variant starts at 23 and is 177 high; the lower one covers
        // 0 to 176, and the bar begins at 176.
        opt.rect = bottom_ ? QRect(0, 0, width(), height() - bh + 1) : QRect(0, bh - 1, width(), height() - bh + 1);
        opt.shape = bar->shape();
        style()->drawPrimitive(QStyle::PE_FrameTabWidget, &opt, &p, this);
    }

public:
    void place() {
        int bh = barHeight();
        // Leaves 2 pixels free on both sides; the width is kept from going negative in a very
        // narrow panel. It has to run again whenever the bar's height may have changed, as after a
        // new font or an insertion.
        bar->setGeometry(2, bottom_ ? height() - bh : 0, std::max(0, width() - 4), bh);
    }

private:
    bool bottom_;
};

struct TabState : ControlState {
    TabPanel* panel = nullptr;
    // The selection as the program knows it. The bar can be ahead of it for a moment, and a
    // refused change is rolled back to this value. -1 means none.
    int cur = -1;
    int focus = -1;
};

// Reached from the bar's signal after it has switched, and from TCM_SETCURFOCUS before it has.
// During TCN_SELCHANGING cur still names the old tab, so the parent can save that page; a nonzero
// reply puts the bar back.
void TabUserChanged(HWND h, int index) {
    auto* st = StateAs<TabState>(h);
    if (!st || st->suppress) return;
    if (NotifyParentCode(h, TCN_SELCHANGING)) {
        if ((st = StateAs<TabState>(h))) {
            Suppress s(st);
            st->panel->bar->setCurrentIndex(st->cur);
        }
        return;
    }
    if (!(st = StateAs<TabState>(h))) return;
    // Updated before TCN_SELCHANGE, because parents answer that notification by asking for
    // TCM_GETCURSEL.
    st->cur = index;
    st->focus = index;
    NotifyParentCode(h, TCN_SELCHANGE);
}

LRESULT TabMessage(TabState* st, HWND h, UINT msg, WPARAM wp, LPARAM lp, bool* handled) {
    *handled = true;
    QTabBar* bar = st->panel->bar;
    int count = bar->count();
    switch (msg) {
    case TCM_GETITEMCOUNT: return count;
    case TCM_INSERTITEM: {
        auto* in = reinterpret_cast<const TCITEM*>(lp);
        if (!in) return -1;
        // An index past the end appends: 99 with three tabs becomes 3. A negative one becomes 0.
        int i = std::clamp(static_cast<int>(wp), 0, count);
        Suppress s(st);
        QString text = (in->mask & TCIF_TEXT) && in->pszText ? Q(StripPrefix(in->pszText)) : QString();
        bar->insertTab(i, text);
        bar->setTabData(i, QVariant::fromValue<qlonglong>((in->mask & TCIF_PARAM) ? in->lParam : 0));
        // Keeps the same tab selected when one is inserted before or at it: with cur at 1, an
        // insertion at 0 makes it 2. The first tab of an empty control becomes the selected one
        // through the next line.
        if (st->cur >= i) ++st->cur;
        if (st->cur < 0) st->cur = 0;
        // QTabBar chooses a current tab by itself during insertion, so the bar is set to the
        // recorded one. The whole case runs suppressed and sends no notification.
        bar->setCurrentIndex(st->cur);
        st->panel->place();
        return i;
    }
    case TCM_DELETEITEM: {
        int i = static_cast<int>(wp);
        if (i < 0 || i >= count) return FALSE;
        Suppress s(st);
        bar->removeTab(i);
        // Removing the selected tab leaves cur at -1. Removing one before it shifts it down: with
        // cur at 3, deleting 1 makes it 2.
        if (st->cur == i) st->cur = -1;
        else if (st->cur > i) --st->cur;
        bar->setCurrentIndex(st->cur);
        return TRUE;
    }
    case TCM_DELETEALLITEMS: {
        Suppress s(st);
        while (bar->count() > 0) bar->removeTab(0);
        st->cur = -1;
        return TRUE;
    }
    case TCM_GETITEM: {
        auto* out = reinterpret_cast<TCITEM*>(lp);
        int i = static_cast<int>(wp);
        if (!out || i < 0 || i >= count) return FALSE;
        if (out->mask & TCIF_PARAM) out->lParam = static_cast<LPARAM>(bar->tabData(i).toLongLong());
        if ((out->mask & TCIF_TEXT) && out->pszText) CopyOut(U(bar->tabText(i)), out->pszText, out->cchTextMax);
        // The state consists of a single bit here, set for the selected tab.
        if (out->mask & TCIF_STATE) out->dwState = i == st->cur ? 1u : 0u;
        return TRUE;
    }
    case TCM_SETITEM: {
        auto* in = reinterpret_cast<const TCITEM*>(lp);
        int i = static_cast<int>(wp);
        if (!in || i < 0 || i >= count) return FALSE;
        if ((in->mask & TCIF_TEXT) && in->pszText) bar->setTabText(i, Q(StripPrefix(in->pszText)));
        if (in->mask & TCIF_PARAM) bar->setTabData(i, QVariant::fromValue<qlonglong>(in->lParam));
        return TRUE;
    }
    case TCM_GETCURSEL: return st->cur;
    case TCM_SETCURSEL: {
        int i = static_cast<int>(wp);
        if (i < 0 || i >= count) return -1;
        // Returns the previous index, which is -1 when there was none. An index out of range
        // returns -1 too and changes nothing. No notifications are sent, in contrast to
        // TCM_SETCURFOCUS.
        int old = st->cur;
        Suppress s(st);
        st->cur = st->focus = i;
        bar->setCurrentIndex(i);
        return old;
    }
    case TCM_GETCURFOCUS: return st->focus >= 0 ? st->focus : st->cur;
    case TCM_SETCURFOCUS: {
        int i = static_cast<int>(wp);
        // Moving the focus acts like a click: the parent gets both notifications and may refuse.
        if (i >= 0 && i < count && i != st->cur) TabUserChanged(h, i);
        // cur equals i only when the change was accepted, so a refused one does not move the bar.
        // The state is fetched again because the notifications may have destroyed the control.
        if ((st = StateAs<TabState>(h)) && st->cur == i) {
            Suppress s(st);
            st->panel->bar->setCurrentIndex(i);
        }
        return 0;
    }
    case TCM_GETITEMRECT: {
        int i = static_cast<int>(wp);
        auto* r = reinterpret_cast<RECT*>(lp);
        if (!r || i < 0 || i >= count) return FALSE;
        // tabRect is relative to the bar, and the bar's position inside the panel is added. The +1
        // below turns Qt's inclusive edges into the exclusive ones of RECT.
        QRect tr = bar->tabRect(i).translated(bar->pos());
        *r = RECT{tr.left(), tr.top(), tr.right() + 1, tr.bottom() + 1};
        return TRUE;
    }
    case TCM_ADJUSTRECT: {
        auto* r = reinterpret_cast<RECT*>(lp);
        if (!r) return 0;
        int bh = st->panel->barHeight();
        bool bottom = (StyleOf(h) & TCS_BOTTOM) != 0;
        // The two directions are exact opposites. With upper tabs and a bar height of 24, the
        // window rectangle 0, 0, 200, 150 gives the display rectangle 4, 26, 196, 146, and a
        // nonzero wParam leads back.
        if (wp) {  // display rectangle -> window rectangle
            r->left -= 4;
            r->right += 4;
            if (bottom) {
                r->top -= 4;
                r->bottom += bh + 2;
            } else {
                r->top -= bh + 2;
                r->bottom += 4;
            }
        } else {
            r->left += 4;
            r->right -= 4;
            if (bottom) {
                r->top += 4;
                r->bottom -= bh + 2;
            } else {
                r->top += bh + 2;
                r->bottom -= 4;
            }
        }
        return 0;
    }
    case WM_SETFONT:
        DefWindowProc(h, msg, wp, lp);
        ApplyFont(st->panel, reinterpret_cast<HFONT>(wp));
        // A different font changes the height of the bar, so it is laid out again.
        st->panel->place();
        return 0;
    case WM_LBUTTONUP: MarkDefaultInput(); return 0;
    case WM_RBUTTONUP: MarkDefaultInput(); NotifyParentCode(h, NM_RCLICK); return 0;
    case WM_LBUTTONDOWN: MarkDefaultInput(); NotifyParentCode(h, NM_CLICK); return 0;
    case WM_KEYDOWN: {
        NMKEY k{};
        k.nVKey = static_cast<UINT>(wp);
        NotifyParent(h, &k.hdr, TCN_KEYDOWN);
        MarkDefaultInput();
        return 0;
    }
    default: *handled = false; return 0;
    }
}

// ============================================================================
// Track bar

struct SliderState : ControlState {
    QSlider* slider = nullptr;
    // Scroll code for the next value change. Qt reports the kind of action before the value
    // changes, so actionTriggered stores it here and valueChanged uses it.
    UINT pending = TB_ENDTRACK;
    bool vertical = false;
};

// Tells the parent about a movement in the form of a scroll message, with the control in lParam so
// it is not taken for a window scroll bar. The position travels in 16 bits: -1 is sent as 0xFFFF
// and must be read as a signed short.
void SliderScroll(HWND h, UINT code, int pos) {
    auto* st = StateAs<SliderState>(h);
    if (!st) return;
    HWND parent = GetParent(h);
    if (!parent) return;
    SendMessage(parent, st->vertical ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, static_cast<WORD>(static_cast<short>(pos))),
                reinterpret_cast<LPARAM>(h));
}

// Adding a step maps to the down codes, since trackbar values grow downward or to the right.
UINT TbCodeOf(int action) {
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd: return TB_LINEDOWN;
    case QAbstractSlider::SliderSingleStepSub: return TB_LINEUP;
    case QAbstractSlider::SliderPageStepAdd: return TB_PAGEDOWN;
    case QAbstractSlider::SliderPageStepSub: return TB_PAGEUP;
    case QAbstractSlider::SliderToMinimum: return TB_TOP;
    case QAbstractSlider::SliderToMaximum: return TB_BOTTOM;
    case QAbstractSlider::SliderMove: return TB_THUMBTRACK;
    default: return TB_ENDTRACK;
    }
}

// ============================================================================
// Progress

struct ProgressState : ControlState {
    QProgressBar* bar = nullptr;
    // Amount added by PBM_STEPIT; PBM_SETSTEP changes it.
    int step = 10;
};

// ============================================================================
// Date-time picker

struct DateTimeState : ControlState {
    QDateTimeEdit* edit = nullptr;
    // Marks a picker without a date. The edit widget always holds some value, so the empty state
    // is kept beside it.
    bool none = false;
};

// The weekday field is not used, as the date determines it. Impossible values such as 30 February
// give an invalid QDateTime, which callers can test with isValid.
QDateTime FromSystemTime(const SYSTEMTIME& s) {
    return QDateTime(QDate(s.wYear, s.wMonth, s.wDay), QTime(s.wHour, s.wMinute, s.wSecond, s.wMilliseconds));
}

SYSTEMTIME ToSystemTime(const QDateTime& dt) {
    SYSTEMTIME s{};
    QDate d = dt.date();
    QTime t = dt.time();
    s.wYear = static_cast<WORD>(d.year());
    s.wMonth = static_cast<WORD>(d.month());
    s.wDay = static_cast<WORD>(d.day());
    // Qt counts Monday as 1 to Sunday as 7, SYSTEMTIME counts Sunday as 0. The remainder turns 7
    // into 0 and leaves the other days as they are.
    s.wDayOfWeek = static_cast<WORD>(d.dayOfWeek() % 7);
    s.wHour = static_cast<WORD>(t.hour());
    s.wMinute = static_cast<WORD>(t.minute());
    s.wSecond = static_cast<WORD>(t.second());
    s.wMilliseconds = static_cast<WORD>(t.msec());
    return s;
}

// Windows picture strings map onto Qt's almost unchanged; "tt" is AM/PM and
// single quotes enclose literal text in both.
QString QtFormatOf(const char* fmt) {
    QString f = Q(fmt);
    // For example "hh:mm tt" becomes "hh:mm AP". The era code "gg" has no counterpart in Qt and is
    // removed.
    f.replace(QLatin1String("tt"), QLatin1String("AP"));
    f.replace(QLatin1String("gg"), QString());
    return f;
}

// ============================================================================
// Up-down

struct UpDownState : ControlState {
    // lower may be greater than upper. That is a valid reversed range, in which the up arrow
    // decreases the value; code that needs bounds sorts the two first.
    int lower = 100;  // the Windows defaults
    int upper = 0;
    int pos = 0;
    // Refers to a window with a lifetime of its own, so it is tested with IsWindow before use.
    HWND buddy = nullptr;
    int base = 10;
    std::vector<UDACCEL> accel{{0, 1}};
    int pressed = 0;  // +1 up, -1 down
};

std::string FormatPos(UpDownState* st, HWND h, int pos) {
    char buf[64];
    if (st->base == 16) {
        // At least four digits: 26 becomes 0x001A.
        std::snprintf(buf, sizeof(buf), "0x%04X", static_cast<unsigned>(pos));
        return buf;
    }
    std::snprintf(buf, sizeof(buf), "%d", pos);
    std::string s = buf;
    if (!(StyleOf(h) & UDS_NOTHOUSANDS)) {
        // The sign is set aside before grouping. Counted as a digit, it would turn -123456 into
        // -,123,456.
        bool neg = !s.empty() && s[0] == '-';
        std::string digits = neg ? s.substr(1) : s;
        std::string out;
        int n = static_cast<int>(digits.size());
        for (int i = 0; i < n; ++i) {
            out += digits[static_cast<size_t>(i)];
            int left = n - i - 1;
            // Counts the digits still to come, so groups form from the right: 1234567 gets commas
            // after the 1 and the 4 and becomes 1,234,567.
            if (left > 0 && left % 3 == 0) out += ',';
        }
        s = neg ? "-" + out : out;
    }
    return s;
}

// Writes the position to the buddy just when UDS_SETBUDDYINT asks for it and the buddy still
// exists.
void UpdateBuddy(UpDownState* st, HWND h) {
    if (st->buddy && IsWindow(st->buddy) && (StyleOf(h) & UDS_SETBUDDYINT)) {
        std::string t = FormatPos(st, h, st->pos);
        SetWindowText(st->buddy, t.c_str());
    }
}

// The position, read back from the buddy's text when it shows it.
int ReadPos(UpDownState* st, HWND h, bool* error) {
    if (error) *error = false;
    if (st->buddy && IsWindow(st->buddy) && (StyleOf(h) & UDS_SETBUDDYINT)) {
        char buf[64] = "";
        GetWindowText(st->buddy, buf, sizeof(buf));
        std::string s;
        // Removes the grouping that FormatPos adds, so 1,250 is read as 1250.
        for (const char* p = buf; *p; ++p)
            if (*p != ',' && *p != ' ') s += *p;
        char* end = nullptr;
        long v = std::strtol(s.c_str(), &end, st->base == 16 ? 16 : 10);
        int lo = std::min(st->lower, st->upper), hi = std::max(st->lower, st->upper);
        // Empty text needs its own test, because strtol reads it as 0 without complaint. Leftover
        // characters or a value outside the range set error and return the last good position,
        // which stays stored.
        if (s.empty() || (end && *end) || v < lo || v > hi) {
            if (error) *error = true;
            return st->pos;
        }
        // The typed value becomes the position, so a following step starts from what the user
        // sees.
        st->pos = static_cast<int>(v);
    }
    return st->pos;
}

// Remembers the buddy and, with an alignment style, makes room for the control inside the buddy's
// former rectangle. A null buddy simply detaches.
void AttachBuddy(UpDownState* st, HWND h, HWND buddy) {
    st->buddy = buddy;
    if (!buddy || !IsWindow(buddy)) return;
    DWORD style = StyleOf(h);
    if (!(style & (UDS_ALIGNRIGHT | UDS_ALIGNLEFT))) return;
    HWND parent = GetParent(h);
    RECT br, mr;
    GetWindowRect(buddy, &br);
    GetWindowRect(h, &mr);
    POINT tl{br.left, br.top};
    // GetWindowRect gives screen coordinates, but SetWindowPos places a child relative to its
    // parent's client area.
    if (parent) ScreenToClient(parent, &tl);
    int bw = br.right - br.left, bh = br.bottom - br.top, w = mr.right - mr.left;
    if (style & UDS_ALIGNRIGHT) {
        // The buddy gives up the control's width. A buddy 100 wide with a control of 16 shrinks to
        // 84, and the control goes to its right at offset 84. The height is taken from the buddy.
        SetWindowPos(buddy, nullptr, tl.x, tl.y, std::max(0, bw - w), bh, SWP_NOZORDER | SWP_NOACTIVATE);
        SetWindowPos(h, nullptr, tl.x + std::max(0, bw - w), tl.y, w, bh, SWP_NOZORDER | SWP_NOACTIVATE);
    } else {
        SetWindowPos(h, nullptr, tl.x, tl.y, w, bh, SWP_NOZORDER | SWP_NOACTIVATE);
        SetWindowPos(buddy, nullptr, tl.x + w, tl.y, std::max(0, bw - w), bh, SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// Moves the position by one increment. The order is fixed: read the buddy, ask the parent through
// UDN_DELTAPOS, limit the result, update the buddy, then send the scroll messages.
void Step(UpDownState* st, HWND h, bool up) {
    int cur = ReadPos(st, h, nullptr);
    int inc = static_cast<int>(st->accel.empty() ? 1 : st->accel[0].nInc);
    // A reversed range turns the direction round: with lower 100 and upper 0 the up arrow with
    // increment 1 gives a delta of -1.
    int dir = st->upper >= st->lower ? 1 : -1;
    int delta = (up ? inc : -inc) * dir;
    NMUPDOWN nm{};
    nm.iPos = cur;
    nm.iDelta = delta;
    // A nonzero reply cancels the step. The parent may also change iDelta, so the sum below uses
    // the field and not the local delta.
    if (NotifyParent(h, &nm.hdr, UDN_DELTAPOS)) return;
    if (!(st = StateAs<UpDownState>(h))) return;
    int lo = std::min(st->lower, st->upper), hi = std::max(st->lower, st->upper);
    int next = cur + nm.iDelta;
    // With a range of 0 to 10, a step from 10 to 11 ends at 0 with UDS_WRAP and stays at 10
    // without it.
    if (next > hi) next = (StyleOf(h) & UDS_WRAP) ? lo : hi;
    if (next < lo) next = (StyleOf(h) & UDS_WRAP) ? hi : lo;
    bool changed = next != st->pos;
    st->pos = next;
    if (changed) UpdateBuddy(st, h);
    HWND parent = GetParent(h);
    if (parent) {
        UINT m = (StyleOf(h) & UDS_HORZ) ? WM_HSCROLL : WM_VSCROLL;
        // Sent even when the value stayed at a limit. SB_ENDSCROLL follows only if the window
        // survived the first message.
        SendMessage(parent, m, MAKEWPARAM(SB_THUMBPOSITION, static_cast<WORD>(static_cast<short>(next))), reinterpret_cast<LPARAM>(h));
        if (IsWindow(h)) SendMessage(parent, m, MAKEWPARAM(SB_ENDSCROLL, static_cast<WORD>(static_cast<short>(next))), reinterpret_cast<LPARAM>(h));
    }
}

void PaintUpDown(UpDownState* st, HWND h) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    // Without a device context there is nothing to draw on, and EndPaint is not due.
    if (!dc) return;
    RECT rc;
    GetClientRect(h, &rc);
    bool horz = (StyleOf(h) & UDS_HORZ) != 0;
    RECT a = rc, b = rc;
    if (horz) {
        a.right = b.left = (rc.left + rc.right) / 2;
    } else {
        a.bottom = b.top = (rc.top + rc.bottom) / 2;
    }
    // a: up (or left), b: down (or right)
    bool enabled = IsWindowEnabled(h) != FALSE;
    for (int k = 0; k < 2; ++k) {
        RECT r = k == 0 ? a : b;
        bool pressed = (k == 0 && st->pressed > 0) || (k == 1 && st->pressed < 0);
        // Each half is filled completely, which is what allows WM_ERASEBKGND to be skipped.
        FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
        RECT e = r;
        DrawEdge(dc, &e, pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
        // A pressed button moves its arrow by one pixel to the right and down.
        int cx = (r.left + r.right) / 2 + (pressed ? 1 : 0), cy = (r.top + r.bottom) / 2 + (pressed ? 1 : 0);
        // The arrow follows the smaller dimension: a half of 16 by 10 gives min(4, 3) = 3. Tiny
        // buttons keep at least 2.
        int s = std::max(2, std::min<int>((r.right - r.left) / 4, (r.bottom - r.top) / 3));
        POINT tri[3];
        bool first = k == 0;
        if (horz) {
            // First button points left, the second right.
            int d = first ? -1 : 1;
            tri[0] = POINT{cx - d * s / 2, cy - s};
            tri[1] = POINT{cx - d * s / 2, cy + s};
            tri[2] = POINT{cx + d * s / 2, cy};
        } else {
            int d = first ? -1 : 1;
            tri[0] = POINT{cx - s, cy - d * s / 2};
            tri[1] = POINT{cx + s, cy - d * s / 2};
            tri[2] = POINT{cx, cy + d * s / 2};
        }
        HGDIOBJ ob = SelectObject(dc, GetSysColorBrush(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
        HGDIOBJ op = SelectObject(dc, GetStockObject(NULL_PEN));
        Polygon(dc, tri, 3);
        // The previous objects go back before EndPaint. The brushes belong to the system and are
        // not deleted.
        SelectObject(dc, ob);
        SelectObject(dc, op);
    }
    EndPaint(h, &ps);
}

} // namespace

// ----------------------------------------------------------------------------

LRESULT CALLBACK TreeViewProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCCREATE && NoWidgetsHere(h, "tree view")) return FALSE;
    auto* st = StateAs<TreeState>(h);
    if (msg == WM_NCCREATE) {
        auto* cs = reinterpret_cast<CREATESTRUCT*>(lp);
        auto state = std::make_unique<TreeState>();
        TreeState* s = state.get();
        auto* t = new QTreeWidget;
        s->tree = t;
        t->setHeaderHidden(true);
        t->setColumnCount(1);
        t->setRootIsDecorated((cs->style & TVS_LINESATROOT) != 0);
        // Speeds up large trees, and TVM_GETVISIBLECOUNT depends on it when it measures a single
        // row.
        t->setUniformRowHeights(true);
        t->setFocusPolicy(Qt::StrongFocus);
        t->setFrameShape(((cs->style & WS_BORDER) || (cs->dwExStyle & WS_EX_CLIENTEDGE)) ? QFrame::StyledPanel : QFrame::NoFrame);
        t->setExpandsOnDoubleClick(true);
        s->ctlColorMsg = 0;
        // Ownership passes to the window here. s keeps pointing to the same object and stays
        // usable below.
        SetState(h, std::move(state));
        AdoptWidget(h, s, t);
        // The handlers capture the window handle instead of the state and look the state up at
        // each call, so they find null once it is gone. Passing t as context ends the connection
        // together with the widget.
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
    if (CommonProc(st, h, msg, wp, lp, &result)) return result;
    return DefWindowProc(h, msg, wp, lp);
}

LRESULT CALLBACK TabProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCCREATE && NoWidgetsHere(h, "tab")) return FALSE;
    auto* st = StateAs<TabState>(h);
    if (msg == WM_NCCREATE) {
        auto* cs = reinterpret_cast<CREATESTRUCT*>(lp);
        auto state = std::make_unique<TabState>();
        TabState* s = state.get();
        s->panel = new TabPanel((cs->style & TCS_BOTTOM) != 0);
        // Focus goes to the bar and not to the panel, since the bar handles the keys.
        s->panel->bar->setFocusPolicy((cs->style & TCS_FOCUSNEVER) ? Qt::NoFocus : Qt::StrongFocus);
        SetState(h, std::move(state));
        AdoptWidget(h, s, s->panel);
        // Connected after setup, so nothing is reported while the control is being built.
        QObject::connect(s->panel->bar, &QTabBar::currentChanged, s->panel->bar, [h](int i) { TabUserChanged(h, i); });
        return DefWindowProc(h, msg, wp, lp);
    }
    if (st) {
        bool handled = false;
        LRESULT r = TabMessage(st, h, msg, wp, lp, &handled);
        if (handled) return r;
    }
    LRESULT result = 0;
    if (CommonProc(st, h, msg, wp, lp, &result)) return result;
    return DefWindowProc(h, msg, wp, lp);
}

LRESULT CALLBACK TrackBarProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCCREATE && NoWidgetsHere(h, "track bar")) return FALSE;
    auto* st = StateAs<SliderState>(h);
    if (msg == WM_NCCREATE) {
        auto* cs = reinterpret_cast<CREATESTRUCT*>(lp);
        auto state = std::make_unique<SliderState>();
        SliderState* s = state.get();
        s->vertical = (cs->style & TBS_VERT) != 0;
        auto* sl = new QSlider(s->vertical ? Qt::Vertical : Qt::Horizontal);
        s->slider = sl;
        sl->setRange(0, 100);
        sl->setPageStep(20);
        sl->setSingleStep(1);
        // Qt puts the minimum of a vertical slider at the bottom, Windows puts it at the top.
        if (s->vertical) sl->setInvertedAppearance(true);
        if (cs->style & TBS_NOTICKS)
            sl->setTickPosition(QSlider::NoTicks);
        else if (cs->style & TBS_BOTH)
            sl->setTickPosition(QSlider::TicksBothSides);
        else
            sl->setTickPosition((cs->style & TBS_TOP) ? QSlider::TicksAbove : QSlider::TicksBelow);
        sl->setTickInterval(1);
        sl->setFocusPolicy(Qt::StrongFocus);
        s->ctlColorMsg = WM_CTLCOLORSTATIC;
        SetState(h, std::move(state));
        AdoptWidget(h, s, sl);
        QObject::connect(sl, &QAbstractSlider::actionTriggered, sl, [h](int action) {
            if (auto* x = StateAs<SliderState>(h)) x->pending = TbCodeOf(action);
        });
        QObject::connect(sl, &QAbstractSlider::valueChanged, sl, [h](int v) {
            auto* x = StateAs<SliderState>(h);
            if (!x || x->suppress) return;
            UINT code = x->pending;
            SliderScroll(h, code, v);
            // A key or page step is complete in itself and is closed with TB_ENDTRACK at once.
            // During a drag the end follows from the sliderReleased handler below. IsWindow is
            // asked because the first message may have destroyed the control.
            if (code != TB_THUMBTRACK && IsWindow(h)) SliderScroll(h, TB_ENDTRACK, v);
        });
        QObject::connect(sl, &QAbstractSlider::sliderReleased, sl, [h] {
            auto* x = StateAs<SliderState>(h);
            if (!x || x->suppress) return;
            int v = x->slider->value();
            SliderScroll(h, TB_THUMBPOSITION, v);
            if (IsWindow(h)) SliderScroll(h, TB_ENDTRACK, v);
        });
        return DefWindowProc(h, msg, wp, lp);
    }
    if (st) {
        QSlider* sl = st->slider;
        switch (msg) {
        case TBM_GETPOS: return sl->value();
        case TBM_SETPOS: {
            // Changes made by message are not reported to the parent; valueChanged sees the
            // suppression and returns. The range messages need it too, as a narrower range can
            // move the value.
            Suppress s(st);
            sl->setValue(static_cast<int>(lp));
            return 0;
        }
        case TBM_GETRANGEMIN: return sl->minimum();
        case TBM_GETRANGEMAX: return sl->maximum();
        case TBM_SETRANGE: {
            Suppress s(st);
            // Both limits are signed 16-bit values: 0xFFCE in the low word means a minimum of -50.
            // The separate minimum and maximum messages take the full 32 bits.
            sl->setRange(static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp)));
            return 0;
        }
        case TBM_SETRANGEMIN: {
            Suppress s(st);
            sl->setMinimum(static_cast<int>(lp));
            return 0;
        }
        case TBM_SETRANGEMAX: {
            Suppress s(st);
            sl->setMaximum(static_cast<int>(lp));
            return 0;
        }
        case TBM_SETPAGESIZE: {
            int old = sl->pageStep();
            sl->setPageStep(static_cast<int>(lp));
            return old;
        }
        case TBM_GETPAGESIZE: return sl->pageStep();
        case TBM_SETLINESIZE: {
            int old = sl->singleStep();
            sl->setSingleStep(static_cast<int>(lp));
            return old;
        }
        case TBM_GETLINESIZE: return sl->singleStep();
        // An interval of 0 would mean automatic spacing to Qt, so 1 is the least.
        case TBM_SETTICFREQ: sl->setTickInterval(std::max(1, static_cast<int>(wp))); return 0;
        case TBM_SETTIC: return TRUE;
        case TBM_CLEARTICS: return 0;
        default: break;
        }
    }
    LRESULT result = 0;
    if (CommonProc(st, h, msg, wp, lp, &result)) return result;
    return DefWindowProc(h, msg, wp, lp);
}

LRESULT CALLBACK ProgressProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCCREATE && NoWidgetsHere(h, "progress")) return FALSE;
    auto* st = StateAs<ProgressState>(h);
    if (msg == WM_NCCREATE) {
        auto* cs = reinterpret_cast<CREATESTRUCT*>(lp);
        auto state = std::make_unique<ProgressState>();
        ProgressState* s = state.get();
        s->bar = new QProgressBar;
        s->bar->setRange(0, 100);
        s->bar->setValue(0);
        s->bar->setTextVisible(false);
        s->bar->setOrientation((cs->style & PBS_VERTICAL) ? Qt::Vertical : Qt::Horizontal);
        SetState(h, std::move(state));
        AdoptWidget(h, s, s->bar);
        return DefWindowProc(h, msg, wp, lp);
    }
    if (st) {
        QProgressBar* b = st->bar;
        switch (msg) {
        case PBM_SETRANGE:
        case PBM_SETRANGE32: {
            // Taken before the change, since the reply is the previous range with the minimum in
            // the low word.
            LRESULT old = MAKELONG(b->minimum(), b->maximum());
            int lo = msg == PBM_SETRANGE ? static_cast<int>(LOWORD(lp)) : static_cast<int>(wp);
            int hi = msg == PBM_SETRANGE ? static_cast<int>(HIWORD(lp)) : static_cast<int>(lp);
            // A maximum below the minimum is raised to it, which gives an empty range instead of a
            // reversed one.
            b->setRange(lo, std::max(lo, hi));
            return old;
        }
        case PBM_GETRANGE: {
            if (auto* r = reinterpret_cast<PBRANGE*>(lp)) {
                r->iLow = b->minimum();
                r->iHigh = b->maximum();
            }
            // lParam is optional; the return value is the minimum for a nonzero wParam and the
            // maximum otherwise.
            return wp ? b->minimum() : b->maximum();
        }
        case PBM_SETPOS: {
            // QProgressBar holds a value below its minimum after a reset, for example when a new
            // range excludes the old value. Callers get the minimum instead.
            int old = b->value() < b->minimum() ? b->minimum() : b->value();
            // QProgressBar ignores a value outside its range, so without the clamp a position that
            // is too high would leave the bar where it was.
            b->setValue(std::clamp(static_cast<int>(wp), b->minimum(), b->maximum()));
            return old;
        }
        case PBM_DELTAPOS: {
            int old = b->value();
            // The cast makes negative amounts work. With a range of 0 to 100, 95 plus 10 stops at
            // 100; PBM_STEPIT wraps instead.
            b->setValue(std::clamp(old + static_cast<int>(wp), b->minimum(), b->maximum()));
            return old;
        }
        case PBM_GETPOS: return b->value() < b->minimum() ? b->minimum() : b->value();
        case PBM_SETSTEP: {
            int old = st->step;
            st->step = static_cast<int>(wp);
            return old;
        }
        case PBM_STEPIT: {
            int old = b->value();
            int next = old + st->step;
            // A step past the end starts over with the excess: at 95 with step 10 in a range of 0
            // to 100 the sum 105 becomes 5. The limit of 1 avoids a division by zero when both
            // ends are equal.
            if (next > b->maximum()) next = b->minimum() + (next - b->maximum()) % std::max(1, b->maximum() - b->minimum());
            b->setValue(next);
            return old;
        }
        case PBM_SETBARCOLOR:
        case PBM_SETBKCOLOR: {
            // The palette is changed as a copy and set again, so a bar colour set earlier survives
            // a new background and the other way round.
            QPalette pal = b->palette();
            pal.setColor(msg == PBM_SETBARCOLOR ? QPalette::Highlight : QPalette::Base, win32::gdi::ColorOf(static_cast<COLORREF>(lp)));
            b->setPalette(pal);
            return 0xFF000000;  // CLR_DEFAULT
        }
        default: break;
        }
    }
    LRESULT result = 0;
    if (CommonProc(st, h, msg, wp, lp, &result)) return result;
    return DefWindowProc(h, msg, wp, lp);
}

LRESULT CALLBACK DateTimeProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCCREATE && NoWidgetsHere(h, "date-time")) return FALSE;
    auto* st = StateAs<DateTimeState>(h);
    if (msg == WM_NCCREATE) {
        auto* cs = reinterpret_cast<CREATESTRUCT*>(lp);
        auto state = std::make_unique<DateTimeState>();
        DateTimeState* s = state.get();
        auto* e = new QDateTimeEdit(QDateTime::currentDateTime());
        s->edit = e;
        DWORD style = static_cast<DWORD>(cs->style);
        // DTS_TIMEFORMAT consists of several bits and includes the one of DTS_UPDOWN, so the whole
        // mask has to match. A simple bit test would take a date picker with arrows for a time
        // picker.
        if ((style & DTS_TIMEFORMAT) == DTS_TIMEFORMAT)
            e->setDisplayFormat(QStringLiteral("HH:mm:ss"));
        else if (style & DTS_LONGDATEFORMAT)
            e->setDisplayFormat(QStringLiteral("yyyy'年'M'月'd'日'"));
        else
            e->setDisplayFormat(QStringLiteral("yyyy/M/d"));
        e->setCalendarPopup(!(style & DTS_UPDOWN) && (style & DTS_TIMEFORMAT) != DTS_TIMEFORMAT);
        e->setFocusPolicy(Qt::StrongFocus);
        // 1601 is the first year that Windows file times can express, and the maximum is the last
        // year with four digits.
        e->setMinimumDateTime(QDateTime(QDate(1601, 1, 1), QTime(0, 0)));
        e->setMaximumDateTime(QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59)));
        s->ctlColorMsg = WM_CTLCOLOREDIT;
        SetState(h, std::move(state));
        AdoptWidget(h, s, e);
        QObject::connect(e, &QDateTimeEdit::dateTimeChanged, e, [h](const QDateTime& dt) {
            auto* x = StateAs<DateTimeState>(h);
            if (!x || x->suppress) return;
            // A value entered by the user ends the empty state. This happens before the
            // notification, so a parent that queries the control in its handler gets GDT_VALID.
            x->none = false;
            NMDATETIMECHANGE nm{};
            nm.dwFlags = GDT_VALID;
            nm.st = ToSystemTime(dt);
            NotifyParent(h, &nm.nmhdr, DTN_DATETIMECHANGE);
        });
        return DefWindowProc(h, msg, wp, lp);
    }
    if (st) {
        QDateTimeEdit* e = st->edit;
        switch (msg) {
        case DTM_GETSYSTEMTIME: {
            // Tested before the pointer, so an empty picker answers GDT_NONE without writing
            // anything.
            if (st->none) return GDT_NONE;
            auto* out = reinterpret_cast<SYSTEMTIME*>(lp);
            if (!out) return GDT_ERROR;
            *out = ToSystemTime(e->dateTime());
            return GDT_VALID;
        }
        case DTM_SETSYSTEMTIME: {
            Suppress s(st);
            if (wp == GDT_NONE) {
                // Clearing is allowed only with the style that permits an empty picker. The edit
                // keeps its old value; the flag alone hides it from queries.
                if (!(StyleOf(h) & DTS_SHOWNONE)) return FALSE;
                st->none = true;
                return TRUE;
            }
            auto* in = reinterpret_cast<const SYSTEMTIME*>(lp);
            if (!in) return FALSE;
            QDateTime dt = FromSystemTime(*in);
            // Refused before the flag is cleared, so a bad date leaves an empty picker empty.
            if (!dt.isValid()) return FALSE;
            st->none = false;
            e->setDateTime(dt);
            return TRUE;
        }
        case DTM_SETRANGE: {
            auto* r = reinterpret_cast<const SYSTEMTIME*>(lp);
            if (!r) return FALSE;
            // A new limit can push the current value into the range, and that change is not
            // reported as user input.
            Suppress s(st);
            if (wp & GDTR_MIN) e->setMinimumDateTime(FromSystemTime(r[0]));
            if (wp & GDTR_MAX) e->setMaximumDateTime(FromSystemTime(r[1]));
            return TRUE;
        }
        case DTM_GETRANGE: {
            auto* r = reinterpret_cast<SYSTEMTIME*>(lp);
            if (!r) return 0;
            // Both entries are written, so the caller must provide room for two structures.
            r[0] = ToSystemTime(e->minimumDateTime());
            r[1] = ToSystemTime(e->maximumDateTime());
            return GDTR_MIN | GDTR_MAX;
        }
        case DTM_SETFORMAT: {
            const char* f = reinterpret_cast<const char*>(lp);
            if (f && *f) e->setDisplayFormat(QtFormatOf(f));
            return TRUE;
        }
        // The text follows the flag as well: an empty picker returns an empty string although the
        // edit still holds a date. The length query below agrees with it.
        case WM_GETTEXT: return CopyOut(st->none ? std::string() : U(e->text()), reinterpret_cast<char*>(lp), static_cast<int>(wp));
        case WM_GETTEXTLENGTH: return st->none ? 0 : static_cast<LRESULT>(U(e->text()).size());
        default: break;
        }
    }
    LRESULT result = 0;
    if (CommonProc(st, h, msg, wp, lp, &result)) return result;
    return DefWindowProc(h, msg, wp, lp);
}

// This control is drawn with GDI and has no Qt widget, so creation needs just the state. Mouse and
// keys lead to Step, while the messages read and set the fields of UpDownState directly.
LRESULT CALLBACK UpDownProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    auto* st = StateAs<UpDownState>(h);
    if (msg == WM_NCCREATE) {
        SetState(h, std::make_unique<UpDownState>());
        return DefWindowProc(h, msg, wp, lp);
    }
    if (!st) return DefWindowProc(h, msg, wp, lp);
    switch (msg) {
    case WM_CREATE: {
        LRESULT r = DefWindowProc(h, msg, wp, lp);
        // The automatic buddy is the previous window in Z order, so it must be created right
        // before this control.
        if (StyleOf(h) & UDS_AUTOBUDDY) AttachBuddy(st, h, GetWindow(h, GW_HWNDPREV));
        return r;
    }
    case WM_PAINT: PaintUpDown(st, h); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        RECT rc;
        GetClientRect(h, &rc);
        // Signed, because coordinates turn negative when the captured mouse moves left of or above
        // the window.
        int x = static_cast<short>(LOWORD(lp)), y = static_cast<short>(HIWORD(lp));
        bool up = (StyleOf(h) & UDS_HORZ) ? x >= (rc.left + rc.right) / 2 : y < (rc.top + rc.bottom) / 2;
        // Horizontal: the right button increases like the up button.
        st->pressed = up ? 1 : -1;
        InvalidateRect(h, nullptr, FALSE);
        // With the capture held, WM_LBUTTONUP arrives even if the button is released elsewhere,
        // and the pressed look does not stick. Step comes last because it runs handlers of the
        // parent.
        SetCapture(h);
        Step(st, h, up);
        return 0;
    }
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
        if (st->pressed) {
            // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED back to this procedure;
            // that second pass finds 0 and does nothing. Losing the capture for another reason
            // ends the press the same way.
            st->pressed = 0;
            InvalidateRect(h, nullptr, FALSE);
            if (msg == WM_LBUTTONUP && GetCapture() == h) ReleaseCapture();
        }
        return 0;
    case WM_KEYDOWN:
        if (wp == VK_UP || wp == VK_DOWN) Step(st, h, wp == VK_UP);
        return 0;
    case UDM_SETRANGE:
        // The low word is the upper limit and the high word the lower one. MAKELONG(100, 0) sets a
        // range from 0 to 100. UDM_SETRANGE32 passes them as separate parameters, with the lower
        // limit first.
        st->upper = static_cast<short>(LOWORD(lp));
        st->lower = static_cast<short>(HIWORD(lp));
        return 0;
    case UDM_GETRANGE: return MAKELONG(static_cast<WORD>(st->upper), static_cast<WORD>(st->lower));
    case UDM_SETRANGE32:
        st->lower = static_cast<int>(wp);
        st->upper = static_cast<int>(lp);
        return 0;
    case UDM_GETRANGE32:
        if (wp) *reinterpret_cast<int*>(wp) = st->lower;
        if (lp) *reinterpret_cast<int*>(lp) = st->upper;
        return 0;
    case UDM_SETPOS:
    case UDM_SETPOS32: {
        // Read before the change, so the reply takes into account what the user typed into the
        // buddy.
        int old = ReadPos(st, h, nullptr);
        int v = msg == UDM_SETPOS ? static_cast<short>(LOWORD(lp)) : static_cast<int>(lp);
        // std::clamp requires ordered bounds, and a reversed range would break that.
        int lo = std::min(st->lower, st->upper), hi = std::max(st->lower, st->upper);
        st->pos = std::clamp(v, lo, hi);
        UpdateBuddy(st, h);
        return old;
    }
    case UDM_GETPOS: {
        bool err = false;
        int p = ReadPos(st, h, &err);
        // The high word is nonzero when the buddy's text is no valid position; the low word then
        // holds the last good one.
        return MAKELONG(static_cast<WORD>(static_cast<short>(p)), err ? 1 : 0);
    }
    case UDM_GETPOS32: {
        bool err = false;
        int p = ReadPos(st, h, &err);
        if (lp) *reinterpret_cast<BOOL*>(lp) = err ? TRUE : FALSE;
        return p;
    }
    case UDM_SETBUDDY: {
        HWND old = st->buddy;
        AttachBuddy(st, h, reinterpret_cast<HWND>(wp));
        return reinterpret_cast<LRESULT>(old);
    }
    case UDM_GETBUDDY: return reinterpret_cast<LRESULT>(st->buddy);
    case UDM_SETBASE: {
        int old = st->base;
        // Bases other than 10 and 16 are refused with 0 and change nothing. A valid one rewrites
        // the buddy's text in the new notation.
        if (wp != 10 && wp != 16) return 0;
        st->base = static_cast<int>(wp);
        UpdateBuddy(st, h);
        return old;
    }
    case UDM_GETBASE: return st->base;
    case UDM_SETACCEL: {
        auto* a = reinterpret_cast<const UDACCEL*>(lp);
        if (!a || wp == 0) return FALSE;
        // Copies the caller's array. A count of 0 was refused above, so the list keeps at least
        // one entry.
        st->accel.assign(a, a + wp);
        return TRUE;
    }
    case UDM_GETACCEL: {
        auto* a = reinterpret_cast<UDACCEL*>(lp);
        // Copies no more entries than the caller has room for but returns the full count, so a
        // first call with 0 can be used to find the size.
        size_t n = std::min<size_t>(wp, st->accel.size());
        if (a) std::memcpy(a, st->accel.data(), n * sizeof(UDACCEL));
        return static_cast<LRESULT>(st->accel.size());
    }
    default: break;
    }
    LRESULT result = 0;
    // CommonProc is used just for the final message; with no Qt widget behind this window, the
    // remaining messages go to DefWindowProc.
    if (msg == WM_NCDESTROY && CommonProc(st, h, msg, wp, lp, &result)) return result;
    return DefWindowProc(h, msg, wp, lp);
}

} // namespace win32ui::ctrl
