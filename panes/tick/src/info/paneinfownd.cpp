// The side information panels of the integrated information window.
#include "panes/tick/info/paneinfownd.h"

#include "common/paint/colorset.h"
#include "common/paint/fieldcolor.h"
#include "common/stock/quotecheck.h"
#include "common/paint/quoteformat.h"
#include "common/paint/texthelpers.h"
#include "dizi/fontref.h"
#include "panes/tick/pane/tickmodedata.h"
#include "qvstock/qvstock.h"
#include "resources/strings.h"
#include "ridaravir/drawfunc.h"
#include "zirevu/exchauth.h"

#include <algorithm>

namespace {

// The smallest int marks a field without a value. It is negative, so a plain sign or order test
// would take it for a fall: compare with kMissing first.
constexpr int kMissing = static_cast<int>(0x80000000);
constexpr UINT kTextFlags = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX;

// Fields whose code is swapped through MapFieldCodeChar when UsesStatusPriceField holds for the
// symbol. ReadField and GetFieldValue both ask here, so a field added to the list changes its
// source in both.
bool IsAlternated(int field) {
    return field == 47 || field == 48 || field == 51 || field == 52 || field == 53 || field == 78 || field == 79;
}

// Code 2 is right and 1 is centre; other numbers fall back to left.
UINT AlignFlag(int align) { return align == 2 ? DT_RIGHT : align == 1 ? DT_CENTER : DT_LEFT; }

} // namespace

// These macros let MFC create the panels from their runtime class, which needs a default
// constructor in each. The second argument must name the direct base, or IsKindOf walks the wrong
// chain.
IMPLEMENT_DYNCREATE(CPaneInfoWnd, CPaneChildWnd)
IMPLEMENT_DYNCREATE(CLeftInfoWnd, CPaneInfoWnd)
IMPLEMENT_DYNCREATE(CRightInfoWnd, CPaneInfoWnd)

BEGIN_MESSAGE_MAP(CPaneInfoWnd, CPaneChildWnd)
    ON_WM_SETCURSOR()
    ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

CPaneInfoWnd::CPaneInfoWnd() = default;
CPaneInfoWnd::~CPaneInfoWnd() = default;

// Gives black when there is no colour set, so callers can use the result unchecked.
COLORREF CPaneInfoWnd::Color(int entry) {
    CColorSet* scheme = GetColorSet();
    return scheme ? scheme->GetColor(entry) : RGB(0, 0, 0);
}

// ------------------------------------------------------------------ fields

int CPaneInfoWnd::ReadField(int field) const {
    // GetStockKey can't be called on a const object, hence the cast.
    CStockKey* key = const_cast<CPaneInfoWnd*>(this)->GetStockKey();
    if (!key) return kMissing;
    // The raw number comes back, kMissing included; unlike GetFieldValue, no text is made and
    // nothing is turned into dashes.
    return key->GetField(IsAlternated(field) && UsesStatusPriceField(key) ? MapFieldCodeChar(field) : field);
}

// An unknown field or a missing symbol gives an empty label, which adds nothing to the label
// column when MeasureColumns takes the widest text.
CString CPaneInfoWnd::GetFieldLabel(int field) {
    CStockKey* key = GetStockKey();
    if (!key) return CString();
    UINT id = 0;
    switch (field) {
    case 7: id = 40010; break;
    case 8: id = 40004; break;
    case 9: id = 40005; break;
    case 47: id = 39003; break;
    // The one label that depends on the symbol: types 2, 3, 4, 8 and 11 take another caption than
    // the rest.
    case 48: {
        const int type = key->GetSymbolType();
        id = type == 2 || type == 3 || type == 4 || type == 8 || type == 11 ? 39004 : 39001;
        break;
    }
    case 51: id = 39005; break;
    case 52: id = 39006; break;
    case 77: id = 40006; break;
    case 78: id = 40001; break;
    case 79: id = 40002; break;
    case 158: id = 40052; break;
    case 225: id = 40051; break;
    default: return CString();
    }
    return CStrUtil::LoadResourceString(id);
}

