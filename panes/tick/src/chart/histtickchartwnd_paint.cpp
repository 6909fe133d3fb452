// The history tick chart's frame: the title line with the date and the day's
// figures, the strip of day figures under the chart, the date button and its
// month calendar, and the chart's painting around them.
#include "panes/tick/chart/histtickchartwnd.h"

#include "common/paint/colorset.h"
#include "dizi/fontref.h"
#include "panes/tick/pane/tickmodedata.h"
#include "qvstock/qvdefs.h"
#include "qvstock/stockkey.h"
#include "resources/strings.h"
#include "ridaravir/drawfunc.h"

#include <algorithm>
#include <memory>

namespace {

// The date button covers client x 2 to 18, so starting the title at 20 keeps its fill and text
// clear of the button.
constexpr int kTitleShift = 20;
// Used both when the title fields are fitted and when they are drawn; the two must agree, or a
// field that was judged to fit would run past the right edge.
constexpr int kGap = 8;
constexpr UINT kStrUnavailable = 62907;
constexpr UINT kStrKindBase = 39050;
constexpr UINT kStrNoHistData = 63750;
// Row by row: the first four fields make the upper row and the last four the lower one, read as
// cells[row * 4 + c].
const int kGridFields[8] = {6, 78, 79, 52, 7, 8, 9, 77};

// Gives the font's line height, or 0 without a font. The caller's font is selected back before
// returning, so it can be called in the middle of drawing.
int TextHeight(CDC* pDC, CFontRef* font) {
    if (!font) return 0;
    CFont* old = pDC->SelectObject(font->GetFont());
    const int h = pDC->GetTextExtent("國").cy;
    pDC->SelectObject(old);
    return h;
}

int TextWidth(CDC* pDC, CFontRef* font, const CString& text) {
    if (!font || text.IsEmpty()) return 0;
    CFont* old = pDC->SelectObject(font->GetFont());
    const int w = pDC->GetTextExtent(text).cx;
    pDC->SelectObject(old);
    return w;
}

} // namespace

// Has a title for each field in kGridFields. Other fields, such as 47 and 48, get 0, because the
// title line draws its figures without captions.
UINT CHistTickChartWnd::HistFieldTitle(int field) {
    switch (field) {
    case 6: return 40008;
    case 7: return 40010;
    case 8: return 40004;
    case 9: return 40005;
    case 52: return 39006;
    case 77: return 40006;
    case 78: return 40001;
    case 79: return 40002;
    default: return 0;
    }
}

// Picks by importance first and orders for display second. A field that is too wide is skipped,
// and narrower ones after it may still get in. With x = 100, right = 200 and widths 48:40, 78:60,
// 52:30, 79:20, 47:10, field 48 moves x to 148, 78 would end at 208 and is skipped, 52 ends at
// 178, 79 would end at 206 and 47 ends at 196. The result is 47, 48, 52.
std::vector<int> CHistTickChartWnd::TitleFieldsThatFit(const std::vector<std::pair<int, int>>& widths, int x,
                                                       int right) {
    std::vector<int> taken;
    for (int field : {48, 78, 52, 79, 47}) {
        auto it = std::find_if(widths.begin(), widths.end(), [&](const auto& w) { return w.first == field; });
        if (it == widths.end()) continue;
        // The gap added after a taken field can push x past the edge, and then nothing further can
        // fit.
        if (x >= right) break;
        if (it->second > 0 && x + it->second <= right) {
            taken.push_back(field);
            x += it->second + kGap;
        }
    }
    // The fields were taken in order of importance; here they are put in the left-to-right order
    // of the title line.
    std::vector<int> drawn;
    for (int field : {47, 48, 78, 79, 52})
        if (std::find(taken.begin(), taken.end(), field) != taken.end()) drawn.push_back(field);
    return drawn;
}

