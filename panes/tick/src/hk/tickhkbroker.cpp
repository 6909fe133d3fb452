// The Hong Kong page's bid/ask data base and its volume table (kind 5).
#include "panes/tick/hk/tickhkbroker.h"

#include "common/paint/colorset.h"
#include "common/paint/quoteformat.h"
#include "dizi/flatscrollbar.h"
#include "dizi/fontref.h"
#include "pages/modes/modedata.h"
#include "panes/tick/hk/tickhkmodules.h"
#include "panes/tick/pane/tickmodedata.h"
#include "panes/tick/pane/tickpanewnd.h"
#include "qvstock/qvstock.h"
#include "resources/strings.h"

#include <algorithm>
#include <cstdlib>

// Keeps the broker queue of the current symbol as counts and text lists, and draws a table of bid
// and ask volumes with broker counts beside them. The base window turns data notices into a queue
// reload, fills the lists that derived windows read and asks for a repaint. The table window lays
// out header, visible row count, row cells and scroll bar in that order, since later steps read
// what earlier ones stored. Painting fetches the volumes at draw time and adds the first visible
// row to the row number to find the level. Side 0 is the bid, side 1 the ask.
IMPLEMENT_DYNCREATE(CTickBATableHKDataWnd, CTickNoToolChildWnd)
IMPLEMENT_DYNCREATE(CTickBidAskWnd, CTickBATableHKDataWnd)

namespace {

// The lowest 32-bit int; VolumeText treats it the same as a volume of zero.
constexpr int kMissing = static_cast<int>(0x80000000u);
// The symbol type that lets a symbol change or a data notice load the queue; for other types the
// text lists are left empty by OnSymbolChanged.
constexpr int kHongKongType = 16;

} // namespace

// ---- CTickBATableHKDataWnd ----

BEGIN_MESSAGE_MAP(CTickBATableHKDataWnd, CTickNoToolChildWnd)
    ON_WM_MOUSEMOVE()
    ON_WM_SETCURSOR()
END_MESSAGE_MAP()

CTickBATableHKDataWnd::CTickBATableHKDataWnd() { ResetLists(); }

CTickBATableHKDataWnd::~CTickBATableHKDataWnd() { ResetLists(); }

CStockKey* CTickBATableHKDataWnd::GetStockKey() { return hkmodule::HostKey(this); }

BOOL CTickBATableHKDataWnd::IsParentReady() { return hkmodule::HostReady(this); }

BOOL CTickBATableHKDataWnd::PreCreateWindow(CREATESTRUCT& cs) {
    // Keeps this window's own painting off its child windows, such as the scroll bar, which would
    // otherwise be painted over and flicker.
    cs.style |= WS_CLIPCHILDREN;
    return CTickChildWnd::PreCreateWindow(cs);
}

void CTickBATableHKDataWnd::OnDraw(CDC*) {}
void CTickBATableHKDataWnd::OnFontChanged() {}
void CTickBATableHKDataWnd::DrawToDC(CDC*, int) {}

void CTickBATableHKDataWnd::OnColorChanged() {
    if (GetSafeHwnd()) InvalidateRect(nullptr, TRUE);
}

bool CTickBATableHKDataWnd::IsHongKongStock(CStockKey* key) {
    return key && key->GetSymbolType() == kHongKongType;
}

// Empties the texts and names and forgets the broker table. The table comes from
// CStockKey::GetInfoArray and is not owned here, so the pointer is dropped without a delete. The
// queue and the per-level size lists are not touched.
void CTickBATableHKDataWnd::ResetLists() {
    m_bidTexts.clear();
    m_askTexts.clear();
    m_bidNames.clear();
    m_askNames.clear();
    m_brokerTable = nullptr;
}

// The flag outlives the repaint request: the broker queue window reads it while painting, refits
// its scroll bar to the new list length and then clears it.
void CTickBATableHKDataWnd::MarkChanged() {
    m_dataChanged = TRUE;
    if (GetSafeHwnd()) InvalidateRect(nullptr, TRUE);
}

