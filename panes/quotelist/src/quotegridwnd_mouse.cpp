// The quote grid's mouse handling and tips: the hover link on symbol labels
// with its underline, clicks and double clicks (order entry on a price), the
// context menus, the cursor, the hot header cell, and the tips of header
// cells, symbols and status marks.
#include "panes/quotelist/quotegridwnd.h"

#include "common/base/appwnd.h"
#include "common/base/threadtooltip.h"
#include "common/symbol/quotetitleref.h"
#include "common/stock/stocklist.h"
#include "common/symbol/symbolinput.h"
#include "common/paint/texthelpers.h"
#include "dizi/fontref.h"
#include "pages/modes/modedata.h"
#include "common/base/sysparam.h"
#include "panes/quotelist/quotelistmodedata.h"
#include "common/paint/quotetablemodel.h"
#include "qvstock/qvstock.h"
#include "resources/strings.h"
#include "win32/encoding.h"
#include "win32/tooltip.h"

namespace {

// These fields take a status mark in front of their text, so LinkTextRect makes room for one and
// OnToolHitTest looks for one. Field 208 is left out on purpose: it is also a link, but every
// caller tests it separately.
bool IsLabel(int field) {
    return field == 1 || field == 2 || field == 155 || field == 156 || field == 157 || field == 164;
}

// Tip ids share one number range. Below 100 the id is a header column, the next m_listedRows ids
// are visible rows, and ids above those are columns holding a status mark. With 30 listed rows, 3
// is header column 3, 104 is row 4 and 132 is the mark in column 2. OnToolHitTest encodes this and
// OnToolTipText decodes it, so change both together.
constexpr UINT kTipRowBase = 100;

} // namespace

// ---- link cells ---------------------------------------------------------------------------

BOOL CQuoteGridWnd::LinkTextRect(int visibleRow, int column, CRect& rect, CString* shown) {
    if (!m_owner || !m_owner->GetTitleRef()) return FALSE;
    RECT cell;
    if (!GetCellRect(visibleRow, column, &cell)) return FALSE;
    const int symbolIndex = SymbolIndexOfVisibleRow(visibleRow);
    if (symbolIndex < 0 || !m_list || symbolIndex >= m_list->GetCount()) return FALSE;
    const int field = GetColumnField(column);
    const CString id = SymbolOfIndex(symbolIndex);
    CStockKey* key = m_owner->GetPoolKey(id);
    CString text;
    if (field == 1) {
        char buffer[64] = {};
        m_list->GetSymbolId(symbolIndex, buffer, 1);
        text = buffer;
    } else if (field == 2) {
        text = GetSymbolCaption(id);
    } else if (field == 208) {
        CString underlying;
        quotetable::GetUnderlyingSymbolID(key, underlying, false);
        // Without an underlying symbol there is nothing to link to, so the cell is plain.
        if (underlying.IsEmpty()) return FALSE;
        CStockKey* u = m_owner->GetUnderlyingKey(id);
        text = GetSymbolCaption(underlying) + "(" + (u ? u->GetID(TRUE) : underlying);
    } else if ((field >= 155 && field <= 157) || field == 164) {
        if (key) key->GetFieldString(field, text, 0);
    } else {
        return FALSE;
    }
    // Field 208 is a link in whatever column it stands; the label fields must also be in a column
    // that IsLabelColumn accepts.
    if (!(field == 208 || IsLabelColumn(column, field))) return FALSE;
    CFontRef* font = m_owner->GetTextFont();
    if (!font) return FALSE;
    CClientDC dc(this);
    CRect r(cell);
    r.DeflateRect(1, 1);
    // The first column may start with the owner's row mark, which pushes the text right by the
    // mark's width. When the mode data shows a cursor, no mark is counted.
    if (column == 0) {
        CQuoteModeData* data = m_owner->GetQuoteModeData();
        const CString mark = data && data->GetShowCursor() ? CString() : m_owner->GetRowMark();
        if (!mark.IsEmpty()) r.left += font->CalcTextSizeCached(&dc, mark).cx;
    }
    if (IsLabel(field)) {
        // m_markBoxes is keyed by symbol, then by column. A non-empty box moves the text right by
        // its width plus a gap of 2: with r.left at 1 and a mark 10 wide, the text starts at 13.
        auto boxes = m_markBoxes.find(id);
        if (boxes != m_markBoxes.end()) {
            auto box = boxes->second.find(column);
            if (box != boxes->second.end() && !box->second.IsRectEmpty()) r.left += box->second.Width() + 2;
        }
    }
    const CSize size = font->CalcTextSizeCached(&dc, text);
    const int height = font->GetHeight();
    const int top = r.top + (r.Height() - height) / 2;
    // The text is centred vertically and cut at the cell's right edge. In a row 20 high, deflating
    // leaves 18, so a font 12 high starts 3 below r.top. If the marks already use up the width,
    // right is not beyond left, the rectangle is empty and the result is FALSE.
    rect.SetRect(r.left, top, std::min<int>(r.left + size.cx, r.right), top + height);
    if (shown) *shown = text;
    return !rect.IsRectEmpty();
}

