// The bid/ask detail child: the listed stock's best five and the day's
// price levels, their cells, column fitting, bars and scrolling.
#include "panes/tick/bidask/tickbatablewnd.h"

#include "common/paint/colorset.h"
#include "common/paint/quoteformat.h"
#include "common/stock/quotecheck.h"
#include "dizi/fontref.h"
#include "pages/modes/modedata.h"
#include "panes/tick/pane/tickmodedata.h"
#include "panes/tick/pane/tickpanewnd.h"
#include "qvstock/stockkey.h"
#include "resources/strings.h"
#include "ridaravir/drawfunc.h"

#include <algorithm>
#include <cstdlib>
#include <new>

IMPLEMENT_DYNCREATE(CTickBATableWnd, CTickChildWnd)

BEGIN_MESSAGE_MAP(CTickBATableWnd, CTickChildWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_VSCROLL()
    ON_WM_KEYDOWN()
    ON_WM_CTLCOLOR()
    ON_COMMAND_RANGE(CTickBATableWnd::kNoUpDownId, CTickBATableWnd::kWithUpDownId, OnUpDownCommand)
    ON_COMMAND_RANGE(CTickBATableWnd::kMarketFirstId, CTickBATableWnd::kMarketFirstId + 3, OnMarketCommand)
END_MESSAGE_MAP()

namespace {

// These are values of a price level's side, which BuildPriceLevels reads from field 71. They are
// unrelated to the caption items with the same numbers, such as kItemBidLevels.
constexpr int kSideBid = 48, kSideAsk = 49;
// Each of these is the first of five consecutive items, so row r of the best five is the constant
// plus r: the third bid price is 17 + 2 = 19.
constexpr int kItemBidPrice = 17, kItemAskPrice = 27, kItemBidVolume = 22, kItemAskVolume = 32;
// Items 106 and 107 have two sources: the symbol's own fields, or the totals added up from the
// price levels when a request sets levelTotals.
constexpr int kItemBidTotal = 106, kItemAskTotal = 107, kItemBidLevels = 49, kItemAskLevels = 50;
constexpr UINT kDrawFormat = DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX;

bool Missing(int v) { return v == QV_MISSING; }

// Rectangles that only share an edge do not meet, because their intersection is empty.
bool Meets(const CRect& a, const CRect& b) {
    CRect hit;
    return hit.IntersectRect(&a, &b) != FALSE;
}

int TextWidth(CDC* dc, CFontRef* font, const CString& text) {
    return font && !text.IsEmpty() ? static_cast<int>(font->CalcTextSizeCached(dc, text).cx) : 0;
}

} // namespace

// ---- rules ----

namespace {

// Both values must be reset together: LevelCount goes by the last index, not by the array's size.
void ClearLevels(CPriceLevelArray& levels) {
    levels.SetSize(0);
    levels.SetLastIndex(-1);
}

int LevelCount(const CPriceLevelArray& levels) { return levels.GetLastIndex() + 1; }

} // namespace

// Splits the records into a bid and an ask array, sorts both and adds up their volumes. No records
// is a success with empty arrays; FALSE is returned only when memory runs out, and then both
// arrays are empty and both totals are 0.
BOOL CTickBATableWnd::CollectLevels(const std::vector<LevelRecord>& records, CPriceLevelArray& bids,
                                    CPriceLevelArray& asks, int& bidTotal, int& askTotal) {
    ClearLevels(bids);
    ClearLevels(asks);
    bidTotal = askTotal = 0;
    const int n = static_cast<int>(records.size());
    if (n < 1) return TRUE;
    try {
        // Each side gets room for all records, since they could all lie on one side. That is why
        // the fill loop below needs no bounds check.
        bids.SetSize(n + 1, -1);
        asks.SetSize(n + 1, -1);
    } catch (const std::bad_alloc&) {
        ClearLevels(bids);
        ClearLevels(asks);
        return FALSE;
    }
    bids.ResetLevels(TRUE);
    asks.ResetLevels(TRUE);
    int bidNext = 0, askNext = 0;
    // The sums are kept in 64 bits because many int volumes together can exceed the range of an
    // int.
    long long bidSum = 0, askSum = 0;
    for (const LevelRecord& r : records) {
        // A record lacking a price or a volume is dropped completely, so the missing marker
        // reaches neither the levels nor the sums.
        if (Missing(r.price) || Missing(r.volume)) continue;
        if (r.side == kSideBid) {
            bids.ElementAt(bidNext++).Set(r.price, r.volume);
            bidSum += r.volume;
        } else if (r.side == kSideAsk) {
            asks.ElementAt(askNext++).Set(r.price, r.volume);
            askSum += r.volume;
        }
    }
    // The last index marks how much of the oversized array is in use. Three bids give 2; none
    // gives -1, which LevelCount turns into 0.
    bids.SetLastIndex(bidNext - 1);
    asks.SetLastIndex(askNext - 1);
    // DrawLevelRows depends on this order: it reads the bids from the end and the asks from the
    // start, so prices have to run from low to high.
    bids.Sort(ComparePriceLevels);
    asks.Sort(ComparePriceLevels);
    // The total is clamped to what an int can hold: a sum of 3000000000 becomes 2147483647, and a
    // negative sum becomes 0.
    bidTotal = bidSum < 0 ? 0 : static_cast<int>(std::min<long long>(bidSum, 0x7fffffff));
    askTotal = askSum < 0 ? 0 : static_cast<int>(std::min<long long>(askSum, 0x7fffffff));
    return TRUE;
}

// Returns one common width if all used columns fit at the widest one's size, otherwise 0, meaning
// that each keeps its own. Widths 40, 60 and 50 in a space of 300 return 60 with gap (300 - 180) /
// 2 - 1 = 59. In 160 they return 0 with gap (160 - 150) / 2 - 1 = 4. In 120 only two fit, and the
// gap is 1.
int CTickBATableWnd::FitColumns(const std::array<int, 5>& widths, int space, int& gap) {
    int widest = 0, count = 0;
    for (int w : widths) {
        widest = std::max(widest, w);
        if (w > 0) ++count;
    }
    gap = 0;
    // With fewer than two columns there is nothing to put a gap between, and the divisions by
    // count - 1 below would fail.
    if (count < 2) return count * widest <= space ? widest : 0;
    if (count * widest <= space) {
        gap = std::max((space - count * widest) / (count - 1) - 1, 0);
        return widest;
    }
    int used = 0, fit = 0;
    for (int w : widths) {
        if (w <= 0) continue;
        if (used + w > space) break;
        used += w;
        ++fit;
    }
    if (fit == count) gap = std::max((space - used) / (count - 1) - 1, 0);
    else gap = fit > 0 ? 1 : 0;
    return 0;
}

// Decides whether a text is worth drawing in a narrow cell. If the text or at least the sample
// fits, it is returned unchanged and DT_END_ELLIPSIS shortens it as needed. A text 60 wide with a
// sample of 25 survives in a cell of 30; in a cell of 20 it becomes "(..." if it has a parenthesis
// and that fits, else "...".
CString CTickBATableWnd::FitCellText(const CString& text, int width, int sampleWidth, int textWidth, int shortWidth) {
    if (text.IsEmpty()) return text;
    if (width >= std::min(sampleWidth, textWidth)) return text;
    if (text.Find('(') >= 0 && width >= shortWidth) return CString("(...");
    return CString("...");
}

// ---- window ----

CTickBATableWnd::CTickBATableWnd() { SetHearsAllSymbols(false); }
CTickBATableWnd::~CTickBATableWnd() = default;

BOOL CTickBATableWnd::PreCreateWindow(CREATESTRUCT& cs) {
    // Keeps the painting of this window from drawing over the scroll bar and the buttons, which
    // are its child windows.
    cs.style |= WS_CLIPCHILDREN;
    return CTickChildWnd::PreCreateWindow(cs);
}

// Creates the children with empty rectangles; LayoutControls and UpdateScrollBar give them their
// places later. Returning -1 at any step makes Windows abandon the creation of the window.
int CTickBATableWnd::OnCreate(LPCREATESTRUCT lpcs) {
    if (CTickChildWnd::OnCreate(lpcs) == -1) return -1;
    CColorSet* scheme = GetColorScheme();
    if (!m_scrollBar.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | SBS_VERT, CRect(0, 0, 0, 0), this, kScrollBarId,
                            nullptr, scheme ? scheme->GetStyle() : 0))
        return -1;
    m_scrollBar.ShowWindow(SW_HIDE);
    m_brBack.CreateSolidBrush(SchemeColor(20));
    const CRect none(0, 0, 0, 0);
    // WS_GROUP starts a group here, and the first market button starts the next one. The automatic
    // radio buttons therefore uncheck only each other.
    if (!m_btnNoUpDown.Create(CStrUtil::LoadResourceString(kStrNoUpDown),
                              WS_CHILD | WS_VISIBLE | WS_GROUP | BS_AUTORADIOBUTTON, none, this, kNoUpDownId) ||
        !m_btnWithUpDown.Create(CStrUtil::LoadResourceString(kStrWithUpDown), WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON,
                                none, this, kWithUpDownId))
        return -1;
    m_btnNoUpDown.SetCheck(BST_CHECKED);
    m_btnWithUpDown.SetCheck(BST_UNCHECKED);
    for (size_t i = 0; i < m_btnMarket.size(); ++i) {
        const DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | BS_CENTER | (i == 0 ? WS_GROUP : 0);
        // The ids run on from kMarketFirstId in step with the index, which the command range in
        // the message map relies on.
        if (!m_btnMarket[i].Create("", style, none, this, kMarketFirstId + static_cast<UINT>(i))) return -1;
        m_btnMarket[i].SetButtonStyle(2, FALSE);
        m_btnMarket[i].SetSkipFocus(TRUE);
    }
    LoadMarketBitmaps();
    // The layout places the controls for the market statistics or hides them.
    LayoutControls();
    return 0;
}

