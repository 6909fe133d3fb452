// The tick pane's quote table child: the trades that trial-match notes leave
// out of the minute statistics, and the two-sided list of the quote
// providers' standing quotes of the dealer-quoted symbol types.
#include "panes/tick/quote/tickquotewnd.h"

#include "common/paint/colorset.h"
#include "common/paint/texthelpers.h"
#include "dizi/fontref.h"
#include "panes/tick/pane/tickmodedata.h"
#include "qvstock/qvstock.h"
#include "resources/strings.h"

#include <algorithm>
#include <numeric>

using namespace tickquote;

namespace {

constexpr UINT kStrProviders = 39131;     // header of the provider names
constexpr UINT kStrSideA = 39007;         // bid side
constexpr UINT kStrSideB = 39008;         // ask side

// The same tick kind is read in LoadProviderRows and answered by RefreshTickKindOf for types 12
// and 27, so both must keep using this one constant.
constexpr int kTickProviders = 9;
constexpr int kFieldProviderCode = 68;
constexpr int kFieldProviderQty = 69;
constexpr int kFieldProviderPrice = 48;
constexpr int kFieldProviderSide = 71;

} // namespace

// ---- excluded trades ----

void CTickQuoteWnd::CollectExcludedTicks() { m_excluded = TrialMatchRows(GetStockKey()); }

// Looks the index up in m_excluded, a stored set that CollectExcludedTicks replaces as a whole,
// instead of asking the symbol's trades again for each row.
BOOL CTickQuoteWnd::IsExcludedTick(int index) const { return m_excluded.count(index) ? TRUE : FALSE; }

// ---- quote providers ----

int CTickQuoteWnd::GetRefreshTickKind() const {
    // The cast is needed because GetStockKey is not a const method; the key is only read here.
    return RefreshTickKindOf(const_cast<CTickQuoteWnd*>(this)->GetStockKey());
}

// Maps a symbol type to the tick kind to refresh, and gives -1 for a null key or a type not
// listed. Type 12, for example, gives 9, the kind LoadProviderRows reads, while type 3 gives 5.
int CTickQuoteWnd::RefreshTickKindOf(const CStockKey* key) {
    if (!key) return -1;
    switch (key->GetSymbolType()) {
    case 2:
    case 3:
    case 4:
    case 11:
    case 15: return 5;
    case 12:
    case 27: return kTickProviders;
    default: return -1;
    }
}

// The info numbers must agree with those LoadProviderRows passes to SetInfoKind: 1 for type 12 and
// 5 for type 27. Other types request nothing.
void CTickQuoteWnd::RequestInfoData(CStockKey* key) {
    if (!key) return;
    const int type = key->GetSymbolType();
    if (type == 12) CStockKey::AddInfoData(1);
    else if (type == 27) CStockKey::AddInfoData(5);
}

// The bound is the number of rows loaded for that side, not the array size, so rows left from an
// earlier load are never handed out. The pointer refers into m_providers, and the next
// LoadProviderRows rewrites what it points to.
const CQuoteProviderRow* CTickQuoteWnd::GetProviderRow(int side, int index) const {
    if (side < 0 || side > 1 || index < 0 || index >= m_providerCount[side]) return nullptr;
    return &m_providers[static_cast<size_t>(side)][static_cast<size_t>(index)];
}

// Splits the symbol's single run of provider quotes into two sides, keeping delivery order within
// each. The counts are zeroed before any check, so a FALSE return leaves an empty list and not the
// previous symbol's rows. TRUE only means that the type has providers; both sides may still be
// empty.
BOOL CTickQuoteWnd::LoadProviderRows() {
    m_providerCount[0] = m_providerCount[1] = 0;
    CStockKey* key = GetStockKey();
    if (!key) return FALSE;
    const int type = key->GetSymbolType();
    if (type != 12 && type != 27) return FALSE;
    const int info = type == 27 ? 5 : 1;
    const int rows = key->GetTickCurrentIndex(kTickProviders);
    for (auto& side : m_providers) {
        // One side may receive every quote, so both sides are prepared for the full number of
        // rows, capped at the array size.
        for (int i = 0; i < std::min(rows, kMaxProviderRows); ++i) {
            side[static_cast<size_t>(i)].Reset();
            side[static_cast<size_t>(i)].SetInfoKind(info);
        }
    }
    // A side keeps its first kMaxProviderRows quotes; further ones have no
    // place in the list.
    for (int i = 0; i < rows; ++i) {
        CString code;
        key->GetTickFieldString(kTickProviders, i, kFieldProviderCode, code);
        const int qty = key->GetTickField(kTickProviders, i, kFieldProviderQty);
        const int price = key->GetTickField(kTickProviders, i, kFieldProviderPrice);
        // The field holds a character code, so it is compared with '0' and not with 0. Every value
        // other than '0', a missing one included, lands on side 1.
        const int side = key->GetTickField(kTickProviders, i, kFieldProviderSide) == '0' ? 0 : 1;
        // A reference, so that the increment below moves the fill position of the chosen side
        // only. Quotes on sides 0, 1, 0 go to places 0, 0 and 1.
        int& count = m_providerCount[side];
        // A full side skips the quote but the loop goes on, because later quotes may still belong
        // to the other side.
        if (count >= kMaxProviderRows) continue;
        m_providers[static_cast<size_t>(side)][static_cast<size_t>(count)].SetValues(
            code, qty == kMissing ? 0.0 : static_cast<double>(qty), price);
        ++count;
    }
    // Names are looked up in a second pass, over just the rows that were filled.
    for (int side = 0; side < 2; ++side)
        for (int i = 0; i < m_providerCount[side]; ++i)
            m_providers[static_cast<size_t>(side)][static_cast<size_t>(i)].LookupNames(key, FALSE);
    return TRUE;
}