// Prints a child scroll bar into a picture that is enlarged by scale. A missing bar or window is
// skipped, so callers may pass a null pointer, and a scale of zero or less counts as 1.
void CTickBATableHKDataWnd::PrintScrollBarScaled(CDC* pDC, CFlatScrollbar* bar, int scale) {
    if (!pDC || !bar || !bar->GetSafeHwnd()) return;
    if (scale <= 0) scale = 1;
    // the bar places itself at its position; the window origin adds the
    // scaling of that position
    CRect r;
    bar->GetWindowRect(&r);
    ScreenToClient(&r);
    // With the bar at left 100 and scale 3 the window origin becomes -200, so logical x 100 lands
    // on 300, which is 100 times 3. The old origin is put back after printing, or later drawing
    // would be shifted.
    const CPoint window = pDC->SetWindowOrg(r.left - r.left * scale, r.top - r.top * scale);
    bar->Printing(pDC);
    pDC->SetWindowOrg(window);
}

int CTickBATableHKDataWnd::GetLevelPriceText(int level, int side, CString& text) {
    return m_queue.GetLevelPriceText(GetStockKey(), level, side, text);
}

// The lists are emptied before the type test, so a symbol that is not a Hong Kong stock does not
// go on showing the brokers of the previous one.
void CTickBATableHKDataWnd::OnSymbolChanged() {
    ResetLists();
    CStockKey* key = GetStockKey();
    if (IsHongKongStock(key)) {
        key->UpdateTick(kQueueKind, 0, 0);
        ReloadQueue();
    }
    if (GetSafeHwnd()) InvalidateRect(nullptr, TRUE);
}

void CTickBATableHKDataWnd::OnShowChild(BOOL shown) {
    if (shown) OnSymbolChanged();
}

void CTickBATableHKDataWnd::OnDataReload() {
    OnSymbolChanged();
    if (GetSafeHwnd()) UpdateWindow();
}

// Handles notices for this window's own symbol and ignores the rest. Kinds 1 and 2 request the
// queue data and repaint without rebuilding the lists; the others that are handled go through
// ReloadQueue.
void CTickBATableHKDataWnd::OnVDDataNotify(WPARAM kind, LPARAM, BOOL forThisSymbol) {
    CStockKey* key = GetStockKey();
    if (!forThisSymbol || !key) return;
    switch (kind) {
    case 1:
    case 2:
        key->UpdateTick(kQueueKind, 0, 0);
        MarkChanged();
        break;
    case 3:
        // Kind 3 repaints only after a successful load, whereas kinds 4 to 6 repaint for a Hong
        // Kong stock even if the load failed, because ReloadIfHKStock does not pass that result
        // on.
        if (IsHongKongStock(key) && ReloadQueue()) MarkChanged();
        break;
    case 4:
    case 5:
    case 6:
        if (ReloadIfHKStock()) MarkChanged();
        break;
    default: break;
    }
}

BOOL CTickBATableHKDataWnd::ReloadIfHKStock() {
    CStockKey* key = GetStockKey();
    if (!IsHongKongStock(key)) return FALSE;
    ReloadQueue();
    return TRUE;
}

// Rebuilds the derived data from the queue: broker counts per level and side, the larger count of
// each level, and the text and name lists. FALSE means there was no key or the queue did not load;
// in the second case the texts are already empty while the size lists keep their earlier contents.
BOOL CTickBATableHKDataWnd::ReloadQueue() {
    CStockKey* key = GetStockKey();
    if (!key) return FALSE;
    key->UpdateTick(kQueueKind, 0, 0);
    ResetLists();
    // The work is in the condition: the index is read up to three times, ending early once it is
    // not 0. The load is tried in either case.
    for (int tries = 0; tries < 3 && key->GetTickCurrentIndex(kQueueKind) == 0; ++tries) {
    }
    if (!m_queue.Load(key, kQueueKind)) return FALSE;
    m_brokerTable = CStockKey::GetInfoArray(7);
    m_askSizes.clear();
    m_bidSizes.clear();
    m_maxSizes.clear();
    const int asks = m_queue.GetLevelCountOf(1), bids = m_queue.GetLevelCountOf(0);
    for (int k = 0; k < asks; ++k) m_askSizes.push_back(m_queue.GetLevelBrokerCount(k, 1));
    for (int k = 0; k < bids; ++k) m_bidSizes.push_back(m_queue.GetLevelBrokerCount(k, 0));
    // The deeper side sets the length and a level missing on the other side counts as 0. With 3
    // ask and 5 bid levels there are five entries, the last two taken from the bid alone.
    for (int k = 0; k < std::max(asks, bids); ++k)
        m_maxSizes.push_back(std::max(k < bids ? m_bidSizes[static_cast<size_t>(k)] : 0,
                                      k < asks ? m_askSizes[static_cast<size_t>(k)] : 0));
    // Without the broker table the counts are still valid and the method still reports success;
    // just the texts and names stay empty.
    if (m_brokerTable) {
        CHKBrokerQueue::BuildSideList(m_queue, 0, m_brokerTable, m_bidTexts, m_bidNames);
        CHKBrokerQueue::BuildSideList(m_queue, 1, m_brokerTable, m_askTexts, m_askNames);
    }
    return TRUE;
}

