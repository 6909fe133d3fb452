// The bid/ask quote table: the pane's rows as lines, ordering marks, the
// totals line and the scroll bar.
#include "panes/bidask/bidaskquotetable.h"

#include "common/base/appwnd.h"
#include "common/paint/colorset.h"
#include "dizi/flatscrollbar.h"
#include "dizi/fontref.h"
#include "pages/modes/modedata.h"
#include "pages/view/paneservices.h"
#include "panes/bidask/bidaskmodedata.h"
#include "panes/bidask/bidaskpanewnd.h"
#include "qvstock/qvdefs.h"
#include "qvstock/stockkey.h"
#include "resources/strings.h"
#include "ridaravir/drawfunc.h"
#include "win32/wnddc.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Least number of pixels between neighbouring columns. DrawHeader counts it in when it tests the
// fit, then spreads any spare width on top of it.
constexpr int kGap = 5;

// Pane columns of the value columns 1..3, 5..7 and the quotients 9..11.
bool IsMarkColumn(int c) { return c == 4 || c == 8 || c == 12; }
bool IsAverageColumn(int c) { return c >= 9 && c <= 11; }

// The remainder (c - 1) % 4 gives columns 1, 5 and 9 the same colour, and likewise 2, 6, 10 and 3,
// 7, 11. A remainder of 3 would run past kSides, but it belongs to the mark columns, which have
// already returned.
int ColumnColor(int c)
{
    if (c == 0 || IsMarkColumn(c))
        return 21;
    static const int kSides[3] = {28, 29, 78};
    return kSides[(c - 1) % 4];
}

CString Fixed2(double v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    CString text(buf);
    // A small negative such as -0.004 is printed as "-0.00", so the sign is dropped here and "0"
    // is shown. A true zero keeps its decimals and stays "0.00".
    if (text == "-0.00" || text == "-0.000")
        text = "0";
    return text;
}

} // namespace

// Scrolling rests on m_anchor, the index of the row on the bottom line, while m_info.nPos holds
// the row on the top line. Code that moves one has to keep the other in step.
IMPLEMENT_DYNCREATE(CBidAskQuoteTable, CChildPaneSplitWnd)

BEGIN_MESSAGE_MAP(CBidAskQuoteTable, CChildPaneSplitWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_VSCROLL()
    ON_WM_SETCURSOR()
    ON_WM_KEYDOWN()
END_MESSAGE_MAP()

CBidAskQuoteTable::CBidAskQuoteTable()
{
    m_info.cbSize = sizeof m_info;
    m_visible.fill(TRUE);
}

// The table owns the scroll bar object. m_scroll is null if OnCreate failed, and deleting null
// does nothing.
CBidAskQuoteTable::~CBidAskQuoteTable() { delete m_scroll; }

BOOL CBidAskQuoteTable::PreCreateWindow(CREATESTRUCT& cs)
{
    // Draw fills the whole client area, including the strip under the scroll bar. Clipping the
    // children keeps that fill from painting over the bar.
    cs.style |= WS_CLIPCHILDREN;
    return CChildPaneSplitWnd::PreCreateWindow(cs);
}

// The table sits in the split window, which sits in the pane, so the pane is two parents up. The
// result is null before the window exists or when the grandparent is of another class, and callers
// have to test for it.
CBidAskPaneWnd* CBidAskQuoteTable::GetHostPane() const
{
    CWnd* split = GetSafeHwnd() ? GetParent() : nullptr;
    return split ? dynamic_cast<CBidAskPaneWnd*>(split->GetParent()) : nullptr;
}

CBidAskModeData* CBidAskQuoteTable::GetSettings() const
{
    CBidAskPaneWnd* pane = GetHostPane();
    return pane ? pane->GetSettings() : nullptr;
}

COLORREF CBidAskQuoteTable::Color(int entry) const
{
    CColorSet* scheme = GetColorSetOfWnd(const_cast<CBidAskQuoteTable*>(this));
    return scheme ? scheme->GetColor(entry) : RGB(0, 0, 0);
}

// Only the sign of size counts: a negative value picks the smaller font of that kind. Null comes
// back without settings, and FontHeight accepts that.
CFont* CBidAskQuoteTable::Font(int kind, int size)
{
    CBidAskModeData* settings = GetSettings();
    if (!settings)
        return nullptr;
    CFontRef* font = size < 0 ? settings->GetSmallerFont(kind) : settings->GetFont(kind);
    return font ? font->GetFont() : nullptr;
}

// Measures a full-height character in the given font. The fallback of 12 keeps line heights
// positive when there is no font or window yet.
int CBidAskQuoteTable::FontHeight(CFont* font)
{
    if (!font || !GetSafeHwnd())
        return 12;
    CClientDC dc(this);
    CFont* old = dc.SelectObject(font);
    const int h = dc.GetTextExtent("國").cy;
    // The old font goes back before the device context is released, because the font belongs to
    // the settings and not to this call.
    dc.SelectObject(old);
    return h > 0 ? h : 12;
}

BOOL CBidAskQuoteTable::IsKsei() const
{
    CBidAskModeData* settings = GetSettings();
    return settings && settings->GetID() == "KSEI.TE";
}

// m_sets is a copy derived from the data type, so it has to be rebuilt when that type changes.
// MeasureColumns reads its first entry to choose the ticks it measures.
void CBidAskQuoteTable::RebuildDataSets()
{
    CBidAskModeData* settings = GetSettings();
    m_sets = CBidAskPaneWnd::DataSetsOf(settings ? settings->GetDataType() : 0);
}

int CBidAskQuoteTable::Divisor() const
{
    CBidAskPaneWnd* pane = GetHostPane();
    return pane && (pane->HasDataSet(0) || pane->HasDataSet(1)) ? 10000 : 100;
}

int CBidAskQuoteTable::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CChildPaneSplitWnd::OnCreate(lpcs) == -1)
        return -1;
    m_scroll = new CFlatScrollbar;
    CColorSet* scheme = GetColorSetOfWnd(this);
    if (!m_scroll->Create(nullptr, nullptr, 0x50000301, CRect(0, 0, 0, 0), this, kScrollId, nullptr,
                          scheme ? scheme->GetStyle() : 1)) {
        delete m_scroll;
        // Cleared so that the destructor does not delete the bar a second time. Returning -1 then
        // makes the window creation fail.
        m_scroll = nullptr;
        return -1;
    }
    // The bar starts empty and hidden. OnSize gives it a place and UpdateScrollBar shows it once
    // the rows overflow.
    m_scroll->ShowWindow(SW_HIDE);
    return 0;
}

