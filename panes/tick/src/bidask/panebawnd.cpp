// The pane-child bid and ask ladders.
#include "panes/tick/bidask/panebawnd.h"

#include "common/paint/colorset.h"
#include "common/stock/quotecheck.h"
#include "common/paint/quoteformat.h"
#include "common/paint/texthelpers.h"
#include "dizi/fontref.h"
#include "panes/tick/pane/tickmodedata.h"
#include "qvstock/qvstock.h"
#include "ridaravir/drawfunc.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Paints five levels of one side of the order book, ask or bid, as columns of prices, volumes and,
// where there is room, volume bars. A paint measures the texts, chooses the wide layout with bars
// or the narrow one without, and draws row by row; the two derived classes differ in column order
// and in the fields they read. Painting also records the cells, with field, text and colours, for
// hit tests and later lookups, so both answer for the last paint. Data notifications refresh the
// tick lists as needed and ask for a repaint.
constexpr int kMissing = static_cast<int>(0x80000000);
constexpr UINT kTextFlags = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX;
// Entry r of a price table and of its volume table make up one row. The ask tables run downwards,
// so fields 27 and 32 come on the bottom row, and the bid tables upwards, with 17 and 22 on the
// top row.
constexpr int kAskPrices[5] = {31, 30, 29, 28, 27};
constexpr int kAskVolumes[5] = {36, 35, 34, 33, 32};
constexpr int kBidPrices[5] = {17, 18, 19, 20, 21};
constexpr int kBidVolumes[5] = {22, 23, 24, 25, 26};

bool IsBookPrice(int field) { return (field >= 17 && field <= 21) || (field >= 27 && field <= 31); }
bool IsBookVolume(int field) { return (field >= 22 && field <= 26) || (field >= 32 && field <= 36); }
// For other symbol types MeasureSide leaves both widths at 0, which leaves the bar at 0 as well
// and so rules out the wide layout.
bool IsMeasuredType(int type) { return type == 1 || type == 6 || type == 9 || type == 16; }
UINT AlignFlag(int align) { return align == 2 ? DT_RIGHT : align == 1 ? DT_CENTER : DT_LEFT; }

} // namespace

IMPLEMENT_DYNCREATE(CPaneBABaseWnd, CPaneChildWnd)
IMPLEMENT_DYNCREATE(CPaneAskWnd, CPaneBABaseWnd)
IMPLEMENT_DYNCREATE(CPaneBidWnd, CPaneBABaseWnd)

BEGIN_MESSAGE_MAP(CPaneBABaseWnd, CPaneChildWnd)
    ON_WM_SETCURSOR()
    ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

CPaneBABaseWnd::CPaneBABaseWnd() : m_nLastUpper(kMissing), m_nLastLower(kMissing) {}
CPaneBABaseWnd::~CPaneBABaseWnd() = default;

COLORREF CPaneBABaseWnd::Color(int entry) {
    CColorSet* scheme = GetColorSet();
    return scheme ? scheme->GetColor(entry) : RGB(0, 0, 0);
}

void CPaneBABaseWnd::SideFields(const int*& prices, const int*& volumes, bool& ask) const {
    ask = dynamic_cast<const CPaneAskWnd*>(this) != nullptr;
    prices = ask ? kAskPrices : kBidPrices;
    volumes = ask ? kAskVolumes : kBidVolumes;
}

// ------------------------------------------------------------------ values

int CPaneBABaseWnd::FormatBookValue(int field, CString& text) {
    text.Empty();
    CStockKey* key = GetStockKey();
    if (!key) return kMissing;
    if (IsBookPrice(field)) {
        const int value = key->GetFieldString(field, text, 0);
        if (value == 0 || value == kMissing) text = "--";
        return value;
    }
    if (IsBookVolume(field)) {
        text = "--";
        const int value = key->GetFieldString(field, text, 0);
        const int scale = GetQuoteScale(key);
        if (value != kMissing && scale != kMissing && scale != 0) {
            const int type = key->GetSymbolType();
            // For type 12, and type 16 on exchange 12, the number is taken from the text, so a
            // fraction in it counts: "2.5" with a scale of 1000 gives 2500. This affects the text
            // only; the raw value is returned, and the bars and their maximum work with that.
            double number = value;
            if (type == 12 || (type == 16 && key->GetExchID() == 12))
                number = static_cast<double>(static_cast<long long>(std::atof(text) * scale));
            FormatQuoteValue(key->GetID(), type, key->GetSubType(), &text, number, field, key->GetField(13), scale,
                             nullptr, 0);
        }
        return value;
    }
    return kMissing;
}