// Cuts the client into title, chart and strip, from top to bottom and without overlap. A 200-pixel
// client with text 16 high gives a title of 0 to 20, a strip of 160 to 200 and the chart between
// them. It fails on an empty client, without a font, or with neither a DC nor a window to measure
// on.
BOOL CHistTickChartWnd::SplitHistTitleAndFields(CDC* pDC, const CRect& client, CRect& title, CRect& strip,
                                                CRect& chart) {
    CFontRef* font = GetChartFont(0);
    if (client.IsRectEmpty() || !font || (!pDC && !GetSafeHwnd())) return FALSE;
    // Laid out also before a paint (the scales are computed without a DC).
    std::unique_ptr<CClientDC> own;
    if (!pDC) {
        // The pointer owns this DC until the function returns, so every exit releases it.
        own = std::make_unique<CClientDC>(this);
        pDC = own.get();
    }
    const int h = TextHeight(pDC, font);
    // The strip's two rows are as tall as the taller of the text and digit fonts.
    CTickModeData* data = GetHostModeData();
    const int row = std::max(h, data ? std::max(TextHeight(pDC, data->GetFont(0)), TextHeight(pDC, data->GetFont(1))) : h);
    title = client;
    title.bottom = std::min(client.bottom, client.top + h + 4);
    strip = client;
    // In a window too short for both, the strip starts where the title ends. The chart is then
    // empty, never upside down.
    strip.top = std::max(title.bottom, client.bottom - 2 * row - 8);
    chart = client;
    chart.top = title.bottom;
    chart.bottom = strip.top;
    return TRUE;
}

// Decides how a day's figure looks, for the title line and the grid alike. The colours are scheme
// indices; back colour 20 is the plain background, which the callers take as "no fill". A sign
// other than 0 asks the caller for an up or down triangle. Without a key the defaults stand and
// the text is "--".
void CHistTickChartWnd::FieldLook(CStockKey* key, int field, CString& text, int& textColour, int& backColour,
                                  int& sign, BOOL grid) {
    textColour = 27;
    backColour = 20;
    sign = 0;
    text = "--";
    if (!key) return;
    const int value = key->GetHistDailyFieldString(m_nHistDate, field, text, field == 78 ? 1 : 0);
    const int ref = key->GetHistDailyField(m_nHistDate, 6);
    const int up = key->GetHistDailyField(m_nHistDate, 10), down = key->GetHistDailyField(m_nHistDate, 11);
    const bool missing = value == QV_MISSING;
    switch (field) {
    case 47: textColour = 27; break;
    // The limits are tested before the reference, since a price at its limit also lies above or
    // below the reference and would otherwise get the ordinary colour. With reference 100 and
    // limits 110 and 90, the value 110 gets back colour 31, 105 gets text colour 28, 95 gets 29
    // and 100 gets 27.
    case 6: case 7: case 8: case 9: case 48: case 49: case 77:
        if (missing || value == 0) {
            text = "--";
            textColour = 27;
        } else if (up != QV_MISSING && value == up) {
            backColour = 31;
            textColour = 347;
        } else if (down != QV_MISSING && value == down) {
            backColour = 33;
            textColour = 348;
        } else if (ref != QV_MISSING) {
            textColour = value > ref ? 28 : value < ref ? 29 : 27;
        }
        break;
    case 78:
        if (missing || value == 0) textColour = 27;
        else {
            // Only this field sets a sign, so only this field is drawn with a triangle.
            sign = value > 0 ? 1 : -1;
            textColour = value > 0 ? 28 : 29;
        }
        break;
    case 79: {
        // A rule of -3 exchanges the two colours for this field: 500 then takes 29 and -500 takes
        // 28.
        const bool swap = GetFieldColorRule(79, GetColorScheme()) == -3;
        if (missing || value == 0) textColour = 21;
        else textColour = (value > 0) != swap ? 28 : 29;
        break;
    }
    default: textColour = grid ? 21 : 27; break;
    }
}

