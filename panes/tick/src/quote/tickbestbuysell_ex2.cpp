// The five-level best bid/ask window (tick child kind 30): the ladder (a
// title over a price column, asks 5..1 over bids 1..5 with their volumes and
// volume bars on both sides) and the table (bid volume, bar, bid price, ask
// price, bar, ask volume), both with a narrow form without bars, and the
// layout button's tip.
#include "panes/tick/quote/tickbestbuysell.h"

#include "common/paint/colorset.h"
#include "dizi/fontref.h"
#include "pages/modes/modedata.h"
#include "panes/tick/pane/tickmodedata.h"
#include "qvstock/qvstock.h"
#include "resources/strings.h"

#include <algorithm>

// Lays out and paints the price levels from widths measured anew on each paint: the column widths
// are cleared, the texts measured, the bar columns shrunk until the row fits, and the cells then
// drawn row by row. If the bars end up too thin, or no level has volume, the same paint measures
// again for the form without them. m_qdtType, 3 for the ladder and 4 for the table, also decides
// the scroll range, the reported table mode and the tip. Both draw methods leave 0 in m_lastLayout
// when they give up early, and their own mode number when they finish.
IMPLEMENT_DYNCREATE(CTickBestBuySellExWnd2, CTickBestBuySellExWnd)

