// The advance/decline pane's layout and painting: the title bar, the chart
// areas with their grids and labels, the curves and bars.
#include "panes/adv/advpanewnd.h"

#include "common/base/appservices.h"
#include "common/base/appwnd.h"
#include "common/paint/colorset.h"
#include "common/paint/dccopy.h"
#include "common/stock/stockmgr.h"
#include "dizi/fontref.h"
#include "pages/modes/advmodedata.h"
#include "pages/view/paneservices.h"
#include "qvlog/qvlog.h"
#include "resources/strings.h"
#include "ridaravir/drawfunc.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace {

// Title strings are numbered by AdvID from this base, so AdvID 3 loads string 44007.
constexpr UINT kStrChartNameBase = 44004;
constexpr UINT kStrRatioLabel1 = 40550;
constexpr UINT kStrRatioLabel2 = 40551;
constexpr UINT kStrBookLabel1 = 40552;
constexpr UINT kStrBookLabel2 = 40553;
constexpr UINT kStrOrdersUnit = 39105;
constexpr UINT kStrCountUnit = 47361;
constexpr int kQuoteRef = 6;
constexpr int kQuoteStatus = 5;
// With no horizontal flag given, DT_LEFT (zero) applies: labels using this are centred vertically
// but start at the left edge of their box.
constexpr UINT kCenter = DT_VCENTER;
constexpr UINT kRight = DT_RIGHT | DT_VCENTER;
constexpr UINT kTitle = DT_SINGLELINE | DT_VCENTER;

// Integer tick and quote fields mark "no value" with the smallest int. It must be tested before
// scaling or comparing, since it would otherwise pass for a large negative number. Floating-point
// curve values use kMissing instead.
BOOL IsMissingInt(int v) { return v == static_cast<int>(0x80000000); }

// With LogPerformance set a paint slower than this is logged (level 64).
constexpr long long kAdvSlowPaintMs = 10;

BOOL AdvPaneLogsPerformance()
{
    IAppServices* app = GetAppServices();
    return app && app->GetSettings().nLogPerformance != 0;
}

// The log object is built on the first call, so a process that never logs a slow paint never
// creates it.
CQVLog& AdvPaneLog()
{
    static CQVLog log("AdvPaneWnd");
    return log;
}

// Takes seconds since midnight: 34205 gives 34205 / 3600 = 9, 570 % 60 = 30 and 34205 % 60 = 5, so
// "09:30:05".
CString Clock(int secs)
{
    CString text;
    text.Format("%.2d:%.2d:%.2d", secs / 3600, secs / 60 % 60, secs % 60);
    return text;
}

} // namespace

// Without a font the width is 0, so the axis width methods then fall back to their bare margin.
int CAdvPaneWnd::Measure(CDC* dc, CFontRef* font, const CString& text) const
{
    return font ? font->CalcTextSize(dc, text).cx : 0;
}

void CAdvPaneWnd::DottedLine(CDC* dc, int x1, int y1, int x2, int y2)
{
    CColorSet* scheme = GetColorSetOfWnd(this);
    if (!scheme)
        return;
    CDrawFunc::DrawArtLine(dc, x1, y1, x2, y2, 170, scheme->GetColor(73), scheme->GetColor(20));
}

// ---- painting ----

BOOL CAdvPaneWnd::OnEraseBkgnd(CDC*) { return TRUE; }

// Keeps m_back at least as large as the client area. Each dimension grows on its own: a 400x300
// bitmap with a 300x350 client becomes 400x350. The bitmap must not be selected into a context
// when this runs, because it may be deleted here.
void CAdvPaneWnd::EnsureBackBitmap()
{
    if (!m_hWnd)
        return;
    CRect client;
    GetClientRect(&client);
    if (client.Width() <= m_backW && client.Height() <= m_backH && m_back.GetSafeHandle())
        return;
    // grown to the client in the direction it grew, never shrunk
    const int w = std::max<int>({1, client.Width(), m_backW}), h = std::max<int>({1, client.Height(), m_backH});
    m_back.DeleteObject();
    // The sizes are cleared before the new bitmap is made, so a failed creation leaves 0x0 with no
    // handle and the next call tries again.
    m_backW = m_backH = 0;
    CClientDC window(this);
    if (m_back.CreateCompatibleBitmap(&window, w, h)) {
        m_backW = w;
        m_backH = h;
    }
}

void CAdvPaneWnd::OnPaint()
{
    // The clock is read only when performance logging is on; both branches paint through the same
    // method.
    if (!AdvPaneLogsPerformance()) {
        PaintThroughBackBitmap();
        return;
    }
    const auto started = std::chrono::steady_clock::now();
    PaintThroughBackBitmap();
    const long long ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count();
    if (ms > kAdvSlowPaintMs)
        AdvPaneLog().Write(64, "AdvPaneWnd OnPaint AdvID %d over elapse(%d millisecs)!", GetAdvID(),
                           static_cast<int>(ms));
}

void CAdvPaneWnd::PaintThroughBackBitmap()
{
    // The paint context comes first, whatever happens later: its constructor validates the update
    // region, and without that Windows would keep sending WM_PAINT.
    CPaintDC paint(this);
    EnsureBackBitmap();
    // With no memory context or bitmap, the pane is drawn straight to the window. That may
    // flicker, but it still shows the full picture.
    if (!m_memDC || !m_back.GetSafeHandle()) {
        OnDraw(&paint);
        return;
    }
    CRect client, clip;
    GetClientRect(&client);
    paint.GetClipBox(&clip);
    // An empty clip box is replaced by the whole client, so the copy below still has an area to
    // work on.
    if (clip.IsRectEmpty())
        clip = client;
    // The bitmap is selected before SaveDC, so RestoreDC takes back the clip and whatever state
    // OnDraw left behind but keeps the bitmap in place for BitBlt.
    CBitmap* old = m_memDC->SelectObject(&m_back);
    const int saved = m_memDC->SaveDC();
    m_memDC->IntersectClipRect(&clip);
    OnDraw(m_memDC.get());
    m_memDC->RestoreDC(saved);
    paint.BitBlt(clip.left, clip.top, clip.Width(), clip.Height(), m_memDC.get(), clip.left, clip.top, SRCCOPY);
    // Selected out only after the copy. EnsureBackBitmap can then delete m_back on the next paint,
    // which GDI would refuse while it is still selected.
    m_memDC->SelectObject(old);
}