// Returns the number and fills text with what the cell shows. The two can differ: a price of 0
// comes back as 0 while text is "--", so DrawValueCell has to test the number again when it picks
// a colour.
int CPaneInfoWnd::GetFieldValue(int field, CString& text) {
    text.Empty();
    CStockKey* key = GetStockKey();
    if (!key) return kMissing;
    const bool alternate = UsesStatusPriceField(key) != FALSE;
    // The switch below stays on field, while id says where the value is read. A swapped source
    // thus keeps the display rules of the field that was asked for.
    const int id = IsAlternated(field) && alternate ? MapFieldCodeChar(field) : field;
    int value = kMissing;
    switch (field) {
    case 7: case 8: case 9: case 77:
        value = key->GetFieldString(field, text, 0);
        if (value == 0 || value == kMissing) text = "--";
        return value;
    case 13: case 51: case 52: {
        value = key->GetField(id);
        if (value == kMissing) {
            text = "--";
            return value;
        }
        // Read under id but formatted under field, so the text keeps the style of the requested
        // field even when MapFieldCodeChar gave another code.
        FormatQuoteValue(key->GetID(), key->GetSymbolType(), key->GetSubType(), &text, value, field, key->GetField(13),
                         key->GetField(128), nullptr, 0);
        return value;
    }
    case 47:
        // Without an entry in tick list 1 there is nothing to show yet. Symbols with the alternate
        // field skip this test, as their value doesn't come from the plain field 47.
        if (key->GetTickCurrentIndex(1) <= 0 && !alternate) {
            text = "--";
            return kMissing;
        }
        return key->GetFieldString(id, text, 0);
    case 48:
        // Type 17 reads field 49 in place of 48, whatever id holds.
        value = key->GetFieldString(key->GetSymbolType() == 17 ? 49 : id, text, 0);
        if (value == 0 || value == kMissing) text = "--";
        return value;
    case 78: case 79:
        // Zero is a real value for these two fields, so here just kMissing becomes dashes, unlike
        // the price cases above.
        value = key->GetFieldString(id, text, field == 78 ? 1 : 0);
        if (value == kMissing) text = "--";
        return value;
    case 158: {
        const double stock = key->GetStockValue();
        // Written as a negated test so that NaN, which fails each comparison, also ends up as
        // dashes together with zero and negative values.
        if (!(stock > 0)) {
            text = "--";
            return kMissing;
        }
        // Symbol types that show this value as a volume borrow the format of field 52; the rest
        // use the market value format.
        if (CStockKey::IsShowStockValueFieldAsVol(key->GetSymbolType()))
            FormatQuoteValue(key->GetID(), key->GetSymbolType(), key->GetSubType(), &text, stock, 52,
                             key->GetField(13), key->GetField(128), nullptr, 0);
        else
            FormatMarketValue(stock, &text);
        return static_cast<int>(stock);
    }
    case 225:
        return key->GetFieldString(225, text, 0);
    // Unknown fields leave text empty, as cleared at the top, rather than set to dashes.
    default:
        return kMissing;
    }
}

// ------------------------------------------------------------------ measuring

void CPaneInfoWnd::ResetWidths() {
    // MeasureColumns just widens these two, so without a reset the columns would keep the widths
    // of an earlier symbol or font.
    m_nLabelWidth = 0;
    m_nValueWidth = 0;
}

int CPaneInfoWnd::MeasureText(CDC* pDC, int fontKind, const CString& text) {
    return GetTextWidth(pDC, fontKind, text, FALSE);
}

// Finds the widest label in font 0 and the widest value in font 1. It formats the values itself,
// so the widths match the text that GetFieldValue returns at this moment; fields must hold at
// least count entries.
void CPaneInfoWnd::MeasureColumns(CDC* pDC, const int* fields, int count) {
    for (int i = 0; i < count; ++i) {
        m_nLabelWidth = std::max(m_nLabelWidth, MeasureText(pDC, 0, GetFieldLabel(fields[i])));
        CString text;
        GetFieldValue(fields[i], text);
        m_nValueWidth = std::max(m_nValueWidth, MeasureText(pDC, 1, text));
    }
    // Room for the status mark that DrawValueCell puts at the right end of field 48. It is added
    // on each call, so a second call without ResetWidths would keep a column that is too wide.
    m_nValueWidth += MeasureText(pDC, 1, "s");
}