int CBidAskQuoteTable::GetLineHeight() { return FontHeight(Font(0, 0)) + 2; }

// Counts the whole lines left between the header and the totals line. With every font 16 high,
// each part takes 18, so a client height of 200 gives (200 - 18 - 18) / 18 = 9 lines. A window
// that is too low gives 0, not a negative count.
int CBidAskQuoteTable::GetVisibleLines()
{
    if (!GetSettings() || !GetSafeHwnd())
        return 0;
    CRect client;
    GetClientRect(&client);
    const int header = std::max(FontHeight(Font(0, 0)), FontHeight(Font(1, 0))) + 2;
    const int totals = FontHeight(Font(2, 0)) + 2;
    const int line = GetLineHeight();
    return line > 0 ? std::max((client.Height() - header - totals) / line, 0) : 0;
}

BOOL CBidAskQuoteTable::IsScrollBarNeeded()
{
    CBidAskPaneWnd* pane = GetHostPane();
    if (!pane || !pane->GetStockKey())
        return FALSE;
    const int newest = pane->GetRowCount() - 1;
    // The newest index is one less than the row count, so ten rows on ten lines need no bar and
    // eleven do.
    return newest >= GetVisibleLines() && newest >= 0;
}

// Brings the anchor, the bar's range and its visibility into line with the row count and window
// height. With 100 rows, 20 lines and the anchor at 99, the range is 0 to 99, the page 20 and the
// position 80. Call it after a change to the rows, the font or the size.
void CBidAskQuoteTable::UpdateScrollBar()
{
    CBidAskPaneWnd* pane = GetHostPane();
    if (!m_scroll || !pane)
        return;
    const int lines = GetVisibleLines();
    const int newest = pane->GetRowCount() - 1;
    const BOOL needed = IsScrollBarNeeded();
    m_scroll->ShowWindow(needed ? SW_SHOW : SW_HIDE);
    if (needed) {
        // The anchor is raised first so that no blank lines appear above row 0, then capped at the
        // newest row. The cap cannot undo the raise, because a needed bar means that newest is at
        // least lines.
        if (pane->GetRowCount() >= 2)
            m_anchor = std::max(m_anchor, lines - 1);
        m_anchor = std::min(m_anchor, newest);
        m_info.fMask = SIF_ALL;
        m_info.nMin = 0;
        m_info.nMax = std::max(newest, 1);
        m_info.nPage = static_cast<UINT>(std::max(lines, 1));
        m_info.nPos = std::max(m_anchor - (lines - 1), 0);
        m_scroll->SetScrollInfo(&m_info, TRUE);
    } else if (pane->GetStockKey()) {
        // Everything fits, so the anchor rests on the last row, or on 0 when there are no rows.
        // Without a stock key the anchor is left as it was.
        m_anchor = std::max(std::min(lines - 1, newest), 0);
        m_info.nPos = 0;
    }
}