// Extended attribute 8 can state a depth under V1; a depth of 0 or 1 means there is no detail to
// show. If the attribute or V1 is absent, the detail counts as available.
BOOL CTickBATableWnd::IsAvailable() {
    CStockKey* key = GetStockKey();
    if (!key) return FALSE;
    CString raw;
    if (key->GetExtendAttr(8, raw) && !raw.IsEmpty()) {
        int levels = 5;
        if (key->GetExtAttrIntField(8, "V1", levels) && (levels == 0 || levels == 1)) return FALSE;
    }
    // A symbol type without a table of its own is told so in the window.
    return TRUE;
}

// The choice of table is worked out anew at each call from the symbol type and the host's layout,
// so it cannot lag behind a change of either. Without a host, layout 1 is assumed. Layouts 4 and 5
// leave out the best quotes for types 1 and 12.
CTickBATableWnd::Table CTickBATableWnd::TableOf() {
    CStockKey* key = GetStockKey();
    CTickModeData* data = GetHostModeData();
    if (!key) return kNone;
    const int type = key->GetSymbolType();
    const int layout = data ? data->GetLayout() : 1;
    if (type == 1) return layout >= 4 && layout <= 5 ? kLevelsOnly : kBestAndLevels;
    if (type == 2) return kMarketStats;
    if (type == 12) return layout >= 4 && layout <= 5 ? kEmergingLevels : kEmerging;
    if (type == 27) return kType27;
    if (type == 6 || type == 8 || type == 9) return kQuoteStats5;
    if (type == 11 || type == 26) return kQuoteStats4;
    if (type == 16) {
        const int sub = key->GetSubType();
        if (sub == 2 || sub == 201 || sub == 203 || sub == 204 || sub == 205) return kHKQueue;
        return kBestN;
    }
    return kNone;
}

// Only symbols of type 16 can have a depth other than five. An absent V1 or one below 1 gives 5,
// and anything above 10 is cut to 10.
int CTickBATableWnd::GetBestRowCount() {
    CStockKey* key = GetStockKey();
    if (!key || key->GetSymbolType() != 16) return 5;
    int n = 5;
    if (!key->GetExtAttrIntField(8, "V1", n) || n < 1) n = 5;
    return std::min(n, 10);
}

// ---- data ----

void CTickBATableWnd::Reset() {
    if (m_scrollBar.GetSafeHwnd()) m_scrollBar.ShowWindow(SW_HIDE);
    ClearLevels(m_arrBidLevels);
    ClearLevels(m_arrAskLevels);
    m_nBidLevelTotal = m_nAskLevelTotal = 0;
    m_hkQueue.Clear();
    m_arrBidLevelBrokers.RemoveAll();
    m_arrAskLevelBrokers.RemoveAll();
    m_arrLevelRows.RemoveAll();
    m_nBidRowCount = m_nAskRowCount = 0;
    for (CBrokerRow& row : m_aBidRows) row.Reset();
    for (CBrokerRow& row : m_aAskRows) row.Reset();
    m_bScrollNeeded = FALSE;
}

// Copies the key's price levels into plain records and hands them to CollectLevels. The old levels
// are cleared before the key is checked, so losing the symbol leaves empty lists rather than stale
// ones.
BOOL CTickBATableWnd::BuildPriceLevels() {
    ClearLevels(m_arrBidLevels);
    ClearLevels(m_arrAskLevels);
    m_nBidLevelTotal = m_nAskLevelTotal = 0;
    CStockKey* key = GetStockKey();
    if (!key) return FALSE;
    const int count = key->GetTickCurrentIndex(TICK_PRICE_LEVELS);
    std::vector<LevelRecord> records;
    // A negative count would turn into a huge size in the cast, so it is raised to 0 first.
    records.reserve(static_cast<size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i)
        records.push_back({key->GetTickField(TICK_PRICE_LEVELS, i, FID_PRICE),
                           key->GetTickField(TICK_PRICE_LEVELS, i, FID_VOLUME),
                           key->GetTickField(TICK_PRICE_LEVELS, i, 71)});
    return CollectLevels(records, m_arrBidLevels, m_arrAskLevels, m_nBidLevelTotal, m_nAskLevelTotal);
}

// Builds the rows first and updates the scroll bar second, because the bar's range comes from the
// row counts. Reason 1 puts the list back at its top. The statistics and best-N tables read the
// key while drawing, so they have no rows to build and no bar.
void CTickBATableWnd::Rebuild() {
    if (TableOf() == kBestAndLevels || TableOf() == kLevelsOnly) {
        BuildPriceLevels();
        UpdateScrollBar(1);
    } else if (TableOf() == kHKQueue) {
        BuildHKQueue();
        UpdateScrollBar(1);
    } else if (TableOf() == kEmerging || TableOf() == kEmergingLevels || TableOf() == kType27) {
        BuildBrokerRows();
        UpdateScrollBar(1);
    } else if (m_scrollBar.GetSafeHwnd()) {
        m_scrollBar.ShowWindow(SW_HIDE);
    }
}

// While the pane holds back repaints, only a pending mark is left for it. The background is not
// erased, which avoids flicker.
void CTickBATableWnd::Repaint() {
    if (!GetSafeHwnd()) return;
    if (IsPaneRepaintDeferred()) {
        SetPaneRepaintPending(TRUE);
        return;
    }
    InvalidateUnlessPending(this, nullptr, FALSE);
}