void CAdvPaneWnd::Print(CDC* pDC, CPoint) { DrawToDC(pDC); }

// Draws the whole client, without the clipping used in a paint, into a context of the client's
// size and then copies that to pDC. When the off-screen objects are not there, pDC is drawn on
// directly.
void CAdvPaneWnd::DrawToDC(CDC* pDC)
{
    if (!pDC || !m_hWnd)
        return;
    EnsureBackBitmap();
    CRect client;
    GetClientRect(&client);
    // A view that prints or previews takes the picture in tiles.
    const BOOL printing = GetActiveViewPrintState(this) != 0;
    // One off-screen context for every pane of this kind, for the life of
    // the process.
    static CMemDC s_offscreen;
    CDC* shared = s_offscreen.GetDC(client.Size(), !printing);
    if (!shared || !m_memDC || !m_back.GetSafeHandle()) {
        OnDraw(pDC);
        return;
    }
    // The context is shared between panes and may still hold another pane's picture, so it is
    // redrawn in full on each call before anything is copied from it.
    OnDraw(shared);
    CopyDCRegion(pDC, shared, client.left, client.top, client.right, client.bottom, !printing);
}

void CAdvPaneWnd::DrawContent(CDC* pDC, int) { DrawToDC(pDC); }

// Lays out and paints the pane for any target context. AdvIDs up to 10 get a right chart and, for
// type 2, a left one beside it; higher ones get a single session chart in m_leftArea. The axis
// widths are needed before the rectangles, the rectangles before the frames, and the frames scale
// the axes before the curves are drawn on them.
void CAdvPaneWnd::OnDraw(CDC* pDC)
{
    CAdvModeData* settings = GetAdvModeData();
    CColorSet* scheme = GetColorSetOfWnd(this);
    CFontRef* text = settings ? settings->GetFont(0) : nullptr;
    if (!settings || !text || !pDC || !IsReady() || !scheme || !m_hWnd)
        return;
    const int adv = GetAdvID();
    CRect client;
    GetClientRect(&client);
    pDC->FillSolidRect(&client, scheme->GetColor(20));
    pDC->SetBkMode(TRANSPARENT);
    CFontRef* larger = settings->GetLargerFont(0);
    // One full-width character gives the line height of the title font; the normal text font
    // stands in when there is no larger one.
    const int largeH = larger ? larger->CalcTextSize(pDC, "國").cy : text->GetHeight();
    int titleH = 0;
    if (settings->GetShowTitle()) {
        // The text height plus 8 percent and 2 pixels: a height of 20 gives 21 + 2 = 23, so the
        // bar runs from 4 to 27.
        titleH = largeH * 108 / 100 + 2;
        DrawTitleBar(pDC, CRect(0, 4, client.right, 4 + titleH));
    }
    // An AdvID without tick kinds gets its background and title, but no chart.
    if (!KindsOf(adv))
        return;
    if (adv <= 10) {
        // The top leaves half a line free because the uppermost grid label is centred on the
        // chart's top edge; the bottom leaves a full line for the lowest one.
        CRect right(4, largeH / 2 + titleH + 4, client.right - GetRightAxisWidth(pDC), client.bottom - text->GetHeight());
        if (right.Width() <= 0 || right.Height() <= 0) {
            // The unusable rectangle is stored and the left one emptied, so that neither area
            // keeps a position from an earlier, larger layout.
            m_rightArea = right;
            m_leftArea.SetRectEmpty();
            return;
        }
        CRect left;
        if (settings->GetType() == 2) {
            // The left chart starts where its labels end, and w is the width the two charts share,
            // including the 4-pixel space between them.
            const int edge = GetLeftAxisWidth(pDC);
            const int w = right.right - edge;
            left = CRect(edge, right.top, edge, right.bottom);
            // A wide pane fixes the left chart at 200 pixels and gives the rest to the right one:
            // w = 305 leaves it 101.
            if (w >= 305) {
                left.right = edge + 200;
                // The middle range fixes the right chart at 100 instead. At w = 304 the left one
                // is still 200 wide, so the layout does not jump between the two cases; at w = 125
                // it is down to 21.
                right.left = edge + 204;
            } else if (w >= 125) {
                right.left = right.right - 100;
                left.right = right.left - 4;
            } else {
                // The narrow case halves the span from 4 to the right edge, label column included,
                // so the left chart gets the smaller share. With edge = 40 and right.right = 140,
                // the left runs from 40 to 68 and the right from 72 to 140.
                right.left = 4 + (right.right - 4) / 2;
                left.right = right.left - 4;
            }
        }
        // The frame and curve methods read these two members, so they must be set before the calls
        // below.
        m_rightArea = right;
        m_leftArea = left;
        DrawChartFrames(pDC);
        CFont* old = pDC->SelectObject(text->GetFont());
        // Curves need at least 20 by 10 pixels, more than the frames do, so a very small chart can
        // show a grid with no curve.
        if (m_rightArea.Width() > 19 && m_rightArea.Height() > 9)
            DrawSeries(pDC, FALSE);
        if (settings->GetType() == 2 && m_baseKey && m_leftArea.Width() > 19 && m_leftArea.Height() > 9)
            DrawSeries(pDC, TRUE);
        pDC->SelectObject(old);
        return;
    }
    m_rightArea.SetRectEmpty();
    const int leftAxis = GetLeftAxisWidth(pDC);
    const int rightAxis = GetRightAxisWidth(pDC);
    // One and a half title lines plus 6 pixels stay free at the bottom for the hour labels, which
    // DrawHourAxis places from the client's lower edge.
    m_leftArea = CRect(leftAxis + 4, largeH / 2 + titleH + 4, client.right - rightAxis - 5,
                       client.bottom - largeH * 150 / 100 - 6);
    if (m_leftArea.Width() <= 0 || m_leftArea.Height() <= 0)
        return;
    DrawSessionChartFrame(pDC);
    if (m_baseKey)
        DrawHourAxis(pDC);
    CFont* old = pDC->SelectObject(text->GetFont());
    if (m_leftArea.Width() > 19 && m_leftArea.Height() > 9)
        DrawMinuteSeries(pDC);
    pDC->SelectObject(old);
}