BOOL CQuoteGridWnd::HitTestLinkText(int visibleRow, int column, CPoint point) {
    CRect rect;
    return LinkTextRect(visibleRow, column, rect, nullptr) && rect.PtInRect(point);
}

// Keeps the hovered row as an absolute row, while RepaintCell wants a visible one, hence the
// subtraction of m_topRow. The clicks and the row tip go by m_hoverColumn; the context menu
// compares row and column. Row and column of -1 mean no hover.
void CQuoteGridWnd::SetHover(int row, int column) {
    if (row == m_hoverRow && column == m_hoverColumn) return;
    // If the grid has scrolled since the last hover, the old row can lie above the view: row 12
    // with m_topRow now 15 gives -3, and the repaint is skipped.
    const int oldRow = m_hoverRow - m_topRow;
    const int oldColumn = m_hoverColumn;
    // Both members change before any repaint, so a cell that is drawn again already sees the new
    // state and loses or gains its underline.
    m_hoverRow = row;
    m_hoverColumn = column;
    if (oldColumn >= 0 && oldRow >= 0) RepaintCell(oldRow, oldColumn);
    if (m_hoverColumn >= 0 && m_hoverRow >= 0) RepaintCell(m_hoverRow - m_topRow, m_hoverColumn);
}

void CQuoteGridWnd::SetHotHeader(int column) {
    if (column == m_hotHeader) return;
    const int old = m_hotHeader;
    m_hotHeader = column;
    RECT header;
    GetHeaderRect(&header);
    // Both the header cell that loses the highlight and the one that gains it are invalidated; -1
    // stands for none and is skipped. GetColumnRect supplies the horizontal extent, and the header
    // band replaces top and bottom.
    for (int c : {old, column}) {
        RECT rect;
        if (c >= 0 && GetColumnRect(c, &rect)) {
            rect.top = header.top;
            rect.bottom = header.bottom;
            InvalidateRect(&rect, FALSE);
        }
    }
}

// ---- mouse ------------------------------------------------------------------------------

void CQuoteGridWnd::OnMouseMove(UINT nFlags, CPoint point) {
    // A leave request is used up once WM_MOUSELEAVE has been sent, so it is made again on every
    // move. Without it OnMouseLeave would not run and the last underline or hot header would stay
    // lit.
    TRACKMOUSEEVENT track{};
    track.cbSize = sizeof track;
    track.dwFlags = TME_LEAVE;
    track.hwndTrack = m_hWnd;
    TrackMouseEvent(&track);
    HCURSOR cursor = nullptr;
    const bool inPage = m_owner && m_owner->IsInPage();
    // Hover is tracked only in a page or a mini trade pane. In a page, an active drag cursor takes
    // over: it is set here, and the move goes straight to the base without touching the hover.
    if (!m_owner || (!inPage && !m_owner->IsMiniTradePane()) || (inPage && m_owner->GetDragCursor(cursor))) {
        if (cursor) ::SetCursor(cursor);
        CGridBaseWnd::OnMouseMove(nFlags, point);
        return;
    }
    int row = -1, column = -1;
    const bool hasTitle = m_owner->GetTitleRef() != nullptr;
    if (hasTitle && HitTest(point, &row, &column, nullptr) && HitTestLinkText(row, column, point)) {
        const int field = GetColumnField(column);
        // A label is a live link only among the fixed columns, whereas field 208 is one anywhere.
        // Text that passes the hit test but not this check clears the hover.
        if ((IsLabel(field) && column < GetFixedColumnCount()) || field == 208) {
            const int absolute = m_topRow + row;
            SetHover(absolute < m_rowCount ? absolute : -1, column);
        } else {
            SetHover(-1, -1);
        }
        SetHotHeader(-1);
    } else {
        SetHover(-1, -1);
        int header = -1;
        // While the base is dragging, no header cell lights up, since header stays -1.
        if (PtInHeader(point) && !IsDragging()) HeaderHitTest(point, &header, nullptr);
        SetHotHeader(header);
    }
    CGridBaseWnd::OnMouseMove(nFlags, point);
}