// The old symbol's rows are dropped before anything else, so that a paint during the following
// steps cannot show them under the new symbol. Without a key the window is only repainted empty.
void CTickBATableWnd::OnSymbolChanged() {
    Reset();
    CStockKey* key = GetStockKey();
    if (!key) {
        if (GetSafeHwnd()) Invalidate(FALSE);
        return;
    }
    if (m_nVariant == 1) {
        SetRadioFont();
        LoadControlSettings();
    }
    RequestData();
    // The control settings were loaded above, and the layout follows them. The rows come after it,
    // once the controls are in place.
    if (m_nVariant == 1) LayoutControls();
    Rebuild();
    RefillInOut();
    if (GetSafeHwnd()) Invalidate(FALSE);
}

// Nothing is done on hiding. On showing, colours and data are both refreshed in full, since either
// may have changed in the meantime.
void CTickBATableWnd::OnShowChild(BOOL shown) {
    if (!shown) return;
    OnColorChanged();
    OnSymbolChanged();
}

// Paints at once through UpdateWindow instead of waiting for the next paint message.
void CTickBATableWnd::OnDataReload() {
    Reset();
    if (CStockKey* key = GetStockKey())
        if (const int info = InfoDataOf(key->GetSymbolType())) CStockKey::AddInfoData(info);
    Rebuild();
    if (!GetSafeHwnd()) return;
    Invalidate(FALSE);
    UpdateWindow();
}

void CTickBATableWnd::OnFontChanged() {
    if (m_nVariant == 1) {
        LayoutControls();
        SetRadioFont();
    }
    // Reason 2 keeps the scroll position. Row heights depend on the font, so the number of visible
    // rows has to be worked out again.
    UpdateScrollBar(2);
    if (GetSafeHwnd()) Invalidate(FALSE);
}

void CTickBATableWnd::OnColorChanged() {
    if (CColorSet* scheme = GetColorScheme(); scheme && m_scrollBar.GetSafeHwnd())
        m_scrollBar.ColorSetChange(scheme->GetStyle());
    if (GetSafeHwnd()) Invalidate(FALSE);
    // The old brush must be deleted first: an MFC brush object can hold one handle only, and
    // creating a second on top of it would lose the first.
    m_brBack.DeleteObject();
    m_brBack.CreateSolidBrush(SchemeColor(20));
    for (CButton* radio : {&m_btnNoUpDown, &m_btnWithUpDown})
        if (radio->GetSafeHwnd()) radio->Invalidate(FALSE);
    if (m_nVariant != 2) LoadMarketBitmaps();
}

// Handles notices for the shown symbol only. Each table type repaints just for the data it draws,
// and lists that are copied out of the key are rebuilt before the repaint.
void CTickBATableWnd::OnVDDataNotify(WPARAM kind, LPARAM data, BOOL forThisSymbol) {
    CStockKey* key = GetStockKey();
    if (!forThisSymbol || !key) return;
    const Table table = TableOf();
    switch (kind) {
    case VDS_SYMBOL_TABLE:
    case VDS_EXCH_SYMBOL_CHANGE:
        RequestData();
        Repaint();
        break;
    case VDS_QUOTE:
        Rebuild();
        RefillInOut();
        Repaint();
        break;
    case VDS_INFO_DATA: {
        // The brokers' information table arrived: the lists of its kind take the names.
        const int info = data ? *reinterpret_cast<const int16_t*>(data) : 0;
        const int type = key->GetSymbolType();
        // Table 1 goes with symbol type 12 and table 5 with type 27; other combinations cannot
        // change the names shown here.
        if ((info == 1 && type == 12) || (info == 5 && type == 27)) {
            BuildBrokerRows();
            UpdateScrollBar(1);
            Repaint();
        }
        break;
    }
    case VDS_QUOTE_TICK:
    case VDS_TICK:
    case VDS_TICK_RELOAD: {
        BOOL repaint = FALSE;
        if (table == kBestAndLevels || table == kLevelsOnly) {
            // The levels are rebuilt only when their own records changed. A trade or a quote alone
            // needs just a repaint, because the best five and the colours are read from the key
            // while drawing.
            if (key->IsTickUpdated(TICK_PRICE_LEVELS)) {
                if (BuildPriceLevels()) UpdateScrollBar(1);
                repaint = TRUE;
            }
            if ((key->IsTickUpdated(TICK_TRADE) && GetHostModeData()) || key->IsQuoteUpdated()) repaint = TRUE;
        } else if (table == kBestN) {
            repaint = key->IsQuoteUpdated();
        } else if (table == kEmerging || table == kEmergingLevels || table == kType27) {
            BuildBrokerRows();
            UpdateScrollBar(1);
            repaint = TRUE;
        } else if (table == kHKQueue) {
            const int queueKind = key->ModifyHKTickID(TICK_BROKER_QUEUE);
            // For queue kinds 9 and 29 the rebuild does not wait for the update flag; other kinds
            // are rebuilt only when they are marked as updated.
            if (queueKind == 9 || queueKind == 29 || key->IsTickUpdated(queueKind)) {
                BuildHKQueue();
                UpdateScrollBar(1);
                repaint = TRUE;
            }
            CTickModeData* host = GetHostModeData();
            if (host && host->GetLayout() >= 1 && host->GetLayout() <= 3 && key->IsTickUpdated(TICK_TRADE)) repaint = TRUE;
            if (key->IsQuoteUpdated()) repaint = TRUE;
        } else if (table == kMarketStats) {
            // The market statistics draw from several record kinds, and a change in one of them is
            // enough.
            for (int k : TickKindsOf(2, 0, -1))
                if (key->IsTickUpdated(k)) repaint = TRUE;
        } else if (table == kQuoteStats5 || table == kQuoteStats4) {
            const int type = key->GetSymbolType();
            if (type == 11) repaint = key->IsTickUpdated(TICK_MARKET_STATS);
            else if (type == 6 || type == 9) repaint = key->IsTickUpdated(TICK_MARKET_STATS) || key->IsQuoteUpdated();
            else if (type == 8) repaint = key->IsQuoteUpdated();
        }
        if (repaint) {
            RefillInOut();
            Repaint();
        }
        if (kind == VDS_QUOTE_TICK) {
            // The price cells are coloured by comparison with the limit prices, so a change of a
            // limit needs a repaint even if no price moved. The last pair is remembered to avoid
            // repainting at every tick.
            const int up = key->GetField(FID_LIMIT_UP), down = key->GetField(FID_LIMIT_DOWN);
            if (up != m_nLastLimitUp || down != m_nLastLimitDown) {
                m_nLastLimitUp = up;
                m_nLastLimitDown = down;
                if (GetSafeHwnd()) Invalidate(FALSE);
            }
        }
        break;
    }
    default:
        break;
    }
}

// ---- scrolling ----

int CTickBATableWnd::GetScrollPosition() const {
    return m_scrollBar.GetSafeHwnd() ? m_scrollBar.GetScrollPos() : 0;
}

// Returns the inner client area or, if whole is not set, the part below the fixed heads where rows
// scroll. The offsets repeat the heights used by the drawing methods and must change with them.
// For kBestAndLevels, a header of 18 and digits of 16 give 18 + 5 * 16 + 5 + 18 = 121.
CRect CTickBATableWnd::GetTableRect(CDC* pDC, BOOL whole, BOOL reserveBar) {
    CRect r;
    GetClientRect(&r);
    r.DeflateRect(1, 1);
    if (!whole) {
        const int text = GetLineHeight(pDC, 0, FALSE, TRUE);
        const int digit = GetLineHeight(pDC, 1, FALSE, TRUE);
        const int header = std::max(text, digit);
        const Table table = TableOf();
        // The queue's rows start one text line down, below its header; the
        // rectangle holds all of them so that scrolling repaints every row.
        if (table == kHKQueue) r.top += text;
        else if (table == kEmerging) r.top += digit + text + header;
        else if (table == kEmergingLevels) r.top += digit + text;
        else if (table == kType27) r.top += header;
        else if (table == kBestAndLevels) r.top += header + 5 * digit + 5 + header;
        else r.top += header;
    }
    if (reserveBar) r.right -= 18;
    return r;
}

