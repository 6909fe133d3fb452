// The Hong Kong market-rule and the odd-lot trade children of the tick pane.
#include "panes/tick/hk/tickhkrulewnd.h"

#include "common/paint/quoteformat.h"
#include "resources/strings.h"
#include "common/paint/texthelpers.h"
#include "dizi/fontref.h"
#include "panes/tick/pane/tickmodedata.h"
#include "qvstock/qvstock.h"

#include <algorithm>

namespace {

using tickquote::kMissing;

// Draws two captioned blocks of label and value pairs inside a tick pane. The base class does the
// painting and asks its derived class which symbols qualify, which fields fill the blocks, and
// what text and colours each value gets; one derived class serves Hong Kong market rules, the
// other odd-lot trades. A paint pass enters through DrawAll, measures four column widths, then
// paints caption, rows, caption, rows. The widths are kept between passes and start afresh when
// the area changes size or the symbol changes, so measuring must come before any row is drawn.
constexpr int kGap = 5;
constexpr UINT kIdsNotAvailable = 64589;

// Hong Kong: auction values, then the trading rules.
constexpr int kHKBlock1[] = {FID_HK_IEV, FID_HK_CURRENCY, FID_HK_PREV_CLOSE, FID_HK_NOMINAL, FID_HK_IEP, -1};
// The first half is the left column and the second half the right, so FID_HK_LOT shares a row with
// FID_HK_VCM_LOW and FID_HK_VCM_REF with FID_HK_VCM_HIGH. A -1 leaves its half of the row blank.
constexpr int kHKBlock2[] = {FID_HK_LOT,     FID_HK_VCM_REF,    FID_HK_SPREAD, FID_HK_CAS_REF, FID_HK_SHORT_SELL,
                             FID_HK_VCM_LOW, FID_HK_VCM_HIGH, -1,            -1,             -1};
// Odd lots: price, bid, last odd shares, ask; then the day's odd shares.
constexpr int kOddBlock1[] = {FID_ODD_PRICE, FID_ODD_BID, FID_ODD_LAST_VOLUME, FID_ODD_ASK};
// The -1 is needed: BlockRows halves the slot count, so a single slot would give no row at all.
constexpr int kOddBlock2[] = {FID_ODD_VOLUME, -1};

struct Label {
    int field;
    UINT id;
};
// The resource ids do not follow the field order (520 has 64597, 521 has 64601), so they have to
// be looked up and cannot be computed from the field.
constexpr Label kHKLabels[] = {{520, 64597}, {521, 64601}, {522, 64599}, {523, 64598}, {524, 64600}, {525, 64602},
                               {526, 64603}, {527, 64593}, {528, 64595}, {529, 64592}, {530, 64596}, {531, 64594}};
constexpr Label kOddLabels[] = {{16, 60524},  {226, 39403}, {227, 39407}, {228, 39401},
                                {229, 39405}, {78, 39402},  {79, 39406}};

CString LabelOf(std::span<const Label> labels, int field) {
    for (const Label& l : labels)
        if (l.field == field) return CStrUtil::LoadResourceString(l.id);
    // A field without an entry yields an empty label, which adds no width to its column.
    return CString();
}

// Both ends belong to the range.
bool In(int v, int lo, int hi) { return v >= lo && v <= hi; }

// The prices of the Hong Kong blocks: coloured against the reference price.
bool IsHKPrice(int field) {
    // Fields left out here, such as the lot or the currency, keep the neutral colour, and a zero
    // in them is not replaced by "--".
    return field == FID_HK_VCM_REF || field == FID_HK_VCM_LOW || field == FID_HK_VCM_HIGH ||
           field == FID_HK_CAS_REF || field == FID_HK_NOMINAL || field == FID_HK_IEP || field == FID_HK_PREV_CLOSE;
}

} // namespace