// Hands back the whole client area as the part to repaint, since new rows can move every line.
void CBidAskQuoteTable::OnNewTicks(RECT* out)
{
    CBidAskPaneWnd* pane = GetHostPane();
    if (out)
        GetClientRect(out);
    if (!pane)
        return;
    const int newest = std::max(pane->GetRowCount() - 1, 0);
    // The view follows new data only if it stood on the row before the newest, or at 0. When
    // newest goes from 99 to 100, an anchor of 99 moves to 100, while a reader scrolled back to 60
    // stays there.
    if (m_anchor == newest - 1 || m_anchor == 0)
        m_anchor = newest;
    UpdateScrollBar();
}

void CBidAskQuoteTable::ResetToNewest()
{
    // This is the difference from ScrollToNewest: the data sets are read again, so this method
    // suits a changed data type as well as changed rows.
    RebuildDataSets();
    CBidAskPaneWnd* pane = GetHostPane();
    m_anchor = pane ? std::max(pane->GetRowCount() - 1, 0) : 0;
    UpdateScrollBar();
}

void CBidAskQuoteTable::ScrollToNewest()
{
    CBidAskPaneWnd* pane = GetHostPane();
    m_anchor = pane ? std::max(pane->GetRowCount() - 1, 0) : 0;
    UpdateScrollBar();
}

void CBidAskQuoteTable::OnColorChange()
{
    if (m_scroll)
        if (CColorSet* scheme = GetColorSetOfWnd(this))
            m_scroll->ColorSetChange(scheme->GetStyle());
    Invalidate(FALSE);
}

// A new font changes the line height, and with it the number of lines and the bar's page size, so
// the bar is updated before the repaint.
void CBidAskQuoteTable::OnFontChange()
{
    UpdateScrollBar();
    Invalidate(FALSE);
}

void CBidAskQuoteTable::OnSize(UINT type, int cx, int cy)
{
    CChildPaneSplitWnd::OnSize(type, cx, cy);
    if (type == SIZE_MINIMIZED || cx <= 0 || cy <= 0 || !m_scroll)
        return;
    m_lastHeight = cy;
    // In the bare full-screen state the bar is put just past the right edge, at x = cx, and the
    // columns use the full width. Otherwise it covers the last kScrollWidth pixels, which the
    // drawing methods subtract for themselves.
    if (IsFullScreenBare(this))
        m_scroll->MoveWindow(cx, 0, kScrollWidth, cy, FALSE);
    else
        m_scroll->MoveWindow(cx - kScrollWidth, 0, kScrollWidth, cy, FALSE);
    // Must follow the move, because the number of lines depends on the new height.
    UpdateScrollBar();
}

// Moves p, the top row, and anchor, the bottom row, together so that anchor stays at p + n - 1.
// Both are worked out on copies and stored only at the end, if the anchor really changed.
// SB_THUMBTRACK lands in the default case and moves nothing.
void CBidAskQuoteTable::OnVScroll(UINT code, UINT pos, CScrollBar*)
{
    CBidAskPaneWnd* pane = GetHostPane();
    if (!pane)
        return;
    const int n = std::max(GetVisibleLines(), 1);
    const int newest = std::max(pane->GetRowCount() - 1, 0);
    int p = m_info.nPos;
    const int rangeMax = m_info.nMax;
    int anchor = m_anchor;
    switch (code) {
    case SB_LINEUP:
        if (p == 0)
            anchor = n - 1;
        else {
            p -= 1;
            anchor = std::max(anchor - 1, 0);
        }
        break;
    case SB_LINEDOWN:
        // p + n is the row just below the page. With 100 rows and n = 20, p = 79 still steps to 80
        // and shows row 99; from p = 80 there is nothing further down.
        if (p + n > rangeMax) {
            anchor = newest;
            p = rangeMax;
        } else {
            p += 1;
            anchor = std::min(anchor + 1, newest);
        }
        break;
    case SB_PAGEUP:
        // With less than a full page above, the view goes to the first page, so that p does not
        // become negative.
        if (p - n < 0) {
            p = 0;
            anchor = n - 1;
        } else if (anchor - n >= 0) {
            p -= n;
            anchor -= n;
        }
        break;
    case SB_PAGEDOWN:
        // p - 1 + 2 * n is the bottom row of the next page. With 100 rows and n = 20, p = 60 gives
        // exactly 99 and moves a full page to 80; p = 61 gives 100 and stops at the last page,
        // also at 80.
        if (p - 1 + 2 * n > rangeMax) {
            anchor = newest;
            p = rangeMax - n + 1;
        } else {
            p += n;
            anchor = std::min(anchor + n, newest);
        }
        break;
    case SB_THUMBPOSITION:
        p = static_cast<int>(pos);
        anchor = p + n - 1;
        break;
    case SB_TOP:
        p = 0;
        anchor = n - 1;
        break;
    case SB_BOTTOM:
        p = rangeMax;
        anchor = newest;
        break;
    default:
        return;
    }
    // The cases above may set n - 1 or a thumb position that lies past the last row.
    anchor = std::min(anchor, newest);
    // With the anchor unchanged, neither the bar nor the table is touched, which avoids a needless
    // redraw at the ends.
    if (anchor != m_anchor) {
        m_anchor = anchor;
        m_info.fMask = SIF_ALL;
        m_info.nMax = std::max(newest, 1);
        m_info.nPage = static_cast<UINT>(n);
        m_info.nPos = std::max(p, 0);
        if (m_scroll)
            m_scroll->SetScrollInfo(&m_info, TRUE);
        Invalidate(FALSE);
    }
}