// ---- axis widths ----

int CAdvPaneWnd::GetRightAxisWidth(CDC* dc)
{
    // The ranges are brought up to date first, because the sample text is made from their maxima
    // and this runs before any chart is laid out.
    RescaleAxes();
    CAdvModeData* settings = GetAdvModeData();
    CFontRef* digits = settings ? settings->GetSmallerFont(1) : nullptr;
    const int adv = GetAdvID();
    CString sample;
    const double larger = std::max(m_compMax, m_compLowMax);
    // AdvID 1 has two label formats on this side: plain values for the curve, and values in ten
    // thousands for the bars. The text with more characters sets the width.
    if (adv == 1) {
        CString a, b;
        a.Format("%.1f", m_compMax);
        b.Format("%.4f", m_compLowMax * 0.0001);
        sample = a.GetLength() >= b.GetLength() ? a : b;
    } else if (adv >= 2 && adv <= 6) {
        sample.Format("%.2f%%", larger);
    } else if (adv == 7 || adv == 8) {
        sample.Format("%.2f", larger * 0.0001);
    } else if (adv == 9 || adv == 10) {
        sample.Format("%.0f", larger);
    } else {
        // The sample is the largest percentage either side of the middle: with m_baseMax 110 and
        // m_baseMin 90 it is 20 * 0.5 / 110 * 100, or "9.09D". The D is measured but never drawn;
        // it holds room for the percent sign. A zero maximum is caught before the division.
        sample.Format("%.2fD", m_baseMax != 0 ? (m_baseMax - m_baseMin) * 0.5 / m_baseMax * 100 : 0.0);
    }
    return Measure(dc, digits, sample) + 8;
}

int CAdvPaneWnd::GetLeftAxisWidth(CDC* dc)
{
    RescaleAxes();
    CAdvModeData* settings = GetAdvModeData();
    CFontRef* digits = settings ? settings->GetSmallerFont(1) : nullptr;
    const int adv = GetAdvID();
    const double v = std::max(m_baseMax, m_baseLowMax);
    CString sample;
    if (adv >= 2 && adv <= 6) {
        sample.Format("%d%%", static_cast<int>(v));
    } else if (adv == 7 || adv == 8) {
        sample.Format("%.2f", v * 0.0001);
    } else if (adv == 11 || adv == 12) {
        CString a, b;
        a.Format("%.02f", m_baseLowMax);
        b.Format("%d", static_cast<int>(v));
        // Returns the bare text width without the 8-pixel margin, since OnDraw adds its own 4
        // pixels when it places the session chart.
        return std::max(Measure(dc, digits, a), Measure(dc, digits, b));
    } else {
        sample.Format("%d", static_cast<int>(v));
    }
    return Measure(dc, digits, sample) + 8;
}

// ---- title bar ----