// Measures and draws with the same code, so the width reserved for a field is the width it uses.
// With draw FALSE it only returns the width; 0 means there is no font or the field does not fit
// before right, and nothing is drawn.
int CHistTickChartWnd::DrawHistDayField(CDC* pDC, int field, int x, int top, int bottom, int right, BOOL draw) {
    CTickModeData* data = GetHostModeData();
    CFontRef* font = data ? data->GetLargerFont(1) : nullptr;
    if (!font) return 0;
    CString text;
    int textColour = 27, backColour = 20, sign = 0;
    FieldLook(GetStockKey(), field, text, textColour, backColour, sign);
    const bool shows = field == 47 || field == 48 || field == 49 || field == 52 || field == 78 || field == 79;
    if (!shows) text = "--";
    const int h = TextHeight(pDC, font);
    // The triangle's box is a square slightly taller than the text, placed before the figure and
    // counted in the width.
    const int triangle = sign != 0 ? h + 2 : 0;
    int width = triangle + TextWidth(pDC, font, text) + (text.IsEmpty() ? 0 : 2);
    // The "s" follows a real price only, never the "--" placeholder.
    const bool trade = field == 48 && text != "--";
    const int suffix = trade ? TextWidth(pDC, font, "s") : 0;
    if (x + width > right) return 0;
    if (trade && x + width + suffix <= right) width += suffix;
    if (!draw) return width;
    CFont* old = pDC->SelectObject(font->GetFont());
    pDC->SetBkMode(TRANSPARENT);
    const int y = top + (bottom - top - h) / 2;
    int at = x;
    if (sign != 0) {
        CDrawFunc::DrawTriangle(pDC, CRect(at, y, at + triangle, y + triangle), sign > 0, SchemeColor(textColour));
        at += triangle;
    }
    const int textWidth = TextWidth(pDC, font, text);
    // The fill spans the full height of the title line but only the width of the figure, so the
    // triangle and the "s" stay on the plain background.
    if (backColour != 20) pDC->FillSolidRect(CRect(at, top, at + textWidth, bottom), SchemeColor(backColour));
    pDC->SetTextColor(SchemeColor(textColour));
    pDC->TextOut(at, y, text);
    if (trade && suffix) {
        pDC->SetTextColor(SchemeColor(27));
        pDC->TextOut(at + textWidth, y, "s");
    }
    pDC->SelectObject(old);
    return width;
}

// Works in two passes over the fields: the first measures them all, TitleFieldsThatFit then
// chooses, and the second draws the chosen ones from left to right. The date, or the symbol when
// there is no key, is drawn first and fixes where the fields may begin.
void CHistTickChartWnd::DrawHistTitle(CDC* pDC, const CRect& titleRect) {
    CRect title = titleRect;
    title.DeflateRect(0, 1);
    title.left += kTitleShift;
    if (title.IsRectEmpty()) return;
    pDC->FillSolidRect(&title, SchemeColor(20));
    CTickModeData* data = GetHostModeData();
    CFontRef* font = data ? data->GetLargerFont(0) : nullptr;
    if (!font) return;
    CStockKey* key = GetStockKey();
    CFont* old = pDC->SelectObject(font->GetFont());
    pDC->SetBkMode(TRANSPARENT);
    const int h = TextHeight(pDC, font);
    const int y = title.top + (title.Height() - h) / 2;
    CString head;
    if (!key) {
        head = data->GetSymbolID();
    } else if (m_nHistDate > 0) {
        // The date is one packed number, taken apart by division: 20010203 gives 2001, then 200102
        // % 100 = 2, then 3, and prints as 2001/02/03.
        head.Format("%04d/%02d/%02d", m_nHistDate / 10000, m_nHistDate / 100 % 100, m_nHistDate % 100);
    } else {
        head = "--/--/--";
    }
    pDC->SetTextColor(GetSymbolNameColor(key ? key->GetID() : data->GetSymbolID(), GetColorScheme()));
    pDC->TextOut(title.left + 2, y, head);
    int x = title.left + 2 + TextWidth(pDC, font, head) + kGap;
    // The header's font is put back here because DrawHistDayField selects and restores its own.
    pDC->SelectObject(old);
    if (!key) return;
    std::vector<std::pair<int, int>> widths;
    for (int field : {48, 78, 52, 79, 47})
        widths.emplace_back(field, DrawHistDayField(pDC, field, 0, title.top, title.bottom, INT_MAX / 2, FALSE));
    for (int field : TitleFieldsThatFit(widths, x, title.right)) {
        const int w = DrawHistDayField(pDC, field, x, title.top, title.bottom, title.right, TRUE);
        // A field that was not drawn takes no gap either, so the next one closes up.
        if (w > 0) x += w + kGap;
    }
}

