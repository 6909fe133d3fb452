/*
 * Shows a symbol's price levels as a two-column table, price and label, with the current price
 * sorted in among them. Notifications request level data and rebuild m_entries through
 * RebuildEntries, or move just the current price through UpdateCurrentPriceEntry; UpdateScroll
 * then sets the bar and MeasureColumns the column widths. Painting reads these results and takes
 * its first row from the scroll bar, which holds the only copy of the position. While m_bFollow is
 * set, UpdateScroll keeps the current price near the middle; scrolling by hand clears it, and the
 * button or a new symbol sets it again.
 */
#include "panes/tick/quote/tickrsinfownd.h"

#include "common/paint/colorset.h"
#include "dizi/fontref.h"
#include "dizi/qvtooltip.h"
#include "pages/modes/modedata.h"
#include "panes/tick/pane/tickmodedata.h"
#include "panes/tick/pane/tickpanewnd.h"
#include "qvstock/qvstock.h"
#include "resources/strings.h"
#include "win32/wnddc.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

IMPLEMENT_DYNCREATE(CTickRSInfoWnd, CTickChildWnd)

BEGIN_MESSAGE_MAP(CTickRSInfoWnd, CTickChildWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_KEYDOWN()
    ON_WM_VSCROLL()
    ON_BN_CLICKED(CTickRSInfoWnd::kFollowButtonId, OnFollowButton)
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTA, 0, 0xFFFF, OnToolTipText)
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTW, 0, 0xFFFF, OnToolTipText)
END_MESSAGE_MAP()

namespace {

// Must stay wider than the column GetSideColumnRect lays out. In a client 200 wide the table ends
// at 179 and the column runs from 181 to 197.
constexpr int kSideColumn = 20;      // taken off the table's right for the button and the scroll bar
constexpr int kButtonSize = 16;
constexpr int kMinScrollHeight = 20;
constexpr int kLabelGap = 14;
constexpr UINT kDrawFlags = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS;

// Zero and negative numbers count as no price, just like the missing marker, so the code below
// needs one test only.
bool HasValue(int v) { return v > 0 && v != QV_MISSING; }

CString DealCaption() { return CStrUtil::LoadResourceString(CTickRSInfoWnd::kStrDealCaption); }
CString RefCaption() { return CStrUtil::LoadResourceString(CTickRSInfoWnd::kStrRefCaption); }

// Fills the cell even when there is no text, which wipes what stood there before. The font, text
// colour and background mode are put back, because the same device context serves the following
// cells.
void DrawCell(CDC* dc, const CString& text, CRect r, CFontRef* font, COLORREF textColour, COLORREF back, UINT align) {
    if (r.right <= r.left) return;
    dc->FillSolidRect(&r, back);
    if (text.IsEmpty() || !font) return;
    CFont* old = dc->SelectObject(font->GetFont());
    const COLORREF oldText = dc->SetTextColor(textColour);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    dc->DrawText(text, &r, kDrawFlags | align);
    dc->SetBkMode(oldMode);
    dc->SetTextColor(oldText);
    dc->SelectObject(old);
}

} // namespace

// ---- rules ----

int CTickRSInfoWnd::CompareRSInfoItems(const void* a, const void* b) {
    const auto* x = static_cast<const CRSInfoItem*>(a);
    const auto* y = static_cast<const CRSInfoItem*>(b);
    if (x->m_nPrice != y->m_nPrice) return x->m_nPrice > y->m_nPrice ? -1 : 1;
    const int c = std::strcmp(x->m_strLabel.GetString(), y->m_strLabel.GetString());
    return c > 0 ? -1 : c < 0 ? 1 : 0;
}