// Spreads the spare width between the columns so that the value column ends at the right edge.
// With labels of 60, values of 80 and a least gap of 5, a width of 200 gives 200 - 60 - 80 = 60; a
// width of 140 is too narrow and gives 5.
int CPaneInfoWnd::FitGap(int width, int gap) const {
    const int used = m_nLabelWidth + gap + m_nValueWidth;
    return used < width ? width - m_nLabelWidth - m_nValueWidth : gap;
}

// Shares the spare height among the gaps between rows, at most one line height each. Six rows of
// 20 in a height of 200 leave 80 for five gaps, so 16; in a height of 300 the share is 36 and is
// cut to 20.
int CPaneInfoWnd::FitRowGap(int height, int rows, int h) {
    // The test on rows also keeps the division below from dividing by zero for a single row.
    if (rows * h >= height || rows < 2) return 0;
    return std::min((height - rows * h) / (rows - 1), h);
}

// The extra tick list a symbol type needs besides list 1, or -1 for none. OnVDDataNotify tests the
// sign before it uses the number as a list index.
int CPaneInfoWnd::GetExtraTickKind() {
    CStockKey* key = GetStockKey();
    if (!key) return -1;
    switch (key->GetSymbolType()) {
    case 2: case 3: case 4: case 11: case 15: return 5;
    case 12: case 27: return 9;
    default: return -1;
    }
}

// ------------------------------------------------------------------ drawing

void CPaneInfoWnd::DrawContent(CDC*, const RECT&) {}
int CPaneInfoWnd::DrawRows(CDC* pDC, int rows, const RECT& rect, const int* fields, int gap, BOOL) {
    // MeasureColumns must have run before, because the cells below are cut from m_nLabelWidth.
    // fields needs at least rows entries.
    if (!pDC || rows <= 0) return 1;
    const CRect area(rect);
    // Labels and values use different fonts, so the taller one sets the row height for both.
    const int h = std::max(GetLineHeight(pDC, 1, FALSE, TRUE), GetLineHeight(pDC, 0, FALSE, TRUE));
    if (h <= 0) return 1;
    const int v = FitRowGap(area.Height(), rows, h);
    // Centres a block of six rows: half of 6 rows and 5 gaps is 3h + 2.5v. In a height of 300 with
    // h = 20 and v = 20 the block is 220 high and starts at 150 - 60 - 50 = 40. The six is built
    // into this formula, so another row count would be off centre. The outer max keeps a block
    // that is too tall from starting above the area.
    const int y0 = std::max(static_cast<int>(area.top + area.Height() / 2 - 3 * h - 2.5 * v), static_cast<int>(area.top));
    CPen pen(PS_SOLID, 1, Color(28));
    CPen* oldPen = pDC->SelectObject(&pen);
    for (int i = 0; i < rows; ++i) {
        const int top = y0 + (h + v) * i;
        const CRect row(area.left, top, area.right, top + h);
        // A row may overrun the area by one pixel; from the first row that overruns by more, the
        // rest are dropped whole rather than cut.
        if (row.bottom > area.bottom + 1) break;
        const CRect label(area.left, top, area.left + m_nLabelWidth, top + h);
        if (label.left < area.right) DrawLabelCell(pDC, label, fields[i]);
        // The value cell runs to the right edge of the area. With the gap from FitGap it is as
        // wide as the value column when there is spare width, and narrower when there isn't.
        const CRect value(label.right + gap, top, area.right, top + h);
        if (value.left < area.right) DrawValueCell(pDC, value, area, fields[i], 2);
    }
    // The local pen has to leave the DC before its destructor deletes it.
    pDC->SelectObject(oldPen);
    return 1;
}

