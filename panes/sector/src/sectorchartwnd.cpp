// The bar chart of the sector pane: values, range, axis, caption, bars,
// labels, hover, clicks, menu and tips.
#include "panes/sector/sectorchartwnd.h"

#include "common/base/appwnd.h"
#include "common/base/threadtooltip.h"
#include "common/paint/dccopy.h"
#include "common/paint/colorset.h"
#include "dizi/fontref.h"
#include "panes/sector/sectormodedata.h"
#include "panes/sector/sectorpanewnd.h"
#include "qvstock/qvdefs.h"
#include "qvstock/stockkey.h"
#include "resources/strings.h"
#include "ridaravir/drawfunc.h"
#include "win32/encoding.h"
#include "win32/wnddc.h"
#include "win32/tiptext.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Entry numbers handed to Color, which looks them up in the window's colour scheme at every use,
// so nothing here holds a colour itself.
constexpr int kBack = 20;
constexpr int kText = 21;
constexpr int kUp = 28;
constexpr int kDown = 29;
constexpr int kShareBar = 34;
constexpr int kArea = 41;
constexpr int kBorder = 70;
constexpr int kGrid = 73;

CMemDC& SharedChartDC()
{
    // One buffer shared by the charts that draw through DrawTo. Its contents count only from the
    // background fill to the copy within a single call, so keep nothing in it between calls.
    static CMemDC dc;
    return dc;
}

CString Format1(double v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    return buf;
}

// Without a font the height is measured from a digit in whatever font the DC has selected at that
// moment.
int TextHeight(CDC* dc, CFontRef* font) { return font ? font->GetHeight() : dc->GetTextExtent(CString("8")).cy; }

// The length of a text in the double-byte measure the chart's widths are
// reckoned in: one for an ASCII character, two for any other.
int SectorChartTextBytes(const CString& text)
{
    int bytes = 0;
    for (const char* s = text.GetString(); *s; ++s) {
        const auto c = static_cast<unsigned char>(*s);
        // The text is UTF-8: a byte below 0x80 is an ASCII character, and a byte of the form
        // 10xxxxxx continues a character already counted at its lead byte. "AB國" gives 1 + 1 + 2 =
        // 4, although it takes five bytes in memory.
        if (c < 0x80)
            ++bytes;
        else if ((c & 0xC0) != 0x80)
            bytes += 2;
    }
    return bytes;
}

// The average character width of a font, from its text metrics.
int SectorChartAverageWidth(CDC* dc, CFontRef* font)
{
    // The font must not be null. The caller's font is selected again before returning, so this can
    // be called in the middle of other measuring.
    CFont* old = dc->SelectObject(font->GetFont());
    TEXTMETRIC tm{};
    dc->GetTextMetrics(&tm);
    dc->SelectObject(old);
    // At least 1, so widths and margins reckoned in average characters don't collapse to zero.
    return std::max<int>(1, static_cast<int>(tm.tmAveCharWidth));
}

// The first `chars` characters of a UTF-8 text.
CString Leading(const CString& text, int chars)
{
    const char* s = text.GetString();
    int i = 0;
    // Each round steps over a lead byte and its continuation bytes, so the cut can't split a
    // character. Two characters of "電子業" end at byte 6. The terminating zero stops both loops, and
    // a shorter text comes back whole.
    for (int n = 0; s[i] && n < chars; ++n) {
        ++i;
        while ((static_cast<unsigned char>(s[i]) & 0xC0) == 0x80)
            ++i;
    }
    return CString(s, i);
}

// A label's width: the larger of its double-byte length in average
// characters and the width the text font measures (the font selected).
int SectorChartLabelWidth(CDC* dc, const CString& text, int cw)
{
    // DT_CALCRECT measures with the font selected in the DC and draws nothing. The caller must
    // therefore have selected the same font that cw was taken from.
    CRect r(0, 0, 0, 0);
    dc->DrawText(text, &r, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    return std::max(SectorChartTextBytes(text) * cw, static_cast<int>(r.Width()));
}

} // namespace

// Refresh reads the values and their raw range from the pane's keys; painting rounds that range,
// lays out the slots and labels, and stores their rectangles. The mouse handlers, tips and menu
// work from those stored rectangles, so hits follow what was last painted and find nothing before
// the first paint or after Reset.
BEGIN_MESSAGE_MAP(CSectorBarChartWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_PAINT()
    ON_WM_SETCURSOR()
    ON_WM_MOUSEMOVE()
    ON_WM_CONTEXTMENU()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_TIMER()
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTA, 0, 0xFFFF, OnToolTipText)
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTW, 0, 0xFFFF, OnToolTipText)
END_MESSAGE_MAP()

CSectorBarChartWnd::CSectorBarChartWnd() = default;

CSectorBarChartWnd::~CSectorBarChartWnd()
{
    // The window goes while the object is still of this class, so messages sent during destruction
    // still reach its own handlers.
    if (GetSafeHwnd())
        DestroyWindow();
}