void CQuoteGridWnd::OnMouseLeave() {
    SetHover(-1, -1);
    SetHotHeader(-1);
}

// A click on a cell ends in one of three ways: Default() alone, the link notification, or the base
// handling that also passes focus to the parent. Clicks outside the cells go to the base and then
// give the parent focus.
void CQuoteGridWnd::OnLButtonDown(UINT nFlags, CPoint point) {
    if (!m_owner || !m_owner->GetTitleRef()) return;
    CWnd* parent = GetParent();
    int row = -1, column = -1;
    const BOOL onCell = HitTest(point, &row, &column, nullptr);
    if (!onCell) {
        CGridBaseWnd::OnLButtonDown(nFlags, point);
        if (parent) parent->SetFocus();
        return;
    }
    const int symbolIndex = SymbolIndexOfVisibleRow(row);
    // Stored before the branches below, so the column is remembered even when the click is
    // otherwise passed over.
    m_selectedColumn = column;
    if (!m_owner->GetQuoteModeData()) {
        // Indexes from kQuoteCaptionRowBase upwards denote caption rows, not symbols, so they must
        // not be used to look up a symbol. Such a click skips the base's grid handling.
        if (symbolIndex >= kQuoteCaptionRowBase) Default();
        else CGridBaseWnd::OnLButtonDown(nFlags, point);
        return;
    }
    if (m_list && symbolIndex > m_list->GetCount()) {
        Default();
        return;
    }
    if (m_hoverColumn >= 0 && column == m_hoverColumn && symbolIndex >= 0) {
        if (symbolIndex >= kQuoteCaptionRowBase) return;
        const int field = GetColumnField(column);
        const CString symbol = SymbolOfIndex(symbolIndex);
        CString check = symbol;
        CString underlying;
        // For field 208 the underlying symbol decides whether the link may fire, but the row's own
        // symbol is still the first argument and the underlying travels as an extra one.
        if (field == 208) {
            quotetable::GetUnderlyingSymbolID(m_owner->GetPoolKey(symbol), underlying, false);
            check = underlying;
        }
        if (m_owner->IsLinkableSymbol(check) && !IsFullScreenBare(this))
            m_owner->OnSymbolNotify(symbol, 0, 1, field == 208 ? underlying : CString(), -1);
        // A click on the underlying link stops here, so the base does not select the row and focus
        // does not move. A click on a label link goes on and does both.
        if (field == 208) {
            Default();
            return;
        }
    }
    // The base tells the owner which row was clicked (it selects the row).
    CGridBaseWnd::OnLButtonDown(nFlags, point);
    if (parent) parent->SetFocus();
}

// Shared by the double click, which passes probe as FALSE to act, and by OnSetCursor, which passes
// TRUE just to ask. The index is checked against the list first, so callers may pass any index.
BOOL CQuoteGridWnd::TryOrderEntry(int symbolIndex, int column, BOOL probe) {
    if (!m_owner || !m_list || symbolIndex < 0 || symbolIndex >= m_list->GetCount()) return FALSE;
    CStockKey* key = m_owner->GetPoolKey(SymbolOfIndex(symbolIndex));
    if (!key) return FALSE;
    return m_owner->OpenOrderEntry(key, GetColumnField(column), probe);
}

