// Header control, painted with GDI on the window core's own peer: items with
// text, width, format and data, clicks, divider tracking, owner-draw items.
#include "ctrl/ctrl_internal.h"
#include "win32/gdi_defs.h"
#include "win32/wnddc.h"

#include <cstring>
#include <vector>

#ifndef ODT_HEADER
// Goes out as CtlType in the WM_DRAWITEM that Paint sends, so a parent with several owner-draw
// controls can tell header items apart. The guard keeps a value the platform headers already
// define.
#define ODT_HEADER 100
#endif

namespace win32ui::ctrl {

namespace {

// One column as the program set it. The defaults stand for whatever an HDM_INSERTITEM mask leaves
// out, so an item inserted with text alone is 100 wide and left-aligned. Its place on screen is
// not kept here but in HeaderState::order.
struct HeaderItem {
    std::string text;
    int width = 100;
    int fmt = HDF_LEFT | HDF_STRING;
    LPARAM lParam = 0;
    int image = 0;
};

// State of one header window. The rule to keep is that order is a permutation of
// 0..items.size()-1: insert and delete renumber it, and HDM_SETORDERARRAY refuses anything else.
// Painting and hit testing index items through it without a range check. The mouse fields carry a
// drag or a press from button down to button up, with -1 for none.
struct HeaderState : ControlState {
    std::vector<HeaderItem> items;
    std::vector<int> order;  // display order of item indices
    int tracking = -1;       // item whose divider is dragged
    int trackStartX = 0;
    int trackStartWidth = 0;
    int pressed = -1;
};

// Pixels on both sides of a right edge that still count as the divider.
constexpr int kDividerSlop = 4;

int HeaderHeight(HWND h) {
    HDC dc = GetDC(h);
    auto font = reinterpret_cast<HFONT>(SendMessage(h, WM_GETFONT, 0, 0));
    // With no font set, WM_GETFONT gives null and the stock GUI font is measured instead. Paint
    // makes the same choice, so the height fits the text that is drawn.
    HGDIOBJ old = SelectObject(dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(DEFAULT_GUI_FONT));
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    // The old font goes back before the DC is released, since the control's font must not stay
    // selected in it.
    SelectObject(dc, old);
    ReleaseDC(h, dc);
    return tm.tmHeight + 7;
}

// Adds up widths in display order until it meets the item. With widths 100, 50, 80 and order 2, 0,
// 1, item 0 spans x 80 to 180. An index that is not in the order gives an empty rectangle.
RECT ItemRect(HeaderState* st, HWND h, int index) {
    RECT rc;
    GetClientRect(h, &rc);
    int x = 0;
    for (int i : st->order) {
        int w = st->items[static_cast<size_t>(i)].width;
        if (i == index) return RECT{x, 0, x + w, rc.bottom};
        x += w;
    }
    return RECT{0, 0, 0, 0};
}

// Item under x; *divider set when x is on the right edge of that item.
int HitItem(HeaderState* st, int x, bool* divider) {
    int left = 0;
    *divider = false;
    for (size_t k = 0; k < st->order.size(); ++k) {
        int i = st->order[k];
        int right = left + st->items[static_cast<size_t>(i)].width;
        // The divider test comes before the body test, so the last pixels of an item grab its edge
        // rather than press it. With widths 100 and 50, x from 96 to 104 is the divider of the
        // first item, 105 is the body of the second, and 146 to 154 is the second's divider.
        if (x >= right - kDividerSlop && x <= right + kDividerSlop) {
            // The divider belongs to the item on its left, unless the next one
            // is where the mouse really is and this one is empty.
            *divider = true;
            return i;
        }
        if (x >= left && x < right) return i;
        left = right;
    }
    return -1;
}

// Wraps the fields in an NMHEADER and hands back the parent's answer. Callers read nonzero as a
// refusal for HDN_ITEMCHANGING, HDN_BEGINTRACK and HDN_TRACK. The parent's handler may do
// anything, even destroy the header, so callers fetch the state again before using it.
LRESULT Notify(HWND h, UINT code, int item, HDITEM* pitem, int button = 0) {
    NMHEADER nm{};
    nm.iItem = item;
    nm.iButton = button;
    nm.pitem = pitem;
    return NotifyParent(h, &nm.hdr, code);
}

// Fills just the fields named in the caller's mask. The display position comes in as a parameter
// because the item itself does not know it.
void CopyItemOut(const HeaderItem& it, int order, HDITEM* out) {
    if (out->mask & HDI_WIDTH) out->cxy = it.width;
    if (out->mask & HDI_FORMAT) out->fmt = it.fmt;
    if (out->mask & HDI_LPARAM) out->lParam = it.lParam;
    if (out->mask & HDI_IMAGE) out->iImage = it.image;
    if (out->mask & HDI_ORDER) out->iOrder = order;
    if ((out->mask & HDI_TEXT) && out->pszText && out->cchTextMax > 0) CopyOut(it.text, out->pszText, out->cchTextMax);
}

void CopyItemIn(HeaderItem& it, const HDITEM* in) {
    // A negative width would make later items overlap earlier ones, as positions are running sums,
    // so it is stored as 0.
    if (in->mask & HDI_WIDTH) it.width = std::max(0, in->cxy);
    if (in->mask & HDI_FORMAT) it.fmt = in->fmt;
    if (in->mask & HDI_LPARAM) it.lParam = in->lParam;
    if (in->mask & HDI_IMAGE) it.image = in->iImage;
    // LPSTR_TEXTCALLBACK is a marker and not a readable string, so it must not be copied; the item
    // keeps the text it had.
    if ((in->mask & HDI_TEXT) && in->pszText && in->pszText != LPSTR_TEXTCALLBACK) it.text = in->pszText;
}

// Inverse of order[k]: finds the display position of an item index, or -1.
int OrderOf(HeaderState* st, int index) {
    for (size_t k = 0; k < st->order.size(); ++k)
        if (st->order[k] == index) return static_cast<int>(k);
    return -1;
}

// Changes an item with HDN_ITEMCHANGING (may refuse) and HDN_ITEMCHANGED.
bool ChangeItem(HeaderState* st, HWND h, int index, const HDITEM& change) {
    // The parent gets a copy, so what it writes there does not alter the values stored below,
    // which come from change.
    HDITEM copy = change;
    if (Notify(h, HDN_ITEMCHANGING, index, &copy)) return false;
    // The handler may have destroyed the window or deleted items, so both the state and the index
    // are checked anew.
    st = StateAs<HeaderState>(h);
    if (!st || index < 0 || index >= static_cast<int>(st->items.size())) return false;
    CopyItemIn(st->items[static_cast<size_t>(index)], &change);
    if (change.mask & HDI_ORDER) {
        int from = OrderOf(st, index);
        // The upper bound is the last position, as the item is taken out before it goes back in.
        // Moving item 0 to position 2 in the order 0, 1, 2 gives 1, 2 after the erase and 1, 2, 0
        // after the insert.
        int to = std::clamp(change.iOrder, 0, static_cast<int>(st->order.size()) - 1);
        if (from >= 0 && from != to) {
            st->order.erase(st->order.begin() + from);
            st->order.insert(st->order.begin() + to, index);
        }
    }
    InvalidateRect(h, nullptr, TRUE);
    Notify(h, HDN_ITEMCHANGED, index, &copy);
    return true;
}

void Paint(HeaderState* st, HWND h) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    if (!dc) return;
    RECT rc;
    GetClientRect(h, &rc);
    // Covers the whole client area, including the part right of the last item. WM_ERASEBKGND
    // relies on this.
    FillRect(dc, &rc, GetSysColorBrush(COLOR_BTNFACE));
    auto font = reinterpret_cast<HFONT>(SendMessage(h, WM_GETFONT, 0, 0));
    HGDIOBJ oldFont = SelectObject(dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    int x = 0;
    HWND parent = GetParent(h);
    for (int i : st->order) {
        const HeaderItem& it = st->items[static_cast<size_t>(i)];
        RECT ir{x, 0, x + it.width, rc.bottom};
        // Advanced before the clipping test below, so items skipped as outside the update
        // rectangle still push the later ones to their right place.
        x += it.width;
        if (ir.right <= ps.rcPaint.left || ir.left >= ps.rcPaint.right) continue;
        // The parent paints the entire item, with no edge, arrow or text from here. It gets the
        // item index in itemID and the item's lParam in itemData.
        if (it.fmt & HDF_OWNERDRAW) {
            DRAWITEMSTRUCT dis{};
            dis.CtlType = ODT_HEADER;
            dis.CtlID = static_cast<UINT>(GetDlgCtrlID(h));
            dis.itemID = static_cast<UINT>(i);
            dis.itemAction = ODA_DRAWENTIRE;
            if (st->pressed == i) dis.itemState |= ODS_SELECTED;
            dis.hwndItem = h;
            dis.hDC = dc;
            dis.rcItem = ir;
            dis.itemData = static_cast<ULONG_PTR>(it.lParam);
            if (parent) SendMessage(parent, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
            continue;
        }
        RECT edge = ir;
        DrawEdge(dc, &edge, st->pressed == i ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | BF_SOFT);
        // Text keeps 6 pixels from both sides. For an item from 0 to 100 it runs from 6 to 94; a
        // sort arrow is then centred at 89, covers 85 to 93, and cuts the text back to 82 so they
        // do not overlap.
        RECT tr{ir.left + 6, ir.top, ir.right - 6, ir.bottom};
        if (it.fmt & (HDF_SORTUP | HDF_SORTDOWN)) {
            // A small triangle at the right shows the sort direction.
            int cx = tr.right - 5, cy = (ir.top + ir.bottom) / 2;
            POINT tri[3];
            if (it.fmt & HDF_SORTUP) {
                tri[0] = POINT{cx - 4, cy + 2};
                tri[1] = POINT{cx + 4, cy + 2};
                tri[2] = POINT{cx, cy - 2};
            } else {
                tri[0] = POINT{cx - 4, cy - 2};
                tri[1] = POINT{cx + 4, cy - 2};
                tri[2] = POINT{cx, cy + 2};
            }
            HGDIOBJ ob = SelectObject(dc, GetSysColorBrush(COLOR_BTNSHADOW));
            HGDIOBJ op = SelectObject(dc, GetStockObject(NULL_PEN));
            Polygon(dc, tri, 3);
            SelectObject(dc, ob);
            SelectObject(dc, op);
            tr.right -= 12;
        }
        UINT align = (it.fmt & HDF_JUSTIFYMASK) == HDF_RIGHT ? DT_RIGHT : (it.fmt & HDF_JUSTIFYMASK) == HDF_CENTER ? DT_CENTER : DT_LEFT;
        // Shifting the text by one pixel, along with the sunken edge, makes the item look pushed
        // in.
        if (st->pressed == i) OffsetRect(&tr, 1, 1);
        DrawText(dc, it.text.c_str(), static_cast<int>(it.text.size()), &tr,
                 align | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    }
    SelectObject(dc, oldFont);
    EndPaint(h, &ps);
}

} // namespace

LRESULT CALLBACK HeaderProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    auto* st = StateAs<HeaderState>(h);
    if (msg == WM_NCCREATE) {
        // The state exists from WM_NCCREATE on. Messages that come without it take the branch
        // below, where st must not be used.
        SetState(h, std::make_unique<HeaderState>());
        return DefWindowProc(h, msg, wp, lp);
    }
    if (!st) {
        LRESULT result = 0;
        if (CommonProc(st, h, msg, wp, lp, &result)) return result;
        return DefWindowProc(h, msg, wp, lp);
    }
    // Taken before the message is handled, so in the insert case it is the old number of items.
    int count = static_cast<int>(st->items.size());
    switch (msg) {
    case HDM_GETITEMCOUNT: return count;
    case HDM_INSERTITEM: {
        auto* in = reinterpret_cast<const HDITEM*>(lp);
        if (!in) return -1;
        // A position past the end appends and a negative one inserts at the front.
        int i = std::clamp(static_cast<int>(wp), 0, count);
        HeaderItem it;
        CopyItemIn(it, in);
        st->items.insert(st->items.begin() + i, it);
        // Items at or after the new one moved up by one, so their entries in the order must follow
        // before the new index goes in. Inserting at 1 into the order 2, 0, 1 first gives 3, 0, 2
        // and then, with no HDI_ORDER, 3, 1, 0, 2.
        for (int& o : st->order)
            if (o >= i) ++o;
        int ord = (in->mask & HDI_ORDER) ? std::clamp(in->iOrder, 0, count) : i;
        st->order.insert(st->order.begin() + std::min(ord, static_cast<int>(st->order.size())), i);
        InvalidateRect(h, nullptr, TRUE);
        return i;
    }
    case HDM_DELETEITEM: {
        int i = static_cast<int>(wp);
        if (i < 0 || i >= count) return FALSE;
        st->items.erase(st->items.begin() + i);
        st->order.erase(std::remove(st->order.begin(), st->order.end(), i), st->order.end());
        // The reverse of the insert: after item 1 leaves the order 3, 1, 0, 2, the remaining 3, 0,
        // 2 becomes 2, 0, 1, without a gap.
        for (int& o : st->order)
            if (o > i) --o;
        InvalidateRect(h, nullptr, TRUE);
        return TRUE;
    }
    case HDM_GETITEM: {
        int i = static_cast<int>(wp);
        auto* out = reinterpret_cast<HDITEM*>(lp);
        if (!out || i < 0 || i >= count) return FALSE;
        CopyItemOut(st->items[static_cast<size_t>(i)], OrderOf(st, i), out);
        return TRUE;
    }
    case HDM_SETITEM: {
        int i = static_cast<int>(wp);
        auto* in = reinterpret_cast<const HDITEM*>(lp);
        if (!in || i < 0 || i >= count) return FALSE;
        return ChangeItem(st, h, i, *in) ? TRUE : FALSE;
    }
    case HDM_LAYOUT: {
        auto* lo = reinterpret_cast<HDLAYOUT*>(lp);
        if (!lo || !lo->prc || !lo->pwpos) return FALSE;
        // A hidden header still answers, with height 0, so the parent's rectangle stays whole.
        int height = (StyleOf(h) & HDS_HIDDEN) ? 0 : HeaderHeight(h);
        lo->pwpos->hwnd = h;
        lo->pwpos->hwndInsertAfter = nullptr;
        lo->pwpos->x = lo->prc->left;
        lo->pwpos->y = lo->prc->top;
        lo->pwpos->cx = lo->prc->right - lo->prc->left;
        lo->pwpos->cy = height;
        lo->pwpos->flags = 0;
        // Takes the header's strip off the top, which leaves the parent the area for its rows. A
        // rectangle from 0 to 200 with a height of 20 becomes 20 to 200.
        lo->prc->top += height;
        return TRUE;
    }
    case HDM_HITTEST: {
        auto* hi = reinterpret_cast<HDHITTESTINFO*>(lp);
        if (!hi) return -1;
        bool divider = false;
        RECT rc;
        GetClientRect(h, &rc);
        // HitItem looks at x alone, so points above or below the control are ruled out here.
        int i = (hi->pt.y >= 0 && hi->pt.y < rc.bottom) ? HitItem(st, hi->pt.x, &divider) : -1;
        hi->iItem = i;
        hi->flags = i < 0 ? HHT_NOWHERE : divider ? HHT_ONDIVIDER : HHT_ONHEADER;
        return i;
    }
    case HDM_GETITEMRECT: {
        int i = static_cast<int>(wp);
        if (i < 0 || i >= count || !lp) return FALSE;
        *reinterpret_cast<RECT*>(lp) = ItemRect(st, h, i);
        return TRUE;
    }
    case HDM_ORDERTOINDEX: {
        int o = static_cast<int>(wp);
        // A position out of range comes back unchanged.
        return (o >= 0 && o < static_cast<int>(st->order.size())) ? st->order[static_cast<size_t>(o)] : o;
    }
    case HDM_GETORDERARRAY: {
        int* out = reinterpret_cast<int*>(lp);
        // wp is the room in the caller's array, counted in ints; a smaller one is refused, as the
        // whole order is copied.
        if (!out || static_cast<int>(wp) < count) return FALSE;
        std::memcpy(out, st->order.data(), st->order.size() * sizeof(int));
        return TRUE;
    }
    case HDM_SETORDERARRAY: {
        const int* in = reinterpret_cast<const int*>(lp);
        if (!in || static_cast<int>(wp) != count) return FALSE;
        std::vector<int> ord(in, in + count);
        std::vector<int> check = ord;
        std::sort(check.begin(), check.end());
        // Sorted, a valid order reads 0, 1, 2 and so on. A duplicate such as 0, 0, 2 fails at k =
        // 1, and the old order stays in place.
        for (int k = 0; k < count; ++k)
            if (check[static_cast<size_t>(k)] != k) return FALSE;
        st->order = ord;
        InvalidateRect(h, nullptr, TRUE);
        return TRUE;
    }
    case WM_PAINT: Paint(st, h); return 0;
    // Paint fills the background itself, so erasing first would just add flicker.
    case WM_ERASEBKGND: return 1;
    case WM_SETCURSOR: {
        // WM_SETCURSOR carries no coordinates, so the cursor position is asked for and turned into
        // client ones.
        POINT p;
        GetCursorPos(&p);
        ScreenToClient(h, &p);
        bool divider = false;
        if (HitItem(st, p.x, &divider) >= 0 && divider) {
            SetCursor(LoadCursor(nullptr, IDC_SIZEWE));
            return TRUE;
        }
        break;
    }
    case WM_LBUTTONDOWN: {
        // The cast to short keeps the sign. While the mouse is captured x can lie left of the
        // window: 0xFFF6 must be read as -10 and not 65526.
        int x = static_cast<short>(LOWORD(lp));
        bool divider = false;
        int i = HitItem(st, x, &divider);
        if (i < 0) return 0;
        if (divider) {
            HeaderItem& it = st->items[static_cast<size_t>(i)];
            HDITEM hi{};
            hi.mask = HDI_WIDTH;
            hi.cxy = it.width;
            // A nonzero answer forbids the drag, and nothing has been changed yet.
            if (Notify(h, HDN_BEGINTRACK, i, &hi)) return 0;
            st = StateAs<HeaderState>(h);
            if (!st) return 0;
            st->tracking = i;
            st->trackStartX = x;
            st->trackStartWidth = st->items[static_cast<size_t>(i)].width;
            SetCapture(h);
            return 0;
        }
        // Without HDS_BUTTONS no item is ever pressed, so HDN_ITEMCLICK is not sent either.
        if (StyleOf(h) & HDS_BUTTONS) {
            st->pressed = i;
            SetCapture(h);
            InvalidateRect(h, nullptr, TRUE);
        }
        return 0;
    }
    case WM_MOUSEMOVE: {
        if (st->tracking < 0) return 0;
        int x = static_cast<short>(LOWORD(lp));
        // Measured from the start of the drag rather than from the last move, so rounding and the
        // stop at 0 do not add up. A width of 100 gripped at x = 98 and dragged to 130 gives 132.
        int w = std::max(0, st->trackStartWidth + x - st->trackStartX);
        HDITEM hi{};
        hi.mask = HDI_WIDTH;
        hi.cxy = w;
        int i = st->tracking;
        // The parent may refuse this step or change hi.cxy, for example to hold a minimum width;
        // ChangeItem then uses the changed value.
        if (Notify(h, HDN_TRACK, i, &hi)) return 0;
        st = StateAs<HeaderState>(h);
        // Without HDS_FULLDRAG the item keeps its old width until the button is released.
        if (st && (StyleOf(h) & HDS_FULLDRAG)) ChangeItem(st, h, i, hi);
        return 0;
    }
    case WM_LBUTTONUP: {
        int x = static_cast<short>(LOWORD(lp));
        if (st->tracking >= 0) {
            int i = st->tracking;
            // Cleared before the capture is released and the parent is told, so nothing that runs
            // during those calls still sees a drag. The start position and width stay valid for
            // the sum below.
            st->tracking = -1;
            ReleaseCapture();
            HDITEM hi{};
            hi.mask = HDI_WIDTH;
            hi.cxy = std::max(0, st->trackStartWidth + x - st->trackStartX);
            Notify(h, HDN_ENDTRACK, i, &hi);
            st = StateAs<HeaderState>(h);
            if (st) ChangeItem(st, h, i, hi);
            return 0;
        }
        int pressed = st->pressed;
        if (pressed >= 0) {
            // The item is copied to a local first, because both this line and WM_CAPTURECHANGED
            // reset the field.
            st->pressed = -1;
            ReleaseCapture();
            InvalidateRect(h, nullptr, TRUE);
            bool divider = false;
            // A click counts when the button comes up over the item it went down on; moving off
            // before release cancels it.
            if (HitItem(st, x, &divider) == pressed) Notify(h, HDN_ITEMCLICK, pressed, nullptr, 0);
        }
        return 0;
    }
    case WM_RBUTTONUP:
        // As the system's header: a right click is told to the parent; the
        // column is where the cursor stands (HDM_HITTEST).
        NotifyParentCode(h, NM_RCLICK);
        return 0;
    case WM_LBUTTONDBLCLK: {
        bool divider = false;
        int i = HitItem(st, static_cast<short>(LOWORD(lp)), &divider);
        if (i >= 0) Notify(h, divider ? HDN_DIVIDERDBLCLICK : HDN_ITEMDBLCLICK, i, nullptr, 0);
        return 0;
    }
    case WM_CAPTURECHANGED:
        // Losing the capture ends a drag without HDN_ENDTRACK. Widths already applied by
        // HDS_FULLDRAG stay.
        st->tracking = -1;
        if (st->pressed >= 0) {
            st->pressed = -1;
            InvalidateRect(h, nullptr, TRUE);
        }
        return 0;
    case WM_SETFONT:
        // The default handler runs first, so that a repaint asked for by lp already finds the new
        // font through WM_GETFONT.
        DefWindowProc(h, msg, wp, lp);
        if (lp) InvalidateRect(h, nullptr, TRUE);
        return 0;
    default: break;
    }
    LRESULT result = 0;
    // With live state, CommonProc is called for WM_NCDESTROY alone; other messages go on to
    // DefWindowProc.
    if (msg == WM_NCDESTROY && CommonProc(st, h, msg, wp, lp, &result)) return result;
    return DefWindowProc(h, msg, wp, lp);
}

} // namespace win32ui::ctrl