// Turns level texts into sorted entries and returns the last used index, -1 for none. The array
// must hold kMaxEntries items; unused ones are cleared. An empty caption means that there is no
// current price to add.
int CTickRSInfoWnd::FillEntries(CRSInfoItem* entries, const std::vector<std::pair<CString, CString>>& levels,
                                int scale, int currentPrice, const CString& caption) {
    int last = -1;
    // The levels keep one place for the current price; more than fit are
    // left out in delivery order.
    for (const auto& [name, priceText] : levels) {
        // Stops one short of the array size, which is why the current price can be appended below
        // without another bounds check.
        if (last + 1 >= kMaxEntries - 1) break;
        // Adding a half before the cut to int rounds to the nearest unit: "12.34" with scale 100
        // gives 1234.5 and becomes 1234, even if the product falls slightly short of 1234.
        const double v = std::atof(priceText.GetString()) * scale + 0.5;
        // Written as a negated range so that a NaN fails too. Converting a double outside the
        // range of int is undefined, hence the test before the cast. A rejected level uses up no
        // place.
        if (!(v >= 1.0 && v < static_cast<double>(INT_MAX))) continue;
        const int price = static_cast<int>(v);
        if (!HasValue(price)) continue;
        ++last;
        entries[last].m_nPrice = price;
        entries[last].m_strLabel = name;
    }
    if (!caption.IsEmpty() && HasValue(currentPrice)) {
        ++last;
        entries[last].m_nPrice = currentPrice;
        entries[last].m_strLabel = caption;
    }
    for (int i = last + 1; i < kMaxEntries; ++i) {
        entries[i].m_nPrice = 0;
        entries[i].m_strLabel.Empty();
    }
    if (last > 0) {
        // qsort moves the objects bytewise; a CString is moved by value.
        std::vector<CRSInfoItem> sorted(entries, entries + last + 1);
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const CRSInfoItem& x, const CRSInfoItem& y) { return CompareRSInfoItems(&x, &y) < 0; });
        for (int i = 0; i <= last; ++i) entries[i] = sorted[static_cast<size_t>(i)];
    }
    return last;
}

// Puts the target in the middle, but never leaves empty rows below the last entry or starts before
// the first. With 10 visible rows and last index 14, target 12 wants start 7 and gets 5; target 3
// gets 0. If all rows fit, the result is 0.
int CTickRSInfoWnd::CalcFollowStart(int target, int visible, int lastIndex) {
    const int start = std::max(target - visible / 2, 0);
    return std::max(std::min(start, lastIndex - visible + 1), 0);
}

// The order of the tests is the precedence. A repeat of the price above is blanked first, then the
// current price is marked even at a limit, then come the limits, and only the rest is coloured
// against the reference.
CTickRSInfoWnd::PriceLook CTickRSInfoWnd::ChoosePriceLook(const CString& text, const CString& above,
                                                          const CString& current, int price, int limitUp,
                                                          int limitDown, int ref, const CString& refText) {
    PriceLook look;
    if (!above.IsEmpty() && text == above) {
        look.blank = true;
    } else if (!current.IsEmpty() && text == current) {
        look.text = 117;
    } else if (HasValue(limitUp) && price == limitUp) {
        look.back = 31;
        look.text = 347;
    } else if (HasValue(limitDown) && price == limitDown) {
        look.back = 33;
        look.text = 348;
    } else if (!HasValue(price)) {
        look.dashes = true;
    } else if (HasValue(ref) && refText != text) {
        // With a reference of 100, a price of 105 takes colour 28 and one of 95 takes 29. Prices
        // that print the same as the reference never get here, as the texts are compared first.
        look.text = price > ref ? 28 : price < ref ? 29 : 27;
    }
    return look;
}

// ---- window ----

CTickRSInfoWnd::CTickRSInfoWnd() { SetHearsAllSymbols(false); }

CTickRSInfoWnd::~CTickRSInfoWnd() {
    // The tip window is destroyed while its object still exists; the unique_ptr frees the object
    // afterwards.
    if (m_pToolTip && m_pToolTip->GetSafeHwnd()) m_pToolTip->DestroyWindow();
}

BOOL CTickRSInfoWnd::PreCreateWindow(CREATESTRUCT& cs) {
    // Keeps the table's painting from running over the button and the scroll bar, which are child
    // windows.
    cs.style |= WS_CLIPCHILDREN;
    return CTickChildWnd::PreCreateWindow(cs);
}

// Creates the children with empty rectangles; OnSize gives them their places. Returning -1 makes
// the creation of this window fail.
int CTickRSInfoWnd::OnCreate(LPCREATESTRUCT lpcs) {
    if (CTickChildWnd::OnCreate(lpcs) == -1) return -1;
    m_pToolTip = std::make_unique<CQVToolTip>();
    m_pToolTip->Create(this);
    if (!m_btnFollow.Create("", WS_CHILD | WS_VISIBLE | BS_CENTER, CRect(0, 0, 0, 0), this, kFollowButtonId))
        return -1;
    m_btnFollow.SetDisplayStyle(2, FALSE);
    m_btnFollow.SetBitmap(kButtonBitmap, kButtonSize, kButtonSize, kButtonCell, RGB(192, 192, 192));
    m_btnFollow.SetNoFocus(TRUE);
    m_pToolTip->AddWindowTool(&m_btnFollow, CStrUtil::LoadResourceString(kStrFollowTip));
    CColorSet* scheme = GetColorScheme();
    if (!m_scroll.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | SBS_VERT, CRect(0, 0, 0, 0), this, kScrollBarId,
                         nullptr, scheme ? scheme->GetStyle() : 0))
        return -1;
    return 0;
}