// Works in three steps: collect the texts of both sides, derive six column widths from them, then
// paint the header and the rows that fit. It reads what LoadProviderRows stored and loads nothing
// itself.
void CTickQuoteWnd::DrawProviderList(CDC* pDC, const CRect& area) {
    // Zeroed before the early returns, so the drawn counts never describe an older painting.
    m_providerDrawn[0] = m_providerDrawn[1] = 0;
    CStockKey* key = GetStockKey();
    CTickModeData* data = GetHostModeData();
    if (!key || !data || area.IsRectEmpty()) return;
    CFontRef* textFont = data->GetFont(0);
    CFontRef* digit = data->GetFont(1);
    const int h = RowHeight(pDC);
    if (!textFont || !digit || h <= 0) return;

    // What each side shows: the header and per row name, price, quantity.
    struct Line {
        CString name, price, quantity;
        const CQuoteProviderRow* row = nullptr;
    };
    std::vector<Line> lines[2];
    CString totals[2];
    for (int side = 0; side < 2; ++side) {
        double total = 0;
        for (int i = 0; i < m_providerCount[side]; ++i) {
            const CQuoteProviderRow& row = m_providers[static_cast<size_t>(side)][static_cast<size_t>(i)];
            CStringArray texts;
            row.GetDisplayTexts(texts, FALSE, key);
            Line line;
            line.row = &row;
            line.name = texts.GetSize() > 0 ? texts.GetAt(0) : CString();
            line.quantity = texts.GetSize() > 1 ? texts.GetAt(1) : CString();
            line.price = row.GetPriceText(key);
            // The total covers every loaded row of the side, also those that are later skipped for
            // an empty name or do not fit the height.
            total += row.GetVolume();
            lines[side].push_back(line);
        }
        totals[side].Format("%.0f", total);
    }
    const CString header = CStrUtil::LoadResourceString(kStrProviders);
    const CString labels[2] = {CStrUtil::LoadResourceString(kStrSideA), CStrUtil::LoadResourceString(kStrSideB)};

    // Widths: the widest text of each column, the header row included.
    int w[6] = {0, 0, 0, 0, 0, 0};
    for (int side = 0; side < 2; ++side) {
        int* c = w + side * 3;
        c[0] = GetTextWidth(pDC, 0, header, FALSE);
        c[1] = GetTextWidth(pDC, 0, labels[side], FALSE);
        c[2] = GetTextWidth(pDC, 1, totals[side], FALSE);
        for (const Line& line : lines[side]) {
            c[0] = std::max(c[0], GetTextWidth(pDC, 0, line.name, FALSE));
            c[1] = std::max(c[1], GetTextWidth(pDC, 1, line.price, FALSE));
            c[2] = std::max(c[2], GetTextWidth(pDC, 1, line.quantity, FALSE));
        }
    }
    // The widths are stored before the height check below, so they are updated even when not a
    // single row can be painted.
    std::copy(std::begin(w), std::end(w), std::begin(m_providerWidths));
    const int sum = std::accumulate(std::begin(w), std::end(w), 0);
    // Spare width is shared among the five gaps between six columns. With 403 pixels and a sum of
    // 300 the gap is 20; the last column runs to the right edge and takes the 3 left over. With
    // less than 11 pixels to spare the gap is 2.
    const int gap = sum + 10 >= area.Width() ? 2 : (area.Width() - sum) / 5;
    int left[6], right[6];
    int x = area.left;
    for (int i = 0; i < 6; ++i) {
        // Both edges are held at the area's right, so columns that no longer fit shrink to nothing
        // instead of painting outside.
        left[i] = std::min<int>(x, area.right);
        right[i] = i == 5 ? area.right : std::min<int>(x + w[i], area.right);
        x += w[i] + gap;
    }
    auto cell = [&](int column, int top) { return CRect(left[column], top, right[column], top + h); };

    const COLORREF plain = SchemeColor(91);
    const COLORREF value = SchemeColor(27);
    if (area.top + h > area.bottom) return;
    pDC->FillSolidRect(CRect(area.left, area.top, area.right, area.top + h), SchemeColor(20));
    for (int side = 0; side < 2; ++side) {
        const int c = side * 3;
        DrawText(pDC, textFont, header, cell(c, area.top), true, plain, true);
        DrawText(pDC, textFont, labels[side], cell(c + 1, area.top), true, plain, true);
        DrawText(pDC, digit, totals[side], cell(c + 2, area.top), true, plain, true);
        int y = area.top + h;
        for (const Line& line : lines[side]) {
            // A row without a name takes no line: y stays where it is and the next row moves up.
            if (line.name.IsEmpty()) continue;
            if (y + h > area.bottom) break;
            DrawText(pDC, textFont, line.name, cell(c, y), true, plain, true);
            // GetColors gets the normal colours as a starting value; a background still equal to
            // scheme colour 20 afterwards means that no box is drawn.
            COLORREF text = value, back = SchemeColor(20);
            line.row->GetColors(GetColorScheme(), key, text, back);
            const CRect price = cell(c + 1, y);
            if (back != SchemeColor(20) && !line.price.IsEmpty()) {
                // A limit price: a reversed box as wide as the text.
                const int tw = std::min<int>(GetTextWidth(pDC, 1, line.price, FALSE), price.Width());
                pDC->FillSolidRect(CRect(price.right - tw, price.top, price.right, price.bottom), back);
            }
            DrawText(pDC, digit, line.price, price, true, text, true);
            DrawText(pDC, digit, line.quantity, cell(c + 2, y), true, value, true);
            ++m_providerDrawn[side];
            y += h;
        }
    }
}