void CBidAskQuoteTable::OnKeyDown(UINT ch, UINT repeat, UINT flags)
{
    // With the bar hidden there is nothing to scroll, so the base class gets the key. While it is
    // visible, keys not listed below are dropped here.
    if (!m_scroll || !(m_scroll->GetStyle() & WS_VISIBLE)) {
        CChildPaneSplitWnd::OnKeyDown(ch, repeat, flags);
        return;
    }
    // -1 stands for no scrolling, because SB_LINEUP is itself 0.
    int code = -1;
    switch (ch) {
    case VK_PRIOR: code = SB_PAGEUP; break;
    case VK_NEXT: code = SB_PAGEDOWN; break;
    case VK_END: code = SB_BOTTOM; break;
    case VK_HOME: code = SB_TOP; break;
    case VK_UP: code = SB_LINEUP; break;
    case VK_DOWN: code = SB_LINEDOWN; break;
    default: break;
    }
    if (code >= 0)
        SendMessage(WM_VSCROLL, static_cast<WPARAM>(code), reinterpret_cast<LPARAM>(m_scroll->m_hWnd));
}

BOOL CBidAskQuoteTable::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message)
{
    // The pane's drag cursor comes first, and returning TRUE stops further handling from replacing
    // it with the arrow.
    if (CBidAskPaneWnd* pane = GetHostPane(); pane && pane->ShowDragCursor())
        return TRUE;
    ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
    return CChildPaneSplitWnd::OnSetCursor(wnd, hitTest, message);
}

// ---- values ----

UINT CBidAskQuoteTable::OrderMarkId(long long a, long long b, long long c)
{
    // Ties are sorted out first, so the tests below see three different numbers and need only tell
    // six orders apart. For 5, 5, 3 the second test gives 40228; for 1, 3, 2 the order b > c > a
    // gives 40238. The order of the tests matters: a == b on its own does not rule out that all
    // three are equal.
    if (a == b && b == c) return 40227;
    if (a == b) return a > c ? 40228 : 40229;
    if (b == c) return a < b ? 40230 : 40231;
    if (a == c) return a > b ? 40232 : 40233;
    if (a > b && b > c) return 40234;
    if (a > c && c > b) return 40235;
    if (c > a && a > b) return 40236;
    if (b > a && a > c) return 40237;
    if (b > c && c > a) return 40238;
    return 40239;   // c > b > a
}

// Turns a clock time written as decimal digits into seconds since midnight: 1330 becomes 13 * 3600
// + 30 * 60 = 48600. Digits above the lowest four are ignored.
int CBidAskQuoteTable::SessionEndSeconds() const
{
    CBidAskPaneWnd* pane = GetHostPane();
    CStockKey* key = pane ? pane->GetStockKey() : nullptr;
    const int t = key ? key->GetTradeTime(0) : 0;
    if (t <= 0)
        return QV_MISSING;
    return (t % 10000 / 100) * 3600 + (t % 100) * 60;
}

// Gives the raw cell or its change since the row before, depending on the data mode. With 1200
// above 1250 the change shown is 50. Row 0 has no row before it, and the totals line needs the raw
// figure, so both skip the subtraction. A row without a positive time counts as missing.
int CBidAskQuoteTable::ShownValue(int row, int column, BOOL totals) const
{
    CBidAskPaneWnd* pane = GetHostPane();
    CBidAskModeData* settings = GetSettings();
    if (!pane || !settings)
        return QV_MISSING;
    const int time = pane->GetCell(row, 0);
    if (time == QV_MISSING || time <= 0)
        return QV_MISSING;
    const int v = pane->GetCell(row, column);
    if (totals || settings->GetDataMode() == 0 || row == 0)
        return v;
    const int prev = pane->GetCell(row - 1, column);
    if (v == QV_MISSING)
        return QV_MISSING;
    // With no figure in the row before, the whole value is shown in place of a change.
    return prev == QV_MISSING ? v : v - prev;
}