// The base has empty bodies instead of pure virtual methods because IMPLEMENT_DYNCREATE needs a
// class it can construct.
double CPaneBABaseWnd::GetMaxVolume() { return 0; }
void CPaneBABaseWnd::MeasureWideColumns(CDC*) {}
void CPaneBABaseWnd::MeasureNarrowColumns(CDC*) {}
void CPaneBABaseWnd::DrawWideLayout(CDC*, const RECT&, int, int) {}
void CPaneBABaseWnd::DrawNarrowLayout(CDC*, const RECT&, int, int) {}

void CPaneBABaseWnd::MeasureSide(CDC* pDC, int& priceWidth, int& volumeWidth) {
    priceWidth = volumeWidth = 0;
    CStockKey* key = GetStockKey();
    if (!key || !IsMeasuredType(key->GetSymbolType())) return;
    const int *prices, *volumes;
    bool ask;
    SideFields(prices, volumes, ask);
    for (int i = 0; i < 5; ++i) {
        CString text;
        FormatBookValue(prices[i], text);
        priceWidth = std::max(priceWidth, GetTextWidth(pDC, 1, text, FALSE));
        FormatBookValue(volumes[i], text);
        volumeWidth = std::max(volumeWidth, GetTextWidth(pDC, 1, text, FALSE));
    }
}

double MaxVolumeOf(CPaneBABaseWnd* wnd, const int* volumes) {
    double widest = 0;
    for (int i = 0; i < 5; ++i) {
        CString text;
        const int v = wnd->FormatBookValue(volumes[i], text);
        if (v != kMissing) widest = std::max(widest, static_cast<double>(v));
    }
    return widest;
}

void CPaneAskWnd::MeasureWideColumns(CDC* pDC) {
    MeasureSide(pDC, m_nWidePrice, m_nWideVolume);
    // The bar asks for twice the wider text but at least 50 pixels: widths 40 and 30 ask for 80,
    // widths 20 and 15 for 50. LayoutAndDraw drops to the narrow layout below 50, so this is also
    // the least bar width that gets drawn.
    if (m_nWidePrice || m_nWideVolume) m_nBarWidth = std::max(2 * std::max(m_nWidePrice, m_nWideVolume), 50);
}
void CPaneBidWnd::MeasureWideColumns(CDC* pDC) {
    MeasureSide(pDC, m_nWidePrice, m_nWideVolume);
    if (m_nWidePrice || m_nWideVolume) m_nBarWidth = std::max(2 * std::max(m_nWidePrice, m_nWideVolume), 50);
}
void CPaneAskWnd::MeasureNarrowColumns(CDC* pDC) { MeasureSide(pDC, m_nNarrowFirst, m_nNarrowSecond); }
// The bid side mirrors the ask side, volume first and price second, so the widths are swapped to
// match the order DrawSide expects.
void CPaneBidWnd::MeasureNarrowColumns(CDC* pDC) {
    int price = 0, volume = 0;
    MeasureSide(pDC, price, volume);
    m_nNarrowFirst = volume;
    m_nNarrowSecond = price;
}
double CPaneAskWnd::GetMaxVolume() { return MaxVolumeOf(this, kAskVolumes); }
double CPaneBidWnd::GetMaxVolume() { return MaxVolumeOf(this, kBidVolumes); }
void CPaneAskWnd::DrawWideLayout(CDC* pDC, const RECT& area, int gap, int rows) { DrawSide(pDC, area, gap, rows, true); }
void CPaneBidWnd::DrawWideLayout(CDC* pDC, const RECT& area, int gap, int rows) { DrawSide(pDC, area, gap, rows, true); }
void CPaneAskWnd::DrawNarrowLayout(CDC* pDC, const RECT& area, int gap, int rows) { DrawSide(pDC, area, gap, rows, false); }
void CPaneBidWnd::DrawNarrowLayout(CDC* pDC, const RECT& area, int gap, int rows) { DrawSide(pDC, area, gap, rows, false); }

// ------------------------------------------------------------------ layout