CRect CTickRSInfoWnd::GetTableRect(CDC* pDC, BOOL withHeader) {
    CRect r;
    GetClientRect(&r);
    r.DeflateRect(1, 1);
    // The side column is taken off only where it is shown; in bare full screen the table has the
    // whole width.
    if (GetHostModeData() && !IsFullScreenBare(this)) r.right -= kSideColumn;
    if (!withHeader) r.top += GetLineHeight(pDC, 0, FALSE, TRUE);
    return r;
}

CRect CTickRSInfoWnd::GetSideColumnRect() {
    CRect r;
    GetClientRect(&r);
    r.DeflateRect(1, 1);
    r.left = r.right - 18;
    r.right = r.right - 2;
    // Without bars the frame shows the table alone: the column goes out of sight.
    if (IsFullScreenBare(this)) r.OffsetRect(r.Width() + 3, 0);
    return r;
}

CRect CTickRSInfoWnd::GetTableAreaRect(CDC* pDC) { return GetTableRect(pDC, TRUE); }

CRect CTickRSInfoWnd::BodyRect() {
    CClientDC dc(this);
    return GetTableRect(&dc, FALSE);
}

// Stacks the scroll bar above the button in the side column. A column lower than the button hides
// both, and one that leaves less than kMinScrollHeight hides the bar alone. The scroll range is
// renewed last, as the number of visible rows depends on the new height.
void CTickRSInfoWnd::OnSize(UINT type, int cx, int cy) {
    CTickChildWnd::OnSize(type, cx, cy);
    if (type == SIZE_MINIMIZED || cx <= 0 || cy <= 0) return;
    const CRect side = GetSideColumnRect();
    CRect button, bar;
    if (side.Height() >= kButtonSize) {
        button = CRect(side.left, side.bottom - kButtonSize, side.right, side.bottom);
        bar = CRect(side.left, side.top, side.right, button.top);
        if (bar.Height() < kMinScrollHeight) bar.SetRectEmpty();
    }
    auto place = [](CWnd& w, const CRect& r) {
        if (!w.GetSafeHwnd()) return;
        if (r.IsRectEmpty()) {
            w.ShowWindow(SW_HIDE);
            return;
        }
        w.MoveWindow(&r, TRUE);
        w.ShowWindow(SW_SHOW);
    };
    place(m_btnFollow, button);
    place(m_scroll, bar);
    UpdateScroll(kBySize);
}

// ---- entries ----

void CTickRSInfoWnd::ClearEntries() {
    for (CRSInfoItem& e : m_entries) {
        e.m_nPrice = 0;
        e.m_strLabel.Empty();
    }
    m_nLastIndex = -1;
}

// Returns the first match from the top, or -1. It compares stored labels, not the display names
// that GetEntryCaption finds.
int CTickRSInfoWnd::FindEntryByLabel(const CString& label) const {
    for (int i = 0; i <= m_nLastIndex && i < kMaxEntries; ++i)
        if (m_entries[i].m_strLabel == label) return i;
    return -1;
}

// Prefers the last deal and falls back to the reference price. The caption tells callers which one
// it was and doubles as the row's label; it stays empty when neither has a value.
int CTickRSInfoWnd::GetCurrentPrice(CStockKey* key, CString& caption) {
    caption.Empty();
    if (!key) return QV_MISSING;
    const int deal = key->GetField(FID_PRICE);
    if (HasValue(deal)) {
        caption = DealCaption();
        return deal;
    }
    const int ref = key->GetField(FID_REF);
    if (HasValue(ref)) {
        caption = RefCaption();
        return ref;
    }
    return QV_MISSING;
}

CString CTickRSInfoWnd::PriceText(CStockKey* key, int price) {
    CString text;
    if (!key) return text;
    // Type 2 shows the price divided by 100 without decimals, so 123456 reads "1235". Different
    // prices can therefore give the same text, which matters to the text comparisons in
    // ChoosePriceLook.
    if (key->GetSymbolType() == 2)
        text.Format("%.f", price * 0.01);
    else
        key->GetPriceString(price, text, QVFMT_PLAIN);
    return text;
}