void CTickBATableHKDataWnd::OnMouseMove(UINT, CPoint) { ::SetCursor(::LoadCursor(nullptr, IDC_ARROW)); }

BOOL CTickBATableHKDataWnd::OnSetCursor(CWnd*, UINT, UINT) {
    ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
    // TRUE ends the handling of the message, so default processing cannot replace the arrow.
    return TRUE;
}

// ---- CTickBidAskWnd ----

BEGIN_MESSAGE_MAP(CTickBidAskWnd, CTickBATableHKDataWnd)
    ON_WM_SIZE()
    ON_WM_VSCROLL()
END_MESSAGE_MAP()

CTickBidAskWnd::CTickBidAskWnd() = default;
// Defined here and not left implicit because destroying the owned scroll bar needs the complete
// CFlatScrollbar type, which this file includes.
CTickBidAskWnd::~CTickBidAskWnd() = default;

int CTickBidAskWnd::ScrollResult(int first, int visible, UINT code, int thumb) {
    const int v = visible;
    // Stops a downward move where the last level sits on the last visible row. If kLevels were 10
    // and 4 rows were visible, a wish for row 7 would give 7 + 3 >= 9 and so return 6.
    const auto limit = [v](int r) { return r + v - 1 >= kLevels - 1 ? kLevels - v : r; };
    switch (code) {
    // This can return -1 when the first row is 0; OnVScroll takes a negative result as row 0.
    // Thumb positions are also passed on unclamped and checked there.
    case SB_LINEUP: return first - 1;
    case SB_LINEDOWN: return limit(first + 1);
    case SB_PAGEUP: return std::max(first - v, 0);
    case SB_PAGEDOWN: return limit(first + v);
    case SB_THUMBPOSITION: return thumb;
    default: return first;
    }
}

// Pads to three places, so 7 becomes two blanks and "7)". The opening bracket is missing here
// because DrawRows draws it separately at the left edge of the count cell.
CString CTickBidAskWnd::CountText(int count) {
    CString text;
    text.Format("%3d)", count);
    return text;
}

BOOL CTickBidAskWnd::NeedsScrollBar() {
    if (IsFullScreenBare(this)) return FALSE;
    return m_visibleRows < kLevels;
}

void CTickBidAskWnd::LayoutHeader(CDC* pDC) {
    CRect client;
    GetClientRect(&client);
    CRect area = client;
    area.DeflateRect(3, 3, 3, 3);
    const CString label = CStrUtil::LoadResourceString(kStrBid);
    // Fallback for a missing label text or font: both labels cover the whole area and the price
    // cells keep their earlier position.
    m_bidLabel = m_askLabel = area;
    CTickModeData* data = GetHostModeData();
    CFontRef* font = data ? data->GetFont(0) : nullptr;
    if (label.IsEmpty() || !font || !pDC) return;
    CFont* old = pDC->SelectObject(font->GetFont());
    const int h = pDC->GetTextExtent(label).cy;
    pDC->SelectObject(old);
    const int bottom = std::min<int>(area.top + h, area.bottom);
    // The halves are kept 6 pixels apart. A client width of 200 gives an area from 3 to 197 and a
    // middle of 100, so the bid label runs from 3 to 97 and the ask label from 103 to 197.
    const int mid = area.left + area.Width() / 2;
    m_bidLabel = CRect(area.left, area.top, mid - 3, bottom);
    m_askLabel = CRect(mid + 3, area.top, area.right, bottom);
    const int line = std::max(GetLineHeight(pDC, 1, FALSE, FALSE), 0);
    const int priceBottom = std::min<int>(bottom + line, client.bottom);
    m_bidPrice = CRect(3, bottom, m_bidLabel.right, priceBottom);
    m_askPrice = CRect(m_askLabel.left, bottom, m_askLabel.right, priceBottom);
}