BOOL CSectorBarChartWnd::Create(CWnd* parent, const RECT& rect, UINT id)
{
    return CWnd::Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rect, parent, id);
}

int CSectorBarChartWnd::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CWnd::OnCreate(lpcs) == -1)
        return -1;
    // Turns on MFC's tip tracking, which asks OnToolHitTest for the tool under the mouse and then
    // requests the text through OnToolTipText.
    EnableToolTips(TRUE);
    return 0;
}

// Null when the parent is of another class. DrawChart tests the pane and settings once, and the
// drawing helpers it calls use them without testing again.
CSectorPaneWnd* CSectorBarChartWnd::GetPane() const { return dynamic_cast<CSectorPaneWnd*>(GetParent()); }

CSectorModeData* CSectorBarChartWnd::GetSettings() const
{
    CSectorPaneWnd* pane = GetPane();
    return pane ? pane->GetSettings() : nullptr;
}

COLORREF CSectorBarChartWnd::Color(int entry) const
{
    // Without a scheme every entry comes out black.
    CColorSet* scheme = GetColorSetOfWnd(const_cast<CSectorBarChartWnd*>(this));
    return scheme ? scheme->GetColor(entry) : RGB(0, 0, 0);
}

// ---- values ----

BOOL CSectorBarChartWnd::BenchmarksValid(CSectorModeData* settings)
{
    // Types 2 and 3 show values only when the benchmark quotes are valid. One benchmark is enough
    // for most groups; group "2" needs the second as well.
    CSectorPaneWnd* pane = GetPane();
    CStockKey* first = pane ? pane->GetBenchmarkKey(0) : nullptr;
    if (!first || !first->IsQuoteValid())
        return FALSE;
    if (settings->GetGroupIdx().CompareNoCase("2") == 0) {
        CStockKey* second = pane->GetBenchmarkKey(1);
        return second && second->IsQuoteValid();
    }
    return TRUE;
}

BOOL CSectorBarChartWnd::Refresh()
{
    CSectorModeData* settings = GetSettings();
    CSectorPaneWnd* pane = GetPane();
    if (!settings || !pane)
        return 0;
    // After a paint these hold the rounded range that DrawChart stored, not the raw one. The
    // result therefore tells whether a value has outgrown the axis on screen.
    const double oldMax = m_max;
    const double oldMin = m_min;
    m_max = 0;
    m_min = 0;
    // Cleared first, so a sector skipped below for a null key or an invalid quote shows 0 rather
    // than its previous value.
    std::fill(std::begin(m_values), std::end(m_values), 0.0);
    // The value and rectangle arrays hold kCapacity entries; sectors beyond that are left out
    // here, in the drawing and in the hit tests.
    const int n = std::min(pane->GetSectorCount(), kCapacity);
    const int type = settings->GetType();
    // The range starts at 0 on both sides and only widens, so it contains zero whatever the values
    // are.
    auto widen = [&](double v) {
        m_max = std::max(m_max, v);
        m_min = std::min(m_min, v);
    };
    if (type == 1) {
        for (int i = 0; i < n; ++i) {
            CStockKey* key = pane->GetSectorKey(i);
            if (!key)
                continue;
            double v = 0;
            if (key->IsQuoteValid()) {
                const int field = key->GetField(79);
                // The field counts in hundredths: 123 becomes 1.23. A missing field, or one beyond
                // 100000 either way (1000.00), counts as 0 so that one bad number can't flatten
                // the other bars.
                v = field == QV_MISSING || field < -100000 || field > 100000 ? 0 : field * 0.01;
            }
            m_values[i] = v;
            widen(v);
        }
    } else if (type == 2) {
        if (BenchmarksValid(settings)) {
            for (int i = 0; i < n; ++i) {
                CStockKey* key = pane->GetSectorKey(i);
                if (!key || !key->IsQuoteValid())
                    continue;
                CString text;
                // -2147483648.0 marks a field without a value; the entry then stays 0. The number
                // is read from the text, not from the returned double.
                if (key->GetDoubleFieldString(159, text, 0) != -2147483648.0)
                    m_values[i] = std::atof(text.GetString());
            }
        }
        // A share is drawn on a fixed scale of 0 to 100, set even when the benchmarks are invalid
        // and the bars are all empty.
        m_max = 100;
        m_min = 0;
    } else if (type == 3) {
        if (BenchmarksValid(settings)) {
            for (int i = 0; i < n; ++i) {
                CStockKey* key = pane->GetSectorKey(i);
                if (!key || !key->IsQuoteValid())
                    continue;
                CString text;
                const double now =
                    key->GetDoubleFieldString(159, text, 0) != -2147483648.0 ? std::atof(text.GetString()) : -1;
                // The previous day's share, a fraction: times 100 a percent
                // like the current one.
                CString before;
                const bool read = key->GetFieldString(177, before, 0) != QV_MISSING;
                before.Trim();
                const double prev =
                    read && !before.IsEmpty() && before != "--" ? std::atof(before.GetString()) * 100 : -1;
                // -1 stands for a share that couldn't be read, and the change is then 0 instead of
                // a false jump. A current 12.5 against a previous "0.118" gives 12.5 - 11.8 = 0.7.
                const double v = now != -1 && prev != -1 ? now - prev : 0;
                m_values[i] = v;
                widen(v);
            }
        }
    }
    // True only when the range grew. With an axis drawn from -3 to 3, a new highest value of 2.9
    // returns FALSE and 3.1 returns TRUE; a shrinking range also returns FALSE, so the result
    // doesn't say whether values changed.
    return m_max > oldMax || m_min < oldMin;
}