// Must choose between deal and reference exactly as GetCurrentPrice does, or the highlight would
// fall on a row other than the current price's.
CString CTickRSInfoWnd::GetCurrentPriceText(CStockKey* key) {
    if (!key) return CString();
    const int deal = key->GetField(FID_PRICE);
    const int price = HasValue(deal) ? deal : key->GetField(FID_REF);
    if (!HasValue(price)) return CString();
    return PriceText(key, price);
}

// Reads the stored level data afresh and replaces all entries. Without a key, host pane or mode
// data the old entries stay, so callers that change symbols clear them first.
int CTickRSInfoWnd::RebuildEntries() {
    CStockKey* key = GetStockKey();
    if (!key || !FindHostTickPane(nullptr) || !GetHostModeData()) return m_nLastIndex;
    int scale = 1;
    // Two decimals give scale 100. The clamp to 8 keeps the power of ten within an int.
    for (int i = 0, n = std::clamp(key->GetDecimalPt(), 0, 8); i < n; ++i) scale *= 10;
    std::vector<std::pair<CString, CString>> levels;
    const int count = key->GetDBItemCount(DB_PRICE_LEVELS, "");
    for (int i = 0; i < count; ++i) {
        const CStringArray* item = key->GetDBItemStringArrayAt(DB_PRICE_LEVELS, i, "");
        // The first string is the label and the second the price text; an item lacking either is
        // passed over.
        if (!item || item->GetSize() < 2) continue;
        levels.emplace_back(item->GetAt(0), item->GetAt(1));
    }
    CString caption;
    const int current = GetCurrentPrice(key, caption);
    m_nLastIndex = FillEntries(m_entries, levels, scale, current, caption);
    return m_nLastIndex;
}

// Changes the one current-price row on a trade without reading the levels again. FALSE means that
// nothing changed, either because there is no current price or because the table is full and has
// no such row.
BOOL CTickRSInfoWnd::UpdateCurrentPriceEntry() {
    CString caption;
    const int price = GetCurrentPrice(GetStockKey(), caption);
    if (caption.IsEmpty()) return FALSE;
    int at = FindEntryByLabel(caption);
    if (at < 0) {
        // The first trade turns the reference row into the deal row, so
        // that one row stays the current price.
        at = FindEntryByLabel(caption == DealCaption() ? RefCaption() : DealCaption());
        if (at >= 0) m_entries[at].m_strLabel = caption;
    }
    if (at < 0) {
        if (m_nLastIndex + 1 >= kMaxEntries) return FALSE;
        at = ++m_nLastIndex;
        m_entries[at].m_strLabel = caption;
    }
    m_entries[at].m_nPrice = price;
    // The new price may belong above or below its neighbours, so the used part is sorted again by
    // the same rule as in FillEntries.
    if (m_nLastIndex > 0) {
        std::vector<CRSInfoItem> sorted(m_entries, m_entries + m_nLastIndex + 1);
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const CRSInfoItem& x, const CRSInfoItem& y) { return CompareRSInfoItems(&x, &y) < 0; });
        for (int i = 0; i <= m_nLastIndex; ++i) m_entries[i] = sorted[static_cast<size_t>(i)];
    }
    MeasureColumns();
    return TRUE;
}

// Resolves names at painting time: the two price captions are already display text, and other
// labels serve as keys into the level names. Names that arrive late thus need a repaint but no
// rebuild.
CString CTickRSInfoWnd::GetEntryCaption(int i) const {
    if (i < 0 || i > m_nLastIndex || i >= kMaxEntries) return CString();
    const CString& label = m_entries[i].m_strLabel;
    if (label == DealCaption() || label == RefCaption()) return label;
    CStringArray found;
    if (CStockKey::GetInfoStringArray(INFO_LEVEL_NAMES, label.GetString(), found) && found.GetSize() > 1)
        return found.GetAt(1);
    return label;   // a key without a display name shows itself
}

int CTickRSInfoWnd::GetRowHeight(CDC* pDC) {
    // The two columns use different fonts, so a row takes the height of the taller one.
    return std::max(GetLineHeight(pDC, 1, FALSE, TRUE), GetLineHeight(pDC, 0, FALSE, TRUE));
}