namespace tickblocks {

// Pairs slot i with slot i + half: six slots give the rows (0,3), (1,4) and (2,5). With an odd
// count the last slot is dropped.
std::vector<std::pair<int, int>> BlockRows(std::span<const int> slots) {
    std::vector<std::pair<int, int>> rows;
    const size_t half = slots.size() / 2;
    for (size_t i = 0; i < half; ++i) rows.emplace_back(slots[i], slots[i + half]);
    return rows;
}

} // namespace tickblocks

// ---- the shared drawing -------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CTickBlockQuoteWnd, CTickQuoteWnd)

void CTickBlockQuoteWnd::OnSymbolChanged() {
    CTickQuoteWnd::OnSymbolChanged();
    if (CStockKey* key = GetStockKey()) {
        LoadLayoutTable();
        const int type = key->GetSymbolType();
        int extra = 0;
        // Some symbol types need one more UpdateTick call, with a first argument of 5 or 9; for
        // other types extra stays 0 and no call is made.
        if (type == 2 || type == 3 || type == 4 || type == 11 || type == 15) extra = 5;
        else if (type == 12 || type == 27) extra = 9;
        if (extra) key->UpdateTick(extra, 0, 0);
    }
    // An empty size never equals the non-empty area DrawBlocks gets, so the next paint drops the
    // widths measured for the previous symbol.
    m_lastSize = CSize();
    Repaint();
}

int CTickBlockQuoteWnd::DrawAll(CDC* pDC, const CRect& area, const CRect&) {
    // DrawCaption appends to this list, so it is emptied on every pass, even one that then draws
    // nothing.
    m_captionBoxes.clear();
    CStockKey* key = GetStockKey();
    // DrawBlocks uses the host mode data without a check of its own and relies on this test.
    if (!key || !tickquote::HasQuoteTable(key->GetSymbolType()) || area.IsRectEmpty() || !GetHostModeData()) return 0;
    bool notAvailable = false;
    // The result is 1 only when the blocks branch was taken; painting the "not available" text
    // still returns 0.
    if (ShowsBlocks(key, notAvailable)) {
        DrawBlocks(pDC, area);
        return 1;
    }
    if (notAvailable) DrawNotAvailable(pDC, area);
    return 0;
}

void CTickBlockQuoteWnd::DrawNotAvailable(CDC* pDC, const CRect& rect) {
    CTickModeData* data = GetHostModeData();
    // The fill comes before the font test, so earlier content is erased even when no text can be
    // drawn.
    pDC->FillSolidRect(&rect, SchemeColor(20));
    if (!data || !data->GetFont(0)) return;
    CFont* old = pDC->SelectObject(data->GetFont(0)->GetFont());
    const COLORREF oldColour = pDC->SetTextColor(SchemeColor(21));
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    CRect r = rect;
    pDC->DrawText(CStrUtil::LoadResourceString(kIdsNotAvailable), &r, DT_CENTER | DT_SINGLELINE);
    pDC->SetBkMode(oldMode);
    pDC->SetTextColor(oldColour);
    pDC->SelectObject(old);
}