// Measures, fits and draws in that order: FitGap reads the widths that MeasureColumns has just
// set, and DrawRows places the cells by them. The array of six fits the centring in DrawRows.
void CPaneInfoWnd::DrawPanel(CDC* pDC, const RECT& rect, const std::array<int, 6>& fields, BOOL stripRight) {
    if (!GetStockKey() || !pDC) return;
    ResetWidths();
    MeasureColumns(pDC, fields.data(), static_cast<int>(fields.size()));
    CRect area(rect);
    // The strip of kStripWidth stays free on one side, and the gap is fitted to what remains, so
    // the area must be cut before FitGap.
    if (stripRight) area.right -= kStripWidth;
    else area.left += kStripWidth;
    const int gap = FitGap(area.Width(), 5);
    DrawRows(pDC, static_cast<int>(fields.size()), area, fields.data(), gap, FALSE);
}

// The two panels differ in their own kFields list and in the side that stays free: the right for
// this one, the left for CRightInfoWnd.
void CLeftInfoWnd::DrawContent(CDC* pDC, const RECT& rect) { DrawPanel(pDC, rect, kFields, TRUE); }
void CRightInfoWnd::DrawContent(CDC* pDC, const RECT& rect) { DrawPanel(pDC, rect, kFields, FALSE); }

void CPaneInfoWnd::DrawLabelCell(CDC* pDC, const RECT& cell, int field) {
    CTickModeData* data = GetHostModeData();
    CFontRef* font = data ? data->GetFont(0) : nullptr;
    // Without a host font nothing is selected, so old stays null and the restore at the end is
    // skipped.
    CFont* old = font ? pDC->SelectObject(font->GetFont()) : nullptr;
    const COLORREF oldBack = pDC->SetBkColor(Color(20));
    const COLORREF oldText = pDC->SetTextColor(Color(91));
    CRect box(cell);
    CString text = GetFieldLabel(field);
    pDC->DrawText(text, &box, DT_LEFT | kTextFlags);
    pDC->SetTextColor(oldText);
    pDC->SetBkColor(oldBack);
    if (old) pDC->SelectObject(old);
}

// The record of how a field was last painted, or null if it wasn't. The pointer leads into
// m_drawn, which OnDraw and DrawToDC clear, so don't keep it across a repaint.
const CPaneInfoWnd::DrawnCell* CPaneInfoWnd::GetDrawnCell(int field) const {
    for (const auto& [f, cell] : m_drawn)
        if (f == field) return &cell;
    return nullptr;
}