// Sets the bar's place, range and position from the current row counts. Only reason 2 keeps the
// old position; the other reasons go back to the first row. Callers have to build the rows before
// calling it.
void CTickBATableWnd::UpdateScrollBar(int reason) {
    if (!GetSafeHwnd() || !m_scrollBar.GetSafeHwnd()) return;
    const Table table = TableOf();
    const BOOL brokers = table == kEmerging || table == kEmergingLevels || table == kType27;
    if (table != kBestAndLevels && table != kLevelsOnly && table != kHKQueue && !brokers) {
        m_scrollBar.ShowWindow(SW_HIDE);
        return;
    }
    CClientDC dc(this);
    const CRect rows = GetTableRect(&dc, FALSE, FALSE);
    // The height of one scroll step depends on the table: a price level takes one digit line, a
    // queue row the taller of the two fonts, and a broker entry several lines together.
    int line = GetLineHeight(&dc, 1, FALSE, TRUE);
    const int textLine = GetLineHeight(&dc, 0, FALSE, TRUE);
    if (table == kHKQueue) line = std::max(line, textLine);
    else if (table == kType27) line = textLine + line + 2;
    else if (brokers) line = textLine + std::max(textLine, line) + line;
    // A line height of 0 would divide by zero, so no rows count as visible then.
    const int visible = line > 0 ? std::max(static_cast<int>(rows.Height()) / line, 0) : 0;
    // The two sides scroll together, so the longer one sets the range.
    const int total = table == kHKQueue ? GetHKQueueRowCount()
                      : brokers         ? std::max(m_nBidRowCount, m_nAskRowCount)
                                        : std::max(LevelCount(m_arrBidLevels), LevelCount(m_arrAskLevels));
    // An emerging stock's bar reaches from the top of the window.
    CRect barRows = rows;
    if (table == kEmerging || table == kEmergingLevels) {
        CRect client;
        GetClientRect(&client);
        barRows.top = client.top + 1;
    }
    m_bScrollNeeded = total > visible;
    if (!m_bScrollNeeded) {
        if (table == kHKQueue || brokers) {
            // The queue and the broker lists keep their bar in place, with an
            // empty range and both arrows off.
            CRect place(barRows.right - 16, barRows.top, barRows.right, barRows.bottom);
            // In the bare full screen the bar moves 19 pixels to the right, out of the rows: right
            // - 16 becomes right + 3. The offset further below does the same.
            if (IsFullScreenBare(this)) place = CRect(barRows.right + 3, barRows.top, barRows.right + 19, barRows.bottom);
            m_scrollBar.MoveWindow(&place, TRUE);
            SCROLLINFO none{};
            none.cbSize = sizeof none;
            none.fMask = SIF_ALL;
            m_scrollBar.SetScrollInfo(&none, TRUE);
            m_scrollBar.EnableWindow(FALSE);
            m_scrollBar.ShowWindow(SW_SHOW);
            return;
        }
        m_scrollBar.ShowWindow(SW_HIDE);
        return;
    }
    SCROLLINFO old{};
    old.cbSize = sizeof old;
    old.fMask = SIF_ALL;
    // The old state has to be read before the new range is set, as it holds the position to keep.
    m_scrollBar.GetScrollInfo(&old);
    int pos = 0;
    // A maximum of 0 is the empty range of a disabled bar, whose position means nothing.
    if (reason == 2 && old.nMax != 0) {
        pos = old.nPos;
        // If more rows fit than before, a position near the end would leave blank lines. With 30
        // rows, a page grown from 10 to 12 and position 20, the new position is 30 - 12 = 18.
        if (static_cast<int>(old.nPage) < visible && pos >= total - visible) pos = total - visible;
    }
    pos = std::clamp(pos, 0, std::max(total - visible, 0));
    CRect place(barRows.right - 16, barRows.top, barRows.right, barRows.bottom);
    if (IsFullScreenBare(this)) place.OffsetRect(19, 0);
    m_scrollBar.MoveWindow(&place, TRUE);
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    info.nMin = 0;
    // Windows limits the position to nMax - nPage + 1. With 30 rows and 10 visible that is 29 - 10
    // + 1 = 20, exactly the first row of the last page.
    info.nMax = total - 1;
    info.nPage = static_cast<UINT>(std::max(visible, 1));
    info.nPos = pos;
    m_scrollBar.SetScrollInfo(&info, TRUE);
    m_scrollBar.EnableWindow(TRUE);
    m_scrollBar.ShowWindow(SW_SHOW);
}

void CTickBATableWnd::OnSize(UINT type, int cx, int cy) {
    CTickChildWnd::OnSize(type, cx, cy);
    // A minimized or empty window has no room to measure, so layout and bar stay as they were
    // until it gets a size again.
    if (type == SIZE_MINIMIZED || cx <= 0 || cy <= 0) return;
    if (m_nVariant == 1) LayoutControls();
    UpdateScrollBar(4);
}

void CTickBATableWnd::OnVScroll(UINT code, UINT pos, CScrollBar*) {
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    // A range with maximum 0 has nothing to scroll, which covers the disabled bar of the queue and
    // broker lists.
    if (!m_scrollBar.GetSafeHwnd() || !m_scrollBar.GetScrollInfo(&info) || info.nMax == 0) return;
    const int at = ScrollTarget(info, code, pos, static_cast<int>(info.nPage));
    if (at == info.nPos) return;
    m_scrollBar.SetScrollPos(at, TRUE);
    CClientDC dc(this);
    const CRect rows = GetTableRect(&dc, FALSE, FALSE);
    // Only the scrolling rows are marked for repainting; the heads above them stay. Painting
    // follows at once, so that the list keeps up with a dragged thumb.
    InvalidateRect(&rows, FALSE);
    UpdateWindow();
}

// Keys are turned into the scroll message the bar itself would send, so both go through the same
// limits and repainting in OnVScroll. A negative code means the key does not scroll.
void CTickBATableWnd::OnKeyDown(UINT ch, UINT, UINT) {
    const int code = ScrollCodeOfKey(ch);
    if (code < 0) return;
    SendMessage(WM_VSCROLL, MAKEWPARAM(code, 0), reinterpret_cast<LPARAM>(m_scrollBar.GetSafeHwnd()));
}

// ---- cells ----

CString CTickBATableWnd::VolumeText(double volume) {
    CString text;
    CStockKey* key = GetStockKey();
    if (!key) return text;
    FormatQuoteValue(key->GetID(), key->GetSymbolType(), key->GetSubType(), &text, volume, FID_VOLUME,
                     key->GetField(FID_REF_VOLUME), key->GetField(FID_VOLUME_UNIT), nullptr, 0);
    return text;
}