BOOL CPaneBABaseWnd::RowGeometry(CDC* pDC, const RECT& area, int rows, int& h, int& g, int& top) {
    h = std::max(GetLineHeight(pDC, 1, FALSE, TRUE), GetLineHeight(pDC, 0, FALSE, TRUE));
    if (h <= 0) return FALSE;
    const int height = area.bottom - area.top;
    // The gap takes an equal share of the spare height, at most one row height. With height 200, h
    // 20 and 5 rows it is min(100 / 4, 20) = 20. The division needs at least two rows.
    g = rows * h >= height ? 0 : std::min((height - rows * h) / (rows - 1), h);
    // Half of five rows and their four gaps lies above the middle: in that example 100 - 40 - 50
    // puts the top 10 pixels below the area's, with 10 left at the bottom. The 2 and 2.5 hold for
    // five rows only.
    top = std::max(static_cast<int>((height / 2 + area.top - 2 * g) - 2.5 * h), static_cast<int>(area.top));
    return top + h <= area.bottom;
}

void CPaneBABaseWnd::LayoutAndDraw(CDC* pDC, const RECT& area) {
    if (!GetStockKey() || !pDC) return;
    const int width = area.right - area.left;
    int gap = 5;
    // MeasureWideColumns leaves m_nBarWidth alone when both texts measure 0, so a width from the
    // last paint must not survive until then.
    m_nWidePrice = m_nBarWidth = m_nWideVolume = 0;
    // The bar alone gives way when the columns do not fit. With price 40, volume 30 and a bar of
    // 80, a width of 200 leaves the bar whole and widens the gap to 23; a width of 120 shrinks the
    // bar to 40, below 50, and the narrow layout follows.
    MeasureWideColumns(pDC);
    while (m_nWidePrice + m_nBarWidth + m_nWideVolume + 2 * gap > width && m_nBarWidth > 0) --m_nBarWidth;
    if (m_nWidePrice + m_nBarWidth + m_nWideVolume + 2 * gap < width)
        gap = (width - m_nWidePrice - m_nBarWidth - m_nWideVolume) / 2 - 2;
    m_bWide = m_nBarWidth > 49;
    if (m_bWide) {
        DrawWideLayout(pDC, area, gap, 5);
        return;
    }
    gap = 5;
    m_nNarrowFirst = m_nNarrowSecond = 0;
    MeasureNarrowColumns(pDC);
    if (m_nNarrowFirst + m_nNarrowSecond + gap < width) gap = width - m_nNarrowFirst - m_nNarrowSecond;
    DrawNarrowLayout(pDC, area, gap, 5);
}

void CPaneBABaseWnd::DrawSide(CDC* pDC, const RECT& area, int gap, int rows, bool wide) {
    int h = 0, g = 0, top = 0;
    if (!RowGeometry(pDC, area, rows, h, g, top)) return;
    const int *prices, *volumes;
    bool ask;
    SideFields(prices, volumes, ask);
    CPen pen(PS_SOLID, 1, Color(28));
    CPen* oldPen = pDC->SelectObject(&pen);
    // Columns left to right: ask price, bar, volume; bid volume, bar, price.
    std::vector<int> widths = wide ? std::vector<int>{ask ? m_nWidePrice : m_nWideVolume, m_nBarWidth,
                                                     ask ? m_nWideVolume : m_nWidePrice}
                                   : std::vector<int>{m_nNarrowFirst, m_nNarrowSecond};
    CTickModeData* data = GetHostModeData();
    for (int r = 0; r < 5 && r < rows; ++r) {
        const int y = top + r * (h + g);
        if (y + h > area.bottom + 1) break;
        int x = area.left;
        for (size_t c = 0; c < widths.size(); ++c) {
            CRect cell(x, y, x + widths[c], y + h);
            // x is advanced from the cell before a bar is widened, so the widening does not move
            // the next column.
            x = cell.right + gap;
            const bool barColumn = wide && c == 1;
            if (barColumn) {
                // A wide gap is partly given to the bar, on the side facing the price: with a gap
                // of 23 it grows by 13 pixels and 10 stay free.
                if (gap > 15) {
                    if (ask) cell.left -= gap - 10;
                    else cell.right += gap - 10;
                }
                int eight = h;
                if (data && data->GetFont(0)) {
                    CFont* old = pDC->SelectObject(data->GetFont(0)->GetFont());
                    eight = pDC->GetTextExtent(CString("8")).cy;
                    pDC->SelectObject(old);
                }
                cell.top = cell.bottom - eight;
                cell.bottom -= 1;
                CString text;
                const int volume = FormatBookValue(volumes[r], text);
                CBar::DrawBar(pDC, cell, GetMaxVolume(), volume == kMissing ? 0 : volume, Color(ask ? 308 : 307),
                              ask ? 2 : 3);
                continue;
            }
            const bool priceColumn = wide ? (ask ? c == 0 : c == 2) : (ask ? c == 0 : c == 1);
            DrawBookCell(pDC, cell, area, priceColumn ? prices[r] : volumes[r], 2);
        }
    }
    pDC->SelectObject(oldPen);
}