void CTickRSInfoWnd::MeasureColumns() {
    // A width of 0 remains if the window or its host is not ready, and DrawTable takes it as the
    // sign to measure again.
    m_nPriceWidth = 0;
    m_nLabelOffset = kLabelGap;
    CStockKey* key = GetStockKey();
    if (!key || !FindHostTickPane(nullptr) || !GetSafeHwnd()) return;
    CClientDC dc(this);
    int width = 0;
    if (m_nLastIndex == 0) width = GetTextWidth(&dc, 1, GetCurrentPriceText(key) + ".", FALSE);
    const int first = std::max(GetScrollPosition(), 0);
    for (int i = 0; i < m_nLastIndex; ++i) {
        const int at = first + i;
        if (at >= kMaxEntries) break;
        if (!HasValue(m_entries[at].m_nPrice)) continue;
        width = std::max(width, GetTextWidth(&dc, 1, PriceText(key, m_entries[at].m_nPrice) + ".", FALSE));
    }
    // The header word sets the least width, so it is not cut when all prices are short.
    m_nPriceWidth = std::max(width, GetTextWidth(&dc, 0, CStrUtil::LoadResourceString(kStrPriceHeader), FALSE));
    m_nLabelOffset = m_nPriceWidth + kLabelGap;
}

// ---- scrolling ----

int CTickRSInfoWnd::GetScrollPosition() const {
    if (!m_scroll.GetSafeHwnd()) return 0;
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    return m_scroll.GetScrollInfo(&info) ? info.nPos : 0;
}

void CTickRSInfoWnd::ClearScroll() {
    if (!m_scroll.GetSafeHwnd()) return;
    // Zeroed fields together with SIF_ALL set range, page and position to 0.
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    m_scroll.SetScrollInfo(&info, TRUE);
}

// Renews range, page and position from the entries and the window height. Returns 1 when it chose
// a new start row, which OnFollowButton uses to decide on a repaint. The entries must be up to
// date before the call.
int CTickRSInfoWnd::UpdateScroll(int reason) {
    if (!GetSafeHwnd() || !m_scroll.GetSafeHwnd()) return 0;
    CClientDC dc(this);
    const CRect body = GetTableRect(&dc, FALSE);
    const int rowHeight = GetRowHeight(&dc);
    int result = 0;
    bool needed = false;
    int pos = GetScrollPosition();
    int visible = 0;
    if (body.Height() >= 1 && rowHeight > 0) {
        visible = body.Height() / rowHeight;
        // With 30 entries and 10 visible rows the bar is needed; with 10 or fewer entries it is
        // disabled and its position returns to 0.
        needed = m_nLastIndex > -1 && m_nLastIndex + 1 > visible;
        // The deal row is sought first and the reference row only in its absence, the same
        // preference as in GetCurrentPrice.
        int target = FindEntryByLabel(DealCaption());
        if (target < 0) target = FindEntryByLabel(RefCaption());
        if (m_bFollow && target >= 0) {
            const int start = std::max(target - visible / 2, 0);
            if (start != pos) {
                pos = CalcFollowStart(target, visible, m_nLastIndex);
                result = 1;
            }
        } else if (reason >= kBySymbol && reason <= kBySize) {
            if (m_nLastIndex == 0) {
                pos = 0;
            } else if (pos + visible - 1 > m_nLastIndex) {
                pos = std::max(m_nLastIndex - visible + 1, 0);
                result = 1;
            }
        }
    }
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    if (needed) {
        info.nMin = 0;
        info.nMax = std::max(m_nLastIndex, 0);
        info.nPage = static_cast<UINT>(visible);
        info.nPos = std::clamp(pos, 0, std::max(m_nLastIndex, 0));
    }
    m_scroll.SetScrollInfo(&info, TRUE);
    m_scroll.EnableWindow(needed ? TRUE : FALSE);
    return result;
}

void CTickRSInfoWnd::OnVScroll(UINT code, UINT pos, CScrollBar*) {
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    if (m_scroll.GetSafeHwnd() && m_scroll.GetScrollInfo(&info)) {
        const int page = static_cast<int>(info.nPage);
        int at = info.nPos;
        switch (code) {
        case SB_LINEUP: --at; break;
        case SB_LINEDOWN: ++at; break;
        // A page step leaves one row of overlap: with a page of 10, position 5 goes to 14.
        case SB_PAGEUP: at = at - page + 1; break;
        case SB_PAGEDOWN: at = at + page - 1; break;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK: at = static_cast<int>(static_cast<short>(pos)); break;
        default: break;
        }
        // With maximum 29 and a page of 10 the last start row is 20. The outer max keeps the upper
        // bound from falling below the lower one, which std::clamp requires.
        const int hi = std::max(info.nMin, info.nMax - std::max(page, 1) + 1);
        at = std::clamp(at, info.nMin, hi);
        if (at != info.nPos) {
            SCROLLINFO set{};
            set.cbSize = sizeof set;
            // Only the position is written; range and page stay as UpdateScroll set them.
            set.fMask = SIF_POS;
            set.nPos = at;
            m_scroll.SetScrollInfo(&set, TRUE);
            CClientDC dc(this);
            const CRect table = GetTableRect(&dc, TRUE);
            InvalidateRect(&table, FALSE);
            UpdateWindow();
        }
    }
    // Any scroll message ends following, even one that could not move the position. Otherwise the
    // next trade would pull the table back from where the user left it.
    m_bFollow = FALSE;
    SetButtonPressed(FALSE);
}