// Joins a whole part and a remainder in units of field 176. With 3 in the field, a fraction of 500
// and a scale of 1000, the quantity is (3 * 1000 + 500) / 1000 = 3.5. It is written as "3.500" and
// then handed to the formatter as 3500. A stated depth of 0 or a missing part shows "--".
CString CTickBATableWnd::EmergingVolumeText(int item) {
    CStockKey* key = GetStockKey();
    if (!key) return CString("--");
    int depth = -1;
    if (key->GetExtAttrIntField(8, "V1", depth) && depth == 0) return CString("--");
    const int field = key->GetField(item), fraction = key->GetField(item == 22 ? 1002 : 1003);
    const int scale = key->GetField(176);
    // The scale is the divisor below, so 0 is treated like a missing value.
    if (Missing(field) || Missing(fraction) || Missing(scale) || scale == 0) return CString("--");
    const double quantity = (static_cast<double>(field) * scale + fraction) / scale;
    CString text;
    // Subtype 602 drops the fraction, so 3.5 goes on as 3. For the others, three decimals appear
    // only when there is a remainder.
    if (key->GetSubType() == 602) text.Format("%d", static_cast<int>(quantity));
    else if (field == 0 && fraction == 0) text = "0";
    else text.Format("%.*f", fraction != 0 ? 3 : 0, quantity);
    CString shown;
    FormatQuoteValue(key->GetID(), key->GetSymbolType(), key->GetSubType(), &shown, std::atof(text) * scale,
                     FID_VOLUME, key->GetField(FID_REF_VOLUME), scale, nullptr, 0);
    return shown.IsEmpty() ? text : shown;
}

CString CTickBATableWnd::LabelText(int item) const {
    const UINT id = CaptionIdOf(item, FALSE, FALSE);
    return id ? CStrUtil::LoadResourceString(id) : CString();
}

// DrawValueCell uses this to route an item to the statistics readers. An item added to the
// statistics grids has to be listed here as well, or it would go to ValueText and come back empty.
BOOL CTickBATableWnd::IsStatItem(int item) {
    return (item >= 40 && item <= 43) || item == 97 || item == 98 || (item >= 115 && item <= 120) || item == 122 ||
           item == 123 || item == 311;
}

// Items of one side have a fixed colour and the differences take theirs from the sign: above 0
// gives 28, below 0 gives 29, and 0 gives 21. Missing is tested first, so that the marker's own
// sign never picks a colour.
int CTickBATableWnd::StatItemColour(int item, int value) {
    if (value == QV_MISSING) return 27;
    switch (item) {
    case 40: case 41: case 117: case 122: return 28;
    case 42: case 43: case 118: case 123: return 29;
    case 115: case 116: case 120: case 311: return value > 0 ? 28 : value < 0 ? 29 : 21;
    default: return 27;
    }
}

// Gives the text of a book item. The tests for type 12 stand before the general ranges, which
// would otherwise catch its items 17, 27, 22 and 32 as well. An unknown item or a missing key
// gives an empty text, which draws nothing.
CString CTickBATableWnd::ValueText(int item, BOOL levelTotals) {
    CStockKey* key = GetStockKey();
    CString text;
    if (!key) return text;
    const int type = key->GetSymbolType();
    if ((item == 17 || item == 27) && type == 12) {
        const int v = key->GetField(item);
        if (!IsValidQuoteValue(v, type, key->GetSubType())) return CString("--");
        key->GetPriceString(v, text, 0);
        return text;
    }
    if ((item >= 17 && item <= 21) || (item >= 27 && item <= 31)) {
        const int v = key->GetField(item);
        // A price of 0 means there is no quote and shows "--", whereas a volume of 0 below is
        // still formatted as a volume.
        if (Missing(v) || v == 0) return CString("--");
        key->GetFieldString(item, text);
        return text;
    }
    if ((item == 22 || item == 32) && type == 12) return EmergingVolumeText(item);
    if ((item >= 22 && item <= 26) || (item >= 32 && item <= 36)) {
        const int v = key->GetField(item);
        if (Missing(v)) return CString("--");
        // Emerging stocks, and Hong Kong-style symbols of exchange 12, give
        // their book volumes in quote-scale units.
        if (type == 12 || (type == 16 && key->GetExchID() == 12)) {
            const int scale = key->GetField(176);
            if (!Missing(scale) && scale > 0) return VolumeText(static_cast<double>(v) * scale);
        }
        return VolumeText(v);
    }
    if (item == kItemBidTotal || item == kItemAskTotal) {
        // The flag separates two totals that share one item: the sum over the collected price
        // levels and the symbol's own field. A missing total leaves its cell blank rather than
        // showing "--".
        int v = levelTotals ? (item == kItemBidTotal ? m_nBidLevelTotal : m_nAskLevelTotal) : key->GetField(item);
        if (Missing(v)) return text;
        text = VolumeText(v);
        if (!text.IsEmpty()) text = "(" + text + ")";
        return text;
    }
    return text;
}

// Returns the text colour of a price and stores its background. The limits are tested before the
// reference price, because a price at the upper limit is normally above the reference too. With
// reference 10000 and upper limit 11000, 11000 gives 347 on 31, 10500 gives 28, 9900 gives 29 and
// 10000 gives 27.
int CTickBATableWnd::ValueColour(int item, int* back) {
    *back = 20;
    CStockKey* key = GetStockKey();
    if (!key) return 27;
    if ((item >= 17 && item <= 21) || (item >= 27 && item <= 31)) {
        const int v = key->GetField(item);
        const int up = key->GetField(FID_LIMIT_UP), down = key->GetField(FID_LIMIT_DOWN);
        const int ref = key->GetField(FID_REF);
        if (Missing(v) || v == 0) return 27;
        if (!Missing(up) && v == up) {
            *back = 31;
            return 347;
        }
        if (!Missing(down) && v == down) {
            *back = 33;
            return 348;
        }
        if (Missing(ref) || ref < 1 || v == ref) return 27;
        return v > ref ? 28 : 29;
    }
    return 27;
}

// Draws one text in its cell, cut to the table's area. Text and cell are taken by value, since
// both are changed here, and the device context is given back with its old font, colours and mode.
void CTickBATableWnd::DrawText(CDC* pDC, CString text, CRect cell, const CRect& area, CFontRef* font, BOOL digits,
                               COLORREF colour, COLORREF back, UINT align) {
    if (!font || text.IsEmpty()) return;
    CFont* old = pDC->SelectObject(font->GetFont());
    const int width = TextWidth(pDC, font, text);
    // A right-aligned cell shrinks to the text's width, so a coloured background covers only the
    // text: a cell from 0 to 80 with a text 50 wide starts at 30. A text that is too wide keeps
    // the full cell and is shortened below.
    if (align == DT_RIGHT && cell.right - width >= cell.left) cell.left = cell.right - width;
    cell.right = std::min(cell.right, area.right);
    if (cell.right <= cell.left) {
        // The font is already selected at this point, so this early return has to restore it too.
        pDC->SelectObject(old);
        return;
    }
    // The sample is the shortest form still worth reading: one digit, or one wide character,
    // followed by dots.
    const CString sample = digits ? CString(text.Find('(') >= 0 ? "(9..." : "9...") : CString("國...");
    text = FitCellText(text, cell.Width(), TextWidth(pDC, font, sample), width, TextWidth(pDC, font, "(..."));
    const COLORREF oldText = pDC->SetTextColor(colour);
    const COLORREF oldBack = pDC->SetBkColor(back);
    // Colour 20 is the window's own background, so such texts are drawn transparently; only other
    // colours fill the cell.
    const int mode = pDC->SetBkMode(back == SchemeColor(20) ? TRANSPARENT : OPAQUE);
    if (back != SchemeColor(20)) pDC->FillSolidRect(&cell, back);
    pDC->DrawText(text, &cell, kDrawFormat | align);
    pDC->SetBkMode(mode);
    pDC->SetBkColor(oldBack);
    pDC->SetTextColor(oldText);
    pDC->SelectObject(old);
}