void CAdvPaneWnd::DrawTitleBar(CDC* dc, const CRect& box)
{
    CAdvModeData* settings = GetAdvModeData();
    CColorSet* scheme = GetColorSetOfWnd(this);
    if (!settings || !scheme)
        return;
    const int adv = GetAdvID();
    const AdvKinds* k = KindsOf(adv);
    CFontRef* largeText = settings->GetLargerFont(0);
    CFontRef* largeDigit = settings->GetLargerFont(1);
    if (!largeText || !largeDigit)
        return;
    // Stays TRUE when there is no companion key to ask about, so the title then has its normal
    // colour.
    BOOL authorized = TRUE;
    if (m_companionKey && g_pStockMgr)
        g_pStockMgr->IsSymbolExchAuthorized(m_companionKey->GetID(), &authorized);
    const COLORREF c21 = scheme->GetColor(21), c25 = scheme->GetColor(25);
    const COLORREF textColor = authorized ? c21 : c25;
    // The curve colours are used unless the companion's exchange is not authorized and the scheme
    // has a distinct colour (25) to show that.
    const BOOL coloured = authorized || !m_companionKey || c21 == c25;

    CString title = CStrUtil::LoadResourceString(kStrChartNameBase + static_cast<UINT>(adv));
    CString time = " -- ", label1, label2, value1, value2, unit;
    BOOL two = FALSE;
    const int last = std::max(m_compCount - 1, 0);
    if (k && adv <= 10) {
        const BOOL companionTicks = HasTicks(m_companionKey, k->r) || HasTicks(m_companionKey, k->s);
        const BOOL baseTicks = HasTicks(m_baseKey, k->p);
        if (m_companionKey && (companionTicks || baseTicks)) {
            // The time normally comes from the companion's last point. The base key's newest tick
            // is used when the companion has no ticks or the base has not opened yet, provided the
            // base has ticks.
            if ((!companionTicks || BaseNotOpen()) && baseTicks)
                m_baseKey->GetTickFieldString(k->p, m_baseKey->GetTickCurrentIndex(k->p) - 1, 47, time);
            else
                time = Clock(GetCompanionTime(last));
        }
        const double v0 = GetCompanionValue(0, last), v1 = GetCompanionValue(1, last);
        // Zero, negative and missing values all show as "--". Real values carry a leading space
        // from their format, which sets them apart from the label.
        auto fmt = [](const char* f, double v) {
            CString out;
            if (v <= 0 || v == kMissing)
                return CString("--");
            out.Format(f, v);
            return out;
        };
        switch (adv) {
        case 1: value1 = fmt(" %.2f", v0); break;
        case 2: case 6:
            two = TRUE;
            label1 = CStrUtil::LoadResourceString(kStrRatioLabel1);
            label2 = CStrUtil::LoadResourceString(kStrRatioLabel2);
            value1 = fmt(" %.2f%%", v0);
            value2 = fmt(" %.2f%%", v1);
            break;
        case 3: case 4: case 5:
            two = TRUE;
            label1 = CStrUtil::LoadResourceString(kStrBookLabel1);
            label2 = CStrUtil::LoadResourceString(kStrBookLabel2);
            value1 = fmt(" %.2f%%", v0);
            value2 = fmt(" %.2f%%", v1);
            break;
        case 7: case 8:
            // Shown in ten thousands, so 25000 reads " 2.50".
            value1 = fmt(" %.2f", v0 / 10000);
            unit = CStrUtil::LoadResourceString(kStrOrdersUnit);
            break;
        default:
            value1 = fmt(" %.0f", v0);
            unit = CStrUtil::LoadResourceString(kStrCountUnit);
            break;
        }
        // A time beside an absent value would mislead, so it goes back to dashes. In the two-value
        // titles the first value alone decides this.
        if (value1 == "--")
            time = " -- ";
    } else if (k && m_baseKey) {
        // The session chart's title reads the newest tick of kind 11 directly. Its price is in
        // hundredths: 123456 becomes " 1234.56".
        const int n = m_baseKey->GetTickCurrentIndex(11);
        if (n > 0) {
            m_baseKey->GetTickFieldString(11, n - 1, 47, time);
            const int price = m_baseKey->GetTickField(11, n - 1, 48);
            if (!IsMissingInt(price) && price > 0)
                value1.Format(" %.2f", price * 0.01);
        }
        if (value1.IsEmpty())
            value1 = "--";
    }
    struct Piece {
        CString text;
        CFontRef* font;
        COLORREF color;
        // Pixels added to the measured width, so that the next piece starts further right.
        int extra;
    };
    std::vector<Piece> pieces;
    pieces.push_back({title, largeText, textColor, 0});
    pieces.push_back({time, largeDigit, textColor, 8});
    // Colours 78 and 75 are those DrawSeries gives to curves 0 and 1, so in the two-value titles
    // the text doubles as the legend.
    if (!label1.IsEmpty())
        pieces.push_back({label1, largeText, coloured && two ? scheme->GetColor(78) : textColor, 0});
    pieces.push_back({value1, largeDigit, coloured && two ? scheme->GetColor(78) : textColor, 0});
    if (!unit.IsEmpty())
        pieces.push_back({unit, largeText, textColor, 0});
    if (two) {
        pieces.push_back({label2, largeText, coloured ? scheme->GetColor(75) : textColor, 0});
        pieces.push_back({value2, largeDigit, coloured ? scheme->GetColor(75) : textColor, 0});
    }
    CString whole;
    for (const Piece& p : pieces)
        whole += p.text;
    // at least 3 pixels, so that a narrow bar keeps its pieces apart
    const int gap = std::clamp((box.Width() - Measure(dc, largeDigit, whole)) / 3, 3, 8);
    int x = box.left + 4;
    for (size_t i = 0; i < pieces.size(); ++i) {
        const Piece& p = pieces[i];
        const int w = Measure(dc, p.font, p.text) + p.extra;
        // the title always shows (cut at the box); the later pieces only whole
        if (i > 0 && x + w > box.right)
            break;
        CFont* old = dc->SelectObject(p.font->GetFont());
        dc->SetTextColor(p.color);
        CRect r(x, box.top, std::min<int>(x + w, box.right), box.bottom);
        dc->DrawText(p.text, &r, kTitle | DT_NOPREFIX);
        dc->SelectObject(old);
        x += w;
        // a gap after the title and after each group (time, first value, second value)
        if (i == 0 || i == 1 || (p.font == largeDigit && i > 1) || (!unit.IsEmpty() && p.text == unit))
            x += gap;
    }
}

// ---- frames and grids ----

void CAdvPaneWnd::DrawChartFrames(CDC* dc)
{
    CAdvModeData* settings = GetAdvModeData();
    CColorSet* scheme = GetColorSetOfWnd(this);
    CFontRef* digits = settings ? settings->GetSmallerFont(1) : nullptr;
    if (!settings || !scheme || !digits)
        return;
    const int adv = GetAdvID();
    CFont* old = dc->SelectObject(digits->GetFont());
    auto frame = [&](const CRect& area, BOOL left) {
        const int h = area.Height();
        dc->FillSolidRect(&area, scheme->GetColor(41));
        if (!left)
            CDrawFunc::DrawChartBorder(dc, area, scheme->GetColor(70));
        auto scale = [&](int height, int part) {
            return left ? ScaleBaseAxis(height, part) : ScaleCompanionAxis(height, part);
        };
        int n2 = 0;
        // AdvID 1 without overlap gives the curve the upper two thirds and the bars the lower
        // third: a height of 300 is scaled as 200 and 100.
        if (adv == 1 && !settings->GetOverlap()) {
            n2 = scale(2 * h / 3, 2);
            const int n1 = scale(h / 3, 1);
            DrawValueGrid(dc, 1, area, n1, left);
        } else if (adv == 1) {
            n2 = scale(h, 2);
            // The line count is not used, because overlapped bars get no grid of their own:
            // DrawValueGrid returns at once for part 1 in that mode.
            scale(h / 3, 1);
        } else {
            n2 = scale(h, 2);
        }
        if (left)
            CDrawFunc::DrawChartBorder(dc, area, scheme->GetColor(70));
        DrawValueGrid(dc, 2, area, n2, left);
    };
    if (m_rightArea.Width() > 5 && m_rightArea.Height() > 5)
        frame(m_rightArea, FALSE);
    if (settings->GetType() == 2 && m_leftArea.Width() > 4 && m_leftArea.Height() > 5)
        frame(m_leftArea, TRUE);
    dc->SelectObject(old);
}