// Needs the price cells from LayoutHeader. With a client bottom of 165, a price bottom of 45 and
// 20-pixel lines, 120 / 20 gives 6 rows. If the line height is not known, the previous count
// stays.
void CTickBidAskWnd::CountVisibleRows(CDC* pDC) {
    CRect client;
    GetClientRect(&client);
    const int h = GetLineHeight(pDC, 1, FALSE, FALSE);
    if (h <= 0) return;
    m_visibleRows = std::clamp<int>((client.bottom - m_bidPrice.bottom) / h, 0, kLevels);
}

void CTickBidAskWnd::LayoutRows(CDC* pDC) {
    if (m_bidPrice.right < m_bidPrice.left || m_bidPrice.bottom < m_bidPrice.top ||
        m_askPrice.right < m_askPrice.left || m_askPrice.bottom < m_askPrice.top)
        return;
    const int h = std::max(GetLineHeight(pDC, 1, FALSE, FALSE), 0);
    // The scroll bar lies over the right edge of the ask side, so only the ask cells give up its
    // 16 pixels.
    const int askRight = m_askPrice.right - (NeedsScrollBar() ? 16 : 0);
    int top = m_bidPrice.bottom;
    // Rectangles are made for kLevels rows, including those below the window. The index is a
    // screen row, not a level; scrolling leaves the cells alone and changes m_firstRow.
    for (int r = 0; r < kLevels; ++r, top += h) {
        m_bidRows[r] = CRect(m_bidPrice.left, top, m_bidPrice.right, top + h);
        m_askRows[r] = CRect(m_askPrice.left, top, askRight, top + h);
    }
}

void CTickBidAskWnd::UpdateScrollBar() {
    if (!GetSafeHwnd()) return;
    CRect client;
    GetClientRect(&client);
    if (NeedsScrollBar()) {
        if (!m_scroll) m_scroll = std::make_unique<CFlatScrollbar>();
        CColorSet* scheme = GetColorScheme();
        // The bar window is created the first time it is needed and afterwards just shown or
        // hidden.
        if (!m_scroll->GetSafeHwnd() &&
            !m_scroll->Create(nullptr, nullptr, 0x50000301, CRect(0, 0, 0, 0), this, kScrollId, nullptr,
                              scheme ? scheme->GetStyle() : 1))
            return;
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_DISABLENOSCROLL | SIF_RANGE | SIF_PAGE | SIF_POS;
        info.nMin = 0;
        info.nMax = kLevels - 1;
        // With the visible rows as page size, Windows lets the thumb go no further than kLevels
        // minus that count, the same end that ScrollResult uses.
        info.nPage = static_cast<UINT>(std::max(m_visibleRows, 0));
        info.nPos = m_firstRow;
        m_scroll->SetScrollInfo(&info, TRUE);
        m_scroll->MoveWindow(client.right - 16, m_bidPrice.bottom, 16,
                             std::max<int>(client.bottom - 1 - m_bidPrice.bottom, 0), TRUE);
        m_scroll->ShowWindow(SW_SHOW);
    } else if (m_scroll && m_scroll->GetSafeHwnd()) {
        m_scroll->ShowWindow(SW_HIDE);
        // Without a bar there is no way to scroll back, so the table returns to its first level.
        m_firstRow = 0;
    }
}

void CTickBidAskWnd::OnSize(UINT type, int, int) {
    if (type == SIZE_MINIMIZED) return;
    CClientDC dc(this);
    LayoutHeader(&dc);
    CountVisibleRows(&dc);
    LayoutRows(&dc);
    UpdateScrollBar();
}