void CPaneInfoWnd::DrawValueCell(CDC* pDC, RECT cellIn, const RECT& table, int field, int align) {
    // Recorded before the cell is narrowed for a mark or a triangle, so GetFieldAt also finds the
    // field when the point lies on one of those.
    m_hits.push_back({cellIn, field});
    CStockKey* key = GetStockKey();
    CTickModeData* data = GetHostModeData();
    if (!key || !data) return;
    CRect cell(cellIn);
    cell.bottom += 1;
    cell.right = std::min(cell.right, table.right);
    CFontRef* font = data->GetFont(field == 99 ? 0 : 1);
    CFont* oldFont = font ? pDC->SelectObject(font->GetFont()) : nullptr;
    const COLORREF oldBack = pDC->SetBkColor(Color(20));
    const COLORREF oldText = pDC->SetTextColor(Color(91));
    DrawnCell drawn;
    COLORREF color = Color(91);
    CString text;
    const int value = GetFieldValue(field, text);
    const int type = key->GetSymbolType(), sub = key->GetSubType();
    // The text and alignment are taken by value because FitTextToCell gets pointers to them and
    // may change them. What is stored in drawn is thus the text after fitting, with the colours it
    // was painted in.
    auto draw = [&](CString t, CRect box, int a, COLORREF c, COLORREF back, bool fit) {
        pDC->SetTextColor(c);
        pDC->SetBkColor(back);
        if (fit && field != 99) FitTextToCell(pDC, font, &t, &a, box, field);
        if (IsTextField(field)) a = 2;
        pDC->DrawText(t, &box, AlignFlag(a) | kTextFlags);
        drawn.text = t;
        drawn.text_color = c;
        drawn.back_color = back;
    };
    // The status mark at the right end of the deal price.
    if (field == 48 && IsValidQuoteValue(value, type, sub)) {
        const int exch = key->GetExchID();
        const int right = key->GetField(714);
        const BOOL trading = CExchAuthUtil::IsInTradingTime(key->GetField(5));
        const int status = key->GetField(5);
        CString mark = "s";
        COLORREF markColor = 0;
        int arrow = -2;   // -2 text mark, -1 none, 0 up, 1 even, 2 down
        // The first match wins, so the three exchange states, which count just during trading
        // time, come before the status codes, and the arrow is left for symbols that match none of
        // them.
        if (CExchAuthUtil::IsEOD(exch, right) && trading) mark = "e", markColor = Color(546);
        else if (CExchAuthUtil::IsDelay(exch, right) && trading) mark = "d", markColor = Color(545);
        else if (CExchAuthUtil::IsTWClose(exch, right) && trading) mark = "c", markColor = Color(547);
        else if (status == 49) mark = "s", markColor = Color(27);
        else if (status == 50) mark = "!", markColor = Color(470);
        else if (status == 52 || UsesStatusPriceField(key)) mark = "*", markColor = Color(474);
        else if (status == 53) mark = "#", markColor = Color(474);
        else {
            const int against = key->GetField(82);
            // Compares field 82 with the price shown. For a price of 105, an 82 of 100 gives 0
            // (up, colour 28), 105 gives 1 (even, 27) and 110 gives 2 (down, 29). A zero or
            // missing 82 gives no arrow, and the colour picked below goes unused.
            arrow = against == 0 || against == kMissing ? -1 : against < value ? 0 : against == value ? 1 : 2;
            markColor = Color(arrow == 0 ? 28 : arrow == 1 ? 27 : 29);
        }
        if (arrow != -1) {
            // Arrows take the width of "s", the same room MeasureColumns added; a text mark takes
            // its own width.
            const int markWidth = MeasureText(pDC, 1, arrow == -2 ? mark : CString("s"));
            CRect markBox(cell.right - markWidth, cell.top, cell.right, cell.bottom);
            cell.right = markBox.left;
            // If the mark would fill the whole cell it isn't painted, but the cell has already
            // been cut at its left edge.
            if (markBox.left > cell.left) {
                if (arrow == -2) {
                    pDC->SetTextColor(markColor);
                    pDC->DrawText(mark, &markBox, DT_LEFT | kTextFlags);
                    drawn.mark = mark;
                } else {
                    const int cx = std::max(markBox.Width() - 2, 3);
                    const int cy = std::max(markBox.Height() / 2, 3);
                    if (arrow == 1) CDrawFunc::DrawEven(pDC, markColor, markBox.left + 1, markBox.top, cx, cy, markBox.Height());
                    else CDrawFunc::DrawArrow(pDC, arrow == 0 ? 1 : 0, markColor, markBox.left + 1, markBox.top, cx, cy, markBox.Height());
                    drawn.mark = arrow == 0 ? "up" : arrow == 1 ? "even" : "down";
                }
                drawn.mark_color = markColor;
            }
        }
    }
    const bool price = field == 48 || field == 7 || field == 8 || field == 9 || field == 77 || field == 49 || field == 50;
    bool done = false;
    if (price) {
        // This must come before the test against fields 10 and 11: if one of them were 0 or
        // missing as well, an absent price would equal it and get a filled box.
        if (value == 0 || value == kMissing) {
            color = Color(27);
            text = "--";
        } else if (value == key->GetField(10) || value == key->GetField(11)) {
            // Field 10 is looked at first, so a price equal to both 10 and 11 gets the up colours.
            const bool up = value == key->GetField(10);
            const COLORREF back = Color(up ? 31 : 33);
            const COLORREF fore = Color(up ? 347 : 348);
            CRect box(cell);
            // For right alignment the fill covers just the text, not the cell, and its left edge
            // is kept inside the cell when the text is wider.
            if (align == 2) box.left = std::max(box.right - MeasureText(pDC, 1, text), static_cast<int>(box.left));
            pDC->FillSolidRect(&box, back);
            drawn.back = box;
            draw(text, box, align, fore, back, true);
            done = true;
        } else {
            // Field 6 is the reference: with 100 there, 105 takes colour 28, 95 takes 29 and 100
            // takes 27.
            const int ref = key->GetField(6);
            color = Color(value > ref ? 28 : value < ref ? 29 : 27);
        }
    } else if (field == 51) {
        // For these types the colour follows the last two entries of tick list 1, compared by
        // price field 48. With fewer than two entries the default colour 91 stays.
        if (type == 2 || type == 3 || type == 4 || type == 11) {
            const int count = key->GetTickCurrentIndex(1);
            if (count >= 2) {
                const int now = key->GetTickField(1, count - 1, 48), before = key->GetTickField(1, count - 2, 48);
                color = Color(now > before ? 28 : now < before ? 29 : 27);
            }
        } else {
            const int code = ReadField(53);
            color = Color(code == 49 ? 29 : code == 50 ? 28 : 27);
        }
    } else if (field == 78) {
        if (value == 0 || value == kMissing) {
            color = Color(27);
        } else {
            color = Color(value > 0 ? 28 : 29);
            const int size = data->GetFontSize();
            const int one = MeasureText(pDC, 1, "1");
            // The triangle needs its own size plus one digit; in a narrower cell just the coloured
            // text is drawn.
            if (cell.Width() >= one + size) {
                // Puts the triangle left of the text, with one spare digit between them. In a cell
                // from 100 to 160 with size 12 and a measured width of 45, right is 160 - 45 - 1 =
                // 114 and left is 102.
                int right = cell.right - MeasureText(pDC, 1, text + "9") - 1;
                int left = right - size;
                // With a width of 55 instead, left would be 92, so the triangle is pushed back by
                // 8 to span 100 to 112.
                if (left < cell.left) {
                    right += cell.left - left;
                    left = cell.left;
                }
                const int top = cell.top + (cell.Height() - size) / 2;
                CDrawFunc::DrawTriangle(pDC, CRect(left, top, right, top + size), value > 0, color);
                drawn.triangle = TRUE;
                // The text may use just what lies right of the triangle, so fitting can't run it
                // over the triangle.
                cell.left = std::max(static_cast<int>(cell.left), right);
            }
        }
    } else if (field == 79) {
        color = GetChangeColor(key, GetColorSet());
    } else if (field == 158 || field == 225) {
        int ruleSwitch = 0;
        color = GetQuoteFieldColor(this, GetColorSet(), key, field, value, &ruleSwitch, text);
    } else {
        color = Color(27);
    }
    // Skipped when the filled box above has already drawn the text.
    if (!done) draw(text, cell, align, color, Color(20), true);
    m_drawn.emplace_back(field, drawn);
    pDC->SetTextColor(oldText);
    pDC->SetBkColor(oldBack);
    if (oldFont) pDC->SelectObject(oldFont);
}