void CSectorBarChartWnd::Reset()
{
    // Besides the values, the stored rectangles are emptied, so hit tests and tips find nothing
    // until the next paint lays them out again.
    m_hover = FALSE;
    m_max = 0;
    m_min = 0;
    std::fill(std::begin(m_values), std::end(m_values), 0.0);
    for (int i = 0; i < kCapacity; ++i) {
        ::SetRectEmpty(&m_labels[i]);
        ::SetRectEmpty(&m_slots[i]);
    }
    ::SetRectEmpty(&m_hoverRect);
}

void CSectorBarChartWnd::GetSlotRect(int index, RECT* rect) const
{
    // Gives the slot as last painted, and an empty rectangle for an index outside the array or the
    // pane's present sectors.
    CSectorPaneWnd* pane = GetPane();
    if (index < 0 || index >= kCapacity || !pane || index >= pane->GetSectorCount())
        ::SetRectEmpty(rect);
    else
        *rect = m_slots[index];
}

// ---- range ----

int CSectorBarChartWnd::ValueLines(int height, int textHeight)
{
    if (textHeight <= 0)
        return 0;
    // Each value line is allowed two text heights: a height of 200 with text of 16 gives 6 slots
    // and so 5 lines. The counts are odd so that on a symmetric range the middle line falls on
    // zero. Below 3 slots the result is 0 and DrawChart draws nothing.
    const int slots = height / (2 * textHeight);
    return slots >= 11 ? 11 : slots >= 5 ? 5 : slots >= 3 ? 3 : 0;
}

void CSectorBarChartWnd::RoundRange(int type, double& minimum, double& maximum)
{
    // Both ends move outwards to whole numbers, and an end that is whole already stays. Rounding a
    // rounded range again changes nothing, which lets DrawChart store the result and pass it in at
    // the next paint.
    if (maximum != std::trunc(maximum))
        maximum = std::trunc(maximum) + 1;
    if (minimum != std::trunc(minimum))
        minimum = std::trunc(minimum) - 1;
    // Signed values get an axis with zero in the middle even when they all lie on one side: 0 to
    // 2.5 becomes 0 to 3 here, then -3 to 3.
    if (type == 1 || type == 3) {
        if (maximum == 0)
            maximum = -minimum;
        else if (minimum == 0)
            minimum = -maximum;
    }
    // Unequal ends both take the larger size: -1.2 to 3.4 is first rounded to -2 and 4, then
    // becomes -4 to 4. An end at zero stays there, which keeps type 2 at 0 to 100.
    const double a = std::fabs(std::trunc(minimum));
    const double b = std::fabs(std::trunc(maximum));
    if (a != b) {
        const double m = std::max(a, b);
        minimum = minimum < 0 ? -m : 0;
        maximum = maximum > 0 ? m : 0;
    }
}

int CSectorBarChartWnd::ValueToY(const CRect& area, double minimum, double maximum, double v)
{
    // The ends are pinned one pixel inside the area, since the formula would put the maximum above
    // the top edge. With an area from 10 to 110 and a range of -4 to 4, the maximum gives 11
    // instead of 9, and 0 gives 109 - 100 * 4 / 8 = 59.
    if (v == minimum)
        return area.bottom - 1;
    if (v == maximum)
        return area.top + 1;
    // Keeps the division below from a zero range.
    if (maximum == minimum)
        return area.bottom - 1;
    return static_cast<int>((area.bottom - 1) - (area.bottom - area.top) * (v - minimum) / (maximum - minimum));
}

// ---- painting ----

void CSectorBarChartWnd::OnPaint()
{
    // The paint DC is created before the early return because it validates the update region;
    // without it Windows would keep sending WM_PAINT throughout a splitter drag.
    CPaintDC dc(this);
    CSectorPaneWnd* pane = GetPane();
    if (pane && pane->IsSplitterDragging())
        return;
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, Color(kBack));
    DrawChart(&dc, client);
}

void CSectorBarChartWnd::DrawTo(CDC* dc)
{
    if (!dc || !GetSafeHwnd())
        return;
    CRect client;
    GetClientRect(&client);
    CSectorPaneWnd* pane = GetPane();
    CWnd* view = pane ? pane->GetActiveChildView() : nullptr;
    CDC* mem = SharedChartDC().GetDC(client.Size(), view == nullptr);
    // The chart is composed in the shared buffer and copied over in one go; without a buffer it is
    // drawn straight onto the target.
    if (mem) {
        mem->FillSolidRect(&client, Color(kBack));
        DrawChart(mem, client);
        CopyDCRegion(dc, mem, client.left, client.top, client.right, client.bottom, view != nullptr);
    } else {
        dc->FillSolidRect(&client, Color(kBack));
        DrawChart(dc, client);
    }
}

