// The bid/ask detail child's Hong Kong broker queue: for each bid and ask
// price level its price and volume, then the brokers queued there with their
// four-digit numbers and names, bids on the left half and asks on the right.
#include "panes/tick/bidask/tickbatablewnd.h"

#include "common/paint/colorset.h"
#include "common/paint/quoteformat.h"
#include "dizi/fontref.h"
#include "pages/modes/modedata.h"
#include "panes/tick/pane/tickmodedata.h"
#include "qvstock/stockkey.h"
#include "resources/strings.h"

#include <algorithm>

namespace {

// Turns one loaded broker queue into rows that both halves of the table share. BuildHKQueue has to
// run first: it loads m_hkQueue and stores the larger broker count of each level in
// m_arrLevelRows. GetHKQueueRowCount and HKRowToLevel read that array to convert between scroll
// rows and a row inside a level. DrawHKQueueTables paints the header and passes the rest to
// DrawHKQueue, which walks the visible rows once per side and sends each to the price painter or
// the broker box painter. Side 0 is the bid and side 1 the ask throughout.
constexpr UINT kHKCellFormat = DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS;
constexpr UINT kHKBrokerFormat = DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;

// A null font or an empty text measures 0, so callers can use the width without testing either
// first.
int HKQueueTextWidth(CDC* dc, CFontRef* font, const CString& text) {
    return font && !text.IsEmpty() ? static_cast<int>(font->CalcTextSizeCached(dc, text).cx) : 0;
}

// Null fonts, empty texts and cells without width draw nothing, which lets a failed broker lookup
// be passed straight in. The back colour shows only when opaque is TRUE; callers that want a
// coloured cell fill it beforehand. The DC settings are put back in reverse order, so one cell
// does not affect the next.
void HKQueueDrawText(CDC* dc, CFontRef* font, const CString& text, CRect cell, COLORREF colour, COLORREF back,
                     BOOL opaque, UINT format) {
    if (!font || text.IsEmpty() || cell.right <= cell.left) return;
    CFont* old = dc->SelectObject(font->GetFont());
    const COLORREF oldText = dc->SetTextColor(colour);
    const COLORREF oldBack = dc->SetBkColor(back);
    const int mode = dc->SetBkMode(opaque ? OPAQUE : TRANSPARENT);
    dc->DrawText(text, &cell, format);
    dc->SetBkMode(mode);
    dc->SetBkColor(oldBack);
    dc->SetTextColor(oldText);
    dc->SelectObject(old);
}

} // namespace

BOOL CTickBATableWnd::IsHKQueueSymbol() {
    CStockKey* key = GetStockKey();
    if (!key || key->GetSymbolType() != 16) return FALSE;
    const int sub = key->GetSubType();
    return sub == 2 || sub == 201 || sub == 203 || sub == 204 || sub == 205;
}

// The three arrays are emptied before the first test, so a FALSE return leaves zero rows and the
// queue area stays blank instead of showing the previous symbol's boxes.
BOOL CTickBATableWnd::BuildHKQueue() {
    m_arrBidLevelBrokers.RemoveAll();
    m_arrAskLevelBrokers.RemoveAll();
    m_arrLevelRows.RemoveAll();
    CStockKey* key = GetStockKey();
    if (!key) return FALSE;
    const int kind = key->ModifyHKTickID(TICK_BROKER_QUEUE);
    if (kind < 0) return FALSE;
    key->GetTickCurrentIndex(kind);
    // Kinds 9 and 29 to 31 go through a refresh call of their own. Either refresh is issued before
    // Load reads the queue.
    if (kind == 9 || (kind >= 29 && kind <= 31)) key->UpdateNotsequenceTick(kind);
    else key->UpdateTick(kind, 0, 0);
    if (!m_hkQueue.Load(key, TICK_BROKER_QUEUE)) return FALSE;
    const int asks = m_hkQueue.GetLevelCountOf(1), bids = m_hkQueue.GetLevelCountOf(0);
    // Negative counts are raised to 0 before the cast; as a UINT, -1 would become 4294967295 and
    // swell the row total.
    for (int k = 0; k < asks; ++k) m_arrAskLevelBrokers.Add(static_cast<UINT>(std::max(m_hkQueue.GetLevelBrokerCount(k, 1), 0)));
    for (int k = 0; k < bids; ++k) m_arrBidLevelBrokers.Add(static_cast<UINT>(std::max(m_hkQueue.GetLevelBrokerCount(k, 0), 0)));
    // With 3 bid and 5 ask brokers the entry is 5, and a side that lacks the level counts as 0.
    // Taking the larger count gives the level the same height on both halves, so the next level
    // starts on the same row.
    for (int k = 0; k < std::max(asks, bids); ++k) {
        const UINT b = k < bids ? m_arrBidLevelBrokers[k] : 0u, a = k < asks ? m_arrAskLevelBrokers[k] : 0u;
        m_arrLevelRows.Add(std::max(a, b));
    }
    return TRUE;
}