void CPaneInfoWnd::OnDraw(CDC* pDC) {
    if (!pDC || !GetColorSet()) return;
    // Both lists are rebuilt while drawing; without this the cells of earlier paints would pile up
    // and GetFieldAt could find an outdated one first.
    m_hits.clear();
    m_drawn.clear();
    CRect client;
    GetClientRect(&client);
    CDC* mem = GetMemDC(client.Width(), client.Height(), FALSE);
    CDC* target = mem ? mem : pDC;
    CRect clip;
    pDC->GetClipBox(&clip);
    target->FillSolidRect(&clip, Color(20));
    CRect inner(client);
    inner.DeflateRect(1, 1);
    CRect meet;
    if (meet.IntersectRect(&clip, &inner)) DrawContent(target, inner);
    // The content was drawn in full, but just the clip box was given a fresh background, so just
    // that part of the memory bitmap is copied.
    if (mem) pDC->BitBlt(clip.left, clip.top, clip.Width(), clip.Height(), mem, clip.left, clip.top, SRCCOPY);
}

// Paints the whole client area straight into the given DC, without the memory bitmap or a clip
// box. It rebuilds m_hits and m_drawn too, so they describe this drawing afterwards.
void CPaneInfoWnd::DrawToDC(CDC* pDC, int) {
    if (!pDC || !GetColorSet()) return;
    m_hits.clear();
    m_drawn.clear();
    CRect client;
    GetClientRect(&client);
    pDC->FillSolidRect(&client, Color(20));
    client.DeflateRect(1, 1);
    DrawContent(pDC, client);
}