// Measures all eight cells before drawing any, because the columns share one width, set by the
// widest title and the widest value. When four columns are too narrow for that, fewer are used.
// Cells keep their row: the lower row still begins with the fifth field, so the figures dropped
// are those at the end of each row.
void CHistTickChartWnd::DrawHistFieldGrid(CDC* pDC, const CRect& strip) {
    CTickModeData* data = GetHostModeData();
    CFontRef* textFont = data ? data->GetFont(0) : nullptr;
    CFontRef* digitFont = data ? data->GetFont(1) : nullptr;
    CStockKey* key = GetStockKey();
    if (!textFont || !digitFont || strip.IsRectEmpty()) return;
    pDC->FillSolidRect(&strip, SchemeColor(20));
    int titleWidth = 0, valueWidth = 0;
    struct Cell {
        CString title, value;
        int colour = 21, back = 20, sign = 0;
    } cells[8];
    for (int i = 0; i < 8; ++i) {
        const int field = kGridFields[i];
        cells[i].title = CStrUtil::LoadResourceString(HistFieldTitle(field));
        FieldLook(key, field, cells[i].value, cells[i].colour, cells[i].back, cells[i].sign, TRUE);
        titleWidth = std::max(titleWidth, TextWidth(pDC, textFont, cells[i].title));
        // Field 78 is measured with two extra digits to make room for its triangle. That matches
        // triangleBox below, two thirds of the width of "999".
        const CString sample = cells[i].value + (field == 48 ? "s" : field == 78 ? "99" : "");
        valueWidth = std::max(valueWidth, TextWidth(pDC, digitFont, sample));
    }
    int gap = TextWidth(pDC, digitFont, "9");
    int columns = 4;
    int cell = (strip.Width() - gap * (columns - 1)) / columns;
    // The gap is given up before a column is. In a strip 300 wide with a gap of 8 and 90 needed
    // per cell, four columns give 69. With a gap of 1 they give 74, still too little, and three
    // columns give 99, which is enough.
    if (cell < titleWidth + valueWidth) {
        gap = 1;
        while (columns > 1 && (strip.Width() - gap * (columns - 1)) / columns < titleWidth + valueWidth) --columns;
        cell = (strip.Width() - gap * (columns - 1)) / columns;
        if (columns > 1) gap = std::min(gap, (strip.Width() - cell * columns) / (columns - 1));
    }
    const int rowHeight = std::max(TextHeight(pDC, textFont), TextHeight(pDC, digitFont)) + 2;
    const int triangleBox = TextWidth(pDC, digitFont, "999") * 2 / 3;
    pDC->SetBkMode(TRANSPARENT);
    for (int row = 0; row < 2; ++row) {
        const int top = strip.top + 2 + row * rowHeight;
        // A row is drawn whole or not at all. With fonts 16 high the strip is 40 and a row 18, so
        // the second row ends at 38 and both fit.
        if (top + rowHeight > strip.bottom) break;
        int x = strip.left;
        const int shown = std::min(4, columns + (columns < 4 ? 1 : 0));
        for (int c = 0; c < shown; ++c) {
            const Cell& it = cells[row * 4 + c];
            CRect r(x, top, c == columns ? strip.right : x + cell, top + rowHeight);
            if (c == columns - 1 && columns == 4) r.right = std::min(strip.right, r.right);
            x += cell + gap;
            // The cell after the fitted ones has only what the strip has
            // left: a figure that has no room there is not shown, and none
            // spills over its neighbours.
            if (r.Width() <= 0 || (c == columns && r.Width() < titleWidth + valueWidth)) continue;
            // Clipping to a cell can only shrink the clip region, so it has to be restored after
            // each cell; otherwise the next cell would be cut away entirely.
            const int saved = pDC->SaveDC();
            pDC->IntersectClipRect(&r);
            CFont* old = pDC->SelectObject(textFont->GetFont());
            pDC->SetTextColor(SchemeColor(21));
            CString title = it.title;
            if (TextWidth(pDC, textFont, title) > r.Width()) title = "....";
            pDC->DrawText(title, CRect(r.left + 2, r.top, r.right, r.bottom), DT_LEFT | DT_VCENTER | DT_SINGLELINE);
            pDC->SelectObject(digitFont->GetFont());
            const int valueW = TextWidth(pDC, digitFont, it.value);
            // The value hangs on the cell's right edge and the title on its left. The fill covers
            // just the figure's own rectangle.
            CRect value(r.right - valueW - 2, r.top, r.right - 2, r.bottom);
            if (it.back != 20) pDC->FillSolidRect(&value, SchemeColor(it.back));
            pDC->SetTextColor(SchemeColor(it.colour));
            pDC->DrawText(it.value, value, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
            if (it.sign != 0) {
                const int side = std::min(triangleBox, rowHeight - 4);
                // The triangle is placed by the value's left edge, not the cell's, so it stays
                // next to the figure however long that is.
                CRect box(value.left - triangleBox, r.top + (rowHeight - side) / 2, value.left - triangleBox + side,
                          r.top + (rowHeight - side) / 2 + side);
                CDrawFunc::DrawTriangle(pDC, box, it.sign > 0, SchemeColor(it.colour));
            }
            pDC->SelectObject(old);
            pDC->RestoreDC(saved);
        }
    }
}

// The 16 by 16 box at offset 2 must agree with kTitleShift and with the box DrawToDC prints into.
// SW_SHOWNA shows the button without activating it, so the focus stays where it was.
void CHistTickChartWnd::ShowDateButton(BOOL show) {
    if (!m_pDateButton || !m_pDateButton->GetSafeHwnd() || !GetSafeHwnd()) return;
    if (show && IsHistSupported()) {
        CRect client;
        GetClientRect(&client);
        m_pDateButton->MoveWindow(client.left + 2, client.top + 2, 16, 16, TRUE);
        m_pDateButton->ShowWindow(SW_SHOWNA);
    } else {
        m_pDateButton->MoveWindow(0, 0, 0, 0, FALSE);
        m_pDateButton->ShowWindow(SW_HIDE);
    }
}

// ---- painting ------------------------------------------------------------------------------

BOOL CHistTickChartWnd::DrawUnavailableText(CDC* pDC) {
    // Returns TRUE only when a message was painted in place of the chart: the kind of chart has no
    // history, or the chosen day is not listed. FALSE means that the day can be drawn, or that
    // there was no DC or font.
    CTickModeData* data = GetHostModeData();
    CFontRef* font = data ? data->GetFont(0) : nullptr;
    if (!pDC || !font) return FALSE;
    CString text;
    if (!IsHistSupported()) {
        CString format = CStrUtil::LoadResourceString(kStrUnavailable);
        text.Format(format.GetString(), CStrUtil::LoadResourceString(kStrKindBase + kKind).GetString());
    } else if (!IsHistDateListed(m_nHistDate)) {
        text = CStrUtil::LoadResourceString(kStrNoHistData);
    } else {
        return FALSE;
    }
    CRect client;
    GetClientRect(&client);
    pDC->FillSolidRect(&client, SchemeColor(20));
    // The fill has just covered the whole client, so the title is drawn again on top. On a day
    // without data the date then still shows.
    if (IsHistSupported()) {
        CRect title, strip, chart;
        if (SplitHistTitleAndFields(pDC, client, title, strip, chart)) DrawHistTitle(pDC, title);
    }
    CFont* old = pDC->SelectObject(font->GetFont());
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(SchemeColor(21));
    pDC->DrawText(text, client, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    pDC->SelectObject(old);
    return TRUE;
}

// Needs a key, and uses only two of the three rectangles; the chart area is left as the base class
// painted it.
void CHistTickChartWnd::PaintFrame(CDC* pDC, const CRect& client) {
    CRect title, strip, chart;
    if (!GetStockKey() || !SplitHistTitleAndFields(pDC, client, title, strip, chart)) return;
    DrawHistTitle(pDC, title);
    DrawHistFieldGrid(pDC, strip);
}

void CHistTickChartWnd::OnDraw(CDC* pDC) {
    if (!pDC || !GetSafeHwnd()) return;
    // The day's marks are laid out afresh on every paint.
    if (GetStockKey() && IsHistSupported() && IsHistDateListed(m_nHistDate)) ClearPriceMarks();
    // The base class paints first because the title and the strip fill their own backgrounds and
    // must end up on top.
    CTickChartWnd::OnDraw(pDC);
    if (!IsHistSupported() || !IsHistDateListed(m_nHistDate)) return;
    CRect client;
    GetClientRect(&client);
    PaintFrame(pDC, client);
}

// Follows the same order as OnDraw, for a DC supplied by the caller. The date button is a child
// window that paints itself on the screen, so its picture has to be printed separately, and only
// while it is visible.
void CHistTickChartWnd::DrawToDC(CDC* pDC, int scale) {
    if (!pDC || !GetSafeHwnd()) return;
    if (GetStockKey() && IsHistSupported() && IsHistDateListed(m_nHistDate)) ClearPriceMarks();
    CTickChartWnd::DrawToDC(pDC, scale);
    if (!IsHistSupported() || !IsHistDateListed(m_nHistDate)) return;
    CRect client;
    GetClientRect(&client);
    PaintFrame(pDC, client);
    if (m_pDateButton && m_pDateButton->GetSafeHwnd() && m_pDateButton->IsWindowVisible())
        m_pDateButton->Printing(pDC, client.left + 2, client.top + 2, client.left + 18, client.top + 18);
}

// ---- the date button and its calendar ------------------------------------------------------

BEGIN_MESSAGE_MAP(CHistDateButton, CQVIconButton)
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

void CHistDateButton::OnLButtonUp(UINT, CPoint) {
    // The button handles the release first, so its pressed state and mouse capture are finished
    // before the calendar takes the focus.
    Default();
    OpenPopup();
}

// Allows one calendar at a time. A closed popup keeps its object, without a window, until the next
// opening replaces it.
void CHistDateButton::OpenPopup() {
    if (!m_pChart || !m_pChart->GetSafeHwnd()) return;
    if (m_popup && m_popup->GetSafeHwnd()) return;
    CRect anchor;
    GetWindowRect(&anchor);
    // The popup is a child of the chart, so its position is needed in the chart's client
    // coordinates.
    m_pChart->ScreenToClient(&anchor);
    m_popup = std::make_unique<CHistDatePopup>();
    // Runs from inside the popup's own Close, so it must not reset m_popup: that would destroy the
    // object whose method is still running. SendMessage returns only after the chart has handled
    // the message, and the pointer refers to a member, not to a local.
    m_popup->onClosed = [this](BOOL chosen) {
        if (!chosen || !m_popup) return;
        m_date = m_popup->GetDate();
        if (m_pChart && m_pChart->GetSafeHwnd())
            m_pChart->SendMessage(WM_HIST_DATE_CHOSEN, 0, reinterpret_cast<LPARAM>(&m_date));
    };
    if (!m_popup->Open(m_pChart, anchor, m_date, m_first, m_last)) m_popup.reset();
}

// Builds the window hidden and shows it only once the range and the selected day are set. The 280
// by 160 frame less its one-pixel border leaves 278 by 158 for the calendar.
BOOL CHistDatePopup::Open(CWnd* chart, const CRect& anchor, const COleDateTime& date, const COleDateTime& first,
                          const COleDateTime& last) {
    m_first = first;
    m_last = last;
    const CRect rect(anchor.left, anchor.bottom, anchor.left + 280, anchor.bottom + 160);
    if (!CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD | WS_BORDER | WS_CLIPCHILDREN, rect, chart, 0)) return FALSE;
    if (!m_calendar.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(0, 0, 278, 158), this, kCalendarId)) {
        DestroyWindow();
        return FALSE;
    }
    // A bound that is invalid or not after 1900 counts as unset, and a null pointer leaves that
    // end of the range open.
    const COleDateTime* low = first.GetStatus() == COleDateTime::valid && first.GetYear() > 1900 ? &first : nullptr;
    const COleDateTime* high = last.GetStatus() == COleDateTime::valid && last.GetYear() > 1900 ? &last : nullptr;
    m_calendar.SetRange(low, high);
    COleDateTime shown = date.GetStatus() == COleDateTime::valid && date.GetYear() > 1900 ? date
                                                                                           : COleDateTime::GetCurrentTime();
    // The lower end is applied last, so it wins if the two ends ever cross.
    if (high && shown > *high) shown = *high;
    if (low && shown < *low) shown = *low;
    m_calendar.SetCurSel(shown);
    ShowWindow(SW_SHOW);
    // The calendar must hold the focus: Escape reaches it as a key message, and losing the focus
    // is what closes the popup.
    m_calendar.SetFocus();
    return TRUE;
}