void CQuoteGridWnd::OnLButtonDblClk(UINT nFlags, CPoint point) {
    if (!m_owner || !m_owner->GetTitleRef()) return;
    int row = -1, column = -1;
    if (m_owner->GetQuoteModeData() && HitTest(point, &row, &column, nullptr)) {
        const int symbolIndex = SymbolIndexOfVisibleRow(row);
        if (symbolIndex >= kQuoteCaptionRowBase) return;
        if (!m_list) {
            CGridBaseWnd::OnLButtonDblClk(nFlags, point);
            return;
        }
        // Order entry is tried before any link. If it succeeds in a mini trade pane, only the base
        // follows; elsewhere the page is told of the symbol and the link check below still runs.
        const BOOL ordered = symbolIndex >= 0 && TryOrderEntry(symbolIndex, column, FALSE);
        if (ordered) {
            if (m_owner->IsMiniTradePane()) {
                CGridBaseWnd::OnLButtonDblClk(nFlags, point);
                return;
            }
            m_owner->NotifyPageSymbol(SymbolOfIndex(symbolIndex), 1);
        }
        // A double click on the hovered link opens its target even after order entry, and for
        // field 208 the target is the underlying. An empty underlying gives no key, so nothing
        // opens.
        if (m_hoverColumn >= 0 && column == m_hoverColumn && symbolIndex >= 0) {
            CString id = SymbolOfIndex(symbolIndex);
            if (GetColumnField(column) == 208) {
                CString underlying;
                quotetable::GetUnderlyingSymbolID(m_owner->GetPoolKey(id), underlying, false);
                id = underlying;
            }
            if (CStockKey* key = id.IsEmpty() ? nullptr : m_owner->GetPoolKey(id)) m_owner->OnLinkOpen(key, m_list);
        } else if (!ordered && symbolIndex >= 0) {
            // Any other cell of a symbol's row opens the symbol, as Enter on
            // its row does.
            if (CStockKey* key = m_owner->GetPoolKey(SymbolOfIndex(symbolIndex))) m_owner->OnLinkOpen(key, m_list);
        }
    }
    CGridBaseWnd::OnLButtonDblClk(nFlags, point);
}

// A right click on the hovered link gets the symbol's own menu from the owner; everything else is
// sent to the parent. The header members are reset first so that a column from an earlier menu
// cannot linger.
void CQuoteGridWnd::OnContextMenu(CWnd* pWnd, CPoint point) {
    if (!m_owner || !m_owner->GetTitleRef()) return;
    m_contextHeader = -1;
    m_contextOnHeader = FALSE;
    CPoint client = point;
    ScreenToClient(&client);
    int row = -1, column = -1;
    RECT cell{};
    const BOOL onCell = HitTest(client, &row, &column, &cell);
    if (onCell) m_selectedColumn = column;
    if (onCell && m_hoverColumn == column && m_hoverRow == m_topRow + row) {
        // The menu can be anchored at the cell's lower left corner, which is given in screen
        // coordinates, while the click point passed beside it is in client coordinates.
        CPoint corner(cell.left, cell.bottom);
        ClientToScreen(&corner);
        // A column beyond the title's fields is reported as field -1.
        const int field = column < m_owner->GetTitleRef()->GetFieldCount() ? GetColumnField(column) : -1;
        m_owner->OnSymbolContextMenu(pWnd, client, m_topRow + row, corner, field);
        return;
    }
    if (PtInHeader(client)) {
        m_contextOnHeader = TRUE;
        HeaderHitTest(client, &m_contextHeader, nullptr);
    }
    // The parent receives the original screen point, as WM_CONTEXTMENU expects, and this window's
    // handle as the source.
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_hWnd), MAKELPARAM(point.x, point.y));
}

BOOL CQuoteGridWnd::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
    HCURSOR drag = nullptr;
    // In a mini trade pane the drag cursor is not even asked for. Elsewhere an active drag cursor
    // leaves the matter to the base.
    if (m_owner && (m_owner->IsMiniTradePane() || !m_owner->GetDragCursor(drag))) {
        CPoint point;
        ::GetCursorPos(&point);
        ScreenToClient(&point);
        int row = -1, column = -1;
        if (HitTest(point, &row, &column, nullptr)) {
            const int symbolIndex = SymbolIndexOfVisibleRow(row);
            // The probe asks whether a double click here would open order entry. Returning TRUE
            // ends the cursor handling, so the base does not replace the cursor.
            if (symbolIndex >= 0 && symbolIndex < kQuoteCaptionRowBase && TryOrderEntry(symbolIndex, column, TRUE))
                return TRUE;
        }
    }
    return CGridBaseWnd::OnSetCursor(pWnd, nHitTest, message);
}

BOOL CQuoteGridWnd::PreTranslateMessage(MSG* pMsg) {
    if (pMsg && pMsg->message == WM_MOUSEMOVE && m_toolTip && m_toolTip->GetSafeHwnd()) m_toolTip->RelayEvent(pMsg);
    return CGridBaseWnd::PreTranslateMessage(pMsg);
}

// ---- tips -------------------------------------------------------------------------------