// Looks up a client point among the value cells of the last drawing; labels aren't recorded and
// don't count as hits. A miss gives FALSE and field 1. field may be null when just the answer
// matters.
BOOL CPaneInfoWnd::GetFieldAt(CPoint point, int* field) {
    for (const InfoHitCell& hit : m_hits)
        if (::PtInRect(&hit.rect, point)) {
            if (field) *field = hit.field;
            return TRUE;
        }
    if (field) *field = 1;
    return FALSE;
}

// ------------------------------------------------------------------ events

void CPaneInfoWnd::OnSymbolChanged() {
    CStockKey* key = GetStockKey();
    if (!key) return;
    // The quote is brought up to date before the repaint is asked for, since the drawing code
    // reads its values straight from the key.
    key->UpdateQuote();
    if (GetSafeHwnd()) Invalidate(FALSE);
}

void CPaneInfoWnd::OnShowChild(BOOL shown) {
    if (shown) OnSymbolChanged();
}

void CPaneInfoWnd::OnVDDataNotify(WPARAM wParam, LPARAM data, BOOL forThisSymbol) {
    if (!GetSafeHwnd()) return;
    CStockKey* key = GetStockKey();
    if (!key) {
        // Without a symbol DrawPanel draws nothing, so this repaint leaves the bare background. It
        // comes before the forThisSymbol test, so it happens for notices about other symbols too.
        Invalidate(FALSE);
        return;
    }
    if (!forThisSymbol) return;
    const int kind = static_cast<int>(wParam);
    const int extra = GetExtraTickKind();
    switch (kind) {
    case 1: case 2:
        // Asks for the extra list and doesn't repaint by itself.
        if (extra >= 0) key->UpdateTick(extra, 0, 0);
        break;
    case 3:
        Invalidate(FALSE);
        break;
    case 4: case 5:
        // Types without an extra list repaint on these notices in each case; types with one wait
        // until a list or the quote has changed.
        if (extra < 0 || key->IsTickUpdated(extra) || key->IsTickUpdated(1) || key->IsQuoteUpdated()) Invalidate(FALSE);
        break;
    case 6:
        // Stricter than the case above: without a change in list 1, the quote or the extra list
        // there is no repaint, even for types that have no extra list.
        if (key->IsTickUpdated(1) || key->IsQuoteUpdated() || (extra >= 0 && key->IsTickUpdated(extra))) Invalidate(FALSE);
        break;
    case 11: {
        // Here data is an address of a 16-bit code, with 0 standing in for null. Code 1 repaints
        // just type 12 and code 5 just type 27.
        const int code = data ? *reinterpret_cast<const int16_t*>(data) : 0;
        const int type = key->GetSymbolType();
        if ((code == 1 && type == 12) || (code == 5 && type == 27)) Invalidate(FALSE);
        break;
    }
    default:
        break;
    }
}

BOOL CPaneInfoWnd::OnSetCursor(CWnd* pWnd, UINT hitTest, UINT message) {
    CPoint point;
    ::GetCursorPos(&point);
    ScreenToClient(&point);
    // HandleFieldClick gets TRUE here and FALSE on a double click. When it answers yes, the arrow
    // cursor and the base handler are skipped, so they don't replace the cursor.
    if (HandleFieldClick(point, TRUE)) return TRUE;
    ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
    return CPaneChildWnd::OnSetCursor(pWnd, hitTest, message);
}

void CPaneInfoWnd::OnLButtonDblClk(UINT flags, CPoint point) {
    HandleFieldClick(point, FALSE);
    CPaneChildWnd::OnLButtonDblClk(flags, point);
}