void CTickBATableWnd::DrawLabelCell(CDC* pDC, const CellRequest& r) {
    CTickModeData* data = GetHostModeData();
    if (!data) return;
    int colour = 21;
    const UINT id = CaptionIdOf(r.item, r.alternate, r.second, &colour);
    if (!id) return;
    DrawText(pDC, CStrUtil::LoadResourceString(id), r.cell, r.area, data->GetFont(0), FALSE, SchemeColor(colour),
             SchemeColor(20), r.align == 2 ? DT_RIGHT : DT_LEFT);
}

void CTickBATableWnd::DrawValueCell(CDC* pDC, const CellRequest& r) {
    CTickModeData* data = GetHostModeData();
    if (!data) return;
    // Statistics are read with the whole request, because their value depends on its section and
    // flags as well as on the item. The value returned also picks the colour.
    if (IsStatItem(r.item)) {
        CString text;
        const int value = StatItemValue(r, text);
        DrawText(pDC, text, r.cell, r.area, data->GetFont(1), TRUE, SchemeColor(StatItemColour(r.item, value)),
                 SchemeColor(20), DT_RIGHT);
        return;
    }
    int back = 20;
    const int colour = ValueColour(r.item, &back);
    DrawText(pDC, ValueText(r.item, r.levelTotals), r.cell, r.area, data->GetFont(1), TRUE, SchemeColor(colour),
             SchemeColor(back), DT_RIGHT);
}

// ---- column widths ----

void CTickBATableWnd::MeasureBestColumns(CDC* pDC, int rows) {
    CTickModeData* data = GetHostModeData();
    if (!data) return;
    CFontRef* text = data->GetFont(0);
    CFontRef* digit = data->GetFont(1);
    // The volume columns get extra room for a pair of parentheses, because the totals above them
    // are shown in parentheses.
    const int paren = TextWidth(pDC, digit, "()");
    CString bidTotal = ValueText(kItemBidTotal, FALSE), askTotal = ValueText(kItemAskTotal, FALSE);
    if (!GetStockKey()) bidTotal = askTotal = "00000";
    m_anColWidth[0] = std::max(m_anColWidth[0], TextWidth(pDC, digit, bidTotal) + paren);
    m_anColWidth[3] = std::max(m_anColWidth[3], TextWidth(pDC, digit, askTotal) + paren);
    m_anColWidth[1] = std::max(m_anColWidth[1], TextWidth(pDC, text, LabelText(kItemBidPrice)));
    m_anColWidth[2] = std::max(m_anColWidth[2], TextWidth(pDC, text, LabelText(kItemAskPrice)));
    // The book fields hold five rows, so a deeper table has no further values to measure.
    for (int r = 0; r < rows && r < 5; ++r) {
        m_anColWidth[0] = std::max(m_anColWidth[0], TextWidth(pDC, digit, ValueText(kItemBidVolume + r, FALSE)) + paren);
        m_anColWidth[3] = std::max(m_anColWidth[3], TextWidth(pDC, digit, ValueText(kItemAskVolume + r, FALSE)) + paren);
        m_anColWidth[1] = std::max(m_anColWidth[1], TextWidth(pDC, digit, ValueText(kItemBidPrice + r, FALSE)));
        m_anColWidth[2] = std::max(m_anColWidth[2], TextWidth(pDC, digit, ValueText(kItemAskPrice + r, FALSE)));
    }
}

// Widens the same four columns for the price level list, so that both tables line up under each
// other.
void CTickBATableWnd::MeasureLevelColumns(CDC* pDC) {
    CTickModeData* data = GetHostModeData();
    CStockKey* key = GetStockKey();
    if (!data || !key) return;
    CFontRef* text = data->GetFont(0);
    CFontRef* digit = data->GetFont(1);
    const int paren = TextWidth(pDC, digit, "()");
    m_anColWidth[0] = std::max(m_anColWidth[0], TextWidth(pDC, digit, ValueText(kItemBidTotal, TRUE)) + paren);
    m_anColWidth[3] = std::max(m_anColWidth[3], TextWidth(pDC, digit, ValueText(kItemAskTotal, TRUE)) + paren);
    CString price;
    // One price per side is measured, that of the last level, which is the highest after sorting.
    if (LevelCount(m_arrBidLevels) > 0) {
        key->GetPriceString(m_arrBidLevels.GetAt(m_arrBidLevels.GetLastIndex()).GetPrice(), price, QVFMT_PLAIN);
        m_anColWidth[1] = std::max(m_anColWidth[1], TextWidth(pDC, digit, price));
    }
    if (LevelCount(m_arrAskLevels) > 0) {
        key->GetPriceString(m_arrAskLevels.GetAt(m_arrAskLevels.GetLastIndex()).GetPrice(), price, QVFMT_PLAIN);
        m_anColWidth[2] = std::max(m_anColWidth[2], TextWidth(pDC, digit, price));
    }
    m_anColWidth[1] = std::max(m_anColWidth[1], TextWidth(pDC, text, LabelText(kItemBidLevels)));
    m_anColWidth[2] = std::max(m_anColWidth[2], TextWidth(pDC, text, LabelText(kItemAskLevels)));
}

// Finds the largest volume among the parts that are shown, over both sides together, so bar
// lengths can be compared between bid and ask. The result is 0 when there is no volume, and
// callers then draw no bars.
double CTickBATableWnd::BarScale(BOOL best, BOOL levels) {
    double scale = 0;
    if (levels) {
        for (const CPriceLevelArray* side : {&m_arrBidLevels, &m_arrAskLevels})
            for (int i = 0; i <= side->GetLastIndex(); ++i)
                scale = std::max(scale, static_cast<double>(side->GetAt(i).GetVolume()));
    }
    if (best)
        if (CStockKey* key = GetStockKey())
            for (int r = 0; r < 5; ++r)
                for (int f : {kItemBidVolume + r, kItemAskVolume + r}) {
                    const int v = key->GetField(f);
                    if (!Missing(v)) scale = std::max(scale, static_cast<double>(v));
                }
    return scale;
}

// Starts with bars three times the wider price column, at least 50, and shrinks them until
// everything fits. With texts of 200 in total and price columns of 50, a width of 600 keeps bars
// of 150 and gaps of (600 - 200 - 300 - 30) / 3 = 23. A width of 400 gives bars of 77 and gaps of
// 5.
void CTickBATableWnd::SetBarColumns(const CRect& area) {
    int bar = std::max(3 * std::max(m_anColWidth[1], m_anColWidth[2]), 50);
    const int own = m_anColWidth[0] + m_anColWidth[1] + m_anColWidth[2] + m_anColWidth[3];
    const int gap = 5;
    while (own + 2 * bar + 3 * gap + 30 >= area.Width()) {
        if (--bar <= 0) {
            bar = 0;
            break;
        }
    }
    m_nBarWidth = bar;
    m_nGap = bar > 0 ? (area.Width() - own - 2 * bar - 30) / 3 : gap;
    // Bars squeezed below 50 are switched off altogether; in the same example a width of 340 would
    // leave only 47.
    m_bBars = bar >= 50;
}