BEGIN_MESSAGE_MAP(CTickBestBuySellExWnd2, CTickBestBuySellExWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_COMMAND(CTickBestBuySellExWnd::kLayoutButtonId, OnToggleQdtType)
END_MESSAGE_MAP()

namespace {

constexpr UINT kStrTipLadder = 43710;   // while the ladder is shown
constexpr UINT kStrTipTable = 43711;    // while the table is shown
constexpr UINT kStrLadderTitle = 62535;
// Width in pixels of the strip kept for the scroll bar at the right. The same amount is left free
// below the bar and taken off the height when rows are counted.
constexpr int kBar = 16;

} // namespace

CTickBestBuySellExWnd2::CTickBestBuySellExWnd2()
    : m_tipLadder(CStrUtil::LoadResourceString(kStrTipLadder)), m_tipTable(CStrUtil::LoadResourceString(kStrTipTable)) {
    // The window starts as the ladder, whatever mode the base constructor set.
    m_qdtType = 3;
}

CTickBestBuySellExWnd2::~CTickBestBuySellExWnd2() = default;

BOOL CTickBestBuySellExWnd2::IsAvailable() { return CTickBestBuySellWnd::IsAvailable(); }

// FALSE means there is no key. A symbol type outside the list still returns TRUE but with mode 0,
// so a caller has to look at both. For the listed types, any m_qdtType other than 4 is reported as
// 3.
BOOL CTickBestBuySellExWnd2::GetTableMode(CStockKey* key, int& mode) {
    mode = 0;
    if (!key) return FALSE;
    const int type = key->GetSymbolType();
    if (type == 1 || type == 6 || type == 9 || type == 12 || type == 16) mode = m_qdtType == 4 ? 4 : 3;
    return TRUE;
}

CRect CTickBestBuySellExWnd2::CalcQuoteArea() {
    CRect client;
    GetClientRect(&client);
    return client;
}

// ---- the button's tip ----

CString CTickBestBuySellExWnd2::GetButtonTip() const {
    // An empty string stands for a tip or button window that doesn't exist yet or is already gone.
    // The const_cast below is needed because GetText takes a non-const window pointer.
    if (!m_tip.GetSafeHwnd() || !m_button.GetSafeHwnd()) return CString();
    CString text;
    m_tip.GetText(text, const_cast<CQVTwoStateBtn*>(&m_button));
    return text;
}

void CTickBestBuySellExWnd2::UpdateButtonTip() {
    const CString& text = GetTipText(m_qdtType);
    // An empty text leaves the current tip as it is.
    if (text.IsEmpty() || !m_tip.GetSafeHwnd() || !m_button.GetSafeHwnd()) return;
    m_tip.Activate(TRUE);
    // The button is the one tool added here, so a nonzero tool count means it is registered
    // already and just its text is replaced. Adding it on each call would register it again.
    if (m_tip.GetToolCount() > 0) m_tip.UpdateTipText(text, &m_button);
    else m_tip.AddTool(&m_button, text);
}

BOOL CTickBestBuySellExWnd2::PreTranslateMessage(MSG* pMsg) {
    // The tip control learns of mouse moves over the button from the messages relayed here.
    // Without this the tip would not pop up.
    if (m_tip.GetSafeHwnd()) m_tip.RelayEvent(pMsg);
    return CTickBestBuySellExWnd::PreTranslateMessage(pMsg);
}

int CTickBestBuySellExWnd2::OnCreate(LPCREATESTRUCT lpcs) {
    // The base class goes first, and its -1 is passed on so that window creation is aborted before
    // any tip is made.
    if (CTickBestBuySellExWnd::OnCreate(lpcs) == -1) return -1;
    EnableToolTips(TRUE);
    // Without its tip window the button still works.
    if (m_tip.Create(this)) UpdateButtonTip();
    return 0;
}

void CTickBestBuySellExWnd2::OnDestroy() {
    // The handle is tested because creating the tip may have failed in OnCreate, which doesn't
    // treat that as an error.
    if (m_tip.GetSafeHwnd()) m_tip.DestroyWindow();
    CWnd::OnDestroy();
}

void CTickBestBuySellExWnd2::OnToggleQdtType() {
    // The base handler has to run first: the tip is chosen from m_qdtType as that handler leaves
    // it.
    CTickBestBuySellExWnd::OnToggleQdtType();
    UpdateButtonTip();
}

void CTickBestBuySellExWnd2::OnShowChild(BOOL shown) {
    CTickBestBuySellExWnd::OnShowChild(shown);
    UpdateButtonTip();
}

// ---- scroll bar ----

void CTickBestBuySellExWnd2::UpdateScrollBar() {
    if (!m_scrollBar.GetSafeHwnd()) return;
    const CRect area = m_quoteArea;
    CClientDC dc(this);
    const int h = GetRowHeight(&dc);
    // Counts whole rows, with the strip below the scroll bar taken off. A height of 216 and rows
    // of 20 give (216 - 16) / 20 = 10. A row height of zero or less counts as no rows, which also
    // avoids the division.
    const int rows = h > 0 ? (area.Height() - kBar) / h : 0;
    // The ladder has 13 rows, the table 6.
    const int last = m_qdtType == 4 ? 5 : 12;
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    // last is the index of the final row, so everything fits when rows is at least last + 1. In
    // that case the zeroed info gives an empty range and the bar is disabled.
    const bool all = rows > last;
    if (!all) {
        // With nMax 12 and a page of 10 the thumb can move from 0 to 12 - 10 + 1 = 3, just enough
        // to reach the last of 13 rows. nPos stays 0 in both cases, so each call puts the thumb
        // back at the top.
        info.nMax = last;
        info.nPage = static_cast<UINT>(std::max(rows, 0));
    }
    m_scrollBar.SetScrollInfo(&info, TRUE);
    m_scrollBar.EnableWindow(all ? FALSE : TRUE);
    CRect bar(area.right - kBar, area.top, area.right, area.bottom - kBar);
    // One pixel more than the bar's width, so its left edge lands just past the right edge of the
    // area.
    if (GetHostModeData() && IsFullScreenBare(this)) bar.OffsetRect(17, 0);
    m_scrollBar.MoveWindow(&bar, FALSE);
    m_scrollBar.ShowWindow(SW_SHOW);
}

// ---- measuring and fitting ----

void CTickBestBuySellExWnd2::MeasureHeaderColumns(CDC* pDC) {
    CTickBestBuySellExWnd::MeasureHeaderColumns(pDC);
    // The two outer text columns share the widest width seen, which keeps the sides symmetrical.
    // m_outerWidth takes part in the maximum, so it can grow here but not shrink.
    m_outerWidth = std::max({m_outerWidth, m_textWidths[0], m_textWidths[3]});
    m_textWidths[0] = m_textWidths[3] = m_outerWidth;
}

// Widens the price columns to their longest text over the five levels: fields 17 to 21 for bids,
// 27 to 31 for asks. The widths are raised from their present values, so the caller must clear
// them first or old widths would stick.
void CTickBestBuySellExWnd2::MeasureBarColumns(CDC* pDC) {
    auto widthOf = [&](int f) {
        CString t;
        GetFieldValueText(f, t);
        return GetTextWidth(pDC, 1, t, FALSE);
    };
    CStockKey* key = GetStockKey();
    // For symbol type 12 in the ladder the volume columns are measured here too, from fields 22 to
    // 26 and 32 to 36, and both get the same width.
    const bool volumesToo = key && key->GetSymbolType() == 12 && m_qdtType == 3;
    for (int i = 0; i < 5; ++i) {
        m_barWidths[2] = std::max(m_barWidths[2], widthOf(17 + i));
        m_barWidths[3] = std::max(m_barWidths[3], widthOf(27 + i));
        if (volumesToo) {
            m_outerWidth = std::max({m_outerWidth, widthOf(22 + i), widthOf(32 + i)});
            m_barWidths[0] = m_barWidths[5] = m_outerWidth;
        }
    }
    // Each bar asks for twice the wider price column, and at least 20 pixels. Prices 45 and 50
    // wide give bars of 100, which the fit methods may then cut down.
    m_barWidths[1] = m_barWidths[4] = std::max(20, 2 * std::max(m_barWidths[2], m_barWidths[3]));
}

int CTickBestBuySellExWnd2::FitBarColumns(const CRect& area, int& gap) {
    const int width = area.Width();
    auto sum = [this] {
        int s = 0;
        for (int w : m_barWidths) s += w;
        return s;
    };
    // The row holds three variable gaps and two fixed steps of 10, hence the 20. Both bars lose a
    // pixel per round so they stay equally wide; when either reaches zero both are dropped and gap
    // is left unchanged.
    while (sum() + 3 * gap + 20 >= width) {
        if (m_barWidths[1] <= 0 || m_barWidths[4] <= 0) {
            m_barWidths[1] = m_barWidths[4] = 0;
            return 0;
        }
        --m_barWidths[1];
        --m_barWidths[4];
        if (m_barWidths[1] == 0 || m_barWidths[4] == 0) {
            m_barWidths[1] = m_barWidths[4] = 0;
            return 0;
        }
    }
    // The space left over goes into the gaps. Columns totalling 400 in a width of 500 give (500 -
    // 400 - 20) / 3 = 26.
    gap = (width - sum() - 20) / 3;
    return 0;
}

void CTickBestBuySellExWnd2::FitLadderColumns(int width, int& gap) {
    // Bid volume, bid bar, price, ask bar, ask volume (the price column is
    // the bid-price width).
    auto sum = [this] { return m_barWidths[0] + m_barWidths[1] + m_barWidths[2] + m_barWidths[4] + m_barWidths[5]; };
    // Same shrinking as in FitBarColumns, but this row has two variable gaps and two fixed steps
    // of 10. m_barWidths[3] is left out of the sum because the ladder has a single price column.
    while (sum() + 2 * gap + 20 >= width) {
        --m_barWidths[1];
        --m_barWidths[4];
        if (m_barWidths[1] <= 0 || m_barWidths[4] <= 0) {
            m_barWidths[1] = m_barWidths[4] = 0;
            return;
        }
    }
    gap = (width - sum() - 20) / 2;
}

// Spreads three text columns over the width. If they barely fit, widths and gap stay as measured;
// otherwise all three become equally wide, and the rest goes to the gaps. Widths 40, 60 and 50 in
// 300 pixels become 60 each with a gap of (300 - 180) / 2 = 60.
void CTickBestBuySellExWnd2::FitNarrowLadder(int width, int& gap, int* three) {
    const int sum = three[0] + three[1] + three[2];
    if (sum + 2 * gap >= width) return;
    const int widest = std::max({three[0], three[1], three[2]});
    if (width < 2 * gap + 3 * widest) {
        three[0] = three[1] = three[2] = width / 3;
        return;
    }
    gap = (width - 3 * widest) / 2;
    three[0] = three[1] = three[2] = widest;
}

// ---- painting ----

CRect CTickBestBuySellExWnd2::DrawingArea(int rowHeight) {
    CRect area = m_quoteArea;
    const int barLeft = m_quoteArea.right - kBar;
    // Leaves 15 pixels between the rightmost column and the scroll bar, so the columns get 31
    // pixels less than the quote area.
    area.right = barLeft - 15;
    // The rows move up by the scrolled ones; the bottom stays where the
    // window ends, so scrolling brings the lower rows into view.
    area.top -= rowHeight * GetScrollRow();
    return area;
}

void CTickBestBuySellExWnd2::DrawLadderLayout(CDC* pDC, const CRect&) {
    m_lastLayout = 0;
    CTickModeData* data = GetHostModeData();
    if (!data || !data->GetFont(0) || !GetStockKey()) return;
    const int h = GetRowHeight(pDC);
    if (h <= 0) return;
    const CRect area = DrawingArea(h);
    // Tests the unscrolled top, so scrolling doesn't change whether the window counts as tall
    // enough for one row. One pixel of overhang is allowed.
    if (area.Width() <= 0 || m_quoteArea.top + h > m_quoteArea.bottom + 1) return;
    CRect client;
    GetClientRect(&client);
    const CString title = CStrUtil::LoadResourceString(kStrLadderTitle);
    const int titleWidth = GetTextWidth(pDC, 0, title, FALSE);

    int gap = 5;
    // The measuring methods take the maximum with what is already stored, so widths from the last
    // paint must be cleared first.
    std::fill(std::begin(m_textWidths), std::end(m_textWidths), 0);
    std::fill(std::begin(m_barWidths), std::end(m_barWidths), 0);
    InitBarColumns(pDC);
    MeasureBarColumns(pDC);
    // One column holds bid prices, ask prices and the title, so it takes the widest of the three.
    m_barWidths[2] = std::max({m_barWidths[2], m_barWidths[3], titleWidth});
    m_barWidths[3] = m_barWidths[2];
    FitLadderColumns(area.Width(), gap);
    // Fitting can leave bars of 1 to 19 pixels, which are treated as no bars. Asking for a volume
    // of at least 1 also means a bar isn't scaled against a maximum of zero.
    const bool bars = m_barWidths[1] >= 20 && m_barWidths[4] >= 20 && GetMaxLevelVolume() >= 1;

    // Columns: 0 bid volume, 1 bid bar, 2 price, 3 ask bar, 4 ask volume.
    int x[5] = {}, w[5] = {};
    if (bars) {
        w[0] = m_barWidths[0];
        w[1] = m_barWidths[1];
        w[2] = m_barWidths[2];
        w[3] = m_barWidths[4];
        w[4] = m_barWidths[5];
        const int steps[5] = {0, gap, 10, 10, gap};
        for (int i = 0; i < 5; ++i) x[i] = i == 0 ? area.left : x[i - 1] + w[i - 1] + steps[i];
    } else {
        // The fit above may have changed gap, so the narrow form starts again from its own value.
        gap = 5;
        std::fill(std::begin(m_textWidths), std::end(m_textWidths), 0);
        MeasureHeaderColumns(pDC);
        MeasureLevelPrices(pDC);
        int three[3] = {m_textWidths[0], std::max({m_textWidths[1], m_textWidths[2], titleWidth}), m_textWidths[3]};
        for (int i = 0; i < 5; ++i) {
            CString t;
            GetFieldValueText(22 + i, t);
            three[0] = std::max(three[0], GetTextWidth(pDC, 1, t, FALSE));
            GetFieldValueText(32 + i, t);
            three[2] = std::max(three[2], GetTextWidth(pDC, 1, t, FALSE));
        }
        FitNarrowLadder(area.Width(), gap, three);
        w[0] = three[0];
        w[2] = three[1];
        w[4] = three[2];
        x[0] = area.left;
        x[2] = x[0] + w[0] + gap;
        x[4] = x[2] + w[2] + gap;
    }
    // A wide gap is partly filled by the bar, which grows towards the volume column and leaves 10
    // pixels free. A gap of 40 lengthens the bar by 30.
    const int extra = bars && gap > 15 ? gap - 10 : 0;
    auto cell = [&](int c, int top) { return CRect(x[c], top, x[c] + w[c], top + h); };
    // Rows stop at the first one that passes the bottom by more than a pixel.
    auto visible = [&](const CRect& r) {
        CRect both;
        // The bottom test drops rows below the window, and the intersection drops those scrolled
        // out above it.
        return r.bottom <= area.bottom + 1 && both.IntersectRect(&r, &client) != FALSE;
    };
    const int maximum = GetMaxLevelVolume();
    auto bar = [&](int c, int top, int field, bool ask) {
        if (!bars) return;
        CRect r = cell(c, top);
        if (ask) r.right += extra;
        else r.left -= extra;
        if (visible(r)) DrawVolumeBar(pDC, r, field, maximum, ask);
    };
    auto value = [&](const CRect& r, int field) {
        if (visible(r)) DrawValueCell(pDC, r, area, field, DT_RIGHT);
    };
    m_lastColumns = bars ? 5 : 3;
    int y = area.top;
    // Row 1: the title over the price column.
    if (visible(cell(2, y))) DrawCellTextIn(pDC, data->GetFont(0), title, cell(2, y), DT_CENTER, 91);
    y += h;
    value(cell(4, y), 107);
    y += h;
    // Asks run from level 5 down to 1 and bids from 1 to 5, so the two best prices meet in the
    // middle. With the title, the row for field 107 and the last row for field 106 this makes the
    // 13 rows that UpdateScrollBar counts on.
    for (int level = 5; level >= 1; --level, y += h) {
        value(cell(2, y), 26 + level);
        bar(3, y, 31 + level, true);
        value(cell(4, y), 31 + level);
    }
    for (int level = 1; level <= 5; ++level, y += h) {
        value(cell(0, y), 21 + level);
        bar(1, y, 21 + level, false);
        value(cell(2, y), 16 + level);
    }
    value(cell(0, y), 106);
    m_lastLayout = 3;
}

void CTickBestBuySellExWnd2::DrawColumnsLayout(CDC* pDC, const CRect&) {
    m_lastLayout = 0;
    CTickModeData* data = GetHostModeData();
    if (!data || !data->GetFont(0) || !GetStockKey()) return;
    const int h = GetRowHeight(pDC);
    if (h <= 0) return;
    const CRect area = DrawingArea(h);
    if (area.Width() <= 0 || m_quoteArea.top + h > m_quoteArea.bottom + 1) return;
    CRect client;
    GetClientRect(&client);
    const int paren = GetTextWidth(pDC, 1, ")", FALSE);

    int gap = 10;
    std::fill(std::begin(m_textWidths), std::end(m_textWidths), 0);
    std::fill(std::begin(m_barWidths), std::end(m_barWidths), 0);
    InitBarColumns(pDC);
    MeasureBarColumns(pDC);
    FitBarColumns(area, gap);
    const bool bars = m_barWidths[1] >= 20 && m_barWidths[4] >= 20 && GetMaxLevelVolume() >= 1;

    // Columns: 0 bid volume, 1 bid bar, 2 bid price, 3 ask price, 4 ask bar, 5 ask volume.
    int x[6] = {}, w[6] = {};
    if (bars) {
        std::copy(std::begin(m_barWidths), std::end(m_barWidths), w);
        const int steps[6] = {0, gap, 10, gap, 10, gap};
        for (int i = 0; i < 6; ++i) x[i] = i == 0 ? area.left : x[i - 1] + w[i - 1] + steps[i];
    } else {
        gap = 5;
        std::fill(std::begin(m_textWidths), std::end(m_textWidths), 0);
        MeasureHeaderColumns(pDC);
        MeasureLevelPrices(pDC);
        FitTextColumns(area, gap);
        // Places the four text widths in columns 0, 2, 3 and 5. The bar columns 1 and 4 keep zero
        // width and are not drawn.
        const int cols[4] = {0, 2, 3, 5};
        for (int i = 0; i < 4; ++i) {
            w[cols[i]] = m_textWidths[i];
            x[cols[i]] = i == 0 ? area.left : x[cols[i - 1]] + w[cols[i - 1]] + gap;
        }
    }
    const int extra = bars && gap > 15 ? gap - 10 : 0;
    auto cell = [&](int c, int top) { return CRect(x[c], top, x[c] + w[c], top + h); };
    auto visible = [&](const CRect& r) {
        CRect both;
        // No bottom test here, unlike the ladder: the level loop below stops by itself at the
        // first row that would pass the bottom.
        return both.IntersectRect(&r, &client) != FALSE;
    };
    const int maximum = GetMaxLevelVolume();
    m_lastColumns = bars ? 6 : 4;
    int y = area.top;
    if (visible(cell(0, y))) DrawValueCell(pDC, cell(0, y), area, 106, DT_RIGHT);
    if (visible(cell(2, y))) DrawLabelCell(pDC, cell(2, y), area, 40, DT_RIGHT, TRUE);
    if (visible(cell(3, y))) DrawLabelCell(pDC, cell(3, y), area, 42, DT_RIGHT, TRUE);
    if (visible(cell(5, y))) DrawValueCell(pDC, cell(5, y), area, 107, DT_RIGHT);
    y += h;
    for (int level = 1; level <= 5; ++level, y += h) {
        if (y + h > area.bottom + 1) break;
        CRect bidVolume = cell(0, y), askVolume = cell(5, y);
        // Level volumes are inset by the width of a parenthesis on both sides while the top row's
        // cells are not, so they end that much further left than the 106 and 107 cells above them.
        bidVolume.DeflateRect(paren, 0);
        askVolume.DeflateRect(paren, 0);
        if (visible(bidVolume)) DrawValueCell(pDC, bidVolume, area, 21 + level, DT_RIGHT);
        if (visible(cell(2, y))) DrawValueCell(pDC, cell(2, y), area, 16 + level, DT_RIGHT);
        if (visible(cell(3, y))) DrawValueCell(pDC, cell(3, y), area, 26 + level, DT_RIGHT);
        if (visible(askVolume)) DrawValueCell(pDC, askVolume, area, 31 + level, DT_RIGHT);
        if (bars) {
            CRect bid = cell(1, y), ask = cell(4, y);
            bid.left -= extra;
            ask.right += extra;
            if (visible(bid)) DrawVolumeBar(pDC, bid, 21 + level, maximum, false);
            if (visible(ask)) DrawVolumeBar(pDC, ask, 31 + level, maximum, true);
        }
    }
    m_lastLayout = 4;
}