// The 2 added per level are its price row and its caption row, so a level without brokers still
// takes two rows. HKRowToLevel has to use the same sum.
int CTickBATableWnd::GetHKQueueRowCount() const {
    int total = 0;
    for (INT_PTR k = 0; k < m_arrLevelRows.GetSize(); ++k) total += static_cast<int>(m_arrLevelRows[k]) + 2;
    return total;
}

// Subtracts whole levels until the row falls inside one. With broker rows {3, 5} the levels take 5
// and 7 rows, so row 6 becomes level 1, inLevel 1, its caption row. Rows below 0 or past the end
// return FALSE with both outputs at -1.
BOOL CTickBATableWnd::HKRowToLevel(int row, int& level, int& inLevel) const {
    level = inLevel = -1;
    if (row < 0) return FALSE;
    for (INT_PTR k = 0; k < m_arrLevelRows.GetSize(); ++k) {
        const int rows = static_cast<int>(m_arrLevelRows[k]) + 2;
        if (row < rows) {
            level = static_cast<int>(k);
            inLevel = row;
            return TRUE;
        }
        row -= rows;
    }
    return FALSE;
}

void CTickBATableWnd::HKBoxColours(int level, int side, int& fill, int& frame, int& textBack) {
    // The parity of level plus side makes a checkerboard: the bid box of level 0 matches the ask
    // box of level 1, and boxes next to or below each other differ.
    if ((level + side) % 2 != 0) {
        fill = 125;
        frame = 127;
        textBack = 31;
    } else {
        fill = 124;
        frame = 126;
        textBack = 98;
    }
}

// The first matching row wins, and no match gives an empty name. Byte order agrees with numeric
// order only while the bounds are padded like the number: "0015" lies between "0010" and "0019",
// but "15" would not.
CString CTickBATableWnd::FindBrokerInfo(const CArray<CStringArray>* table, int number) {
    if (!table) return CString();
    // Rows of at least {first number, last number, name}; the number matches
    // a row when it equals either bound or lies between them (byte order).
    const CString text = CHKBrokerQueue::PadBroker(number);
    for (INT_PTR i = 0; i < table->GetSize(); ++i) {
        const CStringArray& row = table->GetAt(i);
        if (row.GetSize() < 3) continue;
        if (text.Compare(row.GetAt(0)) >= 0 && text.Compare(row.GetAt(1)) <= 0) return row.GetAt(2);
    }
    return CString();
}

void CTickBATableWnd::DrawHKQueueTables(CDC* pDC, const CRect& client) {
    CRect area = client;
    area.right = IsFullScreenBare(this) ? client.right + 2 : client.right - 16;
    if (area.right <= area.left) return;
    DrawHKQueueHeader(pDC, area);
    // Measured with the same arguments as in DrawHKQueueHeader, so the queue starts exactly where
    // the header cells end. Change both together.
    const int text = GetLineHeight(pDC, 0, FALSE, TRUE);
    CRect queue = area;
    queue.top += std::max(text, 0);
    DrawHKQueue(pDC, queue);
}