void CTickBidAskWnd::OnVScroll(UINT code, UINT pos, CScrollBar*) {
    const int r = ScrollResult(m_firstRow, m_visibleRows, code, static_cast<int>(pos));
    // A negative result comes from a line up at row 0, where the bar already stands at 0 and need
    // not be moved.
    if (r < 0) {
        m_firstRow = 0;
    } else if (r < kLevels) {
        m_firstRow = r;
        if (m_scroll && m_scroll->GetSafeHwnd()) m_scroll->SetScrollPos(r, TRUE);
    }
    InvalidateRect(nullptr, TRUE);
}

void CTickBidAskWnd::OnColorChanged() {
    if (CColorSet* scheme = GetColorScheme(); scheme && m_scroll && m_scroll->GetSafeHwnd())
        m_scroll->ColorSetChange(scheme->GetStyle());
    if (GetSafeHwnd()) InvalidateRect(nullptr, TRUE);
}

// Replaces the text by dots only when the cell is narrower than both the text and a sample of one
// character with dots. With text 60 and sample 25 wide, a cell of 40 keeps the text, which
// DrawCell then shortens, and a cell of 20 gets "...". The font must already be selected.
CString CTickBidAskWnd::FitText(CDC* pDC, const CString& text, const CRect& rect, bool digits) {
    if (text.IsEmpty()) return text;
    const int width = pDC->GetTextExtent(text).cx;
    const int sample = pDC->GetTextExtent(digits ? "9..." : "國...").cx;
    return rect.Width() < std::min(width, sample) ? CString("...") : text;
}