void CHistDatePopup::Close(BOOL chosen) {
    if (m_bClosing) return;
    // Set before anything else because destroying the window takes the focus from the calendar,
    // which asks for another close. It stays set, as every opening makes a new popup.
    m_bClosing = TRUE;
    if (chosen) {
        // The day is read while the calendar still exists; GetDate later returns this stored copy.
        // If it can't be read, the close counts as a cancel.
        COleDateTime day;
        if (m_calendar.GetSafeHwnd() && m_calendar.GetCurSel(day)) {
            // A day outside the range is held to its nearer end.
            const bool low = m_first.GetStatus() == COleDateTime::valid && m_first.GetYear() > 1900;
            const bool high = m_last.GetStatus() == COleDateTime::valid && m_last.GetYear() > 1900;
            if (high && day > m_last) day = m_last;
            if (low && day < m_first) day = m_first;
            m_date = day;
        } else {
            chosen = FALSE;
        }
    }
    // The parent has to be fetched before the window is destroyed. The callback comes last, when
    // the window is gone and the focus is back on the chart.
    CWnd* owner = GetParent();
    if (GetSafeHwnd()) DestroyWindow();
    if (owner && owner->GetSafeHwnd()) owner->SetFocus();
    if (onClosed) onClosed(chosen);
}