void CTickBATableWnd::DrawHKQueueHeader(CDC* pDC, const CRect& area) {
    CTickModeData* data = GetHostModeData();
    if (!data) return;
    const int h = GetLineHeight(pDC, 0, FALSE, TRUE);
    if (h <= 0) return;
    // Integer division leaves any remainder unused at the right: a width of 402 gives quarters of
    // 100, and the first cell runs from 2 to 98 after its insets.
    const int quarter = area.Width() / 4;
    const int items[4] = {17, 22, 27, 32};
    for (int i = 0; i < 4; ++i) {
        CellRequest r;
        r.area = area;
        r.cell = CRect(area.left + i * quarter + 2, area.top, area.left + (i + 1) * quarter - 2, area.top + h);
        r.item = items[i];
        r.align = 0;
        DrawLabelCell(pDC, r);
    }
}

void CTickBATableWnd::DrawHKLevelRow(CDC* pDC, const CRect& row, int level, int side) {
    CTickModeData* data = GetHostModeData();
    CStockKey* key = GetStockKey();
    if (!data || !key) return;
    pDC->FillSolidRect(&row, SchemeColor(20));
    CString price, volume;
    const int p = m_hkQueue.GetLevelPriceText(key, level, side, price);
    const int v = m_hkQueue.GetLevelValueText(level, side, volume);
    int colour = 27, back = 20;
    // A zero price counts as missing. Both texts become "--", and the limit and reference tests
    // are skipped.
    if (p == 0 || p == CHKBrokerQueue::kMissing) {
        price = volume = "--";
    } else {
        const int up = key->GetField(FID_LIMIT_UP), down = key->GetField(FID_LIMIT_DOWN), ref = key->GetField(FID_REF);
        // The limits are tested before the reference, so a price at its limit gets the limit
        // colours and not the plain rise or fall colour.
        if (up != QV_MISSING && p == up) {
            colour = 347;
            back = 31;
        } else if (down != QV_MISSING && p == down) {
            colour = 348;
            back = 33;
        } else if (ref != QV_MISSING && ref >= 1 && p != ref) {
            colour = p > ref ? 28 : 29;
        }
        if (v != CHKBrokerQueue::kMissing) {
            CString formatted;
            FormatQuoteValue(key->GetID(), key->GetSymbolType(), key->GetSubType(), &formatted, v, 72,
                             key->GetField(FID_REF_VOLUME), key->GetField(FID_VOLUME_UNIT), nullptr, 0);
            // If formatting yields nothing, the text from GetLevelValueText stays.
            if (!formatted.IsEmpty()) volume = formatted;
        }
    }
    CFontRef* digit = data->GetFont(1);
    const int mid = row.left + row.Width() / 2;
    CRect left(row.left, row.top, mid, row.bottom), right(mid + 2, row.top, row.right, row.bottom);
    const int sample = HKQueueTextWidth(pDC, digit, "9...");
    CRect priceCell = left;
    priceCell.right = std::min(priceCell.left + HKQueueTextWidth(pDC, digit, price), left.right);
    // Only the width of the price text is filled, cut off at the left half. The fill has to come
    // before the text, which is drawn transparently over it.
    if (back != 20) pDC->FillSolidRect(&priceCell, SchemeColor(back));
    HKQueueDrawText(pDC, digit,
                    FitCellText(price, left.Width(), sample, HKQueueTextWidth(pDC, digit, price),
                                HKQueueTextWidth(pDC, digit, "(...")),
                    left, SchemeColor(colour), SchemeColor(back), FALSE, kHKCellFormat | DT_LEFT);
    HKQueueDrawText(pDC, digit,
                    FitCellText(volume, right.Width(), sample, HKQueueTextWidth(pDC, digit, volume),
                                HKQueueTextWidth(pDC, digit, "(...")),
                    right, SchemeColor(27), SchemeColor(20), FALSE, kHKCellFormat | DT_LEFT);
}

