// List box (QListWidget, owner-draw through WM_MEASUREITEM / WM_DRAWITEM) and
// combo box (QComboBox).
#include "ctrl/ctrl_internal.h"
#include "gdi/dc_backend.h"
#include "win32/encoding.h"
#include "win32/gdi_defs.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionComboBox>
#include <QStyledItemDelegate>

#include <cmath>
#include <cstring>

namespace win32ui::ctrl {

namespace {

// List items keep the program's value under this role, apart from their text and check state.
// Combo items use Qt::UserRole instead, the role QComboBox::itemData reads by default, so the two
// must not be mixed.
constexpr int kDataRole = Qt::UserRole + 1;

// Case-insensitive compare, as the sorted lists order their strings.
int CompareNoCase(const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive); }

// Where a string goes in a sorted list of `count` items read by `at`.
template <class At>
int SortedPos(int count, const QString& s, At at) {
    int lo = 0, hi = count;
    while (lo < hi) {
        int mid = (lo + hi) / 2;
        // Taking equal strings as "go right" puts a new string after its equals. Adding "b" to a,
        // B, c tries index 1 (equal, lo = 2), then index 2 (greater, hi = 2), and returns 2.
        if (CompareNoCase(at(mid), s) <= 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

// Prefix (or exact) search from after `start`, wrapping, case-insensitive.
template <class At>
int FindIn(int count, int start, const QString& s, bool exact, At at) {
    if (count <= 0) return -1;
    // A start outside the list, such as -1, begins at item 0. With 4 items and start 2 the order
    // is 3, 0, 1, 2; with start 3, `first` is 4 and the modulo below brings it back to 0.
    int first = (start < 0 || start >= count) ? 0 : start + 1;
    for (int k = 0; k < count; ++k) {
        int i = (first + k) % count;
        QString t = at(i);
        if (exact ? CompareNoCase(t, s) == 0 : t.startsWith(s, Qt::CaseInsensitive)) return i;
    }
    return -1;
}

// ----------------------------------------------------------------------------
// List box

struct ListBoxState : ControlState {
    QListWidget* list = nullptr;
    bool checks = false;        // a check list box
    // Decides in CheckToggled whether a click is reported, and whether it may lead to the third
    // state.
    UINT checkStyle = BS_AUTOCHECKBOX;
    // Used only when a string is added without a position; the list must then be in order for the
    // search to work.
    bool sorted = false;
    bool notify = false;
    // Set for both the multiple and the extended selection styles. Several messages answer LB_ERR
    // depending on it, and LB_GETCURSEL changes its meaning.
    bool multi = false;
    // Becomes 0 when the list is turned into a check list, since Qt then draws the items.
    UINT ownerDraw = 0;   // LBS_OWNERDRAWFIXED / VARIABLE
    // 0 means not known yet. It is filled by the first measurement of a fixed owner-drawn list or
    // by LB_SETITEMHEIGHT.
    int itemHeight = 0;   // fixed height (owner-draw fixed, LB_SETITEMHEIGHT)
};

// Owner-drawn items: the parent paints each item with a DC over Qt's painter.
class OwnerDrawDelegate : public QStyledItemDelegate {
public:
    OwnerDrawDelegate(HWND h, QObject* parent) : QStyledItemDelegate(parent), h_(h) {}
    void paint(QPainter* p, const QStyleOptionViewItem& opt, const QModelIndex& idx) const override {
        HWND parent = GetParent(h_);
        if (!parent) return;
        QRect dev = p->viewport();
        HDC dc = win32::gdi::CreatePainterDC(p, dev, 96, win32::gdi::DcKind::Paint);
        if (!dc) return;
        DRAWITEMSTRUCT dis{};
        dis.CtlType = ODT_LISTBOX;
        dis.CtlID = static_cast<UINT>(GetDlgCtrlID(h_));
        // The row is the item's id, so ids shift when items are inserted or deleted before it. A
        // parent that needs a stable key has to use itemData.
        dis.itemID = static_cast<UINT>(idx.row());
        dis.itemAction = ODA_DRAWENTIRE;
        if (opt.state & QStyle::State_Selected) dis.itemState |= ODS_SELECTED;
        if (opt.state & QStyle::State_HasFocus) dis.itemState |= ODS_FOCUS;
        if (!(opt.state & QStyle::State_Enabled)) dis.itemState |= ODS_DISABLED;
        dis.hwndItem = h_;
        dis.hDC = dc;
        // QRect::right() is the last pixel inside, while a RECT ends one past it: a row with left
        // 0 and width 100 has right() 99 and must be passed as 100. The same + 1 is needed
        // wherever a QRect becomes a RECT.
        dis.rcItem = RECT{opt.rect.left(), opt.rect.top(), opt.rect.right() + 1, opt.rect.bottom() + 1};
        dis.itemData = static_cast<ULONG_PTR>(idx.data(kDataRole).toULongLong());
        SendMessage(parent, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
        // The DC draws through Qt's painter, so it has to be released before this method returns
        // and the painter goes on to other items.
        win32::gdi::ReleasePainterDC(dc);
    }
    QSize sizeHint(const QStyleOptionViewItem& opt, const QModelIndex& idx) const override {
        auto* st = StateAs<ListBoxState>(h_);
        // A known fixed height is used without asking the parent. A variable-height list goes into
        // the branch below even when itemHeight is set.
        int hgt = st && st->itemHeight > 0 ? st->itemHeight : 0;
        if (!hgt || (st && st->ownerDraw == LBS_OWNERDRAWVARIABLE)) {
            QVariant cached = idx.data(Qt::UserRole + 2);
            if (cached.isValid()) return QSize(opt.rect.width(), cached.toInt());
            MEASUREITEMSTRUCT mis{};
            mis.CtlType = ODT_LISTBOX;
            mis.CtlID = static_cast<UINT>(GetDlgCtrlID(h_));
            mis.itemID = static_cast<UINT>(idx.row());
            // The height that stands if there is no parent or it leaves the field alone.
            mis.itemHeight = 16;
            mis.itemData = static_cast<ULONG_PTR>(idx.data(kDataRole).toULongLong());
            if (HWND parent = GetParent(h_)) SendMessage(parent, WM_MEASUREITEM, mis.CtlID, reinterpret_cast<LPARAM>(&mis));
            hgt = static_cast<int>(mis.itemHeight);
            // With a fixed height one answer serves the whole list: later calls find itemHeight
            // set and send no message. The method is const, but the state belongs to the window
            // and can be written.
            if (st && st->ownerDraw == LBS_OWNERDRAWFIXED) st->itemHeight = hgt;
        }
        // A parent may answer 0; at least one pixel keeps the row from vanishing.
        return QSize(opt.rect.width(), std::max(1, hgt));
    }

private:
    HWND h_;
};

// An index outside the list gives an empty string, as item() returns null there.
QString ItemText(QListWidget* l, int i) { return l->item(i) ? l->item(i)->text() : QString(); }

// Adds one item and returns where it went. A negative index asks for the sorted place in a sorted
// list and for the end in an unsorted one; callers that want the end of a sorted list must pass
// the count itself.
int InsertListItem(ListBoxState* st, int index, const QString& text) {
    QListWidget* l = st->list;
    int count = l->count();
    if (st->sorted && index < 0) index = SortedPos(count, text, [&](int i) { return ItemText(l, i); });
    if (index < 0 || index > count) index = count;
    auto* item = new QListWidgetItem(text);
    item->setData(kDataRole, QVariant::fromValue<qulonglong>(0));
    // Qt shows a check box only for items that have a check state, so a check list must give one
    // to each new item.
    if (st->checks) {
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    // Items added after LB_SETITEMHEIGHT, or after a fixed height was measured, get the same
    // height as those already there. The width of 0 leaves only the height of interest.
    if (st->itemHeight > 0) item->setSizeHint(QSize(0, st->itemHeight));
    // Inserting can change the selection or current row in Qt, which must not reach the parent as
    // a user's choice. From insertItem on, the list widget owns the item.
    Suppress s(st);
    l->insertItem(index, item);
    return index;
}

// Runs for each selection change in Qt, whoever made it. Message handlers hold a Suppress while
// they select, so the parent is told only of the others, and only with LBS_NOTIFY.
void ListSelChanged(HWND h) {
    auto* st = StateAs<ListBoxState>(h);
    if (!st || st->suppress || !st->notify) return;
    NotifyCommand(h, LBN_SELCHANGE);
}

// Windows counts 0, 1, 2 for unchecked, checked and indeterminate. Any other non-zero value is
// taken as checked, so 5 set this way reads back as 1 through WinCheck.
Qt::CheckState QtCheck(int c) { return c == 2 ? Qt::PartiallyChecked : c ? Qt::Checked : Qt::Unchecked; }
int WinCheck(Qt::CheckState c) { return c == Qt::PartiallyChecked ? 2 : c == Qt::Checked ? 1 : 0; }

// Carries out the operations sent with CheckListMessage. The low word of wp is the operation, the
// high word the item index, and lp the value where one is needed.
LRESULT CheckListOp(ListBoxState* st, WPARAM wp, LPARAM lp) {
    QListWidget* l = st->list;
    // The index is read as signed: 0xFFFF becomes -1, for which item() returns null. The
    // operations that need an item test `it` for that. Indexes above 32767 cannot be passed this
    // way.
    int op = LOWORD(wp), index = static_cast<short>(HIWORD(wp));
    QListWidgetItem* it = l->item(index);
    // Changing flags or check states emits itemChanged, which leads to CheckToggled; without this
    // the program's own calls would come back as CLBN_CHKCHANGE.
    Suppress s(st);
    switch (op) {
    case kCheckOn:
        // Turning checks on a second time does nothing, so the checks already set are kept.
        if (!st->checks) {
            st->checks = true;
            st->ownerDraw = 0;
            // The standard delegate draws the check boxes; the owner-draw one would leave the
            // whole row to the parent. setItemDelegate does not take ownership, so the list is
            // given as QObject parent.
            l->setItemDelegate(new QStyledItemDelegate(l));
            for (int i = 0; i < l->count(); ++i) {
                l->item(i)->setFlags(l->item(i)->flags() | Qt::ItemIsUserCheckable);
                l->item(i)->setCheckState(Qt::Unchecked);
            }
        }
        return TRUE;
    case kCheckStyle: st->checkStyle = static_cast<UINT>(lp); return TRUE;
    case kSetCheck:
        if (!it) return LB_ERR;
        it->setCheckState(QtCheck(static_cast<int>(lp)));
        return 0;
    // An index without an item reads as unchecked here, not as LB_ERR.
    case kGetCheck: return it ? WinCheck(it->checkState()) : 0;
    case kEnable:
        if (!it) return LB_ERR;
        it->setFlags(lp ? (it->flags() | Qt::ItemIsEnabled) : (it->flags() & ~Qt::ItemIsEnabled));
        return 0;
    case kIsEnabled: return it && (it->flags() & Qt::ItemIsEnabled) ? TRUE : FALSE;
    default: return 0;
    }
}

// Called through itemChanged after Qt has already changed the item. It settles the third state,
// records the result on the item and tells the parent.
void CheckToggled(HWND h, QListWidgetItem* it) {
    auto* st = StateAs<ListBoxState>(h);
    if (!st || st->suppress || !st->checks) return;
    if (st->checkStyle == BS_CHECKBOX || st->checkStyle == BS_3STATE) {
        // Not automatic: the check changes only when the program sets it.
        return;
    }
    // Role UserRole + 3 holds the check value recorded at the last toggle. If that was 1 and Qt
    // has now cleared the box, the item is moved on to the third state, so checked becomes
    // indeterminate.
    if (st->checkStyle == BS_AUTO3STATE && it->checkState() == Qt::Unchecked && it->data(Qt::UserRole + 3).toInt() == 1) {
        // setCheckState emits itemChanged again while this call is still running; the suppress
        // test at the top stops that nested call.
        Suppress s(st);
        it->setCheckState(Qt::PartiallyChecked);
    }
    it->setData(Qt::UserRole + 3, WinCheck(it->checkState()));
    NotifyCommand(h, CLBN_CHKCHANGE);
}

// Handles the list box messages and sets *handled to false only for those it does not know, which
// then pass to the common and default handling. `count` is taken once on entry, so a case that
// changes the list has to ask the widget again.
LRESULT ListBoxMessage(ListBoxState* st, HWND h, UINT msg, WPARAM wp, LPARAM lp, bool* handled) {
    *handled = true;
    QListWidget* l = st->list;
    int count = l->count();
    // The cast to int turns a WPARAM of -1 into a negative number, so it fails the first test
    // instead of looking like a huge index.
    auto valid = [&](WPARAM i) { return static_cast<int>(i) >= 0 && static_cast<int>(i) < count; };
    // This message number is registered at run time, so it cannot be a case label and is tested
    // before the switch.
    if (msg == CheckListMessage()) return CheckListOp(st, wp, lp);
    switch (msg) {
    case LB_ADDSTRING: return InsertListItem(st, -1, Q(reinterpret_cast<const char*>(lp)));
    case LB_INSERTSTRING: {
        int i = static_cast<int>(static_cast<LONG>(wp));
        // An index equal to the count is allowed and appends; beyond that is an error. A negative
        // index also appends, given as `count` so that InsertListItem does not go looking for the
        // sorted place.
        if (i > count) return LB_ERR;
        return InsertListItem(st, i < 0 ? count : i, Q(reinterpret_cast<const char*>(lp)));
    }
    case LB_DELETESTRING: {
        if (!valid(wp)) return LB_ERR;
        Suppress s(st);
        // takeItem hands the item back to the caller, who must delete it.
        delete l->takeItem(static_cast<int>(wp));
        return l->count();
    }
    case LB_RESETCONTENT: {
        Suppress s(st);
        l->clear();
        return 0;
    }
    case LB_GETCOUNT: return count;
    case LB_SETCURSEL: {
        if (st->multi) return LB_ERR;
        Suppress s(st);
        // An index outside the list, -1 being the usual one, clears the selection. LB_ERR is
        // returned then even though the clearing worked, as Windows does.
        if (!valid(wp)) {
            l->clearSelection();
            l->setCurrentRow(-1);
            return LB_ERR;
        }
        l->setCurrentRow(static_cast<int>(wp), QItemSelectionModel::ClearAndSelect);
        l->scrollToItem(l->item(static_cast<int>(wp)));
        return static_cast<LRESULT>(wp);
    }
    case LB_GETCURSEL: {
        // With several selections possible the answer is the item with the focus. Otherwise it is
        // the selected item, because the current row can stand on an unselected item, for example
        // after LB_SETCARETINDEX.
        if (st->multi) return l->currentRow() >= 0 ? l->currentRow() : LB_ERR;
        auto sel = l->selectedItems();
        return sel.isEmpty() ? LB_ERR : l->row(sel.first());
    }
    case LB_SETSEL: {
        if (!st->multi) return LB_ERR;
        Suppress s(st);
        int i = static_cast<int>(static_cast<LONG>(lp));
        // Index -1 applies the change to the whole list.
        if (i == -1) {
            for (int k = 0; k < count; ++k) l->item(k)->setSelected(wp != 0);
            return 0;
        }
        if (i < 0 || i >= count) return LB_ERR;
        l->item(i)->setSelected(wp != 0);
        return 0;
    }
    case LB_GETSEL:
        if (!valid(wp)) return LB_ERR;
        return l->item(static_cast<int>(wp))->isSelected() ? 1 : 0;
    case LB_GETSELCOUNT:
        if (!st->multi) return LB_ERR;
        return l->selectedItems().size();
    case LB_GETSELITEMS: {
        if (!st->multi) return LB_ERR;
        int* out = reinterpret_cast<int*>(lp);
        int n = 0;
        // wp is the capacity of the caller's array, so the loop stops once that many indexes are
        // stored. They come out in ascending order.
        for (int k = 0; k < count && n < static_cast<int>(wp); ++k)
            if (l->item(k)->isSelected()) {
                if (out) out[n] = k;
                ++n;
            }
        return n;
    }
    case LB_SELITEMRANGE: {
        if (!st->multi) return LB_ERR;
        Suppress s(st);
        // The range is packed in 16-bit halves, either end first, and is cut off at the end of the
        // list. With 4 items, a pair of 5 and 2 is swapped and changes items 2 and 3.
        int a = LOWORD(lp), b = HIWORD(lp);
        if (a > b) std::swap(a, b);
        for (int k = a; k <= b && k < count; ++k) l->item(k)->setSelected(wp != 0);
        return 0;
    }
    case LB_GETTEXT: {
        if (!valid(wp)) return LB_ERR;
        std::string t = U(ItemText(l, static_cast<int>(wp)));
        // The buffer must hold the converted text and its terminating zero, while the returned
        // length leaves the zero out. LB_GETTEXTLEN measures the same conversion, so its answer
        // plus one is the size to allocate.
        if (lp) std::memcpy(reinterpret_cast<char*>(lp), t.c_str(), t.size() + 1);
        return static_cast<LRESULT>(t.size());
    }
    case LB_GETTEXTLEN:
        if (!valid(wp)) return LB_ERR;
        return static_cast<LRESULT>(U(ItemText(l, static_cast<int>(wp))).size());
    case LB_GETITEMDATA:
        if (!valid(wp)) return LB_ERR;
        return static_cast<LRESULT>(l->item(static_cast<int>(wp))->data(kDataRole).toULongLong());
    case LB_SETITEMDATA:
        if (!valid(wp)) return LB_ERR;
        l->item(static_cast<int>(wp))->setData(kDataRole, QVariant::fromValue<qulonglong>(static_cast<qulonglong>(lp)));
        return 0;
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT:
    case LB_SELECTSTRING: {
        QString s = Q(reinterpret_cast<const char*>(lp));
        int i = FindIn(count, static_cast<int>(static_cast<LONG>(wp)), s, msg == LB_FINDSTRINGEXACT,
                       [&](int k) { return ItemText(l, k); });
        if (i < 0) return LB_ERR;
        // LB_SELECTSTRING is a find followed by LB_SETCURSEL, which brings its suppression and
        // scrolling along. A multiple-selection list refuses it after the search.
        if (msg == LB_SELECTSTRING) {
            if (st->multi) return LB_ERR;
            ListBoxMessage(st, h, LB_SETCURSEL, static_cast<WPARAM>(i), 0, handled);
        }
        return i;
    }
    case LB_GETTOPINDEX: {
        // Probes just inside the viewport's corner for the first visible row; an empty list
        // answers 0.
        QListWidgetItem* it = l->itemAt(2, 2);
        return it ? l->row(it) : 0;
    }
    case LB_SETTOPINDEX:
        if (!valid(wp)) return LB_ERR;
        l->scrollToItem(l->item(static_cast<int>(wp)), QAbstractItemView::PositionAtTop);
        return 0;
    case LB_GETITEMRECT: {
        if (!valid(wp) || !lp) return LB_ERR;
        QRect r = l->visualItemRect(l->item(static_cast<int>(wp)));
        // visualItemRect is relative to the viewport, which lies inside the frame. The offset
        // moves the rectangle to the coordinates of the whole widget.
        QPoint o = l->viewport()->mapTo(l, QPoint(0, 0));
        r.translate(o);
        *reinterpret_cast<RECT*>(lp) = RECT{r.left(), r.top(), r.right() + 1, r.bottom() + 1};
        return 0;
    }
    case LB_SETITEMHEIGHT:
        st->itemHeight = static_cast<int>(LOWORD(lp));
        // Existing items carry their own size hint, so each has to be changed; itemHeight covers
        // the ones added later.
        for (int k = 0; k < count; ++k) l->item(k)->setSizeHint(QSize(0, st->itemHeight));
        return 0;
    case LB_GETITEMHEIGHT: {
        if (st->itemHeight > 0) return st->itemHeight;
        if (count > 0) return l->visualItemRect(l->item(0)).height();
        return l->fontMetrics().height() + 2;
    }
    case LB_ITEMFROMPOINT: {
        // The coordinates are signed, as a point left of or above the list is negative. They are
        // widget coordinates and are mapped to the viewport before the lookup.
        QPoint p(static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp)));
        p = l->viewport()->mapFrom(l, p);
        QListWidgetItem* it = l->itemAt(p);
        if (it) return MAKELONG(l->row(it), 0);
        // The high word 1 says the point is on no item. With 5 items a point below the last one
        // gives 4 in the low word and 1 in the high word.
        return MAKELONG(count > 0 ? count - 1 : 0, 1);
    }
    case LB_GETCARETINDEX: return l->currentRow() >= 0 ? l->currentRow() : 0;
    case LB_SETCARETINDEX: {
        if (!valid(wp)) return LB_ERR;
        Suppress s(st);
        // NoUpdate moves the focus row and leaves the selection as it is.
        l->setCurrentRow(static_cast<int>(wp), QItemSelectionModel::NoUpdate);
        return 0;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
        LRESULT r = DefWindowProc(h, msg, wp, lp);
        // Focus changes are told whatever the style (LBS_NOTIFY is for the
        // selection and double clicks).
        NotifyCommand(h, msg == WM_SETFOCUS ? LBN_SETFOCUS : LBN_KILLFOCUS);
        return r;
    }
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    default: *handled = false; return 0;
    }
}

} // namespace

// The system gives the same number for the same name, and the static keeps it after the first
// call.
UINT CheckListMessage() {
    static const UINT m = RegisterWindowMessage("SorvikCheckListBox");
    return m;
}

// On WM_NCCREATE builds the state and the Qt widget and connects the signals. Later messages go
// first to ListBoxMessage, then to CommonProc, then to DefWindowProc, and the first that handles
// one ends the chain.
LRESULT CALLBACK ListBoxProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCCREATE && NoWidgetsHere(h, "ListBox")) return FALSE;
    auto* st = StateAs<ListBoxState>(h);
    if (msg == WM_NCCREATE) {
        auto* cs = reinterpret_cast<CREATESTRUCT*>(lp);
        auto state = std::make_unique<ListBoxState>();
        // The pointer stays usable after SetState takes over the unique_ptr, because the state
        // object itself does not move.
        ListBoxState* s = state.get();
        DWORD style = static_cast<DWORD>(cs->style);
        s->sorted = (style & LBS_SORT) != 0;
        s->notify = (style & LBS_NOTIFY) != 0;
        // Both styles allow several selected items; how clicks extend the selection is set on the
        // widget below. There LBS_NOSEL wins over the others, and LBS_EXTENDEDSEL over
        // LBS_MULTIPLESEL.
        s->multi = (style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0;
        s->ownerDraw = style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE);
        s->ctlColorMsg = WM_CTLCOLORLISTBOX;
        auto* l = new QListWidget;
        s->list = l;
        if (style & LBS_NOSEL)
            l->setSelectionMode(QAbstractItemView::NoSelection);
        else if (style & LBS_EXTENDEDSEL)
            l->setSelectionMode(QAbstractItemView::ExtendedSelection);
        else if (style & LBS_MULTIPLESEL)
            l->setSelectionMode(QAbstractItemView::MultiSelection);
        else
            l->setSelectionMode(QAbstractItemView::SingleSelection);
        l->setVerticalScrollBarPolicy((style & WS_VSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        l->setHorizontalScrollBarPolicy((style & WS_HSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        l->setFrameShape(((style & WS_BORDER) || (cs->dwExStyle & WS_EX_CLIENTEDGE)) ? QFrame::StyledPanel : QFrame::NoFrame);
        l->setFocusPolicy(Qt::StrongFocus);
        if (s->ownerDraw) l->setItemDelegate(new OwnerDrawDelegate(h, l));
        // The state is attached before the widget is adopted and before any signal is connected,
        // since the delegate and the handlers look it up from the window handle.
        SetState(h, std::move(state));
        AdoptWidget(h, s, l);
        // The handlers capture the window handle and fetch the state when they run, so they hold
        // no pointer to it. With `l` as context, Qt drops the connections when the widget is
        // destroyed.
        QObject::connect(l, &QListWidget::itemSelectionChanged, l, [h] { ListSelChanged(h); });
        QObject::connect(l, &QListWidget::itemChanged, l, [h](QListWidgetItem* it) { CheckToggled(h, it); });
        QObject::connect(l, &QListWidget::itemDoubleClicked, l, [h](QListWidgetItem*) {
            auto* x = StateAs<ListBoxState>(h);
            if (x && x->notify) NotifyCommand(h, LBN_DBLCLK);
        });
        // The user moving the list's own scroll bar (arrows, page, thumb,
        // wheel) reaches the window's WM_VSCROLL first, as on Windows.
        QObject::connect(l->verticalScrollBar(), &QAbstractSlider::actionTriggered, l, [h, l](int action) {
            WORD code = SB_ENDSCROLL;
            switch (action) {
            case QAbstractSlider::SliderSingleStepAdd: code = SB_LINEDOWN; break;
            case QAbstractSlider::SliderSingleStepSub: code = SB_LINEUP; break;
            case QAbstractSlider::SliderPageStepAdd: code = SB_PAGEDOWN; break;
            case QAbstractSlider::SliderPageStepSub: code = SB_PAGEUP; break;
            case QAbstractSlider::SliderToMinimum: code = SB_TOP; break;
            case QAbstractSlider::SliderToMaximum: code = SB_BOTTOM; break;
            case QAbstractSlider::SliderMove: code = SB_THUMBTRACK; break;
            // Other actions send nothing, so the SB_ENDSCROLL given to `code` above is only a
            // starting value.
            default: return;
            }
            // actionTriggered comes after the slider position is set but before the value follows
            // it, so sliderPosition() is where the list is about to go, while value() would still
            // be the old place.
            const int pos = l->verticalScrollBar()->sliderPosition();
            SendMessage(h, WM_VSCROLL, MAKEWPARAM(code, static_cast<WORD>(pos)), 0);
        });
        return DefWindowProc(h, msg, wp, lp);
    }
    if (st) {
        bool handled = false;
        LRESULT r = ListBoxMessage(st, h, msg, wp, lp, &handled);
        if (handled) return r;
    }
    LRESULT result = 0;
    if (CommonProc(st, h, msg, wp, lp, &result)) return result;
    return DefWindowProc(h, msg, wp, lp);
}

// ----------------------------------------------------------------------------
// Combo box

namespace {

// State of one combo box window, shared by the messages, the delegate and ComboWidget. Items keep
// the program's value under Qt::UserRole and, in a variable-height combo, their height under
// kComboHeightRole.
struct ComboState : ControlState {
    QComboBox* combo = nullptr;
    UINT type = CBS_DROPDOWN;
    bool sorted = false;
    // Kept by showPopup and hidePopup. It pairs each CBN_DROPDOWN with one CBN_CLOSEUP and answers
    // CB_GETDROPPEDSTATE.
    bool dropped = false;
    // Largest text length in bytes of the ANSI code page, not in characters; 0 means no limit.
    size_t limit = 0;
    // The edit text last accepted by ComboEdited or set by WM_SETTEXT, put back when typing goes
    // past the limit.
    QString lastGood;
    // Minimum width of the dropped list; 0 leaves it to Qt and makes CB_GETDROPPEDWIDTH answer the
    // widget's width.
    int droppedWidth = 0;
    UINT ownerDraw = 0;      // CBS_OWNERDRAWFIXED / VARIABLE
    bool hasStrings = true;  // without CBS_HASSTRINGS an owner-drawn item is its data
    int fieldHeight = 0;     // selection field height (item -1), 0 = not measured
    int itemHeight = 0;      // list item height of a fixed owner-drawn combo
};

// Asks the parent for the height of item `id` (-1: the selection field).
int MeasureComboItem(HWND h, int id, ULONG_PTR data) {
    MEASUREITEMSTRUCT mis{};
    mis.CtlType = ODT_COMBOBOX;
    mis.CtlID = static_cast<UINT>(GetDlgCtrlID(h));
    mis.itemID = static_cast<UINT>(id);
    HFONT font = reinterpret_cast<HFONT>(SendMessage(h, WM_GETFONT, 0, 0));
    // Offers one text line of the control's font plus 2 pixels before asking, so a parent that
    // does not answer still gets a usable height.
    mis.itemHeight = static_cast<UINT>(QFontMetrics(win32::gdi::FontOf(font)).height() + 2);
    mis.itemData = data;
    if (HWND parent = GetParent(h)) SendMessage(parent, WM_MEASUREITEM, mis.CtlID, reinterpret_cast<LPARAM>(&mis));
    // A parent's answer of 0 is raised to 1. ComboState uses 0 for "not measured", so a result
    // can't be mistaken for that.
    return std::max(1, static_cast<int>(mis.itemHeight));
}

// Lets the parent draw item `id` (-1 for an empty selection field) in `rc`.
void DrawComboItem(HWND h, QPainter* p, const QRect& rc, int id, ULONG_PTR data, UINT state) {
    HWND parent = GetParent(h);
    if (!parent) return;
    HDC dc = win32::gdi::CreatePainterDC(p, p->viewport(), 96, win32::gdi::DcKind::Paint);
    if (!dc) return;
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_COMBOBOX;
    dis.CtlID = static_cast<UINT>(GetDlgCtrlID(h));
    dis.itemID = static_cast<UINT>(id);
    dis.itemAction = ODA_DRAWENTIRE;
    dis.itemState = state;
    dis.hwndItem = h;
    dis.hDC = dc;
    dis.rcItem = RECT{rc.left(), rc.top(), rc.right() + 1, rc.bottom() + 1};
    dis.itemData = data;
    SendMessage(parent, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
    win32::gdi::ReleasePainterDC(dc);
}

constexpr int kComboHeightRole = Qt::UserRole + 2;

// Draws and sizes the rows of the dropped list. Unlike the list box's delegate it sends no
// WM_MEASUREITEM itself: heights are measured when the combo is created or an item is inserted.
class ComboItemDelegate : public QStyledItemDelegate {
public:
    ComboItemDelegate(HWND h, QObject* parent) : QStyledItemDelegate(parent), h_(h) {}
    void paint(QPainter* p, const QStyleOptionViewItem& opt, const QModelIndex& idx) const override {
        UINT state = 0;
        // In a dropped list the row under the mouse counts as the selected one, so hovering is
        // passed to the parent as ODS_SELECTED.
        if (opt.state & (QStyle::State_Selected | QStyle::State_MouseOver)) state |= ODS_SELECTED;
        if (opt.state & QStyle::State_HasFocus) state |= ODS_FOCUS;
        if (!(opt.state & QStyle::State_Enabled)) state |= ODS_DISABLED;
        DrawComboItem(h_, p, opt.rect, idx.row(), static_cast<ULONG_PTR>(idx.data(Qt::UserRole).toULongLong()), state);
    }
    QSize sizeHint(const QStyleOptionViewItem& opt, const QModelIndex& idx) const override {
        auto* st = StateAs<ComboState>(h_);
        // A fixed combo has one height for its rows. Otherwise the height stored on the item is
        // used, and 16 when there is none.
        int hgt = st && st->ownerDraw == CBS_OWNERDRAWFIXED ? st->itemHeight : 0;
        if (hgt <= 0) {
            QVariant cached = idx.data(kComboHeightRole);
            hgt = cached.isValid() ? cached.toInt() : 16;
        }
        return QSize(opt.rect.width(), hgt);
    }

private:
    HWND h_;
};

// The combo box widget behind the window. It overrides painting for owner-drawn selection fields,
// sizing for their measured height, and opening and closing to send the notifications.
class ComboWidget : public QComboBox {
public:
    explicit ComboWidget(HWND h) : h_(h) {}
    void paintEvent(QPaintEvent* e) override {
        auto* st = StateAs<ComboState>(h_);
        // An editable combo shows its line edit in the field, so only the drop-down list type has
        // a field for the parent to draw.
        if (!st || !st->ownerDraw || isEditable()) return QComboBox::paintEvent(e);
        // The frame and arrow are the style's; the selection field is the parent's.
        QPainter p(this);
        QStyleOptionComboBox opt;
        initStyleOption(&opt);
        // Without text and icon in the option, the style has only the control itself to draw and
        // the field is left for the parent.
        opt.currentText.clear();
        opt.currentIcon = QIcon();
        style()->drawComplexControl(QStyle::CC_ComboBox, &opt, &p, this);
        QRect field = style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
        int cur = currentIndex();
        UINT state = ODS_COMBOBOXEDIT;
        if (hasFocus()) state |= ODS_SELECTED | ODS_FOCUS;
        if (!isEnabled()) state |= ODS_DISABLED;
        // With no current item the id passed on is -1 and the data 0.
        ULONG_PTR data = cur >= 0 ? static_cast<ULONG_PTR>(itemData(cur).toULongLong()) : 0;
        p.save();
        // Keeps what the parent draws from running over the frame and arrow.
        p.setClipRect(field);
        DrawComboItem(h_, &p, field, cur, data, state);
        p.restore();
    }
    QSize sizeHint() const override {
        QSize s = QComboBox::sizeHint();
        auto* st = StateAs<ComboState>(h_);
        // Leaves 6 pixels around the measured field: a field height of 20 asks for at least 26.
        // CB_GETITEMHEIGHT takes off the same 6 when nothing was measured, so the two must stay in
        // step.
        if (st && st->ownerDraw && st->fieldHeight > 0) s.setHeight(std::max(s.height(), st->fieldHeight + 6));
        return s;
    }
    // The selection field and the drop button, in the widget's own pixels.
    QRect SubRect(QStyle::SubControl part) const {
        QStyleOptionComboBox opt;
        initStyleOption(&opt);
        return style()->subControlRect(QStyle::CC_ComboBox, &opt, part, this);
    }
    void showPopup() override {
        auto* st = StateAs<ComboState>(h_);
        if (st && !st->dropped) {
            // Set before the parent is told, so CB_GETDROPPEDSTATE is already true in its handler
            // and a nested showPopup does not notify twice.
            st->dropped = true;
            if (!st->suppress) NotifyCommand(h_, CBN_DROPDOWN);
            // The parent's handler may destroy the window, and this widget's state with it.
            if (!IsWindow(h_)) return;
        }
        // Read after the notification, so a width the parent sets in its CBN_DROPDOWN handler
        // applies to this very opening.
        if (st && st->droppedWidth > 0) view()->setMinimumWidth(st->droppedWidth);
        QComboBox::showPopup();
    }
    void hidePopup() override {
        QComboBox::hidePopup();
        auto* st = StateAs<ComboState>(h_);
        // hidePopup can be called on a list that is not open; the flag keeps that from sending
        // CBN_CLOSEUP.
        if (st && st->dropped) {
            st->dropped = false;
            if (!st->suppress) NotifyCommand(h_, CBN_CLOSEUP);
        }
    }

private:
    HWND h_;
};

// Adds a string and returns its index. A negative index means the sorted place or the end, as in
// InsertListItem; the selection and the edit text are kept as they would be on Windows.
int InsertComboItem(ComboState* st, int index, const QString& text) {
    QComboBox* c = st->combo;
    int count = c->count();
    if (st->sorted && index < 0) index = SortedPos(count, text, [&](int i) { return c->itemText(i); });
    if (index < 0 || index > count) index = count;
    Suppress s(st);
    // Saved because the first insertion makes Qt select the new item and overwrite what the user
    // typed.
    QString edit = c->isEditable() ? c->currentText() : QString();
    c->insertItem(index, text, QVariant::fromValue<qulonglong>(0));
    if (st->ownerDraw == CBS_OWNERDRAWVARIABLE)
        c->setItemData(index, MeasureComboItem(st->hwnd, index, 0), kComboHeightRole);
    if (c->isEditable() && c->count() == 1) {
        // Qt selects the first item of an empty combo box; Windows does not.
        c->setCurrentIndex(-1);
        // Clearing the index empties the edit field too, so the saved text goes back last. With
        // "ab" typed into an empty combo, adding "xyz" leaves "ab" showing and nothing selected.
        c->setEditText(edit);
    } else if (!c->isEditable() && count == 0) {
        c->setCurrentIndex(-1);
    }
    return index;
}

// An owner-drawn item without a string: the caller's value is the item.
int InsertComboData(ComboState* st, int index, ULONG_PTR data) {
    QComboBox* c = st->combo;
    if (index < 0 || index > c->count()) index = c->count();
    {
        Suppress s(st);
        c->insertItem(index, QString(), QVariant::fromValue<qulonglong>(data));
        if (!c->isEditable() && c->count() == 1) c->setCurrentIndex(-1);
    }
    if (st->ownerDraw == CBS_OWNERDRAWVARIABLE)
        c->setItemData(index, MeasureComboItem(st->hwnd, index, data), kComboHeightRole);
    return index;
}

// Sets the height of the selection field (index -1), of one item in a variable combo, or of all
// rows otherwise. Heights outside 1 to 255 are refused.
LRESULT SetComboItemHeight(ComboState* st, HWND h, int index, int height) {
    if (height <= 0 || height > 255) return CB_ERR;
    QComboBox* c = st->combo;
    if (index == -1) {
        // ComboWidget::sizeHint reads this, so it must be set before the hint is asked for below.
        st->fieldHeight = height;
        RECT wr;
        GetWindowRect(h, &wr);
        c->updateGeometry();
        SetWindowPos(h, nullptr, 0, 0, wr.right - wr.left, c->sizeHint().height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    if (st->ownerDraw == CBS_OWNERDRAWVARIABLE) {
        if (index < 0 || index >= c->count()) return CB_ERR;
        c->setItemData(index, height, kComboHeightRole);
    } else {
        st->itemHeight = height;
    }
    // The view keeps its row positions, so it has to be laid out again to take up the new height.
    if (c->view()) c->view()->doItemsLayout();
    return 0;
}

// Qt emits activated only for a choice made by the user, so CB_SETCURSEL does not come here. The
// window is checked between the two notifications, as the first handler may destroy it.
void ComboActivated(HWND h) {
    auto* st = StateAs<ComboState>(h);
    if (!st || st->suppress) return;
    NotifyCommand(h, CBN_SELENDOK);
    if (IsWindow(h)) NotifyCommand(h, CBN_SELCHANGE);
}

// Runs after each edit by the user. It undoes one that exceeds the limit, otherwise records the
// text and tells the parent, CBN_EDITUPDATE first.
void ComboEdited(HWND h) {
    auto* st = StateAs<ComboState>(h);
    if (!st || st->suppress || !st->combo->lineEdit()) return;
    QString now = st->combo->lineEdit()->text();
    if (st->limit) {
        std::string enc;
        win32::FromUtf8(U(now), CP_ACP, enc);
        // The size is counted after encoding, so a character may take more than one byte. With a
        // limit of 4, "abcde" encodes to 5 bytes: the previous text returns and the parent is not
        // told.
        if (enc.size() > st->limit) {
            Suppress s(st);
            st->combo->lineEdit()->setText(st->lastGood);
            return;
        }
    }
    st->lastGood = now;
    NotifyCommand(h, CBN_EDITUPDATE);
    if (IsWindow(h)) NotifyCommand(h, CBN_EDITCHANGE);
}

// The combo counterpart of ListBoxMessage, with the same use of *handled and of the count taken on
// entry.
LRESULT ComboMessage(ComboState* st, HWND h, UINT msg, WPARAM wp, LPARAM lp, bool* handled) {
    *handled = true;
    QComboBox* c = st->combo;
    int count = c->count();
    auto valid = [&](WPARAM i) { return static_cast<int>(i) >= 0 && static_cast<int>(i) < count; };
    switch (msg) {
    case CB_ADDSTRING:
    case CB_INSERTSTRING: {
        int i = msg == CB_ADDSTRING ? -1 : static_cast<int>(static_cast<LONG>(wp));
        if (i > count) return CB_ERR;
        // A plain CB_INSERTSTRING never sorts: a negative index becomes the count, so
        // InsertComboItem does not take it for a sorted insertion.
        if (msg == CB_INSERTSTRING && i < 0) i = count;
        // Without strings lp is the item's value, not a pointer to text, and must not be read as
        // one.
        if (st->ownerDraw && !st->hasStrings) return InsertComboData(st, i, static_cast<ULONG_PTR>(lp));
        return InsertComboItem(st, i, Q(reinterpret_cast<const char*>(lp)));
    }
    case CB_DELETESTRING: {
        if (!valid(wp)) return CB_ERR;
        Suppress s(st);
        c->removeItem(static_cast<int>(wp));
        return c->count();
    }
    case CB_RESETCONTENT: {
        Suppress s(st);
        c->clear();
        if (c->isEditable()) c->setEditText(QString());
        return CB_OKAY;
    }
    case CB_GETCOUNT: return count;
    case CB_GETCURSEL: return c->currentIndex() >= 0 ? c->currentIndex() : CB_ERR;
    case CB_SETCURSEL: {
        Suppress s(st);
        if (!valid(wp)) {
            c->setCurrentIndex(-1);
            if (c->isEditable()) c->setEditText(QString());
            return CB_ERR;
        }
        c->setCurrentIndex(static_cast<int>(wp));
        return static_cast<LRESULT>(wp);
    }
    case CB_GETLBTEXT: {
        if (!valid(wp)) return CB_ERR;
        if (st->ownerDraw && !st->hasStrings) {
            auto data = static_cast<ULONG_PTR>(c->itemData(static_cast<int>(wp)).toULongLong());
            // Without strings the "text" is the item's value, copied as raw bytes with no
            // terminating zero. The buffer needs sizeof(ULONG_PTR) bytes, which is also what
            // CB_GETLBTEXTLEN reports.
            if (lp) std::memcpy(reinterpret_cast<void*>(lp), &data, sizeof(data));
            return sizeof(data);
        }
        std::string t = U(c->itemText(static_cast<int>(wp)));
        if (lp) std::memcpy(reinterpret_cast<char*>(lp), t.c_str(), t.size() + 1);
        return static_cast<LRESULT>(t.size());
    }
    case CB_GETLBTEXTLEN:
        if (!valid(wp)) return CB_ERR;
        if (st->ownerDraw && !st->hasStrings) return sizeof(ULONG_PTR);
        return static_cast<LRESULT>(U(c->itemText(static_cast<int>(wp))).size());
    case CB_GETITEMDATA:
        if (!valid(wp)) return CB_ERR;
        return static_cast<LRESULT>(c->itemData(static_cast<int>(wp)).toULongLong());
    case CB_SETITEMDATA:
        if (!valid(wp)) return CB_ERR;
        c->setItemData(static_cast<int>(wp), QVariant::fromValue<qulonglong>(static_cast<qulonglong>(lp)));
        return CB_OKAY;
    case CB_FINDSTRING:
    case CB_FINDSTRINGEXACT:
    case CB_SELECTSTRING: {
        QString s = Q(reinterpret_cast<const char*>(lp));
        int i = FindIn(count, static_cast<int>(static_cast<LONG>(wp)), s, msg == CB_FINDSTRINGEXACT,
                       [&](int k) { return c->itemText(k); });
        if (i < 0) return CB_ERR;
        if (msg == CB_SELECTSTRING) {
            Suppress sup(st);
            c->setCurrentIndex(i);
        }
        return i;
    }
    case CB_SHOWDROPDOWN:
        if (wp)
            c->showPopup();
        else
            c->hidePopup();
        return TRUE;
    case CB_GETDROPPEDSTATE: return st->dropped ? TRUE : FALSE;
    case CB_LIMITTEXT: st->limit = static_cast<size_t>(wp); return TRUE;
    case CB_GETEDITSEL: {
        QLineEdit* e = c->lineEdit();
        int s = 0, en = 0;
        if (e) {
            s = e->hasSelectedText() ? e->selectionStart() : e->cursorPosition();
            // Worked out in characters while `s` still is one; only then are both turned into byte
            // offsets, which is what callers of the ANSI messages count in. Without a selection
            // both are the caret.
            en = e->hasSelectedText() ? s + static_cast<int>(e->selectedText().size()) : s;
            s = ByteOffsetOf(e->text(), s);
            en = ByteOffsetOf(e->text(), en);
        }
        if (wp) *reinterpret_cast<DWORD*>(wp) = static_cast<DWORD>(s);
        if (lp) *reinterpret_cast<DWORD*>(lp) = static_cast<DWORD>(en);
        // The packed result has 16 bits for each end; the values written through wp and lp are
        // full size.
        return MAKELONG(s, en);
    }
    case CB_SETEDITSEL: {
        QLineEdit* e = c->lineEdit();
        if (!e) return CB_ERR;
        int s = static_cast<short>(LOWORD(lp)), en = static_cast<short>(HIWORD(lp));
        int len = static_cast<int>(e->text().size());
        // A negative end means the end of the text, so 0 and -1 select everything. Other values
        // are byte offsets and are converted to character indexes for Qt.
        int cs = s < 0 ? len : CharIndexOf(e->text(), s);
        int ce = en < 0 ? len : CharIndexOf(e->text(), en);
        e->setSelection(cs, ce - cs);
        return TRUE;
    }
    case CB_SETITEMHEIGHT: return SetComboItemHeight(st, h, static_cast<int>(static_cast<LONG>(wp)), static_cast<int>(lp));
    case CB_GETITEMHEIGHT: {
        int i = static_cast<int>(static_cast<LONG>(wp));
        if (i == -1) return st->fieldHeight > 0 ? st->fieldHeight : c->height() - 6;
        if (st->ownerDraw == CBS_OWNERDRAWVARIABLE) {
            if (!valid(wp)) return CB_ERR;
            return c->itemData(i, kComboHeightRole).toInt();
        }
        if (st->itemHeight > 0) return st->itemHeight;
        return c->fontMetrics().height() + 2;
    }
    case CB_SETDROPPEDWIDTH: st->droppedWidth = static_cast<int>(wp); return st->droppedWidth;
    case CB_GETDROPPEDWIDTH: return st->droppedWidth > 0 ? st->droppedWidth : c->width();
    case CB_GETCOMBOBOXINFO: {
        auto* info = reinterpret_cast<COMBOBOXINFO*>(lp);
        auto* w = dynamic_cast<ComboWidget*>(c);
        // The caller must fill in cbSize first; a different size is refused before anything is
        // written.
        if (!info || !w || info->cbSize != sizeof(COMBOBOXINFO)) return FALSE;
        const double k = PixelScale();
        // Scales from Qt's pixels to the window's. The + 1 is applied before scaling: at 1.5, a
        // rectangle with left 2 and width 10 has right() 11 and becomes 3 to 18.
        auto toRect = [k](const QRect& q) {
            return RECT{static_cast<LONG>(std::lround(q.left() * k)), static_cast<LONG>(std::lround(q.top() * k)),
                        static_cast<LONG>(std::lround((q.right() + 1) * k)), static_cast<LONG>(std::lround((q.bottom() + 1) * k))};
        };
        info->rcItem = toRect(w->SubRect(QStyle::SC_ComboBoxEditField));
        info->rcButton = toRect(w->SubRect(QStyle::SC_ComboBoxArrow));
        info->stateButton = st->dropped ? STATE_SYSTEM_PRESSED : 0;
        info->hwndCombo = h;
        // The edit field has no window of its own, so the combo's handle stands for it; the list
        // has none to give.
        info->hwndItem = c->isEditable() ? h : nullptr;
        info->hwndList = nullptr;
        return TRUE;
    }
    case CB_GETDROPPEDCONTROLRECT: {
        if (!lp) return 0;
        RECT r;
        GetWindowRect(h, &r);
        // Adds the dropped list below the box: row height times the rows shown, at least 100. With
        // 20 items of 18 and 12 visible that is 216; 5 items make 90 and count as 100.
        r.bottom += c->view() ? std::max(100, c->view()->sizeHintForRow(0) * std::min(count, c->maxVisibleItems())) : 100;
        *reinterpret_cast<RECT*>(lp) = r;
        return TRUE;
    }
    case WM_SETTEXT: {
        QString t = Q(reinterpret_cast<const char*>(lp));
        Suppress s(st);
        if (c->isEditable()) {
            // The default handling gets the text as well, so the window's own copy agrees with the
            // edit field.
            DefWindowProc(h, msg, wp, lp);
            c->setEditText(t);
            st->lastGood = t;
            return TRUE;
        }
        // A drop-down list can show only its own items, so setting its text selects the first item
        // that matches in full, ignoring case, and fails if there is none.
        int i = FindIn(count, -1, t, true, [&](int k) { return c->itemText(k); });
        if (i < 0) return CB_ERR;
        c->setCurrentIndex(i);
        return TRUE;
    }
    case WM_GETTEXT: return CopyOut(U(c->currentText()), reinterpret_cast<char*>(lp), static_cast<int>(wp));
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(U(c->currentText()).size());
    case WM_CUT:
        if (c->lineEdit()) c->lineEdit()->cut();
        return 0;
    case WM_COPY:
        if (c->lineEdit()) c->lineEdit()->copy();
        return 0;
    case WM_PASTE:
        if (c->lineEdit()) c->lineEdit()->paste();
        return 0;
    case WM_CLEAR:
        if (c->lineEdit()) c->lineEdit()->del();
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
        LRESULT r = DefWindowProc(h, msg, wp, lp);
        NotifyCommand(h, msg == WM_SETFOCUS ? CBN_SETFOCUS : CBN_KILLFOCUS);
        return r;
    }
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS | (c->isEditable() ? DLGC_HASSETSEL : 0);
    case WM_CREATE:
    case WM_SETFONT: {
        // The height given at creation is that of the dropped list; the box
        // itself is one line high.
        LRESULT r = 0;
        if (msg == WM_SETFONT) {
            DefWindowProc(h, msg, wp, lp);
            // The font goes in before the size hint is asked for below, as the box's height
            // follows from it.
            ApplyFont(c, reinterpret_cast<HFONT>(wp));
        } else {
            r = DefWindowProc(h, msg, wp, lp);
            // Owner-drawn combos measure the selection field, and a fixed one
            // its list items, once when they are made.
            if (st->ownerDraw) st->fieldHeight = MeasureComboItem(h, -1, 0);
            if (st->ownerDraw == CBS_OWNERDRAWFIXED) st->itemHeight = MeasureComboItem(h, 0, 0);
            c->updateGeometry();
        }
        RECT wr;
        GetWindowRect(h, &wr);
        // Keeps the width and turns Qt's height into window pixels: a hint of 25 at a scale of
        // 1.25 is 31.25, rounded to 31.
        SetWindowPos(h, nullptr, 0, 0, wr.right - wr.left, static_cast<int>(std::lround(c->sizeHint().height() * PixelScale())),
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        return r;
    }
    case WM_WINDOWPOSCHANGING: {
        auto* pos = reinterpret_cast<WINDOWPOS*>(lp);
        // Whatever height a caller asks for, the box stays as high as its hint; only the width can
        // be changed from outside. Moves without a size change are left alone.
        if (pos && !(pos->flags & SWP_NOSIZE)) pos->cy = static_cast<int>(std::lround(c->sizeHint().height() * PixelScale()));
        return DefWindowProc(h, msg, wp, lp);
    }
    default: *handled = false; return 0;
    }
}

} // namespace

// Built like ListBoxProc: WM_NCCREATE sets up state, widget and signals, and later messages go
// through ComboMessage, CommonProc and DefWindowProc in turn.
LRESULT CALLBACK ComboBoxProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCCREATE && NoWidgetsHere(h, "ComboBox")) return FALSE;
    auto* st = StateAs<ComboState>(h);
    if (msg == WM_NCCREATE) {
        auto* cs = reinterpret_cast<CREATESTRUCT*>(lp);
        auto state = std::make_unique<ComboState>();
        ComboState* s = state.get();
        DWORD style = static_cast<DWORD>(cs->style);
        // The two low style bits hold the type as a number from 0 to 3, not as separate flags.
        // With none given the combo is a CBS_DROPDOWN.
        s->type = style & 3;
        if (s->type == 0) s->type = CBS_DROPDOWN;
        s->sorted = (style & CBS_SORT) != 0;
        s->ownerDraw = style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE);
        // If both bits are set, variable wins. Elsewhere ownerDraw is compared with == against one
        // style, which would fail with both bits in it.
        if (s->ownerDraw & CBS_OWNERDRAWVARIABLE) s->ownerDraw = CBS_OWNERDRAWVARIABLE;
        // A combo that is not owner-drawn has strings whatever its style says.
        s->hasStrings = !s->ownerDraw || (style & CBS_HASSTRINGS);
        s->ctlColorMsg = WM_CTLCOLOREDIT;
        auto* c = new ComboWidget(h);
        s->combo = c;
        if (s->ownerDraw) c->setItemDelegate(new ComboItemDelegate(h, c));
        // Creates the line edit, so it has to come before the lineEdit() calls below; for a
        // drop-down list lineEdit() stays null.
        c->setEditable(s->type != CBS_DROPDOWNLIST);
        // Otherwise Qt would add the typed text as a new item when Enter is pressed.
        c->setInsertPolicy(QComboBox::NoInsert);
        c->setFocusPolicy(Qt::StrongFocus);
        c->setMaxVisibleItems(12);
        if (c->lineEdit()) {
            c->lineEdit()->setText(Q(cs->lpszName));
            // Qt gives an editable combo a completer that fills in the rest of a match while
            // typing; the program would see text the user did not type.
            c->setCompleter(nullptr);
        }
        SetState(h, std::move(state));
        AdoptWidget(h, s, c);
        // activated and textEdited stand for the user's actions only, so setting text or index
        // from code does not lead to these handlers.
        QObject::connect(c, qOverload<int>(&QComboBox::activated), c, [h](int) { ComboActivated(h); });
        if (c->lineEdit())
            QObject::connect(c->lineEdit(), &QLineEdit::textEdited, c, [h](const QString&) { ComboEdited(h); });
        return DefWindowProc(h, msg, wp, lp);
    }
    if (st) {
        bool handled = false;
        LRESULT r = ComboMessage(st, h, msg, wp, lp, &handled);
        if (handled) return r;
    }
    LRESULT result = 0;
    if (CommonProc(st, h, msg, wp, lp, &result)) return result;
    return DefWindowProc(h, msg, wp, lp);
}

} // namespace win32ui::ctrl