// Six slots from left to right: bid volume, bid bar, bid price, ask price, ask bar, ask volume.
// The three variable gaps and the two fixed ones of 15 are the ones SetBarColumns set aside, so
// the two methods must change together. Without bars, slots 1 and 4 stay empty and the texts
// spread out by FitColumns.
void CTickBATableWnd::ColumnPlaces(const CRect& area, std::array<CRect, 6>& cols) {
    for (CRect& c : cols) c.SetRectEmpty();
    if (m_bBars) {
        int x = area.left;
        cols[0] = CRect(x, area.top, x + m_anColWidth[0], area.bottom);
        x = cols[0].right + m_nGap;
        cols[1] = CRect(x, area.top, x + m_nBarWidth, area.bottom);
        x = cols[1].right + 15;
        cols[2] = CRect(x, area.top, x + m_anColWidth[1], area.bottom);
        x = cols[2].right + m_nGap;
        cols[3] = CRect(x, area.top, x + m_anColWidth[2], area.bottom);
        x = cols[3].right + 15;
        cols[4] = CRect(x, area.top, x + m_nBarWidth, area.bottom);
        x = cols[4].right + m_nGap;
        cols[5] = CRect(x, area.top, x + m_anColWidth[3], area.bottom);
        return;
    }
    const std::array<int, 5> widths{m_anColWidth[0], m_anColWidth[1], m_anColWidth[2], m_anColWidth[3], 0};
    int gap = 0;
    const int common = FitColumns(widths, area.Width(), gap);
    int x = area.left;
    // cols[0], [2], [3], [5] hold the four text columns.
    const int slot[] = {0, 2, 3, 5};
    for (int i = 0; i < 4; ++i) {
        const int w = common ? common : widths[static_cast<size_t>(i)];
        cols[static_cast<size_t>(slot[i])] = CRect(x, area.top, x + w, area.bottom);
        x += w + gap;
    }
}

// ---- painting ----

void CTickBATableWnd::DrawBarCell(CDC* pDC, const CRect& cell, double value, BOOL bid) {
    CTickModeData* data = GetHostModeData();
    // The scale covers the same parts that DrawTables shows for this table; a different choice
    // here would make bars too long or too short.
    const double scale = BarScale(TableOf() != kLevelsOnly, TableOf() != kBestN);
    if (!data || !(scale > 0) || !(value > 0) || cell.IsRectEmpty()) return;
    CFontRef* text = data->GetFont(0);
    // The bar is one pixel lower than a digit of the text font and stands on the cell's bottom
    // edge, which leaves a space between the bars of neighbouring rows.
    const int h = text ? std::max(static_cast<int>(text->CalcTextSizeCached(pDC, "8").cy) - 1, 1) : cell.Height();
    const CRect bar(cell.left, cell.bottom - h, cell.right, cell.bottom);
    CBar::DrawBar(pDC, bar, scale, value, SchemeColor(bid ? 307 : 308), bid ? 3 : 2);
}

// Draws the header with totals and captions, then the rows, and returns the y below the last one,
// where DrawTables continues with the price levels. SetBarColumns must have run before, as the
// places depend on its widths.
int CTickBATableWnd::DrawBestRows(CDC* pDC, const CRect& area, int rows, int top) {
    CTickModeData* data = GetHostModeData();
    CStockKey* key = GetStockKey();
    if (!data || !key) return top;
    const int header = std::max(GetLineHeight(pDC, 0, FALSE, TRUE), GetLineHeight(pDC, 1, FALSE, TRUE));
    const int line = GetLineHeight(pDC, 1, FALSE, TRUE);
    const int paren = TextWidth(pDC, data->GetFont(1), ")");
    std::array<CRect, 6> cols;
    ColumnPlaces(area, cols);
    auto at = [&](int c, int y, int h) { return CRect(cols[static_cast<size_t>(c)].left, y, cols[static_cast<size_t>(c)].right, y + h); };
    CellRequest r;
    r.area = area;
    r.cell = at(0, top, header);
    r.item = kItemBidTotal;
    DrawValueCell(pDC, r);
    r.cell = at(2, top, header);
    r.item = kItemBidPrice;
    DrawLabelCell(pDC, r);
    r.cell = at(3, top, header);
    r.item = kItemAskPrice;
    DrawLabelCell(pDC, r);
    r.cell = at(5, top, header);
    r.item = kItemAskTotal;
    DrawValueCell(pDC, r);
    int y = top + header;
    for (int row = 0; row < rows; ++row) {
        if (y + line > area.bottom + 1) break;
        // The best five come from fields 17-36; deeper books repeat nothing.
        if (row < 5) {
            CRect c = at(0, y, line);
            // The volume ends one closing parenthesis before the column's edge, so its digits
            // stand under those of the total above.
            c.right -= paren;
            r.cell = c;
            r.item = kItemBidVolume + row;
            DrawValueCell(pDC, r);
            r.cell = at(2, y, line);
            r.item = kItemBidPrice + row;
            DrawValueCell(pDC, r);
            r.cell = at(3, y, line);
            r.item = kItemAskPrice + row;
            DrawValueCell(pDC, r);
            c = at(5, y, line);
            c.right -= paren;
            r.cell = c;
            r.item = kItemAskVolume + row;
            DrawValueCell(pDC, r);
            if (m_bBars) {
                DrawBarCell(pDC, at(1, y, line), key->GetField(kItemBidVolume + row), TRUE);
                DrawBarCell(pDC, at(4, y, line), key->GetField(kItemAskVolume + row), FALSE);
            }
        }
        y += line;
    }
    return y;
}

void CTickBATableWnd::DrawLevelCell(CDC* pDC, const CRect& cell, const CRect& area, const CPriceLevel* level, BOOL price,
                                    BOOL bid) {
    CTickModeData* data = GetHostModeData();
    CStockKey* key = GetStockKey();
    // The two sides can differ in length; the shorter one passes null here and its cells stay
    // blank.
    if (!level || !data || !key) return;
    (void)bid;
    if (price) {
        if (level->GetPrice() == 0) return;
        CString text;
        key->GetPriceString(level->GetPrice(), text, QVFMT_PLAIN);
        const int up = key->GetField(FID_LIMIT_UP), down = key->GetField(FID_LIMIT_DOWN), ref = key->GetField(FID_REF);
        int colour = 27, back = 20;
        // The same order of tests as in ValueColour, so a level at a limit price looks like a best
        // quote at that price.
        if (!Missing(up) && level->GetPrice() == up) {
            colour = 347;
            back = 31;
        } else if (!Missing(down) && level->GetPrice() == down) {
            colour = 348;
            back = 33;
        } else if (!Missing(ref) && ref >= 1 && level->GetPrice() != ref) {
            colour = level->GetPrice() > ref ? 28 : 29;
        }
        DrawText(pDC, text, cell, area, data->GetFont(1), TRUE, SchemeColor(colour), SchemeColor(back), DT_RIGHT);
        return;
    }
    if (level->GetVolume() == 0) return;
    CString text;
    text.Format("%d", level->GetVolume());
    CRect c = cell;
    c.right -= TextWidth(pDC, data->GetFont(1), ")");
    DrawText(pDC, text, c, area, data->GetFont(1), TRUE, SchemeColor(27), SchemeColor(20), DT_RIGHT);
}