void CTickBlockQuoteWnd::DrawBlocks(CDC* pDC, const CRect& rect) {
    CTickModeData* data = GetHostModeData();
    // Font 0 serves labels and text values, font 1 the numbers; without both nothing is drawn.
    CFontRef* textFont = data->GetFont(0);
    CFontRef* digit = data->GetFont(1);
    if (!textFont || !digit) return;
    const tickblocks::Block blocks[2] = {GetBlock(0), GetBlock(1)};
    // Widths only grow between resizes, so that they do not move on every tick.
    if (m_lastSize != rect.Size()) {
        // Between resets the widths hold the result of the last pass, including any spreading done
        // below, and not the bare measurements.
        std::fill(std::begin(m_widths), std::end(m_widths), 0);
        m_lastSize = rect.Size();
    }
    // An extent depends on the font selected at that moment, so each measurement selects its own
    // font and puts the old one back.
    auto measure = [&](CFontRef* font, const CString& text) {
        CFont* old = pDC->SelectObject(font->GetFont());
        const int w = pDC->GetTextExtent(text).cx;
        pDC->SelectObject(old);
        return w;
    };
    // Labels over the larger block, values over both.
    const tickblocks::Block& larger = blocks[0].slots.size() >= blocks[1].slots.size() ? blocks[0] : blocks[1];
    // Labels of the smaller block do not widen the columns. When both have the same number of
    // slots, the first block counts as the larger.
    for (const auto& [l, r] : tickblocks::BlockRows(larger.slots)) {
        if (l > 0) m_widths[0] = std::max(m_widths[0], measure(textFont, GetFieldLabel(l)));
        if (r > 0) m_widths[2] = std::max(m_widths[2], measure(textFont, GetFieldLabel(r)));
    }
    for (const tickblocks::Block& b : blocks)
        for (const auto& [l, r] : tickblocks::BlockRows(b.slots)) {
            CString t;
            if (l > 0) {
                // This is the text before GetValueColors, which may still replace it with "--"
                // when the cell is painted.
                GetFieldValueText(l, t);
                m_widths[1] = std::max(m_widths[1], measure(IsTextValue(l) ? textFont : digit, t));
            }
            if (r > 0) {
                GetFieldValueText(r, t);
                m_widths[3] = std::max(m_widths[3], measure(IsTextValue(r) ? textFont : digit, t));
            }
        }
    // Four equal columns when they fit, the gaps spread between them; the
    // width spread over the columns when four of the widest do not fit; else
    // as measured.
    m_gap = kGap;
    const int widest = *std::max_element(std::begin(m_widths), std::end(m_widths));
    const int need = m_widths[0] + m_widths[1] + m_widths[2] + m_widths[3] + 3 * kGap;
    // When even the measured widths do not fit, they stay as they are and DrawBlockRows cuts the
    // cells at the right edge.
    if (need <= rect.Width()) {
        // With a width of 415 and a widest column of 90, 4 * 90 + 15 = 375 fits, so every column
        // becomes 90 and the gap (415 - 360) / 3 = 18. With a width of 300 and columns 40, 90, 60
        // and 90, the sum 295 fits but 375 does not, so FitColumnWidths gets 285 to share out.
        if (4 * widest + 3 * kGap <= rect.Width()) {
            std::fill(std::begin(m_widths), std::end(m_widths), widest);
            m_gap = (rect.Width() - 4 * widest) / 3;
        } else {
            // The quote table's spreading: narrow columns widen to one width.
            tickquote::FitColumnWidths(rect.Width() - 3 * kGap, m_widths, 4);
        }
    }
    // Labels and numbers share a row, so the taller of the two fonts sets its height.
    const int h = std::max(GetLineHeight(pDC, 0, FALSE, TRUE), GetLineHeight(pDC, 1, FALSE, TRUE));
    if (h <= 0) return;
    // For a top of 0 and h = 16 the caption box spans 5 to 26 and the first row starts at 31.
    const CRect box1 = DrawCaption(pDC, CStrUtil::LoadResourceString(blocks[0].caption), rect.left, rect.top, h);
    const int rows1 = box1.bottom + kGap;
    DrawBlockRows(pDC, rect, rows1, tickblocks::BlockRows(blocks[0].slots), h);
    // The space above this caption follows GetFirstBlockRows(), not the number of rows really
    // painted. Continuing the example with 3 rows, the top passed is 31 + 48 + 5 = 84, the box
    // spans 89 to 110 and its rows start at 115.
    const CRect box2 = DrawCaption(pDC, CStrUtil::LoadResourceString(blocks[1].caption), rect.left,
                                   rows1 + GetFirstBlockRows() * h + kGap, h);
    DrawBlockRows(pDC, rect, box2.bottom + kGap, tickblocks::BlockRows(blocks[1].slots), h);
}

