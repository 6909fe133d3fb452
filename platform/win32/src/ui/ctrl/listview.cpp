// List view, painted with GDI on the window core's own peer (report layout;
// the other views are shown as a single-column list). Items with sub-item
// texts, data, states and check boxes; columns kept in a header child; owner
// data (LVS_OWNERDATA) asking LVN_GETDISPINFO for the visible rows only;
// custom draw (NM_CUSTOMDRAW); owner-drawn rows (LVS_OWNERDRAWFIXED in the
// report view: the parent measures the row height with WM_MEASUREITEM and
// paints each row with WM_DRAWITEM); the window's own scroll bars.
#include "ctrl/ctrl_internal.h"
#include "win32/gdi_defs.h"
#include "win32/wnddc.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace win32ui::ctrl {

namespace {

// Marker values rather than colours: a COLORREF proper has a zero top byte, so neither can collide
// with a real RGB value. The painting code swaps them for another colour before drawing cell text
// and cell backgrounds.
constexpr COLORREF kClrNone = 0xFFFFFFFF;
constexpr COLORREF kClrDefault = 0xFF000000;

// The position in ListViewState::columns is the column index used by the messages and by the
// header child. The left-to-right order on screen is not stored here; ColumnOrder asks the header
// for it.
struct LvColumn {
    int fmt = LVCFMT_LEFT;
    int width = 100;
    // Picks which entry of LvItem::texts the column shows. It is separate from the column index,
    // so inserting a column in front does not change which text the later columns show.
    int subItem = 0;
    std::string text;
};

struct LvItem {
    std::vector<std::string> texts;  // by sub-item
    // One bit per sub-item, so only sub-items 0 to 63 can have callback texts. SetCellText sets
    // and clears the bits and CellText tests them.
    uint64_t callback = 0;           // sub-items whose text is LPSTR_TEXTCALLBACK
    // LVIS_ bits, with the state image index in bits 12 to 15. That index is 1-based: with check
    // boxes 1 means unchecked, 2 means checked and 0 means no state image.
    UINT state = 0;
    LPARAM lParam = 0;
    int image = 0;
};

// Per-window state, created on WM_NCCREATE and looked up with StateAs. Handlers in the parent run
// in the middle of many functions here and may destroy the window, so a pointer to this struct
// must be fetched again after a notification before it is used.
struct ListViewState : ControlState {
    std::vector<LvColumn> columns;
    std::vector<LvItem> items;    // normal lists
    // Kept at odCount entries: OnSetItemCount resizes it and DeleteItem and DeleteAll shrink both
    // together. StateRef indexes it without a bounds check, so the two must not drift apart.
    std::vector<UINT> odStates;   // owner-data lists: states only
    int odCount = 0;
    // Taken from the window style at WM_NCCREATE and not changed afterwards. It decides whether
    // items or odStates holds the rows, so it could not be switched on a filled list without
    // moving the states over.
    bool ownerData = false;
    DWORD exStyle = 0;
    HWND header = nullptr;
    int top = 0;                  // first visible row
    // Pixels by which the content is shifted left. A content x becomes a client x by subtracting
    // it, and HitTest adds it back.
    int scrollX = 0;
    int rowHeight = 17;
    // Zero while the header is hidden or absent, so row positions can add it without testing the
    // view.
    int headerHeight = 0;
    // Fixed end of a Shift selection, or -1 when there is none. SelectOnly and a Ctrl click move
    // it; extending a selection keeps it.
    int anchor = -1;
    int selectionMark = -1;
    COLORREF bk = kClrDefault, text = kClrDefault, textBk = kClrDefault;
    HIMAGELIST images[3] = {nullptr, nullptr, nullptr};  // LVSIL_NORMAL, SMALL, STATE
    bool lDown = false;
    int lDownItem = -1;
    // Set while Layout runs, so that messages caused by moving the header or changing the scroll
    // bars cannot start a second layout inside the first.
    bool layingOut = false;
};

int Count(ListViewState* st) { return st->ownerData ? st->odCount : static_cast<int>(st->items.size()); }

// Gives a writable reference into whichever vector is in use. The index must already be checked
// against Count, and the reference does not survive an insertion, a deletion or a resize.
UINT& StateRef(ListViewState* st, int i) {
    return st->ownerData ? st->odStates[static_cast<size_t>(i)] : st->items[static_cast<size_t>(i)].state;
}

bool IsReport(HWND h) { return (StyleOf(h) & LVS_TYPEMASK) == LVS_REPORT; }

COLORREF BkColor(ListViewState* st) { return st->bk == kClrDefault ? GetSysColor(COLOR_WINDOW) : st->bk; }
COLORREF TextColor(ListViewState* st) { return st->text == kClrDefault ? GetSysColor(COLOR_WINDOWTEXT) : st->text; }
// Both markers fall back to the list background here, so cells without a text background of their
// own blend into it and Paint can skip filling them.
COLORREF TextBkColor(ListViewState* st) {
    if (st->textBk == kClrDefault || st->textBk == kClrNone) return BkColor(st);
    return st->textBk;
}

int TotalWidth(ListViewState* st) {
    int w = 0;
    for (const auto& c : st->columns) w += c.width;
    return w;
}

// Counts rows that fit completely. With a client height of 200, a 20-pixel header and 17-pixel
// rows, 180 / 17 gives 10; Paint adds one for the row cut off at the bottom. A window shorter than
// its header gives 0, and the divisor is kept at 1 or more.
int VisibleRows(ListViewState* st, HWND h) {
    RECT rc;
    GetClientRect(h, &rc);
    int avail = rc.bottom - st->headerHeight;
    return std::max(0, avail / std::max(1, st->rowHeight));
}

// Returns column indices from left to right. The header owns the order because the user can drag
// its items; if there is no header or it does not answer, the columns are taken in index order.
// The result indexes st->columns directly, so the header must hold the same number of items.
std::vector<int> ColumnOrder(ListViewState* st) {
    std::vector<int> ord(st->columns.size());
    for (size_t i = 0; i < ord.size(); ++i) ord[i] = static_cast<int>(i);
    if (st->header && ord.size() > 0) {
        std::vector<int> hdr(ord.size());
        if (SendMessage(st->header, HDM_GETORDERARRAY, hdr.size(), reinterpret_cast<LPARAM>(hdr.data()))) ord = hdr;
    }
    return ord;
}

// Left edge (in content coordinates) of column `col`.
int ColumnLeft(ListViewState* st, int col) {
    int x = 0;
    for (int c : ColumnOrder(st)) {
        if (c == col) return x;
        x += st->columns[static_cast<size_t>(c)].width;
    }
    return x;
}

// The parent handles this synchronously and may delete items or destroy the list before it
// returns. A caller that still needs st must fetch it again with StateAs, stop on null, and check
// its indices again where items may have gone.
LRESULT Notify(HWND h, NMHDR* hdr, UINT code) { return NotifyParent(h, hdr, code); }

// Text of a cell, asking the parent for callback and owner-data texts.
std::string CellText(ListViewState* st, HWND h, int row, int sub, int* dispCalls = nullptr) {
    bool ask = st->ownerData;
    const LvItem* it = nullptr;
    if (!st->ownerData) {
        it = &st->items[static_cast<size_t>(row)];
        ask = sub < 64 && (it->callback & (uint64_t{1} << sub));
    }
    if (!ask) {
        if (it && sub < static_cast<int>(it->texts.size())) return it->texts[static_cast<size_t>(sub)];
        return std::string();
    }
    char buf[520] = "";
    NMLVDISPINFO di{};
    di.item.mask = LVIF_TEXT;
    di.item.iItem = row;
    di.item.iSubItem = sub;
    di.item.pszText = buf;
    di.item.cchTextMax = sizeof(buf);
    di.item.lParam = it ? it->lParam : 0;
    Notify(h, &di.hdr, LVN_GETDISPINFO);
    if (dispCalls) ++*dispCalls;
    // The parent may fill buf or point pszText at a string of its own, so the result is read
    // through pszText and not from buf. A null pointer or an unanswered callback marker becomes an
    // empty text, and the length is capped at 4096 in case the string is long.
    if (!di.item.pszText || di.item.pszText == LPSTR_TEXTCALLBACK) return std::string();
    return std::string(di.item.pszText, strnlen(di.item.pszText, 4096));
}

// Row positions are the units of the vertical bar and pixels those of the horizontal one. With 100
// items and 10 full rows the range is 0 to 99 with a page of 10, so the thumb stops at 99 - 10 + 1
// = 90, the same limit SetTop computes as 100 - 10.
void UpdateScrollBars(ListViewState* st, HWND h) {
    if (StyleOf(h) & LVS_NOSCROLL) return;
    RECT rc;
    GetClientRect(h, &rc);
    int rows = VisibleRows(st, h);
    SCROLLINFO si{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, std::max(0, Count(st) - 1),
                  static_cast<UINT>(std::max(1, rows)), st->top, 0};
    SetScrollInfo(h, SB_VERT, &si, TRUE);
    SCROLLINFO sh{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, std::max(0, TotalWidth(st) - 1),
                  static_cast<UINT>(std::max(1, static_cast<int>(rc.right))), st->scrollX, 0};
    // Outside the report view there is one column as wide as the client area, so an empty range
    // leaves nothing to scroll sideways.
    if (!IsReport(h)) sh.nMax = 0;
    SetScrollInfo(h, SB_HORZ, &sh, TRUE);
}

// Places the header, then updates the scroll bars. The header comes first because VisibleRows
// subtracts headerHeight, and the page size of the vertical bar depends on it. Call it after a
// change to columns, fonts, styles or the horizontal offset.
void Layout(ListViewState* st, HWND h) {
    if (st->layingOut) return;
    st->layingOut = true;
    RECT rc;
    GetClientRect(h, &rc);
    st->headerHeight = 0;
    if (st->header) {
        bool show = IsReport(h) && !(StyleOf(h) & LVS_NOCOLUMNHEADER);
        if (show) {
            RECT lr{0, 0, rc.right + st->scrollX, rc.bottom};
            WINDOWPOS wp{};
            HDLAYOUT lo{&lr, &wp};
            // The header fills wp with the position it wants inside lr. Only its height is used;
            // the x offset and the width are worked out below.
            SendMessage(st->header, HDM_LAYOUT, 0, reinterpret_cast<LPARAM>(&lo));
            st->headerHeight = wp.cy;
            // The header moves left by scrollX and is widened by at least as much, so that it
            // still reaches the right edge. With a client width of 300 and scrollX at 100 it
            // starts at -100 and is at least 400 wide.
            SetWindowPos(st->header, nullptr, -st->scrollX, 0, std::max<LONG>(rc.right + st->scrollX, TotalWidth(st) + rc.right), wp.cy,
                         SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        } else {
            ShowWindow(st->header, SW_HIDE);
        }
    }
    UpdateScrollBars(st, h);
    RelayoutWindowBars(h);
    st->layingOut = false;
}

// Clamps so that the last page stays full: 100 items with 10 visible rows allow at most 90.
// Calling it with the current st->top is a way to re-clamp after the item count or the window
// height has changed; it does nothing when the value still fits.
void SetTop(ListViewState* st, HWND h, int top) {
    int maxTop = std::max(0, Count(st) - VisibleRows(st, h));
    top = std::clamp(top, 0, maxTop);
    if (top == st->top) return;
    st->top = top;
    SetScrollPos(h, SB_VERT, top, TRUE);
    InvalidateRect(h, nullptr, TRUE);
}

void SetScrollX(ListViewState* st, HWND h, int x) {
    RECT rc;
    GetClientRect(h, &rc);
    x = std::clamp(x, 0, std::max(0, TotalWidth(st) - static_cast<int>(rc.right)));
    if (x == st->scrollX) return;
    st->scrollX = x;
    SetScrollPos(h, SB_HORZ, x, TRUE);
    // The header is a child window and does not follow a repaint of the list, so the layout has to
    // run again to move it along with the cells.
    Layout(st, h);
    InvalidateRect(h, nullptr, TRUE);
}

// Gives client coordinates. With a 20-pixel header, top at 5 and 17-pixel rows, row 7 covers y
// from 20 + 2 * 17 = 54 to 71. Rows above top get a y smaller than headerHeight, and the row need
// not be visible or even exist.
RECT RowRect(ListViewState* st, HWND h, int row) {
    RECT rc;
    GetClientRect(h, &rc);
    int y = st->headerHeight + (row - st->top) * st->rowHeight;
    int right = IsReport(h) ? TotalWidth(st) - st->scrollX : rc.right;
    return RECT{-st->scrollX, y, std::max<LONG>(right, 0), y + st->rowHeight};
}

// Narrows the row to one column in the report view. In the other views, or for a column out of
// range, the whole row is returned, so callers can ask for column 0 without testing the view or
// whether there are columns.
RECT CellRect(ListViewState* st, HWND h, int row, int col) {
    RECT r = RowRect(st, h, row);
    if (!IsReport(h) || col < 0 || col >= static_cast<int>(st->columns.size())) return r;
    r.left = ColumnLeft(st, col) - st->scrollX;
    r.right = r.left + st->columns[static_cast<size_t>(col)].width;
    return r;
}

int CheckBoxSize() { return 13; }

// ----------------------------------------------------------------------------
// States and notifications

// Sets the state bits of one item with LVN_ITEMCHANGING (which may refuse) and
// LVN_ITEMCHANGED; returns false when refused or unchanged.
bool ChangeState(ListViewState* st, HWND h, int i, UINT state, UINT mask) {
    if (i < 0 || i >= Count(st)) return false;
    UINT old = StateRef(st, i);
    // Bits outside the mask are kept. With old 0x1003, state 0 and mask LVIS_SELECTED (2) the
    // result is 0x1001: the check state and the focus stay and the selection goes. An unchanged
    // result ends the call without a notification.
    UINT now = (old & ~mask) | (state & mask);
    if (now == old) return false;
    NMLISTVIEW nm{};
    nm.iItem = i;
    nm.uNewState = now;
    nm.uOldState = old;
    nm.uChanged = LVIF_STATE;
    nm.lParam = st->ownerData ? 0 : st->items[static_cast<size_t>(i)].lParam;
    // A nonzero answer refuses the change. Owner-data lists skip this question and go straight to
    // LVN_ITEMCHANGED.
    if (!st->ownerData && Notify(h, &nm.hdr, LVN_ITEMCHANGING)) return false;
    st = StateAs<ListViewState>(h);
    // The handler may have deleted items or the whole list, so both the state and the index are
    // checked again before the new bits are written.
    if (!st || i >= Count(st)) return false;
    StateRef(st, i) = now;
    if ((now & LVIS_SELECTED) && !(old & LVIS_SELECTED)) st->selectionMark = i;
    RECT r = RowRect(st, h, i);
    InvalidateRect(h, &r, TRUE);
    nm.hdr = NMHDR{};
    Notify(h, &nm.hdr, LVN_ITEMCHANGED);
    return true;
}

// Applies the change item by item, so each item that really changes sends its own notifications.
// Items already in the wanted state are skipped, and `except` keeps one item out, which avoids
// deselecting and reselecting it. Count is read again on each pass because a handler may remove
// items.
void SetAllState(ListViewState* st, HWND h, UINT state, UINT mask, int except = -1) {
    for (int i = 0; i < Count(st); ++i) {
        if (i == except) continue;
        UINT cur = StateRef(st, i);
        if (((cur & ~mask) | (state & mask)) != cur) {
            ChangeState(st, h, i, state, mask);
            st = StateAs<ListViewState>(h);
            if (!st) return;
        }
    }
}

// The focus is stored only as a state bit, so this searches from the top and takes the first
// match. The cost grows with the number of items.
int FocusedItem(ListViewState* st) {
    for (int i = 0; i < Count(st); ++i)
        if (StateRef(st, i) & LVIS_FOCUSED) return i;
    return -1;
}

// Clears the old holder before setting the new one, so that two items are not focused at once.
// Passing -1 just removes the focus.
void SetFocusItem(ListViewState* st, HWND h, int i) {
    int old = FocusedItem(st);
    if (old == i) return;
    if (old >= 0) ChangeState(st, h, old, 0, LVIS_FOCUSED);
    st = StateAs<ListViewState>(h);
    if (st && i >= 0) ChangeState(st, h, i, LVIS_FOCUSED, LVIS_FOCUSED);
}

// Scrolls as little as possible: a row above the window becomes the first, one below becomes the
// last. With 10 full rows and top at 5, row 20 moves top to 11, so rows 11 to 20 are shown.
void EnsureVisible(ListViewState* st, HWND h, int i, bool partialOk) {
    if (i < 0 || i >= Count(st)) return;
    int rows = std::max(1, VisibleRows(st, h));
    if (i < st->top)
        SetTop(st, h, i);
    else if (i >= st->top + rows)
        SetTop(st, h, i - rows + 1);
    (void)partialOk;
}

// Selects one item (and focuses it), clearing the others.
void SelectOnly(ListViewState* st, HWND h, int i) {
    SetAllState(st, h, 0, LVIS_SELECTED, i);
    st = StateAs<ListViewState>(h);
    if (!st) return;
    if (i >= 0) ChangeState(st, h, i, LVIS_SELECTED, LVIS_SELECTED);
    st = StateAs<ListViewState>(h);
    if (st && i >= 0) SetFocusItem(st, h, i);
    if ((st = StateAs<ListViewState>(h))) {
        st->anchor = i;
        st->selectionMark = i;
    }
}

// ----------------------------------------------------------------------------
// Hit testing

int HitTest(ListViewState* st, HWND h, POINT pt, UINT* flags, int* subItem) {
    RECT rc;
    GetClientRect(h, &rc);
    if (subItem) *subItem = 0;
    if (pt.y < st->headerHeight || pt.x < 0 || pt.x >= rc.right || pt.y >= rc.bottom) {
        if (flags) *flags = pt.y < st->headerHeight ? LVHT_ABOVE : LVHT_NOWHERE;
        return -1;
    }
    // The reverse of RowRect. With a 20-pixel header, top at 5 and 17-pixel rows, y = 54 gives 5 +
    // 34 / 17 = 7.
    int row = st->top + (pt.y - st->headerHeight) / std::max(1, st->rowHeight);
    if (row >= Count(st)) {
        if (flags) *flags = LVHT_NOWHERE;
        return -1;
    }
    int x = pt.x + st->scrollX;
    int col = 0;
    if (IsReport(h)) {
        int left = 0;
        col = -1;
        // Walks the columns as they appear on screen, not by index. With widths 100 and 50 and the
        // order {1, 0}, x = 60 lies past the first 50 pixels and so belongs to column 0. Each
        // column includes its left edge and excludes its right one.
        for (int c : ColumnOrder(st)) {
            int w = st->columns[static_cast<size_t>(c)].width;
            if (x >= left && x < left + w) {
                col = c;
                break;
            }
            left += w;
        }
        // The point is to the right of the last column. With full row selection the row still
        // counts as hit, although the flags say nowhere and the sub-item is -1; callers that need
        // a valid sub-item have to replace the -1.
        if (col < 0) {
            if (flags) *flags = LVHT_NOWHERE;
            if (subItem) *subItem = -1;
            return (st->exStyle & LVS_EX_FULLROWSELECT) ? row : -1;
        }
    }
    if (subItem) *subItem = col;
    UINT f = LVHT_ONITEMLABEL;
    int col0Left = IsReport(h) ? ColumnLeft(st, 0) : 0;
    // The clickable strip runs from 2 up to but not including 17 pixels from the column's left
    // edge, a pixel more on each side than the box that DrawCheck paints from 3 to 16. The two
    // must be changed together.
    if ((st->exStyle & LVS_EX_CHECKBOXES) && col == 0 && x >= col0Left + 2 && x < col0Left + 4 + CheckBoxSize()) f = LVHT_ONITEMSTATEICON;
    if (col != 0 && !(st->exStyle & LVS_EX_FULLROWSELECT)) {
        // A sub-item's text is its label for the sub-item hit test.
        if (flags) *flags = subItem ? LVHT_ONITEMLABEL : LVHT_NOWHERE;
        return subItem ? row : -1;
    }
    if (flags) *flags = f;
    return row;
}

// ----------------------------------------------------------------------------
// Painting

void DrawCheck(HDC dc, const RECT& cell, bool checked) {
    int s = CheckBoxSize();
    int x = cell.left + 3, y = (cell.top + cell.bottom - s) / 2;
    RECT box{x, y, x + s, y + s};
    FillRect(dc, &box, GetSysColorBrush(COLOR_WINDOW));
    FrameRect(dc, &box, GetSysColorBrush(COLOR_BTNSHADOW));
    if (checked) {
        HPEN pen = CreatePen(PS_SOLID, 2, GetSysColor(COLOR_WINDOWTEXT));
        HGDIOBJ old = SelectObject(dc, pen);
        MoveToEx(dc, x + 3, y + 6, nullptr);
        LineTo(dc, x + 5, y + 9);
        LineTo(dc, x + 10, y + 3);
        SelectObject(dc, old);
        DeleteObject(pen);
    }
}

// Runs from the control background through the rows and their cells to the grid lines, with custom
// draw notifications between the stages. The parent can destroy the list in any of them, so st is
// fetched again after each; once BeginPaint has succeeded, the ways out all pass through EndPaint.
void Paint(ListViewState* st, HWND h) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    if (!dc) return;
    RECT rc;
    GetClientRect(h, &rc);
    auto font = reinterpret_cast<HFONT>(SendMessage(h, WM_GETFONT, 0, 0));
    HGDIOBJ oldFont = SelectObject(dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, TRANSPARENT);
    COLORREF bk = BkColor(st);

    NMLVCUSTOMDRAW cd{};
    cd.nmcd.dwDrawStage = CDDS_PREPAINT;
    cd.nmcd.hdc = dc;
    cd.nmcd.rc = rc;
    // The answer to the first stage decides which later stages are sent: without
    // CDRF_NOTIFYITEMDRAW no item notifications follow, and with CDRF_SKIPDEFAULT neither
    // background, rows nor grid are drawn.
    LRESULT pre = Notify(h, &cd.nmcd.hdr, NM_CUSTOMDRAW);
    if (!(st = StateAs<ListViewState>(h))) {
        EndPaint(h, &ps);
        return;
    }
    bool itemNotify = (pre & CDRF_NOTIFYITEMDRAW) != 0;
    bool postNotify = (pre & CDRF_NOTIFYPOSTPAINT) != 0;
    if (!(pre & CDRF_SKIPDEFAULT)) {
        // Fills the area below the header in one go. WM_ERASEBKGND does nothing, so this is where
        // old content disappears. ExtTextOut with ETO_OPAQUE and no text is a plain fill with the
        // current background colour.
        RECT body{0, st->headerHeight, rc.right, rc.bottom};
        if (body.top < ps.rcPaint.top) body.top = ps.rcPaint.top;
        ::SetBkColor(dc, bk);
        ExtTextOut(dc, 0, 0, ETO_OPAQUE, &body, nullptr, 0, nullptr);

        int count = Count(st);
        // One more than the rows that fit, so the partly visible row at the bottom is painted too.
        // `last` is inclusive and becomes first - 1 for an empty list, which skips the loop.
        int rows = VisibleRows(st, h) + 1;
        int first = st->top, last = std::min(count, st->top + rows) - 1;
        // Tells the owner which rows are about to be asked for, both ends included, so it can load
        // them together before CellText requests the texts one at a time.
        if (st->ownerData && last >= first) {
            NMLVCACHEHINT ch{};
            ch.iFrom = first;
            ch.iTo = last;
            Notify(h, &ch.hdr, LVN_ODCACHEHINT);
            if (!(st = StateAs<ListViewState>(h))) {
                EndPaint(h, &ps);
                return;
            }
        }
        bool focused = GetFocus() == h;
        // Without LVS_SHOWSELALWAYS the selection is hidden while another window has the focus.
        // This affects drawing only; the state bits stay.
        bool showSel = focused || (StyleOf(h) & LVS_SHOWSELALWAYS);
        bool fullRow = (st->exStyle & LVS_EX_FULLROWSELECT) != 0;
        bool report = IsReport(h);
        std::vector<int> order = ColumnOrder(st);
        // The other views have a single column made up on the spot, so no code below may index
        // st->columns unless report is true.
        if (!report) order = {0};
        COLORREF gridColor = GetSysColor(COLOR_BTNFACE);
        const bool ownerDrawn = report && (StyleOf(h) & LVS_OWNERDRAWFIXED) != 0;
        for (int row = first; row <= last; ++row) {
            RECT rr = RowRect(st, h, row);
            if (rr.bottom <= ps.rcPaint.top || rr.top >= ps.rcPaint.bottom) continue;
            UINT state = StateRef(st, row);
            LPARAM lparam = st->ownerData ? 0 : st->items[static_cast<size_t>(row)].lParam;
            bool selected = (state & LVIS_SELECTED) && showSel;
            // The owner paints the complete row, so texts, check boxes, images and the focus
            // rectangle below are skipped for it. Grid lines are still drawn over the rows
            // afterwards.
            if (ownerDrawn) {
                DRAWITEMSTRUCT dis{};
                dis.CtlType = ODT_LISTVIEW;
                dis.CtlID = static_cast<UINT>(GetDlgCtrlID(h));
                dis.itemID = static_cast<UINT>(row);
                dis.itemAction = ODA_DRAWENTIRE;
                dis.itemState = (selected ? ODS_SELECTED : 0) | ((state & LVIS_FOCUSED) && focused ? ODS_FOCUS : 0) |
                                (IsWindowEnabled(h) ? 0 : ODS_DISABLED);
                dis.hwndItem = h;
                dis.hDC = dc;
                dis.rcItem = rr;
                dis.itemData = static_cast<ULONG_PTR>(lparam);
                if (HWND parent = GetParent(h)) SendMessage(parent, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
                // A break and not a return, because the old font must still be selected back and
                // EndPaint called. The code after the loop tests st for null.
                if (!(st = StateAs<ListViewState>(h))) break;
                continue;
            }
            COLORREF itemText = TextColor(st), itemBk = TextBkColor(st);
            bool subNotify = false;
            HGDIOBJ itemFont = nullptr;
            if (itemNotify) {
                // The struct is built afresh for each notification, so that colours a handler set
                // for one row or cell do not leak into the next.
                cd = NMLVCUSTOMDRAW{};
                cd.nmcd.dwDrawStage = CDDS_ITEMPREPAINT;
                cd.nmcd.hdc = dc;
                cd.nmcd.rc = rr;
                cd.nmcd.dwItemSpec = static_cast<DWORD_PTR>(row);
                cd.nmcd.uItemState = (selected ? CDIS_SELECTED : 0) | ((state & LVIS_FOCUSED) && focused ? CDIS_FOCUS : 0);
                cd.nmcd.lItemlParam = lparam;
                cd.clrText = itemText;
                cd.clrTextBk = itemBk;
                LRESULT r = Notify(h, &cd.nmcd.hdr, NM_CUSTOMDRAW);
                if (!(st = StateAs<ListViewState>(h))) break;
                if (r & CDRF_SKIPDEFAULT) continue;
                // The default marker in the answer means the list's own colour, and a text
                // background of either marker does too. A handler that leaves the fields alone
                // gets the colours passed in.
                itemText = cd.clrText == kClrDefault ? TextColor(st) : cd.clrText;
                itemBk = (cd.clrTextBk == kClrDefault || cd.clrTextBk == kClrNone) ? TextBkColor(st) : cd.clrTextBk;
                subNotify = (r & CDRF_NOTIFYSUBITEMDRAW) != 0;
                // The handler has selected its own font into the DC. The variable only records
                // that this happened, so that the list's font can be put back after the row.
                if (r & CDRF_NEWFONT) itemFont = GetCurrentObject(dc, OBJ_FONT);
            }
            int x = -st->scrollX;
            for (size_t k = 0; k < order.size(); ++k) {
                int col = order[k];
                int w = report ? st->columns[static_cast<size_t>(col)].width : rc.right;
                RECT cell{x, rr.top, x + w, rr.bottom};
                // The position moves on before the tests that may skip the cell, so a cell outside
                // the paint area or one drawn by the parent still leaves the next one in the right
                // place.
                x += w;
                if (cell.right <= ps.rcPaint.left || cell.left >= ps.rcPaint.right) continue;
                COLORREF ct = itemText, cb = itemBk;
                if (subNotify) {
                    cd = NMLVCUSTOMDRAW{};
                    cd.nmcd.dwDrawStage = CDDS_ITEMPREPAINT | CDDS_SUBITEM;
                    cd.nmcd.hdc = dc;
                    cd.nmcd.rc = cell;
                    cd.nmcd.dwItemSpec = static_cast<DWORD_PTR>(row);
                    cd.nmcd.lItemlParam = lparam;
                    cd.iSubItem = col;
                    cd.clrText = ct;
                    cd.clrTextBk = cb;
                    LRESULT r = Notify(h, &cd.nmcd.hdr, NM_CUSTOMDRAW);
                    if (!(st = StateAs<ListViewState>(h))) break;
                    if (r & CDRF_SKIPDEFAULT) continue;
                    // A cell falls back to the colours of its row, not to those of the list, so
                    // colours chosen at the item stage hold for cells that the handler does not
                    // change.
                    ct = cd.clrText == kClrDefault ? itemText : cd.clrText;
                    cb = (cd.clrTextBk == kClrDefault || cd.clrTextBk == kClrNone) ? itemBk : cd.clrTextBk;
                }
                // Without full row selection only column 0 is highlighted. The highlight replaces
                // colours from custom draw, using the muted button face while the list lacks the
                // focus.
                bool hilite = selected && (fullRow || col == 0);
                if (hilite) {
                    ct = GetSysColor(focused ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
                    cb = GetSysColor(focused ? COLOR_HIGHLIGHT : COLOR_BTNFACE);
                }
                // The body has already been filled with the list background, so an ordinary cell
                // of that colour needs no second fill.
                if (cb != bk || hilite) {
                    ::SetBkColor(dc, cb);
                    ExtTextOut(dc, 0, 0, ETO_OPAQUE, &cell, nullptr, 0, nullptr);
                }
                RECT tr{cell.left + 6, cell.top, cell.right - 6, cell.bottom};
                // A state image list takes precedence over the built-in check box. State image
                // indices start at 1 and image list indices at 0, hence the shift by 12 and the
                // subtraction: state bits 0x2000 draw image 1.
                if (col == 0 && st->images[LVSIL_STATE] && (state & LVIS_STATEIMAGEMASK)) {
                    QSize is = ImageListSize(st->images[LVSIL_STATE]);
                    ImageList_Draw(st->images[LVSIL_STATE], static_cast<int>((state & LVIS_STATEIMAGEMASK) >> 12) - 1, dc, cell.left + 2,
                                   (cell.top + cell.bottom - is.height()) / 2, ILD_TRANSPARENT);
                    tr.left = cell.left + 6 + is.width();
                } else if (col == 0 && (st->exStyle & LVS_EX_CHECKBOXES)) {
                    DrawCheck(dc, cell, ((state & LVIS_STATEIMAGEMASK) >> 12) == 2);
                    tr.left = cell.left + 6 + CheckBoxSize();
                }
                // Text in column 0 starts closer to the edge than in the other columns: 2 pixels
                // in instead of 6 when there is no state image or check box.
                if (col == 0) tr.left -= 4;
                if (col == 0 && st->images[LVSIL_SMALL] && !st->ownerData) {
                    int image = st->items[static_cast<size_t>(row)].image;
                    QSize is = ImageListSize(st->images[LVSIL_SMALL]);
                    if (image >= 0)
                        ImageList_Draw(st->images[LVSIL_SMALL], image, dc, tr.left, (cell.top + cell.bottom - is.height()) / 2,
                                       selected ? (ILD_TRANSPARENT | ILD_SELECTED) : ILD_TRANSPARENT);
                    // Space for the image is reserved even when the item has none (a negative
                    // index), so the texts of the column stay aligned.
                    tr.left += is.width() + 2;
                }
                // May call the parent for the text, so st is checked right after it. The break
                // leaves just the cell loop; the test below it leaves the row loop.
                std::string text = CellText(st, h, row, report ? st->columns[static_cast<size_t>(col)].subItem : 0);
                if (!(st = StateAs<ListViewState>(h))) break;
                if (!text.empty()) {
                    ::SetTextColor(dc, ct);
                    int fmt = report ? (st->columns[static_cast<size_t>(col)].fmt & LVCFMT_JUSTIFYMASK) : LVCFMT_LEFT;
                    UINT align = fmt == LVCFMT_RIGHT ? DT_RIGHT : fmt == LVCFMT_CENTER ? DT_CENTER : DT_LEFT;
                    DrawText(dc, text.c_str(), static_cast<int>(text.size()), &tr,
                             align | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
                }
            }
            if (!st) break;
            if (itemFont) SelectObject(dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(DEFAULT_GUI_FONT));
            if ((state & LVIS_FOCUSED) && focused) {
                // Without full row selection the rectangle surrounds column 0 only, matching the
                // part that is highlighted.
                RECT fr = fullRow ? rr : CellRect(st, h, row, 0);
                DrawFocusRect(dc, &fr);
            }
            // Item post-paint notifications need both flags in the answer to the first stage, item
            // drawing and post-paint.
            if (itemNotify && (pre & CDRF_NOTIFYPOSTPAINT)) {
                cd = NMLVCUSTOMDRAW{};
                cd.nmcd.dwDrawStage = CDDS_ITEMPOSTPAINT;
                cd.nmcd.hdc = dc;
                cd.nmcd.rc = rr;
                cd.nmcd.dwItemSpec = static_cast<DWORD_PTR>(row);
                cd.nmcd.lItemlParam = lparam;
                Notify(h, &cd.nmcd.hdr, NM_CUSTOMDRAW);
                if (!(st = StateAs<ListViewState>(h))) break;
            }
        }
        // Drawn after the rows so that cell fills do not cover them. The lines go on below the
        // last item to the bottom of the window, each on the last pixel of its row: with a
        // 20-pixel header and 17-pixel rows the first is at y = 36.
        if (st && report && (st->exStyle & LVS_EX_GRIDLINES)) {
            HPEN pen = CreatePen(PS_SOLID, 1, gridColor);
            HGDIOBJ old = SelectObject(dc, pen);
            int bottom = rc.bottom;
            for (int y = st->headerHeight + st->rowHeight - 1; y < bottom; y += st->rowHeight) {
                MoveToEx(dc, 0, y, nullptr);
                LineTo(dc, rc.right, y);
            }
            int gx = -st->scrollX;
            for (int c : order) {
                gx += st->columns[static_cast<size_t>(c)].width;
                MoveToEx(dc, gx - 1, st->headerHeight, nullptr);
                LineTo(dc, gx - 1, bottom);
            }
            SelectObject(dc, old);
            DeleteObject(pen);
        }
    }
    if (st && postNotify) {
        cd = NMLVCUSTOMDRAW{};
        cd.nmcd.dwDrawStage = CDDS_POSTPAINT;
        cd.nmcd.hdc = dc;
        cd.nmcd.rc = rc;
        Notify(h, &cd.nmcd.hdr, NM_CUSTOMDRAW);
    }
    SelectObject(dc, oldFont);
    EndPaint(h, &ps);
}

// ----------------------------------------------------------------------------
// Items and columns

void SyncHeaderColumn(ListViewState* st, int col, bool insert) {
    if (!st->header) return;
    const LvColumn& c = st->columns[static_cast<size_t>(col)];
    HDITEM hi{};
    hi.mask = HDI_TEXT | HDI_WIDTH | HDI_FORMAT;
    hi.pszText = const_cast<char*>(c.text.c_str());
    hi.cxy = c.width;
    hi.fmt = HDF_STRING | (c.fmt & LVCFMT_JUSTIFYMASK);
    Suppress s(st);
    SendMessage(st->header, insert ? HDM_INSERTITEM : HDM_SETITEM, static_cast<WPARAM>(col), reinterpret_cast<LPARAM>(&hi));
}

// Measures with the font Paint draws with, so automatic widths match what is shown. The old font
// goes back into the DC before the DC is released.
int TextWidth(HWND h, const std::string& s) {
    HDC dc = GetDC(h);
    auto font = reinterpret_cast<HFONT>(SendMessage(h, WM_GETFONT, 0, 0));
    HGDIOBJ old = SelectObject(dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(DEFAULT_GUI_FONT));
    SIZE sz{};
    GetTextExtentPoint32(dc, s.c_str(), static_cast<int>(s.size()), &sz);
    SelectObject(dc, old);
    ReleaseDC(h, dc);
    return sz.cx;
}

// Row height is the font height plus 4 pixels, raised to 17 where check boxes need it: a 16-pixel
// font gives 20. It replaces the previous value, so other additions have to be made after the
// call. Run Layout afterwards, since the page size depends on it.
void ComputeRowHeight(ListViewState* st, HWND h) {
    HDC dc = GetDC(h);
    auto font = reinterpret_cast<HFONT>(SendMessage(h, WM_GETFONT, 0, 0));
    HGDIOBJ old = SelectObject(dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(DEFAULT_GUI_FONT));
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(h, dc);
    st->rowHeight = std::max<int>(tm.tmHeight + 4, (st->exStyle & LVS_EX_CHECKBOXES) ? CheckBoxSize() + 4 : 0);
    if ((StyleOf(h) & LVS_OWNERDRAWFIXED) && IsReport(h)) {
        // The owner may change the height it is offered (the font's).
        MEASUREITEMSTRUCT mis{};
        mis.CtlType = ODT_LISTVIEW;
        mis.CtlID = static_cast<UINT>(GetDlgCtrlID(h));
        mis.itemHeight = static_cast<UINT>(tm.tmHeight);   // the owner adds its own room
        if (HWND parent = GetParent(h)) SendMessage(parent, WM_MEASUREITEM, mis.CtlID, reinterpret_cast<LPARAM>(&mis));
        // A zero answer is ignored and the height computed from the font stays in force.
        if (mis.itemHeight > 0) st->rowHeight = static_cast<int>(mis.itemHeight);
    }
}

// Grows the text list as needed, filling gaps with empty strings. LPSTR_TEXTCALLBACK is a marker
// compared by address and must not be read as a string. Setting a normal text clears the callback
// bit, as CellText would otherwise keep asking the parent; a null text is stored as empty.
void SetCellText(LvItem& it, int sub, const char* text) {
    if (sub < 0) return;
    if (it.texts.size() <= static_cast<size_t>(sub)) it.texts.resize(static_cast<size_t>(sub) + 1);
    if (text == LPSTR_TEXTCALLBACK) {
        if (sub < 64) it.callback |= uint64_t{1} << sub;
        it.texts[static_cast<size_t>(sub)].clear();
    } else {
        if (sub < 64) it.callback &= ~(uint64_t{1} << sub);
        it.texts[static_cast<size_t>(sub)] = text ? text : "";
    }
}

void NotifyTextChanged(ListViewState* st, HWND h, int i) {
    NMLISTVIEW nm{};
    nm.iItem = i;
    nm.uChanged = LVIF_TEXT;
    nm.uNewState = nm.uOldState = StateRef(st, i);
    nm.lParam = st->ownerData ? 0 : st->items[static_cast<size_t>(i)].lParam;
    Notify(h, &nm.hdr, LVN_ITEMCHANGED);
}

// Image and lParam belong to the item as a whole, so they are taken only with sub-item 0. For an
// owner-data list the parent holds the contents and just the state is applied. State goes through
// ChangeState, which sends its own notifications and may be refused, yet the result is still TRUE.
BOOL SetItem(ListViewState* st, HWND h, const LVITEM* in) {
    if (!in || in->iItem < 0 || in->iItem >= Count(st)) return FALSE;
    int i = in->iItem;
    if (!st->ownerData) {
        LvItem& it = st->items[static_cast<size_t>(i)];
        if (in->mask & LVIF_TEXT) SetCellText(it, in->iSubItem, in->pszText);
        if (in->iSubItem == 0) {
            if (in->mask & LVIF_PARAM) it.lParam = in->lParam;
            if (in->mask & LVIF_IMAGE) it.image = in->iImage;
        }
    }
    RECT r = RowRect(st, h, i);
    InvalidateRect(h, &r, TRUE);
    if ((in->mask & LVIF_STATE) && in->iSubItem == 0) ChangeState(st, h, i, in->state, in->stateMask);
    else if ((in->mask & LVIF_TEXT) && !st->ownerData) NotifyTextChanged(st, h, i);
    return TRUE;
}

// Fills only the fields named in the mask, and limits state to the bits in stateMask. Owner-data
// items have no stored lParam, so 0 is returned for it, and their texts are fetched from the
// parent.
BOOL GetItem(ListViewState* st, HWND h, LVITEM* out) {
    if (!out || out->iItem < 0 || out->iItem >= Count(st)) return FALSE;
    int i = out->iItem;
    if (out->mask & LVIF_STATE) out->state = StateRef(st, i) & out->stateMask;
    if (st->ownerData) {
        if (out->mask & LVIF_TEXT) {
            std::string t = CellText(st, h, i, out->iSubItem);
            CopyOut(t, out->pszText, out->cchTextMax);
        }
        if (out->mask & LVIF_PARAM) out->lParam = 0;
        return TRUE;
    }
    const LvItem& it = st->items[static_cast<size_t>(i)];
    if (out->mask & LVIF_TEXT) {
        std::string t = CellText(st, h, i, out->iSubItem);
        CopyOut(t, out->pszText, out->cchTextMax);
    }
    if (out->mask & LVIF_PARAM) out->lParam = it.lParam;
    if (out->mask & LVIF_IMAGE) out->iImage = it.image;
    return TRUE;
}

int InsertItem(ListViewState* st, HWND h, const LVITEM* in) {
    if (!in || st->ownerData || in->iSubItem != 0) return -1;
    int count = Count(st);
    // An index past the end appends, so a very large iItem is a simple way to add at the end. A
    // negative one inserts at the front.
    int i = std::clamp(in->iItem, 0, count);
    LvItem it;
    if (in->mask & LVIF_TEXT) SetCellText(it, 0, in->pszText);
    if (in->mask & LVIF_PARAM) it.lParam = in->lParam;
    if (in->mask & LVIF_IMAGE) it.image = in->iImage;
    if (in->mask & LVIF_STATE) it.state = in->state & in->stateMask;
    // With check boxes on, a new item without a state image starts unchecked, so that it can be
    // told from an item that has none.
    if (st->exStyle & LVS_EX_CHECKBOXES && !(it.state & LVIS_STATEIMAGEMASK)) it.state |= INDEXTOSTATEIMAGEMASK(1);
    DWORD style = StyleOf(h);
    // A sorted list ignores the requested index and places the item by its text, ignoring case. A
    // callback text is not known here, so such an item keeps the index it was given.
    if ((style & (LVS_SORTASCENDING | LVS_SORTDESCENDING)) && !(it.callback & 1)) {
        bool desc = (style & LVS_SORTDESCENDING) != 0;
        const std::string& t = it.texts.empty() ? std::string() : it.texts[0];
        i = 0;
        while (i < count) {
            const std::string& o = st->items[static_cast<size_t>(i)].texts.empty() ? std::string() : st->items[static_cast<size_t>(i)].texts[0];
            int c = Q(o).compare(Q(t), Qt::CaseInsensitive);
            // Stops at the first item that must come after the new one, so equal texts stay in the
            // order of insertion. Inserting "b" into a, b, c ascending passes a and b, stops at c
            // and returns 2.
            if (desc ? c < 0 : c > 0) break;
            ++i;
        }
    }
    st->items.insert(st->items.begin() + i, std::move(it));
    // Both indices must go on naming the same item, so they move along when the insertion is at or
    // before them. A value of -1 is not touched because i is never negative.
    if (st->anchor >= i) ++st->anchor;
    if (st->selectionMark >= i) ++st->selectionMark;
    UpdateScrollBars(st, h);
    InvalidateRect(h, nullptr, TRUE);
    NMLISTVIEW nm{};
    nm.iItem = i;
    nm.lParam = st->items[static_cast<size_t>(i)].lParam;
    Notify(h, &nm.hdr, LVN_INSERTITEM);
    return i;
}

BOOL DeleteItem(ListViewState* st, HWND h, int i) {
    if (i < 0 || i >= Count(st) || st->ownerData) {
        // Owner-data lists have no items to erase: the parent is told, then the state entry and
        // the count go together.
        if (st->ownerData && i >= 0 && i < Count(st)) {
            NMLISTVIEW nm{};
            nm.iItem = i;
            Notify(h, &nm.hdr, LVN_DELETEITEM);
            if (!(st = StateAs<ListViewState>(h))) return FALSE;
            st->odStates.erase(st->odStates.begin() + i);
            --st->odCount;
            InvalidateRect(h, nullptr, TRUE);
            UpdateScrollBars(st, h);
            return TRUE;
        }
        return FALSE;
    }
    NMLISTVIEW nm{};
    nm.iItem = i;
    nm.lParam = st->items[static_cast<size_t>(i)].lParam;
    // Sent while the item still exists, so the parent can release what lParam refers to. The
    // handler may change the list, hence the second check of the index.
    Notify(h, &nm.hdr, LVN_DELETEITEM);
    if (!(st = StateAs<ListViewState>(h)) || i >= Count(st)) return FALSE;
    st->items.erase(st->items.begin() + i);
    if (st->anchor > i) --st->anchor;
    if (st->selectionMark == i) st->selectionMark = -1;
    else if (st->selectionMark > i) --st->selectionMark;
    // Clamps the scroll position again, as there is one row less and the old top could leave a gap
    // at the end. It comes before the scroll bar update, which reports st->top.
    SetTop(st, h, st->top);
    UpdateScrollBars(st, h);
    InvalidateRect(h, nullptr, TRUE);
    return TRUE;
}

BOOL DeleteAll(ListViewState* st, HWND h) {
    NMLISTVIEW nm{};
    nm.iItem = -1;
    // A nonzero answer means the parent does not want one LVN_DELETEITEM per item, which saves
    // time on long lists. The items are cleared whatever the answer is.
    LRESULT noEach = Notify(h, &nm.hdr, LVN_DELETEALLITEMS);
    if (!(st = StateAs<ListViewState>(h))) return FALSE;
    if (!noEach && !st->ownerData) {
        for (int i = 0; i < Count(st); ++i) {
            NMLISTVIEW d{};
            d.iItem = i;
            d.lParam = st->items[static_cast<size_t>(i)].lParam;
            Notify(h, &d.hdr, LVN_DELETEITEM);
            if (!(st = StateAs<ListViewState>(h))) return FALSE;
        }
    }
    st->items.clear();
    st->odStates.clear();
    st->odCount = 0;
    st->top = 0;
    st->anchor = st->selectionMark = -1;
    UpdateScrollBars(st, h);
    InvalidateRect(h, nullptr, TRUE);
    return TRUE;
}

int InsertColumn(ListViewState* st, HWND h, int index, const LVCOLUMN* in) {
    if (!in) return -1;
    int n = static_cast<int>(st->columns.size());
    index = std::clamp(index, 0, n);
    LvColumn c;
    if (in->mask & LVCF_FMT) c.fmt = in->fmt;
    if (in->mask & LVCF_WIDTH) c.width = std::max(0, in->cx);
    if ((in->mask & LVCF_TEXT) && in->pszText) c.text = in->pszText;
    // Without LVCF_SUBITEM the column shows the sub-item with the same number as its index after
    // clamping.
    c.subItem = (in->mask & LVCF_SUBITEM) ? in->iSubItem : index;
    if (index == 0) c.fmt = (c.fmt & ~LVCFMT_JUSTIFYMASK) | LVCFMT_LEFT;  // the first column is always left aligned
    st->columns.insert(st->columns.begin() + index, c);
    // The column is already stored at this point because SyncHeaderColumn reads it from there. The
    // header gets it at the same index, which keeps the two lists in step.
    SyncHeaderColumn(st, index, true);
    Layout(st, h);
    InvalidateRect(h, nullptr, TRUE);
    return index;
}

// The widest cell text plus 12 pixels, which matches the 6 pixels Paint leaves on each side; a
// title gets 16. The result is at least 8, so an empty column can still be grabbed with the mouse.
int AutoWidth(ListViewState* st, HWND h, int col, bool useHeader) {
    int w = 0;
    const LvColumn& c = st->columns[static_cast<size_t>(col)];
    if (useHeader) w = TextWidth(h, c.text) + 16;
    int count = Count(st);
    // For owner data only the rows in view are measured, as each text is a call to the parent and
    // the list may be very long. The width can therefore be too small for rows further down.
    int limit = st->ownerData ? std::min(count, st->top + VisibleRows(st, h) + 1) : count;
    for (int i = st->ownerData ? st->top : 0; i < limit; ++i) w = std::max(w, TextWidth(h, CellText(st, h, i, c.subItem)) + 12);
    if (col == 0 && (st->exStyle & LVS_EX_CHECKBOXES)) w += CheckBoxSize() + 4;
    // With the header option, the last column by index also takes up the remaining client width.
    // In a 500-pixel window with 400 pixels of columns, 100 of them this column's, the rest is 500
    // - (400 - 100) = 200.
    if (useHeader && col + 1 == static_cast<int>(st->columns.size())) {
        RECT rc;
        GetClientRect(h, &rc);
        int rest = static_cast<int>(rc.right) - (TotalWidth(st) - c.width);
        w = std::max(w, rest);
    }
    return std::max(w, 8);
}

// Common path for the keyboard and Shift clicks. The target is clamped, so callers may pass -1 or
// a value past the end.
void MoveFocusBy(ListViewState* st, HWND h, int to, bool extend) {
    int count = Count(st);
    if (count == 0) return;
    to = std::clamp(to, 0, count - 1);
    bool multi = !(StyleOf(h) & LVS_SINGLESEL);
    if (extend && multi && st->anchor >= 0) {
        int a = std::min(st->anchor, to), b = std::max(st->anchor, to);
        int anchor = st->anchor;
        // Selects the closed range between the anchor and the target and clears the rest. With the
        // anchor at 3, moving to 6 selects 3 to 6, and moving on to 2 leaves 2 and 3. ChangeState
        // ignores items that already fit, so only differences are notified.
        for (int i = 0; i < count; ++i) {
            ChangeState(st, h, i, (i >= a && i <= b) ? LVIS_SELECTED : 0, LVIS_SELECTED);
            if (!(st = StateAs<ListViewState>(h))) return;
        }
        SetFocusItem(st, h, to);
        if ((st = StateAs<ListViewState>(h))) st->anchor = anchor;
    } else {
        SelectOnly(st, h, to);
    }
    if ((st = StateAs<ListViewState>(h))) EnsureVisible(st, h, to, false);
}

void SendItemActivate(HWND h, UINT code, int item, int sub, POINT pt) {
    NMITEMACTIVATE na{};
    na.iItem = item;
    na.iSubItem = sub;
    na.ptAction = pt;
    // GetKeyState is negative while the key is down, in step with the input message being handled.
    if (GetKeyState(VK_SHIFT) < 0) na.uKeyFlags |= 0x0004;    // LVKF_SHIFT
    if (GetKeyState(VK_CONTROL) < 0) na.uKeyFlags |= 0x0002;  // LVKF_CONTROL
    NotifyParent(h, &na.hdr, code);
}

} // namespace

namespace {

// One function per message of the list view's window procedure.

// WM_CREATE
LRESULT OnCreate(ListViewState* st, HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    LRESULT r = DefWindowProc(h, msg, wp, lp);
    // The header's window class has to exist before CreateWindowEx can use it.
    RegisterControlClasses();
    DWORD hs = WS_CHILD | HDS_HORZ | HDS_BUTTONS | HDS_FULLDRAG;
    if (StyleOf(h) & LVS_NOSORTHEADER) hs &= ~static_cast<DWORD>(HDS_BUTTONS);
    // Created hidden and without a size; Layout shows and places it if the view and style call for
    // one. It is a child of the list, so its notifications arrive in OnNotify.
    st->header = CreateWindowEx(0, WC_HEADER, "", hs, 0, 0, 0, 0, h, nullptr, nullptr, nullptr);
    ComputeRowHeight(st, h);
    Layout(st, h);
    return r;
}

// WM_SETFONT
LRESULT OnSetFont(ListViewState* st, HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    DefWindowProc(h, msg, wp, lp);
    // The header gets the font before Layout asks it for its height, so that the answer already
    // fits the new font.
    if (st->header) SendMessage(st->header, WM_SETFONT, wp, lp);
    ComputeRowHeight(st, h);
    Layout(st, h);
    InvalidateRect(h, nullptr, TRUE);
    return 0;
}

// WM_SIZE
LRESULT OnSize(ListViewState* st, HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    DefWindowProc(h, msg, wp, lp);
    Layout(st, h);
    // A taller window shows more rows, which lowers the largest allowed top. Layout must come
    // first, because the clamp uses the header height.
    SetTop(st, h, st->top);
    return 0;
}

// WM_STYLECHANGED
LRESULT OnStyleChanged(ListViewState* st, HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    Layout(st, h);
    InvalidateRect(h, nullptr, TRUE);
    return 0;
}

// WM_SETFOCUS, WM_KILLFOCUS
LRESULT OnFocusChange(ListViewState* st, HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    DefWindowProc(h, msg, wp, lp);
    // The selection colours and the focus rectangle depend on who has the focus, so the rows have
    // to be redrawn.
    InvalidateRect(h, nullptr, TRUE);
    NotifyParentCode(h, msg == WM_SETFOCUS ? NM_SETFOCUS : NM_KILLFOCUS);
    return 0;
}

// WM_NOTIFY
LRESULT OnNotify(ListViewState* st, HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    auto* hdr = reinterpret_cast<NMHDR*>(lp);
    if (hdr && hdr->hwndFrom == st->header && st->header) {
        // The header is only reporting a change the list has just made itself, in SyncHeaderColumn
        // or OnDeleteColumn, so it goes neither into the columns nor to the parent.
        if (st->suppress) return 0;
        auto* nh = reinterpret_cast<NMHEADER*>(lp);
        if (hdr->code == HDN_ITEMCLICK) {
            NMLISTVIEW nm{};
            nm.iItem = -1;
            nm.iSubItem = nh->iItem;
            Notify(h, &nm.hdr, LVN_COLUMNCLICK);
            st = StateAs<ListViewState>(h);
            if (!st) return 0;
        } else if ((hdr->code == HDN_ITEMCHANGED || hdr->code == HDN_TRACK) && nh->pitem && (nh->pitem->mask & HDI_WIDTH) &&
                   nh->iItem >= 0 && nh->iItem < static_cast<int>(st->columns.size())) {
            // The stored width follows once the header has finished a change. A tracking message
            // repaints the list but leaves the width alone, since the user may still be dragging.
            if (hdr->code == HDN_ITEMCHANGED) st->columns[static_cast<size_t>(nh->iItem)].width = nh->pitem->cxy;
            UpdateScrollBars(st, h);
            InvalidateRect(h, nullptr, TRUE);
        }
        // Header notifications reach the list view's parent too.
        HWND parent = GetParent(h);
        return parent ? SendMessage(parent, WM_NOTIFY, wp, lp) : 0;
    }
    return 0;
}

// WM_VSCROLL, WM_HSCROLL
LRESULT OnScrollBar(ListViewState* st, HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    bool v = msg == WM_VSCROLL;
    SCROLLINFO si{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
    GetScrollInfo(h, v ? SB_VERT : SB_HORZ, &si);
    // Starts from the list's own position and not from the bar's. The new value may be out of
    // range, because SetTop and SetScrollX clamp it; SB_BOTTOM relies on this, passing the last
    // row index.
    int pos = v ? st->top : st->scrollX;
    int line = v ? 1 : 16;
    // A vertical page is one row short of the window, so the last row of one page is still visible
    // on the next.
    int page = v ? std::max(1, VisibleRows(st, h) - 1) : static_cast<int>(si.nPage);
    switch (LOWORD(wp)) {
    case SB_LINEUP: pos -= line; break;
    case SB_LINEDOWN: pos += line; break;
    case SB_PAGEUP: pos -= page; break;
    case SB_PAGEDOWN: pos += page; break;
    case SB_TOP: pos = 0; break;
    case SB_BOTTOM: pos = si.nMax; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: pos = si.nTrackPos; break;
    default: return 0;
    }
    if (v)
        SetTop(st, h, pos);
    else
        SetScrollX(st, h, pos);
    return 0;
}

// WM_MOUSEWHEEL
LRESULT OnMouseWheel(ListViewState* st, HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    int delta = static_cast<short>(HIWORD(wp));
    // Three rows per wheel notch, upwards for a positive delta: 120 moves top by -3 and -240 by
    // +6.
    SetTop(st, h, st->top - delta / WHEEL_DELTA * 3);
    return 0;
}

// WM_LBUTTONDOWN, WM_RBUTTONDOWN
LRESULT OnButtonDown(ListViewState* st, HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    POINT pt{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
    if (GetFocus() != h) SetFocus(h);
    // SetFocus sends messages that reach the parent, so the list may be gone by now.
    if (!(st = StateAs<ListViewState>(h))) return 0;
    UINT flags = 0;
    int sub = 0;
    int i = HitTest(st, h, pt, &flags, &sub);
    if (msg == WM_LBUTTONDOWN) {
        // The capture makes the button-up arrive here even when the mouse has left the window, and
        // lDown makes OnLButtonUp ignore a release whose press was not seen here.
        st->lDown = true;
        st->lDownItem = i;
        SetCapture(h);
    }
    // A click on the check box toggles it and stops there, leaving the selection and focus as they
    // were. Any state image other than 2 becomes 2, and 2 becomes 1.
    if (i >= 0 && (flags & LVHT_ONITEMSTATEICON) && msg == WM_LBUTTONDOWN) {
        UINT cur = (StateRef(st, i) & LVIS_STATEIMAGEMASK) >> 12;
        ChangeState(st, h, i, INDEXTOSTATEIMAGEMASK(cur == 2 ? 1 : 2), LVIS_STATEIMAGEMASK);
        return 0;
    }
    bool multi = !(StyleOf(h) & LVS_SINGLESEL);
    bool ctrl = (wp & MK_CONTROL) != 0, shift = (wp & MK_SHIFT) != 0;
    if (i < 0) {
        // A click on empty space clears the selection, but with Ctrl held it is kept, as the user
        // is probably still building one.
        if (!ctrl) SetAllState(st, h, 0, LVIS_SELECTED);
        return 0;
    }
    if (msg == WM_RBUTTONDOWN) {
        // A right click on an item already selected keeps the whole selection, so that a context
        // menu can apply to all of it.
        if (!(StateRef(st, i) & LVIS_SELECTED)) SelectOnly(st, h, i);
        return 0;
    }
    if (multi && ctrl) {
        bool sel = (StateRef(st, i) & LVIS_SELECTED) != 0;
        ChangeState(st, h, i, sel ? 0 : LVIS_SELECTED, LVIS_SELECTED);
        if ((st = StateAs<ListViewState>(h))) {
            SetFocusItem(st, h, i);
            if ((st = StateAs<ListViewState>(h))) st->anchor = i;
        }
    } else if (multi && shift && st->anchor >= 0) {
        MoveFocusBy(st, h, i, true);
    } else {
        SelectOnly(st, h, i);
    }
    return 0;
}

// WM_LBUTTONUP
LRESULT OnLButtonUp(ListViewState* st, HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    POINT pt{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
    if (!st->lDown) return 0;
    st->lDown = false;
    // ReleaseCapture sends WM_CAPTURECHANGED, which also clears lDown. That is why the flag is
    // tested and cleared before this point and the state fetched again after it.
    if (GetCapture() == h) ReleaseCapture();
    if (!(st = StateAs<ListViewState>(h))) return 0;
    int sub = 0;
    int i = HitTest(st, h, pt, nullptr, &sub);
    // Sent for clicks on empty space too, with an item of -1. The sub-item can be -1 to the right
    // of the columns and is reported as 0.
    SendItemActivate(h, NM_CLICK, i, sub < 0 ? 0 : sub, pt);
    return 0;
}

// WM_RBUTTONUP
LRESULT OnRButtonUp(ListViewState* st, HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    POINT pt{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
    int sub = 0;
    int i = HitTest(st, h, pt, nullptr, &sub);
    SendItemActivate(h, NM_RCLICK, i, sub < 0 ? 0 : sub, pt);
    // The NM_RCLICK handler may have destroyed the list. WM_CONTEXTMENU carries screen
    // coordinates, hence the conversion.
    if (IsWindow(h)) {
        POINT sp = pt;
        ClientToScreen(h, &sp);
        SendMessage(h, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(h), MAKELPARAM(sp.x, sp.y));
    }
    return 0;
}

// WM_LBUTTONDBLCLK, WM_RBUTTONDBLCLK
LRESULT OnDoubleClick(ListViewState* st, HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    POINT pt{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
    int sub = 0;
    int i = HitTest(st, h, pt, nullptr, &sub);
    SendItemActivate(h, msg == WM_LBUTTONDBLCLK ? NM_DBLCLK : NM_RDBLCLK, i, sub < 0 ? 0 : sub, pt);
    // Activation needs the left button and an item under the mouse, and follows the double-click
    // notification. The window is tested in between because that handler may close it.
    if (msg == WM_LBUTTONDBLCLK && i >= 0 && IsWindow(h)) SendItemActivate(h, LVN_ITEMACTIVATE, i, sub < 0 ? 0 : sub, pt);
    return 0;
}

// WM_KEYDOWN
LRESULT OnKeyDown(ListViewState* st, HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    NMLVKEYDOWN kd{};
    kd.wVKey = static_cast<WORD>(wp);
    // The parent sees the key before the list acts on it. The focused item is looked up
    // afterwards, so changes made by the handler are taken into account.
    Notify(h, &kd.hdr, LVN_KEYDOWN);
    if (!(st = StateAs<ListViewState>(h))) return 0;
    int focus = FocusedItem(st);
    bool shift = GetKeyState(VK_SHIFT) < 0;
    int rows = std::max(1, VisibleRows(st, h));
    switch (wp) {
    // Without a focused item, Up and Down both go to the first one. At either end MoveFocusBy
    // clamps the target, so the focus stays put.
    case VK_UP: MoveFocusBy(st, h, focus < 0 ? 0 : focus - 1, shift); break;
    case VK_DOWN: MoveFocusBy(st, h, focus < 0 ? 0 : focus + 1, shift); break;
    // Pages overlap by one row: with 10 visible rows and the focus on 20, Page Up goes to 11 and
    // Page Down to 29.
    case VK_PRIOR: MoveFocusBy(st, h, focus - rows + 1, shift); break;
    case VK_NEXT: MoveFocusBy(st, h, focus + rows - 1, shift); break;
    case VK_HOME: MoveFocusBy(st, h, 0, shift); break;
    case VK_END: MoveFocusBy(st, h, Count(st) - 1, shift); break;
    case VK_SPACE:
        if (focus >= 0 && (st->exStyle & LVS_EX_CHECKBOXES)) {
            UINT cur = (StateRef(st, focus) & LVIS_STATEIMAGEMASK) >> 12;
            ChangeState(st, h, focus, INDEXTOSTATEIMAGEMASK(cur == 2 ? 1 : 2), LVIS_STATEIMAGEMASK);
        }
        break;
    case VK_RETURN:
        NotifyParentCode(h, NM_RETURN);
        if (IsWindow(h) && focus >= 0) SendItemActivate(h, LVN_ITEMACTIVATE, focus, 0, POINT{0, 0});
        break;
    case 'A':
        if (GetKeyState(VK_CONTROL) < 0 && !(StyleOf(h) & LVS_SINGLESEL)) SetAllState(st, h, LVIS_SELECTED, LVIS_SELECTED);
        break;
    default: break;
    }
    return 0;
}

// LVM_SETITEMCOUNT
LRESULT OnSetItemCount(ListViewState* st, HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (st->ownerData) {
        st->odCount = std::max(0, static_cast<int>(wp));
        // States of rows that remain are kept and new rows start unchecked or with no state.
        // Entries past a smaller count are dropped, and with them their selection.
        st->odStates.resize(static_cast<size_t>(st->odCount), (st->exStyle & LVS_EX_CHECKBOXES) ? INDEXTOSTATEIMAGEMASK(1) : 0u);
        SetTop(st, h, st->top);
        UpdateScrollBars(st, h);
        InvalidateRect(h, nullptr, TRUE);
    } else {
        // For a normal list the count is only a hint for memory; no items are added.
        st->items.reserve(static_cast<size_t>(std::max(0, static_cast<int>(wp))));
    }
    return TRUE;
}

// LVM_SETITEMTEXT
LRESULT OnSetItemText(ListViewState* st, HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    auto* in = reinterpret_cast<LVITEM*>(lp);
    if (!in) return FALSE;
    // The message takes the item from wp and always means text, so a copy is adjusted and the
    // caller's struct stays as it was.
    LVITEM x = *in;
    x.mask = LVIF_TEXT;
    x.iItem = static_cast<int>(wp);
    return SetItem(st, h, &x);
}

// LVM_GETITEMTEXT
LRESULT OnGetItemText(ListViewState* st, HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    auto* out = reinterpret_cast<LVITEM*>(lp);
    int i = static_cast<int>(wp);
    if (!out || i < 0 || i >= Count(st)) return 0;
    std::string t = CellText(st, h, i, out->iSubItem);
    return CopyOut(t, out->pszText, out->cchTextMax);
}

// LVM_SETITEMSTATE
LRESULT OnSetItemState(ListViewState* st, HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    auto* in = reinterpret_cast<const LVITEM*>(lp);
    if (!in) return FALSE;
    int i = static_cast<int>(static_cast<LONG_PTR>(static_cast<INT_PTR>(wp)));
    // An index of -1 applies the change to the whole list.
    if (static_cast<int>(wp) == -1) {
        SetAllState(st, h, in->state, in->stateMask);
        return TRUE;
    }
    if (i < 0 || i >= Count(st)) return FALSE;
    // Only one item may have the focus, so the old holder loses it first. The selection of a
    // single-selection list is handled the same way below. If the parent then refuses the change
    // for the new item, the old one has still lost its state.
    if ((in->stateMask & LVIS_FOCUSED) && (in->state & LVIS_FOCUSED)) {
        int old = FocusedItem(st);
        if (old >= 0 && old != i) ChangeState(st, h, old, 0, LVIS_FOCUSED);
        if (!(st = StateAs<ListViewState>(h))) return FALSE;
    }
    if ((in->stateMask & LVIS_SELECTED) && (StyleOf(h) & LVS_SINGLESEL) && (in->state & LVIS_SELECTED)) {
        SetAllState(st, h, 0, LVIS_SELECTED, i);
        if (!(st = StateAs<ListViewState>(h))) return FALSE;
    }
    ChangeState(st, h, i, in->state, in->stateMask);
    return TRUE;
}

// LVM_GETITEMSTATE
LRESULT OnGetItemState(ListViewState* st, HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    int i = static_cast<int>(wp);
    if (i < 0 || i >= Count(st)) return 0;
    return StateRef(st, i) & static_cast<UINT>(lp);
}

// LVM_GETNEXTITEM
LRESULT OnGetNextItem(ListViewState* st, HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    // The search starts after the given item, so -1 begins at the first one. Flags add up: an item
    // must be both selected and focused if both are asked for, and with neither flag the neighbour
    // itself matches.
    int start = static_cast<int>(wp);
    UINT flags = LOWORD(lp);
    int count = Count(st);
    auto match = [&](int i) {
        UINT s = StateRef(st, i);
        if ((flags & LVNI_SELECTED) && !(s & LVIS_SELECTED)) return false;
        if ((flags & LVNI_FOCUSED) && !(s & LVIS_FOCUSED)) return false;
        return true;
    };
    if (flags & LVNI_ABOVE) {
        // Upwards from just above the start; -1 means from the end, so a list of 5 is searched
        // from 4 down to 0.
        for (int i = (start < 0 ? count : start) - 1; i >= 0; --i)
            if (match(i)) return i;
        return -1;
    }
    for (int i = start + 1; i < count; ++i)
        if (match(i)) return i;
    return -1;
}

// LVM_GETSELECTEDCOUNT
LRESULT OnGetSelectedCount(ListViewState* st, HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    int n = 0;
    for (int i = 0; i < Count(st); ++i)
        if (StateRef(st, i) & LVIS_SELECTED) ++n;
    return n;
}

// LVM_SETSELECTIONMARK
LRESULT OnSetSelectionMark(ListViewState* st, HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    int old = st->selectionMark;
    st->selectionMark = static_cast<int>(lp);
    return old;
}

// LVM_FINDITEM
LRESULT OnFindItem(ListViewState* st, HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    auto* fi = reinterpret_cast<const LVFINDINFO*>(lp);
    if (!fi || st->ownerData) return -1;
    int count = Count(st);
    int start = static_cast<int>(wp);
    for (int k = 0; k < count; ++k) {
        // Begins after the start item and, with LVFI_WRAP, ends on it. With 5 items and start 3
        // the order is 4, 0, 1, 2, 3. A start of -1 covers the list from the top.
        int i = start + 1 + k;
        if (i >= count) {
            if (!(fi->flags & LVFI_WRAP)) break;
            i -= count;
        }
        const LvItem& it = st->items[static_cast<size_t>(i)];
        // A search by lParam ignores the string flags. Text searches look at sub-item 0 and ignore
        // case; LVFI_PARTIAL accepts a text that begins with the string.
        if (fi->flags & LVFI_PARAM) {
            if (it.lParam == fi->lParam) return i;
        } else if ((fi->flags & (LVFI_STRING | LVFI_PARTIAL)) && fi->psz) {
            QString t = Q(CellText(st, h, i, 0)), s = Q(fi->psz);
            if ((fi->flags & LVFI_PARTIAL) ? t.startsWith(s, Qt::CaseInsensitive) : t.compare(s, Qt::CaseInsensitive) == 0) return i;
        }
    }
    return -1;
}

// LVM_GETITEMRECT
LRESULT OnGetItemRect(ListViewState* st, HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    auto* r = reinterpret_cast<RECT*>(lp);
    int i = static_cast<int>(wp);
    if (!r || i < 0 || i >= Count(st)) return FALSE;
    // The caller passes the wanted part in the left field of the rectangle that receives the
    // answer, so it has to be read before the result is written.
    int code = r->left;
    RECT row = RowRect(st, h, i);
    if (code == LVIR_LABEL || code == LVIR_ICON) {
        RECT c0 = CellRect(st, h, i, 0);
        // The icon part is an empty rectangle at the left edge of column 0: left and right are
        // equal.
        row = code == LVIR_ICON ? RECT{c0.left, c0.top, c0.left, c0.bottom} : c0;
    } else if (code == LVIR_SELECTBOUNDS && !(st->exStyle & LVS_EX_FULLROWSELECT)) {
        row = CellRect(st, h, i, 0);
    }
    *r = row;
    return TRUE;
}

// LVM_GETSUBITEMRECT
LRESULT OnGetSubItemRect(ListViewState* st, HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    auto* r = reinterpret_cast<RECT*>(lp);
    int i = static_cast<int>(wp);
    if (!r || i < 0 || i >= Count(st)) return FALSE;
    // On input the top field holds the sub-item and the left field the part. The sub-item is used
    // as a column index here. Asking for the bounds of sub-item 0 gives the full row, any other
    // part of it just the cell.
    int sub = r->top;
    if (sub < 0 || sub >= static_cast<int>(st->columns.size())) return FALSE;
    if (sub == 0 && r->left == LVIR_BOUNDS)
        *r = RowRect(st, h, i);
    else
        *r = CellRect(st, h, i, sub);
    return TRUE;
}

// LVM_HITTEST, LVM_SUBITEMHITTEST
LRESULT OnHitTest(ListViewState* st, HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    auto* hi = reinterpret_cast<LVHITTESTINFO*>(lp);
    if (!hi) return -1;
    int sub = 0;
    // A plain LVM_HITTEST passes null, which makes HitTest treat the other columns as a miss
    // unless full row selection is on.
    hi->iItem = HitTest(st, h, hi->pt, &hi->flags, msg == LVM_SUBITEMHITTEST ? &sub : nullptr);
    if (msg == LVM_SUBITEMHITTEST) hi->iSubItem = sub;
    return hi->iItem;
}

// LVM_SCROLL
LRESULT OnScroll(ListViewState* st, HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    // The vertical distance comes in pixels but the list scrolls by whole rows, so the rest is
    // dropped: 40 pixels with 17-pixel rows move 2 rows.
    SetTop(st, h, st->top + static_cast<int>(lp) / std::max(1, st->rowHeight));
    if (wp) SetScrollX(st, h, st->scrollX + static_cast<int>(wp));
    return TRUE;
}

// LVM_SORTITEMS
LRESULT OnSortItems(ListViewState* st, HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    auto cmp = reinterpret_cast<PFNLVCOMPARE>(lp);
    if (!cmp || st->ownerData) return FALSE;
    LPARAM data = static_cast<LPARAM>(wp);
    // The callback gets the lParam of two items, not their indices. A stable sort keeps equal
    // items in their former order, so sorting by one column and then by another keeps the first
    // order within ties. States and texts travel with their items.
    std::stable_sort(st->items.begin(), st->items.end(),
                     [&](const LvItem& a, const LvItem& b) { return cmp(a.lParam, b.lParam, data) < 0; });
    InvalidateRect(h, nullptr, TRUE);
    return TRUE;
}

// LVM_GETCOLUMN
LRESULT OnGetColumn(ListViewState* st, HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    auto* out = reinterpret_cast<LVCOLUMN*>(lp);
    int c = static_cast<int>(wp);
    if (!out || c < 0 || c >= static_cast<int>(st->columns.size())) return FALSE;
    const LvColumn& col = st->columns[static_cast<size_t>(c)];
    if (out->mask & LVCF_FMT) out->fmt = col.fmt;
    if (out->mask & LVCF_WIDTH) out->cx = col.width;
    if (out->mask & LVCF_SUBITEM) out->iSubItem = col.subItem;
    if ((out->mask & LVCF_TEXT) && out->pszText) CopyOut(col.text, out->pszText, out->cchTextMax);
    if (out->mask & LVCF_ORDER) {
        std::vector<int> ord = ColumnOrder(st);
        // The place of the column on screen, found by searching the left-to-right order for its
        // index.
        out->iOrder = static_cast<int>(std::find(ord.begin(), ord.end(), c) - ord.begin());
    }
    return TRUE;
}

// LVM_SETCOLUMN
LRESULT OnSetColumn(ListViewState* st, HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    auto* in = reinterpret_cast<const LVCOLUMN*>(lp);
    int c = static_cast<int>(wp);
    if (!in || c < 0 || c >= static_cast<int>(st->columns.size())) return FALSE;
    LvColumn& col = st->columns[static_cast<size_t>(c)];
    // Column 0 stays left aligned whatever is asked for, as in InsertColumn.
    if (in->mask & LVCF_FMT) col.fmt = c == 0 ? LVCFMT_LEFT : in->fmt;
    if (in->mask & LVCF_WIDTH) col.width = std::max(0, in->cx);
    if (in->mask & LVCF_SUBITEM) col.subItem = in->iSubItem;
    if ((in->mask & LVCF_TEXT) && in->pszText) col.text = in->pszText;
    SyncHeaderColumn(st, c, false);
    Layout(st, h);
    InvalidateRect(h, nullptr, TRUE);
    return TRUE;
}

// LVM_DELETECOLUMN
LRESULT OnDeleteColumn(ListViewState* st, HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    int c = static_cast<int>(wp);
    if (c < 0 || c >= static_cast<int>(st->columns.size())) return FALSE;
    // Only the column goes. The texts stay in the items, because columns refer to them by sub-item
    // and not by position.
    st->columns.erase(st->columns.begin() + c);
    if (st->header) {
        Suppress s(st);
        SendMessage(st->header, HDM_DELETEITEM, static_cast<WPARAM>(c), 0);
    }
    Layout(st, h);
    InvalidateRect(h, nullptr, TRUE);
    return TRUE;
}

// LVM_GETCOLUMNWIDTH
LRESULT OnGetColumnWidth(ListViewState* st, HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    int c = static_cast<int>(wp);
    if (c < 0 || c >= static_cast<int>(st->columns.size())) return 0;
    return st->columns[static_cast<size_t>(c)].width;
}

// LVM_SETCOLUMNWIDTH
LRESULT OnSetColumnWidth(ListViewState* st, HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    int c = static_cast<int>(wp);
    if (c < 0 || c >= static_cast<int>(st->columns.size())) return FALSE;
    // The width sits in the low word and is read as signed, so that the negative values asking for
    // automatic sizing survive. Any other negative width becomes 0.
    int cx = static_cast<short>(LOWORD(lp));
    if (cx == LVSCW_AUTOSIZE || cx == LVSCW_AUTOSIZE_USEHEADER) cx = AutoWidth(st, h, c, cx == LVSCW_AUTOSIZE_USEHEADER);
    st->columns[static_cast<size_t>(c)].width = std::max(0, cx);
    SyncHeaderColumn(st, c, false);
    Layout(st, h);
    InvalidateRect(h, nullptr, TRUE);
    return TRUE;
}

// LVM_SETIMAGELIST
LRESULT OnSetImageList(ListViewState* st, HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    // Also keeps wp within the three entries of images.
    if (wp > LVSIL_STATE) return 0;
    HIMAGELIST old = st->images[wp];
    st->images[wp] = reinterpret_cast<HIMAGELIST>(lp);
    QSize is = ImageListSize(st->images[LVSIL_SMALL]);
    ComputeRowHeight(st, h);
    // Comes after ComputeRowHeight, which would overwrite it. Rows are at least one pixel taller
    // than the small images, so images in neighbouring rows do not touch.
    if (!is.isEmpty()) st->rowHeight = std::max(st->rowHeight, is.height() + 1);
    Layout(st, h);
    InvalidateRect(h, nullptr, TRUE);
    // The previous list goes back to the caller, and nothing here destroys it.
    return reinterpret_cast<LRESULT>(old);
}

// LVM_SETEXTENDEDLISTVIEWSTYLE
LRESULT OnSetExtendedListViewStyle(ListViewState* st, HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    DWORD old = st->exStyle;
    // A mask of 0 means that the whole style is replaced. Otherwise only the bits in the mask
    // change: old 0x24, mask 0x04 and value 0 leave 0x20.
    DWORD mask = wp ? static_cast<DWORD>(wp) : 0xFFFFFFFFu;
    st->exStyle = (st->exStyle & ~mask) | (static_cast<DWORD>(lp) & mask);
    // When check boxes are switched on, items without a state image become unchecked. The bits are
    // written directly, so no change notifications are sent.
    if ((st->exStyle & LVS_EX_CHECKBOXES) && !(old & LVS_EX_CHECKBOXES)) {
        for (int i = 0; i < Count(st); ++i)
            if (!(StateRef(st, i) & LVIS_STATEIMAGEMASK)) StateRef(st, i) |= INDEXTOSTATEIMAGEMASK(1);
    }
    ComputeRowHeight(st, h);
    Layout(st, h);
    InvalidateRect(h, nullptr, TRUE);
    return old;
}

} // namespace

// Messages that arrive before WM_NCCREATE has attached a state go to DefWindowProc, so the
// handlers can rely on a non-null st on entry. They get it as an argument and must replace it
// themselves once a notification has been sent.
LRESULT CALLBACK ListViewProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    auto* st = StateAs<ListViewState>(h);
    if (msg == WM_NCCREATE) {
        auto* cs = reinterpret_cast<CREATESTRUCT*>(lp);
        auto state = std::make_unique<ListViewState>();
        state->ownerData = (cs->style & LVS_OWNERDATA) != 0;
        SetState(h, std::move(state));
        return DefWindowProc(h, msg, wp, lp);
    }
    if (!st) return DefWindowProc(h, msg, wp, lp);
    switch (msg) {
    case WM_CREATE: return OnCreate(st, h, msg, wp, lp);
    case WM_SETFONT: return OnSetFont(st, h, msg, wp, lp);
    case WM_SIZE: return OnSize(st, h, msg, wp, lp);
    case WM_WINDOWPOSCHANGED:
        // An owner-drawn list asks its owner for the row height again.
        if (StyleOf(h) & LVS_OWNERDRAWFIXED) {
            ComputeRowHeight(st, h);
            Layout(st, h);
            InvalidateRect(h, nullptr, TRUE);
        }
        return DefWindowProc(h, msg, wp, lp);
    case WM_STYLECHANGED: return OnStyleChanged(st, h, msg, wp, lp);
    case WM_PAINT: Paint(st, h); return 0;
    // Reports the background as erased, since Paint fills it itself; this avoids a flash between
    // erasing and drawing.
    case WM_ERASEBKGND: return 1;
    // Within a dialog, asks for the arrow keys, which the dialog would otherwise use to move
    // between controls.
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: return OnFocusChange(st, h, msg, wp, lp);
    case WM_NOTIFY: return OnNotify(st, h, msg, wp, lp);
    case WM_VSCROLL:
    case WM_HSCROLL: return OnScrollBar(st, h, msg, wp, lp);
    case WM_MOUSEWHEEL: return OnMouseWheel(st, h, msg, wp, lp);
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN: return OnButtonDown(st, h, msg, wp, lp);
    case WM_LBUTTONUP: return OnLButtonUp(st, h, msg, wp, lp);
    case WM_RBUTTONUP: return OnRButtonUp(st, h, msg, wp, lp);
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK: return OnDoubleClick(st, h, msg, wp, lp);
    // Another window has taken the mouse, so the press is forgotten and a later button-up sends no
    // click.
    case WM_CAPTURECHANGED: st->lDown = false; return 0;
    case WM_KEYDOWN: return OnKeyDown(st, h, msg, wp, lp);
    case WM_CHAR: return 0;

    // ---- messages
    case LVM_GETITEMCOUNT: return Count(st);
    case LVM_SETITEMCOUNT: return OnSetItemCount(st, h, msg, wp, lp);
    case LVM_INSERTITEM: return InsertItem(st, h, reinterpret_cast<const LVITEM*>(lp));
    case LVM_SETITEM: return SetItem(st, h, reinterpret_cast<const LVITEM*>(lp));
    case LVM_GETITEM: return GetItem(st, h, reinterpret_cast<LVITEM*>(lp));
    case LVM_SETITEMTEXT: return OnSetItemText(st, h, msg, wp, lp);
    case LVM_GETITEMTEXT: return OnGetItemText(st, h, msg, wp, lp);
    case LVM_DELETEITEM: return DeleteItem(st, h, static_cast<int>(wp));
    case LVM_DELETEALLITEMS: return DeleteAll(st, h);
    case LVM_SETITEMSTATE: return OnSetItemState(st, h, msg, wp, lp);
    case LVM_GETITEMSTATE: return OnGetItemState(st, h, msg, wp, lp);
    case LVM_GETNEXTITEM: return OnGetNextItem(st, h, msg, wp, lp);
    case LVM_GETSELECTEDCOUNT: return OnGetSelectedCount(st, h, msg, wp, lp);
    case LVM_GETSELECTIONMARK: return st->selectionMark;
    case LVM_SETSELECTIONMARK: return OnSetSelectionMark(st, h, msg, wp, lp);
    case LVM_FINDITEM: return OnFindItem(st, h, msg, wp, lp);
    case LVM_GETITEMRECT: return OnGetItemRect(st, h, msg, wp, lp);
    case LVM_GETSUBITEMRECT: return OnGetSubItemRect(st, h, msg, wp, lp);
    case LVM_HITTEST:
    case LVM_SUBITEMHITTEST: return OnHitTest(st, h, msg, wp, lp);
    case LVM_ENSUREVISIBLE: EnsureVisible(st, h, static_cast<int>(wp), lp != 0); return TRUE;
    case LVM_SCROLL: return OnScroll(st, h, msg, wp, lp);
    case LVM_REDRAWITEMS:
    case LVM_UPDATE: InvalidateRect(h, nullptr, TRUE); return TRUE;
    case LVM_GETTOPINDEX: return IsReport(h) || (StyleOf(h) & LVS_TYPEMASK) == LVS_LIST ? st->top : 0;
    case LVM_GETCOUNTPERPAGE: return VisibleRows(st, h);
    case LVM_SORTITEMS: return OnSortItems(st, h, msg, wp, lp);
    case LVM_GETCOLUMN: return OnGetColumn(st, h, msg, wp, lp);
    case LVM_SETCOLUMN: return OnSetColumn(st, h, msg, wp, lp);
    case LVM_INSERTCOLUMN: return InsertColumn(st, h, static_cast<int>(wp), reinterpret_cast<const LVCOLUMN*>(lp));
    case LVM_DELETECOLUMN: return OnDeleteColumn(st, h, msg, wp, lp);
    case LVM_GETCOLUMNWIDTH: return OnGetColumnWidth(st, h, msg, wp, lp);
    case LVM_SETCOLUMNWIDTH: return OnSetColumnWidth(st, h, msg, wp, lp);
    case LVM_GETHEADER: return reinterpret_cast<LRESULT>(st->header);
    case LVM_SETIMAGELIST: return OnSetImageList(st, h, msg, wp, lp);
    case LVM_GETIMAGELIST: return wp <= LVSIL_STATE ? reinterpret_cast<LRESULT>(st->images[wp]) : 0;
    case LVM_SETEXTENDEDLISTVIEWSTYLE: return OnSetExtendedListViewStyle(st, h, msg, wp, lp);
    case LVM_GETEXTENDEDLISTVIEWSTYLE: return st->exStyle;
    case LVM_GETBKCOLOR: return BkColor(st);
    case LVM_SETBKCOLOR: st->bk = static_cast<COLORREF>(lp); InvalidateRect(h, nullptr, TRUE); return TRUE;
    case LVM_GETTEXTCOLOR: return TextColor(st);
    case LVM_SETTEXTCOLOR: st->text = static_cast<COLORREF>(lp); InvalidateRect(h, nullptr, TRUE); return TRUE;
    // The "none" marker is returned as it was set, while painting treats it as the list background
    // in TextBkColor.
    case LVM_GETTEXTBKCOLOR: return st->textBk == kClrDefault ? BkColor(st) : st->textBk;
    case LVM_SETTEXTBKCOLOR: st->textBk = static_cast<COLORREF>(lp); InvalidateRect(h, nullptr, TRUE); return TRUE;
    default: break;
    }
    LRESULT result = 0;
    // At the end of the window's life the state must not be used after this point; the switch
    // above has already handled what it needed.
    if (msg == WM_NCDESTROY && CommonProc(st, h, msg, wp, lp, &result)) return result;
    return DefWindowProc(h, msg, wp, lp);
}

} // namespace win32ui::ctrl