// Returns a pointer into m_drawn, or null for a field not drawn in the last paint. The next paint
// clears the list, so callers must not keep the pointer.
const CPaneBABaseWnd::DrawnCell* CPaneBABaseWnd::GetDrawnCell(int field) const {
    for (const auto& [f, cell] : m_drawn)
        if (f == field) return &cell;
    return nullptr;
}

void CPaneBABaseWnd::DrawBookCell(CDC* pDC, RECT cellIn, const RECT& area, int field, int align) {
    // The zone is recorded first, with the full cell, so the whole cell can be hit even where the
    // text is narrower or the early return below skips the drawing.
    m_zones.push_back({cellIn, field});
    CStockKey* key = GetStockKey();
    CTickModeData* data = GetHostModeData();
    if (!GetColorSet() || !key || !data) return;
    CFontRef* font = data->GetFont(field == 99 ? 0 : 1);
    CFont* oldFont = font ? pDC->SelectObject(font->GetFont()) : nullptr;
    CRect cell(cellIn);
    cell.bottom += 1;
    CString text;
    const int value = FormatBookValue(field, text);
    const COLORREF oldBack = pDC->SetBkColor(Color(20));
    const COLORREF oldText = pDC->SetTextColor(Color(91));
    const int type = key->GetSymbolType();
    auto rightAlign = [&]() {
        const int w = pDC->GetTextExtent(text).cx;
        if (cell.right - w > cell.left) cell.left = cell.right - w;
    };
    const bool askPrice = field >= 27 && field <= 31;
    if (askPrice && key->GetField(12) != '0' && type != 12) rightAlign();
    COLORREF color = Color(27);
    COLORREF back = Color(20);
    bool done = false;
    if (IsBookPrice(field)) {
        if ((type == 6 || type == 9) && value == 999999999) {
            color = Color(21);
        } else if (value == 0 || value == kMissing) {
            text = "--";
            color = Color(27);
        } else if (value == key->GetField(10) || value == key->GetField(11)) {
            // A price equal to field 10 or 11, the values OnVDDataNotify watches as limits, gets a
            // filled background and is drawn here, without FitTextToCell. If both fields are
            // equal, field 10 wins.
            const bool up = value == key->GetField(10);
            back = Color(up ? 31 : 33);
            color = Color(up ? 347 : 348);
            if (align == 2) rightAlign();
            cell.right = std::min(cell.right, area.right);
            pDC->FillSolidRect(&cell, back);
            pDC->SetBkColor(back);
            pDC->SetTextColor(color);
            pDC->DrawText(text, &cell, AlignFlag(align) | kTextFlags);
            done = true;
        } else {
            const int ref = key->GetField(6);
            color = Color(value > ref ? 28 : value < ref ? 29 : 27);
        }
    }
    if (!done) {
        cell.right = std::min(cell.right, area.right);
        int a = align;
        if (field != 99) FitTextToCell(pDC, font, &text, &a, cell, field);
        if (IsTextField(field)) a = 2;
        pDC->SetTextColor(color);
        pDC->DrawText(text, &cell, AlignFlag(a) | kTextFlags);
    }
    // The text is stored after the fitting to the cell, so it can differ from what FormatBookValue
    // gave.
    m_drawn.push_back({field, {text, color, back}});
    pDC->SetTextColor(oldText);
    pDC->SetBkColor(oldBack);
    if (oldFont) pDC->SelectObject(oldFont);
}

// ------------------------------------------------------------------ painting and events

void CPaneBABaseWnd::OnDraw(CDC* pDC) {
    if (!pDC) return;
    // Drawing only appends to these lists; without the clearing, GetFieldAt would find cells of an
    // earlier paint first.
    m_zones.clear();
    m_drawn.clear();
    CRect client;
    GetClientRect(&client);
    CDC* mem = GetMemDC(client.Width(), client.Height(), FALSE);
    CDC* target = mem ? mem : pDC;
    CRect clip;
    pDC->GetClipBox(&clip);
    target->FillSolidRect(&clip, Color(20));
    CRect inner(client.left, client.top + 1, client.right, client.bottom - 1);
    CRect meet;
    if (meet.IntersectRect(&clip, &inner)) LayoutAndDraw(target, inner);
    if (mem) pDC->BitBlt(clip.left, clip.top, clip.Width(), clip.Height(), mem, clip.left, clip.top, SRCCOPY);
}