void CSectorBarChartWnd::DrawChart(CDC* dc, const CRect& client)
{
    CSectorModeData* settings = GetSettings();
    CSectorPaneWnd* pane = GetPane();
    if (!settings || !pane || client.IsRectEmpty())
        return;
    CFontRef* text = settings->GetFont(0);
    CFontRef* small = settings->GetSmallerFont(0);
    CFontRef* smallDigit = settings->GetSmallerFont(1);
    if (!text)
        return;
    const int h = text->GetHeight();
    const int cw = SectorChartAverageWidth(dc, text);
    const int tH = text->CalcTextSizeCached(dc, CString("國")).cy;
    const int lines = ValueLines(client.Height(), h);
    // The height is divided by at least 1 because this test runs before the one that would catch a
    // font height of zero.
    if (client.Height() / std::max(h, 1) < 2 || lines == 0)
        return;
    const int type = settings->GetType();
    double minimum = m_min;
    double maximum = m_max;
    // The rounded range is stored back for Refresh to compare with. Bars and axis both get the
    // same local pair, so they can't disagree on the scale.
    RoundRange(type, minimum, maximum);
    m_min = minimum;
    m_max = maximum;
    // Repeated here because Reset leaves the stored range at 0 to 0, and type 2 must still show
    // its full scale.
    if (type == 2) {
        minimum = 0;
        maximum = 100;
    }
    CFont* oldFont = dc->SelectObject(smallDigit ? smallDigit->GetFont() : text->GetFont());
    auto width = [&](const CString& s) { return dc->GetTextExtent(s).cx; };
    int valueWidth = 0;
    if (type == 2) {
        valueWidth = std::max(width("100"), width("1"));
    } else {
        // Both ends are measured because the sign can make the lower one wider, "-4.0" against
        // "4.0".
        valueWidth = std::max(width(Format1(maximum)), width(Format1(minimum)));
    }
    dc->SelectObject(small ? small->GetFont() : text->GetFont());
    const int labelColumn = width("國") + 5;
    // The first SelectObject returned the caller's font; the one between returned only the digit
    // font, which is why its result is dropped.
    dc->SelectObject(oldFont);
    // The left margin holds the upright caption and the value labels, which end 6 pixels short of
    // the area. Half a text height above the area makes room for the top value, centred on the
    // edge, and the strip below takes one row of sector names.
    CRect area(labelColumn + valueWidth + 11, client.top + h / 2 + 6, client.right - 2 * cw,
               client.bottom - (tH + 6));
    int length = 0;
    // The label layout is chosen for the inner width, the one later given to DrawBars and
    // DrawLabels, so all three reckon the same slots. The height plays no part in the choice, so
    // the area can still be shortened afterwards.
    const int rows = ChooseLabels(dc, CRect(area.left + 1, area.top, area.right - 1, area.bottom), &length);
    // A second row of names takes its space from the bars. When no length fits there are no
    // labels, and the space stays with the chart.
    if (rows == 2 && length != 0)
        area.bottom -= tH + 6;
    DrawCaption(dc, client, area, type);
    if (area.Width() >= 6 && area.Height() >= 6) {
        dc->FillSolidRect(&area, Color(kArea));
        dc->SetBkColor(Color(kBack));
        CDrawFunc::DrawChartBorder(dc, area, Color(kBorder), 1);
        DrawAxis(dc, area, minimum, maximum, lines, type);
        if (!area.IsRectEmpty()) {
            const CRect inner(area.left + 1, area.top, area.right - 1, area.bottom);
            DrawBars(dc, inner, minimum, maximum, type);
            DrawLabels(dc, inner, rows, length);
        }
    }
}