CString CBidAskQuoteTable::ValueText(int value) const
{
    // Negative numbers get the same dashes as missing ones, and that includes a negative change
    // from ShownValue.
    if (value == QV_MISSING || value < 0)
        return "--";
    char buf[64];
    if (IsKsei())
        std::snprintf(buf, sizeof buf, "%.0f", static_cast<double>(value));
    else
        return Fixed2(static_cast<double>(value) / Divisor());
    return CString(buf);
}

// Builds all the texts of one line, hidden columns included. The order matters: the quotients are
// made from values, and the last mark is made from the quotients.
std::array<CString, CBidAskQuoteTable::kColumns> CBidAskQuoteTable::LineTexts(int row, BOOL totals)
{
    std::array<CString, kColumns> texts;
    CBidAskPaneWnd* pane = GetHostPane();
    const int time = pane ? pane->GetCell(row, 0) : QV_MISSING;
    if (totals) {
        texts[0] = CStrUtil::LoadResourceString(40243);
    } else {
        char buf[16];
        const int t = time == QV_MISSING || time <= 0 ? 0 : time;
        // The time is in seconds since midnight, so 34215 reads 09:30:15. A missing time reads
        // 00:00:00.
        std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", t / 3600, t / 60 % 60, t % 60);
        texts[0] = buf;
    }
    int values[kColumns];
    // Only the six value columns are filled below; the other entries stay missing.
    std::fill(std::begin(values), std::end(values), QV_MISSING);
    for (int c : {1, 2, 3, 5, 6, 7}) {
        values[c] = ShownValue(row, c, totals);
        texts[static_cast<size_t>(c)] = ValueText(values[c]);
    }
    double averages[3] = {0, 0, 0};
    for (int k = 0; k < 3; ++k) {
        const int num = values[1 + k], den = values[5 + k];
        // Divides column 1 + k by column 5 + k as raw integers; both carry the same scale, so it
        // cancels out. A missing part or a zero divisor gives 0.0, which avoids a division by zero
        // and is shown as "0.00".
        averages[k] = den == 0 || den == QV_MISSING || num == QV_MISSING ? 0.0 : static_cast<double>(num) / den;
        if (totals)
            averages[k] = std::round(averages[k] * 100.0) / 100.0;
        texts[static_cast<size_t>(9 + k)] = Fixed2(averages[k]);
    }
    const int end = SessionEndSeconds();
    // No mark for a row without a time, nor for the one exactly 300 seconds after the session end.
    // For an end of 48600 that is 48900, or 13:35:00.
    const bool noMark = time == QV_MISSING || time <= 0 || (end != QV_MISSING && time == end + 300);
    auto mark = [&](long long a, long long b, long long c) {
        return noMark ? CString("--") : CStrUtil::LoadResourceString(OrderMarkId(a, b, c));
    };
    texts[4] = mark(values[1], values[2], values[3]);
    texts[8] = mark(values[5], values[6], values[7]);
    // Quotients are compared at the two decimals the reader sees: 1.234 and 1.231 both become 123
    // and count as equal.
    texts[12] = mark(std::llround(averages[0] * 100), std::llround(averages[1] * 100), std::llround(averages[2] * 100));
    return texts;
}

// ---- painting ----