void CTickBidAskWnd::DrawCell(CDC* pDC, const CString& text, const CRect& rect, COLORREF colour, COLORREF fill,
                              int format) {
    pDC->SetTextColor(colour);
    // A fill of 0 means that the background is left alone, so black cannot be asked for as a fill
    // colour.
    if (fill != 0) pDC->FillSolidRect(&rect, fill);
    CRect r = rect;
    const UINT align = format == 1 ? DT_CENTER : format == 2 ? DT_RIGHT : DT_LEFT;
    pDC->DrawText(text, &r, align | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
}

CString CTickBidAskWnd::VolumeText(int level, int side) {
    CStockKey* key = GetStockKey();
    if (!key) return "--";
    CString raw;
    // The levels lie in consecutive fields for each side: bid level 3 is field 25, ask level 3 is
    // field 35.
    const int v = key->GetFieldString((side == 0 ? 22 : 32) + level, raw, 0);
    // atof reads "--" as 0, so zero and missing volumes both reach the formatter as the number 0.
    if (v == 0 || v == kMissing) raw = "--";
    CString out;
    FormatQuoteValue(key->GetID(), key->GetSymbolType(), key->GetSubType(), &out, std::atof(raw),
                     side == 0 ? 72 : 74, key->GetField(13), key->GetField(128), nullptr, 0);
    return out;
}

int CTickBidAskWnd::MeasureVolumeColumn(CDC* pDC, int side) {
    if (!GetStockKey() || m_visibleRows <= 0) return 0;
    int widest = 0;
    // Measures the visible levels alone, so the column can change its width as the table scrolls.
    // DrawRows selects the digit font first, which the widths depend on.
    for (int r = 0; r < m_visibleRows && m_firstRow + r < kLevels; ++r)
        widest = std::max<int>(widest, pDC->GetTextExtent(VolumeText(m_firstRow + r, side)).cx);
    return widest;
}

void CTickBidAskWnd::DrawHeader(CDC* pDC) {
    CTickModeData* data = GetHostModeData();
    CFontRef* text = data ? data->GetFont(0) : nullptr;
    CFontRef* digit = data ? data->GetFont(1) : nullptr;
    if (!text) return;
    CFont* old = pDC->SelectObject(text->GetFont());
    pDC->SetBkMode(TRANSPARENT);
    DrawCell(pDC, FitText(pDC, CStrUtil::LoadResourceString(kStrBid), m_bidLabel, false), m_bidLabel,
             SchemeColor(21), SchemeColor(365), 1);
    DrawCell(pDC, FitText(pDC, CStrUtil::LoadResourceString(kStrAsk), m_askLabel, false), m_askLabel,
             SchemeColor(21), SchemeColor(366), 1);
    CStockKey* key = GetStockKey();
    if (key && digit) {
        pDC->SelectObject(digit->GetFont());
        CString bid, ask;
        key->GetFieldString(17, bid, 0);
        key->GetFieldString(27, ask, 0);
        DrawCell(pDC, FitText(pDC, bid, m_bidPrice, true), m_bidPrice, SchemeColor(21), SchemeColor(367), 1);
        DrawCell(pDC, FitText(pDC, ask, m_askPrice, true), m_askPrice, SchemeColor(21), SchemeColor(368), 1);
    }
    pDC->SelectObject(old);
}

void CTickBidAskWnd::DrawRows(CDC* pDC) {
    CTickModeData* data = GetHostModeData();
    CFontRef* digit = data ? data->GetFont(1) : nullptr;
    if (!GetStockKey() || !GetColorScheme() || !digit) return;
    CFont* old = pDC->SelectObject(digit->GetFont());
    pDC->SetBkColor(SchemeColor(20));
    bool empty = false;
    for (int r = 0; r < kLevels; ++r) empty = empty || m_bidRows[r].IsRectEmpty() || m_askRows[r].IsRectEmpty();
    // Cells can still be empty if painting comes before a usable layout, so they are laid out here
    // with the DC at hand.
    if (empty) LayoutRows(pDC);
    const int widest[2] = {MeasureVolumeColumn(pDC, 0), MeasureVolumeColumn(pDC, 1)};
    const int probe = pDC->GetTextExtent("(999)").cx;
    for (int r = 0; r < m_visibleRows; ++r) {
        const int i = m_firstRow + r;
        if (i >= kLevels) break;
        for (int side = 0; side < 2; ++side) {
            const CRect& cell = side == 0 ? m_bidRows[r] : m_askRows[r];
            CRect volume = cell;
            volume.right = std::min<int>(volume.right, volume.left + widest[side]);
            DrawCell(pDC, FitText(pDC, VolumeText(i, side), volume, true), volume, SchemeColor(21), 0, 2);
            // The count takes the right end of the cell but does not reach into the volume. In a
            // cell from 0 to 100 with a 45-pixel probe, a volume of 50 leaves the full 45, while
            // one of 60 leaves 40 and the count turns into dots.
            CRect count(std::max<int>(volume.right, cell.right - probe), cell.top, cell.right, cell.bottom);
            if (count.Width() < probe) {
                DrawCell(pDC, "...", count, SchemeColor(21), 0, 2);
            } else {
                DrawCell(pDC, CountText(GetLevelCount(i, side)), count, SchemeColor(21), 0, 2);
                // Drawn left-aligned into the rectangle that holds the right-aligned count, which
                // keeps the brackets in line down the column.
                DrawCell(pDC, "(", count, SchemeColor(21), 0, 0);
            }
        }
    }
    pDC->SelectObject(old);
}

void CTickBidAskWnd::DrawTable(CDC* pDC) {
    CRect client;
    GetClientRect(&client);
    DrawHeader(pDC);
    DrawRows(pDC);
    DrawModuleFrame(this, pDC, client);
}

void CTickBidAskWnd::OnDraw(CDC* pDC) {
    // the window's own painting only; the pane's pictures go through DrawToDC
    if (!GetColorScheme() || !dynamic_cast<CPaintDC*>(pDC)) return;
    PaintClipBox(pDC, [this](CDC* dc, const CRect&) {
        if (IsParentReady()) DrawTable(dc);
    });
}

void CTickBidAskWnd::DrawToDC(CDC* pDC, int scale) {
    if (!pDC || !GetColorScheme()) return;
    CRect client;
    GetClientRect(&client);
    // A picture starts without a background, so it is filled here before the host is asked whether
    // it is ready; an unready host gives a plain picture.
    pDC->FillSolidRect(&client, SchemeColor(20));
    if (!IsParentReady()) return;
    DrawHeader(pDC);
    DrawRows(pDC);
    if (NeedsScrollBar()) PrintScrollBarScaled(pDC, m_scroll.get(), scale);
    DrawModuleFrame(this, pDC, client);
}