void CTickRSInfoWnd::OnKeyDown(UINT ch, UINT, UINT) {
    int code = -1;
    switch (ch) {
    case VK_PRIOR: code = SB_PAGEUP; break;
    case VK_NEXT: code = SB_PAGEDOWN; break;
    case VK_UP: code = SB_LINEUP; break;
    case VK_DOWN: code = SB_LINEDOWN; break;
    default: return;
    }
    // Keys take the same way as the scroll bar, so they obey the same limits and also end
    // following.
    SendMessage(WM_VSCROLL, MAKEWPARAM(code, 0), reinterpret_cast<LPARAM>(m_scroll.GetSafeHwnd()));
}

void CTickRSInfoWnd::SetButtonPressed(BOOL pressed) {
    // BM_SETSTATE changes only the pressed look; it sends no click, so OnFollowButton is not
    // entered again.
    if (m_btnFollow.GetSafeHwnd()) m_btnFollow.SendMessage(BM_SETSTATE, pressed ? 1 : 0);
}

void CTickRSInfoWnd::OnFollowButton() {
    // Must be set before UpdateScroll, which centres the current price only while following.
    m_bFollow = TRUE;
    if (UpdateScroll(kByButton)) {
        const CRect body = BodyRect();
        InvalidateRect(&body, FALSE);
    }
    SetButtonPressed(TRUE);
    if (CWnd* pane = GetParentPane(); pane && pane->GetSafeHwnd()) pane->SetFocus();
}

BOOL CTickRSInfoWnd::OnToolTipText(UINT, NMHDR*, LRESULT* result) {
    // Answers the request without giving a text and reports it as handled. The button's tip comes
    // from m_pToolTip instead.
    if (result) *result = 0;
    return TRUE;
}

// Reports no tool at any point, which keeps the framework's own tooltips out of this window.
INT_PTR CTickRSInfoWnd::OnToolHitTest(CPoint, TOOLINFO*) const { return -1; }

// ---- the tick child protocol ----

void CTickRSInfoWnd::RequestRepaint(const RECT* rect) {
    if (!GetSafeHwnd()) return;
    // While the pane defers painting, only a pending mark is left and the rectangle is not kept.
    if (IsPaneRepaintDeferred()) {
        SetPaneRepaintPending(TRUE);
        return;
    }
    InvalidateUnlessPending(this, rect, FALSE);
}

// Starts over for the new symbol. The old entries go first because RebuildEntries may leave them
// untouched; the table is then filled from whatever level data is already there, and VDS_DB_DATA
// fills it again later.
void CTickRSInfoWnd::OnSymbolChanged() {
    ClearScroll();
    ClearEntries();
    if (CStockKey* key = GetStockKey()) {
        key->UpdateDBData(DB_PRICE_LEVELS, "");
        CStockKey::AddInfoData(INFO_LEVEL_NAMES);
    }
    m_bFollow = TRUE;
    SetButtonPressed(TRUE);
    RebuildEntries();
    UpdateScroll(kBySymbol);
    MeasureColumns();
    if (CColorSet* scheme = GetColorScheme(); scheme && m_scroll.GetSafeHwnd()) m_scroll.ColorSetChange(scheme->GetStyle());
    if (GetSafeHwnd()) Invalidate(FALSE);
}