void CBidAskQuoteTable::MeasureColumns(CDC* dc)
{
    // Fills m_widths, which DrawHeader needs for its layout, so it has to run first. Widths start
    // from the titles and sample texts and only grow with real values.
    CBidAskModeData* settings = GetSettings();
    CBidAskPaneWnd* pane = GetHostPane();
    CFont* text = Font(0, 0);
    CFont* digit = Font(1, 0);
    CFont* smallText = Font(0, -1);
    auto width = [&](CFont* font, const CString& s) {
        CFont* old = dc->SelectObject(font);
        const int w = dc->GetTextExtent(s).cx;
        dc->SelectObject(old);
        return w;
    };
    // A value column is as wide as its own title (the header draws it in the
    // text font) and a wide value.
    const int number = width(digit, "-9999.99");
    // Mark columns do not use up a title number, so the count of those passed is subtracted.
    // Column 5 has one mark before it and takes 40202 + 5 - 1 = 40206.
    for (int c = 1, marks = 0; c < kColumns; ++c) {
        if (IsMarkColumn(c)) {
            ++marks;
            continue;
        }
        m_widths[static_cast<size_t>(c)] =
            std::max(number, width(text, CStrUtil::LoadResourceString(40202 + static_cast<UINT>(c - marks))));
    }
    // Widths of the visible rows' values, read from the ticks.
    CStockKey* key = pane ? pane->GetStockKey() : nullptr;
    if (key && settings && !m_sets.empty()) {
        const int kind = CBidAskPaneWnd::GetTickKind(m_sets.front());
        const bool limits = settings->GetUpDownLimit() != 0;
        // fields and columns run in parallel: entry k of one belongs to entry k of the other, so
        // they must be changed together. The up/down limit setting swaps four of the six fields.
        const int fields[6] = {limits ? 351 : 40, limits ? 353 : 42, 97, limits ? 352 : 41, limits ? 354 : 43, 98};
        const int columns[6] = {1, 2, 3, 5, 6, 7};
        const int count = key->GetTickCurrentIndex(kind);
        // Only the newest ticks, at most one screen of them, are measured, which bounds the work
        // of each paint.
        const int from = std::max(count - GetVisibleLines(), 0);
        for (int i = from; i < count; ++i)
            for (int k = 0; k < 6; ++k) {
                CString s;
                const int v = key->GetTickFieldString(kind, i, fields[k], s);
                const CString shown = v == QV_MISSING || v < 0 ? CString("--") : ValueText(v);
                auto& w = m_widths[static_cast<size_t>(columns[k])];
                w = std::max(w, width(digit, shown));
            }
    }
    // The first column has to hold the time in either font and the label of the totals line in the
    // smaller font.
    m_widths[0] = std::max({width(text, "99:99:99"), width(smallText, CStrUtil::LoadResourceString(40243)),
                            width(digit, "99:99:99")});
    const int markWidth =
        std::max(width(text, CStrUtil::LoadResourceString(40212)), width(text, CStrUtil::LoadResourceString(40227)));
    for (int c : {4, 8, 12})
        m_widths[static_cast<size_t>(c)] = markWidth;
}