void CPaneBABaseWnd::DrawToDC(CDC* pDC, int) {
    if (!pDC) return;
    m_zones.clear();
    m_drawn.clear();
    CRect client;
    GetClientRect(&client);
    pDC->FillSolidRect(&client, Color(20));
    client.DeflateRect(1, 1);
    LayoutAndDraw(pDC, client);
}

// A miss still sets field, to 1, so callers must go by the result.
BOOL CPaneBABaseWnd::GetFieldAt(CPoint point, int* field) {
    for (const Zone& zone : m_zones)
        if (::PtInRect(&zone.rect, point)) {
            if (field) *field = zone.field;
            return TRUE;
        }
    if (field) *field = 1;
    return FALSE;
}

void CPaneBABaseWnd::OnDataReload() {
    if (CStockKey* key = GetStockKey()) {
        key->UpdateTick(1);
        key->UpdateQuote();
    }
    if (GetSafeHwnd()) Invalidate(FALSE);
}

void CPaneBABaseWnd::OnShowChild(BOOL shown) {
    if (shown) OnDataReload();
}

void CPaneBABaseWnd::OnVDDataNotify(WPARAM wParam, LPARAM data, BOOL forThisSymbol) {
    if (!forThisSymbol || !GetSafeHwnd()) return;
    CStockKey* key = GetStockKey();
    if (!key) {
        Invalidate(FALSE);
        return;
    }
    const int type = key->GetSymbolType();
    // The tick list that this symbol type needs besides list 1; -1 for types without one.
    const int index = type == 2 || type == 3 || type == 4 || type == 11 || type == 15 ? 5 : type == 12 || type == 27 ? 9 : -1;
    switch (static_cast<int>(wParam)) {
    case 1: case 2:
        if (index >= 0) key->UpdateTick(index, 0, 0);
        break;
    case 3:
        Invalidate(FALSE);
        break;
    case 4: case 5: {
        if (index < 0) {
            Invalidate(FALSE);
            break;
        }
        const int upper = key->GetField(10), lower = key->GetField(11);
        // m_nLastUpper and m_nLastLower start as kMissing, so the first real limits count as a
        // change. With an extra list, kinds 4 and 5 repaint only if the limits, the quote or one
        // of the lists changed.
        const bool limits = upper != m_nLastUpper || lower != m_nLastLower;
        m_nLastUpper = upper;
        m_nLastLower = lower;
        const bool indexUpdated = key->IsTickUpdated(index) != FALSE;
        if (limits || key->IsTickUpdated(1) || key->IsQuoteUpdated() || indexUpdated) {
            if (indexUpdated) key->UpdateTick(index, 0, 0);
            Invalidate(FALSE);
        }
        break;
    }
    case 6:
        if (key->IsTickUpdated(1) || key->IsQuoteUpdated() || (index >= 0 && key->IsTickUpdated(index))) Invalidate(FALSE);
        break;
    case 11: {
        // data is read as a pointer to a 16-bit code; a null pointer gives 0, which matches
        // neither case.
        const int code = data ? *reinterpret_cast<const int16_t*>(data) : 0;
        if ((code == 1 && type == 12) || (code == 5 && type == 27)) Invalidate(FALSE);
        break;
    }
    default:
        break;
    }
}

BOOL CPaneBABaseWnd::OnSetCursor(CWnd* pWnd, UINT hitTest, UINT message) {
    CPoint point;
    ::GetCursorPos(&point);
    // GetCursorPos gives screen coordinates, while a double click passes its point in client
    // coordinates; HandleFieldClick must get the same kind from both.
    ScreenToClient(&point);
    // TRUE ends the message here, so that neither the arrow nor the base class replaces the
    // cursor.
    if (HandleFieldClick(point, TRUE)) return TRUE;
    ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
    return CPaneChildWnd::OnSetCursor(pWnd, hitTest, message);
}

void CPaneBABaseWnd::OnLButtonDblClk(UINT flags, CPoint point) {
    HandleFieldClick(point, FALSE);
    CPaneChildWnd::OnLButtonDblClk(flags, point);
}