// Draws one part's labels and dotted lines, part 2 being the curve and part 1 the bars of AdvID 1.
// The count includes both the bottom and top lines, so it spans count - 1 steps: 5 lines over 200
// pixels fall at 0, 50, 100, 150 and 200 from the bottom.
void CAdvPaneWnd::DrawValueGrid(CDC* dc, int part, const CRect& area, int count, BOOL leftSide)
{
    CAdvModeData* settings = GetAdvModeData();
    CColorSet* scheme = GetColorSetOfWnd(this);
    CFontRef* text = settings ? settings->GetFont(0) : nullptr;
    const int adv = GetAdvID();
    if (!settings || !scheme || !text || !KindsOf(adv) || area.Width() < 2 || count <= 0)
        return;
    const BOOL overlap = settings->GetOverlap();
    if (adv == 1 && part == 1 && overlap)
        return;
    CRect zone = area;
    if (adv == 1 && !overlap) {
        if (part == 2)
            zone.bottom = area.bottom - area.Height() / 3;
        else
            zone.top = area.bottom - area.Height() / 3;
    }
    CRect client;
    GetClientRect(&client);
    const int labelLeft = leftSide ? 0 : area.right + 2;
    const int labelRight = leftSide ? area.left - 1 : client.right - 1;
    const UINT align = leftSide ? kRight : kCenter;
    const int h = text->GetHeight();
    const double minimum = part == 1 ? (leftSide ? m_baseLowMin : m_compLowMin) : (leftSide ? m_baseMin : m_compMin);
    const double maximum = part == 1 ? (leftSide ? m_baseLowMax : m_compLowMax) : (leftSide ? m_baseMax : m_compMax);
    const double reference = leftSide ? m_baseRef : m_compRef;
    dc->SetTextColor(scheme->GetColor(21));
    CRect refBox;
    auto label = [&](const CString& s, const CRect& box, COLORREF color) {
        // The box is wiped with the pane background first, since DrawText runs in transparent mode
        // and would leave older pixels showing through.
        dc->FillSolidRect(&box, scheme->GetColor(20));
        dc->SetTextColor(color);
        CRect r = box;
        dc->DrawText(s, &r, align | DT_SINGLELINE | DT_NOPREFIX);
    };
    // The reference line goes first and its label box is remembered, so that the loop below can
    // keep grid labels from covering it.
    if (part == 2 && adv == 1) {
        const int y = ValueToY(reference, minimum, maximum, zone);
        CPen pen;
        pen.CreatePen(PS_SOLID, 1, scheme->GetColor(21));
        CPen* old = dc->SelectObject(&pen);
        dc->MoveTo(area.left + 1, y);
        dc->LineTo(area.right - 1, y);
        dc->SelectObject(old);
        CString s;
        if (leftSide)
            s.Format("%d", static_cast<int>(reference + 0.5));
        else
            s.Format("%.1f", reference);
        refBox = CRect(labelLeft, y - h / 2, labelRight, y - h / 2 + h);
        label(s, refBox, scheme->GetColor(21));
    }
    const int kk = count - 1;
    if (kk < 1)
        return;
    CString previousText;
    for (int n = 0; n < count; ++n) {
        const int offset = (zone.bottom - zone.top) * n / kk;
        const CRect box(labelLeft, zone.bottom - h / 2 - offset, labelRight, zone.bottom - h / 2 - offset + h);
        CRect meet;
        if (!refBox.IsRectEmpty() && meet.IntersectRect(&box, &refBox))
            continue;
        const double value = minimum + (maximum - minimum) / kk * n;
        CString s;
        COLORREF color = scheme->GetColor(21);
        BOOL blank = FALSE;
        if (part == 1) {
            // The highest labels of the bar part would run into the lowest one of the curve part
            // above, so they are left out from half a line below the zone's top.
            blank = box.top < zone.top + h / 2;
            if (!blank) {
                if (leftSide)
                    s.Format("%d", static_cast<int>(value));
                else
                    s.Format("%.4f", value * 0.0001);
            }
        } else if (adv == 1) {
            if (leftSide)
                s.Format("%d", static_cast<int>(value));
            else
                s.Format("%.1f", value);
            // The colour compares whole numbers, matching what a truncated label shows: 1000.4
            // against a reference of 1000.9 counts as equal and takes colour 27.
            const int read = static_cast<int>(value);
            const int ref = static_cast<int>(reference);
            color = scheme->GetColor(read > ref ? 28 : read == ref ? 27 : 29);
        } else if (adv == 7 || adv == 8) {
            s.Format("%.2f", value * 0.0001);
        } else if (adv == 9 || adv == 10) {
            s.Format("%d", static_cast<int>(value));
        } else {
            // the left side in whole percent; the right side, with its two
            // decimals, at the line's own value (a narrow range would repeat
            // whole numbers)
            const int x = static_cast<int>((maximum - minimum) * n / kk) + static_cast<int>(minimum);
            if (leftSide)
                s.Format("%d%%", x);
            else
                s.Format("%.2f%%", value);
        }
        // a label that only repeats the one below it (whole counts over a
        // narrow range) stays blank; its line is drawn
        if (!blank && s != previousText)
            label(s, box, color);
        if (!blank)
            previousText = s;
        const int y = zone.bottom - offset;
        // The top line is left out, as the border or the curve part's bottom line already lies
        // there.
        if (y > zone.top) {
            // Steps only go upwards, so once one bar label is blank the remaining ones would be
            // too.
            if (part == 1 && blank)
                return;
            // The bottom line is skipped where it would fall on the chart border. In a split chart
            // the curve part ends above that border, so its bottom line is drawn and divides the
            // two parts.
            if (!(n == 0 && y == area.bottom))
                DottedLine(dc, area.left + 1, y, area.right - 1, y);
        }
    }
}