BOOL CHistDatePopup::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header && header->idFrom == kCalendarId && header->code == MCN_SELECT) {
        // Posted, not called directly, because the calendar is still inside its own notification
        // and Close destroys it.
        PostMessage(kMsgClose, TRUE, 0);
        return TRUE;
    }
    return CWnd::OnNotify(wParam, lParam, pResult);
}

LRESULT CHistDatePopup::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kMsgClose) {
        Close(static_cast<BOOL>(wParam));
        return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

LRESULT CHistCalendarCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    CWnd* popup = GetParent();
    if (popup && message == WM_KEYDOWN && wParam == VK_ESCAPE) {
        popup->PostMessage(CHistDatePopup::kMsgClose, FALSE, 0);
        return 0;
    }
    // wParam is the window receiving the focus, or null when it leaves the application; both cases
    // close the popup without a choice. Focus moving to the popup itself doesn't count. The
    // message still goes on to the base class.
    if (popup && message == WM_KILLFOCUS) {
        const HWND next = reinterpret_cast<HWND>(wParam);
        if (next != popup->GetSafeHwnd() && next != GetSafeHwnd())
            popup->PostMessage(CHistDatePopup::kMsgClose, FALSE, 0);
    }
    return CXTMonthCalCtrl::WindowProc(message, wParam, lParam);
}