void CSectorBarChartWnd::DrawCaption(CDC* dc, const CRect& client, const CRect& area, int type)
{
    CSectorModeData* settings = GetSettings();
    CFontRef* text = settings->GetFont(0);
    if (type < 1 || type > 3 || !text)
        return;
    const CString caption = CStrUtil::LoadResourceString(40310 + static_cast<UINT>(type)) + "%";
    std::vector<CString> chars;
    const char* s = caption.GetString();
    // Splits the UTF-8 caption into single characters, since it is written downwards with one
    // character to a cell.
    for (int i = 0; s[i];) {
        int j = i + 1;
        while ((static_cast<unsigned char>(s[j]) & 0xC0) == 0x80)
            ++j;
        chars.emplace_back(s + i, j - i);
        i = j;
    }
    if (chars.empty())
        return;
    const int h = text->GetHeight();
    const int count = static_cast<int>(chars.size());
    const int step = (client.bottom - area.top) / count;
    // The caption is left out when a cell would be lower than the text. With a client height of
    // 200, the area's top at 14 and 5 characters, each has 37 pixels, enough for text of 16.
    if ((client.Height() - area.top) / count < h)
        return;
    const int cw = SectorChartAverageWidth(dc, text);
    CFont* old = dc->SelectObject(text->GetFont());
    const int mode = dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(Color(kText));
    for (int i = 0; i < count; ++i) {
        CRect cell(5, area.top + i * step, 2 * cw + 5, area.top + i * step + h);
        dc->DrawText(chars[static_cast<size_t>(i)], &cell, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    dc->SetBkMode(mode);
    dc->SelectObject(old);
}

void CSectorBarChartWnd::DrawAxis(CDC* dc, const CRect& area, double minimum, double maximum, int lines, int type)
{
    CSectorModeData* settings = GetSettings();
    CFontRef* digit = settings->GetSmallerFont(1);
    if (minimum > 0)
        minimum = 0;
    // Also keeps the division by lines - 1 below from zero.
    if (lines < 2 || area.Width() < 12)
        return;
    // The lines include both ends, so five of them on -4 to 4 are 8 / 4 = 2 apart: -4, -2, 0, 2
    // and 4.
    double step = (maximum - minimum) / (lines - 1);
    // When all values are 0 the range is empty, and a stand-by scale of whole steps is drawn
    // around zero: five lines give -2 to 2.
    if (step == 0) {
        minimum = -(lines - 1) / 2;
        maximum = (lines - 1) / 2;
        step = 1;
    }
    CFont* old = digit ? dc->SelectObject(digit->GetFont()) : nullptr;
    const int mode = dc->SetBkMode(TRANSPARENT);
    // The caption's colour, also where a low chart leaves the caption out.
    dc->SetTextColor(Color(kText));
    const int hh = TextHeight(dc, digit);
    const COLORREF pen = Color(kText);
    auto line = [&](int x1, int y1, int x2, int y2) {
        if (y1 == y2)
            dc->FillSolidRect(std::min(x1, x2), y1, std::abs(x2 - x1), 1, pen);
    };
    for (int j = 0; j < lines; ++j) {
        const double v = minimum + j * step;
        char buf[32];
        if (type == 2)
            std::snprintf(buf, sizeof buf, "%d", static_cast<int>(v));
        else
            std::snprintf(buf, sizeof buf, "%.1f", v);
        const CString label(buf);
        // The first and last lines sit on the area's edges directly, as ValueToY would place the
        // top one a pixel lower.
        const int y = j == 0 ? area.bottom - 1 : j == lines - 1 ? area.top : ValueToY(area, minimum, maximum, v);
        const int top = (j == 0 ? area.bottom : j == lines - 1 ? area.top : y) - hh / 2;
        const int w = dc->GetTextExtent(label).cx;
        CRect r(area.left - 6 - w, top, area.left - 6, top + hh);
        dc->DrawText(label, &r, DT_RIGHT | DT_SINGLELINE | DT_NOPREFIX);
        // The two ends get only a tick, as the border already runs along them; the lines between
        // also get a grid line.
        if (j == 0 || j == lines - 1) {
            line(area.left - 6, y, area.left + 6, y);
            continue;
        }
        if (v == 0)
            line(area.left + 1, y, area.right - 1, y);
        line(area.left - 6, y, area.left + 6, y);
        CDrawFunc::DrawArtLine(dc, area.left + 6, y, area.right - 1, y, 0xAA, Color(kGrid), Color(kBack));
    }
    dc->SetBkMode(mode);
    if (old)
        dc->SelectObject(old);
}

int CSectorBarChartWnd::ChooseLabels(CDC* dc, const CRect& area, int* length)
{
    // Result 1 means one row of full names. Result 2 means two staggered rows, with length -1 for
    // full names, 2 or 1 for names cut to that many characters, and 0 when nothing fits and no
    // labels are drawn.
    CSectorPaneWnd* pane = GetPane();
    CSectorModeData* settings = GetSettings();
    CFontRef* text = settings->GetFont(0);
    *length = 0;
    const int n = std::min(pane->GetSectorCount(), kCapacity);
    if (n == 0 || !text)
        return 1;
    const int cw = SectorChartAverageWidth(dc, text);
    CFont* old = dc->SelectObject(text->GetFont());
    // Each sector has a slot of w pixels followed by a gap of 6: a width of 306 with 10 sectors
    // gives w = 24 and a slot every 30 pixels. DrawLabels and DrawBars repeat this formula, so a
    // change must be made in all three.
    const int w = (area.Width() - 6 * n) / n;
    auto slotCentre = [&](int i) { return area.left + i * (w + 6) + w / 2; };
    auto labelWidth = [&](const CString& s) { return SectorChartLabelWidth(dc, s, cw); };
    // One row: all names side by side fit and no label runs into its neighbour.
    int total = 2 * n;
    bool overlap = false;
    // Starts at the lowest integer so that the first label has no left neighbour to run into.
    int lastRight = INT_MIN;
    for (int i = 0; i < n; ++i) {
        const CString name = pane->GetSectorName(i);
        total += dc->GetTextExtent(name).cx;
        const int lw = labelWidth(name);
        const int width = std::max(lw, w);
        const int left = slotCentre(i) - width / 2;
        if (left < lastRight)
            overlap = true;
        lastRight = left + width;
    }
    if (total < area.Width() && !overlap) {
        dc->SelectObject(old);
        return 1;
    }
    // Two staggered rows of full, two- or one-character names.
    for (int chars : {0, 2, 1}) {
        // Even sectors go to the upper row and odd ones to the lower, so neighbours within a row
        // are two slots apart and have about twice the room.
        int rowWidth[2] = {0, 0};
        bool fits = true;
        int rowRight[2] = {INT_MIN, INT_MIN};
        for (int i = 0; i < n && fits; ++i) {
            const CString name = chars ? Leading(pane->GetSectorName(i), chars) : pane->GetSectorName(i);
            const int lw = labelWidth(name);
            rowWidth[i % 2] += SectorChartTextBytes(name) * cw + 6;
            const int left = slotCentre(i) - lw / 2;
            if (left < rowRight[i % 2])
                fits = false;
            rowRight[i % 2] = left + lw;
        }
        // Every name was counted with a gap of 6 behind it; the last one in a row needs none, so
        // it is taken off again.
        if (fits && rowWidth[0] - 6 < area.Width() && rowWidth[1] - 6 < area.Width()) {
            *length = chars ? chars : -1;
            dc->SelectObject(old);
            return 2;
        }
    }
    dc->SelectObject(old);
    return 2;
}

void CSectorBarChartWnd::DrawLabels(CDC* dc, const CRect& area, int rows, int length)
{
    CSectorPaneWnd* pane = GetPane();
    CSectorModeData* settings = GetSettings();
    CFontRef* text = settings->GetFont(0);
    const int n = std::min(pane->GetSectorCount(), kCapacity);
    // All label rectangles are emptied first, so a label not drawn this time can't be hovered or
    // clicked at its old place.
    for (int i = 0; i < kCapacity; ++i)
        ::SetRectEmpty(&m_labels[i]);
    if (n == 0 || !text)
        return;
    const int w = (area.Width() - 6 * n) / n;
    // The slots are stored before the return for missing labels, because tips and bar clicks need
    // them even when no name fits.
    for (int i = 0; i < n; ++i)
        m_slots[i] = CRect(area.left + i * (w + 6), area.top, area.left + i * (w + 6) + w, area.bottom);
    if (rows == 2 && length == 0)
        return;  // no length fits: no labels
    const int tH = text->CalcTextSizeCached(dc, CString("國")).cy;
    const int rowHeight = tH + 6;
    const int cw = SectorChartAverageWidth(dc, text);
    CFont* old = dc->SelectObject(text->GetFont());
    const int mode = dc->SetBkMode(TRANSPARENT);
    const COLORREF oldColour = dc->GetTextColor();
    auto* scheme = GetColorSetOfWnd(this);
    std::vector<CRect> drawn;
    for (int i = 0; i < n; ++i) {
        CString name = pane->GetSectorName(i);
        // A length of -1 passes this test by and keeps the full name.
        if (rows == 2 && length > 0)
            name = Leading(name, length);
        const int lw = SectorChartLabelWidth(dc, name, cw);
        const int centre = m_slots[i].left + w / 2;
        const int top = area.bottom + (rows == 2 && i % 2 ? rowHeight : 0);
        CRect label(centre - lw / 2, top, centre - lw / 2 + lw, top + rowHeight);
        bool clash = false;
        // A label that meets one already drawn is skipped, and its rectangle stays empty. The
        // sector can still be reached through its bar.
        for (const CRect& d : drawn) {
            CRect meet;
            if (meet.IntersectRect(&d, &label))
                clash = true;
        }
        if (clash)
            continue;
        drawn.push_back(label);
        m_labels[i] = label;
        CString id;
        pane->GetSectorID(i, id);
        const COLORREF colour = scheme ? GetSymbolNameColor(id, scheme) : Color(kText);
        dc->SetTextColor(colour);
        dc->DrawText(name, &label, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        // The hovered label is recognised by its rectangle, not its index; if the layout has moved
        // since, nothing is underlined.
        if (m_hover && ::EqualRect(&m_hoverRect, &label)) {
            // The underline spans the name's double-byte length about the centre.
            const int k = SectorChartTextBytes(name) / 2 * cw;
            dc->FillSolidRect(centre - k, label.bottom - 2, 2 * k, 1, colour);
        }
    }
    dc->SetTextColor(oldColour);
    dc->SetBkMode(mode);
    dc->SelectObject(old);
}

void CSectorBarChartWnd::DrawBars(CDC* dc, const CRect& area, double minimum, double maximum, int type)
{
    CSectorPaneWnd* pane = GetPane();
    const int n = std::min(pane->GetSectorCount(), kCapacity);
    if (n == 0)
        return;
    const int w = (area.Width() - 6 * n) / n;
    // The bars' base: the height of zero, or the bottom of the area if the range should begin
    // above zero.
    const int zero = ValueToY(area, minimum, maximum, std::max(0.0, minimum));
    for (int i = 0; i < n; ++i) {
        const double v = m_values[i];
        // The bar takes the middle half of its slot: with w = 24 it runs from 6 to 18. HitTestBar
        // trims a quarter from both sides in the same way.
        const int left = area.left + i * (w + 6) + w / 4;
        const int right = area.left + i * (w + 6) + w - w / 4;
        // A zero value has no bar, and neither has a slot so narrow that its width comes out as
        // zero or less.
        if (v == 0 || right <= left)
            continue;
        int top = 0;
        int bottom = 0;
        COLORREF colour;
        if (v < 0) {
            top = zero;
            bottom = ValueToY(area, minimum, maximum, v);
            if (bottom == top)
                bottom = top + 1;
            // A falling bar starts one pixel below the zero line so that the line stays visible; a
            // rising bar ends above it, as a filled rectangle leaves out its bottom row. When zero
            // lies at the very top of the area there is no such line to spare, and the bar isn't
            // moved.
            if (zero - 1 != area.top) {
                ++top;
                ++bottom;
            }
            colour = Color(kDown);
        } else {
            top = ValueToY(area, minimum, maximum, v);
            bottom = zero;
            // A value too small for the scale still shows as one pixel.
            if (top == bottom)
                --top;
            if (top <= area.top)
                top = area.top + 1;
            colour = Color(kUp);
        }
        // Overrides the rising and falling colours, as a share has no direction.
        if (type == 2)
            colour = Color(kShareBar);
        if (right < area.right - 6)
            dc->FillSolidRect(CRect(left, top, right, bottom), colour);
    }
}

// ---- hit tests, hover, mouse ----

int CSectorBarChartWnd::HitTestBar(CPoint point) const
{
    CSectorPaneWnd* pane = GetPane();
    const int n = pane ? std::min(pane->GetSectorCount(), kCapacity) : 0;
    for (int i = 0; i < n; ++i) {
        // The slot's full height counts, so a click above a short bar still hits its sector.
        CRect slot(m_slots[i]);
        const int q = slot.Width() / 4;
        slot.DeflateRect(q, 0);
        if (slot.PtInRect(point))
            return i;
    }
    return -1;
}

int CSectorBarChartWnd::HitTestLabel(CPoint point) const
{
    CSectorPaneWnd* pane = GetPane();
    const int n = pane ? std::min(pane->GetSectorCount(), kCapacity) : 0;
    for (int i = 0; i < n; ++i)
        if (::PtInRect(&m_labels[i], point))
            return i;
    return -1;
}

INT_PTR CSectorBarChartWnd::OnToolHitTest(CPoint point, TOOLINFO* pTI) const
{
    // Tips answer on the whole width of the slot, not just the bar's middle half. The index serves
    // as tool id, and LPSTR_TEXTCALLBACK makes the tip control ask for the text when it needs it.
    for (int i = 0; i < kCapacity; ++i) {
        if (!::PtInRect(&m_slots[i], point))
            continue;
        if (pTI) {
            pTI->hwnd = m_hWnd;
            pTI->uId = static_cast<UINT_PTR>(i);
            pTI->rect = m_slots[i];
            pTI->lpszText = LPSTR_TEXTCALLBACK;
        }
        return i;
    }
    return -1;
}

CString CSectorBarChartWnd::GetTipText(int index)
{
    CSectorModeData* settings = GetSettings();
    CSectorPaneWnd* pane = GetPane();
    if (!settings || !pane || index < 0 || index >= kCapacity)
        return CString();
    // The first row's title differs for a national index; the value's title and spacing follow the
    // type, and an unknown type yields an empty text.
    const CString first = CStrUtil::LoadResourceString(settings->GetNationalIndex() ? 62697 : 40302);
    const CString name = pane->GetSectorName(index);
    const int type = settings->GetType();
    UINT labelId = 0;
    const char* format = "%s ： %s \r\n%s     ： %.2f%%";
    if (type == 1)
        labelId = 40306;
    else if (type == 2) {
        labelId = 40308;
        format = "%s ： %s \r\n%s ： %.2f%%";
    } else if (type == 3)
        labelId = 40310;
    else
        return CString();
    CString label = CStrUtil::LoadResourceString(labelId);
    // The column title without its trailing percent sign.
    if (label.Right(1) == "%")
        label = label.Left(label.GetLength() - 1);
    CString out;
    out.Format(format, first.GetString(), name.GetString(), label.GetString(), m_values[index]);
    return out;
}

BOOL CSectorBarChartWnd::OnToolTipText(UINT, NMHDR* pNMHDR, LRESULT* pResult)
{
    // Without the thread's tip control there is no tip to fill.
    HWND thread = GetThreadToolTip();
    if (!pNMHDR || !thread)
        return FALSE;
    // The text breaks only at its own line breaks.
    ::SendMessage(thread, TTM_SETMAXTIPWIDTH, 0, 500);
    if (pNMHDR->hwndFrom && ::IsWindow(pNMHDR->hwndFrom))
        ::SendMessage(pNMHDR->hwndFrom, TTM_SETMAXTIPWIDTH, 0, 32767);
    // The id is the sector index that OnToolHitTest put into the tool.
    const CString text = GetTipText(static_cast<int>(pNMHDR->idFrom));
    SetTipNotifyText(pNMHDR, text.GetString());
    if (pResult)
        *pResult = 0;
    return TRUE;
}

void CSectorBarChartWnd::EndHover()
{
    if (!m_hover)
        return;
    KillTimer(kHoverTimer);
    // The flag is cleared before UpdateWindow, which paints at once and would otherwise underline
    // the label again. The rectangle is emptied last because the invalidation still needs it.
    m_hover = FALSE;
    InvalidateRect(&m_hoverRect, TRUE);
    UpdateWindow();
    ::SetRectEmpty(&m_hoverRect);
}

void CSectorBarChartWnd::UpdateHover(CPoint point)
{
    const int hit = HitTestLabel(point);
    if (point.y <= m_labels[0].top || hit < 0) {
        EndHover();
        return;
    }
    // Moves within the same label end here, which spares a repaint for every mouse message.
    if (m_hover && ::EqualRect(&m_labels[hit], &m_hoverRect))
        return;
    EndHover();
    // The rectangle and flag must be set before UpdateWindow, since the paint it triggers reads
    // them to draw the underline.
    m_hoverRect = m_labels[hit];
    m_hover = TRUE;
    // No mouse message arrives once the cursor has left the window, so OnTimer checks its position
    // twice a second and ends the hover.
    SetTimer(kHoverTimer, 500, nullptr);
    InvalidateRect(&m_hoverRect, TRUE);
    UpdateWindow();
}

void CSectorBarChartWnd::OnTimer(UINT_PTR id)
{
    if (id == kHoverTimer && m_hover) {
        CPoint point;
        ::GetCursorPos(&point);
        ScreenToClient(&point);
        if (!::PtInRect(&m_hoverRect, point))
            EndHover();
        return;
    }
    CWnd::OnTimer(id);
}

void CSectorBarChartWnd::OnMouseMove(UINT nFlags, CPoint point)
{
    UpdateHover(point);
    CWnd::OnMouseMove(nFlags, point);
}

BOOL CSectorBarChartWnd::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    // WM_SETCURSOR carries no coordinates, so the position is asked for. The pane's drag cursor
    // comes before the hand over a bar; returning TRUE keeps the default handling from replacing
    // either.
    CSectorPaneWnd* pane = GetPane();
    CPoint point;
    ::GetCursorPos(&point);
    ScreenToClient(&point);
    UpdateHover(point);
    if (pane && pane->ShowDragCursor())
        return TRUE;
    if (HitTestBar(point) >= 0) {
        ::SetCursor(::LoadCursor(nullptr, IDC_HAND));
        return TRUE;
    }
    return CWnd::OnSetCursor(pWnd, nHitTest, message);
}

void CSectorBarChartWnd::OnLButtonDown(UINT nFlags, CPoint point)
{
    int index = -1;
    // While a label is hovered only labels are tested; otherwise the click must be on a bar.
    if (m_hover)
        index = HitTestLabel(point);
    else if (HitTestBar(point) >= 0)
        index = HitTestBar(point);
    CSectorPaneWnd* pane = GetPane();
    if (index >= 0 && pane) {
        CString id;
        // A sector without an id has nothing to announce or select, so the click goes on to the
        // base class alone.
        if (pane->GetSectorID(index, id) && !id.IsEmpty()) {
            pane->NotifyPageSymbol(id, FALSE, TRUE, CString(), -1);
            pane->SelectSector(id);
        }
    }
    CWnd::OnLButtonDown(nFlags, point);
}

void CSectorBarChartWnd::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    CSectorPaneWnd* pane = GetPane();
    // Only a hovered label reacts to a double click. Windows sends the first press as an ordinary
    // button-down, so OnLButtonDown has already announced and selected the sector; here the second
    // argument is TRUE instead of FALSE.
    const int index = m_hover ? HitTestLabel(point) : -1;
    if (index >= 0 && pane) {
        CString id;
        if (pane->GetSectorID(index, id) && !id.IsEmpty())
            pane->NotifyPageSymbol(id, TRUE, TRUE, CString(), -1);
    }
    CWnd::OnLButtonDblClk(nFlags, point);
}

void CSectorBarChartWnd::OnContextMenu(CWnd*, CPoint point)
{
    CSectorPaneWnd* pane = GetPane();
    if (!pane)
        return;
    // The message gives screen coordinates, while the labels are kept in client ones. The menu
    // gets the original screen point together with the label in client coordinates, or index -1
    // and an empty rectangle away from the labels.
    CPoint client = point;
    ScreenToClient(&client);
    const int index = HitTestLabel(client);
    RECT label{0, 0, 0, 0};
    if (index >= 0)
        label = m_labels[index];
    pane->ShowSectorMenu(this, point, index, label);
}