void CAdvPaneWnd::DrawSessionChartFrame(CDC* dc)
{
    CAdvModeData* settings = GetAdvModeData();
    CColorSet* scheme = GetColorSetOfWnd(this);
    CFontRef* digits = settings ? settings->GetSmallerFont(1) : nullptr;
    if (!settings || !scheme || !digits || m_leftArea.Width() <= 4 || m_leftArea.Height() <= 5)
        return;
    dc->SelectObject(digits->GetFont());
    dc->FillSolidRect(&m_leftArea, scheme->GetColor(41));
    const int h = m_leftArea.Height();
    // Both parts are scaled before either grid is drawn, because the grids read the resulting
    // ranges.
    const int n2 = ScaleBaseAxis(2 * h / 3, 2);
    const int n1 = ScaleBaseAxis(h / 3, 1);
    DrawSessionValueGrid(dc, 1, m_leftArea, n1);
    CDrawFunc::DrawChartBorder(dc, m_leftArea, scheme->GetColor(70));
    DrawSessionValueGrid(dc, 2, m_leftArea, n2);
}

// The session chart's version of DrawValueGrid: part 2 carries values on the left and percentages
// on the right, part 1 only the left labels.
void CAdvPaneWnd::DrawSessionValueGrid(CDC* dc, int part, const CRect& area, int count)
{
    CAdvModeData* settings = GetAdvModeData();
    CColorSet* scheme = GetColorSetOfWnd(this);
    CFontRef* smaller = settings ? settings->GetSmallerFont(0) : nullptr;
    if (!settings || !scheme || !smaller || area.Width() < 2 || count <= 0)
        return;
    const BOOL overlap = settings->GetOverlap();
    if (part == 1 && overlap)
        return;
    CRect zone = area;
    if (!overlap) {
        if (part == 2)
            zone.bottom = area.bottom - area.Height() / 3;
        else
            zone.top = area.bottom - area.Height() / 3;
    }
    CRect client;
    GetClientRect(&client);
    const int h = smaller->CalcTextSize(dc, "國").cy;
    // Only the horizontal extents of these two matter; the label lambda supplies top and bottom
    // for each label.
    const CRect leftZone(0, 0, area.left - 1, 0), rightZone(area.right + 4, 0, client.right, 0);
    auto label = [&](const CString& s, const CRect& zoneX, int top, UINT align, COLORREF color) {
        CRect box(zoneX.left, top, zoneX.right, top + h);
        dc->FillSolidRect(&box, scheme->GetColor(20));
        dc->SetTextColor(color);
        dc->DrawText(s, &box, align | DT_SINGLELINE | DT_NOPREFIX);
        // The box is handed back so that the reference label's place can be kept for the overlap
        // test in the loop.
        return box;
    };
    dc->SetTextColor(scheme->GetColor(21));
    CRect refBox;
    if (part == 2) {
        const int y = ValueToY(m_baseRef, m_baseMin, m_baseMax, zone);
        CPen pen;
        pen.CreatePen(PS_SOLID, 1, scheme->GetColor(21));
        CPen* old = dc->SelectObject(&pen);
        dc->MoveTo(area.left + 1, y);
        dc->LineTo(area.right - 1, y);
        dc->SelectObject(old);
        CString s;
        s.Format("%d", static_cast<int>(m_baseRef + 0.5));
        refBox = label(s, leftZone, y - h / 2, kRight, scheme->GetColor(21));
        label("0.00%", rightZone, y - h / 2, kCenter, scheme->GetColor(21));
    }
    const int kk = count - 1;
    if (kk < 1)
        return;
    for (int n = 0; n < count; ++n) {
        const int offset = (zone.bottom - zone.top) * n / kk;
        const int top = zone.bottom - h / 2 - offset;
        const CRect box(leftZone.left, top, leftZone.right, top + h);
        CRect meet;
        if (!refBox.IsRectEmpty() && meet.IntersectRect(&box, &refBox))
            continue;
        BOOL blank = FALSE;
        if (part == 1) {
            blank = top < zone.top + h / 2;
            if (!blank) {
                CString s;
                s.Format("%.2f", m_baseLowMin + (m_baseLowMax - m_baseLowMin) / kk * n);
                label(s, leftZone, top, kRight, scheme->GetColor(21));
            }
        } else {
            const int value = static_cast<int>(m_baseMin + (m_baseMax - m_baseMin) / kk * n);
            const int ref = static_cast<int>(m_baseRef);
            const COLORREF color = scheme->GetColor(value > ref ? 28 : value == ref ? 27 : 29);
            CString s;
            s.Format("%d", value);
            label(s, leftZone, top, kRight, color);
            const int half = kk / 2;
            // Percentages count outwards from the middle line. With 9 lines kk is 8 and half is 4,
            // so a span of 2 gives 2.00% at n = 0, 0.00% at n = 4 and 2.00% at n = 8. They carry
            // no sign; the colour tells rise from fall. A single step makes half zero, hence the
            // guard.
            const double pct = half != 0 ? std::abs(static_cast<double>(m_percentSpan) / half * (n - half)) : 0.0;
            s.Format("%.2f%%", pct);
            label(s, rightZone, top, kCenter, color);
        }
        const int y = zone.bottom - offset;
        if (y > zone.top) {
            if (part == 1 && blank)
                return;
            if (!(n == 0 && y == area.bottom))
                DottedLine(dc, area.left + 1, y, area.right - 1, y);
        }
    }
}