// Draws the header and the part of the price list that the scroll position selects. The header
// uses the level totals rather than the symbol's own fields.
int CTickBATableWnd::DrawLevelRows(CDC* pDC, const CRect& area, int top) {
    const int header = std::max(GetLineHeight(pDC, 0, FALSE, TRUE), GetLineHeight(pDC, 1, FALSE, TRUE));
    const int line = GetLineHeight(pDC, 1, FALSE, TRUE);
    if (line <= 0) return top;
    std::array<CRect, 6> cols;
    ColumnPlaces(area, cols);
    auto at = [&](int c, int y, int h) { return CRect(cols[static_cast<size_t>(c)].left, y, cols[static_cast<size_t>(c)].right, y + h); };
    CellRequest r;
    r.area = area;
    r.levelTotals = TRUE;
    r.cell = at(0, top, header);
    r.item = kItemBidTotal;
    DrawValueCell(pDC, r);
    r.cell = at(2, top, header);
    r.item = kItemBidLevels;
    DrawLabelCell(pDC, r);
    r.cell = at(3, top, header);
    r.item = kItemAskLevels;
    DrawLabelCell(pDC, r);
    r.cell = at(5, top, header);
    r.item = kItemAskTotal;
    DrawValueCell(pDC, r);
    const int total = std::max(LevelCount(m_arrBidLevels), LevelCount(m_arrAskLevels));
    const int visible = std::max((area.bottom - top - header) / line, 0);
    int first = 0;
    if (total > visible) {
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_ALL;
        // When the list is too long but the bar has no range yet, only the header is drawn,
        // because the first row is unknown.
        if (!m_scrollBar.GetSafeHwnd() || !m_scrollBar.GetScrollInfo(&info) || info.nMax == 0) return top + header;
        // The position is limited once more by the rows that fit now: with a maximum of 29 and 10
        // visible, the first row is at most 29 - 10 + 1 = 20.
        first = std::clamp(info.nPos, 0, std::max(info.nMax - visible + 1, 0));
    }
    const int bids = LevelCount(m_arrBidLevels), asks = LevelCount(m_arrAskLevels);
    int y = top + header;
    for (int row = first; row < total && row < first + visible; ++row) {
        // Bid level r is the r-th highest bid, ask level r the r-th lowest ask.
        const CPriceLevel* bid = row < bids ? &m_arrBidLevels.GetAt(bids - 1 - row) : nullptr;
        const CPriceLevel* ask = row < asks ? &m_arrAskLevels.GetAt(row) : nullptr;
        DrawLevelCell(pDC, at(0, y, line), area, bid, FALSE, TRUE);
        DrawLevelCell(pDC, at(2, y, line), area, bid, TRUE, TRUE);
        DrawLevelCell(pDC, at(3, y, line), area, ask, TRUE, FALSE);
        DrawLevelCell(pDC, at(5, y, line), area, ask, FALSE, FALSE);
        if (m_bBars) {
            if (bid) DrawBarCell(pDC, at(1, y, line), bid->GetVolume(), TRUE);
            if (ask) DrawBarCell(pDC, at(4, y, line), ask->GetVolume(), FALSE);
        }
        y += line;
    }
    return y;
}

void CTickBATableWnd::DrawEmptyNotice(CDC* pDC, const CRect& area) {
    CTickModeData* data = GetHostModeData();
    if (!data) return;
    const CString text = CStrUtil::LoadResourceString(kStrEmptyPrefix) + CStrUtil::LoadResourceString(kStrEmptyTitle);
    DrawCellText(pDC, text, area.left, area.top, &area, data->GetLargerFont(1), SchemeColor(120), SchemeColor(20),
                 ETO_CLIPPED);
}

// Chooses the drawing method by table and, for the price tables, prepares the shared columns
// first: clear, measure, fit the bars, then draw. Screen painting and DrawToDC both come through
// here.
void CTickBATableWnd::DrawTables(CDC* pDC, const CRect& client) {
    const Table table = TableOf();
    if (table == kNone) {
        DrawEmptyNotice(pDC, client);
        return;
    }
    if (table == kMarketStats) {
        // The title's rectangle must be set before the grid is drawn, since the grid begins below
        // it.
        PlaceMarketTitle(pDC, client);
        DrawMarketTitle(pDC);
        if (m_nMarket == 4) DrawMarketSectionGrid(pDC, client);
        else DrawMarketGrid(pDC, client);
        return;
    }
    if (table == kQuoteStats5 || table == kQuoteStats4) {
        DrawQuoteStatistics(pDC, client, table == kQuoteStats4);
        return;
    }
    if (table == kHKQueue) {
        DrawHKQueueTables(pDC, client);
        return;
    }
    if (table == kEmerging || table == kEmergingLevels) {
        DrawEmergingTables(pDC, client, table == kEmerging);
        return;
    }
    if (table == kType27) {
        DrawType27Tables(pDC, client);
        return;
    }
    // The measuring methods only raise widths, so without this the columns would never become
    // narrower again.
    m_anColWidth.fill(0);
    CRect area = client;
    // Keeps 18 pixels free for the bar, which is 16 wide. In the bare full screen the bar lies
    // outside the rows and needs no room.
    if (m_bScrollNeeded && GetHostModeData() && !IsFullScreenBare(this)) area.right -= 18;
    const int best = table == kBestN ? GetBestRowCount() : 5;
    if (table != kLevelsOnly) MeasureBestColumns(pDC, best);
    if (table != kBestN) MeasureLevelColumns(pDC);
    SetBarColumns(area);
    // This comes after SetBarColumns, which sets m_bBars from the width alone. Without any volume
    // the bars go, and ColumnPlaces spreads the text columns over the space.
    if (!(BarScale(table != kLevelsOnly, table != kBestN) > 0)) m_bBars = FALSE;
    int y = area.top;
    if (table == kBestAndLevels) {
        y = DrawBestRows(pDC, area, 5, y);
        // The 5 pixels between the two tables are also part of the offset in GetTableRect.
        DrawLevelRows(pDC, area, y + 5);
    } else if (table == kLevelsOnly) {
        DrawLevelRows(pDC, area, y);
    } else {
        DrawBestRows(pDC, area, m_bBars ? 5 : best, y);
    }
}

void CTickBATableWnd::OnDraw(CDC* pDC) {
    PaintClipBox(pDC, [this](CDC* dc, const CRect& clip) {
        CRect inner;
        GetClientRect(&inner);
        inner.DeflateRect(1, 1);
        // Nothing is drawn until the parent is ready and a symbol is set, or when the part to
        // repaint lies only in the one-pixel border.
        if (IsParentReady() && GetStockKey() && Meets(inner, clip)) DrawTables(dc, inner);
    });
    // The bar stays on top of what the memory DC copied.
    if (m_bScrollNeeded && m_scrollBar.GetSafeHwnd() && m_scrollBar.IsWindowVisible()) {
        m_scrollBar.Invalidate(FALSE);
        m_scrollBar.UpdateWindow();
    }
}

// Draws the window's content into a foreign device context. The background is filled here for the
// whole client area, and the child controls are drawn separately at the end, since they are
// windows of their own.
void CTickBATableWnd::DrawToDC(CDC* pDC, int) {
    if (!pDC || !GetSafeHwnd()) return;
    CRect client;
    GetClientRect(&client);
    pDC->FillSolidRect(&client, SchemeColor(20));
    if (!IsParentReady() || !GetStockKey()) return;
    CRect inner = client;
    inner.DeflateRect(1, 1);
    // Here a symbol without a table leaves only the background, while on screen DrawTables shows
    // the notice.
    if (TableOf() == kNone) return;
    // Printed, a symbol of type 26 gets the empty-detail message.
    if (CStockKey* key = GetStockKey(); key && key->GetSymbolType() == 26) {
        DrawEmptyNotice(pDC, inner);
        return;
    }
    DrawTables(pDC, inner);
    // The controls that are shown, at their places.
    for (CButton* radio : {&m_btnNoUpDown, &m_btnWithUpDown}) {
        if (!radio->GetSafeHwnd() || !radio->IsWindowVisible()) continue;
        CRect r;
        radio->GetWindowRect(&r);
        ScreenToClient(&r);
        const int saved = pDC->SaveDC();
        // A control prints itself from its own origin, so the origin is moved to its place in the
        // window. Saving and restoring the context keeps one shift from adding to the next.
        pDC->OffsetViewportOrg(r.left, r.top);
        radio->SendMessage(WM_PRINT, reinterpret_cast<WPARAM>(pDC->GetSafeHdc()), PRF_CLIENT);
        pDC->RestoreDC(saved);
    }
    for (CQVTwoStateBtn& button : m_btnMarket)
        if (button.GetSafeHwnd() && button.IsWindowVisible()) button.Printing(pDC);
    if (m_bScrollNeeded && m_scrollBar.GetSafeHwnd() && m_scrollBar.IsWindowVisible()) m_scrollBar.Printing(pDC);
}
