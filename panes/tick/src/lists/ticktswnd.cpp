// The tick pane's time-and-sales list: creation, rows, notifications and
// scrolling (painting in ticktswnd_paint.cpp).
#include "panes/tick/lists/ticktswnd.h"

#include "common/paint/colorset.h"
#include "common/stock/quotecheck.h"
#include "dizi/flatscrollbar.h"
#include "dizi/qvtooltip.h"
#include "dizi/qvtwostatebtn.h"
#include "pages/modes/modedata.h"
#include "panes/tick/pane/tickmodedata.h"
#include "panes/tick/pane/tickpanewnd.h"
#include "qvstock/qvstock.h"
#include "resources/strings.h"

#include <algorithm>
#include <typeinfo>
#include <cstring>

IMPLEMENT_DYNCREATE(CTickTSWnd, CTickListWnd)

BEGIN_MESSAGE_MAP(CTickTSWnd, CTickListWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
    ON_COMMAND(CTickTSWnd::kOrderCommand, OnOrderButton)
END_MESSAGE_MAP()

namespace {

constexpr int kButtonBitmap = 88;
constexpr UINT kStrNewestAtTop = 39150;
constexpr UINT kStrNewestAtBottom = 39151;
constexpr int kQuoteRef = 6;
constexpr int kQuoteLimitUp = 10;
constexpr int kQuoteLimitDown = 11;

int SchemeStyle(CColorSet* scheme) { return scheme ? scheme->GetStyle() : 0; }

} // namespace

CTickTSWnd::CTickTSWnd() : m_limitUp(QV_MISSING), m_limitDown(QV_MISSING) {
    m_rows.SetLogName("CTickTSWnd");
    SetHearsAllSymbols(false);   // the list follows its pane's symbol only
}

CTickTSWnd::~CTickTSWnd() {
    if (m_toolTip && m_toolTip->GetSafeHwnd()) m_toolTip->DestroyWindow();
}

BOOL CTickTSWnd::HasInfoTicks(const CStockKey* key) {
    if (!key || key->GetSymbolType() != 16) return FALSE;
    const int sub = key->GetSubType();
    return sub == 2 || (sub >= 201 && sub <= 205) || (sub >= 301 && sub <= 304);
}

// ---- creation and layout ----

int CTickTSWnd::OnCreate(LPCREATESTRUCT lpcs) {
    if (CTickChildWnd::OnCreate(lpcs) == -1) return -1;
    m_rcBarPlaced.SetRectEmpty();
    m_rcButtonPlaced.SetRectEmpty();
    if (!CreateScrollBar()) return -1;
    if (CStockKey* key = GetStockKey()) m_layout = GetLayoutForSymbolType(key->GetSymbolType());
    MeasureHeights();
    m_orderButton = std::make_unique<CQVTwoStateBtn>();
    if (!m_orderButton->Create("", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | BS_CENTER, CRect(0, 0, 0, 0), this,
                               kOrderButtonId))
        return -1;
    m_orderButton->InitBitmap(kButtonBitmap, CSize(16, 16), 0);
    m_orderButton->SetButtonStyle(2, TRUE);
    m_orderButton->ShowWindow(SW_SHOW);
    m_toolTip = std::make_unique<CQVToolTip>();
    if (!m_toolTip->Create(this)) return -1;
    return 0;
}

void CTickTSWnd::OnSize(UINT type, int cx, int cy) {
    CWnd::OnSize(type, cx, cy);
    if (type != SIZE_MINIMIZED && cx != 0 && cy != 0) {
        LayoutParts(cx, cy);
        UpdateScrollBar(4);
        RecalcColumnWidths(TRUE, TRUE);
        Invalidate(FALSE);
    } else if (m_scroll && m_scroll->GetSafeHwnd()) {
        m_scroll->ShowWindow(SW_HIDE);
    }
}

void CTickTSWnd::LayoutParts(int cx, int cy) {
    m_rcList.SetRect(0, 0, cx, cy);
    m_rcList.DeflateRect(1, 1);
    PlaceParts();
}

void CTickTSWnd::RelayoutClient() {
    if (!GetSafeHwnd()) return;
    CRect client;
    GetClientRect(&client);
    LayoutParts(client.Width(), client.Height());
}

bool CTickTSWnd::BarShown() const {
    return m_scroll && m_scroll->GetSafeHwnd() && (m_scroll->GetStyle() & WS_VISIBLE) != 0;
}

bool CTickTSWnd::RelayoutForNewRows(bool barShown, bool scrollable, CRect& client) {
    client.SetRectEmpty();
    if (!GetSafeHwnd()) return scrollable;
    GetClientRect(&client);
    const PlacedFor now{client, m_titleHeight, m_rowHeight, scrollable, barShown};
    if (m_bPlaced && now == m_placedFor) return scrollable;
    LayoutParts(client.Width(), client.Height());
    return IsScrollable() != FALSE;
}

void CTickTSWnd::PlaceParts() {
    const int barLeft = m_rcList.right - 16;
    const int barBottom = std::max(m_rcList.bottom - 16, m_rcList.top);
    m_rcTitle = m_rcList;
    m_rcTitle.bottom = m_rcTitle.top + m_titleHeight;
    m_rcBody = m_rcList;
    m_rcBody.top = m_rcList.top + m_titleHeight;
    // New trades relayout the list: the bar and the button move only when
    // their places changed.
    const CRect bar(barLeft, m_rcList.top, barLeft + 16, barBottom);
    if (m_scroll && m_scroll->GetSafeHwnd() && bar != m_rcBarPlaced) {
        m_scroll->MoveWindow(bar.left, bar.top, bar.Width(), bar.Height(), FALSE);
        m_rcBarPlaced = bar;
    }
    const CRect button(barLeft, barBottom, barLeft + 16, barBottom + std::min(16, m_rcList.bottom - barBottom));
    if (m_orderButton && m_orderButton->GetSafeHwnd() && button != m_rcButtonPlaced) {
        m_orderButton->MoveWindow(button.left, button.top, button.Width(), button.Height(), FALSE);
        m_rcButtonPlaced = button;
    }
    const BOOL shown = IsScrollable() && !(GetHostModeData() && IsFullScreenBare(this));
    if (m_scroll && m_scroll->GetSafeHwnd() && ((m_scroll->GetStyle() & WS_VISIBLE) != 0) != (shown != FALSE))
        m_scroll->ShowWindow(shown ? SW_SHOW : SW_HIDE);
    if (shown) {
        m_rcTitle.right = barLeft;
        m_rcBody.right = barLeft;
    }
    CRect client;
    if (GetSafeHwnd()) GetClientRect(&client);
    m_placedFor = PlacedFor{client, m_titleHeight, m_rowHeight, IsScrollable() != FALSE, BarShown()};
    m_bPlaced = GetSafeHwnd() != nullptr;
}

// ---- hooks ----

void CTickTSWnd::OnDraw(CDC* pDC) {
    if (!pDC) return;
    CRect clip;
    pDC->GetClipBox(&clip);
    PaintList(pDC, clip);
}

BOOL CTickTSWnd::OnEraseBkgnd(CDC*) { return TRUE; }

void CTickTSWnd::OnSymbolChanged() {
    ResetColumnWidths();
    if (CStockKey* key = GetStockKey()) {
        m_layout = GetLayoutForSymbolType(key->GetSymbolType());
        RefreshInfoTicks(key, HasInfoTicks(key));
        m_refPrice = key->GetField(kQuoteRef);
    }
    RebuildRows(TRUE);
    RelayoutClient();
    m_lastRow = -1;
    UpdateScrollBar(1);
    RecalcColumnWidths(TRUE, TRUE);
    if (m_scroll && m_scroll->GetSafeHwnd()) m_scroll->ColorSetChange(SchemeStyle(GetColorScheme()));
    if (GetSafeHwnd()) Invalidate(FALSE);
}

void CTickTSWnd::OnFontChanged() {
    ResetColumnWidths();
    if (!GetSafeHwnd()) return;
    MeasureHeights();
    RelayoutClient();
    UpdateScrollBar(2);
    RecalcColumnWidths(TRUE, TRUE);
    Invalidate(FALSE);
}

void CTickTSWnd::OnColorChanged() {
    if (!GetSafeHwnd()) return;
    if (m_scroll && m_scroll->GetSafeHwnd()) m_scroll->ColorSetChange(SchemeStyle(GetColorScheme()));
    Invalidate(FALSE);
}

void CTickTSWnd::OnShowChild(BOOL shown) {
    ApplyLatestAtTop(FALSE, FALSE);
    ResetColumnWidths();
    if (GetSafeHwnd()) MeasureHeights();
    if (shown) OnSymbolChanged();
}

void CTickTSWnd::OnDataReload() {
    ResetColumnWidths();
    if (!GetSafeHwnd()) return;
    RelayoutClient();
    UpdateScrollBar(5);
    RecalcColumnWidths(TRUE, TRUE);
    CClientDC dc(this);
    CRect client;
    GetClientRect(&client);
    PaintList(&dc, client);
}

BOOL CTickTSWnd::IsTradeTickUpdated(int kind) {
    CStockKey* key = GetStockKey();
    return key && key->IsTickUpdated(kind);
}

BOOL CTickTSWnd::RefreshInfoTicks(CStockKey* key, BOOL flag) {
    if (!flag || !key) return FALSE;
    key->UpdateTick(CTickListRows::kEventKind, 0, 0);
    return TRUE;
}

void CTickTSWnd::RebuildRows(BOOL full) {
    m_tradesSeen.Forget();
    CStockKey* key = GetStockKey();
    if (!key) {
        m_rows.Clear();
        return;
    }
    m_rows.Rebuild(CStockKeyTickSource(key), full, HasInfoTicks(key));
}

void CTickTSWnd::ApplyLatestAtTop(BOOL toggle, BOOL markPageChanged) {
    CTickPaneWnd* pane = FindHostTickPane(nullptr);
    CTickModeData* data = GetHostModeData();
    if (!pane || !data) return;
    if (toggle) {
        m_latestAtTop = data->GetLatestAtTop() ? FALSE : TRUE;
        data->SetLatestAtTop(m_latestAtTop ? 1 : 0);
    } else {
        m_latestAtTop = data->GetLatestAtTop() ? TRUE : FALSE;
    }
    if (m_orderButton && m_orderButton->GetSafeHwnd()) m_orderButton->SetCheck(m_latestAtTop ? 0 : 1);
    if (m_toolTip && m_toolTip->GetSafeHwnd() && m_orderButton && m_orderButton->GetSafeHwnd())
        m_toolTip->AddWindowTool(m_orderButton.get(),
                                 CStrUtil::LoadResourceString(m_latestAtTop ? kStrNewestAtTop : kStrNewestAtBottom));
    if (markPageChanged) pane->MarkPageModified(1);
}

void CTickTSWnd::OnOrderButton() {
    ApplyLatestAtTop(TRUE, TRUE);
    UpdateScrollBar(6);
    RecalcColumnWidths(TRUE, TRUE);
    Invalidate(FALSE);
}

// ---- notifications ----

void CTickTSWnd::RepaintAll() {
    if (!GetSafeHwnd()) return;
    if (IsPaneRepaintDeferred()) {
        SetPaneRepaintPending(TRUE);
        return;
    }
    InvalidateUnlessPending(this, nullptr, FALSE);
}

BOOL CTickTSWnd::IsOtherSymbol(LPARAM data) {
    CTickPaneWnd* pane = FindHostTickPane(nullptr);
    CStockKey* key = pane ? pane->GetStockKey() : nullptr;
    const qv::SymbolData* symbol = key ? key->GetData() : nullptr;
    if (!data || !symbol || symbol->Id().empty()) return FALSE;
    // The record's id (at most 24 bytes, ended by a zero when shorter)
    // against the key's id, in any letter case. The record names the id as
    // the key spells it nearly always: the same bytes answer at once.
    constexpr size_t kRecordId = 24;
    const std::string& id = symbol->Id();
    const char* record = reinterpret_cast<const char*>(data);
    if (id.size() > kRecordId) return TRUE;
    if (std::memcmp(record, id.data(), id.size()) == 0) [[likely]]
        return id.size() < kRecordId && record[id.size()] != '\0' ? TRUE : FALSE;
    return IsOtherSymbolFolded(record, id);
}

BOOL CTickTSWnd::IsOtherSymbolFolded(const char* record, const std::string& id) {
    constexpr size_t kRecordId = 24;
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    for (size_t i = 0; i < id.size(); ++i)
        if (lower(record[i]) != lower(id[i])) return TRUE;
    return id.size() < kRecordId && record[id.size()] != '\0' ? TRUE : FALSE;
}

void CTickTSWnd::OnVDDataNotify(WPARAM kind, LPARAM data, BOOL forThisSymbol) {
    if (!forThisSymbol) return;
    CStockKey* key = GetStockKey();
    if (!key) [[unlikely]] {
        RepaintAll();
        return;
    }
    // A trade or a quote with trades (kinds 4 and 5) takes the straight way;
    // the kinds that build the rows anew are handled out of line.
    if (kind != 4 && kind != 5) [[unlikely]] {
        OnRowsNotify(kind, data, key);
        return;
    }
    if (data && IsOtherSymbol(data)) return;
    BOOL infoChanged = FALSE;
    if (data && HasEventKind(data)) [[unlikely]] {
        RefreshInfoTicks(key, TRUE);
        infoChanged = TRUE;
    }
    if (kind == 4 && key->IsQuoteUpdated()) {
        const int ref = key->GetField(kQuoteRef);
        if (ref != m_refPrice) [[unlikely]]
            TakeReference(key, ref);
    }
    // Trades the list took already (the notification changed the book, not
    // the trades) are not taken again.
    if (infoChanged || (IsTradeTickUpdated(m_tickKind) && !TradesSeen(key))) {
        const int oldLast = m_lastRow;
        const bool events = HasInfoTicks(key) != FALSE;
        m_rows.Rebuild(CStockKeyTickSource(key), FALSE, events ? TRUE : FALSE);
        // A list whose repaint waits for its pane measures when it paints:
        // the next notification takes the trades again.
        if (OnTicksAppended(oldLast, key, events) && MarksTradesSeen())
            m_tradesSeen.Take(key, m_tickKind, events ? CTickListRows::kEventKind : 0, RECT{});
        else
            m_tradesSeen.Forget();
    }
    if (kind == 4) {
        const int up = key->GetField(kQuoteLimitUp);
        const int down = key->GetField(kQuoteLimitDown);
        if (up != m_limitUp || down != m_limitDown) [[unlikely]]
            TakeLimits(up, down);
    }
}

bool CTickTSWnd::HasEventKind(LPARAM data) {
    // 22 tick kinds as 16-bit values from byte 24, all looked at (the
    // compiler compares them side by side).
    const auto* kinds = reinterpret_cast<const unsigned short*>(reinterpret_cast<const char*>(data) + 24);
    unsigned any = 0;
    for (int i = 0; i < 22; ++i) any |= kinds[i] == CTickListRows::kEventKind ? 1u : 0u;
    return any != 0;
}

void CTickTSWnd::TakeReference(CStockKey* key, int ref) {
    if (!IsValidQuoteValue(ref, key->GetSymbolType(), key->GetSubType())) return;
    m_refPrice = ref;
    RepaintAll();
}

void CTickTSWnd::TakeLimits(int up, int down) {
    m_limitUp = up;
    m_limitDown = down;
    RepaintAll();
}

void CTickTSWnd::OnRowsNotify(WPARAM kind, LPARAM data, CStockKey* key) {
    if (kind == 0 || kind > 6) return;
    if (kind <= 3) {
        RefreshInfoTicks(key, HasInfoTicks(key));
        m_refPrice = key->GetField(kQuoteRef);
        RebuildRows(TRUE);
        m_lastRow = -1;
        UpdateScrollBar(3);
        RecalcColumnWidths(TRUE, TRUE);
        RelayoutClient();
        RepaintAll();
        return;
    }
    // Kind 6: one tick kind, 16 bits at byte 20.
    BOOL infoChanged = FALSE;
    if (data) {
        const auto* tickKind = reinterpret_cast<const unsigned short*>(reinterpret_cast<const char*>(data) + 20);
        if (*tickKind == CTickListRows::kEventKind) infoChanged = RefreshInfoTicks(key, TRUE);
    }
    if (!IsTradeTickUpdated(m_tickKind) && !infoChanged) return;
    RebuildRows(TRUE);
    RelayoutClient();
    UpdateScrollBar(3);
    RecalcColumnWidths(TRUE, TRUE);
    RepaintAll();
}

bool CTickTSWnd::TradesSeen(CStockKey* key) {
    return MarksTradesSeen() &&
           m_tradesSeen.Holds(key, m_tickKind, HasInfoTicks(key) ? CTickListRows::kEventKind : 0, RECT{});
}

bool CTickTSWnd::MarksTradesSeen() const {
    // The plain list; a kind of list with rows or a layout of its own takes
    // every notification as it did.
    return typeid(*this) == typeid(CTickTSWnd);
}

bool CTickTSWnd::OnTicksAppended(int oldLastRow, CStockKey* key, bool events) {
    if (!GetSafeHwnd()) return false;
    // The bar's style read once, for whether it shows and for its update: a
    // bar without WS_VISIBLE is not visible whatever its parents are.
    const int barStyleShown =
        m_scroll && m_scroll->GetSafeHwnd() ? static_cast<int>((m_scroll->GetStyle() & WS_VISIBLE) != 0) : -1;
    // Whether the rows outgrow the body (IsScrollable with the key known):
    // the rows are built, and the body changes only with a relayout.
    bool scrollable = GetVisibleRowCount() < m_rows.GetRowCount();
    // The client as the relayout check reads it: the whole window the new
    // trades invalidate (placing the bar and the button leaves it as it is).
    CRect client;
    if (scrollable || (barStyleShown == 1 && m_scroll->IsWindowVisible())) {
        const SCROLLINFO info = GetScrollState();
        const BOOL newestInView = oldLastRow == info.nPos + static_cast<int>(info.nPage) - 1 ||
                                  (m_latestAtTop && info.nPos == 0);
        const BOOL empty = info.nPos == 0 && info.nPage == 0;
        scrollable = RelayoutForNewRows(UpdateScrollBar(3, barStyleShown), scrollable, client);
        if (IsPaneRepaintDeferred()) {
            SetPaneRepaintPending(TRUE);
            return false;
        }
        const BOOL widened = RecalcColumnWidthsOf(key, scrollable, events);
        if (widened || newestInView || empty) InvalidateUnlessPending(this, &client, FALSE);
        return true;
    }
    scrollable = RelayoutForNewRows(UpdateScrollBar(3, barStyleShown), scrollable, client);
    if (IsPaneRepaintDeferred()) {
        SetPaneRepaintPending(TRUE);
        return false;
    }
    RecalcColumnWidthsOf(key, scrollable, events);
    InvalidateUnlessPending(this, &client, FALSE);
    return true;
}

// ---- scrolling ----

bool CTickTSWnd::UpdateScrollBar(int reason, int barStyleShown) {
    if (!m_scroll || !m_scroll->GetSafeHwnd()) return false;
    const auto styleShown = [&] {
        return barStyleShown >= 0 ? barStyleShown != 0 : (m_scroll->GetStyle() & WS_VISIBLE) != 0;
    };
    const int rowCount = m_rows.GetRowCount();
    const int oldLastRow = m_lastRow;
    m_lastRow = rowCount - 1;
    const int page = GetVisibleRowCount();
    const int maxPos = m_lastRow - page + 1;
    if (page >= rowCount || !GetStockKey()) {
        SCROLLINFO now{};
        now.cbSize = sizeof(now);
        now.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        m_scroll->GetScrollInfo(&now);
        if (now.nMin != 0 || now.nMax != 0 || now.nPage != 0 || now.nPos != 0) {
            SCROLLINFO zero{};
            zero.cbSize = sizeof(zero);
            zero.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
            m_scroll->SetScrollInfo(&zero, TRUE);
        }
        if (styleShown()) m_scroll->ShowWindow(SW_HIDE);
        return false;
    }
    if (page == 0) {
        m_scroll->ShowWindow(SW_SHOW);
        return true;
    }
    SCROLLINFO old{};
    old.cbSize = sizeof(old);
    old.fMask = SIF_ALL;
    // The list always sets a page; a bar without one has no information yet.
    const BOOL had = m_scroll->GetScrollInfo(&old) && old.nPage > 0;
    const int newest = m_latestAtTop ? 0 : maxPos;
    const BOOL atEnd = had && old.nPos + static_cast<int>(old.nPage) == old.nMax + 1;
    int pos = newest;
    switch (reason) {
    case 2: case 3: case 4:
        if (had) {
            if (m_latestAtTop)
                // Newest first: position 0 keeps the newest rows in view; a
                // view scrolled back moves with the rows added above it so
                // that it keeps showing the same trades.
                pos = old.nPos == 0 || oldLastRow < 0 ? std::min(old.nPos, maxPos)
                                                      : std::min(old.nPos + std::max(m_lastRow - oldLastRow, 0), maxPos);
            else
                pos = atEnd ? maxPos : std::min(old.nPos, maxPos);
        }
        break;
    case 6:
        if (had && !(old.nPos == 0 || atEnd)) pos = std::min(old.nPos, maxPos);
        break;
    default:
        break;
    }
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    info.nMax = std::max(m_lastRow, 0);
    info.nPage = static_cast<UINT>(page);
    info.nPos = std::max(pos, 0);
    // A trade that leaves the bar as it was does not repaint it.
    const BOOL same = old.nMin == info.nMin && old.nMax == info.nMax && old.nPage == info.nPage && old.nPos == info.nPos;
    // The bar repaints whole: while a repaint of it is already pending
    // (between paints, trade after trade) it is not asked for again.
    if (!same) {
        m_scroll->SetScrollInfo(&info, FALSE);
        InvalidateUnlessPending(m_scroll.get(), nullptr, FALSE);
    }
    if (!styleShown()) m_scroll->ShowWindow(SW_SHOW);
    return true;
}

void CTickTSWnd::GetVisibleRowRange(BOOL scrollable, int& first, int& last) {
    first = last = -1;
    const int lastRow = m_rows.GetRowCount() - 1;
    if (lastRow < 0) return;
    if (!scrollable) {
        first = m_latestAtTop ? lastRow : 0;
        last = m_latestAtTop ? 0 : lastRow;
        return;
    }
    // The bar's position and page, read once (0 without a bar).
    const SCROLLINFO bar = GetScrollState();
    const int pos = bar.nPos;
    const int page = static_cast<int>(bar.nPage);
    if (!m_latestAtTop) {
        first = std::max(pos, 0);
        last = std::min(pos + page - 1, lastRow);
    } else {
        first = std::clamp(lastRow - pos, 0, lastRow);
        last = std::max(first - page + 1, 0);
    }
}

void CTickTSWnd::ScrollToPosition(int position) {
    if (!m_scroll || !m_scroll->GetSafeHwnd()) return;
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_ALL;
    if (!m_scroll->GetScrollInfo(&info)) return;
    const int top = std::max(info.nMax - static_cast<int>(info.nPage) + 1, info.nMin);
    const int pos = std::clamp(position, info.nMin, top);
    if (pos == info.nPos) return;
    m_scroll->SetScrollPos(pos, TRUE);
    if (RecalcColumnWidths(TRUE, TRUE)) {
        Invalidate(FALSE);
        return;
    }
    CClientDC dc(this);
    PaintList(&dc, m_rcBody);
}



void CTickTSWnd::SyncToTickIndex(int tick) {
    if (!m_scroll || !m_scroll->GetSafeHwnd()) return;
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_ALL;
    if (!m_scroll->GetScrollInfo(&info) || info.nPage == 0) return;
    const int r = m_rows.FindRow(tick);
    if (r < 0) return;
    const int page = static_cast<int>(info.nPage);
    const int top = info.nMax - page + 1;
    ScrollToPosition(m_latestAtTop ? std::max(info.nMax - r - page + 1, 0) : std::min(r, top));
}