// ---- curves ----

void CAdvPaneWnd::GetCompanionPositions(int* slots, int* first) const
{
    const int width = m_rightArea.Width(), count = m_compCount;
    int n = m_compSlots, from = 0;
    // a narrow chart: AdvID 1 a slot a pixel, the others at least 20 slots
    if (width < 80)
        n = GetAdvID() == 1 ? std::max(width, count) : std::max(count, 20);
    // more points than pixels: the newest `width` of them
    if (count > width && width > 0) {
        n = count;
        from = count - width;
    }
    *slots = n;
    *first = from;
}

// Places a left-chart point by its tick time within the session, not by its index, so uneven ticks
// keep their true spacing. A missing time gives -1, which DrawSeries drops as lying left of the
// chart.
int CAdvPaneWnd::BaseX(int curve, int i) const
{
    const AdvKinds* k = KindsOf(GetAdvID());
    if (!k || !m_baseKey)
        return 0;
    const int t = m_baseKey->GetTickField(curve == 0 ? k->p : k->q, i, 47);
    if (IsMissingInt(t))
        return -1;
    return PosToX(t, GetSessionStart(), GetSessionEnd(TRUE), m_leftArea);
}

// Draws the curves of one chart. For AdvID 1 curve 1 is not a line but a set of vertical bars in
// the lower third.
void CAdvPaneWnd::DrawSeries(CDC* dc, BOOL left)
{
    CAdvModeData* settings = GetAdvModeData();
    CColorSet* scheme = GetColorSetOfWnd(this);
    const int adv = GetAdvID();
    const AdvKinds* k = KindsOf(adv);
    CStockKey* key = left ? m_baseKey : m_companionKey;
    if (!dc || !key || !k || !settings || !scheme)
        return;
    const CRect area = left ? m_leftArea : m_rightArea;
    CRect main = area, lower = area;
    if (adv == 1) {
        lower.top = area.bottom - area.Height() / 3;
        // With overlap the curve keeps the full height and runs across the bars; without it the
        // curve stops where they begin.
        if (!settings->GetOverlap())
            main.bottom = area.bottom - area.Height() / 3;
    }
    const double minimum = left ? m_baseMin : m_compMin, maximum = left ? m_baseMax : m_compMax;
    const double lowerMax = left ? m_baseLowMax : m_compLowMax;
    // the right chart's positions
    int slots = m_compSlots, first = 0;
    const int count = m_compCount;
    if (!left)
        GetCompanionPositions(&slots, &first);
    for (int curve = 0; curve < m_curves; ++curve) {
        const int width = curve == 1 && adv == 1 ? 1 : std::max(1, settings->GetLineWidth());
        CPen pen;
        pen.CreatePen(PS_SOLID, width, scheme->GetColor(curve == 0 ? 78 : 75));
        CPen* old = dc->SelectObject(&pen);
        // AdvIDs 2 to 6 have a second series for their second curve. Elsewhere series 0 also
        // supplies the positions, and the bars of AdvID 1 fetch their own heights from series 1.
        const int series = (adv >= 2 && adv <= 6) ? curve : 0;
        // each curve of the left chart runs over the ticks of its own kind
        const int points = left ? (series == 0 ? m_base0Count : m_base1Count) : count;
        BOOL started = FALSE;
        for (int i = left ? 0 : first; i < points; ++i) {
            const double v = left ? GetBaseValue(series, i) : GetCompanionValue(series, i);
            const int x = left ? BaseX(series, i) : PosToX(i, 0, slots, area);
            if (adv == 1 && curve == 1) {
                const double bar = left ? GetBaseValue(1, i) : GetCompanionValue(1, i);
                // A bar is drawn only where the curve has a value at the same point, so bars do
                // not stand alone in a gap.
                if (GetBaseValue(0, i) == kMissing && left)
                    continue;
                if (!left && GetCompanionValue(0, i) == kMissing)
                    continue;
                if (x > 0 && bar != kMissing && bar > 0) {
                    dc->MoveTo(x, ValueToY(bar, 0, lowerMax, lower));
                    dc->LineTo(x, lower.bottom - 1);
                }
                continue;
            }
            // Skipped points do not end the line: the next valid one is joined to the last one
            // drawn.
            if (v == kMissing || x < area.left)
                continue;
            const int y = ValueToY(v, minimum, maximum, main);
            // LineTo continues from the context's current position, so nothing else in this loop
            // may move it once the curve has started.
            if (!started) {
                if (x > 0) {
                    dc->MoveTo(x, y);
                    started = TRUE;
                }
            } else if (x >= 0) {
                dc->LineTo(x, y);
            }
        }
        // The old pen goes back before the new one leaves scope, because GDI cannot delete a pen
        // that is still selected.
        dc->SelectObject(old);
    }
}