// Chooses the columns that fit, places them and draws their titles. The rectangles in m_cols and
// the edge in m_headerBottom are what the rows are drawn from afterwards.
void CBidAskQuoteTable::DrawHeader(CDC* dc, const CRect& clientIn)
{
    CBidAskModeData* settings = GetSettings();
    if (!settings)
        return;
    CFont* text = Font(0, 0);
    const int textH = FontHeight(text);
    // Zero means that no header fitted; Draw tests for it and leaves out the rows.
    m_headerBottom = 0;
    if (textH >= clientIn.Height())
        return;
    CRect client = clientIn;
    if (IsScrollBarNeeded() && !IsFullScreenBare(this))
        client.right -= kScrollWidth;
    m_visible[0] = TRUE;
    // Setting i belongs to column i + 1, as the time column has no switch. Reading the settings
    // again on each paint brings back columns that a narrower window had dropped.
    for (int i = 0; i < 12; ++i)
        m_visible[static_cast<size_t>(i + 1)] = settings->GetShowCol(i) ? TRUE : FALSE;
    int count = 0, total = 0;
    for (int c = 0; c < kColumns; ++c)
        if (m_visible[static_cast<size_t>(c)]) {
            ++count;
            total += m_widths[static_cast<size_t>(c)] + kGap;
        }
    // The loop added a gap after every column, but gaps lie only between them.
    total -= kGap;
    auto valueOrTime = [&] {
        int n = 0;
        for (int c = 0; c < kColumns; ++c)
            n += m_visible[static_cast<size_t>(c)] && !IsMarkColumn(c);
        return n;
    };
    // Too narrow: columns go from the right until the rest fit.
    while (total >= client.Width() && valueOrTime() > 1) {
        int c = kColumns - 1;
        while (c > 0 && !m_visible[static_cast<size_t>(c)])
            --c;
        // The time column is never dropped, even if it does not fit.
        if (c <= 0)
            break;
        m_visible[static_cast<size_t>(c)] = FALSE;
        total -= m_widths[static_cast<size_t>(c)] + kGap;
        --count;
    }
    // Spare width is shared among the gaps: with 500 pixels, a total of 420 and five columns, each
    // gap is 80 / 4 + 5 = 25. With a single column there is no gap to divide, and the test avoids
    // a division by zero.
    const int gap = count > 1 ? (client.Width() - total) / (count - 1) + kGap : 6;
    const int height = static_cast<int>(std::lround(textH * 1.1));
    CFont* old = dc->SelectObject(text);
    dc->SetTextColor(Color(21));
    dc->SetBkMode(TRANSPARENT);
    int x = client.left;
    bool first = true, ended = false;
    int marksBefore = 0;
    for (int c = 0; c < kColumns; ++c) {
        RECT& r = m_cols[static_cast<size_t>(c)];
        if (IsMarkColumn(c))
            ++marksBefore;
        if (ended || !m_visible[static_cast<size_t>(c)]) {
            // An empty rectangle tells DrawLine to skip the column, so stale positions from an
            // earlier paint must not remain.
            r = RECT{};
            continue;
        }
        const int left = first ? client.left : x + gap;
        r = RECT{left, client.top, left + m_widths[static_cast<size_t>(c)], client.top + height};
        first = false;
        x = r.right;
        if (r.right > client.right) {
            ended = true;
            r = RECT{};
            continue;
        }
        UINT title = 40212;
        if (!IsMarkColumn(c))
            title = c == 0 ? 40202 : 40202 + static_cast<UINT>(c - marksBefore);
        CRect box(r);
        dc->DrawText(CStrUtil::LoadResourceString(title), &box,
                     (c == 0 ? DT_LEFT : DT_RIGHT) | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }
    dc->SelectObject(old);
    m_headerBottom = client.top + height;
}

// Draws the mark one character at a time from the right edge, so that each can have its own
// colour. The caller must have selected the font already, as the widths are measured with it.
void CBidAskQuoteTable::DrawOrderMark(CDC* dc, const CString& mark, const RECT& rect, COLORREF current)
{
    // From the end: a side word, then the sign before it, and so on.
    const CString buy = CStrUtil::LoadResourceString(40240), sell = CStrUtil::LoadResourceString(40241),
                  trade = CStrUtil::LoadResourceString(40242);
    std::string text(mark.GetString());
    int right = rect.right;
    while (!text.empty()) {
        size_t start = text.size() - 1;
        // UTF-8 continuation bytes have the form 10xxxxxx. Stepping back over them finds the first
        // byte, so a three-byte character is taken off whole.
        while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80)
            --start;
        const std::string symbol = text.substr(start);
        text.erase(start);
        COLORREF colour = current;
        if (symbol == buy.GetString())
            colour = Color(28);
        else if (symbol == sell.GetString())
            colour = Color(29);
        else if (symbol == trade.GetString())
            colour = Color(78);
        // A symbol of one byte is plain ASCII and is treated as a sign between the words.
        const bool isSign = symbol.size() == 1;
        const int w = dc->GetTextExtent(CString(symbol.c_str())).cx;
        CRect box(right - w, rect.top, right, rect.bottom);
        dc->SetTextColor(isSign ? Color(21) : colour);
        dc->DrawText(CString(symbol.c_str()), &box, (isSign ? DT_CENTER : DT_RIGHT) | DT_SINGLELINE | DT_VCENTER |
                                                        DT_NOPREFIX);
        right -= w;
    }
}