CRect CTickBlockQuoteWnd::DrawCaption(CDC* pDC, const CString& caption, int left, int top, int rowHeight) {
    CTickModeData* data = GetHostModeData();
    CFontRef* font = data ? data->GetFont(0) : nullptr;
    // Without a font the box is empty but still positioned, so the caller can go on computing from
    // its bottom.
    if (!font) return CRect(left, top, left, top);
    CFont* old = pDC->SelectObject(font->GetFont());
    const int w = pDC->GetTextExtent(caption).cx;
    const CRect box(left, top + kGap, left + w + kGap, top + kGap + rowHeight + kGap);
    pDC->FillSolidRect(&box, SchemeColor(20));
    const COLORREF oldColour = pDC->SetTextColor(SchemeColor(21));
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    CRect text = box;
    pDC->DrawText(caption, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    pDC->Draw3dRect(&box, SchemeColor(395), SchemeColor(395));
    pDC->SetBkMode(oldMode);
    pDC->SetTextColor(oldColour);
    pDC->SelectObject(old);
    m_captionBoxes.push_back(box);
    return box;
}

// Returns the y just below the last painted row, which equals top when no row fits.
int CTickBlockQuoteWnd::DrawBlockRows(CDC* pDC, const CRect& block, int top,
                                      const std::vector<std::pair<int, int>>& rows, int rowHeight) {
    int y = top;
    for (const auto& [left, right] : rows) {
        // A row may pass the bottom by one pixel: with a bottom of 100 and rows of 16, a row at 85
        // is painted and one at 86 ends the loop.
        if (y + rowHeight > block.bottom + 1) break;
        int x = block.left;
        // Each field appears twice because it fills two columns, its label in the even one and its
        // value in the odd one.
        const int fields[4] = {left, left, right, right};
        for (int c = 0; c < 4; ++c) {
            if (x > block.right) break;
            // The last visible cell is cut at the block's right edge, so columns that are too wide
            // do not paint outside it.
            const CRect cell(x, y, std::min<int>(x + m_widths[c], block.right), y + rowHeight);
            if (fields[c] > 0) {
                if (c % 2 == 0) DrawLabelCell(pDC, cell, fields[c], false);
                else DrawBlockValue(pDC, cell, block, fields[c]);
            }
            x += m_widths[c] + m_gap;
        }
        y += rowHeight;
    }
    return y;
}

// Text and alignment go to FitTextToCell by pointer, so it works on local copies and the caller's
// string stays unchanged.
void CTickBlockQuoteWnd::DrawBlockText(CDC* pDC, CFontRef* font, const CString& text, const CRect& cell, bool right,
                                       COLORREF colour) {
    if (!font || cell.IsRectEmpty()) return;
    CString shown = text;
    int align = right ? DT_RIGHT : DT_LEFT;
    FitTextToCell(pDC, font, &shown, &align, cell, 0);
    CFont* old = pDC->SelectObject(font->GetFont());
    const COLORREF oldColour = pDC->SetTextColor(colour);
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    CRect r = cell;
    pDC->DrawText(shown, &r, static_cast<UINT>(align) | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
    pDC->SetBkMode(oldMode);
    pDC->SetTextColor(oldColour);
    pDC->SelectObject(old);
}

void CTickBlockQuoteWnd::DrawBlockValue(CDC* pDC, const CRect& cellIn, const CRect& table, int field) {
    CTickModeData* data = GetHostModeData();
    if (!data || !GetStockKey()) return;
    CRect cell = cellIn;
    cell.right = std::min(cell.right, table.right);
    // The cell is stretched one pixel into the next row; the recorded rectangle and the limit box
    // include that pixel.
    cell.bottom += 1;
    CString text;
    const int value = GetFieldValueText(field, text);
    int textEntry = 27, boxEntry = -1;
    // This call may also change the text, so it has to run before the text is recorded, measured
    // for the box and drawn.
    GetValueColors(field, value, text, textEntry, boxEntry);
    CFontRef* font = IsTextValue(field) ? data->GetFont(0) : data->GetFont(1);
    PaintedCell painted;
    painted.rect = cell;
    painted.field = field;
    painted.text = text;
    painted.textEntry = textEntry;
    painted.boxEntry = boxEntry;
    AddPaintedCell(painted);
    if (boxEntry >= 0 && font) {
        // A limit price: the box as wide as the text at the right.
        CFont* old = pDC->SelectObject(font->GetFont());
        // Capping at the cell width keeps a long price's box from running left over the label.
        const int w = std::min<int>(pDC->GetTextExtent(text).cx, cell.Width());
        pDC->SelectObject(old);
        pDC->FillSolidRect(CRect(cell.right - w, cell.top, cell.right, cell.bottom), SchemeColor(boxEntry));
    }
    DrawBlockText(pDC, font, text, cell, true, SchemeColor(textEntry));
}

// ---- Hong Kong market rules -----------------------------------------------------------------

IMPLEMENT_DYNCREATE(CHKMarketRuleWnd, CTickBlockQuoteWnd)

tickblocks::Block CHKMarketRuleWnd::GetBlock(int index) const {
    return index == 0 ? tickblocks::Block{64590, kHKBlock1} : tickblocks::Block{64591, kHKBlock2};
}

bool CHKMarketRuleWnd::ShowsBlocks(CStockKey* key, bool& notAvailable) const {
    // Hong Kong stocks (the Hong Kong exchange, symbol type 16).
    const bool hk = key->GetExchID() == 12 && key->GetSymbolType() == 16;
    // Any other symbol gets the "not available" text, unlike the odd-lot window, which then paints
    // nothing.
    notAvailable = !hk;
    return hk;
}

CString CHKMarketRuleWnd::GetFieldLabel(int field) {
    return GetStockKey() ? LabelOf(kHKLabels, field) : CString();
}

bool CHKMarketRuleWnd::IsTextValue(int field) const { return field == FID_HK_SHORT_SELL || field == FID_HK_CURRENCY; }

// The text goes out through the parameter, while the raw number is returned for GetValueColors to
// compare; kMissing stands for no value.
int CHKMarketRuleWnd::GetFieldValueText(int field, CString& text) {
    text.Empty();
    CStockKey* key = GetStockKey();
    if (!key) return kMissing;
    switch (field) {
    case FID_HK_LOT:
    case FID_HK_IEV: {
        const int v = key->GetField(field);
        if (v == kMissing) {
            text = "--";
        } else {
            FormatQuoteValue(key->GetID(), key->GetSymbolType(), key->GetSubType(), &text, v, field, key->GetField(13),
                             key->GetField(128), nullptr, 0);
            if (text.IsEmpty()) text = "--";
        }
        return v;
    }
    case FID_HK_SHORT_SELL: {
        CString code;
        key->GetFieldString(field, code, 0);
        const int v = key->GetField(field);
        // The first letter of the field's string decides. If that string is empty, the number
        // itself is taken as a character code, so 66 reads as 'B'; a missing number becomes 0 and
        // ends up as "--".
        const char c = !code.IsEmpty() ? code[0] : static_cast<char>(v == kMissing ? 0 : v);
        text = c == 'B' ? CStrUtil::LoadResourceString(64605)
               : c == 'N' ? CStrUtil::LoadResourceString(64604)
               : c == 'S' ? CStrUtil::LoadResourceString(64606)
                          : CString("--");
        return v;
    }
    default:
        // This test relies on the numeric order of the field ids: a field outside the range gets
        // empty text and kMissing.
        if (In(field, FID_HK_LOT, FID_HK_CURRENCY)) {
            key->GetFieldString(field, text, 0);
            if (text.IsEmpty()) text = "--";
            // The currency has no number to compare; the 0 does no harm because IsHKPrice excludes
            // that field.
            return field == FID_HK_CURRENCY ? 0 : key->GetField(field);
        }
        return kMissing;
    }
}

void CHKMarketRuleWnd::GetValueColors(int field, int value, CString& text, int& textEntry, int& boxEntry) {
    boxEntry = -1;
    textEntry = 27;
    if (!IsHKPrice(field)) return;
    // A price of zero counts as no price, so whatever was formatted is replaced by "--".
    if (value == 0 || value == kMissing) {
        text = "--";
        return;
    }
    const int ref = GetStockKey()->GetField(FID_REF);
    if (ref == kMissing) return;
    // With a reference of 5000, 5050 takes entry 28, 4950 takes 29 and 5000 stays at 27.
    textEntry = value > ref ? 28 : value < ref ? 29 : 27;
}

// ---- odd lots -------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CTickOddLotTradeWnd, CTickBlockQuoteWnd)

void CTickOddLotTradeWnd::LoadLayoutTable() { m_table = tickquote::OddShareLayoutTable(); }

tickblocks::Block CTickOddLotTradeWnd::GetBlock(int index) const {
    return index == 0 ? tickblocks::Block{60522, kOddBlock1} : tickblocks::Block{60523, kOddBlock2};
}

bool CTickOddLotTradeWnd::ShowsBlocks(CStockKey* key, bool& notAvailable) const {
    // A symbol of another type draws neither blocks nor a note, and DrawAll returns 0.
    notAvailable = false;
    return key->GetSymbolType() == 1;
}

CString CTickOddLotTradeWnd::GetFieldLabel(int field) {
    return GetStockKey() ? LabelOf(kOddLabels, field) : CString();
}

int CTickOddLotTradeWnd::GetFieldValueText(int field, CString& text) {
    text.Empty();
    CStockKey* key = GetStockKey();
    if (!key) return kMissing;
    switch (field) {
    case FID_ODD_BID:
    case FID_ODD_ASK:
    case FID_ODD_PRICE:
        // No "--" is set here because GetValueColors does that for these three prices; the volumes
        // below must do it themselves, as that method returns early for them.
        key->GetFieldString(field, text, 0);
        return key->GetField(field);
    case FID_ODD_VOLUME:
    case FID_ODD_LAST_VOLUME: {
        const int v = key->GetField(field);
        if (v == kMissing) text = "--";
        else key->GetFieldString(field, text, 0);
        return v;
    }
    case FID_CHANGE:
    case FID_CHANGE_RATIO: {
        const int odd = key->GetField(FID_ODD_PRICE), ref = key->GetField(FID_REF);
        // The change needs a positive odd-lot price and a reference; otherwise there is nothing to
        // subtract.
        if (odd <= 0 || odd == kMissing || ref == kMissing) {
            text = "--";
            return kMissing;
        }
        if (field == FID_CHANGE) key->GetPriceChangeString(odd, ref, text, 1);
        else key->GetPriceChangeRatioString(odd, ref, text, 0);
        if (text.IsEmpty()) text = "--";
        return odd - ref;
    }
    default: return kMissing;
    }
}

void CTickOddLotTradeWnd::GetValueColors(int field, int value, CString& text, int& textEntry, int& boxEntry) {
    boxEntry = -1;
    textEntry = 27;
    if (field != FID_ODD_BID && field != FID_ODD_ASK && field != FID_ODD_PRICE) return;
    if (value == 0 || value == kMissing) {
        text = "--";
        return;
    }
    CStockKey* key = GetStockKey();
    const int up = key->GetField(FID_LIMIT_UP), down = key->GetField(FID_LIMIT_DOWN), ref = key->GetField(FID_REF);
    // The limits come before the reference, since a limit price would otherwise only be coloured
    // as up or down. Zero and kMissing have already returned, so an absent limit cannot match
    // here.
    if (value == up) {
        boxEntry = 31;
        textEntry = 347;
    } else if (value == down) {
        boxEntry = 33;
        textEntry = 348;
    } else if (ref != kMissing) {
        textEntry = value > ref ? 28 : value < ref ? 29 : 27;
    }
}