// Draws the session chart in two passes: the first adds the volume and change bars along with the
// index line, the second only the other line, which therefore lies on top.
void CAdvPaneWnd::DrawMinuteSeries(CDC* dc)
{
    CAdvModeData* settings = GetAdvModeData();
    CColorSet* scheme = GetColorSetOfWnd(this);
    if (!settings || !scheme || !m_baseKey)
        return;
    CRect main = m_leftArea, lower = m_leftArea;
    main.bottom = m_leftArea.bottom - m_leftArea.Height() / 3;
    lower.top = main.bottom;
    const int slots = GetSlotCount();
    const int f6 = m_baseKey->GetField(kQuoteRef);
    // The quote field is in hundredths. It serves as the value before the first minute, which has
    // no earlier record to be compared with.
    const double prevClose = IsMissingInt(f6) ? 0 : f6 * 0.01;
    const int style = scheme->GetStyle();
    const int lineWidth = std::max(1, settings->GetLineWidth());
    const int y0 = ValueToY(m_baseRef, m_baseMin, m_baseMax, main);
    for (int curve = 0; curve < 2; ++curve) {
        CPen pen;
        if (curve == 0)
            pen.CreatePen(PS_SOLID, lineWidth, scheme->GetColor(style == 0 || style == 3 ? 71 : 75));
        else
            pen.CreatePen(PS_SOLID, lineWidth > 1 ? lineWidth - 1 : lineWidth, scheme->GetColor(78));
        BOOL started = FALSE;
        CPoint last;
        for (int j = 0; j < m_baseCount && static_cast<size_t>(j) < m_minutes.size(); ++j) {
            const AdvMinuteRecord& r = m_minutes[static_cast<size_t>(j)];
            const double v = curve == 0 ? r.index : r.second;
            // A minute without a value adds neither a line point nor bars, and the line bridges
            // it.
            if (v <= 0)
                continue;
            const int x = PosToX(j, 0, slots - 1, m_leftArea);
            const int y = ValueToY(v, m_baseMin, m_baseMax, main);
            if (curve == 0) {
                CPen bars;
                bars.CreatePen(PS_SOLID, 1, scheme->GetColor(78));
                CPen* old = dc->SelectObject(&bars);
                if (x > 0 && r.volume > 0) {
                    dc->MoveTo(x, ValueToY(r.volume, 0, m_baseLowMax, lower));
                    dc->LineTo(x, lower.bottom - 1);
                }
                const double before = j == 0 ? prevClose : m_minutes[static_cast<size_t>(j - 1)].index;
                const double change = r.index - before;
                const int length = GetChangeBarLength(change, m_baseMin, m_baseMax, main);
                CPen changePen;
                changePen.CreatePen(PS_SOLID, 1, scheme->GetColor(change > 0 ? 76 : 77));
                dc->SelectObject(&changePen);
                // Change bars grow from the reference line, starting one pixel off it so that the
                // line stays visible. Both directions use from - length, so the sign of the length
                // decides whether the bar goes up or down.
                const int from = change > 0 ? y0 - 1 : y0 + 1;
                dc->MoveTo(x, from);
                dc->LineTo(x, from - length);
                // Both bar pens must be out of the context before this block ends and destroys
                // them.
                dc->SelectObject(old);
            }
            CPen* old = dc->SelectObject(&pen);
            if (!started) {
                if (x > 0) {
                    dc->MoveTo(x, y);
                    started = TRUE;
                }
            } else if (x >= 0) {
                // In the first pass the bars move the current position between points, so each
                // segment starts from the remembered point.
                dc->MoveTo(last);
                dc->LineTo(x, y);
            }
            last = CPoint(x, y);
            dc->SelectObject(old);
        }
    }
}

void CAdvPaneWnd::DrawHourAxis(CDC* dc)
{
    CAdvModeData* settings = GetAdvModeData();
    CColorSet* scheme = GetColorSetOfWnd(this);
    CFontRef* text = settings ? settings->GetFont(0) : nullptr;
    CFontRef* digits = settings ? settings->GetFont(1) : nullptr;
    CFontRef* smaller = settings ? settings->GetSmallerFont(1) : nullptr;
    if (!scheme || !text || !digits || !smaller || !m_baseKey)
        return;
    CRect client;
    GetClientRect(&client);
    const int slots = GetSlotCount();
    const int t0 = m_baseKey->GetTradeTime(0);
    if (t0 < 0)
        return;
    // A session is one number, opening then closing time, each as HHMM. For 9301130, t / 10000 is
    // 930, which gives 9 * 60 + 30 = 570 minutes.
    const int start0 = t0 / 10000 / 100 * 60 + t0 / 10000 % 100;
    // Far enough left for the first label to pass the spacing test.
    int previousRight = -1000;
    CFont* old = dc->SelectObject(smaller->GetFont());
    dc->SetTextColor(scheme->GetColor(74));
    for (int session = 0; session < 2; ++session) {
        const int t = m_baseKey->GetTradeTime(session);
        // A negative time, the missing marker included, means there is no such session.
        if (t < 0)
            break;
        const int start = t / 10000 / 100 * 60 + t / 10000 % 100, end = t % 10000 / 100 * 60 + t % 100;
        // Rounds the opening up to a full hour: from 570 to 690 minutes the hours are 10 and 11.
        for (int hour = (start + 59) / 60; hour <= end / 60; ++hour) {
            // Minutes from the opening, with a 90-minute break taken out for the second session.
            // With sessions 9301130 and 13001500, 13:00 becomes 780 - 570 - 90 = 120, the same
            // place as 11:30, so the sessions join without a gap.
            const int m = hour * 60 - start0 - (session == 1 ? 90 : 0);
            const int x = PosToX(m, 0, slots - 1, m_leftArea);
            CString s;
            s.Format("%d:00", hour);
            // Measured in the normal fonts though drawn in the smaller one, which leaves some air
            // around the text.
            const int w = std::max(Measure(dc, text, s), Measure(dc, digits, s));
            const CRect box(x - w / 2, client.bottom - 4 - text->GetHeight(), x - w / 2 + w, client.bottom - 4);
            // A label too close to the previous one, or reaching the chart's right edge, is left
            // out; its vertical line is still drawn.
            if (box.left > previousRight + 5 && box.right < m_leftArea.right) {
                CRect r = box;
                dc->DrawText(s, &r, DT_CENTER | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
                previousRight = box.right;
            }
            // Lines that would fall on the chart's left or right border are skipped.
            if (x != m_leftArea.left + 1 && x != m_leftArea.right - 1)
                DottedLine(dc, x, m_leftArea.top + 1, x, m_leftArea.bottom - 1);
        }
    }
    dc->SelectObject(old);
}