void CTickBATableWnd::DrawHKLevelBox(CDC* pDC, const CRect& row, int level, int side, int inLevel) {
    CTickModeData* data = GetHostModeData();
    if (!data) return;
    int fill = 124, frame = 126, textBack = 98;
    HKBoxColours(level, side, fill, frame, textBack);
    // Row 1 is the caption and brokers start at row 2, so 3 brokers give last = 4. Without brokers
    // last is 1, and the caption row carries both the top and the bottom edge.
    const int last = level < m_arrLevelRows.GetSize() ? static_cast<int>(m_arrLevelRows[level]) + 1 : 1;
    // The rows of one level form one box: its top inset at the caption row,
    // its bottom at the last broker row.
    CRect box = row;
    box.DeflateRect(1, 0);
    if (inLevel == 1) box.top += 1;
    if (inLevel == last) box.bottom -= 1;
    pDC->FillSolidRect(&box, SchemeColor(fill));
    const COLORREF edge = SchemeColor(frame);
    pDC->FillSolidRect(box.left, box.top, 1, box.Height(), edge);
    pDC->FillSolidRect(box.right - 1, box.top, 1, box.Height(), edge);
    if (inLevel == 1) pDC->FillSolidRect(box.left, box.top, box.Width(), 1, edge);
    if (inLevel == last) pDC->FillSolidRect(box.left, box.bottom - 1, box.Width(), 1, edge);

    const int mid = row.left + row.Width() / 2;
    CRect number(row.left + 2, row.top, mid - 2, row.bottom), name(mid + 2, row.top, row.right - 2, row.bottom);
    CFontRef* text = data->GetFont(0);
    CFontRef* digit = data->GetFont(1);
    if (inLevel == 1) {
        const CString caption = CStrUtil::LoadResourceString(47359), second = CStrUtil::LoadResourceString(47360);
        HKQueueDrawText(pDC, text, caption, number, SchemeColor(21), SchemeColor(textBack), FALSE, kHKBrokerFormat);
        if (name.Width() >= HKQueueTextWidth(pDC, text, second))
            HKQueueDrawText(pDC, text, second, name, SchemeColor(21), SchemeColor(textBack), FALSE, kHKBrokerFormat);
        return;
    }
    // Row 2 holds broker 0. On a missing broker the row keeps its box, already painted above, so
    // the shorter side still closes at the shared height.
    const int broker = m_hkQueue.GetBroker(level, side, inLevel - 2);
    if (broker == CHKBrokerQueue::kMissing) return;
    HKQueueDrawText(pDC, digit, CHKBrokerQueue::PadBroker(broker), number, SchemeColor(21), SchemeColor(textBack),
                    FALSE, kHKBrokerFormat);
    if (name.Width() >= HKQueueTextWidth(pDC, text, CString("國"))) {
        const CString who = FindBrokerInfo(CStockKey::GetInfoArray(7), broker);
        HKQueueDrawText(pDC, text, who, name, SchemeColor(21), SchemeColor(textBack), FALSE, kHKBrokerFormat);
    }
}

void CTickBATableWnd::DrawHKQueue(CDC* pDC, const CRect& area) {
    // Rows mix both fonts, so the taller one sets the height for all of them.
    const int rowH = std::max(GetLineHeight(pDC, 0, FALSE, TRUE), GetLineHeight(pDC, 1, FALSE, TRUE));
    if (rowH <= 0) return;
    const int mid = area.left + area.Width() / 2;
    const int total = GetHKQueueRowCount();
    // The scroll position counts rows, not pixels.
    const int first = std::max(GetScrollPosition(), 0);
    for (int side = 0; side < 2; ++side) {
        const int left = side == 0 ? area.left : mid, right = side == 0 ? mid : area.right;
        int y = area.top;
        for (int row = first; row < total; ++row) {
            if (y >= area.bottom) break;
            int level = 0, inLevel = 0;
            if (!HKRowToLevel(row, level, inLevel)) break;
            const CRect cell(left, y, right, std::min(y + rowH, static_cast<int>(area.bottom)));
            // y moves on before the level test, so a side that lacks this level leaves a gap and
            // stays in line with the other side.
            y += rowH;
            if (level >= m_hkQueue.GetLevelCountOf(side)) continue;
            if (inLevel == 0) DrawHKLevelRow(pDC, cell, level, side);
            else DrawHKLevelBox(pDC, cell, level, side, inLevel);
        }
    }
}