CString CQuoteGridWnd::BuildSymbolTip(CStockKey* key) const {
    CString tip;
    if (!key) return tip;
    static const int kFields[] = {1, 2, 3, 47, 48, 78, 79, 8, 9, 5};
    for (int i = 0; i < 10; ++i) {
        const int field = kFields[i];
        CString value;
        if (field == 1) {
            value = key->GetID(TRUE);
        } else if (field == 2) {
            value = GetSymbolCaption(key->GetID());
        } else if (field == 5) {
            UINT id = 0;
            switch (key->GetField(FID_STATUS)) {
            case 10: id = 40160; break;
            case 11: id = 40161; break;
            case 50: id = 40114; break;
            case 51: id = 40115; break;
            case 52:
            case 53: id = 40116; break;
            case 54: id = g_pSysParam && g_pSysParam->GetShowSimQuote() ? 40117 : 0; break;
            case 55: id = 40118; break;
            default: break;
            }
            // A status without a text drops its whole line, unlike the other fields, which keep
            // their line when empty.
            if (id == 0) continue;
            value = CStrUtil::LoadResourceString(id);
        } else {
            key->GetFieldString(field, value, 0);
            // An empty value is shown as "--", except for fields 78 and 79, which stay blank.
            if (value.IsEmpty() && field != 78 && field != 79) value = "--";
        }
        CString line;
        line.Format("%s ： %s\r\n", CStrUtil::LoadResourceString(40102 + i).GetString(), value.GetString());
        tip += line;
    }
    return tip;
}

CString CQuoteGridWnd::BuildMarkTip(CStockKey* key) {
    if (!key) return CString();
    // The status is checked before the trade mode, so status 50 with trade mode 49 gives string
    // 40114, not 64627. If neither matches, the tip is empty.
    switch (key->GetField(FID_STATUS)) {
    case 50: return CStrUtil::LoadResourceString(40114);
    case 51: return CStrUtil::LoadResourceString(40115);
    case 55: return CStrUtil::LoadResourceString(40118);
    default: break;
    }
    switch (key->GetField(FID_TRADE_MODE)) {
    case 49: return CStrUtil::LoadResourceString(64627);
    case 50: return CStrUtil::LoadResourceString(64628);
    default: return CString();
    }
}

CString CQuoteGridWnd::BuildHeaderTip(int column) {
    CQuoteTitleRef* title = m_owner ? m_owner->GetTitleRef() : nullptr;
    if (!title || column < 0 || column >= title->GetFieldCount()) return CString();
    const int field = GetColumnField(column);
    CString tip;
    if (field == 271) {
        tip = CStrUtil::LoadResourceString(40119);
    } else {
        char name[260] = {};
        title->GetFieldName(m_subTitle, column, name, sizeof name);
        tip = name;
    }
    // The sort direction is added only when this column is the pressed one and its field is still
    // the owner's sort field. State 1 appends string 40038 and state 2 string 40037.
    if (column == m_nPressedColumn && field == m_owner->GetSortField() && (m_sortState == 1 || m_sortState == 2)) {
        CString both;
        both.Format("%s %s", tip.GetString(), CStrUtil::LoadResourceString(m_sortState == 1 ? 40038 : 40037).GetString());
        tip = both;
    }
    return tip;
}

INT_PTR CQuoteGridWnd::OnToolHitTest(CPoint point, TOOLINFO* pTI) const {
    auto* self = const_cast<CQuoteGridWnd*>(this);
    if (!m_owner || !m_owner->GetTitleRef()) return -1;
    RECT header;
    self->GetHeaderRect(&header);
    INT_PTR id = -1;
    RECT rect{};
    if (point.y <= header.bottom) {
        int column = -1;
        // Columns from 100 upwards get no header tip, because their ids would run into those of
        // the rows.
        if (self->HeaderHitTest(point, &column, &rect) && column >= 0 && column < static_cast<int>(kTipRowBase)) {
            const Column* record = GetColumn(column);
            if (record && record->visible) id = column;
        }
    } else {
        int row = -1, column = -1;
        if (self->HitTest(point, &row, &column, &rect)) {
            const int field = self->GetColumnField(column);
            const int symbolIndex = SymbolIndexOfVisibleRow(row);
            if (IsLabel(field)) {
                auto boxes = m_markBoxes.find(self->SymbolOfIndex(symbolIndex));
                if (boxes != m_markBoxes.end()) {
                    auto box = boxes->second.find(column);
                    // The mark's own box becomes the tool rectangle, so the mark and the text
                    // beside it in the same cell have separate tips.
                    if (box != boxes->second.end() && box->second.PtInRect(point)) {
                        id = kTipRowBase + m_listedRows + column;
                        rect = box->second;
                    }
                }
            }
            // Runs only if no mark was hit, so a mark's tip wins over the symbol tip. Rows past
            // the listed ones get none, which also keeps row ids below the mark ids.
            if (id < 0 && (field == 1 || field == 2 || field == 208) && m_topRow + row < m_listedRows)
                id = kTipRowBase + row;
        }
    }
    if (id < 0) return -1;
    if (pTI) {
        pTI->hwnd = m_hWnd;
        pTI->uId = static_cast<UINT_PTR>(id);
        pTI->rect = rect;
        // The text is not built here; the control asks for it later through OnToolTipText, which
        // receives uId back as idFrom.
        pTI->lpszText = LPSTR_TEXTCALLBACK;
    }
    return id;
}