// Level data and names are only requested for a symbol table change, a quote resets the table and
// returns to following, and a tick touches just the current-price row.
void CTickRSInfoWnd::OnVDDataNotify(WPARAM kind, LPARAM, BOOL forThisSymbol) {
    if (!forThisSymbol) return;
    CStockKey* key = GetStockKey();
    switch (kind) {
    case VDS_SYMBOL_TABLE:
    case VDS_EXCH_SYMBOL_CHANGE:
        if (key) {
            key->UpdateDBData(DB_PRICE_LEVELS, "");
            CStockKey::AddInfoData(INFO_LEVEL_NAMES);
        }
        break;
    case VDS_QUOTE:
        ClearScroll();
        ClearEntries();
        if (key) key->UpdateDBData(DB_PRICE_LEVELS, "");
        RebuildEntries();
        m_bFollow = TRUE;
        SetButtonPressed(TRUE);
        MeasureColumns();
        UpdateScroll(kBySymbol);
        RequestRepaint(nullptr);
        break;
    case VDS_QUOTE_TICK:
    case VDS_TICK:
        // Both conditions must hold: ticks that left the quote unchanged, or that gave no row to
        // update, cause no scrolling and no repaint.
        if (key && key->IsQuoteUpdated() && UpdateCurrentPriceEntry()) {
            UpdateScroll(kByData);
            const CRect body = BodyRect();
            RequestRepaint(&body);
        }
        break;
    case VDS_DB_DATA: {
        RebuildEntries();
        MeasureColumns();
        UpdateScroll(kByData);
        const CRect body = BodyRect();
        RequestRepaint(&body);
        break;
    }
    case VDS_INFO_DATA:
        RequestRepaint(nullptr);
        break;
    default:
        break;
    }
}

// A new font changes the row height, hence the number of visible rows, as well as the text widths,
// so both are worked out again.
void CTickRSInfoWnd::OnFontChanged() {
    UpdateScroll(kByFont);
    MeasureColumns();
    if (GetSafeHwnd()) Invalidate(FALSE);
}

void CTickRSInfoWnd::OnColorChanged() {
    if (CColorSet* scheme = GetColorScheme(); scheme && m_scroll.GetSafeHwnd()) m_scroll.ColorSetChange(scheme->GetStyle());
    if (GetSafeHwnd()) Invalidate(FALSE);
}

void CTickRSInfoWnd::OnShowChild(BOOL shown) {
    // Showing the child reloads it like a new symbol, so a scroll position from before it was
    // hidden is lost.
    if (shown) OnSymbolChanged();
}

void CTickRSInfoWnd::OnDataReload() {
    ClearScroll();
    ClearEntries();
    if (CStockKey* key = GetStockKey()) key->UpdateDBData(DB_PRICE_LEVELS, "");
    CStockKey::AddInfoData(INFO_LEVEL_NAMES);
    RebuildEntries();
    // Unlike a symbol change, a reload keeps the user's choice about following; the button is only
    // brought in line with it.
    SetButtonPressed(m_bFollow);
    UpdateScroll(kByRefresh);
    MeasureColumns();
    if (!GetSafeHwnd()) return;
    Invalidate(FALSE);
    UpdateWindow();
}

// ---- painting ----

void CTickRSInfoWnd::DrawTable(CDC* pDC, const CRect& update) {
    CStockKey* key = GetStockKey();
    CTickModeData* data = GetHostModeData();
    if (!pDC || !key || !data) return;
    CFontRef* textFont = data->GetFont(0);
    CFontRef* digitFont = data->GetFont(1);
    const CRect area = GetTableAreaRect(pDC);
    CRect shown;
    if (!shown.IntersectRect(&area, &update)) return;
    if (m_nPriceWidth == 0) MeasureColumns();
    const int headerHeight = GetLineHeight(pDC, 0, FALSE, TRUE);
    const COLORREF back = SchemeColor(20);

    const CRect header(area.left, area.top, area.right, area.top + headerHeight);
    if (CRect hit; hit.IntersectRect(&header, &update)) {
        pDC->FillSolidRect(&header, back);
        DrawCell(pDC, CStrUtil::LoadResourceString(kStrPriceHeader),
                 CRect(header.left, header.top, std::min<int>(header.left + m_nPriceWidth, header.right), header.bottom),
                 textFont, SchemeColor(115), back, DT_RIGHT);
        DrawCell(pDC, CStrUtil::LoadResourceString(kStrLabelHeader),
                 CRect(header.left + m_nLabelOffset, header.top, header.right, header.bottom), textFont, SchemeColor(115),
                 back, DT_LEFT);
    }

    const int rowHeight = GetRowHeight(pDC);
    const CRect body(area.left, header.bottom, area.right, area.bottom);
    if (rowHeight <= 0 || body.Height() < rowHeight) return;
    // Only whole rows are counted: a body of 105 pixels with rows of 20 shows 5.
    const int visible = body.Height() / rowHeight;
    const int first = std::max(GetScrollPosition(), 0);
    const CString current = GetCurrentPriceText(key);
    const int limitUp = key->GetField(FID_LIMIT_UP);
    const int limitDown = key->GetField(FID_LIMIT_DOWN);
    const int ref = key->GetField(FID_REF);
    const CString refText = HasValue(ref) ? PriceText(key, ref) : CString();
    // Starts empty, so the first visible row shows its price even when the row scrolled off above
    // it has the same one.
    CString above;
    for (int i = 0; i < visible; ++i) {
        const int at = first + i;
        if (at > m_nLastIndex || at >= kMaxEntries) break;
        const CRSInfoItem& e = m_entries[at];
        const CString text = PriceText(key, e.m_nPrice);
        const CRect row(body.left, body.top + i * rowHeight, body.right, body.top + (i + 1) * rowHeight);
        const PriceLook look = ChoosePriceLook(text, above, current, e.m_nPrice, limitUp, limitDown, ref, refText);
        // Set before the clipping test and also for blanked rows. A row outside the update must
        // still count as the neighbour above, or a partial repaint would show a repeated price.
        above = text;
        if (CRect hit; !hit.IntersectRect(&row, &update)) continue;
        pDC->FillSolidRect(&row, back);
        const CRect priceCell(row.left, row.top, std::min<int>(row.left + m_nPriceWidth, row.right), row.bottom);
        DrawCell(pDC, look.blank ? CString() : look.dashes ? CString("--") : text, priceCell, digitFont,
                 SchemeColor(look.text), SchemeColor(look.back), DT_RIGHT);
        DrawCell(pDC, GetEntryCaption(at), CRect(row.left + m_nLabelOffset, row.top, row.right, row.bottom), textFont,
                 SchemeColor(27), back, DT_LEFT);
    }
}