// Expects the value font and a transparent background to be selected, and m_cols to be set by
// DrawHeader.
void CBidAskQuoteTable::DrawLine(CDC* dc, int row, int top, int height, BOOL totals)
{
    CRect client;
    GetClientRect(&client);
    const std::array<CString, kColumns> texts = LineTexts(row, totals);
    for (int c = 0; c < kColumns; ++c) {
        const RECT& col = m_cols[static_cast<size_t>(c)];
        if (IsRectEmpty(&col))
            continue;
        if (col.right > client.right)
            break;
        RECT r{col.left, top, col.right, top + height};
        if (IsMarkColumn(c)) {
            CFont* old = dc->SelectObject(Font(0, -1));
            // DrawOrderMark would take the dashes for two separate signs, so they are drawn here
            // as one text.
            if (texts[static_cast<size_t>(c)] == "--") {
                dc->SetTextColor(Color(21));
                CRect box(r);
                dc->DrawText(texts[static_cast<size_t>(c)], &box, DT_RIGHT | DT_SINGLELINE | DT_VCENTER);
            } else {
                DrawOrderMark(dc, texts[static_cast<size_t>(c)], r, Color(21));
            }
            dc->SelectObject(old);
            continue;
        }
        // Only the label of the totals line changes font. In other cells old stays null and
        // nothing is put back.
        CFont* old = c == 0 && totals ? dc->SelectObject(Font(0, -1)) : nullptr;
        dc->SetTextColor(Color(ColumnColor(c)));
        CRect box(r);
        dc->DrawText(texts[static_cast<size_t>(c)], &box,
                     (c == 0 ? DT_LEFT : DT_RIGHT) | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        if (old)
            dc->SelectObject(old);
    }
}

void CBidAskQuoteTable::DrawLines(CDC* dc, const CRect& client)
{
    CBidAskPaneWnd* pane = GetHostPane();
    if (!pane)
        return;
    const int lineH = GetLineHeight();
    const int visible = GetVisibleLines();
    // One line is drawn even when there are no rows, with a zero time and dashes.
    const int lines = std::max(std::min(visible, pane->GetRowCount()), 1);
    const BOOL scrolled = m_scroll && (m_scroll->GetStyle() & WS_VISIBLE);
    CFont* old = dc->SelectObject(Font(1, -1));
    dc->SetBkMode(TRANSPARENT);
    CRect inside = client;
    if (scrolled && !IsFullScreenBare(this))
        inside.right -= kScrollWidth;
    for (int i = 0; i < lines; ++i) {
        const int top = m_headerBottom + i * lineH;
        if (top + lineH > client.bottom)
            break;
        // Even lines shaded, odd lines on the background, as the program's
        // other grids (the scheme's entry 59 is the grey of hovered texts).
        dc->FillSolidRect(inside.left, top, inside.Width(), lineH, Color(i % 2 == 0 ? 58 : 20));
        const int row = scrolled ? std::max(m_anchor - (lines - 1 - i), 0) : i;
        DrawLine(dc, row, top, lineH, FALSE);
    }
    dc->SelectObject(old);
}

void CBidAskQuoteTable::DrawTotalsLine(CDC* dc, const CRect& client)
{
    CBidAskPaneWnd* pane = GetHostPane();
    const int lineH = GetLineHeight();
    if (!pane || client.Height() < 2 * lineH + 2)
        return;
    CRect inside = client;
    if (m_scroll && (m_scroll->GetStyle() & WS_VISIBLE) && !IsFullScreenBare(this))
        inside.right -= kScrollWidth;
    // The frame is two pixels higher than a line, which leaves one pixel above and below the text
    // for its border.
    CRect frame(inside.left, client.bottom - lineH - 2, inside.right, client.bottom);
    dc->FillSolidRect(&frame, Color(58));
    dc->Draw3dRect(&frame, Color(126), RGB(0, 0, 0));
    CFont* old = dc->SelectObject(Font(1, -1));
    dc->SetBkMode(TRANSPARENT);
    // The newest row, taken without subtracting the one before, serves as the totals.
    DrawLine(dc, std::max(pane->GetRowCount() - 1, 0), client.bottom - lineH - 1, lineH, TRUE);
    dc->SelectObject(old);
}

// Each step needs the one before: widths, then column positions, then the rows. The totals line
// comes last, so it covers any row that reaches into its space.
void CBidAskQuoteTable::Draw(CDC* dc, const CRect& client)
{
    dc->FillSolidRect(&client, Color(20));
    if (!GetSettings())
        return;
    MeasureColumns(dc);
    DrawHeader(dc, client);
    if (m_headerBottom == 0)
        return;
    DrawLines(dc, client);
    DrawTotalsLine(dc, client);
}

void CBidAskQuoteTable::OnPaint()
{
    // Created before the empty test, because it is what validates the window; without it Windows
    // would go on sending WM_PAINT.
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    if (client.IsRectEmpty())
        return;
    // Drawing off screen and copying once avoids flicker. If there is no memory context, the table
    // is drawn straight to the window.
    CDC* mem = GetSharedMemDC(client.Width(), client.Height());
    if (!mem) {
        Draw(&dc, client);
        return;
    }
    Draw(mem, client);
    dc.BitBlt(0, 0, client.Width(), client.Height(), mem, 0, 0, SRCCOPY);
}

void CBidAskQuoteTable::PrintTo(CDC* dc, int scale)
{
    if (!dc)
        return;
    RebuildDataSets();
    // At the top position the anchor may be short of a full page, so it is raised, then capped at
    // the last row.
    if (m_info.nPos == 0)
        m_anchor = std::max(m_anchor, GetVisibleLines() - 1);
    if (CBidAskPaneWnd* pane = GetHostPane())
        m_anchor = std::min(m_anchor, std::max(pane->GetRowCount() - 1, 0));
    CRect client;
    GetClientRect(&client);
    Draw(dc, client);
    if (m_scroll && IsScrollBarNeeded()) {
        CRect r;
        m_scroll->GetWindowRect(&r);
        ScreenToClient(&r);
        const CPoint origin = dc->GetViewportOrg();
        const int s = scale > 0 ? scale : 100;
        // The bar is a window of its own that Draw does not cover, so it prints itself with the
        // origin moved to its place. At a scale of 200, a bar at x = 300 is shifted by 600. The
        // origin is put back afterwards for the caller.
        dc->SetViewportOrg(origin.x + r.left * s / 100, origin.y + r.top * s / 100);
        m_scroll->Printing(dc);
        dc->SetViewportOrg(origin);
    }
}