BOOL CQuoteGridWnd::OnToolTipText(UINT, NMHDR* pNMHDR, LRESULT* pResult) {
    if (pResult) *pResult = 0;
    if (!pNMHDR) return FALSE;
    // The symbol tip has ten lines and names may hold "&": the tip control
    // wraps wide and shows the text as it stands.
    if (HWND thread = GetThreadToolTip(); thread && ::IsWindow(thread)) {
        ::SendMessage(thread, TTM_SETMAXTIPWIDTH, 0, 500);
        ::SetWindowLongPtr(thread, GWL_STYLE, ::GetWindowLongPtr(thread, GWL_STYLE) | TTS_NOPREFIX);
    }
    HWND tipWnd = pNMHDR->hwndFrom;
    if (!tipWnd || !::IsWindow(tipWnd) || !m_owner || !m_owner->GetTitleRef()) return FALSE;
    ::SendMessage(tipWnd, TTM_SETMAXTIPWIDTH, 0, 32767);
    const UINT_PTR id = pNMHDR->idFrom;
    CString tip;
    if (id < kTipRowBase) {
        tip = BuildHeaderTip(static_cast<int>(id));
    } else if (id < kTipRowBase + static_cast<UINT_PTR>(m_listedRows)) {
        const int row = static_cast<int>(id - kTipRowBase);
        const int symbolIndex = SymbolIndexOfVisibleRow(row);
        // The id carries only the row, so the hovered column decides whose tip appears: the
        // underlying's for field 208, otherwise the row's own symbol. With no hovered link the tip
        // stays empty.
        if (symbolIndex >= 0 && symbolIndex < kQuoteCaptionRowBase && m_hoverColumn >= 0) {
            CString symbol = SymbolOfIndex(symbolIndex);
            if (GetColumnField(m_hoverColumn) == 208) {
                CString underlying;
                quotetable::GetUnderlyingSymbolID(m_owner->GetPoolKey(symbol), underlying, false);
                symbol = underlying;
            }
            CStockKey* key = symbol.IsEmpty() ? nullptr : m_owner->GetPoolKey(symbol);
            if (key && key->IsQuoteValid()) tip = BuildSymbolTip(key);
        }
    } else {
        const int column = static_cast<int>(id - kTipRowBase - m_listedRows);
        CPoint point;
        ::GetCursorPos(&point);
        ScreenToClient(&point);
        // A mark id holds just the column, so the symbol is found by testing the current cursor
        // position against each symbol's box in that column. The first hit ends the search, even
        // if its quote is not valid.
        for (const auto& [symbol, boxes] : m_markBoxes) {
            auto box = boxes.find(column);
            if (box == boxes.end() || !box->second.PtInRect(point)) continue;
            CStockKey* key = m_owner->GetPoolKey(symbol);
            if (key && key->IsQuoteValid()) tip = BuildMarkTip(key);
            break;
        }
    }
    // The control keeps only a pointer to the text, so the string is held in a member that
    // outlives this call; a local one would be gone before the tip is drawn. The wide and narrow
    // requests each have their own buffer.
    if (pNMHDR->code == TTN_NEEDTEXTW) {
        m_wideTip = win32::Utf8ToUtf16(std::string_view(tip.GetString(), tip.GetLength()));
        reinterpret_cast<NMTTDISPINFOW*>(pNMHDR)->lpszText = reinterpret_cast<WCHAR*>(m_wideTip.data());
    } else {
        m_narrowTip = tip;
        reinterpret_cast<NMTTDISPINFOA*>(pNMHDR)->lpszText = const_cast<LPSTR>(m_narrowTip.GetString());
    }
    ::SetWindowPos(tipWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return TRUE;
}