void CTickRSInfoWnd::OnDraw(CDC* pDC) {
    // Only the window's own painting; printing and copying go through DrawToDC.
    if (!dynamic_cast<CPaintDC*>(pDC)) return;
    CRect client;
    GetClientRect(&client);
    CRect clip;
    pDC->GetClipBox(&clip);
    // Paints into a memory bitmap and copies it in one go to avoid flicker; without one the window
    // is painted directly.
    CDC* mem = GetMemDC(client.Width(), client.Height(), FALSE);
    CDC* dc = mem ? mem : pDC;
    // The saved state removes the clip region again, so it does not stay behind in the memory
    // context for its next use.
    const int saved = dc->SaveDC();
    if (mem) mem->IntersectClipRect(clip.left, clip.top, clip.right, clip.bottom);
    dc->FillSolidRect(&clip, SchemeColor(20));
    CTickPaneWnd* pane = FindHostTickPane(nullptr);
    // Until the pane is ready the window shows the plain background.
    if (pane && pane->IsPaneReady()) DrawTable(dc, clip);
    dc->RestoreDC(saved);
    if (mem) pDC->BitBlt(clip.left, clip.top, clip.Width(), clip.Height(), mem, clip.left, clip.top, SRCCOPY);
}

void CTickRSInfoWnd::DrawToDC(CDC* pDC, int scale) {
    if (!pDC || !GetSafeHwnd()) return;
    if (scale < 1) scale = 1;
    // The caller has moved the origin to this window's place on the page; the
    // button and the scroll bar go to their own places times the scale.
    CRect client;
    GetClientRect(&client);
    pDC->FillSolidRect(&client, SchemeColor(20));
    DrawTable(pDC, client);
    const CRect side = GetSideColumnRect();
    if (side.Height() < kButtonSize) return;
    const CPoint button(side.left, side.bottom - kButtonSize);
    // OffsetViewportOrg returns the previous origin, which is put back after the button so that
    // the offsets do not add up.
    CPoint org = pDC->OffsetViewportOrg(button.x * scale, button.y * scale);
    m_btnFollow.Printing(pDC, 0, 0, side.Width(), kButtonSize);
    pDC->SetViewportOrg(org);
    // Leaves the bar out under the same height limit as OnSize, and also when it is hidden.
    if (side.Height() - kButtonSize < kMinScrollHeight || !m_scroll.GetSafeHwnd() ||
        !(m_scroll.GetStyle() & WS_VISIBLE))
        return;
    // The bar draws itself at its own place; the origin adds the scaling of it.
    CRect bar;
    m_scroll.GetWindowRect(&bar);
    ScreenToClient(&bar);
    // The bar already adds its own place once, so scale - 1 times is missing. At left 181 and
    // scale 3 the origin moves by 362 and the bar lands at 543.
    org = pDC->OffsetViewportOrg(bar.left * (scale - 1), bar.top * (scale - 1));
    m_scroll.Printing(pDC);
    pDC->SetViewportOrg(org);
}
